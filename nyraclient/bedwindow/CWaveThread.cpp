#include "nyraclient/bedwindow/CWaveThread.h"

#include "nyraclient/bedwindow/NyraControl.h"
#include "nyraclient/client/NyraClientInfo.h"

#include "nrdata/buffer/CSmartBuffer.h"
#include "nrdata/packet/PKWave_v110.h"

#include "platform/gdi/WindowDCs.h"

#include <algorithm>

namespace {

// The four channels in drawing order, with their wave kind (the "Top Graph" / "Bottom Graph"
// value), sample count and pen colour setting.
struct WaveChannel
{
    int kind;
    int samples;
    int NyraSettings::*color;
};
constexpr WaveChannel kChannels[kWaveChannels] = {
    { WAVE_KIND_ECG, PKWave_v110::kECGSamples, &NyraSettings::GraphHR },
    { WAVE_KIND_SPO2, PKWave_v110::kSpO2Samples, &NyraSettings::GraphSpO2 },
    { WAVE_KIND_FECG, PKWave_v110::kECGSamples, &NyraSettings::GraphFECG },
    { WAVE_KIND_FSPO2, PKWave_v110::kSpO2Samples, &NyraSettings::GraphFSpO2 },
};

// The erase bar runs this many pixels ahead of the trace.
constexpr int kEraseAhead = 4;
// While the queue is drained in another layout, a breath after this many packets in a row.
constexpr int kDrainBurst = 10001;

int SampleValue(const PKWave_v110& wave, int kind, int i)
{
    switch (kind) {
    case WAVE_KIND_ECG: return wave.GetECG(i);
    case WAVE_KIND_SPO2: return wave.GetSpO2(i);
    case WAVE_KIND_FECG: return wave.GetFECG(i);
    default: return wave.GetFSpO2(i);
    }
}

} // namespace

CWaveThread::~CWaveThread()
{
    Drain();
    ReleaseWork();
    if (m_Background.GetSafeHdc() != nullptr)
        m_Background.DeleteDC();
}

// ==== the queue (any thread) =====================================================================

void CWaveThread::AddData(CSmartBuffer* packet)
{
    if (packet == nullptr)
        return;
    std::unique_lock lock(m_QueueLock);
    if (IsRunning() && packet->GetSize() == kPacketSize) {
        m_Queue.push_back(packet);
        lock.unlock();
        Wake();
        return;
    }
    lock.unlock();
    packet->RemoveRef(1);
}

void CWaveThread::ResetCanvas()
{
    m_nResetRequested.fetch_add(1);
    Wake();
}

std::size_t CWaveThread::GetQueuedCount() const
{
    std::lock_guard lock(m_QueueLock);
    return m_Queue.size();
}

void CWaveThread::Drain()
{
    std::deque<CSmartBuffer*> dropped;
    {
        std::lock_guard lock(m_QueueLock);
        dropped.swap(m_Queue);
    }
    int inARow = 0;
    for (CSmartBuffer* packet : dropped) {
        packet->RemoveRef(1);
        if (++inARow == kDrainBurst) {
            inARow = 0;
            Sleep(1);
        }
    }
}

// ==== the loop ===================================================================================

int CWaveThread::Run()
{
    NyraControl* owner = GetOwner();
    if (owner == nullptr)
        return kExitCode;
    CreatePens(*owner);
    // Held for the thread's life: the window passes through it after stopping the thread.
    CCriticalSection& lifeLock = owner->GetWaveLock();
    lifeLock.Lock();
    while (IsRunning()) {
        if (!Pass(*owner)) {
            WaitForWork(INFINITE, kNotReadyLookMs);
            continue;
        }
        if (GetQueuedCount() == 0) {
            WaitForWork(INFINITE); // until a packet, a reset or the stop
            continue;
        }
        // Until the next packet's turn; a packet handed over meanwhile only brings the painter
        // round to wait again.
        const auto untilTurn = std::chrono::ceil<std::chrono::milliseconds>(m_nextDraw - Clock::now());
        if (untilTurn.count() > 0)
            WaitForWork(INFINITE, static_cast<DWORD>(untilTurn.count()));
    }
    // The window may rebuild its work bitmap once this thread has gone.
    ReleaseWork();
    m_WindowDC.Release();
    lifeLock.Unlock();
    return kExitCode;
}

void CWaveThread::CreatePens(NyraControl& owner)
{
    if (owner.GetClient() == nullptr)
        return;
    const NyraConfig config = owner.GetClient()->GetConfig();
    for (int c = 0; c < kWaveChannels; ++c)
        NyraControl::CreatePen(m_Pens[size_t(c)], COLORREF(config.*kChannels[c].color), 1);
}

bool CWaveThread::Pass(NyraControl& owner)
{
    if (owner.GetSafeHwnd() == nullptr || !owner.IsPrepared() || owner.GetWorkBitmap()->GetSafeHandle() == nullptr)
        return false;
    CRect client;
    owner.GetClientRect(&client);
    if (client != m_rcClient) {
        ResetCanvas();
        m_rcClient = client;
    }
    if (owner.GetDisplayMode() != DISPMODE_ENLARGE) {
        Drain();
        return true;
    }
    const unsigned reset = m_nResetRequested.load();
    if (reset == m_nCanvasMade) {
        const auto now = Clock::now();
        if (now >= m_nextDraw && DrawOnePacket(owner))
            ScheduleNext(now, GetQueuedCount());
        return true;
    }
    // A canvas that could not be made yet is tried again soon.
    return RebuildCanvas(owner, reset);
}

bool CWaveThread::RebuildCanvas(NyraControl& owner, unsigned request)
{
    m_rcGraph = owner.GetGraphRectAll();
    Drain();
    if (m_rcGraph.IsRectEmpty())
        return true; // an enlarged window too small for waves: nothing to draw until it changes
    CClientDC windowDC(&owner);
    if (windowDC.GetSafeHdc() == nullptr)
        return false;
    if (m_Background.GetSafeHdc() != nullptr)
        m_Background.DeleteDC();
    m_BackgroundBitmap.DeleteObject();
    m_Background.CreateCompatibleDC(&windowDC);
    m_BackgroundBitmap.CreateCompatibleBitmap(&windowDC, m_rcGraph.Width(), m_rcGraph.Height());
    m_Background.SelectObject(&m_BackgroundBitmap);
    // The wave area of the window's background bitmap, at the bitmap's origin.
    m_Background.SetWindowOrg(m_rcGraph.left, m_rcGraph.top);
    const bool copied = owner.CopyFromBackground(&m_Background, m_rcGraph);
    m_Background.SetWindowOrg(0, 0);
    if (!copied)
        return false;
    // The traces are drawn straight into the work bitmap (which the window's rebuild has just
    // filled from the background), in a DC of this thread's own kept until the next rebuild and
    // clipped to the wave area.
    ReleaseWork();
    if (!m_Work.CreateCompatibleDC(&windowDC))
        return false;
    m_pOldWork = m_Work.SelectObject(owner.GetWorkBitmap());
    m_Work.IntersectClipRect(&m_rcGraph);
    // The wave area starts clean, also of a packet this painter drew into it after the window's
    // rebuild and before this, and the window shows it so.
    m_Work.BitBlt(m_rcGraph.left, m_rcGraph.top, m_rcGraph.Width(), m_rcGraph.Height(), &m_Background, 0, 0, SRCCOPY);
    windowDC.BitBlt(m_rcGraph.left, m_rcGraph.top, m_rcGraph.Width(), m_rcGraph.Height(), &m_Work, m_rcGraph.left,
                    m_rcGraph.top, SRCCOPY);
    m_Ink.assign(size_t(m_rcGraph.Width()), {});
    m_nCanvasMade = request;
    for (int c = 0; c < kWaveChannels; ++c)
        owner.GetWaveScale(static_cast<WAVE_CHANNEL>(c)).penUp = 1;
    m_nSweep = 0;
    m_nextDraw = {};
    return true;
}

void CWaveThread::ScheduleNext(Clock::time_point now, std::size_t waiting)
{
    const auto step = waiting <= kCatchUpQueue
                          ? kDrawStep
                          : std::max(kDrawStep * std::int64_t(kCatchUpQueue) / std::int64_t(waiting), kShortestDrawStep);
    // Counted from this packet's turn, so a late wake-up does not slow the strip; a painter that
    // was idle or held up for longer than a step starts the schedule anew from now, since
    // hurrying through what waits would show as a leap. Never sooner than half a step from now.
    const auto from = now - m_nextDraw > step ? now : m_nextDraw;
    m_nextDraw = std::max(from + step, now + step / 2);
}

void CWaveThread::Rows::Add(const Rows& other)
{
    if (other.IsEmpty())
        return;
    if (IsEmpty()) {
        *this = other;
        return;
    }
    top = std::min(top, other.top);
    bottom = std::max(bottom, other.bottom);
}

template <typename Copy>
void CWaveThread::ForEachRows(const std::array<Rows, 2>& slots, Copy copy)
{
    const auto& [a, b] = slots;
    if (!a.IsEmpty() && !b.IsEmpty() && a.top <= b.bottom && b.top <= a.bottom) {
        copy(std::min(a.top, b.top), std::max(a.bottom, b.bottom));
        return;
    }
    for (const auto& rows : slots)
        if (!rows.IsEmpty())
            copy(rows.top, rows.bottom);
}

void CWaveThread::Erase(int from, int to)
{
    from = std::max(from, 0);
    to = std::min(to, int(m_Ink.size()));
    if (to <= from)
        return;
    std::array<Rows, 2> inked {};
    for (int x = from; x < to; ++x)
        for (int slot = 0; slot < 2; ++slot) {
            inked[size_t(slot)].Add(m_Ink[size_t(x)][size_t(slot)]);
            m_Ink[size_t(x)][size_t(slot)] = {};
        }
    ForEachRows(inked, [&](int top, int bottom) {
        m_Work.BitBlt(m_rcGraph.left + from, m_rcGraph.top + top, to - from, bottom - top, &m_Background, from, top,
                      SRCCOPY);
    });
    for (int slot = 0; slot < 2; ++slot)
        m_Changed[size_t(slot)].Add(inked[size_t(slot)]);
}

void CWaveThread::TraceLine(int slot, int x0, int y0, int x1, int y1)
{
    m_Work.MoveTo(m_rcGraph.left + x0, m_rcGraph.top + y0);
    m_Work.LineTo(m_rcGraph.left + x1, m_rcGraph.top + y1);
    // The line's box, a row more each way, within the wave area (the DC clips the line there).
    const Rows rows { std::max(std::min(y0, y1) - 1, 0), std::min(std::max(y0, y1) + 2, m_rcGraph.Height()) };
    if (rows.IsEmpty())
        return;
    const int last = int(m_Ink.size()) - 1;
    for (int x = std::max(std::min(x0, x1), 0); x <= std::min(std::max(x0, x1), last); ++x)
        m_Ink[size_t(x)][size_t(slot)].Add(rows);
    m_Changed[size_t(slot)].Add(rows);
}

bool CWaveThread::DrawOnePacket(NyraControl& owner)
{
    CSmartBuffer* head = nullptr;
    {
        std::lock_guard lock(m_QueueLock);
        if (m_Queue.empty())
            return false;
        head = m_Queue.front();
    }
    PKWave_v110 wave;
    if (head->GetSize() != kPacketSize
        || !wave.SetPacket(static_cast<const BYTE*>(head->GetBuffer()), int(kPacketSize), 0)) {
        std::lock_guard lock(m_QueueLock);
        m_Queue.pop_front();
        head->RemoveRef(1);
        return false;
    }
    const int w = m_rcGraph.Width(), h = m_rcGraph.Height();
    WaveChannelScale& ecg = owner.GetWaveScale(WAVE_CHANNEL_ECG);
    const int step = static_cast<int>(12.0 * ecg.pixelsPerSample + 0.5);
    int next = m_nSweep + step;
    if (next > w)
        next -= w;

    // The erase bar, in two pieces when the step wraps past the right edge.
    m_Changed = {};
    const int barEnd = m_nSweep + step + kEraseAhead;
    Erase(std::min(m_nSweep + 1, w), std::min(barEnd, w));
    if (barEnd > w)
        Erase(0, std::min(barEnd - w, w));

    const auto [topKind, bottomKind] = owner.GetClient()->GetGraphKinds();
    // The DC's own pen comes back after the traces (no SaveDC: it would copy the clip each time).
    HGDIOBJ oldPen = nullptr;
    const int top = h / 2 - h / 14, bottom = h - h / 14;
    for (int c = 0; c < kWaveChannels; ++c) {
        const int kind = kChannels[c].kind;
        if (topKind != kind && bottomKind != kind)
            continue;
        HGDIOBJ previous = m_Work.SelectObject(m_Pens[size_t(c)].GetSafeHandle());
        if (oldPen == nullptr)
            oldPen = previous;
        const int slot = topKind == kind ? 0 : 1;
        DrawChannel(wave, c, slot, owner.GetWaveScale(static_cast<WAVE_CHANNEL>(c)), slot == 0 ? top : bottom);
    }
    if (oldPen != nullptr)
        m_Work.SelectObject(oldPen);
    const int drawnFrom = m_nSweep;
    m_nSweep = next;
    ShowColumns(owner, drawnFrom, step);

    // Counted before it leaves the queue: whoever sees the queue empty sees the count too.
    m_nDrawn.fetch_add(1);
    {
        std::lock_guard lock(m_QueueLock);
        m_Queue.pop_front();
    }
    head->RemoveRef(1);
    return true;
}

void CWaveThread::ShowColumns(NyraControl& owner, int sweep, int step)
{
    // The columns this packet changed: the lines from the previous packet's last points (at
    // most a step back) to the new ones, and the erase bar ahead; in two pieces across the
    // right edge.
    const int w = m_rcGraph.Width();
    if (w <= 0)
        return;
    const int from = sweep - step - 2;
    const int to = sweep + step + kEraseAhead + 2;
    std::array<std::pair<int, int>, 2> pieces {};
    int count = 0;
    if (to - from >= w) {
        pieces[count++] = { 0, w };
    } else {
        const int a = ((from % w) + w) % w;
        const int b = a + (to - from);
        pieces[count++] = { a, std::min(b, w) };
        if (b > w)
            pieces[count++] = { 0, b - w };
    }
    // From the work bitmap onto the window, through the DC kept for it.
    CDC* windowDC = m_WindowDC.Get(&owner);
    if (windowDC == nullptr)
        return;
    ForEachRows(m_Changed, [&](int top, int bottom) {
        for (int i = 0; i < count; ++i) {
            const auto [x0, x1] = pieces[size_t(i)];
            const int x = m_rcGraph.left + x0;
            const int y = m_rcGraph.top + top;
            windowDC->BitBlt(x, y, x1 - x0, bottom - top, &m_Work, x, y, SRCCOPY);
        }
    });
}

void CWaveThread::ReleaseWork()
{
    if (m_Work.GetSafeHdc() == nullptr)
        return;
    m_Work.SelectObject(m_pOldWork);
    m_pOldWork = nullptr;
    m_Work.DeleteDC();
}

void CWaveThread::DrawChannel(const PKWave_v110& wave, int channel, int slot, WaveChannelScale& scale, int baseline)
{
    // Wave-area coordinates; the work bitmap is the window's client area.
    const int w = m_rcGraph.Width();
    const int kind = kChannels[channel].kind;
    bool edgeDone = false;
    for (int i = 0; i < kChannels[channel].samples; ++i) {
        int x = m_nSweep + static_cast<int>(i * scale.pixelsPerSample);
        const bool valid = wave.IsValidData(kind, i) != 0;
        const int y = static_cast<int>(baseline - SampleValue(wave, kind, i) * scale.pixelsPerUnit);
        if (scale.penUp) {
            if (valid) {
                scale.lastX = x % std::max(w, 1);
                scale.lastY = y;
                scale.penUp = 0;
            }
            continue;
        }
        if (!valid) {
            scale.penUp = 1;
            continue;
        }
        if (!edgeDone && (x >= w || scale.lastX + scale.pixelsPerSample >= w)) {
            // The trace reaches the right edge and goes on from the left.
            TraceLine(slot, scale.lastX, scale.lastY, w, y);
            scale.lastX = 0;
            edgeDone = true;
        }
        if (w > 0)
            x %= w;
        TraceLine(slot, scale.lastX, scale.lastY, x, y);
        scale.lastX = x;
        scale.lastY = y;
    }
}
