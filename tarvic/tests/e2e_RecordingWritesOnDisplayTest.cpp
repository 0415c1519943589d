// End to end on a real display: what a bed's recording writes (its files, its study rows) meets
// a database or a data folder that does not take it, while the nurse works by mouse. The TarvicII
// program runs full screen on the test program's Xvfb with openbox, its bed fed by the monitor
// simulator program.
//
// - Another program holds the database's write lock (as the review station does through its
//   longest write; tests/support/hold_database_lock.py) while the nurse starts and stops the
//   bed's recording again and again and lets the last one run past its first commit. The beds'
//   screen goes on all the while: pictures of the enlarged bed's ECG strip straight from the X
//   server, about a hundred a second, never show it standing still for two seconds (the bound
//   that a busy machine does not reach; bench/station_row_writes.cpp measures how steadily it
//   moves), and the clock ticks. Once the lock is let go every recording's study row is stored,
//   with the records its committed file holds, and the working files are gone; after the
//   station's orderly end the rows are in the database file itself, read as it lies.
// - The data folder turns read-only under the running recording (testkit/ReadOnlyMount.h): the
//   next commit of the recording meets it, and a box over the station says so at once, with a
//   line in the run log. Once the folder can be written again the committed file catches up, a
//   box says so, and the recording ends with every record in it and its row.
#include "support/BedByMouse.h"
#include "support/EcgStrip.h"
#include "support/MonitorSimProcess.h"
#include "support/RecordingFaults.h"
#include "support/ScreenPlaces.h"
#include "support/StationProcess.h"

#include "testkit/OtherProgramsLock.h"
#include "testkit/ReadOnlyMount.h"
#include "testkit/ScreenSampler.h"
#include "testkit/SweepWatch.h"
#include "testkit/Xvfb.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <filesystem>
#include <map>
#include <sstream>
#include <thread>

using namespace stationtest;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const CRect kWholeScreen(0, 0, 1024, 768);
// The strip still, or catching up, for two seconds is a stall; a busy machine holds the station
// back for less (see e2e_LiveWavesOnDisplayTest.cpp).
constexpr double kStallMs = 2000;
// Recordings started and stopped while the lock is held: each leaves a row waiting.
constexpr int kRecordings = 12;

class RecordingWritesOnDisplay : public testkit::XvfbWindowManagerTest
{
protected:
    void SetUp() override
    {
        testkit::XvfbWindowManagerTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        station.program.MakeDir("Data");
        station.program.Write("TarvicII.ini", "[CENTRAL_DEMO]\nWindow Mode=0\nDemo Mode=0\n[CENTRAL_DEFAULT]\nData Path=" +
                                                  DataFolder() + "\nRecord On Admit=0\n");
        fs::copy_file(station.program / "TarvicII.mdb", Database());
        station.home.Write(".asoundrc", "pcm.!default { type null }\n");
        ASSERT_TRUE(AddPatient(Database(), "P2001", "ELIN", "BERG"));
    }

    void TearDown() override
    {
        if (HasFailure())
            Picture(std::string("tarvic_RecordingWrites_failed_") +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
        monitor.reset();
        if (pid > 0) {
            kill(pid, SIGTERM);
            StationProcess::WaitForEnd(pid, std::chrono::seconds(30));
        }
    }

    std::string DataFolder() { return station.program / "Data"; }
    std::string Database() { return DataFolder() + "/TarvicII.mdb"; }
    fs::path Records() { return fs::path(DataFolder()) / "Records"; }

    // The station full screen with its one bed from the monitor simulator, announced.
    void StartStationWithItsBed()
    {
        const UINT monitorPort = FreePort(), viewerPort = FreePort();
        pid = station.Start({"--ports", std::to_string(monitorPort) + "," + std::to_string(viewerPort)},
                            {std::string("DISPLAY=") + std::getenv("DISPLAY"), "PLATFORM_HOST=gtk",
                             "GSETTINGS_BACKEND=memory", "NO_AT_BRIDGE=1"});
        ASSERT_GT(pid, 0);
        ASSERT_NE(testkit::WaitForMainWindowOf(pid), 0u) << station.StandardError();
        monitor = std::make_unique<MonitorSimProcess>();
        ASSERT_TRUE(monitor->Start({"--tcp", "127.0.0.1:" + std::to_string(monitorPort), "--local", "127.0.0.2",
                                    "--fhr", "140", "--seconds", "900"}));
        ASSERT_TRUE(monitor->WaitTaken()) << monitor->Output();
    }

    StationProcess station;
    std::unique_ptr<MonitorSimProcess> monitor;
    pid_t pid{-1};
    platform::Image notRecording;
};

TEST_F(RecordingWritesOnDisplay, UnderAHeldDatabaseTheScreenGoesOnAndTheRowsComeOnceItIsFree)
{
    ASSERT_NO_FATAL_FAILURE(StartStationWithItsBed());
    ASSERT_EQ(AdmitByMouse("P2001"), "");
    ASSERT_TRUE(WaitUntil([&] { return monitor->Output().find("patient: P2001 BERG ELIN") != std::string::npos; },
                          testkit::kWindowDeadline))
        << monitor->Output();
    testkit::ScreenSampler sampler;
    ASSERT_TRUE(sampler.IsOpen());
    CRect strip;
    ASSERT_TRUE(testkit::FindSweep(sampler, kWholeScreen, EcgStripLook(), strip, testkit::kWindowDeadline))
        << "no moving ECG strip showed\n" << station.StandardError();
    notRecording = RecordButtonPicture();

    auto lock = std::make_unique<testkit::OtherProgramsLock>(Database(), "write");
    ASSERT_TRUE(lock->WaitHeld());
    testkit::SweepWatcher watch(strip, EcgStripLook(), std::chrono::milliseconds(10));
    // Short recordings, each stopped before its first commit, then one past its first commit.
    for (int i = 0; i < kRecordings; ++i) {
        const std::string failed = RecordByMouse(Records(), notRecording, i + 1 < kRecordings ? 2 : 12);
        ASSERT_EQ(failed, "") << "recording " << i + 1 << "\n" << station.RunLogs();
    }
    Picture("tarvic_RecordingWrites_RowsWaitForTheDatabase");
    // Every row waits for the lock: the station keeps trying them while the strip is watched.
    EXPECT_EQ(RecordingFiles(Records(), ".TMP").size(), size_t(kRecordings))
        << "a row was stored under the other program's lock";
    // The strip is watched for twelve seconds more, in which the station tries the waiting rows
    // again (every few seconds) and the clock ticks.
    const auto watchedTo = Clock::now() + std::chrono::seconds(12);
    EXPECT_TRUE(ClockTicks()) << "the clock stood still while the rows waited";
    std::this_thread::sleep_until(watchedTo);
    const testkit::SweepMotion motion =
        testkit::AnalyseSweep(watch.Stop(), strip.Width(), EcgStripLook(), kStallMs, watch.Start());
    std::ostringstream faults;
    for (size_t i = 0; i < motion.faults.size() && i < 20; ++i)
        faults << "\n  " << motion.faults[i];
    RecordProperty("longest_standstill_ms", int(motion.longestStandMs));
    EXPECT_GT(motion.readable, motion.pictures * 9 / 10) << motion.readable << " of " << motion.pictures;
    EXPECT_LE(motion.longestStandMs, kStallMs) << "the beds' screen stood still while the database was held"
                                               << faults.str();

    // The other program lets go: every row is stored and every working file goes.
    lock.reset();
    ASSERT_TRUE(WaitUntil([&] { return RecordingFiles(Records(), ".TMP").empty(); }, testkit::kWindowDeadline))
        << RecordingFiles(Records(), ".TMP").size() << " working files left\n" << station.RunLogs();
    std::map<std::string, long> expected;
    for (const fs::path& committed : RecordingFiles(Records(), ".FMF")) {
        const std::string stem = committed.stem().string();
        expected[stem.substr(0, stem.find('_')) + " " + stem.substr(stem.find('_') + 1)] = long(RecordsIn(committed));
    }
    ASSERT_EQ(expected.size(), size_t(kRecordings));
    EXPECT_EQ(StudyLengthsInFile(Database()), expected);

    // After the station's orderly end the rows are in the file itself.
    kill(pid, SIGTERM);
    ASSERT_EQ(StationProcess::WaitForEnd(pid, std::chrono::seconds(60)), 0) << station.StandardError();
    pid = -1;
    EXPECT_EQ(StudyLengthsInFile(Database(), true), expected);
}

TEST_F(RecordingWritesOnDisplay, ADataFolderTurnedReadOnlyIsToldAtOnceAndTheRecordingCatchesUpLater)
{
    ASSERT_NO_FATAL_FAILURE(StartStationWithItsBed());
    ASSERT_EQ(AdmitByMouse("P2001"), "");
    notRecording = RecordButtonPicture();
    const size_t before = RecordingFiles(Records(), ".TMP").size();
    ASSERT_TRUE(ClickRecordButton(notRecording));
    ASSERT_TRUE(WaitUntil([&] { return RecordingFiles(Records(), ".TMP").size() > before; }, testkit::kWindowDeadline));
    const fs::path working = RecordingFiles(Records(), ".TMP").back();
    const fs::path committed = fs::path(working).replace_extension(".FMF");
    ASSERT_TRUE(WaitUntil([&] { return RecordsIn(committed) >= 10; }, testkit::kWindowDeadline));

    auto readOnly = std::make_unique<testkit::ReadOnlyMount>(DataFolder());
    if (!readOnly->Mounted())
        GTEST_SKIP() << readOnly->Why();
    const size_t committedThen = RecordsIn(committed);
    // The next commit, ten records on, meets the read-only folder: told at once.
    testkit::XWindow boxWindow = 0;
    const CRect box = Dialog("Tarvic II", &boxWindow);
    ASSERT_FALSE(box.IsRectEmpty()) << "the read-only data folder was not told\n" << station.RunLogs();
    EXPECT_LE(RecordsIn(working), committedThen + 10 + 10) << "told only long after the commit it refused";
    Picture("tarvic_RecordingWrites_DataFolderReadOnly");
    EXPECT_EQ(RecordsIn(committed), committedThen);
    EXPECT_TRUE(ClockTicks()) << "the clock stood still behind the box";
    const std::string log = station.RunLogs();
    EXPECT_EQ(Count(log, "[ RECORD ] Data folder not writable, the disk is read-only - " + DataFolder() + "\n"), 1)
        << log;
    EXPECT_NE(log.find("[ RECORD ] Writes held, the disk refuses them - " + committed.string() + ": "),
              std::string::npos)
        << log;
    ASSERT_TRUE(testkit::ClickAt(CPoint(box.CenterPoint().x, box.bottom - 22)));
    ASSERT_TRUE(testkit::WaitForNoBox("^Tarvic II$"));

    // Writable again: the committed file catches up with the working file at once, and the user
    // who was told hears so, once.
    readOnly.reset();
    const size_t workingNow = RecordsIn(working);
    ASSERT_TRUE(WaitUntil([&] { return RecordsIn(committed) >= workingNow; }, testkit::kWindowDeadline))
        << station.RunLogs();
    const CRect writable = Dialog("Tarvic II");
    ASSERT_FALSE(writable.IsRectEmpty()) << "the folder writable again was not told\n" << station.RunLogs();
    Picture("tarvic_RecordingWrites_DataFolderWritableAgain");
    ASSERT_TRUE(testkit::ClickAt(CPoint(writable.CenterPoint().x, writable.bottom - 22)));
    ASSERT_TRUE(testkit::WaitForNoBox("^Tarvic II$"));
    ASSERT_TRUE(ClickRecordButton(notRecording));
    ASSERT_TRUE(WaitUntil([&] { return !fs::exists(working); }, testkit::kWindowDeadline)) << station.RunLogs();
    EXPECT_NE(station.RunLogs().find("[ RECORD ] Data folder writable again"), std::string::npos);
    EXPECT_EQ(testkit::WaitForBox("^Tarvic II$", std::chrono::seconds(2)), 0u) << "a third box was shown";

    // Every second of the recording is in its committed file, and its row says how many.
    const std::vector<BYTE> bytes = ReadBytes(committed.string());
    const size_t records = RecordsIn(committed);
    ASSERT_GT(records, committedThen + 10);
    for (size_t r = 1; r < records; ++r)
        ASSERT_EQ(nrdata::record::RecordStampOf(bytes.data() + nrdata::record::kHeadSize + r * nrdata::record::kRecordSize),
                  nrdata::record::RecordStampOf(bytes.data() + nrdata::record::kHeadSize +
                                                (r - 1) * nrdata::record::kRecordSize) +
                      1)
            << "record " << r << " does not follow the one before it";
    kill(pid, SIGTERM);
    ASSERT_EQ(StationProcess::WaitForEnd(pid, std::chrono::seconds(60)), 0) << station.StandardError();
    pid = -1;
    const std::string stem = committed.stem().string();
    EXPECT_EQ(StudyLengthsInFile(Database(), true)[stem.substr(0, stem.find('_')) + " " + stem.substr(stem.find('_') + 1)],
              long(records));
}

} // namespace
