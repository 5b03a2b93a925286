// The x87 control and status words, for the oracle that runs the
// calculation on the x87 itself.
//
// Every trap stays masked: faults are read from the status word right after
// the operation instead.
#pragma once

#include <cstdint>

namespace x87 {

// 64-bit significand, round to nearest, all six exceptions masked.
inline constexpr std::uint16_t kArithmeticEnvironment = 0x037F;
// The conversion setting: same precision, rounding and masks. Bit 12 (infinity
// control) and bit 6 have no effect on any x87 since the 387.
inline constexpr std::uint16_t kConversionSetting = 0x133F;
// The bits that change what an operation does: precision, rounding, masks.
inline constexpr std::uint16_t kEffectiveBits = 0x0F3F;

// Status word exception flags.
inline constexpr std::uint16_t kInvalidFlag = 0x0001;
inline constexpr std::uint16_t kDenormalFlag = 0x0002;
inline constexpr std::uint16_t kZeroDivideFlag = 0x0004;
inline constexpr std::uint16_t kOverflowFlag = 0x0008;
inline constexpr std::uint16_t kUnderflowFlag = 0x0010;
inline constexpr std::uint16_t kPrecisionFlag = 0x0020;
// Everything fnclex clears: the six flags, stack fault, error summary, busy.
inline constexpr std::uint16_t kClearableFlags = 0x80FF;

inline std::uint16_t ControlWord() {
    std::uint16_t cw;
    asm volatile("fnstcw %0" : "=m"(cw) : : "memory");
    return cw;
}

inline void LoadControlWord(std::uint16_t cw) { asm volatile("fldcw %0" : : "m"(cw) : "memory"); }

inline std::uint16_t StatusWord() {
    std::uint16_t sw;
    asm volatile("fnstsw %0" : "=am"(sw) : : "memory");
    return sw;
}

inline void ClearFlags() { asm volatile("fnclex" : : : "memory"); }

// fnclex costs far more than reading the status word: clear only when needed.
inline void ClearFlagsIfSet() {
    if (StatusWord() & kClearableFlags) ClearFlags();
}

inline constexpr bool SameEffect(std::uint16_t a, std::uint16_t b) { return ((a ^ b) & kEffectiveBits) == 0; }

// Runs a scope under `wanted`, loading it only when the caller's word differs
// in effect (a load that changes nothing still costs tens of nanoseconds), and
// restores the caller's word on every way out.
class ControlWordScope {
public:
    explicit ControlWordScope(std::uint16_t wanted) : saved_(ControlWord()) {
        switched_ = !SameEffect(saved_, wanted);
        if (switched_) LoadControlWord(wanted);
    }
    ~ControlWordScope() {
        if (switched_) LoadControlWord(saved_);
    }
    ControlWordScope(const ControlWordScope&) = delete;
    ControlWordScope& operator=(const ControlWordScope&) = delete;

private:
    std::uint16_t saved_;
    bool switched_;
};

}  // namespace x87
