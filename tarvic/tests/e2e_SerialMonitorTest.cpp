// End to end: a monitor on a serial line, the monitor simulator program on a pseudo-terminal. A
// serial line never tells a monitor that the station went: the monitor announces itself again
// (its connect frame) after the station's disconnect frame, or after a few seconds without the
// station's answers, and goes on running. So a serial bed comes back when the TarvicII program
// ends and starts again, as fast as the station's poll of its ports allows.
#include "support/MonitorSimProcess.h"
#include "support/RecordingFaults.h"
#include "support/StationProcess.h"

#include "nrdata/packet/PKAlarm_v110.h"
#include "nrdata/packet/PKControl.h"
#include "nrdata/packet/PKMonitor_v110.h"
#include "nrdata/packet/PKParam_v110.h"
#include "nrdata/packet/PKPatient_v110.h"
#include "nrdata/packet/PKProtocolVer.h"
#include "nyraclient/link/SerialFrame.h"

#include "platform/gdi/Image.h"
#include "testkit/Golden.h"
#include "testkit/SerialFarEnd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <optional>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include <poll.h>
#include <unistd.h>

using namespace stationtest;

namespace {

using Clock = std::chrono::steady_clock;
using Packet = std::vector<BYTE>;

// How long the test waits for each frame it expects; on a busy machine its own answers may be
// as late. The simulator's limit for the station's silence is never shorter (--answer-limit).
constexpr auto kFrameWait = std::chrono::seconds(30);
const std::string kAnswerLimit = std::to_string(kFrameWait.count());

// The station's end of a serial line: the master side of a pseudo-terminal whose other side the
// simulator opens. Reads the simulator's frames and answers them.
class StationEnd
{
public:
    explicit StationEnd(int master) : m_master(master) {}

    // The packet of the next whole frame, or nothing when none came within `limit`.
    std::optional<Packet> NextFrame(std::chrono::milliseconds limit)
    {
        const auto deadline = Clock::now() + limit;
        for (;;) {
            for (size_t at = 0; at + SERIAL_FRAME_SIZE <= m_stream.size(); ++at)
                if (IsSerialFrame(m_stream.data() + at)) {
                    Packet packet(m_stream.begin() + long(at) + 1, m_stream.begin() + long(at) + SERIAL_FRAME_SIZE - 1);
                    m_stream.erase(m_stream.begin(), m_stream.begin() + long(at) + SERIAL_FRAME_SIZE);
                    return packet;
                }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            pollfd pfd{m_master, POLLIN, 0};
            if (left <= 0 || poll(&pfd, 1, int(left)) <= 0)
                return std::nullopt;
            BYTE buffer[4096];
            const ssize_t got = read(m_master, buffer, sizeof buffer);
            if (got <= 0)
                return std::nullopt;
            m_stream.insert(m_stream.end(), buffer, buffer + got);
        }
    }

    // Reads frames until one whose packet starts with `type` (and `code`, for control packets)
    // comes; false when none did within `limit`. The packets before it go to `passed`.
    bool Await(BYTE type, std::optional<BYTE> code, std::chrono::milliseconds limit, std::vector<Packet>* passed = nullptr)
    {
        const auto deadline = Clock::now() + limit;
        while (Clock::now() < deadline) {
            const auto packet =
                NextFrame(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()));
            if (!packet)
                return false;
            if ((*packet)[0] == type && (!code || (*packet)[1] == *code)) {
                last = *packet;
                return true;
            }
            if (passed != nullptr)
                passed->push_back(*packet);
        }
        return false;
    }

    // Sends a control packet in its frame with the bed's key.
    void Control(BYTE code, BYTE data)
    {
        PKControl packet;
        packet.SetType(code);
        packet.SetData(data);
        packet.SetKey(kKey);
        BYTE frame[SERIAL_FRAME_SIZE];
        ASSERT_EQ(MakeSerialFrame(packet.GetPacket(), packet.GetPacketSize(), frame), 1);
        ASSERT_EQ(write(m_master, frame, sizeof frame), ssize_t(sizeof frame));
    }

    // Answers the connect frame and the announcement that follows it, as the station does.
    void TakeTheMonitor()
    {
        Control(PK_CONTROL_ACK, PK_CONTROL_CONNECT);
        const std::pair<BYTE, int> announcement[] = {{PK_TYPE_PROTOCOL_VER, PKProtocolVer::kSize},
                                                     {PK_TYPE_MONITOR, PKMonitor_v110::kSize},
                                                     {PK_TYPE_PATIENT, PKPatient_v110::kSize},
                                                     {PK_TYPE_ALARM, PKAlarm_v110::kSize}};
        for (const auto& [kind, size] : announcement) {
            ASSERT_TRUE(Await(kind, std::nullopt, kFrameWait)) << "no packet " << int(kind);
            EXPECT_EQ(last[size_t(size) - 1], kKey) << "the announcement carries the key of the answer";
            Control(PK_CONTROL_ACK, kind);
        }
    }

    static constexpr BYTE kKey = 0x2A;
    Packet last;

private:
    int m_master;
    std::vector<BYTE> m_stream;
};

// The simulator on the far side of a pseudo-terminal: it announces itself, streams while it is
// answered, and after the station's disconnect frame, and again after the station fell silent
// for its answer limit, sends its connect frame again (and runs on), each time taken back when
// answered. The test's own answers come as late as its machine makes them: the limit is as long
// as the test waits for a frame, so only the silence the test means counts as one.
TEST(SerialMonitorSim, AnnouncesItselfAgainAfterTheStationsDisconnectFrameOrItsSilence)
{
    testkit::SerialFarEnd line(9, false);
    ASSERT_TRUE(line.Ok());
    MonitorSimProcess sim;
    ASSERT_TRUE(sim.Start({"--serial", line.SlavePath(), "--fhr", "140", "--answer-limit", kAnswerLimit}));
    StationEnd station(line.Master());

    ASSERT_TRUE(station.Await(PK_TYPE_CONTROL, PK_CONTROL_CONNECT, kFrameWait)) << sim.Output();
    ASSERT_NO_FATAL_FAILURE(station.TakeTheMonitor());
    // It streams: parameter packets, each answered.
    for (int second = 0; second < 3; ++second) {
        ASSERT_TRUE(station.Await(PK_TYPE_PARAM, std::nullopt, kFrameWait)) << sim.Output();
        station.Control(PK_CONTROL_ACK, PK_TYPE_PARAM);
    }

    // The station ends: its disconnect frame. The next control packet is the connect frame.
    station.Control(PK_CONTROL_DISCONNECT, 0);
    ASSERT_TRUE(station.Await(PK_TYPE_CONTROL, std::nullopt, kFrameWait)) << sim.Output();
    EXPECT_EQ(station.last[1], PK_CONTROL_CONNECT) << sim.Output();
    ASSERT_NO_FATAL_FAILURE(station.TakeTheMonitor());
    ASSERT_TRUE(station.Await(PK_TYPE_PARAM, std::nullopt, kFrameWait)) << sim.Output();

    // The station stops answering (it was killed): the monitor streams on for its answer limit,
    // then announces itself again.
    std::vector<Packet> meanwhile;
    ASSERT_TRUE(station.Await(PK_TYPE_CONTROL, PK_CONTROL_CONNECT, 2 * kFrameWait, &meanwhile)) << sim.Output();
    EXPECT_GE(std::count_if(meanwhile.begin(), meanwhile.end(), [](const Packet& p) { return p[0] == PK_TYPE_PARAM; }),
              2);
    // Unanswered, it says so again every second.
    ASSERT_TRUE(station.Await(PK_TYPE_CONTROL, PK_CONTROL_CONNECT, kFrameWait)) << sim.Output();
    ASSERT_NO_FATAL_FAILURE(station.TakeTheMonitor());
    ASSERT_TRUE(station.Await(PK_TYPE_PARAM, std::nullopt, kFrameWait)) << sim.Output();

    EXPECT_EQ(sim.WaitForEnd(std::chrono::milliseconds(0)), -1) << "the monitor ended\n" << sim.Output();
    const std::string output = sim.Output();
    EXPECT_NE(output.find("monitor-sim: the station closed the link; announcing the monitor again"), std::string::npos)
        << output;
    EXPECT_NE(output.find("monitor-sim: no answer from the station for " + kAnswerLimit +
                          " s; announcing the monitor again"),
              std::string::npos)
        << output;
}

// The serial bed of a monitor that stays switched on comes back when the station is ended and
// started again: the station (the TarvicII program, COM1 mapped to the simulator's
// pseudo-terminal in its ini file) takes the monitor; SIGTERM ends it in order, and the monitor,
// told by the disconnect frame, announces itself again until the station started anew takes it.
// The bed is back within 10 s of the station opening its port, and the bed shows its numbers.
TEST(SerialMonitorSim, ASerialBedComesBackWhenTheStationStartsAgain)
{
    MonitorSimProcess sim;
    // The station's answers may come late on a busy machine: only its disconnect frame, never a
    // late answer, makes the monitor announce itself again here.
    ASSERT_TRUE(sim.Start({"--pty", "--fhr", "140", "--answer-limit", "60"}));
    std::string device;
    ASSERT_TRUE(WaitUntil(
        [&] {
            std::smatch found;
            const std::string output = sim.Output();
            if (!std::regex_search(output, found, std::regex("serial device: (\\S+)\n")))
                return false;
            device = found[1];
            return true;
        },
        std::chrono::seconds(30)))
        << sim.Output();

    StationProcess station;
    station.program.MakeDir("Data");
    station.program.Write("TarvicII.ini", "[CENTRAL_DEMO]\nWindow Mode=0\nDemo Mode=0\n[CENTRAL_DEFAULT]\nData Path=" +
                                              (station.program / "Data") + "\n[CENTRAL_SYSTEM]\nSerial Name1=1\n"
                                              "[SERIAL_DEVICES]\nCOM1=" + device + "\n");
    const auto taken = [&] { return Count(sim.Output(), "station: A0 F1 01"); };
    // A bed: the connect frame answered, then the monitor's numbers (parameter packets) answered.
    const auto bedAfter = [&](size_t from) {
        const std::string output = sim.Output();
        const size_t connect = output.find("station: A0 F1 01", from);
        return connect != std::string::npos && output.find("station: A0 F1 C1", connect) != std::string::npos;
    };

    pid_t pid = station.Start(FreePortsArguments());
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(WaitUntil([&] { return bedAfter(0); }, std::chrono::seconds(60))) << sim.Output();
    kill(pid, SIGTERM);
    ASSERT_TRUE(WIFEXITED(StationProcess::WaitForEnd(pid, std::chrono::seconds(30))));
    ASSERT_TRUE(WaitUntil(
        [&] {
            return sim.Output().find("monitor-sim: the station closed the link; announcing the monitor again") !=
                   std::string::npos;
        },
        std::chrono::seconds(30)))
        << sim.Output();
    const size_t before = sim.Output().size();
    const int takenBefore = taken();

    // Started again: the bed is back.
    testkit::TempFolder pictures;
    pid = station.Start(
        [&] {
            std::vector<std::string> arguments = FreePortsArguments();
            arguments.insert(arguments.end(), {"--screenshot", pictures / "station.png"});
            return arguments;
        }());
    ASSERT_GT(pid, 0);
    Clock::time_point opened;
    ASSERT_TRUE(WaitUntil(
        [&] {
            if (opened == Clock::time_point() &&
                sim.Output().find("monitor-sim: the far end of the line is open again", before) != std::string::npos)
                opened = Clock::now();
            return bedAfter(before);
        },
        std::chrono::seconds(60)))
        << sim.Output();
    const auto back = Clock::now();
    EXPECT_GT(taken(), takenBefore);
    ASSERT_NE(opened, Clock::time_point()) << sim.Output();
    EXPECT_LE(back - opened, std::chrono::seconds(10)) << sim.Output();
    EXPECT_EQ(sim.WaitForEnd(std::chrono::milliseconds(0)), -1) << "the monitor ended\n" << sim.Output();

    // The new start's run log has the bed on COM1.
    const std::string logs = station.RunLogs();
    EXPECT_EQ(Count(logs, "COM  : 1"), 2) << logs;
    // The bed has its numbers on the screen the station leaves when it ends.
    ASSERT_TRUE(WaitUntil([&] { return Count(sim.Output().substr(before), "station: A0 F1 C1") >= 3; },
                          std::chrono::seconds(30)));
    kill(pid, SIGTERM);
    ASSERT_TRUE(WIFEXITED(StationProcess::WaitForEnd(pid, std::chrono::seconds(30))));
    platform::Image screen;
    ASSERT_TRUE(screen.Load((pictures / "station.png").c_str()));
    testkit::SaveForReview(screen, "tarvic_SerialBedBackAfterRestart");
}

} // namespace
