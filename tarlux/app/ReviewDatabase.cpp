// Connecting the review station to the stations' database.
#include "tarlux/app/ReviewDatabase.h"

#include "tarlux/app/ReviewGlobals.h"
#include "tarlux/res/TarluxResources.h"

#include "ktutil/KTGF.h"
#include "ktutilex/KTAdo.h"
#include "nrdata/config/NyraConfig.h"

#include "platform/msg/WindowApi.h"

namespace tarlux {

CString ReviewDatabasePath()
{
    return KTGF::MakePath(ReviewConfig().DataPath, kDatabaseFileName);
}

appcommon::DatabaseOpening OpenReviewDatabase()
{
    const CString database = ReviewDatabasePath();
    const CString emptyTemplate = KTGF::MakePath(ReviewStartupSettings().programFolder, kDatabaseFileName);
    // The copy makes a missing data folder on its way. Its result is not needed: a failed copy
    // shows as a failed connection below.
    if (!ReviewDatabase().IsConnected() && !KTGF::IsFile(database))
        KTGF::CopyFileA(emptyTemplate, database, TRUE, TRUE, nullptr);
    const appcommon::DatabaseOpening opening =
        appcommon::OpenStationDatabase(ReviewDatabase(), database, kDatabasePassword);
    if (!opening.setAsideText.IsEmpty())
        ::MessageBox(nullptr, opening.setAsideText, kProgramName, MB_OK | MB_ICONWARNING);
    return opening;
}

int ConnectReviewDatabase()
{
    const appcommon::DatabaseOpening opening = OpenReviewDatabase();
    if (!opening.text.IsEmpty())
        ::MessageBox(nullptr, opening.text, kProgramName, MB_OK | MB_ICONERROR);
    return opening.connected ? 1 : 0;
}

} // namespace tarlux
