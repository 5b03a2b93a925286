// Process start-up: the first of the five calls the program makes.
#pragma once

namespace ui {

// Installs the last-resort failure handler, loads the decimal separator and
// creates the application object (::Application). Without a reachable display
// it writes one line naming the cause to standard error and ends with exit
// code 1.
void StartProcess();

}  // namespace ui
