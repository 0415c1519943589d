// A sweeping trace on the screen (a live wave strip), watched from outside: where the strip is,
// where the sweep's head stands in a picture of it (the erase bar running just ahead of the
// trace), and what a run of pictures proves about its motion.
//
// The figures hold under load because every picture carries the times just before it was asked
// for and just after it came (ScreenSampler): a standstill counts only for as long as pictures
// taken inside it prove it (from after the picture that first showed the last move to before the
// last one that still showed no new one), and a jump only by as much as it outran the time that
// certainly passed between the two pictures around it. A watcher that was descheduled sees fewer
// moves, never a longer standstill or a bigger jump.
#pragma once

#include "testkit/ScreenSampler.h"

#include "platform/core/Geometry.h"
#include "platform/gdi/Image.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

namespace testkit {

// How the strip looks on the screen (pixels as platform::Image holds them, 0xFFRRGGBB).
struct SweepLook
{
    std::uint32_t trace;               // the pen of the watched trace
    std::vector<std::uint32_t> strip;  // every colour of the strip's own (trace, others, background, text)
    int above;                         // rows above the trace's baseline that hold all of it
    int below;                         // and below
    int eraseBar;                      // the erase bar is at least this many columns wide
    double pixelsPerSecond;            // of trace, at the sweep speed
};

// Finds the strip once its trace runs: its baseline is the row with the most trace pixels (at
// least 150), one whose pixels change from one picture to the next; the strip reaches left and
// right over the strip's own colours. False when none ran within `limit`.
bool FindSweep(ScreenSampler& sampler, const CRect& screen, const SweepLook& look, CRect& band,
               std::chrono::milliseconds limit);

// The column where the sweep's head stands in a picture of the band: the start of the erase
// bar, the one gap in the trace (across the right edge too); -1 when the picture shows no single
// such gap.
int SweepHead(const platform::Image& band, const SweepLook& look);

// One picture: when it was taken (between `before` and `after`) and where the head stood.
struct SweepSeen
{
    ScreenSampler::Clock::time_point before, after;
    int head;
};

// Pictures of the band every `period` for `span`, from `start` on.
std::vector<SweepSeen> WatchSweep(ScreenSampler& sampler, const CRect& band, const SweepLook& look,
                                  ScreenSampler::Clock::time_point start, std::chrono::milliseconds span,
                                  std::chrono::milliseconds period);

// Pictures of the band every `period`, taken on a thread of its own (with a sampler of its own)
// from construction until Stop, while the caller does what is watched.
class SweepWatcher
{
public:
    SweepWatcher(const CRect& band, const SweepLook& look, std::chrono::milliseconds period);
    ~SweepWatcher();
    SweepWatcher(const SweepWatcher&) = delete;
    SweepWatcher& operator=(const SweepWatcher&) = delete;

    // When the watch began.
    ScreenSampler::Clock::time_point Start() const { return m_start; }
    // Ends the watch: the pictures, in order.
    std::vector<SweepSeen> Stop();

private:
    ScreenSampler::Clock::time_point m_start;
    std::atomic<bool> m_stop { false };
    std::vector<SweepSeen> m_seen; // the thread's own until it has ended
    std::thread m_thread;
};

// What the pictures prove about the strip's motion.
struct SweepMotion
{
    int pictures { 0 };
    int readable { 0 };        // that showed the head
    double traceSeconds { 0 }; // of trace the head moved over
    double longestStandMs { 0 };
    double biggestJumpMs { 0 };
    int standsOver { 0 };  // standstills longer than the bound
    int jumpsOver { 0 };   // jumps by more than the bound
    std::vector<std::string> faults; // each standstill and jump over the bound, where it was
};

SweepMotion AnalyseSweep(const std::vector<SweepSeen>& seen, int width, const SweepLook& look, double boundMs,
                         ScreenSampler::Clock::time_point start);

} // namespace testkit
