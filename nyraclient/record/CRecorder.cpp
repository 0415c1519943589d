/*
 * Runs one bed's recording from the user-interface thread. Start finds a free working-file name by
 * moving the study's start on a second at a time, builds the two header blocks and starts the file
 * thread. Stop clears the running flag, waits for the thread, takes what the disk still refused,
 * and calls OnRecordEnding and OnRecordEnded in that order. OnFileThreadUpdate turns the thread's
 * posted messages into progress, hold changes or a stop. Trend entries and each completed wave
 * snapshot are wrapped in buffers and handed to the thread, and m_StateLock is held around every
 * write of the running flag and every access to the interrupted flag.
 */
#include "nyraclient/record/CRecorder.h"

#include "nyraclient/startup/NyraRunLog.h"

#include "ktutil/KTGF.h"
#include "nrdata/buffer/CSmartBuffer.h"
#include "nrdata/record/RecordFilePath.h"
#include "nrdata/table/RecordFileStem.h"
#include "platform/core/Check.h"

#include <cstring>

namespace nyraclient::record {

namespace {

// How many later seconds are tried for a free file name.
constexpr int kNameAttempts = 3600;

constexpr char kLogNameTaken[] = "[ RECORD ] No free file name - %s";
constexpr char kLogWriteFailed[] = "[ RECORD ] Write error, recording stopped - %s: %s";
constexpr char kLogWritesHeld[] = "[ RECORD ] Writes held, the disk refuses them - %s: %s";
constexpr char kLogWritesResumed[] = "[ RECORD ] Held writes made - %s: %llu records";

CString CreateRecordsFolder(const char* lpszDataPath)
{
    const CString folder = nrdata::record::RecordsFolderOf(lpszDataPath);
    KTGF::CreateDir(folder);
    return folder;
}

CString WorkingPathOf(const CString& folder, const TBLStudy& study)
{
    const CString name = MakeRecordFileStem(study.S_ID, study.S_STUDY_ID) + nrdata::record::kWorkingExtension;
    return KTGF::MakePath(folder, name);
}

bool IsNameTaken(const CString& workingPath)
{
    // A name counts as taken when either the ".TMP" or its ".FMF" exists, so a committed copy left
    // by an earlier recording in the same second is never written over.
    return KTGF::IsExist(workingPath) || KTGF::IsExist(CommittedPathOf(workingPath));
}

} // namespace

CRecorder::CRecorder(CRecorderOwner& owner) : m_owner(owner), m_Snapshot(kSnapshotBytes, 0) {}

// ==== start and stop =============================================================================

BOOL CRecorder::Start(const char* dataPath, TBLStudy& study, const PKMonitor_v110& monitor,
                      const PKPatient_v110& patient, int bDemo, CWnd* notify, UINT message)
{
    WARD_CHECK_UI_THREAD();
    if (m_bRecording)
        return FALSE;
    m_nCommitted = 0;
    m_StartError = {};
    m_StartPath.Empty();
    const CString folder = CreateRecordsFolder(dataPath);
    CString path = WorkingPathOf(folder, study);
    // Each taken name moves the start one second on, and the name is built again from the moved
    // start. If the first two names are taken, the third try uses a start two seconds later.
    for (int attempt = 0; IsNameTaken(path); ++attempt) {
        // The limit is checked before moving, so at most 3600 seconds are added; a refused
        // SetStartTime also gives up, and the study then keeps the start it has reached.
        if (attempt == kNameAttempts ||
            !study.SetStartTime(study.S_START_TIME + COleDateTimeSpan(0, 0, 0, 1), 1)) {
            RunLog.Log(kLogNameTaken, static_cast<LPCTSTR>(path));
            return FALSE;
        }
        path = WorkingPathOf(folder, study);
    }

    using namespace nrdata::record;
    // One start time for the study row, the file's header and the trend the pages print from.
    const HeaderBlock block1 = MakeHeaderBlock1(study.S_START_TIME, monitor.GetPacket());
    const HeaderBlock block2 = MakeHeaderBlock2(patient.GetPacket());
    // A start the file thread refuses keeps its cause and path for GetStartError and GetStartPath;
    // the running flag stays 0.
    if (!m_FileThread.Start(path, block1, block2, bDemo, notify, message)) {
        m_StartError = m_FileThread.GetStartError();
        m_StartPath = path;
        return FALSE;
    }
    // Setting the flag under the lock lets MarkInterruptedIfRecording, which reads it under the
    // same lock, see the start or the stop as a whole.
    m_StateLock.Lock();
    m_bRecording = 1;
    m_StateLock.Unlock();
    m_strPath = path;
    return TRUE;
}

void CRecorder::Stop()
{
    WARD_CHECK_UI_THREAD();
    if (!m_bRecording)
        return;
    m_StateLock.Lock();
    m_bRecording = 0;
    m_StateLock.Unlock();
    // A write error ends the recording too; the station tells why while it completes it.
    if (const CFileThread* thread = m_FileThread.Get(); thread != nullptr && thread->HasFailed())
        m_WriteError = thread->GetWriteError();
    // Returns when every queued record is written and both files are complete, but for what the
    // disk still refuses: that is handed over.
    m_FileThread.Stop();
    // The held-back records are only taken once the thread has stopped, so nothing is added to
    // them afterwards.
    m_HeldBack = m_FileThread.TakeHeldBack();
    m_Hold = {};
    m_bSnapshotRequest = 0;
    m_nSnapshotFill = 0;
    // OnRecordEnding runs while the write error, the held-back records and the path can still be
    // read; they are cleared before OnRecordEnded.
    m_owner.OnRecordEnding();
    m_WriteError = {};
    m_HeldBack.clear();
    m_strPath.Empty();
    m_owner.OnRecordEnded();
    m_StateLock.Lock();
    // The interrupted flag outlives the callbacks, so the station can still read it while it
    // completes the study row.
    m_bInterrupted = 0;
    m_StateLock.Unlock();
}

void CRecorder::OnFileThreadUpdate(WPARAM wParam, LPARAM lParam)
{
    WARD_CHECK_UI_THREAD();
    // The file thread may post its last progress after the recording stopped: that one is
    // stale and not passed on.
    if (!m_bRecording)
        return;
    if (wParam == kRecordWriteFailed) {
        // The disk refused a write: the recording ends with what is on disk.
        const CFileThread* thread = m_FileThread.Get();
        const RecordWriteError error = thread != nullptr ? thread->GetWriteError() : RecordWriteError{};
        // The error is read before Stop, because Stop clears m_WriteError once the owner has been
        // told.
        RunLog.Log(kLogWriteFailed, static_cast<LPCTSTR>(m_strPath), static_cast<LPCTSTR>(error.Describe(m_strPath)));
        Stop();
        return;
    }
    if (wParam == kRecordWritesHeld || wParam == kRecordWritesResumed) {
        const CFileThread* thread = m_FileThread.Get();
        if (wParam == kRecordWritesHeld) {
            m_Hold = thread != nullptr ? thread->GetHold() : RecordWriteHold{};
            if (!m_Hold.held)
                return; // resumed meanwhile: that message follows
            RunLog.Log(kLogWritesHeld, static_cast<LPCTSTR>(m_Hold.path),
                       static_cast<LPCTSTR>(m_Hold.error.Describe(m_Hold.path)));
        } else {
            m_Hold = {};
            RunLog.Log(kLogWritesResumed, static_cast<LPCTSTR>(m_strPath), static_cast<unsigned long long>(lParam));
        }
        m_owner.OnRecordHoldChanged();
        return;
    }
    // Any other message is progress, and its lParam is the count of committed records.
    m_nCommitted = static_cast<UINT>(lParam);
    m_owner.OnRecordProgress();
}

// ==== the interrupted flag =======================================================================

int CRecorder::IsInterrupted() const
{
    CSingleLock lock(&m_StateLock, TRUE);
    return m_bInterrupted;
}

void CRecorder::MarkInterrupted()
{
    m_StateLock.Lock();
    m_bInterrupted = 1;
    m_StateLock.Unlock();
}

void CRecorder::MarkInterruptedIfRecording()
{
    m_StateLock.Lock();
    if (m_bRecording)
        m_bInterrupted = 1;
    m_StateLock.Unlock();
}

// ==== feeding the file thread ====================================================================

void CRecorder::SaveParameter(const BYTE* data, int len)
{
    CFileThread* thread = m_FileThread.Get();
    // A non-positive length or a missing buffer is dropped, as is any entry made while no
    // recording runs.
    if (!m_bRecording || thread == nullptr || data == nullptr || len <= 0)
        return;
    thread->AddParamData(CSmartBuffer::CreateBuffer(data, unsigned(len), 1, 1));
}

UINT CRecorder::GetFileLength() const
{
    const CFileThread* thread = m_FileThread.Get();
    // With no file thread, the count is 0.
    return thread != nullptr ? thread->GetFileLength() : 0;
}

const CString& CRecorder::GetPath() const
{
    WARD_CHECK_UI_THREAD();
    return m_strPath;
}

const RecordWriteError& CRecorder::GetWriteError() const
{
    WARD_CHECK_UI_THREAD();
    return m_WriteError;
}

const RecordWriteHold& CRecorder::GetHold() const
{
    WARD_CHECK_UI_THREAD();
    return m_Hold;
}

const std::vector<BYTE>& CRecorder::GetHeldBack() const
{
    WARD_CHECK_UI_THREAD();
    return m_HeldBack;
}

// ==== the wave snapshot ==========================================================================

int CRecorder::SetWaveSaveFlag()
{
    WARD_CHECK_UI_THREAD();
    if (!IsEnableWaveSave())
        return 0;
    // The snapshot's time is taken when it is requested, not when its last packet arrives.
    m_nSnapshotFill = 0;
    m_SnapshotTime = COleDateTime::GetCurrentTime();
    m_bSnapshotRequest = 1;
    return 1;
}

// Gives 1 only while a recording runs and no snapshot is being collected, so a second request
// cannot restart a collection that is already under way.
int CRecorder::IsEnableWaveSave() const { return m_bRecording && !m_bSnapshotRequest ? 1 : 0; }

void CRecorder::CollectSnapshot(const BYTE* data, int len)
{
    WARD_CHECK_UI_THREAD();
    if (!m_bSnapshotRequest) {
        m_nSnapshotFill = 0;
        return;
    }
    // A packet that would overfill the buffer is dropped and the fill stays where it was: with
    // 13,950 bytes in, a 56-byte packet is left out.
    if (m_nSnapshotFill + len > static_cast<int>(m_Snapshot.size()))
        return;
    std::memcpy(m_Snapshot.data() + m_nSnapshotFill, data, size_t(len));
    m_nSnapshotFill += len;
    // The 250th wave packet completes the snapshot: it goes to the file at once.
    if (m_nSnapshotFill == static_cast<int>(m_Snapshot.size())) {
        SaveWaveToFile();
        m_nSnapshotFill = 0;
        m_bSnapshotRequest = 0;
    }
}

void CRecorder::SaveWaveToFile()
{
    CFileThread* thread = m_FileThread.Get();
    if (!m_bRecording || thread == nullptr)
        return;
    CSmartBuffer* buffer = CSmartBuffer::CreateBuffer(m_Snapshot.data(), m_Snapshot.size(), 1, 1);
    if (buffer == nullptr)
        return;
    // The lead and the time go to the thread before the waves are queued.
    thread->SetECGLead(m_owner.GetRecordECGLead(), 0);
    thread->SetWaveTime(m_SnapshotTime);
    thread->AddWaveData(buffer);
}

} // namespace nyraclient::record
