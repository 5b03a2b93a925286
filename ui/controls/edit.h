// TEdit: a one-line edit box with a sunken edge and no inner margins, whose
// height follows its font.
#pragma once

#include <QLineEdit>

#include "ui/look/system_colors.h"

namespace ui {

class TEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TEdit(QWidget* parent);

    // Text in the font's colour on clWindow.
    void SetFont(const QFont& font, TColor color);

protected:
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;

private:
    void AutoSize();  // line height of the font + 8 thin borders
    void ApplyColors();  // the system colours' current values

    TColor text_color_ = TColor::clWindowText;
    bool applying_colors_ = false;
};

}  // namespace ui
