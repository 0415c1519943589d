// TBLUser: the user table's columns, the stored passwords, the name lookup and ids.
#include "nrdata/table/TBLUser.h"

#include "nrdata/list/TextFit.h"

#include "ktutilex/KTAdo.h"
#include "ktutilex/ado/PasswordHash.h"

#include <array>
#include <string_view>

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

// The stored form of a password: the scheme, the salt and the hash, joined by '$'.
constexpr std::string_view kScheme = "sha256";
constexpr char kSeparator = '$';
constexpr std::size_t kSaltDigits = 32;
constexpr std::size_t kHashDigits = 64;
static_assert(kScheme.size() + 1 + kSaltDigits + 1 + kHashDigits == Row::kStoredPasswordWidth);
// A typed password is held to kPasswordLimit, so none of them can read as a stored form.
static_assert(Row::kPasswordLimit < Row::kStoredPasswordWidth);

bool IsLowerHex(std::string_view text)
{
    return text.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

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
    const std::string_view text = stored ? stored : "";
    if (text.size() != std::size_t(kStoredPasswordWidth) || !text.starts_with(kScheme))
        return false;
    const std::size_t salt = kScheme.size() + 1;
    const std::size_t hash = salt + kSaltDigits + 1;
    return text[salt - 1] == kSeparator && text[hash - 1] == kSeparator &&
           IsLowerHex(text.substr(salt, kSaltDigits)) && IsLowerHex(text.substr(hash));
}

CString TBLUserRow::HashPassword(const char* typed)
{
    const std::string salt = ktado::NewPasswordSalt();
    const std::string hash = ktado::SaltedPasswordHash(salt, LimitedPassword(typed).str());
    return CString((std::string(kScheme) + kSeparator + salt + kSeparator + hash).c_str());
}

bool TBLUserRow::PasswordMatches(const char* typed) const
{
    if (!IsHashedPassword(M_PASSWORD))
        return M_PASSWORD == LimitedPassword(typed);
    const std::string_view stored = M_PASSWORD.GetString();
    const std::string_view salt = stored.substr(kScheme.size() + 1, kSaltDigits);
    return ktado::SaltedPasswordHash(salt, LimitedPassword(typed).str()) ==
           stored.substr(stored.size() - kHashDigits);
}

void TBLUserRow::PrepareToStore()
{
    if (!M_PASSWORD.IsEmpty() && !IsHashedPassword(M_PASSWORD))
        M_PASSWORD = HashPassword(M_PASSWORD);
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
