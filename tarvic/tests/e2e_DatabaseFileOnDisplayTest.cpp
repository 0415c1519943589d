// End to end on a display: the TarvicII program started on a database that a failing disk
// damaged, and on a data folder whose database is gone while its Records folder holds the
// recordings of it. Each start shows its box over the running station (a picture of each is
// kept for review), the clock runs behind it, and once the box is answered the station runs on
// without another. Another station's database copied or moved over the database of the running
// program, no bed recording: the box comes over the running station, and once the program has
// ended the files as they lie hold what each database held. And a start with several boxes (no
// sound device, another program holding the database, a recording a killed station left): they
// come one after another, each as a start that shows it alone shows it.
#include "support/DamagedDatabase.h"
#include "support/RecordingFaults.h"
#include "support/ScreenPlaces.h"
#include "support/StationProcess.h"

#include "nrdata/table/RecordFileStem.h"
#include "nrdata/table/TBLPatient.h"

#include "testkit/DatabaseRows.h"
#include "testkit/OtherProgramsLock.h"
#include "testkit/RunProgram.h"
#include "testkit/Xvfb.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include <sys/stat.h>

using namespace stationtest;

namespace {

namespace fs = std::filesystem;

class DatabaseFileOnDisplay : public testkit::XvfbWindowManagerTest
{
protected:
    void SetUp() override
    {
        testkit::XvfbWindowManagerTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        station.program.MakeDir("Data/Records");
        station.program.Write("TarvicII.ini", "[CENTRAL_DEMO]\nWindow Mode=0\nDemo Mode=0\n[CENTRAL_DEFAULT]\nData Path=" +
                                                  DataFolder() + "\nRecord On Admit=0\n");
        station.home.Write(".asoundrc", "pcm.!default { type null }\n");
    }
    void TearDown() override
    {
        if (HasFailure())
            Picture(std::string("tarvic_DatabaseFile_failed_") +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
        if (pid > 0) {
            kill(pid, SIGTERM);
            StationProcess::WaitForEnd(pid, std::chrono::seconds(30));
        }
    }

    std::string DataFolder() { return station.program / "Data"; }
    std::string Database() { return DataFolder() + "/TarvicII.mdb"; }

    // Starts the program on the display; true once its main window shows without a title, as
    // start-up leaves it in English.
    bool StartStation()
    {
        pid = station.Start(FreePortsArguments(), {std::string("DISPLAY=") + std::getenv("DISPLAY"),
                                                   "PLATFORM_HOST=gtk", "GSETTINGS_BACKEND=memory", "NO_AT_BRIDGE=1"});
        mainWindow = pid > 0 ? testkit::WaitForMainWindowOf(pid) : 0;
        return mainWindow != 0;
    }

    StationProcess station;
    pid_t pid{-1};
    testkit::XWindow mainWindow{0};
};

TEST_F(DatabaseFileOnDisplay, ADamagedOrALostDatabaseIsToldOnceOverTheRunningStation)
{
    struct Case
    {
        const char* picture;
        std::function<void()> prepare;
        std::string logLine;
    };
    const Case cases[] = {
        {"tarvic_DatabaseFile_DamagedAtStartUp",
         [&] {
             fs::copy_file(station.program / "TarvicII.mdb", Database());
             {
                 KTAdo db;
                 ASSERT_EQ(db.ConnectDB(Database().c_str(), tarvic::kDatabasePassword), 1);
                 TBLPatient patient(&db);
                 patient.P_ID = "P-0001";
                 ASSERT_EQ(patient.Add(), 1);
             }
             DamagePagesOf(Database(), {"sqlite_autoindex_TBLPatient_1"});
         },
         "[ DATABASE ] The database is damaged - " + Database() + ": "},
        {"tarvic_DatabaseFile_LostBesideItsRecordings",
         [&] {
             fs::remove_all(DataFolder());
             station.program.MakeDir("Data/Records");
             station.program.Write("Data/Records/P-0001_20261209080000.FMF", std::string(14200, '\0'));
         },
         "[ DATABASE ] The Records folder holds recordings of a database that is gone - " + DataFolder() +
             "/Records"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        c.prepare();
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(StartStation());
        // Not the main window, which carries the program's title until start-up clears it.
        const CRect box = Dialog("Tarvic II", nullptr, mainWindow);
        ASSERT_FALSE(box.IsRectEmpty()) << "start-up said nothing\n" << station.RunLogs();
        Picture(c.picture);
        EXPECT_TRUE(ClockTicks()) << "the clock stood still behind the box";
        ASSERT_TRUE(testkit::ClickAt(CPoint(box.CenterPoint().x, box.bottom - 22)));
        ASSERT_TRUE(testkit::WaitForNoBox("^Tarvic II$"));
        EXPECT_TRUE(ClockTicks());
        EXPECT_NE(station.RunLogs().find(c.logLine), std::string::npos) << station.RunLogs();
        kill(pid, SIGTERM);
        const int status = StationProcess::WaitForEnd(pid, std::chrono::seconds(30));
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        pid = -1;
        fs::remove_all(station.program / "Log");
    }
}

// A database of the stations at `path` holding one patient, `id`, and nothing of a log.
void DatabaseWithPatient(const std::string& templateFile, const std::string& path, const char* id)
{
    fs::copy_file(templateFile, path, fs::copy_options::overwrite_existing);
    KTAdo db;
    ASSERT_EQ(db.ConnectDB(path.c_str(), tarvic::kDatabasePassword), 1);
    TBLPatient patient(&db);
    patient.P_ID = id;
    patient.P_FIRST_NAME = "ANNA";
    patient.P_LAST_NAME = "BERG";
    ASSERT_EQ(patient.Add(), 1);
}

// Another station's database copied over the database of the running program (cp: the
// program's own file, with the other's bytes) or moved over it (mv: a new file at its path), while
// no bed records: the box comes over the running station and the clock goes on behind it. Once
// the program has ended, the files as they lie hold what each database held: the station's own
// patient in the copy it saved beside the database (named in the run log), the other station's in
// the database, which is whole, its owner's alone and has no log of the station beside it.
TEST_F(DatabaseFileOnDisplay, AnotherStationsDatabasePutOverTheRunningOneIsToldAndNothingIsLost)
{
    for (const char* how : {"cp", "mv"}) {
        SCOPED_TRACE(how);
        ASSERT_NO_FATAL_FAILURE(DatabaseWithPatient(station.program / "TarvicII.mdb", Database(), "P-0001"));
        ASSERT_TRUE(StartStation());
        ASSERT_TRUE(WaitUntil([&] { return StationProcess::HasOpen(pid, Database()); }, testkit::kWindowDeadline))
            << station.RunLogs();
        const std::string other = station.program / "other.mdb";
        ASSERT_NO_FATAL_FAILURE(DatabaseWithPatient(station.program / "TarvicII.mdb", other, "Q-0001"));
        ASSERT_EQ(chmod(other.c_str(), 0644), 0);

        ASSERT_EQ(testkit::RunProgram({how, other, Database()}).exitCode, 0);
        const CRect box = Dialog("Tarvic II", nullptr, mainWindow);
        ASSERT_FALSE(box.IsRectEmpty()) << "the station said nothing\n" << station.RunLogs();
        Picture(std::string("tarvic_DatabaseFile_AnotherStationsDatabase_") + how);
        EXPECT_TRUE(ClockTicks()) << "the clock stood still behind the box";
        ASSERT_TRUE(testkit::ClickAt(CPoint(box.CenterPoint().x, box.bottom - 22)));
        ASSERT_TRUE(testkit::WaitForNoBox("^Tarvic II$"));
        kill(pid, SIGTERM);
        const int status = StationProcess::WaitForEnd(pid, std::chrono::seconds(30));
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        pid = -1;

        std::vector<std::string> copies;
        for (const auto& entry : fs::directory_iterator(DataFolder()))
            if (entry.path().filename().string().starts_with("TarvicII.mdb.replaced-"))
                copies.push_back(entry.path().string());
        ASSERT_EQ(copies.size(), 1u) << station.RunLogs();
        EXPECT_NE(station.RunLogs().find("[ DATABASE ] What the database held was written out before the new file was "
                                         "taken - " +
                                         Database() + ": " + copies[0]),
                  std::string::npos)
            << station.RunLogs();
        EXPECT_EQ(testkit::DatabaseRowsAsItLies(copies[0], "SELECT P_ID FROM TBLPatient"),
                  std::vector<std::string>{"P-0001"});
        EXPECT_EQ(testkit::DatabaseRowsAsItLies(Database(), "PRAGMA integrity_check"), std::vector<std::string>{"ok"});
        EXPECT_EQ(testkit::DatabaseRowsAsItLies(Database(), "SELECT P_ID FROM TBLPatient"),
                  std::vector<std::string>{"Q-0001"});
        EXPECT_FALSE(fs::exists(Database() + "-wal"));
        struct stat info {};
        ASSERT_EQ(stat(Database().c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0600u);
        fs::remove(copies[0]);
        fs::remove_all(station.program / "Log");
    }
}

// ---- several boxes at one start ------------------------------------------------------------------

// What is inside a window's frame on the screen now.
platform::Image ContentOf(testkit::XWindow window)
{
    testkit::TempFolder temp;
    return testkit::PaintedShot(testkit::WindowOnScreen(window), temp / "window.png");
}

// The shown windows of `pid` other than `mainWindow`.
std::vector<testkit::XWindow> BoxesOf(pid_t pid, testkit::XWindow mainWindow)
{
    std::vector<testkit::XWindow> boxes = testkit::ShownWindowsOf(pid);
    std::erase(boxes, mainWindow);
    return boxes;
}

// Waits for a box of `pid` that is none of `seen` and for its place to settle; 0 when none came.
testkit::XWindow NextBox(pid_t pid, const std::vector<testkit::XWindow>& seen)
{
    testkit::XWindow box = 0;
    WaitUntil(
        [&] {
            for (testkit::XWindow shown : testkit::ShownWindowsOf(pid))
                if (std::find(seen.begin(), seen.end(), shown) == seen.end())
                    box = shown;
            return box != 0;
        },
        testkit::kWindowDeadline);
    if (box != 0)
        SettledPlace(box);
    return box;
}

// Whether two windows' frames (title bars included) share a pixel.
bool FramesOverlap(testkit::XWindow a, testkit::XWindow b)
{
    CRect both;
    const CRect first = testkit::FrameOnScreen(a), second = testkit::FrameOnScreen(b);
    return both.IntersectRect(&first, &second) != FALSE;
}

// A ward PC without a sound device starts while another program holds the database and a killed
// station's recording waits: the box that the database is in use, the box of the recording and
// "Can't play alarm sound" come one after another. Each box stands alone on the screen, pixel for
// pixel as a start with sound shows it, and only once the last is answered does the sound box
// show; none ever covers another's text or buttons.
TEST_F(DatabaseFileOnDisplay, WithoutSoundUnderAnotherProgramsLockTheStartUpBoxesComeOneAfterAnother)
{
    const RecordedPatient cora{"C3003", "CORA", "CLARK"};
    const RecordingBytes recording(COleDateTime(2026, 12, 10, 9, 0, 0), 38, &cora);
    const std::string working =
        DataFolder() + "/Records/" + std::string(MakeRecordFileStem("C3003", "20261210090000")) + ".TMP";
    // Each start finds the same folder: the database held, the working file the killed station left.
    const auto start = [&](std::unique_ptr<testkit::OtherProgramsLock>& lock) {
        fs::remove_all(DataFolder());
        fs::remove_all(station.program / "Log");
        station.program.MakeDir("Data/Records");
        fs::copy_file(station.program / "TarvicII.mdb", Database());
        WriteBytes(working, recording.File(38));
        lock = std::make_unique<testkit::OtherProgramsLock>(Database(), "exclusive");
        ASSERT_TRUE(lock->WaitHeld());
        ASSERT_TRUE(StartStation());
    };
    const auto end = [&](std::unique_ptr<testkit::OtherProgramsLock>& lock) {
        lock.reset();
        kill(pid, SIGTERM);
        StationProcess::WaitForEnd(pid, std::chrono::seconds(30));
        pid = -1;
    };
    // Answers a box by its default button (Return, typed into the box) and waits until it is
    // gone. The recording's box also offers its patient back; its default, Yes, keeps her.
    const auto answer = [&](testkit::XWindow box) {
        ASSERT_TRUE(testkit::PressKeysInto(box, {"Return"}));
        ASSERT_TRUE(WaitUntil(
            [&] {
                const std::vector<testkit::XWindow> shown = testkit::ShownWindowsOf(pid);
                return std::find(shown.begin(), shown.end(), box) == shown.end();
            },
            testkit::kWindowDeadline));
    };

    // With sound: the two boxes of start-up as each shows alone.
    std::vector<platform::Image> alone;
    {
        std::unique_ptr<testkit::OtherProgramsLock> lock;
        ASSERT_NO_FATAL_FAILURE(start(lock));
        std::vector<testkit::XWindow> seen{mainWindow};
        for (int i = 0; i < 2; ++i) {
            const testkit::XWindow box = NextBox(pid, seen);
            ASSERT_NE(box, 0u) << "box " << i + 1 << " of start-up did not show\n" << station.RunLogs();
            seen.push_back(box);
            alone.push_back(ContentOf(box));
            ASSERT_NO_FATAL_FAILURE(answer(box));
        }
        EXPECT_TRUE(BoxesOf(pid, mainWindow).empty());
        end(lock);
    }

    // Without sound: the same two boxes, each alone, and the sound box only after them.
    station.home.Write(".asoundrc", "pcm.!default { type hw card 31 }\n");
    std::unique_ptr<testkit::OtherProgramsLock> lock;
    ASSERT_NO_FATAL_FAILURE(start(lock));
    std::vector<testkit::XWindow> seen{mainWindow};
    const char* const pictures[] = {"tarvic_StartUpBoxes_DatabaseInUse", "tarvic_StartUpBoxes_Recording"};
    for (int i = 0; i < 2; ++i) {
        const testkit::XWindow box = NextBox(pid, seen);
        ASSERT_NE(box, 0u) << "box " << i + 1 << " of start-up did not show\n" << station.RunLogs();
        seen.push_back(box);
        if (i == 0) {
            // The station has found out that it cannot sound, and drawn its clock since.
            ASSERT_TRUE(WaitUntil(
                [&] {
                    return station.RunLogs().find("[ SOUND ] The alarm sound cannot be played") != std::string::npos;
                },
                testkit::kWindowDeadline))
                << station.RunLogs();
            EXPECT_TRUE(ClockTicks() && ClockTicks());
        }
        Picture(pictures[i]);
        const std::vector<testkit::XWindow> shown = BoxesOf(pid, mainWindow);
        EXPECT_EQ(shown, std::vector<testkit::XWindow>{box}) << "box " << i + 1 << " is not alone on the screen";
        for (testkit::XWindow other : shown)
            EXPECT_TRUE(other == box || !FramesOverlap(other, box)) << "a box covers box " << i + 1;
        EXPECT_TRUE(SamePixels(ContentOf(box), alone[size_t(i)]))
            << "box " << i + 1 << " does not show as it shows alone";
        ASSERT_NO_FATAL_FAILURE(answer(box));
    }
    const testkit::XWindow sound = NextBox(pid, seen);
    ASSERT_NE(sound, 0u) << "no word that the station cannot sound";
    Picture("tarvic_StartUpBoxes_NoSound");
    EXPECT_EQ(BoxesOf(pid, mainWindow), std::vector<testkit::XWindow>{sound});
    ASSERT_NO_FATAL_FAILURE(answer(sound));
    EXPECT_TRUE(BoxesOf(pid, mainWindow).empty());
    end(lock);
}

} // namespace
