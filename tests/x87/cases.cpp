#include "tests/x87/cases.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstdlib>

namespace differential {
namespace {

using calc::Extended;
using calc::Operation;

constexpr std::uint64_t kTop = std::uint64_t{1} << 63;
constexpr std::uint64_t kQuiet = std::uint64_t{1} << 62;
constexpr std::uint16_t kSign = 0x8000;
constexpr int kMaxField = 0x7FFE;
constexpr Extended kSmallestNormal{0x0001, kTop};
constexpr Extended kLargestFinite{0x7FFE, ~std::uint64_t{0}};

constexpr Operation kOperations[] = {Operation::Add, Operation::Subtract, Operation::Multiply,
                                     Operation::Divide};

Extended Negated(Extended x) { return {static_cast<std::uint16_t>(x.sign_exponent ^ kSign), x.significand}; }

// x moved by `units` in the last place of its significand, as a bit pattern.
Extended Nudged(Extended x, int units) {
    x.significand += static_cast<std::uint64_t>(static_cast<std::int64_t>(units));
    return x;
}

Extended WithField(Extended x, int field) {
    return {static_cast<std::uint16_t>((x.sign_exponent & kSign) | field), x.significand};
}

// A value computed by the core, only to aim an operand somewhere.
Extended Aim(Operation op, Extended a, Extended b) {
    calc::StatusFlags ignored = 0;
    return calc::Calculate(op, a, b, ignored);
}

}  // namespace

// Random, and with long runs of zeros or ones that make ties and near-ties.
std::uint64_t CaseGenerator::Significand() {
    // clang-format off
    switch (Below(5)) {
        case 0: return kTop | Bits();
        case 1: return kTop | (Bits() >> Below(64));                  // runs of zeros
        case 2: return kTop | ~(Bits() >> Below(64));                 // runs of ones
        case 3: return (kTop | Bits()) & (~std::uint64_t{0} << Below(64));  // short
        default: return kTop | (std::uint64_t{1} << Below(63)) | static_cast<std::uint64_t>(Below(4));
    }
    // clang-format on
}

Extended CaseGenerator::Normal(int field) { return {static_cast<std::uint16_t>(field), Significand()}; }

Extended CaseGenerator::WithRandomSign(Extended x) {
    if (OneIn(2)) x.sign_exponent ^= kSign;
    return x;
}

Extended CaseGenerator::AnyEncoding() {
    Extended x;
    // clang-format off
    switch (Below(13)) {
        case 0: x = {0, 0}; break;
        case 1: x = {0, std::max<std::uint64_t>(1, (Bits() >> 1) >> Below(63))}; break;  // denormal
        case 2: x = {0, kTop | Bits()}; break;                                           // pseudo-denormal
        case 3: x = Normal(Between(1, kMaxField)); break;
        case 4: x = Normal(Between(1, 70)); break;                                       // near the bottom
        case 5: x = Normal(Between(kMaxField - 70, kMaxField)); break;                   // near the top
        case 6: x = Normal(Between(0x3FFF - 70, 0x3FFF + 70)); break;
        case 7: x = {0x7FFF, kTop}; break;                                               // infinity
        case 8: x = {0x7FFF, kTop | kQuiet | (Bits() >> 2)}; break;                      // quiet NaN
        case 9: x = {0x7FFF, kTop | std::max<std::uint64_t>(1, Bits() >> 2)}; break;     // signalling NaN
        case 10: x = {static_cast<std::uint16_t>(Between(1, kMaxField)), Bits() >> Between(1, 64)}; break;  // unnormal
        case 11: x = {0x7FFF, Bits() >> Between(1, 64)}; break;  // pseudo-infinity and pseudo-NaN
        default: x = {static_cast<std::uint16_t>(Bits()), Bits()}; break;                // any pattern
    }
    // clang-format on
    return WithRandomSign(x);
}

OperationCase CaseGenerator::NextOperation() {
    switch (Below(9)) {
        case 0:
        case 1: return {kOperations[Below(4)], AnyEncoding(), AnyEncoding()};
        case 2: return Tie();
        case 3:
        case 4: return NearSmallestNormal();
        case 5: return NearOverflow();
        case 6: return Cancellation();
        case 7: return NaNPair();
        default: {
            // A denormal or pseudo-denormal beside any value.
            const Extended odd =
                WithRandomSign(OneIn(2) ? Extended{0, kTop | Bits()} : Extended{0, Bits() >> Between(1, 63)});
            const Extended other =
                OneIn(2) ? WithRandomSign(Normal(Between(0x3FFF - 70, 0x3FFF + 70))) : AnyEncoding();
            return OneIn(2) ? OperationCase{kOperations[Below(4)], odd, other}
                            : OperationCase{kOperations[Below(4)], other, odd};
        }
    }
}

// Results that fall exactly on or next to a halfway point.
OperationCase CaseGenerator::Tie() {
    const Operation op = kOperations[Below(4)];
    const int field = Between(0x3FFF - 200, 0x3FFF + 200);
    if (op == Operation::Add || op == Operation::Subtract) {
        // The smaller operand's bits end below the last place of the larger.
        const Extended a = WithRandomSign(Normal(field));
        const int distance = OneIn(2) ? Between(0, 3) : Between(61, 67);
        Extended b{static_cast<std::uint16_t>(field - distance), OneIn(2) ? kTop : Significand()};
        return {op, a, WithRandomSign(b)};
    }
    const auto top_bits = [this](int bits) {
        return (kTop | Bits()) & (~std::uint64_t{0} << (64 - std::clamp(bits, 1, 64)));
    };
    if (OneIn(2)) {
        // Products of a t-bit and a (66 - t)-bit significand drop one or two
        // bits; quotients of short significands come close to halfway points
        // (at 64 bits they never fall on one).
        const int t = Between(1, 64);
        const Extended a{static_cast<std::uint16_t>(field), top_bits(t)};
        const Extended b{static_cast<std::uint16_t>(Between(0x3FFF - 200, 0x3FFF + 200)),
                         top_bits(66 - t - Below(2))};
        return {op, WithRandomSign(a), WithRandomSign(b)};
    }
    // The same below the normal range, where the result keeps 63 - k bits:
    // products of short significands, and exact quotients by a power of two
    // or by three, fall on halfway points of the denormalised rounding.
    const int k = Between(0, 62);
    const int bits = 63 - k + Between(1, 2);
    const int fa = Between(0x3FFF - 8000, 0x3FFF + 8000);
    if (op == Operation::Multiply) {
        const int t = Between(1, bits - 1);
        const int fb = 0x3FFF - fa - k + Between(-1, 1);
        if (fb < 1 || fb > kMaxField) return {op, AnyEncoding(), AnyEncoding()};
        return {op, WithRandomSign({static_cast<std::uint16_t>(fa), top_bits(t)}),
                WithRandomSign({static_cast<std::uint16_t>(fb), top_bits(bits - t + 1)})};
    }
    const int fb = fa - 0x3FFF + k + Between(-1, 1);
    if (fb < 1 || fb > kMaxField) return {Operation::Divide, AnyEncoding(), AnyEncoding()};
    const std::uint64_t divisor = OneIn(2) ? kTop : std::uint64_t{3} << 62;
    return {Operation::Divide, WithRandomSign({static_cast<std::uint16_t>(fa), top_bits(bits)}),
            WithRandomSign({static_cast<std::uint16_t>(fb), divisor})};
}

// Results a few units either side of the smallest normal value, and in the
// subnormal range below it, where tininess and the denormalised rounding
// decide the bits and the flags.
OperationCase CaseGenerator::NearSmallestNormal() {
    Extended target;
    // clang-format off
    switch (Below(4)) {
        case 0: target = Nudged(kSmallestNormal, Between(0, 3)); break;
        case 1: target = Extended{0, ~std::uint64_t{0} >> 1}; target = Nudged(target, -Between(0, 3)); break;
        case 2: target = Extended{0, std::max<std::uint64_t>(1, Bits() >> Between(1, 64))}; break;
        default: target = {static_cast<std::uint16_t>(Between(1, 3)), Significand()}; break;
    }
    // clang-format on
    const Operation op = kOperations[Below(4)];
    if (op == Operation::Add || op == Operation::Subtract) {
        // Sums of small values are exact, but cross the boundary both ways.
        const Extended a = WithRandomSign(target);
        const Extended b =
            WithRandomSign(OneIn(2) ? Extended{0, Bits() >> Between(1, 64)}
                                    : Extended{static_cast<std::uint16_t>(Between(1, 2)), Significand()});
        return {op, a, b};
    }
    // One operand anywhere, the other aimed so that the result is the target,
    // then nudged off it.
    const Extended b =
        WithRandomSign(OneIn(4) ? Extended{0, kTop | Bits()} : Normal(Between(0x3FFF - 8000, 0x3FFF + 8000)));
    const Extended a =
        op == Operation::Multiply ? Aim(Operation::Divide, target, b) : Aim(Operation::Multiply, target, b);
    if (a.ExponentField() == 0x7FFF || a.ExponentField() == 0) return {op, AnyEncoding(), b};
    return {op, WithRandomSign(Nudged(a, Between(-2, 2))), b};
}

// Results around the largest finite value and the first one beyond it.
OperationCase CaseGenerator::NearOverflow() {
    const Extended target = Nudged(kLargestFinite, -Between(0, 3));
    const Operation op = kOperations[Below(4)];
    if (op == Operation::Add || op == Operation::Subtract) {
        // Half a unit of the largest finite value, and near it.
        const Extended a = WithRandomSign(target);
        const Extended b = WithRandomSign(
            Nudged(Extended{static_cast<std::uint16_t>(kMaxField - 64), kTop}, Between(-2, 2)));
        const Extended c = WithRandomSign(Normal(Between(kMaxField - 66, kMaxField)));
        return {op, a, OneIn(2) ? b : c};
    }
    const Extended b = WithRandomSign(Normal(Between(0x3FFF - 8000, 0x3FFF + 8000)));
    const Extended a =
        op == Operation::Multiply ? Aim(Operation::Divide, target, b) : Aim(Operation::Multiply, target, b);
    if (a.ExponentField() == 0x7FFF || a.ExponentField() == 0) return {op, AnyEncoding(), b};
    return {op, WithRandomSign(Nudged(a, Between(-2, 2))), b};
}

// Differences of nearly equal values, down to exactly zero.
OperationCase CaseGenerator::Cancellation() {
    const Extended a = OneIn(8) ? WithRandomSign(Extended{0, Bits() >> Between(1, 64)})
                                : WithRandomSign(Normal(OneIn(4) ? Between(1, 70) : Between(1, kMaxField)));
    Extended b = Nudged(a, Between(-2, 2));
    if (b.significand < kTop && a.ExponentField() != 0) b.significand = a.significand;
    if (OneIn(4) && a.ExponentField() > 1)
        b = WithField(Extended{b.sign_exponent, ~std::uint64_t{0} - Bits() % 4}, a.ExponentField() - 1);
    return OneIn(2) ? OperationCase{Operation::Subtract, a, b} : OperationCase{Operation::Add, a, Negated(b)};
}

// Two NaNs, quiet or signalling, with equal and unequal significands.
OperationCase CaseGenerator::NaNPair() {
    const auto nan = [this](std::uint64_t fraction, bool quiet) {
        return WithRandomSign(
            Extended{0x7FFF, kTop | (quiet ? kQuiet : 0) | std::max<std::uint64_t>(1, fraction)});
    };
    const std::uint64_t fraction = Bits() >> Between(2, 63);
    const Extended a = nan(fraction, OneIn(2));
    Extended b;
    // clang-format off
    switch (Below(3)) {
        case 0: b = Extended{a.sign_exponent, a.significand}; b = WithRandomSign(b); break;  // equal
        case 1: b = nan(fraction, OneIn(2)); break;                                          // equal once quieted
        default: b = nan(Bits() >> Between(2, 63), OneIn(2)); break;
    }
    // clang-format on
    return {kOperations[Below(4)], a, b};
}

ScaleCase CaseGenerator::NextScale() {
    switch (Below(6)) {
        case 0: return {AnyEncoding(), Between(-5200, 5200)};
        case 1: return {WithRandomSign(Normal(Between(1, kMaxField))), Between(-40, 40)};
        default: {
            // Aimed at the ends of the range: the result lies near the largest
            // finite value or in the subnormal range.
            const Extended x = WithRandomSign(Normal(Between(1, kMaxField)));
            const double decimal_exponent = (x.ExponentField() - 16383) * 0.30102999566398;
            const int n = OneIn(2) ? static_cast<int>(4932.07 - decimal_exponent) + Between(-2, 1)
                                   : static_cast<int>(-4931.5 - decimal_exponent) + Between(-22, 2);
            return {x, n};
        }
    }
}

// A number in the accepted form, of some digit count and scale.
std::string CaseGenerator::NumberText(char separator) {
    struct Shape {
        int max_significant_digits;
        int min_scale, max_scale;  // of n = E - F
    };
    // clang-format off
    constexpr Shape kShapes[] = {
        {19, -27, 27}, {25, -40, 40}, {21, -5200, 5000}, {40, -5200, 5000},
        {19, -4990, -4900}, {19, 4900, 4940}, {300, -400, 400},
    };
    // clang-format on
    const Shape& shape = kShapes[Below(static_cast<int>(std::size(kShapes)))];
    std::string digits;
    if (OneIn(3)) digits.append(static_cast<std::size_t>(Below(25)), '0');  // leading zeros
    const int significant = 1 + Below(shape.max_significant_digits);
    for (int i = 0; i < significant; ++i) digits += static_cast<char>('0' + Below(10));
    const int count = static_cast<int>(digits.size());
    const int fraction_digits = OneIn(2) ? Below(count + 1) : 0;
    const int exponent = std::clamp(Between(shape.min_scale, shape.max_scale) + fraction_digits, -4999, 4999);
    std::string text;
    if (OneIn(4)) text += "  ";
    if (OneIn(2))
        text += '-';
    else if (OneIn(4))
        text += '+';
    text += digits.substr(0, static_cast<std::size_t>(count - fraction_digits));
    if (fraction_digits > 0 || OneIn(8)) text += separator;
    text += digits.substr(static_cast<std::size_t>(count - fraction_digits));
    if (exponent != 0 || OneIn(4)) {
        text += OneIn(2) ? 'e' : 'E';
        if (exponent < 0)
            text += '-';
        else if (OneIn(2))
            text += '+';
        if (OneIn(8)) text += "000";
        text += std::to_string(std::abs(exponent));
    }
    if (OneIn(4)) text += ' ';
    return text;
}

// A few characters inserted, removed or replaced.
std::string CaseGenerator::Mutated(std::string text) {
    static constexpr char kCharacters[] = {' ', '+', '-', '.', ',', 'e', 'E', '0', '5', '9', '\t', '\0', 'x'};
    for (int edits = 1 + Below(3); edits > 0; --edits) {
        const auto at = static_cast<std::size_t>(Below(static_cast<int>(text.size()) + 1));
        const char c = kCharacters[Below(static_cast<int>(std::size(kCharacters)))];
        // clang-format off
        switch (Below(3)) {
            case 0: text.insert(at, 1, c); break;
            case 1: if (at < text.size()) text.erase(at, 1); break;
            default: if (at < text.size()) text[at] = c; break;
        }
        // clang-format on
    }
    return text;
}

ParseCase CaseGenerator::NextParse() {
    constexpr char kSeparators[] = {'.', '.', '.', ',', ';', '\0'};
    const char separator = kSeparators[Below(static_cast<int>(std::size(kSeparators)))];
    const char written = separator == '\0' ? '.' : separator;
    std::string text = NumberText(written);
    if (OneIn(4)) text = Mutated(std::move(text));
    return {std::move(text), separator};
}

FormatCase CaseGenerator::NextFormat() {
    const char separator = OneIn(4) ? ',' : '.';
    if (OneIn(2)) return {AnyEncoding(), separator};
    if (OneIn(4)) {
        // The values whose 18-digit approximation falls on a tie: halves
        // between 2^57 and 2^60, scaled by 10^0 and rounded to an integer, and
        // integers from 10^18 ending in 5, divided by ten.
        const int field = 0x3FFF + Between(57, 59);
        if (OneIn(2)) {
            const int half_bit = 62 - (field - 0x3FFF);
            return {WithRandomSign(
                        {static_cast<std::uint16_t>(field),
                         ((kTop | Bits()) & (~std::uint64_t{0} << half_bit)) | std::uint64_t{1} << half_bit}),
                    separator};
        }
        constexpr std::uint64_t kTenTo18 = 1'000'000'000'000'000'000ULL;
        std::uint64_t n = kTenTo18 + Bits() % ((std::uint64_t{1} << 60) - kTenTo18);
        n = n - n % 10 + 5;
        const int shift = std::countl_zero(n);
        return {WithRandomSign({static_cast<std::uint16_t>(0x3FFF + 63 - shift), n << shift}), separator};
    }
    // Near powers of ten and 15-digit midpoints, where one bit changes the text.
    char text[64];
    const int power = Between(-4950, 4932);
    switch (Below(3)) {
        case 0: std::snprintf(text, sizeof text, "1e%d", power); break;
        case 1: std::snprintf(text, sizeof text, "9.99999999999999%de%d", Between(4, 6), power); break;
        default:
            std::snprintf(
                text, sizeof text, "%llu5e%d",
                static_cast<unsigned long long>(100'000'000'000'000ULL + Bits() % 900'000'000'000'000ULL),
                power - 15);
            break;
    }
    Extended value{};
    try {
        value = calc::ParseOperand(text, '.');
    } catch (const calc::EConvertError&) {
        value = kLargestFinite;
    }
    if (value.ExponentField() == 0) return {WithRandomSign(value), separator};
    value = Nudged(value, Between(-3, 3));
    if (value.significand < kTop) value.significand = kTop;
    return {WithRandomSign(value), separator};
}

std::vector<OperationCase> BoundaryOperations() {
    // clang-format off
    const Extended magnitudes[] = {
        {0x0000, 0},                          // zero
        {0x0000, 1},                          // smallest denormal
        {0x0000, 0x7FFFFFFFFFFFFFFF},         // largest denormal
        {0x0000, 0x8000000000000000},         // pseudo-denormals
        {0x0000, 0xFFFFFFFFFFFFFFFF},
        {0x0001, 0x8000000000000000},         // smallest normal
        {0x0001, 0x8000000000000001},
        {0x0002, 0x8000000000000000},
        {0x3FFE, 0xFFFFFFFFFFFFFFFF},         // one, and either side
        {0x3FFF, 0x8000000000000000},
        {0x3FFF, 0x8000000000000001},
        {0x4000, 0xC000000000000000},         // three
        {0x403E, 0xFFFFFFFFFFFFFFFF},         // 2^64 - 1
        {0x7FFE, 0xFFFFFFFFFFFFFFFE},
        {0x7FFE, 0xFFFFFFFFFFFFFFFF},         // largest finite
        {0x7FFF, 0x8000000000000000},         // infinity
        {0x7FFF, 0xC000000000000000},         // quiet NaNs
        {0x7FFF, 0xC000000000000001},
        {0x7FFF, 0x8000000000000001},         // signalling NaNs
        {0x7FFF, 0xBFFFFFFFFFFFFFFF},
        {0x3FFF, 0x4000000000000000},         // unnormal
        {0x3FFF, 0x0000000000000000},         // pseudo-zero
        {0x7FFF, 0x0000000000000000},         // pseudo-infinity
        {0x7FFF, 0x4000000000000001},         // pseudo-NaN
    };
    // clang-format on
    std::vector<Extended> values;
    for (const Extended& m : magnitudes) {
        values.push_back(m);
        values.push_back(Negated(m));
    }
    std::vector<OperationCase> cases;
    for (const Operation op : kOperations)
        for (const Extended& a : values)
            for (const Extended& b : values) cases.push_back({op, a, b});
    return cases;
}

}  // namespace differential
