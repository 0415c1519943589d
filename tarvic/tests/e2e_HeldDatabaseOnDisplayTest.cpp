// End to end on a real display: another program holds the database's write lock (as the review
// station does through its longest write) while the nurse starts and stops a bed's recording by
// mouse, again and again, and lets the last one run past its first commit. The TarvicII program
// runs full screen on the test program's Xvfb with openbox, its bed fed by the monitor simulator
// program; tests/support/hold_database_lock.py holds the lock.
//
// The beds' screen goes on all the while: pictures of the enlarged bed's ECG strip straight
// from the X server, about a hundred a second, never show it standing still for two seconds
// (the bound that a busy machine does not reach; bench/station_row_writes.cpp measures how
// steadily it moves), and the clock ticks. Once the lock is let go every recording's study row
// is stored, with the records its committed file holds, and the working files are gone; after
// the station's orderly end the rows are in the database file itself, read as it lies.
#include "support/BedByMouse.h"
#include "support/EcgStrip.h"
#include "support/MonitorSimProcess.h"
#include "support/RecordingFaults.h"
#include "support/ScreenPlaces.h"
#include "support/StationProcess.h"

#include "testkit/OtherProgramsLock.h"
#include "testkit/ScreenSampler.h"
#include "testkit/SweepWatch.h"
#include "testkit/Xvfb.h"

#include <gtest/gtest.h>

#include <cstdlib>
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

class HeldDatabaseOnDisplay : public testkit::XvfbWindowManagerTest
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
            Picture("tarvic_HeldDatabase_failed");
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
        ASSERT_NE(testkit::WaitForWindowOf(pid, testkit::kWindowDeadline, "^$"), 0u) << station.StandardError();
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

TEST_F(HeldDatabaseOnDisplay, TheBedsScreenGoesOnWhileRecordingsStartAndEndAndTheRowsComeOnceItIsFree)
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
    Picture("tarvic_HeldDatabase_RecordingsEnded");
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

} // namespace
