// Telling a change the database did not take.
#include "tarlux/common/DatabaseRefusal.h"

#include "tarlux/app/ReviewDatabase.h"
#include "tarlux/res/TarluxResources.h"

#include "appcommon/StationDatabase.h"
#include "ktutil/KTGF.h"
#include "ktutilex/KTAdo.h"

#include "platform/msg/WindowApi.h"

namespace tarlux {
namespace {

// Why, in words where the fault has them; the connection's own text otherwise.
CString Cause(DatabaseFault fault, const CString& error)
{
    switch (fault) {
    case DatabaseFault::Missing:
    case DatabaseFault::InUse:
    case DatabaseFault::Unreadable:
    case DatabaseFault::ReadOnly:
        return appcommon::DatabaseProblemText(fault, ReviewDatabasePath());
    default:
        return error;
    }
}

void Tell(HWND owner, UINT what, DatabaseFault fault, const CString& error)
{
    const CString cause = Cause(fault, error);
    CString text = KTGF::GetString(what);
    if (!cause.IsEmpty())
        text += "\n\n" + cause;
    // A lock passes: a warning; anything else needs someone to act.
    ::MessageBox(owner, text, kProgramName,
                 MB_OK | (fault == DatabaseFault::InUse ? MB_ICONWARNING : MB_ICONSTOP));
}

} // namespace

void TellSaveRefused(HWND owner, const KTAdo& db)
{
    // Another program's lock in the words the central station's dialogs use.
    const CString inUse = appcommon::SaveRefusedText(db.GetLastFault());
    if (!inUse.IsEmpty())
        ::MessageBox(owner, inUse, kProgramName, MB_OK | MB_ICONWARNING);
    else
        Tell(owner, IDS_NOTHING_SAVED, db.GetLastFault(), db.GetLastErrorString());
}

void TellDeleteRefused(HWND owner, DatabaseFault fault, const CString& error)
{
    Tell(owner, IDS_STUDIES_NOT_DELETED, fault, error);
}

} // namespace tarlux
