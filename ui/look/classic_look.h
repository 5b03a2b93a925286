// The classic look of the program's windows: the classic style (Qt's
// "Windows" style, its edges scaled whole), the system colours of the
// application palette, and fonts by face name.
#pragma once

#include <QFont>
#include <QSize>
#include <QString>
#include <string_view>

#include "ui/layout/layout_data.h"

namespace ui {

// Installs the classic style for the application (once); the palette stays
// the application's, so the system colours are the user's colour scheme.
void ApplyClassicLook();

// The installed face that stands in for a face the layout names.
QString ReplacementFace(std::string_view face);

// A font of the layout: face kFontFace, |height| pixels of character height.
QFont MakeFont(int height, TFontStyle style);

// Text measurement as the layout rules use it: a one-line caption ("&" marks
// an accelerator, tabs expanded) is as wide as drawn and as high as the
// font's line; the height of "0" is that line height.
QSize CaptionExtent(const QFont& font, const QString& caption);
int TextHeight(const QFont& font);
inline constexpr int kCaptionFlags = Qt::TextSingleLine | Qt::TextShowMnemonic | Qt::TextExpandTabs;

// The height of a thin window border.
inline constexpr int kThinBorderHeight = 1;

}  // namespace ui
