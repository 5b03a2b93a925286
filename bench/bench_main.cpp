// Runs the benchmarks, then prints how each subject compares with its peer
// measured in the same run ("ParseOperand/typical" against "strtold/typical").
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

// Subject and the peer it has to beat, by the part of the name before "/".
constexpr std::pair<const char*, const char*> kPairs[] = {
    {"ParseOperand", "strtold"},
    {"FormatResult", "snprintf"},
};

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        // With --benchmark_repetitions the fastest repetition counts: the one
        // least disturbed by whatever else the machine was doing.
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
            const auto [it, added] = times_.emplace(run.benchmark_name(), run.GetAdjustedCPUTime());
            if (!added && run.GetAdjustedCPUTime() < it->second) it->second = run.GetAdjustedCPUTime();
        }
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        for (const auto& [name, time] : times_) {
            const auto slash = name.find('/');
            if (slash == std::string::npos) continue;
            const std::string family = name.substr(0, slash), mix = name.substr(slash);
            for (const auto& [subject, peer] : kPairs) {
                if (family != subject) continue;
                const auto other = times_.find(peer + mix);
                if (other == times_.end() || time <= 0) continue;
                std::printf("ratio %s%s: %s / %s = %.2f\n", subject, mix.c_str(), peer, subject,
                            other->second / time);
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
