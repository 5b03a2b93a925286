#include "ui/form.h"

namespace ui {

TForm::TForm(QWidget* parent) : QWidget(parent) {}

}  // namespace ui
