// Operand texts to exact extended bit patterns, the rejected texts and their
// message.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>

#include "calc/calc.h"
#include "tests/support/reference_cases.h"
#include "tests/support/separator_scope.h"

namespace {

using namespace std::string_view_literals;

using test_support::SeparatorScope;

// Makes a text fit for a failure message: bytes outside printable ASCII become \xNN, and long
// texts are cut.
std::string Printable(std::string_view text) {
    std::string out;
    // With a signed char, a byte such as 0xA0 would be negative and %02X would print it
    // sign-extended, not as A0.
    for (unsigned char c : text) {
        if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        }
    }
    // The limit applies to the escaped form, the count to the original bytes: 30 bytes of 0xA0
    // escape to 120 characters, so the first 60 are shown, followed by "...(30 bytes)".
    return out.size() > 80 ? out.substr(0, 60) + "...(" + std::to_string(text.size()) + " bytes)" : out;
}

std::string Message(std::string_view text) {
    // Built from the view with its full length, so a NUL inside the text does not end the quote.
    return "'" + std::string(text) + "' is not a valid floating point value";
}

// Compares bits, not numbers, so 0 and -0 differ and an error in the last place shows.
void ExpectValue(std::string_view text, char separator, std::uint16_t sign_exponent,
                 std::uint64_t significand) {
    calc::Extended bits;
    try {
        bits = calc::ParseOperand(text, separator);
    } catch (const calc::EConvertError& e) {
        ADD_FAILURE() << "rejected: " << Printable(text) << " (separator " << separator << ")";
        // ADD_FAILURE does not leave the function, and bits holds no parsed value after a
        // rejection.
        return;
    }
    EXPECT_EQ(bits.sign_exponent, sign_exponent)
        << std::hex << Printable(text) << " significand " << bits.significand;
    EXPECT_EQ(bits.significand, significand) << std::hex << Printable(text);
}

void ExpectRejected(std::string_view text, char separator) {
    try {
        const calc::Extended value = calc::ParseOperand(text, separator);
        // Reached only when ParseOperand did not throw; the accepted bits go into the report.
        ADD_FAILURE() << "accepted: " << Printable(text) << " as " << std::hex << value.sign_exponent << ":"
                      << value.significand;
    } catch (const calc::EConvertError& e) {
        // The expected string carries its own length, so whatever follows a NUL in the text must
        // be in the message as well.
        EXPECT_EQ(e.Message(), Message(text)) << Printable(text);
        EXPECT_STREQ(e.ClassName(), "EConvertError");
    }
}

struct ValueCase {
    // A plain literal turned into a view stops at its first NUL. Rows with a NUL inside therefore
    // need the sv suffix, which keeps the full length.
    std::string_view text;
    char separator;
    // Bit 15 is the sign, the rest the exponent plus 16383. "5." gives 0x4001, an exponent of 2,
    // and 0xA000000000000000, which stands for 1.25: 1.25 * 4 = 5.
    std::uint16_t sign_exponent;
    std::uint64_t significand;
};

// The bits are what the parser has to give, which is not always the nearest value:
// 3.14159265358979323846 is expected to end in C234, although C235 lies nearer.
// 18446744073709551617 is 2^64 + 1, needs 65 bits and rounds to 2^64. An exponent mark without
// digits, as in "5E-", counts as exponent zero.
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
    // Beyond 2^64 each digit is M * 10 rounded, then + digit rounded: ties
    // to even at 2^64 + 1 and 2^64 + 3.
    {"18446744073709551617", '.', 0x403F, 0x8000000000000000},
    {"18446744073709551619", '.', 0x403F, 0x8000000000000002},
    // From 2^67 a unit of M is 16: a digit below 8 rounds away, 8 is a tie.
    {"147573952589676412937", '.', 0x4042, 0x8000000000000000},
    {"147573952589676412938", '.', 0x4042, 0x8000000000000000},
    {"147573952589676412939", '.', 0x4042, 0x8000000000000001},
    // M * 10 = 2^68 - 16, all ones: 7 rounds down, 8 (a tie, odd) and 9
    // carry out of the top bit to 2^68; from there on no digit counts.
    {"295147905179352825847", '.', 0x4042, 0xFFFFFFFFFFFFFFFF},
    {"295147905179352825848", '.', 0x4043, 0x8000000000000000},
    {"295147905179352825849", '.', 0x4043, 0x8000000000000000},
    {"2951479051793528258489", '.', 0x4046, 0xA000000000000000},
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
    for (const ValueCase& c : kWorkedExamples)
        ExpectValue(c.text, c.separator, c.sign_exponent, c.significand);
}

// The smallest subnormal is about 3.645e-4951. 2e-4951 is more than half of it and rounds up to
// it, while 1.8e-4951 is less than half and becomes zero.
TEST(ParseOperand, Edges) {
    for (const ValueCase& c : kEdges) ExpectValue(c.text, c.separator, c.sign_exponent, c.significand);
}

// Needs no expected message, since ExpectRejected builds it from the text.
struct RejectCase {
    std::string_view text;
    char separator;
};

// clang-format off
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
// clang-format on

TEST(ParseOperand, RejectsWithTheWholeTextQuoted) {
    // A value that is too large is a conversion error here, not an overflow fault. The written
    // exponent has a limit of its own: "0e-4999" is accepted as zero, yet "0E-5000" is rejected
    // although its digits are zero too.
    for (const RejectCase& c : kRejected) ExpectRejected(c.text, c.separator);
}

std::string Nines(std::size_t count) { return std::string(count, '9'); }

// The digits on both sides of the separator form one whole number, which is then scaled. After
// "0.", 4932 nines make 10^4932 - 1, below the largest value of about 1.19e4932, and the scaled
// result rounds to 1. One more nine passes that limit.
TEST(ParseOperand, LongTexts) {
    // The digit value has to fit the extended range even where the value would.
    ExpectValue("0." + Nines(4932), '.', 0x3FFF, 0x8000000000000000);
    ExpectRejected("0." + Nines(4933), '.');
    // The value itself, about 1e881, would fit; the 6000 digits before scaling do not.
    ExpectRejected(Nines(6000) + "e-5119", '.');
    // Scales of -5120 and below give zero whatever the digit value.
    ExpectValue("0." + Nines(4820) + "E-300", '.', 0x0000, 0x0000000000000000);
    // The scale is the written exponent less the digits after the separator: -300 - 4820 = -5120.
    // The result is zero although the text stands for nearly 1e-300, and it keeps the sign.
    ExpectValue("-0." + Nines(4820) + "E-300", '.', 0x8000, 0x0000000000000000);
    ExpectValue("-0." + std::string(6000, '0') + "1", '.', 0x8000, 0x0000000000000000);
    // Positive values order as their bit patterns do.
    const auto order = [](const calc::Extended& x) { return std::tuple(x.sign_exponent, x.significand); };
    // One nine fewer gives a scale of -5119, which is still converted. The result is only held
    // between 0.9e-300 and 1.1e-300, not to exact bits.
    const calc::Extended near = calc::ParseOperand("0." + Nines(4819) + "E-300", '.');
    EXPECT_GT(order(near), order(calc::ParseOperand("0.9e-300", '.')));
    EXPECT_LT(order(near), order(calc::ParseOperand("1.1e-300", '.')));
    // A long rejected text is quoted whole, blanks and all.
    ExpectRejected(std::string(100000, ' '), '.');
    ExpectRejected(std::string(50000, '1') + "x" + std::string(50000, '2'), '.');
    // The number ends at the NUL, and 70000 fives are far out of range; the message must still
    // quote the z's behind it. std::string(1, '\0') is needed because appending the literal "\0"
    // would add nothing.
    ExpectRejected(std::string(70000, '5') + std::string(1, '\0') + std::string(70000, 'z'), ',');
}

// The extended value of a whole number below 2^64, exactly.
calc::Extended WholeNumber(std::uint64_t n) {
    if (n == 0) return {0, 0};
    const int shift = std::countl_zero(n);
    return {static_cast<std::uint16_t>(16383 + 63 - shift), n << shift};
}

// Digits are read eight at a time where eight characters remain: every digit
// string up to 20 digits, each digit value at each place (and the largest one
// that stays exact) reads as its whole number; a character just outside
// '0'..'9', or any byte but a digit, at any place of a block stops it as one
// digit at a time would.
TEST(ParseOperand, DigitsInBlocksOfEight) {
    const std::string digits = "12345678901234567890";
    for (std::size_t length = 1; length <= 19; ++length) {
        const std::string text = digits.substr(0, length);
        EXPECT_EQ(calc::ParseOperand(text, '.'), WholeNumber(std::stoull(text))) << text;
        for (char d = '0'; d <= '9'; ++d)
            for (std::size_t at = 0; at < length; ++at) {
                std::string one = text;
                one[at] = d;
                EXPECT_EQ(calc::ParseOperand(one, '.'), WholeNumber(std::stoull(one))) << one;
            }
    }
    for (const std::string_view text :
         {"18446744073709551615"sv, "9999999999999999999"sv, "00000000000000000001"sv,
          "1844674407370955161"sv, "18446744073709551"sv})
        EXPECT_EQ(calc::ParseOperand(text, '.'), WholeNumber(std::stoull(std::string(text)))) << text;
    EXPECT_EQ(calc::ParseOperand("18446744073709551616", '.'), (calc::Extended{16383 + 64, 1ull << 63}));
    // Leading zeros change nothing, wherever they put the blocks' bounds (M
    // just below and at the largest value a block may still extend).
    for (const std::string_view digits : {"2345678901234567890123"sv, "184467440736999999995"sv,
                                          "184467440737999999995"sv, "99999999999999999999999999"sv})
        for (std::size_t zeros = 1; zeros <= 16; ++zeros) {
            const std::string text = std::string(zeros, '0') + std::string(digits);
            EXPECT_EQ(calc::ParseOperand(text, '.'), calc::ParseOperand(digits, '.')) << text;
        }
    // Powers of ten up to 10^27 are exact: 5^k fits 64 bits, times 2^k.
    std::uint64_t five_to_the_k = 1;
    for (int k = 0; k <= 27; ++k, five_to_the_k *= 5) {
        const calc::Extended five = WholeNumber(five_to_the_k);
        const std::string text = "1" + std::string(static_cast<std::size_t>(k), '0');
        EXPECT_EQ(calc::ParseOperand(text, '.'),
                  (calc::Extended{static_cast<std::uint16_t>(five.sign_exponent + k), five.significand}))
            << text;
    }

    for (const char outside : {'/', ':', ' ', '\x80', '\xB0', '\xFF', 'a', '+', '-', ',', '\0'}) {
        for (std::size_t at = 0; at < 16; ++at) {
            std::string text = "1234567890123456";
            text[at] = outside;
            const std::string before = text.substr(0, at), after = text.substr(at + 1);
            SCOPED_TRACE(Printable(text));
            if (outside == '\0') {  // the text ends there
                if (at == 0) {
                    ExpectRejected(text, '.');
                } else {
                    EXPECT_EQ(calc::ParseOperand(text, '.'), WholeNumber(std::stoull(before)));
                }
            } else if (outside == ',') {  // the separator: the same as the digits with an exponent
                const std::string scaled = before + after + "E-" + std::to_string(after.size());
                EXPECT_EQ(calc::ParseOperand(text, ','), calc::ParseOperand(scaled, ',')) << scaled;
                ExpectRejected(text, '.');
            } else if ((outside == '+' || outside == '-') && at == 0) {
                const calc::Extended value = calc::ParseOperand(text, '.');
                EXPECT_EQ(value.significand, WholeNumber(std::stoull(after)).significand);
            } else if (outside == ' ' && at == 0) {  // leading and trailing blanks
                EXPECT_EQ(calc::ParseOperand(text, '.'), WholeNumber(std::stoull(after)));
            } else if (outside == ' ' && at == 15) {
                EXPECT_EQ(calc::ParseOperand(text, '.'), WholeNumber(std::stoull(before)));
            } else {
                ExpectRejected(text, '.');
            }
        }
    }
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
    // The NUL ends the text even when the setting is NUL, so this reads as 1, not 1.5. The literal
    // is split because "\05" would be a single octal escape.
    ExpectValue(
        "1\0"
        "5"sv,
        '\0', 0x3FFF, 0x8000000000000000);
}

// The one-argument form reads the setting at each call.
TEST(ParseOperand, SeparatorIsReadAtEachCall) {
    constexpr calc::Extended kOneAndAHalf{0x3FFF, 0xC000000000000000};
    // The comma comes round again, so a separator remembered from an earlier call would fail in
    // one of the rounds.
    for (const char separator : {',', '.', ','}) {
        const SeparatorScope scope(separator);
        const std::string text = std::string("1") + separator + "5";
        EXPECT_EQ(calc::ParseOperand(text), kOneAndAHalf) << text;
        // The other separator has to be refused, which shows that the setting replaces the old one
        // and does not add to it.
        EXPECT_THROW(calc::ParseOperand(separator == '.' ? "1,5" : "1.5"), calc::EConvertError) << text;
    }
}

TEST(ParseOperand, ReferenceCases) {
    const auto cases = test_support::ReadCases("parse.txt");
    ASSERT_FALSE(cases.empty());
    for (const auto& fields : cases) {
        // Fields: a label, the separator byte in hex, the text in hex and the verdict; an "ok"
        // line adds both parts of the expected value in hex.
        ASSERT_GE(fields.size(), 4u);
        const char separator = test_support::DecodeHexByte(fields[1]);
        const std::string text = test_support::DecodeHexText(fields[2]);
        // Failures inside ExpectValue and ExpectRejected are reported at the helpers' own lines;
        // the trace adds which case was running.
        SCOPED_TRACE(fields[0] + " " + fields[2]);
        if (fields[3] == "ok") {
            ASSERT_EQ(fields.size(), 6u);
            ExpectValue(text, separator, static_cast<std::uint16_t>(std::stoul(fields[4], nullptr, 16)),
                        std::stoull(fields[5], nullptr, 16));
        } else {
            // A misspelt verdict stops the test instead of passing for a rejection.
            ASSERT_EQ(fields[3], "reject");
            ExpectRejected(text, separator);
        }
    }
}

}  // namespace
