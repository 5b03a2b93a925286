// TForm: a top-level window of the program.
#pragma once

#include <QWidget>

namespace ui {

class TForm : public QWidget {
    Q_OBJECT
public:
    explicit TForm(QWidget* parent = nullptr);
};

}  // namespace ui
