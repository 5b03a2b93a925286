// The program's icon resource MAINICON, compiled in as XPM data.
#include "app/MAINICON.xpm"
#include "ui/shell/main_icon.h"

namespace {
const ui::IconResource kMainIcon(MAINICON);
}  // namespace
