// Extended value to result text.
#include <cstdio>

#include "calc/calc.h"

namespace calc {

// Placeholder until the exact formatter lands.
std::string FormatResult(long double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.15Lg", value);
    return buffer;
}

}  // namespace calc
