// How the central station goes on while another program holds its database (a backup, a long
// maintenance run, the review station's long save): the TarvicII program runs headless in a
// program folder of its own, a bed comes from the monitor simulator program over loopback (one
// second of parameters a second), a viewing station reads what the station relays, and python3's
// sqlite3 holds the database file for kHeldSeconds (tarvic/tests/support/hold_database_lock.py,
// as the tests run it):
//  - BM_RelayUnderHeldDatabase/0: the file to itself (nobody reads or writes) from before the
//    station starts; counter "first_relay_ms", from the station's listening to the first second
//    relayed (the monitor dials as the station starts);
//  - BM_RelayUnderHeldDatabase/1: the write lock (others read, nobody writes) while it runs.
// Counters of both: "longest_relay_gap_ms", the longest time between two of the monitor's
// seconds relayed to the viewer while the lock was held, the time after the last included (the
// goal is about 1000: the monitor sends one a second; a user-interface thread that waited for the
// database's own ten seconds would make it 10000), and "relayed_per_second".
// The tests check only that the seconds come, far from that wait; run this on a quiet machine.
#include "bench/StationProgram.h"

#include "tarvic/tests/support/ViewerTap.h"
#include "testkit/OtherProgramsLock.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using Milliseconds = std::chrono::duration<double, std::milli>;

constexpr int kHeldSeconds = 20;

// Waits up to a minute for the viewer's `count`th relayed second; whether it came.
bool Relayed(const stationtest::ViewerTap& viewer, std::size_t count)
{
    const auto deadline = Clock::now() + std::chrono::seconds(60);
    while (viewer.Packets(PK_TYPE_PARAM).size() < count && Clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return viewer.Packets(PK_TYPE_PARAM).size() >= count;
}

void BM_RelayUnderHeldDatabase(benchmark::State& state)
{
    const bool fromStart = state.range(0) == 0;
    for (auto _ : state) {
        std::unique_ptr<testkit::OtherProgramsLock> lock;
        fs::path database;
        bool heldFromStart = false;
        const auto layOut = [&](const fs::path& program) {
            database = program / "Data" / "TarvicII.mdb";
            if (!fromStart)
                return;
            fs::create_directories(database.parent_path());
            fs::copy_file(bench::ProgramFolder() / "TarvicII.mdb", database);
            lock = std::make_unique<testkit::OtherProgramsLock>(database.string(), "exclusive");
            heldFromStart = lock->WaitHeld();
        };
        bench::StationProgram station("[CENTRAL_DEMO]\nWindow Mode=0\nDemo Mode=0\n[CENTRAL_DEFAULT]\nRecord On Admit=0\n",
                                      { "PLATFORM_HOST=null" }, layOut);
        const auto listening = Clock::now();
        if (fromStart && !heldFromStart) {
            state.SkipWithError("the other program did not take the lock");
            return;
        }
        if (!station.ready) {
            state.SkipWithError("the station did not start");
            return;
        }
        stationtest::ViewerTap viewer(station.viewerPort);
        bench::MonitorProgram monitor(station, "monitor",
                                      { "--tcp", "127.0.0.1:" + std::to_string(station.monitorPort), "--local",
                                        "127.0.0.2", "--fhr", "140", "--seconds", std::to_string(kHeldSeconds + 60) });
        if (!Relayed(viewer, 1)) {
            state.SkipWithError("the monitor's seconds were not relayed");
            return;
        }
        if (fromStart) {
            state.counters["first_relay_ms"] = Milliseconds(viewer.Packets(PK_TYPE_PARAM).front().at - listening).count();
        } else {
            // The station has its database by the time its third second is relayed.
            lock = std::make_unique<testkit::OtherProgramsLock>(database.string(), "write");
            if (!Relayed(viewer, 3) || !lock->WaitHeld()) {
                state.SkipWithError("the other program did not take the lock");
                return;
            }
        }
        const auto from = fromStart ? viewer.Packets(PK_TYPE_PARAM).front().at : Clock::now();
        std::this_thread::sleep_until(from + std::chrono::seconds(kHeldSeconds));
        const auto to = Clock::now();
        lock.reset();

        Clock::time_point last = from;
        double longest = 0;
        int seconds = 0;
        for (const auto& relayed : viewer.Packets(PK_TYPE_PARAM))
            if (relayed.at > from && relayed.at <= to) {
                longest = std::max(longest, Milliseconds(relayed.at - last).count());
                last = relayed.at;
                ++seconds;
            }
        state.counters["longest_relay_gap_ms"] = std::max(longest, Milliseconds(to - last).count());
        state.counters["relayed_per_second"] = double(seconds) / kHeldSeconds;
    }
}
BENCHMARK(BM_RelayUnderHeldDatabase)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

BENCHMARK_MAIN();
