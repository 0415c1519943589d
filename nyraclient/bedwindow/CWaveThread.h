// CWaveThread: the wave painter of one bed window. While the window shows the enlarged layout it
// draws the client's wave packets as sweeping traces into the two wave strips, an erase bar
// running just ahead of the trace; in every other layout it drops the packets as they come.
//
// Packets come from the client's wave handler (through NyraControl::PushWave) on any thread and
// wait in a queue, each holding one reference of its buffer, released exactly once (dropped,
// drained, drawn or left at the end). At most one packet is drawn per pass.
//
// The strip advances at the monitor's pace whatever way the packets come: a monitor sends 25 a
// second (40 ms of waves each), some one by one, some a second's worth at once, and the station's
// receiving thread may hand several over together. The painter draws them on a schedule of its
// own, one every 38 ms (a little faster than they come, so it never falls behind a monitor
// whose clock runs fast and waits little after a second's burst); the schedule holds also when
// the queue was empty in between, so packets handed over one by one in a quick row are spread
// out all the same. More than a second of waves waiting shortens the step, down to 20 ms (twice
// the monitor's pace), so a stall is caught up with over the next seconds rather than shown as
// one leap. With nothing queued it sleeps until a packet, a reset or the stop; with packets
// queued, until the next one's turn (a reset or the stop sooner).
//
// The traces are drawn straight into the wave area of the window's work bitmap (so a repaint
// keeps the waves), through a DC of the painter's own clipped to that area and kept from one
// rebuild of the canvas to the next; a clean copy of the area (the background) is what the erase
// bar restores, and what the area is reset to when the canvas is made. The painter keeps, for
// each column of the area, the rows each of the two traces drew on since the bar last passed,
// so the bar restores and the window is shown only those rows: a trace is a thin line in a strip
// of its own, and the rest of the column is background already. The columns each drawn
// packet changed then go from the work bitmap onto the window, one copy a packet.
//
// Every channel's trace runs on across packets, the fetal SpO2 pleth too: a trace breaks only
// where a sample has no data.
#pragma once

#include "nyraclient/thread/NyraWorkerThread.h"

#include "platform/gdi/CBitmap.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CPen.h"
#include "platform/gdi/WindowDCs.h"

#include <array>
#include <atomic>
#include <chrono>
#include <deque>
#include <mutex>
#include <vector>

class CSmartBuffer;
class NyraControl;
class PKWave_v110;
struct WaveChannelScale;

class CWaveThread : public NyraWorkerThread<NyraControl>
{
public:
    static constexpr int kExitCode = 0x1D02;
    static constexpr unsigned long kPacketSize = 56;
    // The pacing: the step between two packets drawn, shortened while more packets wait than
    // make a second of waves, down to the shortest step.
    static constexpr std::chrono::microseconds kDrawStep { 38'000 };
    static constexpr std::size_t kCatchUpQueue = 25;
    static constexpr std::chrono::microseconds kShortestDrawStep { 20'000 };
    // How often a window not yet ready to be drawn on is looked at.
    static constexpr DWORD kNotReadyLookMs = 50;

    CWaveThread() = default;
    ~CWaveThread() override;

    BOOL InitInstance() override { return TRUE; }
    int Run() override;

    // Any thread; takes over the caller's reference. Dropped while the thread stops, and when
    // it is not a whole wave packet.
    void AddData(CSmartBuffer* packet);
    // Any thread: rebuild the canvas and start every trace again at the left edge.
    void ResetCanvas();
    // For tests and benchmarks: packets drawn so far, packets waiting.
    unsigned GetDrawnCount() const { return m_nDrawn.load(); }
    std::size_t GetQueuedCount() const;

private:
    using Clock = std::chrono::steady_clock;

    // One pass; false when the window cannot be drawn on yet.
    bool Pass(NyraControl& owner);
    void Drain();
    // False when the canvas could not be made (no DC, no background yet). `request` is the reset
    // request it answers, read before it began.
    bool RebuildCanvas(NyraControl& owner, unsigned request);
    // False when no packet was drawn.
    bool DrawOnePacket(NyraControl& owner);
    // The next packet's turn, after one was drawn at `now` with `waiting` more queued.
    void ScheduleNext(Clock::time_point now, std::size_t waiting);
    // Restores columns [from, to) of the wave area from the background, in the rows the traces
    // drew on there.
    void Erase(int from, int to);
    // Draws one channel's samples in trace slot `slot` (0 the upper strip, 1 the lower).
    void DrawChannel(const PKWave_v110& wave, int channel, int slot, WaveChannelScale& scale, int baseline);
    // A line of the trace in slot `slot`, in wave-area coordinates; its columns keep its rows.
    void TraceLine(int slot, int x0, int y0, int x1, int y1);
    // Copies the columns a packet drawn from `sweep` on changed from the work bitmap onto the
    // window, in the rows it changed.
    void ShowColumns(NyraControl& owner, int sweep, int step);
    // Takes the window's work bitmap out of this thread's DC.
    void ReleaseWork();
    void CreatePens(NyraControl& owner);

    // Queue lock: guards the queue. Taken alone.
    mutable std::mutex m_QueueLock;
    std::deque<CSmartBuffer*> m_Queue;
    // Requests to make the canvas anew (counted, like the parameter painter's, so that one that
    // comes while the canvas is being made from the old picture is not lost), and the last one a
    // rebuild of the canvas settled (only the thread touches that).
    std::atomic<unsigned> m_nResetRequested { 1 };
    unsigned m_nCanvasMade { 0 };

    // Only the thread touches these.
    CRect m_rcClient { 0, 0, 0, 0 };
    CRect m_rcGraph { 0, 0, 0, 0 };
    CDC m_Background;
    CBitmap m_BackgroundBitmap;
    // The window's work bitmap, selected from a rebuild of the canvas to the next one or the end;
    // the traces are drawn here.
    CDC m_Work;
    CBitmap* m_pOldWork { nullptr };
    int m_nSweep { 0 };
    // Rows [top, bottom) of the wave area; empty when top >= bottom.
    struct Rows
    {
        int top { 0 };
        int bottom { 0 };
        bool IsEmpty() const { return top >= bottom; }
        void Add(const Rows& other);
    };
    // Per column of the wave area, per trace slot: the rows the trace may have drawn on since the
    // erase bar last passed.
    std::vector<std::array<Rows, 2>> m_Ink;
    // The rows the packet being drawn changed, per trace slot.
    std::array<Rows, 2> m_Changed {};
    // Calls `copy(top, bottom)` for the rows of the two trace slots, once where they overlap.
    template <typename Copy>
    static void ForEachRows(const std::array<Rows, 2>& slots, Copy copy);
    // When the next packet may be drawn.
    Clock::time_point m_nextDraw {};
    // The window's DC, made anew only when some window's place or visibility changed.
    CKeptClientDC m_WindowDC;
    std::array<CPen, 4> m_Pens;
    std::atomic<unsigned> m_nDrawn { 0 };
};
