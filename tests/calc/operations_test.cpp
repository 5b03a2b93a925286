// RunOperation as one button press: the handler steps, the faults from the
// operation's flags, and the press after a failure.
#include <gtest/gtest.h>

#include <array>
#include <stdexcept>
#include <string>
#include <vector>

#include "calc/calc.h"
#include "tests/support/reference_cases.h"
#include "tests/support/separator_scope.h"

namespace {

using calc::EditBox;
using calc::Operation;

// The enumerators index text_ directly, so Edit1 to Edit3 must stand for 0 to 2. The log adds one
// to get the box number: Edit3 is index 2 and logs as "write 3".
constexpr std::size_t Index(EditBox box) { return static_cast<std::size_t>(box); }

// Three edit boxes that record every read and write, in order.
class FakeBoxes : public calc::OperandBoxes {
public:
    // The default third text is the marker ExpectBoxDiscipline looks for after a press that shows
    // no result, so boxes given another third text don't suit that check.
    FakeBoxes(std::string edit1, std::string edit2, std::string edit3 = "previous")
        : text_{std::move(edit1), std::move(edit2), std::move(edit3)} {}

    // "read 1" for a read of Edit1, "write 3" for a write of Edit3.
    std::string Text(EditBox box) const override {
        log_.push_back("read " + std::to_string(Index(box) + 1));
        return text_[Index(box)];
    }
    void SetText(EditBox box, const std::string& text) override {
        log_.push_back("write " + std::to_string(Index(box) + 1));
        text_[Index(box)] = text;
    }

    // Reads past the log: a check that looked through Text would add a "read 3" of its own and
    // fail the discipline it is checking.
    const std::string& Shown(EditBox box) const { return text_[Index(box)]; }
    const std::vector<std::string>& Log() const { return log_; }
    // Counts whole entries only; each comparison adds 0 or 1.
    int Count(const std::string& entry) const {
        int n = 0;
        for (const std::string& e : log_) n += e == entry;
        return n;
    }

private:
    std::array<std::string, 3> text_;  // Edit1, Edit2, Edit3
    // Mutable because Text is const yet has to record its read.
    mutable std::vector<std::string> log_;
};

// What one press shows: the new Edit3 text, a failure, or nothing at all.
struct Outcome {
    enum Kind { kNothing, kText, kFailure } kind;
    std::string text;        // Edit3 for kText
    std::string class_name;  // for kFailure
    std::string message;     // for kFailure
};

// Sorts a press by what can be observed: an exception gives kFailure, otherwise the log decides
// between kText and kNothing. The log covers the whole life of the boxes, so each press needs
// fresh ones; an earlier write would make a silent press look like kText.
Outcome Press(Operation op, FakeBoxes& boxes) {
    const std::string before = boxes.Shown(EditBox::Edit3);
    try {
        calc::RunOperation(op, boxes);
    } catch (const calc::Exception& e) {
        // Only calc::Exception becomes an Outcome. Anything else thrown leaves Press and fails the
        // test.
        return {Outcome::kFailure, "", e.ClassName(), e.Message()};
    }
    // Goes by the write, not by a changed text, so a result equal to the old text still counts as
    // shown.
    if (boxes.Count("write 3") == 0) return {Outcome::kNothing, "", "", ""};
    return {Outcome::kText, boxes.Shown(EditBox::Edit3), "", ""};
}

// Indexed by the enumerator's value, so the signs must stand in the order of Operation.
const char* Name(Operation op) {
    constexpr const char* kNames[] = {"+", "-", "*", "/"};
    return kNames[static_cast<int>(op)];
}

// What every press must respect, whatever it shows: Edit3 never read,
// Edit1/Edit2 never written, Edit3 written at most once and only on success.
void ExpectBoxDiscipline(const FakeBoxes& boxes, const Outcome& got, const std::string& context) {
    EXPECT_EQ(boxes.Count("read 3"), 0) << context;
    EXPECT_EQ(boxes.Count("write 1"), 0) << context;
    EXPECT_EQ(boxes.Count("write 2"), 0) << context;
    // For kNothing, Press has already seen a count of zero. The check bites on a second write, and
    // on a write made before the failure was thrown.
    EXPECT_EQ(boxes.Count("write 3"), got.kind == Outcome::kText ? 1 : 0) << context;
    if (got.kind != Outcome::kText) {
        EXPECT_EQ(boxes.Shown(EditBox::Edit3), "previous") << context;
    }
    // An empty log passes; once anything is logged, Edit1 has to come first.
    if (!boxes.Log().empty()) {
        EXPECT_EQ(boxes.Log().front(), "read 1") << context;
    }
}

// After any press the next one starts clean: 2 + 2 gives 4.
void ExpectCleanAfterwards(const std::string& context) {
    // A fault left over from the press before would turn this one into a failure, whose text is
    // empty instead of "4".
    FakeBoxes boxes("2", "2");
    EXPECT_EQ(Press(Operation::Add, boxes).text, "4") << context;
}

// A press reads the process-wide setting: the point, unless a case says.
class RunOperationTest : public ::testing::Test {
private:
    // gtest builds a new fixture for each test, so the scope is in place before each body runs.
    // ReferenceCases puts a scope of its own over it for each line.
    const test_support::SeparatorScope point_{'.'};
};

constexpr Operation kAll[] = {Operation::Add, Operation::Subtract, Operation::Multiply, Operation::Divide};

struct Case {
    Operation op;
    const char* edit1;
    const char* edit2;
    Outcome want;
};

// A whole Outcome, unlike the enumerator of the same name, which is reached as Outcome::kNothing.
const Outcome kNothing{Outcome::kNothing, "", "", ""};
Outcome Shows(const char* text) { return {Outcome::kText, text, "", ""}; }
Outcome Fails(const char* class_name, const char* message) {
    return {Outcome::kFailure, "", class_name, message};
}
Outcome NotANumber(const std::string& text) {
    // The temporary string lives until the end of this statement, and Fails has copied the
    // characters into its Outcome by then.
    return Fails("EConvertError", ("'" + text + "' is not a valid floating point value").c_str());
}
const Outcome kZeroDivide = Fails("EZeroDivide", "Floating point division by zero");
const Outcome kInvalid = Fails("EInvalidOp", "Invalid floating point operation");
const Outcome kOverflow = Fails("EOverflow", "Floating point overflow");

// All four fields are compared, so the right kind of failure with the wrong class or message still
// fails. EXPECT lets the remaining rows run after a mismatch.
void Check(const Case& c) {
    const std::string context = std::string("'") + c.edit1 + "' " + Name(c.op) + " '" + c.edit2 + "'";
    FakeBoxes boxes(c.edit1, c.edit2);
    const Outcome got = Press(c.op, boxes);
    EXPECT_EQ(got.kind, c.want.kind) << context;
    EXPECT_EQ(got.text, c.want.text) << context;
    EXPECT_EQ(got.class_name, c.want.class_name) << context;
    EXPECT_EQ(got.message, c.want.message) << context;
    ExpectBoxDiscipline(boxes, got, context);
    ExpectCleanAfterwards(context);
}

TEST_F(RunOperationTest, EmptyBoxesAndBadTextsOnEveryButton) {
    for (Operation op : kAll) {
        // Blanks are not empty: "   " gets as far as the conversion and comes back quoted with its
        // blanks.
        const Case cases[] = {
            // Only the empty text stops the press, before any conversion.
            {op, "", "5", kNothing},
            {op, "5", "", kNothing},
            {op, "", "", kNothing},
            {op, "", "xyz", kNothing},
            {op, "abc", "", kNothing},
            // Edit1 is converted first and its failure ends the press.
            {op, "abc", "xyz", NotANumber("abc")},
            {op, "1", "xyz", NotANumber("xyz")},
            {op, "   ", "1", NotANumber("   ")},
            {op, "1", " ", NotANumber(" ")},
        };
        for (const Case& c : cases) Check(c);
    }
}

TEST_F(RunOperationTest, ResultsAndFaults) {
    // The operands need the extended range. 1e-4000 would be zero as a double, making -1e-4000 / 0
    // an invalid 0 / 0 instead of a division by zero. 1.1e4932 still fits, but twice that,
    // 2.2e4932, overflows. Inexact quotients show 15 significant digits, so 2/3 ends in 7.
    const Case cases[] = {
        {Operation::Subtract, "7", "10", Shows("-3")},
        {Operation::Divide, "1", "4", Shows("0.25")},
        {Operation::Add, "0.1", "0.2", Shows("0.3")},
        {Operation::Divide, "1", "3", Shows("0.333333333333333")},
        {Operation::Multiply, "1.5", "-2", Shows("-3")},
        // 64-bit significands: 2^24 + 1 needs 25 bits, 2^53 + 1 needs 54.
        {Operation::Add, "16777216", "1", Shows("16777217")},
        {Operation::Subtract, "9007199254740993", "9007199254740992", Shows("1")},
        {Operation::Divide, "-2", "3", Shows("-0.666666666666667")},
        {Operation::Divide, "5", "0", kZeroDivide},
        {Operation::Divide, "5", "-0", kZeroDivide},
        {Operation::Divide, "-1e-4000", "0", kZeroDivide},
        {Operation::Divide, "0", "0", kInvalid},
        {Operation::Divide, "-0", "0", kInvalid},
        {Operation::Multiply, "1e4000", "1e4000", kOverflow},
        {Operation::Divide, "1e4000", "1e-4000", kOverflow},
        {Operation::Add, "1.1e4932", "1.1e4932", kOverflow},
        {Operation::Subtract, "-1.1e4932", "1.1e4932", kOverflow},
        // Underflow to a subnormal or zero is no failure.
        {Operation::Multiply, "1e-4000", "1e-4000", Shows("0")},
        {Operation::Divide, "1e-4000", "1e1000", Shows("0")},
        // 0 * big, and 0 / x, raise no fault.
        {Operation::Multiply, "0", "1e4000", Shows("0")},
        {Operation::Divide, "0", "5", Shows("0")},
    };
    for (const Case& c : cases) Check(c);
}

TEST_F(RunOperationTest, TextTypedIntoTheResultBoxIsReplaced) {
    // Built by hand because Check always starts from the default third text.
    FakeBoxes boxes("1", "2", "typed by the user");
    EXPECT_EQ(Press(Operation::Add, boxes).text, "3");
    EXPECT_EQ(boxes.Count("read 3"), 0);
}

TEST_F(RunOperationTest, OperandsComeFromEdit1ThenEdit2) {
    // Each pair runs in both orders on operations that don't commute: swapped operands would give
    // 3 for 7 - 10, and 4 for 1 / 4.
    const Case cases[] = {
        {Operation::Subtract, "10", "7", Shows("3")},
        {Operation::Subtract, "7", "10", Shows("-3")},
        {Operation::Divide, "4", "1", Shows("4")},
        {Operation::Divide, "1", "4", Shows("0.25")},
    };
    for (const Case& c : cases) Check(c);
}

// The inverse of Name. An unknown sign throws, so a bad line fails the test instead of pressing
// some other button.
Operation OperationOf(const std::string& sign) {
    if (sign == "+") return Operation::Add;
    if (sign == "-") return Operation::Subtract;
    if (sign == "*") return Operation::Multiply;
    if (sign == "/") return Operation::Divide;
    throw std::runtime_error("unknown operation " + sign);
}

// The independent model's cases: every line, under its own separator.
TEST_F(RunOperationTest, ReferenceCases) {
    const auto cases = test_support::ReadCases("operations.txt");
    // Without this an empty list would skip the loop and pass with nothing checked.
    ASSERT_FALSE(cases.empty()) << "reference cases not found";
    for (const auto& f : cases) {
        // Guarantees only f[0] to f[5]. The fields after them depend on the kind, one for "text"
        // and two for "message", so they are read with at(), which throws if they are missing.
        ASSERT_GE(f.size(), 6u);
        const char separator = test_support::DecodeHexByte(f[1]);
        const Operation op = OperationOf(f[2]);
        // The operands stay std::string here, so a NUL byte inside one survives; the const char*
        // fields of Case would cut the text there.
        const std::string edit1 = test_support::DecodeHexText(f[3]);
        const std::string edit2 = test_support::DecodeHexText(f[4]);
        // Starts as "nothing", so the last branch only has to confirm the word.
        Outcome want = kNothing;
        if (f[5] == "text") {
            want = {Outcome::kText, test_support::DecodeHexText(f.at(6)), "", ""};
        } else if (f[5] == "message") {
            want = {Outcome::kFailure, "", f.at(6), test_support::DecodeHexText(f.at(7))};
        } else {
            ASSERT_EQ(f[5], "nothing");
        }
        // Must come before Press, since the operation reads the separator from the process-wide
        // setting.
        const test_support::SeparatorScope scope(separator);
        FakeBoxes boxes(edit1, edit2);
        const Outcome got = Press(op, boxes);
        // Shows the operands in their hex form, so odd bytes stay readable and the line can be
        // found in the case file.
        const std::string context = f[0] + " sep " + f[1] + ": " + f[3] + " " + f[2] + " " + f[4];
        EXPECT_EQ(got.kind, want.kind) << context;
        EXPECT_EQ(got.text, want.text) << context;
        EXPECT_EQ(got.class_name, want.class_name) << context;
        EXPECT_EQ(got.message, want.message) << context;
        ExpectBoxDiscipline(boxes, got, context);
    }
}

}  // namespace
