// The four operations as the handler steps of one button press.
#include <string>

#include "calc/arithmetic.h"
#include "calc/calc.h"
#include "calc/fpu.h"

namespace calc {
namespace {

// Clears whatever flag a press leaves behind (FormatResult's inexact flag,
// say), on every way out, so the next operation starts clean.
class FlagsClearedOnExit {
public:
    FlagsClearedOnExit() = default;
    ~FlagsClearedOnExit() { fpu::ClearFlagsIfSet(); }
    FlagsClearedOnExit(const FlagsClearedOnExit&) = delete;
    FlagsClearedOnExit& operator=(const FlagsClearedOnExit&) = delete;
};

std::string FormatUnderEnvironment(long double r) {
    const fpu::ControlWordScope environment(fpu::kArithmeticEnvironment);
    return FormatResult(r);
}

}  // namespace

void ThrowFault(std::uint16_t status) {
    // At most one of these comes from one operation on finite operands.
    if (status & fpu::kInvalidFlag) throw EInvalidOp("Invalid floating point operation");
    if (status & fpu::kZeroDivideFlag) throw EZeroDivide("Floating point division by zero");
    throw EOverflow("Floating point overflow");
}

void RunOperation(Operation op, OperandBoxes& boxes) {
    // Only the empty text stops here; blanks go on to the conversion.
    if (boxes.Text(1).empty()) return;
    if (boxes.Text(2).empty()) return;
    const FlagsClearedOnExit cleared;
    const long double a = ParseOperand(boxes.Text(1));  // Edit1 is reported first
    const long double b = ParseOperand(boxes.Text(2));
    const long double r = Calculate(op, a, b);
    // Edit3 is written last, so any failure above leaves it as it was.
    boxes.SetText(3, FormatUnderEnvironment(r));
}

}  // namespace calc
