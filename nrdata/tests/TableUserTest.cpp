// The user table's name lookup: "<name>(<id>)" of exactly the user asked for; passwords stored
// as Argon2id hashes, rows of older versions (passwords as typed or as a SHA-256) read and
// brought into the new form.
#include "nrdata/table/TBLUser.h"
#include "support/StationDatabase.h"
#include "support/StoredPassword.h"

namespace {

class TableUser : public nrdata_test::StationDatabase
{
protected:
    void AddUser(const char* id, const char* name)
    {
        TBLUser user(&m_db);
        user.M_ID = id;
        user.M_NAME = name;
        user.M_LEVEL = 2;
        ASSERT_EQ(user.Add(), 1) << id;
    }
};

TEST_F(TableUser, NameStringIsTheNameWithTheIdInBrackets)
{
    AddUser("doc1", "Hana Kim");
    AddUser("doc2", "");
    EXPECT_EQ(TBLUser::GetUserNameStringInDatabase(&m_db, "doc1"), "Hana Kim(doc1)");
    EXPECT_EQ(TBLUser::GetUserNameStringInDatabase(&m_db, "doc2"), "(doc2)");
    EXPECT_EQ(TBLUser::GetUserNameStringInDatabase(&m_db, "nobody"), "");
    EXPECT_EQ(TBLUser::GetUserNameStringInDatabase(&m_db, ""), "");
    EXPECT_EQ(TBLUser::GetUserNameStringInDatabase(nullptr, "doc1"), "");
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(TableUser, IdsWithWildcardsOrQuotesNameOnlyThemselves)
{
    AddUser("nurse1", "Ana");
    AddUser("nurseA", "Bea");
    AddUser("O'Hara", "Cora");
    struct Case
    {
        const char* id;
        const char* expected;
    } cases[] = {
        { "nurse_", "" },    // would match nurse1 as a LIKE pattern
        { "nurse%", "" },
        { "%", "" },
        { "_'Hara", "" },
        { "O'Hara", "Cora(O'Hara)" },
        { "nurseA", "Bea(nurseA)" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(TBLUser::GetUserNameStringInDatabase(&m_db, c.id).str(), c.expected) << c.id;

    AddUser("nurse_", "Dana");
    EXPECT_EQ(TBLUser::GetUserNameStringInDatabase(&m_db, "nurse_"), "Dana(nurse_)");
}

// What the password column holds, read back from the file: never the password, but its Argon2id
// hash; one password gives each user a hash of its own. A typed password longer than its 50
// characters is cut as every text is before it is hashed; an empty one stays empty.
TEST_F(TableUser, PasswordsAreStoredAsArgon2idHashesThatOnlyTheirPasswordMatches)
{
    using nrdata_test::StoredPassword;
    struct Case
    {
        const char* id;
        CString typed;
        CString matching; // what matches the stored row
    } cases[] = {
        { "u1", "Secret-1", "Secret-1" },
        { "u2", "Secret-1", "Secret-1" },
        { "u3", CString('p', 51), CString('p', 47) + "..." },
        { "u4", "", "" },
    };
    for (const Case& c : cases) {
        TBLUser user(&m_db);
        user.M_ID = c.id;
        user.M_PASSWORD = c.typed;
        ASSERT_EQ(user.Add(), 1) << c.id;
        EXPECT_EQ(user.M_PASSWORD.str(), StoredPassword(m_path, c.id));
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const std::string stored = StoredPassword(m_path, c.id);
        TBLUser user(&m_db);
        user.M_ID = c.id;
        ASSERT_EQ(user.Get(), 1);
        EXPECT_TRUE(user.PasswordMatches(c.matching));
        if (c.typed.IsEmpty()) {
            EXPECT_EQ(stored, "");
            EXPECT_FALSE(user.PasswordMatches("x"));
            continue;
        }
        EXPECT_TRUE(nrdata_test::IsStoredHashOf(stored, c.matching.str())) << stored;
        EXPECT_EQ(user.M_PASSWORD.str(), stored) << "a check changes nothing of a current hash";
        if (c.id != std::string("u1"))
            continue; // a hash is slow on purpose: the wrong passwords are tried on one user
        EXPECT_FALSE(nrdata_test::IsStoredHashOf(stored, "secret-1")) << stored;
        for (const char* other : { "secret-1", "Secret-1 " })
            EXPECT_FALSE(user.PasswordMatches(other)) << other;
    }
    EXPECT_NE(StoredPassword(m_path, "u1"), StoredPassword(m_path, "u2"));
    EXPECT_TRUE(Boxes().empty());
}

// Rows that older versions wrote: the password as typed, or "sha256$<salt>$<hash>" (here the
// hash of "Secret-1" worked out with python3's hashlib). Each is matched as it is and a wrong
// password fails; the row as typed is hashed at its next save; the older hash cannot be turned
// into the new form without its password, so it stays until its user's password matched once,
// and is in the new form after the row's next save.
TEST_F(TableUser, RowsOfOlderVersionsMatchAndAreInTheNewFormAfterTheirNextSave)
{
    using nrdata_test::StoredPassword;
    const char* const older =
        "sha256$00112233445566778899aabbccddeeff$91d564cc98e7da92ea310b0b1f6dae479f226a5883528fcdc6d3f43cba226e51";
    Exec("INSERT INTO TBLUser (M_ID, M_NAME, M_PASSWORD, M_LEVEL) VALUES ('typed', 'ANNA', 'pw-Old', 1)");
    Exec(FormatString("INSERT INTO TBLUser (M_ID, M_NAME, M_PASSWORD, M_LEVEL) VALUES ('hashed', 'BEA', '%s', 1)", older));
    struct Case
    {
        const char* id;
        const char* password;
        const char* wrong;
    } cases[] = { { "typed", "pw-Old", "pw-old" }, { "hashed", "Secret-1", "secret-1" } };

    // Saved without a check of the password: only the row as typed can be hashed.
    for (const Case& c : cases) {
        TBLUser user(&m_db);
        user.M_ID = c.id;
        ASSERT_EQ(user.Get(), 1);
        EXPECT_FALSE(user.PasswordMatches(c.wrong));
        EXPECT_FALSE(user.PasswordMatches(""));
        user.M_NAME += " BERG";
        ASSERT_EQ(user.Update(), 1);
    }
    EXPECT_TRUE(nrdata_test::IsStoredHashOf(StoredPassword(m_path, "typed"), "pw-Old"));
    EXPECT_EQ(StoredPassword(m_path, "hashed"), older) << "a wrong password changed the row";

    // The user of the older hash logs in; the row's next save stores the new form.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        TBLUser user(&m_db);
        user.M_ID = c.id;
        ASSERT_EQ(user.Get(), 1);
        EXPECT_TRUE(user.PasswordMatches(c.password));
        ASSERT_EQ(user.Update(), 1);
        const std::string stored = StoredPassword(m_path, c.id);
        EXPECT_TRUE(nrdata_test::IsStoredHashOf(stored, c.password)) << stored;
        TBLUser again(&m_db);
        again.M_ID = c.id;
        ASSERT_EQ(again.Get(), 1);
        EXPECT_TRUE(again.PasswordMatches(c.password));
        EXPECT_FALSE(again.PasswordMatches(c.wrong));
    }
    EXPECT_EQ(Text("SELECT M_NAME FROM TBLUser WHERE M_ID='typed'"), "ANNA BERG");
    EXPECT_TRUE(Boxes().empty());
}

} // namespace
