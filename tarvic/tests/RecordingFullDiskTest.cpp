// Two beds record onto a data folder whose disk gives out under them:
// - a small disk of its own (a tmpfs) fills up: while it is full, the committed ".FMF" of each
//   bed is its head and whole records at every change of its size (the review station may read
//   it at any moment), and so is the working ".TMP"; once there is room again each recording is
//   completed with every record its working file held;
// - the disk turns read-only (as the system remounts one after disk errors): it is told at once,
//   once, and the recordings go on; once it can be written again nothing of that time is lost, and
//   the user who was told hears so.
// Each time the study row read back from the database file as it lies agrees with the file.
#include "support/RecordingFaults.h"
#include "support/StationFixture.h"

#include "nrdata/record/RecordFileFormat.h"
#include "nrdata/table/RecordFileStem.h"
#include "nyraclient/client/ClientMessages.h"
#include "nrdata/table/TBLUser.h"

#include "testkit/DatabaseRows.h"
#include "testkit/Pump.h"
#include "testkit/ReadOnlyMount.h"
#include "testkit/SmallFileSystem.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <set>
#include <thread>

#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace stationtest;

namespace {

namespace fs = std::filesystem;
using nrdata::record::kHeadSize;
using nrdata::record::kRecordSize;

// The sizes of the recording files in a folder, taken at every change the file system reports
// (inotify), on a thread of its own, for the object's life.
class RecordingSizes
{
public:
    struct Sample
    {
        std::string name;
        long long size{0};
        bool diskFull{false};
    };

    explicit RecordingSizes(const std::string& folder) : m_folder(folder)
    {
        m_fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        const uint32_t changes = IN_CREATE | IN_MODIFY | IN_ATTRIB | IN_CLOSE_WRITE | IN_MOVED_TO;
        m_watching = m_fd >= 0 && inotify_add_watch(m_fd, folder.c_str(), changes) >= 0;
        for (const auto& entry : fs::directory_iterator(folder))
            Take(entry.path().filename().string());
        m_thread = std::thread([this] { Run(); });
    }
    ~RecordingSizes()
    {
        m_stop = true;
        m_thread.join();
        if (m_fd >= 0)
            close(m_fd);
    }
    RecordingSizes(const RecordingSizes&) = delete;
    RecordingSizes& operator=(const RecordingSizes&) = delete;

    bool IsWatching() const { return m_watching; }
    // Marks the samples taken from now on.
    void SetDiskFull(bool full) { m_diskFull = full; }
    std::vector<Sample> Samples() const
    {
        std::lock_guard lock(m_lock);
        return m_samples;
    }

private:
    void Run()
    {
        alignas(inotify_event) char buffer[16 * 1024];
        while (!m_stop) {
            pollfd p{m_fd, POLLIN, 0};
            if (poll(&p, 1, 20) <= 0)
                continue;
            const ssize_t got = read(m_fd, buffer, sizeof buffer);
            for (ssize_t at = 0; at < got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                if (event->len > 0)
                    Take(event->name);
                at += ssize_t(sizeof(inotify_event) + event->len);
            }
        }
    }

    void Take(const std::string& name)
    {
        if (!name.ends_with(".FMF") && !name.ends_with(".TMP"))
            return;
        struct stat st
        {
        };
        if (stat((m_folder + "/" + name).c_str(), &st) != 0)
            return;
        std::lock_guard lock(m_lock);
        m_samples.push_back({name, (long long)st.st_size, m_diskFull.load()});
    }

    std::string m_folder;
    int m_fd{-1};
    bool m_watching{false};
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_diskFull{false};
    mutable std::mutex m_lock; // guards m_samples
    std::vector<Sample> m_samples;
    std::thread m_thread;
};

// A file that is a recording's head and whole records.
bool IsHeadAndWholeRecords(long long size)
{
    return size >= (long long)kHeadSize && (size - (long long)kHeadSize) % (long long)kRecordSize == 0;
}

class TwoRecordingBeds : public StationTest
{
protected:
    struct Bed
    {
        const char* address;
        const char* patient;
        MonitorSim* sim{nullptr};
        NyraClientInfo* client{nullptr};
        TBLStudy study{};
        std::vector<monitorsim::Bytes> sent{}; // the parameter packets of the recording
        std::string working{}, committed{};
    };

    // One second of the bed's monitor (its waves and its parameter packet), answered.
    static void Second(Bed& bed)
    {
        for (int wave = 0; wave < MonitorSim::kWavesPerSecond; ++wave)
            ASSERT_TRUE(bed.sim->Send(bed.sim->WavePacket()));
        bed.sent.push_back(bed.sim->ParamPacket());
        ASSERT_TRUE(bed.sim->Send(bed.sent.back()));
        Await(*bed.sim, 1);
    }

    // The bed records; its monitor is monitor `number`.
    void StartRecording(Bed& bed, int number)
    {
        bed.client = RecordingBed(bed.address, bed.patient, &bed.sim);
        ASSERT_NE(bed.client, nullptr);
        bed.sim->SetMonitorNumber(number);
        ASSERT_TRUE(bed.sim->Send(bed.sim->MonitorPacket()));
        Await(*bed.sim, 1);
        ASSERT_EQ(bed.client->GetMonitorPacket().GetMonitorNumber(), number);
        bed.study = bed.client->GetStudy();
        const std::string stem =
            folder /
            ("Data/Records/" + std::string(MakeRecordFileStem(bed.study.S_ID, bed.study.S_STUDY_ID)));
        bed.working = stem + ".TMP";
        bed.committed = stem + ".FMF";
    }

    // The bed's committed file holds the first `count` parameter packets its monitor sent, in
    // order, and nothing else; its study row, read from the database file as it lies, says so.
    void ExpectCommitted(const Bed& bed, size_t count)
    {
        SCOPED_TRACE(bed.patient);
        const std::vector<BYTE> committed = ReadBytes(bed.committed);
        ASSERT_EQ(committed.size(), kHeadSize + count * kRecordSize);
        ASSERT_LE(count, bed.sent.size());
        for (size_t r = 0; r < count; ++r)
            ASSERT_EQ(
                monitorsim::Bytes(committed.begin() + std::ptrdiff_t(kHeadSize + r * kRecordSize),
                                  committed.begin() + std::ptrdiff_t(kHeadSize + (r + 1) * kRecordSize)),
                bed.sent[r])
                << "record " << r;
        EXPECT_EQ(StudyLengthsInFile(folder / "Data/TarvicII.mdb",
                                     true)[std::string(bed.study.S_ID) + " " + std::string(bed.study.S_STUDY_ID)],
                  long(count));
    }

    Bed beds[2]{{"127.0.0.2", "P-0031"}, {"127.0.0.3", "P-0032"}};
};

class RecordingOnAFullDisk : public TwoRecordingBeds
{
};

class RecordingOnAReadOnlyDisk : public TwoRecordingBeds
{
protected:
    // What the user is told when the disk with the data folder `data` turns read-only while beds
    // record, and when it can be written again.
    static std::string ReadOnlyTold(const std::string& data)
    {
        return "The data folder cannot be written: the disk it is on has become read-only (the system does so after "
               "disk errors):\n" +
               data +
               "\n\nThe recordings go on. The station keeps what they record meanwhile, and the study records, and "
               "writes them as soon as the data folder can be written again. Please keep the central station running "
               "until then: what it keeps would be lost if it were closed.\n\nPlease ask the IT staff to make it "
               "writable.";
    }
    static std::string WritableAgainTold(const std::string& data)
    {
        return "The data folder can be written again:\n" + data +
               "\n\nWhat the station kept meanwhile has been written, and the recordings and study records go on "
               "into their files.";
    }
};

TEST_F(RecordingOnAFullDisk, EachCommittedFileIsWholeRecordsAtEveryMomentAndIsCompletedOnceThereIsRoom)
{
    folder.MakeDir("Data");
    testkit::SmallFileSystem disk(folder / "Data", 16 << 20);
    if (!disk.Mounted())
        GTEST_SKIP() << disk.Why();
    // The free-space checks of the station are told of a ward PC's disk: this one fills up
    // before they would look.
    StartStation();
    SetFreeMegabytes(5000);
    for (int i = 0; i < 2; ++i)
        ASSERT_NO_FATAL_FAILURE(StartRecording(beds[i], i + 1));

    // 25 seconds each: the working files have entered their fifth page of memory, while the
    // committed copies, at the commit of record 20, still end in their fourth.
    for (int second = 0; second < 25; ++second)
        for (Bed& bed : beds)
            ASSERT_NO_FATAL_FAILURE(Second(bed));
    for (Bed& bed : beds)
        ASSERT_TRUE(PumpUntil(
            [&] { return bed.client->GetFileLength() == 25 && bed.client->GetCommittedLength() == 20; }));

    RecordingSizes sizes(folder / "Data/Records");
    ASSERT_TRUE(sizes.IsWatching());
    platform::ScopedTestClock clock(platform::MonotonicMs());
    ASSERT_TRUE(disk.Fill());
    sizes.SetDiskFull(true);
    // The monitors go on until each recording has stopped: its working file has no more room.
    for (int second = 0; second < 100 && (beds[0].client->IsRecording() || beds[1].client->IsRecording());
         ++second)
        for (Bed& bed : beds) {
            if (bed.client->IsRecording()) {
                ASSERT_NO_FATAL_FAILURE(Second(bed));
            }
        }
    ASSERT_TRUE(PumpUntil([&] { return !beds[0].client->IsRecording() && !beds[1].client->IsRecording(); }));
    // The disk stays full for 70 seconds; the station tries to complete the recordings meanwhile.
    testkit::AdvancePumped(clock, 70000);

    std::vector<BYTE> workingAtStop[2];
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(beds[i].patient);
        workingAtStop[i] = ReadBytes(beds[i].working);
        ASSERT_TRUE(IsHeadAndWholeRecords((long long)workingAtStop[i].size())) << workingAtStop[i].size();
        ASSERT_GT(workingAtStop[i].size(), kHeadSize + 25 * kRecordSize)
            << "records went on in the working file";
        ASSERT_LT(fs::file_size(beds[i].committed), workingAtStop[i].size())
            << "the full disk held records back from the committed file";
    }
    std::multiset<std::string> told;
    for (const auto& box : platform::msg::TakeShownMessageBoxes())
        told.insert(std::string(box.text));
    EXPECT_EQ(told,
              (std::multiset<std::string>{
                  "Recording of bed 1 stopped: the disk is full.\nPatient: Anna Berg (P-0031)\n\nWhat was "
                  "recorded until then is kept.",
                  "Recording of bed 2 stopped: the disk is full.\nPatient: Anna Berg (P-0032)\n\nWhat was "
                  "recorded until then is kept.",
              }));

    // Room again: the next try completes both recordings.
    disk.Free();
    sizes.SetDiskFull(false);
    ASSERT_TRUE(PumpUntil(
        [&] {
            testkit::AdvancePumped(clock, 1000);
            return !fs::exists(beds[0].working) && !fs::exists(beds[1].working);
        },
        std::chrono::seconds(30)));

    int samplesWhileFull = 0;
    std::set<std::string> torn; // each torn state once
    for (const RecordingSizes::Sample& sample : sizes.Samples()) {
        samplesWhileFull += sample.diskFull ? 1 : 0;
        if (!IsHeadAndWholeRecords(sample.size))
            torn.insert(sample.name + ": " + std::to_string(sample.size) + " bytes, " +
                        std::to_string((sample.size - (long long)kHeadSize) / (long long)kRecordSize) +
                        " records and " +
                        std::to_string((sample.size - (long long)kHeadSize) % (long long)kRecordSize) +
                        " bytes" + (sample.diskFull ? " while the disk was full" : ""));
    }
    EXPECT_GT(samplesWhileFull, 0);
    EXPECT_EQ(torn, std::set<std::string>()) << "a reader met a torn record";

    // Every record of the working file is in the committed file, as the monitor sent it, and
    // the study row says so.
    StopStation();
    for (int i = 0; i < 2; ++i) {
        Bed& bed = beds[i];
        SCOPED_TRACE(bed.patient);
        const std::vector<BYTE> committed = ReadBytes(bed.committed);
        EXPECT_EQ(committed, workingAtStop[i]);
        ExpectCommitted(bed, (committed.size() - kHeadSize) / kRecordSize);
    }
}

// The disk was read-only already when the station started, and beds are to be recorded: the
// recordings start all the same, with their files still to be made, and the read-only disk is
// told once. Once the disk can be written again, without a restart, the database is opened
// (again, for writing, where the engine could open it for reading only: a killed station left its
// log beside it), each recording's file is made with everything it recorded meanwhile, the rows
// are stored, and the user hears so.
// A file refused for another cause than a read-only disk (here a file stands where the
// recordings' folder belongs) keeps the recording from starting: the nurse is told which bed,
// why and for whom, and no recording is shown as running.
TEST_F(TwoRecordingBeds, ARecordingWhoseFileCannotBeMadeIsToldWithItsBedItsCauseAndItsPatient)
{
    folder.MakeDir("Data");
    const fs::path records = folder / "Data/Records";
    std::ofstream(records) << "not a folder";
    StartStation();
    SetFreeMegabytes(5000);
    MonitorSim* sim = nullptr;
    NyraClientInfo* bed = ConnectMonitor(beds[0].address, &sim);
    ASSERT_NE(bed, nullptr);
    AdmitPatient(bed, *sim, beds[0].patient);
    platform::msg::TakeShownMessageBoxes();
    bed->SendMsgToParent(CLIENT_NOTIFY_COMMAND, NYRACMD_RECORD_START);
    EXPECT_FALSE(bed->IsRecording());
    const auto told = platform::msg::TakeShownMessageBoxes();
    ASSERT_EQ(told.size(), 1u);
    const std::string text(told[0].text);
    CString number;
    number.Format("%d", int(bed->GetMonitorPacket().GetMonitorNumber()));
    for (const std::string& part : {"The recording of bed " + std::string(number) + " could not start",
                                    records.string() + "/", std::string(beds[0].patient)})
        EXPECT_NE(text.find(part), std::string::npos) << part << " is not in: " << text;
}

TEST_F(RecordingOnAReadOnlyDisk, FromTheStartTheBedsAreRecordedOnceItCanBeWrittenWithoutARestart)
{
    for (const bool killedBefore : {false, true}) {
        SCOPED_TRACE(killedBefore ? "the station before was killed" : "the station before ended in order");
        StopStation();
        fs::remove_all(folder / "Data");
        folder.MakeDir("Data/Records");
        const std::string data = folder / "Data";
        const std::string database = data + "/TarvicII.mdb";
        fs::copy_file(BinFile("TarvicII.mdb"), database);
        std::unique_ptr<KTAdo> killed;
        if (killedBefore) {
            // What a kill leaves: the log and the shared-memory file beside the database.
            killed = std::make_unique<KTAdo>();
            ASSERT_EQ(killed->ConnectDB(database.c_str(), tarvic::kDatabasePassword), 1);
            ASSERT_EQ(killed->ExecuteSQL("PRAGMA wal_autocheckpoint=0"), 1);
            TBLUser nurse(killed.get());
            nurse.M_ID = "RN-2";
            ASSERT_EQ(nurse.Add(), 1);
            for (const char* suffix : {"", "-wal", "-shm"})
                fs::copy_file(database + suffix, folder / (std::string("killed") + suffix),
                              fs::copy_options::overwrite_existing);
            killed.reset();
            for (const char* suffix : {"", "-wal", "-shm"})
                fs::copy_file(folder / (std::string("killed") + suffix), database + suffix,
                              fs::copy_options::overwrite_existing);
        }
        auto readOnly = std::make_unique<testkit::ReadOnlyMount>(data);
        if (!readOnly->Mounted())
            GTEST_SKIP() << readOnly->Why();
        const RunLogHere log(folder / "run.log");
        StartStation();
        SetFreeMegabytes(5000);
        // Start-up says that the database cannot be written.
        const auto atStart = platform::msg::TakeShownMessageBoxes();
        ASSERT_EQ(atStart.size(), 1u);
        EXPECT_EQ(atStart[0].text, ("The database cannot be written. Its folder is read-only, so the database cannot "
                                    "keep its working files there:\n" +
                                    data + "\n\nPlease ask the IT staff to make the folder writable.")
                                       .c_str());
        EXPECT_EQ(g_Database.IsOpenedReadOnly(), killedBefore ? TRUE : FALSE);
        platform::ScopedTestClock clock(platform::MonotonicMs());
        for (Bed& bed : beds)
            bed.sent.clear();
        for (int i = 0; i < 2; ++i)
            ASSERT_NO_FATAL_FAILURE(StartRecording(beds[i], i + 1));
        for (const Bed& bed : beds)
            EXPECT_TRUE(bed.client->IsRecording()) << bed.patient;
        for (int second = 0; second < 25; ++second) {
            for (Bed& bed : beds)
                ASSERT_NO_FATAL_FAILURE(Second(bed));
            testkit::AdvancePumped(clock, 1000);
        }
        const auto told = platform::msg::TakeShownMessageBoxes();
        ASSERT_EQ(told.size(), 1u) << log.Text();
        EXPECT_EQ(told[0].text, ReadOnlyTold(data).c_str());
        for (const Bed& bed : beds)
            EXPECT_FALSE(fs::exists(bed.working)) << bed.working;

        // Writable again: the files are made, and everything recorded meanwhile is in them.
        readOnly.reset();
        bool written = false;
        for (int second = 0; second < 30 && !written; ++second) {
            for (Bed& bed : beds)
                ASSERT_NO_FATAL_FAILURE(Second(bed));
            testkit::AdvancePumped(clock, 1000);
            written = PumpUntil(
                [&] {
                    return beds[0].client->GetCommittedLength() >= 20 && beds[1].client->GetCommittedLength() >= 20 &&
                           StudyLengthsInFile(database).size() == 2;
                },
                std::chrono::seconds(2));
        }
        ASSERT_TRUE(written) << log.Text();
        const auto writable = platform::msg::TakeShownMessageBoxes();
        ASSERT_EQ(writable.size(), 1u);
        EXPECT_EQ(writable[0].text, WritableAgainTold(data).c_str());
        EXPECT_EQ(g_Database.IsOpenedReadOnly(), FALSE);
        if (killedBefore) {
            EXPECT_NE(log.Text().find("[ DATABASE ] The database can be written again; it was opened again for "
                                      "writing - " +
                                      database),
                      std::string::npos)
                << log.Text();
        }
        for (Bed& bed : beds)
            bed.client->SendMsgToParent(CLIENT_NOTIFY_COMMAND, NYRACMD_RECORD_STOP);
        ASSERT_TRUE(PumpUntil([&] { return !fs::exists(beds[0].working) && !fs::exists(beds[1].working); }))
            << log.Text();
        EXPECT_TRUE(platform::msg::TakeShownMessageBoxes().empty());
        StopStation();
        for (const Bed& bed : beds)
            ExpectCommitted(bed, bed.sent.size());
        if (killedBefore) {
            EXPECT_EQ(testkit::DatabaseRowsAsItLies(database, "SELECT M_ID FROM TBLUser WHERE M_ID='RN-2'"),
                      std::vector<std::string>{"RN-2"});
        }
    }
}

// The same, stopped before the disk can be written: what each recording held is handed to the
// station whole, its file made once the folder takes it.
TEST_F(RecordingOnAReadOnlyDisk, ARecordingStoppedBeforeItsFileCouldBeMadeIsMadeWholeLater)
{
    folder.MakeDir("Data/Records");
    fs::copy_file(BinFile("TarvicII.mdb"), folder / "Data/TarvicII.mdb");
    const std::string data = folder / "Data";
    StartStation();
    SetFreeMegabytes(5000);
    auto readOnly = std::make_unique<testkit::ReadOnlyMount>(data);
    if (!readOnly->Mounted())
        GTEST_SKIP() << readOnly->Why();
    platform::ScopedTestClock clock(platform::MonotonicMs());
    ASSERT_NO_FATAL_FAILURE(StartRecording(beds[0], 1));
    for (int second = 0; second < 15; ++second) {
        ASSERT_NO_FATAL_FAILURE(Second(beds[0]));
        testkit::AdvancePumped(clock, 1000);
    }
    beds[0].client->SendMsgToParent(CLIENT_NOTIFY_COMMAND, NYRACMD_RECORD_STOP);
    ASSERT_FALSE(beds[0].client->IsRecording());
    EXPECT_FALSE(fs::exists(beds[0].working));
    readOnly.reset();
    ASSERT_TRUE(PumpUntil(
        [&] {
            testkit::AdvancePumped(clock, 1000);
            return fs::exists(beds[0].committed) && !fs::exists(beds[0].working);
        },
        std::chrono::seconds(30)));
    StopStation();
    ExpectCommitted(beds[0], beds[0].sent.size());
}

TEST_F(RecordingOnAReadOnlyDisk, ItIsToldAtOnceAndNothingOfThatTimeIsLostOnceItCanBeWrittenAgain)
{
    StartStation();
    SetFreeMegabytes(5000);
    const RunLogHere log(folder / "run.log");
    for (int i = 0; i < 2; ++i)
        ASSERT_NO_FATAL_FAILURE(StartRecording(beds[i], i + 1));
    for (int second = 0; second < 12; ++second)
        for (Bed& bed : beds)
            ASSERT_NO_FATAL_FAILURE(Second(bed));
    for (Bed& bed : beds)
        ASSERT_TRUE(PumpUntil(
            [&] { return bed.client->GetFileLength() == 12 && bed.client->GetCommittedLength() == 10; }));
    platform::ScopedTestClock clock(platform::MonotonicMs());
    const std::string data = folder / "Data";
    auto readOnly = std::make_unique<testkit::ReadOnlyMount>(data, true);
    if (!readOnly->Mounted())
        GTEST_SKIP() << readOnly->Why();

    // The next second of each bed meets the read-only disk: told at once, while the station's
    // clock stands, and in one box for both beds.
    for (Bed& bed : beds)
        ASSERT_NO_FATAL_FAILURE(Second(bed));
    std::vector<platform::msg::MessageBoxRequest> told;
    const auto takeTold = [&] {
        for (auto& box : platform::msg::TakeShownMessageBoxes())
            told.push_back(std::move(box));
        return !told.empty();
    };
    PumpUntil(takeTold);
    PumpUntil([&] { return beds[0].client->GetFileLength() == 12 && beds[1].client->GetFileLength() == 12; });
    takeTold();
    ASSERT_EQ(told.size(), 1u) << log.Text();
    EXPECT_EQ(told[0].text, ReadOnlyTold(data).c_str());
    EXPECT_EQ(told[0].caption, "Tarvic II");
    EXPECT_EQ(told[0].Icon(), UINT(MB_ICONERROR));

    // Ninety seconds read-only; the second bed's recording ends meanwhile. Nothing more is told.
    for (int second = 0; second < 90; ++second) {
        for (Bed& bed : beds) {
            if (bed.client->IsRecording()) {
                ASSERT_NO_FATAL_FAILURE(Second(bed));
            }
        }
        if (second == 30)
            beds[1].client->SendMsgToParent(CLIENT_NOTIFY_COMMAND, NYRACMD_RECORD_STOP);
        testkit::AdvancePumped(clock, 1000);
    }
    EXPECT_TRUE(platform::msg::TakeShownMessageBoxes().empty());
    EXPECT_TRUE(beds[0].client->IsRecording());
    EXPECT_FALSE(beds[1].client->IsRecording());
    for (const Bed& bed : beds)
        EXPECT_EQ(nrdata::record::RecordCountOf(fs::file_size(bed.working)), 12u) << bed.patient;

    // Writable again: what was held is written, and the ended recording is completed.
    readOnly.reset();
    bool written = false;
    for (int second = 0; second < 30 && !written; ++second) {
        ASSERT_NO_FATAL_FAILURE(Second(beds[0]));
        testkit::AdvancePumped(clock, 1000);
        written = PumpUntil(
            [&] {
                return !fs::exists(beds[1].working) && beds[0].client->GetFileLength() == beds[0].sent.size();
            },
            std::chrono::seconds(2));
    }
    ASSERT_TRUE(written) << log.Text();
    beds[0].client->SendMsgToParent(CLIENT_NOTIFY_COMMAND, NYRACMD_RECORD_STOP);
    // The user who was told hears once that it is over.
    const auto writable = platform::msg::TakeShownMessageBoxes();
    ASSERT_EQ(writable.size(), 1u);
    EXPECT_EQ(writable[0].text, WritableAgainTold(data).c_str());
    EXPECT_EQ(writable[0].Icon(), UINT(MB_ICONINFORMATION));
    const std::string text = log.Text();
    EXPECT_EQ(Count(text, "[ RECORD ] Data folder not writable, the disk is read-only - " + data + "\n"), 1) << text;
    EXPECT_EQ(Count(text, "[ RECORD ] Data folder writable again"), 1) << text;
    for (const Bed& bed : beds)
        EXPECT_EQ(Count(text, "[ RECORD ] Writes held, the disk refuses them - " + bed.working + ": "), 1) << text;

    StopStation();
    for (const Bed& bed : beds) {
        EXPECT_FALSE(fs::exists(bed.working)) << bed.working;
        ExpectCommitted(bed, bed.sent.size());
    }
}

} // namespace
