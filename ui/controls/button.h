// TButton: the platform's push button, caption in its own (bold) font and
// text colour.
#pragma once

#include <QPushButton>

#include "ui/look/system_colors.h"

namespace ui {

class TButton : public QPushButton {
    Q_OBJECT
public:
    explicit TButton(QWidget* parent);

    void SetFont(const QFont& font, TColor color);

protected:
    bool event(QEvent* event) override;

private:
    void ApplyColors();

    TColor text_color_ = TColor::clWindowText;
    bool applying_colors_ = false;
};

}  // namespace ui
