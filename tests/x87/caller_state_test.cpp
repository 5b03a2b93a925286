// The core leaves the x87 alone: whatever control word the caller runs
// under and whatever flags it has pending, every conversion and operation
// gives the same bits, and the word and the flags are as the caller left
// them.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

#include "calc/calc.h"
#include "tests/support/extended_print.h"
#include "tests/x87/oracle/fpu.h"

namespace {

using calc::Operation;

constexpr std::uint16_t kCallerWords[] = {
    0x037F,  // 64-bit precision, round to nearest
    0x0C7F,  // 24-bit precision, round toward zero
    0x027F,  // 53-bit precision
    0x077F,  // round down
    0x0B7F,  // round up
    0x1372,  // invalid, zero-divide and overflow unmasked
};

class Boxes : public calc::OperandBoxes {
public:
    Boxes(std::string edit1, std::string edit2) : text_{std::move(edit1), std::move(edit2), "previous"} {}
    std::string Text(calc::EditBox box) const override { return text_[Index(box)]; }
    void SetText(calc::EditBox box, const std::string& text) override { text_[Index(box)] = text; }
    const std::string& Result() const { return text_[Index(calc::EditBox::Edit3)]; }

private:
    static std::size_t Index(calc::EditBox box) { return static_cast<std::size_t>(box); }
    std::array<std::string, 3> text_;  // Edit1, Edit2, Edit3
};

// Edit3, or the class of the failure.
std::string Press(Operation op, const char* edit1, const char* edit2) {
    Boxes boxes(edit1, edit2);
    try {
        calc::RunOperation(op, boxes);
    } catch (const calc::Exception& e) {
        return e.ClassName();
    }
    return boxes.Result();
}

// Runs `body` under `word` with the underflow and precision flags pending
// (masked under every word here), and reports the word and the flags found
// afterwards.
template <typename Body>
void UnderCallerState(std::uint16_t word, Body body, std::uint16_t& word_after, std::uint16_t& flags_after) {
    const std::uint16_t saved = x87::ControlWord();
    x87::LoadControlWord(word);
    const std::uint16_t loaded = x87::ControlWord();  // bit 6 always reads as set
    volatile long double tiny = 1e-4000L;
    volatile long double product = tiny * tiny;
    (void)product;
    const std::uint16_t pending = x87::StatusWord() & x87::kClearableFlags;
    body();
    word_after = x87::ControlWord() == loaded ? word : x87::ControlWord();
    flags_after = (x87::StatusWord() & x87::kClearableFlags) == pending ? 0 : 0xFFFF;
    x87::ClearFlags();
    x87::LoadControlWord(saved);
}

TEST(CallerState, PressesGiveTheSameAndLeaveWordAndFlags) {
    struct Case {
        Operation op;
        const char* edit1;
        const char* edit2;
        const char* shown;
    };
    constexpr Case kCases[] = {
        {Operation::Add, "16777216", "1", "16777217"},
        {Operation::Subtract, "9007199254740993", "9007199254740992", "1"},
        {Operation::Divide, "-2", "3", "-0.666666666666667"},
        {Operation::Multiply, "2", "3", "6"},
        {Operation::Divide, "5", "0", "EZeroDivide"},
        {Operation::Divide, "0", "0", "EInvalidOp"},
        {Operation::Multiply, "1e4000", "1e4000", "EOverflow"},
        {Operation::Add, "x", "1", "EConvertError"},
    };
    for (const std::uint16_t word : kCallerWords) {
        for (const Case& c : kCases) {
            std::string shown;
            std::uint16_t word_after = 0, flags_changed = 0;
            const auto press = [&] { shown = Press(c.op, c.edit1, c.edit2); };
            UnderCallerState(word, press, word_after, flags_changed);
            const std::string context = std::to_string(word) + ": " + c.edit1 + " " + c.edit2;
            EXPECT_EQ(shown, c.shown) << context;
            EXPECT_EQ(word_after, word) << context;
            EXPECT_EQ(flags_changed, 0) << context;
        }
    }
}

TEST(CallerState, ConversionsGiveTheSameBits) {
    constexpr const char* kTexts[] = {
        "0.1",      "123456789012345678901234567890", "1E-4940", "3.14159265358979323846", "8E-46", "1E4932",
        "2.5e-4945"};
    constexpr calc::Extended kValues[] = {
        {0x3FFD, 0xAAAAAAAAAAAAAAAB}, {0x7FFE, 0xFFFFFFFFFFFFFFFF}, {0x8001, 0x8000000000000000},
        {0x4000, 0xC90FDAA22168C235}, {0x4033, 0xE35FA931A0000000},
    };
    for (const char* text : kTexts) {
        const calc::Extended want = calc::ParseOperand(text, '.');
        for (const std::uint16_t word : kCallerWords) {
            calc::Extended got;
            std::uint16_t word_after = 0, flags_changed = 0;
            const auto parse = [&] { got = calc::ParseOperand(text, '.'); };
            UnderCallerState(word, parse, word_after, flags_changed);
            EXPECT_EQ(got, want) << text << " under " << word;
            EXPECT_EQ(word_after, word) << text;
            EXPECT_EQ(flags_changed, 0) << text;
        }
    }
    for (const calc::Extended value : kValues) {
        const std::string want = calc::FormatResult(value, '.');
        for (const std::uint16_t word : kCallerWords) {
            std::string got;
            std::uint16_t word_after = 0, flags_changed = 0;
            const auto format = [&] { got = calc::FormatResult(value, '.'); };
            UnderCallerState(word, format, word_after, flags_changed);
            EXPECT_EQ(got, want) << want << " under " << word;
            EXPECT_EQ(word_after, word) << want;
            EXPECT_EQ(flags_changed, 0) << want;
        }
    }
}

}  // namespace
