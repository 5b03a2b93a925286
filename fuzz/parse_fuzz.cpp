// libFuzzer target for ParseOperand against the x87. The first byte picks
// the decimal separator; the rest is the text.
//
// The core must give the x87's verdict and, for an accepted text, the x87's
// bits (a finite value), and reject with the message that quotes the text
// exactly.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "calc/calc.h"
#include "tests/x87/oracle/oracle.h"

namespace {

constexpr char kSeparators[] = {'.', ',', ';', 'E'};

[[noreturn]] void Fail(const char* what, std::string_view text) {
    std::fprintf(stderr, "%s (text of %zu bytes)\n", what, text.size());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const char separator = kSeparators[data[0] & 3];
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    std::optional<calc::Extended> value;
    try {
        value = calc::ParseOperand(text, separator);
    } catch (const calc::EConvertError& e) {
        if (e.Message() != "'" + std::string(text) + "' is not a valid floating point value")
            Fail("rejection message does not quote the text", text);
    }
    const std::optional<calc::Extended> want = x87::ParseOperand(text, separator);
    if (value.has_value() != want.has_value()) Fail("verdict differs from the x87's", text);
    if (value && !(*value == *want)) Fail("value differs from the x87's", text);
    if (value && value->ExponentField() == 0x7FFF) Fail("not finite", text);
    return 0;
}
