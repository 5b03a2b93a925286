// The texts of the two failure reports and what a caught exception says.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <stdexcept>
#include <string>

#include "calc/calc.h"
#include "ui/shell/failure_report.h"
#include "ui/shell/title.h"

namespace {

// A stop is expected only when the last byte, taken as unsigned, is above "." (2E). So "!" (21),
// quotes, brackets, commas and blanks at the end leave the text alone, and an empty message stays
// empty.
TEST(FailureBoxTextTest, AddsAFullStopAfterCodesAboveIt) {
    struct Case {
        std::string message, text;
    } cases[] = {
        // clang-format off
        {"Floating point division by zero", "Floating point division by zero."},
        {"'abc' is not a valid floating point value", "'abc' is not a valid floating point value."},
        {"", ""},
        {"Done.", "Done."},
        {"Stop!", "Stop!"},
        {"(see above)", "(see above)"},
        {"a, b,", "a, b,"},
        {"range -", "range -"},
        {"ends in a blank ", "ends in a blank "},
        {"'quoted'", "'quoted'"},
        {"\"quoted\"", "\"quoted\""},
        {"a/", "a/."},      // 2F: just above the full stop
        {"code 7", "code 7."},
        {"\x7F", "\x7F."},
        {"café", "café."},  // last byte A9: compared as unsigned
        {"Сумма", "Сумма."},
        // clang-format on
    };
    for (const Case& c : cases) EXPECT_EQ(ui::FailureBoxText(c.message), c.text) << c.message;
}

// The address is padded to eight upper-case hexadecimal digits, so 0x1A2B reads 00001A2B. An empty
// message gets no full stop but keeps its line break, hence the two newlines in the last case.
TEST(FatalFailureTextTest, FollowsTheFormat) {
    struct Case {
        ui::Failure failure;
        std::uint32_t address;
        std::string text;
    } cases[] = {
        // clang-format off
        {{"EConvertError", "'x' is not a valid floating point value"}, 0x1A2B,
         "Exception EConvertError in module simplecalc at 00001A2B.\n"
         "'x' is not a valid floating point value.\n"},
        {{"EOverflow", "Done."}, 0xDEADBEEF,
         "Exception EOverflow in module simplecalc at DEADBEEF.\nDone.\n"},
        // Unlike the failure box, only "." counts as a full stop here.
        {{"Exception", "Stop!"}, 0, "Exception Exception in module simplecalc at 00000000.\nStop!.\n"},
        {{"Exception", ""}, 0x10, "Exception Exception in module simplecalc at 00000010.\n\n"},
        // clang-format on
    };
    for (const Case& c : cases) EXPECT_EQ(ui::FatalFailureText(c.failure, "simplecalc", c.address), c.text);
}

TEST(FatalFailureTextTest, HoldsAtMost1024BytesAndWholeCharacters) {
    std::string long_message;
    // The 1200 bytes exceed the limit on their own, so the text has to be cut inside the message.
    for (int i = 0; i < 600; ++i) long_message += "я";  // two bytes each
    std::string text = ui::FatalFailureText({"Exception", long_message}, "simplecalc", 0);
    EXPECT_LE(text.size(), ui::kMaxFatalTextLength);
    // Keeping a two-byte character whole can cost at most one byte of the limit.
    EXPECT_GE(text.size(), ui::kMaxFatalTextLength - 1);
    // Half a character would decode to U+FFFD and fail here. The closing full stop and newline are
    // cut off too.
    EXPECT_TRUE(QString::fromUtf8(text.data(), qsizetype(text.size())).endsWith(QStringLiteral("я")));
}

TEST(DescribeCurrentExceptionTest, NamesClassAndMessage) {
    auto describe = [](auto thrower) {
        try {
            thrower();
        } catch (...) {
            // The call has to stay inside the handler, because the exception is current only
            // there.
            return ui::DescribeCurrentException();
        }
        // Reached only if nothing was thrown; the class name then fails the caller's check.
        return ui::Failure{"nothing thrown", ""};
    };
    ui::Failure zero = describe([] { throw calc::EZeroDivide("Floating point division by zero"); });
    EXPECT_EQ(zero.class_name, "EZeroDivide");
    EXPECT_EQ(zero.message, "Floating point division by zero");
    ui::Failure runtime = describe([] { throw std::runtime_error("boom"); });
    EXPECT_EQ(runtime.class_name, "std::runtime_error");
    EXPECT_EQ(runtime.message, "boom");
    // An int carries no text, so only its type is reported.
    ui::Failure other = describe([] { throw 42; });
    EXPECT_EQ(other.class_name, "int");
    EXPECT_EQ(other.message, "");
}

TEST(OffsetInExecutableTest, IsRelativeToTheExecutable) {
    struct stat file = {};
    // Without the file's size the upper bound below would mean nothing, so the test stops here.
    ASSERT_EQ(stat(ui::ExecutablePath().c_str(), &file), 0);
    std::uint32_t offset = ui::OffsetInExecutable(ui::CodeAddress());
    EXPECT_GT(offset, 0u);
    EXPECT_LT(offset, static_cast<std::uint64_t>(file.st_size));
}

}  // namespace
