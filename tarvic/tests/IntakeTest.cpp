// Monitors and viewers reaching the station: the monitor simulator on the station's own ports
// (each monitor from a loopback address of its own) and on pseudo-terminals mapped as COM ports.
// A bed appears, a returning monitor gets its bed back, a third monitor is refused without a
// word, connections that send nothing a monitor sends take no place and go after the watchdog's
// 15 s, a refused monitor that retries writes a run-log line a minute (a serial one a line that
// names its port), a monitor refused for lack of memory (over TCP or a serial line) is told of
// in one box,
// a monitor that connects while the station starts becomes a bed, a viewer goes to the broker,
// a serial line that never shows the connect frame is closed after 15 s of the test clock and
// opened again (a monitor that streams frames there without announcing itself is named once in
// the run log), a serial monitor that announces itself during start-up waits for its end, and a
// COM port whose device cannot be opened is told, with its device and the cause, once in the run
// log and once in a box.
#include "support/RecordingFaults.h"
#include "support/StationFixture.h"

#include "tarvic/serial/CSerialPortManager.h"

#include "nyraclient/broker/CBrokerServer.h"
#include "nyraclient/client/NyraClientSock.h"

#include "platform/core/Profile.h"
#include "platform/net/SerialDevices.h"
#include "platform/net/SerialPort.h"
#include "platform/ui/dialogs/MessageBoxDialog.h"
#include "testkit/ControlParent.h"
#include "testkit/Ports.h"
#include "testkit/SerialFarEnd.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <numeric>
#include <sstream>
#include <poll.h>
#include <stdlib.h>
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

// A condition for pumping: `done`, while the monitor sends its connect frame every 200 ms, as a
// monitor repeats it until it is taken.
std::function<bool()> Announcing(MonitorSim& sim, std::function<bool()> done)
{
    auto next = std::make_shared<std::chrono::steady_clock::time_point>(std::chrono::steady_clock::now());
    return [&sim, next, done = std::move(done)] {
        if (std::chrono::steady_clock::now() >= *next) {
            sim.Send(sim.ConnectPacket());
            *next += std::chrono::milliseconds(200);
        }
        return done();
    };
}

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
    const UINT port = testkit::ReservedPort();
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
    EXPECT_TRUE(PumpUntil(Announcing(sim, [&] { return BedCount() == 1; })));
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
    // The 15 s count from the moment the link has its port open, which comes a little after the
    // line is set up: the clock moves on only from then.
    ASSERT_TRUE(PumpUntil([&] {
        return SerialLine::OpenedByStation(master) && view->GetSerialPortManager()->IsLinkOpen(kSerialPort);
    }));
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

// A serial monitor refused because both beds are taken leaves the run-log line a network monitor
// leaves, naming its port; like one it retries (it announces itself again on the port that the
// station opens anew), and its refusals within a minute share one more line, written at the end.
TEST_F(StationIntake, ASerialMonitorRefusedBecauseBothBedsAreTakenIsNamedInTheRunLog)
{
    const RunLogHere log(folder / "run.log");
    SerialLine line;
    const int master = line.Master();
    StartStation({.serialPort = int(kSerialPort)});
    MonitorSim* beds[2] = {};
    ASSERT_NE(ConnectMonitor("127.0.0.2", &beds[0]), nullptr);
    ASSERT_NE(ConnectMonitor("127.0.0.3", &beds[1]), nullptr);
    MonitorSim sim;
    sim.Adopt(line.Release(), true);
    // The beds' monitors go on sending their seconds meanwhile, so both beds stay taken.
    auto nextSecond = std::chrono::steady_clock::now();
    const auto refusedUntil = [&](std::function<bool()> done) {
        return PumpUntil(Announcing(sim, [&] {
            if (std::chrono::steady_clock::now() >= nextSecond) {
                for (MonitorSim* bed : beds) {
                    bed->SendSecond();
                    bed->Poll(0);
                }
                nextSecond += std::chrono::seconds(1);
            }
            return done();
        }));
    };
    const std::string refusal = "[ REFUSED - All Beds Taken ] - COM" + std::to_string(kSerialPort);
    const auto refusalLines = [&] {
        std::vector<std::string> found;
        std::istringstream lines(log.Text());
        for (std::string entry; std::getline(lines, entry);)
            if (const size_t at = entry.find(refusal); at != std::string::npos)
                found.push_back(entry.substr(at + refusal.size()));
        return found;
    };
    ASSERT_TRUE(refusedUntil([&] { return !refusalLines().empty(); })) << log.Text();
    // Three times the port is opened anew for the monitor once its refused link is gone: three
    // refusals at least, two of them after the line.
    for (int again = 0; again < 3; ++again) {
        SerialLine::ForgetLineSpeed(master);
        ASSERT_TRUE(refusedUntil([&] { return SerialLine::OpenedByStation(master); }));
    }
    EXPECT_EQ(BedCount(), 2);
    StopStation();

    const std::vector<std::string> lines = refusalLines();
    ASSERT_EQ(lines.size(), 2u) << log.Text();
    EXPECT_EQ(lines[0], "");
    int times = 0;
    EXPECT_EQ(std::sscanf(lines[1].c_str(), " (%d times since the last line)", &times), 1) << lines[1];
    EXPECT_GE(times, 2);
}

// ---- serial ports the station cannot serve --------------------------------------------------------

// Pumps while the station's clock runs on, a serial poll every few looks, until `done` holds.
bool PollUntil(platform::ScopedTestClock& clock, const std::function<bool()>& done)
{
    return PumpUntil(done, std::chrono::seconds(30), [&] {
        clock.Advance(250);
        platform::msg::MessageQueue::Current()->WaitForWake(5);
    });
}

// A monitor that streams its frames on a configured port without announcing itself (it missed
// that the station went and came back) gets no bed. The run log names the port once, however
// often the station opens the port anew, and once more only after a monitor announced itself there.
TEST_F(StationIntake, AMonitorStreamingWithoutItsConnectFrameIsNamedOnceInTheRunLog)
{
    SerialLine line;
    const int master = line.Master();
    const RunLogHere log(folder / "run.log");
    platform::ScopedTestClock clock;
    StartStation({.serialPort = int(kSerialPort)});
    // The station's line speed marks its opening; it stays set across its later openings.
    CSerialPortManager* ports = view->GetSerialPortManager();
    MonitorSim sim;
    sim.Adopt(line.Release(), true);
    sim.SetKey(1); // the key its bed had at the station before
    const std::string named = "[ SERIAL PORT ] COM7 - ";
    const std::string reason = " frames in 15 s, none of them the monitor's connect frame: no bed until the "
                               "monitor announces itself again";
    // A second of the station's clock for each frame, once the station has seen it (or has its
    // port closed). The station opens the port, takes frames for 15 s and closes it; a link that
    // starts afresh counts its frames from 0.
    int closings = 0;
    int last = 0;
    while (closings < 3) {
        // A frame sent while the station opens the port may go with the opening's purge: sent
        // again until it is seen.
        const int seen = ports->GetFramesWithoutConnect(kSerialPort);
        auto resend = std::chrono::steady_clock::now();
        ASSERT_TRUE(PumpUntil([&] {
            if (std::chrono::steady_clock::now() >= resend) {
                sim.Send(sim.ParamPacket());
                resend += std::chrono::milliseconds(100);
            }
            return ports->GetFramesWithoutConnect(kSerialPort) != seen || !SerialLine::OpenedByStation(master);
        }));
        const int now = ports->GetFramesWithoutConnect(kSerialPort);
        if (now < last)
            ++closings;
        last = now;
        clock.Advance(1000);
        testkit::Pump();
    }
    EXPECT_EQ(BedCount(), 0);
    const std::string text = log.Text();
    EXPECT_EQ(Count(text, named), 1) << text;
    EXPECT_EQ(Count(text, reason), 1) << text;

    // It announces itself: a bed, and the log's word stands.
    ASSERT_TRUE(PollUntil(clock, Announcing(sim, [&] { return BedCount() == 1; })));
    EXPECT_EQ(Count(log.Text(), named), 1) << log.Text();
}

// The boxes shown over the station now (message boxes drawn as windows): their texts.
std::vector<std::string> OpenBoxTexts()
{
    std::vector<std::string> texts;
    ::EnumWindows(
        [](HWND window, LPARAM out) -> BOOL {
            HWND text = ::GetDlgItem(window, CMessageBoxDialog::kTextId);
            if (text != nullptr && ::IsWindowVisible(window)) {
                char buffer[4096] = {};
                ::GetWindowText(text, buffer, sizeof buffer);
                reinterpret_cast<std::vector<std::string>*>(out)->push_back(buffer);
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&texts));
    return texts;
}

// The user answers the one open box with its OK button.
void AnswerTheBox()
{
    HWND box = nullptr;
    ::EnumWindows(
        [](HWND window, LPARAM found) -> BOOL {
            if (::GetDlgItem(window, CMessageBoxDialog::kTextId) != nullptr && ::IsWindowVisible(window))
                *reinterpret_cast<HWND*>(found) = window;
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&box));
    ASSERT_NE(box, nullptr);
    CRect ok;
    ::GetWindowRect(::GetDlgItem(box, IDOK), &ok);
    testkit::ClickPumped(ok.CenterPoint());
    ASSERT_TRUE(PumpUntil([] { return OpenBoxTexts().empty(); }));
}

// COM7 is mapped in the station's ini file, one device after another: one that does not exist, a
// folder, a file, a terminal another program holds. Each is told once in the run log and once in a
// box, with the port, the device and the cause, while the station tries the port every second;
// the same cause again only after the port worked in between (a pseudo-terminal), another cause
// at once. A port the station's own serial bed holds is tried as well, and never told.
TEST_F(StationIntake, AComPortThatCannotBeOpenedIsToldOncePerCauseUntilItWorks)
{
    const RunLogHere log(folder / "run.log");
    testkit::SerialFarEnd line(kSerialPort, false);
    testkit::SerialFarEnd held(kSerialPort + 1, false);
    ASSERT_TRUE(line.Ok() && held.Ok());
    platform::SerialPort otherProgram;
    ASSERT_TRUE(otherProgram.OpenDevice(held.SlavePath()));
    folder.MakeDir("not-a-port");
    folder.Write("not-a-port.txt", "not a serial port\n");
    const SerialDevicesInIni devices(folder / "TarvicII.ini");
    const auto map = [&](const std::string& device) { ASSERT_TRUE(devices.Map(kSerialPort, device)); };

    platform::ScopedTestClock clock;
    StationSettings settings{.serialPort = int(kSerialPort)};
    settings.extraSections = "[SERIAL_DEVICES]\nCOM7=/dev/nonexistent\n";
    StartStation(settings);
    CSerialPortManager* ports = view->GetSerialPortManager();
    const auto pollUntil = [&](const std::function<bool()>& done) { return PollUntil(clock, done); };
    // Ten more failed attempts to open the port.
    const auto tenMoreAttempts = [&] {
        const int before = ports->GetFailedOpenCount();
        return pollUntil([&] { return ports->GetFailedOpenCount() >= before + 10; });
    };
    // The port opens on the pseudo-terminal and closes again 15 s later (no monitor announces
    // itself there); then `next` is tried.
    const auto worksInBetween = [&](const std::string& next) {
        SerialLine::ForgetLineSpeed(line.Master());
        map(line.SlavePath());
        EXPECT_TRUE(pollUntil([&] { return SerialLine::OpenedByStation(line.Master()); }));
        map(next);
        EXPECT_TRUE(pollUntil([&] { return SerialLine::Closed(line.Master()); }));
    };
    const std::string check = "Check the port under Serial Setting in the Configuration, and its device in the "
                              "[SERIAL_DEVICES] section of TarvicII.ini.";
    struct Case
    {
        std::string device;
        std::string cause;
        std::string systemText;
    };
    const std::vector<Case> cases = {
        {"/dev/nonexistent", "the device does not exist", "No such file or directory"},
        {folder / "not-a-port", "the device is not a serial port", "Is a directory"},
        {folder / "not-a-port.txt", "the device is not a serial port", "Inappropriate ioctl for device"},
        {held.SlavePath(), "the device is in use by another program or port", "Device or resource busy"},
    };
    int told = 0;
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.device);
        const std::string box = "Serial port COM7 (" + c.device + ") cannot be opened: " + c.cause +
                                ". No monitor can connect on it.\n\n" + check;
        const std::string logLine = "[ SERIAL PORT ] COM7 - " + c.device + " cannot be opened: " + c.cause + " (" +
                                    c.systemText + ")";
        ASSERT_TRUE(pollUntil([&] { return !OpenBoxTexts().empty(); })) << log.Text();
        EXPECT_EQ(OpenBoxTexts(), std::vector<std::string>{box});
        ++told;
        EXPECT_TRUE(tenMoreAttempts());
        EXPECT_EQ(Count(log.Text(), logLine), 1) << log.Text();
        EXPECT_EQ(Count(log.Text(), "[ SERIAL PORT ]"), told) << log.Text();
        ASSERT_NO_FATAL_FAILURE(AnswerTheBox());
        EXPECT_TRUE(tenMoreAttempts());
        EXPECT_TRUE(OpenBoxTexts().empty());
        EXPECT_EQ(ports->GetFaults().BoxesShown(), told);
        worksInBetween(i + 1 < cases.size() ? cases[i + 1].device : folder / "not-a-port");
    }
    // The same cause without the port working in between is not told again.
    ASSERT_TRUE(pollUntil([&] { return !OpenBoxTexts().empty(); }));
    ASSERT_NO_FATAL_FAILURE(AnswerTheBox());
    ++told;
    map(folder / "not-a-port.txt");
    EXPECT_TRUE(tenMoreAttempts());
    EXPECT_TRUE(OpenBoxTexts().empty());
    EXPECT_EQ(Count(log.Text(), "[ SERIAL PORT ]"), told) << log.Text();

    // A monitor on the working line becomes a bed; the port, tried every second, is its.
    map(line.SlavePath());
    MonitorSim sim;
    sim.Adopt(line.Release(), true);
    ASSERT_TRUE(pollUntil(Announcing(sim, [&] { return BedCount() == 1; })));
    // Ten polls; the monitor keeps its bed with its connect notices meanwhile.
    const int before = ports->GetFailedOpenCount();
    EXPECT_TRUE(pollUntil([&] {
        sim.Poll(0);
        sim.Send(sim.ConnectPacket());
        return ports->GetFailedOpenCount() >= before + 10;
    }));
    EXPECT_EQ(BedCount(), 1);
    EXPECT_NE(Manager().GetClient(Manager().PeerCheck(kSerialPort))->GetSerial(), nullptr);
    EXPECT_TRUE(OpenBoxTexts().empty());
    EXPECT_EQ(Count(log.Text(), "[ SERIAL PORT ]"), told) << log.Text();
    EXPECT_EQ(ports->GetFaults().BoxesShown(), told);
}

// COM7 cannot be opened and its box is open when COM8, which worked, fails too: COM8's line waits
// for the box after it. COM8 works again (pseudo-terminals mapped in the ini file) before that
// box was answered: its line goes unseen, and once COM7's box is answered no box tells of a port
// that works.
TEST_F(StationIntake, AWaitingLineOfAPortThatWorksAgainIsNeverShown)
{
    const RunLogHere log(folder / "run.log");
    testkit::SerialFarEnd eight(kSerialPort + 1, false);
    ASSERT_TRUE(eight.Ok());
    SerialLine::ForgetLineSpeed(eight.Master());
    const SerialDevicesInIni devices(folder / "TarvicII.ini");
    const auto mapEight = [&](const std::string& device) { ASSERT_TRUE(devices.Map(kSerialPort + 1, device)); };

    platform::ScopedTestClock clock;
    StationSettings settings{.serialPort = int(kSerialPort)};
    settings.extraSections = "Serial Name2=8\n[SERIAL_DEVICES]\nCOM7=/dev/nonexistent\nCOM8=" + eight.SlavePath() + "\n";
    StartStation(settings);
    CSerialPortManager* ports = view->GetSerialPortManager();
    const auto pollUntil = [&](const std::function<bool()>& done) { return PollUntil(clock, done); };
    ASSERT_TRUE(pollUntil([&] { return !OpenBoxTexts().empty() && SerialLine::OpenedByStation(eight.Master()); }))
        << log.Text();

    // COM8's device goes; its link, silent, lets the port go after 15 s and the port fails.
    ASSERT_NO_FATAL_FAILURE(mapEight("/dev/nonexistent-8"));
    ASSERT_TRUE(pollUntil([&] { return Count(log.Text(), "[ SERIAL PORT ] COM8 - /dev/nonexistent-8") == 1; }))
        << log.Text();
    ASSERT_EQ(OpenBoxTexts().size(), 1u);
    EXPECT_EQ(OpenBoxTexts().front().find("COM8"), std::string::npos) << OpenBoxTexts().front();

    SerialLine::ForgetLineSpeed(eight.Master());
    ASSERT_NO_FATAL_FAILURE(mapEight(eight.SlavePath()));
    ASSERT_TRUE(pollUntil([&] { return SerialLine::OpenedByStation(eight.Master()); }));
    ASSERT_NO_FATAL_FAILURE(AnswerTheBox());
    const int attempts = ports->GetFailedOpenCount();
    // COM7 is tried three more times meanwhile.
    EXPECT_TRUE(pollUntil([&] { return ports->GetFailedOpenCount() >= attempts + 3; }));
    EXPECT_EQ(OpenBoxTexts(), std::vector<std::string>{}) << "a box told of a port that works";
}

} // namespace
