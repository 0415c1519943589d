// What the station tells about serial ports it cannot serve: run-log lines and the notice box.
#include "tarvic/serial/SerialPortFaults.h"

#include "tarvic/app/StationMessages.h"
#include "tarvic/res/TarvicResourceIds.h"

#include "nyraclient/startup/NyraRunLog.h"

#include "platform/core/Check.h"
#include "platform/ui/dialogs/MessageBoxDialog.h"

#include <algorithm>

namespace {

using OpenFault = platform::SerialPort::OpenFault;

// The run log's lines, for the ward's IT person.
constexpr char kLogNotOpened[] = "[ SERIAL PORT ] COM%u - %s cannot be opened: %s";
// Appended to the run-log line only when the cause is a known one and the system gave text, since
// an unknown cause already carries that text.
constexpr char kLogSystemText[] = " (%s)";
constexpr char kLogFramesWithoutConnect[] =
    "[ SERIAL PORT ] COM%u - %d frames in %d s, none of them the monitor's connect frame: "
    "no bed until the monitor announces itself again";

// The string of each cause.
struct CauseText
{
    OpenFault fault;
    UINT id;
};
// A fault missing from this table, such as Other, falls through to CauseOf's fallback string.
constexpr CauseText kCauses[] = {
    { OpenFault::NoDevice, tarvic::IDS_SERIAL_CAUSE_NO_DEVICE },
    { OpenFault::AccessDenied, tarvic::IDS_SERIAL_CAUSE_ACCESS_DENIED },
    { OpenFault::InUse, tarvic::IDS_SERIAL_CAUSE_IN_USE },
    { OpenFault::NotSerial, tarvic::IDS_SERIAL_CAUSE_NOT_SERIAL },
};

// Searches kCauses in order; with no match, the cause string is built from the system's own text.
CString CauseOf(const platform::SerialPort::OpenFailure& failure)
{
    for (const CauseText& cause : kCauses)
        if (cause.fault == failure.fault)
            return tarvic::LoadText(cause.id);
    return tarvic::FormatText(tarvic::IDS_SERIAL_CAUSE_OTHER, { failure.systemText.c_str() });
}

CString PortName(UINT port)
{
    CString name;
    name.Format("COM%u", port);
    return name;
}

} // namespace

SerialPortFaults::SerialPortFaults(std::function<HWND()> owner) : m_owner(std::move(owner)) {}

SerialPortFaults::~SerialPortFaults()
{
    if (m_pBox != nullptr && m_pBox->GetSafeHwnd() != nullptr)
        m_pBox->DestroyWindow();
}

CString SerialPortFaults::Text(UINT port, const platform::SerialPort::OpenFailure& failure)
{
    return tarvic::FormatText(tarvic::IDS_SERIAL_PORT_NOT_OPENED,
                              { PortName(port).GetString(), failure.device.c_str(), CauseOf(failure).GetString() });
}

void SerialPortFaults::Log(UINT port, const platform::SerialPort::OpenFailure& failure)
{
    const CString cause = CauseOf(failure);
    CString line;
    line.Format(kLogNotOpened, port, failure.device.c_str(), cause.GetString());
    // The system's own words help the IT person; an unknown cause carries them already.
    if (failure.fault != OpenFault::Other && !failure.systemText.empty()) {
        CString detail;
        detail.Format(kLogSystemText, failure.systemText.c_str());
        line += detail;
    }
    RunLog.Log("%s", line.GetString());
}

// Example: port 3 was told NoDevice on device A. It now fails NoDevice on device B while still
// queued in m_Waiting, so its entry becomes B and is logged again. If it was neither shown nor
// waiting, nothing new is told.
void SerialPortFaults::OpenFailed(UINT port, const platform::SerialPort::OpenFailure& failure)
{
    WARD_CHECK_UI_THREAD();
    // A failure carrying no fault counts as no failure and is ignored.
    if (failure.fault == OpenFault::None)
        return;
    const auto contains = [port](const std::vector<UINT>& ports) {
        return std::find(ports.begin(), ports.end(), port) != ports.end();
    };
    const bool shown = contains(ShownPorts());
    const auto told = m_Told.find(port);
    if (told != m_Told.end() && told->second.fault == failure.fault) {
        // Told already; a line still to be read names the device of now.
        if (told->second.device == failure.device || !(shown || contains(m_Waiting)))
            return;
    }
    // Stored before showing, because Show reads each port's line from m_Told.
    m_Told[port] = failure;
    Log(port, failure);
    // A port the open box names gets that box rebuilt with its new line. Any other port joins the
    // queue at most once.
    if (shown)
        ShowAgain(ShownPorts());
    else if (!contains(m_Waiting))
        m_Waiting.push_back(port);
    ShowWaiting();
}

// Forgetting the port here means its next failure is logged and shown again, even with the same
// cause.
void SerialPortFaults::Opened(UINT port)
{
    WARD_CHECK_UI_THREAD();
    m_Told.erase(port);
    std::erase(m_Waiting, port);
    std::vector<UINT> shown = ShownPorts();
    // If the removed port was the box's last one, ShowAgain gets an empty list and only closes the
    // box.
    if (std::erase(shown, port) > 0)
        ShowAgain(shown);
}

void SerialPortFaults::FramesWithoutConnect(UINT port, int frames, int seconds)
{
    // The set insert fails for a port already logged, so each port is logged once until Announced
    // erases it.
    if (frames <= 0 || !m_FramesLogged.insert(port).second)
        return;
    RunLog.Log(kLogFramesWithoutConnect, port, frames, seconds);
}

void SerialPortFaults::Announced(UINT port) { m_FramesLogged.erase(port); }

void SerialPortFaults::KeepOnly(const std::vector<UINT>& ports)
{
    const auto configured = [&](UINT port) { return std::find(ports.begin(), ports.end(), port) != ports.end(); };
    // Drops every record of an unconfigured port: told failures, frame logs, queued lines and
    // lines in the open box.
    std::erase_if(m_Told, [&](const auto& entry) { return !configured(entry.first); });
    std::erase_if(m_FramesLogged, [&](UINT port) { return !configured(port); });
    std::erase_if(m_Waiting, [&](UINT port) { return !configured(port); });
    std::vector<UINT> shown = ShownPorts();
    if (std::erase_if(shown, [&](UINT port) { return !configured(port); }) > 0)
        ShowAgain(shown);
}

HWND SerialPortFaults::GetBox() const { return m_pBox != nullptr ? m_pBox->GetSafeHwnd() : nullptr; }

std::vector<UINT>& SerialPortFaults::ShownPorts()
{
    // Once the user has answered the box, its window is gone and no port counts as shown any more.
    if (GetBox() == nullptr)
        m_Shown.clear();
    return m_Shown;
}

void SerialPortFaults::ShowWaiting()
{
    WARD_CHECK_UI_THREAD();
    // While a box is open, queued ports keep waiting for the next call.
    if (m_Waiting.empty() || GetBox() != nullptr)
        return;
    if (!Show(m_Waiting))
        return; // the lines wait for the next poll
    m_Waiting.clear();
    ++m_nBoxes;
}

// Takes the ports by value because callers pass ShownPorts(), the very vector that is cleared
// below.
void SerialPortFaults::ShowAgain(std::vector<UINT> ports)
{
    if (GetBox() != nullptr)
        m_pBox->DestroyWindow();
    m_Shown.clear();
    // If the box cannot be made, its ports go back to the front of the queue, so the next
    // ShowWaiting tries them first.
    if (!ports.empty() && !Show(ports))
        m_Waiting.insert(m_Waiting.begin(), ports.begin(), ports.end());
}

bool SerialPortFaults::Show(const std::vector<UINT>& ports)
{
    platform::msg::MessageBoxRequest request;
    request.owner = m_owner ? m_owner() : nullptr;
    request.caption = tarvic::LoadText(tarvic::IDS_STATION_CAPTION);
    for (UINT port : ports)
        request.text += Text(port, m_Told[port]) + "\n";
    request.text += "\n" + tarvic::LoadText(tarvic::IDS_SERIAL_PORT_CHECK);
    request.type = MB_OK | MB_ICONWARNING;
    // The answered box has destroyed its window; its object goes with the next one.
    auto box = std::make_unique<CMessageBoxDialog>(request);
    // On failure, the previous box object and m_Shown are left as they were.
    if (!box->CreateModeless(nullptr))
        return false;
    m_pBox = std::move(box);
    m_Shown = ports;
    m_pBox->ShowNotice({});
    return true;
}
