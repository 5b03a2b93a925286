// Reader of the exact reference cases kept beside the repository.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace test_support {

// Folder of the reference cases; empty when it is not there.
std::string ReferenceCasesDir();

// The case lines of one file (comment lines dropped), each split at spaces.
std::vector<std::vector<std::string>> ReadCases(const std::string& file_name);

// "h:" followed by upper-case hex bytes, to the bytes themselves.
std::string DecodeHexText(std::string_view field);

// "2E" -> '.'
char DecodeHexByte(std::string_view field);

}  // namespace test_support
