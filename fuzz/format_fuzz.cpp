// Any 80-bit pattern, pseudo encodings included, under a few caller control
// words and separators: the text is well formed and the caller's word stays.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "calc/calc.h"
#include "calc/extended.h"
#include "calc/fpu.h"

namespace {

constexpr std::uint16_t kCallerWords[] = {0x037F, 0x027F, 0x0C7F, 0x087F, 0x047F, 0x007F, 0x133F};
constexpr char kSeparators[] = {'.', ',', '\'', static_cast<char>(0xB7)};

bool WellFormed(const std::string& text, char separator) {
    if (text == "INF" || text == "-INF" || text == "NAN") return true;
    if (text.empty() || text.size() > 23) return false;
    int separators = 0, exponents = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') continue;
        if (c == separator) {
            ++separators;
        } else if (c == 'E') {
            ++exponents;
        } else if (c != '-' || (i != 0 && text[i - 1] != 'E')) {
            return false;
        }
    }
    if (separators > 1 || exponents > 1) return false;
    if (text == "-" || text.back() == separator || text.back() == 'E' || text.back() == '-') return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 10) return 0;
    std::uint64_t significand;
    std::uint16_t sign_exponent;
    std::memcpy(&significand, data, 8);
    std::memcpy(&sign_exponent, data + 8, 2);
    const std::uint16_t word = size > 10 ? kCallerWords[data[10] % std::size(kCallerWords)] : 0x037F;
    const char separator = size > 11 ? kSeparators[data[11] % std::size(kSeparators)] : '.';

    calc::SetDecimalSeparator(separator);
    const std::uint16_t saved = calc::fpu::ControlWord();
    calc::fpu::LoadControlWord(word);
    const std::uint16_t before = calc::fpu::ControlWord();  // reserved bits read back as set
    const std::string text = calc::FormatResult(calc::FromBits(sign_exponent, significand));
    const std::uint16_t after = calc::fpu::ControlWord();
    calc::fpu::LoadControlWord(saved);
    calc::fpu::ClearFlags();

    if (after != before || !WellFormed(text, separator)) std::abort();
    return 0;
}
