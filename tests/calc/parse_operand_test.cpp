// Operand texts to exact extended bit patterns, the rejected texts and their
// message, and what a conversion leaves behind in the x87 words.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <string_view>

#include "calc/calc.h"
#include "calc/extended.h"
#include "calc/fpu.h"
#include "calc/power_of_ten.h"
#include "tests/support/reference_cases.h"
#include "tests/support/separator_scope.h"

namespace {

using namespace std::string_view_literals;

using test_support::SeparatorScope;

std::string Printable(std::string_view text) {
    std::string out;
    for (unsigned char c : text) {
        if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        }
    }
    return out.size() > 80 ? out.substr(0, 60) + "...(" + std::to_string(text.size()) + " bytes)" : out;
}

std::string Message(std::string_view text) {
    return "'" + std::string(text) + "' is not a valid floating point value";
}

void ExpectValue(std::string_view text, char separator, std::uint16_t sign_exponent,
                 std::uint64_t significand) {
    SeparatorScope scope(separator);
    long double value = 0;
    try {
        value = calc::ParseOperand(text);
    } catch (const calc::EConvertError& e) {
        ADD_FAILURE() << "rejected: " << Printable(text) << " (separator " << separator << ")";
        return;
    }
    const calc::ExtendedBits bits = calc::BitsOf(value);
    EXPECT_EQ(bits.sign_exponent, sign_exponent)
        << std::hex << Printable(text) << " significand " << bits.significand;
    EXPECT_EQ(bits.significand, significand) << std::hex << Printable(text);
}

void ExpectRejected(std::string_view text, char separator) {
    SeparatorScope scope(separator);
    try {
        const long double value = calc::ParseOperand(text);
        ADD_FAILURE() << "accepted: " << Printable(text) << " as " << static_cast<double>(value);
    } catch (const calc::EConvertError& e) {
        EXPECT_EQ(e.Message(), Message(text)) << Printable(text);
        EXPECT_STREQ(e.ClassName(), "EConvertError");
    }
}

struct ValueCase {
    std::string_view text;
    char separator;
    std::uint16_t sign_exponent;
    std::uint64_t significand;
};

constexpr ValueCase kWorkedExamples[] = {
    {"0", '.', 0x0000, 0x0000000000000000},
    {"-0", '.', 0x8000, 0x0000000000000000},
    {".", '.', 0x0000, 0x0000000000000000},
    {"+.", '.', 0x0000, 0x0000000000000000},
    {"-.", '.', 0x8000, 0x0000000000000000},
    {".5", '.', 0x3FFE, 0x8000000000000000},
    {"5.", '.', 0x4001, 0xA000000000000000},
    {"+5", '.', 0x4001, 0xA000000000000000},
    {"007", '.', 0x4001, 0xE000000000000000},
    {"  7  ", '.', 0x4001, 0xE000000000000000},
    {"0.1", '.', 0x3FFB, 0xCCCCCCCCCCCCCCCD},
    {"0.3", '.', 0x3FFD, 0x999999999999999A},
    {"123.456", '.', 0x4005, 0xF6E978D4FDF3B646},
    {" -1.5e-3 ", '.', 0xBFF5, 0xC49BA5E353F7CED9},
    {"1e5", '.', 0x400F, 0xC350000000000000},
    {"1E+05", '.', 0x400F, 0xC350000000000000},
    {"1E0000000005", '.', 0x400F, 0xC350000000000000},
    {"5E", '.', 0x4001, 0xA000000000000000},
    {"5e+", '.', 0x4001, 0xA000000000000000},
    {"5E-", '.', 0x4001, 0xA000000000000000},
    {".e5", '.', 0x0000, 0x0000000000000000},
    {"8E-46", '.', 0x3F69, 0x9226712162AB070D},
    {"3.14159265358979323846", '.', 0x4000, 0xC90FDAA22168C234},
    {"18446744073709551617", '.', 0x403F, 0x8000000000000000},
    {"1E500", '.', 0x467B, 0xF9B2FF649B8695D7},
    {"1E-500", '.', 0x3982, 0x833ADA2003DB9A80},
    {"1E4932", '.', 0x7FFE, 0xD72CB2A95C7EF6CD},
    {"1.18973149535723176508E4932", '.', 0x7FFE, 0xFFFFFFFFFFFFFFFF},
    {"1E-4940", '.', 0x0000, 0x0000000663278E62},
    {"1E-4951", '.', 0x0000, 0x0000000000000000},
    {"1E-4999", '.', 0x0000, 0x0000000000000000},
    {"1,5", ',', 0x3FFF, 0xC000000000000000},
    {" 2,25E1 ", ',', 0x4003, 0xB400000000000000},
    {"1,", ',', 0x3FFF, 0x8000000000000000},
};

// Edges: where the digit value stops fitting 64 bits, the ends of the
// subnormal range, the single-step scales, and the text ending at a NUL.
constexpr ValueCase kEdges[] = {
    // The text ends at its first NUL, wherever it is.
    {"12\0x"sv, '.', 0x4002, 0xC000000000000000},
    {"1.5 \0 junk"sv, '.', 0x3FFF, 0xC000000000000000},
    {"-2E1\0"sv, '.', 0xC003, 0xA000000000000000},
    // 2^64 - 1 still exact; one more digit rounds.
    {"18446744073709551615", '.', 0x403E, 0xFFFFFFFFFFFFFFFF},
    {"18446744073709551616", '.', 0x403F, 0x8000000000000000},
    {"184467440737095516150", '.', 0x4042, 0x9FFFFFFFFFFFFFFF},
    {"1844674407370955161.5", '.', 0x403B, 0xCCCCCCCCCCCCCCCC},
    // Leading zeros in number and exponent are free.
    {"000000000000000000000000000001", '.', 0x3FFF, 0x8000000000000000},
    {"0.0000000000000000000000000000000000000001e40", '.', 0x3FFF, 0x8000000000000000},
    {"1e-0000000000000000000000000000000000000000001", '.', 0x3FFB, 0xCCCCCCCCCCCCCCCD},
    // A zero digit value is zero at any scale, with the text's sign.
    {"-.e", '.', 0x8000, 0x0000000000000000},
    {"-0e4999", '.', 0x8000, 0x0000000000000000},
    {"0e-4999", '.', 0x0000, 0x0000000000000000},
    // The smallest subnormal and the one below it.
    {"3.6452e-4951", '.', 0x0000, 0x0000000000000001},
    {"-2e-4951", '.', 0x8000, 0x0000000000000001},
    {"1.8e-4951", '.', 0x0000, 0x0000000000000000},
    // The smallest normal value.
    {"3.36210314311209350626e-4932", '.', 0x0001, 0x8000000000000000},
    // Scale just beyond the single-step range.
    {"1e28", '.', 0x405C, 0x813F3978F8940984},
    {"1e-28", '.', 0x3FA1, 0xFD87B5F28300CA0E},
};

TEST(ParseOperand, WorkedExamples) {
    for (const ValueCase& c : kWorkedExamples) ExpectValue(c.text, c.separator, c.sign_exponent, c.significand);
}

TEST(ParseOperand, Edges) {
    for (const ValueCase& c : kEdges) ExpectValue(c.text, c.separator, c.sign_exponent, c.significand);
}

struct RejectCase {
    std::string_view text;
    char separator;
};

constexpr RejectCase kRejected[] = {
    {"abc", '.'}, {"", '.'}, {"   ", '.'}, {"-", '.'}, {"+", '.'}, {"E5", '.'}, {"e", '.'},
    {"INF", '.'}, {"NAN", '.'}, {"0x10", '.'}, {"$10", '.'}, {"1,5", '.'}, {"1 000", '.'},
    {"- 5", '.'}, {"1 E5", '.'}, {"1E 5", '.'}, {"\t5", '.'}, {"5\t", '.'}, {"1..5", '.'},
    {"1.5.5", '.'}, {"1E5.5", '.'}, {"5E5E5", '.'}, {"++5", '.'}, {"1E+-5", '.'},
    {"1E5000", '.'}, {"0E-5000", '.'}, {"1E4999", '.'}, {"1.2E4932", '.'},
    {"1.1897314953572317652E4932", '.'}, {"1.5", ','}, {"\xA0" "5", '.'}, {"5\xA0", '.'},
    {"1E00000000000000000000000005000", '.'}, {"1e99999999999999999999", '.'},
    {"+-5", '.'}, {".,", ','}, {"1,5,", ','},
    // Only what stands before the first NUL counts; the message quotes it all.
    {"\0"sv, '.'}, {"\0" "5"sv, '.'}, {"- \0" "5"sv, '.'}, {"1x\0" "2"sv, '.'},
    {"\0\0\0"sv, '.'},
};

TEST(ParseOperand, RejectsWithTheWholeTextQuoted) {
    for (const RejectCase& c : kRejected) ExpectRejected(c.text, c.separator);
}

std::string Nines(std::size_t count) { return std::string(count, '9'); }

TEST(ParseOperand, LongTexts) {
    // The digit value has to fit the extended range even where the value would.
    ExpectValue("0." + Nines(4932), '.', 0x3FFF, 0x8000000000000000);
    ExpectRejected("0." + Nines(4933), '.');
    ExpectRejected(Nines(6000) + "e-5119", '.');
    // Scales of -5120 and below give zero whatever the digit value.
    ExpectValue("0." + Nines(4820) + "E-300", '.', 0x0000, 0x0000000000000000);
    ExpectValue("-0." + Nines(4820) + "E-300", '.', 0x8000, 0x0000000000000000);
    ExpectValue("-0." + std::string(6000, '0') + "1", '.', 0x8000, 0x0000000000000000);
    const long double near = calc::ParseOperand("0." + Nines(4819) + "E-300");
    EXPECT_GT(near, 0.9e-300L);
    EXPECT_LT(near, 1.1e-300L);
    // A long rejected text is quoted whole, blanks and all.
    ExpectRejected(std::string(100000, ' '), '.');
    ExpectRejected(std::string(50000, '1') + "x" + std::string(50000, '2'), '.');
    ExpectRejected(std::string(70000, '5') + std::string(1, '\0') + std::string(70000, 'z'), ',');
}

TEST(ParseOperand, SeparatorDecides) {
    ExpectValue("1,5", ',', 0x3FFF, 0xC000000000000000);
    ExpectRejected("1.5", ',');
    ExpectValue("1.5", '.', 0x3FFF, 0xC000000000000000);
    ExpectRejected("1,5", '.');
    ExpectValue("0,25", ',', 0x3FFD, 0x8000000000000000);
    ExpectValue("-,", ',', 0x8000, 0x0000000000000000);
    ExpectValue(",e5", ',', 0x0000, 0x0000000000000000);
    // Any one byte may separate; an empty (NUL) setting means the point.
    ExpectValue("1;5", ';', 0x3FFF, 0xC000000000000000);
    ExpectValue("1.5", '\0', 0x3FFF, 0xC000000000000000);
    ExpectValue("1\0" "5"sv, '\0', 0x3FFF, 0x8000000000000000);
}

TEST(ParseOperand, ReferenceCases) {
    const auto cases = test_support::ReadCases("parse.txt");
    ASSERT_FALSE(cases.empty());
    for (const auto& fields : cases) {
        ASSERT_GE(fields.size(), 4u);
        const char separator = test_support::DecodeHexByte(fields[1]);
        const std::string text = test_support::DecodeHexText(fields[2]);
        SCOPED_TRACE(fields[0] + " " + fields[2]);
        if (fields[3] == "ok") {
            ASSERT_EQ(fields.size(), 6u);
            ExpectValue(text, separator, static_cast<std::uint16_t>(std::stoul(fields[4], nullptr, 16)),
                        std::stoull(fields[5], nullptr, 16));
        } else {
            ASSERT_EQ(fields[3], "reject");
            ExpectRejected(text, separator);
        }
    }
}

// ---- the x87 words ------------------------------------------------------

// Texts that take each road: integers only, a digit value beyond 64 bits,
// x87 scaling (subnormal) of either, and rejections by form, by digit-value
// overflow and by scaling overflow.
const std::string kRoads[] = {
    "2", "0.1", "123456789012345678901234567890", "1E-4940", "2.5e-4945",
    "123456789012345678901234567890e-4970", "x", std::string(4934, '9'), "1E4999", "1.2E4932",
};

class ControlWords : public ::testing::TestWithParam<std::uint16_t> {};

// Leaves the underflow and inexact flags pending, as a caller's arithmetic
// may (both are masked under every word tested here).
void LeaveFlagsPending() {
    volatile long double tiny = 1e-4000L;
    volatile long double product = tiny * tiny;
    (void)product;
    ASSERT_NE(calc::fpu::StatusWord() & calc::fpu::kUnderflowFlag, 0);
}

TEST_P(ControlWords, RestoredAndNoFlagLeftOnBothPaths) {
    const std::uint16_t caller = GetParam();
    const std::uint16_t before = calc::fpu::ControlWord();
    for (const std::string& text : kRoads) {
        calc::fpu::LoadControlWord(caller);
        const std::uint16_t loaded = calc::fpu::ControlWord();  // bit 6 always reads as 1
        LeaveFlagsPending();
        try {
            calc::ParseOperand(text);
        } catch (const calc::EConvertError&) {
        }
        const std::uint16_t word = calc::fpu::ControlWord();
        const std::uint16_t status = calc::fpu::StatusWord();
        calc::fpu::LoadControlWord(before);
        calc::fpu::ClearFlags();
        EXPECT_EQ(word, loaded) << Printable(text);
        EXPECT_EQ(status & calc::fpu::kClearableFlags, 0) << Printable(text);
    }
}

INSTANTIATE_TEST_SUITE_P(Callers, ControlWords, ::testing::Values(0x037F, 0x027F, 0x0C7F, 0x133F, 0x1372));

// Under a caller's 53-bit or round-up word the value is still the conversion
// setting's.
TEST(ParseOperand, ValueDoesNotDependOnTheCallersWord) {
    constexpr std::string_view kTexts[] = {"0.1", "123456789012345678901234567890", "1E-4940",
                                           "3.14159265358979323846", "8E-46"};
    const std::uint16_t before = calc::fpu::ControlWord();
    for (const std::string_view text : kTexts) {
        const calc::ExtendedBits want = calc::BitsOf(calc::ParseOperand(text));
        for (const std::uint16_t caller : {0x027F, 0x0A7F, 0x0E7F, 0x047F}) {
            calc::fpu::LoadControlWord(caller);
            const long double value = calc::ParseOperand(text);
            calc::fpu::LoadControlWord(before);
            const calc::ExtendedBits got = calc::BitsOf(value);
            EXPECT_EQ(got.sign_exponent, want.sign_exponent) << text << " under " << std::hex << caller;
            EXPECT_EQ(got.significand, want.significand) << text << " under " << std::hex << caller;
        }
    }
}

// ---- random cross-checks ----------------------------------------------------

// A random operand and what it stands for: the digits of its number, how
// many of them are fraction digits, its exponent and sign.
struct RandomText {
    std::string text;
    std::string digits;
    int fraction_digits;
    int exponent;
    bool negative;
};

struct TextShape {
    int max_significant_digits;
    int min_scale, max_scale;  // of n = E - F
};

RandomText MakeRandomText(std::mt19937_64& random, const TextShape& shape, char separator) {
    const auto below = [&random](int bound) { return static_cast<int>(random() % bound); };
    RandomText r;
    if (below(3) == 0) r.digits.append(below(25), '0');  // leading zeros are not significant
    const int significant = 1 + below(shape.max_significant_digits);
    for (int i = 0; i < significant; ++i) r.digits += static_cast<char>('0' + below(10));
    const int count = static_cast<int>(r.digits.size());
    r.fraction_digits = below(2) ? below(count + 1) : 0;
    const int scale = shape.min_scale + below(shape.max_scale - shape.min_scale + 1);
    r.exponent = std::clamp(scale + r.fraction_digits, -4999, 4999);
    r.negative = below(2);
    if (below(4) == 0) r.text += "  ";
    if (r.negative) r.text += '-';
    else if (below(4) == 0) r.text += '+';
    r.text += r.digits.substr(0, count - r.fraction_digits);
    if (r.fraction_digits > 0 || below(8) == 0) r.text += separator;
    r.text += r.digits.substr(count - r.fraction_digits);
    if (r.exponent != 0 || below(4) == 0) {
        r.text += below(2) ? 'e' : 'E';
        if (r.exponent < 0) r.text += '-';
        else if (below(2)) r.text += '+';
        if (below(8) == 0) r.text += "000";
        r.text += std::to_string(std::abs(r.exponent));
    }
    if (below(4) == 0) r.text += ' ';
    return r;
}

// Where one rounding takes place the value is the nearest, which glibc's
// strtold computes by a different (multi-precision) method.
TEST(ParseOperand, NearestWhereOneRoundingTakesPlace) {
    std::mt19937_64 random(19);
    for (int i = 0; i < 200000; ++i) {
        const RandomText r = MakeRandomText(random, {19, -27, 27}, '.');
        const calc::ExtendedBits want = calc::BitsOf(std::strtold(r.text.c_str(), nullptr));
        const calc::ExtendedBits got = calc::BitsOf(calc::ParseOperand(r.text));
        ASSERT_EQ(got.sign_exponent, want.sign_exponent) << r.text;
        ASSERT_EQ(got.significand, want.significand) << r.text;
    }
}

// The same steps done plainly on the x87, for any digit count and scale.
long double PlainSteps(const RandomText& r, bool& overflow) {
    calc::fpu::ControlWordScope setting(calc::fpu::kConversionSetting);
    long double m = 0;
    for (char c : r.digits) {
        asm volatile("" : "+m"(m));
        m = m * 10;
        m = m + (c - '0');
    }
    asm volatile("" : "+m"(m));
    long double x = calc::ScaleByPowerOfTen(m, r.exponent - r.fraction_digits);
    asm volatile("" : "+m"(x));
    overflow = calc::BitsOf(m).sign_exponent == 0x7FFF || calc::BitsOf(x).sign_exponent == 0x7FFF;
    if (r.negative) x = -x;
    calc::fpu::ClearFlags();
    return x;
}

TEST(ParseOperand, SameAsThePlainX87Steps) {
    std::mt19937_64 random(1332);
    constexpr TextShape kShapes[] = {
        {19, -40, 40}, {25, -40, 40}, {21, -5200, 5000}, {40, -5200, 5000}, {19, -4990, -4900},
    };
    for (const TextShape& shape : kShapes) {
        for (int i = 0; i < 40000; ++i) {
            const RandomText r = MakeRandomText(random, shape, ',');
            bool overflow = false;
            const calc::ExtendedBits want = calc::BitsOf(PlainSteps(r, overflow));
            SeparatorScope comma(',');
            if (overflow) {
                EXPECT_THROW(calc::ParseOperand(r.text), calc::EConvertError) << r.text;
                continue;
            }
            const calc::ExtendedBits got = calc::BitsOf(calc::ParseOperand(r.text));
            ASSERT_EQ(got.sign_exponent, want.sign_exponent) << r.text;
            ASSERT_EQ(got.significand, want.significand) << r.text;
        }
    }
}

}  // namespace
