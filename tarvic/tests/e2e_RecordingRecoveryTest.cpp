// End to end: a station is killed with SIGKILL while a bed records the sample CTG trace from the
// monitor simulator over loopback; the next start of the TarvicII program is killed too, in the
// middle of bringing the committed recording up to date (an injected fault); the start after that
// completes the recording. The committed file is then compared record for record with what the
// monitor sent, and the study row with the file. Also: a patient whose id no file name can hold
// ("AB/12"), and another program (sqlite3 in python3) holding the database while the next
// start completes the recording: the row goes to that patient once the database is free.
//
// The station that records runs in a child process of this test program (the station's own
// start-up, with the test's hands to admit and record, which a headless program offers nobody);
// the two starts after it are the program itself, with the killed station's settings and so its
// data folder.
#include "testkit/OtherProgramsLock.h"
#include "support/RecordingFaults.h"
#include "support/StationFixture.h"
#include "support/StationProcess.h"

#include "nrdata/table/RecordFileStem.h"

#include "nyraclient/client/ClientMessages.h"

#include "testkit/ChildProcess.h"
#include "testkit/TempFolder.h"
#include "testkit/Wait.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <iostream>
#include <sstream>

using namespace stationtest;

namespace {

using testkit::OtherProgramsLock;
namespace fs = std::filesystem;
using nrdata::record::kHeadSize;
using nrdata::record::kRecordSize;

constexpr char kPatient[] = "CTG-1001";
constexpr int kSeconds = 107;
// The bound of each of the test's waits (only a failing test reaches it).
constexpr auto kLimit = testkit::kStateDeadline;
// How long the killed station waits for the test's next step: as long as the test may take for
// it, each step being up to three waits of its own, so that a busy machine's slow test is never
// taken for one that gave up. (The test kills the station at its end, whatever happened.)
constexpr auto kStationPatience = 3 * kLimit;

// The patient the killed station admits: id, first name and last name, a line each in
// <parent>/patient.
struct Admitted
{
    std::string id{kPatient}, first{"Anna"}, last{"Berg"};
};

Admitted ReadAdmitted(const std::string& parent)
{
    Admitted admitted;
    if (!fs::exists(parent + "/patient"))
        return admitted;
    std::istringstream lines(testkit::ReadText(parent + "/patient"));
    std::getline(lines, admitted.id);
    std::getline(lines, admitted.first);
    std::getline(lines, admitted.last);
    return admitted;
}

// ---- the station that is killed (child process) ------------------------------------------------

// The station's start-up in a folder of its own, which it names in <parent>/station with its
// monitor port. Once <parent>/announced says the monitor from 127.0.0.2 has announced itself, it
// admits that bed's patient and starts recording (the study id goes to <parent>/recording), then
// runs until it is killed.
class RecordingStation : public StationTest
{
public:
    void TestBody() override {}

    int RecordUntilKilled(const std::string& parent)
    {
        StartStation();
        if (view == nullptr)
            return 2;
        SetFreeMegabytes(5000);
        testkit::WriteText(parent + "/station",
                           folder.Dir() + "\n" + std::to_string(view->GetMonitorPort()) + "\n");
        NyraClientInfo* bed = nullptr;
        if (!PumpUntil(
                [&] { return (bed = BedFrom("127.0.0.2")) != nullptr && fs::exists(parent + "/announced"); },
                kStationPatience))
            return 3;
        const Admitted admitted = ReadAdmitted(parent);
        TBLPatient patient(&g_Database);
        patient.P_ID = admitted.id.c_str();
        patient.P_FIRST_NAME = admitted.first.c_str();
        patient.P_LAST_NAME = admitted.last.c_str();
        if (patient.Add() != 1)
            return 6;
        bed->Admit(patient);
        if (!PumpUntil([&] { return bed->IsAdmitted() != 0; }, kStationPatience))
            return 4;
        bed->SendMsgToParent(CLIENT_NOTIFY_COMMAND, NYRACMD_RECORD_START);
        if (!bed->IsRecording())
            return 5;
        testkit::WriteText(parent + "/recording", std::string(bed->GetStudy().S_STUDY_ID));
        for (;;)
            PumpUntil([] { return false; }, std::chrono::hours(1));
    }
};

const bool s_station = testkit::RunChildRoleAtStart("recording-station", [](const std::string& parent) {
    RecordingStation station;
    return station.RecordUntilKilled(parent);
});

// ---- the test ------------------------------------------------------------------------------------

// Waits for the station's acknowledgement of a parameter packet.
bool AwaitParamAck(MonitorSim& sim)
{
    const auto deadline = std::chrono::steady_clock::now() + kLimit;
    while (std::chrono::steady_clock::now() < deadline)
        for (const auto& reply : sim.WaitReplies(1, 100))
            if (reply.IsAck(PK_TYPE_PARAM))
                return true;
    return false;
}

// Removes a folder at the end of the test (the killed station could not).
struct RemovedAtEnd
{
    std::string path;
    ~RemovedAtEnd()
    {
        if (!path.empty())
            fs::remove_all(path);
    }
};

ULONGLONG RecordsOf(const std::string& path)
{
    return nrdata::record::RecordCountOf(fs::exists(path) ? fs::file_size(path) : 0);
}

// A station that records `admitted` for `seconds` of the monitor and is killed then.
class KilledWhileRecording : public ::testing::Test
{
protected:
    // Runs the recording station and the monitor until the station is killed; the working and
    // committed files and the records the monitor sent are the test's then.
    void RecordAndKill(const Admitted& admitted, int seconds);

    testkit::TempFolder parent;
    RemovedAtEnd stationFolder;
    std::string studyId, working, committed;
    std::vector<monitorsim::Bytes> sent;
};

void KilledWhileRecording::RecordAndKill(const Admitted& admitted, int seconds)
{
    parent.Write("patient", admitted.id + "\n" + admitted.first + "\n" + admitted.last + "\n");
    const pid_t child = testkit::StartChild("recording-station", parent.Dir());
    ASSERT_GT(child, 0);
    testkit::KilledAtEnd stopChild{child}; // should the test end early
    ASSERT_TRUE(WaitUntil([&] { return parent.Exists("station"); }, kLimit));
    std::istringstream named(parent.Read("station"));
    int port = 0;
    named >> stationFolder.path >> port;

    MonitorSim sim;
    sim.LoadTrace(monitorsim::SampleTracePath());
    sim.SetPatient(admitted.id, admitted.first, admitted.last);
    ASSERT_TRUE(sim.ConnectTcp("127.0.0.1", port, "127.0.0.2"));
    // The connect notice first: its acknowledgement carries the key of every later packet.
    ASSERT_TRUE(sim.Send(sim.ConnectPacket()));
    ASSERT_EQ(sim.WaitReplies(1, 30000).size(), 1u);
    ASSERT_TRUE(sim.Send(sim.VersionPacket()) && sim.Send(sim.MonitorPacket()) &&
                sim.Send(sim.PatientPacket()) && sim.Send(sim.AlarmPacket()));
    ASSERT_EQ(sim.WaitReplies(4, 30000).size(), 4u);
    parent.Write("announced", "1");
    // The monitor answers the station's patient packet of the admission meanwhile.
    ASSERT_TRUE(WaitUntil(
        [&] {
            sim.Poll(10);
            return parent.Exists("recording");
        },
        kLimit));
    studyId = parent.Read("recording");
    const std::string records = stationFolder.path + "/Data/Records/" +
                                std::string(MakeRecordFileStem(admitted.id.c_str(), studyId.c_str()));
    working = records + ".TMP";
    committed = records + ".FMF";

    for (int second = 0; second < seconds; ++second) {
        for (int wave = 0; wave < MonitorSim::kWavesPerSecond; ++wave)
            ASSERT_TRUE(sim.Send(sim.WavePacket()));
        sent.push_back(sim.ParamPacket());
        ASSERT_TRUE(sim.Send(sent.back()));
        ASSERT_TRUE(AwaitParamAck(sim)) << "second " << second;
    }
    // Killed once the monitor had its last record acknowledged and the file thread, which
    // writes behind the acknowledgements (further behind on a busy machine), had written all but
    // the last to the working file and made its last commit before them (ten records a commit).
    const ULONGLONG lastCommit = ULONGLONG(seconds - 1) / 10 * 10;
    ASSERT_TRUE(WaitUntil(
        [&] { return RecordsOf(working) >= ULONGLONG(seconds - 1) && RecordsOf(committed) >= lastCommit; }, kLimit))
        << RecordsOf(working) << " records written, " << RecordsOf(committed) << " committed";
    ASSERT_EQ(kill(child, SIGKILL), 0);
    const int childStatus = testkit::WaitForChild(child);
    stopChild.pid = -1;
    ASSERT_TRUE(WIFSIGNALED(childStatus)) << childStatus;
}

TEST_F(KilledWhileRecording, TheNextStartsCompleteTheRecordingEvenWhenTheFirstOfThemIsKilledInTheMiddle)
{
    RecordAndKill(Admitted{}, kSeconds);
    if (HasFatalFailure())
        return;

    // What the killed station left: its last commit, ten records a commit, and more in the
    // working file.
    EXPECT_EQ(RecordsOf(committed), 100u);
    EXPECT_GE(RecordsOf(working), ULONGLONG(kSeconds - 1));

    // The next start is killed itself while it brings the committed copy up to date.
    StationProcess station;
    fs::copy_file(stationFolder.path + "/TarvicII.ini", station.program / "TarvicII.ini");
    const pid_t interrupted =
        station.Start(FreePortsArguments(), {"PLATFORM_HOST=null", "PLATFORM_FILE_FAULT=KILL:1:.FMF"});
    const int interruptedStatus = StationProcess::WaitForEnd(interrupted, kLimit);
    ASSERT_TRUE(WIFSIGNALED(interruptedStatus) && WTERMSIG(interruptedStatus) == SIGKILL)
        << interruptedStatus;
    // Half of what it had to add reached the disk.
    const ULONGLONG torn = fs::file_size(committed);
    EXPECT_GT(torn, kHeadSize + 100 * kRecordSize);
    EXPECT_LT(torn, kHeadSize + RecordsOf(working) * kRecordSize);
    EXPECT_TRUE(fs::exists(working));

    // The start after that completes the recording.
    const pid_t pid = station.Start(FreePortsArguments());
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(WaitUntil([&] { return !fs::exists(working); }, kLimit)) << station.RunLogs();
    ASSERT_EQ(kill(pid, SIGTERM), 0);
    const int status = StationProcess::WaitForEnd(pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;

    // Sample for sample what the monitor sent, in whole records.
    const std::vector<BYTE> file = ReadBytes(committed);
    const ULONGLONG kept = RecordsOf(committed);
    ASSERT_EQ(file.size(), kHeadSize + kept * kRecordSize);
    EXPECT_EQ(std::string(file.begin(), file.begin() + 10), "ORLISK FMT");
    EXPECT_NE(file[nrdata::record::kWaveOffset], 0) << "the wave snapshot of the start";
    ASSERT_LE(kept, sent.size());
    for (size_t i = 0; i < kept; ++i)
        ASSERT_EQ(monitorsim::Bytes(file.begin() + std::ptrdiff_t(kHeadSize + i * kRecordSize),
                                    file.begin() + std::ptrdiff_t(kHeadSize + (i + 1) * kRecordSize)),
                  sent[i])
            << "record " << i;
    const ULONGLONG lost = sent.size() - kept;
    EXPECT_LE(lost, 1u) << "only a record the station had not yet written when it was killed may be missing";
    std::cout << "A kill -9 lost " << lost << " of " << sent.size() << " acknowledged records.\n";
    testing::Test::RecordProperty("RecordsLostByKill", int(lost));

    KTAdo db;
    ASSERT_EQ(db.ConnectDB((stationFolder.path + "/Data/TarvicII.mdb").c_str(), tarvic::kDatabasePassword),
              1);
    TBLStudy row(&db);
    row.S_ID = kPatient;
    row.S_STUDY_ID = studyId.c_str();
    ASSERT_EQ(row.Get(), 1);
    EXPECT_EQ(ULONGLONG(row.S_LENGTH), kept);
    EXPECT_EQ(row.S_LOSS, 0);
    db.Disconnect();

    const std::string log = station.RunLogs();
    EXPECT_NE(log.find("[ RECORD ] Interrupted recording completed - " + working + ": " +
                       std::to_string(kept) + " records"),
              std::string::npos)
        << log;
}

TEST_F(KilledWhileRecording, AStartUnderAnotherProgramsLockFilesTheRecordingUnderItsPatientOnceFree)
{
    // "AB/12" cannot stand in a file name: the files are "AB_12_<study>".
    const Admitted alma{"AB/12", "ALMA", "BERG"};
    constexpr int kRecorded = 15;
    RecordAndKill(alma, kRecorded);
    if (HasFatalFailure())
        return;
    EXPECT_EQ(RecordsOf(committed), 10u);

    // Another program has the whole database as the station starts again.
    StationProcess station;
    fs::copy_file(stationFolder.path + "/TarvicII.ini", station.program / "TarvicII.ini");
    const std::string database = stationFolder.path + "/Data/TarvicII.mdb";
    auto other = std::make_unique<OtherProgramsLock>(database, "exclusive");
    ASSERT_TRUE(other->WaitHeld());
    const pid_t pid = station.Start(FreePortsArguments());
    ASSERT_GT(pid, 0);
    // The station asks the database first; once the committed file holds the working file's
    // records, it has had its answer (none) and finished the files.
    const ULONGLONG written = RecordsOf(working);
    ASSERT_TRUE(WaitUntil([&] { return RecordsOf(committed) == written; }, kLimit)) << station.RunLogs();
    other.reset();
    ASSERT_TRUE(WaitUntil([&] { return !fs::exists(working); }, kLimit)) << station.RunLogs();
    ASSERT_EQ(kill(pid, SIGTERM), 0);
    const int status = StationProcess::WaitForEnd(pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;

    // One row, the patient's, as long as the committed recording.
    const ULONGLONG kept = RecordsOf(committed);
    EXPECT_GE(kept, ULONGLONG(kRecorded - 1));
    KTAdo db;
    ASSERT_EQ(db.ConnectDB(database.c_str(), tarvic::kDatabasePassword), 1);
    TBLStudy row(&db);
    row.S_ID = alma.id.c_str();
    row.S_STUDY_ID = studyId.c_str();
    ASSERT_EQ(row.Get(), 1);
    EXPECT_EQ(ULONGLONG(row.S_LENGTH), kept);
    TBLStudy all(&db);
    EXPECT_EQ(all.CursorOpenEx(nullptr), 1) << "a row for a patient that does not exist";
    all.CursorClose();
    db.Disconnect();
    const std::string log = station.RunLogs();
    EXPECT_NE(log.find("[ RECORD ] Interrupted recording completed - " + working + ": " + std::to_string(kept) +
                       " records"),
              std::string::npos)
        << log;
    EXPECT_EQ(log.find("Invalid pointer"), std::string::npos) << log;
}

} // namespace
