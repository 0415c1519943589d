// The station's watch over its database file: soundness and place.
#include "tarvic/app/DatabaseWatch.h"

#include "tarvic/app/StartUpSteps.h"
#include "tarvic/app/StationGlobals.h"
#include "tarvic/app/StationMessages.h"
#include "tarvic/res/TarvicResourceIds.h"

#include "appcommon/StationDatabase.h"
#include "ktutil/KTGF.h"
#include "nrdata/table/TBLStudy.h"
#include "nrdata/table/TBLUser.h"
#include "nyraclient/startup/NyraRunLog.h"

#include "platform/core/Check.h"
#include "platform/core/FileSystem.h"
#include "platform/core/Clock.h"
#include "platform/core/Sync.h"
#include "platform/core/WinThread.h"
#include "platform/msg/WindowApi.h"

#include <atomic>
#include <filesystem>
#include <sys/stat.h>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

namespace tarvic {

namespace {

constexpr char kLogDamaged[] = "[ DATABASE ] The database is damaged - %s: %s";
constexpr char kLogNotChecked[] = "[ DATABASE ] The database's quick check did not finish - %s: %s";
constexpr char kLogMoved[] = "[ DATABASE ] The database was moved while the station ran - %s: now %s";
constexpr char kLogDeleted[] = "[ DATABASE ] The database was deleted while the station ran - %s";
constexpr char kLogPutBack[] = "[ DATABASE ] A copy of the open database was put back - %s";
constexpr char kLogNotPutBack[] =
    "[ DATABASE ] The open database could not be put back yet; the station tries again every few seconds - %s: %s";
constexpr char kLogReplaced[] =
    "[ DATABASE ] The database was replaced while the station ran - %s: another database is there now (the one "
    "before: %s)";
constexpr char kLogWrittenOut[] =
    "[ DATABASE ] What the database held was written out before the new file was taken - %s: %s";
constexpr char kLogTaken[] = "[ DATABASE ] The new file is used now - %s";
constexpr char kLogNotWrittenOut[] =
    "[ DATABASE ] What the database held could not be written out, so the new file is not taken yet; the station "
    "tries again every few seconds - %s: %s";
constexpr char kLogPatientsAdded[] = "[ DATABASE ] The admitted patients were added to the new database - %s: %s";
constexpr char kLogCompanionRemoved[] =
    "[ DATABASE ] The database's %s was removed while the station ran - %s: %s";
constexpr char kLogRightsTaken[] = "[ DATABASE ] The station's user may no longer %s %s - %s";
constexpr char kLogRightsBack[] = "[ DATABASE ] The database's rights are given back - %s";
constexpr char kLogTooLargeToKeep[] =
    "[ DATABASE ] The database is larger than the station keeps an image of (%lld MB) - %s: %lld MB; another file "
    "copied over it while the station runs could not be undone";
constexpr char kLogOverwrittenLost[] =
    "[ DATABASE ] Another file was copied over the database while the station ran, and no image of it was kept (it "
    "was larger than %lld MB) - %s: what it held is lost; %s";
constexpr char kLogOpenedForWriting[] =
    "[ DATABASE ] The database can be written again; it was opened again for writing - %s";
constexpr char kLogRefused[] =
    "[ DATABASE ] The database was replaced while the station ran by %s - %s (%s): the open database is kept, %s";

// The name under which the copy is made beside the database before it takes the database's name.
constexpr char kCopySuffix[] = ".restored";
// The name a database put in the place of the open one has while the old one's files are cleared.
constexpr char kIncomingSuffix[] = ".incoming";
// The mark of the copy of the station's database written out before another file is taken:
// "<name>.replaced-<time>".
constexpr char kWrittenOutMark[] = "replaced";

// What a file put in the database's place is, when it is not a database the station can take:
// the mark of the name it is set aside under, what the user is told it is, and the run log's
// words for it.
struct ForeignKind
{
    const char* mark;
    UINT what;
    const char* logWhat;
};
constexpr ForeignKind kEmptyFile{kEmptyFileMark, IDS_FOREIGN_EMPTY_FILE, "an empty file"};
constexpr ForeignKind kNotADatabase{"not-a-database", IDS_FOREIGN_NOT_A_DATABASE, "a file that is not a database"};
constexpr ForeignKind kDamagedDatabase{"damaged-database", IDS_FOREIGN_DAMAGED_DATABASE, "a damaged database"};
constexpr ForeignKind kOtherDatabase{"other-database", IDS_FOREIGN_OTHER_DATABASE,
                                     "a database the station cannot open"};

// What was found at the database's path.
struct FileInPlace
{
    // Null when it is a sound database of the station (or one too large to check in time).
    const ForeignKind* foreign{nullptr};
    // The engine's words about it, for the run log.
    CString words;
};

// What the user-interface thread and a scheduled quick check share: the check's own connection
// is opened and used on its thread alone.
struct ScheduledCheck
{
    // Set by the user-interface thread before the thread starts.
    CString path;
    std::pair<dev_t, ino_t> file{0, 0};
    // Set by the user-interface thread when the check must give up.
    std::atomic<bool> stop{false};
    // Set by the check's thread once `result` holds its answer.
    std::atomic<bool> done{false};
    std::mutex lock; // guards `result`; held only to copy it
    DatabaseCheck result;
};

// The watch of the running station.
struct Watch
{
    KTAdo* database{nullptr};
    AdmittedPatients admitted;
    UINT_PTR timer{0};
    ULONGLONG lastCheckStart{0};
    // The check that runs or waits to be told, and the end of its thread.
    std::shared_ptr<ScheduledCheck> check;
    platform::WaitHandle checkEnd;
    // A box of the watch is on screen: the timer tells nothing more meanwhile.
    bool telling{false};
    // What the last unfinished check said, so that it is logged once.
    CString notFinished;
};

// All of these are touched on the user-interface thread only.
bool s_damageTold = false;
// What was told about the place last, so that the same event is told once.
CString s_placeTold;
// The same for the files beside the database, and the rights told as taken away.
CString s_companionsTold;
CString s_rightsTold;
// The user has been told that the database is too large for the station to keep an image of.
bool s_tooLargeTold = false;

constexpr long long kImageLimitMb = AdoConnection::kFileImageLimit >> 20;
// The failure whose file the quick check found readable, so that the same failure is not
// checked again at every write.
CString s_checkedFailure;
Watch s_watch;

// Connects `database` to `path` again; the cause goes to the run log when it cannot.
void Reconnect(KTAdo& database, const CString& path)
{
    const appcommon::DatabaseOpening opening = appcommon::OpenStationDatabase(database, path, kDatabasePassword);
    if (!opening.logText.IsEmpty())
        RunLog.Log("[ DATABASE ] %s", static_cast<LPCTSTR>(opening.logText));
}

// ==== damage =====================================================================================

CString TellDamage(const CString& path, const CString& words)
{
    if (s_damageTold)
        return CString();
    s_damageTold = true;
    RunLog.Log(kLogDamaged, static_cast<LPCTSTR>(path), static_cast<LPCTSTR>(appcommon::OneLine(words)));
    return FormatText(IDS_DATABASE_DAMAGED_RUNNING, {path});
}

// ==== the scheduled quick check ==================================================================

// The check's thread: a connection of its own to the station's database file, the quick check
// within its time limit, and the answer for the user-interface thread.
UINT RunScheduledCheck(LPVOID param)
{
    const std::unique_ptr<std::shared_ptr<ScheduledCheck>> handed(static_cast<std::shared_ptr<ScheduledCheck>*>(param));
    ScheduledCheck& check = **handed;
    DatabaseCheck result{DatabaseSoundness::NotFinished, "the database could not be opened for it"};
    KTAdo database;
    // Another program's lock never keeps the check (and so the station's end) waiting long.
    database.SetBusyTimeout(appcommon::kDatabaseWaitMs);
    if (database.ConnectDB(check.path, kDatabasePassword)) {
        // A file that took the path meanwhile is the place watch's to look at.
        result = database.GetFileIdentity() == check.file
                     ? database.QuickCheck(kScheduledCheckLimitMs, &check.stop)
                     : DatabaseCheck{DatabaseSoundness::NotFinished, "another file is at the path"};
    }
    database.Disconnect();
    {
        const std::lock_guard<std::mutex> guard(check.lock);
        check.result = result;
    }
    check.done = true;
    return 0;
}

// Asks the check that runs to give up and waits for its thread's end (the engine stops it within
// a few steps, an opening within kDatabaseWaitMs); its answer is dropped.
void StopScheduledCheck()
{
    if (!s_watch.check)
        return;
    s_watch.check->stop = true;
    s_watch.checkEnd.Wait();
    s_watch.checkEnd.reset();
    s_watch.check.reset();
}

void StartScheduledCheck()
{
    KTAdo& database = *s_watch.database;
    auto check = std::make_shared<ScheduledCheck>();
    check->path = database.GetDataSource();
    check->file = database.GetFileIdentity();
    auto* handed = new std::shared_ptr<ScheduledCheck>(check);
    CWinThread* thread =
        AfxBeginThread(RunScheduledCheck, handed, THREAD_PRIORITY_BELOW_NORMAL, 0, CREATE_SUSPENDED);
    if (thread == nullptr) {
        delete handed;
        return;
    }
    s_watch.check = check;
    s_watch.checkEnd = platform::WaitHandle(thread->m_hThread);
    s_watch.lastCheckStart = GetTickCount64();
    thread->ResumeThread();
}

// What a finished check found, once: the text that tells the user, or empty.
CString TakeScheduledCheck()
{
    if (!s_watch.check || !s_watch.check->done)
        return CString();
    DatabaseCheck result;
    {
        const std::lock_guard<std::mutex> guard(s_watch.check->lock);
        result = s_watch.check->result;
    }
    s_watch.checkEnd.Wait();
    s_watch.checkEnd.reset();
    s_watch.check.reset();
    const CString path = s_watch.database->GetDataSource();
    switch (result.soundness) {
    case DatabaseSoundness::Sound:
        s_watch.notFinished.Empty();
        return CString();
    case DatabaseSoundness::NotFinished:
        if (result.text != s_watch.notFinished)
            RunLog.Log(kLogNotChecked, static_cast<LPCTSTR>(path), static_cast<LPCTSTR>(result.text));
        s_watch.notFinished = result.text;
        return CString();
    case DatabaseSoundness::Damaged:
        return TellDamage(path, result.text);
    }
    return CString();
}

void TellFromTheWatch(const CString& text, UINT icon)
{
    if (text.IsEmpty())
        return;
    s_watch.telling = true;
    StationMessageBox(text, MB_OK | icon);
    s_watch.telling = false;
}

void OnWatchTimer(HWND, UINT, UINT_PTR, DWORD)
{
    if (s_watch.telling || s_watch.database == nullptr)
        return;
    KTAdo& database = *s_watch.database;
    // The place first: a file put there while nothing is written is taken or refused now.
    if (database.IsConnected()) {
        const std::vector<TBLPatientRow> admitted = s_watch.admitted ? s_watch.admitted() : std::vector<TBLPatientRow>();
        TellFromTheWatch(KeepDatabaseInPlace(database, admitted), MB_ICONWARNING);
    }
    TellFromTheWatch(TakeScheduledCheck(), MB_ICONERROR);
    // A database that grew past what the station keeps an image of.
    TellFromTheWatch(TooLargeToKeepToTell(database), MB_ICONWARNING);
    if (s_watch.check || s_damageTold || !database.IsConnected() ||
        GetTickCount64() - s_watch.lastCheckStart < kScheduledCheckPeriodMs)
        return;
    if (database.CheckFilePlace().place == DatabasePlace::InPlace)
        StartScheduledCheck();
}

// ==== a file in the database's place =============================================================

// Looks at the file at `path` as it lies: the log and the shared-memory file beside it are still
// the open database's, and the engine would take them for the new file's own. (The file may be the
// one the station has open, with another file's bytes: it is read through the engine, so that the
// station's locks on it stay.)
FileInPlace LookAtFileInPlace(const CString& path)
{
    FileInPlace found;
    if (KTGF::IsFile(path) && KTGF::GetFileSize(path, FALSE) == 0) {
        found.foreign = &kEmptyFile;
        found.words = "no bytes";
        return found;
    }
    KTAdo file;
    if (!file.ConnectAsItLies(path, kDatabasePassword)) {
        found.words = appcommon::OneLine(file.GetLastErrorString());
        if (file.GetLastFault() == DatabaseFault::Damaged)
            found.foreign = &kDamagedDatabase;
        else
            found.foreign = KTAdo::BeginsAsADatabase(path) ? &kOtherDatabase : &kNotADatabase;
        return found;
    }
    for (const char* table : {TBLPatientRow::kTableName, TBLStudyRow::kTableName, TBLUserRow::kTableName}) {
        if (file.OpenRecordset(CString("SELECT * FROM ") + table + " WHERE 0=1", adOpenUnspecified,
                               adLockUnspecified))
            continue;
        found.foreign = file.GetLastFault() == DatabaseFault::Damaged ? &kDamagedDatabase : &kOtherDatabase;
        found.words = appcommon::OneLine(file.GetLastErrorString());
        return found;
    }
    file.CloseRecordset();
    const DatabaseCheck check = file.QuickCheck(kQuickCheckMs);
    found.words = check.text;
    if (check.soundness == DatabaseSoundness::Damaged)
        found.foreign = &kDamagedDatabase;
    return found;
}

// What was found at the path last, and the file it was found in (device, inode, size and time),
// so that a file that stays is not checked whole again at every look.
struct LookedAt
{
    CString path;
    struct stat file {};
    FileInPlace found;
};
std::optional<LookedAt> s_lookedAt;

bool SameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
           a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
}

FileInPlace LookAtFileInPlaceOnce(const CString& path)
{
    struct stat now {};
    const bool known = stat(path, &now) == 0;
    if (known && s_lookedAt && s_lookedAt->path == path && SameFile(s_lookedAt->file, now))
        return s_lookedAt->found;
    const FileInPlace found = LookAtFileInPlace(path);
    if (known)
        s_lookedAt = LookedAt{path, now, found};
    return found;
}

// ==== writing the database out ===================================================================

// "<name>.<mark>-<yyyymmdd-hhmmss>" of the file at `path`.
CString MarkedName(const CString& path, const char* mark)
{
    const CString stamp = COleDateTime::GetCurrentTime().Format("%Y%m%d-%H%M%S");
    return path.Mid(path.ReverseFind('/') + 1) + "." + mark + "-" + stamp;
}

CString FolderOf(const CString& path)
{
    return path.Left(path.ReverseFind('/') + 1);
}

// A whole copy of the open database at `copy`, what its log holds included, read back as it lies:
// empty, or why there is none.
CString WriteOut(KTAdo& database, const CString& copy)
{
    if (!database.CopyDatabaseTo(copy))
        return appcommon::OneLine(database.GetLastErrorString());
    KTAdo written;
    DatabaseCheck check{DatabaseSoundness::Damaged, CString()};
    if (written.ConnectAsItLies(copy, kDatabasePassword))
        check = written.QuickCheck(kQuickCheckMs);
    else
        check.text = appcommon::OneLine(written.GetLastErrorString());
    written.Disconnect();
    if (check.soundness != DatabaseSoundness::Damaged)
        return CString();
    KTGF::DeleteFileA(copy, FALSE);
    return "the copy " + copy + " does not read back: " + check.text;
}

// A whole copy of the open database beside `path`: empty, or why there is none.
CString CopyBeside(KTAdo& database, const CString& path)
{
    // Whatever the log holds goes into the open file first where that file still holds the
    // database (one moved elsewhere then holds everything too); nothing is put into another file.
    database.EmptyLogIntoFile();
    return WriteOut(database, path + kCopySuffix);
}

// Whether this process has the file that `path` names open under that name.
bool OpenInThisProcess(const CString& path)
{
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", error))
        if (std::filesystem::read_symlink(entry.path(), error).string() == path.str())
            return true;
    return false;
}

// Closes the connection to the open file, which no longer has the name `path` or holds another
// file's bytes now, and clears what the engine leaves of it beside the path (nothing else may
// stand at the path meanwhile): its log and shared-memory file, whose content the copy written
// out before holds, would be applied to the next file at the path as its own. A log that is not
// the connection's (one that came with a file put in place) and what cannot be removed are set
// aside.
void LetGoOfTheOldFile(KTAdo& database, const CString& path)
{
    const bool itsLog = OpenInThisProcess(path + "-wal");
    database.Disconnect();
    if (itsLog) {
        KTGF::DeleteFileA(path + "-wal", FALSE);
        KTGF::DeleteFileA(path + "-shm", FALSE);
    }
    SetAsideLogsWithoutDatabase(path);
}

// The connection to the old file is closed, what it leaves at `path` (nothing else stands there
// now) is cleared, and the copy beside it takes the path and is connected: empty when the
// station works on the copy now, or why not.
CString CopyTakesThePlace(KTAdo& database, const CString& path)
{
    const CString copy = path + kCopySuffix;
    LetGoOfTheOldFile(database, path);
    const int renamed = KTGF::RenameFile(copy, path.Mid(path.ReverseFind('/') + 1));
    if (renamed != 0) {
        KTGF::DeleteFileA(copy, FALSE);
        Reconnect(database, path);
        return FormatString("the copy %s could not take its name (%d)", copy.GetString(), renamed);
    }
    Reconnect(database, path);
    return database.IsConnected() ? CString() : CString("the copy could not be opened");
}

// A copy of the open database (moved or deleted) takes its place: TRUE when the station works on
// the copy now. A try `again` that fails as the one before did says nothing more.
BOOL PutCopyBack(KTAdo& database, const CString& path, bool again)
{
    CString why = CopyBeside(database, path);
    if (why.IsEmpty())
        why = CopyTakesThePlace(database, path);
    if (!why.IsEmpty()) {
        if (!again)
            RunLog.Log(kLogNotPutBack, static_cast<LPCTSTR>(path), static_cast<LPCTSTR>(why));
        return FALSE;
    }
    RunLog.Log(kLogPutBack, static_cast<LPCTSTR>(path));
    return TRUE;
}

CString OverwrittenWithoutImage(KTAdo& database, const CString& path, const std::vector<TBLPatientRow>& admitted,
                                const ForeignKind* foreign);
CString AddMissingPatients(KTAdo& database, const std::vector<TBLPatientRow>& patients);

// A file that is no database the station can take stands at `path`: it is set aside under a
// name that says what it is and a copy of the open database takes its place. Tells what happened;
// a try `again` that fails once more tells nothing.
CString RefuseFileInPlace(KTAdo& database, const CString& path, const FileInPlace& found, bool again,
                          const DatabasePlaceCheck& check, const std::vector<TBLPatientRow>& admitted)
{
    if (check.place == DatabasePlace::Overwritten && !database.HoldsFileImage())
        return OverwrittenWithoutImage(database, path, admitted, found.foreign);
    const CString asideName = MarkedName(path, found.foreign->mark);
    const CString aside = FolderOf(path) + asideName;
    CString why = CopyBeside(database, path);
    bool setAside = false;
    if (why.IsEmpty()) {
        if (const int renamed = KTGF::RenameFile(path, asideName); renamed == 0) {
            setAside = true;
            why = CopyTakesThePlace(database, path);
        } else {
            KTGF::DeleteFileA(path + kCopySuffix, FALSE);
            why = FormatString("the file could not be set aside (%d)", renamed);
        }
    }
    if (again && !why.IsEmpty() && !setAside)
        return CString();
    const CString done = why.IsEmpty() ? "it was set aside as " + aside + " and a copy of the open database put back"
                         : setAside ? "it was set aside as " + aside + " but the open database not put back yet: " + why
                                    : "the open database not put back yet: " + why;
    RunLog.Log(kLogRefused, found.foreign->logWhat, static_cast<LPCTSTR>(path), static_cast<LPCTSTR>(found.words),
               static_cast<LPCTSTR>(done));
    const CString replaced = FormatText(IDS_DATABASE_REPLACED_BY, {path, LoadText(found.foreign->what)});
    if (!why.IsEmpty())
        return replaced + "\n\n" + FormatText(IDS_DATABASE_NOT_PUT_BACK, {path.Left(path.ReverseFind('/'))});
    s_placeTold.Empty();
    return replaced + "\n\n" + FormatText(IDS_DATABASE_KEPT, {aside});
}

// ==== a database copied over without an image of it =============================================

// Another file's bytes were copied over a database too large for the station to keep an image of:
// what it held cannot be saved, and waiting helps nothing. The station lets go of it (its log
// holds another file's pages now) and goes on with the file in place when it is a sound database
// of the stations, or sets the file (`foreign`) aside and puts the empty database there; the
// patients admitted to the beds are added, so that their recordings' rows go on. Tells what was
// lost and what was done.
CString OverwrittenWithoutImage(KTAdo& database, const CString& path, const std::vector<TBLPatientRow>& admitted,
                                const ForeignKind* foreign)
{
    CString text = FormatText(IDS_DATABASE_OVERWRITTEN_LOST, {path, FormatString("%lld", kImageLimitMb)});
    CString done;
    if (foreign != nullptr) {
        const CString asideName = MarkedName(path, foreign->mark);
        const CString aside = FolderOf(path) + asideName;
        if (const int renamed = KTGF::RenameFile(path, asideName); renamed != 0) {
            RunLog.Log(kLogOverwrittenLost, kImageLimitMb, static_cast<LPCTSTR>(path),
                       static_cast<LPCTSTR>(FormatString("the file in its place (%s) could not be set aside (%d)",
                                                         foreign->logWhat, renamed)));
            return text + "\n\n" + FormatText(IDS_DATABASE_NOT_PUT_BACK, {path.Left(path.ReverseFind('/'))});
        }
        LetGoOfTheOldFile(database, path);
        KTGF::CopyFileA(KTGF::MakePath(ProgramFolder(), kDatabaseFileName), path, FALSE, FALSE, nullptr);
        done = "the file in its place (" + CString(foreign->logWhat) + ") was set aside as " + aside +
               " and the empty database put there";
        text += "\n\n" + FormatText(IDS_DATABASE_EMPTY_PUT_IN_PLACE, {LoadText(foreign->what), aside});
    } else {
        LetGoOfTheOldFile(database, path);
        done = "the new file is used now";
        text += "\n\n" + LoadText(IDS_DATABASE_NEW_FILE_USED);
    }
    Reconnect(database, path);
    RunLog.Log(kLogOverwrittenLost, kImageLimitMb, static_cast<LPCTSTR>(path), static_cast<LPCTSTR>(done));
    s_placeTold.Empty();
    if (!database.IsConnected())
        return text;
    if (const CString added = AddMissingPatients(database, admitted); !added.IsEmpty()) {
        RunLog.Log(kLogPatientsAdded, static_cast<LPCTSTR>(path), static_cast<LPCTSTR>(added));
        text += " " + LoadText(IDS_DATABASE_PATIENTS_ADDED);
    }
    return text;
}

// ==== taking a database put in its place =========================================================

// The rows of the admitted patients as the database written out to `copy` holds them (the bed's
// own copy where it holds none).
std::vector<TBLPatientRow> PatientsOf(const CString& copy, const std::vector<TBLPatientRow>& admitted)
{
    KTAdo database;
    const bool connected = database.ConnectAsItLies(copy, kDatabasePassword) == 1;
    std::vector<TBLPatientRow> rows;
    for (const TBLPatientRow& patient : admitted) {
        TBLPatient stored(&database);
        stored.SetShowErrors(0);
        stored.P_ID = patient.P_ID;
        rows.push_back(connected && stored.Get() == 1 ? static_cast<const TBLPatientRow&>(stored) : patient);
    }
    return rows;
}

// Adds the rows the database lacks; the ids added, for the run log.
CString AddMissingPatients(KTAdo& database, const std::vector<TBLPatientRow>& patients)
{
    CString added;
    for (const TBLPatientRow& patient : patients) {
        TBLPatient row(&database);
        row.SetShowErrors(0);
        row.P_ID = patient.P_ID;
        if (row.Get() == 1)
            continue;
        static_cast<TBLPatientRow&>(row) = patient;
        if (row.Add() == 1)
            added += (added.IsEmpty() ? "" : ", ") + patient.P_ID;
    }
    return added;
}

// A sound database of the station stands at `path`: it is taken once what the open database holds
// is written out beside it. Tells what happened; a try `again` that fails once more tells nothing.
CString TakeFileInPlace(KTAdo& database, const CString& path, const DatabasePlaceCheck& check,
                        const std::vector<TBLPatientRow>& admitted, bool again)
{
    if (!again)
        RunLog.Log(kLogReplaced, static_cast<LPCTSTR>(path),
                   check.place == DatabasePlace::Overwritten ? "overwritten in place"
                   : check.nowAt.IsEmpty()                   ? "deleted"
                                                             : static_cast<LPCTSTR>(check.nowAt));
    if (check.place == DatabasePlace::Overwritten && !database.HoldsFileImage())
        return OverwrittenWithoutImage(database, path, admitted, nullptr);
    // Everything the station's database holds is written out first: the file the station has
    // open is lost once it lets go of it (it has no name left, or another file's bytes).
    const CString copy = FolderOf(path) + MarkedName(path, kWrittenOutMark);
    if (const CString why = WriteOut(database, copy); !why.IsEmpty()) {
        if (again)
            return CString();
        RunLog.Log(kLogNotWrittenOut, static_cast<LPCTSTR>(path), static_cast<LPCTSTR>(why));
        return FormatText(IDS_DATABASE_NOT_WRITTEN_OUT, {path});
    }
    RunLog.Log(kLogWrittenOut, static_cast<LPCTSTR>(path), static_cast<LPCTSTR>(copy));
    const std::vector<TBLPatientRow> patients = PatientsOf(copy, admitted);
    // A file moved elsewhere gets what the log holds too. The new file steps aside while what is
    // left of the old one beside the path is cleared.
    database.EmptyLogIntoFile();
    const CString name = path.Mid(path.ReverseFind('/') + 1);
    if (KTGF::RenameFile(path, name + kIncomingSuffix) == 0) {
        LetGoOfTheOldFile(database, path);
        KTGF::RenameFile(path + kIncomingSuffix, name);
    } else {
        database.Disconnect();
    }
    Reconnect(database, path);
    CString text = FormatText(IDS_DATABASE_REPLACED, {path});
    const CString writtenOut = "\n\n" + FormatText(IDS_DATABASE_WRITTEN_OUT, {copy});
    if (!database.IsConnected())
        return text + writtenOut;
    RunLog.Log(kLogTaken, static_cast<LPCTSTR>(path));
    // The next file put in its place is another event.
    s_placeTold.Empty();
    // The rows of the running recordings go there from now on: each needs its patient.
    const CString added = AddMissingPatients(database, patients);
    if (!added.IsEmpty()) {
        RunLog.Log(kLogPatientsAdded, static_cast<LPCTSTR>(path), static_cast<LPCTSTR>(added));
        text += " " + LoadText(IDS_DATABASE_PATIENTS_ADDED);
    }
    return text + writtenOut;
}

// A connection the engine opened for reading only (the data folder was read-only when the station
// started, as after disk errors) never writes, whatever the file allows later: once the file,
// its log, its shared-memory file and their folder can be written, it is opened again.
void ReopenWhenWritable(KTAdo& database)
{
    if (!database.IsConnected() || !database.IsOpenedReadOnly())
        return;
    const CString path = database.GetDataSource();
    for (const char* suffix : {"", "-wal", "-shm"})
        if (const CString file = path + suffix;
            (suffix[0] == 0 || KTGF::IsFile(file)) && platform::WhyNotWritable(file) != platform::WriteRefusal::None)
            return;
    // No other connection of the station may have the file open meanwhile.
    StopScheduledCheck();
    database.Disconnect();
    Reconnect(database, path);
    if (database.IsConnected() && !database.IsOpenedReadOnly())
        RunLog.Log(kLogOpenedForWriting, static_cast<LPCTSTR>(path));
}

// ==== the files beside the database, and its rights =============================================

CString Joined(const CString& first, const CString& second)
{
    return first.IsEmpty() ? second : second.IsEmpty() ? first : first + "\n\n" + second;
}

// The log or shared-memory file beside the open database was deleted or replaced: what the log
// holds goes into the database file through the file the connection still has open, and the
// database is opened again, with a log and shared-memory file at their paths. Tells what
// happened; a try that fails again tells nothing.
CString KeepCompanions(KTAdo& database)
{
    const DatabaseCompanions companions = database.CheckCompanions();
    if (!companions.Removed()) {
        s_companionsTold.Empty();
        return CString();
    }
    const CString path = database.GetDataSource();
    const CString event = FormatString("%d|%d|%s", int(companions.logRemoved), int(companions.sharedMemoryRemoved),
                                       path.GetString());
    const bool again = event == s_companionsTold;
    s_companionsTold = event;
    const CString which = companions.logRemoved && companions.sharedMemoryRemoved ? "write-ahead log and shared-memory file"
                          : companions.logRemoved                                 ? "write-ahead log"
                                                                                  : "shared-memory file";
    const CString file = path + (companions.logRemoved ? "-wal" : "-shm");
    // No other connection of the station may have the file open meanwhile.
    StopScheduledCheck();
    if (!database.EmptyLogIntoFile()) {
        if (again)
            return CString();
        RunLog.Log(kLogCompanionRemoved, static_cast<LPCTSTR>(which), static_cast<LPCTSTR>(path),
                   static_cast<LPCTSTR>("what its log holds could not be put into the database file yet (" +
                                        appcommon::OneLine(database.GetLastErrorString()) +
                                        "); the station tries again every few seconds"));
        return FormatText(IDS_DATABASE_COMPANION_REMOVED, {file}) + "\n\n" +
               LoadText(IDS_DATABASE_COMPANION_NOT_KEPT_YET);
    }
    database.Disconnect();
    Reconnect(database, path);
    RunLog.Log(kLogCompanionRemoved, static_cast<LPCTSTR>(which), static_cast<LPCTSTR>(path),
               "what its log held was put into the database file, and the database opened again");
    s_companionsTold.Empty();
    return FormatText(IDS_DATABASE_COMPANION_REMOVED, {file}) + "\n\n" +
           FormatText(IDS_DATABASE_COMPANION_KEPT, {path});
}

// The first file of the database (the file, its log, its shared-memory file, their folder) whose
// rights no longer let the station's user read and write it, with what it may not do; empty
// when there is none (a disk that turned read-only is the recordings' and rows' to tell).
std::pair<CString, const char*> RightsTaken(const CString& path)
{
    const auto refused = [](const CString& file, int mode) {
        return access(file, mode) != 0 && (errno == EACCES || errno == EPERM);
    };
    for (const char* suffix : {"", "-wal", "-shm"}) {
        const CString file = path + suffix;
        if (suffix[0] != 0 && !KTGF::IsFile(file))
            continue;
        if (refused(file, R_OK))
            return {file, "read or write"};
        if (refused(file, W_OK))
            return {file, "write"};
    }
    const CString folder = path.Left(path.ReverseFind('/'));
    if (refused(folder, W_OK | X_OK))
        return {folder, "make files in"};
    return {CString(), nullptr};
}

// The rights of the database, its files or its folder were taken away under the running station:
// the station goes on with the files it has open and puts what its log holds into the database
// file, but no other opening can use the database. Told once while it lasts.
CString KeepRights(KTAdo& database)
{
    if (!database.IsConnected())
        return CString();
    const CString path = database.GetDataSource();
    // The engine makes the log and the shared-memory file with the database's rights: made while
    // the database was read-only, they stay so once the database is given its rights back. They
    // are the station's own working files, and follow the database again.
    appcommon::GiveWorkingFilesTheDatabasesRights(path);
    const auto [file, what] = RightsTaken(path);
    if (file.IsEmpty()) {
        if (!s_rightsTold.IsEmpty())
            RunLog.Log(kLogRightsBack, static_cast<LPCTSTR>(path));
        s_rightsTold.Empty();
        return CString();
    }
    const CString event = file + "|" + what;
    if (event == s_rightsTold)
        return CString();
    s_rightsTold = event;
    StopScheduledCheck();
    const bool inFile = database.EmptyLogIntoFile() == 1;
    RunLog.Log(kLogRightsTaken, what, static_cast<LPCTSTR>(file),
               inFile ? "what the log held was put into the database file" : "what the log holds stays in it");
    if (KTGF::IsDir(file))
        return FormatText(IDS_DATABASE_FOLDER_RIGHTS_TAKEN, {file});
    return FormatText(IDS_DATABASE_RIGHTS_TAKEN, {file}) + "\n\n" +
           LoadText(inFile ? IDS_DATABASE_RIGHTS_KEPT_IN_FILE : IDS_DATABASE_RIGHTS_KEPT_IN_LOG);
}

} // namespace

void StartDatabaseWatch(KTAdo& database, AdmittedPatients admitted)
{
    WARD_CHECK_UI_THREAD();
    StopDatabaseWatch();
    s_watch.database = &database;
    s_watch.admitted = std::move(admitted);
    s_watch.timer = ::SetCoalescableTimer(nullptr, 0, kPlaceWatchMs, OnWatchTimer, kPlaceWatchLateMs);
    if (database.IsConnected())
        StartScheduledCheck();
}

void StopDatabaseWatch()
{
    WARD_CHECK_UI_THREAD();
    if (s_watch.timer != 0)
        ::KillTimer(nullptr, s_watch.timer);
    s_watch.timer = 0;
    StopScheduledCheck();
    s_watch.database = nullptr;
    s_watch.admitted = nullptr;
    s_watch.lastCheckStart = 0;
    s_watch.notFinished.Empty();
}

CString TooLargeToKeepToTell(KTAdo& database)
{
    WARD_CHECK_UI_THREAD();
    if (s_tooLargeTold || !database.IsConnected() || database.HoldsFileImage())
        return CString();
    const CString path = database.GetDataSource();
    struct stat info {};
    if (stat(path, &info) != 0 || info.st_size <= AdoConnection::kFileImageLimit)
        return CString();
    s_tooLargeTold = true;
    const long long megabytes = (info.st_size + (1LL << 20) - 1) >> 20;
    RunLog.Log(kLogTooLargeToKeep, kImageLimitMb, static_cast<LPCTSTR>(path), megabytes);
    return FormatText(IDS_DATABASE_TOO_LARGE_TO_KEEP,
                      {path, FormatString("%lld", megabytes), FormatString("%lld", kImageLimitMb)});
}

CString DamageToTell(KTAdo& database, const CString& error)
{
    WARD_CHECK_UI_THREAD();
    if (s_damageTold || !database.IsConnected())
        return CString();
    const CString path = database.GetDataSource();
    switch (database.GetLastFault()) {
    case DatabaseFault::Damaged:
        return TellDamage(path, error);
    case DatabaseFault::Unreadable: {
        // The open database's file no longer reads as a database (its first page overwritten):
        // the check tells whether it is damaged or kept out for another reason.
        if (error == s_checkedFailure)
            return CString();
        const DatabaseCheck check = database.QuickCheck(kQuickCheckMs);
        if (check.soundness == DatabaseSoundness::Damaged)
            return TellDamage(path, check.text);
        s_checkedFailure = error;
        return CString();
    }
    default:
        return CString();
    }
}

bool DatabaseDamageTold()
{
    return s_damageTold;
}

void ReadFromTheFile(KTAdo& database)
{
    // A connection in write-ahead-log mode keeps the pages it read for as long as no other
    // program writes: damage done to the file under the station would stay unseen until the
    // next start, while the rows went on into a damaged database.
    if (database.IsConnected())
        database.ExecuteSQL("PRAGMA shrink_memory");
}

CString KeepDatabaseInPlace(KTAdo& database, const std::vector<TBLPatientRow>& admitted)
{
    WARD_CHECK_UI_THREAD();
    ReopenWhenWritable(database);
    const DatabasePlaceCheck check = database.CheckFilePlace();
    if (check.place == DatabasePlace::InPlace)
        return Joined(KeepCompanions(database), KeepRights(database));
    const CString path = database.GetDataSource();
    // What could not be done when it was told (a folder that takes no copy) is tried again at
    // every look until it is done, and then told; a try that fails again tells nothing.
    const CString event = FormatString("%d|%s|%s", int(check.place), path.GetString(), check.nowAt.GetString());
    const bool again = event == s_placeTold;
    s_placeTold = event;
    // No other connection of the station may have the file open while its files change.
    StopScheduledCheck();

    if (check.place == DatabasePlace::Replaced || check.place == DatabasePlace::Overwritten) {
        // The file at the path is looked at once for each time it came (it is checked whole).
        const FileInPlace found = LookAtFileInPlaceOnce(path);
        if (found.foreign != nullptr)
            return RefuseFileInPlace(database, path, found, again, check, admitted);
        return TakeFileInPlace(database, path, check, admitted, again);
    }
    CString text;
    if (check.place == DatabasePlace::Moved) {
        if (!again)
            RunLog.Log(kLogMoved, static_cast<LPCTSTR>(path), static_cast<LPCTSTR>(check.nowAt));
        text = FormatText(IDS_DATABASE_MOVED, {path, check.nowAt});
    } else {
        if (!again)
            RunLog.Log(kLogDeleted, static_cast<LPCTSTR>(path));
        text = FormatText(IDS_DATABASE_DELETED, {path});
    }
    const BOOL putBack = PutCopyBack(database, path, again);
    if (putBack)
        s_placeTold.Empty();
    else if (again)
        return CString();
    return text + "\n\n" +
           (putBack ? LoadText(IDS_DATABASE_PUT_BACK)
                    : FormatText(IDS_DATABASE_NOT_PUT_BACK, {path.Left(path.ReverseFind('/'))}));
}

void LetGoOfDatabase(KTAdo& database)
{
    WARD_CHECK_UI_THREAD();
    StopDatabaseWatch();
    if (!database.IsConnected())
        return;
    // What could not be done when it was told is tried once more: what the station holds is lost
    // once it ends.
    s_placeTold.Empty();
    KeepDatabaseInPlace(database, {});
}

void ResetDatabaseWatch()
{
    StopDatabaseWatch();
    s_damageTold = false;
    s_placeTold.Empty();
    s_checkedFailure.Empty();
    s_lookedAt.reset();
    s_companionsTold.Empty();
    s_rightsTold.Empty();
    s_tooLargeTold = false;
}

} // namespace tarvic
