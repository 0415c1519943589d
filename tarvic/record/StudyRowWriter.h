// StudyRowWriter: the study rows of the station's recordings, written so that the user-interface
// thread never waits on the database.
//
// Another program may hold the database's write lock for a while (a backup, the review station
// saving a long edit), or the database may sit on a disk that is full or read-only. So a write
// here never waits for another program's lock (kBusyWaitMs): what the database refuses waits
// here, in the order it came, and is tried again every kRetryPeriodMs (the view's timer, which
// runs only while something waits) and whenever another row comes:
//  - the row of a running recording waits until it is stored or a newer row of the recording
//    (its next commit, its end) takes its place;
//  - the completed row of a recording that ended waits with the rest of its end: records the
//    disk held back while it ran are added to its working file ".TMP", a committed copy ".FMF"
//    that lacks records of the working file (a commit a full or read-only disk refused) is
//    brought up to date, the row is stored, and the working file is deleted last;
//  - a pass stops at the first row another program's lock refuses, so that the rows behind it
//    keep their order and the pass costs nothing while the lock is held;
//  - the station's orderly end gives what waits one more pass that may wait for the lock
//    (kEndWaitMs in all), and leaves what still waits for the next start, which completes every
//    interrupted recording (RecordingRecovery.h).
// A failure is not shown by itself: the database's own text goes to the run log at the first
// failure of a streak, and only a database that stays unwritable for kTellAfterMs is told to the
// user, once, until a row is stored again (not at all when a full disk refuses the rows and the
// user has been told of the full disk already). A database, a recording file or a folder that
// refuses writes as read-only is told at once, once per cause (WriteRefusals.h, which the view
// also reports the recordings' own refusals to). Each write reads the database's file afresh; a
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

#include "tarvic/record/WriteRefusals.h"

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
    // How long one write waits for another program's lock: not at all, the row waits here.
    static constexpr int kBusyWaitMs = 0;
    // How long the orderly end waits for another program's lock, for all that waits together.
    static constexpr int kEndWaitMs = 3000;
    // How long rows may fail before the user is told.
    static constexpr ULONGLONG kTellAfterMs = 60000;
    // How often waiting rows are tried again.
    static constexpr UINT kRetryPeriodMs = 2000;

    // `reopen`, when given, connects `database` again when a write finds it closed (it could
    // not be opened at start-up); it tells nobody but the run log. `recording`, when given, says
    // whether a recording runs now, so that the box says that recordings go on only when they do.
    // `admitted`, when given, names the patients admitted to the beds, whose rows a database put
    // in the place of the open one gets when it is taken (DatabaseWatch.h).
    explicit StudyRowWriter(KTAdo& database, std::function<int()> reopen = {}, std::function<bool()> recording = {},
                            std::function<std::vector<TBLPatientRow>()> admitted = {})
        : m_db(database), m_reopen(std::move(reopen)), m_recording(std::move(recording)),
          m_admitted(std::move(admitted)), m_refusals(m_recording) {}

    // Writes a recording's row: length, signal loss, doctor and nurse into the row of its key,
    // or the whole row when no row holds the key yet. TRUE when it is stored; otherwise it waits
    // (in place of an older row of the recording that waits).
    BOOL Store(const TBLStudyRow& row);
    // A recording has ended with `row` complete: `held` (whole records its disk refused while it
    // ran) is added to `workingPath`, a committed copy that lacks records of the working file
    // (`commitMissing`, always so with held records) is brought up to date and the row takes the
    // committed length, the row is stored and then `workingPath` is deleted. TRUE when all of it
    // is done now; otherwise the rest waits and is tried again by RetryPending.
    BOOL Complete(const TBLStudyRow& row, const CString& workingPath, BOOL commitMissing,
                  std::vector<BYTE> held = {});
    // A recording whose row cannot be worked out now: `attempt` is called again with the waiting
    // rows until it returns TRUE (it completed the recording, through Complete, or gave it up).
    // `workingPath` is its working file, named at the end should the station end first.
    void CompleteLater(const CString& workingPath, std::function<BOOL()> attempt);
    // Tries the waiting rows and completions again.
    void RetryPending();
    size_t GetPendingCount() const { return m_waiting.size() + m_later.size(); }
    // `run` is called with true when rows begin to wait and with false once none waits (and at
    // once with true when some wait already), so that the timer that calls RetryPending runs
    // only while there is something to try; none given, nobody is told.
    void SetRetryTimer(std::function<void(bool run)> run);
    // The station ends: what waits gets one more pass that may wait for another program's lock;
    // what still waits is left to the next start (the run log names it, and a note beside the
    // files tells the next start that the station ended in order).
    void LeavePending();
    // The user has been told that the disk is full (a recording stopped for it): rows that a
    // full disk refuses are not told again until rows are stored again.
    void DiskFullTold() { m_diskFullTold = true; }
    // Where the recordings' own writes that the data folder refuses are reported and told.
    WriteRefusals& Refusals() { return m_refusals; }

private:
    struct Later
    {
        CString workingPath;
        std::function<BOOL()> attempt;
    };

    // A row that waits: of a running recording (no working path), or the end of a recording.
    struct Waiting
    {
        TBLStudyRow row;
        CString workingPath{};
        BOOL commitMissing{FALSE};
        // Records to add to the working file before its copy is brought up to date.
        std::vector<BYTE> held{};
        // The working file cannot be committed (it does not continue its copy): it stays.
        BOOL keepWorking{FALSE};
        // Whether the run log has been told why the commit waits.
        BOOL toldWhy{FALSE};

        bool IsEnd() const { return !workingPath.IsEmpty(); }
    };

    enum class Attempt
    {
        Done,
        Waits,
        // Another program's lock refused the row: the rows behind it wait their turn.
        Locked,
    };

    // Tries what waits, in order; `key` (S_ID and S_STUDY_ID) is then whether that row still waits.
    bool FlushWaiting(const TBLStudyRow* key);
    Attempt TryComplete(Waiting& waiting);
    BOOL Write(const TBLStudyRow& row);
    // A write to `path`, the working file of the recording `workingPath` or its committed copy,
    // was refused: a read-only cause is reported.
    void NoteFileRefused(const CString& workingPath, const CString& path);
    void NoteFailure(const TBLStudyRow& row, const CString& error);
    void NoteSuccess();
    // Shows what waits to be told (a damaged or moved database, a read-only data folder), and
    // the unwritable database's box when it is due, when no walk of the list runs.
    void TellWhenDue();
    // Whether `m_db` can take a write now: connected (again) and in its place.
    bool ReadyToWrite();
    // Starts or stops the retry timer when rows began or ceased to wait.
    void KeepRetryTimer();

    KTAdo& m_db;
    std::function<int()> m_reopen;
    std::function<bool()> m_recording;
    std::function<std::vector<TBLPatientRow>()> m_admitted;
    WriteRefusals m_refusals;
    std::function<void(bool)> m_retryTimer;
    bool m_retryTimerRuns{false};
    std::vector<Waiting> m_waiting;
    std::vector<Later> m_later;
    // Texts for the user with their icons, shown by TellWhenDue in order.
    std::vector<std::pair<CString, UINT>> m_toTell;
    // Tick of the first failure of the current streak; none while rows are stored.
    std::optional<ULONGLONG> m_failingSince;
    // Why the last row of the streak was refused.
    DatabaseFault m_failure{DatabaseFault::None};
    // How long a write may wait for another program's lock now (the orderly end's pass waits).
    int m_waitMs{kBusyWaitMs};
    bool m_diskFullTold{false};
    bool m_told{false};
    bool m_telling{false};
    bool m_retrying{false};
    bool m_flushing{false};
    // The rows refused the data folder's writes as read-only, told through m_refusals.
    bool m_rowsRefused{false};
};

} // namespace tarvic
