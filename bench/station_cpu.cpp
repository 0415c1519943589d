// The whole central station at work, measured from outside: the TarvicII program runs headless
// in a program folder of its own, monitor simulators in this process connect to it over
// loopback (each from its own address) and stream 25 wave packets and one parameter packet a
// second, and the station's CPU time is read from its process clock (all its threads, also
// those that have ended):
//  - BM_StationIdle: no bed at all (counter "core_share"; the target is below 0.001), and how
//    often its main thread wakes ("wakeups_per_second": the clock's tick once a second, which the
//    database's place watch joins every two or three seconds; nothing else wakes an idle station,
//    so the target is 1);
//  - BM_StationLiveBeds/<mode>: two live beds in a display mode of the bed grid (0: the first
//    bed enlarged with its waves beside the small tiles, 4: sixteen tiles), counter
//    "core_share_per_bed" (the target is below 0.005);
//  - BM_StationLiveBedsAfterOthersLeft: the same two live beds in mode 0 after ten rounds of
//    beds that came, streamed (some with broken packets) and left.
// Each run lets the station settle before it measures for kMeasureSeconds of wall time. Beside
// each share over the whole window ("core_share..."), the median of its one-second shares
// ("..._median") tells the station's steady cost from a second in which the machine stalled
// (a virtual machine can hold a thread for tens of milliseconds now and then).
#include "bench/StationProgram.h"

#include "tools/monitor-sim/MonitorSim.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using monitorsim::MonitorSim;

constexpr int kMeasureSeconds = 10;
constexpr int kSettleSeconds = 3;
// An idle station settles longer: its clock writes each digit at each place once in the first
// seconds and keeps its picture, and an idle station idles for hours.
constexpr int kIdleSettleSeconds = 15;
constexpr int kSlotMs = 40; // 25 wave packets a second

// The station program, headless, in a display mode of the bed grid.
class Station : public bench::StationProgram
{
public:
    explicit Station(int displayMode)
        : StationProgram("[CENTRAL_DEFAULT]\nDisplay Mode=" + std::to_string(displayMode) + "\n", { "PLATFORM_HOST=null" })
    {
    }
};

// A bedside monitor on loopback from its own address, announced and acknowledged.
std::unique_ptr<MonitorSim> Monitor(const Station& station, int number, const std::string& address)
{
    auto sim = std::make_unique<MonitorSim>();
    sim->SetMonitorNumber(number);
    sim->SetDisplayMode(2);
    if (!sim->ConnectTcp("127.0.0.1", int(station.monitorPort), address))
        return nullptr;
    sim->Send(sim->ConnectPacket());
    if (sim->WaitReplies(1, 5000).empty())
        return nullptr;
    sim->Send(sim->VersionPacket());
    sim->Send(sim->MonitorPacket());
    sim->Send(sim->PatientPacket());
    sim->Send(sim->AlarmPacket());
    sim->WaitReplies(4, 5000);
    return sim;
}

// Streams for `seconds`: a wave packet of every monitor each 40 ms, a parameter packet each
// second; `each` runs once a second for the monitors' faults.
void Stream(std::vector<std::unique_ptr<MonitorSim>>& sims, double seconds,
            const std::function<void(int second)>& each = {})
{
    const auto start = Clock::now();
    const int slots = int(seconds * 1000 / kSlotMs);
    for (int slot = 0; slot < slots; ++slot) {
        if (slot % 25 == 0 && each)
            each(slot / 25);
        for (auto& sim : sims) {
            sim->Send(sim->WavePacket());
            if (slot % 25 == 0)
                sim->Send(sim->ParamPacket());
            sim->Poll(0);
        }
        std::this_thread::sleep_until(start + std::chrono::milliseconds(kSlotMs * (slot + 1)));
    }
}

// The station's share of one core over a measured window: over the whole window, and the median
// of its one-second shares.
struct CoreShare
{
    double whole { 0 };
    double median { 0 };
};

// Looks at the station's CPU time at the window's start, once a second and at its end.
class CoreClock
{
public:
    explicit CoreClock(const Station& station) : m_station(station) { Tick(); }

    void Tick()
    {
        m_cpu.push_back(m_station.CpuSeconds());
        m_wall.push_back(Clock::now());
    }

    CoreShare Share() const
    {
        CoreShare share;
        const auto seconds = [](Clock::time_point from, Clock::time_point to) {
            return std::chrono::duration<double>(to - from).count();
        };
        const size_t last = m_cpu.size() - 1;
        if (last == 0)
            return share;
        share.whole = (m_cpu[last] - m_cpu[0]) / seconds(m_wall[0], m_wall[last]);
        std::vector<double> each;
        for (size_t i = 1; i <= last; ++i)
            if (const double wall = seconds(m_wall[i - 1], m_wall[i]); wall > 0.5)
                each.push_back((m_cpu[i] - m_cpu[i - 1]) / wall);
        if (!each.empty()) {
            std::nth_element(each.begin(), each.begin() + long(each.size() / 2), each.end());
            share.median = each[each.size() / 2];
        }
        return share;
    }

private:
    const Station& m_station;
    std::vector<double> m_cpu;
    std::vector<Clock::time_point> m_wall;
};

void Report(benchmark::State& state, const char* name, const CoreShare& share, double divisor = 1)
{
    state.counters[name] = share.whole / divisor;
    state.counters[std::string(name) + "_median"] = share.median / divisor;
}

void BM_StationIdle(benchmark::State& state)
{
    for (auto _ : state) {
        Station station(0);
        if (!station.ready) {
            state.SkipWithError("the station did not start");
            return;
        }
        std::this_thread::sleep_for(std::chrono::seconds(kIdleSettleSeconds));
        CoreClock clock(station);
        const long wakeUps = station.MainThreadWakeUps();
        const auto start = Clock::now();
        for (int second = 0; second < kMeasureSeconds; ++second) {
            std::this_thread::sleep_for(std::chrono::seconds(1));
            clock.Tick();
        }
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        Report(state, "core_share", clock.Share());
        state.counters["wakeups_per_second"] = double(station.MainThreadWakeUps() - wakeUps) / seconds;
    }
}
BENCHMARK(BM_StationIdle)->Iterations(1)->Unit(benchmark::kSecond);

void MeasureTwoBeds(benchmark::State& state, const Station& station)
{
    std::vector<std::unique_ptr<MonitorSim>> sims;
    for (int bed = 0; bed < 2; ++bed) {
        sims.push_back(Monitor(station, bed + 1, "127.0.0." + std::to_string(2 + bed)));
        if (!sims.back()) {
            state.SkipWithError("a monitor was not taken");
            return;
        }
    }
    Stream(sims, kSettleSeconds);
    CoreClock clock(station);
    Stream(sims, kMeasureSeconds, [&](int second) {
        if (second > 0)
            clock.Tick();
    });
    clock.Tick();
    const CoreShare share = clock.Share();
    Report(state, "core_share_per_bed", share, 2);
    Report(state, "core_share", share);
}

void BM_StationLiveBeds(benchmark::State& state)
{
    for (auto _ : state) {
        Station station(int(state.range(0)));
        if (!station.ready) {
            state.SkipWithError("the station did not start");
            return;
        }
        MeasureTwoBeds(state, station);
    }
}
BENCHMARK(BM_StationLiveBeds)->Arg(0)->Arg(4)->Iterations(1)->Unit(benchmark::kSecond);

void BM_StationLiveBedsAfterOthersLeft(benchmark::State& state)
{
    for (auto _ : state) {
        Station station(0);
        if (!station.ready) {
            state.SkipWithError("the station did not start");
            return;
        }
        for (int round = 0; round < 10; ++round) {
            std::vector<std::unique_ptr<MonitorSim>> sims;
            for (int bed = 0; bed < 2; ++bed) {
                sims.push_back(Monitor(station, 3 + bed, "127.0.1." + std::to_string(2 + 2 * round + bed)));
                if (!sims.back()) {
                    state.SkipWithError("a monitor was not taken");
                    return;
                }
            }
            Stream(sims, 2, [&](int second) {
                if (second != 1)
                    return;
                switch (round % 4) {
                case 0: sims[0]->InjectGarbage(37); break;
                case 1: sims[0]->Send(MonitorSim::WithWrongKey(sims[0]->ParamPacket())); break;
                case 2: sims[1]->Send(MonitorSim::WithWrongSize(sims[1]->ParamPacket())); break;
                default: sims[1]->JumpSequenceBack(60); break;
                }
            });
            for (auto& sim : sims) {
                sim->Send(sim->DisconnectPacket());
                sim->Poll(200);
            }
            sims.clear();
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
        }
        MeasureTwoBeds(state, station);
    }
}
BENCHMARK(BM_StationLiveBedsAfterOthersLeft)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

BENCHMARK_MAIN();
