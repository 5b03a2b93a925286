// x87_sample_check FILE: checks the integer core against every case of an
// x87 sample file (see sample_file.cpp for its format), on any host. Fails,
// naming the file, when it cannot be read or holds no case, and lists the
// first mismatches.
#include <cstdio>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/x87/sample/sample_file.h"
#include "tests/support/reference_cases.h"

namespace {

std::string Joined(const std::vector<std::string>& fields) {
    std::string line;
    for (const std::string& field : fields) line += (line.empty() ? "" : " ") + field;
    return line;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s SAMPLE_FILE\n", argv[0]);
        return 2;
    }
    const std::string path = argv[1];
    std::vector<std::vector<std::string>> cases;
    try {
        cases = test_support::ReadCasesAt(path);
    } catch (const std::runtime_error& e) {
        std::fprintf(stderr, "x87 sample %s: %s (x87_differential --export writes it on x86-64)\n",
                     path.c_str(), e.what());
        return 1;
    }
    std::map<std::string, long> counts, mismatches;
    long malformed = 0, failed = 0, index = 0;
    constexpr long kShown = 20;
    for (const std::vector<std::string>& fields : cases) {
        ++index;
        const sample::Verdict verdict = sample::CheckCase(fields);
        if (!verdict.kind) {
            ++malformed;
        } else {
            ++counts[verdict.kind];
            if (!verdict.matches) ++mismatches[verdict.kind];
        }
        if (!verdict.matches && failed++ < kShown)
            std::fprintf(stderr, "%s, case %ld: %s\n  %s\n", path.c_str(), index, Joined(fields).c_str(),
                         verdict.detail.c_str());
    }
    for (const auto& [kind, count] : counts)
        std::printf("%-6s %9ld cases, %ld mismatches\n", kind.c_str(), count, mismatches[kind]);
    if (malformed) std::printf("%ld malformed lines\n", malformed);
    std::printf("%s: %zu cases, %ld failed\n", path.c_str(), cases.size(), failed);
    return failed == 0 ? 0 : 1;
}
