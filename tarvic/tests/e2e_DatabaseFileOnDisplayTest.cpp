// End to end on a display: the TarvicII program started on a database that a failing disk
// damaged, and on a data folder whose database is gone while its Records folder holds the
// recordings of it. Each start shows its box over the running station (a picture of each is
// kept for review), the clock runs behind it, and once the box is answered the station runs on
// without another.
#include "support/DamagedDatabase.h"
#include "support/ScreenPlaces.h"
#include "support/StationProcess.h"

#include "nrdata/table/TBLPatient.h"

#include "testkit/Xvfb.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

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
        mainWindow = pid > 0 ? testkit::WaitForWindowOf(pid, testkit::kWindowDeadline, "^$") : 0;
        return mainWindow != 0;
    }

    // The clock in the main window's top right corner ticks within a few seconds.
    static bool ClockTicks()
    {
        testkit::TempFolder temp;
        const CRect clock(1024 - 134, 0, 1024, 50);
        const platform::Image before = testkit::ScreenShot(clock, temp / "before.png");
        return WaitUntil([&] { return !SamePixels(before, testkit::ScreenShot(clock, temp / "now.png")); },
                         std::chrono::seconds(3));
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
        ASSERT_TRUE(testkit::WaitForNoWindow("^Tarvic II$"));
        EXPECT_TRUE(ClockTicks());
        EXPECT_NE(station.RunLogs().find(c.logLine), std::string::npos) << station.RunLogs();
        kill(pid, SIGTERM);
        const int status = StationProcess::WaitForEnd(pid, std::chrono::seconds(30));
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        pid = -1;
        fs::remove_all(station.program / "Log");
    }
}

} // namespace
