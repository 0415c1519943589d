// The enlarged bed's ECG strip as the station draws it with its default settings, for watching
// its sweep from outside (testkit/SweepWatch.h): the ECG in the "Graph HR" colour on the "Graph
// Background", at a sweep speed of 25 mm/s on a 96-dpi screen. The live-wave test and the
// benchmark that measures the strip's pace both watch it so.
#pragma once

#include "nrdata/config/ColorPresets.h"

#include "testkit/SweepWatch.h"

#include <cstdint>

namespace stationtest {

// A COLORREF (0x00BBGGRR) as a pixel of a picture of the screen (0xFFRRGGBB).
constexpr std::uint32_t ScreenColour(int colorref)
{
    return 0xFF000000u | std::uint32_t(colorref & 0xFF) << 16 | std::uint32_t(colorref & 0xFF00) |
           std::uint32_t(colorref >> 16 & 0xFF);
}

inline testkit::SweepLook EcgStripLook()
{
    const auto& colours = nrdata::config::kDefaultColors;
    testkit::SweepLook look;
    look.trace = ScreenColour(colours.GraphHR);
    look.strip = { look.trace, ScreenColour(colours.GraphSpO2), ScreenColour(colours.GraphBackground),
                   ScreenColour(colours.GraphText) };
    // The simulator's ECG beats rise 0.8 mV, 30 pixels at 10 mm/mV, above its baseline and dip
    // less than 2 pixels below it: this band holds the whole trace, so every column the sweep has
    // passed shows it.
    look.above = 45;
    look.below = 6;
    look.eraseBar = 3;
    look.pixelsPerSecond = 96 / 25.4 * 25;
    return look;
}

} // namespace stationtest
