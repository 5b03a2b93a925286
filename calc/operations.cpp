// The four operations as the handler steps of one button press.
#include "calc/calc.h"

namespace calc {

// Placeholder until the flag-checked arithmetic lands.
void RunOperation(Operation op, OperandBoxes& boxes) {
    if (boxes.Text(1).empty() || boxes.Text(2).empty()) return;
    const long double a = ParseOperand(boxes.Text(1));
    const long double b = ParseOperand(boxes.Text(2));
    long double r = 0;
    switch (op) {
        case Operation::Add: r = a + b; break;
        case Operation::Subtract: r = a - b; break;
        case Operation::Multiply: r = a * b; break;
        case Operation::Divide: r = a / b; break;
    }
    boxes.SetText(3, FormatResult(r));
}

}  // namespace calc
