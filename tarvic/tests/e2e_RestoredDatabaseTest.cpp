// End to end: the ward's IT staff restore the database from a copy after a crash. A station
// registers two patients and closes; the copy is made; the station starts again, registers a
// third and is killed with SIGKILL, its log beside the database. With the station closed, the copy
// is put in place (cp over the file, cp -p keeping its times, or mv), and the TarvicII program is
// started on that data folder. The copy's two patients are what the database holds then (read
// with the sqlite3 library); the killed station's log was set aside, not applied, and the run log
// names it. The copy was made readable by everyone (as a backup tool may leave it): once the
// station has taken it, it is its owner's alone.
//
// The station that is killed runs in a child process of this test program (the station's own
// start-up, with the test's hands to register patients); the start after it is the program itself,
// with the killed station's settings and so its data folder.
#include "support/StationFixture.h"
#include "support/StationProcess.h"

#include "testkit/ChildProcess.h"
#include "testkit/TempFolder.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <csignal>
#include <filesystem>

#include <sys/stat.h>

using namespace stationtest;

namespace {

namespace fs = std::filesystem;

// How long a step of a station may take on a loaded machine.
constexpr auto kLimit = std::chrono::seconds(60);

// ---- the station that is killed (child process) ------------------------------------------------

// Registers P-0001 and P-0002 and closes; names its folder in <parent>/station and waits for
// <parent>/copied; starts again, registers P-0003, writes <parent>/registered and runs until it
// is killed.
class KilledStation : public StationTest
{
public:
    void TestBody() override {}

    int RegisterUntilKilled(const std::string& parent)
    {
        StartStation();
        if (!Register("P-0001") || !Register("P-0002"))
            return 2;
        StopStation();
        testkit::WriteText(parent + "/station", folder.Dir());
        if (!WaitUntil([&] { return fs::exists(parent + "/copied"); }, kLimit))
            return 3;
        StartStation();
        if (!Register("P-0003"))
            return 4;
        testkit::WriteText(parent + "/registered", "1");
        for (;;)
            PumpUntil([] { return false; }, std::chrono::hours(1));
    }

private:
    static bool Register(const char* id)
    {
        TBLPatient patient(&g_Database);
        patient.P_ID = id;
        patient.P_FIRST_NAME = "ANNA";
        patient.P_LAST_NAME = "BERG";
        return patient.Add() == 1;
    }
};

const bool s_station = testkit::RunChildRoleAtStart("killed-station", [](const std::string& parent) {
    KilledStation station;
    return station.RegisterUntilKilled(parent);
});

// ---- the test ------------------------------------------------------------------------------------

// Removes the killed station's folder at the end of the test (it could not).
struct RemovedAtEnd
{
    std::string path;
    ~RemovedAtEnd()
    {
        if (!path.empty())
            fs::remove_all(path);
    }
};

std::vector<std::string> PatientIdsIn(const std::string& path)
{
    std::vector<std::string> ids;
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* statement = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db, "SELECT P_ID FROM TBLPatient ORDER BY P_ID", -1, &statement, nullptr), SQLITE_OK);
    while (sqlite3_step(statement) == SQLITE_ROW)
        ids.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return ids;
}

std::string SetAsideIn(const std::string& folder)
{
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().starts_with("TarvicII.mdb-wal.not-for-this-database-"))
            return entry.path().string();
    return std::string();
}

TEST(RestoredDatabase, TheCopyPutInPlaceAfterAStationWasKilledKeepsItsRowsAndTheLogIsSetAside)
{
    for (const char* restore : {"cp", "cp -p", "mv"}) {
        SCOPED_TRACE(restore);
        testkit::TempFolder parent;
        const pid_t child = testkit::StartChild("killed-station", parent.Dir());
        ASSERT_GT(child, 0);
        testkit::KilledAtEnd stopChild{child};
        ASSERT_TRUE(WaitUntil([&] { return parent.Exists("station"); }, kLimit));
        RemovedAtEnd stationFolder{parent.Read("station")};
        const std::string data = stationFolder.path + "/Data";
        const std::string database = data + "/TarvicII.mdb";
        const std::string copy = parent / "TarvicII.mdb";
        ASSERT_EQ(std::system(("cp -p '" + database + "' '" + copy + "'").c_str()), 0);
        ASSERT_EQ(chmod(copy.c_str(), 0644), 0);
        parent.Write("copied", "1");
        ASSERT_TRUE(WaitUntil([&] { return parent.Exists("registered"); }, kLimit));
        ASSERT_EQ(kill(child, SIGKILL), 0);
        const int childStatus = testkit::WaitForChild(child);
        stopChild.pid = -1;
        ASSERT_TRUE(WIFSIGNALED(childStatus)) << childStatus;
        const std::string log = testkit::ReadText(database + "-wal");
        ASSERT_GT(log.size(), 32u) << "the killed station left no log";

        ASSERT_EQ(std::system((std::string(restore) + " '" + copy + "' '" + database + "'").c_str()), 0);
        StationProcess station;
        fs::copy_file(stationFolder.path + "/TarvicII.ini", station.program / "TarvicII.ini");
        const pid_t pid = station.Start(FreePortsArguments());
        ASSERT_GT(pid, 0);
        ASSERT_TRUE(WaitUntil([&] { return StationProcess::HasOpen(pid, database); }, kLimit)) << station.RunLogs();
        ASSERT_EQ(kill(pid, SIGTERM), 0);
        const int status = StationProcess::WaitForEnd(pid);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;

        EXPECT_EQ(PatientIdsIn(database), (std::vector<std::string>{"P-0001", "P-0002"}));
        struct stat info {};
        ASSERT_EQ(stat(database.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0600u) << "the restored database stays readable by others";
        const std::string aside = SetAsideIn(data);
        ASSERT_FALSE(aside.empty()) << "the log was not set aside";
        EXPECT_EQ(testkit::ReadText(aside), log);
        EXPECT_NE(station.RunLogs().find("[ DATABASE ] A log not written for this database was set aside - " +
                                         database + "-wal: now " + aside),
                  std::string::npos)
            << station.RunLogs();
    }
}

} // namespace
