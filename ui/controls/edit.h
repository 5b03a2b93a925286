// TEdit: a one-line edit box with a sunken edge and no inner margins, whose
// height follows its font. A text the program sets shows from its start.
#pragma once

#include <QLineEdit>

#include "ui/controls/control.h"
#include "ui/controls/control_colors.h"

namespace ui {

class TEdit : public QLineEdit, public TControl {
    Q_OBJECT
public:
    explicit TEdit(QWidget* parent);

    void SetBounds(const QRect& bounds) override { setGeometry(bounds); }
    // Text in the font's colour on clWindow.
    void SetFont(const QFont& font, TColor color) override;

    // Replaces the text as the program sets it: shown from its first
    // character, the caret before it, however long the text is. (Typing
    // leaves the caret after what was typed, as ever.)
    void SetText(const QString& text);

protected:
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;
    // Ctrl+Left and Ctrl+Right (moving, selecting, deleting) step over the
    // words a screen reader reads (text_boundaries.h), so a number is one.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void AutoSize();  // line height of the font + 8 thin borders

    ControlColors colors_{*this, QPalette::Text, QPalette::Base};
};

}  // namespace ui
