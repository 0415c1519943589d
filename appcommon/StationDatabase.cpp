// Opening the stations' database and naming what keeps it from use.
#include "appcommon/StationDatabase.h"

#include "appcommon/StationStrings.h"

#include "ktutil/KTGF.h"

#include "platform/core/FileModes.h"

#include <sys/stat.h>
#include <unistd.h>

namespace appcommon {

namespace {

// Loads the text for `id` and puts `file` in place of its "%1". A text that has no "%1" comes back
// unchanged, with the file left out.
CString WithFile(UINT id, const CString& file)
{
    CString text = KTGF::GetString(id);
    text.Replace("%1", file);
    return text;
}

} // namespace

void GiveWorkingFilesTheDatabasesRights(const CString& path)
{
    // Only while this process can both read and write the database itself. Otherwise the working
    // files keep their mode.
    if (access(path, R_OK | W_OK) != 0)
        return;
    for (const char* suffix : {"-wal", "-shm"}) {
        const CString file = path + suffix;
        struct stat info {};
        // Skips a suffix whose file does not exist, belongs to another user, or already lets its
        // owner read and write.
        if (stat(file, &info) != 0 || info.st_uid != geteuid() || (info.st_mode & (S_IRUSR | S_IWUSR)) == (S_IRUSR | S_IWUSR))
            continue;
        // Adds the owner's read and write to the bits the file has. The mask keeps only the
        // permission bits of st_mode for chmod: a regular file at 0100400 becomes 0600.
        chmod(file, (info.st_mode | S_IRUSR | S_IWUSR) & 07777);
    }
}

CString OneLine(CString text)
{
    // Carriage returns go first, so "a\r\nb\tc" becomes "a b c" with a single blank for the line
    // break.
    text.Replace("\r", "");
    text.Replace("\n", " ");
    text.Replace("\t", " ");
    return text;
}

CString DatabaseProblemText(DatabaseFault fault, const CString& path)
{
    switch (fault) {
    case DatabaseFault::Missing:
        // The only cause told without the file's name: this text has no "%1".
        return KTGF::GetString(IDS_DATABASE_NOT_FOUND);
    case DatabaseFault::InUse:
        return WithFile(IDS_DATABASE_IN_USE, path);
    case DatabaseFault::ReadOnly:
        // The engine keeps its log and shared-memory file beside the database: a read-only
        // folder is in the way as much as a read-only file.
        return WithFile(KTGF::IsDir(path) ? IDS_DATABASE_FOLDER_READ_ONLY : IDS_DATABASE_READ_ONLY, path);
    case DatabaseFault::Damaged:
        return WithFile(IDS_DATABASE_DAMAGED, path);
    default:
        // Every fault not named above, Unreadable included, falls here.
        return WithFile(IDS_DATABASE_UNREADABLE, path);
    }
}

CString ListNotReadText(DatabaseFault fault, const CString& path)
{
    return KTGF::GetString(IDS_LIST_NOT_READ) + "\n\n" + DatabaseProblemText(fault, path);
}

CString SaveRefusedText(DatabaseFault fault)
{
    // Only another program's lock has a text. For any other fault the caller gets an empty string
    // and shows its own message.
    return fault == DatabaseFault::InUse ? KTGF::GetString(IDS_DATABASE_SAVE_REFUSED) : CString();
}

DatabaseOpening OpenStationDatabase(KTAdo& database, const CString& path, const char* password)
{
    // Links this library's table, so that the GetString calls below find their ids.
    UseStationStrings();
    DatabaseOpening opening;
    // An open connection is reported as is, without touching the files' modes or the timeout.
    if (database.IsConnected()) {
        opening.connected = true;
        return opening;
    }
    database.SetBusyTimeout(kDatabaseWaitMs);
    // The database holds patient data: a file put in place by a copy keeps the mode it came with,
    // and the engine gives its log and shared-memory file the database's mode.
    for (const char* suffix : {"", "-wal", "-shm"})
        platform::RemoveOthersRights(path + suffix);
    GiveWorkingFilesTheDatabasesRights(path);
    const int connected = database.ConnectDB(path, password);
    // Read before the connection's result is checked, so a set-aside log is told on success and
    // failure alike.
    if (const ktado::LogSetAside& setAside = database.GetLogSetAside(); !setAside.IsEmpty()) {
        CString text = KTGF::GetString(IDS_DATABASE_LOG_SET_ASIDE);
        text.Replace("%1", setAside.log);
        text.Replace("%2", path);
        text.Replace("%3", setAside.nowAt);
        opening.setAsideText = text;
        opening.setAsideLogText = "A log not written for this database was set aside - " + setAside.log + ": now " +
                                  setAside.nowAt;
    }
    if (!connected) {
        const DatabaseFault fault = database.GetLastFault();
        // For ReadOnly the text names the file or folder that keeps writes out, not the database
        // path.
        opening.text =
            DatabaseProblemText(fault, fault == DatabaseFault::ReadOnly ? KTAdo::FileInTheWayOfWrites(path) : path);
        opening.logText = "Database not opened - " + path + ": " + OneLine(database.GetLastErrorString());
        return opening;
    }
    opening.connected = true;
    // The connection can be open yet unable to write. A name here, not an empty string, turns the
    // result into a warning while `connected` stays true.
    const CString inTheWay = database.FileInTheWayOfWrites();
    if (!inTheWay.IsEmpty()) {
        opening.text = DatabaseProblemText(DatabaseFault::ReadOnly, inTheWay);
        opening.logText = "Database cannot be written - read-only: " + inTheWay;
    }
    return opening;
}

} // namespace appcommon
