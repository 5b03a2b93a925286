// Sets the process-wide decimal separator for one scope.
#pragma once

#include "calc/calc.h"

namespace test_support {

class SeparatorScope {
public:
    explicit SeparatorScope(char separator) : saved_(calc::DecimalSeparator()) {
        calc::SetDecimalSeparator(separator);
    }
    ~SeparatorScope() { calc::SetDecimalSeparator(saved_); }
    SeparatorScope(const SeparatorScope&) = delete;
    SeparatorScope& operator=(const SeparatorScope&) = delete;

private:
    char saved_;
};

}  // namespace test_support
