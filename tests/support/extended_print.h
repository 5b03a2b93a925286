// How GoogleTest shows an extended value: SSSS:MMMMMMMMMMMMMMMM in hex.
#pragma once

#include <cstdio>
#include <ostream>

#include "calc/calc.h"

namespace calc {

inline void PrintTo(const Extended& x, std::ostream* out) {
    char text[24];
    std::snprintf(text, sizeof text, "%04X:%016llX", static_cast<unsigned>(x.sign_exponent),
                  static_cast<unsigned long long>(x.significand));
    *out << text;
}

}  // namespace calc
