// The one way tests change the process-wide decimal separator: for one
// scope, restored at its end. Code that takes the separator as an argument
// (ParseOperand and FormatResult in their two-argument forms) is tested with
// that argument instead.
#pragma once

#include "calc/calc.h"

namespace test_support {

class SeparatorScope {
public:
    // Restores the setting as it is now, whatever the scope does with it.
    SeparatorScope() : saved_(calc::DecimalSeparator()) {}
    // Sets `separator` for the scope.
    explicit SeparatorScope(char separator) : SeparatorScope() { calc::SetDecimalSeparator(separator); }
    ~SeparatorScope() { calc::SetDecimalSeparator(saved_); }
    SeparatorScope(const SeparatorScope&) = delete;
    SeparatorScope& operator=(const SeparatorScope&) = delete;

private:
    char saved_;
};

}  // namespace test_support
