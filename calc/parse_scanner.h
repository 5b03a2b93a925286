// The character level of operand texts: a cursor over the text up to its end
// or its first NUL, and the parts of the grammar after the number's digits.
#pragma once

#include <string>
#include <string_view>

#include "calc/calc.h"

namespace calc::parse {

inline constexpr int kExponentLimit = 5000;  // an exponent this large in magnitude rejects

// Rejects `text`, quoted whole, NUL and all.
[[noreturn, gnu::cold, gnu::noinline]] inline void Reject(std::string_view text) {
    constexpr std::string_view kTail = "' is not a valid floating point value";
    std::string message;
    message.reserve(text.size() + kTail.size() + 1);
    message += '\'';
    message.append(text);
    message.append(kTail);
    throw EConvertError(std::move(message));
}

struct Scanner {
    std::string_view text;
    const char* p;
    char separator;

    bool At(char c) const { return p != text.data() + text.size() && *p == c; }

    // The value of the digit at p, or 10 and more where there is none.
    unsigned Digit() const {
        return p != text.data() + text.size() ? static_cast<unsigned>(static_cast<unsigned char>(*p)) - '0'
                                              : 10;
    }

    // The leading blanks and the sign; true for a minus.
    bool LeadingSign() {
        while (At(' ')) ++p;
        const bool negative = At('-');
        if (negative || At('+')) ++p;
        return negative;
    }

    // The optional exponent, the trailing blanks and the end (or a NUL);
    // rejects anything else. Returns the exponent with its sign.
    int ExponentAndEnd() {
        int exponent = 0;
        if (At('E') || At('e')) {
            ++p;
            const bool negative = At('-');
            if (negative || At('+')) ++p;
            for (unsigned d; (d = Digit()) < 10; ++p)
                if (exponent < kExponentLimit) exponent = exponent * 10 + static_cast<int>(d);
            if (exponent >= kExponentLimit) Reject(text);
            if (negative) exponent = -exponent;
        }
        while (At(' ')) ++p;
        if (p != text.data() + text.size() && *p != '\0') Reject(text);
        return exponent;
    }
};

}  // namespace calc::parse
