// TButton: the platform's push button, caption in its own (bold) font and
// text colour.
#pragma once

#include <QPushButton>

#include "ui/controls/control.h"
#include "ui/controls/control_colors.h"

namespace ui {

class TButton : public QPushButton, public TControl {
    Q_OBJECT
public:
    explicit TButton(QWidget* parent);

    void SetCaption(const QString& caption) { setText(caption); }
    void SetBounds(const QRect& bounds) override { setGeometry(bounds); }
    void SetFont(const QFont& font, TColor color) override;

protected:
    bool event(QEvent* event) override;

private:
    ControlColors colors_{*this, QPalette::ButtonText};
};

}  // namespace ui
