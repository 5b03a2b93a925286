// The factory that gives our controls (TForm, TGroupBox, TButton, TEdit and
// the notice of a box's changes) our own accessible interfaces.
#pragma once

namespace ui {

// Our controls get our interfaces from then on (Qt keeps a factory once),
// and a box's focus is told before its caret moves (focus_first.h).
void InstallControlsAccessibility();

}  // namespace ui
