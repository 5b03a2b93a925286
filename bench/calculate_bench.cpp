// Calculate against the x87's own instruction for each of the four
// operations, over the same operand pairs, in one run. The x87's operands
// and results stay long double values in memory, as Calculate's stay
// extended values.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "calc/calc.h"

namespace {

using calc::Extended;
using calc::Operation;

struct Pair {
    Extended a, b;
};

// Operands as the window passes them: short and long fractions, integers,
// signs and a few magnitudes, paired with their neighbours.
std::vector<Pair> TypicalPairs() {
    constexpr const char* kTexts[] = {"2",     "0.1",     "123.456",       "-1.5e-3",   "3.14159", "1e5",
                                      "-42",   "99.99",   "2.5E10",        "0.000123",  "7",       "-0.3",
                                      "65536", "1.6e-19", "6.02214076e23", "12345678.9"};
    std::vector<Extended> values;
    for (const char* text : kTexts) values.push_back(calc::ParseOperand(text));
    std::vector<Pair> pairs;
    for (std::size_t i = 0; i < values.size(); ++i)
        pairs.push_back({values[i], values[(i + 1) % values.size()]});
    return pairs;
}

void BenchCalculate(benchmark::State& state, Operation op) {
    const std::vector<Pair> pairs = TypicalPairs();
    for (auto _ : state) {
        for (const Pair& pair : pairs) {
            calc::StatusFlags flags = 0;
            Extended result = calc::Calculate(op, pair.a, pair.b, flags);
            benchmark::DoNotOptimize(result);
            benchmark::DoNotOptimize(flags);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(pairs.size()));
}

template <Operation op>
long double Apply(long double a, long double b) {
    if constexpr (op == Operation::Add) return a + b;
    if constexpr (op == Operation::Subtract) return a - b;
    if constexpr (op == Operation::Multiply) return a * b;
    return a / b;
}

template <Operation op>
void BenchX87(benchmark::State& state) {
    struct LongPair {
        long double a, b;
    };
    std::vector<LongPair> pairs;
    for (const Pair& pair : TypicalPairs())
        pairs.push_back({calc::ToLongDouble(pair.a), calc::ToLongDouble(pair.b)});
    for (auto _ : state) {
        for (const LongPair& pair : pairs) {
            long double result = Apply<op>(pair.a, pair.b);
            benchmark::DoNotOptimize(result);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(pairs.size()));
}

template <Operation op>
void Register(const char* name) {
    benchmark::RegisterBenchmark((std::string("Calculate/") + name).c_str(),
                                 [](benchmark::State& state) { BenchCalculate(state, op); });
    benchmark::RegisterBenchmark((std::string("x87/") + name).c_str(), BenchX87<op>);
}

const bool registered = [] {
    Register<Operation::Add>("add");
    Register<Operation::Subtract>("subtract");
    Register<Operation::Multiply>("multiply");
    Register<Operation::Divide>("divide");
    return true;
}();

}  // namespace
