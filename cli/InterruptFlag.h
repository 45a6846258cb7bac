#pragma once
// Ctrl-C (SIGINT) and SIGTERM during a run act like the window's Stop button:
// the handler only raises a flag; the terminal front end turns it into
// abortRequested between two records, or between two tries of a record the
// register does not answer. The handler is installed for one
// signal only, so a second Ctrl-C ends the program at once, the way out
// when the line hangs.

namespace ks {

// Installs the handlers; `announce` prints one line to stderr when the first
// signal comes, so that the user knows the run will stop after this record.
void installInterruptHandlers(bool announce);

// True once SIGINT or SIGTERM has come.
bool interruptRequested();

// For tests: lowers the flag and reinstalls the handlers.
void resetInterrupt();

}  // namespace ks
