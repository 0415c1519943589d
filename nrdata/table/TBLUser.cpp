// TBLUser: the user table's columns, the stored passwords, the name lookup and ids.
#include "nrdata/table/TBLUser.h"

#include "nrdata/list/TextFit.h"

#include "ktutilex/KTAdo.h"
#include "ktutilex/ado/PasswordHash.h"

#include <array>

namespace {

using Row = TBLUserRow;

constexpr std::array kColumns {
    TBLText("M_ID", &Row::M_ID, 50, TBLKey),
    TBLText("M_NAME", &Row::M_NAME, 50),
    TBLText("M_PASSWORD", &Row::M_PASSWORD, Row::kStoredPasswordWidth),
    TBLLong("M_LEVEL", &Row::M_LEVEL),
    TBLDate("M_REG_DATE", &Row::M_REG_DATE),
    TBLDate("M_EDIT_DATE", &Row::M_EDIT_DATE),
};

static_assert(Row::kStoredPasswordWidth > ktado::kPasswordHashLength);
// A typed password is held to kPasswordLimit, and every stored form is longer.
static_assert(Row::kPasswordLimit < ktado::kShortestPasswordHash);

// A typed password as it is hashed and checked: cut to its limit as FieldCheck cuts a text.
CString LimitedPassword(const char* typed)
{
    CString password = typed ? typed : "";
    FitText(password, Row::kPasswordLimit, TRUE);
    return password;
}

} // namespace

std::span<const TBLColumn<TBLUserRow>> TBLUserRow::Columns() { return kColumns; }

// ---- passwords ----------------------------------------------------------------------------------

bool TBLUserRow::IsHashedPassword(const char* stored)
{
    return ktado::IsPasswordHash(stored ? stored : "");
}

CString TBLUserRow::HashPassword(const char* typed)
{
    return CString(ktado::HashPassword(LimitedPassword(typed).str()).c_str());
}

bool TBLUserRow::PasswordMatches(const char* typed)
{
    const CString password = LimitedPassword(typed);
    if (!IsHashedPassword(M_PASSWORD))
        return ktado::PasswordsEqual(M_PASSWORD.str(), password.str());
    if (!ktado::PasswordMatchesHash(M_PASSWORD.str(), password.str()))
        return false;
    if (!ktado::IsCurrentPasswordHash(M_PASSWORD.str())) {
        const CString current = HashPassword(password);
        if (!current.IsEmpty())
            M_PASSWORD = current;
    }
    return true;
}

bool TBLUserRow::PrepareToStore()
{
    if (M_PASSWORD.IsEmpty() || IsHashedPassword(M_PASSWORD))
        return true;
    const CString hash = HashPassword(M_PASSWORD);
    if (hash.IsEmpty())
        return false;
    M_PASSWORD = hash;
    return true;
}

CString TBLUser::GetUserNameStringInDatabase(KTAdo* db, CString id)
{
    if (id.IsEmpty())
        return CString();
    // "=" and not LIKE: an id holding "_" or "%" names that one user and no other.
    TBLUser user(db);
    user.AddCondition(FormatString("M_ID='%s'", KTAdo::EscapeString(id).GetString()));
    CString name;
    if (user.CursorOpenCondition() > 0 && user.CursorGet())
        name = user.M_NAME + "(" + user.M_ID + ")";
    user.CursorClose();
    return name;
}

CString TBLUser::GetUniqueId(KTAdo* db) { return UniqueDateId(db, kTableName, "M_ID"); }
