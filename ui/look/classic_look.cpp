#include "ui/look/classic_look.h"

#include <QApplication>
#include <QFontMetrics>

#include "ui/look/classic_style.h"

namespace ui {

namespace {

// "MS Sans Serif" is not on Linux. DejaVu Sans Condensed (fonts-dejavu-extra)
// is 13 px from line to line at the form's 11 px, the layout's text height, so
// a 96 dpi layout stays unscaled; it has all of the Cyrillic captions, and is
// narrow enough that the large bold caption stays inside the layout's extent.
constexpr const char* kReplacementFace = "DejaVu Sans Condensed";

}  // namespace

void ApplyClassicLook() {
    if (qobject_cast<ClassicStyle*>(QApplication::style()) == nullptr)
        QApplication::setStyle(new ClassicStyle);
}

QString ReplacementFace(std::string_view face) {
    if (face == kFontFace) return QString::fromLatin1(kReplacementFace);
    return QString::fromUtf8(face.data(), qsizetype(face.size()));
}

QFont MakeFont(int height, TFontStyle style) {
    QFont font(ReplacementFace(kFontFace));
    font.setPixelSize(height < 0 ? -height : height);
    font.setWeight(style == TFontStyle::fsBold ? QFont::Bold : QFont::Normal);
    return font;
}

QSize CaptionExtent(const QFont& font, const QString& caption) {
    const QFontMetrics metrics(font);
    return {metrics.size(kCaptionFlags, caption).width(), metrics.height()};
}

int TextHeight(const QFont& font) { return CaptionExtent(font, QStringLiteral("0")).height(); }

}  // namespace ui
