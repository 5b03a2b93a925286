// Calculation core of simplecalc: operand parsing, result formatting and the
// four operations in 80-bit extended precision, computed in integers bit for
// bit as the x87 computes them with every exception masked. No Qt in here,
// and nothing that depends on the host's floating-point unit.
#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

namespace calc {

// ---- failures --------------------------------------------------------------

class Exception : public std::exception {
public:
    explicit Exception(std::string message);
    const std::string& Message() const noexcept { return message_; }
    const char* what() const noexcept override { return message_.c_str(); }
    virtual const char* ClassName() const noexcept;

private:
    std::string message_;
};

class EConvertError : public Exception {
public:
    using Exception::Exception;
    const char* ClassName() const noexcept override;
};

class EMathError : public Exception {
public:
    using Exception::Exception;
    const char* ClassName() const noexcept override;
};

class EZeroDivide : public EMathError {
public:
    using EMathError::EMathError;
    const char* ClassName() const noexcept override;
};

class EInvalidOp : public EMathError {
public:
    using EMathError::EMathError;
    const char* ClassName() const noexcept override;
};

class EOverflow : public EMathError {
public:
    using EMathError::EMathError;
    const char* ClassName() const noexcept override;
};

// ---- the extended value ----------------------------------------------------

// An 80-bit extended value as its two fields: the sign bit and the 15-bit
// exponent field (bias 16383; 0 for zeros and subnormals, 7FFF for
// infinities and NaNs), and the 64-bit significand whose top bit is the
// explicit integer bit. Every bit pattern is a value of this type, the
// encodings no operation produces included.
struct Extended {
    std::uint16_t sign_exponent = 0;
    std::uint64_t significand = 0;

    constexpr bool Negative() const { return (sign_exponent & 0x8000) != 0; }
    constexpr int ExponentField() const { return sign_exponent & 0x7FFF; }
    friend constexpr bool operator==(const Extended&, const Extended&) = default;
};

// The six exception flags an operation raises, at the bit positions of the
// x87 status word. They accumulate: an operation only ever adds flags.
using StatusFlags = unsigned;
inline constexpr StatusFlags kInvalidFlag = 0x01;
inline constexpr StatusFlags kDenormalFlag = 0x02;
inline constexpr StatusFlags kZeroDivideFlag = 0x04;
inline constexpr StatusFlags kOverflowFlag = 0x08;
inline constexpr StatusFlags kUnderflowFlag = 0x10;
inline constexpr StatusFlags kPrecisionFlag = 0x20;

enum class Operation { Add, Subtract, Multiply, Divide };

// a op b, rounded once to a 64-bit significand, to nearest with ties to even,
// exactly as the x87 under control word 037F (all exceptions masked): signed
// zeros, denormal and pseudo-denormal operands, denormalised results,
// overflow to infinity, NaNs (quieted; of two, the larger significand), the
// indefinite FFFF:C000000000000000 for an invalid operation, and unsupported
// encodings taken as invalid. Adds the flags the x87 would set to `flags`.
Extended Calculate(Operation op, Extended a, Extended b, StatusFlags& flags);

// x * 10^n through the power-of-ten tables, one rounded multiplication or
// division per table step, each as Calculate does it; n <= -5120 gives +0.
Extended ScaleByPowerOfTen(Extended x, int n, StatusFlags& flags);

#if defined(__x86_64__)
// The same bits as the x87's long double, in both directions: nothing is
// rounded, every encoding survives. Only where long double is that format.
long double ToLongDouble(Extended x);
Extended FromLongDouble(long double x);
#endif

// ---- operand and result texts ---------------------------------------------

// Text to extended value with `separator` as the decimal separator (NUL
// stands for the point); throws EConvertError "'<text>' is not a valid
// floating point value" when the text is rejected.
Extended ParseOperand(std::string_view text, char separator);
Extended ParseOperand(std::string_view text);  // with DecimalSeparator(), read once

// Extended value to the result text (at most 15 significant digits), with
// `separator` as the decimal separator.
std::string FormatResult(Extended value, char separator);
std::string FormatResult(Extended value);  // with DecimalSeparator(), read once

// ---- the decimal separator -------------------------------------------------

// The separator a locale's radix character gives: the radix itself where it is
// one byte of printable ASCII that is no digit, sign, exponent letter or
// blank, else the point (also for an empty or multi-byte radix, such as
// U+066B in UTF-8).
char SeparatorOfRadix(const char* radix);

void LoadDecimalSeparator();     // from the LC_NUMERIC locale the environment names
void RefreshDecimalSeparator();  // reads the user's regional settings afresh
char DecimalSeparator();
void SetDecimalSeparator(char separator);  // the one process-wide setting

// ---- the button press -------------------------------------------------------

// The window's three boxes: the two operands and the result.
enum class EditBox { Edit1, Edit2, Edit3 };

class OperandBoxes {  // the two text operations of the window
public:
    virtual ~OperandBoxes() = default;
    virtual std::string Text(EditBox box) const = 0;
    virtual void SetText(EditBox box, const std::string& text) = 0;
};

// One button press: Edit1 op Edit2 -> Edit3, or the failure as an exception.
void RunOperation(Operation op, OperandBoxes& boxes);

}  // namespace calc
