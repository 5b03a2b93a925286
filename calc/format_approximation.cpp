// Steps 1 to 4 of the decimal form of a normal value.
//
// The scaling is done by exact integer emulation of each extended rounding,
// which touches neither the control word nor a status flag. Every step stays
// between |v| and the final x, so inside the normal range; should it ever
// leave it, the x87 road decides, under 64-bit precision and round to nearest.
#include <optional>

#include "calc/extended.h"
#include "calc/format_decimal.h"
#include "calc/fpu.h"
#include "calc/soft_float.h"

namespace calc::format_detail {

namespace {

[[gnu::noinline]] std::uint64_t ScaleAndRoundOnX87(NormalMagnitude v, int n) {
    fpu::ControlWordScope scope(fpu::kArithmeticEnvironment);
    const long double x =
        ScaleByPowerOfTen(FromBits(static_cast<std::uint16_t>(v.exponent_field), v.significand), n);
    const ExtendedBits bits = BitsOf(x);
    return RoundToInteger(bits.significand, bits.sign_exponent - kExponentBias);
}

}  // namespace

EighteenDigits ApproximateEighteenDigits(NormalMagnitude v) {
    const int e = EstimateDecimalExponent(v.exponent_field);
    const soft::Extended magnitude{v.significand, v.exponent_field - soft::kExponentOffset};
    const std::optional<soft::Extended> x = soft::ScaleByPowerOfTen(magnitude, 18 - e);
    const std::uint64_t rounded =
        x ? RoundToInteger(x->significand, x->exponent + 63) : ScaleAndRoundOnX87(v, 18 - e);
    return NormaliseToEighteen(rounded, e);
}

}  // namespace calc::format_detail
