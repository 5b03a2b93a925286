// The factory that gives our controls (TForm, TGroupBox, TButton, TEdit and
// the notice of a box's changes, a form's scroll bars, a message box and its
// buttons) our own accessible interfaces, and the gate before the AT-SPI
// bridge (atspi_gate.h).
#pragma once

namespace ui {

// Our controls get our interfaces from then on (Qt keeps a factory once).
void InstallControlsAccessibility();

}  // namespace ui
