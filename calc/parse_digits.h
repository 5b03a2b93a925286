// The digit value M of an operand text: M := M * 10 rounded, then M := M +
// digit rounded, for every digit in the order of the text.
//
// Both roundings are exact while M fits 64 bits, so M lives in a uint64 until
// the next digit would overflow it; from then on it is an extended value under
// the conversion setting, which the first such digit switches to.
#pragma once

#include <cstdint>
#include <optional>

#include "calc/fpu.h"

namespace calc::parse {

// The integer conversion, after the conversion setting is in force (a
// 53-bit caller's setting would round it).
inline long double ExactToExtended(std::uint64_t value) {
    asm volatile("" : "+r"(value));  // not hoisted above the control word load
    long double x = static_cast<long double>(value);
    asm volatile("" : "+t"(x));
    return x;
}

class DigitValue {
public:
    explicit DigitValue(std::optional<fpu::ControlWordScope>& setting) : setting_(setting) {}

    void Append(unsigned digit) {
        // Below this, M * 10 + 9 still fits 64 bits. Once M is rounded,
        // exact_ stays above it, so this one test keeps the common loop tight.
        constexpr std::uint64_t kExactBelow = UINT64_MAX / 10;
        if (exact_ < kExactBelow) [[likely]]
            exact_ = exact_ * 10 + digit;
        else
            AppendBeyondExact(digit);
    }

    bool IsRounded() const { return rounded_; }
    std::uint64_t Exact() const { return exact_; }   // while !IsRounded()
    long double Rounded() const { return value_; }   // once IsRounded()

private:
    [[gnu::noinline]] void AppendBeyondExact(unsigned digit) {
        if (!rounded_) {
            if (exact_ == UINT64_MAX / 10 && digit <= UINT64_MAX % 10) {
                exact_ = exact_ * 10 + digit;
                return;
            }
            if (!setting_) setting_.emplace(fpu::kConversionSetting);
            value_ = ExactToExtended(exact_);
            rounded_ = true;
        }
        // Two roundings per digit, in this order.
        value_ = value_ * 10;
        value_ = value_ + static_cast<long double>(digit);
    }

    std::optional<fpu::ControlWordScope>& setting_;
    std::uint64_t exact_ = 0;
    long double value_ = 0;
    bool rounded_ = false;
};

}  // namespace calc::parse
