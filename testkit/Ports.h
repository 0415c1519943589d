// TCP ports for a program a test starts: ports of this machine that nobody listens on and that
// no other test takes while this one runs.
#pragma once

#include <chrono>

#include <sys/types.h>

namespace testkit {

// A port below the kernel's range for the own ends of outgoing connections, so no client's end
// and no listener the system chooses a port for takes it; reserved for this process's life by a
// lock file that other test processes see, and free (a bind to it succeeds) when handed out.
// 0 when none is left. A port picked by binding to port 0 and closed again is no such thing:
// under a parallel run another process's connection or listener may get the same number
// before the program it was meant for listens on it.
unsigned ReservedPort();

// Waits until a program of this machine listens on `port`, without connecting to it (a
// connection to the station's monitor port would hold a bed), by the script the run script uses
// (scripts/wait-listener), which reads the kernel's socket tables. True then; false when
// `limit` passed first or the process `pid` (when given) ended. The script keeps the whole
// limit: nothing here ends it sooner.
bool WaitForListener(unsigned port, std::chrono::seconds limit, pid_t pid = 0);

} // namespace testkit
