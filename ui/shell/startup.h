// Process start-up: the first of the five calls the program makes.
#pragma once

namespace ui {

// Reads the command line (ReadCommandLine: --help, --version and a bad
// command line end the process here), installs the last-resort failure
// handler, loads the decimal separator and creates the application object
// (::Application), which takes Qt's options from the command line. Without a
// reachable display it writes one line naming the cause to standard error and
// ends with exit code 1.
void StartProcess(int argc, char** argv);

}  // namespace ui
