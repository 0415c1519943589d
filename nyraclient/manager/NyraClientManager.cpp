// NyraClientManager: accepting, re-attaching and removing beds, finding them, the grid's tile
// ids and the notifications to the station's window.
#include "nyraclient/manager/NyraClientManager.h"

#include "nyraclient/client/DeferredDelete.h"
#include "nyraclient/client/NyraClientInfo.h"
#include "nyraclient/client/NyraClientSock.h"
#include "nyraclient/link/CUSerialEx.h"
#include "nyraclient/res/NyraClientStrings.h"
#include "nyraclient/startup/NyraRunLog.h"

#include "platform/core/Check.h"
#include "platform/msg/MessageBoxService.h"

#include <algorithm>
#include <new>

using namespace nyraclient::runlog;

namespace {

// A text of the library's string table.
CString LoadText(UINT id)
{
    CString text;
    text.LoadString(id);
    return text;
}

} // namespace

// ==== life =======================================================================================

NyraClientManager::NyraClientManager(CWnd* pParent) : m_pParent(pParent)
{
    // ClearAll initialises the pool the same way, so keys start over after a clear.
    m_KeyPool.Init(kKeyCount);
    m_Layout.SetOwner(this);
}

NyraClientManager::~NyraClientManager()
{
    // The sound thread asks the clients whether to play: it ends before they go. Its pause
    // watches the stop flag, so this wait is short.
    {
        // Only the stop is made while holding the wake lock. The wait for the thread's end comes
        // after the lock is let go.
        std::lock_guard lock(m_SoundWakeLock);
        m_SoundThread.StopWithoutWaiting();
    }
    m_SoundThread.WaitForEnd();
    ClearAll();
    // A thread let go by StopAlarm holds the sound lock for the rest of its life: passing
    // through it waits for that thread's end too.
    m_SoundLock.Lock();
    m_SoundLock.Unlock();
}

void NyraClientManager::SetConfig(NyraConfig config, BOOL bKeepRecordLimit)
{
    WARD_CHECK_UI_THREAD();
    m_Config = config;
    // Collected first because Disconnected erases from m_Clients, which would break this loop.
    std::vector<CUSerialEx*> unconfigured;
    for (NyraClientInfo* client : m_Clients) {
        if (client == nullptr || client->m_pSerial == nullptr)
            continue;
        const auto& ports = m_Config.SerialName;
        // Example: with SerialName {3, 4}, a bed on port 5 is disconnected. Network beds have no
        // m_pSerial and are skipped above.
        if (std::find(ports.begin(), ports.end(), int(client->m_nComPort)) == ports.end())
            unconfigured.push_back(client->m_pSerial);
    }
    for (CUSerialEx* link : unconfigured)
        Disconnected(link);
    if (!m_Clients.empty())
        Sort(TRUE);
    // The new configuration reaches each remaining bed under the client lock, the lock GetClient
    // and the sound thread's checks take.
    m_ClientLock.Lock();
    for (NyraClientInfo* client : m_Clients) {
        if (client == nullptr)
            continue;
        client->SetConfig(m_Config, bKeepRecordLimit);
        client->RedrawControl();
    }
    m_ClientLock.Unlock();
}

// ==== accepting ==================================================================================

int NyraClientManager::CountBeds() const
{
    WARD_CHECK_UI_THREAD();
    // Null entries are not beds and are not counted.
    return static_cast<int>(std::count_if(m_Clients.begin(), m_Clients.end(), [](auto* c) { return c != nullptr; }));
}

// Beds listed by another station: the limit counts the beds present, not empty places.
int NyraClientManager::ListedBedLimit() const
{
    WARD_CHECK_UI_THREAD();
    // With fixed device positions the limit is kMaxListedBedsFixed, otherwise kMaxBeds.
    return m_Config.DevicePositionFix ? kMaxListedBedsFixed : kMaxBeds;
}

int NyraClientManager::CreateClient(NyraClientInfo*& client)
{
    WARD_CHECK_UI_THREAD();
    // Results: 0 with a client, -2 when allocation fails, -1 when its window does not exist.
    // Callers return a nonzero code as their own.
    client = new (std::nothrow) NyraClientInfo(this, 0, 1);
    if (client == nullptr)
        return -2;
    // The client is deleted at once and the out pointer cleared, so the caller has nothing to
    // list.
    if (client->GetSafeHwnd() == nullptr) {
        delete client;
        client = nullptr;
        return -1;
    }
    return 0;
}

void NyraClientManager::AppendClient(NyraClientInfo* client, int key, bool startWatchdog)
{
    WARD_CHECK_UI_THREAD();
    // No tile yet (-1), live link, not admitted, connected. Its tile is given at the next layout.
    client->m_nTileID = -1;
    client->m_bLiveLink = 1;
    client->m_bAdmitted = 0;
    client->m_bConnected = 1;
    client->SetKey(key);
    // A serial bed without a peer address is logged by its port, every other by its address.
    if (client->m_nComPort != 0 && client->m_PeerAddr[0] == 0)
        LogConnectedSerial(RunLog, int(client->m_nComPort), key);
    else
        LogConnected(RunLog, client->m_PeerAddr, key);
    client->SetConfig(m_Config, FALSE);
    // The bed's alarm manager wakes the sound thread when its alarms begin.
    client->m_AlarmManager.SetSoundHook([this] { WakeAlarmSound(); });
    // Beds listed by another station pass false and get no connection watchdog.
    if (startWatchdog)
        client->ResetConnectionCheck();
    m_ClientLock.Lock();
    // Under the client lock, because the sound thread walks this list through CanPalyAlarmSound.
    m_Clients.push_back(client);
    m_ClientLock.Unlock();
    // Woken so a bed that is already alarming is heard without waiting.
    WakeAlarmSound();
    ResetLayout();
}

int NyraClientManager::AcceptLink(NyraClientSock* pSock)
{
    WARD_CHECK_UI_THREAD();
    if (pSock == nullptr)
        return -1;
    // Read before the limit check, so the refusal can name the address.
    BYTE peer[4] {};
    pSock->GetPeerAddress(peer);
    // At the limit the link is refused and logged, and no client is made for it.
    if (CountBeds() >= kMaxBeds) {
        m_Refusals.Refused(kRefusedBedsTaken, peer);
        return -1;
    }
    NyraClientInfo* client = nullptr;
    if (const int refused = CreateClient(client))
        return refused;
    client->m_pSocket = pSock;
    pSock->GetSockAddress(client->m_LocalAddr);
    std::copy(peer, peer + 4, client->m_PeerAddr);
    client->m_bWaitingForMonitor = 1;
    // The close is a receive pass too, which finds the link closed and drops it at once.
    pSock->SetNotify(client, WM_RECEIVE_SOCKET_DATA, WM_RECEIVE_SOCKET_DATA);
    client->ResetConnectionCheck();
    // A waiting link has no key or tile and is not in m_Clients, so it does not count as a bed
    // until TakeAsBed.
    m_WaitingLinks.push_back(client);
    return 0;
}

bool NyraClientManager::ForgetWaitingLink(NyraClientInfo* pClient)
{
    WARD_CHECK_UI_THREAD();
    // False when the client is not waiting (already taken or dropped). That makes a second
    // TakeAsBed or DropWaitingLink do nothing.
    const auto it = std::find(m_WaitingLinks.begin(), m_WaitingLinks.end(), pClient);
    if (it == m_WaitingLinks.end())
        return false;
    m_WaitingLinks.erase(it);
    return true;
}

void NyraClientManager::CloseWaitingLink(NyraClientInfo* pClient)
{
    WARD_CHECK_UI_THREAD();
    // The socket is detached before it is closed, so no notification reaches a client about to go.
    // Both are deleted only when idle, since a receive pass may be running inside them.
    pClient->m_bLinkDropped = 1;
    if (NyraClientSock* sock = pClient->m_pSocket) {
        pClient->m_pSocket = nullptr;
        sock->SetNotify(nullptr, WM_RECEIVE_SOCKET_DATA, 0);
        sock->Close();
        nyraclient::DeleteObjectWhenIdle(sock);
    }
    pClient->DropTail();
    // The client sent nothing and is told nothing: it has no link left for its goodbye.
    nyraclient::DeleteObjectWhenIdle(pClient);
}

int NyraClientManager::NextBedKey() const
{
    // Only looks at the next free key; nothing is taken from the pool.
    return m_KeyPool.NextFree();
}

bool NyraClientManager::TakeAsBed(NyraClientInfo* pClient)
{
    WARD_CHECK_UI_THREAD();
    if (!ForgetWaitingLink(pClient))
        return false;
    const BYTE* peer = pClient->m_PeerAddr;
    // Checked again: beds may have joined while this link waited.
    if (CountBeds() >= kMaxBeds) {
        m_Refusals.Refused(kRefusedBedsTaken, peer);
        CloseWaitingLink(pClient);
        return false;
    }
    pClient->m_bWaitingForMonitor = 0;
    // A bed's closed link is noticed by its watchdog, which keeps the bed for the monitor.
    pClient->m_pSocket->SetNotify(pClient, WM_RECEIVE_SOCKET_DATA, 0);
    int key = 0;
    // The key is bound to this client in the pool and released in Disconnected or RemoveClient.
    m_KeyPool.Alloc(key, pClient);
    AppendClient(pClient, key, true);
    return true;
}

void NyraClientManager::DropWaitingLink(NyraClientInfo* pClient)
{
    WARD_CHECK_UI_THREAD();
    if (!ForgetWaitingLink(pClient))
        return;
    const BYTE* peer = pClient->m_PeerAddr;
    // Logged as a link closed without data before it became a bed.
    m_Refusals.Refused(kClosedWithoutData, peer);
    CloseWaitingLink(pClient);
}

int NyraClientManager::Connected(NyraClientSock* pSock)
{
    WARD_CHECK_UI_THREAD();
    // A direct link skips the waiting stage. It returns the new key, -1 for a null socket or a
    // full station, or CreateClient's code.
    if (pSock == nullptr || CountBeds() >= kMaxBeds)
        return -1;
    NyraClientInfo* client = nullptr;
    if (const int refused = CreateClient(client))
        return refused;
    client->m_pSocket = pSock;
    pSock->GetSockAddress(client->m_LocalAddr);
    pSock->GetPeerAddress(client->m_PeerAddr);
    pSock->SetNotify(client, WM_RECEIVE_SOCKET_DATA, 0);
    int key = 0;
    m_KeyPool.Alloc(key, client);
    AppendClient(client, key, true);
    return key;
}

void NyraClientManager::HandConnectNotice(NyraClientInfo* pClient)
{
    WARD_CHECK_UI_THREAD();
    // A connect control packet with data 0 is fed to the client's own receive path as if the
    // monitor had sent it. Serial beds get it after each connect and re-connect.
    PKControl notice;
    notice.SetType(PK_CONTROL_CONNECT);
    notice.SetData(0);
    pClient->Receive_Control(notice.GetPacket(), notice.GetPacketSize());
}

int NyraClientManager::Connected(CUSerialEx* pSerial)
{
    WARD_CHECK_UI_THREAD();
    if (pSerial == nullptr)
        return -1;
    // Refused as a network monitor is, with its port in the run log's line.
    if (CountBeds() >= kMaxBeds) {
        m_Refusals.RefusedOnPort(kRefusedBedsTakenSerial, static_cast<int>(pSerial->GetPort()));
        return -1;
    }
    NyraClientInfo* client = nullptr;
    if (const int refused = CreateClient(client))
        return refused;
    client->m_pSocket = nullptr;
    client->m_pSerial = pSerial;
    client->m_nComPort = pSerial->GetPort();
    pSerial->SetNotify(client, WM_RECEIVE_SERIAL_DATA);
    // Bytes that arrived before the bed existed are dropped.
    pSerial->ClearRx();
    int key = 0;
    m_KeyPool.Alloc(key, client);
    AppendClient(client, key, true);
    HandConnectNotice(client);
    return key;
}

int NyraClientManager::ConnectedAsLan(BYTE a, BYTE b, BYTE c, BYTE d, int key)
{
    WARD_CHECK_UI_THREAD();
    // A bed listed by another station keeps the caller's key (nothing is taken from the pool),
    // gets a loopback local address and has no socket or watchdog.
    if (CountBeds() >= ListedBedLimit())
        return -1;
    NyraClientInfo* client = nullptr;
    if (const int refused = CreateClient(client))
        return refused;
    const BYTE local[4] = { 127, 0, 0, 1 };
    std::copy(local, local + 4, client->m_LocalAddr);
    const BYTE peer[4] = { a, b, c, d };
    std::copy(peer, peer + 4, client->m_PeerAddr);
    AppendClient(client, key, false);
    return key;
}

int NyraClientManager::ConnectedAsSerial(UINT port, int key)
{
    WARD_CHECK_UI_THREAD();
    if (CountBeds() >= ListedBedLimit())
        return -1;
    NyraClientInfo* client = nullptr;
    if (const int refused = CreateClient(client))
        return refused;
    client->m_nComPort = port;
    AppendClient(client, key, false);
    return key;
}

int NyraClientManager::AddDemoClient()
{
    WARD_CHECK_UI_THREAD();
    // At the limit the user is told and 0 returned. 1 means a demo bed was added.
    if (CountBeds() >= kMaxBeds) {
        AfxMessageBox(LoadText(nyraclient::IDS_NO_MORE_CLIENT), MB_OK | MB_ICONSTOP);
        return 0;
    }
    auto* client = new (std::nothrow) NyraClientInfo(this, 1, 1);
    if (client == nullptr)
        return 0;
    client->m_nTileID = -1;
    client->m_bLiveLink = 0;
    client->m_bAdmitted = 0;
    int key = 0;
    m_KeyPool.Alloc(key, client);
    client->SetKey(key);
    // A demo bed is its own monitor: number = key, layout by the key, lead II.
    PKMonitor_v110& monitor = client->MonitorPacket();
    monitor.SetUnitName("ICU");
    monitor.SetMonitorNumber(static_cast<BYTE>(key));
    // Example: key 5 gives display mode 5 % 4 + 1 = 2, so modes cycle through 1 to 4.
    monitor.SetDisplayMode(static_cast<BYTE>(key % 4 + 1));
    monitor.SetECGLead(2);
    const CString demoName = LoadText(nyraclient::IDS_DEMO_NAME);
    client->PatientPacket().SetFirstName(demoName);
    client->PatientPacket().SetLastName(demoName);
    client->m_bMonitorAccepted = 1;
    client->SetConfig(m_Config, FALSE);
    client->m_AlarmManager.SetSoundHook([this] { WakeAlarmSound(); });
    m_ClientLock.Lock();
    m_Clients.push_back(client);
    m_ClientLock.Unlock();
    WakeAlarmSound();
    Sort(TRUE);
    // The demo starts only after the bed is listed and sorted.
    client->StartDemo();
    return 1;
}

// ==== finding ====================================================================================

int NyraClientManager::PeerCheck(BYTE a, BYTE b, BYTE c, BYTE d)
{
    WARD_CHECK_UI_THREAD();
    // Returns the bed's index in m_Clients, not its key. The first match wins.
    for (size_t i = 0; i < m_Clients.size(); ++i) {
        const NyraClientInfo* client = m_Clients[i];
        if (client != nullptr && client->m_PeerAddr[0] == a && client->m_PeerAddr[1] == b
            && client->m_PeerAddr[2] == c && client->m_PeerAddr[3] == d)
            return static_cast<int>(i);
    }
    return -1;
}

int NyraClientManager::PeerCheck(UINT port)
{
    WARD_CHECK_UI_THREAD();
    for (size_t i = 0; i < m_Clients.size(); ++i)
        if (m_Clients[i] != nullptr && m_Clients[i]->m_nComPort == port)
            return static_cast<int>(i);
    return -1;
}

int NyraClientManager::FindClient(NyraClientInfo* pClient, int start)
{
    WARD_CHECK_UI_THREAD();
    // A negative start counts as 0. A null pointer is never found.
    for (int i = std::max(start, 0); i < GetClientCount(); ++i)
        if (pClient != nullptr && m_Clients[size_t(i)] == pClient)
            return i;
    return -1;
}

int NyraClientManager::FindClient(NyraClientSock* pSock, int start)
{
    WARD_CHECK_UI_THREAD();
    for (int i = std::max(start, 0); i < GetClientCount(); ++i)
        if (pSock != nullptr && m_Clients[size_t(i)] != nullptr && m_Clients[size_t(i)]->m_pSocket == pSock)
            return i;
    return -1;
}

int NyraClientManager::FindClient(CUSerialEx* pSerial, int start)
{
    WARD_CHECK_UI_THREAD();
    for (int i = std::max(start, 0); i < GetClientCount(); ++i)
        if (pSerial != nullptr && m_Clients[size_t(i)] != nullptr && m_Clients[size_t(i)]->m_pSerial == pSerial)
            return i;
    return -1;
}

NyraClientInfo* NyraClientManager::GetClient(int index)
{
    // Callers such as ReConnected and CanPalyAlarmSound already hold this lock. A critical section
    // lets the same thread enter again. An index out of range gives null.
    m_ClientLock.Lock();
    NyraClientInfo* client = index >= 0 && index < GetClientCount() ? m_Clients[size_t(index)] : nullptr;
    m_ClientLock.Unlock();
    return client;
}

NyraClientInfo* NyraClientManager::GetFirstValidClient()
{
    WARD_CHECK_UI_THREAD();
    for (NyraClientInfo* client : m_Clients)
        if (client != nullptr)
            return client;
    return nullptr;
}

int NyraClientManager::CheckAdmitInfoInUse(const CString& patientId)
{
    WARD_CHECK_UI_THREAD();
    // The admitted record's whole id: the patient packet holds only its first 20 bytes.
    for (NyraClientInfo* client : m_Clients)
        if (client != nullptr && client->IsAdmitted() && client->GetAdmittedPatient().P_ID == patientId)
            return 1;
    return 0;
}

int NyraClientManager::IsEnableMonitor(int number)
{
    WARD_CHECK_UI_THREAD();
    // Without fixed positions any number is allowed. Otherwise only 1 to kMaxMonitorNumber, so 0
    // gives 0.
    if (!m_Config.DevicePositionFix)
        return 1;
    return number >= 1 && number <= kMaxMonitorNumber ? 1 : 0;
}

// ==== re-attaching ===============================================================================

void NyraClientManager::ReConnected(NyraClientSock* pSock, int index)
{
    WARD_CHECK_UI_THREAD();
    m_ClientLock.Lock();
    NyraClientInfo* client = GetClient(index);
    // A null socket, or the socket the bed already has, changes nothing.
    if (client == nullptr || pSock == nullptr || client->m_pSocket == pSock) {
        m_ClientLock.Unlock();
        return;
    }
    const BYTE* peer = client->m_PeerAddr;
    // Without a network alarm the old link is still open: it is detached and closed here. After a
    // time-out it was already closed.
    if (!client->m_bNetworkAlarm) {
        RunLog.Log(kReconnectedLan, peer[0], peer[1], peer[2], peer[3]);
        if (client->m_pSocket != nullptr) {
            client->m_pSocket->SetNotify(nullptr, WM_RECEIVE_SOCKET_DATA, 0);
            client->m_pSocket->Close();
        }
    } else {
        RunLog.Log(kReconnectedLanAfterTimeOut, peer[0], peer[1], peer[2], peer[3]);
    }
    // The time-out closed the old socket but kept the object: it goes now in either case.
    nyraclient::DeleteObjectWhenIdle(client->m_pSocket);
    client->m_pSocket = pSock;
    pSock->SetNotify(client, WM_RECEIVE_SOCKET_DATA, 0);
    // A new link starts a new stream: bytes kept from the old one would only confuse it, and
    // what the old one announced is not what this one says.
    client->DropTail();
    client->ForgetLinkAnnouncement();
    client->m_bDisconnectRequest = 0;
    // The network alarm ends with the new link.
    client->m_AlarmManager.SetAlarm(ALARMTYPE_NETWORK, 0);
    client->m_bConnected = 1;
    client->ResetConnectionCheck();
    m_ClientLock.Unlock();
    // The layout is redone after the lock is let go.
    ResetLayout();
}

void NyraClientManager::ReConnected(CUSerialEx* pSerial, int index)
{
    WARD_CHECK_UI_THREAD();
    m_ClientLock.Lock();
    NyraClientInfo* client = GetClient(index);
    if (client == nullptr || pSerial == nullptr || client->m_pSerial == pSerial) {
        m_ClientLock.Unlock();
        return;
    }
    // The client's link lock is also held while its serial port is swapped.
    client->m_LinkLock.Lock();
    RunLog.Log(client->m_bNetworkAlarm ? kReconnectedSerialAfterTimeOut : kReconnectedSerial, int(client->m_nComPort));
    if (client->m_pSerial != nullptr) {
        client->m_pSerial->SetNotify(nullptr, WM_RECEIVE_SERIAL_DATA);
        // The old port object may be inside a notification, so it is deleted only when idle.
        nyraclient::DeleteObjectWhenIdle(client->m_pSerial);
        client->m_pSerial = nullptr;
    }
    client->m_bDisconnectRequest = 0;
    client->m_AlarmManager.SetAlarm(ALARMTYPE_NETWORK, 0);
    client->m_pSerial = pSerial;
    pSerial->SetNotify(client, WM_RECEIVE_SERIAL_DATA);
    pSerial->ClearRx();
    client->DropTail();
    client->ForgetLinkAnnouncement();
    client->m_bConnected = 1;
    client->ResetConnectionCheck();
    client->m_LinkLock.Unlock();
    m_ClientLock.Unlock();
    ResetLayout();
    // The connect notice goes to the client after both locks are released and the layout is
    // redone.
    HandConnectNotice(client);
}

// ==== removing ===================================================================================

void NyraClientManager::RemoveAt(int index)
{
    WARD_CHECK_UI_THREAD();
    m_ClientLock.Lock();
    // Only erases the entry, and the index must be valid. Callers do the rest of the teardown.
    m_Clients.erase(m_Clients.begin() + index);
    m_ClientLock.Unlock();
}

void NyraClientManager::FreeTile(NyraClientInfo* pClient)
{
    WARD_CHECK_UI_THREAD();
    const int tile = pClient->m_nTileID;
    // A tile out of range frees nothing, but the bed's tile is -1 afterwards either way.
    if (tile >= 0 && tile < BED_TILE_COUNT)
        m_TileUsed[size_t(tile)] = 0;
    pClient->m_nTileID = -1;
}

void NyraClientManager::Disconnected(NyraClientInfo* pClient)
{
    WARD_CHECK_UI_THREAD();
    const int index = FindClient(pClient, 0);
    if (index < 0)
        return;
    // Removed from the list first, so the sound thread's checks and later lookups no longer see
    // it.
    RemoveAt(index);
    LogDisconnected(RunLog, pClient->m_PeerAddr, int(pClient->m_nComPort), pClient->GetKey());
    if (m_pParent != nullptr)
        SendMsgToParent(pClient, CLIENT_NOTIFY_DISCONNECTED, 0);
    pClient->CloseClient();
    FreeTile(pClient);
    // An expanded bed that goes takes the expanded view with it.
    if (pClient == m_pExpandedClient)
        CollapseClient(FALSE);
    if (pClient->IsAdmitted())
        pClient->Discharge();
    pClient->DestroyComponent();
    // The key goes back to the pool only after the client's components are destroyed.
    m_KeyPool.Release(pClient->GetKey(), pClient);
    ForgetBed(pClient);
    // The client may be inside its own receive pass: it goes once that has returned.
    nyraclient::DeleteObjectWhenIdle(pClient);
    // Sorting re-lays the grid without the removed bed.
    Sort(TRUE);
}

void NyraClientManager::Disconnected(NyraClientSock* pSock)
{
    WARD_CHECK_UI_THREAD();
    const int index = FindClient(pSock, 0);
    if (index >= 0)
        Disconnected(m_Clients[size_t(index)]);
}

void NyraClientManager::Disconnected(CUSerialEx* pSerial)
{
    WARD_CHECK_UI_THREAD();
    const int index = FindClient(pSerial, 0);
    if (index >= 0)
        Disconnected(m_Clients[size_t(index)]);
}

void NyraClientManager::RemoveClient(NyraClientInfo* pClient, BOOL bForce)
{
    WARD_CHECK_UI_THREAD();
    const int index = FindClient(pClient, 0);
    if (index < 0)
        return;
    // Unless forced, only a bed whose link is lost (network alarm) may be removed, after the user
    // confirms. A bed with a live link is refused with a message.
    if (!bForce) {
        if (pClient->m_bNetworkAlarm) {
            if (AfxMessageBox(LoadText(nyraclient::IDS_CLIENT_WILL_DISCONNECT), MB_OKCANCEL) != IDOK)
                return;
        } else {
            AfxMessageBox(LoadText(nyraclient::IDS_CLIENT_CANT_DISCONNECT), MB_OK);
            return;
        }
    }
    RemoveAt(index);
    if (pClient->IsDemo())
        pClient->StopDemo();
    FreeTile(pClient);
    if (pClient == m_pExpandedClient)
        CollapseClient(FALSE);
    m_KeyPool.Release(pClient->GetKey(), pClient);
    pClient->DestroyComponent();
    ForgetBed(pClient);
    nyraclient::DeleteObjectWhenIdle(pClient);
    Sort(TRUE);
}

void NyraClientManager::ClearAll()
{
    WARD_CHECK_UI_THREAD();
    if (m_pExpandedClient != nullptr) {
        m_pExpandedClient->Collapse();
        m_pExpandedClient = nullptr;
        m_Layout.SetExpanded(FALSE, FALSE);
    }
    m_ClientLock.Lock();
    // Taken from the front one at a time, with demo beds stopped and the others closed. Keys and
    // tiles are reset all at once after the loop instead of per bed.
    while (!m_Clients.empty()) {
        NyraClientInfo* client = m_Clients.front();
        m_Clients.erase(m_Clients.begin());
        if (client == nullptr)
            continue;
        if (client->IsDemo())
            client->StopDemo();
        else
            client->CloseClient();
        client->DestroyComponent();
        ForgetBed(client);
        nyraclient::DeleteObjectWhenIdle(client);
    }
    m_TileUsed.fill(0);
    m_ClientLock.Unlock();
    // Waiting links are closed after the client lock is let go; they were never in m_Clients.
    while (!m_WaitingLinks.empty()) {
        NyraClientInfo* link = m_WaitingLinks.back();
        m_WaitingLinks.pop_back();
        CloseWaitingLink(link);
    }
    m_KeyPool.Init(kKeyCount);
}

// ==== pass-throughs ==============================================================================

void NyraClientManager::Admit(NyraClientInfo* pClient, TBLPatient& patient)
{
    WARD_CHECK_UI_THREAD();
    if (pClient == nullptr)
        return;
    pClient->Admit(patient);
    // Admitting can change the beds' order, so the grid is sorted again.
    Sort(TRUE);
}

void NyraClientManager::Discharge(NyraClientInfo* pClient)
{
    WARD_CHECK_UI_THREAD();
    if (pClient != nullptr)
        pClient->Discharge();
}

void NyraClientManager::RefreshClient(NyraClientInfo* pClient)
{
    WARD_CHECK_UI_THREAD();
    if (pClient != nullptr)
        pClient->RefreshControl(TRUE, TRUE);
}

int NyraClientManager::CanPalyAlarmSound()
{
    // Called from the sound thread. The lock keeps the list fixed for the walk, which stops at the
    // first bed that wants sound.
    m_ClientLock.Lock();
    int result = 0;
    for (int i = 0; i < GetClientCount() && !result; ++i) {
        NyraClientInfo* client = GetClient(i);
        if (client != nullptr && client->CanPlayAlarmSound())
            result = 1;
    }
    m_ClientLock.Unlock();
    return result;
}

// ==== notifications ==============================================================================

void NyraClientManager::TellIdentityConflict(NyraClientInfo* pClient, const IdentityConflict& conflict)
{
    WARD_CHECK_UI_THREAD();
    // Creates the window only the first time, but passes the station's current site each call.
    if (!m_ConflictNotice.CreateNotice(NoticeSiteOfStation()))
        return;
    // A number another bed carries already is a clash: the box says which bed has it.
    IdentityConflict told = conflict;
    // Another bed is looked up only when the announced number differs from the bed's and is a
    // label.
    const NyraClientInfo* other = conflict.OtherNumber() && conflict.AnnouncedIsLabel()
                                      ? OtherBedNumbered(pClient, conflict.announcedNumber)
                                      : nullptr;
    if (other != nullptr) {
        told.numberTaken = true;
        told.takenByAdmitted = other->IsAdmitted() != 0;
        if (told.takenByAdmitted)
            told.takenBy = other->GetAdmittedPatient();
    }
    // The bed's pointer only tells conflicts of different beds apart.
    m_ConflictNotice.Tell(pClient, told);
}

void NyraClientManager::ForgetBed(NyraClientInfo* pClient)
{
    WARD_CHECK_UI_THREAD();
    // No later conflict joins what is open or waiting for this bed.
    m_ConflictNotice.ForgetBed(pClient);
}

LRESULT NyraClientManager::SendMsgToParent(NyraClientInfo* pClient, int nCode, DWORD dwValue)
{
    WARD_CHECK_UI_THREAD();
    // With no parent window, or one already gone, nothing is sent and 0 is returned.
    if (m_pParent == nullptr || !::IsWindow(m_pParent->GetSafeHwnd()))
        return 0;
    // The struct lives on the stack and is passed by pointer. SendMessage returns only after the
    // parent has handled it, so it stays valid while read.
    _CLIENT_NOTIFY notify { nCode, dwValue };
    return m_pParent->SendMessage(WM_CLIENT_NOTIFY, reinterpret_cast<WPARAM>(pClient), reinterpret_cast<LPARAM>(&notify));
}
