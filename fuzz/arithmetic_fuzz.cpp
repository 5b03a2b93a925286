// libFuzzer target for the extended arithmetic against the x87: any two
// 80-bit patterns (significand, then sign and exponent, as in memory) and an
// operation; with two more bytes, a power-of-ten scaling of the first value.
// The core must give the x87's bits and its six flags.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "calc/calc.h"
#include "tests/x87/oracle/oracle.h"

namespace {

calc::Extended ValueAt(const std::uint8_t* data) {
    calc::Extended x;
    std::memcpy(&x.significand, data, 8);
    std::memcpy(&x.sign_exponent, data + 8, 2);
    return x;
}

void Expect(const x87::Outcome& want, calc::Extended got, calc::StatusFlags flags, const char* what) {
    if (got == want.value && flags == want.flags) return;
    std::fprintf(stderr, "%s: core %04X:%016llX flags %02X, x87 %04X:%016llX flags %02X\n", what,
                 static_cast<unsigned>(got.sign_exponent), static_cast<unsigned long long>(got.significand),
                 flags, static_cast<unsigned>(want.value.sign_exponent),
                 static_cast<unsigned long long>(want.value.significand), want.flags);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 21) return 0;
    const auto op = static_cast<calc::Operation>(data[0] % 4);
    const calc::Extended a = ValueAt(data + 1), b = ValueAt(data + 11);
    calc::StatusFlags flags = 0;
    const calc::Extended r = calc::Calculate(op, a, b, flags);
    Expect(x87::Calculate(op, a, b), r, flags, "operation");
    if (size >= 23) {
        std::int16_t n;
        std::memcpy(&n, data + 21, 2);
        flags = 0;
        const calc::Extended scaled = calc::ScaleByPowerOfTen(a, n, flags);
        Expect(x87::ScaleByPowerOfTen(a, n), scaled, flags, "scale");
    }
    return 0;
}
