// The station's database file as the ward's IT staff may leave it: moved, deleted or replaced
// while beds record (the rows go on where the stations look for them, and the user is told once),
// damaged before the start or while the station runs (told once, recordings go on, a click that
// cannot work says why), missing beside the recordings of the database before, with that
// database's write-ahead log still in the folder (set aside, never applied to the new database),
// and with another database's write-ahead log put beside it (set aside, named and told once).
#include "support/DamagedDatabase.h"
#include "support/RecordingFaults.h"
#include "support/StationFixture.h"

#include "tarvic/dialogs/CAdmitPatientDlg.h"
#include "tarvic/res/BedDialogIds.h"

#include "nrdata/table/RecordFileStem.h"
#include "nyraclient/client/ClientMessages.h"
#include "nyraclient/record/CRecordFile.h"

#include "testkit/ControlParent.h"
#include "testkit/Pump.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <functional>

using namespace stationtest;

namespace {

namespace fs = std::filesystem;

class DatabaseFile : public StationTest
{
protected:
    std::string Database() const { return folder / "Data/TarvicII.mdb"; }
    // What the station tells of its damaged database, once.
    std::string DamagedText() const
    {
        return "The database is damaged:\n" + Database() +
               "\n\nThe recordings go on to their files, but patients and study records may not be read or stored "
               "until the database is restored. Please ask the IT staff to restore it from a copy (a backup).";
    }

    // The data folder's database, not yet in use, with `patients` registered.
    void PrepareDatabase(int patients)
    {
        folder.MakeDir("Data");
        fs::copy_file(BinFile("TarvicII.mdb"), Database(), fs::copy_options::overwrite_existing);
        KTAdo db;
        ASSERT_EQ(db.ConnectDB(Database().c_str(), tarvic::kDatabasePassword), 1);
        for (int i = 1; i <= patients; ++i) {
            TBLPatient patient(&db);
            patient.P_ID.Format("P-%04d", i);
            patient.P_FIRST_NAME = "ANNA";
            patient.P_LAST_NAME = "BERG";
            ASSERT_EQ(patient.Add(), 1);
        }
    }

    // The row of a recording as the file at `path` holds it; false when it holds none.
    static bool RowIn(const std::string& path, const TBLStudyRow& key, TBLStudyRow& row)
    {
        KTAdo db;
        if (db.ConnectDB(path.c_str(), tarvic::kDatabasePassword) != 1)
            return false;
        TBLStudy study(&db);
        study.S_ID = key.S_ID;
        study.S_STUDY_ID = key.S_STUDY_ID;
        const bool found = study.Get() == 1;
        row = study;
        return found;
    }

    // Runs the station until it has shown a message box; the boxes shown until then.
    static std::vector<platform::msg::MessageBoxRequest> WaitForBoxes()
    {
        std::vector<platform::msg::MessageBoxRequest> shown;
        PumpUntil([&] {
            for (auto& box : platform::msg::TakeShownMessageBoxes())
                shown.push_back(box);
            return !shown.empty();
        });
        return shown;
    }

    // The patients' ids in the database file at `path`, read with the sqlite3 library.
    static std::vector<std::string> PatientIdsIn(const std::string& path)
    {
        std::vector<std::string> ids;
        sqlite3* db = nullptr;
        EXPECT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        sqlite3_stmt* statement = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db, "SELECT P_ID FROM TBLPatient ORDER BY P_ID", -1, &statement, nullptr),
                  SQLITE_OK);
        while (sqlite3_step(statement) == SQLITE_ROW)
            ids.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
        sqlite3_finalize(statement);
        sqlite3_close(db);
        return ids;
    }

    static std::string Texts(const std::vector<platform::msg::MessageBoxRequest>& boxes)
    {
        std::string texts;
        for (const auto& box : boxes)
            texts += std::string(box.text) + "\n----\n";
        return texts;
    }
};

TEST_F(DatabaseFile, MovedDeletedOrReplacedWhileABedRecordsTheRowsGoOnWhereTheStationsLook)
{
    struct Case
    {
        const char* what;
        std::function<void(const std::string& database, const std::string& elsewhere)> act;
        std::string text;
        std::string logLine;
        // Whether the database in place holds what was written before (a patient, the row).
        bool keepsWhatWasWritten;
    };
    const std::string database = Database(), moved = folder / "Backup/TarvicII.mdb";
    const std::string putBack = "\n\nThe station has put a copy of it back in its place, with everything written until "
                                "then. Study records are stored there from now on.";
    const Case cases[] = {
        {"moved", [](const std::string& from, const std::string& to) { fs::rename(from, to); },
         "The database " + database + " was moved to " + moved + " while the central station was running." + putBack,
         "[ DATABASE ] The database was moved while the station ran - " + database + ": now " + moved, true},
        {"deleted", [](const std::string& from, const std::string&) { fs::remove(from); },
         "The database " + database + " was deleted (or moved to another disk) while the central station was running." +
             putBack,
         "[ DATABASE ] The database was deleted while the station ran - " + database, true},
        {"replaced",
         [](const std::string& from, const std::string&) {
             fs::copy_file(BinFile("TarvicII.mdb"), from + ".new");
             fs::rename(from + ".new", from);
         },
         "The database " + database + " was replaced by another file while the central station was running. Study "
                                      "records are stored in the new file from now on.",
         "[ DATABASE ] The database was replaced while the station ran - " + database, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StopStation();
        fs::remove_all(folder / "Data");
        fs::remove_all(folder / "Backup");
        folder.MakeDir("Backup");
        const RunLogHere log(folder / "run.log");
        StartStation();
        SetFreeMegabytes(5000);
        MonitorSim* sim = nullptr;
        NyraClientInfo* bed = RecordingBed("127.0.0.2", "P-0040", &sim);
        ASSERT_TRUE(bed != nullptr && bed->IsRecording());
        const TBLStudyRow key = bed->GetStudy();
        TBLPatient patient(&g_Database);
        patient.P_ID = "P-0040";
        ASSERT_EQ(patient.Add(), 1);
        Seconds(*sim, 10);
        TBLStudyRow row;
        ASSERT_TRUE(PumpUntil([&] { return RowIn(database, key, row) && row.S_LENGTH == 10; }));
        platform::msg::TakeShownMessageBoxes();

        c.act(database, moved);
        Seconds(*sim, 10);
        // Nothing but the station looks at the path until it has told (another program that
        // opened a file put in place while the station still had the old one open would take
        // the old one's write-ahead log for the new one's).
        const auto shown = WaitForBoxes();
        ASSERT_FALSE(shown.empty()) << log.Text();
        ASSERT_TRUE(RowIn(database, key, row));
        EXPECT_EQ(row.S_LENGTH, 20);
        ASSERT_EQ(shown.size(), 1u) << Texts(shown);
        EXPECT_EQ(shown[0].text, c.text.c_str());
        EXPECT_EQ(shown[0].Icon(), UINT(MB_ICONWARNING));
        EXPECT_NE(log.Text().find(c.logLine), std::string::npos) << log.Text();
        {
            KTAdo inPlace;
            ASSERT_EQ(inPlace.ConnectDB(database.c_str(), tarvic::kDatabasePassword), 1);
            TBLPatient registered(&inPlace);
            registered.P_ID = "P-0040";
            EXPECT_EQ(registered.Get() == 1, c.keepsWhatWasWritten);
        }
        // The rows go on there, and nothing more is told.
        Seconds(*sim, 10);
        EXPECT_TRUE(PumpUntil([&] { return RowIn(database, key, row) && row.S_LENGTH == 30; })) << row.S_LENGTH;
        EXPECT_TRUE(platform::msg::TakeShownMessageBoxes().empty());
        if (fs::exists(moved)) {
            // The file that was moved keeps what it held when it went.
            ASSERT_TRUE(RowIn(moved, key, row));
            EXPECT_EQ(row.S_LENGTH, 10);
        }
    }
}

TEST_F(DatabaseFile, DamagedBeforeTheStartTheStationSaysSoAndAClickThatFillsNothingSaysWhy)
{
    PrepareDatabase(3);
    // The index of the patients' ids: the list reads the table, a click looks the patient up.
    DamagePagesOf(Database(), {"sqlite_autoindex_TBLPatient_1"});
    const RunLogHere log(folder / "run.log");
    StartStation({.emptyDatabase = false});

    const std::string damaged = "The database is damaged:\n" + Database();
    auto shown = platform::msg::TakeShownMessageBoxes();
    ASSERT_EQ(shown.size(), 1u) << Texts(shown);
    EXPECT_EQ(shown[0].text, DamagedText().c_str());
    EXPECT_EQ(shown[0].Icon(), UINT(MB_ICONERROR));
    EXPECT_NE(log.Text().find("[ DATABASE ] The database is damaged - " + Database() + ": "), std::string::npos)
        << log.Text();

    NyraClientInfo* bed = ConnectMonitor("127.0.0.2");
    ASSERT_NE(bed, nullptr);
    platform::msg::TakeShownMessageBoxes();
    tarvic::bed::CAdmitPatientDlg dialog(bed, &Manager(), view);
    ASSERT_TRUE(dialog.Create(tarvic::bed::IDD_ADMIT_PATIENT, view));
    dialog.ShowWindow(SW_SHOW);
    CListCtrl& list = dialog.List();
    ASSERT_EQ(list.GetItemCount(), 3);
    CRect row;
    ASSERT_TRUE(list.GetItemRect(0, &row, LVIR_BOUNDS));
    testkit::ClickPumped(testkit::ScreenPoint(list.GetSafeHwnd(), row.left + 10, row.CenterPoint().y));
    shown = platform::msg::TakeShownMessageBoxes();
    ASSERT_EQ(shown.size(), 1u) << Texts(shown);
    EXPECT_EQ(shown[0].text, ("The patient's record could not be read from the database.\n\n" + damaged +
                              "\n\nPlease ask the IT staff to restore it from a copy (a backup).")
                                 .c_str());
    EXPECT_FALSE(dialog.GetDlgItem(tarvic::bed::CAdmitPatientDlg::IDC_ADMIT)->IsWindowEnabled());
    dialog.DestroyWindow();
}

TEST_F(DatabaseFile, DamagedWhileABedRecordsItIsToldOnceAndTheRecordingGoesOn)
{
    const RunLogHere log(folder / "run.log");
    StartStation();
    SetFreeMegabytes(5000);
    MonitorSim* sim = nullptr;
    NyraClientInfo* bed = RecordingBed("127.0.0.2", "P-0041", &sim);
    ASSERT_TRUE(bed != nullptr && bed->IsRecording());
    const TBLStudyRow key = bed->GetStudy();
    Seconds(*sim, 10);
    TBLStudyRow row;
    ASSERT_TRUE(PumpUntil([&] { return RowIn(Database(), key, row) && row.S_LENGTH == 10; }));
    EXPECT_TRUE(platform::msg::TakeShownMessageBoxes().empty());

    DamagePagesOf(Database(), {"TBLStudy", "sqlite_autoindex_TBLStudy_1"});
    Seconds(*sim, 10);
    // The next commit's row meets the damage.
    const auto shown = WaitForBoxes();
    ASSERT_EQ(shown.size(), 1u) << Texts(shown) << log.Text();
    EXPECT_EQ(shown[0].text, DamagedText().c_str());
    EXPECT_NE(log.Text().find("[ RECORD ] Study row not stored - P-0041 " + std::string(key.S_STUDY_ID) + ": "),
              std::string::npos)
        << log.Text();
    EXPECT_NE(log.Text().find("malformed"), std::string::npos) << log.Text();

    // Told once; the recording goes on to its file, also through its end, whose row cannot be
    // stored either.
    Seconds(*sim, 10);
    EXPECT_TRUE(bed->IsRecording());
    const std::string committed = nyraclient::record::CommittedPathOf(bed->GetRecordPath()).GetString();
    bed->SendMsgToParent(CLIENT_NOTIFY_COMMAND, NYRACMD_RECORD_STOP);
    ASSERT_FALSE(bed->IsRecording());
    testkit::Pump();
    EXPECT_TRUE(platform::msg::TakeShownMessageBoxes().empty());
    EXPECT_EQ(nrdata::record::RecordCountOf(fs::file_size(committed)), 30u);
}

TEST_F(DatabaseFile, AMissingDatabaseIsMadeAnewWithoutTheLogItLeftAndTheRecordingsBesideItAreNamed)
{
    // The database before, lost; its log, holding a study row, stayed in the data folder.
    folder.MakeDir("Data/Records");
    folder.MakeDir("Lost");
    const std::string lost = folder / "Lost/TarvicII.mdb";
    fs::copy_file(BinFile("TarvicII.mdb"), lost);
    std::string leftLog;
    {
        KTAdo before;
        ASSERT_EQ(before.ConnectDB(lost.c_str(), tarvic::kDatabasePassword), 1);
        ASSERT_EQ(before.ExecuteSQL("PRAGMA wal_autocheckpoint=0"), 1);
        TBLStudy study(&before);
        study.S_ID = "P-0001";
        study.SetStartTime(COleDateTime(2026, 12, 9, 8, 0, 0), 1);
        study.S_LENGTH = 600;
        ASSERT_EQ(study.Add(), 1);
        fs::copy_file(lost + "-wal", Database() + "-wal");
        leftLog = folder.Read("Data/TarvicII.mdb-wal");
    }
    ASSERT_FALSE(leftLog.empty());
    const RecordingBytes recording(COleDateTime(2026, 12, 9, 8, 0, 0), 600);
    WriteBytes(folder / "Data/Records/P-0001_20261209080000.FMF", recording.File(600));
    const RunLogHere log(folder / "run.log");

    StartStation();

    // Nothing of the database before in the new one.
    TBLStudy rows(&g_Database);
    EXPECT_EQ(rows.CursorOpenEx(nullptr), 0);
    rows.CursorClose();
    std::string asideName;
    for (const auto& entry : fs::directory_iterator(folder / "Data"))
        if (entry.path().filename().string().rfind("TarvicII.mdb-wal.without-database-", 0) == 0)
            asideName = entry.path().string();
    ASSERT_FALSE(asideName.empty()) << "the log was not set aside";
    EXPECT_EQ(testkit::ReadText(asideName), leftLog);
    EXPECT_NE(log.Text().find("[ DATABASE ] A log without its database was set aside - " + Database() +
                              "-wal: now " + asideName),
              std::string::npos)
        << log.Text();

    const auto shown = platform::msg::TakeShownMessageBoxes();
    ASSERT_EQ(shown.size(), 1u) << Texts(shown);
    EXPECT_EQ(shown[0].text, ("There was no database in the data folder, so a new, empty one has been made:\n" +
                              Database() +
                              "\n\nThe recordings in this folder belong to the database before; their patients and "
                              "studies are not listed until that database is back:\n" +
                              (folder / "Data/Records") +
                              "\n\nPlease ask the IT staff to restore it from a copy (a backup) while the central "
                              "station is closed.")
                                 .c_str());
    EXPECT_EQ(shown[0].Icon(), UINT(MB_ICONWARNING));

    // The next start has its database: nothing more to say.
    StopStation();
    StartStation();
    EXPECT_TRUE(platform::msg::TakeShownMessageBoxes().empty());
}

TEST_F(DatabaseFile, AnotherDatabasesLogPutBesideItIsSetAsideNamedAndTold)
{
    PrepareDatabase(2);
    // Another database's log as a crash leaves it: committed, and nothing of it in its file yet.
    folder.MakeDir("Other");
    const std::string other = folder / "Other/TarvicII.mdb";
    fs::copy_file(BinFile("TarvicII.mdb"), other);
    KTAdo otherDatabase;
    ASSERT_EQ(otherDatabase.ConnectDB(other.c_str(), tarvic::kDatabasePassword), 1);
    ASSERT_EQ(otherDatabase.ExecuteSQL("PRAGMA wal_autocheckpoint=0"), 1);
    TBLPatient stranger(&otherDatabase);
    stranger.P_ID = "P-9999";
    ASSERT_EQ(stranger.Add(), 1);
    fs::copy_file(other + "-wal", Database() + "-wal");
    const std::string log = testkit::ReadText(Database() + "-wal");
    const RunLogHere runLog(folder / "run.log");

    StartStation();

    std::string aside;
    for (const auto& entry : fs::directory_iterator(folder / "Data"))
        if (entry.path().filename().string().starts_with("TarvicII.mdb-wal.not-for-this-database-"))
            aside = entry.path().string();
    ASSERT_FALSE(aside.empty()) << "the log was not set aside";
    EXPECT_EQ(testkit::ReadText(aside), log);
    EXPECT_NE(runLog.Text().find("[ DATABASE ] A log not written for this database was set aside - " + Database() +
                                 "-wal: now " + aside),
              std::string::npos)
        << runLog.Text();
    const auto shown = platform::msg::TakeShownMessageBoxes();
    ASSERT_EQ(shown.size(), 1u) << Texts(shown);
    EXPECT_EQ(shown[0].text, ("This write-ahead log was not written for the database file beside it:\n" + Database() +
                              "-wal\n\nA copy of the database was put in its place since, or the log came from "
                              "another database or from an older version of the stations. So it was not applied: "
                              "the database is used as it was put in place, with nothing of the log:\n" +
                              Database() + "\n\nThe log is kept, set aside as:\n" + aside)
                                 .c_str());
    EXPECT_EQ(shown[0].Icon(), UINT(MB_ICONWARNING));
    StopStation();
    EXPECT_EQ(PatientIdsIn(Database()), (std::vector<std::string>{"P-0001", "P-0002"}));

    // Told once: the next start has nothing to say.
    StartStation();
    EXPECT_TRUE(platform::msg::TakeShownMessageBoxes().empty());
}

} // namespace
