// How steadily the beds' screen moves while recordings start and end and their study rows are
// written, with the database free and with another program holding its write lock (as the
// review station does through its longest write, tarvic/tests/support/hold_database_lock.py):
// the TarvicII program runs full screen on an Xvfb of its own (1024x768, with openbox) with one
// bed from the monitor simulator program, a patient is admitted by mouse, and the recording is
// started and stopped by mouse kRecordings times (the last one runs past its first commit) while
// this program takes pictures of the enlarged bed's ECG strip straight from the X server, about
// a hundred a second (testkit/SweepWatch.h), and kWatchAfter seconds more, in which the station
// tries the waiting rows again.
//  - BM_ScreenWhileRecordingsStartAndEnd/0: the database free;
//  - BM_ScreenWhileRecordingsStartAndEnd/1: the database held throughout, let go at the end.
// Counters: "longest_standstill_ms" (the longest the strip stood still: the screen's longest
// frame interval; the goal is 250 ms or less on a quiet machine), "standstills_over_250ms",
// "readable" (the share of pictures that showed the sweep's head) and, with the database held,
// "rows_stored_s" (from letting go of the lock until every recording's row was stored and its
// working file gone). A busy machine stalls the station itself: run it on a quiet one.
#include "bench/StationProgram.h"
#include "bench/StationScreen.h"

#include "support/BedByMouse.h"
#include "support/EcgStrip.h"

#include "testkit/OtherProgramsLock.h"
#include "testkit/ScreenSampler.h"
#include "testkit/SweepWatch.h"
#include "testkit/Xvfb.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

constexpr int kRecordings = 8;
constexpr auto kWatchAfter = std::chrono::seconds(10);
constexpr auto kSamplePeriod = std::chrono::milliseconds(10);
constexpr double kGoalMs = 250;
const CSize kScreen(1024, 768);

void BM_ScreenWhileRecordingsStartAndEnd(benchmark::State& state)
{
    const bool held = state.range(0) != 0;
    for (auto _ : state) {
        std::string why;
        if (!bench::DisplayRuns(kScreen, why)) {
            state.SkipWithError(why.c_str());
            return;
        }
        // The data folder with the patient the nurse admits, before the station starts.
        const bench::ScratchFolder data("row-data");
        fs::copy_file(bench::ProgramFolder() / "TarvicII.mdb", data / "TarvicII.mdb");
        if (!stationtest::AddPatient(data / "TarvicII.mdb", "P3001", "IDA", "LUND")) {
            state.SkipWithError("the patient could not be put into the database");
            return;
        }
        bench::StationProgram station("[CENTRAL_DEMO]\nWindow Mode=0\nDemo Mode=0\n[CENTRAL_DEFAULT]\nRecord On "
                                      "Admit=0\nData Path=" + data.Path().string() + "\n",
                                      { std::string("DISPLAY=") + std::getenv("DISPLAY"), "PLATFORM_HOST=gtk",
                                        "GSETTINGS_BACKEND=memory", "NO_AT_BRIDGE=1" });
        if (!station.ready) {
            state.SkipWithError("the station did not start");
            return;
        }
        bench::MonitorProgram monitor(station, "monitor",
                                      { "--tcp", "127.0.0.1:" + std::to_string(station.monitorPort), "--local",
                                        "127.0.0.2", "--fhr", "140", "--seconds", "900" });
        if (!monitor.WaitFor("station: A0 F1 B2", std::chrono::seconds(60))) {
            state.SkipWithError("the monitor was not taken");
            return;
        }
        if (const std::string failed = stationtest::AdmitByMouse("P3001"); !failed.empty()) {
            state.SkipWithError(failed.c_str());
            return;
        }
        testkit::ScreenSampler sampler;
        CRect strip;
        if (!monitor.WaitFor("patient: P3001", std::chrono::seconds(60)) || !sampler.IsOpen() ||
            !testkit::FindSweep(sampler, CRect(CPoint(0, 0), kScreen), stationtest::EcgStripLook(), strip,
                                std::chrono::seconds(60))) {
            state.SkipWithError("no moving ECG strip of the admitted bed showed");
            return;
        }
        const platform::Image notRecording = stationtest::RecordButtonPicture();

        std::unique_ptr<testkit::OtherProgramsLock> lock;
        if (held) {
            lock = std::make_unique<testkit::OtherProgramsLock>((data / "TarvicII.mdb").string(), "write");
            if (!lock->WaitHeld()) {
                state.SkipWithError("the database could not be held");
                return;
            }
        }
        testkit::SweepWatcher watch(strip, stationtest::EcgStripLook(), kSamplePeriod);
        for (int i = 0; i < kRecordings; ++i)
            if (const std::string failed =
                    stationtest::RecordByMouse(data / "Records", notRecording, i + 1 < kRecordings ? 3 : 12);
                !failed.empty()) {
                state.SkipWithError(failed.c_str());
                return;
            }
        std::this_thread::sleep_for(kWatchAfter);
        const testkit::SweepMotion motion = testkit::AnalyseSweep(watch.Stop(), strip.Width(),
                                                                  stationtest::EcgStripLook(), kGoalMs, watch.Start());
        state.counters["longest_standstill_ms"] = motion.longestStandMs;
        state.counters["standstills_over_250ms"] = motion.standsOver;
        state.counters["readable"] = motion.pictures > 0 ? double(motion.readable) / motion.pictures : 0;
        if (held) {
            const auto released = Clock::now();
            lock.reset();
            if (!stationtest::WaitUntil([&] { return stationtest::RecordingFiles(data / "Records", ".TMP").empty(); },
                                        std::chrono::seconds(120))) {
                state.SkipWithError("the rows were not stored within 120 s of letting go of the database");
                return;
            }
            state.counters["rows_stored_s"] = bench::SecondsSince(released);
        }
    }
}
BENCHMARK(BM_ScreenWhileRecordingsStartAndEnd)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

BENCHMARK_MAIN();
