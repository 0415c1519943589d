// Two beds record onto a data folder on a small disk of its own (a tmpfs) that fills up: while
// it is full, the committed ".FMF" of each bed is its head and whole records at every change of
// its size (the review station may read it at any moment), and so is the working ".TMP"; once
// there is room again each recording is completed with every record its working file held, and
// the study row read back from the database file agrees.
#include "support/RecordingFaults.h"
#include "support/StationFixture.h"

#include "nrdata/record/RecordFileFormat.h"
#include "nrdata/table/RecordFileStem.h"
#include "nyraclient/client/ClientMessages.h"

#include "testkit/Pump.h"
#include "testkit/RunProgram.h"
#include "testkit/SmallFileSystem.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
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

// S_LENGTH of a study row, read from the database file by python3's sqlite3; empty when there is none.
std::string StudyLengthInFile(const std::string& database, const CString& patientId, const CString& studyId)
{
    const testkit::ProgramResult result = testkit::RunProgram(
        {"python3", "-c",
         "import sqlite3, sys\n"
         "rows = sqlite3.connect(sys.argv[1]).execute("
         "'SELECT S_LENGTH FROM TBLStudy WHERE S_ID = ? AND S_STUDY_ID = ?', sys.argv[2:]).fetchall()\n"
         "print(';'.join(str(r[0]) for r in rows))\n",
         database, std::string(patientId), std::string(studyId)});
    std::string text = result.output;
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    return text;
}

class RecordingOnAFullDisk : public StationTest
{
protected:
    struct Bed
    {
        const char* address;
        const char* patient;
        MonitorSim* sim{nullptr};
        NyraClientInfo* client{nullptr};
        TBLStudy study;
        std::vector<monitorsim::Bytes> sent; // the parameter packets of the recording
        std::string working, committed;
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

    Bed beds[2]{{"127.0.0.2", "P-0031"}, {"127.0.0.3", "P-0032"}};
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
        for (Bed& bed : beds)
            if (bed.client->IsRecording())
                ASSERT_NO_FATAL_FAILURE(Second(bed));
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
        const size_t records = (committed.size() - kHeadSize) / kRecordSize;
        ASSERT_LE(records, bed.sent.size());
        for (size_t r = 0; r < records; ++r)
            ASSERT_EQ(
                monitorsim::Bytes(committed.begin() + std::ptrdiff_t(kHeadSize + r * kRecordSize),
                                  committed.begin() + std::ptrdiff_t(kHeadSize + (r + 1) * kRecordSize)),
                bed.sent[r])
                << "record " << r;
        EXPECT_EQ(StudyLengthInFile(folder / "Data/TarvicII.mdb", bed.study.S_ID, bed.study.S_STUDY_ID),
                  std::to_string(records));
    }
}

} // namespace
