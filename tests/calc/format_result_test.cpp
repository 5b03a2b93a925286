// Result texts: exact texts for exact values, every class of encoding, the
// separator, and independence from the caller's x87 control word.
#include <gtest/gtest.h>

#include <cfloat>
#include <cstdint>
#include <string>

#include "calc/calc.h"
#include "calc/extended.h"
#include "calc/fpu.h"
#include "tests/support/reference_cases.h"
#include "tests/support/separator_scope.h"

namespace {

using calc::FormatResult;
using calc::FromBits;

using test_support::SeparatorScope;

std::string FormatWith(char separator, long double value) {
    SeparatorScope scope(separator);
    return FormatResult(value);
}

struct TextCase {
    long double value;
    const char* text;
};

// Decimal literals are the extended values nearest to them (the compiler
// rounds them correctly); operations are extended results.
const long double kOneThird = 1.0L / 3.0L;
const long double kTwoThirds = 2.0L / 3.0L;
const long double kPointOnePlusPointTwo = 0.1L + 0.2L;

const TextCase kWorkedExamples[] = {
    {0.0L, "0"},
    {-0.0L, "0"},
    {1.0L, "1"},
    {-2.5L, "-2.5"},
    {kOneThird, "0.333333333333333"},
    {kTwoThirds, "0.666666666666667"},
    {kPointOnePlusPointTwo, "0.3"},
    {100.0L, "100"},
    {1e14L, "100000000000000"},
    {123456789012345.0L, "123456789012345"},
    {999999999999999.0L, "999999999999999"},
    {999999999999999.5L, "1E15"},
    {1e15L, "1E15"},
    {1234567890123456.0L, "1.23456789012346E15"},
    {0x1p64L, "1.84467440737096E19"},
    {12345678901234.56L, "12345678901234.6"},
    {100000000000000.5L, "100000000000001"},
    {2.000000000000005L, "2.00000000000001"},  // lies just below the midpoint
    {0.0001L, "0.0001"},
    {0.00012345L, "0.00012345"},
    {-0.000123456789012345678L, "-0.000123456789012346"},
    {0.00009999999999999999L, "0.0001"},
    {0.0000999999999999999L, "9.99999999999999E-5"},
    {0.00001L, "1E-5"},
    {1.5e-7L, "1.5E-7"},
    {-7.25e-12L, "-7.25E-12"},
    {1e100L, "1E100"},
    {1e-100L, "1E-100"},
    {0x1p-681L, "9.96719495109757E-206"},
    {LDBL_MAX, "1.18973149535723E4932"},
    {-LDBL_MAX, "-1.18973149535723E4932"},
    {-LDBL_MIN, "-3.36210314311209E-4932"},  // the longest text, 23 characters
    {LDBL_TRUE_MIN, "0"},
    {-LDBL_TRUE_MIN, "0"},
    {FromBits(0x8000, 0x7FFFFFFFFFFFFFFF), "0"},  // largest subnormal, negative
    {__builtin_infl(), "INF"},
    {-__builtin_infl(), "-INF"},
    {FromBits(0x7FFF, 0xC000000000000000), "NAN"},
    {FromBits(0xFFFF, 0xC000000000000000), "NAN"},
};

TEST(FormatResult, WorkedExamples) {
    for (const TextCase& c : kWorkedExamples) EXPECT_EQ(FormatWith('.', c.value), c.text) << c.text;
}

TEST(FormatResult, CommaSeparatorChangesOnlyTheSeparator) {
    for (const TextCase& c : kWorkedExamples) {
        std::string want = c.text;
        for (char& ch : want)
            if (ch == '.') ch = ',';
        EXPECT_EQ(FormatWith(',', c.value), want) << c.text;
    }
    EXPECT_EQ(FormatWith(',', -2.5L), "-2,5");
    EXPECT_EQ(FormatWith(',', 1234567890123456.0L), "1,23456789012346E15");
}

TEST(FormatResult, SeparatorIsReadAtEachCall) {
    EXPECT_EQ(FormatWith('.', 1.5L), "1.5");
    EXPECT_EQ(FormatWith(',', 1.5L), "1,5");
    EXPECT_EQ(FormatWith('.', 1.5L), "1.5");
}

// Every class of encoding, by exponent field and significand.
struct BitsCase {
    std::uint16_t sign_exponent;
    std::uint64_t significand;
    const char* text;
};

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

TEST(FormatResult, EveryEncodingClass) {
    for (const BitsCase& c : kEncodings)
        EXPECT_EQ(FormatWith('.', FromBits(c.sign_exponent, c.significand)), c.text)
            << std::hex << c.sign_exponent << " " << c.significand;
}

// Where the notation changes, and where the 16th digit carries into it.
const TextCase kBoundaries[] = {
    {123456789012345.6L, "123456789012346"},      // 15 digits before the separator
    {999999999999999.4L, "999999999999999"},
    {9.999999999999995L, "10"},                    // carry into the next power
    {-99.99999999999995L, "-100"},
    {0.9999999999999995L, "1"},
    {0.001L, "0.001"},                             // E = -2
    {0.000999999999999999L, "0.000999999999999999"},
    {0.000100000000000001L, "0.000100000000000001"},
    {1e16L, "1E16"},
    {1.5e15L, "1.5E15"},
    {1e-5L, "1E-5"},
    {9.99999999999999e-5L, "9.99999999999999E-5"},
    {1e4932L, "1E4932"},
    {1e-4931L, "1E-4931"},
    {0.5L, "0.5"},
    {10.0L, "10"},
    {1e13L + 0.25L, "10000000000000.3"},
    {-1e-4L, "-0.0001"},
};

TEST(FormatResult, NotationBoundariesAndCarries) {
    for (const TextCase& c : kBoundaries) EXPECT_EQ(FormatWith('.', c.value), c.text) << c.text;
}

TEST(FormatResult, ReferenceCases) {
    const auto cases = test_support::ReadCases("format.txt");
    for (const auto& fields : cases) {
        ASSERT_EQ(fields.size(), 5u);
        const char separator = test_support::DecodeHexByte(fields[1]);
        const auto sign_exponent = static_cast<std::uint16_t>(std::stoul(fields[2], nullptr, 16));
        const std::uint64_t significand = std::stoull(fields[3], nullptr, 16);
        EXPECT_EQ(FormatWith(separator, FromBits(sign_exponent, significand)),
                  test_support::DecodeHexText(fields[4]))
            << fields[0] << " " << fields[1] << " " << fields[2] << " " << fields[3];
    }
}

// Under 53-bit precision or chopping the scaling would round differently; the
// texts must not change, the caller keeps its word, and no status flag is
// left for the caller to clear.
TEST(FormatResult, ExactAndLeavesTheFpuAsItWasUnderAnyCallerWord) {
    const std::uint16_t saved = calc::fpu::ControlWord();
    for (const std::uint16_t word : {0x027F, 0x0C7F, 0x087F, 0x007F, 0x037F}) {
        for (const TextCase& c : kWorkedExamples) {
            calc::fpu::LoadControlWord(word);
            calc::fpu::ClearFlags();
            const std::string text = FormatWith('.', c.value);
            const std::uint16_t after = calc::fpu::ControlWord();
            const std::uint16_t flags = calc::fpu::StatusWord() & calc::fpu::kClearableFlags;
            calc::fpu::LoadControlWord(saved);
            EXPECT_EQ(text, c.text) << std::hex << word;
            EXPECT_EQ(after, word) << c.text;
            EXPECT_EQ(flags, 0) << c.text;
        }
    }
}

}  // namespace
