// End to end on a real display: the live wave strip of the enlarged bed, as a nurse watches it.
// The TarvicII program runs full screen on the test program's own 1920x1080 Xvfb with openbox, in
// the 1CH layout (its first start), with two beds from the monitor simulator program over TCP.
// For 60 s the test takes pictures of the ECG strip straight from the X server, about a hundred
// a second, finds where the sweep's head stands in each (the erase bar running just ahead of the
// trace) and checks that the strip never stands still for more than 200 ms and never jumps ahead
// by more than 200 ms of trace, with monitors that stream their 25 wave packets a second 40 ms
// apart and with monitors that send each second's packets at once.
//
// The bounds hold under load because every picture carries the times just before it was asked
// for and just after it came: a standstill counts only for as long as pictures taken inside it
// prove it (from after the picture that first showed the last move to before the last one that
// still showed no new one), and a jump only by as much as it outran the time that certainly
// passed between the two pictures around it. A sampler that was descheduled sees fewer moves,
// never a longer standstill or a bigger jump.
#include "support/MonitorSimProcess.h"
#include "support/StationProcess.h"

#include "nrdata/config/ColorPresets.h"

#include "platform/gdi/Image.h"
#include "testkit/Golden.h"
#include "testkit/RunProgram.h"
#include "testkit/ScreenSampler.h"
#include "testkit/Xvfb.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <thread>

using namespace stationtest;
using testkit::ScreenSampler;

namespace {

namespace fs = std::filesystem;
using Clock = ScreenSampler::Clock;
using Milliseconds = std::chrono::duration<double, std::milli>;

const CSize kScreen(1920, 1080);
const CRect kWholeScreen(CPoint(0, 0), kScreen);

// The strip as the station draws it with its default settings: the ECG in the "Graph HR" colour
// on the "Graph Background", at a sweep speed of 25 mm/s on a 96-dpi screen.
constexpr std::uint32_t ScreenColour(int colorref)
{
    return 0xFF000000u | std::uint32_t(colorref & 0xFF) << 16 | std::uint32_t(colorref & 0xFF00)
           | std::uint32_t(colorref >> 16 & 0xFF);
}
constexpr std::uint32_t kEcgPen = ScreenColour(nrdata::config::kDefaultColors.GraphHR);
constexpr std::uint32_t kSpO2Pen = ScreenColour(nrdata::config::kDefaultColors.GraphSpO2);
constexpr std::uint32_t kGraphBackground = ScreenColour(nrdata::config::kDefaultColors.GraphBackground);
constexpr std::uint32_t kGraphText = ScreenColour(nrdata::config::kDefaultColors.GraphText);
constexpr double kPixelsPerMillimetre = 96 / 25.4;
constexpr double kSweepMillimetresPerSecond = 25;
constexpr double TraceMilliseconds(int pixels)
{
    return pixels / (kPixelsPerMillimetre * kSweepMillimetresPerSecond) * 1000;
}

// The simulator's ECG beats rise 0.8 mV, 30 pixels at 10 mm/mV, above its baseline and dip less
// than 2 pixels below it: a band from 45 pixels above the baseline to 6 below holds the whole
// trace, so every column the sweep has passed shows it.
constexpr int kBandAbove = 45;
constexpr int kBandBelow = 6;
// The erase bar is at least this many columns wide; a narrower gap in the trace is none.
constexpr int kEraseBar = 3;

constexpr auto kMeasurement = std::chrono::seconds(60);
// About a hundred pictures a second: fine enough for a 200-ms bound, light on a 2-core machine.
constexpr auto kSamplePeriod = std::chrono::milliseconds(10);
constexpr double kBoundMs = 200;

// ==== where the strip is ==========================================================================

// The ECG strip on the screen: its columns and the band of rows around its baseline.
struct Strip
{
    CRect band;
    int Width() const { return band.Width(); }
};

// The row with the most ECG pixels and how many there are.
std::pair<int, int> FullestEcgRow(const platform::Image& screen)
{
    std::pair<int, int> best { -1, 0 };
    for (int y = 0; y < screen.Height(); ++y) {
        const std::uint32_t* row = screen.Row(y);
        const int count = int(std::count(row, row + screen.Width(), kEcgPen));
        if (count > best.second)
            best = { y, count };
    }
    return best;
}

// Finds the ECG strip once the trace runs: its baseline is the row with the most ECG pixels, and
// one whose pixels change from one picture to the next (the big MHR numbers are steady); the
// strip reaches left and right over the graph's own colours up to the bed window's frame.
bool FindStrip(ScreenSampler& sampler, Strip& strip)
{
    ScreenSampler::Sample before, now;
    const auto deadline = Clock::now() + testkit::kWindowDeadline;
    while (Clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        if (!sampler.Take(kWholeScreen, now))
            continue;
        const auto [baseline, count] = FullestEcgRow(now.picture);
        const bool moving =
            !before.picture.IsNull() && count >= 150
            && !std::equal(now.picture.Row(baseline), now.picture.Row(baseline) + kScreen.cx, before.picture.Row(baseline));
        if (moving) {
            const std::uint32_t* row = now.picture.Row(baseline);
            const auto graph = [](std::uint32_t p) {
                return p == kEcgPen || p == kSpO2Pen || p == kGraphBackground || p == kGraphText;
            };
            int left = int(std::find(row, row + kScreen.cx, kEcgPen) - row), right = left;
            while (left > 0 && graph(row[left - 1]))
                --left;
            while (right < kScreen.cx && graph(row[right]))
                ++right;
            strip.band = CRect(left, baseline - kBandAbove, right, baseline + kBandBelow + 1);
            return true;
        }
        before = std::move(now);
    }
    return false;
}

// The column where the sweep's head stands: the start of the erase bar, the one gap in the
// trace (across the right edge too); -1 when the picture shows no single such gap.
int HeadOf(const platform::Image& band)
{
    const int width = band.Width();
    std::vector<char> traced(size_t(width), 0);
    for (int y = 0; y < band.Height(); ++y) {
        const std::uint32_t* row = band.Row(y);
        for (int x = 0; x < width; ++x)
            traced[size_t(x)] |= row[x] == kEcgPen;
    }
    const auto at = [&](int x) { return traced[size_t((x + width) % width)] != 0; };
    int head = -1;
    for (int x = 0; x < width; ++x) {
        bool gap = at(x - 1);
        for (int i = 0; gap && i < kEraseBar; ++i)
            gap = !at(x + i);
        if (!gap)
            continue;
        if (head >= 0)
            return -1;
        head = x;
    }
    return head;
}

// ==== the measurement =============================================================================

struct Seen
{
    Clock::time_point before, after;
    int head;
};

// What the pictures prove about the strip's motion.
struct Motion
{
    int pictures { 0 };
    int readable { 0 };
    double traceSeconds { 0 };
    double longestStandMs { 0 };
    double biggestJumpMs { 0 };
    std::vector<std::string> faults; // each standstill and jump over the bound, where it was
};

Motion Analyse(const std::vector<Seen>& seen, int width, Clock::time_point start)
{
    Motion motion;
    const auto at = [&](Clock::time_point t) { return std::to_string(int(Milliseconds(t - start).count())) + " ms"; };
    std::optional<size_t> lastMove;
    const Seen* previous = nullptr;
    for (size_t k = 0; k < seen.size(); ++k) {
        if (seen[k].head < 0)
            continue;
        const Seen& now = seen[k];
        if (previous != nullptr && now.head != previous->head) {
            const int pixels = (now.head - previous->head + width) % width;
            motion.traceSeconds += TraceMilliseconds(pixels) / 1000;
            // Ahead by more than the time that can have passed between the two pictures.
            const double jump = TraceMilliseconds(pixels) - Milliseconds(now.after - previous->before).count();
            motion.biggestJumpMs = std::max(motion.biggestJumpMs, jump);
            if (jump > kBoundMs)
                motion.faults.push_back("jumped " + std::to_string(pixels) + " px at " + at(now.before));
            // Still from when the last move was certainly shown until the last picture without a
            // new one was certainly taken.
            if (lastMove) {
                const double stand = Milliseconds(previous->before - seen[*lastMove].after).count();
                motion.longestStandMs = std::max(motion.longestStandMs, stand);
                if (stand > kBoundMs)
                    motion.faults.push_back("stood still " + std::to_string(int(stand)) + " ms from " +
                                            at(seen[*lastMove].after));
            }
            lastMove = k;
        }
        previous = &now;
        ++motion.readable;
    }
    if (lastMove && previous != nullptr) {
        const double stand = Milliseconds(previous->before - seen[*lastMove].after).count();
        motion.longestStandMs = std::max(motion.longestStandMs, stand);
        if (stand > kBoundMs)
            motion.faults.push_back("stood still at the end from " + at(seen[*lastMove].after));
    }
    motion.pictures = int(seen.size());
    return motion;
}

// ==== the fixture =================================================================================

struct WaveSending
{
    const char* name;
    std::vector<std::string> simulatorArguments;
};

void PrintTo(const WaveSending& sending, std::ostream* out) { *out << sending.name; }

class LiveWavesOnDisplay : public ::testing::TestWithParam<WaveSending>
{
protected:
    static void SetUpTestSuite() { s_display.Start(SIZE { kScreen.cx, kScreen.cy }); }

    void SetUp() override
    {
        s_display.Require();
        if (IsSkipped() || HasFatalFailure())
            return;
        const std::string data = station.program / "Data";
        station.program.MakeDir("Data");
        station.program.Write("TarvicII.ini", "[CENTRAL_DEMO]\nWindow Mode=0\nDemo Mode=0\n[CENTRAL_DEFAULT]\nData Path=" +
                                                  data + "\nRecord On Admit=0\n");
        fs::copy_file(station.program / "TarvicII.mdb", data + "/TarvicII.mdb");
        // The machine may have no sound device: the alarm tones go to ALSA's null device.
        station.home.Write(".asoundrc", "pcm.!default { type null }\n");
    }

    void TearDown() override
    {
        monitors.clear();
        if (pid > 0) {
            kill(pid, SIGTERM);
            StationProcess::WaitForEnd(pid, std::chrono::seconds(30));
        }
    }

    // The station full screen on the display, with two beds: one of a steady heart rate, one
    // playing the sample trace, both sending their waves as `sending` says.
    void StartWithTwoBeds(const WaveSending& sending)
    {
        const UINT monitorPort = FreePort(), viewerPort = FreePort();
        pid = station.Start({ "--ports", std::to_string(monitorPort) + "," + std::to_string(viewerPort) },
                            { std::string("DISPLAY=") + std::getenv("DISPLAY"), "PLATFORM_HOST=gtk",
                              "GSETTINGS_BACKEND=memory", "NO_AT_BRIDGE=1" });
        ASSERT_GT(pid, 0);
        ASSERT_EQ(testkit::RunTool({ testkit::SourcePath("scripts/wait-listener"), std::to_string(monitorPort), "60",
                                     std::to_string(pid) }),
                  0)
            << station.StandardError();
        const std::string link = "127.0.0.1:" + std::to_string(monitorPort);
        for (const auto& bed : std::vector<std::vector<std::string>> {
                 { "--tcp", link, "--local", "127.0.0.2", "--monitor", "1", "--fhr", "140" },
                 { "--tcp", link, "--local", "127.0.0.3", "--monitor", "2" } }) {
            std::vector<std::string> arguments = bed;
            arguments.insert(arguments.end(), sending.simulatorArguments.begin(), sending.simulatorArguments.end());
            monitors.push_back(std::make_unique<MonitorSimProcess>());
            ASSERT_TRUE(monitors.back()->Start(arguments));
        }
        // Both beds taken (the station acknowledged each one's alarm settings, the last of its
        // announcement), so the layout holds still while the strip is watched.
        for (const auto& monitor : monitors)
            ASSERT_TRUE(WaitUntil([&] { return monitor->Output().find("station: A0 F1 B2") != std::string::npos; },
                                  testkit::kWindowDeadline))
                << monitor->Output();
    }

    // The whole screen, kept in build/pictures/ for a person to look at.
    void Picture(const std::string& name)
    {
        testkit::SaveForReview(testkit::ScreenShot(kWholeScreen, temp / "screen.png"), name);
    }

    StationProcess station;
    std::vector<std::unique_ptr<MonitorSimProcess>> monitors;
    pid_t pid { -1 };
    testkit::TempFolder temp;
    static inline testkit::ManagedDisplay s_display;
};

TEST_P(LiveWavesOnDisplay, TheStripNeverStandsStillNorJumpsByMoreThan200Ms)
{
    ASSERT_NO_FATAL_FAILURE(StartWithTwoBeds(GetParam()));
    ScreenSampler sampler;
    ASSERT_TRUE(sampler.IsOpen());
    Strip strip;
    ASSERT_TRUE(FindStrip(sampler, strip)) << "no moving ECG strip showed\n" << station.StandardError();

    std::vector<Seen> seen;
    seen.reserve(size_t(kMeasurement / kSamplePeriod) + 1);
    const auto start = Clock::now();
    ScreenSampler::Sample sample;
    for (auto next = start; next < start + kMeasurement; next += kSamplePeriod) {
        std::this_thread::sleep_until(next);
        if (sampler.Take(strip.band, sample))
            seen.push_back({ sample.before, sample.after, HeadOf(sample.picture) });
    }
    Picture(std::string("tarvic_live_waves_") + GetParam().name);

    const Motion motion = Analyse(seen, strip.Width(), start);
    RecordProperty("pictures", motion.pictures);
    RecordProperty("readable", motion.readable);
    RecordProperty("longest_standstill_ms", int(motion.longestStandMs));
    RecordProperty("biggest_jump_ms", int(motion.biggestJumpMs));
    std::ostringstream faults;
    for (size_t i = 0; i < motion.faults.size() && i < 20; ++i)
        faults << "\n  " << motion.faults[i];
    // The pictures showed the sweep's head nearly always, and the strip went on all along.
    EXPECT_GT(motion.readable, motion.pictures * 9 / 10) << motion.readable << " of " << motion.pictures;
    EXPECT_GT(motion.traceSeconds, 50.0);
    EXPECT_LE(motion.longestStandMs, kBoundMs) << faults.str();
    EXPECT_LE(motion.biggestJumpMs, kBoundMs) << faults.str();
}

INSTANTIATE_TEST_SUITE_P(Monitors, LiveWavesOnDisplay,
                         ::testing::Values(WaveSending { "EvenlyPaced", {} }, WaveSending { "Bursty", { "--wave-burst" } }),
                         [](const ::testing::TestParamInfo<WaveSending>& info) { return std::string(info.param.name); });

} // namespace
