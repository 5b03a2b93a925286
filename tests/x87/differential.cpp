// x87_differential: the integer core against the x87 itself, case by case.
//
//   x87_differential [--cases N] [--seed S] [--no-boundary]
//       compares N seeded cases (7 in 10 operations, then scalings, operand
//       texts and result values) and every boundary operation, in value
//       bits and flags, and for a normal result value its 18-digit
//       approximation too; lists the first mismatches; exits 1 on any.
//       --no-boundary leaves the boundary operations out (for runs that
//       split the cases over several processes).
//   x87_differential --export FILE [--cases N] [--seed S]
//       writes the same cases with the x87's results to FILE, the sample
//       that x87_sample_check checks on any host.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>

#include "calc/format_decimal.h"
#include "calc/unbounded_arithmetic.h"
#include "tests/x87/sample/sample_file.h"
#include "tests/x87/cases.h"
#include "tests/x87/oracle/oracle.h"

namespace {

using calc::Extended;

// Settings that main fills from the command line and Run only reads. The seed is fixed by default,
// so two plain runs check the same cases.
struct Options {
    long cases = 1'000'000;
    std::uint64_t seed = 8087;
    // Null selects comparing. A path selects exporting, where Run skips the core's calculations
    // and writes the x87 results. It points into argv, so nothing has to be freed.
    const char* export_path = nullptr;
    bool boundary = true;
};

// The core rejects a text by throwing, the oracle by returning an empty optional. Mapping
// EConvertError to an empty optional lets the two be compared with ==; any other exception is not
// caught here.
std::optional<Extended> CoreParse(const std::string& text, char separator) {
    try {
        return calc::ParseOperand(text, separator);
    } catch (const calc::EConvertError&) {
        return std::nullopt;
    }
}

// Counts the cases of one kind; shows the first few mismatches.
class Tally {
public:
    explicit Tally(const char* kind) : kind_(kind) {}
    void Add(bool same, const std::string& line, const std::string& core) {
        ++cases_;
        if (same) return;
        // The count before the increment is tested, so mismatches 0 to 9 are printed, ten for each
        // kind. Later ones are still counted and still make the run fail.
        if (mismatches_++ < 10)
            std::fprintf(stderr, "mismatch: %s\n  core gives %s\n", line.c_str(), core.c_str());
    }
    long Cases() const { return cases_; }
    long Mismatches() const { return mismatches_; }
    void Print() const { std::printf("%-13s %10ld cases %6ld mismatches\n", kind_, cases_, mismatches_); }

private:
    // Kept as a pointer without a copy, so the text must outlive the tally; Run passes string
    // literals.
    const char* kind_;
    long cases_ = 0, mismatches_ = 0;
};

using sample::OutcomeText;

int Run(const Options& options) {
    std::ofstream out;
    if (options.export_path) {
        out.open(options.export_path);
        if (!out) {
            std::fprintf(stderr, "cannot write %s\n", options.export_path);
            return 1;
        }
        // The seed and the case count together decide which seeded cases are drawn, so both are
        // recorded.
        out << sample::kHeader << "# seed " << options.seed << ", " << options.cases << " seeded cases\n";
    }
    const bool compare = !options.export_path;
    Tally boundary("boundary"), operations("operation"), scalings("scale"), parses("parse"),
        formats("format"), approximations("approximation");

    // Shared by the boundary and the seeded operations, which differ only in their tally. The x87
    // result is needed in both modes; the core runs only when comparing.
    const auto operation = [&](const differential::OperationCase& c, Tally& tally) {
        const x87::Outcome want = x87::Calculate(c.op, c.a, c.b);
        const std::string line = sample::OperationLine(c.op, c.a, c.b, want.value, want.flags);
        if (!compare) {
            out << line << '\n';
            return;
        }
        // Starts at zero so that the flags compared belong to this case alone. A right value with
        // a wrong flag counts as a mismatch.
        calc::StatusFlags flags = 0;
        const Extended got = calc::Calculate(c.op, c.a, c.b, flags);
        tally.Add(got == want.value && flags == want.flags, line, OutcomeText(got, flags));
    };

    const auto start = std::chrono::steady_clock::now();
    // The boundary operations take nothing from the generator, so leaving them out does not change
    // the seeded cases that follow.
    if (options.boundary)
        for (const differential::OperationCase& c : differential::BoundaryOperations())
            operation(c, boundary);

    // One random stream feeds all four loops, so their order is part of what a seed means.
    // Changing the case count shifts where the later kinds start in the stream. Both modes draw a
    // case before they branch, so an export holds the cases a comparison would check.
    differential::CaseGenerator generator(options.seed);
    const long scale_cases = options.cases / 10, parse_cases = options.cases / 10,
               format_cases = options.cases / 10;
    // The divisions round down and operations take the remainder, so the four counts add up to the
    // number asked for. With 15 cases, the other kinds get 1 each and operations get 12.
    const long operation_cases = options.cases - scale_cases - parse_cases - format_cases;
    for (long i = 0; i < operation_cases; ++i) operation(generator.NextOperation(), operations);
    for (long i = 0; i < scale_cases; ++i) {
        const differential::ScaleCase c = generator.NextScale();
        const x87::Outcome want = x87::ScaleByPowerOfTen(c.x, c.n);
        const std::string line = sample::ScaleLine(c.x, c.n, want.value, want.flags);
        if (!compare) {
            out << line << '\n';
            continue;
        }
        calc::StatusFlags flags = 0;
        const Extended got = calc::ScaleByPowerOfTen(c.x, c.n, flags);
        scalings.Add(got == want.value && flags == want.flags, line, OutcomeText(got, flags));
    }
    for (long i = 0; i < parse_cases; ++i) {
        const differential::ParseCase c = generator.NextParse();
        const std::optional<Extended> want = x87::ParseOperand(c.text, c.separator);
        const std::string line = sample::ParseLine(c.separator, c.text, want);
        if (!compare) {
            out << line << '\n';
            continue;
        }
        const std::optional<Extended> got = CoreParse(c.text, c.separator);
        // Two empty optionals are equal, so a text that both sides reject is a match. One that a
        // single side accepts is a mismatch, as is a different value. Flags play no part here.
        parses.Add(got == want, line, got ? sample::ValueText(*got) : "reject");
    }
    for (long i = 0; i < format_cases; ++i) {
        const differential::FormatCase c = generator.NextFormat();
        const std::string want = x87::FormatResult(c.value, c.separator);
        const std::string line = sample::FormatLine(c.separator, c.value, want);
        if (!compare) {
            out << line << '\n';
            continue;
        }
        const std::string got = calc::FormatResult(c.value, c.separator);
        formats.Add(got == want, line, got);
        // The oracle's approximation needs a normal value with its integer bit set. The second
        // test leaves out unnormals, whose exponent field looks normal but which FormatResult
        // shifts into place before approximating.
        if (calc::unbounded::IsNormal(calc::unbounded::MagnitudeOf(c.value)) && (c.value.significand >> 63)) {
            const x87::EighteenDigits x = x87::ApproximateEighteenDigits(c.value);
            const auto core = calc::format::ApproximateEighteenDigits(calc::unbounded::MagnitudeOf(c.value));
            // Checked separately because rounding to 15 digits can hide a difference in the last
            // three of the 18. These checks add to the total, so it can exceed the number of cases
            // asked for.
            approximations.Add(core.digits == x.digits && core.exponent == x.exponent,
                               sample::ValueText(c.value) + " approximates " + std::to_string(x.digits) +
                                   "e" + std::to_string(x.exponent),
                               std::to_string(core.digits) + "e" + std::to_string(core.exponent));
        }
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    if (!compare) {
        // Closing flushes what is still buffered. A failed write leaves the stream in a failed
        // state, so this one test also covers the writes in the loops above.
        out.close();
        if (!out) {
            std::fprintf(stderr, "cannot write %s\n", options.export_path);
            return 1;
        }
        std::printf("wrote %s: %ld boundary and %ld seeded cases (seed %llu) in %.1f s\n",
                    options.export_path, static_cast<long>(differential::BoundaryOperations().size()),
                    options.cases, static_cast<unsigned long long>(options.seed), seconds);
        return 0;
    }
    long cases = 0, mismatches = 0;
    for (const Tally* t : {&boundary, &operations, &scalings, &parses, &formats, &approximations}) {
        t->Print();
        cases += t->Cases();
        mismatches += t->Mismatches();
    }
    std::printf("%-13s %10ld cases %6ld mismatches, %.1f s, seed %llu\n", "all", cases, mismatches, seconds,
                static_cast<unsigned long long>(options.seed));
    return mismatches == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // An option that lacks its value as the last argument matches no branch below and ends in
        // the usage message.
        const bool has_value = i + 1 < argc;
        if (arg == "--cases" && has_value) {
            // The increment steps over the value, so the loop does not read it as an option.
            options.cases = std::atol(argv[++i]);
        } else if (arg == "--seed" && has_value) {
            options.seed = std::strtoull(argv[++i], nullptr, 10);
        } else if (arg == "--export" && has_value) {
            options.export_path = argv[++i];
        } else if (arg == "--no-boundary") {
            options.boundary = false;
        } else {
            std::fprintf(stderr, "usage: %s [--cases N] [--seed S] [--no-boundary] [--export FILE]\n",
                         argv[0]);
            // Differs from the 1 returned for mismatches or an unwritable file, so a script can
            // tell a bad command line from a failed run.
            return 2;
        }
    }
    return Run(options);
}
