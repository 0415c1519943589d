// End to end on a real display: the live wave strip of the enlarged bed, as a nurse watches it.
// The TarvicII program runs full screen on the test program's own 1920x1080 Xvfb with openbox, in
// the 1CH layout (its first start), with two beds from the monitor simulator program over TCP.
// For 60 s the test takes pictures of the ECG strip straight from the X server, about a hundred
// a second, finds where the sweep's head stands in each and checks that the strip never stalls
// while the waves arrive: it never stands still for two seconds nor jumps ahead by two seconds of
// trace, with monitors that stream their 25 wave packets a second 40 ms apart and with monitors
// that send each second's packets at once. The bound is far above the strip's pace (a move every
// few tens of milliseconds) and above what a busy machine holds the station, its monitors and
// the X server back (up to a second seen beside twice as many busy loops as cores), so only a
// stalled painter reaches it; how steadily the strip moves is measured by
// bench/station_live_waves.cpp.
#include "support/EcgStrip.h"
#include "support/MonitorSimProcess.h"
#include "support/StationProcess.h"

#include "testkit/Golden.h"
#include "testkit/RunProgram.h"
#include "testkit/ScreenSampler.h"
#include "testkit/SweepWatch.h"
#include "testkit/Xvfb.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

using namespace stationtest;
using testkit::ScreenSampler;

namespace {

namespace fs = std::filesystem;

const CSize kScreen(1920, 1080);
const CRect kWholeScreen(CPoint(0, 0), kScreen);

constexpr auto kMeasurement = std::chrono::seconds(60);
// About a hundred pictures a second, light on a 2-core machine.
constexpr auto kSamplePeriod = std::chrono::milliseconds(10);
// A stall: the strip still, or catching up, for two seconds.
constexpr double kStallMs = 2000;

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
        ASSERT_TRUE(testkit::WaitForListener(monitorPort, std::chrono::seconds(60), pid)) << station.StandardError();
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
            ASSERT_TRUE(monitor->WaitTaken(testkit::kWindowDeadline)) << monitor->Output();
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

TEST_P(LiveWavesOnDisplay, TheStripNeverStallsWhileTheWavesArrive)
{
    ASSERT_NO_FATAL_FAILURE(StartWithTwoBeds(GetParam()));
    ScreenSampler sampler;
    ASSERT_TRUE(sampler.IsOpen());
    const testkit::SweepLook look = EcgStripLook();
    CRect strip;
    ASSERT_TRUE(testkit::FindSweep(sampler, kWholeScreen, look, strip, testkit::kWindowDeadline))
        << "no moving ECG strip showed\n" << station.StandardError();

    const auto start = ScreenSampler::Clock::now();
    const auto seen = testkit::WatchSweep(sampler, strip, look, start, kMeasurement, kSamplePeriod);
    Picture(std::string("tarvic_live_waves_") + GetParam().name);

    const testkit::SweepMotion motion = testkit::AnalyseSweep(seen, strip.Width(), look, kStallMs, start);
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
    EXPECT_LE(motion.longestStandMs, kStallMs) << faults.str();
    EXPECT_LE(motion.biggestJumpMs, kStallMs) << faults.str();
}

INSTANTIATE_TEST_SUITE_P(Monitors, LiveWavesOnDisplay,
                         ::testing::Values(WaveSending { "EvenlyPaced", {} }, WaveSending { "Bursty", { "--wave-burst" } }),
                         [](const ::testing::TestParamInfo<WaveSending>& info) { return std::string(info.param.name); });

} // namespace
