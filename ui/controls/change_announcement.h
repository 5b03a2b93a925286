// A screen reader reads the control that has the focus, and of the others
// only what it is told. When the program changes a box's text while the
// focus is elsewhere in the window (the result, after a button press), the
// change is told through the focused control: its accessible description
// becomes "<box's name> <text>" for the moment of one description-changed
// event, which Orca speaks for the control it is on, and is then put back.
#pragma once

class QLineEdit;

namespace ui {

// From now on, the box's changes made away from the focus are told.
void AnnounceChangesOf(QLineEdit& box);

}  // namespace ui
