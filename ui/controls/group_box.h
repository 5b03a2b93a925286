// TGroupBox: a captioned etched frame. A window of its own, drawn here rather
// than by a native control; no children, not a tab stop, no focus mark.
#pragma once

#include <QString>
#include <QWidget>

#include "ui/controls/control.h"

namespace ui {

class TGroupBox : public QWidget, public TControl {
    Q_OBJECT
public:
    explicit TGroupBox(QWidget* parent);

    QString Caption() const { return caption_; }
    void SetCaption(const QString& caption);
    void SetBounds(const QRect& bounds) override { setGeometry(bounds); }
    // The caption's font and colour; without, the form's font in clWindowText.
    void SetFont(const QFont& font, TColor color) override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString caption_;
    TColor color_ = TColor::clWindowText;
};

}  // namespace ui
