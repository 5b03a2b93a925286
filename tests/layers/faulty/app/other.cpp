#include "app/other.h"

#include "app/pair.h"
