// The process-wide decimal separator, from the regional settings: the
// LC_NUMERIC category of the locale the environment names (LC_ALL, then
// LC_NUMERIC, then LANG). The process's global C locale is never touched.
#include <langinfo.h>
#include <locale.h>

#include "calc/calc.h"

namespace calc {
namespace {

// What the "C" locale uses, and what stands in for a radix that cannot
// separate (SeparatorOfRadix).
constexpr char kFallbackSeparator = '.';

char separator = kFallbackSeparator;

// Whether a byte can stand between a number's digits: a character every code
// page shows as itself (printable ASCII, so not a byte of an 8-bit locale's
// upper half), that the grammar gives no other meaning (a digit, a sign, the
// exponent letter) and that is no blank.
constexpr bool CanSeparate(unsigned char c) {
    if (c <= ' ' || c > '~') return false;
    if (c >= '0' && c <= '9') return false;
    return c != '+' && c != '-' && c != 'e' && c != 'E';
}

// newlocale with "" looks at the environment on every call, so a changed
// LC_ALL / LC_NUMERIC / LANG is seen by the next load.
char RegionalSeparator() {
    const locale_t numeric = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(nullptr));
    if (numeric == static_cast<locale_t>(nullptr)) return kFallbackSeparator;
    const char result = SeparatorOfRadix(nl_langinfo_l(RADIXCHAR, numeric));
    freelocale(numeric);
    return result;
}

}  // namespace

char SeparatorOfRadix(const char* radix) {
    if (radix == nullptr || radix[0] == '\0' || radix[1] != '\0') return kFallbackSeparator;  // not one byte
    return CanSeparate(static_cast<unsigned char>(radix[0])) ? radix[0] : kFallbackSeparator;
}

void LoadDecimalSeparator() { separator = RegionalSeparator(); }

// There is no per-thread locale to switch to the user's default here: the
// environment is the user's setting, and every load reads it afresh.
void RefreshDecimalSeparator() { LoadDecimalSeparator(); }

char DecimalSeparator() { return separator; }
void SetDecimalSeparator(char s) { separator = s; }

}  // namespace calc
