// Runs the benchmarks, then prints how each subject compares with its peer
// measured in the same run ("ParseOperand/typical" against "strtold/typical",
// "Calculate/add" against "x87/add").
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

// Each subject with the peer it is measured against, by the part of the
// name before "/", and the goal for their ratio: at least `goal` times as
// fast as the peer, or at most `goal` times as slow.
enum class Goal { AtLeastTimesFaster, AtMostTimesSlower };

// A comparison with an empty mix holds for every mix but those named in a
// row of their own.
struct Comparison {
    const char* subject;
    const char* mix;
    const char* peer;
    Goal kind;
    double goal;
};

constexpr Comparison kComparisons[] = {
    {"ParseOperand", "/long", "strtold", Goal::AtLeastTimesFaster, 3.5},
    {"ParseOperand", "", "strtold", Goal::AtLeastTimesFaster, 4.0},
    {"FormatResult", "", "snprintf", Goal::AtLeastTimesFaster, 8.5},
    {"Calculate", "", "x87", Goal::AtMostTimesSlower, 4.5},
};

// The first comparison for a subject's mix: its own row, else the subject's.
const Comparison* ComparisonFor(const std::string& subject, const std::string& mix) {
    for (const Comparison& c : kComparisons)
        if (subject == c.subject && (mix == c.mix || *c.mix == '\0')) return &c;
    return nullptr;
}

// The processor's name as the kernel gives it (x86's "model name", other
// architectures' "cpu model", "Processor" or "cpu"), for the ratios depend
// on it; the first such line of /proc/cpuinfo, or "unknown".
std::string ProcessorName() {
    constexpr const char* kKeys[] = {"model name", "cpu model", "Processor", "cpu"};
    std::ifstream cpuinfo("/proc/cpuinfo");
    std::string line;
    for (int lines = 0; lines < 200 && std::getline(cpuinfo, line); ++lines) {
        const auto colon = line.find(':');
        if (colon == std::string::npos) continue;
        std::string key = line.substr(0, colon);
        while (!key.empty() && (key.back() == ' ' || key.back() == '\t')) key.pop_back();
        for (const char* wanted : kKeys)
            if (key == wanted && colon + 2 <= line.size()) return line.substr(colon + 2, 200);
    }
    return "unknown";
}

// Whether a run measured nothing: it ended in an error or was skipped. Google
// Benchmark 1.8 replaced the run's flag error_occurred by the reason
// `skipped` (and 1.9 dropped the flag); either is read, whichever the
// installed version has.
template <typename Run>
bool MeasuredNothing(const Run& run) {
    if constexpr (requires { run.skipped; }) {
        return static_cast<bool>(run.skipped);
    } else {
        return run.error_occurred;
    }
}

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        // With --benchmark_repetitions the fastest repetition counts: the one
        // least disturbed by whatever else the machine was doing.
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || MeasuredNothing(run)) continue;
            const auto [it, added] = times_.emplace(run.benchmark_name(), run.GetAdjustedCPUTime());
            if (!added && run.GetAdjustedCPUTime() < it->second) it->second = run.GetAdjustedCPUTime();
        }
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("processor: %s\n", ProcessorName().c_str());
        for (const auto& [name, time] : times_) {
            const auto slash = name.find('/');
            if (slash == std::string::npos) continue;
            const std::string family = name.substr(0, slash), mix = name.substr(slash);
            const Comparison* c = ComparisonFor(family, mix);
            if (c == nullptr) continue;
            const auto other = times_.find(c->peer + mix);
            if (other == times_.end() || time <= 0 || other->second <= 0) continue;
            if (c->kind == Goal::AtLeastTimesFaster) {
                std::printf("ratio %s%s: %s / %s = %.2f (goal: at least %.1f)\n", c->subject, mix.c_str(),
                            c->peer, c->subject, other->second / time, c->goal);
            } else {
                std::printf("ratio %s%s: %s / %s = %.2f (goal: at most %.1f)\n", c->subject, mix.c_str(),
                            c->subject, c->peer, time / other->second, c->goal);
            }
        }
    }

private:
    std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
