// What a screen reader reads of the application object: Qt's interface for
// it, but the description, which Qt fills with the executable's path (a
// detail of the installation, read out before the window), is empty.
#pragma once

namespace ui {

// Also installs the controls' interfaces (Qt keeps a factory once).
void InstallAccessibility();

}  // namespace ui
