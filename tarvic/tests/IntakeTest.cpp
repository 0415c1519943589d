// Monitors and viewers reaching the station: the monitor simulator on the station's own ports
// (each monitor from a loopback address of its own) and on pseudo-terminals mapped as COM ports.
// A bed appears, a returning monitor gets its bed back, a third monitor is refused without a
// word, connections that send nothing a monitor sends take no place and go after the watchdog's
// 15 s, a refused monitor that retries writes a run-log line a minute, a monitor refused for lack
// of memory (over TCP or a serial line) is told of in one box,
// a monitor that connects while the station starts becomes a bed, a viewer goes to the broker,
// a serial line that never shows the connect frame is closed after 15 s of the test clock and
// opened again, and a serial monitor that announces itself during start-up waits for its end.
#include "support/RecordingFaults.h"
#include "support/StationFixture.h"

#include "tarvic/serial/CSerialPortManager.h"

#include "nyraclient/broker/CBrokerServer.h"
#include "nyraclient/client/NyraClientSock.h"

#include "testkit/SerialFarEnd.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <numeric>
#include <sstream>
#include <netinet/in.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <termios.h>
#include <thread>

using namespace stationtest;

namespace {

// The size of the next allocation without exceptions that fails (0: none), to run out of memory
// exactly where a new bed's client is made.
std::atomic<std::size_t> g_failNextAllocationOf{0};

void FailNextClient()
{
    g_failNextAllocationOf = sizeof(NyraClientInfo);
}

} // namespace

void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    std::size_t armed = size;
    if (g_failNextAllocationOf.compare_exchange_strong(armed, 0))
        return nullptr;
    try {
        return ::operator new(size);
    } catch (...) {
        return nullptr;
    }
}

namespace {

constexpr unsigned kSerialPort = 7;

// A free TCP port of this machine (a socket bound to port 0 and closed again).
UINT FreePort()
{
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    close(fd);
    return ntohs(address.sin_port);
}

// The master side of a pseudo-terminal whose slave the station opens as COM7.
class SerialLine
{
public:
    SerialLine()
    {
        EXPECT_TRUE(m_far.Ok());
        ForgetLineSpeed(m_far.Master());
    }

    // Hands the master over to a simulator, which closes it when it goes.
    int Release() { return m_far.Release(); }
    int Master() const { return m_far.Master(); }
    // The station sets the line to 115,200 baud when it opens the port: a slower speed set here
    // tells the next opening apart.
    static void ForgetLineSpeed(int master)
    {
        termios tio{};
        tcgetattr(master, &tio);
        cfsetspeed(&tio, B9600);
        tcsetattr(master, TCSANOW, &tio);
    }
    static bool OpenedByStation(int master)
    {
        termios tio{};
        return tcgetattr(master, &tio) == 0 && cfgetospeed(&tio) == B115200 && !Closed(master);
    }
    // Whether no side holds the slave open.
    static bool Closed(int master)
    {
        pollfd pfd{master, POLLIN, 0};
        poll(&pfd, 1, 0);
        return (pfd.revents & POLLHUP) != 0;
    }

private:
    testkit::SerialFarEnd m_far{kSerialPort};
};

class StationIntake : public StationTest
{
};

TEST_F(StationIntake, AMonitorBecomesABedAndAReturningMonitorGetsItBack)
{
    StartStation();
    MonitorSim* sim = nullptr;
    NyraClientInfo* bed = ConnectMonitor("127.0.0.2", &sim);
    ASSERT_NE(bed, nullptr);
    EXPECT_EQ(BedCount(), 1);
    ASSERT_NE(bed->GetControl(), nullptr);
    EXPECT_EQ(bed->GetControl()->GetParent(), view);
    EXPECT_EQ(sim->Key(), BYTE(bed->GetKey()));
    EXPECT_TRUE(platform::msg::TakeShownMessageBoxes().empty());

    // The link drops without a word; the monitor comes back from the same address.
    NyraClientSock* first = bed->GetSocket();
    sim->Drop();
    MonitorSim* back = Dial("127.0.0.2");
    ASSERT_TRUE(PumpUntil([&] { return bed->GetSocket() != first; }));
    EXPECT_TRUE(back->Send(back->ConnectPacket()));
    Await(*back, 1);
    EXPECT_EQ(BedCount(), 1);
    EXPECT_EQ(BedFrom("127.0.0.2"), bed);
    EXPECT_TRUE(bed->IsConnected());
}

TEST_F(StationIntake, AThirdMonitorIsRefusedSilentlyAndItsConnectionClosed)
{
    StartStation();
    ASSERT_NE(ConnectMonitor("127.0.0.2"), nullptr);
    ASSERT_NE(ConnectMonitor("127.0.0.3"), nullptr);
    MonitorSim* third = Dial("127.0.0.4");
    EXPECT_TRUE(PumpUntil([&] {
        third->Poll(0);
        return third->PeerClosed();
    }));
    EXPECT_EQ(BedCount(), 2);
    EXPECT_EQ(BedFrom("127.0.0.4"), nullptr);
    EXPECT_TRUE(platform::msg::TakeShownMessageBoxes().empty());
}

TEST_F(StationIntake, ConnectionsThatSendNoMonitorPacketTakeNoPlaceAndGoAfterTheWatchdogsLimit)
{
    platform::ScopedTestClock clock;
    StartStation();
    MonitorSim* first = nullptr;
    ASSERT_NE(ConnectMonitor("127.0.0.2", &first), nullptr);

    // A scan connects and closes: it goes at once, without a bed.
    MonitorSim* scan = Dial("127.0.0.3");
    ASSERT_TRUE(PumpUntil([&] { return Manager().GetWaitingLinkCount() == 1; }));
    scan->Drop();
    EXPECT_TRUE(PumpUntil([&] { return Manager().GetWaitingLinkCount() == 0; }));

    // One connection sends nothing; one sends only what no monitor begins with (garbage, a
    // parameter packet with a key it was never given). Neither is answered or made a bed.
    MonitorSim* silent = Dial("127.0.0.4");
    MonitorSim* noisy = Dial("127.0.0.5");
    ASSERT_TRUE(PumpUntil([&] { return Manager().GetWaitingLinkCount() == 2; }));
    ASSERT_TRUE(noisy->InjectGarbage(37));
    ASSERT_TRUE(noisy->SendRaw(MonitorSim::WithWrongKey(noisy->ParamPacket())));
    EXPECT_EQ(BedCount(), 1);

    // The second place is free for a monitor.
    MonitorSim* second = nullptr;
    ASSERT_NE(ConnectMonitor("127.0.0.6", &second), nullptr);
    EXPECT_EQ(BedCount(), 2);
    EXPECT_EQ(Manager().GetWaitingLinkCount(), 2);
    EXPECT_TRUE(noisy->Poll(0).empty());

    // Both beds taken: a waiting connection that now announces a monitor is closed unanswered,
    // as a third monitor is.
    ASSERT_TRUE(noisy->Send(noisy->ConnectPacket()));
    std::vector<monitorsim::Reply> answers;
    EXPECT_TRUE(PumpUntil([&] {
        const auto got = noisy->Poll(0);
        answers.insert(answers.end(), got.begin(), got.end());
        return noisy->PeerClosed();
    }));
    EXPECT_TRUE(answers.empty());
    EXPECT_EQ(BedCount(), 2);

    // The silent one stays through 14 s of the watchdog and goes at 15 s; the beds, whose
    // monitors keep sending, stay, and nobody raises an alarm.
    auto oneSecond = [&] {
        clock.Advance(1000);
        Seconds(*first, 1);
        Seconds(*second, 1);
    };
    for (int s = 0; s < 14; ++s)
        oneSecond();
    silent->Poll(0);
    EXPECT_FALSE(silent->PeerClosed());
    EXPECT_EQ(Manager().GetWaitingLinkCount(), 1);
    oneSecond();
    oneSecond();
    EXPECT_TRUE(PumpUntil([&] {
        EXPECT_TRUE(silent->Poll(0).empty());
        return silent->PeerClosed();
    }));
    EXPECT_EQ(Manager().GetWaitingLinkCount(), 0);
    EXPECT_EQ(BedCount(), 2);
    for (const char* address : {"127.0.0.2", "127.0.0.6"})
        EXPECT_FALSE(BedFrom(address)->IsNetworkAlarm()) << address;
    EXPECT_TRUE(platform::msg::TakeShownMessageBoxes().empty());
}

// Both beds taken, two refused monitors retry for three minutes of the station's clock: one every
// second, one every other second. Each address's first refusal is written at once; then the same
// refusal from it at most once a minute, with how many refusals the line stands for, the last
// ones when the station ends. Together the lines count every refusal.
TEST_F(StationIntake, ARetryingRefusedMonitorWritesALineAMinuteCountingItsRefusals)
{
    platform::ScopedTestClock clock;
    const RunLogHere log(folder / "run.log");
    StartStation();
    MonitorSim* first = nullptr;
    MonitorSim* second = nullptr;
    ASSERT_NE(ConnectMonitor("127.0.0.2", &first), nullptr);
    ASSERT_NE(ConnectMonitor("127.0.0.3", &second), nullptr);
    const auto refused = [&](const char* address) {
        MonitorSim* retry = Dial(address);
        EXPECT_TRUE(PumpUntil([&] {
            retry->Poll(0);
            return retry->PeerClosed();
        })) << address;
        sims.pop_back();
    };
    for (int s = 0; s < 180; ++s) {
        refused("127.0.0.4");
        if (s % 2 == 0)
            refused("127.0.0.5");
        clock.Advance(1000);
        Seconds(*first, 1);
        Seconds(*second, 1);
    }
    EXPECT_EQ(BedCount(), 2);
    StopStation();

    const std::string text = log.Text();
    for (const auto& [address, refusals] : {std::pair{"127:0:0:4", 180}, std::pair{"127:0:0:5", 90}}) {
        SCOPED_TRACE(address);
        const std::string line = std::string("[ REFUSED - All Beds Taken ] - ") + address;
        std::vector<int> counts;
        std::istringstream lines(text);
        for (std::string entry; std::getline(lines, entry);) {
            const size_t at = entry.find(line);
            if (at == std::string::npos)
                continue;
            const std::string rest = entry.substr(at + line.size());
            int times = 1;
            if (!rest.empty()) {
                EXPECT_EQ(std::sscanf(rest.c_str(), " (%d times since the last line)", &times), 1) << entry;
            }
            counts.push_back(times);
        }
        // At once, after the first and the second minute, and what the last minute held.
        ASSERT_EQ(counts.size(), 4u) << text;
        EXPECT_EQ(counts.front(), 1);
        EXPECT_EQ(std::accumulate(counts.begin(), counts.end(), 0), refusals);
    }
}

TEST_F(StationIntake, AMonitorRefusedForLackOfMemoryIsToldOnceAndTheStationRunsOn)
{
    StartStation();
    ASSERT_NE(sizeof(NyraClientInfo), sizeof(NyraClientSock));
    auto refusedWithOneBox = [&](const char* address) {
        FailNextClient();
        MonitorSim* sim = Dial(address);
        EXPECT_TRUE(PumpUntil([&] {
            sim->Poll(0);
            return sim->PeerClosed();
        }));
        const std::vector<platform::msg::MessageBoxRequest> boxes = platform::msg::TakeShownMessageBoxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, "Lack of Memory Space");
        EXPECT_EQ(boxes[0].caption, "Tarvic II");
        EXPECT_EQ(boxes[0].Icon(), UINT(MB_ICONERROR));
    };
    refusedWithOneBox("127.0.0.2");
    EXPECT_EQ(BedCount(), 0);

    // The station runs on: the next monitor becomes a bed, and a later refusal is told again.
    ASSERT_NE(ConnectMonitor("127.0.0.3"), nullptr);
    EXPECT_TRUE(platform::msg::TakeShownMessageBoxes().empty());
    refusedWithOneBox("127.0.0.4");
    EXPECT_EQ(BedCount(), 1);
    EXPECT_EQ(BedFrom("127.0.0.4"), nullptr);
}

TEST_F(StationIntake, AMonitorThatConnectsWhileTheStationStartsBecomesABed)
{
    // The monitor dials from the moment the port listens, so it usually arrives before start-up
    // completes and waits for it; the bed must come either way.
    const UINT port = FreePort();
    std::atomic<bool> stop{false};
    MonitorSim early;
    std::atomic<bool> dialled{false};
    std::thread dialer([&] {
        while (!stop && !early.ConnectTcp("127.0.0.1", int(port), "127.0.0.5"))
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        dialled = !stop;
    });
    StartStation({.monitorPort = port});
    ASSERT_EQ(view->GetMonitorPort(), port);
    const bool connected = PumpUntil([&] { return dialled.load(); });
    stop = true;
    dialer.join();
    ASSERT_TRUE(connected);
    EXPECT_TRUE(early.Send(early.ConnectPacket()));
    Await(early, 1);
    EXPECT_NE(BedFrom("127.0.0.5"), nullptr);
}

TEST_F(StationIntake, AViewerIsHandedToTheBroker)
{
    StartStation();
    ASSERT_NE(view->GetBrokerServer(), nullptr);
    EXPECT_EQ(view->GetBrokerServer()->GetClientManager(), &Manager());
    // The viewer is served: the broker counts it, and a second one is closed at once.
    MonitorSim viewer;
    ASSERT_TRUE(viewer.ConnectTcp("127.0.0.1", int(view->GetViewerPort())));
    EXPECT_TRUE(PumpUntil([&] { return view->GetBrokerServer()->GetViewerCount() == 1; }));
    EXPECT_EQ(Manager().GetViewerCount(), 1);
    MonitorSim second;
    ASSERT_TRUE(second.ConnectTcp("127.0.0.1", int(view->GetViewerPort())));
    EXPECT_TRUE(PumpUntil([&] {
        second.Poll(0);
        return second.PeerClosed();
    }));
    viewer.Poll(0);
    EXPECT_FALSE(viewer.PeerClosed());
    EXPECT_EQ(BedCount(), 0);
}

TEST_F(StationIntake, ASerialMonitorOnAConfiguredPortBecomesABed)
{
    SerialLine line;
    StartStation({.serialPort = int(kSerialPort)});
    ASSERT_EQ(view->GetSerialPortManager()->GetPorts(), std::vector<UINT>{kSerialPort});
    MonitorSim sim;
    sim.Adopt(line.Release(), true);
    // The port opens at the next poll; the monitor repeats its connect frame until it is taken.
    auto next = std::chrono::steady_clock::now();
    EXPECT_TRUE(PumpUntil([&] {
        if (std::chrono::steady_clock::now() >= next) {
            sim.Send(sim.ConnectPacket());
            next += std::chrono::milliseconds(200);
        }
        return BedCount() == 1;
    }));
    NyraClientInfo* bed = Manager().GetClient(Manager().PeerCheck(kSerialPort));
    ASSERT_NE(bed, nullptr);
    EXPECT_EQ(bed->GetComPort(), kSerialPort);
    EXPECT_EQ(view->GetSerialPortManager()->GetLinkCount() <= 1, true);
    EXPECT_TRUE(PumpUntil([&] { return !sim.Poll(0).empty(); }));
}

TEST_F(StationIntake, SerialDataWithoutAConnectFrameIsClosedAfter15SecondsAndThePortOpenedAgain)
{
    SerialLine line;
    platform::ScopedTestClock clock;
    StartStation({.serialPort = int(kSerialPort)});
    const int master = line.Master();
    const std::string noise(64, '\x55');
    auto tick = [&](DWORD ms) {
        clock.Advance(ms);
        PumpUntil([] { return true; });
    };

    tick(CSerialPortManager::kPollPeriodMs);
    ASSERT_TRUE(PumpUntil([&] { return SerialLine::OpenedByStation(master); }));
    for (int second = 1; second <= 14; ++second) {
        ASSERT_EQ(write(master, noise.data(), noise.size()), ssize_t(noise.size()));
        tick(1000);
    }
    EXPECT_FALSE(SerialLine::Closed(master));
    EXPECT_EQ(BedCount(), 0);

    // Past 15 s the station closes the line, drops the link and opens the port anew.
    tick(2000);
    EXPECT_TRUE(PumpUntil([&] { return SerialLine::Closed(master); }));
    SerialLine::ForgetLineSpeed(master);
    // The next poll deletes the idle link (its thread joined), the one after opens the port anew.
    tick(CSerialPortManager::kPollPeriodMs);
    tick(CSerialPortManager::kPollPeriodMs);
    EXPECT_TRUE(PumpUntil([&] { return SerialLine::OpenedByStation(master); }));
    EXPECT_EQ(view->GetSerialPortManager()->GetLinkCount(), 1);
    EXPECT_EQ(BedCount(), 0);
    close(master);
}

TEST_F(StationIntake, ASerialMonitorThatAnnouncesItselfDuringStartUpBecomesABedOnlyOnceTheStationIsUp)
{
    SerialLine line;
    platform::ScopedTestClock clock;
    const int master = line.Master();
    MonitorSim sim;
    auto tick = [&](DWORD ms) {
        clock.Advance(ms);
        PumpUntil([] { return true; });
    };
    bool held = false;
    StationSettings settings{.serialPort = int(kSerialPort)};
    settings.duringStartUp = [&] {
        CTarvicIIView* starting = app->GetView();
        ASSERT_NE(starting, nullptr);
        CSerialPortManager* serial = starting->GetSerialPortManager();
        tick(CSerialPortManager::kPollPeriodMs);
        ASSERT_TRUE(PumpUntil([&] { return SerialLine::OpenedByStation(master); }));
        sim.Adopt(line.Release(), true);
        ASSERT_TRUE(sim.Send(sim.ConnectPacket()));
        ASSERT_TRUE(PumpUntil([&] { return serial->GetAnnouncedLinkCount() == 1; }));
        // Polls go by: the announced link stays with the manager.
        for (int poll = 0; poll < 3; ++poll)
            tick(CSerialPortManager::kPollPeriodMs);
        held = serial->GetAnnouncedLinkCount() == 1 && starting->GetClientManager().GetClientCount() == 0;
    };
    StartStation(settings);
    EXPECT_TRUE(held) << "a serial link became a bed before start-up was complete";

    // The first poll after start-up hands the held link over, without another connect frame.
    tick(CSerialPortManager::kPollPeriodMs);
    EXPECT_TRUE(PumpUntil([&] { return BedCount() == 1; }));
    NyraClientInfo* bed = Manager().GetClient(Manager().PeerCheck(kSerialPort));
    ASSERT_NE(bed, nullptr);
    EXPECT_EQ(bed->GetComPort(), kSerialPort);
    EXPECT_TRUE(PumpUntil([&] { return !sim.Poll(0).empty(); }));
}

TEST_F(StationIntake, ASerialMonitorRefusedForLackOfMemoryIsToldOnceAndTakenWhenItAnnouncesItselfAgain)
{
    SerialLine line;
    StartStation({.serialPort = int(kSerialPort)});
    MonitorSim sim;
    sim.Adopt(line.Release(), true);
    std::vector<platform::msg::MessageBoxRequest> boxes;
    // The monitor repeats its connect frame; the port opens anew after a refused link is gone.
    auto announceUntil = [&](auto done) {
        auto next = std::chrono::steady_clock::now();
        return PumpUntil([&] {
            if (std::chrono::steady_clock::now() >= next) {
                sim.Send(sim.ConnectPacket());
                next += std::chrono::milliseconds(200);
            }
            for (auto& box : platform::msg::TakeShownMessageBoxes())
                boxes.push_back(box);
            return done();
        });
    };
    FailNextClient();
    EXPECT_TRUE(announceUntil([&] { return !boxes.empty(); }));
    EXPECT_EQ(BedCount(), 0);
    EXPECT_TRUE(announceUntil([&] { return BedCount() == 1; }));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Lack of Memory Space");
    EXPECT_EQ(boxes[0].caption, "Tarvic II");
    NyraClientInfo* bed = Manager().GetClient(Manager().PeerCheck(kSerialPort));
    ASSERT_NE(bed, nullptr);
    EXPECT_EQ(bed->GetComPort(), kSerialPort);
}

} // namespace
