// KTAdo connections: the connection text, the password check, failures and the error text.
#include "ktutilex/KTAdo.h"
#include "ktutilex/ado/ConnectionText.h"
#include "support/PythonScript.h"
#include "support/TestDatabase.h"
#include "testkit/OrdinaryUser.h"
#include "testkit/SmallFileSystem.h"
#include "testkit/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using ktado_test::CreateStationDatabase;
using ktado_test::kPassword;
using testkit::TempFolder;

namespace {

class KTAdoConnection : public ::testing::Test
{
protected:
    void SetUp() override { CreateStationDatabase(m_path); }

    TempFolder m_folder;
    std::string m_path { m_folder / "TarvicII.mdb" };
};

TEST(JetConnectionString, ConcatenatesProviderDataSourceAndPassword)
{
    EXPECT_STREQ(KTAdo::JetConnectionString("/data/TarvicII.mdb", "pw"),
                 "Provider=Microsoft.Jet.OLEDB.4.0;Persist Security Info=False;"
                 "Data Source=/data/TarvicII.mdb;Jet OLEDB:Database Password=pw");
}

TEST(JetConnectionString, NullPasswordGivesAnEmptyPasswordPiece)
{
    const CString text = KTAdo::JetConnectionString("/data/x.mdb", nullptr);
    EXPECT_TRUE(text.Right(28) == "Jet OLEDB:Database Password=") << text.GetString();
}

TEST(JetConnectionString, ReadsBackDataSourceAndPasswordWithQuotesAndBlanks)
{
    const ktado::ConnectionSettings settings = ktado::ParseConnectionString(
        "Provider=Microsoft.Jet.OLEDB.4.0; data source = \"/a b/c;d.mdb\" ;Jet OLEDB:Database Password='p''w'");
    EXPECT_STREQ(settings.provider, "Microsoft.Jet.OLEDB.4.0");
    EXPECT_STREQ(settings.dataSource, "/a b/c;d.mdb");
    EXPECT_STREQ(settings.password, "p'w");
}

// Whatever a data folder or password holds, the text gives it back as it was; a value that
// needs no quotes keeps the classic form.
TEST(JetConnectionString, EveryPathAndPasswordReadsBackAsItWas)
{
    const char* const values[] = {
        "/srv/ward;3/TarvicII.mdb", "/srv/\"ward\"/x.mdb", "\"quoted", "'single", " lead", "trail ",
        "\t", "a;\";b\"\"", "it's", "x=y", "", "/a b/c.mdb",
    };
    for (const char* value : values) {
        SCOPED_TRACE(value);
        const ktado::ConnectionSettings settings =
            ktado::ParseConnectionString(KTAdo::JetConnectionString(value, value));
        EXPECT_STREQ(settings.dataSource, value);
        EXPECT_STREQ(settings.password, value);
        EXPECT_STREQ(settings.provider, "Microsoft.Jet.OLEDB.4.0");
    }
    EXPECT_TRUE(KTAdo::JetConnectionString("/a b/c.mdb", "p").Find("Data Source=/a b/c.mdb;") >= 0);
}

TEST_F(KTAdoConnection, OpensWithTheRightPassword)
{
    KTAdo db;
    ASSERT_EQ(db.ConnectDB(m_path.c_str(), kPassword), 1) << db.GetLastErrorString().GetString();
    EXPECT_EQ(db.IsConnected(), 1);
    EXPECT_TRUE(db.GetLastErrorString().IsEmpty());
    db.Disconnect();
    EXPECT_EQ(db.IsConnected(), 0);
}

TEST(KTAdoDataFolder, AFolderWithASemicolonHoldsTheDatabase)
{
    TempFolder folder;
    const std::string path = (folder / "Ward;3 \"east\"") + "/TarvicII.mdb";
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    CreateStationDatabase(path);
    KTAdo db;
    ASSERT_EQ(db.ConnectDB(path.c_str(), kPassword), 1) << db.GetLastErrorString().GetString();
    EXPECT_EQ(db.IsConnected(), 1);
    EXPECT_FALSE(std::filesystem::exists(folder / "Ward")) << "no file made at the path's first piece";
}

TEST_F(KTAdoConnection, RefusesAWrongOrMissingPassword)
{
    for (const char* password : { "Secret", "", static_cast<const char*>(nullptr) }) {
        KTAdo db;
        EXPECT_EQ(db.ConnectDB(m_path.c_str(), password), 0);
        EXPECT_EQ(db.IsConnected(), 0);
        EXPECT_FALSE(db.GetConnection());
        const CString error = db.GetLastErrorString();
        EXPECT_EQ(error.Find("COM ERROR\n"), 0);
        EXPECT_GE(error.Find("\tCode = 80040e4d\n"), 0) << error.GetString();
        EXPECT_GE(error.Find("Not a valid password."), 0) << error.GetString();
    }
}

// A file an older version made keeps its password as a salt and the SHA-256 of salt and password
// in two rows (written here with python3's sqlite3 and hashlib): it still opens with its
// password and no other.
TEST_F(KTAdoConnection, ADatabaseWithThePasswordHashOfAnOlderVersionStillOpens)
{
    static const char kOlderForm[] = R"py(
import hashlib, sqlite3, sys
salt = "0f1e2d3c4b5a69788796a5b4c3d2e1f0"
db = sqlite3.connect(sys.argv[1])
db.execute("DELETE FROM KTAdoInfo")
db.execute("INSERT INTO KTAdoInfo VALUES ('PasswordSalt', ?)", (salt,))
db.execute("INSERT INTO KTAdoInfo VALUES ('PasswordHash', ?)", (hashlib.sha256((salt + sys.argv[2]).encode()).hexdigest(),))
db.commit()
)py";
    const std::string older = m_folder / "older.mdb";
    CreateStationDatabase(older);
    const ktutilex_test::ScriptResult written = ktutilex_test::RunPython(kOlderForm, { older, "Older-pw" });
    ASSERT_EQ(written.exitCode, 0) << written.output;
    for (const char* wrong : { "older-pw", "", kPassword }) {
        KTAdo db;
        EXPECT_EQ(db.ConnectDB(older.c_str(), wrong), 0) << wrong;
        EXPECT_GE(db.GetLastErrorString().Find("Not a valid password."), 0) << db.GetLastErrorString().GetString();
    }
    KTAdo db;
    EXPECT_EQ(db.ConnectDB(older.c_str(), "Older-pw"), 1) << db.GetLastErrorString().GetString();
}

TEST_F(KTAdoConnection, DatabaseWithoutPasswordOpensWithAnyPassword)
{
    const std::string open = m_folder / "open.mdb";
    CreateStationDatabase(open, nullptr);
    KTAdo db;
    EXPECT_EQ(db.ConnectDB(open.c_str(), nullptr), 1);
    EXPECT_EQ(db.ConnectDB(open.c_str(), "anything"), 1);
    // The connection text keeps the empty password piece at its end.
    ASSERT_EQ(db.ConnectDB(open.c_str(), nullptr), 1);
    EXPECT_TRUE(db.GetConnection()->GetConnectionString().Right(28) == "Jet OLEDB:Database Password=");
}

TEST_F(KTAdoConnection, MissingFileOrNonDatabaseFailsWithoutCreatingAFile)
{
    const std::string missing = m_folder / "missing.mdb";
    const std::string text = m_folder / "notes.mdb";
    std::ofstream(text) << "this is not a database, just some text that is long enough to look like a page";
    KTAdo db;
    EXPECT_EQ(db.ConnectDB(missing.c_str(), kPassword), 0);
    EXPECT_GE(db.GetLastErrorString().Find("Could not find file"), 0);
    EXPECT_FALSE(std::ifstream(missing).good());
    EXPECT_EQ(db.ConnectDB(text.c_str(), kPassword), 0);
    EXPECT_EQ(db.GetLastErrorString().Find("COM ERROR\n"), 0);
    EXPECT_EQ(db.IsConnected(), 0);
}

TEST_F(KTAdoConnection, AFailedConnectLeavesTheEarlierConnectionClosed)
{
    KTAdo db;
    ASSERT_EQ(db.ConnectDB(m_path.c_str(), kPassword), 1);
    EXPECT_EQ(db.ConnectDB(m_path.c_str(), "wrong"), 0);
    EXPECT_EQ(db.IsConnected(), 0);
}

TEST_F(KTAdoConnection, ErrorTextCarriesCodeMeaningSourceAndDescription)
{
    KTAdo db;
    ASSERT_EQ(db.ConnectDB(m_path.c_str(), kPassword), 1);
    EXPECT_EQ(db.ExecuteSQL("SELEC nothing"), 0);
    const CString error = db.GetLastErrorString();
    // 0x80040E14 has no system text: its meaning is built from the interface error number.
    EXPECT_EQ(error.Find("COM ERROR\n\tCode = 80040e14\n\tCode meaning = IDispatch error #3092\n\tSource = "), 0)
        << error.GetString();
    EXPECT_GE(error.Find("\tDescription = "), 0);
    EXPECT_NE(error.Right(1), "\n");
    // A success keeps the last error.
    EXPECT_EQ(db.ExecuteSQL("DELETE FROM TBLUser"), 1);
    EXPECT_STREQ(db.GetLastErrorString(), error);
}

TEST(ComError, CodeMeaningForSystemInterfaceAndUnknownCodes)
{
    EXPECT_STREQ(_com_error(E_POINTER).ErrorMessage(), "Invalid pointer");
    EXPECT_STREQ(_com_error(DB_E_ERRORSINCOMMAND).ErrorMessage(), "IDispatch error #3092");
    EXPECT_STREQ(_com_error(ADO_E_ITEMNOTFOUND).ErrorMessage(), "Unknown error 0x800A0CC1");
}

TEST_F(KTAdoConnection, UnknownProviderAndForeignFormatsAreRefused)
{
    KTAdo db;
    EXPECT_EQ(db.ConnectDB(("Provider=Other.Provider;Data Source=" + m_path).c_str()), 0);
    EXPECT_EQ(db.ConnectDB(("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + m_path +
                            ";Extended Properties=Excel 8.0;").c_str()),
              0);
    EXPECT_EQ(db.IsConnected(), 0);
}

TEST_F(KTAdoConnection, FileUsesWriteAheadLogging)
{
    KTAdo db;
    ASSERT_EQ(db.ConnectDB(m_path.c_str(), kPassword), 1);
    ASSERT_EQ(db.OpenRecordset("PRAGMA journal_mode", adOpenUnspecified, adLockUnspecified), 1);
    CString mode;
    EXPECT_EQ(db.GetFieldValue(0L, mode), 1);
    EXPECT_STREQ(mode, "wal");
}

// A file that keeps a rollback journal (as an older version made it) is switched to the log by
// an opening with its password, and left as it is by one without.
TEST_F(KTAdoConnection, AFileWithARollbackJournalTakesTheLogOnlyWithItsPassword)
{
    static const char kRollbackJournal[] = R"py(
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
db.execute("PRAGMA journal_mode=DELETE")
db.close()
)py";
    const ktutilex_test::ScriptResult written = ktutilex_test::RunPython(kRollbackJournal, { m_path });
    ASSERT_EQ(written.exitCode, 0) << written.output;
    const auto journalMode = [&] {
        const ktutilex_test::ScriptResult read = ktutilex_test::RunPython(
            "import sqlite3, sys\nprint(sqlite3.connect(sys.argv[1]).execute('PRAGMA journal_mode').fetchone()[0])\n",
            { m_path });
        return read.output;
    };
    KTAdo db;
    EXPECT_EQ(db.ConnectDB(m_path.c_str(), "wrong"), 0);
    EXPECT_EQ(journalMode(), "delete\n");
    EXPECT_EQ(db.ConnectDB(m_path.c_str(), kPassword), 1) << db.GetLastErrorString().GetString();
    EXPECT_EQ(journalMode(), "wal\n");
}

TEST_F(KTAdoConnection, DestructorClosesEverythingWithoutThrowing)
{
    auto db = std::make_unique<KTAdo>();
    ASSERT_EQ(db->ConnectDB(m_path.c_str(), kPassword), 1);
    ASSERT_EQ(db->CreateCommand(), 1);
    ASSERT_EQ(db->OpenTable("TBLUser", adOpenDynamic, adLockOptimistic), 1);
    EXPECT_NO_THROW(db.reset());
}

TEST_F(KTAdoConnection, AFailedConnectNamesWhatKeepsTheDatabaseFromUse)
{
    const std::string text = m_folder / "notes.mdb";
    std::ofstream(text) << "this is not a database, just some text that is long enough to look like a page";
    std::filesystem::create_directory(m_folder / "folder.mdb");
    // A copy that failed: the file is there, with nothing in it.
    const std::string empty = m_folder / "empty.mdb";
    std::ofstream(empty).flush();
    struct Case
    {
        std::string path;
        const char* password;
        DatabaseFault fault;
    };
    const Case cases[] = {
        {m_folder / "missing.mdb", kPassword, DatabaseFault::Missing},
        {m_folder / "no/such/folder/TarvicII.mdb", kPassword, DatabaseFault::Missing},
        {text, kPassword, DatabaseFault::Unreadable},
        {empty, nullptr, DatabaseFault::Unreadable},
        {m_folder / "folder.mdb", kPassword, DatabaseFault::Unreadable},
        {m_path, "wrong", DatabaseFault::Unreadable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        KTAdo db;
        EXPECT_EQ(db.ConnectDB(c.path.c_str(), c.password), 0);
        EXPECT_EQ(db.GetLastFault(), c.fault) << db.GetLastErrorString().GetString();
    }
    // Nothing was made of the empty file.
    EXPECT_EQ(std::filesystem::file_size(empty), 0u);
    KTAdo db;
    ASSERT_EQ(db.ConnectDB(m_path.c_str(), kPassword), 1);
    EXPECT_EQ(db.OpenRecordset("SELECT * FROM NoSuchTable", adOpenUnspecified, adLockUnspecified), 0);
    EXPECT_EQ(db.GetLastFault(), DatabaseFault::None) << "an error of the statement is no trouble with the file";
}

TEST_F(KTAdoConnection, ADatabaseHeldByAnotherProgramIsInUseAndOpensOnceItLetsGo)
{
    // Another program keeps the file to itself (a backup tool, a long maintenance run).
    KTAdo other;
    ASSERT_EQ(other.ConnectDB(m_path.c_str(), kPassword), 1);
    ASSERT_EQ(other.ExecuteSQL("PRAGMA locking_mode=EXCLUSIVE"), 1);
    ASSERT_EQ(other.BeginTrans(), 1);
    ASSERT_EQ(other.ExecuteSQL("INSERT INTO TBLUser (M_ID) VALUES ('other')"), 1);
    ASSERT_EQ(other.CommitTrans(), 1);

    KTAdo db;
    db.SetBusyTimeout(100); // the wait holds for the connect's own reads as well
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(db.ConnectDB(m_path.c_str(), kPassword), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_EQ(db.GetLastFault(), DatabaseFault::InUse) << db.GetLastErrorString().GetString();
    EXPECT_GE(db.GetLastErrorString().Find("in use by another program"), 0);

    other.Disconnect();
    ASSERT_EQ(db.ConnectDB(m_path.c_str(), kPassword), 1) << db.GetLastErrorString().GetString();
    EXPECT_EQ(db.GetBusyTimeout(), 100);
    EXPECT_TRUE(db.FileInTheWayOfWrites().IsEmpty());
}

TEST_F(KTAdoConnection, TheReadOnlyFileThatKeepsTheDatabaseFromWritingIsNamed)
{
    {
        KTAdo db; // makes the write-ahead log and the shared-memory file, as a station does
        ASSERT_EQ(db.ConnectDB(m_path.c_str(), kPassword), 1);
        ASSERT_EQ(db.ExecuteSQL("INSERT INTO TBLUser (M_ID) VALUES ('a')"), 1);
    }
    const std::string shm = m_path + "-shm";
    testkit::AsOrdinaryUser(m_folder.Dir(), [&] {
        int failed = 0;
        // What failed goes to standard error, since the child has no test to report to.
        const auto expect = [&](bool ok, const char* what) {
            if (!ok)
                std::fprintf(stderr, "failed as an ordinary user: %s\n", what);
            failed += ok ? 0 : 1;
        };
        // The database made read-only: it opens (it can be read), and writing names it.
        chmod(m_path.c_str(), 0444);
        std::filesystem::remove(shm);
        {
            KTAdo db;
            expect(db.ConnectDB(m_path.c_str(), kPassword) == 1, "connect");
            expect(db.FileInTheWayOfWrites() == CString(m_path.c_str()), "the database named");
            expect(db.ExecuteSQL("INSERT INTO TBLUser (M_ID) VALUES ('b')") == 0, "no write");
            expect(db.GetLastFault() == DatabaseFault::ReadOnly, "read-only fault");
        }
        // Writable again, but the engine made its shared-memory file read-only meanwhile.
        chmod(m_path.c_str(), 0644);
        struct stat info{};
        expect(stat(shm.c_str(), &info) == 0 && (info.st_mode & 0222) == 0, "shared memory read-only");
        {
            KTAdo db;
            expect(db.ConnectDB(m_path.c_str(), kPassword) == 1, "connect");
            expect(db.FileInTheWayOfWrites() == CString(shm.c_str()), "shared memory named");
        }
        // Once that file is writable too, the database is.
        chmod(shm.c_str(), 0644);
        {
            KTAdo db;
            expect(db.ConnectDB(m_path.c_str(), kPassword) == 1, "connect");
            expect(db.FileInTheWayOfWrites().IsEmpty(), "nothing in the way");
            expect(db.ExecuteSQL("INSERT INTO TBLUser (M_ID) VALUES ('c')") == 1, "writes");
        }
        // A folder in which the engine cannot make its log (the last connection took it away)
        // keeps the writable database from opening at all: the folder is named.
        chmod(m_folder.Dir().c_str(), 0500);
        KTAdo db;
        expect(db.ConnectDB(m_path.c_str(), kPassword) == 0, "no connection without a log");
        expect(db.GetLastFault() == DatabaseFault::ReadOnly, "read-only fault of the folder");
        expect(KTAdo::FileInTheWayOfWrites(m_path.c_str()) == CString(m_folder.Dir().c_str()), "the folder named");
        chmod(m_folder.Dir().c_str(), 0700);
        return failed;
    });
}

// A file put in a database's place is looked at as it lies: the log and the shared-memory file
// beside it may be another database's, which a connection would apply to it (and write into it
// at its end).
TEST_F(KTAdoConnection, AFileLookedAtAsItLiesIsReadWithoutTheLogBesideIt)
{
    const std::string other = m_folder / "other.mdb";
    CreateStationDatabase(other);
    KTAdo writer;
    ASSERT_EQ(writer.ConnectDB(other.c_str(), kPassword), 1);
    ASSERT_EQ(writer.ExecuteSQL("PRAGMA wal_autocheckpoint=0"), 1);
    ASSERT_EQ(writer.ExecuteSQL("INSERT INTO TBLUser (M_ID) VALUES ('from the other')"), 1);
    std::filesystem::copy_file(other + "-wal", m_path + "-wal", std::filesystem::copy_options::overwrite_existing);
    const std::string log = testkit::ReadText(m_path + "-wal");
    ASSERT_FALSE(log.empty());

    KTAdo look;
    ASSERT_EQ(look.ConnectAsItLies(m_path.c_str(), kPassword), 1) << look.GetLastErrorString().GetString();
    ASSERT_EQ(look.OpenRecordset("SELECT COUNT(*) FROM TBLUser", adOpenUnspecified, adLockUnspecified), 1);
    long users = -1;
    ASSERT_EQ(look.GetFieldValue(_variant_t(0L), users), 1);
    EXPECT_EQ(users, 0);
    EXPECT_EQ(look.QuickCheck(2000).soundness, DatabaseSoundness::Sound);
    EXPECT_EQ(look.ExecuteSQL("INSERT INTO TBLUser (M_ID) VALUES ('x')"), 0) << "read-only";
    look.Disconnect();
    EXPECT_EQ(testkit::ReadText(m_path + "-wal"), log);
    EXPECT_FALSE(std::filesystem::exists(m_path + "-shm"));

    // What it is not: not a database, or not one this password opens.
    std::ofstream(m_folder / "notes.mdb") << "this is not a database, just some text that is long enough";
    EXPECT_EQ(look.ConnectAsItLies((m_folder / "notes.mdb").c_str(), kPassword), 0);
    EXPECT_EQ(look.GetLastFault(), DatabaseFault::Unreadable);
    EXPECT_EQ(look.ConnectAsItLies(other.c_str(), "wrong"), 0);
    EXPECT_EQ(look.GetLastFault(), DatabaseFault::Unreadable);
}

// A disk the system remounted read-only after errors: the database can be read, nothing beside
// it can be made or written, for the super-user too. The folder is named, as for a folder
// without write permission (above), whether the engine's log was there or not.
TEST_F(KTAdoConnection, OnAReadOnlyMountTheFolderIsWhatKeepsTheDatabaseFromWriting)
{
    const std::string disk = m_folder / "disk";
    const std::string path = disk + "/TarvicII.mdb";
    for (const bool withLog : {false, true}) {
        SCOPED_TRACE(withLog ? "with the log of a program that was killed" : "closed in order");
        std::filesystem::create_directories(disk);
        testkit::SmallFileSystem mount(disk, 8 << 20);
        if (!mount.Mounted())
            GTEST_SKIP() << mount.Why();
        std::filesystem::copy_file(m_path, path);
        if (withLog) {
            KTAdo before;
            ASSERT_EQ(before.ConnectDB(path.c_str(), kPassword), 1);
            ASSERT_EQ(before.ExecuteSQL("PRAGMA wal_autocheckpoint=0"), 1);
            ASSERT_EQ(before.ExecuteSQL("INSERT INTO TBLUser (M_ID) VALUES ('a')"), 1);
            for (const char* suffix : {"", "-wal", "-shm"})
                std::filesystem::copy_file(path + suffix, m_folder / (std::string("killed") + suffix),
                                           std::filesystem::copy_options::overwrite_existing);
            before.Disconnect();
            for (const char* suffix : {"", "-wal", "-shm"})
                std::filesystem::copy_file(m_folder / (std::string("killed") + suffix), path + suffix,
                                           std::filesystem::copy_options::overwrite_existing);
        }
        ASSERT_TRUE(mount.RemountReadOnly()) << mount.Why();

        KTAdo db;
        if (withLog) {
            // It opens (it can be read), and cannot write.
            ASSERT_EQ(db.ConnectDB(path.c_str(), kPassword), 1) << db.GetLastErrorString().GetString();
            EXPECT_EQ(db.FileInTheWayOfWrites(), CString(disk.c_str()));
            EXPECT_EQ(db.ExecuteSQL("INSERT INTO TBLUser (M_ID) VALUES ('b')"), 0);
        } else {
            // Without its log and shared-memory file, which cannot be made, it cannot be opened.
            EXPECT_EQ(db.ConnectDB(path.c_str(), kPassword), 0);
        }
        EXPECT_EQ(db.GetLastFault(), DatabaseFault::ReadOnly) << db.GetLastErrorString().GetString();
        EXPECT_EQ(KTAdo::FileInTheWayOfWrites(path.c_str()), CString(disk.c_str()));
    }
}

TEST(KTAdoEscape, DoublesSingleQuotes)
{
    EXPECT_STREQ(KTAdo::EscapeString("O'Neil"), "O''Neil");
    EXPECT_STREQ(KTAdo::EscapeString("''"), "''''");
    EXPECT_STREQ(KTAdo::EscapeString(nullptr), "");
}

} // namespace
