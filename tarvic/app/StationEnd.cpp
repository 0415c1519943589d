// How the central station ends, and the run log's end line for it.
#include "tarvic/app/StationEnd.h"

#include "nyraclient/startup/NyraClientStartup.h"

#include "platform/core/Check.h"

namespace tarvic {

namespace {

// Pairs an end with the run log line it leaves; kEndLines holds one pair for each end except None.
struct EndLine
{
    StationEnd how;
    const char* line;
};

// The run log's last line, for each end (a crash's is the crash handler's, CrashDump.cpp).
constexpr EndLine kEndLines[] = {
    {StationEnd::Exit, "[ END ] Exit Program answered Yes at the station"},
    {StationEnd::Terminate, "[ END ] Ended by SIGTERM (a shutdown, a logout or a service manager)"},
    {StationEnd::Interrupt, "[ END ] Ended by SIGINT (Ctrl+C in the terminal that started it)"},
    {StationEnd::HangUp, "[ END ] Ended by SIGHUP (the session that started it ended: a logout)"},
    {StationEnd::DisplayLost, "[ END ] Ended as the display went away (the desktop session ended: a logout)"},
};

// The end noted for this process. It is None until NoteStationEnd accepts an end, and None again
// after ForgetStationEnd.
StationEnd s_how = StationEnd::None;

} // namespace

void NoteStationEnd(StationEnd how)
{
    WARD_CHECK_UI_THREAD();
    // A later call keeps the first end, and None is never stored, so it cannot wipe a noted end;
    // only ForgetStationEnd does that.
    if (s_how != StationEnd::None || how == StationEnd::None)
        return;
    s_how = how;
    // Each of the five ends other than None has an entry, so every stored end gives the log its
    // line.
    for (const EndLine& end : kEndLines)
        if (end.how == how)
            nyraclient::SetEndLine(end.line);
}

StationEnd HowTheStationEnds() { return s_how; }

StationEnd EndAskedBy(platform::TerminationCause cause)
{
    switch (cause) {
    case platform::TerminationCause::Interrupt: return StationEnd::Interrupt;
    case platform::TerminationCause::HangUp: return StationEnd::HangUp;
    case platform::TerminationCause::DisplayLost: return StationEnd::DisplayLost;
    // Terminate leaves the switch for the return below, which also answers for any cause value not
    // listed here.
    case platform::TerminationCause::Terminate: break;
    }
    return StationEnd::Terminate;
}

bool EndsUnchosen() { return s_how != StationEnd::None && s_how != StationEnd::Exit; }

void ForgetStationEnd() { s_how = StationEnd::None; }

} // namespace tarvic
