// How failures reach the user: the failure box for one that escaped an event
// handler, and the last-resort report for one outside the event loop. Nothing
// here knows the application object: it hands in the caption, and it ends
// the program after the last-resort report (ReportFatalFailure).
#pragma once

#include <QString>
#include <cstdint>
#include <string>
#include <string_view>

namespace ui {

// All of this runs only once something has failed: it is kept with the
// code the start never runs ([[gnu::cold]]), off the pages a start maps.

// What a caught exception says about itself.
struct Failure {
    std::string class_name;  // calc::Exception::ClassName(), else the C++ type
    std::string message;     // UTF-8: Message() or what()
};

// Call only inside a catch block (or with an exception in flight).
[[gnu::cold]] Failure DescribeCurrentException();

// The failure box's text: a message whose last byte, read as unsigned, is
// above "." gets a "." appended.
[[gnu::cold]] std::string FailureBoxText(std::string message);

// The failure box: ends a mouse grab, then shows the text modally over the
// active window with `caption` (the title as a caption shows it), a stop icon
// and one OK button; afterwards that window is active again with its focus
// where it was.
[[gnu::cold]] void ReportFailure(const Failure& failure, const QString& caption);

// The address given to ReportFatalFailure: the return address of this call,
// i.e. the instruction right after the call in the code that caught the
// failure. The report shows it relative to the start of the executable.
std::uintptr_t CodeAddress();

// "Exception <class> in module <module> at <address>." and the message with
// a "." added unless it is empty or already ends in one; at most
// kMaxFatalTextLength bytes, never cut inside a UTF-8 character.
inline constexpr std::size_t kMaxFatalTextLength = 1024;
[[gnu::cold]] std::string FatalFailureText(const Failure& failure, std::string_view module,
                                           std::uint32_t address);

// The executable's file name and `address` as an offset from where the
// executable is loaded (8 hex digits).
[[gnu::cold]] std::uint32_t OffsetInExecutable(std::uintptr_t address);

// The last-resort report's text (FatalFailureText for the running
// executable) on standard error and, with `show_box`, in a modal box
// captioned "Application Error". The application's ReportFatalFailure then
// ends the program.
[[gnu::cold]] void ShowFatalFailure(const Failure& failure, std::uintptr_t address, bool show_box);

}  // namespace ui
