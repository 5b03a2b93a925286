// Operand text to extended value.
#include <cstdlib>
#include <string>

#include "calc/calc.h"

namespace calc {

// Placeholder until the exact parser lands: glibc, round to nearest.
long double ParseOperand(std::string_view text) {
    std::string copy(text);
    char* end = nullptr;
    long double value = std::strtold(copy.c_str(), &end);
    if (copy.empty() || *end != '\0')
        throw EConvertError("'" + copy + "' is not a valid floating point value");
    return value;
}

}  // namespace calc
