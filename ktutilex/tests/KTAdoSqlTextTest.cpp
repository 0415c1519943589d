// The SQL side of the database layer: date literals, row ids for writable queries, LIKE, and
// the password hashes.
#include "ktutilex/ado/CaseInsensitiveLike.h"
#include "ktutilex/ado/PasswordHash.h"
#include "ktutilex/ado/SqlText.h"

#include "platform/core/OleDateTime.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

namespace {

// Each case runs a SQL text through TranslateDateLiterals. A #...# date outside quotes, brackets
// and comments becomes DayCountLiteral of that day. Inside any of those, or when it does not
// parse, the text stays as written.
TEST(DateLiterals, BecomeDayCountsOutsideQuotesOnly)
{
    // The expected text is built with the same DayCountLiteral, from COleDateTime's serial day
    // count m_dt. So the cases test where substitution happens and which forms parse, not how the
    // number is formatted.
    const CString day = ktado::DayCountLiteral(COleDateTime(2006, 3, 7, 0, 0, 0).m_dt);
    // A date as early as year 1000 is still replaced by its day count, not left alone.
    const CString noDate = ktado::DayCountLiteral(COleDateTime(1000, 1, 1, 0, 0, 0).m_dt);
    struct Case
    {
        const char* sql;
        CString expected;
    };
    // Forms covered are dashes, slashes, and month/day/year (3/7/2006 is 7 March). The doubled
    // quote '' must not end the string early, so only D's date is replaced. A # inside a bracketed
    // name and a date after -- stay unchanged.
    const Case cases[] = {
        { "P_REG_DATE>=#2006-03-07#", "P_REG_DATE>=" + day },
        { "P_REG_DATE>=#2006/03/07# AND 1", "P_REG_DATE>=" + day + " AND 1" },
        { "P_REG_DATE=#3/7/2006#", "P_REG_DATE=" + day },
        { "X=#1000-01-01#", "X=" + noDate },
        { "C='#2006-03-07#'", "C='#2006-03-07#'" },
        { "C='it''s #2006-03-07#' OR D=#2006-03-07#", "C='it''s #2006-03-07#' OR D=" + day },
        { "[odd#name]=1 -- #2006-03-07#", "[odd#name]=1 -- #2006-03-07#" },
        { "X=#not a date#", "X=#not a date#" },
        { "X=#", "X=#" },
    };
    for (const Case& c : cases)
        EXPECT_STREQ(ktado::TranslateDateLiterals(c.sql), c.expected) << c.sql;
    // The time of day must survive as the fraction. 12:00 adds 0.5, so reading the result as a
    // double must equal the serial of 2006-03-07 plus half a day.
    EXPECT_DOUBLE_EQ(std::stod(ktado::TranslateDateLiterals("#2006-03-07 12:00:00#").str()),
                     COleDateTime(2006, 3, 7, 12, 0, 0).m_dt);
}

// AddRowIdColumn puts the table's quoted rowid after the last item of the outer select list. An
// empty result means the query is not given a rowid column.
TEST(RowIds, AddedToPlainSelectsOfOneTableOnly)
{
    struct Case
    {
        const char* sql;
        const char* expected;
    };
    // The FROM of a subquery and a FROM inside quotes are passed over; only the outer FROM counts.
    // DISTINCT, GROUP BY, UNION and non-SELECT statements give an empty string.
    const Case cases[] = {
        { "SELECT * FROM T WHERE A='x'", "SELECT *, \"T\".rowid FROM T WHERE A='x'" },
        { "select a, (SELECT max(b) FROM U) FROM T ORDER BY 1", "select a, (SELECT max(b) FROM U), \"T\".rowid FROM T ORDER BY 1" },
        { "SELECT 'FROM' AS f FROM T", "SELECT 'FROM' AS f, \"T\".rowid FROM T" },
        { "SELECT DISTINCT a FROM T", "" },
        { "SELECT a FROM T GROUP BY a", "" },
        { "SELECT a FROM T UNION SELECT a FROM U", "" },
        { "PRAGMA table_info(T)", "" },
    };
    for (const Case& c : cases)
        EXPECT_STREQ(ktado::AddRowIdColumn(c.sql, "T"), c.expected) << c.sql;
}

// With escape 0, % matches any run of characters including none, and _ matches exactly one.
// Letters match without case, also beyond ASCII.
TEST(Like, MatchesWildcardsWithoutCaseForEveryLetter)
{
    struct Case
    {
        const char* pattern;
        const char* text;
        bool matches;
    };
    // For ä_ to match Äö, _ must take a whole multi-byte character. %a%b fails against text ending
    // in c because a pattern without a trailing % must reach the end. A doubled %% still matches
    // nothing between a and b.
    const Case cases[] = {
        { "%abc%", "xxABCxx", true },
        { "abc", "ABC", true },
        { "abc", "abcd", false },
        { "a_c", "aXc", true },
        { "a_c", "ac", false },
        { "%", "", true },
        { "_", "", false },
        { "%müller%", "Frau MÜLLER", true },
        { "ä_", "Äö", true },
        { "%ΣΟΦ%", "σοφία", true },
        { "%a%b%", "xxaxxbxx", true },
        { "%a%b", "xxaxxbxxc", false },
        { "a%%b", "ab", true },
    };
    for (const Case& c : cases)
        EXPECT_EQ(ktado::LikeMatches(c.pattern, c.text, 0), c.matches) << c.pattern << " / " << c.text;
    // With '!' as escape, !% stands for a literal percent sign.
    EXPECT_TRUE(ktado::LikeMatches("100!%", "100%", '!'));
    EXPECT_FALSE(ktado::LikeMatches("100!%", "1000", '!'));
}

// A new hash is Argon2id at the stations' work factor with a salt of its own, and only its
// password matches it. The older form (its hash worked out with python3's hashlib) and a hash
// of another work factor still match their password but are not current; texts of no stored
// form match nothing.
TEST(PasswordHash, OnlyItsPasswordMatchesAHashOfEitherForm)
{
    // The same password is hashed twice so the two salts can be compared.
    const std::string first = ktado::HashPassword("Secret-1");
    const std::string second = ktado::HashPassword("Secret-1");
    // In unpadded base64, 22 characters hold a 16-byte salt and 43 characters hold a 32-byte hash.
    const std::regex current(R"(\$argon2id\$v=19\$m=65536,t=2,p=1\$[A-Za-z0-9+/]{22}\$[A-Za-z0-9+/]{43})");
    EXPECT_TRUE(std::regex_match(first, current)) << first;
    EXPECT_NE(first, second) << "each hash has a salt of its own";
    const std::string older =
        "sha256$00112233445566778899aabbccddeeff$91d564cc98e7da92ea310b0b1f6dae479f226a5883528fcdc6d3f43cba226e51";
    const std::string weaker = "$argon2id$v=19$m=8,t=1,p=1$BFRuGI63j9pGBnC+o+YY6g$HHTd/N0WiDE5QkfeBBzxCfstEDsAdzk1x1yJ3w7VbTM";
    // Case keeps references to the strings above, which outlive the loop.
    struct Case
    {
        const std::string& stored;
        bool current;
    } hashes[] = { { first, true }, { older, false }, { weaker, false } };
    // Every stored form must be recognised and accept exactly "Secret-1". A changed letter case or
    // a trailing space must fail.
    for (const Case& c : hashes) {
        SCOPED_TRACE(c.stored);
        EXPECT_TRUE(ktado::IsPasswordHash(c.stored));
        EXPECT_EQ(ktado::IsCurrentPasswordHash(c.stored), c.current);
        EXPECT_TRUE(ktado::PasswordMatchesHash(c.stored, "Secret-1"));
        for (const char* wrong : { "secret-1", "Secret-1 " })
            EXPECT_FALSE(ktado::PasswordMatchesHash(c.stored, wrong)) << wrong;
    }
    EXPECT_TRUE(ktado::IsCurrentPasswordHash(second));
    // An empty password still gets a hash, and only the empty password matches it.
    const std::string empty = ktado::HashPassword("");
    EXPECT_TRUE(ktado::PasswordMatchesHash(empty, ""));
    EXPECT_FALSE(ktado::PasswordMatchesHash(empty, "x"));

    // Cases are a plain password, an empty text, cut-off texts and an upper-case salt in the older
    // form. Also a damaged final character and an argon2i hash with other parameters.
    const std::string notHashes[] = {
        "Secret-1", "", "sha256$", older.substr(0, older.size() - 1), "sha256$00112233445566778899AABBCCDDEEFF$" + older.substr(40),
        "$argon2id$", first.substr(0, first.size() - 1) + "!", "$argon2i$v=19$m=64,t=3,p=1$2V5p8Sp36j5wn4g0R+i99g$G2uYtqnHi413p6bJe7iPxrKMVdmJoz6UaZ6LD81i5ds",
    };
    for (const std::string& text : notHashes) {
        EXPECT_FALSE(ktado::IsPasswordHash(text)) << text;
        EXPECT_FALSE(ktado::PasswordMatchesHash(text, "Secret-1")) << text;
        // Offering each text as its own password shows that stored text is never compared as a
        // plain password.
        EXPECT_FALSE(ktado::PasswordMatchesHash(text, text)) << text;
    }
}

// Letter case, length and trailing space each make two passwords differ. Two empty passwords count
// as equal.
TEST(PasswordHash, PasswordsAreEqualOnlyByteForByte)
{
    EXPECT_TRUE(ktado::PasswordsEqual("", ""));
    EXPECT_TRUE(ktado::PasswordsEqual("pw-Old", "pw-Old"));
    for (const char* other : { "pw-old", "pw-Ol", "pw-Old ", "" })
        EXPECT_FALSE(ktado::PasswordsEqual("pw-Old", other)) << other;
}

} // namespace
