// End to end on a display: the TarvicII program, run as an ordinary user as on a ward, with two beds
// recording from the monitor simulator program, and its data folder as the ward's IT person may
// leave it. One row of the table for each: the disk read-only when the station starts, an empty
// database file at start, the database's write-ahead log or shared-memory file deleted under the
// running station, the rights taken from the database or its folder, another station's database
// moved in while the folder is read-only, another file copied over a database too large for the
// image the station keeps. Each row goes on as a ward's day would: the cause undone (the folder
// writable again, the rights given back), the review station opened and closed meanwhile, an
// orderly end, a start, a kill -9 and a start again. Every box is read as the station shows it
// (its words, noted by the platform's message-box log), looked at where it stands on the screen,
// kept as a picture and answered with Return; nothing needs a restart of the station to go on.
// Afterwards every file left in the data folder is read as it lies: every patient the station held
// or told as saved is in some database file, every recording is whole in its committed file with
// its study row saying so, and no working file is left.
#include "support/BedByMouse.h"
#include "support/MonitorSimProcess.h"
#include "support/RecordingFaults.h"
#include "support/ScreenPlaces.h"
#include "support/StationProcess.h"

#include "tarvic/app/StationGlobals.h"

#include "ktutilex/KTAdo.h"
#include "nrdata/record/RecordFileFormat.h"
#include "nrdata/table/TBLPatient.h"

#include "testkit/DatabaseRows.h"
#include "testkit/ReadOnlyMount.h"
#include "testkit/RunProgram.h"
#include "testkit/Xvfb.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <sstream>

#include <sys/stat.h>

using namespace stationtest;

namespace {

namespace fs = std::filesystem;

// The two beds: the monitor number, where the monitor dials from, the patient it names.
struct BedOfTheWard
{
    int number;
    const char* address;
    const char* id;
    const char* first;
    const char* last;
};
constexpr BedOfTheWard kBeds[] = {
    {1, "127.0.0.2", "P1001", "ANNA", "BERG"},
    {2, "127.0.0.3", "P1002", "EVA", "LUND"},
};
const CRect kScreen(0, 0, 1024, 768);

class DataFolderFaults;

using Step = std::function<void(DataFolderFaults&)>;

// One row: what is done before the first start, what while the beds record, how it is undone, and
// what the boxes say at each step (a part of each box's text, in order): at start, before the
// patients are offered back; once the monitors have named them; as the fault meets the running
// station; once it is undone.
struct Operation
{
    const char* name{};
    Step beforeStart{};
    std::vector<std::string> toldAtStart{};
    std::vector<std::string> toldOnceTheBedsCame{};
    Step whileRecording{};
    std::vector<std::string> toldWhileRecording{};
    Step undo{};
    std::vector<std::string> toldWhenUndone{};
    // Whether the beds are recorded from the first start on (their patients are admitted again).
    bool recorded{true};
    // What the run log says of it, each a part of a line, in this order.
    std::vector<std::string> logged{};
};

void PrintTo(const Operation& op, std::ostream* out)
{
    *out << op.name;
}

class DataFolderFaults : public testkit::XvfbWindowManagerTest, public ::testing::WithParamInterface<Operation>
{
public:
    std::string DataFolder() const { return station.program / "Data"; }
    std::string Database() const { return DataFolder() + "/TarvicII.mdb"; }
    fs::path Records() const { return fs::path(DataFolder()) / "Records"; }

    // Another station's database: its own patient, readable by everyone as a copy from elsewhere
    // comes.
    std::string AnotherStationsDatabase()
    {
        const std::string other = station.program / "other.mdb";
        fs::copy_file(station.program / "TarvicII.mdb", other, fs::copy_options::overwrite_existing);
        EXPECT_TRUE(AddPatient(other, "Q-0001", "MAJA", "HOLM"));
        fs::permissions(other, fs::perms(0644));
        station.GiveToTheUser(other);
        return other;
    }
    void Run(const char* command, const std::string& a, const std::string& b = {})
    {
        std::vector<std::string> args = {command, a};
        if (!b.empty())
            args.push_back(b);
        ASSERT_EQ(testkit::RunProgram(args).exitCode, 0) << command << " " << a << " " << b;
    }

    std::unique_ptr<testkit::ReadOnlyMount> readOnly;

protected:
    void SetUp() override
    {
        testkit::XvfbWindowManagerTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        fs::copy_file(testkit::ProgramFolder() + "/TarluxII", station.program / "TarluxII");
        station.program.MakeDir("Data/Records");
        station.program.Write("TarvicII.ini", "[CENTRAL_DEMO]\nWindow Mode=0\nDemo Mode=0\n[CENTRAL_DEFAULT]\nData Path=" +
                                                  DataFolder() + "\nRecord On Admit=0\n");
        station.home.Write(".asoundrc", "pcm.!default { type null }\n");
        fs::copy_file(station.program / "TarvicII.mdb", Database());
        for (const BedOfTheWard& bed : kBeds)
            ASSERT_TRUE(AddPatient(Database(), bed.id, bed.first, bed.last));
        // The station before ended as a logout ends it: both beds were admitted and recorded.
        std::string note;
        for (const BedOfTheWard& bed : kBeds)
            note += std::to_string(bed.number) + "\t1\t" + bed.id + "\t" + bed.first + "\t" + bed.last + "\t\t\n";
        station.program.Write("Data/Records/AdmittedAtEnd.txt", note);
        ordinaryUser = station.RunAsOrdinaryUser();
    }

    void TearDown() override
    {
        if (HasFailure())
            Picture(std::string("tarvic_DataFolderFaults_failed_") + Stem());
        readOnly.reset();
        chmod(DataFolder().c_str(), 0700);
        for (auto& monitor : monitors)
            monitor.reset();
        if (pid > 0) {
            kill(pid, SIGKILL);
            StationProcess::WaitForEnd(pid, std::chrono::seconds(30));
        }
    }

    std::string Stem() const
    {
        std::string stem = GetParam().name;
        for (char& c : stem)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return stem;
    }

    // ---- the station and its beds ---------------------------------------------------------------

    void Start()
    {
        monitorPort = FreePort();
        viewerPort = FreePort();
        std::vector<std::string> environment = OnDisplay(std::getenv("DISPLAY"));
        environment.push_back("PLATFORM_MESSAGE_BOX_LOG=" + BoxLog());
        pid = station.Start({"--ports", std::to_string(monitorPort) + "," + std::to_string(viewerPort)}, environment);
        ASSERT_GT(pid, 0);
        mainWindow = testkit::WaitForMainWindowOf(pid);
        ASSERT_NE(mainWindow, 0u) << station.StandardError();
    }
    // The monitors of both beds dial the station and announce their patients.
    void ConnectMonitors()
    {
        for (size_t i = 0; i < 2; ++i) {
            monitors[i] = std::make_unique<MonitorSimProcess>();
            const BedOfTheWard& bed = kBeds[i];
            ASSERT_TRUE(monitors[i]->Start({"--tcp", "127.0.0.1:" + std::to_string(monitorPort), "--local",
                                            bed.address, "--monitor", std::to_string(bed.number), "--patient",
                                            std::string(bed.id) + "," + bed.last + "," + bed.first, "--fhr", "140",
                                            "--seconds", "900"}));
        }
        for (auto& monitor : monitors)
            ASSERT_TRUE(monitor->WaitTaken()) << monitor->Output();
    }
    // The station ends as SIGTERM ends it (a logout): in order, and it keeps the admissions.
    void OrderlyEnd()
    {
        kill(pid, SIGTERM);
        ASSERT_EQ(StationProcess::WaitForEnd(pid, std::chrono::seconds(60)), 0) << station.StandardError();
        pid = -1;
        for (auto& monitor : monitors)
            monitor.reset();
    }
    void KillNine()
    {
        kill(pid, SIGKILL);
        const int status = StationProcess::WaitForEnd(pid, std::chrono::seconds(30));
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
        pid = -1;
        for (auto& monitor : monitors)
            monitor.reset();
    }
    // The review station, as another program on the same files: started, shown, ended.
    void ReviewOpenedAndClosed()
    {
        const pid_t review = station.StartProgram("TarluxII", {}, OnDisplay(std::getenv("DISPLAY")));
        ASSERT_GT(review, 0);
        EXPECT_NE(testkit::WaitForMainWindowOf(review), 0u) << "the review station did not show";
        kill(review, SIGTERM);
        EXPECT_GE(StationProcess::WaitForEnd(review, std::chrono::seconds(60)), 0) << "the review station did not end";
    }

    // ---- the boxes ------------------------------------------------------------------------------

    std::string BoxLog() const { return station.home / "boxes.txt"; }
    // The texts of the boxes shown so far, in order.
    std::vector<std::string> BoxesShown() const
    {
        std::vector<std::string> boxes;
        std::istringstream lines(testkit::ReadText(BoxLog()));
        for (std::string line; std::getline(lines, line);) {
            if (line.rfind("---- ", 0) == 0)
                boxes.emplace_back();
            else if (!boxes.empty())
                boxes.back() += (boxes.back().empty() ? "" : "\n") + line;
        }
        return boxes;
    }
    // The next box: its text holds `part`; it stands whole on the screen, as the station's boxes
    // stand; a picture of it is kept; Return closes it. Its text.
    std::string AnswerBox(const std::string& part)
    {
        std::string text;
        if (!WaitUntil([&] { return BoxesShown().size() > answered; }, testkit::kWindowDeadline)) {
            ADD_FAILURE() << "no box said \"" << part << "\"\n" << station.RunLogs();
            return text;
        }
        text = BoxesShown()[answered];
        ++answered;
        EXPECT_NE(text.find(part), std::string::npos) << "box " << answered << " says:\n" << text;
        testkit::XWindow box = 0;
        const CRect place = Dialog("Tarvic II", &box, mainWindow);
        if (place.IsRectEmpty()) {
            ADD_FAILURE() << "box " << answered << " did not show:\n" << text;
            return text;
        }
        CRect inside;
        const CRect frame = testkit::FrameOnScreen(box);
        EXPECT_TRUE(inside.IntersectRect(&frame, &kScreen) && inside == frame)
            << "box " << answered << " stands off the screen: " << frame.left << "," << frame.top << " "
            << frame.Width() << "x" << frame.Height();
        Picture("tarvic_DataFolderFaults_" + Stem() + "_box" + std::to_string(answered));
        EXPECT_TRUE(testkit::PressKeysInto(box, {"Return"}));
        EXPECT_TRUE(WaitUntil(
            [&] {
                const std::vector<testkit::XWindow> shown = testkit::ShownWindowsOf(pid);
                return std::find(shown.begin(), shown.end(), box) == shown.end();
            },
            testkit::kWindowDeadline))
            << "Return did not close box " << answered << ":\n" << text;
        return text;
    }
    // The start-up's offer of the patients admitted at the last end, answered Yes.
    void AdmitThemAgain() { AnswerBox("Admit them to these beds again?"); }

    // ---- the recordings -------------------------------------------------------------------------

    // The committed records of each bed's newest recording.
    std::array<size_t, 2> Committed() const
    {
        std::array<size_t, 2> counts{0, 0};
        for (size_t i = 0; i < 2; ++i) {
            const std::vector<fs::path> files = RecordingFiles(Records(), ".FMF");
            for (const fs::path& file : files)
                if (file.filename().string().rfind(std::string(kBeds[i].id) + "_", 0) == 0)
                    counts[i] = RecordsIn(file);
        }
        return counts;
    }
    // Both beds' recordings have committed `more` records beyond `from` (their newest files).
    bool RecordingsGrow(const std::array<size_t, 2>& from, size_t more)
    {
        return WaitUntil(
            [&] {
                const std::array<size_t, 2> now = Committed();
                return now[0] >= from[0] + more && now[1] >= from[1] + more;
            },
            testkit::kWindowDeadline);
    }
    // The committed files there are now.
    std::set<fs::path> CommittedFiles() const
    {
        const std::vector<fs::path> files = RecordingFiles(Records(), ".FMF");
        return std::set<fs::path>(files.begin(), files.end());
    }
    // Each bed has a new recording, none of `known`, with `count` records committed.
    bool NewRecordingsHold(const std::set<fs::path>& known, size_t count)
    {
        return WaitUntil(
            [&] {
                int beds = 0;
                for (const BedOfTheWard& bed : kBeds)
                    for (const fs::path& file : RecordingFiles(Records(), ".FMF"))
                        if (!known.count(file) && file.filename().string().rfind(std::string(bed.id) + "_", 0) == 0 &&
                            RecordsIn(file) >= count) {
                            ++beds;
                            break;
                        }
                return beds == 2;
            },
            testkit::kWindowDeadline);
    }

    StationProcess station;
    std::array<std::unique_ptr<MonitorSimProcess>, 2> monitors;
    pid_t pid{-1};
    testkit::XWindow mainWindow{0};
    UINT monitorPort{0};
    UINT viewerPort{0};
    size_t answered{0};
    bool ordinaryUser{false};
};

// Everything a database file of the data folder holds as it lies: its patients and its study rows
// ("<S_ID> <S_STUDY_ID>" to S_LENGTH). Files that are no database (an empty one set aside, a log
// set aside) give nothing.
struct WhatTheFilesHold
{
    std::set<std::string> patients;
    std::map<std::string, std::set<long>> studies;
    std::vector<std::string> databases;
};

WhatTheFilesHold ReadEveryDatabaseFile(const std::string& folder)
{
    WhatTheFilesHold held;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (!entry.is_regular_file() || name.rfind("TarvicII.mdb", 0) != 0 || name.find("-wal") != std::string::npos ||
            name.find("-shm") != std::string::npos)
            continue;
        const auto patients = testkit::DatabaseRowsAsItLies(entry.path(), "SELECT P_ID FROM TBLPatient");
        const auto studies = testkit::DatabaseRowsAsItLies(entry.path(), "SELECT S_ID, S_STUDY_ID, S_LENGTH FROM TBLStudy");
        if (!patients || !studies)
            continue;
        held.databases.push_back(name);
        held.patients.insert(patients->begin(), patients->end());
        for (const std::string& row : *studies) {
            const size_t first = row.find('|'), second = row.rfind('|');
            held.studies[row.substr(0, first) + " " + row.substr(first + 1, second - first - 1)].insert(
                std::atol(row.substr(second + 1).c_str()));
        }
    }
    return held;
}

TEST_P(DataFolderFaults, TheFaultIsToldTrulyNothingIsLostAndTheStationGoesOnWithoutARestart)
{
    const Operation& op = GetParam();
    if (!ordinaryUser)
        GTEST_SKIP() << "the station cannot be run as an ordinary user here";
    if (op.beforeStart) {
        ASSERT_NO_FATAL_FAILURE(op.beforeStart(*this));
    }
    if (IsSkipped())
        return;

    // The first start: its own boxes, then the patients of the last end offered back.
    std::set<fs::path> known = CommittedFiles();
    ASSERT_NO_FATAL_FAILURE(Start());
    for (const std::string& part : op.toldAtStart)
        AnswerBox(part);
    AdmitThemAgain();
    ASSERT_NO_FATAL_FAILURE(ConnectMonitors());
    for (const std::string& part : op.toldOnceTheBedsCame)
        AnswerBox(part);
    if (!op.recorded) {
        // Told as each monitor names its patient: in one box, or one each.
        const std::string told = AnswerBox("was not admitted to bed");
        if (told.find("bed 1 again") == std::string::npos || told.find("bed 2 again") == std::string::npos)
            AnswerBox("was not admitted to bed");
    } else if (op.whileRecording) {
        ASSERT_TRUE(NewRecordingsHold(known, 10)) << station.RunLogs();
        ASSERT_NO_FATAL_FAILURE(op.whileRecording(*this));
        for (const std::string& part : op.toldWhileRecording)
            AnswerBox(part);
    }
    // Both beds were admitted again at once, whatever a box said meanwhile.
    if (op.recorded) {
        const std::string log = station.RunLogs();
        for (const BedOfTheWard& bed : kBeds)
            EXPECT_NE(log.find("[ ADMIT ] Bed " + std::to_string(bed.number) + ": " + bed.id + " admitted again"),
                      std::string::npos)
                << log;
    }
    ASSERT_NO_FATAL_FAILURE(ReviewOpenedAndClosed());
    // The beds go on for ten seconds more of the station's clock with the fault.
    for (int second = 0; second < 10; ++second)
        EXPECT_TRUE(ClockTicks()) << "the station stands still";

    // Undone: the station goes on by itself, and its recordings reach their files.
    const std::array<size_t, 2> before = Committed();
    if (op.undo)
        op.undo(*this);
    for (const std::string& part : op.toldWhenUndone)
        AnswerBox(part);
    if (op.recorded) {
        EXPECT_TRUE(RecordingsGrow(before, 10)) << "the recordings did not go on\n" << station.RunLogs();
    }
    EXPECT_TRUE(ClockTicks()) << "the station stands still";

    // An orderly end, a start that offers the beds back, a kill, and a start again.
    ASSERT_NO_FATAL_FAILURE(OrderlyEnd());
    known = CommittedFiles();
    ASSERT_NO_FATAL_FAILURE(Start());
    if (op.recorded) {
        AdmitThemAgain();
        ASSERT_NO_FATAL_FAILURE(ConnectMonitors());
        ASSERT_TRUE(NewRecordingsHold(known, 10)) << station.RunLogs();
    }
    ASSERT_NO_FATAL_FAILURE(KillNine());
    known = CommittedFiles();
    ASSERT_NO_FATAL_FAILURE(Start());
    if (op.recorded) {
        AnswerBox("did not end in order last time. The recordings it was writing then have been completed");
        ASSERT_NO_FATAL_FAILURE(ConnectMonitors());
        ASSERT_TRUE(NewRecordingsHold(known, 10)) << station.RunLogs();
    }
    ASSERT_NO_FATAL_FAILURE(OrderlyEnd());
    // No other box came.
    EXPECT_EQ(BoxesShown().size(), answered) << testkit::ReadText(BoxLog());

    // The run log told it, in order, and nothing said of it was taken back.
    const std::string log = station.RunLogs();
    size_t at = 0;
    for (const std::string& part : op.logged) {
        const size_t found = log.find(part, at);
        EXPECT_NE(found, std::string::npos) << "the run log does not say, after what it said before: " << part << "\n"
                                            << log;
        at = found == std::string::npos ? at : found;
    }

    // The files as they lie.
    EXPECT_TRUE(RecordingFiles(Records(), ".TMP").empty()) << "a working file was left";
    const WhatTheFilesHold held = ReadEveryDatabaseFile(DataFolder());
    ASSERT_FALSE(held.databases.empty());
    for (const std::string& name : held.databases) {
        const std::string path = DataFolder() + "/" + name;
        EXPECT_EQ(testkit::DatabaseRowsAsItLies(path, "PRAGMA integrity_check"), std::vector<std::string>{"ok"}) << name;
        struct stat info {};
        EXPECT_TRUE(stat(path.c_str(), &info) == 0 && (info.st_mode & 0777) == 0600) << name << " is not its owner's alone";
    }
    if (op.recorded) {
        for (const BedOfTheWard& bed : kBeds)
            EXPECT_EQ(held.patients.count(bed.id), 1u) << bed.id << " is in no database file";
    }
    for (const fs::path& committed : RecordingFiles(Records(), ".FMF")) {
        SCOPED_TRACE(committed.string());
        const std::vector<BYTE> bytes = ReadBytes(committed.string());
        const size_t records = RecordsIn(committed);
        EXPECT_EQ(nrdata::record::ValidRecordRun(bytes.data() + nrdata::record::kHeadSize, records), records)
            << "the recording is not whole";
        const std::string stem = committed.stem().string();
        const std::string key = stem.substr(0, stem.find('_')) + " " + stem.substr(stem.find('_') + 1);
        const auto rows = held.studies.find(key);
        ASSERT_NE(rows, held.studies.end()) << "the recording has no study row in any file";
        EXPECT_EQ(rows->second.count(long(records)), 1u) << "no study row says how long it is";
    }
    if (op.recorded) {
        EXPECT_GE(RecordingFiles(Records(), ".FMF").size(), 4u) << "recordings are missing";
    }
}

// ---- the table ---------------------------------------------------------------------------------------

void MakeReadOnly(DataFolderFaults& w)
{
    w.readOnly = std::make_unique<testkit::ReadOnlyMount>(w.DataFolder());
    if (!w.readOnly->Mounted())
        GTEST_SKIP() << w.readOnly->Why();
}

const char kCompanionRemoved[] = "A working file of the database was deleted or replaced while the central station was running";
const char kRightsTaken[] = "The rights of this file of the database were changed";

const Operation kOperations[] = {
    {.name = "the disk read-only at start",
     .beforeStart = MakeReadOnly,
     .toldAtStart = {"Its folder is read-only, so the database cannot keep its working files there"},
     .toldOnceTheBedsCame = {"The data folder cannot be written: the disk it is on has become read-only"},
     .undo = [](DataFolderFaults& w) { w.readOnly.reset(); },
     .toldWhenUndone = {"The data folder can be written again"},
     .logged = {"[ RECORD ] Data folder not writable, the disk is read-only", "[ RECORD ] Data folder writable again"}},
    {.name = "an empty database file at start",
     .beforeStart = [](DataFolderFaults& w) { fs::resize_file(w.Database(), 0); },
     .toldAtStart = {"The database file was empty (it held no bytes, so no patients or studies)"},
     .recorded = false,
     .logged = {"[ DATABASE ] The database file was empty and was set aside",
                "[ ADMIT ] Bed 1: P1001 is not admitted again: the database has no such patient"}},
    {.name = "the write-ahead log deleted",
     .whileRecording = [](DataFolderFaults& w) { fs::remove(w.Database() + "-wal"); },
     .toldWhileRecording = {kCompanionRemoved},
     .logged = {"[ DATABASE ] The database's write-ahead log was removed while the station ran"}},
    {.name = "the shared-memory file deleted",
     .whileRecording = [](DataFolderFaults& w) { fs::remove(w.Database() + "-shm"); },
     .toldWhileRecording = {kCompanionRemoved},
     .logged = {"[ DATABASE ] The database's shared-memory file was removed while the station ran"}},
    {.name = "no rights on the database",
     .whileRecording = [](DataFolderFaults& w) { chmod(w.Database().c_str(), 0); },
     .toldWhileRecording = {kRightsTaken},
     .undo = [](DataFolderFaults& w) { chmod(w.Database().c_str(), 0600); },
     .logged = {"[ DATABASE ] The station's user may no longer read or write", "[ DATABASE ] The database's rights are given back"}},
    {.name = "the database made read-only",
     .whileRecording = [](DataFolderFaults& w) { chmod(w.Database().c_str(), 0444); },
     .toldWhileRecording = {kRightsTaken},
     .undo = [](DataFolderFaults& w) { chmod(w.Database().c_str(), 0600); },
     .logged = {"[ DATABASE ] The station's user may no longer write", "[ DATABASE ] The database's rights are given back"}},
    {.name = "the data folder made read-only",
     .whileRecording = [](DataFolderFaults& w) { chmod(w.DataFolder().c_str(), 0555); },
     .toldWhileRecording = {"The rights of the data folder were changed"},
     .undo = [](DataFolderFaults& w) { chmod(w.DataFolder().c_str(), 0700); },
     .logged = {"[ DATABASE ] The station's user may no longer make files in", "[ DATABASE ] The database's rights are given back"}},
    {.name = "another station's database moved in while the folder is read-only",
     .whileRecording =
         [](DataFolderFaults& w) {
             const std::string other = w.AnotherStationsDatabase();
             chmod(w.DataFolder().c_str(), 0555);
             w.Run("mv", other, w.Database());
         },
     .toldWhileRecording = {"but the station could not save what its own database holds yet"},
     .undo = [](DataFolderFaults& w) { chmod(w.DataFolder().c_str(), 0700); },
     .toldWhenUndone = {"has been saved beside it as"},
     .logged = {"[ DATABASE ] The database was replaced while the station ran",
                "so the new file is not taken yet; the station tries again every few seconds",
                "[ DATABASE ] What the database held was written out before the new file was taken",
                "[ DATABASE ] The new file is used now"}},
    {.name = "another file copied over a database too large to keep",
     .beforeStart =
         [](DataFolderFaults& w) {
             KTAdo db;
             ASSERT_EQ(db.ConnectDB(w.Database().c_str(), tarvic::kDatabasePassword), 1);
             ASSERT_EQ(db.ExecuteSQL("CREATE TABLE Archive (Data BLOB)"), 1);
             ASSERT_EQ(db.ExecuteSQL("INSERT INTO Archive VALUES (zeroblob(540 * 1024 * 1024))"), 1);
         },
     .toldAtStart = {"than the central station keeps a copy of while it runs (512 MB)"},
     .whileRecording = [](DataFolderFaults& w) { w.Run("cp", w.AnotherStationsDatabase(), w.Database()); },
     .toldWhileRecording = {"so everything it held (patients, study records and users) is lost unless"},
     .logged = {"[ DATABASE ] The database is larger than the station keeps an image of",
                "[ DATABASE ] Another file was copied over the database while the station ran, and no image of it was "
                "kept"}},
};

INSTANTIATE_TEST_SUITE_P(Table, DataFolderFaults, ::testing::ValuesIn(kOperations),
                         [](const ::testing::TestParamInfo<Operation>& info) {
                             std::string name = info.param.name;
                             std::string stem;
                             bool upper = true;
                             for (char c : name) {
                                 if (!std::isalnum(static_cast<unsigned char>(c))) {
                                     upper = true;
                                     continue;
                                 }
                                 stem += upper ? char(std::toupper(static_cast<unsigned char>(c))) : c;
                                 upper = false;
                             }
                             return stem;
                         });

} // namespace
