// End to end: another program (a backup, the review station saving a long edit, a maintenance
// run) holds the database while the station works.
//
// - It holds the write lock for 25 seconds while a bed records (the station in this process).
//   The station goes on: the monitor's packets are answered at once, the enlarged bed keeps
//   drawing its waves, no box shows, and the study row catches up at the first commit after the
//   lock is gone. The longest the user-interface thread was held up, and the longest the waves
//   stood still, are printed.
// - A second program (sqlite3 in python3, tests/support/hold_database_lock.py) holds the whole
//   file while the TarvicII program starts and while a dialog of it saves: the program's monitor
//   (the monitor simulator program) is served and its clock runs throughout, start-up names
//   the cause, and once the other program lets go the database is opened again and the save the
//   user repeats goes through.
#include "support/MonitorSimProcess.h"
#include "support/ScreenPlaces.h"
#include "support/StationFixture.h"
#include "support/StationProcess.h"
#include "support/ViewerTap.h"

#include "tarvic/res/ConfigDialogIds.h"
#include "tarvic/res/UserDialogIds.h"

#include "nrdata/table/TBLUser.h"
#include "nyraclient/bedwindow/NyraControl.h"

#include "testkit/Golden.h"
#include "testkit/OtherProgramsLock.h"
#include "testkit/Xvfb.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iostream>

using namespace stationtest;

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr auto kLockHeld = std::chrono::seconds(25);
// The database's own wait for another program's lock: a user-interface thread that waited it out
// would hold the station up this long. The station waits a quarter of a second;
// bench/station_database_lock.cpp measures how steadily it goes on (about a second between the
// relayed seconds), and the tests check only that it stays far from this wait.
constexpr auto kDatabasesOwnWait = std::chrono::seconds(10);
constexpr auto kHeldUpAtMost = kDatabasesOwnWait / 2;
// The monitor's seconds come four times as fast as real ones, so that the held lock meets a
// commit every 2.5 seconds instead of every 10.
constexpr auto kMonitorSecond = milliseconds(250);

class HeldDatabaseLock : public StationTest
{
};

TEST_F(HeldDatabaseLock, TheStationGoesOnNoBoxShowsAndTheRowCatchesUpAfterwards)
{
    StartStation();
    SetFreeMegabytes(5000);
    MonitorSim* sim = nullptr;
    NyraClientInfo* bed = RecordingBed("127.0.0.2", "P-0040", &sim);
    ASSERT_TRUE(bed != nullptr && bed->IsRecording());
    if (bed->GetEnlargedControl() == nullptr)
        Manager().ExpandClient(bed, TRUE);
    ASSERT_NE(bed->GetEnlargedControl(), nullptr);
    const TBLStudy started = bed->GetStudy();
    TBLStudy row;
    Seconds(*sim, 10);
    ASSERT_TRUE(
        PumpUntil([&] { return ReadStudy(started.S_ID, started.S_STUDY_ID, row) && row.S_LENGTH == 10; }));

    KTAdo other;
    ASSERT_EQ(other.ConnectDB(folder.Path("Data/TarvicII.mdb"), tarvic::kDatabasePassword), 1);
    ASSERT_EQ(other.BeginTrans(), 1);
    const auto lockStart = Clock::now();
    auto longestAnswer = milliseconds(0), longestStill = milliseconds(0);
    unsigned drawn = NyraControl::EnlargedOf(bed)->GetDrawnWavePackets();
    auto lastDrawn = Clock::now();
    const auto watchWaves = [&] {
        const unsigned now = NyraControl::EnlargedOf(bed)->GetDrawnWavePackets();
        const auto at = Clock::now();
        longestStill = std::max(longestStill, std::chrono::duration_cast<milliseconds>(at - lastDrawn));
        if (now != drawn) {
            drawn = now;
            lastDrawn = at;
        }
    };
    int seconds = 10;
    while (Clock::now() - lockStart < kLockHeld) {
        const auto sent = Clock::now();
        Seconds(*sim, 1);
        ++seconds;
        longestAnswer =
            std::max(longestAnswer, std::chrono::duration_cast<milliseconds>(Clock::now() - sent));
        PumpUntil([&] {
            watchWaves();
            return Clock::now() - sent >= kMonitorSecond;
        });
    }
    // The lock held its rows back, and nobody was bothered with it.
    ASSERT_TRUE(ReadStudy(started.S_ID, started.S_STUDY_ID, row));
    EXPECT_EQ(row.S_LENGTH, 10);
    EXPECT_TRUE(platform::msg::TakeShownMessageBoxes().empty());
    ASSERT_EQ(other.CommitTrans(), 1);

    Seconds(*sim, 10 - seconds % 10);
    seconds += 10 - seconds % 10;
    EXPECT_TRUE(PumpUntil([&] {
        return ReadStudy(started.S_ID, started.S_STUDY_ID, row) && row.S_LENGTH == seconds;
    })) << row.S_LENGTH
        << " of " << seconds;
    EXPECT_TRUE(platform::msg::TakeShownMessageBoxes().empty());

    std::cout << "Under the held lock the station answered the monitor within " << longestAnswer.count()
              << " ms at most; the waves stood still for " << longestStill.count() << " ms at most.\n";
    RecordProperty("LongestAnswerMs", int(longestAnswer.count()));
    RecordProperty("LongestWavesStillMs", int(longestStill.count()));
    // The database's own wait would be ten seconds a commit: far from that.
    EXPECT_LT(longestAnswer, kHeldUpAtMost);
    EXPECT_LT(longestStill, kHeldUpAtMost);
}

// ==== another program on the database, against the TarvicII program ===============================

namespace fs = std::filesystem;
using namespace tarvic::config;
using namespace tarvic::records;

using testkit::OtherProgramsLock;

// The longest time between two parameter packets the station relayed to a viewing station from
// `from` to `to` (the monitor sends one a second), the time after the last one included.
milliseconds LongestRelayGap(const ViewerTap& viewer, Clock::time_point from, Clock::time_point to)
{
    std::vector<Clock::time_point> times;
    for (const auto& relayed : viewer.Packets(PK_TYPE_PARAM))
        if (relayed.at >= from && relayed.at <= to)
            times.push_back(relayed.at);
    if (times.size() < 2)
        return std::chrono::duration_cast<milliseconds>(to - from);
    milliseconds longest{0};
    for (size_t i = 1; i < times.size(); ++i)
        longest = std::max(longest, std::chrono::duration_cast<milliseconds>(times[i] - times[i - 1]));
    return std::max(longest, std::chrono::duration_cast<milliseconds>(to - times.back()));
}

class DatabaseOfAnotherProgram : public ::testing::Test
{
protected:
    void SetUp() override
    {
        monitorPort = FreePort();
        viewerPort = FreePort();
        ASSERT_NE(monitorPort, 0u);
        ASSERT_NE(viewerPort, 0u);
        station.program.MakeDir("Data");
        station.program.Write("TarvicII.ini", "[CENTRAL_DEMO]\nWindow Mode=0\nDemo Mode=0\n[CENTRAL_DEFAULT]\nData "
                                              "Path=" + DataFolder() + "\nRecord On Admit=0\n");
        fs::copy_file(station.program / "TarvicII.mdb", Database());
        station.home.Write(".asoundrc", "pcm.!default { type null }\n");
    }
    void TearDown() override
    {
        if (pid > 0) {
            kill(pid, SIGTERM);
            StationProcess::WaitForEnd(pid, std::chrono::seconds(30));
        }
    }

    std::string DataFolder() { return station.program / "Data"; }
    std::string Database() { return DataFolder() + "/TarvicII.mdb"; }

    // Starts the station with `environment`; true once it listens for monitors.
    bool StartStation(const std::vector<std::string>& environment)
    {
        pid = station.Start({"--ports", std::to_string(monitorPort) + "," + std::to_string(viewerPort)}, environment);
        return pid > 0 && testkit::WaitForListener(monitorPort, std::chrono::seconds(30), pid);
    }
    // A bedside monitor (the simulator program) for `seconds`.
    bool StartMonitor(int seconds)
    {
        return monitor.Start({"--tcp", "127.0.0.1:" + std::to_string(monitorPort), "--local", "127.0.0.2", "--fhr",
                              "140", "--seconds", std::to_string(seconds)});
    }

    StationProcess station;
    MonitorSimProcess monitor;
    UINT monitorPort{0};
    UINT viewerPort{0};
    pid_t pid{-1};
};

TEST_F(DatabaseOfAnotherProgram, AtStartUpTheMonitorIsServedAndTheRunLogNamesTheProgramHoldingTheDatabase)
{
    OtherProgramsLock lock(Database(), "exclusive");
    ASSERT_TRUE(lock.WaitHeld());
    // The monitor dials as the station starts, as a monitor does after a power cut of the ward:
    // its first second reaches a viewing station without waiting for the database. The station
    // opens the database after it listens: had it waited the database's own time, the first
    // second would come that long after.
    ASSERT_TRUE(StartStation({"PLATFORM_HOST=null"}));
    const auto listening = Clock::now();
    ViewerTap viewer(viewerPort);
    ASSERT_TRUE(StartMonitor(20));
    const int first = viewer.WaitFor(PK_TYPE_PARAM, 0, [](const auto&) { return true; }, std::chrono::seconds(30));
    ASSERT_GE(first, 0) << "the monitor was not served\n" << monitor.Output();
    const auto served = Clock::now();
    EXPECT_LT(served - listening, kDatabasesOwnWait);
    // Five more seconds of the monitor while the lock stays, each relayed in turn.
    ASSERT_GE(viewer.WaitFor(PK_TYPE_PARAM, size_t(first) + 5, [](const auto&) { return true; },
                             std::chrono::seconds(30)),
              0);
    EXPECT_LT(LongestRelayGap(viewer, served, Clock::now()), kHeldUpAtMost);

    const std::string log = station.RunLogs();
    EXPECT_NE(log.find("[ DATABASE ] Database not opened - " + Database() + ": "), std::string::npos) << log;
    EXPECT_NE(log.find("in use by another program"), std::string::npos) << log;
    EXPECT_EQ(log.find("[ DATABASE ] Database opened"), std::string::npos) << log;
    lock.Release();
    EXPECT_EQ(monitor.WaitForEnd(std::chrono::seconds(30)), 0) << monitor.Output();
}

// The same on the screen, with the user's clicks: the box at start-up names the cause; once the
// other program lets go, the user manager opens (the database is opened again) and a user is
// added; a save while another program writes is refused in a box that says so, keeps what was
// typed, and goes through when the user presses Save again after the lock is gone. The
// monitor is served and the clock in the corner runs all the while.
class DatabaseOfAnotherProgramOnDisplay : public DatabaseOfAnotherProgram
{
protected:
    static void SetUpTestSuite()
    {
        bool missing = false;
        s_display = testkit::StartXvfbDisplay(missing) && testkit::StartWindowManager(missing);
        s_missing = missing;
    }
    void SetUp() override
    {
        if (!s_display && s_missing)
            GTEST_SKIP() << "Xvfb or openbox is not installed (scripts/setup installs them)";
        ASSERT_TRUE(s_display) << "the display did not start";
        DatabaseOfAnotherProgram::SetUp();
    }
    void TearDown() override
    {
        if (HasFailure())
            Picture(std::string("tarvic_DatabaseLock_failed_") +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
        DatabaseOfAnotherProgram::TearDown();
    }

    // True once the main window shows without a title, as start-up leaves it in English: until
    // then it carries the program's title, as the station's boxes do.
    bool StartStationOnDisplay()
    {
        if (!StartStation({std::string("DISPLAY=") + std::getenv("DISPLAY"), "PLATFORM_HOST=gtk",
                           "GSETTINGS_BACKEND=memory", "NO_AT_BRIDGE=1"}))
            return false;
        mainWindow = testkit::WaitForMainWindowOf(pid);
        return mainWindow != 0;
    }

    // The OK button of a message box with one button: centred, 11 pixels above its bottom edge.
    static CPoint OkOfBox(const CRect& box) { return CPoint(box.CenterPoint().x, box.bottom - 22); }

    testkit::XWindow mainWindow{0};
    static inline bool s_display{false};
    static inline bool s_missing{false};
};

TEST_F(DatabaseOfAnotherProgramOnDisplay, TheStationMonitorsOnAndTheUserSavesOnceTheOtherProgramLetsGo)
{
    auto lock = std::make_unique<OtherProgramsLock>(Database(), "exclusive");
    ASSERT_TRUE(lock->WaitHeld());
    ASSERT_TRUE(StartStationOnDisplay());
    ViewerTap viewer(viewerPort);
    ASSERT_TRUE(StartMonitor(600));
    ASSERT_GE(viewer.WaitFor(PK_TYPE_PARAM, 0, [](const auto&) { return true; }, std::chrono::seconds(30)), 0)
        << "the monitor was not served\n" << monitor.Output();

    // The box of start-up names the cause; the station runs behind it.
    const CRect box = Dialog("Tarvic II", nullptr, mainWindow);
    ASSERT_FALSE(box.IsRectEmpty()) << "start-up said nothing of the database";
    Picture("tarvic_DatabaseLock_InUseAtStartUp");
    EXPECT_TRUE(ClockTicks()) << "the clock stood still behind the box";
    ASSERT_TRUE(testkit::ClickAt(OkOfBox(box)));
    ASSERT_TRUE(testkit::WaitForNoBox("^Tarvic II$"));
    EXPECT_TRUE(ClockTicks());
    lock.reset();

    // The user manager opens now: the database is opened again.
    ASSERT_TRUE(testkit::ClickAt(kToolbarConfiguration));
    const CRect sheet = Dialog("Configuration Setting");
    ASSERT_FALSE(sheet.IsRectEmpty()) << "the configuration sheet did not open";
    ASSERT_TRUE(testkit::ClickAt(TabCentre(IDD_CONFIGURATION, sheet, {"Default", "Color", "System"}, 2)));
    ASSERT_TRUE(
        testkit::ClickAt(PageOrigin(IDD_CONFIGURATION, sheet) + Centre(ControlRect(IDD_SYSTEM_SETTING, 1548))));
    const CRect manager = Dialog("User Manager");
    ASSERT_FALSE(manager.IsRectEmpty()) << "the user manager did not open once the database was free";
    ASSERT_TRUE(testkit::ClickAt(Centre(ControlRect(IDD_USER_MANAGER, 1009) + manager.TopLeft())));
    const CRect add = Dialog("Add User");
    ASSERT_FALSE(add.IsRectEmpty()) << "the add user dialog did not open";
    const auto typeInto = [&](int control, const std::string& text) {
        return testkit::ClickAt(Centre(ControlRect(IDD_ADD_USER, control) + add.TopLeft())) && testkit::TypeText(text);
    };
    ASSERT_TRUE(typeInto(1000, "nurse8"));
    ASSERT_TRUE(typeInto(1001, "Eva Holm"));
    ASSERT_TRUE(typeInto(1553, "Pw-8y"));
    ASSERT_TRUE(typeInto(1556, "Pw-8y"));

    // Another program writes meanwhile: Save, Yes, and the refusal says why.
    lock = std::make_unique<OtherProgramsLock>(Database(), "write");
    ASSERT_TRUE(lock->WaitHeld());
    const auto lockFrom = Clock::now();
    // Save and Yes to the question; the question's window.
    const auto save = [&] {
        EXPECT_TRUE(testkit::ClickAt(Centre(ControlRect(IDD_ADD_USER, IDOK) + add.TopLeft())));
        testkit::XWindow asked = 0;
        const CRect question = Dialog("Tarvic II", &asked);
        EXPECT_FALSE(question.IsRectEmpty()) << "no question before adding";
        EXPECT_TRUE(testkit::ClickAt(YesOfQuestion(question)));
        return asked;
    };
    const testkit::XWindow asked = save();
    const CRect refused = Dialog("Tarvic II", nullptr, asked);
    ASSERT_FALSE(refused.IsRectEmpty()) << "the refused save was not told";
    Picture("tarvic_DatabaseLock_SaveRefused");
    EXPECT_TRUE(ClockTicks()) << "the clock stood still while the save was refused";
    ASSERT_TRUE(testkit::ClickAt(OkOfBox(refused)));
    ASSERT_TRUE(testkit::WaitForNoBox("^Tarvic II$"));
    EXPECT_NE(testkit::WaitForWindow("^Add User$", std::chrono::seconds(5)), 0u) << "the dialog went with what was typed";
    EXPECT_LT(LongestRelayGap(viewer, lockFrom, Clock::now()), kHeldUpAtMost);
    {
        KTAdo database;
        ASSERT_EQ(database.ConnectDB(Database().c_str(), tarvic::kDatabasePassword), 1);
        TBLUser user(&database);
        user.M_ID = "NURSE8";
        EXPECT_NE(user.Get(), 1) << "a refused save stored the user";
    }

    // The other program is done: the same Save goes through, with what was typed.
    lock.reset();
    save();
    ASSERT_TRUE(testkit::WaitForNoWindow("^Add User$")) << "the second save did not go through";
    KTAdo database;
    ASSERT_EQ(database.ConnectDB(Database().c_str(), tarvic::kDatabasePassword), 1);
    TBLUser user(&database);
    user.M_ID = "NURSE8";
    ASSERT_EQ(user.Get(), 1) << "the user is not in the database";
    EXPECT_EQ(user.M_NAME, "EVA HOLM");
    EXPECT_TRUE(user.PasswordMatches("Pw-8y"));
    EXPECT_TRUE(ClockTicks());
    const std::string log = station.RunLogs();
    EXPECT_NE(log.find("in use by another program"), std::string::npos) << log;
    EXPECT_NE(log.find("[ DATABASE ] Database opened - " + Database()), std::string::npos) << log;
}

} // namespace
