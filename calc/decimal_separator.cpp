// The process-wide decimal separator.
#include "calc/calc.h"

namespace calc {
namespace {
char separator = '.';
}

// Placeholder until the locale reader lands.
void LoadDecimalSeparator() { separator = '.'; }
void RefreshDecimalSeparator() { LoadDecimalSeparator(); }
char DecimalSeparator() { return separator; }
void SetDecimalSeparator(char s) { separator = s; }

}  // namespace calc
