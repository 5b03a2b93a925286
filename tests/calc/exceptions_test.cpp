// The failure classes: what a catch site can rely on.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "calc/calc.h"

namespace {

// Throws each failure class from a table, catches it as std::exception and checks that message,
// class name and place in the hierarchy can still be recovered; a second test checks that long
// messages with embedded NULs survive construction and copying. Each row's lambda throws its own
// concrete type.
struct ClassCase {
    const char* class_name;
    std::function<void()> raise;
    bool is_math_error;
};

TEST(Exceptions, ClassNamesMessagesAndHierarchy) {
    const std::string text = "some message";
    const ClassCase cases[] = {
        {"Exception", [&] { throw calc::Exception(text); }, false},
        {"EConvertError", [&] { throw calc::EConvertError(text); }, false},
        {"EMathError", [&] { throw calc::EMathError(text); }, true},
        {"EZeroDivide", [&] { throw calc::EZeroDivide(text); }, true},
        {"EInvalidOp", [&] { throw calc::EInvalidOp(text); }, true},
        {"EOverflow", [&] { throw calc::EOverflow(text); }, true},
    };
    for (const ClassCase& c : cases) {
        // Caught through std::exception, as the shell's last resort does.
        try {
            // The catch below takes a reference, which keeps the thrown object's dynamic type for
            // ClassName() and the casts.
            c.raise();
            ADD_FAILURE() << c.class_name << " not thrown";
        } catch (const std::exception& e) {
            EXPECT_STREQ(e.what(), "some message") << c.class_name;
            const auto* base = dynamic_cast<const calc::Exception*>(&e);
            // Fatal, because base is dereferenced next.
            ASSERT_NE(base, nullptr) << c.class_name;
            EXPECT_STREQ(base->ClassName(), c.class_name);
            EXPECT_EQ(base->Message(), text) << c.class_name;
            EXPECT_EQ(dynamic_cast<const calc::EMathError*>(&e) != nullptr, c.is_math_error) << c.class_name;
        }
    }
}

TEST(Exceptions, MessagesAreKeptWhole) {
    // A rejected operand is quoted whole: NULs and any length survive.
    const std::string text = std::string("'a\0b", 4) + std::string(100000, 'x') + "'";
    // The explicit length 4 keeps the NUL and the "b" after it; the whole text is 4 + 100000 + 1 =
    // 100005 bytes.
    const calc::EConvertError e(text);
    // Compared as std::string, since a C string comparison would stop after "'a".
    EXPECT_EQ(e.Message(), text);
    EXPECT_EQ(e.Message().size(), text.size());
    const calc::EConvertError copy = e;
    EXPECT_EQ(copy.Message(), text);
    EXPECT_STREQ(copy.ClassName(), "EConvertError");
}

}  // namespace
