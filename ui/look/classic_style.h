// The classic style: Qt's "Windows" style with its edges drawn at every
// device pixel ratio as at a ratio of 1, magnified. Qt draws the lines of a
// sunken or raised edge one device pixel thin at a higher ratio while the
// room they stand in grows with it; here the window at ratio 2 is the window
// at ratio 1, twice as large. The magnification is the style's own, one
// device pixel at a time (each takes the unscaled pixel its centre lies in),
// so that a fractional ratio such as 1.5 draws the same on every Qt version.
#pragma once

#include <QProxyStyle>

namespace ui {

class ClassicStyle : public QProxyStyle {
    Q_OBJECT
public:
    ClassicStyle();

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override;
};

}  // namespace ui
