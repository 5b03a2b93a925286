// Process start-up: the first of the five calls the program makes.
#pragma once

namespace ui {

// Opens /dev/null onto a closed standard descriptor
// (OpenClosedStandardDescriptors), reads the command line (ReadCommandLine:
// --help, --version and a bad command line end the process here), installs
// the last-resort failure handler, loads the decimal separator and creates
// the application object (::Application), which takes Qt's options from the
// command line. When Qt's platform cannot start, or starts without a screen,
// it writes one line to standard error saying what failed ("no display"
// where no display is reachable, "unknown platform" for a platform plugin
// that does not exist, the package to install where Wayland is wanted and
// Qt's Wayland plugin is missing, "no screen", else "the platform did not
// start") and ends with exit code 1.
void StartProcess(int argc, char** argv);

}  // namespace ui
