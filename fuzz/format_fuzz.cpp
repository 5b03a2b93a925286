// Any 80-bit pattern, pseudo encodings included, under a few separators: the
// text is well formed and the x87's own steps give the same text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "calc/calc.h"
#include "tests/x87/oracle/oracle.h"

namespace {

// Turns each fuzz input into one value and one separator, then aborts on a malformed or differing
// text, which libFuzzer records as a crash. The cast on 0xB7 is needed where char is signed, since
// braces reject the narrowing.
constexpr char kSeparators[] = {'.', ',', '\'', static_cast<char>(0xB7)};

bool WellFormed(const std::string& text, char separator) {
    if (text == "INF" || text == "-INF" || text == "NAN") return true;
    if (text.empty() || text.size() > 23) return false;
    int separators = 0, exponents = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A minus passes only at the start or right after an E: -1.5E-7 is accepted, 1-5 is not.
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
    calc::Extended value;
    std::memcpy(&value.significand, data, 8);
    std::memcpy(&value.sign_exponent, data + 8, 2);
    // Ten bytes hold the value alone; an eleventh of 7 picks entry 7 % 4 = 3, 0xB7.
    const char separator = size > 10 ? kSeparators[data[10] % std::size(kSeparators)] : '.';

    const std::string text = calc::FormatResult(value, separator);
    // Checked apart from the comparison, so malformed text that both formatters agree on still
    // aborts.
    if (!WellFormed(text, separator)) std::abort();
    if (text != x87::FormatResult(value, separator)) std::abort();
    return 0;
}
