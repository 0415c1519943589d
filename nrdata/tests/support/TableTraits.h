// What the typed table tests need to know of each table class: its key, one text and one date
// column to change, and a full row written once as SQL literals (for rows put in past the
// class) and once as member values (for rows the class writes), with the text each column
// reads back as.
#pragma once

#include "nrdata/table/TBLPatient.h"
#include "nrdata/table/TBLStudy.h"
#include "nrdata/table/TBLUser.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

// A global overload in COleDateTime's own namespace, so googletest finds it when it prints a
// failed date comparison: a null date prints as "<null date>", any other date to the second.
inline void PrintTo(const COleDateTime& date, std::ostream* out)
{
    *out << (date.GetStatus() == COleDateTime::null ? "<null date>" : date.Format("%Y-%m-%d %H:%M:%S").GetString());
}

namespace nrdata_test {

// One column of a full row, written two ways: a row put in with SQL uses `literal`, and the check
// of what the database holds compares against `readBack`.
struct ColumnValue
{
    const char* column;
    // Texts stand in single quotes, dates between '#' marks, and numbers bare.
    const char* literal;  // as it stands in an INSERT
    // A date written without a time reads back with midnight, so "#1980-05-17#" reads "1980-05-17
    // 00:00:00".
    const char* readBack; // as StationDatabase::Text reads it
};

// The patient table: rows are keyed by P_ID, the last name is the text changed, and the birthday
// is the date changed.
struct PatientTraits
{
    using Table = TBLPatient;
    static constexpr const char* kTable = "TBLPatient";
    static constexpr const char* kKeyColumn = "P_ID";
    static constexpr const char* kTextColumn = "P_LAST_NAME";
    static constexpr const char* kDateColumn = "P_BIRTHDAY";
    // The widest text the tests put in kTextColumn, in characters: 30 here, 255 for the study's
    // comment and 50 for the user's name.
    static constexpr int kTextWidth = 30;
    // Text and Date return references, so a test can change the member in place before it saves
    // the row again.
    static void SetKey(Table& t, const char* key) { t.P_ID = key; }
    static CString& Text(Table& t) { return t.P_LAST_NAME; }
    static COleDateTime& Date(Table& t) { return t.P_BIRTHDAY; }

    // Row and Fill describe the same row: each readBack equals the member Fill sets, so a row put
    // in past the class and one the class writes pass the same ExpectFilled.
    static std::vector<ColumnValue> Row()
    {
        return {
            { "P_ID", "'20060307-001'", "20060307-001" },
            { "P_FIRST_NAME", "'Eva'", "Eva" },
            { "P_LAST_NAME", "'Novak'", "Novak" },
            { "P_REG_DATE", "#2006-03-07 09:15:00#", "2006-03-07 09:15:00" },
            { "P_BIRTHDAY", "#1980-05-17#", "1980-05-17 00:00:00" },
            { "P_HEIGHT", "165.5", "165.5" },
            { "P_WEIGHT", "71.25", "71.25" },
            { "P_COMMENT", "'second pregnancy'", "second pregnancy" },
            { "P_DOCTOR_ID", "'doc1'", "doc1" },
            { "P_LMP", "#2005-06-01#", "2005-06-01 00:00:00" },
            { "P_EDC", "#1000-01-01#", "1000-01-01 00:00:00" },
            { "P_GR", "2", "2" },
            { "P_PA", "-1", "-1" },
            { "P_EDIT_DATE", "#2006-03-08 10:00:30#", "2006-03-08 10:00:30" },
        };
    }
    static void Fill(Table& t)
    {
        t.P_ID = "20060307-001";
        t.P_FIRST_NAME = "Eva";
        t.P_LAST_NAME = "Novak";
        t.P_REG_DATE = COleDateTime(2006, 3, 7, 9, 15, 0);
        t.P_BIRTHDAY = COleDateTime(1980, 5, 17, 0, 0, 0);
        t.P_HEIGHT = 165.5;
        t.P_WEIGHT = 71.25;
        t.P_COMMENT = "second pregnancy";
        t.P_DOCTOR_ID = "doc1";
        t.P_LMP = COleDateTime(2005, 6, 1, 0, 0, 0);
        // Kept equal to the row's "#1000-01-01#" literal, so both ways of writing the row store
        // the same date.
        t.P_EDC = COleDateTime(1000, 1, 1, 0, 0, 0);
        t.P_GR = 2;
        // A negative value, matching the "-1" literal, so the check covers a signed number too.
        t.P_PA = -1;
        t.P_EDIT_DATE = COleDateTime(2006, 3, 8, 10, 0, 30);
    }
    // The expected row comes from Fill rather than from repeated values, so Fill stays the one
    // place they are set. Each member gets its own EXPECT_EQ, so every column that differs is
    // reported by name.
    static void ExpectFilled(const Table& t)
    {
        Table expected;
        Fill(expected);
        EXPECT_EQ(t.P_ID, expected.P_ID);
        EXPECT_EQ(t.P_FIRST_NAME, expected.P_FIRST_NAME);
        EXPECT_EQ(t.P_LAST_NAME, expected.P_LAST_NAME);
        EXPECT_EQ(t.P_REG_DATE, expected.P_REG_DATE);
        EXPECT_EQ(t.P_BIRTHDAY, expected.P_BIRTHDAY);
        EXPECT_EQ(t.P_HEIGHT, expected.P_HEIGHT);
        EXPECT_EQ(t.P_WEIGHT, expected.P_WEIGHT);
        EXPECT_EQ(t.P_COMMENT, expected.P_COMMENT);
        EXPECT_EQ(t.P_DOCTOR_ID, expected.P_DOCTOR_ID);
        EXPECT_EQ(t.P_LMP, expected.P_LMP);
        EXPECT_EQ(t.P_EDC, expected.P_EDC);
        EXPECT_EQ(t.P_GR, expected.P_GR);
        EXPECT_EQ(t.P_PA, expected.P_PA);
        EXPECT_EQ(t.P_EDIT_DATE, expected.P_EDIT_DATE);
    }
};

// The study table: S_ID is the key the tests vary, the comment is the text changed, and the start
// time is the date changed.
struct StudyTraits
{
    using Table = TBLStudy;
    static constexpr const char* kTable = "TBLStudy";
    static constexpr const char* kKeyColumn = "S_ID";
    static constexpr const char* kTextColumn = "S_COMMENT";
    static constexpr const char* kDateColumn = "S_START_TIME";
    static constexpr int kTextWidth = 255;
    // The study id stays fixed; the patient id is the part the tests vary.
    static void SetKey(Table& t, const char* key)
    {
        t.S_ID = key;
        // This is the same value Row and Fill use, so a row keyed through SetKey has the study id
        // the full row has.
        t.S_STUDY_ID = "20060307140509";
    }
    static CString& Text(Table& t) { return t.S_COMMENT; }
    static COleDateTime& Date(Table& t) { return t.S_START_TIME; }

    static std::vector<ColumnValue> Row()
    {
        return {
            { "S_ID", "'20060307-001'", "20060307-001" },
            { "S_STUDY_ID", "'20060307140509'", "20060307140509" },
            { "S_START_TIME", "#2006-03-07 14:05:09#", "2006-03-07 14:05:09" },
            { "S_LENGTH", "3600", "3600" },
            { "S_LOSS", "12", "12" },
            { "S_DOCTOR_ID", "'doc1'", "doc1" },
            { "S_NURSE_ID", "'nurse2'", "nurse2" },
            { "S_COMMENT", "'quiet trace'", "quiet trace" },
            { "S_MEMB_STATUS", "3", "3" },
            { "S_EDIT_DATE", "#2006-03-07 15:05:09#", "2006-03-07 15:05:09" },
        };
    }
    static void Fill(Table& t)
    {
        t.S_ID = "20060307-001";
        t.S_STUDY_ID = "20060307140509";
        t.S_START_TIME = COleDateTime(2006, 3, 7, 14, 5, 9);
        t.S_LENGTH = 3600;
        t.S_LOSS = 12;
        t.S_DOCTOR_ID = "doc1";
        t.S_NURSE_ID = "nurse2";
        t.S_COMMENT = "quiet trace";
        t.S_MEMB_STATUS = 3;
        t.S_EDIT_DATE = COleDateTime(2006, 3, 7, 15, 5, 9);
    }
    static void ExpectFilled(const Table& t)
    {
        Table expected;
        Fill(expected);
        EXPECT_EQ(t.S_ID, expected.S_ID);
        EXPECT_EQ(t.S_STUDY_ID, expected.S_STUDY_ID);
        EXPECT_EQ(t.S_START_TIME, expected.S_START_TIME);
        EXPECT_EQ(t.S_LENGTH, expected.S_LENGTH);
        EXPECT_EQ(t.S_LOSS, expected.S_LOSS);
        EXPECT_EQ(t.S_DOCTOR_ID, expected.S_DOCTOR_ID);
        EXPECT_EQ(t.S_NURSE_ID, expected.S_NURSE_ID);
        EXPECT_EQ(t.S_COMMENT, expected.S_COMMENT);
        EXPECT_EQ(t.S_MEMB_STATUS, expected.S_MEMB_STATUS);
        EXPECT_EQ(t.S_EDIT_DATE, expected.S_EDIT_DATE);
    }
};

// The user table: M_ID is the key, the name is the text changed, and the registration date is the
// date changed.
struct UserTraits
{
    // A row holds its password as a salted hash (here that of "Secret-1"); being one already,
    // it is written and reads back as it is.
    static constexpr char kPassword[] = "sha256$00112233445566778899aabbccddeeff$"
                                        "91d564cc98e7da92ea310b0b1f6dae479f226a5883528fcdc6d3f43cba226e51";
    // This is kPassword in single quotes for an INSERT. The two constants must keep the same
    // characters, or the readBack check fails.
    static constexpr char kPasswordLiteral[] =
        "'sha256$00112233445566778899aabbccddeeff$"
        "91d564cc98e7da92ea310b0b1f6dae479f226a5883528fcdc6d3f43cba226e51'";
    using Table = TBLUser;
    static constexpr const char* kTable = "TBLUser";
    static constexpr const char* kKeyColumn = "M_ID";
    static constexpr const char* kTextColumn = "M_NAME";
    static constexpr const char* kDateColumn = "M_REG_DATE";
    static constexpr int kTextWidth = 50;
    // There is only one key column here, so SetKey sets M_ID and nothing else.
    static void SetKey(Table& t, const char* key) { t.M_ID = key; }
    static CString& Text(Table& t) { return t.M_NAME; }
    static COleDateTime& Date(Table& t) { return t.M_REG_DATE; }

    static std::vector<ColumnValue> Row()
    {
        return {
            { "M_ID", "'doc1'", "doc1" },
            { "M_NAME", "'Dr. Hana Kim'", "Dr. Hana Kim" },
            { "M_PASSWORD", kPasswordLiteral, kPassword },
            { "M_LEVEL", "2", "2" },
            { "M_REG_DATE", "#2006-01-02 08:00:00#", "2006-01-02 08:00:00" },
            { "M_EDIT_DATE", "#2006-02-03 09:30:00#", "2006-02-03 09:30:00" },
        };
    }
    static void Fill(Table& t)
    {
        t.M_ID = "doc1";
        t.M_NAME = "Dr. Hana Kim";
        // The stored form is set directly, not a typed password, so the row Fill writes holds the
        // same password text the SQL row holds.
        t.M_PASSWORD = kPassword;
        t.M_LEVEL = 2;
        t.M_REG_DATE = COleDateTime(2006, 1, 2, 8, 0, 0);
        t.M_EDIT_DATE = COleDateTime(2006, 2, 3, 9, 30, 0);
    }
    // M_PASSWORD is compared exactly like the other columns, so a save that rewrote the stored
    // hash would fail here.
    static void ExpectFilled(const Table& t)
    {
        Table expected;
        Fill(expected);
        EXPECT_EQ(t.M_ID, expected.M_ID);
        EXPECT_EQ(t.M_NAME, expected.M_NAME);
        // This equality holds only while the class keeps an existing "sha256$…" value unchanged
        // through Add and Get.
        EXPECT_EQ(t.M_PASSWORD, expected.M_PASSWORD);
        EXPECT_EQ(t.M_LEVEL, expected.M_LEVEL);
        EXPECT_EQ(t.M_REG_DATE, expected.M_REG_DATE);
        EXPECT_EQ(t.M_EDIT_DATE, expected.M_EDIT_DATE);
    }
};

} // namespace nrdata_test
