/*
 * Finds a moving sweep trace on screen, samples its band over time, and judges whether it moved
 * steadily. FindSweep locates the band. WatchSweep, or a SweepWatcher thread, takes timed pictures
 * of it. SweepHead turns each picture into the head's column. AnalyseSweep turns the SweepSeen
 * list into jump and stand-still figures, reading each picture's time as its before-to-after
 * window.
 */
#include "testkit/SweepWatch.h"

#include <algorithm>
#include <optional>
#include <thread>

namespace testkit {

namespace {

using Clock = ScreenSampler::Clock;
using Milliseconds = std::chrono::duration<double, std::milli>;

// The row with the most pixels of `pen` and how many there are.
std::pair<int, int> FullestRow(const platform::Image& picture, std::uint32_t pen)
{
    // Ties keep the first row; a picture without any pixel of pen gives row -1 and count 0.
    std::pair<int, int> best { -1, 0 };
    for (int y = 0; y < picture.Height(); ++y) {
        const std::uint32_t* row = picture.Row(y);
        const int count = int(std::count(row, row + picture.Width(), pen));
        if (count > best.second)
            best = { y, count };
    }
    return best;
}

} // namespace

bool FindSweep(ScreenSampler& sampler, const CRect& screen, const SweepLook& look, CRect& band,
               std::chrono::milliseconds limit)
{
    ScreenSampler::Sample before, now;
    const auto deadline = Clock::now() + limit;
    while (Clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        if (!sampler.Take(screen, now))
            continue;
        const int width = now.picture.Width();
        // A row is taken only when it has at least 150 trace pixels and differs from the same row
        // of the previous picture. A failed Take keeps the previous picture for the next
        // comparison.
        const auto [baseline, count] = FullestRow(now.picture, look.trace);
        // The big numbers beside the strip hold still; its trace does not.
        const bool moving = !before.picture.IsNull() && count >= 150 &&
                            !std::equal(now.picture.Row(baseline), now.picture.Row(baseline) + width,
                                        before.picture.Row(baseline));
        if (moving) {
            const std::uint32_t* row = now.picture.Row(baseline);
            const auto own = [&](std::uint32_t p) {
                return std::find(look.strip.begin(), look.strip.end(), p) != look.strip.end();
            };
            // The band starts at the row's first trace pixel and widens both ways over pixels in
            // the strip's own colours, so right ends one past the last of them. It takes rows from
            // look.above above the baseline to look.below below it, then is moved into screen
            // coordinates.
            int left = int(std::find(row, row + width, look.trace) - row), right = left;
            while (left > 0 && own(row[left - 1]))
                --left;
            while (right < width && own(row[right]))
                ++right;
            band = CRect(left, baseline - look.above, right, baseline + look.below + 1) + screen.TopLeft();
            return true;
        }
        before = std::move(now);
    }
    return false;
}

int SweepHead(const platform::Image& band, const SweepLook& look)
{
    const int width = band.Width();
    std::vector<char> traced(size_t(width), 0);
    for (int y = 0; y < band.Height(); ++y) {
        const std::uint32_t* row = band.Row(y);
        for (int x = 0; x < width; ++x)
            traced[size_t(x)] |= row[x] == look.trace;
    }
    const auto at = [&](int x) { return traced[size_t((x + width) % width)] != 0; };
    int head = -1;
    // The head is the column right after a traced one that begins a run of eraseBar untraced
    // columns, with indexes wrapping at the width. No such column, or more than one, gives -1.
    for (int x = 0; x < width; ++x) {
        bool gap = at(x - 1);
        for (int i = 0; gap && i < look.eraseBar; ++i)
            gap = !at(x + i);
        if (!gap)
            continue;
        if (head >= 0)
            return -1;
        head = x;
    }
    return head;
}

std::vector<SweepSeen> WatchSweep(ScreenSampler& sampler, const CRect& band, const SweepLook& look,
                                  Clock::time_point start, std::chrono::milliseconds span,
                                  std::chrono::milliseconds period)
{
    std::vector<SweepSeen> seen;
    seen.reserve(size_t(span / period) + 1);
    ScreenSampler::Sample sample;
    // Pictures are scheduled at fixed steps from start, so a late one does not shift those after
    // it. A failed Take leaves a gap rather than an entry.
    for (auto next = start; next < start + span; next += period) {
        std::this_thread::sleep_until(next);
        if (sampler.Take(band, sample))
            seen.push_back({ sample.before, sample.after, SweepHead(sample.picture, look) });
    }
    return seen;
}

SweepWatcher::SweepWatcher(const CRect& band, const SweepLook& look, std::chrono::milliseconds period)
    : m_start(Clock::now())
{
    // The thread opens its own ScreenSampler, and with it its own display connection, and samples
    // on the same fixed schedule until m_stop is set.
    m_thread = std::thread([this, band, look, period] {
        ScreenSampler sampler;
        ScreenSampler::Sample sample;
        for (auto next = m_start; !m_stop; next += period) {
            std::this_thread::sleep_until(next);
            if (sampler.Take(band, sample))
                m_seen.push_back({ sample.before, sample.after, SweepHead(sample.picture, look) });
        }
    });
}

SweepWatcher::~SweepWatcher()
{
    Stop();
}

std::vector<SweepSeen> SweepWatcher::Stop()
{
    m_stop = true;
    // m_seen is moved out only after the join, so the thread has finished writing to it.
    if (m_thread.joinable())
        m_thread.join();
    return std::move(m_seen);
}

SweepMotion AnalyseSweep(const std::vector<SweepSeen>& seen, int width, const SweepLook& look, double boundMs,
                         Clock::time_point start)
{
    SweepMotion motion;
    const auto traceMs = [&](int pixels) { return pixels / look.pixelsPerSecond * 1000; };
    const auto at = [&](Clock::time_point t) {
        return std::to_string(int(Milliseconds(t - start).count())) + " ms";
    };
    std::optional<size_t> lastMove;
    const SweepSeen* previous = nullptr;
    const auto stood = [&](const std::string& where) {
        // Still from when the last move was certainly shown until the last picture without a
        // new one was certainly taken.
        const double stand = Milliseconds(previous->before - seen[*lastMove].after).count();
        motion.longestStandMs = std::max(motion.longestStandMs, stand);
        if (stand > boundMs) {
            ++motion.standsOver;
            motion.faults.push_back("stood still " + std::to_string(int(stand)) + " ms " + where +
                                    at(seen[*lastMove].after));
        }
    };
    // Pictures without a readable head are skipped entirely: they neither count as readable nor
    // become previous.
    for (size_t k = 0; k < seen.size(); ++k) {
        if (seen[k].head < 0)
            continue;
        const SweepSeen& now = seen[k];
        if (previous != nullptr && now.head != previous->head) {
            // Head positions wrap at the band's width: from 790 to 10 on an 800-pixel band is 20
            // pixels forward.
            const int pixels = (now.head - previous->head + width) % width;
            motion.traceSeconds += traceMs(pixels) / 1000;
            // Ahead by more than the time that can have passed between the two pictures.
            const double jump = traceMs(pixels) - Milliseconds(now.after - previous->before).count();
            // At pixelsPerSecond 100, 25 pixels stand for 250 ms of trace; if the pictures lie
            // within 200 ms, the jump is 50 ms.
            motion.biggestJumpMs = std::max(motion.biggestJumpMs, jump);
            if (jump > boundMs) {
                ++motion.jumpsOver;
                motion.faults.push_back("jumped " + std::to_string(pixels) + " px at " + at(now.before));
            }
            // A stand is measured between two moves, and once more after the loop, from the last
            // move to the last readable picture.
            if (lastMove)
                stood("from ");
            lastMove = k;
        }
        previous = &now;
        ++motion.readable;
    }
    if (lastMove && previous != nullptr)
        stood("at the end from ");
    motion.pictures = int(seen.size());
    return motion;
}

} // namespace testkit
