// What the benchmarks that watch the station's screen share: the program's own Xvfb with openbox,
// started once.
#pragma once

#include "platform/core/Geometry.h"
#include "testkit/Xvfb.h"

#include <string>

namespace bench {

// The display of `screen`'s size, started at the first call: false (and why in `why`) when it
// did not start. Every later call answers for the first one's display.
inline bool DisplayRuns(CSize screen, std::string& why)
{
    static const std::string failed = [screen] {
        testkit::SetXvfbScreenSize(SIZE { screen.cx, screen.cy });
        bool missing = false;
        if (!testkit::StartXvfbDisplay(missing))
            return std::string(missing ? "Xvfb is not installed (scripts/setup installs it)" : "Xvfb did not start");
        if (!testkit::StartWindowManager(missing))
            return std::string(missing ? "openbox is not installed (scripts/setup installs it)"
                                       : "the window manager did not start");
        return std::string();
    }();
    why = failed;
    return failed.empty();
}

} // namespace bench
