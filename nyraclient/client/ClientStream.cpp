// Packet stream assembly: the bytes of a monitor's TCP socket or serial link are cut into
// whole packets, each handed to the handler of its kind with exactly the kind's length.
//
// A TCP stream carries bare packets; a byte that starts no known kind is skipped, so the
// assembler finds the next packet after garbage one byte at a time. A serial stream carries
// 110-byte frames (0xFE, packet, zeros, 0xFC). Bytes of an incomplete packet or frame are kept
// as the tail for the next pass (on a serial link they go back to the link's queue). Waves and
// parameters count only once the monitor's number has been accepted.
#include "nyraclient/client/NyraClientInfo.h"

#include "nyraclient/client/DeferredDelete.h"
#include "nyraclient/client/NyraClientOwner.h"
#include "nyraclient/client/NyraClientSock.h"
#include "nyraclient/link/CUSerialEx.h"
#include "nyraclient/link/SerialFrame.h"

#include "nrdata/packet/PKLength.h"

#include <algorithm>
#include <cstring>

// ==== tail =======================================================================================

void NyraClientInfo::DropTail()
{
    // The room stays: it is never more than the longest packet, and most passes drop a tail.
    m_Tail.clear();
    m_nTailCount = 0;
}

void NyraClientInfo::KeepTail(const BYTE* bytes, int count)
{
    m_Tail.assign(bytes, bytes + count);
    m_nTailCount = count;
}

int NyraClientInfo::TakeTail(BYTE* buffer)
{
    const int fill = m_nTailCount;
    if (fill > 0)
        std::memcpy(buffer, m_Tail.data(), size_t(fill));
    DropTail();
    return fill;
}

// ==== dispatch ===================================================================================

bool NyraClientInfo::TakeFirstPacket(const BYTE* packet, int len)
{
    if (m_bLinkDropped || m_pManager == nullptr)
        return false;
    // Valid as it would load on a bed: a connect notice with any key (how every monitor
    // begins), any other packet with the key the bed would get.
    PKControl control;
    const bool connectNotice = packet[0] == PK_TYPE_CONTROL && control.SetPacket(packet, len, 0)
        && control.GetType() == PK_CONTROL_CONNECT;
    const int key = m_pManager->NextBedKey();
    if (!connectNotice && (key == 0 || packet[len - 1] != LOBYTE(static_cast<unsigned>(key))))
        return false;
    return m_pManager->TakeAsBed(this);
}

void NyraClientInfo::DispatchPacket(BYTE* packet, int len)
{
    if (m_bWaitingForMonitor && !TakeFirstPacket(packet, len))
        return;
    switch (packet[0]) {
    case PK_TYPE_CONTROL: Receive_Control(packet, len); break;
    case PK_TYPE_PROTOCOL_VER: Receive_ProtocolVer(packet, len); break;
    case PK_TYPE_PATIENT: Receive_Patient(packet, len); break;
    case PK_TYPE_ALARM: Receive_Alarm(packet, len); break;
    case PK_TYPE_MONITOR: Receive_Monitor(packet, len); break;
    case PK_TYPE_WAVE:
        if (m_bMonitorAccepted)
            Receive_Wave(packet, len);
        break;
    case PK_TYPE_PARAM:
        if (m_bMonitorAccepted)
            Receive_Parameter(packet, len);
        break;
    default: break;
    }
}

// After a pass: what the monitor announced is judged, and a monitor that announced its
// disconnection is removed, and keeps no tail.
void NyraClientInfo::FinishPass()
{
    CheckAnnouncedIdentity();
    if (!m_bDisconnectRequest)
        return;
    DropTail();
    if (m_pManager != nullptr)
        m_pManager->Disconnected(this);
}

// ==== TCP ========================================================================================

int NyraClientInfo::FillWorkBuffer(BYTE* buffer, const BYTE*& bytes, int& count)
{
    int fill = TakeTail(buffer);
    const int take = std::min(count, kWorkBufferSize - fill);
    if (take > 0) {
        std::memcpy(buffer + fill, bytes, size_t(take));
        bytes += take;
        count -= take;
        fill += take;
    }
    return fill;
}

void NyraClientInfo::AssembleStream(const BYTE* bytes, int count)
{
    // The input is worked through in buffer-sized steps, each after the tail the step before
    // left, so no byte is dropped however much a caller hands over at once. A tail is shorter
    // than the longest packet, so every step takes new bytes.
    BYTE buffer[kWorkBufferSize];
    do {
        const int fill = FillWorkBuffer(buffer, bytes, count);
        int position = 0;
        int unconsumed = fill;
        while (unconsumed >= 1) {
            int length = PacketLength(buffer[position]);
            if (length > 0) {
                if (unconsumed < length)
                    break;
                DispatchPacket(buffer + position, length);
            } else {
                length = 1;
            }
            position += length;
            unconsumed -= length;
        }
        if (unconsumed > 0)
            KeepTail(buffer + fill - unconsumed, unconsumed);
    } while (count > 0);
    if (m_bDisconnectRequest)
        DropTail();
}

// One read into the work buffer after the held tail, then assembly and, after a disconnect
// notice, the client's removal. `read` gives the bytes read or a value below 1.
template <class Read, class Assemble>
void NyraClientInfo::RunPass(Read read, Assemble assemble)
{
    nyraclient::NotifyScope scope;
    BYTE buffer[kWorkBufferSize];
    const int got = read(buffer, kWorkBufferSize - m_nTailCount);
    if (got < 1)
        return;
    ++m_nPassDepth;
    (this->*assemble)(buffer, got);
    --m_nPassDepth;
    FinishPass();
}

LRESULT NyraClientInfo::OnReceiveSocketData(WPARAM, LPARAM)
{
    if (m_pSocket == nullptr)
        return 0;
    RunPass(
        [this](BYTE* buffer, int room) {
            const int got = m_pSocket->Receive(buffer, room, 0);
            // Nothing to read yet (would block) keeps the tail; a closed or failed link
            // drops it, and the watchdog notices the silence. A link that never spoke is no
            // bed to keep: it goes at once.
            if (got < 1 && !(got == SOCKET_ERROR && CAsyncSocket::GetLastError() == WSAEWOULDBLOCK)) {
                DropTail();
                if (m_bWaitingForMonitor && !m_bLinkDropped && m_pManager != nullptr)
                    m_pManager->DropWaitingLink(this);
            }
            return got;
        },
        &NyraClientInfo::AssembleStream);
    return 0;
}

// ==== serial =====================================================================================

void NyraClientInfo::AssembleSerialStream(const BYTE* bytes, int count)
{
    // Buffer-sized steps as on TCP; a tail is shorter than a frame.
    BYTE buffer[kWorkBufferSize];
    do {
        const int fill = FillWorkBuffer(buffer, bytes, count);
        int position = 0;
        int unconsumed = fill;
        while (position < fill && unconsumed >= SERIAL_FRAME_SIZE) {
            int step = 1;
            if (IsSerialFrame(buffer + position)) {
                BYTE* packet = buffer + position + 1;
                const int length = PacketLength(packet[0]);
                if (length > 0) {
                    DispatchPacket(packet, length);
                    step = SERIAL_FRAME_SIZE;
                }
            }
            position += step;
            unconsumed -= step;
        }
        if (unconsumed > 0)
            KeepTail(buffer + fill - unconsumed, unconsumed);
    } while (count > 0);
    if (m_bDisconnectRequest) {
        DropTail();
        return;
    }
    // On a link the start of a frame goes back to the link's queue: the link tells this client
    // only when a frame's worth is queued there, so bytes held here would leave a frame whose
    // rest arrives in fewer than 110 bytes unannounced (the monitor's last frame, waiting for
    // its answer, would never be read).
    if (m_pSerial != nullptr && m_nTailCount > 0) {
        m_pSerial->Unget(m_Tail.data(), m_nTailCount);
        DropTail();
    }
}

LRESULT NyraClientInfo::OnReceiveSerialData(WPARAM, LPARAM)
{
    if (m_pSerial == nullptr)
        return 0;
    // Nothing waiting gives 0. The start of a frame is given back to the link, not held here.
    RunPass([this](BYTE* buffer, int room) { return m_pSerial->Get(buffer, room); },
            &NyraClientInfo::AssembleSerialStream);
    return 0;
}
