// The calculator window.
#pragma once

#include "ui/form.h"

class TForm1 : public ui::TForm {
    Q_OBJECT
public:
    TForm1();
};
