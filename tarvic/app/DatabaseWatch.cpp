// The station's watch over its database file: soundness and place.
#include "tarvic/app/DatabaseWatch.h"

#include "tarvic/app/StartUpSteps.h"
#include "tarvic/app/StationGlobals.h"
#include "tarvic/app/StationMessages.h"
#include "tarvic/res/TarvicResourceIds.h"

#include "appcommon/StationDatabase.h"
#include "ktutil/KTGF.h"
#include "nyraclient/startup/NyraRunLog.h"

#include "platform/core/Check.h"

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

// The name under which the copy is made beside the database before it takes the database's name.
constexpr char kCopySuffix[] = ".restored";

// Both are touched on the user-interface thread only.
bool s_damageTold = false;
// What was told about the place last, so that the same event is told once.
CString s_placeTold;


// Connects `database` to `path` again; the cause goes to the run log when it cannot.
void Reconnect(KTAdo& database, const CString& path)
{
    const appcommon::DatabaseOpening opening = appcommon::OpenStationDatabase(database, path, kDatabasePassword);
    if (!opening.logText.IsEmpty())
        RunLog.Log("[ DATABASE ] %s", static_cast<LPCTSTR>(opening.logText));
}

// A copy of the open database (moved or deleted) is made, the connection to the old file is
// closed, what it leaves at the path is set aside, and the copy takes the path: TRUE when the
// station works on the copy now.
BOOL PutCopyBack(KTAdo& database, const CString& path)
{
    const CString copy = path + kCopySuffix;
    // Whatever the log holds goes into the file first, so the copy needs nothing beside it.
    database.ExecuteSQL("PRAGMA wal_checkpoint(TRUNCATE)");
    if (!database.CopyDatabaseTo(copy)) {
        RunLog.Log(kLogNotPutBack, static_cast<LPCTSTR>(path),
                   static_cast<LPCTSTR>(appcommon::OneLine(database.GetLastErrorString())));
        return FALSE;
    }
    database.Disconnect();
    // The log of the file before, should the engine have left it, would be applied to the copy.
    SetAsideLogsWithoutDatabase(path);
    const int renamed = KTGF::RenameFile(copy, path.Mid(path.ReverseFind('/') + 1));
    if (renamed != 0) {
        RunLog.Log(kLogNotPutBack, static_cast<LPCTSTR>(path),
                   static_cast<LPCTSTR>(FormatString("the copy %s could not take its name (%d)", copy.GetString(),
                                                     renamed)));
        KTGF::DeleteFileA(copy, FALSE);
        Reconnect(database, path);
        return FALSE;
    }
    RunLog.Log(kLogPutBack, static_cast<LPCTSTR>(path));
    Reconnect(database, path);
    return database.IsConnected() ? TRUE : FALSE;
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
        RunLog.Log(kLogDamaged, static_cast<LPCTSTR>(path), static_cast<LPCTSTR>(appcommon::OneLine(check.text)));
        return DamageToTell(DatabaseFault::Damaged, path);
    }
    return CString();
}

CString DamageToTell(DatabaseFault fault, const CString& path)
{
    WARD_CHECK_UI_THREAD();
    if (fault != DatabaseFault::Damaged || s_damageTold)
        return CString();
    s_damageTold = true;
    return FormatText(IDS_DATABASE_DAMAGED_RUNNING, {path});
}

CString KeepDatabaseInPlace(KTAdo& database)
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
        RunLog.Log(kLogReplaced, static_cast<LPCTSTR>(path),
                   check.nowAt.IsEmpty() ? "deleted" : static_cast<LPCTSTR>(check.nowAt));
        // The log beside the path is still the old file's: emptied into that file, it gives the
        // new one nothing of the old.
        database.ExecuteSQL("PRAGMA wal_checkpoint(TRUNCATE)");
        database.Disconnect();
        Reconnect(database, path);
        return FormatText(IDS_DATABASE_REPLACED, {path});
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
}

} // namespace tarvic
