// TBLUser: the stations' users, doctors, nurses and system users (table TBLUser, key M_ID).
//
// A user's password is never stored as typed: Add and Update store a typed password as its
// password hash (ktutilex/ado/PasswordHash.h: Argon2id, with a random salt), as the database
// keeps its own password. Rows that older versions wrote hold the password as typed or as
// "sha256$<salt>$<hash>"; they are read as they are and checked as they are. One as typed is
// hashed when its row is next stored; one of the older hash is replaced by the current form once
// its password matched (the password is needed to make it), at the row's next save.
#pragma once

#include "nrdata/table/TBLTable.h"

// The columns of one user row. The members stand name first; the table's column order (the
// order of Columns()) begins with the id.
struct TBLUserRow
{
    static constexpr const char* kTableName = "TBLUser";
    // The longest password a user types; a longer one is cut as FieldCheck cuts a text.
    static constexpr int kPasswordLimit = 50;
    // The longest stored form: the width of the password column. Every stored form is longer
    // than a typed password may be, so neither is ever taken for the other.
    static constexpr int kStoredPasswordWidth = 128;
    static std::span<const TBLColumn<TBLUserRow>> Columns();

    CString M_NAME;
    CString M_ID;
    CString M_PASSWORD;       // the password hash (as typed in rows of older versions)
    LONG M_LEVEL { 0 };       // 0 system, 1 nurse, 2 doctor
    COleDateTime M_REG_DATE;
    COleDateTime M_EDIT_DATE;

    // Whether `typed` is this user's password: it matches the stored hash, or is the text itself
    // in a row that an older version wrote. A match against a stored form that is not the
    // current one puts the current form into M_PASSWORD, for the row's next save.
    bool PasswordMatches(const char* typed);
    // The stored form of a typed password, with a new salt; empty when it cannot be made.
    static CString HashPassword(const char* typed);
    // Whether `stored` is a stored form of a password (and not a password as typed).
    static bool IsHashedPassword(const char* stored);
    // Before Add and Update: a password as typed becomes its stored form; an empty one stays
    // empty (no password). False, with nothing to store, when the hash cannot be made.
    bool PrepareToStore();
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
