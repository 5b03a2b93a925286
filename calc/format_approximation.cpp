// The x87 road of the 18-digit approximation, for scalings the integer
// emulation does not cover.
#include "calc/extended.h"
#include "calc/format_decimal.h"
#include "calc/fpu.h"

namespace calc::format_detail {

std::uint64_t ScaleAndRoundOnX87(NormalMagnitude v, int n) {
    fpu::ControlWordScope scope(fpu::kArithmeticEnvironment);
    const long double x =
        ScaleByPowerOfTen(FromBits(static_cast<std::uint16_t>(v.exponent_field), v.significand), n);
    const ExtendedBits bits = BitsOf(x);
    return soft::RoundToInteger({bits.significand, bits.sign_exponent - soft::kExponentOffset});
}

}  // namespace calc::format_detail
