// Termination requests: a program that must shut down in order (close its recordings, write its
// rows) takes SIGTERM, SIGINT and SIGHUP as a request instead of dying at once, and so the loss
// of its display (the desktop session ended under it, platform/msg/DisplayConnection.h). A
// desktop logout sends SIGTERM and SIGHUP together and takes the display away: without the
// request, SIGHUP alone would end the program before SIGTERM's orderly end had begun.
//
// The signal handler only writes one byte to a pipe (async-signal-safe); the pipe is watched by
// the message queue of the thread that set the handler, so the handler runs there, the next time
// that thread pumps messages, with every lock and object in a normal state.
#pragma once

#include <functional>

namespace platform {

// What asked the program to end.
enum class TerminationCause
{
    Terminate,   // SIGTERM: the system (a shutdown, a logout, a service manager, kill)
    Interrupt,   // SIGINT: Ctrl+C in the terminal that started the program
    HangUp,      // SIGHUP: the session or terminal that started it ended
    DisplayLost, // the display went away (the desktop session ended)
};

// From now on SIGTERM, SIGINT, SIGHUP and the display's loss call `handler` on the calling
// thread with what asked first (once per batch of requests that arrive while none is waiting).
// Setting another handler replaces the first; null puts the signals' previous dispositions back.
// False when the pipe cannot be made.
bool SetTerminationHandler(std::function<void(TerminationCause)> handler);

} // namespace platform
