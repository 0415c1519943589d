// The database file of the stations: creating an empty one from a schema text, and the
// password hash it holds.
//
// The password is not stored: the small table KTAdoInfo holds its password hash (PasswordHash.h;
// a file of an older version its salt and SHA-256 in two rows, which still open), and a
// connection is refused when the password it brings does not match. The file itself is not
// encrypted. A database without that table has no password and opens with any.
#pragma once

#include "platform/core/CString.h"

#include <cstdint>
#include <string>

struct sqlite3;

namespace ktado {

// The table of the layer's own settings; the schema listing reports it as a system table.
inline constexpr const char* kInfoTable = "KTAdoInfo";

// Creates (or replaces) the database file `path`: write-ahead logging, the statements of
// `schemaSql`, and the hash of `password` (no hash for a null or empty password). Throws
// _com_error on failure and leaves no half-made file behind.
void CreateDatabaseFile(const char* path, const char* schemaSql, const char* password);

// Stores the hash of `password` in the open database in the current form (creating KTAdoInfo
// when missing, and replacing an older form).
void StorePasswordHash(sqlite3* db, const char* password);

// The password hash the database holds (an older form's two rows as one stored form), empty when
// it holds none. Throws _com_error when the file cannot be read as a database.
std::string StoredPasswordHash(sqlite3* db);
// True when `hash` (as StoredPasswordHash gives it) is empty or `password` matches it. Slow on
// purpose (PasswordHash.h), but quick for a pair that matched before in this process.
bool PasswordMatchesStoredHash(const std::string& hash, const char* password);
// Both in one: true when the database holds no password hash or `password` matches it.
bool PasswordMatches(sqlite3* db, const char* password);

// Whether the file at `path` begins as an SQLite database does (its first 16 bytes). Read through
// the engine's file layer, which keeps its descriptors of a file open while the process holds locks
// on it: a file of this program's own connections is looked at without letting go of their locks.
bool BeginsAsADatabase(const CString& path);
// The mark a database file's header holds (its application id), read the same way; false when
// the file does not begin as a database.
bool ReadDatabaseMark(const CString& path, std::uint32_t& mark);

} // namespace ktado
