// A table test whose data is not there fails and names the file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "tests/support/reference_cases.h"

namespace {

// The message of what reading `path` throws, or "" when it throws nothing.
std::string FailureReading(const std::filesystem::path& path) {
    try {
        test_support::ReadCasesAt(path);
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "";
}

TEST(ReferenceCases, MissingOrCaseLessFileFailsNamingIt) {
    std::string pattern = std::filesystem::temp_directory_path() / "reference_cases.XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const std::filesystem::path dir = pattern;
    const std::filesystem::path missing = dir / "missing.txt";
    const std::filesystem::path empty = dir / "empty.txt";
    const std::filesystem::path comments = dir / "comments.txt";
    std::ofstream(empty).flush();
    std::ofstream(comments) << "# a header and nothing else\n\n";

    for (const auto& path : {missing, empty, comments, dir})
        EXPECT_NE(FailureReading(path).find(path.string()), std::string::npos)
            << path << ": " << FailureReading(path);
    std::filesystem::remove_all(dir);
}

}  // namespace
