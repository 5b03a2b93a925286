// TButton: the platform's push button, caption in its own (bold) font and
// text colour.
#pragma once

#include <QPushButton>

namespace ui {

class TButton : public QPushButton {
    Q_OBJECT
public:
    explicit TButton(QWidget* parent);

    void SetFont(const QFont& font, const QColor& color);
};

}  // namespace ui
