// The station's database file as the ward's IT staff may leave it: moved, deleted or replaced
// while beds record (the rows go on where the stations look for them, and the user is told once;
// a file that is no sound database is never taken, and one that is taken only once what the
// station held is saved beside it), another station's database moved or copied over it while beds
// record, while none does and as the station ends, damaged before the start or under the running
// station (told once, recordings go on, a click that cannot work says why), also in pages no
// write reads (the scheduled quick check), on a disk the system remounted read-only (the folder
// is named), missing beside the recordings of the database before, with that database's
// write-ahead log still in the folder (set aside, never applied to the new database), and with
// another database's write-ahead log put beside it (set aside, named and told once). What the
// station stored is read back with the sqlite3 program, from the files as they lie where it
// matters which file holds what; and every database file the station takes is its owner's alone.
#include "support/DamagedDatabase.h"
#include "support/RecordingFaults.h"
#include "support/StationFixture.h"

#include "tarvic/app/DatabaseWatch.h"
#include "tarvic/dialogs/CAdmitPatientDlg.h"
#include "tarvic/res/BedDialogIds.h"

#include "nrdata/table/RecordFileStem.h"
#include "nrdata/table/TBLUser.h"
#include "nyraclient/client/ClientMessages.h"
#include "nyraclient/record/CRecordFile.h"

#include "platform/core/Clock.h"
#include "testkit/ControlParent.h"
#include "testkit/DatabaseRows.h"
#include "testkit/Pump.h"
#include "testkit/ReadOnlyMount.h"
#include "testkit/RunProgram.h"
#include "testkit/SmallFileSystem.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include <sys/stat.h>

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

    // The rows of `sql` on the data folder's database, as the sqlite3 program reads them.
    std::vector<std::string> Rows(const std::string& sql) const
    {
        const auto rows = testkit::DatabaseRows(Database(), sql);
        EXPECT_TRUE(rows.has_value()) << "the sqlite3 program could not read " << Database();
        return rows.value_or(std::vector<std::string>());
    }

    // The rows of `sql` on the database file `path` alone, as it lies on the disk.
    static std::vector<std::string> RowsAsItLies(const std::string& path, const std::string& sql)
    {
        const auto rows = testkit::DatabaseRowsAsItLies(path, sql);
        EXPECT_TRUE(rows.has_value()) << "the sqlite3 program could not read " << path << " as it lies";
        return rows.value_or(std::vector<std::string>());
    }

    // Who may use the file at `path`: its mode's permission bits.
    static unsigned ModeOf(const std::string& path)
    {
        struct stat info {};
        return stat(path.c_str(), &info) == 0 ? unsigned(info.st_mode & 07777) : 0u;
    }

    // Another station's sound database, as a restore from its backup brings it: its own patient
    // and study, readable by everyone (0644).
    std::string AnotherStationsDatabase() const
    {
        fs::remove_all(folder / "Other");
        folder.MakeDir("Other");
        const std::string other = folder / "Other/TarvicII.mdb";
        fs::copy_file(BinFile("TarvicII.mdb"), other);
        {
            KTAdo db;
            EXPECT_EQ(db.ConnectDB(other.c_str(), tarvic::kDatabasePassword), 1);
            TBLPatient patient(&db);
            patient.P_ID = "Q-0001";
            patient.P_FIRST_NAME = "Eva";
            patient.P_LAST_NAME = "Lund";
            EXPECT_EQ(patient.Add(), 1);
            TBLStudy study(&db);
            study.S_ID = "Q-0001";
            study.SetStartTime(COleDateTime(2026, 11, 2, 9, 0, 0), 1);
            study.S_LENGTH = 600;
            EXPECT_EQ(study.Add(), 1);
        }
        fs::permissions(other, fs::perms(0644));
        return other;
    }

    // What the user is told when a sound database put in the database's place was taken, with the
    // admitted patients added, once what the station held was saved as `copy`.
    std::string TakenTold(const std::string& copy) const
    {
        return "The database " + Database() +
               " was replaced by another file while the central station was running. Study records are stored in "
               "the new file from now on. The patients admitted to the beds have been added to it.\n\nEverything the "
               "station's database held until then (patients, study records and users) has been saved beside it "
               "as:\n" +
               copy;
    }

    // The lengths of the study rows, "<patient>|<length>" by patient.
    std::vector<std::string> StudyLengths() const
    {
        return Rows("SELECT S_ID, S_LENGTH FROM TBLStudy ORDER BY S_ID");
    }

    // Two beds of the ward, each with its patient admitted (registered in the database as the
    // admission does) and recording; a doctor is a user of the station.
    struct Ward
    {
        MonitorSim* first{nullptr};
        MonitorSim* second{nullptr};
        NyraClientInfo* firstBed{nullptr};
        NyraClientInfo* secondBed{nullptr};

        // A second of both monitors, `count` times.
        void Seconds(int count) const
        {
            StationTest::Seconds(*first, count);
            StationTest::Seconds(*second, count);
        }
    };
    Ward TwoBedsRecording()
    {
        Ward ward;
        ward.firstBed = RecordingBed("127.0.0.2", "P-0050", &ward.first);
        ward.secondBed = RecordingBed("127.0.0.3", "P-0051", &ward.second);
        EXPECT_TRUE(ward.firstBed != nullptr && ward.firstBed->IsRecording());
        EXPECT_TRUE(ward.secondBed != nullptr && ward.secondBed->IsRecording());
        for (NyraClientInfo* bed : {ward.firstBed, ward.secondBed}) {
            if (bed == nullptr)
                continue;
            TBLPatient patient(&g_Database);
            static_cast<TBLPatientRow&>(patient) = bed->GetAdmittedPatient();
            EXPECT_EQ(patient.Add(), 1);
        }
        TBLUser doctor(&g_Database);
        doctor.M_ID = "DR-1";
        doctor.M_NAME = "DOCTOR ONE";
        doctor.M_LEVEL = 2;
        EXPECT_EQ(doctor.Add(), 1);
        return ward;
    }

    // The station started afresh (its data folder emptied), two beds recording for ten seconds
    // and their rows stored; no box shown. `beforeBeds` runs once the station has started.
    void StartWithTwoBedsRecording(Ward& ward, const std::function<void()>& beforeBeds = {})
    {
        StopStation();
        fs::remove_all(folder / "Data");
        StartStation();
        SetFreeMegabytes(5000);
        if (beforeBeds)
            beforeBeds();
        ward = TwoBedsRecording();
        ASSERT_TRUE(ward.firstBed != nullptr && ward.secondBed != nullptr);
        ward.Seconds(10);
        ASSERT_TRUE(StudyLengthsBecome({"P-0050|10", "P-0051|10"}));
        EXPECT_TRUE(platform::msg::TakeShownMessageBoxes().empty());
    }

    // Runs the station until the study rows' lengths are `expected` ("<patient>|<length>").
    bool StudyLengthsBecome(const std::vector<std::string>& expected)
    {
        if (PumpUntil([&] { return StudyLengths() == expected; }, std::chrono::seconds(60)))
            return true;
        ADD_FAILURE() << "the study rows: " << testing::PrintToString(StudyLengths());
        return false;
    }

    // Puts a file with `bytes` in the database's place, as a copy from elsewhere lands: made
    // beside it and renamed over it.
    void PutInPlace(const std::string& bytes) const
    {
        folder.Write("Data/TarvicII.mdb.new", bytes);
        fs::rename(Database() + ".new", Database());
    }

    // The files of the data folder whose names begin with `prefix`.
    std::vector<std::string> FilesNamed(const std::string& prefix) const
    {
        std::vector<std::string> found;
        for (const auto& entry : fs::directory_iterator(folder / "Data"))
            if (entry.path().filename().string().rfind(prefix, 0) == 0)
                found.push_back(entry.path().string());
        std::sort(found.begin(), found.end());
        return found;
    }

    // The lines of `text` that begin with `start` after `from` characters.
    static std::vector<std::string> LinesFrom(const std::string& text, size_t from, const std::string& start)
    {
        std::vector<std::string> lines;
        std::istringstream in(text.substr(std::min(from, text.size())));
        for (std::string line; std::getline(in, line);)
            if (line.find(start) != std::string::npos)
                lines.push_back(line);
        return lines;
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
        // Whether the database in place holds the patient registered before (a new file gets the
        // patients admitted to the beds).
        bool keepsWhatWasWritten;
        // Whether the text ends naming the copy of the station's database saved beside it.
        bool savedBeside{false};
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
                                      "records are stored in the new file from now on. The patients admitted to the "
                                      "beds have been added to it.\n\nEverything the station's database held until "
                                      "then (patients, study records and users) has been saved beside it as:\n",
         "[ DATABASE ] The database was replaced while the station ran - " + database, true, true},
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
        const std::vector<std::string> copies = FilesNamed("TarvicII.mdb.replaced-");
        ASSERT_EQ(copies.size(), c.savedBeside ? 1u : 0u);
        EXPECT_EQ(shown[0].text, (c.text + (c.savedBeside ? copies[0] : std::string())).c_str());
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

    // The quick check at the start runs off the screen's thread; its box comes once it is done.
    const std::string damaged = "The database is damaged:\n" + Database();
    auto shown = WaitForBoxes();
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

// An empty file in the database's place at start-up (a copy that failed, a full disk) holds
// nothing: it is set aside, the empty database takes its place as when there is none, and the
// user and the run log are told, with the recordings of the database before where there are any.
TEST_F(DatabaseFile, AnEmptyDatabaseFileIsSetAsideAndTheEmptyDatabasePutInItsPlace)
{
    for (const bool recordings : {false, true}) {
        SCOPED_TRACE(recordings ? "beside recordings" : "without recordings");
        StopStation();
        fs::remove_all(folder / "Data");
        folder.MakeDir("Data/Records");
        folder.Write("Data/TarvicII.mdb", "");
        if (recordings)
            WriteBytes(folder / "Data/Records/P-0001_20261209080000.FMF",
                       RecordingBytes(COleDateTime(2026, 12, 9, 8, 0, 0), 60).File(60));
        const RunLogHere log(folder / "run.log");

        StartStation();

        const std::vector<std::string> aside = FilesNamed("TarvicII.mdb.empty-file-");
        ASSERT_EQ(aside.size(), 1u) << log.Text();
        EXPECT_EQ(fs::file_size(aside[0]), 0u);
        // The station's own empty database, with its tables, is what it works on now.
        TBLPatient patient(&g_Database);
        patient.P_ID = "P-0070";
        EXPECT_EQ(patient.Add(), 1);
        EXPECT_NE(log.Text().find("[ DATABASE ] The database file was empty and was set aside - " + Database() +
                                  ": now " + aside[0]),
                  std::string::npos)
            << log.Text();
        const auto shown = platform::msg::TakeShownMessageBoxes();
        ASSERT_EQ(shown.size(), 1u) << Texts(shown);
        const std::string said = "The database file was empty (it held no bytes, so no patients or studies):\n" +
                                 Database() + "\n\nIt has been set aside as\n" + aside[0] +
                                 "\nand a new, empty database has been put in its place.\n\n";
        EXPECT_EQ(shown[0].text,
                  (said + (recordings ? "The recordings in this folder belong to the database before; their patients "
                                        "and studies are not listed until that database is back:\n" +
                                            (folder / "Data/Records") +
                                            "\n\nPlease ask the IT staff to restore it from a copy (a backup) while "
                                            "the central station is closed."
                                      : "If the ward's patients were in it, please ask the IT staff to restore the "
                                        "database from a copy (a backup) while the central station is closed."))
                      .c_str());
        EXPECT_EQ(shown[0].Icon(), UINT(MB_ICONWARNING));
        StopStation();
        EXPECT_EQ(PatientIdsIn(Database()), std::vector<std::string>{"P-0070"});

        // Told once: the next start has nothing to say.
        StartStation();
        EXPECT_TRUE(platform::msg::TakeShownMessageBoxes().empty());
        fs::remove(aside[0]);
    }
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

TEST_F(DatabaseFile, AFileThatIsNoSoundDatabasePutInItsPlaceIsSetAsideAndTheDatabaseKept)
{
    struct Case
    {
        const char* what;
        // The file's bytes, made from the station's empty database when it needs them.
        std::function<std::string(const std::string& emptyDatabase)> bytes;
        // The mark of the name it is set aside under, and what the user is told it is.
        std::string mark;
        std::string toldAs;
    };
    const Case cases[] = {
        {"a text file", [](const std::string&) { return std::string("Ward 3 handover notes: bed 2 to theatre.\n"); },
         "not-a-database", "not a database"},
        {"a picture", [](const std::string&) { return testkit::ReadText(BinFile("BG_Image.jpg")); }, "not-a-database",
         "not a database"},
        {"an empty file", [](const std::string&) { return std::string(); }, "empty-file", "empty"},
        {"a file of zeros", [](const std::string&) { return std::string(64 * 1024, '\0'); }, "not-a-database",
         "not a database"},
        {"a database cut off by a copy that did not finish",
         [](const std::string& empty) { return empty.substr(0, empty.size() / 2); }, "damaged-database",
         "a damaged or incomplete database"},
        {"another program's database",
         [this](const std::string&) {
             const std::string other = folder / "other.db";
             fs::remove(other);
             EXPECT_EQ(testkit::RunProgram({"sqlite3", other, "CREATE TABLE Notes (Text TEXT)"}).exitCode, 0);
             return testkit::ReadText(other);
         },
         "other-database", "a database that the central station cannot open"},
    };
    const std::string empty = testkit::ReadText(BinFile("TarvicII.mdb"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const RunLogHere log(folder / "run.log");
        Ward ward;
        ASSERT_NO_FATAL_FAILURE(StartWithTwoBedsRecording(ward));

        const std::string foreign = c.bytes(empty);
        const size_t logBefore = log.Text().size();
        PutInPlace(foreign);
        ward.Seconds(10);

        const auto shown = WaitForBoxes();
        ASSERT_EQ(shown.size(), 1u) << Texts(shown) << log.Text();
        const std::vector<std::string> aside = FilesNamed("TarvicII.mdb." + c.mark + "-");
        ASSERT_EQ(aside.size(), 1u) << "the file is set aside under a name that says what it is";
        EXPECT_EQ(testkit::ReadText(aside[0]), foreign);
        EXPECT_EQ(shown[0].text,
                  ("The database " + Database() +
                   " was replaced by another file while the central station was running, but that file is " +
                   c.toldAs +
                   ".\n\nThe station has kept its database: it has set the file aside as\n" + aside[0] +
                   "\nand put a copy of its database back in its place, with everything written until then. Study "
                   "records are stored there from now on.")
                      .c_str());
        EXPECT_EQ(shown[0].Icon(), UINT(MB_ICONWARNING));
        const auto lines = LinesFrom(log.Text(), logBefore, "[ DATABASE ]");
        ASSERT_EQ(lines.size(), 1u) << log.Text();
        EXPECT_NE(lines[0].find("The database was replaced while the station ran by "), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find(" - " + Database() + " ("), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find("set aside as " + aside[0] + " and a copy of the open database put back"),
                  std::string::npos)
            << lines[0];

        // The database in its place holds every patient, study and user, and the rows go on there.
        EXPECT_EQ(Rows("SELECT P_ID, P_FIRST_NAME, P_LAST_NAME FROM TBLPatient ORDER BY P_ID"),
                  (std::vector<std::string>{"P-0050|Anna|Berg", "P-0051|Anna|Berg"}));
        EXPECT_EQ(Rows("SELECT M_ID, M_NAME FROM TBLUser"), std::vector<std::string>{"DR-1|DOCTOR ONE"});
        EXPECT_TRUE(StudyLengthsBecome({"P-0050|20", "P-0051|20"}));
        ward.Seconds(10);
        EXPECT_TRUE(StudyLengthsBecome({"P-0050|30", "P-0051|30"}));
        EXPECT_TRUE(platform::msg::TakeShownMessageBoxes().empty());
        EXPECT_EQ(LinesFrom(log.Text(), logBefore, "[ DATABASE ]").size(), 1u) << log.Text();
    }
}

TEST_F(DatabaseFile, ASoundDatabasePutInItsPlaceIsTakenWithThePatientsOfItsRecordings)
{
    const RunLogHere log(folder / "run.log");
    Ward ward;
    ASSERT_NO_FATAL_FAILURE(StartWithTwoBedsRecording(ward));

    // A backup of the ward's database from before, restored while the station runs.
    const std::string backup = folder / "backup.mdb";
    fs::copy_file(BinFile("TarvicII.mdb"), backup);
    {
        KTAdo db;
        ASSERT_EQ(db.ConnectDB(backup.c_str(), tarvic::kDatabasePassword), 1);
        TBLPatient patient(&db);
        patient.P_ID = "P-0007";
        patient.P_FIRST_NAME = "Eva";
        patient.P_LAST_NAME = "Lund";
        ASSERT_EQ(patient.Add(), 1);
        TBLStudy study(&db);
        study.S_ID = "P-0007";
        study.SetStartTime(COleDateTime(2026, 11, 2, 9, 0, 0), 1);
        study.S_LENGTH = 1200;
        ASSERT_EQ(study.Add(), 1);
    }
    PutInPlace(testkit::ReadText(backup));
    ward.Seconds(10);

    const auto shown = WaitForBoxes();
    ASSERT_EQ(shown.size(), 1u) << Texts(shown) << log.Text();
    const std::vector<std::string> copies = FilesNamed("TarvicII.mdb.replaced-");
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(shown[0].text, TakenTold(copies[0]).c_str());
    EXPECT_NE(log.Text().find("[ DATABASE ] The admitted patients were added to the new database - " + Database() +
                              ": P-0050, P-0051"),
              std::string::npos)
        << log.Text();

    // The recordings' rows go on in the new file, each with its patient, beside what it held.
    EXPECT_TRUE(StudyLengthsBecome({"P-0007|1200", "P-0050|20", "P-0051|20"}));
    ward.Seconds(10);
    EXPECT_TRUE(StudyLengthsBecome({"P-0007|1200", "P-0050|30", "P-0051|30"}));
    EXPECT_EQ(Rows("SELECT S_ID FROM TBLStudy WHERE S_ID NOT IN (SELECT P_ID FROM TBLPatient)"),
              std::vector<std::string>{})
        << "every study row has its patient";
    EXPECT_EQ(Rows("SELECT P_ID, P_FIRST_NAME, P_LAST_NAME FROM TBLPatient ORDER BY P_ID"),
              (std::vector<std::string>{"P-0007|Eva|Lund", "P-0050|Anna|Berg", "P-0051|Anna|Berg"}));
    EXPECT_TRUE(platform::msg::TakeShownMessageBoxes().empty());
}

TEST_F(DatabaseFile, DamageDoneUnderTheRunningStationIsFoundByItsNextWriteAndToldOnce)
{
    struct Case
    {
        const char* what;
        // The pages overwritten: by the name of what they hold, or the file's first page.
        std::vector<std::string> names;
        const char* engineSays;
        // Whether the station puts its database back whole: a file whose first page no longer
        // begins as its database holds another file's bytes to the station, which set that file
        // aside and put back what it keeps of its database and what its log holds.
        bool putBack;
    };
    const Case cases[] = {
        {"the study records and their index", {"TBLStudy", "sqlite_autoindex_TBLStudy_1"},
         "database disk image is malformed", false},
        {"the file's first page", {}, "file is not a database", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const RunLogHere log(folder / "run.log");
        Ward ward;
        // After every commit the engine folds its log into the file, as it does every thousand
        // pages: what the rows' writes read lies in the file, not only in the log.
        ASSERT_NO_FATAL_FAILURE(StartWithTwoBedsRecording(
            ward, [] { ASSERT_EQ(g_Database.ExecuteSQL("PRAGMA wal_autocheckpoint=1"), 1); }));

        // A stray program (or a failing disk) overwrites pages of the open file.
        const long pageSize = std::stol(Rows("PRAGMA page_size").at(0));
        std::vector<long> pages;
        for (const std::string& name : c.names)
            pages.push_back(std::stol(Rows("SELECT rootpage FROM sqlite_master WHERE name='" + name + "'").at(0)));
        if (pages.empty())
            pages.push_back(1);
        {
            std::fstream file(Database(), std::ios::in | std::ios::out | std::ios::binary);
            const std::string junk(std::size_t(pageSize), '\xA5');
            for (long page : pages) {
                file.seekp((page - 1) * pageSize);
                file.write(junk.data(), std::streamsize(junk.size()));
            }
        }
        const size_t logBefore = log.Text().size();
        ward.Seconds(10);

        const auto shown = WaitForBoxes();
        ASSERT_EQ(shown.size(), 1u) << Texts(shown) << log.Text();
        if (c.putBack) {
            const std::vector<std::string> aside = FilesNamed("TarvicII.mdb.not-a-database-");
            ASSERT_EQ(aside.size(), 1u) << log.Text();
            EXPECT_EQ(shown[0].text,
                      ("The database " + Database() +
                       " was replaced by another file while the central station was running, but that file is not "
                       "a database.\n\nThe station has kept its database: it has set the file aside as\n" +
                       aside[0] +
                       "\nand put a copy of its database back in its place, with everything written until then. "
                       "Study records are stored there from now on.")
                          .c_str());
            EXPECT_EQ(shown[0].Icon(), UINT(MB_ICONWARNING));
            EXPECT_EQ(LinesFrom(log.Text(), logBefore, "[ DATABASE ] The database was replaced while the station ran "
                                                       "by a file that is not a database")
                          .size(),
                      1u)
                << log.Text();
            // Everything written until then is there, and the rows go on in it.
            EXPECT_EQ(Rows("PRAGMA integrity_check"), std::vector<std::string>{"ok"});
            EXPECT_EQ(Rows("SELECT M_ID FROM TBLUser"), std::vector<std::string>{"DR-1"});
            EXPECT_TRUE(StudyLengthsBecome({"P-0050|20", "P-0051|20"}));
        } else {
            EXPECT_EQ(shown[0].text, DamagedText().c_str());
            EXPECT_EQ(shown[0].Icon(), UINT(MB_ICONERROR));
            const auto lines = LinesFrom(log.Text(), logBefore, "[ DATABASE ] The database is damaged - ");
            ASSERT_EQ(lines.size(), 1u) << log.Text();
            EXPECT_NE(lines[0].find("[ DATABASE ] The database is damaged - " + Database() + ": "), std::string::npos)
                << lines[0];
            EXPECT_NE(lines[0].find(c.engineSays), std::string::npos) << lines[0];
        }

        // Told once; the recordings go on to their files.
        ward.Seconds(10);
        testkit::Pump();
        EXPECT_TRUE(platform::msg::TakeShownMessageBoxes().empty());
        EXPECT_EQ(LinesFrom(log.Text(), logBefore, "[ DATABASE ] The database is damaged - ").size(), c.putBack ? 0u : 1u);
        for (NyraClientInfo* bed : {ward.firstBed, ward.secondBed}) {
            EXPECT_TRUE(bed->IsRecording());
            const std::string committed = nyraclient::record::CommittedPathOf(bed->GetRecordPath()).GetString();
            EXPECT_TRUE(PumpUntil([&] { return nrdata::record::RecordCountOf(fs::file_size(committed)) == 30u; },
                                  std::chrono::seconds(60)));
        }
        if (c.putBack) {
            EXPECT_TRUE(StudyLengthsBecome({"P-0050|30", "P-0051|30"}));
        }
    }
}

TEST_F(DatabaseFile, OnADiskRemountedReadOnlyTheStationNamesTheFolder)
{
    struct Case
    {
        const char* what;
        // Whether the station that used the database before was killed, leaving its log and its
        // shared-memory file beside it.
        bool killed;
    };
    for (const Case c : {Case{"the station before ended in order", false}, Case{"the station before was killed", true}}) {
        SCOPED_TRACE(c.what);
        StopStation();
        fs::remove_all(folder / "Data");
        folder.MakeDir("Data");
        testkit::SmallFileSystem disk(folder / "Data", 16 << 20);
        if (!disk.Mounted())
            GTEST_SKIP() << disk.Why();
        fs::copy_file(BinFile("TarvicII.mdb"), Database());
        {
            KTAdo before;
            ASSERT_EQ(before.ConnectDB(Database().c_str(), tarvic::kDatabasePassword), 1);
            ASSERT_EQ(before.ExecuteSQL("PRAGMA wal_autocheckpoint=0"), 1);
            TBLPatient patient(&before);
            patient.P_ID = "P-0060";
            ASSERT_EQ(patient.Add(), 1);
            if (c.killed) {
                // What a kill leaves: the files as they are while the station has them open.
                for (const char* suffix : {"", "-wal", "-shm"})
                    fs::copy_file(Database() + suffix, folder / (std::string("killed") + suffix),
                                  fs::copy_options::overwrite_existing);
            }
        }
        if (c.killed)
            for (const char* suffix : {"", "-wal", "-shm"})
                fs::copy_file(folder / (std::string("killed") + suffix), Database() + suffix,
                              fs::copy_options::overwrite_existing);
        ASSERT_TRUE(disk.RemountReadOnly()) << disk.Why();
        const RunLogHere log(folder / "run.log");

        StartStation();

        const auto shown = platform::msg::TakeShownMessageBoxes();
        ASSERT_EQ(shown.size(), 1u) << Texts(shown) << log.Text();
        EXPECT_EQ(shown[0].text, ("The database cannot be written. Its folder is read-only, so the database cannot "
                                  "keep its working files there:\n" +
                                  (folder / "Data") + "\n\nPlease ask the IT staff to make the folder writable.")
                                     .c_str());
        EXPECT_EQ(shown[0].Icon(), UINT(MB_ICONERROR));
        // The file itself can be read.
        EXPECT_EQ(testkit::ReadText(Database()).substr(0, 15), "SQLite format 3");
        StopStation();
    }
}

// Another station's sound database put in the running station's place, moved over it (mv, a
// new file at the path) or copied over it (cp, the station's own file with another's bytes): the
// station takes it only once everything its own database held is saved beside it, says so once,
// naming the copy in its box and its run log, never puts its log into the new file nor leaves it
// beside it, and keeps the new file its owner's alone. So while beds record, while none does (the
// watch finds it) and when the station ends right after (then the run log alone tells).
TEST_F(DatabaseFile, AnotherStationsDatabasePutInItsPlaceIsTakenOnceWhatTheStationHeldIsSavedBesideIt)
{
    enum class When
    {
        BedsRecord,
        NoBedRecords,
        StationEnds,
    };
    struct Case
    {
        const char* what;
        const char* how;
        When when;
    };
    const Case cases[] = {
        {"moved over it while beds record", "mv", When::BedsRecord},
        {"copied over it while beds record", "cp", When::BedsRecord},
        {"moved over it while no bed records", "mv", When::NoBedRecords},
        {"copied over it while no bed records", "cp", When::NoBedRecords},
        {"moved over it as the station ends", "mv", When::StationEnds},
        {"copied over it as the station ends", "cp", When::StationEnds},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const RunLogHere log(folder / "run.log");
        Ward ward;
        ASSERT_NO_FATAL_FAILURE(StartWithTwoBedsRecording(ward));
        if (c.when != When::BedsRecord) {
            for (NyraClientInfo* bed : {ward.firstBed, ward.secondBed})
                bed->SendMsgToParent(CLIENT_NOTIFY_COMMAND, NYRACMD_RECORD_STOP);
            ASSERT_TRUE(PumpUntil([&] { return !ward.firstBed->IsRecording() && !ward.secondBed->IsRecording(); }));
            ASSERT_TRUE(StudyLengthsBecome({"P-0050|10", "P-0051|10"}));
        }
        const std::string other = AnotherStationsDatabase();
        const size_t logBefore = log.Text().size();

        ASSERT_EQ(testkit::RunProgram({c.how, other, Database()}).exitCode, 0);
        std::vector<platform::msg::MessageBoxRequest> shown;
        if (c.when == When::BedsRecord)
            ward.Seconds(10);
        if (c.when != When::StationEnds)
            shown = WaitForBoxes();
        else
            StopStation();

        const std::vector<std::string> copies = FilesNamed("TarvicII.mdb.replaced-");
        ASSERT_EQ(copies.size(), 1u) << "what the station held is saved beside the database\n" << log.Text();
        const std::string copy = copies[0];
        const auto lines = LinesFrom(log.Text(), logBefore, "[ DATABASE ] What the database held was written out");
        ASSERT_EQ(lines.size(), 1u) << log.Text();
        EXPECT_NE(lines[0].find(" - " + Database() + ": " + copy), std::string::npos) << lines[0];
        if (c.when != When::StationEnds) {
            ASSERT_EQ(shown.size(), 1u) << Texts(shown) << log.Text();
            EXPECT_EQ(shown[0].text,
                      ("The database " + Database() +
                       " was replaced by another file while the central station was running. Study records are "
                       "stored in the new file from now on. The patients admitted to the beds have been added to "
                       "it.\n\nEverything the station's database held until then (patients, study records and "
                       "users) has been saved beside it as:\n" +
                       copy)
                          .c_str());
            EXPECT_EQ(shown[0].Icon(), UINT(MB_ICONWARNING));
            if (c.when == When::BedsRecord) {
                // The recordings' rows go on in the new file.
                EXPECT_TRUE(StudyLengthsBecome({"P-0050|20", "P-0051|20", "Q-0001|600"}));
                ward.Seconds(10);
                EXPECT_TRUE(StudyLengthsBecome({"P-0050|30", "P-0051|30", "Q-0001|600"}));
            }
            testkit::Pump();
            EXPECT_TRUE(platform::msg::TakeShownMessageBoxes().empty());
            StopStation();
        }

        // The files as they lie once the station has ended: the copy holds what the station held,
        // the database what it came with and what the station added since; nothing else of the
        // station's stays beside it.
        EXPECT_EQ(FilesNamed("TarvicII.mdb"), (std::vector<std::string>{Database(), copy}))
            << testing::PrintToString(FilesNamed("TarvicII.mdb"));
        EXPECT_EQ(RowsAsItLies(copy, "PRAGMA integrity_check"), std::vector<std::string>{"ok"});
        EXPECT_EQ(RowsAsItLies(copy, "SELECT P_ID, P_FIRST_NAME, P_LAST_NAME FROM TBLPatient ORDER BY P_ID"),
                  (std::vector<std::string>{"P-0050|Anna|Berg", "P-0051|Anna|Berg"}));
        EXPECT_EQ(RowsAsItLies(copy, "SELECT M_ID, M_NAME FROM TBLUser"), std::vector<std::string>{"DR-1|DOCTOR ONE"});
        EXPECT_EQ(RowsAsItLies(copy, "SELECT S_ID, S_LENGTH FROM TBLStudy ORDER BY S_ID"),
                  (std::vector<std::string>{"P-0050|10", "P-0051|10"}));
        EXPECT_EQ(RowsAsItLies(Database(), "PRAGMA integrity_check"), std::vector<std::string>{"ok"});
        const std::vector<std::string> patients =
            c.when == When::StationEnds
                ? std::vector<std::string>{"Q-0001|Eva|Lund"}
                : std::vector<std::string>{"P-0050|Anna|Berg", "P-0051|Anna|Berg", "Q-0001|Eva|Lund"};
        EXPECT_EQ(RowsAsItLies(Database(), "SELECT P_ID, P_FIRST_NAME, P_LAST_NAME FROM TBLPatient ORDER BY P_ID"),
                  patients);
        const std::vector<std::string> studies =
            c.when == When::BedsRecord ? std::vector<std::string>{"P-0050|30", "P-0051|30", "Q-0001|600"}
                                       : std::vector<std::string>{"Q-0001|600"};
        EXPECT_EQ(RowsAsItLies(Database(), "SELECT S_ID, S_LENGTH FROM TBLStudy ORDER BY S_ID"), studies);
        EXPECT_EQ(ModeOf(Database()), 0600u);
        EXPECT_EQ(ModeOf(copy), 0600u);
        fs::remove(copy);
    }
}

// A database restored from a copy that anyone may read (cp -p keeps its mode) is its owner's
// alone once the station has taken it, and so are the log and shared-memory file beside it.
TEST_F(DatabaseFile, ADatabaseFileTheStationTakesIsItsOwnersAlone)
{
    PrepareDatabase(1);
    fs::permissions(Database(), fs::perms(0644));
    StartStation({.emptyDatabase = false});
    for (const char* suffix : {"", "-wal", "-shm"}) {
        SCOPED_TRACE(suffix);
        ASSERT_TRUE(fs::exists(Database() + suffix));
        EXPECT_EQ(ModeOf(Database() + suffix), 0600u);
    }
}

// Damage in pages that no write reads (the users' table and index of an idle station) is found
// by the quick check that runs every few minutes off the screen's thread, and told once, as damage
// a write meets is told.
TEST_F(DatabaseFile, DamageInPagesNoWriteReadsIsFoundByTheScheduledCheckAndToldOnce)
{
    PrepareDatabase(3);
    const RunLogHere log(folder / "run.log");
    platform::ScopedTestClock clock(platform::MonotonicMs());
    StartStation({.emptyDatabase = false});
    // The check at the start finds nothing.
    testkit::AdvancePumped(clock, 10000);
    EXPECT_TRUE(platform::msg::TakeShownMessageBoxes().empty());
    const size_t logBefore = log.Text().size();

    DamagePagesOf(Database(), {"TBLUser", "sqlite_autoindex_TBLUser_1"});
    std::vector<platform::msg::MessageBoxRequest> shown;
    const bool told = PumpUntil(
        [&] {
            testkit::AdvancePumped(clock, 2000);
            for (auto& box : platform::msg::TakeShownMessageBoxes())
                shown.push_back(box);
            return !shown.empty();
        },
        std::chrono::seconds(120));
    ASSERT_TRUE(told) << "the damage was not told within 10 minutes of the station's clock\n" << log.Text();
    ASSERT_EQ(shown.size(), 1u) << Texts(shown);
    EXPECT_EQ(shown[0].text, DamagedText().c_str());
    EXPECT_EQ(shown[0].Icon(), UINT(MB_ICONERROR));
    auto lines = LinesFrom(log.Text(), logBefore, "[ DATABASE ] The database is damaged - ");
    ASSERT_EQ(lines.size(), 1u) << log.Text();
    EXPECT_NE(lines[0].find("[ DATABASE ] The database is damaged - " + Database() + ": "), std::string::npos)
        << lines[0];

    // Told once: the checks after it say nothing more.
    testkit::AdvancePumped(clock, 2 * tarvic::kScheduledCheckPeriodMs, 2000);
    EXPECT_TRUE(platform::msg::TakeShownMessageBoxes().empty());
    EXPECT_EQ(LinesFrom(log.Text(), logBefore, "[ DATABASE ] The database is damaged - ").size(), 1u) << log.Text();
}

} // namespace

namespace {

// What a kill leaves of the database at `database` right now: its file, log and shared-memory file
// copied as they lie into `into`; the copy of the database there, opened once by the layer (as the
// next start opens it) so that what its log holds is in its file.
std::string AsAKillLeavesIt(const std::string& database, const std::string& into)
{
    fs::create_directories(into);
    const std::string copy = into + "/TarvicII.mdb";
    for (const char* suffix : {"", "-wal", "-shm"})
        if (fs::exists(database + suffix))
            fs::copy_file(database + suffix, copy + suffix, fs::copy_options::overwrite_existing);
    KTAdo next;
    EXPECT_EQ(next.ConnectDB(copy.c_str(), tarvic::kDatabasePassword), 1) << next.GetLastErrorString().GetString();
    return copy;
}

} // namespace

// Another station's database moved in while the data folder cannot be written: the station cannot
// save what it holds beside it, so it does not take the new file yet, says so once (promising only
// what it does) and tries again at every look of its watch, quietly; once the folder can be
// written the new file is taken and the user told, and a kill right after leaves everything the
// station held in some file. The run log never says the new file is used before it is.
TEST_F(DatabaseFile, AWriteOutTheFolderRefusedIsTriedAgainAtEveryLookUntilItIsDone)
{
    const RunLogHere log(folder / "run.log");
    Ward ward;
    ASSERT_NO_FATAL_FAILURE(StartWithTwoBedsRecording(ward));
    platform::ScopedTestClock clock(platform::MonotonicMs());
    const std::string other = AnotherStationsDatabase();
    ASSERT_EQ(testkit::RunProgram({"mv", other, Database()}).exitCode, 0);
    auto readOnly = std::make_unique<testkit::ReadOnlyMount>(folder / "Data");
    if (!readOnly->Mounted())
        GTEST_SKIP() << readOnly->Why();

    testkit::AdvancePumped(clock, tarvic::kPlaceWatchMs);
    auto shown = platform::msg::TakeShownMessageBoxes();
    ASSERT_EQ(shown.size(), 1u) << Texts(shown) << log.Text();
    EXPECT_EQ(shown[0].text, ("The database " + Database() +
                              " was replaced by another file while the central station was running, but the station "
                              "could not save what its own database holds yet (the run log tells why). So it has not "
                              "taken the new file: study records go on into its own database, which the station alone "
                              "can still reach, and it tries again every few seconds to save it beside the new file. "
                              "Please keep the central station running, and ask the IT staff to make the data folder "
                              "writable.")
                                 .c_str());
    // Looked at again and again, told once.
    testkit::AdvancePumped(clock, 5 * tarvic::kPlaceWatchMs, tarvic::kPlaceWatchMs);
    EXPECT_TRUE(platform::msg::TakeShownMessageBoxes().empty());
    EXPECT_EQ(FilesNamed("TarvicII.mdb.replaced-").size(), 0u);
    EXPECT_EQ(LinesFrom(log.Text(), 0, "could not be written out").size(), 1u) << log.Text();
    EXPECT_EQ(LinesFrom(log.Text(), 0, "The new file is used now").size(), 0u) << log.Text();

    readOnly.reset();
    testkit::AdvancePumped(clock, tarvic::kPlaceWatchMs);
    shown = platform::msg::TakeShownMessageBoxes();
    const std::vector<std::string> copies = FilesNamed("TarvicII.mdb.replaced-");
    ASSERT_EQ(copies.size(), 1u) << log.Text();
    ASSERT_EQ(shown.size(), 1u) << Texts(shown) << log.Text();
    EXPECT_EQ(shown[0].text, TakenTold(copies[0]).c_str());
    EXPECT_EQ(LinesFrom(log.Text(), 0, "[ DATABASE ] The new file is used now - " + Database()).size(), 1u)
        << log.Text();

    // Killed right after: the files as they lie hold everything.
    EXPECT_EQ(RowsAsItLies(copies[0], "SELECT P_ID FROM TBLPatient ORDER BY P_ID"),
              (std::vector<std::string>{"P-0050", "P-0051"}));
    EXPECT_EQ(RowsAsItLies(copies[0], "SELECT S_ID, S_LENGTH FROM TBLStudy ORDER BY S_ID"),
              (std::vector<std::string>{"P-0050|10", "P-0051|10"}));
    const std::string killed = AsAKillLeavesIt(Database(), folder / "Killed");
    EXPECT_EQ(RowsAsItLies(killed, "SELECT P_ID FROM TBLPatient ORDER BY P_ID"),
              (std::vector<std::string>{"P-0050", "P-0051", "Q-0001"}));
    StopStation();
    fs::remove(copies[0]);
}

// The write-ahead log or the shared-memory file beside the running station's database deleted (a
// clean-up job): noticed by the watch within seconds, told once, what the log held put into the
// database file and the database opened again, so that a patient saved before or after is in the
// file a kill leaves, and another program's write meanwhile is kept.
TEST_F(DatabaseFile, ALogOrSharedMemoryFileRemovedUnderTheStationIsNoticedAndNothingSavedIsLost)
{
    for (const char* removed : {"-wal", "-shm"}) {
        SCOPED_TRACE(removed);
        const RunLogHere log(folder / "run.log");
        Ward ward;
        ASSERT_NO_FATAL_FAILURE(StartWithTwoBedsRecording(ward));
        TBLPatient before(&g_Database);
        before.P_ID = "P-0090";
        ASSERT_EQ(before.Add(), 1);
        fs::remove(Database() + removed);

        const auto shown = WaitForBoxes();
        ASSERT_EQ(shown.size(), 1u) << Texts(shown) << log.Text();
        EXPECT_EQ(shown[0].text, ("A working file of the database was deleted or replaced while the central station "
                                  "was running:\n" +
                                  Database() + removed +
                                  "\n\nThe station has put everything the database held into the database file itself "
                                  "and opened it again, so nothing that was saved is lost:\n" +
                                  Database() +
                                  "\n\nPlease ask the IT staff to keep programs that clean up or move files away from "
                                  "the data folder.")
                                     .c_str());
        EXPECT_EQ(shown[0].Icon(), UINT(MB_ICONWARNING));
        // Another program writes meanwhile (the review station saving a comment), and the station
        // goes on.
        ASSERT_EQ(testkit::RunProgram({"sqlite3", Database(),
                                       "UPDATE TBLStudy SET S_COMMENT='seen' WHERE S_ID='P-0050'"})
                      .exitCode,
                  0);
        TBLPatient after(&g_Database);
        after.P_ID = "P-0091";
        ASSERT_EQ(after.Add(), 1);
        ward.Seconds(10);
        ASSERT_TRUE(StudyLengthsBecome({"P-0050|20", "P-0051|20"}));

        const std::string killed = AsAKillLeavesIt(Database(), folder / "Killed");
        EXPECT_EQ(RowsAsItLies(killed, "SELECT P_ID FROM TBLPatient ORDER BY P_ID"),
                  (std::vector<std::string>{"P-0050", "P-0051", "P-0090", "P-0091"}));
        EXPECT_EQ(RowsAsItLies(killed, "SELECT S_ID, S_LENGTH, S_COMMENT FROM TBLStudy ORDER BY S_ID"),
                  (std::vector<std::string>{"P-0050|20|seen", "P-0051|20|"}));
        EXPECT_TRUE(platform::msg::TakeShownMessageBoxes().empty());
        StopStation();
        EXPECT_EQ(RowsAsItLies(Database(), "SELECT P_ID FROM TBLPatient ORDER BY P_ID"),
                  (std::vector<std::string>{"P-0050", "P-0051", "P-0090", "P-0091"}));
        fs::remove_all(folder / "Killed");
    }
}

// A database larger than the station keeps an image of: the start says that a file copied over it
// could not be undone. When one is copied over it all the same, the station says truly what was
// lost, promises nothing, and goes on with the new file (or, when that is no database, with the
// empty database put in its place), the admitted patients' recordings' rows with it.
TEST_F(DatabaseFile, ADatabaseTooLargeToKeepIsToldAtStartAndWhatACopyOverItTookIsToldTruly)
{
    struct Case
    {
        const char* what;
        bool otherIsDatabase;
    };
    for (const Case c : {Case{"another station's database copied over it", true},
                         Case{"a file that is no database copied over it", false}}) {
        SCOPED_TRACE(c.what);
        StopStation();
        ASSERT_NO_FATAL_FAILURE(PrepareDatabase(1));
        {
            KTAdo db;
            ASSERT_EQ(db.ConnectDB(Database().c_str(), tarvic::kDatabasePassword), 1);
            ASSERT_EQ(db.ExecuteSQL("CREATE TABLE Archive (Data BLOB)"), 1);
            ASSERT_EQ(db.ExecuteSQL("INSERT INTO Archive VALUES (zeroblob(540 * 1024 * 1024))"), 1);
        }
        const long long megabytes = (static_cast<long long>(fs::file_size(Database())) + (1 << 20) - 1) >> 20;
        const RunLogHere log(folder / "run.log");
        StartStation();
        auto shown = platform::msg::TakeShownMessageBoxes();
        ASSERT_EQ(shown.size(), 1u) << Texts(shown) << log.Text();
        EXPECT_EQ(shown[0].text, ("The database is larger (" + std::to_string(megabytes) +
                                  " MB) than the central station keeps a copy of while it runs (512 MB):\n" +
                                  Database() +
                                  "\n\nShould another file be copied over it while the station runs, what it holds "
                                  "could not be saved. Please ask the IT staff to take copies (backups) of the "
                                  "database regularly, while both stations are closed.")
                                     .c_str());
        SetFreeMegabytes(5000);
        Ward ward;
        ward.firstBed = RecordingBed("127.0.0.2", "P-0050", &ward.first);
        ward.secondBed = RecordingBed("127.0.0.3", "P-0051", &ward.second);
        ASSERT_TRUE(ward.firstBed != nullptr && ward.secondBed != nullptr);
        ward.Seconds(10);
        ASSERT_TRUE(StudyLengthsBecome({"P-0050|10", "P-0051|10"}));

        std::string other = folder / "other.txt";
        if (c.otherIsDatabase)
            other = AnotherStationsDatabase();
        else
            folder.Write("other.txt", "the ward's notes, not a database");
        ASSERT_EQ(testkit::RunProgram({"cp", other, Database()}).exitCode, 0);
        shown = WaitForBoxes();
        ASSERT_EQ(shown.size(), 1u) << Texts(shown) << log.Text();
        const std::string lost = "Another file was copied over the database " + Database() +
                                 " while the central station was running. The station keeps a copy of its database "
                                 "only up to 512 MB, and this one was larger, so everything it held (patients, study "
                                 "records and users) is lost unless the IT staff restores it from a copy (a backup).";
        const std::vector<std::string> aside = FilesNamed("TarvicII.mdb.not-a-database-");
        if (c.otherIsDatabase) {
            EXPECT_EQ(shown[0].text, (lost + "\n\nStudy records are stored in the new file from now on. The patients "
                                             "admitted to the beds have been added to it.")
                                         .c_str());
        } else {
            ASSERT_EQ(aside.size(), 1u) << log.Text();
            EXPECT_EQ(shown[0].text, (lost + "\n\nThe file copied over it is not a database. It has been set aside "
                                             "as\n" +
                                      aside[0] +
                                      "\nand an empty database put in its place: study records are stored there from "
                                      "now on. The patients admitted to the beds have been added to it.")
                                         .c_str());
        }
        // The recordings' rows go on in the file in place, each with its patient.
        ward.Seconds(10);
        ASSERT_TRUE(StudyLengthsBecome(c.otherIsDatabase
                                           ? std::vector<std::string>{"P-0050|20", "P-0051|20", "Q-0001|600"}
                                           : std::vector<std::string>{"P-0050|20", "P-0051|20"}));
        EXPECT_TRUE(platform::msg::TakeShownMessageBoxes().empty());
        StopStation();
        EXPECT_EQ(RowsAsItLies(Database(), "SELECT P_ID FROM TBLPatient ORDER BY P_ID"),
                  c.otherIsDatabase ? (std::vector<std::string>{"P-0050", "P-0051", "Q-0001"})
                                    : (std::vector<std::string>{"P-0050", "P-0051"}));
        for (const std::string& file : aside)
            fs::remove(file);
    }
}
