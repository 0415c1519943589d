// StudyRowWriter: the study rows of the station's recordings, written so that the user-interface
// thread never waits on the database for more than a moment.
//
// Another program may hold the database's write lock for a while (a backup, the review station
// saving a long edit), or the database may sit on a disk that is full. Every write here gives
// up after kQuickBusyMs instead of the connection's usual ten seconds:
//  - the row of a running recording is simply written again at its next commit;
//  - the completed row of a recording that ended waits here and is tried again every
//    kRetryPeriodMs (the view's timer); its working file ".TMP" is deleted only once that row
//    is stored, and a committed copy ".FMF" that lacks records of the working file (a commit a
//    full disk refused) is brought up to date first;
//  - what still waits when the station ends stays for the next start, which completes every
//    interrupted recording (RecordingRecovery.h).
// A failure is not shown by itself: the database's own text goes to the run log at the first
// failure of a streak, and only a database that stays unwritable for kTellAfterMs is told to the
// user, once, until a row is stored again (not at all when a full disk refuses the rows and the
// user has been told of the full disk already). Each write reads the database's file afresh; a
// damaged database is told at its first answer that says so (once in the station's run,
// DatabaseWatch.h), and a database that was moved away or replaced before a write is put back
// first (DatabaseWatch.h) and told.
//
// A recovery at start-up that could not learn from the database which row its recording has
// (another program held the database) waits here too, and is tried again with the waiting rows.
//
// Used on the user-interface thread only. A message box may run a nested message loop, so every
// entry point may be called again while another is still running; the list of waiting rows is
// never walked while a box is open.
#pragma once

#include "nrdata/table/TBLPatient.h"
#include "nrdata/table/TBLStudy.h"

#include "ktutilex/ado/ComError.h"

#include "platform/core/CString.h"

#include <functional>
#include <optional>
#include <utility>
#include <vector>

class KTAdo;

namespace tarvic {

class StudyRowWriter
{
public:
    // How long one write waits for another program's lock.
    static constexpr int kQuickBusyMs = 250;
    // How long rows may fail before the user is told.
    static constexpr ULONGLONG kTellAfterMs = 60000;
    // How often waiting rows are tried again.
    static constexpr UINT kRetryPeriodMs = 5000;

    // `reopen`, when given, connects `database` again when a write finds it closed (it could
    // not be opened at start-up); it tells nobody but the run log. `recording`, when given, says
    // whether a recording runs now, so that the box says that recordings go on only when they do.
    // `admitted`, when given, names the patients admitted to the beds, whose rows a database put
    // in the place of the open one gets when it is taken (DatabaseWatch.h).
    explicit StudyRowWriter(KTAdo& database, std::function<int()> reopen = {}, std::function<bool()> recording = {},
                            std::function<std::vector<TBLPatientRow>()> admitted = {})
        : m_db(database), m_reopen(std::move(reopen)), m_recording(std::move(recording)),
          m_admitted(std::move(admitted)) {}

    // Writes a recording's row: length, signal loss, doctor and nurse into the row of its key,
    // or the whole row when no row holds the key yet. TRUE when it is stored.
    BOOL Store(const TBLStudyRow& row);
    // A recording has ended with `row` complete: the row is stored and then `workingPath` is
    // deleted. When the committed copy lacks records of the working file (`commitMissing`) they
    // are committed first and the row takes the committed length. TRUE when all of it is done
    // now; otherwise the rest waits and is tried again by RetryPending.
    BOOL Complete(const TBLStudyRow& row, const CString& workingPath, BOOL commitMissing);
    // A recording whose row cannot be worked out now: `attempt` is called again with the waiting
    // rows until it returns TRUE (it completed the recording, through Complete, or gave it up).
    // `workingPath` is its working file, named at the end should the station end first.
    void CompleteLater(const CString& workingPath, std::function<BOOL()> attempt);
    // Tries the waiting completions again.
    void RetryPending();
    size_t GetPendingCount() const { return m_pending.size() + m_later.size(); }
    // The station ends: what still waits is left to the next start (the run log names it, and a
    // note beside the files tells the next start that the station ended in order).
    void LeavePending();
    // The user has been told that the disk is full (a recording stopped for it): rows that a
    // full disk refuses are not told again until rows are stored again.
    void DiskFullTold() { m_diskFullTold = true; }

private:
    struct Later
    {
        CString workingPath;
        std::function<BOOL()> attempt;
    };

    struct Pending
    {
        TBLStudyRow row;
        CString workingPath;
        BOOL commitMissing{FALSE};
        // The working file cannot be committed (it does not continue its copy): it stays.
        BOOL keepWorking{FALSE};
        // Whether the run log has been told why the commit waits.
        BOOL toldWhy{FALSE};
    };

    // One attempt at a completion: TRUE when nothing of it is left to do.
    BOOL TryComplete(Pending& pending);
    BOOL Write(const TBLStudyRow& row);
    void NoteFailure(const TBLStudyRow& row, const CString& error);
    void NoteSuccess();
    // Shows what waits to be told (a damaged or moved database), and the unwritable database's
    // box when it is due, when no walk of the list runs.
    void TellWhenDue();
    // Whether `m_db` can take a write now: connected (again) and in its place.
    bool ReadyToWrite();

    KTAdo& m_db;
    std::function<int()> m_reopen;
    std::function<bool()> m_recording;
    std::function<std::vector<TBLPatientRow>()> m_admitted;
    std::vector<Pending> m_pending;
    std::vector<Later> m_later;
    // Texts for the user with their icons, shown by TellWhenDue in order.
    std::vector<std::pair<CString, UINT>> m_toTell;
    // Tick of the first failure of the current streak; none while rows are stored.
    std::optional<ULONGLONG> m_failingSince;
    // Why the last row of the streak was refused.
    DatabaseFault m_failure{DatabaseFault::None};
    bool m_diskFullTold{false};
    bool m_told{false};
    bool m_telling{false};
    bool m_retrying{false};
};

} // namespace tarvic
