// How the central station ends. The run log's last line tells the ward's IT person which end it
// was: Exit Program answered Yes at the station (the toolbar's Exit or the window's close box),
// or a request nobody at the station made: SIGTERM (a shutdown, a logout, a service manager),
// SIGINT (Ctrl+C in its terminal), SIGHUP (the session that started it ended), the display gone
// (the desktop session ended under it). A crash's line comes from the crash handler
// (CrashDump.h). An end nobody at the station chose keeps the beds' admissions for the next
// start (AdmissionsAtEnd.h).
#pragma once

#include "platform/sys/TerminationRequest.h"

namespace tarvic {

enum class StationEnd
{
    None, // not ending (or ended by code: a test's teardown)
    Exit,
    Terminate,
    Interrupt,
    HangUp,
    DisplayLost,
};

// Notes how the station ends and gives the run log its end line. The first noted stands: a
// logout's SIGTERM is not made an Exit by the close that follows it. Runs on the user-interface
// thread.
void NoteStationEnd(StationEnd how);
StationEnd HowTheStationEnds();
// The end a termination request asks for.
StationEnd EndAskedBy(platform::TerminationCause cause);
// Whether the end is one that nobody at the station chose, so that what the station held (the
// beds' admissions) waits for the next start.
bool EndsUnchosen();
// Forgets the end noted (the station's exit, so that a next start in the same process begins
// anew).
void ForgetStationEnd();

} // namespace tarvic
