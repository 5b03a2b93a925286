// Standard input, output and error, open whatever the parent left.
#pragma once

namespace ui {

// Opens /dev/null onto each of descriptors 0, 1 and 2 that is closed, as
// init systems and the core utilities do. A process started with them
// closed would otherwise get its first files and sockets there: the X
// connection on descriptor 2 takes every warning written to standard error
// into the X protocol stream, and the program waits for ever for a reply.
// Call first thing in main, before anything opens a file. Where /dev/null
// cannot be opened the process ends with exit code 1: nothing could be
// written safely.
void OpenClosedStandardDescriptors();

}  // namespace ui
