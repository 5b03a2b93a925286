// Result texts: exact texts for exact values, every class of encoding and
// the separator.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>

#include "calc/calc.h"
#include "tests/support/reference_cases.h"
#include "tests/support/separator_scope.h"

namespace {

using calc::Extended;
using calc::FormatResult;

using test_support::SeparatorScope;

struct TextCase {
    Extended value;
    const char* text;
};

// Each value as its bits; the comment says which value it is (a decimal is
// the extended value nearest to it, an operation the extended result).
// clang-format off
const TextCase kWorkedExamples[] = {
    {{0x0000, 0x0000000000000000}, "0"},  // 0
    {{0x8000, 0x0000000000000000}, "0"},  // -0
    {{0x3FFF, 0x8000000000000000}, "1"},  // 1.0
    {{0xC000, 0xA000000000000000}, "-2.5"},  // -2.5
    {{0x3FFD, 0xAAAAAAAAAAAAAAAB}, "0.333333333333333"},  // 1 / 3
    {{0x3FFE, 0xAAAAAAAAAAAAAAAB}, "0.666666666666667"},  // 2 / 3
    {{0x3FFD, 0x999999999999999A}, "0.3"},  // 0.1 + 0.2
    {{0x4005, 0xC800000000000000}, "100"},  // 100
    {{0x402D, 0xB5E620F480000000}, "100000000000000"},  // 1e14
    {{0x402D, 0xE0910C1BBEF20000}, "123456789012345"},  // 123456789012345.0
    {{0x4030, 0xE35FA9319FFFC000}, "999999999999999"},  // 999999999999999.0
    {{0x4030, 0xE35FA9319FFFE000}, "1E15"},  // 999999999999999.5
    {{0x4030, 0xE35FA931A0000000}, "1E15"},  // 1e15
    {{0x4031, 0x8C5AA79157580000}, "1.23456789012346E15"},  // 1234567890123456.0
    {{0x403F, 0x8000000000000000}, "1.84467440737096E19"},  // 2^64
    {{0x402A, 0xB3A73CE2FF28F5C3}, "12345678901234.6"},  // 12345678901234.56
    {{0x402D, 0xB5E620F480010000}, "100000000000001"},  // 100000000000000.5
    {{0x4000, 0x8000000000005A12}, "2.00000000000001"},  // 2.000000000000005, lies just below the midpoint
    {{0x3FF1, 0xD1B71758E219652C}, "0.0001"},  // 0.0001
    {{0x3FF2, 0x81725B672EE3425A}, "0.00012345"},  // 0.00012345
    {{0xBFF2, 0x81742DF0C05BA1FA}, "-0.000123456789012346"},  // -0.000123456789012345678
    {{0x3FF1, 0xD1B71758E2195F45}, "0.0001"},  // 0.00009999999999999999
    {{0x3FF1, 0xD1B71758E2192A24}, "9.99999999999999E-5"},  // 0.0000999999999999999
    {{0x3FEE, 0xA7C5AC471B478423}, "1E-5"},  // 0.00001
    {{0x3FE8, 0xA10FAFA06C1BB20D}, "1.5E-7"},  // 1.5e-7
    {{0xBFD9, 0xFF1631D119C1F7F2}, "-7.25E-12"},  // -7.25e-12
    {{0x414B, 0x924D692CA61BE758}, "1E100"},  // 1e100
    {{0x3EB2, 0xDFF9772470297EBD}, "1E-100"},  // 1e-100
    {{0x3D56, 0x8000000000000000}, "9.96719495109757E-206"},  // 2^-681
    {{0x7FFE, 0xFFFFFFFFFFFFFFFF}, "1.18973149535723E4932"},  // largest finite
    {{0xFFFE, 0xFFFFFFFFFFFFFFFF}, "-1.18973149535723E4932"},  // largest finite, negative
    {{0x8001, 0x8000000000000000}, "-3.36210314311209E-4932"},  // smallest normal, negative, the longest text, 23 characters
    {{0x0000, 0x0000000000000001}, "0"},  // smallest subnormal
    {{0x8000, 0x0000000000000001}, "0"},  // smallest subnormal, negative
    {{0x8000, 0x7FFFFFFFFFFFFFFF}, "0"},  // largest subnormal, negative
    {{0x7FFF, 0x8000000000000000}, "INF"},  // infinity
    {{0xFFFF, 0x8000000000000000}, "-INF"},  // negative infinity
    {{0x7FFF, 0xC000000000000000}, "NAN"},
    {{0xFFFF, 0xC000000000000000}, "NAN"},
};
// clang-format on

TEST(FormatResult, WorkedExamples) {
    for (const TextCase& c : kWorkedExamples) {
        const std::string text = FormatResult(c.value, '.');
        EXPECT_EQ(text, c.text) << c.text;
        EXPECT_EQ(std::strlen(text.c_str()), text.size()) << c.text;  // terminated where it ends
    }
}

TEST(FormatResult, CommaSeparatorChangesOnlyTheSeparator) {
    for (const TextCase& c : kWorkedExamples) {
        std::string want = c.text;
        for (char& ch : want)
            if (ch == '.') ch = ',';
        EXPECT_EQ(FormatResult(c.value, ','), want) << c.text;
    }
    EXPECT_EQ(FormatResult({0xC000, 0xA000000000000000}, ','), "-2,5");
    EXPECT_EQ(FormatResult({0x4031, 0x8C5AA79157580000}, ','), "1,23456789012346E15");
}

// The one-argument form reads the setting at each call.
TEST(FormatResult, SeparatorIsReadAtEachCall) {
    constexpr Extended kOneAndAHalf{0x3FFF, 0xC000000000000000};
    for (const char separator : {'.', ',', '.'}) {
        const SeparatorScope scope(separator);
        EXPECT_EQ(FormatResult(kOneAndAHalf), std::string("1") + separator + "5");
    }
}

// Every class of encoding, by exponent field and significand.
struct BitsCase {
    std::uint16_t sign_exponent;
    std::uint64_t significand;
    const char* text;
};

// clang-format off
const BitsCase kEncodings[] = {
    {0x0000, 0x0000000000000000, "0"},
    {0x8000, 0x0000000000000000, "0"},
    {0x0000, 0x0000000000000001, "0"},                // smallest subnormal
    {0x8000, 0x4000000000000000, "0"},                // subnormal, negative
    {0x0000, 0x8000000000000000, "0"},                // pseudo-denormal
    {0x8000, 0xFFFFFFFFFFFFFFFF, "0"},                // pseudo-denormal, negative
    {0x7FFF, 0x8000000000000000, "INF"},
    {0xFFFF, 0x8000000000000000, "-INF"},
    {0x7FFF, 0x0000000000000000, "INF"},              // pseudo-infinity
    {0xFFFF, 0x0000000000000000, "-INF"},
    {0x7FFF, 0x4000000000000001, "INF"},              // pseudo-NaN reads as infinity
    {0xFFFF, 0x7FFFFFFFFFFFFFFF, "-INF"},
    {0x7FFF, 0x8000000000000001, "NAN"},              // signalling NaN
    {0xFFFF, 0xFFFFFFFFFFFFFFFF, "NAN"},
    {0x0001, 0x8000000000000000, "3.36210314311209E-4932"},
    {0x3FFF, 0x8000000000000000, "1"},
    // Unnormals stand for the value they encode: m * 2^(e - 16383 - 63).
    {0x3FFF, 0x4000000000000000, "0.5"},
    {0xC000, 0x5000000000000000, "-1.25"},
    {0x403E, 0x0000000000000001, "1"},
    {0x3FFF, 0x0000000000000000, "0"},                // pseudo-zero
    {0x8001, 0x4000000000000000, "0"},                // below the normal range
    {0x0002, 0x4000000000000000, "3.36210314311209E-4932"},
};
// clang-format on

TEST(FormatResult, EveryEncodingClass) {
    for (const BitsCase& c : kEncodings)
        EXPECT_EQ(FormatResult({c.sign_exponent, c.significand}, '.'), c.text)
            << std::hex << c.sign_exponent << " " << c.significand;
}

// Where the notation changes, and where the 16th digit carries into it.
// clang-format off
const TextCase kBoundaries[] = {
{{0x402D, 0xE0910C1BBEF33333}, "123456789012346"},  // 123456789012345.6, 15 digits before the separator
    {{0x4030, 0xE35FA9319FFFD99A}, "999999999999999"},  // 999999999999999.4
    {{0x4002, 0x9FFFFFFFFFFFE97B}, "10"},  // 9.999999999999995, carry into the next power
    {{0xC005, 0xC7FFFFFFFFFFE3DA}, "-100"},  // -99.99999999999995
    {{0x3FFE, 0xFFFFFFFFFFFFDBF9}, "1"},  // 0.9999999999999995
    {{0x3FF5, 0x83126E978D4FDF3B}, "0.001"},  // 0.001, E = -2
    {{0x3FF5, 0x83126E978D4FBA57}, "0.000999999999999999"},  // 0.000999999999999999
    {{0x3FF1, 0xD1B71758E21BB378}, "0.000100000000000001"},  // 0.000100000000000001
    {{0x4034, 0x8E1BC9BF04000000}, "1E16"},  // 1e16
    {{0x4031, 0xAA87BEE538000000}, "1.5E15"},  // 1.5e15
    {{0x3FEE, 0xA7C5AC471B478423}, "1E-5"},  // 1e-5
    {{0x3FF1, 0xD1B71758E2192A24}, "9.99999999999999E-5"},  // 9.99999999999999e-5
    {{0x7FFE, 0xD72CB2A95C7EF6CD}, "1E4932"},  // 1e4932
    {{0x0002, 0xBE5B66ECBCE0B7B1}, "1E-4931"},  // 1e-4931
    {{0x3FFE, 0x8000000000000000}, "0.5"},  // 0.5
    {{0x4002, 0xA000000000000000}, "10"},  // 10
    {{0x402A, 0x9184E72A00040000}, "10000000000000.3"},  // 1e13 + 0.25
    {{0xBFF1, 0xD1B71758E219652C}, "-0.0001"},  // -1e-4
};
// clang-format on

TEST(FormatResult, NotationBoundariesAndCarries) {
    for (const TextCase& c : kBoundaries) EXPECT_EQ(FormatResult(c.value, '.'), c.text) << c.text;
}

// An integer below 2^64 as its extended value, exactly.
Extended FromInteger(std::uint64_t n) {
    const int shift = std::countl_zero(n);
    return {static_cast<std::uint16_t>(16383 + 63 - shift), n << shift};
}

// Every value 0..9999 in each of the four groups of the 15 digits (the
// first group has three), each digit where it stands in the text.
TEST(FormatResult, EveryFourDigitGroupInEveryPlace) {
    constexpr std::uint64_t kTenTo14 = 100'000'000'000'000;
    for (std::uint64_t v = 0; v < 10'000; ++v) {
        for (const std::uint64_t place :
             {std::uint64_t{1}, std::uint64_t{10'000}, std::uint64_t{100'000'000}}) {
            const std::uint64_t n = kTenTo14 + v * place;
            ASSERT_EQ(FormatResult(FromInteger(n), '.'), std::to_string(n));
        }
        if (v >= 100 && v < 1000) {
            const std::uint64_t n = v * 1'000'000'000'000;
            ASSERT_EQ(FormatResult(FromInteger(n), '.'), std::to_string(n));
        }
    }
}

// Every decimal exponent of exponent notation, in both directions.
TEST(FormatResult, EveryDecimalExponent) {
    for (int k = -4931; k <= 4932; ++k) {
        if (k >= -4 && k <= 14) continue;  // positional
        const std::string exponent = std::to_string(k);
        ASSERT_EQ(FormatResult(calc::ParseOperand("1e" + exponent, '.'), '.'), "1E" + exponent);
    }
}

TEST(FormatResult, ReferenceCases) {
    const auto cases = test_support::ReadCases("format.txt");
    for (const auto& fields : cases) {
        ASSERT_EQ(fields.size(), 5u);
        const char separator = test_support::DecodeHexByte(fields[1]);
        const auto sign_exponent = static_cast<std::uint16_t>(std::stoul(fields[2], nullptr, 16));
        const std::uint64_t significand = std::stoull(fields[3], nullptr, 16);
        EXPECT_EQ(FormatResult({sign_exponent, significand}, separator),
                  test_support::DecodeHexText(fields[4]))
            << fields[0] << " " << fields[1] << " " << fields[2] << " " << fields[3];
    }
}

}  // namespace
