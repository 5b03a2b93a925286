// Reader of the exact reference cases kept in tests/data/.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace test_support {

// The case lines of one file of tests/data/ (comment lines dropped), each
// split at spaces. A file that is missing, unreadable or holds no case
// throws std::runtime_error naming its path, so the test reading it fails.
std::vector<std::vector<std::string>> ReadCases(const std::string& file_name);
std::vector<std::vector<std::string>> ReadCasesAt(const std::filesystem::path& path);

// "h:" followed by upper-case hex bytes, to the bytes themselves.
std::string DecodeHexText(std::string_view field);

// "2E" -> '.'
char DecodeHexByte(std::string_view field);

}  // namespace test_support
