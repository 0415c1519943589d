// How steadily the enlarged bed's live ECG strip moves, as a nurse watches it: the TarvicII
// program runs full screen on an Xvfb of its own (1920x1080, with openbox) in the one-bed layout,
// two beds come from the monitor simulator program over loopback (one with a steady heart rate,
// one playing the sample trace), and for kMeasureSeconds this program takes pictures of the strip
// straight from the X server, about a hundred a second, and reads where the sweep's head stands
// in each (testkit/SweepWatch.h):
//  - BM_LiveWaveStrip/0: monitors that stream their 25 wave packets a second 40 ms apart;
//  - BM_LiveWaveStrip/1: monitors that send each second's packets at once.
// Counters: "longest_standstill_ms" and "biggest_jump_ms" (the goal is 100 ms or less on a quiet
// machine: the strip moves every few tens of milliseconds and never leaps), "standstills_over_100ms"
// and "jumps_over_100ms", "readable" (the share of pictures that showed the head) and
// "trace_per_second" (seconds of trace the head moved over per second watched, about 1).
// The figures are what the pictures prove, whatever the load, but a busy machine stalls the
// station itself: run it on a quiet one.
#include "bench/StationProgram.h"
#include "bench/StationScreen.h"

#include "tarvic/tests/support/EcgStrip.h"
#include "testkit/ScreenSampler.h"
#include "testkit/SweepWatch.h"
#include "testkit/Xvfb.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kMeasureSeconds = 60;
constexpr auto kSamplePeriod = std::chrono::milliseconds(10);
constexpr double kGoalMs = 100;
const CSize kScreen(1920, 1080);

void BM_LiveWaveStrip(benchmark::State& state)
{
    const bool bursty = state.range(0) != 0;
    for (auto _ : state) {
        std::string why;
        if (!bench::DisplayRuns(kScreen, why)) {
            state.SkipWithError(why.c_str());
            return;
        }
        bench::StationProgram station("[CENTRAL_DEMO]\nWindow Mode=0\nDemo Mode=0\n[CENTRAL_DEFAULT]\nRecord On Admit=0\n",
                                      { std::string("DISPLAY=") + std::getenv("DISPLAY"), "PLATFORM_HOST=gtk",
                                        "GSETTINGS_BACKEND=memory", "NO_AT_BRIDGE=1" });
        if (!station.ready) {
            state.SkipWithError("the station did not start");
            return;
        }
        // The steady bed first, so that it is the one shown enlarged.
        const std::string link = "127.0.0.1:" + std::to_string(station.monitorPort);
        std::vector<std::unique_ptr<bench::MonitorProgram>> monitors;
        for (const auto& bed : std::vector<std::vector<std::string>> {
                 { "--tcp", link, "--local", "127.0.0.2", "--monitor", "1", "--fhr", "140" },
                 { "--tcp", link, "--local", "127.0.0.3", "--monitor", "2" } }) {
            std::vector<std::string> arguments = bed;
            if (bursty)
                arguments.push_back("--wave-burst");
            monitors.push_back(std::make_unique<bench::MonitorProgram>(station, "monitor" + std::to_string(monitors.size()),
                                                                       arguments));
        }
        // Both beds taken (the station acknowledged each one's alarm settings, the last of its
        // announcement), so the layout holds still while the strip is watched.
        for (const auto& monitor : monitors)
            if (!monitor->WaitFor("station: A0 F1 B2", std::chrono::seconds(60))) {
                state.SkipWithError("a monitor was not taken");
                return;
            }
        testkit::ScreenSampler sampler;
        const testkit::SweepLook look = stationtest::EcgStripLook();
        CRect strip;
        if (!sampler.IsOpen() ||
            !testkit::FindSweep(sampler, CRect(CPoint(0, 0), kScreen), look, strip, std::chrono::seconds(60))) {
            state.SkipWithError("no moving ECG strip showed");
            return;
        }
        const auto start = Clock::now();
        const auto seen =
            testkit::WatchSweep(sampler, strip, look, start, std::chrono::seconds(kMeasureSeconds), kSamplePeriod);
        const double watched = bench::SecondsSince(start);
        const testkit::SweepMotion motion = testkit::AnalyseSweep(seen, strip.Width(), look, kGoalMs, start);
        state.counters["longest_standstill_ms"] = motion.longestStandMs;
        state.counters["biggest_jump_ms"] = motion.biggestJumpMs;
        state.counters["standstills_over_100ms"] = motion.standsOver;
        state.counters["jumps_over_100ms"] = motion.jumpsOver;
        state.counters["readable"] = motion.pictures > 0 ? double(motion.readable) / motion.pictures : 0;
        state.counters["trace_per_second"] = motion.traceSeconds / watched;
    }
}
BENCHMARK(BM_LiveWaveStrip)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

BENCHMARK_MAIN();
