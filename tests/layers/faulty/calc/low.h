// Includes the layer above it, which includes it back.
#include "app/high.h"
