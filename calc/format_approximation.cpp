// Steps 1 to 4 of the decimal form of a normal value.
#include "calc/extended.h"
#include "calc/format_decimal.h"
#include "calc/fpu.h"

namespace calc::format_detail {

EighteenDigits ApproximateEighteenDigits(NormalMagnitude v) {
    const int e = EstimateDecimalExponent(v.exponent_field);
    fpu::ControlWordScope scope(fpu::kArithmeticEnvironment);
    const long double x =
        ScaleByPowerOfTen(FromBits(static_cast<std::uint16_t>(v.exponent_field), v.significand), 18 - e);
    const ExtendedBits bits = BitsOf(x);
    return NormaliseToEighteen(RoundToInteger(bits.significand, bits.sign_exponent - kExponentBias), e);
}

}  // namespace calc::format_detail
