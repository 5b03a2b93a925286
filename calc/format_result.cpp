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

// The string of the first `length` characters of buffer: one string object
// on every path, so that it is made where the caller wants it. libstdc++
// keeps up to 15 characters in the string itself; such a text goes there as
// two words copied as they are in memory, the second with its last byte, the
// string's terminator, cleared; the string is then cut to the text's length,
// no library call on the way. A longer text is on the heap in any case.
std::string Text(const char* buffer, std::size_t length) {
    constexpr std::size_t kShort = 15;
    constexpr std::uint64_t kAllButLastByte =
        std::endian::native == std::endian::little ? 0x00FF'FFFF'FFFF'FFFF : 0xFFFF'FFFF'FFFF'FF00;
    std::string text(kShort, '\0');
    if (length > kShort) {
        text.assign(buffer, length);
        return text;
    }
    std::uint64_t first, second;
    std::memcpy(&first, buffer, 8);
    std::memcpy(&second, buffer + 8, 8);
    second &= kAllButLastByte;
    std::memcpy(text.data(), &first, 8);
    std::memcpy(text.data() + 8, &second, 8);
    text.resize(length);
    return text;
}

}  // namespace

std::string FormatResult(Extended value) { return FormatResult(value, DecimalSeparator()); }

std::string FormatResult(Extended value, char separator) {
    const bool negative = value.Negative();
    int field = value.ExponentField();
    std::uint64_t significand = value.significand;

    if (field == kSpecialExponentField) {
        // An integer bit clear reads as infinity; only a real NaN has no sign.
        const bool nan = (significand & kIntegerBit) && (significand & ~kIntegerBit);
        return nan ? "NAN" : negative ? "-INF" : "INF";
    }
    if (field == 0 || (!(significand & kIntegerBit) && !Normalise(field, significand)))
        return "0";  // zeros, subnormals and pseudo-denormals
    const auto approximation = format::ApproximateEighteenDigits({significand, field - kExponentOffset});
    char buffer[format::kResultBufferSize];
    return Text(buffer, format::LayOut(buffer, negative, format::CutToFifteen(approximation), separator));
}

}  // namespace calc
