// x87_sample_check FILE: checks the integer core against every case of an
// x87 sample file (see sample_file.cpp for its format), on any host. Fails,
// naming the file, when it cannot be read or holds no case, and lists the
// first mismatches with their line numbers.
#include <cstdio>
#include <fstream>
#include <map>
#include <string>

#include "tests/sample/sample_file.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s SAMPLE_FILE\n", argv[0]);
        return 2;
    }
    const std::string path = argv[1];
    std::ifstream in(path);
    if (!in) {
        std::fprintf(stderr, "x87 sample %s: cannot be read (missing?); x87_differential --export writes it\n",
                     path.c_str());
        return 1;
    }
    std::map<std::string, long> cases, mismatches;
    long line_number = 0, malformed = 0, total = 0, failed = 0;
    constexpr long kShown = 20;
    for (std::string line; std::getline(in, line);) {
        ++line_number;
        if (line.empty() || line[0] == '#') continue;
        const sample::Verdict verdict = sample::CheckLine(line);
        ++total;
        if (!verdict.kind) {
            ++malformed;
        } else {
            ++cases[verdict.kind];
            if (!verdict.matches) ++mismatches[verdict.kind];
        }
        if (!verdict.matches && failed++ < kShown)
            std::fprintf(stderr, "%s:%ld: %s\n  %s\n", path.c_str(), line_number, line.c_str(),
                         verdict.detail.c_str());
    }
    if (total == 0) {
        std::fprintf(stderr, "x87 sample %s: holds no case\n", path.c_str());
        return 1;
    }
    for (const auto& [kind, count] : cases)
        std::printf("%-6s %9ld cases, %ld mismatches\n", kind.c_str(), count, mismatches[kind]);
    if (malformed) std::printf("%ld malformed lines\n", malformed);
    std::printf("%s: %ld cases, %ld failed\n", path.c_str(), total, failed);
    return failed == 0 ? 0 : 1;
}
