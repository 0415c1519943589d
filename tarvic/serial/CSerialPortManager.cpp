// The serial port manager's poll.
#include "tarvic/serial/CSerialPortManager.h"

#include "tarvic/app/CTarvicIIApp.h"
#include "tarvic/app/StationGlobals.h"
#include "tarvic/view/CTarvicIIView.h"

#include "nyraclient/client/NyraClientInfo.h"
#include "nyraclient/link/CSerialThread.h"
#include "nyraclient/link/CUSerialEx.h"
#include "platform/core/Check.h"

#include <algorithm>
#include <new>

namespace {

constexpr UINT kManagerId = 1;
// The line always runs at 115,200 baud 8N1; these are what the link is asked for.
constexpr UINT kBaudRate = 115200;
constexpr BYTE kDataBits = 8;
constexpr BYTE kNoParity = 0;
constexpr BYTE kOneStopBit = 0;

} // namespace

// Routes WM_TIMER to OnTimer and the links' WM_SERIAL_NOTIFY to OnSerialNotify; any other message
// goes on to CWnd's map.
const platform::MessageMap* CSerialPortManager::GetThisMessageMap()
{
    using namespace platform::msgmap;
    static constexpr platform::MessageMapEntry kEntries[] = {
        Message<WM_TIMER, &CSerialPortManager::OnTimer>(),
        Message<WM_SERIAL_NOTIFY, &CSerialPortManager::OnSerialNotify>(),
    };
    static constexpr platform::MessageMap kMap{&CWnd::GetThisMessageMap, kEntries};
    return &kMap;
}

// The lambda given to m_Faults looks up the top-level window's handle each time it is called, not
// once here. It yields null when there is no view or when the view has no top-level parent.
CSerialPortManager::CSerialPortManager(CTarvicIIView* pView)
    : m_pView(pView), m_Faults([pView] {
          CWnd* main = pView != nullptr ? pView->GetTopLevelParent() : nullptr;
          return main != nullptr ? main->GetSafeHwnd() : nullptr;
      })
{
    // Creates a zero-sized child of the view without WS_VISIBLE. The links are made with this
    // window as their target, and SetTimer in Start needs the window to exist.
    CreateEx(0, nullptr, "", WS_CHILD, CRect(0, 0, 0, 0), pView, kManagerId);
}

// The timer is killed before the links go. Release then detaches each link from this window before
// deleting it, and the window itself is destroyed last.
CSerialPortManager::~CSerialPortManager()
{
    if (GetSafeHwnd() != nullptr)
        KillTimer(TIMER_SERIAL_POLL);
    m_Ports.clear();
    for (CUSerialEx* link : m_Links)
        Release(link);
    m_Links.clear();
    if (GetSafeHwnd() != nullptr)
        DestroyWindow();
}

// The caller takes pLink out of m_Links. This method drops it from m_BedPortLinks and stops its
// notices before deleting it, so the set never holds a freed pointer.
void CSerialPortManager::Release(CUSerialEx* pLink)
{
    WARD_CHECK_UI_THREAD();
    m_BedPortLinks.erase(pLink);
    pLink->SetNotify(nullptr, WM_SERIAL_NOTIFY);
    delete pLink;
}

// Only ports above zero count, up to kMaxPorts: a configured list of 3, 0, 5 gives m_Ports of 3
// and 5. No port is opened here; the next poll opens them through OpenMissingPorts.
void CSerialPortManager::Start()
{
    WARD_CHECK_UI_THREAD();
    // Every link goes, open or not: a link left behind would keep its port and its thread.
    for (CUSerialEx* link : m_Links)
        Release(link);
    m_Links.clear();
    m_Ports.clear();
    for (int port : g_Config.SerialName)
        if (port > 0 && static_cast<int>(m_Ports.size()) < kMaxPorts)
            m_Ports.push_back(static_cast<UINT>(port));
    m_Faults.KeepOnly(m_Ports);
    // Without a configured port there is nothing to poll: the station does not wake for it.
    if (m_Ports.empty())
        KillTimer(TIMER_SERIAL_POLL);
    else
        SetTimer(TIMER_SERIAL_POLL, kPollPeriodMs);
}

// An announced link stays in m_Links until a poll after start-up hands it over. This count
// therefore covers the monitors that have announced but are not yet handed to the view.
int CSerialPortManager::GetAnnouncedLinkCount() const
{
    return static_cast<int>(
        std::count_if(m_Links.begin(), m_Links.end(), [](CUSerialEx* l) { return l->IsCentralConnected() != 0; }));
}

CUSerialEx* CSerialPortManager::LinkOn(UINT port) const
{
    const auto found =
        std::find_if(m_Links.begin(), m_Links.end(), [port](CUSerialEx* link) { return link->GetPort() == port; });
    return found != m_Links.end() ? *found : nullptr;
}

int CSerialPortManager::GetFramesWithoutConnect(UINT port) const
{
    const CUSerialEx* link = LinkOn(port);
    return link != nullptr ? link->GetFramesWithoutConnect() : 0;
}

bool CSerialPortManager::IsLinkOpen(UINT port) const
{
    const CUSerialEx* link = LinkOn(port);
    return link != nullptr && link->GetStatus() == CSerialThread::STATUS_CONNECTED;
}

void CSerialPortManager::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == TIMER_SERIAL_POLL)
        Poll();
    Default();
}

// Walks from the end so that erasing entry i shifts no link that is not yet visited. An idle link
// is erased, reported and deleted here. OpenMissingPorts later in the same poll then opens its
// port anew, because LinkOn no longer finds a link for it.
void CSerialPortManager::Poll()
{
    WARD_CHECK_UI_THREAD();
    std::vector<CUSerialEx*> announced;
    for (int i = static_cast<int>(m_Links.size()) - 1; i >= 0; --i) {
        CUSerialEx* link = m_Links[size_t(i)];
        switch (link->GetStatus()) {
        case CSerialThread::STATUS_CONNECTED:
            m_Faults.Opened(link->GetPort());
            if (link->IsCentralConnected()) {
                // A monitor that announced itself during start-up waits until the station is up.
                if (!tarvic::IsStartUpComplete())
                    break;
                m_Links.erase(m_Links.begin() + i);
                m_BedPortLinks.erase(link);
                announced.push_back(link);
            } else if (link->IsOverTime(kConnectFrameTimeOutMs)) {
                m_Faults.FramesWithoutConnect(link->GetPort(), link->GetFramesWithoutConnect(),
                                              int(kConnectFrameTimeOutMs / 1000));
                // Closing turns the link idle; the next poll deletes it and opens the port anew.
                link->Disconnect();
            }
            break;
        case CSerialThread::STATUS_IDLE:
            m_Links.erase(m_Links.begin() + i);
            TellOpenFailure(link);
            Release(link);
            break;
        default:
            break; // opening or closing
        }
    }
    // Handed over after the walk: a refused monitor's box runs a loop in which polls go on.
    for (CUSerialEx* link : announced) {
        m_Faults.Announced(link->GetPort());
        m_pView->OnSerialClientConnected(link);
    }
    OpenMissingPorts();
    m_Faults.ShowWaiting();
}

// Every failed open counts in m_nFailedOpens. An InUse failure is still not shown when a bed holds
// the port now, or held it when the link was opened, as m_BedPortLinks records.
void CSerialPortManager::TellOpenFailure(CUSerialEx* pLink)
{
    const platform::SerialPort::OpenFailure failure = pLink->GetOpenFailure();
    if (failure.fault == platform::SerialPort::OpenFault::None)
        return; // it was open, and closed since
    ++m_nFailedOpens;
    if (failure.fault == platform::SerialPort::OpenFault::InUse &&
        (m_BedPortLinks.contains(pLink) || IsHeldByBed(pLink->GetPort())))
        return;
    m_Faults.OpenFailed(pLink->GetPort(), failure);
}

// A port counts as held when some bed has a serial object on this port number; null beds are
// skipped.
bool CSerialPortManager::IsHeldByBed(UINT port)
{
    NyraClientManager& beds = m_pView->GetClientManager();
    for (int i = 0; i < beds.GetClientCount(); ++i) {
        NyraClientInfo* bed = beds.GetClient(i);
        if (bed != nullptr && bed->GetSerial() != nullptr && bed->GetComPort() == port)
            return true;
    }
    return false;
}

// Makes at most one link per configured port. A failed allocation or a failed Connect leaves the
// port without a link, so the next poll tries it again.
void CSerialPortManager::OpenMissingPorts()
{
    for (UINT port : m_Ports) {
        if (LinkOn(port) != nullptr)
            continue;
        auto* link = new (std::nothrow) CUSerialEx(this);
        if (link == nullptr)
            continue;
        link->ClearRx();
        if (!link->Connect(port, kBaudRate, kDataBits, kNoParity, kOneStopBit)) {
            delete link;
            continue;
        }
        m_Links.push_back(link);
        if (IsHeldByBed(port))
            m_BedPortLinks.insert(link);
    }
}
