// The steps of the central station's start-up that prepare its language, its data folder and
// its database, each on the objects and folders it is given.
#pragma once

#include "ktutilex/KTAdo.h"
#include "nrdata/config/NyraConfig.h"

#include <vector>

namespace tarvic {

// The language of the setting "Language": 1 to 14 but 3 loads that language's module from
// `folder` and makes it the resource handle, so every later text, dialog, toolbar and picture
// comes from it. Otherwise, or when the module does not load, the built-in English stays and
// the setting becomes 3 in memory (not saved). Returns the module, or null for English. A
// module is never unloaded.
HINSTANCE LoadLanguageResources(NyraConfig& config, LPCTSTR folder);

// Makes sure the data folder of the settings exists: it is created when missing, and when it
// cannot be, the home folder's "Data" ("C:\Data" of old) is created, made the data folder and
// saved to `iniPath`. Returns the data folder.
CString PrepareDataFolder(NyraConfig& config, LPCTSTR iniPath);

// The mark of the name an empty file found in the database's place is set aside under:
// "<name>.empty-file-<yyyymmdd-hhmmss>".
constexpr char kEmptyFileMark[] = "empty-file";

// What preparing the database file did.
struct DatabaseFilePreparation
{
    // The data folder had no database: the empty one was copied in (or was to be).
    bool madeAnew{false};
    // The database file was empty (no bytes) and was set aside under this path first.
    CString emptySetAside;
    // The names that a write-ahead log or shared-memory file without its database was given.
    std::vector<CString> setAside;
};

// Copies the empty database of `programFolder` into `dataFolder` when the data folder has none;
// an existing database is never written over. An empty file in its place (a copy that failed, a
// disk that was full) holds nothing: it is set aside ("<name>.empty-file-<time>") and counts as
// no database, since the engine would make a database without tables of it. A write-ahead log or
// shared-memory file that the data folder holds without its database (left by a crash or by a
// database moved away) is set aside first (named in the run log), so that the engine never
// applies it to the new copy.
DatabaseFilePreparation PrepareDatabaseFile(LPCTSTR dataFolder, LPCTSTR programFolder);

// The files an engine keeps beside the database at `databasePath` ("-wal", "-shm", "-journal"),
// when the database itself is not there, are renamed "<name>.without-database-<local time>"; a
// line of the run log names each. Returns their new paths.
std::vector<CString> SetAsideLogsWithoutDatabase(const CString& databasePath);

// What the user is told when the database was made anew: that an empty file was set aside (naming
// both files), and that the data folder's "Records" holds recordings of the database before
// (naming the folder); empty when there is nothing to tell.
CString DatabaseMadeAnewText(const DatabaseFilePreparation& preparation, LPCTSTR dataFolder);

// Connects `database` to the data folder's database with the stations' password, waiting no
// longer than a moment for another program's lock: 1, or 0 after telling the user the cause
// (missing: "Database is not Found !!"; in use by another program; unreadable) and the run log
// the database's own text; the station runs on without a database then. An opened database
// that cannot be written is told too, naming the read-only file. Without `tell` the user is not
// told (the run log is, once for each new cause). A write-ahead log the opening set aside (not
// written for the database file) is told in any case, and named in the run log.
int ConnectDatabase(KTAdo& database, LPCTSTR dataFolder, bool tell = true);

// The station's database when a command needs it: 1 when it is connected, or could be connected
// now (it may have been held by another program at start-up); 0 after telling the user why not.
int OpenDatabaseWhenNeeded();

} // namespace tarvic
