// SerialPortFaults: what the station tells about the configured serial ports it cannot serve,
// so that the ward's IT person sees why a serial monitor gets no bed.
//
// A port whose device cannot be opened (missing, forbidden, in use, no serial port at all) is
// named with its device and the cause once in the run log and once in a box. The serial port
// manager tries the port every second; the same cause is told again only once the port has
// opened in between, another cause at once. A box says what is so now: while it is open (or
// waits for its turn) a port's line follows the port, naming the device and the cause of the
// latest attempt (the ini file's device mapped anew, another cause, each also in the run log),
// and a port that opens leaves it; the box goes when none of its ports fails any more.
//
// A port on which whole frames arrive but never the monitor's connect frame is named once in the
// run log: such a monitor missed that the station went and came back, and becomes a bed only
// when it announces itself again. That is told again once a monitor on the port has announced
// itself.
//
// The box is a notice (CMessageBoxDialog::ShowNotice): the station stays in use and its beds
// keep painting while it is open, and it waits while a box the user must answer is open. One box
// at a time: other ports that fail while it is open are told together in the next one, after it.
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
    // `port` opened: it leaves the box, and a later failure is told again.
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
    // Logs the failure of `port` for the IT person.
    static void Log(UINT port, const platform::SerialPort::OpenFailure& failure);
    // The ports the open box names; none once it was answered.
    std::vector<UINT>& ShownPorts();
    // Makes the box of `ports` anew from their failures of now, in the place of the open one; it
    // goes when no port is left.
    void ShowAgain(std::vector<UINT> ports);
    // Makes and shows a box of `ports`; false when it could not be made.
    bool Show(const std::vector<UINT>& ports);

    std::function<HWND()> m_owner;
    // The failure of each port told (or waiting to be), until the port opens; the latest
    // attempt's device where its line is still to be read.
    std::map<UINT, platform::SerialPort::OpenFailure> m_Told;
    // Ports whose frames without a connect frame were logged, until a monitor announces itself.
    std::set<UINT> m_FramesLogged;
    // Ports not shown yet, and the ports of the open box.
    std::vector<UINT> m_Waiting;
    std::vector<UINT> m_Shown;
    std::unique_ptr<CMessageBoxDialog> m_pBox;
    int m_nBoxes { 0 };
};
