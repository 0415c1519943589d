// End to end: connections to the monitor port that are no monitor, through the TarvicII program
// itself with the monitor simulator program on loopback. With one monitor on the station, a
// connection that closes at once (a network scan) and one that connects and sends nothing take
// no bed: a second monitor is taken as the second bed, the silent connection is closed by the
// station once the watchdog's 15 s have passed (the real time, waited for once), and no alarm
// sounds. The run log names both connections as closed without monitor data.
#include "support/MonitorSimProcess.h"
#include "support/StationProcess.h"
#include "support/ViewerTap.h"

#include "nyraclient/startup/NyraRunLog.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fstream>
#include <sys/socket.h>
#include <sys/time.h>

using namespace stationtest;

namespace {

int Count(const std::string& text, const std::string& what)
{
    int count = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++count;
    return count;
}

// A TCP connection to the station's monitor port from `local` (a loopback address), or -1.
int Dial(const char* local, UINT port)
{
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in from {};
    from.sin_family = AF_INET;
    inet_pton(AF_INET, local, &from.sin_addr);
    sockaddr_in to {};
    to.sin_family = AF_INET;
    to.sin_port = htons(uint16_t(port));
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (bind(fd, reinterpret_cast<sockaddr*>(&from), sizeof from) != 0
        || connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// A match for ViewerTap::WaitFor: a parameter packet of the bed with `key`.
std::function<bool(const ViewerTap::Relayed&)> OfBed(int key)
{
    return [key](const ViewerTap::Relayed& relayed) {
        return relayed.packet.size() >= std::size_t(PKParam_v110::kSize)
            && relayed.packet[std::size_t(PKParam_v110::kSize) - 1] == key;
    };
}

TEST(BareConnection, TakesNoBedRaisesNoAlarmAndARealMonitorIsTaken)
{
    StationProcess station;
    const UINT monitorPort = FreePort(), viewerPort = FreePort();
    const std::string sounds = station.home / "sounds.txt";
    const pid_t pid = station.Start({ "--ports", std::to_string(monitorPort) + "," + std::to_string(viewerPort) },
                                    { "PLATFORM_HOST=null", "PLATFORM_SOUND_LOG=" + sounds });
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(testkit::WaitForListener(monitorPort, std::chrono::seconds(30), pid)) << "the station does not listen";
    ViewerTap viewer(viewerPort);
    const std::string target = "127.0.0.1:" + std::to_string(monitorPort);

    MonitorSimProcess first;
    ASSERT_TRUE(first.Start({ "--tcp", target, "--local", "127.0.0.2", "--fhr", "140", "--seconds", "90" }));
    ASSERT_GE(viewer.WaitFor(PK_TYPE_PARAM, 0, OfBed(1), std::chrono::seconds(30)), 0)
        << "the first monitor is no bed\n" << first.Output();

    // A scan: connects and closes. Then a connection that sends nothing and stays.
    const int scan = Dial("127.0.0.3", monitorPort);
    ASSERT_GE(scan, 0);
    close(scan);
    const int silent = Dial("127.0.0.4", monitorPort);
    ASSERT_GE(silent, 0);
    const auto silentSince = std::chrono::steady_clock::now();

    // The second monitor finds its bed: before, the scan held the second place and it was refused.
    MonitorSimProcess second;
    ASSERT_TRUE(second.Start({ "--tcp", target, "--local", "127.0.0.5", "--fhr", "140", "--seconds", "90" }));
    ASSERT_GE(viewer.WaitFor(PK_TYPE_PARAM, 0, OfBed(2), std::chrono::seconds(30)), 0)
        << "the second monitor was not taken\n" << second.Output() << station.RunLogs();

    // The silent connection is closed by the station, unanswered, once the watchdog's limit passed.
    timeval limit { 60, 0 };
    setsockopt(silent, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    char byte = 0;
    const ssize_t got = recv(silent, &byte, 1, 0);
    const auto silentFor = std::chrono::steady_clock::now() - silentSince;
    close(silent);
    EXPECT_EQ(got, 0) << "the station answered, or did not close the silent connection";
    EXPECT_GE(silentFor, std::chrono::seconds(14));

    // Both monitors are still served.
    const size_t seen = viewer.Packets(PK_TYPE_PARAM).size();
    EXPECT_GE(viewer.WaitFor(PK_TYPE_PARAM, seen, OfBed(1), std::chrono::seconds(10)), 0);
    EXPECT_GE(viewer.WaitFor(PK_TYPE_PARAM, seen, OfBed(2), std::chrono::seconds(10)), 0);

    kill(pid, SIGTERM);
    const int status = StationProcess::WaitForEnd(pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;

    const std::string log = station.RunLogs();
    EXPECT_EQ(Count(log, nyraclient::runlog::kConnected), 2) << log;
    EXPECT_EQ(Count(log, "[ CLOSED - No Monitor Data ] - 127:0:0:3"), 1) << log;
    EXPECT_EQ(Count(log, "[ CLOSED - No Monitor Data ] - 127:0:0:4"), 1) << log;
    EXPECT_EQ(Count(log, "Disconnected - Not Complete"), 0) << log;
    EXPECT_EQ(Count(log, "REFUSED"), 0) << log;
    std::ifstream played(sounds);
    std::string word;
    while (played >> word)
        EXPECT_NE(word, "play") << "an alarm sounded";
}

} // namespace
