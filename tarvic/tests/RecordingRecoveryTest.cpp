// The station's start-up completes the recordings a killed station left: each committed copy is
// brought up to date from its working file, each study row completed (or added, for a recording
// killed before its first commit), each working file removed once its row is stored; a working
// file that cannot be read stays and is named, one that another station still writes is left
// alone; one box tells the user, and says that each recording's patient is no longer admitted to
// her bed, which records no more, or, where the recording names her bed and her, offers her back
// to it. Rows the database refuses at start-up are stored later, under the recording's own
// patient and study when another program kept the database from telling them at start-up. What
// an orderly end left for want of the database is told as that, not as the leftovers of a crash.
#include "testkit/OtherProgramsLock.h"
#include "support/RecordingFaults.h"
#include "support/StationFixture.h"

#include "tarvic/app/StationGlobals.h"
#include "tarvic/record/StudyRowWriter.h"

#include "nrdata/table/RecordFileStem.h"
#include "nyraclient/record/CRecordFile.h"
#include "nyraclient/trend/CTrendStore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

using namespace stationtest;

namespace {

using testkit::OtherProgramsLock;
namespace fs = std::filesystem;
using nrdata::record::kRecordSize;

class StartUpRecovery : public StationTest
{
protected:
    // The data folder with its database, before the station starts; `db` is connected to it.
    void SetUp() override
    {
        folder.MakeDir("Data/Records");
        fs::copy_file(BinFile("TarvicII.mdb"), folder / "Data/TarvicII.mdb");
        ASSERT_EQ(db.ConnectDB(folder.Path("Data/TarvicII.mdb"), tarvic::kDatabasePassword), 1);
    }
    void TearDown() override
    {
        db.Disconnect();
        StationTest::TearDown();
    }

    std::string RecordFile(const char* patientId, const char* studyId, const char* extension) const
    {
        return folder / ("Data/Records/" + std::string(MakeRecordFileStem(patientId, studyId)) + extension);
    }

    // The row of a recording started at `start`, as its last commit left it.
    void AddStudy(const char* patientId, const COleDateTime& start, LONG length, LONG loss)
    {
        TBLStudy study(&db);
        study.S_ID = patientId;
        study.SetStartTime(start, 1);
        study.S_EDIT_DATE = start;
        study.S_LENGTH = length;
        study.S_LOSS = loss;
        study.S_DOCTOR_ID = "DR-1";
        ASSERT_EQ(study.Add(), 1);
    }

    static LONG RecordsIn(const std::string& path)
    {
        return LONG(nrdata::record::RecordCountOf(fs::file_size(path)));
    }

    KTAdo db;
};

TEST_F(StartUpRecovery, EveryInterruptedRecordingIsCompletedAndOneBoxNamesThem)
{
    const RunLogHere log(folder / "run.log");
    // Killed 30 seconds in, ten after its last commit; one second of it a gap the store filled.
    // Its head names no monitor number.
    RecordingBytes first(COleDateTime(2026, 12, 10, 9, 0, 0), 30, nullptr, 0);
    const PKParam_v110 blank = CTrendStore::MakeBlankEntry(first.records[24].back());
    std::copy(blank.GetPacket() + 5, blank.GetPacket() + kRecordSize - 1, first.records[24].begin() + 5);
    AddStudy("P-0020", COleDateTime(2026, 12, 10, 9, 0, 0), 20, 1);
    WriteBytes(RecordFile("P-0020", "20261210090000", ".TMP"), first.File(30));
    WriteBytes(RecordFile("P-0020", "20261210090000", ".FMF"), first.File(20));
    // Killed five seconds in, before its first commit, at bed 3: no row, no committed copy; its
    // patient's id cannot stand in a file name as it is.
    TBLPatient patient(&db);
    patient.P_ID = "A/B:7";
    patient.P_FIRST_NAME = "Eva";
    patient.P_LAST_NAME = "Lind";
    ASSERT_EQ(patient.Add(), 1);
    const RecordingBytes second(COleDateTime(2026, 12, 10, 9, 30, 0), 5, nullptr, 3);
    WriteBytes(RecordFile("A/B:7", "20261210093000", ".TMP"), second.File(5));
    // A working file that holds no recording, and one another station is writing.
    folder.Write("Data/Records/P-0021_20261210100000.TMP", std::string(5000, 'x'));
    nyraclient::record::CRecordFile running;
    ASSERT_TRUE(running.Create(RecordFile("P-0022", "20261210110000", ".TMP").c_str(), {}, {}));

    StartStation({.emptyDatabase = false});

    const auto shown = platform::msg::TakeShownMessageBoxes();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text,
              "The central station did not end in order last time. The recordings it was writing then "
              "have been completed:\n"
              "- Eva Lind (A/B:7): recording started 2026-12-10 09:30:00, 0:00:05 long\n"
              "- P-0020: recording started 2026-12-10 09:00:00, 0:00:30 long\n\n"
              "P-0020 is no longer admitted, and her bed is not being recorded until she is admitted again.\n\n"
              "These working files could not be completed and were left in the Records folder (the "
              "run log tells why):\n"
              "- P-0021_20261210100000.TMP\n\n"
              "These patients were admitted then:\n"
              "- Eva Lind (A/B:7) at bed 3, being recorded\n\n"
              "Admit them to these beds again? Each is admitted as soon as the monitor of her bed is connected "
              "and names her, and a bed that was being recorded is recorded again.");
    EXPECT_EQ(shown[0].Buttons(), UINT(MB_YESNO));
    EXPECT_EQ(shown[0].caption, "Tarvic II");
    EXPECT_EQ(shown[0].Icon(), UINT(MB_ICONWARNING));

    EXPECT_EQ(ReadBytes(RecordFile("P-0020", "20261210090000", ".FMF")), first.File(30));
    EXPECT_FALSE(fs::exists(RecordFile("P-0020", "20261210090000", ".TMP")));
    TBLStudy row;
    ASSERT_TRUE(ReadStudy("P-0020", "20261210090000", row));
    EXPECT_EQ(row.S_LENGTH, 30);
    EXPECT_EQ(row.S_LOSS, 2);
    EXPECT_EQ(row.S_DOCTOR_ID, "DR-1");

    EXPECT_EQ(ReadBytes(RecordFile("A/B:7", "20261210093000", ".FMF")), second.File(5));
    EXPECT_FALSE(fs::exists(RecordFile("A/B:7", "20261210093000", ".TMP")));
    ASSERT_TRUE(ReadStudy("A/B:7", "20261210093000", row));
    EXPECT_EQ(row.S_LENGTH, 5);
    EXPECT_EQ(row.S_START_TIME, COleDateTime(2026, 12, 10, 9, 30, 0));

    EXPECT_EQ(folder.Read("Data/Records/P-0021_20261210100000.TMP"), std::string(5000, 'x'));
    EXPECT_TRUE(fs::exists(RecordFile("P-0022", "20261210110000", ".TMP")));
    EXPECT_FALSE(fs::exists(RecordFile("P-0022", "20261210110000", ".FMF")));

    const std::string text = log.Text();
    EXPECT_EQ(Count(text, "[ RECORD ] Interrupted recording completed - "), 2) << text;
    EXPECT_NE(text.find("P-0020_20261210090000.TMP: 30 records, 10 of them added now"), std::string::npos)
        << text;
    EXPECT_EQ(Count(text, "[ RECORD ] Interrupted recording kept - "), 1) << text;
    EXPECT_EQ(Count(text, "[ RECORD ] Recording still being written elsewhere, left alone - "), 1) << text;
}

TEST_F(StartUpRecovery, RowsTheDatabaseRefusesAtStartUpAreStoredOnceItTakesThemAgain)
{
    const RecordingBytes recording(COleDateTime(2026, 12, 10, 8, 0, 0), 12);
    AddStudy("P-0030", COleDateTime(2026, 12, 10, 8, 0, 0), 10, 0);
    WriteBytes(RecordFile("P-0030", "20261210080000", ".TMP"), recording.File(12));
    WriteBytes(RecordFile("P-0030", "20261210080000", ".FMF"), recording.File(10));
    // Another program is in the middle of a long write when the station starts.
    ASSERT_EQ(db.BeginTrans(), 1);

    StartStation({.emptyDatabase = false});

    const auto shown = platform::msg::TakeShownMessageBoxes();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(
        shown[0].text.Find("- P-0030: recording started 2026-12-10 08:00:00, 0:00:12 long\n\nP-0030 is no "
                           "longer admitted to bed 1, and the bed is not being recorded until she is admitted "
                           "again.\n\nTheir study records are stored as soon as the database can be written "
                           "again."),
        -1)
        << shown[0].text.GetString();
    EXPECT_EQ(shown[0].Icon(), UINT(MB_ICONINFORMATION));
    EXPECT_EQ(ReadBytes(RecordFile("P-0030", "20261210080000", ".FMF")), recording.File(12));
    EXPECT_TRUE(fs::exists(RecordFile("P-0030", "20261210080000", ".TMP")));

    ASSERT_EQ(db.CommitTrans(), 1);
    ASSERT_TRUE(PumpUntil([&] { return !fs::exists(RecordFile("P-0030", "20261210080000", ".TMP")); },
                          std::chrono::seconds(15)));
    TBLStudy row;
    ASSERT_TRUE(ReadStudy("P-0030", "20261210080000", row));
    EXPECT_EQ(row.S_LENGTH, 12);
    EXPECT_TRUE(platform::msg::TakeShownMessageBoxes().empty());
}

TEST_F(StartUpRecovery, WhatAnOrderlyEndLeftForWantOfTheDatabaseIsNotToldAsACrash)
{
    // The last station ended in order while another program held the database: the row of its
    // ended recording waited, and was left to this start.
    const RecordingBytes ended(COleDateTime(2026, 12, 10, 7, 0, 0), 20);
    AddStudy("P-0031", COleDateTime(2026, 12, 10, 7, 0, 0), 10, 0);
    WriteBytes(RecordFile("P-0031", "20261210070000", ".TMP"), ended.File(20));
    WriteBytes(RecordFile("P-0031", "20261210070000", ".FMF"), ended.File(20));
    {
        KTAdo last;
        ASSERT_EQ(last.ConnectDB(folder.Path("Data/TarvicII.mdb"), tarvic::kDatabasePassword), 1);
        tarvic::StudyRowWriter rows(last);
        TBLStudyRow row;
        row.S_ID = "P-0031";
        row.S_STUDY_ID = "20261210070000";
        row.S_LENGTH = 20;
        ASSERT_EQ(db.BeginTrans(), 1);
        EXPECT_FALSE(rows.Complete(row, RecordFile("P-0031", "20261210070000", ".TMP").c_str(), FALSE));
        rows.LeavePending();
        ASSERT_EQ(db.CommitTrans(), 1);
    }
    // And a killed station's recording beside it.
    const RecordingBytes killed(COleDateTime(2026, 12, 10, 7, 30, 0), 8);
    AddStudy("P-0032", COleDateTime(2026, 12, 10, 7, 30, 0), 0, 0);
    WriteBytes(RecordFile("P-0032", "20261210073000", ".TMP"), killed.File(8));
    platform::msg::TakeShownMessageBoxes();

    StartStation({.emptyDatabase = false});

    const auto shown = platform::msg::TakeShownMessageBoxes();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text,
              "The central station did not end in order last time. The recordings it was writing then "
              "have been completed:\n"
              "- P-0032: recording started 2026-12-10 07:30:00, 0:00:08 long\n\n"
              "P-0032 is no longer admitted to bed 1, and the bed is not being recorded until she is admitted "
              "again.\n\n"
              "When the central station ended last time, the database could not be written. The study "
              "records of these recordings have now been completed:\n"
              "- P-0031: recording started 2026-12-10 07:00:00, 0:00:20 long");
    TBLStudy row;
    ASSERT_TRUE(ReadStudy("P-0031", "20261210070000", row));
    EXPECT_EQ(row.S_LENGTH, 20);
    EXPECT_FALSE(fs::exists(RecordFile("P-0031", "20261210070000", ".TMP")));
    EXPECT_FALSE(fs::exists(folder / "Data/Records/LeftAtEnd.txt")) << "the note outlived its use";
}

// The station wakes to try refused rows again only while some wait: the writer asks for its
// timer when a row has to wait, lets it go once every row is stored, and asks for it at once
// when it is handed a timer while rows wait already.
TEST_F(StartUpRecovery, RefusedRowsAreTriedAgainOnATimerOnlyWhileSomeWait)
{
    AddStudy("P-0040", COleDateTime(2026, 12, 10, 6, 0, 0), 10, 0);
    KTAdo station;
    ASSERT_EQ(station.ConnectDB(folder.Path("Data/TarvicII.mdb"), tarvic::kDatabasePassword), 1);
    tarvic::StudyRowWriter rows(station);
    std::vector<bool> timer;
    rows.SetRetryTimer([&](bool run) { timer.push_back(run); });
    TBLStudyRow row;
    row.S_ID = "P-0040";
    row.S_STUDY_ID = "20261210060000";
    row.S_LENGTH = 12;
    const auto storedLength = [&] {
        TBLStudy stored(&db);
        stored.S_ID = row.S_ID;
        stored.S_STUDY_ID = row.S_STUDY_ID;
        return stored.Get() == 1 ? stored.S_LENGTH : -1;
    };

    EXPECT_TRUE(rows.Store(row));
    EXPECT_TRUE(timer.empty()) << "a row stored at once needs no timer";
    rows.RetryPending();
    EXPECT_TRUE(timer.empty()) << "nothing waits";

    ASSERT_EQ(db.BeginTrans(), 1);
    row.S_LENGTH = 14;
    EXPECT_FALSE(rows.Store(row));
    row.S_LENGTH = 16;
    EXPECT_FALSE(rows.Store(row));
    rows.RetryPending();
    EXPECT_EQ(timer, std::vector<bool>{true}) << "asked for once while the lock lasts";

    std::vector<bool> next;
    rows.SetRetryTimer([&](bool run) { next.push_back(run); });
    EXPECT_EQ(next, std::vector<bool>{true}) << "a row waits already";

    ASSERT_EQ(db.CommitTrans(), 1);
    rows.RetryPending();
    EXPECT_EQ(next, (std::vector<bool>{true, false}));
    EXPECT_EQ(storedLength(), 16);
    EXPECT_EQ(timer, std::vector<bool>{true}) << "the timer handed over is told nothing more";
}

TEST_F(StartUpRecovery, UnderAnotherProgramsLockEachRecordingKeepsItsOwnPatientAndStudy)
{
    const RunLogHere log(folder / "run.log");
    // Ids with characters that no file name holds: the files of the first two and of a patient
    // whose id really is "AB_12" all begin "AB_12_". Two of them were killed after a commit
    // (their rows hold 10 records), two before the first one (no rows).
    struct Case
    {
        RecordedPatient patient;
        COleDateTime start;
        bool committed;
    };
    const Case cases[] = {
        {{"AB/12", "ALMA", "BERG"}, COleDateTime(2026, 12, 10, 9, 0, 0), true},
        {{"AB\\12", "BEA", "DAHL"}, COleDateTime(2026, 12, 10, 9, 5, 0), false},
        {{"O'NEIL\"7", "CARO", "NEIL"}, COleDateTime(2026, 12, 10, 9, 10, 0), true},
        {{"../../PWN'", "DORA", "LUND"}, COleDateTime(2026, 12, 10, 9, 15, 0), false},
    };
    constexpr int kSeconds = 15;
    std::vector<RecordingBytes> recordings;
    const auto addPatient = [&](const RecordedPatient& recorded) {
        TBLPatient patient(&db);
        patient.P_ID = recorded.id.c_str();
        patient.P_FIRST_NAME = recorded.first.c_str();
        patient.P_LAST_NAME = recorded.last.c_str();
        ASSERT_EQ(patient.Add(), 1);
    };
    addPatient({"AB_12", "ZOE", "ROTH"});
    for (const Case& c : cases) {
        addPatient(c.patient);
        recordings.emplace_back(c.start, kSeconds, &c.patient);
        const CString studyId = c.start.Format("%Y%m%d%H%M%S");
        WriteBytes(RecordFile(c.patient.id.c_str(), studyId, ".TMP"), recordings.back().File(kSeconds));
        if (c.committed) {
            AddStudy(c.patient.id.c_str(), c.start, 10, 0);
            WriteBytes(RecordFile(c.patient.id.c_str(), studyId, ".FMF"), recordings.back().File(10));
        }
    }
    db.Disconnect();

    // Another program has the whole database while the station starts.
    OtherProgramsLock other(folder / "Data/TarvicII.mdb", "exclusive");
    ASSERT_TRUE(other.WaitHeld());
    StartStation({.emptyDatabase = false});
    const auto shown = platform::msg::TakeShownMessageBoxes();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_NE(shown[0].text.Find("in use by another program"), -1) << shown[0].text.GetString();
    // Named as the admission named them, from the recordings themselves.
    EXPECT_EQ(shown[1].text,
              "The central station did not end in order last time. The recordings it was writing then "
              "have been completed:\n"
              "- ALMA BERG (AB/12): recording started 2026-12-10 09:00:00, 0:00:15 long\n"
              "- BEA DAHL (AB\\12): recording started 2026-12-10 09:05:00, 0:00:15 long\n"
              "- CARO NEIL (O'NEIL\"7): recording started 2026-12-10 09:10:00, 0:00:15 long\n"
              "- DORA LUND (../../PWN'): recording started 2026-12-10 09:15:00, 0:00:15 long\n\n"
              "ALMA BERG (AB/12) is no longer admitted to bed 1, and the bed is not being recorded until she "
              "is admitted again.\n"
              "BEA DAHL (AB\\12) is no longer admitted to bed 1, and the bed is not being recorded until she "
              "is admitted again.\n"
              "CARO NEIL (O'NEIL\"7) is no longer admitted to bed 1, and the bed is not being recorded until "
              "she is admitted again.\n\n"
              "Their study records are stored as soon as the database can be written again.\n\n"
              "These patients were admitted then:\n"
              "- DORA LUND (../../PWN') at bed 1, being recorded\n\n"
              "Admit them to these beds again? Each is admitted as soon as the monitor of her bed is connected "
              "and names her, and a bed that was being recorded is recorded again.");
    // The last patient of the bed is offered back; the others had left it before.
    EXPECT_EQ(shown[1].Buttons(), UINT(MB_YESNO));
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(ReadBytes(RecordFile(cases[i].patient.id.c_str(), cases[i].start.Format("%Y%m%d%H%M%S"), ".FMF")),
                  recordings[i].File(kSeconds))
            << cases[i].patient.id;

    other.Release();
    ASSERT_TRUE(PumpUntil(
        [&] {
            for (const Case& c : cases)
                if (fs::exists(RecordFile(c.patient.id.c_str(), c.start.Format("%Y%m%d%H%M%S"), ".TMP")))
                    return false;
            return true;
        },
        std::chrono::seconds(30)))
        << log.Text();
    // Every row under its patient with the whole recording, and not one more.
    for (const Case& c : cases) {
        TBLStudy row;
        ASSERT_TRUE(ReadStudy(c.patient.id.c_str(), c.start.Format("%Y%m%d%H%M%S"), row)) << c.patient.id;
        EXPECT_EQ(row.S_ID, c.patient.id.c_str());
        EXPECT_EQ(row.S_LENGTH, kSeconds) << c.patient.id;
        EXPECT_EQ(row.S_START_TIME, c.start) << c.patient.id;
    }
    TBLStudy all(&g_Database);
    EXPECT_EQ(all.CursorOpenEx(nullptr), int(std::size(cases)));
    all.CursorClose();
    EXPECT_TRUE(platform::msg::TakeShownMessageBoxes().empty());
    EXPECT_EQ(log.Text().find("Invalid pointer"), std::string::npos) << log.Text();
}

} // namespace
