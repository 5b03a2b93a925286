// Extended value to result text: classification by the exponent field, the
// decimal form of a normal value, then the layout.
#include <bit>
#include <cstring>

#include "calc/calc.h"
#include "calc/extended_format.h"
#include "calc/format_decimal.h"
#include "calc/format_layout.h"
#include "calc/unbounded_arithmetic.h"

namespace calc {

std::uint64_t format::ScaleAndRoundBeyondNormal(unbounded::Magnitude v, int n) {
    StatusFlags flags = 0;
    const Extended x = ScaleByPowerOfTen(unbounded::Pack(v, false), n, flags);
    return unbounded::RoundToInteger(unbounded::MagnitudeOf(x));
}

namespace {

std::size_t Copy(char* out, const char* text) {
    const std::size_t length = std::strlen(text);
    std::memcpy(out, text, length);
    return length;
}

// Unnormals (integer bit clear, exponent field 1..32766) come from no
// operation; they are read as the value they encode, m * 2^(e - bias - 63).
// Returns false when that value is zero or below the normal range, which
// formats like a subnormal.
bool Normalise(int& exponent_field, std::uint64_t& significand) {
    if (significand == 0) return false;
    const int shift = std::countl_zero(significand);
    if (exponent_field - shift < 1) return false;
    exponent_field -= shift;
    significand <<= shift;
    return true;
}

}  // namespace

std::string FormatResult(Extended value) { return FormatResult(value, DecimalSeparator()); }

std::string FormatResult(Extended value, char separator) {
    const bool negative = value.Negative();
    int field = value.ExponentField();
    std::uint64_t significand = value.significand;

    char buffer[format::kResultBufferSize];
    std::size_t length;
    if (field == kSpecialExponentField) {
        // An integer bit clear reads as infinity; only a real NaN has no sign.
        const bool nan = (significand & kIntegerBit) && (significand & ~kIntegerBit);
        length = Copy(buffer, nan ? "NAN" : negative ? "-INF" : "INF");
    } else if (field == 0 || (!(significand & kIntegerBit) && !Normalise(field, significand))) {
        length = Copy(buffer, "0");  // zeros, subnormals and pseudo-denormals
    } else {
        const auto approximation = format::ApproximateEighteenDigits({significand, field - kExponentOffset});
        length = format::LayOut(buffer, negative, format::CutToFifteen(approximation), separator);
    }
    return std::string(buffer, length);
}

}  // namespace calc
