// Scaling by a power of ten through the three tables.
#include "calc/power_of_ten.h"

namespace calc {

long double ScaleByPowerOfTen(long double x, int n) {
    if (n == 0) return x;
    if (n <= kScaleUnderflow) return 0.0L;
    const unsigned m = n < 0 ? static_cast<unsigned>(-n) : static_cast<unsigned>(n);
    const long double small = kSmallPowers[m % 32];
    const unsigned middle = (m / 32) % 16;
    unsigned large = m / 512;
    // One rounding per step, in the order small, middle, large. Scales beyond
    // the table (never produced by parsing or formatting) repeat the last entry.
    if (n > 0) {
        x *= small;
        if (middle != 0) x *= kMiddlePowers[middle];
        for (; large >= kLargePowerCount; large -= kLargePowerCount - 1) x *= kLargePowers[kLargePowerCount - 1];
        if (large != 0) x *= kLargePowers[large];
    } else {
        x /= small;
        if (middle != 0) x /= kMiddlePowers[middle];
        if (large != 0) x /= kLargePowers[large];
    }
    return x;
}

}  // namespace calc
