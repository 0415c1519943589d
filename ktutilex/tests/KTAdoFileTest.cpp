// The database file under an open connection: whether its path still names it (moved, deleted,
// replaced while open), SQLite's quick check and the answers of a damaged file, and a whole copy
// of the open database.
#include "ktutilex/KTAdo.h"
#include "support/TestDatabase.h"
#include "testkit/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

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

} // namespace
