/*
 * Turns test cases into lines of text and checks such lines against what calc computes. The line
 * builders write values, flags and texts as hex fields; CheckCase takes a line already split into
 * fields, runs its calculation again through calc and compares the outcome as text. Both
 * directions share ValueText and kOperationSigns, so a value is spelled the same way in each. A
 * helper that meets a bad field throws, and CheckCase turns the exception into a Verdict with a
 * null kind, which keeps a malformed line apart from a mismatch.
 */
#include "tests/x87/sample/sample_file.h"

#include <cstdio>
#include <stdexcept>
#include <vector>

#include "tests/support/reference_cases.h"

namespace sample {

const char kHeader[] =
    "# simplecalc x87 sample: cases with the results of the x87 itself under\n"
    "# control word 037F (64-bit significand, round to nearest, every exception\n"
    "# masked), for the integer core to match bit for bit on any host.\n"
    "#\n"
    "# One case a line, fields separated by one space:\n"
    "#   op OP A B RESULT FLAGS      RESULT = A OP B, OP one of + - * /\n"
    "#   scale X N RESULT FLAGS      RESULT = ScaleByPowerOfTen(X, N)\n"
    "#   parse SEP TEXT RESULT       RESULT = ParseOperand(TEXT), or reject\n"
    "#   format SEP VALUE TEXT       TEXT = FormatResult(VALUE)\n"
    "# A, B, X, VALUE, RESULT: an extended value as SSSS:MMMMMMMMMMMMMMMM, the\n"
    "#   sign-and-exponent field and the significand in upper-case hex.\n"
    "# FLAGS: two hex digits, the x87 status word's exception bits: 01 invalid,\n"
    "#   02 denormal, 04 zero-divide, 08 overflow, 10 underflow, 20 precision.\n"
    "# N: a decimal integer. SEP: two hex digits, the byte of the decimal\n"
    "#   separator. TEXT: h: followed by its bytes in upper-case hex.\n"
    "# Lines that start with # and empty lines are no cases.\n";

namespace {

using calc::Extended;

// A sign's index is the value of its calc::Operation: OperationLine goes from value to sign,
// OperationOf from sign to value, so this order must follow the enumerators.
constexpr char kOperationSigns[] = {'+', '-', '*', '/'};

// Takes an unsigned char so that the byte E9 prints as E9; a negative char would widen to
// FFFFFFE9.
std::string HexByte(unsigned char c) {
    char text[4];
    std::snprintf(text, sizeof text, "%02X", static_cast<unsigned>(c));
    return text;
}

// The prefix keeps an empty text from becoming an empty field, and a space turns into 20, so
// splitting the line at spaces leaves the text whole: "1 5" gives h:312035.
std::string HexText(std::string_view text) {
    std::string out = "h:";
    for (const char c : text) out += HexByte(static_cast<unsigned char>(c));
    return out;
}

std::string HexFlags(calc::StatusFlags flags) { return HexByte(static_cast<unsigned char>(flags)); }

// A value has 4 + 1 + 16 = 21 characters: 3FFF:8000000000000000 gives the sign-and-exponent field
// 3FFF and the significand 8000000000000000, which is 1.0.
Extended ValueOf(const std::string& field) {
    if (field.size() != 21 || field[4] != ':') throw std::runtime_error("bad value " + field);
    std::size_t used = 0;
    const auto sign_exponent = std::stoul(field.substr(0, 4), &used, 16);
    // stoul stops without an error at a character that is no hex digit: 3FG0 leaves used at 2 and
    // is refused here.
    if (used != 4) throw std::runtime_error("bad value " + field);
    const auto significand = std::stoull(field.substr(5), &used, 16);
    if (used != 16) throw std::runtime_error("bad value " + field);
    return {static_cast<std::uint16_t>(sign_exponent), significand};
}

calc::StatusFlags FlagsOf(const std::string& field) {
    if (field.size() != 2) throw std::runtime_error("bad flags " + field);
    return static_cast<unsigned char>(test_support::DecodeHexByte(field));
}

calc::Operation OperationOf(const std::string& field) {
    for (int i = 0; i < 4; ++i)
        if (field.size() == 1 && field[0] == kOperationSigns[i]) return static_cast<calc::Operation>(i);
    throw std::runtime_error("bad operation " + field);
}

}  // namespace

std::string ValueText(Extended x) {
    char text[24];
    std::snprintf(text, sizeof text, "%04X:%016llX", static_cast<unsigned>(x.sign_exponent),
                  static_cast<unsigned long long>(x.significand));
    return text;
}

std::string OutcomeText(Extended x, calc::StatusFlags flags) { return ValueText(x) + " " + HexFlags(flags); }

std::string OperationLine(calc::Operation op, Extended a, Extended b, Extended result,
                          calc::StatusFlags flags) {
    // The exact sum 1 + 2 = 3 gives "op + 3FFF:8000000000000000 4000:8000000000000000
    // 4000:C000000000000000 00".
    return std::string("op ") + kOperationSigns[static_cast<int>(op)] + " " + ValueText(a) + " " +
           ValueText(b) + " " + OutcomeText(result, flags);
}

std::string ScaleLine(Extended x, int n, Extended result, calc::StatusFlags flags) {
    return "scale " + ValueText(x) + " " + std::to_string(n) + " " + OutcomeText(result, flags);
}

std::string ParseLine(char separator, std::string_view text, std::optional<Extended> result) {
    return "parse " + HexByte(static_cast<unsigned char>(separator)) + " " + HexText(text) + " " +
           (result ? ValueText(*result) : "reject");
}

std::string FormatLine(char separator, Extended value, std::string_view text) {
    return "format " + HexByte(static_cast<unsigned char>(separator)) + " " + ValueText(value) + " " +
           HexText(text);
}

// Needs at least one field, since f[0] is read before any size is checked. An expected value goes
// through ValueOf and back through ValueText, so lower-case hex digits in a line don't cause a
// mismatch.
Verdict CheckCase(const std::vector<std::string>& f) {
    try {
        if (f[0] == "op" && f.size() == 6) {
            const calc::Operation op = OperationOf(f[1]);
            calc::StatusFlags flags = 0;
            const Extended got = calc::Calculate(op, ValueOf(f[2]), ValueOf(f[3]), flags);
            const std::string want = OutcomeText(ValueOf(f[4]), FlagsOf(f[5]));
            const std::string seen = OutcomeText(got, flags);
            return {"op", seen == want, "core " + seen + ", x87 " + want};
        }
        if (f[0] == "scale" && f.size() == 5) {
            std::size_t used = 0;
            const int n = std::stoi(f[2], &used);
            // stoi is content with a leading number, so 3.5 would count as 3 without this check; a
            // number too large for int makes stoi itself throw.
            if (used != f[2].size()) throw std::runtime_error("bad scale " + f[2]);
            calc::StatusFlags flags = 0;
            const Extended got = calc::ScaleByPowerOfTen(ValueOf(f[1]), n, flags);
            const std::string want = OutcomeText(ValueOf(f[3]), FlagsOf(f[4]));
            const std::string seen = OutcomeText(got, flags);
            return {"scale", seen == want, "core " + seen + ", x87 " + want};
        }
        if (f[0] == "parse" && f.size() == 4) {
            const char separator = test_support::DecodeHexByte(f[1]);
            const std::string text = test_support::DecodeHexText(f[2]);
            const std::string want = f[3] == "reject" ? f[3] : ValueText(ValueOf(f[3]));
            std::string seen;
            // This inner try holds ParseOperand alone: its EConvertError is a result to compare
            // with "reject", while a field that can't be decoded goes to the outer catch as a
            // malformed line.
            try {
                seen = ValueText(calc::ParseOperand(text, separator));
            } catch (const calc::EConvertError&) {
                seen = "reject";
            }
            return {"parse", seen == want, "core " + seen + ", x87 " + want};
        }
        if (f[0] == "format" && f.size() == 4) {
            const char separator = test_support::DecodeHexByte(f[1]);
            const std::string want = test_support::DecodeHexText(f[3]);
            const std::string seen = calc::FormatResult(ValueOf(f[2]), separator);
            return {"format", seen == want, "core " + seen + ", x87 " + want};
        }
    } catch (const std::exception& e) {
        return {nullptr, false, e.what()};
    }
    return {nullptr, false, "unknown kind of line or wrong number of fields"};
}

}  // namespace sample
