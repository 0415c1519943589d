// End to end: the monitor simulator program against the TarvicII program. A third monitor, which
// the station refuses (it serves two beds), and the monitors still sending when the station
// ends, each say on standard error that the station closed the link and end with status 3,
// never by the broken pipe's signal. The simulators keep no run log beside their program. A
// station slow to answer the connect notice hears it again until it does, and the packets that
// follow carry the key of its answer. A monitor streams its wave packets 40 ms apart, or each
// second's at once when asked to.
#include "support/MonitorSimProcess.h"
#include "support/StationProcess.h"
#include "support/WaveArrivals.h"

#include "nrdata/packet/PKBase.h"
#include "nrdata/packet/PKControl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

using namespace stationtest;

namespace {

namespace fs = std::filesystem;

constexpr int kStationClosedStatus = 3;

TEST(MonitorSimProgram, ARefusedOrClosedLinkEndsWithAClearStatusAndAMessage)
{
    StationProcess station;
    const UINT monitorPort = FreePort(), viewerPort = FreePort();
    const pid_t pid = station.Start({ "--ports", std::to_string(monitorPort) + "," + std::to_string(viewerPort) });
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(testkit::WaitForListener(monitorPort, std::chrono::seconds(30), pid));
    // The simulator runs from a folder of its own, so that what it writes beside itself shows.
    testkit::TempFolder folder;
    const std::string program = folder / "monitor-sim";
    fs::copy_file(testkit::ProgramFolder() + "/monitor-sim", program);
    const auto start = [&](MonitorSimProcess& sim, const char* local) {
        return sim.Start({ "--tcp", "127.0.0.1:" + std::to_string(monitorPort), "--local", local, "--fhr", "140" },
                         program);
    };

    // Two beds are taken, and served until the station ends.
    MonitorSimProcess first, second, third;
    ASSERT_TRUE(start(first, "127.0.0.2"));
    ASSERT_TRUE(WaitUntil([&] { return first.Output().find("station: A0 F1 01") != std::string::npos; },
                          std::chrono::seconds(30)))
        << first.Output();
    ASSERT_TRUE(start(second, "127.0.0.3"));
    ASSERT_TRUE(WaitUntil([&] { return second.Output().find("station: A0 F1 01") != std::string::npos; },
                          std::chrono::seconds(30)))
        << second.Output();

    // The third is refused.
    ASSERT_TRUE(start(third, "127.0.0.4"));
    int status = third.WaitForEnd(std::chrono::seconds(30));
    ASSERT_TRUE(WIFEXITED(status)) << "status " << status << "\n" << third.Output();
    EXPECT_EQ(WEXITSTATUS(status), kStationClosedStatus);
    EXPECT_NE(third.Output().find("monitor-sim: the station closed the link before taking the monitor"),
              std::string::npos)
        << third.Output();

    // The station ends: the two that were sending learn it from the link.
    kill(pid, SIGTERM);
    EXPECT_TRUE(WIFEXITED(StationProcess::WaitForEnd(pid)));
    for (MonitorSimProcess* sim : { &first, &second }) {
        status = sim->WaitForEnd(std::chrono::seconds(30));
        ASSERT_TRUE(WIFEXITED(status)) << "status " << status << "\n" << sim->Output();
        EXPECT_EQ(WEXITSTATUS(status), kStationClosedStatus);
        EXPECT_NE(sim->Output().find("monitor-sim: the station closed the link while the monitor was sending"),
                  std::string::npos)
            << sim->Output();
    }

    // No simulator wrote a run log; the station's holds its own start banner alone.
    EXPECT_FALSE(folder.Exists("Log"));
    const std::string log = station.RunLogs();
    EXPECT_EQ(log.find("Central Start"), log.rfind("Central Start")) << log;
}

// A station that reads the connect notice but answers only the second one it hears.
TEST(MonitorSimProgram, RepeatsItsConnectNoticeUntilTheStationAnswers)
{
    unsigned port = 0;
    const int listener = ListenOnLoopback(port);
    ASSERT_GE(listener, 0);
    MonitorSimProcess sim;
    ASSERT_TRUE(sim.Start({ "--tcp", "127.0.0.1:" + std::to_string(port), "--seconds", "2" }));
    pollfd waiting { listener, POLLIN, 0 };
    ASSERT_EQ(poll(&waiting, 1, 30000), 1) << sim.Output();
    const int link = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    close(listener);
    ASSERT_GE(link, 0);

    // Reads the link until a packet starting with `kind` has come whole; its bytes, empty when
    // none came within the limit.
    std::vector<BYTE> stream;
    const auto next = [&](BYTE kind, std::size_t size) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        for (;;) {
            for (std::size_t at = 0; at + size <= stream.size(); ++at)
                if (stream[at] == kind) {
                    std::vector<BYTE> packet(stream.begin() + long(at), stream.begin() + long(at + size));
                    stream.erase(stream.begin(), stream.begin() + long(at + size));
                    return packet;
                }
            pollfd p { link, POLLIN, 0 };
            if (std::chrono::steady_clock::now() > deadline || poll(&p, 1, 100) < 0)
                return std::vector<BYTE> {};
            BYTE buffer[4096];
            const ssize_t got = p.revents != 0 ? recv(link, buffer, sizeof buffer, 0) : 0;
            if (p.revents != 0 && got <= 0)
                return std::vector<BYTE> {};
            stream.insert(stream.end(), buffer, buffer + std::max<ssize_t>(got, 0));
        }
    };
    const std::vector<BYTE> unanswered = next(PK_TYPE_CONTROL, 4);
    ASSERT_EQ(unanswered, (std::vector<BYTE> { PK_TYPE_CONTROL, PK_CONTROL_CONNECT, 0, PK_DEFAULT_KEY }))
        << sim.Output();
    ASSERT_EQ(next(PK_TYPE_CONTROL, 4), unanswered) << "the notice came once\n" << sim.Output();
    // Nothing but the notice came meanwhile.
    EXPECT_TRUE(std::all_of(stream.begin(), stream.end(), [](BYTE b) { return b != PK_TYPE_PROTOCOL_VER; }));

    constexpr BYTE kKey = 0x2A;
    PKControl answer;
    answer.SetType(PK_CONTROL_ACK);
    answer.SetData(PK_CONTROL_CONNECT);
    answer.SetKey(kKey);
    ASSERT_EQ(send(link, answer.GetPacket(), std::size_t(answer.GetPacketSize()), MSG_NOSIGNAL),
              ssize_t(answer.GetPacketSize()));
    const std::vector<BYTE> version = next(PK_TYPE_PROTOCOL_VER, 4);
    ASSERT_EQ(version.size(), 4u) << sim.Output();
    EXPECT_EQ(version.back(), kKey) << "the packets after the answer carry its key";
    close(link);
    sim.WaitForEnd(std::chrono::seconds(30));
    EXPECT_NE(sim.Output().find("no answer to the connect notice yet; sending it again"), std::string::npos)
        << sim.Output();
}

// The middle one of the times between one wave packet and the next: a reader held up now and
// then sees a few long gaps and a few short ones, and leaves the middle where the sender put it.
double MedianWaveGapMs(const std::vector<std::chrono::steady_clock::time_point>& arrivals)
{
    std::vector<double> gaps;
    for (std::size_t i = 1; i < arrivals.size(); ++i)
        gaps.push_back(std::chrono::duration<double, std::milli>(arrivals[i] - arrivals[i - 1]).count());
    if (gaps.empty())
        return -1;
    std::nth_element(gaps.begin(), gaps.begin() + long(gaps.size() / 2), gaps.end());
    return gaps[gaps.size() / 2];
}

TEST(MonitorSimProgram, StreamsWavePackets40MsApartOrEachSecondsAtOnceWhenAsked)
{
    // Streamed, the packets come one by one through each second: a reader held up on a busy
    // machine takes a few at once now and then, yet still sees many apart, where the bursts
    // come three times.
    const auto streamed = WaveArrivals({ "--seconds", "3", "--fhr", "140" });
    ASSERT_EQ(streamed.size(), 75u);
    std::size_t apart = 0;
    for (std::size_t i = 1; i < streamed.size(); ++i)
        apart += streamed[i] - streamed[i - 1] > std::chrono::milliseconds(10) ? 1 : 0;
    EXPECT_GE(apart, 15u) << "packets at least 10 ms after the one before; the middle gap " << MedianWaveGapMs(streamed)
                          << " ms";

    const auto burst = WaveArrivals({ "--seconds", "3", "--fhr", "140", "--wave-burst" });
    ASSERT_EQ(burst.size(), 75u);
    EXPECT_LT(MedianWaveGapMs(burst), 5.0);
}

} // namespace
