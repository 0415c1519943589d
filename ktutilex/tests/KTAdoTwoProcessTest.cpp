// Two programs (the central and the review station) on one database file at the same time. The
// test starts a second process running this same test program: both write rows with the table
// classes' pattern of calls, and neither may see "database is locked" or lose a row; or both
// open the file at once, and neither is kept out while the other checks the password.
#include "ktutilex/KTAdo.h"
#include "support/TestDatabase.h"
#include "testkit/ChildProcess.h"
#include "testkit/TempFolder.h"
#include "testkit/Wait.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <cstdlib>
#include <string>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

using ktado_test::CreateStationDatabase;
using ktado_test::kPassword;
using testkit::TempFolder;

namespace {

constexpr int kRowsPerProcess = 150;
constexpr const char* kChildDatabase = "KTADO_CHILD_DATABASE";

// Adds and then updates `count` study rows whose patient id is `prefix`; returns the failures.
int WriteStudies(const std::string& path, const char* prefix, int count)
{
    KTAdo db;
    if (!db.ConnectDB(path.c_str(), kPassword)) {
        ADD_FAILURE() << db.GetLastErrorString().GetString();
        return count;
    }
    int failures = 0;
    for (int i = 0; i < count; ++i) {
        const CString studyId = FormatString("%06d", i);
        // Add: open the table, begin, add, set, update, commit.
        bool ok = db.OpenTable("TBLStudy", adOpenDynamic, adLockOptimistic) && db.BeginTrans() && db.AddNew() &&
                  db.SetFieldValue("S_ID", prefix) && db.SetFieldValue("S_STUDY_ID", studyId) &&
                  db.SetFieldValue("S_LENGTH", 0L) && db.Update() && db.CommitTrans();
        if (!ok) {
            ADD_FAILURE() << "add " << prefix << i << ": " << db.GetLastErrorString().GetString();
            db.Rollback();
            ++failures;
        }
        db.CloseRecordset();
        // Update: open the row, begin, set, update, commit.
        const CString select = FormatString("SELECT * FROM TBLStudy WHERE S_ID='%s' AND S_STUDY_ID='%s'", prefix,
                                            studyId.GetString());
        ok = db.OpenRecordset(select, adOpenDynamic, adLockOptimistic) && db.MoveFirst() && db.BeginTrans() &&
             db.SetFieldValue("S_LENGTH", static_cast<long>(i + 1)) && db.Update() && db.CommitTrans();
        if (!ok) {
            ADD_FAILURE() << "update " << prefix << i << ": " << db.GetLastErrorString().GetString();
            db.Rollback();
            ++failures;
        }
        db.CloseRecordset();
        // And a reader's walk now and then, as the review station's lists do.
        if (i % 10 == 0 && (db.OpenRecordset("SELECT * FROM TBLStudy", adOpenUnspecified, adLockUnspecified) != 1 ||
                            db.GetRecordCount() < i)) {
            ADD_FAILURE() << "read: " << db.GetLastErrorString().GetString();
            ++failures;
        }
    }
    return failures;
}

// The second process's half; it does nothing when run on its own.
TEST(KTAdoTwoProcessesChild, WritesItsStudies)
{
    const char* path = std::getenv(kChildDatabase);
    if (!path)
        GTEST_SKIP() << "runs only as the second process of KTAdoTwoProcesses";
    EXPECT_EQ(WriteStudies(path, "child", kRowsPerProcess), 0);
}

TEST(KTAdoTwoProcesses, BothWriteOneFileAtOnceWithoutLosingARow)
{
    TempFolder folder;
    const std::string path = folder / "TarvicII.mdb";
    CreateStationDatabase(path);

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        setenv(kChildDatabase, path.c_str(), 1);
        execl("/proc/self/exe", "/proc/self/exe", "--gtest_filter=KTAdoTwoProcessesChild.*", "--gtest_brief=1",
              static_cast<char*>(nullptr));
        _exit(127);
    }
    const int failures = WriteStudies(path, "parent", kRowsPerProcess);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_EQ(failures, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);

    KTAdo db;
    ASSERT_EQ(db.ConnectDB(path.c_str(), kPassword), 1);
    for (const char* prefix : { "parent", "child" }) {
        ASSERT_EQ(db.OpenRecordset(FormatString("SELECT * FROM TBLStudy WHERE S_ID='%s'", prefix),
                                   adOpenUnspecified, adLockUnspecified),
                  1);
        EXPECT_EQ(db.GetRecordCount(), kRowsPerProcess) << prefix;
        ASSERT_EQ(db.OpenRecordset(FormatString("SELECT SUM(S_LENGTH) FROM TBLStudy WHERE S_ID='%s'", prefix),
                                   adOpenUnspecified, adLockUnspecified),
                  1);
        long sum = 0;
        EXPECT_EQ(db.GetFieldValue(0L, sum), 1);
        EXPECT_EQ(sum, kRowsPerProcess * (kRowsPerProcess + 1) / 2) << prefix;
    }
}

// The other program of the test below: opens the database at `path` with the tests' password
// and ends, 0 when it was connected.
const int s_opener = testkit::RunChildRole("opener", [](const std::string& path) {
    KTAdo db;
    return db.ConnectDB(path.c_str(), kPassword) == 1 ? 0 : 1;
});

// The stored form of the tests' password with a work factor ten times the stations' (a check
// takes a second or more, longer on a busy machine).
constexpr char kSlowlyCheckedPassword[] =
    "$argon2id$v=19$m=32768,t=40,p=1$pVBveNsmmNUHxhePAhJYVw$rPRWfnCfdz/2gd5NfKgmRjS3bkHmBQuMWXFvW6BZJ5o";

// Whether another process has the database at `path` open and has read it: its connection holds
// a lock of the engine's shared memory beside the file (bytes 120 to 128).
bool ReadByAnotherProcess(const std::string& path)
{
    const int fd = open((path + "-shm").c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct flock probe {};
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    probe.l_start = 120;
    probe.l_len = 9;
    const bool held = fcntl(fd, F_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
    close(fd);
    return held;
}

// The central and the review station started together: while one checks the password of the
// database (slow on purpose, and slower on a busy machine), the other, whose opening waits only
// briefly for another program's, opens the file too.
TEST(KTAdoTwoProcesses, OneProgramsPasswordCheckKeepsNoOtherProgramFromOpening)
{
    TempFolder folder;
    const std::string path = folder / "TarvicII.mdb";
    CreateStationDatabase(path);
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        const std::string update = std::string("UPDATE KTAdoInfo SET Value='") + kSlowlyCheckedPassword +
                                   "' WHERE Name='PasswordHash'";
        EXPECT_EQ(sqlite3_exec(db, update.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        EXPECT_EQ(sqlite3_changes(db), 1);
        sqlite3_close(db);
    }

    const testkit::KilledAtEnd other { testkit::StartChild("opener", path) };
    ASSERT_GT(other.pid, 0);
    // Its connection has read the file: it checks the password now.
    ASSERT_TRUE(testkit::WaitUntil(
        "the other program's lock on the engine's shared memory", [&] { return ReadByAnotherProcess(path); },
        [&] { return waitpid(other.pid, nullptr, WNOHANG) == 0 ? "none" : "none, and the program had ended"; }));
    KTAdo db;
    db.SetBusyTimeout(250); // as the stations' user-interface threads wait
    EXPECT_EQ(db.ConnectDB(path.c_str(), kPassword), 1) << db.GetLastErrorString().GetString();
    const int status = testkit::WaitForChild(other.pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the other program did not open the file: " << status;
}

} // namespace
