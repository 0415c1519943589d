// The recording's writer thread.
#include "nyraclient/record/CFileThread.h"

#include "ktutil/KTGF.h"
#include "nrdata/buffer/CSmartBuffer.h"

#include "platform/core/FileSystem.h"
#include "platform/msg/WindowApi.h"
#include "platform/msg/Wnd.h"

#include <chrono>

namespace nyraclient::record {

using namespace nrdata::record;

namespace {

// How long the loop waits for work before it looks at its stop flag again.
constexpr auto kIdleWait = std::chrono::milliseconds(20);

// Whether a file at `path`, which could not be made, was refused as by a read-only folder or disk:
// the nearest folder of it that exists is asked (the "Records" folder may not be made yet either).
bool RefusedAsReadOnly(const CString& path)
{
    CString folder = path.Left(path.ReverseFind('/'));
    while (!folder.IsEmpty() && GetFileAttributes(folder) == INVALID_FILE_ATTRIBUTES)
        folder = folder.Left(folder.ReverseFind('/'));
    return !folder.IsEmpty() && platform::WhyNotWritable(folder + "/.recording") != platform::WriteRefusal::None;
}

} // namespace

// ==== set-up (owner's thread, before the thread runs) ============================================

int CFileThread::OpenFile(LPCTSTR lpszPath, const HeaderBlock& block1, const HeaderBlock& block2, int bDemo)
{
    m_file.Close();
    m_createPending = false;
    CFileException error;
    m_nMirrorInterval = bDemo ? kMirrorIntervalDemo : kMirrorInterval;
    if (m_file.Create(lpszPath, block1, block2, &error))
        return 1;
    m_openError = {error.m_cause, error.m_lOsError};
    // Nothing is lost by a folder that takes no file now: what the recording records is held
    // until it does.
    if (error.m_cause == CFileException::accessDenied && RefusedAsReadOnly(lpszPath)) {
        m_createPending = true;
        m_pendingPath = lpszPath;
        m_pendingBlock1 = block1;
        m_pendingBlock2 = block2;
        m_createError = m_openError;
        return 1;
    }
    return 0;
}

void CFileThread::SetNotify(CWnd* pWnd, UINT nMsg)
{
    m_nNotifyMsg.store(nMsg);
    m_hNotify.store(pWnd != nullptr ? pWnd->GetSafeHwnd() : nullptr);
}

// ==== queueing (owner's thread) ==================================================================

void CFileThread::AddParamData(CSmartBuffer* buffer)
{
    if (buffer == nullptr)
        return;
    {
        std::lock_guard lock(m_queueLock);
        if (GetStopFlag() == 0 && m_bFailed.load() == 0) {
            m_params.push_back(buffer);
            buffer = nullptr;
        }
    }
    if (buffer != nullptr)
        buffer->RemoveRef(1);
    else
        m_wake.notify_one();
}

void CFileThread::AddWaveData(CSmartBuffer* buffer)
{
    if (buffer == nullptr)
        return;
    {
        std::lock_guard lock(m_queueLock);
        if (GetStopFlag() == 0 && m_bFailed.load() == 0) {
            m_waves.push_back({buffer, m_waveTime, m_lead1, m_lead2});
            buffer = nullptr;
        }
    }
    if (buffer != nullptr)
        buffer->RemoveRef(1);
    else
        m_wake.notify_one();
}

void CFileThread::SetECGLead(BYTE lead, BYTE second)
{
    std::lock_guard lock(m_queueLock);
    m_lead1 = lead;
    m_lead2 = second;
}

void CFileThread::SetWaveTime(const COleDateTime& time)
{
    std::lock_guard lock(m_queueLock);
    m_waveTime = time;
}

void CFileThread::Stop()
{
    // Under the queue lock: once the flag is seen the thread may end and delete this object,
    // and its destructor takes the same lock first, so the wake-up below is done by then.
    std::lock_guard lock(m_queueLock);
    SetStopFlag(1);
    m_wake.notify_one();
}

// ==== the loop (file thread) =====================================================================

int CFileThread::ExitInstance()
{
    SetStopFlag(1);
    return CWinThread::ExitInstance();
}

int CFileThread::Run()
{
    // A file its folder refused is told at once: everything the recording records is held.
    if (m_createPending) {
        m_nextRetry = std::chrono::steady_clock::now() + std::chrono::milliseconds(kRetryHeldMs);
        {
            std::lock_guard lock(m_queueLock);
            m_hold = {true, m_pendingPath, m_createError};
        }
        Notify(kRecordWritesHeld);
    }
    while (IsRunning() && (m_file.IsOpen() || m_createPending)) {
        if (m_bFailed.load()) {
            ReleaseQueued();
        } else {
            if (IsHolding() && std::chrono::steady_clock::now() >= m_nextRetry)
                RetryHeld();
            WriteSnapshot();
            WriteRecords();
        }
        std::unique_lock lock(m_queueLock);
        m_wake.wait_for(lock, kIdleWait,
                        [this] { return !IsRunning() || !m_params.empty() || !m_waves.empty(); });
    }
    return kExitCode;
}

void CFileThread::WriteSnapshot()
{
    Snapshot snapshot{};
    {
        std::lock_guard lock(m_queueLock);
        if (m_waves.empty())
            return;
        snapshot = m_waves.front();
        m_waves.pop_front();
    }
    if (snapshot.buffer->GetSize() != kWaveAreaSize) {
        snapshot.buffer->RemoveRef(1);
        return;
    }
    // A later snapshot takes the place of one still held: it is what the user asked for last.
    if (m_heldSnapshot) {
        m_heldSnapshot->buffer->RemoveRef(1);
        m_heldSnapshot.reset();
    }
    if (m_createPending) {
        m_heldSnapshot = snapshot;
        return;
    }
    if (m_file.WriteSnapshot(static_cast<const BYTE*>(snapshot.buffer->GetBuffer()), snapshot.time, snapshot.lead1,
                             snapshot.lead2)) {
        snapshot.buffer->RemoveRef(1);
    } else if (m_file.GetWriteError().IsReadOnly()) {
        m_heldSnapshot = snapshot;
        Hold(m_file.GetPath(), m_file.GetWriteError());
    } else {
        snapshot.buffer->RemoveRef(1);
        Fail();
    }
}

void CFileThread::WriteRecords()
{
    // Everything queued so far, taken in one turn of the lock: the owner's thread is not held up
    // once per record.
    std::deque<CSmartBuffer*> batch;
    {
        std::lock_guard lock(m_queueLock);
        batch.swap(m_params);
    }
    for (size_t i = 0; i < batch.size(); ++i) {
        CSmartBuffer* buffer = batch[i];
        if (m_bFailed.load() != 0) {
            buffer->RemoveRef(1); // the recording has failed: nothing more goes into it
            continue;
        }
        const bool written = !m_createPending && m_held.empty() && WriteRecord(buffer);
        if (!written) {
            // Behind the records held before it, in order.
            if (buffer->GetSize() == kRecordSize && m_bFailed.load() == 0) {
                const auto* record = static_cast<const BYTE*>(buffer->GetBuffer());
                m_held.insert(m_held.end(), record, record + kRecordSize);
                ++m_heldCount;
            }
            buffer->RemoveRef(1);
            continue;
        }
        buffer->RemoveRef(1);
        if (m_nRecords.load() % m_nMirrorInterval == 0 && m_hNotify.load() != nullptr)
            // Each commit is durable, but one that a later commit of this batch follows at once:
            // a writer that fell behind (a slow disk, a long queue) syncs once per batch. The
            // owner hears of every commit, once it is on the disk.
            Commit(batch.size() - (i + 1) < m_nMirrorInterval);
    }
    // A later commit of the batch that did not come (a record of the wrong size) leaves the
    // last one to be made durable here.
    if (!m_unreported.empty() && m_bFailed.load() == 0)
        Commit(true);
}

bool CFileThread::WriteRecord(CSmartBuffer* buffer)
{
    // Only whole records go into the file: anything else would shift every record after it.
    if (buffer->GetSize() != kRecordSize)
        return false;
    if (m_file.AppendRecord(static_cast<const BYTE*>(buffer->GetBuffer()))) {
        ++m_nRecords;
        return true;
    }
    if (m_file.GetWriteError().IsReadOnly())
        Hold(m_file.GetPath(), m_file.GetWriteError());
    else
        Fail();
    return false;
}

void CFileThread::Commit(bool durable)
{
    // A commit the disk refused because it is full is not one: the records wait in the working
    // file for the next commit, and the owner hears of none until then. One a read-only disk
    // refused is held and tried again with the rest.
    if (m_file.UpdateFMF(durable)) {
        m_commitHeld = false;
        m_unreported.push_back(m_nRecords.load());
        if (durable)
            ReportCommits();
    } else if (m_file.GetCommitError().IsReadOnly()) {
        m_commitHeld = true;
        Hold(m_file.GetCommittedPath(), m_file.GetCommitError());
    }
}

void CFileThread::Hold(const CString& path, const RecordWriteError& error)
{
    m_nextRetry = std::chrono::steady_clock::now() + std::chrono::milliseconds(kRetryHeldMs);
    {
        std::lock_guard lock(m_queueLock);
        if (m_hold.held)
            return;
        m_hold = {true, path, error};
    }
    Notify(kRecordWritesHeld);
}

bool CFileThread::CreatePending()
{
    if (!m_createPending)
        return true;
    KTGF::CreateDir(m_pendingPath.Left(m_pendingPath.ReverseFind('/')));
    CFileException error;
    if (m_file.Create(m_pendingPath, m_pendingBlock1, m_pendingBlock2, &error)) {
        m_createPending = false;
        return true;
    }
    if (error.m_cause != CFileException::accessDenied || !RefusedAsReadOnly(m_pendingPath)) {
        // Refused for another reason than a read-only folder: the recording cannot go on.
        m_createPending = false;
        m_writeError = {error.m_cause, error.m_lOsError};
        m_bFailed.store(1);
        ReleaseQueued();
        Notify(kRecordWriteFailed);
    }
    return false;
}

std::vector<BYTE> CFileThread::PendingHead() const
{
    HeaderBlock block1 = m_pendingBlock1;
    std::vector<BYTE> waves(kWaveAreaSize, 0);
    if (m_heldSnapshot) {
        PutRecordTime(block1, kOffWaveTime, m_heldSnapshot->time);
        block1[kOffECGLead1] = m_heldSnapshot->lead1;
        block1[kOffECGLead2] = m_heldSnapshot->lead2;
        const auto* bytes = static_cast<const BYTE*>(m_heldSnapshot->buffer->GetBuffer());
        waves.assign(bytes, bytes + kWaveAreaSize);
    }
    std::vector<BYTE> head(block1.begin(), block1.end());
    head.insert(head.end(), m_pendingBlock2.begin(), m_pendingBlock2.end());
    head.insert(head.end(), waves.begin(), waves.end());
    return head;
}

void CFileThread::RetryHeld()
{
    m_nextRetry = std::chrono::steady_clock::now() + std::chrono::milliseconds(kRetryHeldMs);
    if (!CreatePending())
        return;
    if (m_heldSnapshot) {
        const Snapshot snapshot = *m_heldSnapshot;
        if (!m_file.WriteSnapshot(static_cast<const BYTE*>(snapshot.buffer->GetBuffer()), snapshot.time,
                                  snapshot.lead1, snapshot.lead2)) {
            if (!m_file.GetWriteError().IsReadOnly())
                Fail();
            return;
        }
        snapshot.buffer->RemoveRef(1);
        m_heldSnapshot.reset();
    }
    size_t written = 0;
    for (; written < m_held.size(); written += kRecordSize) {
        if (!m_file.AppendRecord(m_held.data() + written)) {
            if (!m_file.GetWriteError().IsReadOnly())
                Fail();
            break;
        }
        ++m_nRecords;
    }
    m_held.erase(m_held.begin(), m_held.begin() + std::ptrdiff_t(written));
    if (!m_held.empty() || m_bFailed.load() != 0)
        return;
    // All of it is in the working file: the committed copy catches up at once.
    if (m_hNotify.load() != nullptr || m_commitHeld)
        Commit(true);
    if (m_commitHeld)
        return;
    {
        std::lock_guard lock(m_queueLock);
        m_hold = {};
    }
    Notify(kRecordWritesResumed, LPARAM(std::exchange(m_heldCount, 0)));
}

void CFileThread::Fail()
{
    m_writeError = m_file.GetWriteError();
    m_bFailed.store(1);
    ReleaseQueued();
    if (m_file.UpdateFMF())
        ReportCommits();
    Notify(kRecordWriteFailed);
}

RecordWriteHold CFileThread::GetHold() const
{
    std::lock_guard lock(m_queueLock);
    return m_hold;
}

void CFileThread::ReportCommits()
{
    for (const UINT records : m_unreported)
        Notify(kRecordProgress, LPARAM(records));
    m_unreported.clear();
}

void CFileThread::Notify(WPARAM wParam, LPARAM lParam)
{
    const HWND hwnd = m_hNotify.load();
    if (hwnd != nullptr && ::IsWindow(hwnd))
        ::PostMessage(hwnd, m_nNotifyMsg.load(), wParam, lParam);
}

void CFileThread::ReleaseQueued()
{
    std::deque<CSmartBuffer*> params;
    std::deque<Snapshot> waves;
    {
        std::lock_guard lock(m_queueLock);
        params.swap(m_params);
        waves.swap(m_waves);
    }
    for (CSmartBuffer* buffer : params)
        buffer->RemoveRef(1);
    for (const Snapshot& snapshot : waves)
        snapshot.buffer->RemoveRef(1);
}

// ==== the end (file thread, after the loop) ======================================================

CFileThread::~CFileThread()
{
    std::deque<CSmartBuffer*> params;
    std::deque<Snapshot> waves;
    {
        std::lock_guard lock(m_queueLock);
        params.swap(m_params);
        waves.swap(m_waves);
    }
    // What is held goes first; what the disk still refuses stays held, in order.
    if ((m_file.IsOpen() || m_createPending) && m_bFailed.load() == 0 && IsHolding())
        RetryHeld();
    // A snapshot still queued is written too: the user asked for it, and the loop may have
    // been stopped before it came to it. It is newer than one still held.
    for (const Snapshot& snapshot : waves) {
        if (m_heldSnapshot) {
            m_heldSnapshot->buffer->RemoveRef(1);
            m_heldSnapshot.reset();
        }
        if (m_createPending && m_bFailed.load() == 0 && snapshot.buffer->GetSize() == kWaveAreaSize) {
            m_heldSnapshot = snapshot; // goes into the head handed over
            continue;
        }
        if (m_file.IsOpen() && m_bFailed.load() == 0 && snapshot.buffer->GetSize() == kWaveAreaSize)
            m_file.WriteSnapshot(static_cast<const BYTE*>(snapshot.buffer->GetBuffer()), snapshot.time,
                                 snapshot.lead1, snapshot.lead2);
        snapshot.buffer->RemoveRef(1);
    }
    for (CSmartBuffer* buffer : params) {
        if ((m_file.IsOpen() || m_createPending) && m_bFailed.load() == 0 &&
            (m_createPending || !m_held.empty() || !WriteRecord(buffer)) && buffer->GetSize() == kRecordSize &&
            m_bFailed.load() == 0) {
            const auto* record = static_cast<const BYTE*>(buffer->GetBuffer());
            m_held.insert(m_held.end(), record, record + kRecordSize);
        }
        buffer->RemoveRef(1);
    }
    // A file that could never be made is handed over whole, its head first.
    if (m_createPending && m_bFailed.load() == 0) {
        std::vector<BYTE> whole = PendingHead();
        whole.insert(whole.end(), m_held.begin(), m_held.end());
        m_held = std::move(whole);
    }
    // A snapshot the disk refused to the end is lost: the recording's records are what counts.
    if (m_heldSnapshot)
        m_heldSnapshot->buffer->RemoveRef(1);
    if (m_file.IsOpen()) {
        if (m_file.UpdateFMF())
            Notify(kRecordProgress, LPARAM(m_nRecords.load()));
        m_file.Close();
    }
    // The owner adds what the disk refused to the end once it takes it.
    if (m_heldBackTarget != nullptr && m_bFailed.load() == 0)
        *m_heldBackTarget = std::move(m_held);
}

} // namespace nyraclient::record

namespace nyraclient::record {

// ==== the owner's side ===========================================================================

BOOL CFileThreadControl::Start(LPCTSTR path, const HeaderBlock& block1, const HeaderBlock& block2, int bDemo,
                               CWnd* pNotify, UINT nMsg)
{
    if (m_pThread != nullptr)
        return FALSE;
    CFileThread* thread = AfxBeginThread<CFileThread>(THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
    if (thread == nullptr)
        return FALSE;
    if (!thread->OpenFile(path, block1, block2, bDemo)) {
        m_startError = thread->GetOpenError();
        // Never resumed: deleting it ends its thread without running.
        delete thread;
        return FALSE;
    }
    m_startError = {};
    thread->SetNotify(pNotify, nMsg);
    m_heldBack.clear();
    thread->SetHeldBackTarget(&m_heldBack);
    m_end = platform::WaitHandle(thread->m_hThread);
    m_pThread = thread;
    thread->ResumeThread();
    return TRUE;
}

void CFileThreadControl::Stop()
{
    CFileThread* thread = m_pThread;
    if (thread == nullptr)
        return;
    m_pThread = nullptr;
    // The thread runs until its stop flag is seen, so it still exists here.
    thread->SetNotify(nullptr, 0);
    thread->Stop();
    m_end.Wait(INFINITE);
    m_end.reset();
}

} // namespace nyraclient::record
