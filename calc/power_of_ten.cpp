// Scaling by a power of ten through the three tables, for any value: each
// table step is one full extended multiplication or division.
#include "calc/power_of_ten.h"

namespace calc {
namespace {

using power_of_ten::Table;

template <std::size_t N>
Extended ApplyEntry(Operation op, Extended x, const Table<N>& table, unsigned index, StatusFlags& flags) {
    return Calculate(op, x, unbounded::Pack(table.entry[index], false), flags);
}

}  // namespace

Extended ScaleByPowerOfTen(Extended x, int n, StatusFlags& flags) {
    using power_of_ten::kLarge;
    using power_of_ten::kLargePowerCount;
    using power_of_ten::kMiddle;
    using power_of_ten::kScaleUnderflow;
    using power_of_ten::kSmall;
    if (n == 0) return x;
    if (n <= kScaleUnderflow) return SignedZero(false);
    const unsigned m = n < 0 ? static_cast<unsigned>(-n) : static_cast<unsigned>(n);
    const Operation op = n > 0 ? Operation::Multiply : Operation::Divide;
    const unsigned middle = (m / 32) % 16;
    unsigned large = m / 512;
    // One rounding per step, in the order small, middle, large. Scales beyond
    // the table (never produced by parsing or formatting) repeat the last entry.
    x = ApplyEntry(op, x, kSmall, m % 32, flags);
    if (middle != 0) x = ApplyEntry(op, x, kMiddle, middle, flags);
    for (; large >= kLargePowerCount; large -= kLargePowerCount - 1)
        x = ApplyEntry(op, x, kLarge, kLargePowerCount - 1, flags);
    if (large != 0) x = ApplyEntry(op, x, kLarge, large, flags);
    return x;
}

}  // namespace calc
