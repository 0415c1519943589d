// The recording file: the head byte for byte, one record after another, the wave snapshot, the
// committed ".FMF" kept up to date by whole records, the lock on the working file, a file that
// already exists, write errors and a disk that is really full, the file thread's progress messages
// and what it makes durable.
#include "nyraclient/record/CFileThread.h"
#include "nyraclient/record/CRecordFile.h"
#include "nyraclient/record/RecordRecovery.h"
#include "nyraclient/trend/CTrendStore.h"

#include "testkit/ReadOnlyMount.h"
#include "testkit/SerialFarEnd.h"
#include "testkit/SmallFileSystem.h"
#include "testkit/TempFolder.h"

#include "nrdata/buffer/CSmartBuffer.h"
#include "nrdata/packet/PKMonitor_v110.h"
#include "nrdata/packet/PKParam_v110.h"
#include "nrdata/packet/PKPatient_v110.h"

#include "platform/core/FileFault.h"
#include "platform/core/FileModes.h"
#include "platform/msg/Wnd.h"
#include "testkit/ScriptedDialogs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <sys/resource.h>

namespace platform {
// How a failed check shows a sync.
inline void PrintTo(const FileSync& sync, std::ostream* out) { *out << ToString(sync); }
} // namespace platform

namespace {

using namespace nyraclient::record;
using namespace nrdata::record;
using Bytes = std::vector<BYTE>;
namespace fs = std::filesystem;

// Reads the whole file in binary mode into a byte vector. A file that cannot be opened gives an
// empty vector, so comparisons against it fail without throwing.
Bytes ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Builds one parameter record stamped `stamp`, with FHR1 channel 0 set to 120 + stamp % 40 so that
// neighbouring records differ: stamp 1 gives 121, stamp 45 gives 125. The bytes are copied out of
// the packet, so the result outlives it.
Bytes Record(UINT stamp)
{
    PKParam_v110 packet;
    packet.SetKey(2);
    // Fills the packet with 0xFF after SetKey so that every field not set below has a known value,
    // and byte comparisons can be exact.
    packet.Clear(0xFF);
    packet.SetTimeStamp(stamp);
    packet.SetFHR1(0, BYTE(120 + stamp % 40));
    return Bytes(packet.GetPacket(), packet.GetPacket() + PKParam_v110::kSize);
}

// Builds a wave area of kWaveAreaSize bytes. Each byte at a multiple of kWavePacketSize is
// PK_TYPE_WAVE, and every other byte is i * 7 cut to one byte. The pattern is not uniform, so a
// shifted or partly written wave area would not compare equal.
Bytes Snapshot()
{
    Bytes waves(kWaveAreaSize);
    for (size_t i = 0; i < waves.size(); ++i)
        waves[i] = BYTE(i % kWavePacketSize == 0 ? PK_TYPE_WAVE : i * 7);
    return waves;
}

// A fixed monitor and patient packet and a fixed start time, from which the two header blocks that
// Create takes are made. The tests compare parts of the head on disk with these packets byte for
// byte.
struct Head
{
    PKMonitor_v110 monitor;
    PKPatient_v110 patient;
    COleDateTime start{2026, 12, 10, 9, 8, 7};
    Head()
    {
        monitor.SetKey(2);
        monitor.SetUnitName("BED-A");
        monitor.SetECGLead(3);
        patient.SetKey(2);
        patient.SetPatientId("P-0042");
        patient.SetLastName("Doe");
    }
    HeaderBlock Block1() const { return MakeHeaderBlock1(start, monitor.GetPacket()); }
    HeaderBlock Block2() const { return MakeHeaderBlock2(patient.GetPacket()); }
};

class RecordingFileTest : public ::testing::Test
{
protected:
    testkit::TempFolder m_temp;
    // Every path below lies in one temporary folder that belongs to this fixture.
    const std::string m_folder { m_temp.Dir() };
    // The working and committed names share one stem and differ only in their extension. The sync
    // and recovery tests build more names from the same stem.
    std::string tmp { m_temp / "P-0042_20261210090807.TMP" };
    std::string fmf { m_temp / "P-0042_20261210090807.FMF" };
    Head head;
};

// ---- the file format ------------------------------------------------------------------------

TEST_F(RecordingFileTest, WritesTheHeadByteForByte)
{
    CRecordFile file;
    ASSERT_TRUE(file.Create(tmp.c_str(), head.Block1(), head.Block2()));
    file.Close();

    const Bytes bytes = ReadAll(tmp);
    // 12 + 18 + 9 + 56 + 5 + 80 + 20 + 14000 = 14200: the whole head is written at once, so a file
    // with no records already has its full size.
    ASSERT_EQ(bytes.size(), 14200u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 12), "ORLISK FMTFM");
    // The bytes after the signature that block one writes. The seven bytes starting at offset 8
    // carry the fields of head.start.
    const Bytes expect1{0, 0, 0, 0, 'V', 1, 0, 0, 0xEA, 0x07, 12, 10, 9, 8, 7, 0, 0, 0};
    EXPECT_EQ(Bytes(bytes.begin() + 12, bytes.begin() + 30), expect1);
    EXPECT_EQ(Bytes(bytes.begin() + 30, bytes.begin() + 39), Bytes(9, 0)); // no snapshot yet
    // Offsets 39 to 95 hold the 56-byte monitor packet and 100 to 180 the 80-byte patient packet,
    // with zero gaps around them.
    EXPECT_EQ(0, std::memcmp(bytes.data() + 39, head.monitor.GetPacket(), 56));
    EXPECT_EQ(Bytes(bytes.begin() + 95, bytes.begin() + 100), Bytes(5, 0));
    EXPECT_EQ(0, std::memcmp(bytes.data() + 100, head.patient.GetPacket(), 80));
    // The 20 zero bytes up to offset 200, then the 14000-byte wave area, which stays zero until
    // the first snapshot.
    EXPECT_EQ(Bytes(bytes.begin() + 180, bytes.end()), Bytes(20 + 14000, 0));
}

TEST_F(RecordingFileTest, TwentyFiveRecordsMakeSixteenThousandNineHundredBytesInBothFiles)
{
    CRecordFile file;
    ASSERT_TRUE(file.Create(tmp.c_str(), head.Block1(), head.Block2()));
    Bytes records;
    for (UINT s = 1; s <= 25; ++s) {
        const Bytes record = Record(s);
        ASSERT_TRUE(file.AppendRecord(record.data()));
        records.insert(records.end(), record.begin(), record.end());
        // Commits after records 10 and 20 only, so records 21 to 25 are on the working file but
        // not yet in the copy.
        if (s % 10 == 0) {
            ASSERT_TRUE(file.UpdateFMF());
        }
    }
    // Two commits covered 20 records: 14200 + 20 * 108 = 16360 bytes.
    EXPECT_EQ(fs::file_size(fmf), 14200u + 20 * 108);
    ASSERT_TRUE(file.UpdateFMF());
    EXPECT_EQ(file.GetRecordCount(), 25u);
    file.Close();

    const Bytes working = ReadAll(tmp);
    // 14200 + 25 * 108 = 16900. The records follow the head with no padding, in the order they
    // were appended.
    ASSERT_EQ(working.size(), 16900u);
    EXPECT_EQ(Bytes(working.begin() + 14200, working.end()), records);
    EXPECT_EQ(ReadAll(fmf), working);
}

TEST_F(RecordingFileTest, ASnapshotRewritesTheWaveAreaAndTheCommittedHead)
{
    CRecordFile file;
    ASSERT_TRUE(file.Create(tmp.c_str(), head.Block1(), head.Block2()));
    for (UINT s = 1; s <= 12; ++s)
        ASSERT_TRUE(file.AppendRecord(Record(s).data()));
    ASSERT_TRUE(file.UpdateFMF());

    const Bytes waves = Snapshot();
    // The last two arguments end up as the two bytes after the snapshot time, as expectTime shows.
    ASSERT_TRUE(file.WriteSnapshot(waves.data(), COleDateTime(2026, 12, 10, 9, 9, 30), 4, 0));
    ASSERT_TRUE(file.AppendRecord(Record(13).data()));
    ASSERT_TRUE(file.UpdateFMF());
    file.Close();

    const Bytes working = ReadAll(tmp);
    ASSERT_EQ(working.size(), 14200u + 13 * 108);
    const Bytes expectTime{0xEA, 0x07, 12, 10, 9, 9, 30, 4, 0};
    EXPECT_EQ(Bytes(working.begin() + 30, working.begin() + 39), expectTime);
    // The snapshot replaces the wave area in place: the file does not grow, and record 1 still
    // starts at 14200.
    EXPECT_EQ(Bytes(working.begin() + 200, working.begin() + 14200), waves);
    EXPECT_EQ(Bytes(working.begin() + 14200, working.begin() + 14308), Record(1)); // records untouched
    // The commit after the snapshot brings the rewritten head into the copy as well as record 13.
    EXPECT_EQ(ReadAll(fmf), working);
}

TEST_F(RecordingFileTest, TheCommittedCopyContinuesFromItsLastWholeRecord)
{
    CRecordFile file;
    ASSERT_TRUE(file.Create(tmp.c_str(), head.Block1(), head.Block2()));
    for (UINT s = 1; s <= 10; ++s)
        ASSERT_TRUE(file.AppendRecord(Record(s).data()));
    ASSERT_TRUE(file.UpdateFMF());
    {
        // A torn record from an update that failed half-way.
        std::ofstream out(fmf, std::ios::binary | std::ios::app);
        // Leaves 14 bytes after the last whole record in the copy. The next update has to produce
        // a copy equal to the working file, so these bytes must not stay ahead of record 11.
        out.write("torn-torn-torn", 14);
    }
    for (UINT s = 11; s <= 20; ++s)
        ASSERT_TRUE(file.AppendRecord(Record(s).data()));
    ASSERT_TRUE(file.UpdateFMF());
    file.Close();
    EXPECT_EQ(ReadAll(fmf), ReadAll(tmp));
}

TEST_F(RecordingFileTest, AMissingCommittedCopyIsWrittenWholeAtTheNextUpdate)
{
    CRecordFile file;
    ASSERT_TRUE(file.Create(tmp.c_str(), head.Block1(), head.Block2()));
    for (UINT s = 1; s <= 10; ++s)
        ASSERT_TRUE(file.AppendRecord(Record(s).data()));
    ASSERT_TRUE(file.UpdateFMF());
    // With the copy gone, the next update has to write it in full, head included, not only the
    // record that is new since the last commit.
    fs::remove(fmf);
    ASSERT_TRUE(file.AppendRecord(Record(11).data()));
    ASSERT_TRUE(file.UpdateFMF());
    file.Close();
    EXPECT_EQ(ReadAll(fmf), ReadAll(tmp));
}

TEST_F(RecordingFileTest, AnUpdateThatCannotOpenTheCommittedCopyIsSkippedAndMadeUpLater)
{
    CRecordFile file;
    ASSERT_TRUE(file.Create(tmp.c_str(), head.Block1(), head.Block2()));
    // A folder under the copy's name makes every attempt to open it as a file fail until it is
    // removed.
    fs::create_directory(fmf); // something in the way of the committed copy
    for (UINT s = 1; s <= 10; ++s)
        ASSERT_TRUE(file.AppendRecord(Record(s).data()));
    // The failed update reports false, but the working file takes further records.
    EXPECT_FALSE(file.UpdateFMF());
    fs::remove(fmf);
    for (UINT s = 11; s <= 20; ++s)
        ASSERT_TRUE(file.AppendRecord(Record(s).data()));
    ASSERT_TRUE(file.UpdateFMF());
    file.Close();
    EXPECT_EQ(ReadAll(fmf), ReadAll(tmp));
}

// Appends the records stamped first..last; false at the first that fails.
bool AppendRecords(CRecordFile& file, UINT first, UINT last)
{
    for (UINT s = first; s <= last; ++s)
        if (!file.AppendRecord(Record(s).data()))
            return false;
    return true;
}

TEST_F(RecordingFileTest, AnUpdateThatFailsHalfWayIsMadeUpByTheNextOne)
{
    CRecordFile file;
    ASSERT_TRUE(file.Create(tmp.c_str(), head.Block1(), head.Block2()));
    ASSERT_TRUE(AppendRecords(file, 1, 10));
    ASSERT_TRUE(file.UpdateFMF());
    ASSERT_TRUE(AppendRecords(file, 11, 20));
    // Arms an injected ENOSPC failure aimed at the .FMF file. It is cleared right after the one
    // update it is meant to break, so that later writes succeed.
    platform::SetFileWriteFault(
        platform::FileWriteFault{platform::FileWriteFault::Action::Fail, ENOSPC, 1, ".FMF"});
    // Records 11 to 20 did not reach the copy. The update at 30 has to carry them along with 21 to
    // 30.
    EXPECT_FALSE(file.UpdateFMF());
    platform::SetFileWriteFault(std::nullopt);
    ASSERT_TRUE(AppendRecords(file, 21, 30));
    ASSERT_TRUE(file.UpdateFMF());
    // The working file goes on at its end after every update.
    ASSERT_TRUE(AppendRecords(file, 31, 31));
    ASSERT_TRUE(file.UpdateFMF());
    file.Close();
    EXPECT_EQ(ReadAll(fmf), ReadAll(tmp));
    EXPECT_EQ(ReadAll(tmp).size(), kHeadSize + 31 * kRecordSize);
}

TEST_F(RecordingFileTest, ThousandsOfRecordsBetweenTwoUpdatesAllReachTheCommittedCopy)
{
    CRecordFile file;
    ASSERT_TRUE(file.Create(tmp.c_str(), head.Block1(), head.Block2()));
    ASSERT_TRUE(AppendRecords(file, 1, 10));
    ASSERT_TRUE(file.UpdateFMF());
    // 2990 records between two commits: the update has to write all of them, not a fixed number
    // per call.
    ASSERT_TRUE(AppendRecords(file, 11, 3000));
    ASSERT_TRUE(file.UpdateFMF());
    // A snapshot taken after a large commit. The last update then has to bring both the new head
    // and records 3001 to 3010 into the copy.
    ASSERT_TRUE(file.WriteSnapshot(Snapshot().data(), head.start, 1, 2));
    ASSERT_TRUE(AppendRecords(file, 3001, 3010));
    ASSERT_TRUE(file.UpdateFMF());
    file.Close();
    EXPECT_EQ(ReadAll(fmf), ReadAll(tmp));
    // 14200 + 3010 * 108 = 339280 bytes if the constants match the literal sizes used elsewhere in
    // this file.
    EXPECT_EQ(ReadAll(tmp).size(), kHeadSize + 3010 * kRecordSize);
}

// ---- the working file's lock and existing files -------------------------------------------

TEST_F(RecordingFileTest, TheWorkingFileIsLockedWhileOpen)
{
    CRecordFile file;
    ASSERT_TRUE(file.Create(tmp.c_str(), head.Block1(), head.Block2()));
    CFile probe;
    CFileException error;
    // While CRecordFile holds the working file, an exclusive open by anyone else fails with a
    // sharing violation, not with a general error.
    EXPECT_FALSE(probe.Open(tmp.c_str(), CFile::modeRead | CFile::shareExclusive, &error));
    EXPECT_EQ(error.m_cause, CFileException::sharingViolation);
    file.Close();
    // Close gives up the lock, so the same probe now opens the file.
    EXPECT_TRUE(probe.Open(tmp.c_str(), CFile::modeRead | CFile::shareExclusive));
}

TEST_F(RecordingFileTest, AnExistingFileIsNeverOverwritten)
{
    {
        // "an earlier recording" is 20 bytes; the check below shows Create neither truncated nor
        // appended to it.
        std::ofstream out(tmp, std::ios::binary);
        out << "an earlier recording";
    }
    CRecordFile file;
    // Create fails and leaves the object closed, so a caller cannot write through it by mistake.
    EXPECT_FALSE(file.Create(tmp.c_str(), head.Block1(), head.Block2()));
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(ReadAll(tmp).size(), 20u);
}

// ---- write errors -------------------------------------------------------------------------

// The file-size limit stands in for a full disk: the write that crosses it is cut short.
class FileSizeLimit
{
public:
    // Ignoring SIGXFSZ makes a write past RLIMIT_FSIZE return an error instead of ending the test
    // process. Only the soft limit is lowered, and the old limit is saved for the destructor.
    explicit FileSizeLimit(rlim_t bytes)
    {
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_old);
        rlimit limit = m_old;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Restores the limit saved by the constructor, so that tests run after this one can write
    // normally.
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &m_old); }

private:
    rlimit m_old{};
};

TEST_F(RecordingFileTest, AFailedWriteIsCutBackToTheLastWholeRecord)
{
    CRecordFile file;
    ASSERT_TRUE(file.Create(tmp.c_str(), head.Block1(), head.Block2()));
    {
        // 14200 + 5 * 108 + 50 = 14790. Record 6 would end at 14848, so it is the first write to
        // cross the limit, and only its first 50 bytes can land.
        FileSizeLimit limit(14200 + 5 * 108 + 50);
        for (UINT s = 1; s <= 5; ++s)
            ASSERT_TRUE(file.AppendRecord(Record(s).data()));
        EXPECT_FALSE(file.AppendRecord(Record(6).data()));
    }
    // The 50 bytes of record 6 that landed are cut off again, so the file ends on a whole record
    // at 14740 and the record count stays at 5.
    EXPECT_EQ(fs::file_size(tmp), 14200u + 5 * 108);
    EXPECT_EQ(file.GetRecordCount(), 5u);
    ASSERT_TRUE(file.UpdateFMF());
    file.Close();
    EXPECT_EQ(ReadAll(fmf), ReadAll(tmp));
}

// ---- a disk that is really full -------------------------------------------------------------

// The files on a small disk of their own that fills up: there a write that does not fit puts
// what fits on the file's last page and fails, where an injected fault fails it whole.
class RecordingOnAFullDisk : public RecordingFileTest
{
protected:
    // Skips the test when the small file system cannot be mounted. Otherwise the working file is
    // created on it, so each test starts with a head and no records.
    void SetUp() override
    {
        if (!disk.Mounted())
            GTEST_SKIP() << disk.Why();
        ASSERT_TRUE(file.Create(tmp.c_str(), head.Block1(), head.Block2()));
    }

    // A 1 << 20 = 1048576-byte file system over the fixture's folder. It is declared before
    // `file`, so `file` is destroyed first and never outlives the disk it writes to.
    testkit::SmallFileSystem disk{m_folder, 1 << 20};
    CRecordFile file;
    // The hidden name under which a new committed copy is built before it is renamed into place.
    // The tests check that none of it is left behind.
    std::string hidden{m_temp / ".P-0042_20261210090807.FMF.new"};
};

TEST_F(RecordingOnAFullDisk, TheCommittedCopyStaysWholeRecordsAndCatchesUpWhenThereIsRoom)
{
    ASSERT_TRUE(AppendRecords(file, 1, 20));
    ASSERT_TRUE(file.UpdateFMF());
    // The working file enters a page of its own that the copy has not reached.
    ASSERT_TRUE(AppendRecords(file, 21, 25));
    ASSERT_TRUE(disk.Fill());

    UINT stamp = 26;
    // Appends until the first failure. `stamp` is then the stamp that failed, and stamp - 1
    // records are on disk.
    while (file.AppendRecord(Record(stamp).data()))
        ++stamp;
    // More than five records still fit after Fill, in room the working file already holds.
    EXPECT_GT(stamp, 30u) << "records go on in the room the working file has";
    EXPECT_TRUE(file.GetWriteError().IsDiskFull());
    // The failed append leaves no part of a record behind, even on a disk that writes what fits
    // and then fails.
    EXPECT_EQ(fs::file_size(tmp), kHeadSize + (stamp - 1) * kRecordSize);
    // The copy cannot grow on the full disk, and it keeps its 20 whole records, not a partial
    // tail.
    EXPECT_FALSE(file.UpdateFMF());
    EXPECT_EQ(fs::file_size(fmf), kHeadSize + 20 * kRecordSize);
    file.Close();
    // The next start's completion, on the still full disk.
    EXPECT_EQ(FinishRecording(tmp.c_str()).status, RecoveryStatus::NotCommitted);
    // Recovery that cannot write reports NotCommitted and leaves the copy at its 20 records.
    EXPECT_EQ(fs::file_size(fmf), kHeadSize + 20 * kRecordSize);

    disk.Free();
    const RecoveredRecording completed = FinishRecording(tmp.c_str());
    EXPECT_EQ(completed.status, RecoveryStatus::Finished);
    // Once there is room, recovery brings the copy up to every record the working file holds.
    EXPECT_EQ(completed.records, stamp - 1);
    EXPECT_EQ(ReadAll(fmf), ReadAll(tmp));
}

TEST_F(RecordingOnAFullDisk, AFirstCommitThatFindsNoRoomMakesNoCommittedCopyAtAll)
{
    ASSERT_TRUE(AppendRecords(file, 1, 10));
    ASSERT_TRUE(disk.Fill());
    // With no copy yet and no room, the first commit fails without leaving a partial copy under
    // either name.
    EXPECT_FALSE(file.UpdateFMF());
    EXPECT_FALSE(fs::exists(fmf));
    EXPECT_FALSE(fs::exists(hidden));
    file.Close();
    // Recovery on the still full disk makes no copy and leaves no hidden file behind.
    EXPECT_EQ(FinishRecording(tmp.c_str()).status, RecoveryStatus::NotCommitted);
    EXPECT_FALSE(fs::exists(fmf));
    EXPECT_FALSE(fs::exists(hidden));

    disk.Free();
    EXPECT_EQ(FinishRecording(tmp.c_str()).status, RecoveryStatus::Finished);
    EXPECT_EQ(ReadAll(fmf), ReadAll(tmp));
    EXPECT_FALSE(fs::exists(hidden));
}

// ---- the file thread --------------------------------------------------------------------------

constexpr UINT WM_TEST_RECORD_UPDATE = WM_USER + 77;

class ProgressWindow : public CWnd
{
public:
    std::vector<WPARAM> updates;
    // A zero-size popup window, used only to receive the thread's progress messages.
    ProgressWindow() { CreateEx(0, nullptr, "", WS_POPUP, CRect(0, 0, 0, 0), nullptr, 0); }
    ~ProgressWindow() override { DestroyWindow(); }
    // Records the wParam of each test progress message in arrival order and hands every other
    // message to the default procedure.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_TEST_RECORD_UPDATE) {
            updates.push_back(wParam);
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

class FileThreadTest : public RecordingFileTest
{
protected:
    // Hands records first .. first + count - 1 to the running thread, each wrapped in its own
    // buffer and in stamp order.
    void Queue(UINT first, UINT count)
    {
        for (UINT s = first; s < first + count; ++s) {
            const Bytes record = Record(s);
            // Get() must be non-null here, so a test may call Queue only after Start has
            // succeeded.
            control.Get()->AddParamData(CSmartBuffer::CreateBuffer(record.data(), record.size(), 1, 1));
        }
    }
    // Pumps messages until the thread reports at least `count` records written, and returns
    // whether that happened before the wait gave up.
    bool WaitRecords(UINT count)
    {
        return testkit::PumpUntil([&] { return control.Get()->GetFileLength() >= count; });
    }

    ProgressWindow window;
    // Declared after `window`, so the control object is destroyed first and the thread cannot post
    // to a destroyed window.
    CFileThreadControl control;
};

TEST_F(FileThreadTest, CommitsEveryTenRecordsAndOnceMoreAtTheEnd)
{
    // Mode 0 commits every ten records. Progress messages go to `window` as WM_TEST_RECORD_UPDATE.
    ASSERT_TRUE(control.Start(tmp.c_str(), head.Block1(), head.Block2(), 0, &window, WM_TEST_RECORD_UPDATE));
    Queue(1, 10);
    // The first progress message comes with the commit after record 10, when the copy holds 14200
    // + 1080 bytes.
    ASSERT_TRUE(testkit::PumpUntil([&] { return window.updates.size() == 1; }));
    EXPECT_EQ(fs::file_size(fmf), 14200u + 10 * 108);
    Queue(11, 10);
    ASSERT_TRUE(testkit::PumpUntil([&] { return window.updates.size() == 2; }));
    EXPECT_EQ(fs::file_size(fmf), 14200u + 20 * 108);
    Queue(21, 5);
    // Five records past the last commit: they are written to the working file but trigger no
    // commit until Stop.
    ASSERT_TRUE(WaitRecords(25));
    EXPECT_EQ(control.Get()->GetFileLength(), 25u);
    control.Stop();

    testkit::PumpUntil([] { return true; });
    // Stop commits the last five records without posting a third progress message, yet the copy
    // then equals the 16900-byte working file.
    EXPECT_EQ(window.updates, (std::vector<WPARAM>{kRecordProgress, kRecordProgress}));
    EXPECT_EQ(fs::file_size(tmp), 16900u);
    EXPECT_EQ(ReadAll(fmf), ReadAll(tmp));
}

// What a power cut must not take, seen through the file layer's syncs: the new working file
// and its folder entry at the start, both files at every commit (the folder once more when the
// committed copy is new) and at the end. A commit that another of the same batch follows at
// once is made durable by that one. Both files are their owner's alone under the programs' rule.
TEST_F(FileThreadTest, EveryCommitAndTheEndAreOnTheDiskAndTheFilesAreTheOwners)
{
    using platform::FileSync;
    // Both switches act process-wide: files are created for their owner only, and every sync is
    // logged until WatchFileSyncs(false).
    platform::CreateFilesForOwnerOnly();
    platform::WatchFileSyncs(true);
    // A new committed copy is written under a hidden name and renamed into place.
    const FileSync workingFile{tmp, false}, committedFile{fmf, false}, folder{m_folder, true},
        newCopy{m_temp / ".P-0042_20261210090807.FMF.new", false};

    ASSERT_TRUE(control.Start(tmp.c_str(), head.Block1(), head.Block2(), 0, &window, WM_TEST_RECORD_UPDATE));
    // Creating the working file syncs the file and then its folder, so the new name survives a
    // power cut.
    EXPECT_EQ(platform::TakeFileSyncs(), (std::vector<FileSync>{workingFile, folder}));
    Queue(1, 10);
    ASSERT_TRUE(testkit::PumpUntil([&] { return window.updates.size() == 1; }));
    // The first commit syncs the working file, then the copy under its hidden name, then the
    // folder after the rename.
    EXPECT_EQ(platform::TakeFileSyncs(), (std::vector<FileSync>{workingFile, newCopy, folder}));
    Queue(11, 10);
    ASSERT_TRUE(testkit::PumpUntil([&] { return window.updates.size() == 2; }));
    // Once the copy exists it is synced in place, and the folder needs no further sync.
    EXPECT_EQ(platform::TakeFileSyncs(), (std::vector<FileSync>{workingFile, committedFile}));
    // Thirty-five records queued at once, then the end: of the commits at 30, 40 and 50 the last
    // of each batch the thread took is synced (50 always: no commit follows it), then the end.
    Queue(21, 35);
    ASSERT_TRUE(WaitRecords(55));
    control.Stop();
    const std::vector<FileSync> syncs = platform::TakeFileSyncs();
    // Each synced commit adds one pair. The commit at 50 and the end are always synced, and the
    // commits at 30 and 40 are synced only if no commit followed them in the same batch: from 2 to
    // 4 pairs, so 4 to 8 entries.
    ASSERT_TRUE(syncs.size() % 2 == 0 && syncs.size() >= 4 && syncs.size() <= 8) << syncs.size();
    // Every pair syncs the working file before the copy.
    for (size_t i = 0; i < syncs.size(); i += 2)
        EXPECT_EQ((std::vector<FileSync>{syncs[i], syncs[i + 1]}), (std::vector<FileSync>{workingFile, committedFile}));
    platform::WatchFileSyncs(false);
    EXPECT_EQ(ReadAll(fmf), ReadAll(tmp));
    // The mode bits of both files are exactly owner read and write, with nothing for group or
    // others.
    for (const std::string& file : {tmp, fmf})
        EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write)
            << file;
}

TEST_F(FileThreadTest, StopWritesEverythingQueuedBeforeItReturns)
{
    ASSERT_TRUE(control.Start(tmp.c_str(), head.Block1(), head.Block2(), 0, &window, WM_TEST_RECORD_UPDATE));
    // Stop is called right after queueing 2000 records and must not return before all of them are
    // written and committed.
    Queue(1, 2000);
    control.Stop();
    // 14200 + 2000 * 108 = 230200 bytes.
    EXPECT_EQ(fs::file_size(tmp), 14200u + 2000 * 108);
    EXPECT_EQ(ReadAll(fmf), ReadAll(tmp));
}

TEST_F(FileThreadTest, ADemoBedCommitsOnlyEveryThousandRecords)
{
    // The fourth argument 1 switches to a commit every thousand records instead of every ten.
    ASSERT_TRUE(control.Start(tmp.c_str(), head.Block1(), head.Block2(), 1, &window, WM_TEST_RECORD_UPDATE));
    Queue(1, 25);
    ASSERT_TRUE(WaitRecords(25));
    // Twenty-five records have been written but no commit has run yet, so the copy does not exist
    // at all.
    EXPECT_FALSE(fs::exists(fmf));
    Queue(26, 975);
    ASSERT_TRUE(testkit::PumpUntil([&] { return window.updates.size() == 1; }));
    // The first commit comes at record 1000: 14200 + 108000 = 122200 bytes.
    EXPECT_EQ(fs::file_size(fmf), 14200u + 1000 * 108);
    control.Stop();
}

TEST_F(FileThreadTest, ASnapshotTakesItsLeadBytesAndTime)
{
    ASSERT_TRUE(control.Start(tmp.c_str(), head.Block1(), head.Block2(), 0, &window, WM_TEST_RECORD_UPDATE));
    const Bytes waves = Snapshot();
    // The lead and the wave time are set before the wave data, and the snapshot written for that
    // data carries both.
    control.Get()->SetECGLead(5, 0);
    control.Get()->SetWaveTime(COleDateTime(2027, 1, 2, 3, 4, 5));
    control.Get()->AddWaveData(CSmartBuffer::CreateBuffer(waves.data(), waves.size(), 1, 1));
    Queue(1, 3);
    control.Stop();

    const Bytes committed = ReadAll(fmf);
    ASSERT_EQ(committed.size(), 14200u + 3 * 108);
    // The two bytes after the wave time are the arguments of SetECGLead, in the same place where
    // WriteSnapshot's last two arguments went.
    EXPECT_EQ(Bytes(committed.begin() + 30, committed.begin() + 39),
              (Bytes{0xEB, 0x07, 1, 2, 3, 4, 5, 5, 0}));
    EXPECT_EQ(Bytes(committed.begin() + 200, committed.begin() + 14200), waves);
}

// The owner tells the user (it knows the bed and the patient): the thread says why and shows
// nothing itself.
TEST_F(FileThreadTest, AFileThatCannotBeCreatedLeavesNoThreadAndSaysWhy)
{
    testkit::ScriptedDialogs dialogs;
    // A folder that does not exist, so creating the working file fails.
    const std::string path = m_folder + "/no-such-folder/x.TMP";
    EXPECT_FALSE(
        control.Start(path.c_str(), head.Block1(), head.Block2(), 0, &window, WM_TEST_RECORD_UPDATE));
    // After a failed Start there is no thread object, and the reason can be read only through
    // GetStartError.
    EXPECT_EQ(control.Get(), nullptr);
    EXPECT_TRUE(control.GetStartError().IsError());
    EXPECT_FALSE(control.GetStartError().IsReadOnly());
    // The thread shows no message box; telling the user is left to the owner.
    EXPECT_TRUE(dialogs.Boxes().empty());
}

TEST_F(FileThreadTest, AWriteErrorKeepsWhatIsOnDiskAndAsksTheOwnerToStop)
{
    ASSERT_TRUE(control.Start(tmp.c_str(), head.Block1(), head.Block2(), 0, &window, WM_TEST_RECORD_UPDATE));
    {
        // 14200 + 7 * 108 + 20 = 14976. Record 8 would end at 15064, so seven records fit and the
        // eighth write fails.
        FileSizeLimit limit(14200 + 7 * 108 + 20);
        Queue(1, 9);
        ASSERT_TRUE(testkit::PumpUntil([&] { return !window.updates.empty(); }));
    }
    // The only message is the failure: no commit progress was posted for the seven records that
    // were written.
    EXPECT_EQ(window.updates, (std::vector<WPARAM>{kRecordWriteFailed}));
    EXPECT_EQ(control.Get()->HasFailed(), 1);
    EXPECT_TRUE(control.Get()->GetWriteError().IsError());
    // The partial eighth record is cut off, so the record count stays at 7.
    EXPECT_EQ(control.Get()->GetFileLength(), 7u);

    // What comes after is released, not written.
    const Bytes record = Record(10);
    // A buffer handed in after the failure.
    CSmartBuffer* late = CSmartBuffer::CreateBuffer(record.data(), record.size(), 2, 1);
    control.Get()->AddParamData(late);
    // Right after AddParamData the count is 1: the failed thread did not keep the buffer queued.
    // RemoveRef then drops the test's own reference.
    EXPECT_EQ(late->GetRefCount(), 1u);
    late->RemoveRef(1);

    // Stop on a failed thread still commits what was written, so the copy equals the seven-record
    // working file.
    control.Stop();
    EXPECT_EQ(fs::file_size(tmp), 14200u + 7 * 108);
    EXPECT_EQ(ReadAll(fmf), ReadAll(tmp));
}

// The disk turns read-only under a running recording (as the system remounts it after disk
// errors): nothing refused is lost. The records, the snapshot and the commits wait in order and
// go to the disk once it takes them again; the owner hears once of each; what is still held when
// the recording stops is handed over and can be added to the working file later.
TEST_F(FileThreadTest, WritesAReadOnlyDiskRefusesAreHeldInOrderAndMadeOnceItTakesThemAgain)
{
    ASSERT_TRUE(control.Start(tmp.c_str(), head.Block1(), head.Block2(), 0, &window, WM_TEST_RECORD_UPDATE));
    Queue(1, 10);
    ASSERT_TRUE(testkit::PumpUntil([&] { return window.updates.size() == 1; }));
    // Counts how often a given progress value has arrived so far.
    const auto saw = [&](WPARAM update) {
        return std::count(window.updates.begin(), window.updates.end(), update);
    };
    {
        // Remounts the folder read-only for the life of this block. GTEST_SKIP here also returns
        // from the whole test.
        testkit::ReadOnlyMount readOnly(m_folder, true);
        if (!readOnly.Mounted())
            GTEST_SKIP() << readOnly.Why();
        Queue(11, 15);
        const Bytes waves = Snapshot();
        control.Get()->AddWaveData(CSmartBuffer::CreateBuffer(waves.data(), waves.size(), 1, 1));
        // The records and the snapshot are refused, and the owner hears about it once, not once
        // per refused write.
        ASSERT_TRUE(testkit::PumpUntil([&] { return saw(kRecordWritesHeld) == 1; }));
        const RecordWriteHold hold = control.Get()->GetHold();
        EXPECT_TRUE(hold.held);
        EXPECT_EQ(hold.path, tmp.c_str());
        EXPECT_TRUE(hold.error.IsReadOnly());
        // More records queued while the hold lasts are held behind the earlier ones rather than
        // tried again one by one.
        Queue(26, 5);
        // Nothing that was held reached the file: it still holds the ten committed records, 15280
        // bytes.
        EXPECT_EQ(control.Get()->GetFileLength(), 10u);
        EXPECT_EQ(fs::file_size(tmp), 14200u + 10 * 108);
    }
    // Writable again: everything held goes to the disk in order, and the copy catches up.
    Queue(31, 2);
    // The wait is longer here because the thread has to notice on its own that the disk takes
    // writes again.
    ASSERT_TRUE(testkit::PumpUntil([&] { return saw(kRecordWritesResumed) == 1; }, std::chrono::seconds(20)));
    EXPECT_FALSE(control.Get()->GetHold().held);
    ASSERT_TRUE(WaitRecords(32));
    // Resuming does not repeat the held message. The 15 + 5 + 2 records and the snapshot are now
    // on disk in order, 32 records in all.
    EXPECT_EQ(saw(kRecordWritesHeld), 1);

    // Read-only again until the recording stops: what is held then is handed over.
    {
        testkit::ReadOnlyMount readOnly(m_folder, true);
        ASSERT_TRUE(readOnly.Mounted()) << readOnly.Why();
        Queue(33, 4);
        ASSERT_TRUE(testkit::PumpUntil([&] { return saw(kRecordWritesHeld) == 2; }));
        // Stop is called while the disk is still read-only, so records 33 to 36 cannot be written
        // and stay held.
        control.Stop();
    }
    // Returns the records still held at Stop, back to back in stamp order.
    const Bytes heldBack = control.TakeHeldBack();
    Bytes expectedBack;
    for (UINT s = 33; s <= 36; ++s) {
        const Bytes record = Record(s);
        expectedBack.insert(expectedBack.end(), record.begin(), record.end());
    }
    EXPECT_EQ(heldBack, expectedBack);
    // Nothing held was written during Stop, so the working file keeps its 32 records.
    EXPECT_EQ(fs::file_size(tmp), 14200u + 32 * 108);
    // With the disk writable again, the held records are added to the working file, and recovery
    // then brings the copy up to all 36.
    EXPECT_EQ(AppendHeldRecords(tmp.c_str(), heldBack).status, RecoveryStatus::Finished);
    EXPECT_EQ(FinishRecording(tmp.c_str()).status, RecoveryStatus::Finished);

    const Bytes committed = ReadAll(fmf);
    EXPECT_EQ(committed, ReadAll(tmp));
    ASSERT_EQ(committed.size(), 14200u + 36 * 108);
    // The snapshot held during the first read-only spell reached the wave area, and records 1 to
    // 36 follow it in order.
    EXPECT_EQ(Bytes(committed.begin() + 200, committed.begin() + 14200), Snapshot());
    for (UINT s = 1; s <= 36; ++s)
        ASSERT_EQ(Bytes(committed.begin() + std::ptrdiff_t(14200 + (s - 1) * 108),
                        committed.begin() + std::ptrdiff_t(14200 + s * 108)),
                  Record(s))
            << "record " << s;
}

// ---- finishing an interrupted recording -------------------------------------------------------

// A working file as a killed station leaves it: the head, then records 1, 2, ... of a recording,
// and a committed copy that holds a part of it.
class InterruptedRecording : public RecordingFileTest
{
protected:
    // The head as a recording writes it: block one, then block two right after it, zeros
    // elsewhere, and the wave area only when `snapshot` is set.
    Bytes Head(bool snapshot = false) const
    {
        Bytes bytes(kHeadSize, 0);
        const HeaderBlock block1 = head.Block1(), block2 = head.Block2();
        std::memcpy(bytes.data(), block1.data(), kHeaderBlockSize);
        std::memcpy(bytes.data() + kHeaderBlockSize, block2.data(), kHeaderBlockSize);
        if (snapshot)
            std::memcpy(bytes.data() + kWaveOffset, Snapshot().data(), kWaveAreaSize);
        return bytes;
    }
    static Bytes Records(UINT first, UINT count)
    {
        Bytes bytes;
        for (UINT s = first; s < first + count; ++s) {
            const Bytes record = Record(s);
            bytes.insert(bytes.end(), record.begin(), record.end());
        }
        return bytes;
    }
    // Takes `a` by value so the result can be built without touching the caller's bytes.
    static Bytes Join(Bytes a, const Bytes& b)
    {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    }
    static void Write(const std::string& path, const Bytes& bytes)
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    // Keeps at most `length` bytes. A length past the end leaves the bytes as they are.
    static Bytes Cut(Bytes bytes, size_t length)
    {
        bytes.resize(std::min(length, bytes.size()));
        return bytes;
    }
    // The byte offset at which record `records` + 1 starts, that is, the length of a file holding
    // that many records.
    static size_t LengthOf(size_t records) { return kHeadSize + records * kRecordSize; }
    // Record `index` becomes the blank that fills its second.
    static void MakeBlank(Bytes& working, size_t index)
    {
        // Puts a blank entry at zero-based `index` and stamps it index + 1, so the stamps keep
        // counting up: MakeBlank(working, 5) replaces the record stamped 6.
        PKParam_v110 blank = CTrendStore::MakeBlankEntry(2);
        blank.SetTimeStamp(UINT(index + 1));
        std::memcpy(working.data() + LengthOf(index), blank.GetPacket(), kRecordSize);
    }
};

TEST_F(InterruptedRecording, TheCommittedCopyGetsTheWholeValidRecordsThatContinueIt)
{
    const Bytes working = Join(Head(), Records(1, 107));
    Bytes broken = working; // record 105 counts backwards: a recording never holds that
    // Sets record 105's timestamp byte to 3, which breaks the sequence. The valid part of the file
    // then ends at record 104.
    broken[LengthOf(104) + PKParam_v110::kOffTimeStamp] = 3;
    Bytes otherCommit = Cut(working, LengthOf(100));
    // Flips one byte inside record 100 of an otherwise fitting copy, so it no longer matches the
    // working file it should continue.
    otherCommit[LengthOf(99) + 20] ^= 0x55;
    // The same records as `working`, but with a snapshot in the head that the lagging copies do
    // not have.
    const Bytes snapshotLater = Join(Head(true), Records(1, 107));
    struct Case
    {
        const char* what;
        Bytes working;
        std::optional<Bytes> committed;
        RecoveryStatus status;
        ULONGLONG records;
        Bytes committedAfter;
    };
    // Each case gives the working file, the copy if there is one, and what recovery must return
    // and leave in the copy. A copy cut inside a record or inside the head still ends up complete.
    // A copy longer than the valid part is kept as it is. A copy that disagrees with the working
    // file is reported Unreadable and left unchanged.
    const Case cases[] = {
        {"the last commit lags", working, Cut(working, LengthOf(100)), RecoveryStatus::Finished, 107,
         working},
        {"killed before the first commit", working, std::nullopt, RecoveryStatus::Finished, 107, working},
        {"a commit cut off half-way", working, Cut(working, LengthOf(103) + 50), RecoveryStatus::Finished,
         107, working},
        {"the head of the copy cut off", working, Cut(working, 9000), RecoveryStatus::Finished, 107, working},
        {"a record cut off at the end", Join(working, Bytes(60, 0xC1)), Cut(working, LengthOf(100)),
         RecoveryStatus::Finished, 107, working},
        {"a record that breaks the sequence", broken, Cut(working, LengthOf(100)), RecoveryStatus::Finished,
         104, Cut(working, LengthOf(104))},
        {"the copy holds more than the valid part", broken, Cut(working, LengthOf(106)),
         RecoveryStatus::Finished, 106, Cut(working, LengthOf(106))},
        {"a snapshot after the last commit", snapshotLater, Cut(working, LengthOf(100)),
         RecoveryStatus::Finished, 107, snapshotLater},
        {"nothing to add", working, working, RecoveryStatus::Finished, 107, working},
        {"a copy that does not continue", working, otherCommit, RecoveryStatus::Unreadable, 0, otherCommit},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes any copy from the previous case, so that each case starts only from its own
        // files.
        fs::remove(fmf);
        Write(tmp, c.working);
        if (c.committed)
            Write(fmf, *c.committed);
        const RecoveredRecording result = FinishRecording(tmp.c_str());
        EXPECT_EQ(result.status, c.status) << result.problem.GetString();
        EXPECT_EQ(result.records, c.records);
        EXPECT_EQ(ReadAll(fmf), c.committedAfter);
        // Recovery never changes the working file, whatever happens to the copy.
        EXPECT_EQ(ReadAll(tmp), c.working) << "the working file is only read";
    }
}

TEST_F(InterruptedRecording, AFileWithoutTheHeadOfARecordingIsLeftAsItIs)
{
    // An empty file, 5000 filler bytes, and a zero head followed by valid records are all refused,
    // because none of them starts with the head of a recording.
    for (const Bytes& working : {Bytes(), Bytes(5000, 0x41), Join(Bytes(kHeadSize, 0), Records(1, 3))}) {
        Write(tmp, working);
        const RecoveredRecording result = FinishRecording(tmp.c_str());
        EXPECT_EQ(result.status, RecoveryStatus::Unreadable);
        EXPECT_FALSE(result.problem.IsEmpty());
        EXPECT_FALSE(fs::exists(fmf)) << "no committed copy is made up";
    }
}

TEST_F(InterruptedRecording, BlankEntriesCountFromTheRecordGiven)
{
    Bytes working = Join(Head(), Records(1, 20));
    MakeBlank(working, 5);
    MakeBlank(working, 15);
    MakeBlank(working, 16);
    Write(tmp, working);
    // Blanks at zero-based indexes 5, 15 and 16: from index 0 all three count.
    EXPECT_EQ(FinishRecording(tmp.c_str(), 0).blanks, 3u);
    // Counting from index 10 skips the blank at 5 and leaves 2.
    EXPECT_EQ(FinishRecording(tmp.c_str(), 10).blanks, 2u);
}

TEST_F(InterruptedRecording, ARecordingThatIsStillWrittenIsLeftAlone)
{
    CRecordFile running;
    ASSERT_TRUE(running.Create(tmp.c_str(), head.Block1(), head.Block2()));
    ASSERT_TRUE(running.AppendRecord(Record(1).data()));
    // The lock held by `running` makes recovery report InUse without touching the copy.
    const RecoveredRecording result = FinishRecording(tmp.c_str());
    EXPECT_EQ(result.status, RecoveryStatus::InUse);
    EXPECT_FALSE(fs::exists(fmf));
}

TEST_F(InterruptedRecording, AFullDiskLeavesTheCopyForTheNextTry)
{
    const Bytes working = Join(Head(), Records(1, 30));
    Write(tmp, working);
    Write(fmf, Cut(working, LengthOf(20)));
    // The injected ENOSPC failure is armed only for the first attempt and cleared right after it.
    platform::SetFileWriteFault(
        platform::FileWriteFault{platform::FileWriteFault::Action::Fail, ENOSPC, 1, ".FMF"});
    const RecoveredRecording refused = FinishRecording(tmp.c_str());
    platform::SetFileWriteFault(std::nullopt);
    EXPECT_EQ(refused.status, RecoveryStatus::NotCommitted);
    EXPECT_FALSE(refused.problem.IsEmpty());
    // The failed attempt leaves the 20-record copy unchanged, with no partial records added.
    EXPECT_EQ(ReadAll(fmf), Cut(working, LengthOf(20)));

    const RecoveredRecording later = FinishRecording(tmp.c_str());
    EXPECT_EQ(later.status, RecoveryStatus::Finished);
    // The second attempt adds the 30 - 20 = 10 records that were missing.
    EXPECT_EQ(later.appended, 10u);
    EXPECT_EQ(ReadAll(fmf), working);
}

} // namespace
