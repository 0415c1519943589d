// TBLUser: the stations' users, doctors, nurses and system users (table TBLUser, key M_ID).
//
// A user's password is never stored as typed: Add and Update store a typed password as
// "sha256$<salt>$<hash>", a random salt and the SHA-256 of salt and password, as the database
// keeps its own password. Rows that older versions wrote hold the password as typed; they are
// read as they are, checked as they are, and hashed when they are next stored.
#pragma once

#include "nrdata/table/TBLTable.h"

// The columns of one user row. The members stand name first; the table's column order (the
// order of Columns()) begins with the id.
struct TBLUserRow
{
    static constexpr const char* kTableName = "TBLUser";
    // The longest password a user types; a longer one is cut as FieldCheck cuts a text.
    static constexpr int kPasswordLimit = 50;
    // The stored form's length: the width of the password column.
    static constexpr int kStoredPasswordWidth = 104;
    static std::span<const TBLColumn<TBLUserRow>> Columns();

    CString M_NAME;
    CString M_ID;
    CString M_PASSWORD;       // the salted hash (as typed in rows of older versions)
    LONG M_LEVEL { 0 };       // 0 system, 1 nurse, 2 doctor
    COleDateTime M_REG_DATE;
    COleDateTime M_EDIT_DATE;

    // Whether `typed` is this user's password: its hash under the stored salt, or the text
    // itself in a row that an older version wrote.
    bool PasswordMatches(const char* typed) const;
    // The stored form of a typed password, with a new salt.
    static CString HashPassword(const char* typed);
    // Whether `stored` is the stored form of a password (and not a password as typed).
    static bool IsHashedPassword(const char* stored);
    // Before Add and Update: a password as typed becomes its stored form; an empty one stays
    // empty (no password).
    void PrepareToStore();
};

class TBLUser : public TBLTable<TBLUser, TBLUserRow>
{
public:
    explicit TBLUser(KTAdo* db = nullptr) : TBLTable(db) {}

    // "<name>(<id>)" of the user whose id is `id` (compared as a key, never as a pattern);
    // the empty text for an empty id or when no user has it.
    static CString GetUserNameStringInDatabase(KTAdo* db, CString id);
    // A user id that no row holds yet, as TBLPatient::GetUniqueId.
    static CString GetUniqueId(KTAdo* db);
};
