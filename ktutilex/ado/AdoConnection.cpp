// AdoConnection: one open SQLite database reached through the system's connection text.
#include "ktutilex/ado/AdoConnection.h"

#include "ktutilex/ado/AdoEnums.h"
#include "ktutilex/ado/AdoRecordset.h"
#include "ktutilex/ado/CaseInsensitiveLike.h"
#include "ktutilex/ado/ConnectionText.h"
#include "ktutilex/ado/DatabaseFile.h"
#include "ktutilex/ado/SqlText.h"
#include "ktutilex/ado/SqliteSupport.h"
#include "ktutilex/ado/WriteAheadLog.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using ktado::kEngineSource;

namespace {

constexpr const char* kConnectionSource = "KTAdo.Connection";

// The schema columns of the classic table listing; TABLE_NAME is the third.
const char* const kSchemaColumns[] = { "TABLE_CATALOG", "TABLE_SCHEMA", "TABLE_NAME", "TABLE_TYPE",
                                       "TABLE_GUID", "DESCRIPTION", "TABLE_PROPID", "DATE_CREATED",
                                       "DATE_MODIFIED" };

// How many virtual machine steps of the engine pass between two looks at the quick check's clock.
constexpr int kProgressSteps = 1000;
// The quick check reports this many problems at most.
constexpr const char* kQuickCheckSql = "PRAGMA quick_check(10)";

// How a database file begins, and where its header holds the mark (WriteAheadLog.h).
constexpr char kDatabaseMagic[] = "SQLite format 3";
constexpr int kHeaderSize = 100;
constexpr int kMarkOffset = 68;
// How a statement sets the frames after which a commit puts the log into the file.
constexpr char kAutoCheckpointPragma[] = "pragma wal_autocheckpoint";

std::uint32_t MarkOf(const unsigned char* header)
{
    return (std::uint32_t(header[kMarkOffset]) << 24) | (std::uint32_t(header[kMarkOffset + 1]) << 16) |
           (std::uint32_t(header[kMarkOffset + 2]) << 8) | std::uint32_t(header[kMarkOffset + 3]);
}

bool SameTime(const timespec& a, const timespec& b)
{
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// The path under which this process has the file `device`/`inode` open now; empty when it has
// no name any more (or this process does not find it among its open files).
CString OpenPathOf(dev_t device, ino_t inode)
{
    DIR* folder = opendir("/proc/self/fd");
    if (folder == nullptr)
        return CString();
    CString found;
    while (const dirent* entry = readdir(folder)) {
        const std::string link = std::string("/proc/self/fd/") + entry->d_name;
        struct stat info {};
        if (entry->d_name[0] == '.' || stat(link.c_str(), &info) != 0 || info.st_dev != device ||
            info.st_ino != inode)
            continue;
        char target[4096];
        const ssize_t length = readlink(link.c_str(), target, sizeof target - 1);
        if (length <= 0)
            continue;
        const std::string path(target, std::size_t(length));
        // A file without a name shows as its last path with this mark.
        constexpr const char* kDeletedMark = " (deleted)";
        if (path.size() < std::strlen(kDeletedMark) ||
            path.compare(path.size() - std::strlen(kDeletedMark), std::string::npos, kDeletedMark) != 0)
            found = path.c_str();
        break;
    }
    closedir(folder);
    return found;
}

// Whether the open database keeps a write-ahead log; asking changes nothing.
bool InWriteAheadLogMode(sqlite3* db)
{
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &raw, nullptr) != SQLITE_OK)
        return false;
    const ktado::Statement statement(raw);
    const unsigned char* mode = sqlite3_step(raw) == SQLITE_ROW ? sqlite3_column_text(raw, 0) : nullptr;
    return mode != nullptr && std::strcmp(reinterpret_cast<const char*>(mode), "wal") == 0;
}

} // namespace

// The database file as it was read whole, with what tells whether it changed since: the file's
// time and size, and where its log began.
struct AdoConnection::FileImage
{
    std::vector<unsigned char> bytes;
    ktado::LogStart logStart;
    timespec modified {};
    off_t size { 0 };
};

AdoConnection::AdoConnection() = default;

AdoConnection::~AdoConnection()
{
    Close();
}

void AdoConnection::Open(const char* connectionText, int busyTimeoutMs)
{
    Close();
    m_logSetAside = ktado::LogSetAside();
    const ktado::ConnectionSettings settings = ktado::ParseConnectionString(connectionText);
    if (!settings.provider.IsEmpty() && settings.provider.CompareNoCase(ktado::kJetProvider) != 0)
        throw _com_error(ADO_E_PROVIDERNOTFOUND, "Provider cannot be found. It may not be properly installed.",
                         kConnectionSource);
    if (!settings.extendedProperties.IsEmpty())
        throw _com_error(E_FAIL, "Could not find installable ISAM.", kEngineSource);

    struct stat info {};
    const int found = settings.dataSource.IsEmpty() ? -1 : stat(settings.dataSource, &info);
    const bool missing = found != 0 && (settings.dataSource.IsEmpty() || errno == ENOENT || errno == ENOTDIR);
    if (found != 0 || !S_ISREG(info.st_mode)) {
        // A file the program may not look at, or a folder in its place, is no missing file.
        throw _com_error(E_FAIL, "Could not find file '" + settings.dataSource + "'.", kEngineSource,
                         missing ? DatabaseFault::Missing : DatabaseFault::Unreadable);
    }
    // An empty file is no database: the engine would make one without tables of it, and every
    // later read would fail for want of them.
    if (info.st_size == 0)
        throw _com_error(E_FAIL, "The database file '" + settings.dataSource + "' is empty.", kEngineSource,
                         DatabaseFault::Unreadable);

    // The first connection to the file decides about the log beside it before the engine reads
    // it; the engine has read it (and holds its locks) by the time the next opening may look.
    // The password is checked after that, outside the lock: the check is slow on purpose (and
    // slower still on a busy machine), and another program's opening waits only briefly.
    std::optional<ktado::OpeningLock> opening(std::in_place, settings.dataSource, busyTimeoutMs);
    if (opening->FirstToOpen())
        m_logSetAside = ktado::PrepareFirstOpening(settings.dataSource);
    else if (std::uint32_t mark = 0;
             ktado::ReadDatabaseMark(settings.dataSource, mark) && ktado::LogIsAnotherFiles(settings.dataSource, mark))
        // Another program goes on with the file this one replaced, and with its log beside it: the
        // engine would read that log as this file's, and put it into this file. That program
        // takes the new file, or lets go of the old one, within moments.
        throw _com_error(E_FAIL,
                         "The database file '" + settings.dataSource +
                             "' was put in the place of one that another program still has open, and that program's "
                             "log is beside it. Please try again in a moment.",
                         kEngineSource, DatabaseFault::InUse);

    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(settings.dataSource, &db, SQLITE_OPEN_READWRITE, nullptr);
    try {
        if (rc != SQLITE_OK)
            ktado::ThrowEngineError(db, rc);
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_timeout(db, busyTimeoutMs);
        ktado::RegisterCaseInsensitiveLike(db);
        const std::string storedPassword = ktado::StoredPasswordHash(db); // the engine's first read
        const auto requirePassword = [&] {
            if (!ktado::PasswordMatchesStoredHash(storedPassword, settings.password))
                throw _com_error(DB_SEC_E_AUTH_FAILED, "Not a valid password.", kEngineSource,
                                 DatabaseFault::Unreadable);
        };
        // A file in another journal mode (one an older version made) is switched to the log only
        // once its password matched, and while no other opening can look at it; a read-only or
        // busy file keeps its mode.
        if (!InWriteAheadLogMode(db)) {
            requirePassword();
            sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
        }
        opening.reset();
        requirePassword(); // at once when it matched above
    } catch (...) {
        sqlite3_close_v2(db);
        throw;
    }
    m_db = db;
    struct stat opened {};
    if (stat(settings.dataSource, &opened) == 0) {
        m_fileDevice = opened.st_dev;
        m_fileInode = opened.st_ino;
    } else {
        m_fileDevice = info.st_dev;
        m_fileInode = info.st_ino;
    }
    m_connectionString = connectionText ? connectionText : "";
    m_dataSource = settings.dataSource;
    m_transactionLevel = 0;
    ktado::NoteOpened(m_fileDevice, m_fileInode, m_dataSource);
    unsigned char header[kHeaderSize];
    m_markKnown = ReadFile(header, kHeaderSize, 0) && std::memcmp(header, kDatabaseMagic, sizeof kDatabaseMagic) == 0;
    m_mark = m_markKnown ? MarkOf(header) : 0;
    // In place of the engine's automatic checkpoint, which would put the log into whatever file
    // now has the database's place.
    sqlite3_wal_hook(m_db, &AdoConnection::CheckpointWhenItsFile, this);
    if (m_keepImage)
        RenewImageWhenStale();
}

void AdoConnection::OpenAsItLies(const char* path, const char* password)
{
    Close();
    const CString file = path ? path : "";
    struct stat info {};
    const int found = file.IsEmpty() ? -1 : stat(file, &info);
    if (found != 0 || !S_ISREG(info.st_mode))
        throw _com_error(E_FAIL, "Could not find file '" + file + "'.", kEngineSource,
                         found != 0 && errno == ENOENT ? DatabaseFault::Missing : DatabaseFault::Unreadable);
    // An immutable file is read without the log, the shared-memory file and locks.
    std::string uri = "file:";
    for (const char c : std::string(file.GetString())) {
        if (c == '%' || c == '?' || c == '#') {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", static_cast<unsigned char>(c));
            uri += escaped;
        } else {
            uri += c;
        }
    }
    uri += "?immutable=1";
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    try {
        if (rc != SQLITE_OK)
            ktado::ThrowEngineError(db, rc);
        sqlite3_extended_result_codes(db, 1);
        ktado::RegisterCaseInsensitiveLike(db);
        if (!ktado::PasswordMatches(db, password))
            throw _com_error(DB_SEC_E_AUTH_FAILED, "Not a valid password.", kEngineSource, DatabaseFault::Unreadable);
    } catch (...) {
        sqlite3_close_v2(db);
        throw;
    }
    m_db = db;
    m_fileDevice = info.st_dev;
    m_fileInode = info.st_ino;
    m_connectionString.Empty();
    m_dataSource = file;
    m_transactionLevel = 0;
}

void AdoConnection::Close()
{
    if (!m_db)
        return;
    FinalizeCache();
    // The last connection to a file puts the log into it as it closes: never into another file's
    // bytes copied over it, nor another file's log into it. The log stays then, and the next
    // opening sets it aside.
    if (!HoldsItsDatabase() || (m_markKnown && ktado::LogIsAnotherFiles(m_dataSource, m_mark)))
        sqlite3_db_config(m_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    // An open transaction is rolled back when the connection closes, as the classic engine did.
    sqlite3_close_v2(m_db);
    m_db = nullptr;
    m_transactionLevel = 0;
    m_markKnown = false;
    m_image.reset();
    ktado::NoteClosed(m_fileDevice, m_fileInode, m_dataSource);
}

long AdoConnection::GetState() const
{
    return m_db ? adStateOpen : adStateClosed;
}

void AdoConnection::RequireOpen() const
{
    if (!m_db)
        throw _com_error::ObjectClosed(kConnectionSource);
}

void AdoConnection::SetBusyTimeout(int ms)
{
    RequireOpen();
    sqlite3_busy_timeout(m_db, ms);
}

CString AdoConnection::FileInTheWayOfWrites()
{
    RequireOpen();
    if (m_transactionLevel != 0)
        return CString();
    // A file the engine could open for reading only is read-only from the start; otherwise the
    // write lock tells (taking it opens the log and the shared-memory file for writing).
    if (sqlite3_db_readonly(m_db, "main") != 1) {
        const int rc = sqlite3_exec(m_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK) {
            sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
            return CString();
        }
        if ((rc & 0xFF) != SQLITE_READONLY)
            return CString();
    }
    return ReadOnlyFileOf(m_dataSource);
}

CString AdoConnection::ReadOnlyFileOf(const CString& path)
{
    const int slash = path.ReverseFind('/');
    const CString folder = slash > 0 ? path.Left(slash) : CString(".");
    // The engine makes the log and the shared-memory file with the database's mode: a database
    // that was read-only once leaves them read-only after it is writable again.
    for (const char* suffix : { "", "-wal", "-shm" }) {
        const CString file = path + suffix;
        if (access(file, F_OK) == 0 && access(file, W_OK) != 0)
            // On a file system mounted read-only (as the system remounts a disk after errors) no
            // file can be written whatever its rights: the folder is what is in the way.
            return errno == EROFS ? folder : file;
    }
    // Without a writable folder the engine cannot make the log and the shared-memory file.
    if (access(folder, W_OK) != 0)
        return folder;
    return path;
}

DatabaseCompanions AdoConnection::CheckCompanions() const
{
    RequireOpen();
    DatabaseCompanions companions;
    // Each file the process has open under a companion's name (or its name and the mark of a file
    // that has none any more) is compared with the file at that name.
    constexpr const char* kDeletedMark = " (deleted)";
    const std::string log = std::string(m_dataSource.GetString()) + "-wal";
    const std::string sharedMemory = std::string(m_dataSource.GetString()) + "-shm";
    DIR* folder = opendir("/proc/self/fd");
    if (folder == nullptr)
        return companions;
    while (const dirent* entry = readdir(folder)) {
        if (entry->d_name[0] == '.')
            continue;
        const std::string link = std::string("/proc/self/fd/") + entry->d_name;
        char target[4096];
        const ssize_t length = readlink(link.c_str(), target, sizeof target - 1);
        if (length <= 0)
            continue;
        std::string path(target, std::size_t(length));
        const bool deleted = path.size() > std::strlen(kDeletedMark) &&
                             path.compare(path.size() - std::strlen(kDeletedMark), std::string::npos, kDeletedMark) == 0;
        if (deleted)
            path.erase(path.size() - std::strlen(kDeletedMark));
        if (path != log && path != sharedMemory)
            continue;
        bool removed = deleted;
        if (!removed) {
            struct stat open {}, named {};
            removed = stat(link.c_str(), &open) == 0 &&
                      (stat(path.c_str(), &named) != 0 || named.st_dev != open.st_dev || named.st_ino != open.st_ino);
        }
        if (removed)
            (path == log ? companions.logRemoved : companions.sharedMemoryRemoved) = true;
    }
    closedir(folder);
    return companions;
}

bool AdoConnection::OpenedReadOnly() const
{
    return m_db != nullptr && sqlite3_db_readonly(m_db, "main") == 1;
}

DatabasePlaceCheck AdoConnection::CheckPlace()
{
    RequireOpen();
    DatabasePlaceCheck check;
    struct stat info {};
    const bool named = stat(m_dataSource, &info) == 0;
    if (named && info.st_dev == m_fileDevice && info.st_ino == m_fileInode) {
        if (!HoldsItsDatabase())
            check.place = DatabasePlace::Overwritten;
        else if (m_keepImage)
            RenewImageWhenStale();
        return check;
    }
    // A path that cannot be looked at now (its folder's rights) tells nothing.
    if (!named && errno != ENOENT && errno != ENOTDIR)
        return check;
    check.nowAt = OpenPathOf(m_fileDevice, m_fileInode);
    if (named)
        check.place = DatabasePlace::Replaced;
    else
        check.place = check.nowAt.IsEmpty() ? DatabasePlace::Deleted : DatabasePlace::Moved;
    return check;
}

bool AdoConnection::ReadFile(void* buffer, int amount, long long offset) const
{
    sqlite3_file* file = nullptr;
    if (m_db == nullptr || sqlite3_file_control(m_db, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK ||
        file == nullptr || file->pMethods == nullptr)
        return false;
    return file->pMethods->xRead(file, buffer, amount, offset) == SQLITE_OK;
}

bool AdoConnection::HoldsItsDatabase() const
{
    if (!m_markKnown)
        return true;
    unsigned char header[kHeaderSize];
    return ReadFile(header, kHeaderSize, 0) && std::memcmp(header, kDatabaseMagic, sizeof kDatabaseMagic) == 0 &&
           MarkOf(header) == m_mark;
}

void AdoConnection::KeepFileImage(bool keep)
{
    m_keepImage = keep;
    if (!keep)
        m_image.reset();
    else if (m_db != nullptr && HoldsItsDatabase())
        RenewImageWhenStale();
}

void AdoConnection::RenewImageWhenStale()
{
    // The file changes only by checkpoints: what the image lacks then is still in the log, until
    // the log begins anew.
    const CString log = m_dataSource + "-wal";
    struct stat before {};
    if (stat(m_dataSource, &before) != 0)
        return;
    const ktado::LogStart start = ktado::ReadLogStart(log);
    if (m_image && m_image->logStart == start && SameTime(m_image->modified, before.st_mtim) &&
        m_image->size == before.st_size)
        return;
    if (before.st_size > kFileImageLimit) {
        m_image.reset();
        return;
    }
    auto image = std::make_unique<FileImage>();
    image->bytes.resize(std::size_t(before.st_size));
    constexpr long long kChunk = 1 << 20;
    for (long long offset = 0; offset < before.st_size; offset += kChunk) {
        const int amount = int(std::min<long long>(kChunk, before.st_size - offset));
        if (!ReadFile(image->bytes.data() + offset, amount, offset))
            return;
    }
    // A checkpoint or another file's bytes meanwhile: the next check reads it again.
    struct stat after {};
    if (stat(m_dataSource, &after) != 0 || !SameTime(after.st_mtim, before.st_mtim) ||
        after.st_size != before.st_size || !(ktado::ReadLogStart(log) == start) || !HoldsItsDatabase())
        return;
    image->logStart = start;
    image->modified = before.st_mtim;
    image->size = before.st_size;
    m_image = std::move(image);
}

int AdoConnection::CheckpointWhenItsFile(void* connection, sqlite3* db, const char* name, int frames)
{
    auto* self = static_cast<AdoConnection*>(connection);
    if (!self->HoldsItsDatabase())
        return SQLITE_OK;
    if (self->m_checkpointFrames > 0 && frames >= self->m_checkpointFrames)
        sqlite3_wal_checkpoint_v2(db, name, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    // The commit may have begun the log anew, or the checkpoint changed the file: the image
    // follows at once, so that it never lacks what only the file held.
    if (self->m_keepImage)
        self->RenewImageWhenStale();
    return SQLITE_OK;
}

void AdoConnection::EmptyLogIntoFile()
{
    RequireOpen();
    if (!HoldsItsDatabase())
        throw _com_error(E_FAIL,
                         "The database file '" + m_dataSource +
                             "' holds another file now; the database's log is not put into it.",
                         kEngineSource, DatabaseFault::Unreadable);
    Execute("PRAGMA wal_checkpoint(TRUNCATE)");
}

DatabaseCheck AdoConnection::QuickCheck(int limitMs, const std::atomic<bool>* stop)
{
    RequireOpen();
    using Clock = std::chrono::steady_clock;
    struct Limit
    {
        Clock::time_point deadline;
        const std::atomic<bool>* stop;
    };
    const Limit limit{Clock::now() + std::chrono::milliseconds(limitMs), stop};
    // The engine asks every few steps whether to go on; past the deadline, or once asked to stop,
    // it stops the check.
    sqlite3_progress_handler(
        m_db, kProgressSteps,
        [](void* data) {
            const auto* limit = static_cast<const Limit*>(data);
            return Clock::now() > limit->deadline || (limit->stop != nullptr && limit->stop->load()) ? 1 : 0;
        },
        const_cast<Limit*>(&limit));
    std::vector<CString> lines;
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(m_db, kQuickCheckSql, -1, &raw, nullptr);
    {
        const ktado::Statement statement(raw);
        if (rc == SQLITE_OK) {
            while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
                const unsigned char* text = sqlite3_column_text(raw, 0);
                lines.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
            }
        }
    }
    const CString message = sqlite3_errmsg(m_db);
    sqlite3_progress_handler(m_db, 0, nullptr, nullptr);

    DatabaseCheck check;
    const int primary = rc & 0xFF;
    if (rc == SQLITE_DONE) {
        const bool sound = lines.size() == 1 && lines.front() == "ok";
        check.soundness = sound ? DatabaseSoundness::Sound : DatabaseSoundness::Damaged;
        for (const CString& line : lines)
            check.text += (check.text.IsEmpty() ? "" : "; ") + line;
    } else if (primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB) {
        check.soundness = DatabaseSoundness::Damaged;
        check.text = message;
    } else {
        check.soundness = DatabaseSoundness::NotFinished;
        check.text = primary == SQLITE_INTERRUPT ? CString("not finished in time") : message;
    }
    return check;
}

void AdoConnection::CopyTo(const char* target)
{
    RequireOpen();
    const std::string final = target ? target : "";
    const std::string temporary = final + ".copy";
    std::remove(temporary.c_str());
    if (!HoldsItsDatabase()) {
        CopyFromImage(temporary);
    } else {
        sqlite3* copy = nullptr;
        int rc = sqlite3_open_v2(temporary.c_str(), &copy, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (rc == SQLITE_OK) {
            // The backup reads through this connection, so the copy holds what its log holds too.
            sqlite3_backup* backup = sqlite3_backup_init(copy, "main", m_db, "main");
            if (backup == nullptr) {
                rc = sqlite3_errcode(copy);
            } else {
                rc = sqlite3_backup_step(backup, -1);
                const int finished = sqlite3_backup_finish(backup);
                rc = rc == SQLITE_DONE ? finished : rc;
            }
        }
        if (rc != SQLITE_OK) {
            const CString message = copy ? sqlite3_errmsg(copy) : sqlite3_errstr(rc);
            sqlite3_close(copy);
            std::remove(temporary.c_str());
            throw _com_error(E_FAIL,
                             "The database could not be copied to '" + CString(final.c_str()) + "': " + message + ".",
                             ktado::kEngineSource,
                             (rc & 0xFF) == SQLITE_FULL ? DatabaseFault::DiskFull : DatabaseFault::ReadOnly);
        }
        sqlite3_close(copy);
    }
    // A copy of the database holds what the database holds: its owner's alone.
    chmod(temporary.c_str(), S_IRUSR | S_IWUSR);
    if (std::rename(temporary.c_str(), final.c_str()) != 0) {
        std::remove(temporary.c_str());
        throw _com_error(E_FAIL, "The database copy could not be named '" + CString(final.c_str()) + "'.",
                         ktado::kEngineSource, DatabaseFault::ReadOnly);
    }
}

void AdoConnection::CopyFromImage(const std::string& temporary) const
{
    // The file's pages are another file's now: the database is the image taken of it before, with
    // what the log holds since.
    CString why = "no image of the file was kept";
    if (m_image && ktado::WriteDatabaseWithLog(m_image->bytes, m_image->logStart, m_dataSource + "-wal",
                                               temporary.c_str(), why))
        return;
    throw _com_error(E_FAIL,
                     "The database could not be written out, since another file was copied over '" + m_dataSource +
                         "' while it was open and " + why + ".",
                     ktado::kEngineSource, DatabaseFault::Unreadable);
}

void AdoConnection::Execute(const char* sql)
{
    RequireOpen();
    const CString translated = ktado::TranslateDateLiterals(sql);
    sqlite3_stmt* statement = CachedStatement(translated.str());
    ktado::StepToDone(m_db, statement);
    sqlite3_reset(statement);
    // The engine's automatic checkpoint would take the place of the layer's: its frames are the
    // layer's to keep.
    CString text = translated;
    text.Trim();
    text.MakeLower();
    if (text.Left(int(std::strlen(kAutoCheckpointPragma))) == kAutoCheckpointPragma) {
        const int equals = text.Find('=');
        m_checkpointFrames = equals < 0 ? m_checkpointFrames : std::atoi(text.Mid(equals + 1));
        sqlite3_wal_hook(m_db, &AdoConnection::CheckpointWhenItsFile, this);
    }
}

sqlite3_stmt* AdoConnection::CachedStatement(const std::string& sql)
{
    RequireOpen();
    auto found = m_statementCache.find(sql);
    if (found != m_statementCache.end()) {
        sqlite3_reset(found->second);
        sqlite3_clear_bindings(found->second);
        return found->second;
    }
    // A small cache: the statements of one table's rows and the texts the programs repeat.
    constexpr std::size_t kCacheLimit = 64;
    if (m_statementCache.size() >= kCacheLimit)
        FinalizeCache();
    ktado::Statement statement = ktado::PrepareSingle(m_db, sql.c_str(), true);
    sqlite3_stmt* raw = statement.release();
    m_statementCache.emplace(sql, raw);
    return raw;
}

void AdoConnection::FinalizeCache()
{
    for (auto& [sql, statement] : m_statementCache)
        sqlite3_finalize(statement);
    m_statementCache.clear();
}

long AdoConnection::BeginTrans()
{
    RequireOpen();
    // The outermost level takes the write lock at once (waiting for it like any statement), so
    // that a later write in the transaction cannot fail on a lock another program took meanwhile.
    const std::string sql = m_transactionLevel == 0 ? std::string("BEGIN IMMEDIATE")
                                                    : "SAVEPOINT ktado_" + std::to_string(m_transactionLevel + 1);
    Execute(sql.c_str());
    return ++m_transactionLevel;
}

void AdoConnection::CommitTrans()
{
    RequireOpen();
    if (m_transactionLevel == 0 || sqlite3_get_autocommit(m_db)) {
        m_transactionLevel = 0;
        throw _com_error(XACT_E_NOTRANSACTION, "No transaction is active.", kConnectionSource);
    }
    const std::string sql = m_transactionLevel == 1 ? std::string("COMMIT")
                                                    : "RELEASE ktado_" + std::to_string(m_transactionLevel);
    Execute(sql.c_str());
    --m_transactionLevel;
}

void AdoConnection::RollbackTrans()
{
    RequireOpen();
    if (m_transactionLevel == 0 || sqlite3_get_autocommit(m_db)) {
        // The engine may already have rolled back on its own (a full disk, for one).
        const bool wasActive = m_transactionLevel != 0;
        m_transactionLevel = 0;
        if (wasActive)
            return;
        throw _com_error(XACT_E_NOTRANSACTION, "No transaction is active.", kConnectionSource);
    }
    if (m_transactionLevel == 1) {
        Execute("ROLLBACK");
    } else {
        const std::string name = "ktado_" + std::to_string(m_transactionLevel);
        Execute(("ROLLBACK TO " + name).c_str());
        Execute(("RELEASE " + name).c_str());
    }
    --m_transactionLevel;
}

std::shared_ptr<AdoRecordset> AdoConnection::OpenSchemaTables(const CString& tableType)
{
    RequireOpen();
    ktado::Statement statement = ktado::PrepareSingle(
        m_db, "SELECT name, type FROM sqlite_master WHERE type IN ('table', 'view') "
              "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY name");
    std::vector<CString> columns(std::begin(kSchemaColumns), std::end(kSchemaColumns));
    std::vector<std::vector<_variant_t>> rows;
    int rc;
    while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW) {
        const CString name = reinterpret_cast<const char*>(sqlite3_column_text(statement.get(), 0));
        const CString kind = reinterpret_cast<const char*>(sqlite3_column_text(statement.get(), 1));
        CString type = kind == "view" ? "VIEW" : "TABLE";
        if (name.CompareNoCase(ktado::kInfoTable) == 0)
            type = "SYSTEM TABLE";
        if (!tableType.IsEmpty() && type.CompareNoCase(tableType) != 0)
            continue;
        std::vector<_variant_t> row(columns.size(), _variant_t::Null());
        row[2] = _variant_t(name);
        row[3] = _variant_t(type);
        rows.push_back(std::move(row));
    }
    if (rc != SQLITE_DONE)
        ktado::ThrowEngineError(m_db, rc);
    auto recordset = std::make_shared<AdoRecordset>();
    recordset->OpenRows(std::move(columns), std::move(rows));
    return recordset;
}
