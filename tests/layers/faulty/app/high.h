// Includes the layer below it: allowed, but that closes a cycle.
#include "calc/low.h"
