// The user table's name lookup: "<name>(<id>)" of exactly the user asked for; passwords stored
// as salted hashes, rows of older versions with passwords as typed.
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

// What the password column holds, read back from the file: never the password, but a salt and
// a hash; one password gives each user a hash of its own. A typed password longer than its 50
// characters is cut as every text is before it is hashed; an empty one stays empty.
TEST_F(TableUser, PasswordsAreStoredAsSaltedHashesThatOnlyTheirPasswordMatches)
{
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
        EXPECT_EQ(user.M_PASSWORD.str(),
                  Text(FormatString("SELECT M_PASSWORD FROM TBLUser WHERE M_ID='%s'", c.id)));
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const std::string stored = Text(FormatString("SELECT M_PASSWORD FROM TBLUser WHERE M_ID='%s'", c.id));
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
        for (const char* other : { "secret-1", "Secret-", "", "Secret-1 " })
            EXPECT_FALSE(user.PasswordMatches(other)) << other;
    }
    EXPECT_NE(Text("SELECT M_PASSWORD FROM TBLUser WHERE M_ID='u1'"),
              Text("SELECT M_PASSWORD FROM TBLUser WHERE M_ID='u2'"));
    EXPECT_TRUE(Boxes().empty());
}

// A row an older version wrote holds the password as typed: it is read and matched as it is,
// and the row's next save stores its hash, which the same password matches.
TEST_F(TableUser, APasswordStoredAsTypedIsMatchedAsItIsAndHashedAtTheNextSave)
{
    Exec("INSERT INTO TBLUser (M_ID, M_NAME, M_PASSWORD, M_LEVEL) VALUES ('old', 'ANNA', 'pw-Old', 1)");
    TBLUser user(&m_db);
    user.M_ID = "old";
    ASSERT_EQ(user.Get(), 1);
    EXPECT_EQ(user.M_PASSWORD, "pw-Old");
    EXPECT_TRUE(user.PasswordMatches("pw-Old"));
    EXPECT_FALSE(user.PasswordMatches("pw-old"));

    user.M_NAME = "ANNA BERG";
    ASSERT_EQ(user.Update(), 1);
    const std::string stored = Text("SELECT M_PASSWORD FROM TBLUser WHERE M_ID='old'");
    EXPECT_TRUE(nrdata_test::IsStoredHashOf(stored, "pw-Old")) << stored;
    TBLUser again(&m_db);
    again.M_ID = "old";
    ASSERT_EQ(again.Get(), 1);
    EXPECT_TRUE(again.PasswordMatches("pw-Old"));
    EXPECT_FALSE(again.PasswordMatches("pw-old"));
    EXPECT_EQ(Text("SELECT M_NAME FROM TBLUser WHERE M_ID='old'"), "ANNA BERG");
}

} // namespace
