// SerialPortFaults: what the station tells about the configured serial ports it cannot serve,
// so that the ward's IT person sees why a serial monitor gets no bed.
//
// A port whose device cannot be opened (missing, forbidden, in use, no serial port at all) is
// named with its device and the cause once in the run log and once in a box. The serial port
// manager tries the port every second; the same cause is told again only once the port has
// opened in between, another cause at once. A port on which whole frames arrive but never the
// monitor's connect frame is named once in the run log: such a monitor missed that the station
// went and came back, and becomes a bed only when it announces itself again. That is told again
// once a monitor on the port has announced itself.
//
// The box is a notice (CMessageBoxDialog::ShowNotice): the station stays in use and its beds
// keep painting while it is open, and it waits while a box the user must answer is open. One box
// at a time: ports that fail while it is open are told together in the next one, after it.
// User-interface thread only.
#pragma once

#include "platform/core/CString.h"
#include "platform/net/SerialPort.h"

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

class CMessageBoxDialog;

class SerialPortFaults
{
public:
    // `owner` gives the window the box belongs to (the station's main window).
    explicit SerialPortFaults(std::function<HWND()> owner);
    ~SerialPortFaults();
    SerialPortFaults(const SerialPortFaults&) = delete;
    SerialPortFaults& operator=(const SerialPortFaults&) = delete;

    // An attempt to open `port` failed; the caller leaves out a port a bed of this station holds.
    void OpenFailed(UINT port, const platform::SerialPort::OpenFailure& failure);
    // `port` opened: a later failure is told again.
    void Opened(UINT port);
    // A link on `port` saw `frames` whole frames in `seconds` but no connect frame.
    void FramesWithoutConnect(UINT port, int frames, int seconds);
    // The monitor on `port` announced itself.
    void Announced(UINT port);
    // Forgets what was told of ports no longer in `ports` (the configuration changed).
    void KeepOnly(const std::vector<UINT>& ports);
    // Shows the ports not told yet, unless a box is open.
    void ShowWaiting();

    // The open box, else null.
    HWND GetBox() const;
    // How many boxes were shown (tests).
    int BoxesShown() const { return m_nBoxes; }

    // One port's line of the box: the port, its device and the cause.
    static CString Text(UINT port, const platform::SerialPort::OpenFailure& failure);

private:
    std::function<HWND()> m_owner;
    // The cause told for each port, until the port opens.
    std::map<UINT, platform::SerialPort::OpenFault> m_Told;
    // Ports whose frames without a connect frame were logged, until a monitor announces itself.
    std::set<UINT> m_FramesLogged;
    // Lines of ports not shown yet.
    std::vector<CString> m_Waiting;
    std::unique_ptr<CMessageBoxDialog> m_pBox;
    int m_nBoxes { 0 };
};
