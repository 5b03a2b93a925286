// The x87 sample file: cases with the results the x87 gave, written on an
// x86-64 machine and checked against the integer core on any host. The
// format is described at the top of every file (kHeader).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calc/calc.h"

namespace sample {

extern const char kHeader[];

// "SSSS:MMMMMMMMMMMMMMMM", and that with " FF" for the flags.
std::string ValueText(calc::Extended x);
std::string OutcomeText(calc::Extended x, calc::StatusFlags flags);

std::string OperationLine(calc::Operation op, calc::Extended a, calc::Extended b, calc::Extended result,
                          calc::StatusFlags flags);
std::string ScaleLine(calc::Extended x, int n, calc::Extended result, calc::StatusFlags flags);
std::string ParseLine(char separator, std::string_view text, std::optional<calc::Extended> result);
std::string FormatLine(char separator, calc::Extended value, std::string_view text);

// One case, its line split at spaces, checked against the core.
struct Verdict {
    const char* kind;  // "op", "scale", "parse" or "format"; null for a malformed line
    bool matches;
    std::string detail;  // what the core gave against what the file says
};
Verdict CheckCase(const std::vector<std::string>& fields);

}  // namespace sample
