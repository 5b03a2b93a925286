// The three power-of-ten tables shared by operand parsing and result
// formatting, and the table steps that read them.
//
// Every entry is the extended value nearest to its power of ten, written as
// its exact 64-bit significand and power of two. Entries up to 1e27 are
// exact.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "calc/unbounded_arithmetic.h"

namespace calc::power_of_ten {

using unbounded::Magnitude;

inline constexpr int kSmallPowerCount = 32;    // 1e0 .. 1e31, index m % 32
inline constexpr int kMiddlePowerCount = 16;   // [i] = 1e(32 i), index (m / 32) % 16; [0] unused
inline constexpr int kLargePowerCount = 10;    // [i] = 1e(512 i), index m / 512; [0] unused
inline constexpr int kScaleUnderflow = -5120;  // this scale or below gives +0

// Each entry with the reciprocal of its significand, for dividing by it.
template <std::size_t N>
struct Table {
    Magnitude entry[N];
    std::uint64_t reciprocal[N];
    constexpr explicit Table(const Magnitude (&entries)[N]) : entry{}, reciprocal{} {
        for (std::size_t i = 0; i < N; ++i) {
            entry[i] = entries[i];
            reciprocal[i] = entries[i].significand ? unbounded::Reciprocal(entries[i].significand) : 0;
        }
    }
};

// clang-format off
inline constexpr Table<kSmallPowerCount> kSmall{{
    {0x8000000000000000, -63},  // 1e0
    {0xA000000000000000, -60},  // 1e1
    {0xC800000000000000, -57},  // 1e2
    {0xFA00000000000000, -54},  // 1e3
    {0x9C40000000000000, -50},  // 1e4
    {0xC350000000000000, -47},  // 1e5
    {0xF424000000000000, -44},  // 1e6
    {0x9896800000000000, -40},  // 1e7
    {0xBEBC200000000000, -37},  // 1e8
    {0xEE6B280000000000, -34},  // 1e9
    {0x9502F90000000000, -30},  // 1e10
    {0xBA43B74000000000, -27},  // 1e11
    {0xE8D4A51000000000, -24},  // 1e12
    {0x9184E72A00000000, -20},  // 1e13
    {0xB5E620F480000000, -17},  // 1e14
    {0xE35FA931A0000000, -14},  // 1e15
    {0x8E1BC9BF04000000, -10},  // 1e16
    {0xB1A2BC2EC5000000, -7},  // 1e17
    {0xDE0B6B3A76400000, -4},  // 1e18
    {0x8AC7230489E80000, 0},  // 1e19
    {0xAD78EBC5AC620000, 3},  // 1e20
    {0xD8D726B7177A8000, 6},  // 1e21
    {0x878678326EAC9000, 10},  // 1e22
    {0xA968163F0A57B400, 13},  // 1e23
    {0xD3C21BCECCEDA100, 16},  // 1e24
    {0x84595161401484A0, 20},  // 1e25
    {0xA56FA5B99019A5C8, 23},  // 1e26
    {0xCECB8F27F4200F3A, 26},  // 1e27
    {0x813F3978F8940984, 30},  // 1e28
    {0xA18F07D736B90BE5, 33},  // 1e29
    {0xC9F2C9CD04674EDF, 36},  // 1e30
    {0xFC6F7C4045812296, 39},  // 1e31
}};
// clang-format on

// clang-format off
inline constexpr Table<kMiddlePowerCount> kMiddle{{
    {0, 0},  // index 0: no factor
    {0x9DC5ADA82B70B59E, 43},  // 1e32
    {0xC2781F49FFCFA6D5, 149},  // 1e64
    {0xEFB3AB16C59B14A3, 255},  // 1e96
    {0x93BA47C980E98CE0, 362},  // 1e128
    {0xB616A12B7FE617AA, 468},  // 1e160
    {0xE070F78D3927556B, 574},  // 1e192
    {0x8A5296FFE33CC930, 681},  // 1e224
    {0xAA7EEBFB9DF9DE8E, 787},  // 1e256
    {0xD226FC195C6A2F8C, 893},  // 1e288
    {0x81842F29F2CCE376, 1000},  // 1e320
    {0x9FA42700DB900AD2, 1106},  // 1e352
    {0xC4C5E310AEF8AA17, 1212},  // 1e384
    {0xF28A9C07E9B09C59, 1318},  // 1e416
    {0x957A4AE1EBF7F3D4, 1425},  // 1e448
    {0xB83ED8DC0795A262, 1531},  // 1e480
}};
// clang-format on

// clang-format off
inline constexpr Table<kLargePowerCount> kLarge{{
    {0, 0},  // index 0: no factor
    {0xE319A0AEA60E91C7, 1637},  // 1e512
    {0xC976758681750C17, 3338},  // 1e1024
    {0xB2B8353B3993A7E4, 5039},  // 1e1536
    {0x9E8B3B5DC53D5DE5, 6740},  // 1e2048
    {0x8CA554C020A1F0A6, 8441},  // 1e2560
    {0xF9895D25D88B5A8B, 10141},  // 1e3072
    {0xDD5DC8A2BF27F3F8, 11842},  // 1e3584
    {0xC46052028A20979B, 13543},  // 1e4096
    {0xAE3511626ED559F0, 15244},  // 1e4608
}};
// clang-format on

namespace detail {

// Whether no entry's significand has a zero low half, so that a product
// with one need not look for one.
template <std::size_t N>
constexpr bool HasFullWords(const Table<N>& table) {
    for (const Magnitude& entry : table.entry)
        if (entry.significand != 0 && (entry.significand & 0xFFFFFFFF) == 0) return false;
    return true;
}

// x times or divided by entry `index` of kTable, rounded once. The native
// product is one instruction whatever the halves, and keeps its one form.
template <bool kMultiply, const auto& kTable>
[[gnu::always_inline]] constexpr Magnitude Step(Magnitude x, unsigned index) {
    if constexpr (!kMultiply)
        return unbounded::DivideWithReciprocal(x, kTable.entry[index], kTable.reciprocal[index]);
    else if constexpr (!SIMPLECALC_NATIVE_UINT128 && HasFullWords(kTable))
        return unbounded::Multiply<wide::MultiplyByFullWord>(x, kTable.entry[index]);
    else
        return unbounded::Multiply(x, kTable.entry[index]);
}

// The table steps for the magnitude m, multiplying or dividing; empty as
// soon as a step leaves the normal range.
template <bool kMultiply>
[[gnu::always_inline]] constexpr std::optional<Magnitude> StepsWhileNormal(Magnitude x, unsigned m) {
    const unsigned middle = (m / 32) % 16, large = m / 512;
    x = Step<kMultiply, kSmall>(x, m % 32);
    if (!unbounded::IsNormal(x)) return std::nullopt;
    if (middle != 0) {
        x = Step<kMultiply, kMiddle>(x, middle);
        if (!unbounded::IsNormal(x)) return std::nullopt;
    }
    if (large != 0) {
        x = Step<kMultiply, kLarge>(x, large);
        if (!unbounded::IsNormal(x)) return std::nullopt;
    }
    return x;
}

}  // namespace detail

// Scales below this in magnitude take the small table alone.
inline constexpr int kSmallScaleLimit = kSmallPowerCount;

// x * 10^n for |n| < kSmallScaleLimit: the one small-table step, rounded
// once. Precondition: the result is normal (so for any x from FromInteger).
constexpr Magnitude ScaleBySmallPower(Magnitude x, int n) {
    if (n >= 0) return unbounded::Multiply(x, kSmall.entry[n]);
    return unbounded::DivideWithReciprocal(x, kSmall.entry[-n], kSmall.reciprocal[-n]);
}

// ScaleByPowerOfTen for a normal magnitude while every table step stays in
// the normal range: the same steps in the same order, the same roundings.
// Empty when some step leaves that range, and for |n| >= 5120: the caller
// then takes ScaleByPowerOfTen itself, which decides those cases.
[[gnu::always_inline]] constexpr std::optional<Magnitude> ScaleWhileNormal(Magnitude x, int n) {
    if (n == 0) return x;
    if (n <= kScaleUnderflow || n >= -kScaleUnderflow) return std::nullopt;
    return n > 0 ? detail::StepsWhileNormal<true>(x, static_cast<unsigned>(n))
                 : detail::StepsWhileNormal<false>(x, static_cast<unsigned>(-n));
}

}  // namespace calc::power_of_ten
