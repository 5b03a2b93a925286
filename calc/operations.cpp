// The four operations as the handler steps of one button press.
#include <string>

#include "calc/calc.h"

namespace calc {
namespace {

// The flags that are failures; underflow, denormal and precision are not.
constexpr StatusFlags kFaultFlags = kInvalidFlag | kZeroDivideFlag | kOverflowFlag;

[[noreturn]] void ThrowFault(StatusFlags flags) {
    // At most one of these comes from one operation on finite operands.
    if (flags & kInvalidFlag) throw EInvalidOp("Invalid floating point operation");
    if (flags & kZeroDivideFlag) throw EZeroDivide("Floating point division by zero");
    throw EOverflow("Floating point overflow");
}

}  // namespace

void RunOperation(Operation op, OperandBoxes& boxes) {
    // Only the empty text stops here; blanks go on to the conversion.
    if (boxes.Text(EditBox::Edit1).empty()) return;
    if (boxes.Text(EditBox::Edit2).empty()) return;
    // One press reads the setting once: both operands and the result agree.
    const char separator = DecimalSeparator();
    const Extended a = ParseOperand(boxes.Text(EditBox::Edit1), separator);  // Edit1 is reported first
    const Extended b = ParseOperand(boxes.Text(EditBox::Edit2), separator);
    StatusFlags flags = 0;
    const Extended r = Calculate(op, a, b, flags);
    if (flags & kFaultFlags) ThrowFault(flags);
    // Edit3 is written last, so any failure above leaves it as it was.
    boxes.SetText(EditBox::Edit3, FormatResult(r, separator));
}

}  // namespace calc
