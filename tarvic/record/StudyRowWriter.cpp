// Writing the study rows of the recordings without holding up the station.
#include "tarvic/record/StudyRowWriter.h"

#include "tarvic/app/DatabaseWatch.h"
#include "tarvic/app/StationMessages.h"
#include "tarvic/record/RecordingRecovery.h"
#include "tarvic/res/TarvicResourceIds.h"

#include "appcommon/StationDatabase.h"
#include "nyraclient/record/RecordRecovery.h"
#include "nyraclient/startup/NyraRunLog.h"

#include "ktutil/KTGF.h"
#include "ktutilex/KTAdo.h"

#include "platform/core/Check.h"
#include "platform/core/Clock.h"

#include <algorithm>

namespace tarvic {

namespace {

constexpr char kLogNotStored[] = "[ RECORD ] Study row not stored - %s %s: %s";
constexpr char kLogStoredAgain[] = "[ RECORD ] Study rows are stored again";
constexpr char kLogCommitted[] = "[ RECORD ] Committed copy brought up to date - %s: %llu records";
constexpr char kLogNotCommitted[] = "[ RECORD ] Committed copy not brought up to date - %s: %s";
constexpr char kLogLeft[] = "[ RECORD ] Left for the next start - %s";

// Every write waits only briefly for another program's lock; the connection's own wait is back
// once the write is done.
class QuickWrites
{
public:
    explicit QuickWrites(KTAdo& db) : m_db(db), m_usual(db.GetBusyTimeout())
    {
        m_db.SetBusyTimeout(std::min(m_usual, StudyRowWriter::kQuickBusyMs));
    }
    ~QuickWrites() { m_db.SetBusyTimeout(m_usual); }
    QuickWrites(const QuickWrites&) = delete;
    QuickWrites& operator=(const QuickWrites&) = delete;

private:
    KTAdo& m_db;
    const int m_usual;
};

using appcommon::OneLine;

} // namespace

// ==== writing a row ==============================================================================

BOOL StudyRowWriter::Store(const TBLStudyRow& row)
{
    WARD_CHECK_UI_THREAD();
    const BOOL stored = Write(row);
    TellWhenDue();
    return stored;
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
    QuickWrites quick(m_db);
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
    if (m_failingSince)
        return;
    m_failingSince = GetTickCount64();
    RunLog.Log(kLogNotStored, static_cast<LPCTSTR>(row.S_ID), static_cast<LPCTSTR>(row.S_STUDY_ID),
               static_cast<LPCTSTR>(OneLine(error)));
}

void StudyRowWriter::NoteSuccess()
{
    if (!m_failingSince)
        return;
    m_failingSince.reset();
    m_told = false;
    m_diskFullTold = false;
    RunLog.Log(kLogStoredAgain);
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
    if (!m_failingSince || m_told || GetTickCount64() - *m_failingSince < kTellAfterMs)
        return;
    m_told = true;
    // The user knows already why the rows are refused.
    if ((m_failure == DatabaseFault::DiskFull && m_diskFullTold) || m_failure == DatabaseFault::Damaged)
        return;
    m_telling = true;
    const bool recording = !m_recording || m_recording();
    StationMessageBox(LoadText(IDS_STUDY_NOT_STORED) + "\n\n" +
                          LoadText(recording ? IDS_DATABASE_UNWRITABLE : IDS_DATABASE_UNWRITABLE_ENDED),
                      MB_OK | MB_ICONERROR);
    m_telling = false;
}

// ==== completing a recording =====================================================================

BOOL StudyRowWriter::Complete(const TBLStudyRow& row, const CString& workingPath, BOOL commitMissing)
{
    WARD_CHECK_UI_THREAD();
    Pending pending{row, workingPath, commitMissing};
    const BOOL done = TryComplete(pending);
    if (!done)
        m_pending.push_back(pending);
    TellWhenDue();
    return done;
}

BOOL StudyRowWriter::TryComplete(Pending& pending)
{
    using namespace nyraclient::record;
    if (pending.commitMissing) {
        const RecoveredRecording committed = FinishRecording(pending.workingPath);
        if (committed.status == RecoveryStatus::Finished) {
            pending.row.S_LENGTH = static_cast<LONG>(committed.records);
            pending.commitMissing = FALSE;
            RunLog.Log(kLogCommitted, static_cast<LPCTSTR>(pending.workingPath),
                       static_cast<unsigned long long>(committed.records));
        } else {
            if (!pending.toldWhy)
                RunLog.Log(kLogNotCommitted, static_cast<LPCTSTR>(pending.workingPath),
                           static_cast<LPCTSTR>(OneLine(committed.problem)));
            pending.toldWhy = TRUE;
            // A working file that cannot be trusted is left for the next start to name.
            if (committed.status == RecoveryStatus::Unreadable) {
                pending.commitMissing = FALSE;
                pending.keepWorking = TRUE;
            }
        }
    }
    // The row shows what the committed copy holds, also while its last records wait.
    if (!Write(pending.row) || pending.commitMissing)
        return FALSE;
    if (!pending.keepWorking)
        KTGF::DeleteFileA(pending.workingPath, FALSE);
    return TRUE;
}

void StudyRowWriter::CompleteLater(const CString& workingPath, std::function<BOOL()> attempt)
{
    WARD_CHECK_UI_THREAD();
    m_later.push_back({workingPath, std::move(attempt)});
}

void StudyRowWriter::RetryPending()
{
    WARD_CHECK_UI_THREAD();
    if (m_retrying || (m_pending.empty() && m_later.empty()))
        return;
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
    std::vector<Pending> waiting;
    waiting.swap(m_pending);
    std::vector<Pending> still;
    for (Pending& pending : waiting)
        if (!TryComplete(pending))
            still.push_back(pending);
    // Completions that came in meanwhile stay after the older ones.
    still.insert(still.end(), m_pending.begin(), m_pending.end());
    m_pending.swap(still);
    m_retrying = false;
    TellWhenDue();
}

void StudyRowWriter::LeavePending()
{
    std::vector<CString> left;
    for (const Pending& pending : m_pending)
        left.push_back(pending.workingPath);
    for (const Later& recovery : m_later)
        left.push_back(recovery.workingPath);
    for (const CString& path : left)
        RunLog.Log(kLogLeft, static_cast<LPCTSTR>(path));
    if (!left.empty())
        NoteLeftAtOrderlyEnd(left);
    m_pending.clear();
    m_later.clear();
}

} // namespace tarvic
