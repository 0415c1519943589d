// Reading the time labels of a drawn trend strip.
#include "testkit/TrendTimeLabels.h"

#include <chrono>
#include <cmath>
#include <regex>
#include <thread>

namespace testkit {

void WaitForAnUnevenSecond(int margin)
{
    for (;;) {
        // With margin 5, seconds 5 to 54 return at once; 55 to 59 and 0 to 4 are polled every 100
        // ms until the clock leaves them.
        const int second = COleDateTime::GetCurrentTime().GetSecond();
        if (second >= margin && second <= 59 - margin)
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

std::vector<std::string> DrawnTimeLabelProblems(const std::vector<platform::DrawnText>& texts,
                                                const DrawnTrendStrip& strip, const platform::Image& picture,
                                                COLORREF markColour)
{
    static const std::regex label(R"((\d{4})-(\d{2})-(\d{2}) (\d{2}):(\d{2}))");
    // The mark colour as the 0xFFRRGGBB pixel Image holds, so it compares with Pixel directly.
    const std::uint32_t mark = 0xFF000000u | std::uint32_t(GetRValue(markColour)) << 16 |
                               std::uint32_t(GetGValue(markColour)) << 8 | GetBValue(markColour);
    std::vector<std::string> problems;
    int labels = 0;
    for (const platform::DrawnText& text : texts) {
        std::smatch m;
        // Only texts whose top lies below the UC grid's bottom and whose whole text matches the
        // pattern count; others are skipped, not reported.
        if (text.box.top <= strip.ucBottom || !std::regex_match(text.text, m, label))
            continue;
        ++labels;
        const COleDateTime named(std::stoi(m[1]), std::stoi(m[2]), std::stoi(m[3]), std::stoi(m[4]),
                                 std::stoi(m[5]), 0);
        const double second = strip.firstSecond + (text.box.left - strip.left) * strip.secondsPerPixel;
        // late is the trend's second at the label's left edge minus the named time's offset from
        // the start: start 10:00:30, a label of 10:01 at second 30 gives -30 + 30 = 0.
        const double late = (strip.trendStart - named).GetTotalSeconds() + second;
        // At 2 seconds per pixel, up to 3 s either way passes.
        if (std::fabs(late) > strip.secondsPerPixel + 1)
            problems.push_back("the label \"" + text.text + "\" at x " + std::to_string(text.box.left) +
                               " stands at the mark of " + std::to_string(late) + " s after its time");
        const int x = text.box.left;
        const int y = strip.ucBottom + 1;
        // The mark is looked for in the one row just under the UC grid at the label's left column;
        // a point outside the picture counts as no mark.
        if (x < 0 || y < 0 || x >= picture.Width() || y >= picture.Height() || picture.Pixel(x, y) != mark)
            problems.push_back("the label \"" + text.text + "\" at x " + std::to_string(x) + " has no time mark");
    }
    if (labels == 0)
        problems.push_back("no time label");
    return problems;
}

} // namespace testkit
