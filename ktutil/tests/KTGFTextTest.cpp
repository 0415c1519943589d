// Text members of KTGF: counting and cutting by characters over UTF-8, numbers with thousands
// separators, and the string table look-up.
#include "ktutil/KTGF.h"

#include "platform/core/ResourceModule.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Two-, three- and four-byte characters.
const char* const kUmlauts = "gr\xC3\xB6\xC3\x9F" "e";          // "größe": 5 characters, 7 bytes
const char* const kKanji = "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E"; // three characters, 9 bytes
const char* const kEmoji = "a\xF0\x9F\x98\x80" "b";              // 3 characters, 6 bytes

TEST(KTGFText, BlankMeansEmptyAfterTrimming)
{
    // Null, empty and white-space-only texts all count as empty. Trim removes spaces, tabs and
    // line breaks at both ends only, so the inner space stays.
    EXPECT_TRUE(KTGF::IsEmpty(""));
    EXPECT_TRUE(KTGF::IsEmpty(" \t\r\n "));
    EXPECT_TRUE(KTGF::IsEmpty(nullptr));
    EXPECT_FALSE(KTGF::IsEmpty(" x "));
    CString text(" \t a b \n");
    KTGF::Trim(text);
    EXPECT_EQ(text, "a b");
}

TEST(KTGFText, CountsCharactersAndBytes)
{
    EXPECT_EQ(KTGF::TextCount(kUmlauts), 5);
    // GetLength counts bytes and TextCount counts characters: 7 against 5 for the same text.
    EXPECT_EQ(KTGF::GetLength(kUmlauts), 7);
    EXPECT_EQ(KTGF::TextCount(kKanji), 3);
    EXPECT_EQ(KTGF::TextCount(kEmoji), 3);
    EXPECT_EQ(KTGF::TextCount(""), 0);
    // A stray byte that starts no character counts as one of its own.
    EXPECT_EQ(KTGF::TextCount("a\xC3" "b"), 3);
}

// One row per cut: the count n and the texts that LeftText and RightText should give for it.
struct CutCase {
    const char* text;
    int n;
    const char* left;
    const char* right;
};

TEST(KTGFText, LeftAndRightCutWholeCharacters)
{
    // A count of 0 or below gives empty text, and a count at or beyond the number of characters
    // gives the whole text. In between, RightText takes the last n characters, so kUmlauts with 3
    // keeps its last three, five bytes.
    const std::vector<CutCase> cases = {
        { "abcdef", 0, "", "" },
        { "abcdef", 2, "ab", "ef" },
        { "abcdef", 6, "abcdef", "abcdef" },
        { "abcdef", 9, "abcdef", "abcdef" },
        { "abcdef", -1, "", "" },
        { kUmlauts, 3, "gr\xC3\xB6", "\xC3\xB6\xC3\x9F" "e" },
        { kKanji, 1, "\xE6\x97\xA5", "\xE8\xAA\x9E" },
        { kKanji, 3, kKanji, kKanji },
        { kEmoji, 2, "a\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80" "b" },
    };
    for (const CutCase& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " n=" + std::to_string(c.n));
        EXPECT_EQ(KTGF::LeftText(c.text, c.n), c.left);
        EXPECT_EQ(KTGF::RightText(c.text, c.n), c.right);
    }
}

TEST(KTGFText, CompleteStringNeverEndsInsideACharacter)
{
    struct Case {
        const char* text;
        int limit;
        const char* expected;
    };
    // The limit is in bytes, and -1 keeps the whole text. For kEmoji with 4, "a" ends at 1 but the
    // four-byte character would end at 5 > 4, so only "a" comes back.
    const std::vector<Case> cases = {
        { "abcdef", 0, "" },
        { "abcdef", -1, "abcdef" },
        { "abcdef", 3, "abc" },
        { "abcdef", 6, "abcdef" },
        { "abcdef", 60, "abcdef" },
        { kUmlauts, 3, "gr" },             // the third byte is the lead of ö
        { kUmlauts, 4, "gr\xC3\xB6" },
        { kKanji, 5, "\xE6\x97\xA5" },     // 5 bytes hold one whole character
        { kKanji, 2, "" },
        { kEmoji, 4, "a" },
        { kEmoji, 5, "a\xF0\x9F\x98\x80" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " limit=" + std::to_string(c.limit));
        EXPECT_EQ(KTGF::CompleteString(c.text, c.limit), c.expected);
    }
}

TEST(KTGFText, AbbreviateTextKeepsWidthCharacters)
{
    struct Case {
        const char* text;
        int width;
        const char* expected;
    };
    // The width counts the three dots, so 7 characters at width 6 keep 3 of them plus "...". A
    // width of 3 or less gives only "...", even for empty text or text that would fit. Above 3, a
    // text of at most width characters comes back whole.
    const std::vector<Case> cases = {
        { "abcdef", 4, "a..." },
        { "abcdef", 3, "..." },
        { "", 2, "..." },
        { "abcdef", 6, "abcdef" },
        { "abcdefg", 6, "abc..." },
        { kKanji, 3, "..." },
        { kKanji, 4, kKanji },
        { "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE6\x97\xA5\xE6\x9C\xAC", 4, "\xE6\x97\xA5..." },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " width=" + std::to_string(c.width));
        EXPECT_EQ(KTGF::AbbreviateText(c.text, c.width), c.expected);
        // The overload with an out-parameter replaces what it held, here "old".
        CString out("old");
        KTGF::AbbreviateText(out, c.text, c.width);
        EXPECT_EQ(out, c.expected);
    }
}

TEST(KTGFText, VertTextPutsEachCharacterOnItsOwnLine)
{
    // Each character, the last included, is followed by a line feed; empty text gives empty text.
    EXPECT_EQ(KTGF::VertText("ab"), "a\nb\n");
    EXPECT_EQ(KTGF::VertText(kKanji), "\xE6\x97\xA5\n\xE6\x9C\xAC\n\xE8\xAA\x9E\n");
    EXPECT_EQ(KTGF::VertText(""), "");
}

TEST(KTGFText, WideConversionsRoundTrip)
{
    // With no buffer the call returns the size needed, counting the terminating zero: kEmoji's
    // three characters take three wide units plus one.
    const int needed = KTGF::MultiToWide(kEmoji, nullptr, 0);
    ASSERT_EQ(needed, 4);
    std::vector<wchar_t> wide(needed);
    EXPECT_EQ(KTGF::MultiToWide(kEmoji, wide.data(), needed), 4);
    EXPECT_EQ(wide[1], static_cast<wchar_t>(0x1F600));
    EXPECT_EQ(KTGF::MultiToWide(kEmoji, wide.data(), 3), 0) << "a short buffer is refused";

    const int bytes = KTGF::WideToMulti(wide.data(), nullptr, 0);
    // Seven bytes: the six of kEmoji and the terminating zero, which EXPECT_STREQ relies on below.
    ASSERT_EQ(bytes, 7);
    std::vector<char> back(bytes);
    EXPECT_EQ(KTGF::WideToMulti(wide.data(), back.data(), bytes), 7);
    EXPECT_STREQ(back.data(), kEmoji);
    EXPECT_EQ(KTGF::WideToMulti(wide.data(), back.data(), 6), 0);
}

TEST(KTGFText, CommaStringGroupsDigitsOnly)
{
    struct Case {
        const char* text;
        const char* expected;
    };
    // Only the digits before the decimal point are grouped, in threes from the right. The fraction
    // and a leading sign stay outside the groups, so "1234.5678" becomes "1,234.5678" and ".25" is
    // unchanged.
    const std::vector<Case> cases = {
        { "", "" },
        { "1", "1" },
        { "123", "123" },
        { "1234", "1,234" },
        { "123456", "123,456" },
        { "1234567.5", "1,234,567.5" },
        { "1234.5678", "1,234.5678" },
        { "-123456", "-123,456" }, // the sign is never a group's member
        { "-12345", "-12,345" },
        { "+1000", "+1,000" },
        { ".25", ".25" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(KTGF::CommaString(c.text), c.expected) << c.text;

    EXPECT_EQ(KTGF::CommaString(LONGLONG { 0 }), "0");
    EXPECT_EQ(KTGF::CommaString(LONGLONG { -123456 }), "-123,456");
    // The largest LONGLONG is grouped whole, all 19 digits.
    EXPECT_EQ(KTGF::CommaString(LONGLONG { 9223372036854775807 }), "9,223,372,036,854,775,807");
}

TEST(KTGFText, ExtractNumberKeepsDigits)
{
    // Every character that is not a digit is dropped, so a text without digits gives empty text.
    EXPECT_EQ(KTGF::ExtractNumber("(030) 12-34 x5"), "03012345");
    EXPECT_EQ(KTGF::ExtractNumber("none"), "");
}

TEST(KTGFText, FormatMsgDescribesKnownErrors)
{
    EXPECT_FALSE(KTGF::FormatMsg(ERROR_FILE_NOT_FOUND).IsEmpty());
    // ErrorFromErrno turns ENOENT into a code whose text is the same as that of
    // ERROR_FILE_NOT_FOUND.
    EXPECT_EQ(KTGF::FormatMsg(ERROR_FILE_NOT_FOUND), KTGF::FormatMsg(ErrorFromErrno(ENOENT)));
    const CString text = KTGF::FormatMsg(ERROR_ACCESS_DENIED);
    // The text carries no leading or trailing white space, and an unknown code gives empty text.
    EXPECT_EQ(text, CString(text).Trim());
    EXPECT_TRUE(KTGF::FormatMsg(0x0FFFFFFF).IsEmpty());
}

// The module object registers these ids when the test program starts, before any test reads them
// through GetString.
const platform::StringEntry kTestStrings[] = { { 61001, "Record \xE6\x97\xA5" },
                                                { 61002, "%2 before %1; %3, %s and 100%" } };
const platform::ExtensionModule s_testModule("KTGFTextTest", { .strings = kTestStrings });

TEST(KTGFText, GetStringFindsRegisteredTextsAndGivesEmptyTextOtherwise)
{
    EXPECT_EQ(KTGF::GetString(61001), "Record \xE6\x97\xA5");
    // An id that no registered module holds gives empty text.
    EXPECT_TRUE(KTGF::GetString(0xFFF0).IsEmpty());
}

// A text of a language module names its values by number, in its own order; what it names
// without a value, and anything printf would read, stays as it is.
TEST(KTGFText, GetFormattedStringPutsTheValuesWhereTheTextNamesThem)
{
    // %2 takes the second value and %1 the first. %3 has no value and stays, as do %s and the lone
    // %. Without values the text comes back unchanged, and an unknown id gives empty text even
    // when values are given.
    EXPECT_EQ(KTGF::GetFormattedString(61002, { "Anna", "Berg" }), "Berg before Anna; %3, %s and 100%");
    EXPECT_EQ(KTGF::GetFormattedString(61002, {}), "%2 before %1; %3, %s and 100%");
    EXPECT_TRUE(KTGF::GetFormattedString(0xFFF0, { "Anna" }).IsEmpty());
}

} // namespace
