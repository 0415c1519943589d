// CSerialPortManager: keeps a serial link open on every configured COM port ("Serial Name1" to
// "Serial Name8", a value above 0 naming a port), hands a link to the view once its monitor has
// sent the connect frame, and switches off links that never show one. What keeps a port from
// serving a monitor (a device that cannot be opened, a monitor that streams without announcing
// itself) is told through SerialPortFaults.
//
// A hidden child window of the view; everything runs on the user-interface thread. Each link's
// own serial thread reports to the link's window, not to this one. The manager owns the links
// it has not handed over and deletes them (joining their threads) when it drops them, so their
// ports can be opened again.
#pragma once

#include "tarvic/serial/SerialPortFaults.h"

#include "platform/msg/Wnd.h"

#include <set>
#include <vector>

class CTarvicIIView;
class CUSerialEx;

class CSerialPortManager : public CWnd
{
public:
    static constexpr UINT_PTR TIMER_SERIAL_POLL = 101;
    static constexpr UINT kPollPeriodMs = 1000;
    // A link without the monitor's connect frame this long after it was opened is closed.
    static constexpr DWORD kConnectFrameTimeOutMs = 15000;
    // Where a link not handed over reports: here, to nobody.
    static constexpr UINT WM_SERIAL_NOTIFY = 0x590;
    static constexpr int kMaxPorts = 8;

    // Creates the hidden child window of the view (control id 1).
    explicit CSerialPortManager(CTarvicIIView* pView);
    ~CSerialPortManager() override;
    CSerialPortManager(const CSerialPortManager&) = delete;
    CSerialPortManager& operator=(const CSerialPortManager&) = delete;

    static const platform::MessageMap* GetThisMessageMap();
    const platform::MessageMap* GetMessageMap() const override { return GetThisMessageMap(); }

    // Drops every link not handed over, reads the configured ports anew and polls them every
    // second (not at all while no port is configured).
    void Start();
    void OnTimer(UINT_PTR nIDEvent);
    LRESULT OnSerialNotify(WPARAM, LPARAM) { return 0; }

    const std::vector<UINT>& GetPorts() const { return m_Ports; }
    // The links not handed over yet.
    int GetLinkCount() const { return static_cast<int>(m_Links.size()); }
    // Of those, the links whose monitor has sent its connect frame (they wait for start-up).
    int GetAnnouncedLinkCount() const;
    const SerialPortFaults& GetFaults() const { return m_Faults; }
    // Attempts to open a port that failed, told or not (tests).
    int GetFailedOpenCount() const { return m_nFailedOpens; }
    // Whole frames without a connect frame that the link on `port` has seen (tests).
    int GetFramesWithoutConnect(UINT port) const;
    // Whether the link on `port` has its port open: its time for the connect frame runs (tests).
    bool IsLinkOpen(UINT port) const;

private:
    // The link not handed over yet on `port`; null when there is none.
    CUSerialEx* LinkOn(UINT port) const;
    void Poll();
    void OpenMissingPorts();
    // Switches the link's notification off and deletes it.
    void Release(CUSerialEx* pLink);
    // Tells why the link could not open its port, unless it did open, or a bed of the station
    // held the port when the link was made or holds it now (the poll tries every configured port,
    // the beds' ones too, and a bed may let its port go meanwhile).
    void TellOpenFailure(CUSerialEx* pLink);
    bool IsHeldByBed(UINT port);

    CTarvicIIView* m_pView;
    std::vector<UINT> m_Ports;
    std::vector<CUSerialEx*> m_Links;
    // The links made for a port that a bed of the station held then.
    std::set<const CUSerialEx*> m_BedPortLinks;
    SerialPortFaults m_Faults;
    int m_nFailedOpens { 0 };
};
