// libFuzzer target for ParseOperand. The first byte picks the decimal
// separator and the caller's x87 control word; the rest is the text.
//
// Every call must leave the caller's control word as it was and no flag set,
// accept only finite values that do not depend on the caller's word, and
// reject with the message that quotes the text exactly.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "calc/calc.h"
#include "calc/extended.h"
#include "calc/fpu.h"

namespace {

constexpr char kSeparators[] = {'.', ',', ';', 'E'};
// Default, 53-bit, round toward zero, and the conversion setting itself.
constexpr std::uint16_t kCallerWords[] = {0x037F, 0x027F, 0x0C7F, 0x133F};

[[noreturn]] void Fail(const char* what, std::string_view text) {
    std::fprintf(stderr, "%s (text of %zu bytes)\n", what, text.size());
    std::abort();
}

// The value, or empty when rejected; checks everything around the call.
std::optional<calc::ExtendedBits> Parse(std::string_view text, std::uint16_t caller) {
    const std::uint16_t saved = calc::fpu::ControlWord();
    calc::fpu::LoadControlWord(caller);
    const std::uint16_t loaded = calc::fpu::ControlWord();
    calc::fpu::ClearFlags();
    std::optional<calc::ExtendedBits> bits;
    std::string message;
    bool rejected = false;
    try {
        bits = calc::BitsOf(calc::ParseOperand(text));
    } catch (const calc::EConvertError& e) {
        rejected = true;
        message = e.Message();
    }
    const std::uint16_t word = calc::fpu::ControlWord();
    const std::uint16_t status = calc::fpu::StatusWord();
    calc::fpu::LoadControlWord(saved);
    calc::fpu::ClearFlags();
    if (word != loaded) Fail("control word changed", text);
    if (status & calc::fpu::kClearableFlags) Fail("status flag left set", text);
    if (rejected) {
        if (message != "'" + std::string(text) + "' is not a valid floating point value")
            Fail("rejection message does not quote the text", text);
        return std::nullopt;
    }
    if ((bits->sign_exponent & calc::kExponentMask) == calc::kExponentMask) Fail("not finite", text);
    return bits;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::uint8_t config = data[0];
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    calc::SetDecimalSeparator(kSeparators[config & 3]);
    const auto value = Parse(text, kCallerWords[(config >> 2) & 3]);
    // The same text under the default word: same verdict, same bits.
    const auto again = Parse(text, calc::fpu::kArithmeticEnvironment);
    if (value.has_value() != again.has_value()) Fail("verdict depends on the caller's word", text);
    if (value && (value->sign_exponent != again->sign_exponent || value->significand != again->significand))
        Fail("value depends on the caller's word", text);
    return 0;
}
