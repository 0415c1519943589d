// The write-ahead log beside a database file, as the programs and the ward's IT staff leave it:
// a program killed with committed rows in its log (also in the middle of a checkpoint), a copy
// of the database put in its place with cp, cp -p or mv while the killed program's log is beside
// it, another database's log put beside it, a log of a writer that does not mark its commits,
// and two programs on one file, either of them killed. The writers are other processes (this
// test program started again); the files are moved with the cp and mv programs; the rows are read
// back from the file with the sqlite3 library once a connection of the layer has opened it.
#include "ktutilex/KTAdo.h"
#include "support/TestDatabase.h"

#include "testkit/ChildProcess.h"
#include "testkit/TempFolder.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

using ktado_test::CreateStationDatabase;
using ktado_test::kPassword;
using testkit::TempFolder;

namespace {

namespace fs = std::filesystem;

constexpr auto kLimit = std::chrono::seconds(60);

// ---- the writers (child processes) -----------------------------------------------------------

// Arguments of a writer, one a line: the database, the patient id of its rows, how many, and
// what it does then: "kill" (kills itself with SIGKILL), "kill-in-checkpoint" (closes, and is
// killed by the third write of the closing checkpoint into the database file), "hold" (writes
// <database>.<id>.ready and waits to be killed), "unmarked-kill" (writes with the sqlite3
// library alone, as an older version did, and kills itself).
struct Writer
{
    std::string database, id;
    int rows { 0 };
    std::string then;

    std::string Argument() const
    {
        return database + "\n" + id + "\n" + std::to_string(rows) + "\n" + then;
    }
    static Writer Parse(const std::string& text)
    {
        std::istringstream lines(text);
        Writer writer;
        std::string rows;
        std::getline(lines, writer.database);
        std::getline(lines, writer.id);
        std::getline(lines, rows);
        std::getline(lines, writer.then);
        writer.rows = std::atoi(rows.c_str());
        return writer;
    }
};

// A comment long enough that the rows of one writer fill several pages.
std::string Comment(int row)
{
    return "row " + std::to_string(row) + " " + std::string(200, char('a' + row % 26));
}

// ---- killed in the middle of a checkpoint: the engine's own system calls, counted ----------------

sqlite3_syscall_ptr s_realWrite = nullptr;
sqlite3_syscall_ptr s_realPwrite = nullptr;
sqlite3_syscall_ptr s_realPwrite64 = nullptr;
int s_databaseWrites = 0;
std::string s_killedMarker;

bool IsDatabaseFile(int fd)
{
    char target[4096];
    const ssize_t length = readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), target, sizeof target - 1);
    return length > 4 && std::string(target, std::size_t(length)).ends_with(".mdb");
}

void KillAtThirdDatabaseWrite(int fd)
{
    if (IsDatabaseFile(fd) && ++s_databaseWrites == 3) {
        testkit::WriteText(s_killedMarker, "killed in the checkpoint");
        kill(getpid(), SIGKILL);
    }
}

ssize_t CountedWrite(int fd, const void* buffer, size_t size)
{
    KillAtThirdDatabaseWrite(fd);
    return reinterpret_cast<ssize_t (*)(int, const void*, size_t)>(s_realWrite)(fd, buffer, size);
}

ssize_t CountedPwrite(int fd, const void* buffer, size_t size, off_t offset)
{
    KillAtThirdDatabaseWrite(fd);
    return reinterpret_cast<ssize_t (*)(int, const void*, size_t, off_t)>(s_realPwrite)(fd, buffer, size, offset);
}

ssize_t CountedPwrite64(int fd, const void* buffer, size_t size, off64_t offset)
{
    KillAtThirdDatabaseWrite(fd);
    return reinterpret_cast<ssize_t (*)(int, const void*, size_t, off64_t)>(s_realPwrite64)(fd, buffer, size,
                                                                                            offset);
}

void KillInTheNextCheckpoint(const std::string& marker)
{
    s_killedMarker = marker;
    sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
    s_realWrite = vfs->xGetSystemCall(vfs, "write");
    s_realPwrite = vfs->xGetSystemCall(vfs, "pwrite");
    s_realPwrite64 = vfs->xGetSystemCall(vfs, "pwrite64");
    if (s_realWrite)
        vfs->xSetSystemCall(vfs, "write", reinterpret_cast<sqlite3_syscall_ptr>(&CountedWrite));
    if (s_realPwrite)
        vfs->xSetSystemCall(vfs, "pwrite", reinterpret_cast<sqlite3_syscall_ptr>(&CountedPwrite));
    if (s_realPwrite64)
        vfs->xSetSystemCall(vfs, "pwrite64", reinterpret_cast<sqlite3_syscall_ptr>(&CountedPwrite64));
}

// Rows with the sqlite3 library alone: no marks in its commits.
int WriteUnmarked(const Writer& writer)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(writer.database.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        return 2;
    for (int i = 0; i < writer.rows; ++i) {
        const std::string sql = "INSERT INTO TBLStudy (S_ID, S_STUDY_ID, S_LENGTH, S_COMMENT) VALUES ('" + writer.id +
                                "', '" + std::to_string(i) + "', " + std::to_string(i) + ", '" + Comment(i) + "')";
        if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
            return 3;
    }
    kill(getpid(), SIGKILL);
    return 4;
}

// Half the rows as single statements, half as the table classes write them (a transaction and
// a record set's new row).
int Write(const std::string& argument)
{
    const Writer writer = Writer::Parse(argument);
    if (writer.then == "unmarked-kill")
        return WriteUnmarked(writer);
    KTAdo db;
    if (!db.ConnectDB(writer.database.c_str(), kPassword))
        return 2;
    for (int i = 0; i < writer.rows; ++i) {
        const CString studyId = FormatString("%d", i);
        bool ok = false;
        if (i % 2 == 0) {
            ok = db.ExecuteSQL(FormatString("INSERT INTO TBLStudy (S_ID, S_STUDY_ID, S_LENGTH, S_COMMENT) "
                                            "VALUES ('%s', '%s', %d, '%s')",
                                            writer.id.c_str(), studyId.GetString(), i, Comment(i).c_str()));
        } else {
            ok = db.OpenTable("TBLStudy", adOpenDynamic, adLockOptimistic) && db.BeginTrans() && db.AddNew() &&
                 db.SetFieldValue("S_ID", writer.id.c_str()) && db.SetFieldValue("S_STUDY_ID", studyId) &&
                 db.SetFieldValue("S_LENGTH", long(i)) && db.SetFieldValue("S_COMMENT", Comment(i).c_str()) &&
                 db.Update() && db.CommitTrans();
            db.CloseRecordset();
        }
        if (!ok)
            return 3;
    }
    if (writer.then == "kill") {
        kill(getpid(), SIGKILL);
    } else if (writer.then == "kill-in-checkpoint") {
        KillInTheNextCheckpoint(writer.database + ".killed");
        db.Disconnect();
        return 5; // the checkpoint wrote fewer than three pages
    } else if (writer.then == "hold") {
        testkit::WriteText(writer.database + "." + writer.id + ".ready", "1");
        for (;;)
            std::this_thread::sleep_for(std::chrono::hours(1));
    }
    return 0;
}

const int s_writer = testkit::RunChildRole("log-writer", Write);

// ---- the test's side ----------------------------------------------------------------------------

// Runs a writer to its end (for "kill" and the like, its death); its exit status.
int RunWriter(const Writer& writer)
{
    const pid_t child = testkit::StartChild("log-writer", writer.Argument());
    return child > 0 ? testkit::WaitForChild(child) : -1;
}

bool KilledBySigkill(int status)
{
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

bool WaitFor(const std::string& file)
{
    const auto deadline = std::chrono::steady_clock::now() + kLimit;
    while (!fs::exists(file)) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

// The person's commands.
void RunCommand(const std::string& command)
{
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

std::string Quoted(const std::string& path)
{
    return "'" + path + "'";
}

// Every study row of the file, one text each, in key order, read with the sqlite3 library. Only
// for a file the layer has opened and closed since (the library would apply any log itself).
std::vector<std::string> RowsIn(const std::string& path)
{
    std::vector<std::string> rows;
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* statement = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db,
                                 "SELECT S_ID || '/' || S_STUDY_ID || '/' || S_LENGTH || '/' || S_COMMENT "
                                 "FROM TBLStudy ORDER BY S_ID, CAST(S_STUDY_ID AS INTEGER)",
                                 -1, &statement, nullptr),
              SQLITE_OK)
        << sqlite3_errmsg(db);
    while (sqlite3_step(statement) == SQLITE_ROW)
        rows.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return rows;
}

// What the rows of `count` rows written by `id` read as.
std::vector<std::string> ExpectedRows(const std::string& id, int count)
{
    std::vector<std::string> rows;
    for (int i = 0; i < count; ++i)
        rows.push_back(id + "/" + std::to_string(i) + "/" + std::to_string(i) + "/" + Comment(i));
    return rows;
}

std::vector<std::string> Joined(std::vector<std::string> first, const std::vector<std::string>& second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// Opens the file with the layer (as a program does) and closes it again.
void OpenAndClose(const std::string& path)
{
    KTAdo db;
    ASSERT_EQ(db.ConnectDB(path.c_str(), kPassword), 1) << db.GetLastErrorString().GetString();
}

// The files in `folder` whose names start with `prefix`.
std::vector<std::string> FilesStartingWith(const std::string& folder, const std::string& prefix)
{
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().starts_with(prefix))
            found.push_back(entry.path().string());
    std::sort(found.begin(), found.end());
    return found;
}

std::uintmax_t SizeOf(const std::string& path)
{
    std::error_code error;
    const std::uintmax_t size = fs::file_size(path, error);
    return error ? 0 : size;
}

// ---- the tests ----------------------------------------------------------------------------------

TEST(KTAdoLog, AKilledWritersCommittedRowsAreThereAtTheNextOpeningAlsoWhenKilledInACheckpoint)
{
    for (const char* then : { "kill", "kill-in-checkpoint" }) {
        SCOPED_TRACE(then);
        TempFolder folder;
        const std::string database = folder / "TarvicII.mdb";
        CreateStationDatabase(database);
        ASSERT_TRUE(KilledBySigkill(RunWriter({ database, "before", 4, "kill" })));
        OpenAndClose(database);
        ASSERT_TRUE(KilledBySigkill(RunWriter({ database, "crash", 40, then })));
        ASSERT_GT(SizeOf(database + "-wal"), 32u) << "the killed writer left no log";
        if (std::string(then) == "kill-in-checkpoint") {
            ASSERT_TRUE(fs::exists(database + ".killed")) << "the writer was not killed in the checkpoint";
        }

        OpenAndClose(database);

        EXPECT_EQ(RowsIn(database), Joined(ExpectedRows("before", 4), ExpectedRows("crash", 40)));
        EXPECT_TRUE(FilesStartingWith(folder.Dir(), "TarvicII.mdb-wal.").empty());
    }
}

TEST(KTAdoLog, ALogBesideAFilePutInItsPlaceIsSetAsideAndTheFileIsKeptAsItIs)
{
    // How the database in place came there, and whose log is beside it.
    struct Case
    {
        const char* what;
        // Puts the copy (a closed database's file) in place: "%c" the copy, "%d" the database.
        const char* restore;
        // The log: "killed" (of the database before, killed), "other" (another database's,
        // killed, copied beside it with its shared-memory file or without), "unmarked".
        const char* log;
        bool withSharedMemory;
    };
    const Case cases[] = {
        { "a backup copied over the database", "cp %c %d", "killed", true },
        { "a backup copied over it keeping its times", "cp -p %c %d", "killed", true },
        { "a backup moved into place", "mv %c %d", "killed", true },
        { "another database's log with its shared-memory file", "", "other", true },
        { "another database's log alone", "", "other", false },
        { "a log of a writer that marks nothing, beside a file without a mark", "", "unmarked", true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        folder.MakeDir("Data");
        folder.MakeDir("Backup");
        const std::string database = folder / "Data/TarvicII.mdb";
        const std::string copy = folder / "Backup/TarvicII.mdb";
        const std::string log = database + "-wal";
        CreateStationDatabase(database);
        std::vector<std::string> kept;
        if (std::string(c.log) == "unmarked") {
            // An older version's database and its log.
            ASSERT_TRUE(KilledBySigkill(RunWriter({ database, "old", 6, "unmarked-kill" })));
            sqlite3* db = nullptr;
            ASSERT_EQ(sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
            // Read, so that closing puts the log into the file.
            EXPECT_EQ(sqlite3_exec(db, "SELECT COUNT(*) FROM TBLStudy", nullptr, nullptr, nullptr), SQLITE_OK);
            sqlite3_close(db);
            kept = ExpectedRows("old", 6);
            ASSERT_TRUE(KilledBySigkill(RunWriter({ database, "killed", 5, "unmarked-kill" })));
        } else {
            ASSERT_TRUE(KilledBySigkill(RunWriter({ database, "backup", 6, "kill" })));
            OpenAndClose(database);
            kept = ExpectedRows("backup", 6);
            ASSERT_EQ(RowsIn(database), kept);
            RunCommand("cp -p " + Quoted(database) + " " + Quoted(copy));
            if (std::string(c.log) == "killed") {
                // The station went on with the database and was killed; the backup is put back.
                ASSERT_TRUE(KilledBySigkill(RunWriter({ database, "after", 5, "kill" })));
                std::string restore = c.restore;
                restore.replace(restore.find("%c"), 2, Quoted(copy));
                restore.replace(restore.find("%d"), 2, Quoted(database));
                RunCommand(restore);
            } else {
                TempFolder other;
                const std::string otherDatabase = other / "TarvicII.mdb";
                CreateStationDatabase(otherDatabase);
                ASSERT_TRUE(KilledBySigkill(RunWriter({ otherDatabase, "other", 1, "kill" })));
                RunCommand("cp " + Quoted(otherDatabase + "-wal") + " " + Quoted(log));
                if (c.withSharedMemory)
                    RunCommand("cp " + Quoted(otherDatabase + "-shm") + " " + Quoted(database + "-shm"));
                else
                    fs::remove(database + "-shm");
            }
        }
        const std::string logBytes = testkit::ReadText(log);
        ASSERT_GT(logBytes.size(), 32u);

        OpenAndClose(database);

        EXPECT_EQ(RowsIn(database), kept);
        const std::vector<std::string> setAside = FilesStartingWith(folder / "Data", "TarvicII.mdb-wal.");
        EXPECT_EQ(setAside.size(), 1u) << "the log was not set aside";
        if (setAside.size() == 1) {
            EXPECT_TRUE(setAside[0].starts_with(log + ".not-for-this-database-")) << setAside[0];
            EXPECT_EQ(testkit::ReadText(setAside[0]), logBytes);
        }
        EXPECT_EQ(FilesStartingWith(folder / "Data", "TarvicII.mdb-shm.").size(), c.withSharedMemory ? 1u : 0u);

        // The database goes on as the one in place, and the next opening finds nothing to set aside.
        ASSERT_TRUE(KilledBySigkill(RunWriter({ database, "then", 3, "kill" })));
        OpenAndClose(database);
        EXPECT_EQ(RowsIn(database), Joined(kept, ExpectedRows("then", 3)));
        EXPECT_EQ(FilesStartingWith(folder / "Data", "TarvicII.mdb-wal.").size(), 1u);
    }
}

// Another station's database moved into the place of the file a program still has open, its log
// and shared-memory file beside it: a second program opening the path (the review station) is
// told to try again in a moment, and neither reads that log as the new file's nor puts it into
// the new file; once the first program is gone, the next opening sets its log aside and the new
// file holds its own rows alone.
TEST(KTAdoLog, AFilePutInThePlaceOfOneAnotherProgramHoldsIsNeverGivenThatProgramsLog)
{
    TempFolder folder, other;
    const std::string database = folder / "TarvicII.mdb";
    CreateStationDatabase(database);
    const std::string otherDatabase = other / "TarvicII.mdb";
    CreateStationDatabase(otherDatabase);
    ASSERT_TRUE(KilledBySigkill(RunWriter({ otherDatabase, "other", 3, "kill" })));
    OpenAndClose(otherDatabase);
    const pid_t holder = testkit::StartChild("log-writer", Writer{ database, "held", 20, "hold" }.Argument());
    testkit::KilledAtEnd stop{ holder };
    ASSERT_TRUE(WaitFor(database + ".held.ready"));
    ASSERT_GT(SizeOf(database + "-wal"), 32u);
    RunCommand("mv " + Quoted(otherDatabase) + " " + Quoted(database));

    for (int attempt = 0; attempt < 2; ++attempt) {
        KTAdo review;
        EXPECT_EQ(review.ConnectDB(database.c_str(), kPassword), 0) << "the other program's log was taken";
        EXPECT_EQ(review.GetLastFault(), DatabaseFault::InUse) << review.GetLastErrorString().GetString();
    }
    kill(holder, SIGKILL);
    ASSERT_TRUE(KilledBySigkill(testkit::WaitForChild(holder)));
    stop.pid = -1;

    OpenAndClose(database);
    EXPECT_EQ(RowsIn(database), ExpectedRows("other", 3));
    EXPECT_EQ(FilesStartingWith(folder.Dir(), "TarvicII.mdb-wal.not-for-this-database-").size(), 1u);
}

TEST(KTAdoLog, TwoProgramsShareTheFileAndEitherMayBeKilled)
{
    TempFolder folder;
    const std::string database = folder / "TarvicII.mdb";
    CreateStationDatabase(database);
    std::vector<pid_t> started;
    struct KilledAtEnd
    {
        std::vector<pid_t>& pids;
        ~KilledAtEnd()
        {
            for (pid_t pid : pids)
                testkit::KillIfRunning(pid);
        }
    } stop{ started };
    const auto startHolding = [&](const std::string& id) {
        started.push_back(testkit::StartChild("log-writer", Writer{ database, id, 20, "hold" }.Argument()));
        return WaitFor(database + "." + id + ".ready");
    };
    const auto killHolder = [&](std::size_t index) {
        kill(started[index], SIGKILL);
        const int status = testkit::WaitForChild(started[index]);
        started[index] = -1;
        return KilledBySigkill(status);
    };

    // The review station writes and stays; the central station opens, writes and stays; another
    // writer comes; the first is killed; this one writes on and closes; the last is killed.
    ASSERT_TRUE(startHolding("first"));
    {
        KTAdo db;
        ASSERT_EQ(db.ConnectDB(database.c_str(), kPassword), 1);
        ASSERT_EQ(db.OpenRecordset("SELECT COUNT(*) FROM TBLStudy", adOpenUnspecified, adLockUnspecified), 1);
        long seen = 0;
        EXPECT_EQ(db.GetFieldValue(0L, seen), 1);
        EXPECT_EQ(seen, 20);
        db.CloseRecordset();
        ASSERT_TRUE(startHolding("second"));
        ASSERT_TRUE(killHolder(0));
        for (int i = 0; i < 10; ++i)
            ASSERT_EQ(db.ExecuteSQL(FormatString("INSERT INTO TBLStudy (S_ID, S_STUDY_ID, S_LENGTH, S_COMMENT) "
                                                 "VALUES ('this', '%d', %d, '%s')",
                                                 i, i, Comment(i).c_str())),
                      1);
    }
    ASSERT_TRUE(killHolder(1));
    ASSERT_GT(SizeOf(database + "-wal"), 32u);

    KTAdo db;
    ASSERT_EQ(db.ConnectDB(database.c_str(), kPassword), 1);
    db.Disconnect();
    EXPECT_EQ(RowsIn(database),
              Joined(Joined(ExpectedRows("first", 20), ExpectedRows("second", 20)), ExpectedRows("this", 10)));
    EXPECT_TRUE(FilesStartingWith(folder.Dir(), "TarvicII.mdb-wal.").empty());
}

} // namespace
