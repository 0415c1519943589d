// How the monitor simulator program paces its wave packets: monitor-sim runs for kSeconds against
// a station of this benchmark's own on loopback, which answers the connect notice and the
// monitor's announcement as the station does and notes when each wave packet has come whole:
//  - BM_WavePacketGaps/0: streamed, as a monitor sends them (the goal: 40 ms apart, 25 a second);
//  - BM_WavePacketGaps/1: --wave-burst, each second's 25 at once (gaps near 0, and one of about
//    a second after each burst).
// Counters: "median_gap_ms", "p10_gap_ms", "p90_gap_ms" and "longest_gap_ms", the time from one
// wave packet to the next as read, and "packets", the wave packets read (25 a second).
// The tests check only that streamed packets come apart; run this on a quiet machine.
#include "support/WaveArrivals.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace {

using Milliseconds = std::chrono::duration<double, std::milli>;

constexpr int kSeconds = 5;

// The value below which the share `q` of the `sorted` values lies (nearest rank).
double Percentile(const std::vector<double>& sorted, double q)
{
    return sorted[std::size_t(q * double(sorted.size() - 1) + 0.5)];
}

void BM_WavePacketGaps(benchmark::State& state)
{
    const bool burst = state.range(0) == 1;
    for (auto _ : state) {
        std::vector<std::string> arguments{"--seconds", std::to_string(kSeconds), "--fhr", "140"};
        if (burst)
            arguments.emplace_back("--wave-burst");
        const auto arrivals = stationtest::WaveArrivals(arguments);
        if (arrivals.size() < 2) {
            state.SkipWithError("no wave packets came from the monitor");
            return;
        }
        std::vector<double> gaps;
        for (std::size_t i = 1; i < arrivals.size(); ++i)
            gaps.push_back(Milliseconds(arrivals[i] - arrivals[i - 1]).count());
        std::sort(gaps.begin(), gaps.end());
        state.counters["median_gap_ms"] = Percentile(gaps, 0.5);
        state.counters["p10_gap_ms"] = Percentile(gaps, 0.1);
        state.counters["p90_gap_ms"] = Percentile(gaps, 0.9);
        state.counters["longest_gap_ms"] = gaps.back();
        state.counters["packets"] = double(arrivals.size());
    }
}
BENCHMARK(BM_WavePacketGaps)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

BENCHMARK_MAIN();
