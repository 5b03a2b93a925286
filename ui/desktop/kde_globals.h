// KDE's kdeglobals text, as KDE writes it and Qt's KDE theme reads it:
// "[Group]" lines, then "Key=Value" lines, a colour as "R,G,B" (an alpha part
// may follow). The text is outside input: a line or value of another form is
// passed over.
#pragma once

#include <QByteArray>
#include <QColor>
#include <QPalette>
#include <array>
#include <optional>

namespace ui {

// kdeglobals groups and keys, and the palette role each one sets.
struct KdeEntry {
    const char* group;
    const char* key;
    QPalette::ColorRole role;
};
inline constexpr std::array<KdeEntry, 10> kKdeEntries = {{
    {"Colors:Window", "BackgroundNormal", QPalette::Window},
    {"Colors:Window", "ForegroundNormal", QPalette::WindowText},
    {"Colors:Button", "BackgroundNormal", QPalette::Button},
    {"Colors:Button", "ForegroundNormal", QPalette::ButtonText},
    {"Colors:View", "BackgroundNormal", QPalette::Base},
    {"Colors:View", "ForegroundNormal", QPalette::Text},
    {"Colors:View", "BackgroundAlternate", QPalette::AlternateBase},
    {"Colors:Selection", "BackgroundNormal", QPalette::Highlight},
    {"Colors:Selection", "ForegroundNormal", QPalette::HighlightedText},
    {"Colors:Tooltip", "BackgroundNormal", QPalette::ToolTipBase},
}};

// The values of one file for the keys of kKdeEntries, in their order (empty
// where the file has none); the last one in the file wins.
using KdeValues = std::array<QByteArray, kKdeEntries.size()>;
KdeValues ParseKdeGlobals(const QByteArray& text);

// A value as a colour: three integers 0..255, blanks around each allowed.
std::optional<QColor> KdeColor(const QByteArray& value);

}  // namespace ui
