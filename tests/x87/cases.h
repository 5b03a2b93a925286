// Seeded cases for comparing the integer core with the x87: operands of every
// class of encoding, and the places where a single bit or flag goes wrong
// first (ties, tininess on both sides of the smallest normal value, the
// overflow threshold, cancellation, pseudo-denormals, NaN pairs, signs).
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "calc/calc.h"

namespace differential {

struct OperationCase {
    calc::Operation op;
    calc::Extended a, b;
};

struct ScaleCase {
    calc::Extended x;
    int n;
};

struct ParseCase {
    std::string text;
    char separator;
};

struct FormatCase {
    calc::Extended value;
    char separator;
};

class CaseGenerator {
public:
    explicit CaseGenerator(std::uint64_t seed) : random_(seed) {}

    OperationCase NextOperation();
    ScaleCase NextScale();
    ParseCase NextParse();
    FormatCase NextFormat();

private:
    std::uint64_t Bits() { return random_(); }
    int Below(int bound) { return static_cast<int>(random_() % static_cast<std::uint64_t>(bound)); }
    int Between(int low, int high) { return low + Below(high - low + 1); }
    bool OneIn(int n) { return Below(n) == 0; }

    std::uint64_t Significand();
    calc::Extended Normal(int field);
    calc::Extended AnyEncoding();
    calc::Extended WithRandomSign(calc::Extended x);

    OperationCase Tie();
    OperationCase NearSmallestNormal();
    OperationCase NearOverflow();
    OperationCase Cancellation();
    OperationCase NaNPair();

    std::string NumberText(char separator);
    std::string Mutated(std::string text);

    std::mt19937_64 random_;
};

// Every operation on every pair of a fixed set of special and boundary
// values, in both orders and with all signs.
std::vector<OperationCase> BoundaryOperations();

}  // namespace differential
