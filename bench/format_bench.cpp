// FormatResult against glibc's snprintf("%.15Lg") over the same typical results.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "calc/calc.h"

namespace {

// Results as operations produce them: short and long fractions, integers,
// both notations, a few magnitudes.
std::vector<long double> TypicalResults() {
    volatile long double one = 1, two = 2, tenth = 0.1L, fifth = 0.2L;  // computed, not folded
    return {3.5L,
            tenth + fifth,
            one / 3,
            -2.5L,
            100.0L,
            1e15L,
            1234567890123456.0L,
            1.5e-7L,
            0x1p64L,
            12345678901234.56L,
            two / 3,
            -7.25e-12L,
            42.0L,
            0.001L,
            -123.456L,
            1e100L,
            two * 3.14159265358979323846L,
            999999999999999.5L};
}

void FormatResultTypical(benchmark::State& state) {
    const std::vector<long double> values = TypicalResults();
    std::size_t i = 0;
    for (auto _ : state) {
        std::string text = calc::FormatResult(values[i]);
        benchmark::DoNotOptimize(text);
        if (++i == values.size()) i = 0;
    }
}

void SnprintfTypical(benchmark::State& state) {
    const std::vector<long double> values = TypicalResults();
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
