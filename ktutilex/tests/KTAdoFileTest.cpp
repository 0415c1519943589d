// The database file under an open connection: whether its path still names it (moved, deleted,
// replaced while open) and whether it still holds the database (another file copied over it in
// place), SQLite's quick check and the answers of a damaged file, and a whole copy of the open
// database, also once another file's bytes took the place of its own.
#include "ktutilex/KTAdo.h"
#include "support/TestDatabase.h"
#include "testkit/DatabaseRows.h"
#include "testkit/RunProgram.h"
#include "testkit/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <sys/stat.h>

using ktado_test::CreateStationDatabase;
using ktado_test::kPassword;
using testkit::TempFolder;

namespace {

namespace fs = std::filesystem;

class KTAdoFile : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CreateStationDatabase(m_path);
        ASSERT_EQ(m_db.ConnectDB(m_path.c_str(), kPassword), 1) << m_db.GetLastErrorString().GetString();
    }

    // The first page of `name` (a table or an index) in the file.
    long RootPage(const char* name)
    {
        long page = 0;
        EXPECT_EQ(m_db.OpenRecordset(CString("SELECT rootpage FROM sqlite_master WHERE name='") + name + "'",
                                     adOpenUnspecified, adLockUnspecified),
                  1);
        EXPECT_EQ(m_db.GetFieldValue(_variant_t(0L), page), 1);
        m_db.CloseRecordset();
        return page;
    }

    // Writes bytes that no page holds over page `page` of the file (pages of 4096 bytes,
    // numbered from 1), as a failing disk or a stray program would.
    void DamagePage(long page)
    {
        std::fstream file(m_path, std::ios::in | std::ios::out | std::ios::binary);
        file.seekp((page - 1) * 4096);
        const std::string junk(4096, '\xA5');
        file.write(junk.data(), std::streamsize(junk.size()));
    }

    TempFolder m_folder;
    std::string m_path{m_folder / "TarvicII.mdb"};
    KTAdo m_db;
};

TEST_F(KTAdoFile, AConnectionTellsWhenItsPathNoLongerNamesItsFile)
{
    EXPECT_EQ(m_db.CheckFilePlace().place, DatabasePlace::InPlace);
    EXPECT_STREQ(m_db.GetDataSource(), m_path.c_str());
    m_folder.MakeDir("elsewhere");
    const std::string moved = m_folder / "elsewhere/TarvicII.mdb";
    struct Case
    {
        const char* what;
        std::function<void()> act;
        DatabasePlace place;
        std::string nowAt;
    };
    const Case cases[] = {
        {"moved", [&] { fs::rename(m_path, moved); }, DatabasePlace::Moved, moved},
        {"moved back", [&] { fs::rename(moved, m_path); }, DatabasePlace::InPlace, ""},
        {"replaced",
         [&] {
             fs::copy_file(m_path, m_path + ".other");
             fs::rename(m_path + ".other", m_path);
         },
         DatabasePlace::Replaced, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.act();
        const DatabasePlaceCheck check = m_db.CheckFilePlace();
        EXPECT_EQ(check.place, c.place);
        EXPECT_STREQ(check.nowAt, c.nowAt.c_str());
    }
    KTAdo other;
    ASSERT_EQ(other.ConnectDB(m_path.c_str(), kPassword), 1);
    fs::remove(m_path);
    EXPECT_EQ(other.CheckFilePlace().place, DatabasePlace::Deleted);
    // The connection goes on with its file wherever it is.
    EXPECT_EQ(other.ExecuteSQL("INSERT INTO TBLUser (M_ID) VALUES ('nurse1')"), 1);
}

TEST_F(KTAdoFile, TheQuickCheckFindsADamagedPageAndEveryAnswerThatMeetsItSaysDamaged)
{
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(m_db.ExecuteSQL(FormatString("INSERT INTO TBLPatient (P_ID) VALUES ('P-%d')", i)), 1);
    EXPECT_EQ(m_db.QuickCheck(5000).soundness, DatabaseSoundness::Sound);
    const long index = RootPage("sqlite_autoindex_TBLPatient_1");
    ASSERT_EQ(m_db.ExecuteSQL("PRAGMA wal_checkpoint(TRUNCATE)"), 1);
    m_db.Disconnect();
    DamagePage(index);

    KTAdo db;
    ASSERT_EQ(db.ConnectDB(m_path.c_str(), kPassword), 1) << db.GetLastErrorString().GetString();
    const DatabaseCheck check = db.QuickCheck(5000);
    EXPECT_EQ(check.soundness, DatabaseSoundness::Damaged);
    EXPECT_FALSE(check.text.IsEmpty());
    // A whole table reads; a look-up by the damaged index does not.
    ASSERT_EQ(db.OpenRecordset("SELECT * FROM TBLPatient", adOpenUnspecified, adLockUnspecified), 1);
    EXPECT_EQ(db.GetRecordCount(), 3);
    db.CloseRecordset();
    EXPECT_EQ(db.OpenRecordset("SELECT * FROM TBLPatient WHERE P_ID='P-1'", adOpenUnspecified, adLockUnspecified),
              0);
    EXPECT_EQ(db.GetLastFault(), DatabaseFault::Damaged);
    EXPECT_GE(db.GetLastErrorString().Find("malformed"), 0) << db.GetLastErrorString().GetString();
}

TEST_F(KTAdoFile, TheQuickCheckGivesUpWhenItsTimeRunsOutAndLeavesTheConnectionAsItWas)
{
    ASSERT_EQ(m_db.BeginTrans(), 1);
    for (int i = 0; i < 5000; ++i)
        ASSERT_EQ(m_db.ExecuteSQL(FormatString("INSERT INTO TBLPatient (P_ID, P_COMMENT) VALUES ('P-%d', "
                                               "'a comment long enough to need a few pages')",
                                               i)),
                  1);
    ASSERT_EQ(m_db.CommitTrans(), 1);
    EXPECT_EQ(m_db.QuickCheck(0).soundness, DatabaseSoundness::NotFinished);
    ASSERT_EQ(m_db.OpenRecordset("SELECT * FROM TBLPatient", adOpenUnspecified, adLockUnspecified), 1);
    EXPECT_EQ(m_db.GetRecordCount(), 5000);
    m_db.CloseRecordset();
    EXPECT_EQ(m_db.QuickCheck(60000).soundness, DatabaseSoundness::Sound);
}

TEST_F(KTAdoFile, AWholeCopyHoldsWhatTheLogHoldsAndNeedsNothingBesideIt)
{
    // Nothing of the log goes into the file on its own.
    ASSERT_EQ(m_db.ExecuteSQL("PRAGMA wal_autocheckpoint=0"), 1);
    ASSERT_EQ(m_db.ExecuteSQL("INSERT INTO TBLPatient (P_ID, P_LAST_NAME) VALUES ('AB/12', 'BERG')"), 1);
    ASSERT_TRUE(fs::file_size(m_path + "-wal") > 0);
    const std::string copy = m_folder / "copy.mdb";
    ASSERT_EQ(m_db.CopyDatabaseTo(copy.c_str()), 1) << m_db.GetLastErrorString().GetString();
    EXPECT_FALSE(fs::exists(copy + ".copy"));
    EXPECT_FALSE(fs::exists(copy + "-wal"));

    KTAdo copied;
    ASSERT_EQ(copied.ConnectDB(copy.c_str(), kPassword), 1) << copied.GetLastErrorString().GetString();
    ASSERT_EQ(copied.OpenRecordset("SELECT P_LAST_NAME FROM TBLPatient WHERE P_ID='AB/12'", adOpenUnspecified,
                                   adLockUnspecified),
              1);
    CString name;
    EXPECT_EQ(copied.GetFieldValue(_variant_t(0L), name), 1);
    EXPECT_EQ(name, "BERG");
    copied.CloseRecordset();

    // A copy that cannot be made leaves nothing behind and says why.
    const std::string nowhere = m_folder / "no-such-folder/copy.mdb";
    EXPECT_EQ(m_db.CopyDatabaseTo(nowhere.c_str()), 0);
    EXPECT_FALSE(fs::exists(nowhere));
    EXPECT_GE(m_db.GetLastErrorString().Find("could not be copied"), 0);
}

// Another database copied over the open one in place, as cp does it (the same inode): the
// connection finds it, writes its database out whole from the image of the file it kept and its
// log, and never puts its log into the other file: not by the checkpoint after a large write, not
// as it closes.
TEST_F(KTAdoFile, ADatabaseCopiedOverTheOpenOneIsFoundWrittenOutWholeAndNeverWrittenInto)
{
    m_db.KeepFileImage(TRUE);
    // One row put into the file by a checkpoint, the next only in the log that began after it.
    ASSERT_EQ(m_db.ExecuteSQL("INSERT INTO TBLPatient (P_ID, P_LAST_NAME) VALUES ('P-1', 'BERG')"), 1);
    ASSERT_EQ(m_db.ExecuteSQL("PRAGMA wal_checkpoint(TRUNCATE)"), 1);
    EXPECT_EQ(m_db.CheckFilePlace().place, DatabasePlace::InPlace);
    ASSERT_EQ(m_db.ExecuteSQL("INSERT INTO TBLPatient (P_ID, P_LAST_NAME) VALUES ('P-2', 'LUND')"), 1);
    EXPECT_EQ(m_db.CheckFilePlace().place, DatabasePlace::InPlace);

    const std::string other = m_folder / "other.mdb";
    CreateStationDatabase(other);
    {
        KTAdo otherStation;
        ASSERT_EQ(otherStation.ConnectDB(other.c_str(), kPassword), 1);
        ASSERT_EQ(otherStation.ExecuteSQL("INSERT INTO TBLPatient (P_ID, P_LAST_NAME) VALUES ('Q-1', 'HOLM')"), 1);
    }
    const std::string otherBytes = testkit::ReadText(other);
    struct stat before {};
    ASSERT_EQ(stat(m_path.c_str(), &before), 0);
    ASSERT_EQ(testkit::RunProgram({"cp", other, m_path}).exitCode, 0);
    struct stat after {};
    ASSERT_EQ(stat(m_path.c_str(), &after), 0);
    ASSERT_EQ(after.st_ino, before.st_ino) << "cp wrote into the open file";

    EXPECT_EQ(m_db.CheckFilePlace().place, DatabasePlace::Overwritten);
    // More than a thousand pages in one commit: the engine would put the log into the file after it.
    ASSERT_EQ(m_db.ExecuteSQL("INSERT INTO TBLPatient (P_ID, P_COMMENT) SELECT 'X-' || n, hex(randomblob(200)) "
                              "FROM (WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM c WHERE n < 12000) "
                              "SELECT n FROM c)"),
              1)
        << m_db.GetLastErrorString().GetString();
    EXPECT_TRUE(testkit::ReadText(m_path) == otherBytes) << "the log was put into the other file";
    const std::string copy = m_folder / "copy.mdb";
    ASSERT_EQ(m_db.CopyDatabaseTo(copy.c_str()), 1) << m_db.GetLastErrorString().GetString();
    m_db.Disconnect();
    EXPECT_TRUE(testkit::ReadText(m_path) == otherBytes) << "the log was put into the other file as it closed";

    // The copy alone holds the database as it was last written.
    EXPECT_EQ(testkit::DatabaseRowsAsItLies(copy, "PRAGMA integrity_check"), std::vector<std::string>{"ok"});
    EXPECT_EQ(testkit::DatabaseRowsAsItLies(copy, "SELECT P_ID, P_LAST_NAME FROM TBLPatient WHERE P_ID LIKE 'P-%' "
                                                  "ORDER BY P_ID"),
              (std::vector<std::string>{"P-1|BERG", "P-2|LUND"}));
    EXPECT_EQ(testkit::DatabaseRowsAsItLies(copy, "SELECT count(*) FROM TBLPatient WHERE P_ID LIKE 'X-%'"),
              std::vector<std::string>{"12000"});
    struct stat copied {};
    ASSERT_EQ(stat(copy.c_str(), &copied), 0);
    EXPECT_EQ(copied.st_mode & 0777, 0600u);

    // The other file opens as itself: the log beside it is set aside, never applied.
    KTAdo reopened;
    ASSERT_EQ(reopened.ConnectDB(m_path.c_str(), kPassword), 1) << reopened.GetLastErrorString().GetString();
    EXPECT_FALSE(reopened.GetLogSetAside().IsEmpty());
    reopened.Disconnect();
    EXPECT_EQ(testkit::DatabaseRows(m_path, "SELECT P_ID FROM TBLPatient"), std::vector<std::string>{"Q-1"});
}

// Another program emptied the log into the file and began it anew since the connection last
// looked: what the image lacks is then neither in the log nor in the file, which another file's
// bytes took over. No copy is made of what the connection does not have whole.
TEST_F(KTAdoFile, NoCopyIsMadeFromAnImageThatTheLogNoLongerFollows)
{
    m_db.KeepFileImage(TRUE);
    KTAdo otherProgram;
    ASSERT_EQ(otherProgram.ConnectDB(m_path.c_str(), kPassword), 1);
    ASSERT_EQ(otherProgram.ExecuteSQL("INSERT INTO TBLPatient (P_ID) VALUES ('P-1')"), 1);
    ASSERT_EQ(otherProgram.ExecuteSQL("PRAGMA wal_checkpoint(TRUNCATE)"), 1);
    ASSERT_EQ(otherProgram.ExecuteSQL("INSERT INTO TBLPatient (P_ID) VALUES ('P-2')"), 1);
    const std::string other = m_folder / "other.mdb";
    CreateStationDatabase(other);
    ASSERT_EQ(testkit::RunProgram({"cp", other, m_path}).exitCode, 0);

    EXPECT_EQ(m_db.CheckFilePlace().place, DatabasePlace::Overwritten);
    const std::string copy = m_folder / "copy.mdb";
    EXPECT_EQ(m_db.CopyDatabaseTo(copy.c_str()), 0);
    EXPECT_GE(m_db.GetLastErrorString().Find("began anew"), 0) << m_db.GetLastErrorString().GetString();
    EXPECT_FALSE(fs::exists(copy));
    EXPECT_FALSE(fs::exists(copy + ".copy"));
}

} // namespace
