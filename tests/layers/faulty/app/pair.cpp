#include "app/pair.h"

#include "app/other.h"
