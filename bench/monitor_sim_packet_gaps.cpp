// How the monitor simulator program paces its wave packets: monitor-sim runs for kSeconds against
// a station of this benchmark's own on loopback, which answers the connect notice and the
// monitor's announcement as the station does and notes when each wave packet has come whole:
//  - BM_WavePacketGaps/0: streamed, as a monitor sends them (the goal: 40 ms apart, 25 a second);
//  - BM_WavePacketGaps/1: --wave-burst, each second's 25 at once (gaps near 0, and one of about
//    a second after each burst).
// Counters: "median_gap_ms", "p10_gap_ms", "p90_gap_ms" and "longest_gap_ms", the time from one
// wave packet to the next as read, and "packets", the wave packets read (25 a second).
// The tests check only that streamed packets come apart; run this on a quiet machine.
#include "bench/StationProgram.h"

#include "nrdata/packet/PKAlarm_v110.h"
#include "nrdata/packet/PKControl.h"
#include "nrdata/packet/PKMonitor_v110.h"
#include "nrdata/packet/PKParam_v110.h"
#include "nrdata/packet/PKPatient_v110.h"
#include "nrdata/packet/PKProtocolVer.h"
#include "nrdata/packet/PKWave_v110.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;
using Milliseconds = std::chrono::duration<double, std::milli>;

constexpr int kSeconds = 5;

// The fixed length of each packet kind a monitor sends; 1 for a byte that starts none.
std::size_t PacketLength(BYTE kind)
{
    switch (kind) {
    case PK_TYPE_CONTROL: return PKControl::kSize;
    case PK_TYPE_PROTOCOL_VER: return PKProtocolVer::kSize;
    case PK_TYPE_PATIENT: return PKPatient_v110::kSize;
    case PK_TYPE_ALARM: return PKAlarm_v110::kSize;
    case PK_TYPE_MONITOR: return PKMonitor_v110::kSize;
    case PK_TYPE_WAVE: return PKWave_v110::kSize;
    case PK_TYPE_PARAM: return PKParam_v110::kSize;
    default: return 1;
    }
}

// Runs monitor-sim with `arguments` against a listener on loopback (port 0, read back) and
// reads its link until it has run its seconds and left; when each wave packet came whole.
// Empty when the monitor did not dial.
std::vector<Clock::time_point> WaveArrivals(std::vector<std::string> arguments, const bench::ScratchFolder& scratch)
{
    std::vector<Clock::time_point> arrivals;
    const int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(listener, 1) != 0
        || getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        close(listener);
        return arrivals;
    }
    arguments.insert(arguments.begin(), { (bench::ProgramFolder() / "monitor-sim").string(), "--tcp",
                                          "127.0.0.1:" + std::to_string(ntohs(address.sin_port)) });
    std::vector<std::string> environment;
    for (char** e = environ; *e; ++e)
        environment.emplace_back(*e);
    const pid_t monitor = bench::SpawnInto(arguments, environment, (scratch / "monitor.txt").string(), true);
    pollfd dialled { listener, POLLIN, 0 };
    const int link = monitor > 0 && poll(&dialled, 1, 30000) == 1 ? accept4(listener, nullptr, nullptr, SOCK_CLOEXEC) : -1;
    close(listener);

    // The station's answers: the connect notice's ACK gives the key, and the announcement's
    // ACKs spare the monitor its wait for them before it streams.
    const auto answer = [&](BYTE code, BYTE data) {
        PKControl packet;
        packet.SetType(code);
        packet.SetData(data);
        packet.SetKey(0x2A);
        send(link, packet.GetPacket(), std::size_t(packet.GetPacketSize()), MSG_NOSIGNAL);
    };
    std::vector<BYTE> stream;
    const auto deadline = Clock::now() + std::chrono::seconds(kSeconds + 60);
    while (link >= 0 && Clock::now() < deadline) {
        pollfd readable { link, POLLIN, 0 };
        if (poll(&readable, 1, 1000) <= 0)
            continue;
        BYTE buffer[4096];
        const ssize_t got = recv(link, buffer, sizeof buffer, 0);
        if (got <= 0)
            break; // the monitor ran its seconds and left
        const auto now = Clock::now();
        stream.insert(stream.end(), buffer, buffer + got);
        std::size_t at = 0;
        while (at < stream.size() && at + PacketLength(stream[at]) <= stream.size()) {
            const BYTE kind = stream[at];
            if (kind == PK_TYPE_CONTROL && stream[at + 1] == PK_CONTROL_CONNECT)
                answer(PK_CONTROL_ACK, PK_CONTROL_CONNECT);
            else if (kind == PK_TYPE_PROTOCOL_VER || kind == PK_TYPE_MONITOR || kind == PK_TYPE_PATIENT
                     || kind == PK_TYPE_ALARM)
                answer(PK_CONTROL_ACK, kind);
            else if (kind == PK_TYPE_WAVE)
                arrivals.push_back(now);
            at += PacketLength(kind);
        }
        stream.erase(stream.begin(), stream.begin() + long(at));
    }
    if (link >= 0)
        close(link);
    bench::EndProgram(monitor);
    return arrivals;
}

// The value below which the share `q` of the `sorted` values lies (nearest rank).
double Percentile(const std::vector<double>& sorted, double q)
{
    return sorted[std::size_t(q * double(sorted.size() - 1) + 0.5)];
}

void BM_WavePacketGaps(benchmark::State& state)
{
    const bool burst = state.range(0) == 1;
    for (auto _ : state) {
        bench::ScratchFolder scratch("monitor-sim-gaps");
        std::vector<std::string> arguments { "--seconds", std::to_string(kSeconds), "--fhr", "140" };
        if (burst)
            arguments.emplace_back("--wave-burst");
        const auto arrivals = WaveArrivals(arguments, scratch);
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
