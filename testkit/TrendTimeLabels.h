// The time labels of a trend drawn on the screen or into a picture, as a person reads them: each
// label names the time of the place it stands at (its left edge, where its time mark stands under
// the UC grid). And a wait that lets a test start a trend away from a whole minute, where a label
// late by the trend's seconds would show.
#pragma once

#include "platform/core/OleDateTime.h"
#include "platform/gdi/Image.h"
#include "platform/gdi/TextRecorder.h"

#include <string>
#include <vector>

namespace testkit {

// Waits (real time) for a second of the clock at least `margin` seconds from a whole minute.
void WaitForAnUnevenSecond(int margin);

// Where a trend strip stands and which seconds it shows: its grids' left edge and the UC grid's
// bottom (in the texts' and the picture's coordinates), the trend's second at that left edge,
// the seconds a pixel stands for, and the trend's start.
struct DrawnTrendStrip
{
    int left { 0 };
    int ucBottom { 0 };
    double firstSecond { 0 };
    double secondsPerPixel { 1 };
    COleDateTime trendStart;
};

// What is wrong with the time labels ("%Y-%m-%d %H:%M") drawn below the UC grid of `strip`: a
// label whose time is not that of its place (within a pixel and a second), or without a mark of
// `markColour` in `picture` right under the UC grid at its place; no label at all.
std::vector<std::string> DrawnTimeLabelProblems(const std::vector<platform::DrawnText>& texts,
                                                const DrawnTrendStrip& strip, const platform::Image& picture,
                                                COLORREF markColour);

} // namespace testkit
