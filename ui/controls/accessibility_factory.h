// The factory that gives our controls (TForm, TGroupBox, TButton, TEdit and
// the notice of a box's changes) our own accessible interfaces.
#pragma once

namespace ui {

// Our controls get our interfaces from then on (Qt keeps a factory once).
void InstallControlsAccessibility();

}  // namespace ui
