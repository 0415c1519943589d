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
    { IDS_CONFLICT_OTHER_MONITOR, "A monitor with the number %1 is sending from the address of bed %2, where %3 is admitted." },
    { IDS_CONFLICT_ANNOUNCES, "It announces the patient %1." },
    { IDS_CONFLICT_KEPT, "The bed keeps %1: everything this monitor sends is shown and recorded under her name." },
    { IDS_CONFLICT_SENT_AGAIN, "The monitor has been sent her details again." },
    { IDS_CONFLICT_WHAT_TO_DO, "If the monitor now belongs to another mother, discharge %1 from this bed, then admit the new mother." },
    { IDS_CONFLICT_NO_PATIENT, "(none entered)" },
};

} // namespace

std::span<const platform::StringEntry> StringTable() { return kStrings; }
} // namespace nyraclient
