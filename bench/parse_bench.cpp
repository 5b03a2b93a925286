// ParseOperand against glibc strtold over mixes of operand texts, in one run.
// Each iteration converts every text of the mix once; strtold reads the same
// number with a point where ParseOperand has the "," separator.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "calc/calc.h"

namespace {

struct Operand {
    std::string_view text;  // as the window passes it: length known
    char separator;
};

struct Mix {
    const char* name;
    std::vector<Operand> operands;
};

const std::vector<Mix>& Mixes() {
    // clang-format off
    static const std::vector<Mix> mixes = {
        {"typical",
         {{"2", '.'}, {"0.1", '.'}, {"123.456", '.'}, {"-1.5e-3", '.'}, {"  7  ", '.'},
          {"3.14159", '.'}, {"1e5", '.'}, {"100000000000000.5", '.'}, {"0,25", ','},
          {"-42", '.'}, {"99.99", '.'}, {"2.5E10", '.'}, {"0.000123", '.'}, {"1,5", ','}}},
        {"integers", {{"1", '.'}, {"42", '.'}, {"-7", '.'}, {"65536", '.'}, {"1000000", '.'}}},
        {"long",
         {{"3.14159265358979323846", '.'}, {"18446744073709551617", '.'},
          {"123456789012345678901234567890", '.'}, {"0.1234567890123456789012", '.'}}},
        {"exponents",
         {{"1E500", '.'}, {"1E-500", '.'}, {"8E-46", '.'}, {"6.02214076e23", '.'},
          {"1.6e-19", '.'}, {"1E4932", '.'}, {"2.5e-300", '.'}}},
    };
    // clang-format on
    return mixes;
}

// The same texts for strtold, with the point as its separator.
std::vector<std::string> PointTexts(const Mix& mix) {
    std::vector<std::string> texts;
    for (const Operand& operand : mix.operands) {
        std::string text(operand.text);
        for (char& c : text)
            if (c == operand.separator) c = '.';
        texts.push_back(text);
    }
    return texts;
}

// The form a button press calls, with the separator it read once.
void BenchParseOperand(benchmark::State& state, const Mix& mix) {
    for (auto _ : state) {
        for (const Operand& operand : mix.operands)
            benchmark::DoNotOptimize(calc::ParseOperand(operand.text, operand.separator));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(mix.operands.size()));
}

void BenchStrtold(benchmark::State& state, const Mix& mix) {
    const std::vector<std::string> texts = PointTexts(mix);
    for (auto _ : state) {
        for (const std::string& text : texts) {
            char* end = nullptr;
            benchmark::DoNotOptimize(std::strtold(text.c_str(), &end));
            benchmark::DoNotOptimize(end);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(texts.size()));
}

const bool registered = [] {
    for (const Mix& mix : Mixes()) {
        benchmark::RegisterBenchmark((std::string("ParseOperand/") + mix.name).c_str(),
                                     [&mix](benchmark::State& state) { BenchParseOperand(state, mix); });
        benchmark::RegisterBenchmark((std::string("strtold/") + mix.name).c_str(),
                                     [&mix](benchmark::State& state) { BenchStrtold(state, mix); });
    }
    return true;
}();

}  // namespace
