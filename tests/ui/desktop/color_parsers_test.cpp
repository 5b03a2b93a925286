// What the colour sources print or send, read as the desktop meant it, and
// anything of another form as no preference: gsettings' print, the portal's
// value, and kdeglobals' lines and colours.
#include <gtest/gtest.h>

#include <QDBusVariant>
#include <QVariant>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ui/desktop/color_preference.h"
#include "ui/desktop/kde_globals.h"

namespace {

using ui::ColorScheme;

// White space around the printed value is passed over, but what is left must be the one quoted
// word exactly. A search for the word inside the text would wrongly accept 'not-prefer-dark' and
// the value printed twice.
TEST(GnomeSettingPrefersDark, OnlyThePreferDarkValueAsPrinted) {
    const struct {
        const char* printed;
        bool dark;
    } cases[] = {
        {"'prefer-dark'", true},
        {"'prefer-dark'\n", true},  // as gsettings prints it
        {"  'prefer-dark' \n", true},
        {"'default'\n", false},
        {"'prefer-light'\n", false},
        {"prefer-dark\n", false},  // not as gsettings prints a string
        {"\"prefer-dark\"\n", false},
        {"'prefer-darker'\n", false},
        {"'not-prefer-dark'\n", false},
        {"'dark'\n", false},
        {"'prefer-dark'\n'prefer-dark'\n", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ui::GnomeSettingPrefersDark(QString::fromUtf8(c.printed)), c.dark)
            << testing::PrintToString(std::string(c.printed));
}

// Puts the value inside as many D-Bus variants as asked; with 0 it comes back as it was.
QVariant Wrapped(const QVariant& value, int times) {
    QVariant wrapped = value;
    // Each round wraps the result of the last, so Wrapped(1u, 2) is a variant holding a variant
    // holding 1.
    for (int i = 0; i < times; ++i) wrapped = QVariant::fromValue(QDBusVariant(wrapped));
    return wrapped;
}

// The type counts as well as the number. QVariant converts the text "1", 1.0 and true to the
// integer 1, so a plain toInt() would call them dark. The width counts too: 2^32 + 1 cut to 32
// bits would be 1, yet it must read as light.
TEST(ColorSchemeOf, OneOfAnyIntegerTypeIsDarkAndNothingElse) {
    const struct {
        const char* what;
        QVariant value;
        ColorScheme want;
    } cases[] = {
        {"uint32 1", QVariant(1u), ColorScheme::Dark},
        {"uint32 0, no preference", QVariant(0u), ColorScheme::Light},
        {"uint32 2, light", QVariant(2u), ColorScheme::Light},
        {"uint32 3", QVariant(3u), ColorScheme::Light},
        {"int32 1", QVariant(1), ColorScheme::Dark},
        {"int32 -1", QVariant(-1), ColorScheme::Light},
        {"int64 1", QVariant(qlonglong(1)), ColorScheme::Dark},
        {"int64 2^32 + 1", QVariant(qlonglong(1) << 32 | 1), ColorScheme::Light},
        {"uint64 1", QVariant(qulonglong(1)), ColorScheme::Dark},
        {"uint64 2^64 - 1", QVariant(~qulonglong(0)), ColorScheme::Light},
        {"int16 1", QVariant::fromValue(short(1)), ColorScheme::Dark},
        {"uint16 1", QVariant::fromValue(ushort(1)), ColorScheme::Dark},
        {"byte 1", QVariant::fromValue(uchar(1)), ColorScheme::Dark},
        {"text '1'", QVariant(QStringLiteral("1")), ColorScheme::Light},
        {"double 1.0", QVariant(1.0), ColorScheme::Light},
        {"boolean true", QVariant(true), ColorScheme::Light},
        {"nothing", QVariant(), ColorScheme::Light},
        // ReadOne's variant, Read's two, and what is inside them.
        {"variant of 1", Wrapped(1u, 1), ColorScheme::Dark},
        {"variant of variant of 1", Wrapped(1u, 2), ColorScheme::Dark},
        {"variant of variant of 2", Wrapped(2u, 2), ColorScheme::Light},
        {"variant of '1'", Wrapped(QStringLiteral("1"), 1), ColorScheme::Light},
        {"variant of 1.0", Wrapped(1.0, 2), ColorScheme::Light},
    };
    for (const auto& c : cases) EXPECT_EQ(ui::ColorSchemeOf(c.value), c.want) << c.what;
}

// Each part must be a plain decimal integer, with blanks around it allowed. Too few parts, an
// empty part as in "1,,3", a fraction, a hexadecimal number or a value outside 0 to 255 refuses
// the whole colour; nothing is clamped or filled in.
TEST(KdeColor, ThreeIntegersFrom0To255) {
    const struct {
        const char* value;
        // No value means refused, which keeps a bad line apart from a real black, "0,0,0".
        // QColor's comparison includes alpha, so "49,54,59,128" must come out fully opaque.
        std::optional<QColor> want;
    } cases[] = {
        {"1,2,3", QColor(1, 2, 3)},
        {"0,0,0", QColor(0, 0, 0)},
        {"255,255,255", QColor(255, 255, 255)},
        {" 49 , 54 ,59 ", QColor(49, 54, 59)},
        {"49,54,59,128", QColor(49, 54, 59)},  // an alpha part is passed over
        {"256,0,0", std::nullopt},
        {"0,0,256", std::nullopt},
        {"-1,0,0", std::nullopt},
        {"1,2", std::nullopt},
        {"1,,3", std::nullopt},
        {"a,b,c", std::nullopt},
        {"1.5,2,3", std::nullopt},
        {"0x10,0,0", std::nullopt},
        {"#102030", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(ui::KdeColor(c.value), c.want) << c.value;
}

// The index of a group's key in kKdeEntries.
std::size_t EntryOf(const char* group, const char* key) {
    // Compared with strcmp because the names are C strings: == would compare their addresses, not
    // their text.
    for (std::size_t i = 0; i < ui::kKdeEntries.size(); ++i)
        if (std::strcmp(ui::kKdeEntries[i].group, group) == 0 &&
            std::strcmp(ui::kKdeEntries[i].key, key) == 0)
            return i;
    // ADD_FAILURE rather than a fatal assertion, which cannot be used in a function that returns a
    // value. The test is marked failed and goes on with index 0.
    ADD_FAILURE() << group << " " << key << " is no entry";
    return 0;
}

TEST(ParseKdeGlobals, TheValuesOfTheEntriesKeysInTheirGroups) {
    // Looked up by name, so the expectations below hold whatever the order of kKdeEntries.
    const std::size_t button = EntryOf("Colors:Button", "BackgroundNormal");
    const std::size_t view = EntryOf("Colors:View", "BackgroundNormal");
    const std::size_t view_text = EntryOf("Colors:View", "ForegroundNormal");
    // The parser keeps track of the current group and takes a line only if that group and the key
    // together name an entry. A value is everything after the first =, less the blanks around it,
    // and is kept as text: "a=b" passes here although KdeColor would refuse such a value.
    const struct {
        const char* what;
        const char* text;
        std::vector<std::pair<std::size_t, const char*>> want;  // every other value empty
    } cases[] = {
        {"two groups",
         "[Colors:Button]\nBackgroundNormal=1,2,3\n[Colors:View]\nBackgroundNormal=4,5,6\n",
         {{button, "1,2,3"}, {view, "4,5,6"}}},
        {"blanks around key, value and group",
         "  [Colors:View]  \n  BackgroundNormal = 4,5,6  \n",
         {{view, "4,5,6"}}},
        {"CR LF lines", "[Colors:View]\r\nBackgroundNormal=4,5,6\r\n", {{view, "4,5,6"}}},
        {"the key in another group",
         "[Colors:Window]\nBackgroundNormal=1,2,3\n",
         {{EntryOf("Colors:Window", "BackgroundNormal"), "1,2,3"}}},
        {"a group of no entry", "[General]\nBackgroundNormal=1,2,3\n", {}},
        {"before any group", "BackgroundNormal=1,2,3\n", {}},
        {"a comment", "[Colors:View]\n#BackgroundNormal=1,2,3\n", {}},
        {"an unclosed group ends the one before",
         "[Colors:View]\n[Colors:Button\nBackgroundNormal=1,2,3\n",
         {}},
        {"a line without =",
         "[Colors:View]\nBackgroundNormal\nForegroundNormal=7,8,9\n",
         {{view_text, "7,8,9"}}},
        {"the last one wins",
         "[Colors:View]\nBackgroundNormal=1,1,1\nBackgroundNormal=2,2,2\n",
         {{view, "2,2,2"}}},
        {"a key that only starts so", "[Colors:View]\nBackgroundNormalX=1,2,3\n", {}},
        {"keys and groups compared by case",
         "[colors:view]\nBackgroundNormal=1,2,3\n[Colors:View]\nbackgroundnormal=1,2,3\n",
         {}},
        {"= inside the value", "[Colors:View]\nBackgroundNormal=a=b\n", {{view, "a=b"}}},
        {"no end of line at the end", "[Colors:View]\nBackgroundNormal=4,5,6", {{view, "4,5,6"}}},
        {"empty", "", {}},
    };
    for (const auto& c : cases) {
        // Indexed like kKdeEntries, as the parser's result is. Only the slots a case lists are
        // filled in.
        ui::KdeValues want;
        for (const auto& [index, value] : c.want) want[index] = value;
        const ui::KdeValues got = ui::ParseKdeGlobals(c.text);
        // Goes over every entry, not just those listed, so a value put in the wrong slot fails as
        // well. After the unclosed "[Colors:Button" line, for example, 1,2,3 may turn up neither
        // under Colors:Button nor under Colors:View, the group before it.
        for (std::size_t i = 0; i < want.size(); ++i)
            EXPECT_EQ(got[i].toStdString(), want[i].toStdString())
                << c.what << ": " << ui::kKdeEntries[i].group << " " << ui::kKdeEntries[i].key;
    }
}

}  // namespace
