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
#include "platform/core/File.h"

#include <cstring>

namespace tarvic {

namespace {

constexpr char kLogDamaged[] = "[ DATABASE ] The database is damaged - %s: %s";
constexpr char kLogNotChecked[] = "[ DATABASE ] The database's quick check did not finish - %s: %s";
constexpr char kLogMoved[] = "[ DATABASE ] The database was moved while the station ran - %s: now %s";
constexpr char kLogDeleted[] = "[ DATABASE ] The database was deleted while the station ran - %s";
constexpr char kLogPutBack[] = "[ DATABASE ] A copy of the open database was put back - %s";
constexpr char kLogNotPutBack[] = "[ DATABASE ] The open database could not be put back - %s: %s";
constexpr char kLogReplaced[] =
    "[ DATABASE ] The database was replaced while the station ran - %s: the new file is used now (the one before: %s)";
constexpr char kLogPatientsAdded[] = "[ DATABASE ] The admitted patients were added to the new database - %s: %s";
constexpr char kLogRefused[] =
    "[ DATABASE ] The database was replaced while the station ran by %s - %s (%s): the open database is kept, %s";

// The name under which the copy is made beside the database before it takes the database's name.
constexpr char kCopySuffix[] = ".restored";
// The name a database put in the place of the open one has while the old one's files are cleared.
constexpr char kIncomingSuffix[] = ".incoming";
// How every SQLite database file begins.
constexpr char kDatabaseHeader[] = "SQLite format 3";

// What a file put in the database's place is, when it is not a database the station can take:
// the mark of the name it is set aside under, what the user is told it is, and the run log's
// words for it.
struct ForeignKind
{
    const char* mark;
    UINT what;
    const char* logWhat;
};
constexpr ForeignKind kEmptyFile{"empty-file", IDS_FOREIGN_EMPTY_FILE, "an empty file"};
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

// Both are touched on the user-interface thread only.
bool s_damageTold = false;
// What was told about the place last, so that the same event is told once.
CString s_placeTold;
// The failure whose file the quick check found readable, so that the same failure is not
// checked again at every write.
CString s_checkedFailure;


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

// ==== a file in the database's place =============================================================

bool BeginsAsADatabase(const CString& path)
{
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary))
        return false;
    char header[sizeof kDatabaseHeader] = {};
    return file.Read(header, sizeof header) == sizeof header && std::memcmp(header, kDatabaseHeader, sizeof header) == 0;
}

// Looks at the file at `path` as it lies: the log and the shared-memory file beside it are still
// the open database's, and the engine would take them for the new file's own.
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
            found.foreign = BeginsAsADatabase(path) ? &kOtherDatabase : &kNotADatabase;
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

// ==== putting a copy back ========================================================================

// A whole copy of the open database beside `path`, what its log holds included: empty, or why
// there is none.
CString CopyBeside(KTAdo& database, const CString& path)
{
    // Whatever the log holds goes into the file first, so the copy needs nothing beside it.
    database.ExecuteSQL("PRAGMA wal_checkpoint(TRUNCATE)");
    if (!database.CopyDatabaseTo(path + kCopySuffix))
        return appcommon::OneLine(database.GetLastErrorString());
    return CString();
}

// Closes the connection to the open file, which no longer has the name `path`, and clears what
// the engine leaves of it beside the path (nothing else may stand at the path now): the engine
// keeps the log and the shared-memory file of a file that lost its name. A log emptied into the
// file before holds nothing and goes with its index; one that still holds anything would be
// applied to the next file at the path, and is set aside.
void LetGoOfTheOldFile(KTAdo& database, const CString& path)
{
    database.Disconnect();
    const CString log = path + "-wal";
    if (KTGF::IsFile(log) && KTGF::GetFileSize(log, FALSE) == 0) {
        KTGF::DeleteFileA(log, FALSE);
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
// the copy now.
BOOL PutCopyBack(KTAdo& database, const CString& path)
{
    CString why = CopyBeside(database, path);
    if (why.IsEmpty())
        why = CopyTakesThePlace(database, path);
    if (!why.IsEmpty()) {
        RunLog.Log(kLogNotPutBack, static_cast<LPCTSTR>(path), static_cast<LPCTSTR>(why));
        return FALSE;
    }
    RunLog.Log(kLogPutBack, static_cast<LPCTSTR>(path));
    return TRUE;
}

// A file that is no database the station can take stands at `path`: it is set aside under a
// name that says what it is and a copy of the open database takes its place. Tells what happened.
CString RefuseFileInPlace(KTAdo& database, const CString& path, const FileInPlace& found)
{
    const CString stamp = COleDateTime::GetCurrentTime().Format("%Y%m%d-%H%M%S");
    const CString asideName =
        path.Mid(path.ReverseFind('/') + 1) + "." + found.foreign->mark + "-" + stamp;
    const CString aside = path.Left(path.ReverseFind('/') + 1) + asideName;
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
    const CString done = why.IsEmpty() ? "it was set aside as " + aside + " and a copy of the open database put back"
                         : setAside ? "it was set aside as " + aside + " but the open database not put back: " + why
                                    : "the open database not put back: " + why;
    RunLog.Log(kLogRefused, found.foreign->logWhat, static_cast<LPCTSTR>(path), static_cast<LPCTSTR>(found.words),
               static_cast<LPCTSTR>(done));
    const CString replaced = FormatText(IDS_DATABASE_REPLACED_BY, {path, LoadText(found.foreign->what)});
    if (!why.IsEmpty())
        return replaced + "\n\n" + FormatText(IDS_DATABASE_NOT_PUT_BACK, {path});
    s_placeTold.Empty();
    return replaced + "\n\n" + FormatText(IDS_DATABASE_KEPT, {aside});
}

// ==== taking a database put in its place =========================================================

// The rows of the admitted patients as the open database holds them (the bed's own copy where it
// holds none).
std::vector<TBLPatientRow> PatientsOf(KTAdo& database, const std::vector<TBLPatientRow>& admitted)
{
    std::vector<TBLPatientRow> rows;
    for (const TBLPatientRow& patient : admitted) {
        TBLPatient stored(&database);
        stored.SetShowErrors(0);
        stored.P_ID = patient.P_ID;
        rows.push_back(stored.Get() == 1 ? static_cast<const TBLPatientRow&>(stored) : patient);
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

CString TakeFileInPlace(KTAdo& database, const CString& path, const DatabasePlaceCheck& check,
                        const std::vector<TBLPatientRow>& admitted)
{
    RunLog.Log(kLogReplaced, static_cast<LPCTSTR>(path),
               check.nowAt.IsEmpty() ? "deleted" : static_cast<LPCTSTR>(check.nowAt));
    const std::vector<TBLPatientRow> patients = PatientsOf(database, admitted);
    // The log beside the path is still the old file's: emptied into that file, it gives the new
    // one nothing of the old; the new file steps aside while what is left of the old one is
    // cleared, should another program have kept the log from being emptied.
    database.ExecuteSQL("PRAGMA wal_checkpoint(TRUNCATE)");
    const CString name = path.Mid(path.ReverseFind('/') + 1);
    if (KTGF::RenameFile(path, name + kIncomingSuffix) == 0) {
        LetGoOfTheOldFile(database, path);
        KTGF::RenameFile(path + kIncomingSuffix, name);
    } else {
        database.Disconnect();
    }
    Reconnect(database, path);
    CString text = FormatText(IDS_DATABASE_REPLACED, {path});
    if (!database.IsConnected())
        return text;
    // The next file put in its place is another event.
    s_placeTold.Empty();
    // The rows of the running recordings go there from now on: each needs its patient.
    const CString added = AddMissingPatients(database, patients);
    if (added.IsEmpty())
        return text;
    RunLog.Log(kLogPatientsAdded, static_cast<LPCTSTR>(path), static_cast<LPCTSTR>(added));
    return text + " " + LoadText(IDS_DATABASE_PATIENTS_ADDED);
}

} // namespace

CString CheckDatabaseSoundness(KTAdo& database)
{
    WARD_CHECK_UI_THREAD();
    if (!database.IsConnected())
        return CString();
    const CString path = database.GetDataSource();
    const DatabaseCheck check = database.QuickCheck(kQuickCheckMs);
    switch (check.soundness) {
    case DatabaseSoundness::Sound:
        return CString();
    case DatabaseSoundness::NotFinished:
        RunLog.Log(kLogNotChecked, static_cast<LPCTSTR>(path), static_cast<LPCTSTR>(check.text));
        return CString();
    case DatabaseSoundness::Damaged:
        return TellDamage(path, check.text);
    }
    return CString();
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
    const DatabasePlaceCheck check = database.CheckFilePlace();
    if (check.place == DatabasePlace::InPlace)
        return CString();
    const CString path = database.GetDataSource();
    // A file the station could not put back stays as it is: told once.
    const CString event = FormatString("%d|%s|%s", int(check.place), path.GetString(), check.nowAt.GetString());
    if (event == s_placeTold)
        return CString();
    s_placeTold = event;

    if (check.place == DatabasePlace::Replaced) {
        const FileInPlace found = LookAtFileInPlace(path);
        if (found.foreign != nullptr)
            return RefuseFileInPlace(database, path, found);
        return TakeFileInPlace(database, path, check, admitted);
    }
    CString text;
    if (check.place == DatabasePlace::Moved) {
        RunLog.Log(kLogMoved, static_cast<LPCTSTR>(path), static_cast<LPCTSTR>(check.nowAt));
        text = FormatText(IDS_DATABASE_MOVED, {path, check.nowAt});
    } else {
        RunLog.Log(kLogDeleted, static_cast<LPCTSTR>(path));
        text = FormatText(IDS_DATABASE_DELETED, {path});
    }
    const BOOL putBack = PutCopyBack(database, path);
    if (putBack)
        s_placeTold.Empty();
    return text + "\n\n" + (putBack ? LoadText(IDS_DATABASE_PUT_BACK) : FormatText(IDS_DATABASE_NOT_PUT_BACK, {path}));
}

void ResetDatabaseWatch()
{
    s_damageTold = false;
    s_placeTold.Empty();
    s_checkedFailure.Empty();
}

} // namespace tarvic
