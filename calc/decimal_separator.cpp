// The process-wide decimal separator, from the regional settings: the
// LC_NUMERIC category of the locale the environment names (LC_ALL, then
// LC_NUMERIC, then LANG). The process's global C locale is never touched.
#include <langinfo.h>
#include <locale.h>

#include "calc/calc.h"

namespace calc {
namespace {

// What the "C" locale uses, and what stands in for a radix that is not one
// 8-bit character (empty, or multi-byte such as U+066B in UTF-8).
constexpr char kFallbackSeparator = '.';

char separator = kFallbackSeparator;

// newlocale with "" looks at the environment on every call, so a changed
// LC_ALL / LC_NUMERIC / LANG is seen by the next load.
char RegionalSeparator() {
    const locale_t numeric = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(nullptr));
    if (numeric == static_cast<locale_t>(nullptr)) return kFallbackSeparator;
    const char* radix = nl_langinfo_l(RADIXCHAR, numeric);
    const char result =
        (radix != nullptr && radix[0] != '\0' && radix[1] == '\0') ? radix[0] : kFallbackSeparator;
    freelocale(numeric);
    return result;
}

}  // namespace

void LoadDecimalSeparator() { separator = RegionalSeparator(); }

// There is no per-thread locale to switch to the user's default here: the
// environment is the user's setting, and every load reads it afresh.
void RefreshDecimalSeparator() { LoadDecimalSeparator(); }

char DecimalSeparator() { return separator; }
void SetDecimalSeparator(char s) { separator = s; }

}  // namespace calc
