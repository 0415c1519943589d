// The database file of the stations: creation and the password hash.
#include "ktutilex/ado/DatabaseFile.h"

#include "ktutilex/ado/PasswordHash.h"
#include "ktutilex/ado/SqliteSupport.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace ktado {

namespace {

constexpr const char* kSaltName = "PasswordSalt";
constexpr const char* kHashName = "PasswordHash";
// How many matched pairs of hash and password a process keeps (one per database it opens).
constexpr size_t kRememberedMatches = 8;

void Exec(sqlite3* db, const char* sql)
{
    char* message = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
    sqlite3_free(message);
    if (rc != SQLITE_OK)
        ThrowEngineError(db, rc);
}

// The value stored under `name`, empty when there is none. `found` tells whether the table exists.
std::string ReadInfo(sqlite3* db, const char* name, bool& tableExists)
{
    sqlite3_stmt* raw = nullptr;
    const std::string sql = std::string("SELECT Value FROM ") + kInfoTable + " WHERE Name=?";
    const int rc = sqlite3_prepare_v2(db, sql.c_str(), -1, &raw, nullptr);
    Statement statement(raw);
    if (rc != SQLITE_OK) {
        if ((rc & 0xFF) == SQLITE_ERROR && std::string(sqlite3_errmsg(db)).starts_with("no such table")) {
            tableExists = false;
            return std::string();
        }
        ThrowEngineError(db, rc);
    }
    tableExists = true;
    sqlite3_bind_text(raw, 1, name, -1, SQLITE_STATIC);
    const int step = sqlite3_step(raw);
    if (step == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(raw, 0);
        return text ? reinterpret_cast<const char*>(text) : "";
    }
    if (step != SQLITE_DONE)
        ThrowEngineError(db, step);
    return std::string();
}

} // namespace

void StorePasswordHash(sqlite3* db, const char* password)
{
    Exec(db, (std::string("CREATE TABLE IF NOT EXISTS ") + kInfoTable +
              " (Name TEXT NOT NULL PRIMARY KEY, Value TEXT)").c_str());
    const std::string hash = HashPassword(password ? password : "");
    if (hash.empty())
        throw _com_error(E_OUTOFMEMORY, "Not enough memory to hash the password.", kEngineSource);
    const std::string sql = std::string("INSERT OR REPLACE INTO ") + kInfoTable + " (Name, Value) VALUES (?, ?)";
    Statement statement = PrepareSingle(db, sql.c_str());
    sqlite3_bind_text(statement.get(), 1, kHashName, -1, SQLITE_STATIC);
    sqlite3_bind_text(statement.get(), 2, hash.c_str(), -1, SQLITE_TRANSIENT);
    StepToDone(db, statement.get());
    // The current form holds its salt itself; the older form's salt goes with it.
    Exec(db, (std::string("DELETE FROM ") + kInfoTable + " WHERE Name='" + kSaltName + "'").c_str());
}

std::string StoredPasswordHash(sqlite3* db)
{
    bool tableExists = false;
    const std::string hash = ReadInfo(db, kHashName, tableExists);
    if (!tableExists || hash.empty())
        return std::string();
    // A file that an older version made keeps its salt in a row of its own.
    const std::string salt = ReadInfo(db, kSaltName, tableExists);
    return salt.empty() ? hash : OlderPasswordHash(salt, hash);
}

bool PasswordMatchesStoredHash(const std::string& hash, const char* password)
{
    if (hash.empty())
        return true;
    const std::string typed = password ? password : "";
    // Checking a hash is slow on purpose, and a program opens its database with the one password
    // of the stations again and again (a reconnect after the file moved or came back): a pair
    // that matched once is taken as matching for the rest of the process's life.
    static std::mutex s_lock; // guards s_matched; nothing else is locked while it is held
    static std::vector<std::pair<std::string, std::string>> s_matched; // hash, password
    {
        std::lock_guard<std::mutex> lock(s_lock);
        for (const auto& [knownHash, knownPassword] : s_matched)
            if (knownHash == hash && PasswordsEqual(knownPassword, typed))
                return true;
    }
    if (!PasswordMatchesHash(hash, typed))
        return false;
    std::lock_guard<std::mutex> lock(s_lock);
    if (s_matched.size() < kRememberedMatches)
        s_matched.emplace_back(hash, typed);
    return true;
}

bool PasswordMatches(sqlite3* db, const char* password)
{
    return PasswordMatchesStoredHash(StoredPasswordHash(db), password);
}

namespace {

// The first `amount` bytes of the file at `path`, read through the engine's file layer.
bool ReadThroughEngine(const CString& path, unsigned char* buffer, int amount)
{
    sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
    if (vfs == nullptr)
        return false;
    // The file layer takes names in the engine's own form (the name, then its empty parameters).
    const sqlite3_filename name = sqlite3_create_filename(path, "", "", 0, nullptr);
    if (name == nullptr)
        return false;
    std::vector<char> space(std::size_t(vfs->szOsFile));
    auto* file = reinterpret_cast<sqlite3_file*>(space.data());
    int flags = 0;
    bool read = false;
    if (vfs->xOpen(vfs, name, file, SQLITE_OPEN_READONLY | SQLITE_OPEN_MAIN_DB, &flags) == SQLITE_OK)
        read = file->pMethods->xRead(file, buffer, amount, 0) == SQLITE_OK;
    // A file that failed to open may still hold a handle to close.
    if (file->pMethods != nullptr)
        file->pMethods->xClose(file);
    sqlite3_free_filename(name);
    return read;
}

constexpr char kMagic[] = "SQLite format 3";
constexpr int kMarkOffset = 68;

} // namespace

bool BeginsAsADatabase(const CString& path)
{
    unsigned char header[sizeof kMagic] = {};
    return ReadThroughEngine(path, header, int(sizeof header)) && std::memcmp(header, kMagic, sizeof kMagic) == 0;
}

bool ReadDatabaseMark(const CString& path, std::uint32_t& mark)
{
    unsigned char header[kMarkOffset + 4] = {};
    if (!ReadThroughEngine(path, header, int(sizeof header)) || std::memcmp(header, kMagic, sizeof kMagic) != 0)
        return false;
    mark = (std::uint32_t(header[kMarkOffset]) << 24) | (std::uint32_t(header[kMarkOffset + 1]) << 16) |
           (std::uint32_t(header[kMarkOffset + 2]) << 8) | std::uint32_t(header[kMarkOffset + 3]);
    return true;
}

void CreateDatabaseFile(const char* path, const char* schemaSql, const char* password)
{
    // Build beside the target and rename, so that a failure leaves no half-made database.
    const std::string target = path ? path : "";
    const std::string temporary = target + ".new";
    std::remove(temporary.c_str());
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(temporary.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    try {
        if (rc != SQLITE_OK)
            ThrowEngineError(db, rc);
        Exec(db, "PRAGMA journal_mode=WAL");
        Exec(db, "BEGIN");
        Exec(db, schemaSql ? schemaSql : "");
        if (password && *password)
            StorePasswordHash(db, password);
        Exec(db, "COMMIT");
    } catch (...) {
        sqlite3_close(db);
        std::remove(temporary.c_str());
        throw;
    }
    sqlite3_close(db);
    if (std::rename(temporary.c_str(), target.c_str()) != 0) {
        std::remove(temporary.c_str());
        throw _com_error(E_FAIL, CString("Could not write the database file '") + target.c_str() + "'.",
                         kEngineSource);
    }
}

} // namespace ktado
