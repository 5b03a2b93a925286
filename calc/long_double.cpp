// Extended values to and from the x87's long double, bit for bit, on the one
// host whose long double is that format. Only callers outside the core's
// results use it (tests and the benchmark's peers).
#if defined(__x86_64__)

#include <cstring>
#include <limits>

#include "calc/calc.h"

static_assert(std::numeric_limits<long double>::digits == 64 &&
              std::numeric_limits<long double>::max_exponent == 16384);

namespace calc {

// In memory a long double is the significand, then sign and exponent.
long double ToLongDouble(Extended x) {
    unsigned char raw[sizeof(long double)] = {};
    std::memcpy(raw, &x.significand, 8);
    std::memcpy(raw + 8, &x.sign_exponent, 2);
    long double result;
    std::memcpy(&result, raw, sizeof raw);
    return result;
}

Extended FromLongDouble(long double x) {
    unsigned char raw[sizeof(long double)];
    std::memcpy(raw, &x, sizeof raw);
    Extended result;
    std::memcpy(&result.significand, raw, 8);
    std::memcpy(&result.sign_exponent, raw + 8, 2);
    return result;
}

}  // namespace calc

#endif
