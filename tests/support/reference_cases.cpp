/*
 * Loads space-separated test cases from text files and decodes their hex-encoded fields. A bare
 * file name is resolved against the compile-time directory REFERENCE_CASES_DIR and then read by
 * path. Decoding is a separate step left to the caller, and both decoders share one digit parser
 * that throws on a non-hex character.
 */
#include "tests/support/reference_cases.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace test_support {

std::vector<std::vector<std::string>> ReadCases(const std::string& file_name) {
    return ReadCasesAt(std::filesystem::path(REFERENCE_CASES_DIR) / file_name);
}

std::vector<std::vector<std::string>> ReadCasesAt(const std::filesystem::path& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("reference cases missing: cannot read " + path.string());
    std::vector<std::vector<std::string>> cases;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> fields;
        std::istringstream words(line);
        // Adjacent spaces yield an empty field between them, so later fields keep their positions.
        for (std::string w; std::getline(words, w, ' ');) fields.push_back(w);
        cases.push_back(std::move(fields));
    }
    // Also catches a path that opens but gives no lines, as a directory can.
    if (cases.empty()) throw std::runtime_error("reference cases missing: no case in " + path.string());
    return cases;
}

static int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    throw std::runtime_error(std::string("bad hex digit ") + c);
}

// "h:2E" gives 2 * 16 + 14 = 46, '.'; "h:" alone gives an empty string.
std::string DecodeHexText(std::string_view field) {
    if (field.substr(0, 2) != "h:") throw std::runtime_error("not a hex text: " + std::string(field));
    field.remove_prefix(2);
    std::string bytes;
    for (std::size_t i = 0; i + 1 < field.size(); i += 2)
        bytes.push_back(static_cast<char>(HexDigit(field[i]) * 16 + HexDigit(field[i + 1])));
    return bytes;
}

// A field shorter than two characters throws std::out_of_range through at().
char DecodeHexByte(std::string_view field) {
    return static_cast<char>(HexDigit(field.at(0)) * 16 + HexDigit(field.at(1)));
}

}  // namespace test_support
