// TLabel: a caption drawn on its form's client surface, beneath every
// windowed control. It has no window: the surface paints it.
#pragma once

#include <QColor>
#include <QFont>
#include <QObject>
#include <QRect>
#include <QString>

#include "ui/controls/control.h"
#include "ui/look/system_colors.h"

class QPainter;
class QWidget;

namespace ui {

class TLabel : public QObject, public TControl {
    Q_OBJECT
public:
    explicit TLabel(QWidget* surface);

    QString Caption() const { return caption_; }
    void SetCaption(const QString& caption);
    QFont Font() const { return font_; }
    void SetFont(const QFont& font, TColor color) override;
    QRect BoundsRect() const { return bounds_; }
    void SetBounds(const QRect& bounds) override;

    // Fills the rectangle in the surface's colour, then draws the caption.
    void Paint(QPainter& painter, const QColor& background) const;

private:
    void AutoSize();  // one line of the caption in the font; the left edge stays
    void Invalidate(const QRect& area) const;

    QWidget* surface_;
    QString caption_;
    QFont font_;
    TColor color_ = TColor::clWindowText;
    QRect bounds_;
};

}  // namespace ui
