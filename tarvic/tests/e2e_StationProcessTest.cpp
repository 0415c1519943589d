// End to end: the TarvicII program itself, copied into a program folder of its own and started
// headless with an empty home folder. It creates its data folder and database, takes a monitor
// and a viewer, ends in order on SIGTERM (again and again while its beds paint), and a second
// start raises the first and ends, saying
// why on standard error and in the run log; what it writes (data folder, database, run logs, a
// crash report) is its owner's alone whatever the umask it was started with. The check
// on the classic ports 5000 and 5100 runs only when they are free on this machine.
#include "support/StationFixture.h"
#include "support/StationProcess.h"

#include "testkit/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <arpa/inet.h>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace stationtest;

namespace {

namespace fs = std::filesystem;
using testkit::TempFolder;

// A viewing station is taken on `port` (and, with this version's broker, closed again).
// A viewing station is served: the first thing it reads is the client list.
bool ViewerIsTaken(UINT port)
{
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    timeval wait { 5, 0 };
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    unsigned char first = 0;
    const bool listed = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0
        && recv(fd, &first, 1, 0) == 1 && first == 0xFA;
    close(fd);
    return listed;
}

TEST(StationProcess, AFreshStationServesMonitorsAndViewersAndEndsInOrderOnSigterm)
{
    StationProcess station;
    const UINT monitorPort = FreePort(), viewerPort = FreePort();
    const pid_t pid =
        station.Start({"--ports", std::to_string(monitorPort) + "," + std::to_string(viewerPort)});
    ASSERT_GT(pid, 0);

    MonitorSim sim;
    ASSERT_TRUE(MonitorIsServed(sim, monitorPort));
    EXPECT_TRUE(ViewerIsTaken(viewerPort));
    // Default settings: the data folder beside the program, with a copy of the empty database.
    EXPECT_TRUE(
        WaitUntil([&] { return station.program.Exists("Data/TarvicII.mdb"); }, std::chrono::seconds(5)));
    EXPECT_FALSE(station.program.Exists("TarvicII.ini"));

    kill(pid, SIGTERM);
    const int status = StationProcess::WaitForEnd(pid);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // The station said goodbye to its monitor before it ended.
    bool goodbye = false;
    for (const auto& reply : sim.WaitReplies(1, 2000))
        goodbye |= reply.IsControl(PK_CONTROL_DISCONNECT, 0);
    EXPECT_TRUE(goodbye);
    // The run log has its end banner; no crash report.
    std::string log;
    for (const auto& entry : fs::directory_iterator(station.program / "Log"))
        log += testkit::ReadText(entry.path().string());
    EXPECT_NE(log.find("Central End"), std::string::npos) << log;
    EXPECT_FALSE(station.program.Exists("MemoryDump"));
}

TEST(StationProcess, ASecondStartRaisesTheFirstAndEnds)
{
    StationProcess station;
    const UINT monitorPort = FreePort(), viewerPort = FreePort();
    const pid_t first =
        station.Start({"--ports", std::to_string(monitorPort) + "," + std::to_string(viewerPort)});
    MonitorSim sim;
    ASSERT_TRUE(MonitorIsServed(sim, monitorPort));

    const pid_t second =
        station.Start({"--ports", std::to_string(FreePort()) + "," + std::to_string(FreePort())});
    const int status = StationProcess::WaitForEnd(second, std::chrono::seconds(10));
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(waitpid(first, nullptr, WNOHANG), 0); // the first runs on
    // The second says why it ended, where the ward's IT person looks.
    EXPECT_NE(station.StandardError().find("another central station is running"), std::string::npos)
        << station.StandardError();
    EXPECT_NE(station.RunLogs().find("[ START ] Another central station runs"), std::string::npos)
        << station.RunLogs();
    // It says what works for a station beside it, and that works: a copy of the programs with a
    // runtime folder and ports of its own serves its monitor while the first runs on.
    EXPECT_NE(station.StandardError().find("XDG_RUNTIME_DIR set to a folder of its own"), std::string::npos)
        << station.StandardError();
    StationProcess beside;
    const UINT besidePort = FreePort();
    const pid_t third = beside.Start({"--ports", std::to_string(besidePort) + "," + std::to_string(FreePort())});
    MonitorSim other;
    EXPECT_TRUE(MonitorIsServed(other, besidePort));
    EXPECT_EQ(waitpid(first, nullptr, WNOHANG), 0);
    kill(third, SIGTERM);
    EXPECT_TRUE(WIFEXITED(StationProcess::WaitForEnd(third)));

    kill(first, SIGTERM);
    EXPECT_TRUE(WIFEXITED(StationProcess::WaitForEnd(first)));
}

// A bed's painters draw what came: the monitor has announced its settings and the station
// acknowledged a second of its data, before `deadline`.
bool BedPaints(MonitorSim& sim, std::chrono::steady_clock::time_point deadline)
{
    const auto left = [&] {
        return int(std::max<long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                      deadline - std::chrono::steady_clock::now()).count(), 1));
    };
    if (!sim.Send(sim.VersionPacket()) || !sim.Send(sim.MonitorPacket()) || !sim.Send(sim.PatientPacket()) ||
        !sim.Send(sim.AlarmPacket()) || sim.WaitReplies(4, left()).size() != 4u || !sim.SendSecond())
        return false;
    while (std::chrono::steady_clock::now() < deadline)
        for (const auto& reply : sim.WaitReplies(1, 100))
            if (reply.IsAck(PK_TYPE_PARAM))
                return true;
    return false;
}

// The working files (".TMP") under the data folder's records: what the next start would have
// to complete.
std::vector<std::string> WorkingFiles(const fs::path& program)
{
    std::vector<std::string> found;
    std::error_code error;
    for (const auto& entry : fs::recursive_directory_iterator(program / "Data", error))
        if (entry.path().extension() == ".TMP")
            found.push_back(entry.path().string());
    return found;
}

// SIGTERM ends the station in order however it finds its beds: just taken, or drawing their
// first data, when their painters' fonts are still being looked up. Each end is orderly: status
// 0, the run log's end banner and its line for SIGTERM last, no crash report, nothing left for the
// next start to complete.
// Each end has a deadline of its own, ample on a loaded machine; the ends go on for a minute
// (fifty at most, a few of each kind at least), so a slow machine or a sanitizer's build ends
// the station fewer times, each as strictly.
TEST(StationProcess, EndsInOrderOnSigtermTimeAfterTimeWhileBedsPaint)
{
    using Clock = std::chrono::steady_clock;
    constexpr int kMostEnds = 50;
    constexpr int kFewestEnds = 4;
    constexpr auto kEnding = std::chrono::seconds(60);
    constexpr auto kEachEnd = std::chrono::seconds(120);
    StationProcess station;
    const auto begun = Clock::now();
    int end = 1;
    for (; end <= kMostEnds && (end <= kFewestEnds || Clock::now() < begun + kEnding); ++end) {
        SCOPED_TRACE("end " + std::to_string(end));
        const auto deadline = Clock::now() + kEachEnd;
        const auto left = [&] {
            return std::max(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()),
                            std::chrono::milliseconds(1));
        };
        const UINT monitorPort = FreePort();
        const pid_t pid = station.Start({"--ports", std::to_string(monitorPort) + "," + std::to_string(FreePort())});
        ASSERT_GT(pid, 0);
        MonitorSim first, second;
        second.SetMonitorNumber(2);
        ASSERT_TRUE(MonitorIsServed(first, monitorPort, left()));
        ASSERT_TRUE(WaitUntil([&] { return second.ConnectTcp("127.0.0.1", int(monitorPort), "127.0.0.3"); }, left()));
        second.Send(second.ConnectPacket());
        const auto replies = second.WaitReplies(1, int(left().count()));
        ASSERT_TRUE(!replies.empty() && replies[0].IsAck(PK_CONTROL_CONNECT));
        // Every other end comes as soon as the beds are there, the others once both have drawn.
        if (end % 2 == 0) {
            ASSERT_TRUE(BedPaints(first, deadline));
            ASSERT_TRUE(BedPaints(second, deadline));
        }

        kill(pid, SIGTERM);
        const int status = StationProcess::WaitForEnd(pid, left());
        ASSERT_TRUE(WIFEXITED(status)) << "status " << status << (status == -1 ? " (still running at the deadline)" : "");
        ASSERT_EQ(WEXITSTATUS(status), 0);
        ASSERT_EQ(station.LastRunLogLine(), "[ END ] Ended by SIGTERM (a shutdown, a logout or a service manager)");
        ASSERT_FALSE(station.program.Exists("MemoryDump")) << "a crash report";
        ASSERT_EQ(WorkingFiles(station.program.Dir()), std::vector<std::string>());
    }
    RecordProperty("ends", end - 1);
}

// The permission bits of `path` (file or folder), -1 when it is missing.
int ModeOf(const fs::path& path)
{
    struct stat st {};
    return stat(path.c_str(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

TEST(StationProcess, WhatItWritesIsItsOwnersAloneUnderTheUsualUmask)
{
    // The usual umask would leave everything readable by every local user.
    const mode_t usual = umask(022);
    StationProcess station;
    const UINT monitorPort = FreePort(), viewerPort = FreePort();
    const pid_t pid =
        station.Start({"--ports", std::to_string(monitorPort) + "," + std::to_string(viewerPort)});
    umask(usual);
    ASSERT_GT(pid, 0);
    MonitorSim sim;
    ASSERT_TRUE(MonitorIsServed(sim, monitorPort));
    ASSERT_TRUE(
        WaitUntil([&] { return station.program.Exists("Data/TarvicII.mdb"); }, std::chrono::seconds(5)));
    // A crash writes its report too.
    kill(pid, SIGSEGV);
    const int status = StationProcess::WaitForEnd(pid);
    ASSERT_TRUE(WIFSIGNALED(status)) << status;

    const fs::path program = station.program.Dir();
    int files = 0;
    for (const char* folder : {"Data", "Log", "MemoryDump"}) {
        SCOPED_TRACE(folder);
        EXPECT_EQ(ModeOf(program / folder), 0700);
        std::error_code error;
        for (const auto& entry : fs::recursive_directory_iterator(program / folder, error)) {
            EXPECT_EQ(ModeOf(entry.path()), entry.is_directory() ? 0700 : 0600) << entry.path();
            files += entry.is_regular_file() ? 1 : 0;
        }
    }
    // The database, at least one run log and the crash report were looked at.
    EXPECT_GE(files, 3);
    EXPECT_TRUE(station.program.Exists("Data/TarvicII.mdb"));
}

TEST(StationProcess, OnTheClassicPortsWhenTheyAreFree)
{
    if (FreePort(tarvic::kMonitorPort) == 0 || FreePort(tarvic::kViewerPort) == 0)
        GTEST_SKIP() << "ports 5000 and 5100 are in use on this machine: the station could not take them";
    StationProcess station;
    const pid_t pid = station.Start({});
    MonitorSim sim;
    EXPECT_TRUE(MonitorIsServed(sim, tarvic::kMonitorPort));
    EXPECT_TRUE(ViewerIsTaken(tarvic::kViewerPort));
    kill(pid, SIGTERM);
    const int status = StationProcess::WaitForEnd(pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

} // namespace
