// CFileThread: the worker thread that writes one recording. The client queues every trend
// entry (108-byte parameter records) and every wave snapshot (14,000 bytes) as CSmartBuffer
// copies; the thread appends the records to the ".TMP", writes snapshots over its wave area
// and, every 10 records (1000 for a demo bed), brings the ".FMF" up to date and posts the
// notify message to the client's window (wParam kRecordProgress).
//
// Life: created suspended, OpenFile, resumed; the owner stops it through its stop flag and
// waits for the thread's end. The destructor (on the thread) writes every snapshot and record
// still queued, brings the ".FMF" up to date a last time and closes the file, so when the owner's
// wait returns the files are complete.
//
// A write error does not end the thread (its owner still holds it): the thread stops writing,
// cuts the ".TMP" back to its last whole record, commits what is on disk, posts the notify
// message with wParam kRecordWriteFailed so that the client stops the recording, and from
// then on releases what is queued without writing it. A commit the ".FMF" cannot take (a full
// disk) leaves it as it was and is not reported; the next commit brings it up to date.
//
// A write that a read-only disk, folder or file refuses (the data folder remounted read-only
// after disk errors, its rights taken away) does not end the recording: what the ".TMP" refuses
// (records, a snapshot) and a commit the ".FMF" refuses are held, in order, and tried again
// every kRetryHeldMs; records that come meanwhile queue behind the held ones. The owner hears
// once when writes are held (kRecordWritesHeld; GetHold says what refused them) and once when
// all of it has been written and committed (kRecordWritesResumed). Records still held when the
// recording stops are handed to the owner (CFileThreadControl::TakeHeldBack), so that they can
// be added to the ".TMP" once the disk takes them.
//
// A ".TMP" that a read-only folder refuses to make at all (the data folder read-only when a bed is
// to be recorded, as at a start after disk errors) starts the recording all the same: its head,
// its snapshot and its records are held, the file is made at the first retry the folder allows,
// and from then on it goes as above. Should the recording stop before, the owner is handed the
// whole file (its head, then its records) to make once the folder takes it.
#pragma once

#include "nyraclient/record/CRecordFile.h"
#include "nyraclient/thread/NyraWorkerThread.h"

#include "platform/core/OleDateTime.h"
#include "platform/msg/Messages.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

class CSmartBuffer;
class CWnd;

namespace nyraclient::record {

using nrdata::record::HeaderBlock;

// wParam of the notify message; with kRecordProgress, lParam is the number of records that
// are committed and on the disk.
constexpr WPARAM kRecordProgress = 0;
constexpr WPARAM kRecordWriteFailed = 1;
// Writes are held: lParam 0. Held writes have all been made: lParam the records that were held.
constexpr WPARAM kRecordWritesHeld = 2;
constexpr WPARAM kRecordWritesResumed = 3;

// Whether a recording's writes are held, and what refused them.
struct RecordWriteHold
{
    bool held{false};
    // The file that refused (the ".TMP", or the ".FMF" of a commit).
    CString path;
    RecordWriteError error;
};

class CFileThreadControl;

class CFileThread : public NyraWorkerThread<CFileThreadControl>
{
public:
    static constexpr int kExitCode = 0x1D06;
    static constexpr UINT kMirrorInterval = 10;
    static constexpr UINT kMirrorIntervalDemo = 1000;
    // How often held writes are tried again.
    static constexpr int kRetryHeldMs = 1000;

    CFileThread() = default;
    ~CFileThread() override;

    // Creates the ".TMP" with the two header blocks and an empty wave area; a folder that refuses
    // it as read-only leaves it to be made later (see above). On another failure the reason is
    // kept (GetOpenError) and the result is 0.
    int OpenFile(LPCTSTR lpszPath, const HeaderBlock& block1, const HeaderBlock& block2, int bDemo);
    int IsOpen() const { return m_file.IsOpen() ? 1 : 0; }
    // Why the last OpenFile failed.
    const RecordWriteError& GetOpenError() const { return m_openError; }

    // Take over one reference of the buffer; after Stop (or a write error) the reference is
    // released at once. A null buffer is ignored.
    void AddParamData(CSmartBuffer* buffer);
    // The snapshot takes the lead bytes and the time set last.
    void AddWaveData(CSmartBuffer* buffer);
    void SetECGLead(BYTE lead, BYTE second);
    void SetWaveTime(const COleDateTime& time);

    // Where progress goes; null: nowhere.
    void SetNotify(CWnd* pWnd, UINT nMsg);
    // Records written.
    UINT GetFileLength() const { return m_nRecords.load(); }
    int HasFailed() const { return m_bFailed.load(); }
    // What the failed write met; read only once HasFailed is 1.
    RecordWriteError GetWriteError() const { return m_writeError; }
    // Whether writes are held now, and what refused them. Any thread.
    RecordWriteHold GetHold() const;
    // Where the records still held at the end go (set before the thread runs; null: nowhere).
    void SetHeldBackTarget(std::vector<BYTE>* target) { m_heldBackTarget = target; }
    void Stop();

    BOOL InitInstance() override { return TRUE; }
    int Run() override;
    int ExitInstance() override;

private:
    struct Snapshot
    {
        CSmartBuffer* buffer;
        COleDateTime time;
        BYTE lead1;
        BYTE lead2;
    };

    bool HasWork();
    void WriteSnapshot();
    void WriteRecords();
    // Appends one record (its buffer is left to the caller); false when it was not written: a
    // refusal by a read-only disk holds the writes, any other failure fails the recording.
    bool WriteRecord(CSmartBuffer* buffer);
    // Brings the ".FMF" up to date; a refusal by a read-only disk holds the commit.
    void Commit(bool durable);
    bool IsHolding() const { return m_createPending || !m_held.empty() || m_heldSnapshot || m_commitHeld; }
    // Makes the ".TMP" that its folder refused at the start; false while it is still refused.
    bool CreatePending();
    // The file as it would begin now: its two header blocks and its wave area (the snapshot held,
    // or none yet).
    std::vector<BYTE> PendingHead() const;
    // Writes are held from now on because `path` refused them with `error` (the owner hears once).
    void Hold(const CString& path, const RecordWriteError& error);
    // Tries what is held again; once all of it is written and committed, the owner hears so.
    void RetryHeld();
    void Fail();
    void Notify(WPARAM wParam, LPARAM lParam = 0);
    // Tells the owner of the commits made durable since the last report, one message each.
    void ReportCommits();
    void ReleaseQueued();

    CRecordFile m_file;
    // The ".TMP" is still to be made (its folder refused it): its path and head.
    bool m_createPending{false};
    CString m_pendingPath;
    HeaderBlock m_pendingBlock1{};
    HeaderBlock m_pendingBlock2{};
    RecordWriteError m_createError;
    RecordWriteError m_openError;
    // Queue lock: guards both queues, the pending lead bytes and time and m_hold; taken alone.
    mutable std::mutex m_queueLock;
    std::condition_variable m_wake;
    std::deque<CSmartBuffer*> m_params;
    std::deque<Snapshot> m_waves;
    BYTE m_lead1{0};
    BYTE m_lead2{0};
    COleDateTime m_waveTime;

    // Written by the thread before it sets m_bFailed, read by the owner after seeing it set.
    RecordWriteError m_writeError;
    // Guarded by the queue lock: what the owner reads of the hold.
    RecordWriteHold m_hold;
    // The thread's own: records and a snapshot the ".TMP" refused, and a refused commit.
    std::vector<BYTE> m_held;
    std::optional<Snapshot> m_heldSnapshot;
    bool m_commitHeld{false};
    // Records held in the current hold, for the owner when it ends.
    UINT m_heldCount{0};
    std::chrono::steady_clock::time_point m_nextRetry;
    std::vector<BYTE>* m_heldBackTarget{nullptr};
    std::atomic<UINT> m_nRecords{0};
    // Commits (their record counts) not yet reported to the owner: made, not yet synced.
    std::vector<UINT> m_unreported;
    std::atomic<int> m_bFailed{0};
    std::atomic<HWND> m_hNotify{nullptr};
    std::atomic<UINT> m_nNotifyMsg{0};
    UINT m_nMirrorInterval{kMirrorInterval};
};

} // namespace nyraclient::record

namespace nyraclient::record {

// The owner's side of one file thread: the thread is made suspended, its file created, and
// only then resumed; a file that cannot be created leaves no thread. Stop waits until the
// thread has written everything queued and closed the file. Used from one thread only.
class CFileThreadControl
{
public:
    CFileThreadControl() = default;
    CFileThreadControl(const CFileThreadControl&) = delete;
    CFileThreadControl& operator=(const CFileThreadControl&) = delete;
    ~CFileThreadControl() { Stop(); }

    // FALSE, with no thread left behind, when a thread runs already, the thread cannot be
    // made or the file cannot be created (GetStartError says why).
    BOOL Start(LPCTSTR path, const HeaderBlock& block1, const HeaderBlock& block2, int bDemo, CWnd* pNotify,
               UINT nMsg);
    // Why the last Start could not create the file.
    const RecordWriteError& GetStartError() const { return m_startError; }
    // Progress stops being posted, then the thread is stopped and waited for.
    void Stop();
    // The running thread; null when none.
    CFileThread* Get() const { return m_pThread; }
    // The records the stopped thread still held (its disk refused them to the end), whole and
    // in order, after the file's head when the file could never be made; handed over once.
    std::vector<BYTE> TakeHeldBack() { return std::exchange(m_heldBack, {}); }

private:
    CFileThread* m_pThread{nullptr};
    platform::WaitHandle m_end;
    // Filled by the thread as it ends, read after its end was waited for.
    std::vector<BYTE> m_heldBack;
    RecordWriteError m_startError;
};

} // namespace nyraclient::record
