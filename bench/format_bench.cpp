// FormatResult against glibc's snprintf("%.15Lg") over the same typical results.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "calc/calc.h"

namespace {

calc::Extended Value(const char* text) { return calc::ParseOperand(text, '.'); }

calc::Extended Calculated(calc::Operation op, const char* a, const char* b) {
    calc::StatusFlags flags = 0;
    return calc::Calculate(op, Value(a), Value(b), flags);
}

// Results as operations produce them: short and long fractions, integers,
// both notations, a few magnitudes.
std::vector<calc::Extended> TypicalResults() {
    using calc::Operation;
    return {Value("3.5"),
            Calculated(Operation::Add, "0.1", "0.2"),
            Calculated(Operation::Divide, "1", "3"),
            Value("-2.5"),
            Value("100"),
            Value("1e15"),
            Value("1234567890123456"),
            Value("1.5e-7"),
            Value("18446744073709551616"),
            Value("12345678901234.56"),
            Calculated(Operation::Divide, "2", "3"),
            Value("-7.25e-12"),
            Value("42"),
            Value("0.001"),
            Value("-123.456"),
            Value("1e100"),
            Calculated(Operation::Multiply, "2", "3.14159265358979323846"),
            Value("999999999999999.5")};
}

// The same finite values as long double, exactly (its significand has 64
// bits or more on every host).
long double AsLongDouble(calc::Extended x) {
    const long double magnitude =
        std::ldexp(static_cast<long double>(x.significand), x.ExponentField() - 16383 - 63);
    return x.Negative() ? -magnitude : magnitude;
}

void FormatResultTypical(benchmark::State& state) {
    const std::vector<calc::Extended> values = TypicalResults();
    std::size_t i = 0;
    for (auto _ : state) {
        std::string text = calc::FormatResult(values[i], '.');  // as a press calls it
        benchmark::DoNotOptimize(text);
        if (++i == values.size()) i = 0;
    }
}

void SnprintfTypical(benchmark::State& state) {
    std::vector<long double> values;
    for (const calc::Extended x : TypicalResults()) values.push_back(AsLongDouble(x));
    std::size_t i = 0;
    for (auto _ : state) {
        char buffer[64];
        const int length = std::snprintf(buffer, sizeof buffer, "%.15Lg", values[i]);
        std::string text(buffer, static_cast<std::size_t>(length));
        benchmark::DoNotOptimize(text);
        if (++i == values.size()) i = 0;
    }
}

BENCHMARK(FormatResultTypical)->Name("FormatResult/typical");
BENCHMARK(SnprintfTypical)->Name("snprintf/typical");

}  // namespace
