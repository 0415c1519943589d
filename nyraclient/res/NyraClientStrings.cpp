// The client library's English string table. Texts stand exactly as the system shows them.
#include "nyraclient/res/NyraClientStrings.h"

namespace nyraclient {
namespace {

constexpr platform::StringEntry kStrings[] = {
    // ---- parameter names ----------------------------------------------------------------
    // ---- client manager, alarm and bed-window texts ----------------------------------------
    { IDS_NO_MORE_CLIENT, "No more client available!!" },
    { IDS_NETWORK_ALARM, "Network Connection is broken!!!" },
    { IDS_FAIL_CREATE_COMPONENT, "Fail to create Tarvic II component." },
    // These two hold "\n" as two characters each, as the system's texts always have; the string
    // table gives them out with real line breaks.
    { IDS_CLIENT_WILL_DISCONNECT, R"(Client will be disconnected. \n\nDo you want to disconnect client?)" },
    { IDS_CLIENT_CANT_DISCONNECT, R"(Client can't be disconnected. \n\nPlease disconnect the device first and proceed.)" },
    { IDS_DEMO_NAME, "DEMO" },
    { IDS_REPORT_SPEED, "Trend Speed" },
    { IDS_SAVE_WAVEFORM, "Do you want to save current waveform?" },
    // ---- broker client --------------------------------------------------------------------
    { IDS_CONNECTED_AS_LAN_ERROR, "ConnectedAsLan Error.." },
    { IDS_CONNECTED_AS_SERIAL_ERROR, "ConnectedAsSerial Error.." },
    // ---- alarm sound ----------------------------------------------------------------------
    { IDS_CANT_PLAY_ALARM_SOUND, "Can't play alarm sound" },
    // ---- identity conflicts of an admitted bed: "%1" ... are filled in by the box ----------
    { IDS_CONFLICT_OTHER_PATIENT, "The monitor of bed %1 announces the patient %2, but %3 is admitted to this bed." },
    { IDS_CONFLICT_OTHER_MONITOR, "The monitor of the bed where %1 is admitted now sends the number %2; the bed had the number %3. The screen shows her bed as bed %2 now." },
    { IDS_CONFLICT_ANNOUNCES, "It announces the patient %1." },
    { IDS_CONFLICT_KEPT, "The bed keeps %1: everything this monitor sends is shown and recorded under her name." },
    { IDS_CONFLICT_SENT_AGAIN, "The monitor has been sent her details again." },
    { IDS_CONFLICT_WHAT_TO_DO, "If the monitor now belongs to another mother, discharge %1 from this bed, then admit the new mother." },
    { IDS_CONFLICT_NO_PATIENT, "(none entered)" },
    { IDS_CONFLICT_OTHER_MONITOR_UNLABELLED, "The monitor of the bed where %1 is admitted now sends the number %2, which is no bed number; the bed had the number %3. The screen shows her bed with \"-\" for its number now." },
    { IDS_CONFLICT_NUMBER_TAKEN, "Bed %1, where %2 is admitted, already has this number: two beds now show the number %1, both marked in red." },
    { IDS_CONFLICT_NUMBER_TAKEN_NO_PATIENT, "Bed %1, with no patient admitted, already has this number: two beds now show the number %1, both marked in red." },
    { IDS_CONFLICT_SET_NUMBER, "Set this monitor's number right at the monitor, back to %1 or to a number no other bed has: two beds must not share a number." },
    { IDS_CONFLICT_CHECK_NUMBER, "If the number was not changed on purpose, set this monitor's number back to %1 at the monitor." },
};

} // namespace

std::span<const platform::StringEntry> StringTable() { return kStrings; }
} // namespace nyraclient
