// The program's icon resource MAINICON, compiled in as XPM data.
#include "app/MAINICON.xpm"
#include "ui/main_icon.h"

namespace {
const ui::TIconResource kMainIcon(MAINICON);
}  // namespace
