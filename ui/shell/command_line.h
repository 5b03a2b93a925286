// The program's command line, read before the application object exists, so
// that --help, --version and a mistyped option need no display.
#pragma once

namespace ui {

// Exit code after a command line the program does not take.
inline constexpr int kBadCommandLineExitCode = 2;
// Exit code when --help or --version cannot write to standard output.
inline constexpr int kWriteFailureExitCode = 1;

// Reads argv[1..] as every Qt program does: Qt's own options (-platform,
// -display, -style, ...) are left for the application object, the rest go
// through QCommandLineParser.
// -h, --help:    the usage on standard output, then exit code 0.
// -v, --version: "simplecalc <version>" on standard output, then exit code 0.
//   Where standard output does not take it all: "simplecalc: write error:
//   <reason>" on standard error, then kWriteFailureExitCode.
// An unknown option, a Qt option without its value or any other argument:
//   one line naming it and one pointing at --help on standard error, then
//   kBadCommandLineExitCode.
// Returns only when the program is to start.
void ReadCommandLine(int argc, char** argv);

}  // namespace ui
