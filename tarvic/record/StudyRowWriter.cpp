// Writing the study rows of the recordings without holding up the station.
#include "tarvic/record/StudyRowWriter.h"

#include "tarvic/app/DatabaseWatch.h"
#include "tarvic/app/StationMessages.h"
#include "tarvic/record/RecordingRecovery.h"
#include "tarvic/res/TarvicResourceIds.h"

#include "appcommon/StationDatabase.h"
#include "nyraclient/record/CRecordFile.h"
#include "nyraclient/record/RecordRecovery.h"
#include "nyraclient/startup/NyraRunLog.h"

#include "ktutil/KTGF.h"
#include "ktutilex/KTAdo.h"

#include "platform/core/Check.h"
#include "platform/core/Clock.h"
#include "platform/core/FileSystem.h"

#include <algorithm>

namespace tarvic {

namespace {

constexpr char kLogNotStored[] = "[ RECORD ] Study row not stored - %s %s: %s";
constexpr char kLogStoredAgain[] = "[ RECORD ] Study rows are stored again";
constexpr char kLogCommitted[] = "[ RECORD ] Committed copy brought up to date - %s: %llu records";
constexpr char kLogNotCommitted[] = "[ RECORD ] Committed copy not brought up to date - %s: %s";
constexpr char kLogHeldWritten[] = "[ RECORD ] Records held back written - %s: %llu records";
constexpr char kLogLeft[] = "[ RECORD ] Left for the next start - %s";
constexpr char kLogHeldLost[] = "[ RECORD ] Records held back not written - %s: %llu records";

// The rows' writes wait at most `ms` for another program's lock; the connection's own wait is
// back once they are done.
class BusyWait
{
public:
    BusyWait(KTAdo& db, int ms) : m_db(db), m_usual(db.GetBusyTimeout()) { m_db.SetBusyTimeout(std::min(m_usual, ms)); }
    ~BusyWait() { m_db.SetBusyTimeout(m_usual); }
    BusyWait(const BusyWait&) = delete;
    BusyWait& operator=(const BusyWait&) = delete;

private:
    KTAdo& m_db;
    const int m_usual;
};

bool SameKey(const TBLStudyRow& a, const TBLStudyRow& b)
{
    return a.S_ID == b.S_ID && a.S_STUDY_ID == b.S_STUDY_ID;
}

// The source under which the study rows report refused writes (WriteRefusals.h).
const CString kRowsSource;

using appcommon::OneLine;

} // namespace

// ==== writing a row ==============================================================================

BOOL StudyRowWriter::Store(const TBLStudyRow& row)
{
    WARD_CHECK_UI_THREAD();
    // A newer row of the recording takes the place of one that waits: it holds all of that one.
    const auto waiting = std::find_if(m_waiting.begin(), m_waiting.end(),
                                      [&](const Waiting& w) { return !w.IsEnd() && SameKey(w.row, row); });
    if (waiting != m_waiting.end())
        waiting->row = row;
    else
        m_waiting.push_back(Waiting{row});
    const bool waits = FlushWaiting(&row);
    KeepRetryTimer();
    TellWhenDue();
    return waits ? FALSE : TRUE;
}

bool StudyRowWriter::ReadyToWrite()
{
    if (!m_db.IsConnected() && m_reopen)
        m_reopen();
    if (!m_db.IsConnected())
        return false;
    // The rows go where the next start and the review station look for them.
    const std::vector<TBLPatientRow> admitted = m_admitted ? m_admitted() : std::vector<TBLPatientRow>();
    if (const CString moved = KeepDatabaseInPlace(m_db, admitted); !moved.IsEmpty())
        m_toTell.emplace_back(moved, MB_ICONWARNING);
    ReadFromTheFile(m_db);
    return m_db.IsConnected() != 0;
}

BOOL StudyRowWriter::Write(const TBLStudyRow& row)
{
    if (!ReadyToWrite()) {
        // Why the database could not be opened, not the missing connection's own complaint.
        NoteFailure(row, m_db.GetLastErrorString());
        return FALSE;
    }
    BusyWait wait(m_db, m_waitMs);
    TBLStudy study(&m_db);
    study.SetShowErrors(0);
    static_cast<TBLStudyRow&>(study) = row;
    // Get leaves the members as they are when no row holds the key; a row that exists keeps
    // what others edited in it (the review station's comment).
    const int exists = study.Get();
    study.S_LENGTH = row.S_LENGTH;
    study.S_LOSS = row.S_LOSS;
    study.S_DOCTOR_ID = row.S_DOCTOR_ID;
    study.S_NURSE_ID = row.S_NURSE_ID;
    if (exists ? study.Update() : study.Add()) {
        NoteSuccess();
        return TRUE;
    }
    NoteFailure(row, study.GetLastError().IsEmpty() ? m_db.GetLastErrorString() : study.GetLastError());
    return FALSE;
}

void StudyRowWriter::NoteFailure(const TBLStudyRow& row, const CString& error)
{
    m_failure = m_db.GetLastFault();
    if (const CString damage = DamageToTell(m_db, error); !damage.IsEmpty())
        m_toTell.emplace_back(damage, MB_ICONERROR);
    // A file the connection can no longer read, found damaged: the user knows why rows fail.
    if (m_failure == DatabaseFault::Unreadable && DatabaseDamageTold())
        m_failure = DatabaseFault::Damaged;
    // A database that cannot be written because it, its folder or its disk is read-only is told
    // at once: the engine says so, or (a disk remounted read-only under the open file) only
    // that its write failed, and the file system says why.
    if (m_db.IsConnected() && m_failure != DatabaseFault::InUse && m_failure != DatabaseFault::Damaged) {
        const CString database = m_db.GetDataSource();
        CString inTheWay = m_failure == DatabaseFault::ReadOnly ? m_db.FileInTheWayOfWrites() : CString();
        if (inTheWay.IsEmpty() && platform::WhyNotWritable(database) != platform::WriteRefusal::None)
            inTheWay = database;
        if (!inTheWay.IsEmpty()) {
            m_rowsRefused = true;
            m_refusals.Refused(kRowsSource, inTheWay);
        }
    }
    if (m_failingSince)
        return;
    m_failingSince = GetTickCount64();
    RunLog.Log(kLogNotStored, static_cast<LPCTSTR>(row.S_ID), static_cast<LPCTSTR>(row.S_STUDY_ID),
               static_cast<LPCTSTR>(OneLine(error)));
}

void StudyRowWriter::NoteSuccess()
{
    if (m_rowsRefused) {
        m_rowsRefused = false;
        m_refusals.GoesThrough(kRowsSource);
    }
    if (!m_failingSince)
        return;
    m_failingSince.reset();
    m_told = false;
    m_diskFullTold = false;
    RunLog.Log(kLogStoredAgain);
}

void StudyRowWriter::NoteFileRefused(const CString& workingPath, const CString& path)
{
    if (platform::WhyNotWritable(path) != platform::WriteRefusal::None)
        m_refusals.Refused(workingPath, path);
}

void StudyRowWriter::TellWhenDue()
{
    if (m_telling || m_retrying)
        return;
    m_telling = true;
    while (!m_toTell.empty()) {
        const auto [text, icon] = m_toTell.front();
        m_toTell.erase(m_toTell.begin());
        StationMessageBox(text, MB_OK | icon);
    }
    m_telling = false;
    m_refusals.TellWhenDue();
    if (!m_failingSince || m_told || GetTickCount64() - *m_failingSince < kTellAfterMs)
        return;
    m_told = true;
    // The user knows already why the rows are refused.
    if ((m_failure == DatabaseFault::DiskFull && m_diskFullTold) || m_failure == DatabaseFault::Damaged ||
        m_rowsRefused)
        return;
    m_telling = true;
    const bool recording = !m_recording || m_recording();
    StationMessageBox(LoadText(IDS_STUDY_NOT_STORED) + "\n\n" +
                          LoadText(recording ? IDS_DATABASE_UNWRITABLE : IDS_DATABASE_UNWRITABLE_ENDED),
                      MB_OK | MB_ICONERROR);
    m_telling = false;
}

// ==== completing a recording =====================================================================

BOOL StudyRowWriter::Complete(const TBLStudyRow& row, const CString& workingPath, BOOL commitMissing,
                              std::vector<BYTE> held)
{
    WARD_CHECK_UI_THREAD();
    // The completed row holds all that a row of the running recording still waiting would.
    std::erase_if(m_waiting, [&](const Waiting& w) { return !w.IsEnd() && SameKey(w.row, row); });
    Waiting end{row, workingPath, commitMissing || !held.empty()};
    end.held = std::move(held);
    m_waiting.push_back(std::move(end));
    const bool waits = FlushWaiting(&row);
    KeepRetryTimer();
    TellWhenDue();
    return waits ? FALSE : TRUE;
}

bool StudyRowWriter::FlushWaiting(const TBLStudyRow* key)
{
    const auto waitsStill = [&] {
        return key != nullptr && std::any_of(m_waiting.begin(), m_waiting.end(),
                                             [&](const Waiting& w) { return SameKey(w.row, *key); });
    };
    if (m_flushing)
        return waitsStill();
    m_flushing = true;
    // TryComplete pumps no messages, so nothing changes the list under it.
    for (size_t i = 0; i < m_waiting.size();) {
        const Attempt attempt = TryComplete(m_waiting[i]);
        if (attempt == Attempt::Done) {
            m_waiting.erase(m_waiting.begin() + std::ptrdiff_t(i));
            continue;
        }
        if (attempt == Attempt::Locked)
            break;
        ++i;
    }
    m_flushing = false;
    return waitsStill();
}

StudyRowWriter::Attempt StudyRowWriter::TryComplete(Waiting& waiting)
{
    using namespace nyraclient::record;
    if (!waiting.IsEnd()) {
        if (Write(waiting.row))
            return Attempt::Done;
        return m_failure == DatabaseFault::InUse ? Attempt::Locked : Attempt::Waits;
    }
    if (!waiting.held.empty()) {
        const RecoveredRecording added = AppendHeldRecords(waiting.workingPath, waiting.held);
        if (added.status == RecoveryStatus::Finished) {
            RunLog.Log(kLogHeldWritten, static_cast<LPCTSTR>(waiting.workingPath),
                       static_cast<unsigned long long>(added.appended));
            waiting.held.clear();
        } else {
            NoteFileRefused(waiting.workingPath, waiting.workingPath);
            if (added.status == RecoveryStatus::Unreadable) {
                // No working file to add them to: they cannot be kept anywhere the review station
                // looks.
                RunLog.Log(kLogHeldLost, static_cast<LPCTSTR>(waiting.workingPath),
                           static_cast<unsigned long long>(waiting.held.size() / nrdata::record::kRecordSize));
                waiting.held.clear();
            }
        }
    }
    if (waiting.commitMissing && waiting.held.empty()) {
        const RecoveredRecording committed = FinishRecording(waiting.workingPath);
        if (committed.status == RecoveryStatus::Finished) {
            waiting.row.S_LENGTH = static_cast<LONG>(committed.records);
            waiting.commitMissing = FALSE;
            RunLog.Log(kLogCommitted, static_cast<LPCTSTR>(waiting.workingPath),
                       static_cast<unsigned long long>(committed.records));
        } else {
            if (!waiting.toldWhy)
                RunLog.Log(kLogNotCommitted, static_cast<LPCTSTR>(waiting.workingPath),
                           static_cast<LPCTSTR>(OneLine(committed.problem)));
            waiting.toldWhy = TRUE;
            NoteFileRefused(waiting.workingPath, CommittedPathOf(waiting.workingPath));
            // A working file that cannot be trusted is left for the next start to name.
            if (committed.status == RecoveryStatus::Unreadable) {
                waiting.commitMissing = FALSE;
                waiting.keepWorking = TRUE;
            }
        }
    }
    // The row shows what the committed copy holds, also while its last records wait.
    if (!Write(waiting.row))
        return m_failure == DatabaseFault::InUse ? Attempt::Locked : Attempt::Waits;
    if (waiting.commitMissing || !waiting.held.empty())
        return Attempt::Waits;
    if (!waiting.keepWorking && !KTGF::DeleteFileA(waiting.workingPath, FALSE) &&
        GetFileAttributes(waiting.workingPath) != INVALID_FILE_ATTRIBUTES) {
        // The folder does not let it go now: it goes at the next try, or the next start finds
        // the recording complete.
        NoteFileRefused(waiting.workingPath, waiting.workingPath);
        return Attempt::Waits;
    }
    m_refusals.GoesThrough(waiting.workingPath);
    return Attempt::Done;
}

void StudyRowWriter::CompleteLater(const CString& workingPath, std::function<BOOL()> attempt)
{
    WARD_CHECK_UI_THREAD();
    m_later.push_back({workingPath, std::move(attempt)});
    KeepRetryTimer();
}

void StudyRowWriter::SetRetryTimer(std::function<void(bool run)> run)
{
    WARD_CHECK_UI_THREAD();
    m_retryTimer = std::move(run);
    m_retryTimerRuns = false;
    KeepRetryTimer();
}

void StudyRowWriter::KeepRetryTimer()
{
    const bool run = GetPendingCount() > 0;
    if (!m_retryTimer || run == m_retryTimerRuns)
        return;
    m_retryTimerRuns = run;
    m_retryTimer(run);
}

void StudyRowWriter::RetryPending()
{
    WARD_CHECK_UI_THREAD();
    if (m_retrying)
        return;
    if (m_waiting.empty() && m_later.empty()) {
        KeepRetryTimer();
        return;
    }
    m_retrying = true;
    // The recordings whose rows had to wait for the database first: what they complete now
    // joins the waiting rows.
    if (!m_later.empty() && ReadyToWrite()) {
        std::vector<Later> later;
        later.swap(m_later);
        std::vector<Later> still;
        for (Later& recovery : later)
            if (!recovery.attempt())
                still.push_back(std::move(recovery));
        still.insert(still.end(), std::make_move_iterator(m_later.begin()), std::make_move_iterator(m_later.end()));
        m_later.swap(still);
    }
    FlushWaiting(nullptr);
    m_retrying = false;
    KeepRetryTimer();
    TellWhenDue();
}

void StudyRowWriter::LeavePending()
{
    WARD_CHECK_UI_THREAD();
    // One more pass that may wait for another program's lock: the screen is going anyway.
    const ULONGLONG start = GetTickCount64();
    while (!m_waiting.empty() && !m_flushing) {
        const ULONGLONG spent = GetTickCount64() - start;
        if (spent >= ULONGLONG(kEndWaitMs))
            break;
        const size_t before = m_waiting.size();
        m_waitMs = kEndWaitMs - int(spent);
        FlushWaiting(nullptr);
        m_waitMs = kBusyWaitMs;
        // A pass that stored nothing (the lock held throughout, or a disk that refuses) ends it.
        if (m_waiting.size() == before)
            break;
    }
    std::vector<CString> left;
    for (const Waiting& waiting : m_waiting) {
        if (!waiting.IsEnd())
            continue;
        left.push_back(waiting.workingPath);
        if (!waiting.held.empty())
            RunLog.Log(kLogHeldLost, static_cast<LPCTSTR>(waiting.workingPath),
                       static_cast<unsigned long long>(waiting.held.size() / nrdata::record::kRecordSize));
    }
    for (const Later& recovery : m_later)
        left.push_back(recovery.workingPath);
    for (const CString& path : left)
        RunLog.Log(kLogLeft, static_cast<LPCTSTR>(path));
    if (!left.empty())
        NoteLeftAtOrderlyEnd(left);
    m_waiting.clear();
    m_later.clear();
    KeepRetryTimer();
}

} // namespace tarvic
