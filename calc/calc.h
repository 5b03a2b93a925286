// Calculation core of simplecalc: operand parsing, result formatting and the
// four operations, all in x87 80-bit extended precision. No Qt in here.
#pragma once

#include <exception>
#include <limits>
#include <string>
#include <string_view>

static_assert(std::numeric_limits<long double>::digits == 64 &&
                  std::numeric_limits<long double>::max_exponent == 16384,
              "simplecalc needs long double to be the x87 80-bit extended type "
              "(64-bit significand): build for x86 / x86-64 with GCC or Clang");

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

// ---- operand and result texts ---------------------------------------------

// Text to extended value; throws EConvertError "'<text>' is not a valid
// floating point value" when the text is rejected. Leaves the caller's x87
// control word as it was and no status flag set.
long double ParseOperand(std::string_view text);

// x * 10^n through the power-of-ten tables, each step rounded under the x87
// setting in force; n <= -5120 gives +0.
long double ScaleByPowerOfTen(long double x, int n);

// Extended value to the result text (at most 15 significant digits).
std::string FormatResult(long double value);

// ---- the decimal separator -------------------------------------------------

void LoadDecimalSeparator();     // from the LC_NUMERIC locale the environment names
void RefreshDecimalSeparator();  // reads the user's regional settings afresh
char DecimalSeparator();
void SetDecimalSeparator(char separator);  // the one process-wide setting

// ---- operations ------------------------------------------------------------

enum class Operation { Add, Subtract, Multiply, Divide };

class OperandBoxes {  // the two text operations of the window
public:
    virtual ~OperandBoxes() = default;
    virtual std::string Text(int box) const = 0;  // box 1, 2 or 3 (Edit1..Edit3)
    virtual void SetText(int box, const std::string& text) = 0;
};

// One button press: Edit1 op Edit2 -> Edit3, or the failure as an exception.
void RunOperation(Operation op, OperandBoxes& boxes);

}  // namespace calc
