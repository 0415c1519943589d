// Helpers shared by the SQLite side of the database layer.
#include "ktutilex/ado/SqliteSupport.h"

#include "ktutilex/ado/WriteAheadLog.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <string>

#include <unistd.h>

namespace ktado {

namespace {

// Whether the folder of `db`'s database file is closed to writing (its rights, or a file system
// mounted read-only, which closes it to the super-user too).
bool FolderCannotBeWritten(sqlite3* db)
{
    // With no connection, or an empty name (an in-memory or temporary database), there is no
    // folder to check, and the caller falls back to the plain Unreadable error.
    const char* file = db ? sqlite3_db_filename(db, "main") : nullptr;
    if (file == nullptr || *file == '\0')
        return false;
    const char* slash = std::strrchr(file, '/');
    // The folder is everything before the last slash: "/data/ward.db" gives "/data", "/ward.db"
    // gives "/", and "ward.db" gives ".".
    const std::string folder = slash == nullptr ? std::string(".") : std::string(file, slash == file ? 1 : slash - file);
    // errno is read only after access fails; other failures, such as a missing folder, return
    // false, so they are not reported as a read-only folder.
    return access(folder.c_str(), W_OK) != 0 && (errno == EROFS || errno == EACCES);
}

} // namespace

// Always throws. It maps the engine's code to an HRESULT, a user-facing text and a DatabaseFault;
// extended codes keep the primary code in their low byte, so one switch covers them all.
void ThrowEngineError(sqlite3* db, int rc)
{
    const int primary = rc & 0xFF;
    // A connection's own message is more specific; without one (a failed open may leave none), the
    // engine's generic text for the code is used.
    const CString message = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    switch (primary) {
    case SQLITE_CONSTRAINT:
        // The full extended code is compared, so only duplicate keys get the "same key" text;
        // other constraint failures fall through to the general text.
        if (rc == SQLITE_CONSTRAINT_PRIMARYKEY || rc == SQLITE_CONSTRAINT_UNIQUE) {
            throw _com_error(DB_E_INTEGRITYVIOLATION,
                             "The row was not saved because another row already holds the same key (" + message +
                                 ").",
                             kEngineSource);
        }
        throw _com_error(DB_E_INTEGRITYVIOLATION, "The row was not saved: " + message + ".", kEngineSource);
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        throw _com_error(E_FAIL,
                         "The database is in use by another program and did not become free in time. "
                         "Please try again.",
                         kEngineSource, DatabaseFault::InUse);
    case SQLITE_NOMEM:
        throw _com_error(E_OUTOFMEMORY, "Not enough memory for the database operation.", kEngineSource);
    case SQLITE_READONLY:
        throw _com_error(E_FAIL, "Cannot update. The database file is read-only.", kEngineSource,
                         DatabaseFault::ReadOnly);
    case SQLITE_FULL:
        throw _com_error(E_FAIL, "The disk holding the database is full.", kEngineSource, DatabaseFault::DiskFull);
    case SQLITE_NOTADB:
        throw _com_error(E_FAIL, "The file is not a database of this system or is damaged (" + message + ").",
                         kEngineSource, DatabaseFault::Unreadable);
    case SQLITE_CORRUPT:
        throw _com_error(E_FAIL, "The database file is damaged (" + message + ").", kEngineSource,
                         DatabaseFault::Damaged);
    case SQLITE_MISMATCH:
        throw _com_error(DB_E_CANTCONVERTVALUE, "Data type mismatch (" + message + ").", kEngineSource);
    case SQLITE_ERROR:
        // A missing table has no code of its own, so it is recognised by the message text, the
        // same test ReadInfo in DatabaseFile.cpp makes.
        if (std::strncmp(message, "no such table", 13) == 0)
            throw _com_error(DB_E_NOTABLE, "The table or query cannot be found (" + message + ").", kEngineSource);
        throw _com_error(DB_E_ERRORSINCOMMAND, "Error in the SQL statement: " + message + ".", kEngineSource);
    case SQLITE_CANTOPEN:
        // The engine keeps a write-ahead log and a shared-memory file beside the database; in a
        // folder nobody may write (a read-only mount above all, as after disk errors) it cannot
        // make them and so cannot read the file it could open: the folder is in the way.
        if (FolderCannotBeWritten(db))
            throw _com_error(E_FAIL,
                             "Cannot update. The database's folder cannot be written, so the database cannot "
                             "keep its working files there (" + message + ").",
                             kEngineSource, DatabaseFault::ReadOnly);
        throw _com_error(E_FAIL, message, kEngineSource, DatabaseFault::Unreadable);
    case SQLITE_PERM:
    case SQLITE_AUTH:
        throw _com_error(E_FAIL, message, kEngineSource, DatabaseFault::Unreadable);
    default:
        throw _com_error(E_FAIL, message, kEngineSource);
    }
}

// Prepares exactly one statement. `persistent` tells the engine the statement will be reused.
// Anything after the first statement other than whitespace or comments is refused.
Statement PrepareSingle(sqlite3* db, const char* sql, bool persistent)
{
    sqlite3_stmt* raw = nullptr;
    const char* tail = nullptr;
    const unsigned flags = persistent ? SQLITE_PREPARE_PERSISTENT : 0;
    const int rc = sqlite3_prepare_v3(db, sql ? sql : "", -1, flags, &raw, &tail);
    Statement statement(raw);
    if (rc != SQLITE_OK)
        ThrowEngineError(db, rc);
    // The tail is prepared only to learn whether it holds a statement: whitespace or comments
    // prepare to null and are allowed, while "SELECT 1; SELECT 2" yields a second statement and
    // throws; extraStatement finalizes it either way.
    if (tail && *tail) {
        sqlite3_stmt* extra = nullptr;
        const int rest = sqlite3_prepare_v2(db, tail, -1, &extra, nullptr);
        Statement extraStatement(extra);
        if (rest != SQLITE_OK || extra) {
            throw _com_error(DB_E_ERRORSINCOMMAND, "Characters found after end of SQL statement.", kEngineSource);
        }
    }
    // A text of only whitespace or comments prepares successfully but yields no statement.
    if (!statement)
        throw _com_error(DB_E_ERRORSINCOMMAND, "The SQL text holds no statement.", kEngineSource);
    return statement;
}

void BindVariant(sqlite3_stmt* statement, int index, const _variant_t& value)
{
    int rc = SQLITE_OK;
    switch (value.vt) {
    case VT_EMPTY:
    case VT_NULL:
        rc = sqlite3_bind_null(statement, index);
        break;
    case VT_BSTR:
        // SQLITE_TRANSIENT makes the engine take its own copy before the call returns, so the text
        // need not outlive it.
        rc = sqlite3_bind_text(statement, index, value.GetText(), value.GetText().GetLength(), SQLITE_TRANSIENT);
        break;
    case VT_I1: rc = sqlite3_bind_int(statement, index, value.cVal); break;
    case VT_UI1: rc = sqlite3_bind_int(statement, index, value.bVal); break;
    case VT_I2: rc = sqlite3_bind_int(statement, index, value.iVal); break;
    case VT_UI2: rc = sqlite3_bind_int(statement, index, value.uiVal); break;
    case VT_I4:
    case VT_INT: rc = sqlite3_bind_int(statement, index, value.lVal); break;
    case VT_UI4:
    // Unsigned 32-bit values go in as 64-bit, so 4000000000 stays positive instead of wrapping
    // negative.
    case VT_UINT: rc = sqlite3_bind_int64(statement, index, value.ulVal); break;
    // Any non-zero boolean is stored as -1, the variant form of true, and false as 0.
    case VT_BOOL: rc = sqlite3_bind_int(statement, index, value.boolVal ? -1 : 0); break;
    case VT_R4: rc = sqlite3_bind_double(statement, index, value.fltVal); break;
    case VT_R8:
    case VT_DATE: rc = sqlite3_bind_double(statement, index, value.dblVal); break;
    // Any other variant type is refused before the statement is touched.
    default:
        throw _com_error(DB_E_CANTCONVERTVALUE, "A value of this type cannot be stored in the database.",
                         kEngineSource);
    }
    // sqlite3_db_handle gives the statement's own connection, so the error text comes from the
    // connection that failed.
    if (rc != SQLITE_OK)
        ThrowEngineError(sqlite3_db_handle(statement), rc);
}

namespace {

// Runs the statement to its end, discarding rows. On failure it resets the statement before
// throwing, so the statement holds nothing open and can be stepped again.
void StepOnly(sqlite3* db, sqlite3_stmt* statement)
{
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) {
        sqlite3_reset(statement);
        ThrowEngineError(db, rc);
    }
}

void ExecOrThrow(sqlite3* db, const char* sql)
{
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        ThrowEngineError(db, rc);
}

// Whether `statement` changes what the database holds and so commits a log page: not a
// transaction's own statements, a pragma (one that writes, writes the header page itself) or
// those that cannot run inside a transaction.
bool ChangesTheDatabase(sqlite3_stmt* statement)
{
    if (sqlite3_stmt_readonly(statement))
        return false;
    const char* sql = sqlite3_sql(statement);
    for (;;) {
        // Skips leading whitespace and comments; a "--" comment with no newline after it, or an
        // unclosed block comment, leaves sql null, and the statement counts as not changing the
        // database.
        while (sql && std::isspace(static_cast<unsigned char>(*sql)))
            ++sql;
        if (sql && sql[0] == '-' && sql[1] == '-') {
            sql = std::strchr(sql, '\n');
        } else if (sql && sql[0] == '/' && sql[1] == '*') {
            sql = std::strstr(sql + 2, "*/");
            sql = sql ? sql + 2 : nullptr;
        } else {
            break;
        }
    }
    if (!sql)
        return false;
    for (const char* keyword : { "BEGIN", "COMMIT", "END", "ROLLBACK", "SAVEPOINT", "RELEASE", "PRAGMA", "VACUUM",
                                 "ATTACH", "DETACH" }) {
        const std::size_t length = std::strlen(keyword);
        // The keyword must end at a non-identifier character: "END;" matches, but "ENDX" does not.
        if (sqlite3_strnicmp(sql, keyword, int(length)) == 0 &&
            !std::isalnum(static_cast<unsigned char>(sql[length])) && sql[length] != '_')
            return false;
    }
    return true;
}

} // namespace

// Steps a statement to its end. A statement that changes the database has the log mark stamped in
// the same transaction as its change, so neither can commit without the other.
void StepToDone(sqlite3* db, sqlite3_stmt* statement)
{
    if (!ChangesTheDatabase(statement)) {
        StepOnly(db, statement);
        return;
    }
    // Every commit carries the database file's mark (see WriteAheadLog.h).
    if (!sqlite3_get_autocommit(db)) {
        StampLogMark(db);
        StepOnly(db, statement);
        return;
    }
    // A statement on its own commits by itself: it runs in a transaction of its own with the mark.
    ExecOrThrow(db, "BEGIN IMMEDIATE");
    try {
        StampLogMark(db);
        StepOnly(db, statement);
        ExecOrThrow(db, "COMMIT");
    } catch (...) {
        // Rolls back only while the transaction is still open, since some failures have already
        // ended it. The rollback's own result is ignored so the original error is what propagates.
        if (!sqlite3_get_autocommit(db))
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

} // namespace ktado
