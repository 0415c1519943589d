// Pictures of a part of the X screen taken straight from the server, fast enough to watch
// something move (a few milliseconds for a strip across the screen, no helper program). Each
// picture carries the times just before its request went out and just after its answer came,
// so a measurement over time knows the moment the server took it to within that window, whatever
// the load on the machine: a sampler that was descheduled between two pictures sees a long gap
// between them, never a wrong time for either.
#pragma once

#include "platform/core/Geometry.h"
#include "platform/gdi/Image.h"

#include <chrono>
#include <memory>

namespace testkit {

class ScreenSampler
{
public:
    using Clock = std::chrono::steady_clock;

    struct Sample
    {
        platform::Image picture; // 0xFFRRGGBB, as platform::Image holds pixels
        Clock::time_point before;
        Clock::time_point after;
    };

    // Opens a connection of its own to the display of $DISPLAY.
    ScreenSampler();
    ~ScreenSampler();
    ScreenSampler(const ScreenSampler&) = delete;
    ScreenSampler& operator=(const ScreenSampler&) = delete;

    bool IsOpen() const;
    // The part of the screen; false (and `sample` unchanged) when the server did not give it.
    bool Take(const CRect& onScreen, Sample& sample);

private:
    struct Connection;
    std::unique_ptr<Connection> m_pConnection;
};

} // namespace testkit
