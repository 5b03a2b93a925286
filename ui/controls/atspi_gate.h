// A gate in front of Qt's AT-SPI bridge on the accessibility bus. The bridge
// answers a box's range extents one character at a time up to any offset
// asked (a frozen window for a long text, a hang for 0..2^31-1) and answers
// every EditableText call "done", whatever was done. For our edit boxes
// (edit_accessible.h) the gate answers those calls from the box's own
// interface; every other call goes on to the bridge.
#pragma once

namespace ui {

// Puts the gate in front of the bridge once the bridge has registered on the
// accessibility bus, and again whenever accessibility turns on.
void GuardAccessibilityBridge();

}  // namespace ui
