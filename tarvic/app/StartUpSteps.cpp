// Language, data folder and database at start-up.
#include "tarvic/app/StartUpSteps.h"

#include "tarvic/app/CTarvicIIApp.h"
#include "tarvic/app/DatabaseWatch.h"
#include "tarvic/app/StationGlobals.h"
#include "tarvic/app/StationMessages.h"
#include "tarvic/res/TarvicResourceIds.h"
#include "tarvic/view/CTarvicIIView.h"

#include "appcommon/StationDatabase.h"
#include "ktutil/KTGF.h"
#include "nyraclient/startup/NyraRunLog.h"
#include "nrdata/record/RecordFilePath.h"
#include "nrdata/startup/NRDataLanguage.h"

#include "platform/core/FileSystem.h"
#include "platform/core/ResourceModule.h"

namespace tarvic {

namespace {

// The classic fallback data folder; on this system it lies in the home folder.
constexpr char kFallbackDataFolder[] = "C:\\Data";

constexpr char kLogDatabase[] = "[ DATABASE ] %s";
constexpr char kLogDatabaseOpened[] = "[ DATABASE ] Database opened - %s";
constexpr char kLogSetAside[] = "[ DATABASE ] A log without its database was set aside - %s: now %s";
constexpr char kLogNotSetAside[] = "[ DATABASE ] A log without its database could not be set aside - %s";
constexpr char kLogMadeAnew[] = "[ DATABASE ] No database in the data folder; the empty one was copied in - %s";
constexpr char kLogRecordsWithoutDatabase[] =
    "[ DATABASE ] The Records folder holds recordings of a database that is gone - %s";
constexpr char kLogEmptySetAside[] = "[ DATABASE ] The database file was empty and was set aside - %s: now %s";
constexpr char kLogEmptyNotSetAside[] = "[ DATABASE ] The database file is empty and could not be set aside - %s";

CString Stamp()
{
    return COleDateTime::GetCurrentTime().Format("%Y%m%d-%H%M%S");
}

// Sets the empty file at `target` aside: its new path, or empty when it could not be renamed.
CString SetEmptyFileAside(const CString& target)
{
    const CString name = target.Mid(target.ReverseFind('/') + 1) + "." + kEmptyFileMark + "-" + Stamp();
    const CString aside = target.Left(target.ReverseFind('/') + 1) + name;
    if (KTGF::RenameFile(target, name) != 0) {
        RunLog.Log(kLogEmptyNotSetAside, static_cast<LPCTSTR>(target));
        return CString();
    }
    RunLog.Log(kLogEmptySetAside, static_cast<LPCTSTR>(target), static_cast<LPCTSTR>(aside));
    return aside;
}

} // namespace

HINSTANCE LoadLanguageResources(NyraConfig& config, LPCTSTR folder)
{
    HINSTANCE module = nullptr;
    if (const char* library = nrdata::LanguageLibraryName(config.Language))
        module = platform::LoadLanguageModule(library, folder != nullptr ? folder : "");
    if (module == nullptr) {
        config.Language = nrdata::LANGUAGE_ENGLISH;
        return nullptr;
    }
    AfxSetResourceHandle(module);
    return module;
}

CString PrepareDataFolder(NyraConfig& config, LPCTSTR iniPath)
{
    if (!KTGF::IsDir(config.DataPath))
        KTGF::CreateDir(config.DataPath);
    if (!KTGF::IsDir(config.DataPath)) {
        const CString fallback = platform::NativePath(kFallbackDataFolder);
        KTGF::CreateDir(fallback);
        config.DataPath = fallback;
        config.Save(iniPath);
    }
    return config.DataPath;
}

std::vector<CString> SetAsideLogsWithoutDatabase(const CString& databasePath)
{
    std::vector<CString> setAside;
    if (KTGF::IsFile(databasePath))
        return setAside;
    const CString stamp = Stamp();
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        const CString file = databasePath + suffix;
        if (!KTGF::IsFile(file))
            continue;
        const CString name = file.Mid(file.ReverseFind('/') + 1) + ".without-database-" + stamp;
        const CString aside = file.Left(file.ReverseFind('/') + 1) + name;
        if (KTGF::RenameFile(file, name) == 0) {
            RunLog.Log(kLogSetAside, static_cast<LPCTSTR>(file), static_cast<LPCTSTR>(aside));
            setAside.push_back(aside);
        } else {
            RunLog.Log(kLogNotSetAside, static_cast<LPCTSTR>(file));
        }
    }
    return setAside;
}

DatabaseFilePreparation PrepareDatabaseFile(LPCTSTR dataFolder, LPCTSTR programFolder)
{
    DatabaseFilePreparation preparation;
    const CString target = KTGF::MakePath(dataFolder, kDatabaseFileName);
    if (KTGF::IsFile(target)) {
        // An empty file holds nothing to keep. One that cannot be set aside stays, and the
        // connection tells that it cannot be read.
        if (KTGF::GetFileSize(target, FALSE) != 0)
            return preparation;
        preparation.emptySetAside = SetEmptyFileAside(target);
        if (preparation.emptySetAside.IsEmpty())
            return preparation;
    }
    preparation.madeAnew = true;
    // A log of the database before would be applied by the engine to the new copy as if it
    // were its own: the new database would hold the old one's last changes and nothing else.
    preparation.setAside = SetAsideLogsWithoutDatabase(target);
    // A copy that fails is told by the connection that follows, as a missing database.
    if (KTGF::CopyFileA(KTGF::MakePath(programFolder, kDatabaseFileName), target, TRUE, TRUE, nullptr) == 0)
        RunLog.Log(kLogMadeAnew, static_cast<LPCTSTR>(target));
    return preparation;
}

CString DatabaseMadeAnewText(const DatabaseFilePreparation& preparation, LPCTSTR dataFolder)
{
    if (!preparation.madeAnew)
        return CString();
    const CString database = KTGF::MakePath(dataFolder, kDatabaseFileName);
    const CString records = nrdata::record::RecordsFolderOf(dataFolder);
    CStringArray files;
    const bool recordings =
        KTGF::GetDirFiles(records, CString("*") + nrdata::record::kCommittedExtension, &files, FALSE) > 0 ||
        KTGF::GetDirFiles(records, CString("*") + nrdata::record::kWorkingExtension, &files, FALSE) > 0;
    if (recordings)
        RunLog.Log(kLogRecordsWithoutDatabase, static_cast<LPCTSTR>(records));
    if (preparation.emptySetAside.IsEmpty())
        return recordings ? FormatText(IDS_RECORDS_WITHOUT_DATABASE, {database, records}) : CString();
    return FormatText(IDS_DATABASE_WAS_EMPTY, {database, preparation.emptySetAside}) + "\n\n" +
           (recordings ? FormatText(IDS_RECORDS_OF_DATABASE_BEFORE, {records})
                       : LoadText(IDS_RESTORE_IF_IT_HELD_PATIENTS));
}

int ConnectDatabase(KTAdo& database, LPCTSTR dataFolder, bool tell)
{
    const CString path = KTGF::MakePath(dataFolder, kDatabaseFileName);
    const bool wasConnected = database.IsConnected() != 0;
    const appcommon::DatabaseOpening opening = appcommon::OpenStationDatabase(database, path, kDatabasePassword);
    // A log set aside is told once, as it happens, also by a try that tells nothing else.
    if (!opening.setAsideLogText.IsEmpty()) {
        RunLog.Log(kLogDatabase, static_cast<LPCTSTR>(opening.setAsideLogText));
        StationMessageBox(opening.setAsideText, MB_OK | MB_ICONWARNING);
    }
    // Tries made again while the cause stays write one line.
    static CString s_lastLogged;
    if (opening.logText != s_lastLogged) {
        if (!opening.logText.IsEmpty())
            RunLog.Log(kLogDatabase, static_cast<LPCTSTR>(opening.logText));
        else if (!wasConnected)
            RunLog.Log(kLogDatabaseOpened, static_cast<LPCTSTR>(path));
        s_lastLogged = opening.logText;
    }
    if (tell && !opening.text.IsEmpty())
        StationMessageBox(opening.text, MB_OK | MB_ICONERROR);
    return opening.connected ? 1 : 0;
}

int OpenDatabaseWhenNeeded()
{
    if (!g_Database.IsConnected())
        return ConnectDatabase(g_Database, DataFolder());
    // A command writes to the database where the station and the review station find it, and
    // reads what the file holds.
    std::vector<TBLPatientRow> admitted;
    if (const auto* app = dynamic_cast<CTarvicIIApp*>(AfxGetApp()); app != nullptr && app->GetView() != nullptr)
        admitted = app->GetView()->AdmittedPatients();
    if (const CString moved = KeepDatabaseInPlace(g_Database, admitted); !moved.IsEmpty())
        StationMessageBox(moved, MB_OK | MB_ICONWARNING);
    ReadFromTheFile(g_Database);
    return g_Database.IsConnected() ? 1 : ConnectDatabase(g_Database, DataFolder());
}

} // namespace tarvic
