/*
 * Tests the INI profile functions on files in a TempFolder. Reads match section and key names
 * without regard to case, and trim blanks and quotes. The list forms fill a buffer with
 * NUL-separated items ending in an extra NUL, which SplitList turns back into strings. Writes,
 * alone or as a batch through WritePrivateProfileEntries, change only their own lines. A write is
 * refused whole when any part holds a line break. Forked processes check that a write is seen at
 * once and that concurrent writers keep each other's keys.
 */
#include "platform/core/Profile.h"
#include "platform/core/FileSystem.h"

#include "testkit/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using testkit::ReadText;
using testkit::TempFolder;
using testkit::WriteText;

// The 256-byte buffer bounds every value these tests read; the result runs up to the first NUL.
std::string Read(const std::string& file, const char* section, const char* key, const char* def = "<default>")
{
    char buffer[256];
    GetPrivateProfileString(section, key, def, buffer, sizeof buffer, file.c_str());
    return buffer;
}

// Items are NUL-terminated and the list ends with an empty one. For "a\0b\0\0", p steps by strlen
// + 1 to "b", then to the final empty string and stops.
std::vector<std::string> SplitList(const char* buffer)
{
    std::vector<std::string> items;
    for (const char* p = buffer; *p; p += std::strlen(p) + 1)
        items.emplace_back(p);
    return items;
}

// The sample holds a comment, blanks around a key and value, a quoted value, a blank line, a line
// without "=", and a second section whose name differs from the first only in case.
const char* const kSample = "; settings of the station\n"
                            "[Station]\n"
                            "  Name  =  Ward 3 \n"
                            "Beds=8\n"
                            "Quoted=\"  padded  \"\n"
                            "\n"
                            "[SERIAL_DEVICES]\n"
                            "COM1=/dev/ttyUSB0\n"
                            "junk line without equals\n"
                            "[station]\n"
                            "Name=second section of the same name is ignored\n";

TEST(Profile, ReadsMatchNamesWithoutCaseAndTrimBlanks)
{
    TempFolder dir;
    const std::string ini = dir / "TarvicII.ini";
    WriteText(ini, kSample);
    struct
    {
        const char* section;
        const char* key;
        const char* expected;
    } cases[] = {
        {"Station", "Name", "Ward 3"},
        {"STATION", "name", "Ward 3"},
        {" station ", " NAME ", "<default>"}, // the caller's names are not trimmed for reads
        {"Station", "Beds", "8"},
        {"Station", "Quoted", "  padded  "},
        {"serial_devices", "com1", "/dev/ttyUSB0"},
        {"Station", "Missing", "<default>"},
        {"Missing", "Name", "<default>"},
        {"SERIAL_DEVICES", "junk line without equals", "<default>"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Read(ini, c.section, c.key), c.expected) << c.section << "/" << c.key;

    // The default is trimmed at its end too, and a null default gives "".
    EXPECT_EQ(Read(ini, "Station", "Missing", "fallback  "), "fallback");
    EXPECT_EQ(Read(ini, "Station", "Missing", nullptr), "");
    EXPECT_EQ(Read(dir / "none.ini", "Station", "Name"), "<default>");

    EXPECT_EQ(GetPrivateProfileInt("Station", "Beds", 3, ini.c_str()), 8u);
    EXPECT_EQ(GetPrivateProfileInt("Station", "Missing", 3, ini.c_str()), 3u);
    // "Ward 3" is not a number, so the result is 0 rather than the default 3; a missing file gives
    // the default.
    EXPECT_EQ(GetPrivateProfileInt("Station", "Name", 3, ini.c_str()), 0u); // not a number
    EXPECT_EQ(GetPrivateProfileInt("Station", "Beds", 3, (dir / "none.ini").c_str()), 3u);
}

TEST(Profile, ListsSectionsKeysAndEntries)
{
    TempFolder dir;
    const std::string ini = dir / "a.ini";
    WriteText(ini, kSample);
    char buffer[256];
    GetPrivateProfileSectionNames(buffer, sizeof buffer, ini.c_str());
    // Section names are listed as written, including both sections that differ only in case.
    EXPECT_EQ(SplitList(buffer), (std::vector<std::string>{"Station", "SERIAL_DEVICES", "station"}));
    GetPrivateProfileString("station", nullptr, "", buffer, sizeof buffer, ini.c_str());
    EXPECT_EQ(SplitList(buffer), (std::vector<std::string>{"Name", "Beds", "Quoted"}));
    GetPrivateProfileSection("Serial_Devices", buffer, sizeof buffer, ini.c_str());
    EXPECT_EQ(SplitList(buffer), (std::vector<std::string>{"COM1=/dev/ttyUSB0"}));

    // Too small: cut, double terminated, size - 2 returned.
    char small[8];
    // The key list "Name\0Beds\0Quoted\0\0" needs more than 8 bytes. It is cut and the last two
    // bytes are set to NUL, so the result is 8 - 2 = 6, and "Name" is still the first item.
    EXPECT_EQ(GetPrivateProfileString("Station", nullptr, "", small, sizeof small, ini.c_str()), 6u);
    EXPECT_STREQ(small, "Name");
    EXPECT_EQ(small[6], '\0');
    EXPECT_EQ(small[7], '\0');
}

TEST(Profile, ValuesAreCutToTheBufferOnACharacterBoundary)
{
    TempFolder dir;
    const std::string ini = dir / "a.ini";
    WriteText(ini, "[P]\nName=Jürgen\n");
    // "Jürgen" is J (1 byte) then ü (2 bytes). A buffer of 3 leaves 2 bytes, so only "J" is copied
    // and 1 is returned. A buffer of 4 fits "Jü" with 3 returned.
    char buffer[3]; // room for "J" and half of "ü"
    EXPECT_EQ(GetPrivateProfileString("P", "Name", "", buffer, sizeof buffer, ini.c_str()), 1u);
    EXPECT_STREQ(buffer, "J");
    char fits[4];
    EXPECT_EQ(GetPrivateProfileString("P", "Name", "", fits, sizeof fits, ini.c_str()), 3u);
    EXPECT_STREQ(fits, "Jü");
}

// kSample after "Beds" was set to 12, "Alarm" and "COM2" added to their sections and a section
// [Printer] with "Paper=A4" added.
const char* const kSampleWritten = "; settings of the station\n"
                                   "[Station]\n"
                                   "  Name  =  Ward 3 \n"
                                   "Beds=12\n"
                                   "Quoted=\"  padded  \"\n"
                                   "Alarm=on\n"
                                   "\n"
                                   "[SERIAL_DEVICES]\n"
                                   "COM1=/dev/ttyUSB0\n"
                                   "junk line without equals\n"
                                   "COM2=/dev/pts/3\n"
                                   "[station]\n"
                                   "Name=second section of the same name is ignored\n"
                                   "\n"
                                   "[Printer]\n"
                                   "Paper=A4\n";

TEST(Profile, WritesReplaceInPlaceAppendAndKeepOtherLines)
{
    TempFolder dir;
    const std::string ini = dir / "a.ini";
    WriteText(ini, kSample);
    // The matching is case-blind but the file keeps "Beds". A new key goes after its section's
    // last entry, ahead of the blank line: Alarm after Quoted, COM2 after the junk line. A new
    // section is appended after a blank line, and " A4 " is written trimmed. The line "  Name  =
    // Ward 3 " is left as it was.
    EXPECT_TRUE(WritePrivateProfileString("STATION", "beds", "12", ini.c_str()));
    EXPECT_TRUE(WritePrivateProfileString("Station", "Alarm", "on", ini.c_str()));
    EXPECT_TRUE(WritePrivateProfileString("Printer", "Paper", " A4 ", ini.c_str()));
    EXPECT_TRUE(WritePrivateProfileString("serial_devices", "COM2", "/dev/pts/3", ini.c_str()));
    EXPECT_EQ(ReadText(ini), kSampleWritten);
}

TEST(Profile, NullKeyDeletesSectionAndNullValueDeletesEntry)
{
    TempFolder dir;
    const std::string ini = dir / "a.ini";
    WriteText(ini, "[A]\r\nx=1\r\ny=2\r\n[B]\r\nz=3\r\n");
    // A null value deletes the entry line; a null key deletes the section header with all its
    // entries. Both keep the file's CRLF endings.
    EXPECT_TRUE(WritePrivateProfileString("a", "X", nullptr, ini.c_str()));
    EXPECT_EQ(ReadText(ini), "[A]\r\ny=2\r\n[B]\r\nz=3\r\n"); // CRLF line ends are kept
    EXPECT_TRUE(WritePrivateProfileString("b", nullptr, nullptr, ini.c_str()));
    EXPECT_EQ(ReadText(ini), "[A]\r\ny=2\r\n");
    // Deleting what is not there succeeds and changes nothing.
    EXPECT_TRUE(WritePrivateProfileString("Nope", nullptr, nullptr, ini.c_str()));
    EXPECT_TRUE(WritePrivateProfileString("A", "nope", nullptr, ini.c_str()));
    EXPECT_EQ(ReadText(ini), "[A]\r\ny=2\r\n");
    EXPECT_EQ(Read(ini, "A", "x"), "<default>");
}

TEST(Profile, WriteCreatesTheFileButNotItsFolderAndRespectsReadOnly)
{
    TempFolder dir;
    const std::string ini = dir / "new.ini";
    // A new file is created with LF endings. A missing folder or a null section makes the write
    // fail.
    EXPECT_TRUE(WritePrivateProfileString("S", "k", "v", ini.c_str()));
    EXPECT_EQ(ReadText(ini), "[S]\nk=v\n");
    EXPECT_FALSE(WritePrivateProfileString("S", "k", "v", (dir / "no/folder.ini").c_str()));
    EXPECT_FALSE(WritePrivateProfileString(nullptr, "k", "v", ini.c_str()));

    ASSERT_TRUE(SetFileAttributes(ini.c_str(), FILE_ATTRIBUTE_READONLY));
    // On a read-only file the write fails with ERROR_ACCESS_DENIED and the old value stays.
    EXPECT_FALSE(WritePrivateProfileString("S", "k", "changed", ini.c_str()));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    EXPECT_EQ(Read(ini, "S", "k"), "v");
}

// A line break would end the entry's line and the rest would come back as an entry of its
// own: such a write is refused and the file stays as it was.
TEST(Profile, WritesWithALineBreakInANameOrValueAreRefused)
{
    TempFolder dir;
    const std::string ini = dir / "a.ini";
    WriteText(ini, "[Station]\nName=Ward 3\n");
    struct
    {
        const char* section;
        const char* key;
        const char* value;
    } cases[] = {
        {"Station", "Name", "Ward 1\nInjected=999"},
        {"Station", "Name", "Ward 1\r\nInjected=999"},
        {"Station", "Name", "Ward 1\rInjected=999"},
        {"Station", "Name\nInjected", "999"},
        {"Station]\n[Other", "Name", "x"},
        {"Station", "Name\n", nullptr},
        {"Station\n", nullptr, nullptr},
    };
    for (const auto& c : cases) {
        // The last error is cleared first, so ERROR_INVALID_PARAMETER is known to come from this
        // call.
        SetLastError(ERROR_SUCCESS);
        EXPECT_FALSE(WritePrivateProfileString(c.section, c.key, c.value, ini.c_str())) << c.section;
        EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    }
    EXPECT_EQ(ReadText(ini), "[Station]\nName=Ward 3\n");
    EXPECT_EQ(Read(ini, "Station", "Injected"), "<default>");
}

// Several entries are written as one change of the file: each as a single write would write it,
// except that an entry only for a missing key leaves a key the file holds; one entry that cannot
// be written refuses them all and leaves the file as it was.
TEST(Profile, SeveralEntriesAreWrittenAsOneChange)
{
    TempFolder dir;
    const std::string ini = dir / "a.ini";
    WriteText(ini, kSample);
    // The entries flagged TRUE are written only when the key is missing. Name and COM1 exist and
    // stay as they are; Alarm is missing and is added. The result equals the four single writes of
    // the earlier test.
    const ProfileEntry entries[] = {
        {"Station", "Beds", "12", FALSE},         {"Station", "Name", "Ward 9", TRUE},
        {"Station", "Alarm", "on", TRUE},         {"Printer", "Paper", "A4", FALSE},
        {"SERIAL_DEVICES", "COM1", "/dev/x", TRUE}, {"serial_devices", "COM2", "/dev/pts/3", FALSE},
    };
    EXPECT_TRUE(WritePrivateProfileEntries(entries, std::size(entries), ini.c_str()));
    EXPECT_EQ(ReadText(ini), kSampleWritten);

    const std::string before = ReadText(ini);
    const ProfileEntry refused[] = {{"Station", "Beds", "20", FALSE}, {"Station", "Name", "Ward 1\nBeds=99", FALSE}};
    SetLastError(ERROR_SUCCESS);
    // The line break in the second entry refuses the whole batch, so Beds does not become 20
    // either.
    EXPECT_FALSE(WritePrivateProfileEntries(refused, std::size(refused), ini.c_str()));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    const ProfileEntry withoutValue[] = {{"Station", "Beds", "20", FALSE}, {"Station", "Name", nullptr, FALSE}};
    // Unlike a single write, a null value in a batch does not delete; it refuses the batch, and
    // the file is unchanged.
    EXPECT_FALSE(WritePrivateProfileEntries(withoutValue, std::size(withoutValue), ini.c_str()));
    EXPECT_EQ(ReadText(ini), before);

    const std::string fresh = dir / "new.ini";
    // Only the first two entries are used. Name is flagged TRUE but is missing from the new file,
    // so it is written.
    EXPECT_TRUE(WritePrivateProfileEntries(entries, 2, fresh.c_str()));
    EXPECT_EQ(ReadText(fresh), "[Station]\nBeds=12\nName=Ward 9\n");
}

// Another process sees a write at once, and two processes writing at the same time lose
// nothing of each other's changes.
TEST(Profile, TwoProcessesShareOneFile)
{
    TempFolder dir;
    const std::string ini = dir / "shared.ini";
    ASSERT_TRUE(WritePrivateProfileString("Shared", "Written", "by parent", ini.c_str()));

    // The child reads with differently cased names and reports through its exit code. _exit skips
    // the test framework's teardown in the child.
    const pid_t reader = fork();
    ASSERT_GE(reader, 0);
    if (reader == 0)
        _exit(Read(ini, "shared", "written") == "by parent" ? 0 : 1);
    int status = 0;
    ASSERT_EQ(waitpid(reader, &status, 0), reader);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    constexpr int kKeys = 40;
    // Both processes now write 40 distinct keys each into [Race] at the same time. The child exits
    // with 2 if any write fails.
    const pid_t writer = fork();
    ASSERT_GE(writer, 0);
    const char* who = writer == 0 ? "child" : "parent";
    for (int i = 0; i < kKeys; ++i) {
        const std::string key = std::string(who) + std::to_string(i);
        if (!WritePrivateProfileString("Race", key.c_str(), who, ini.c_str()) && writer == 0)
            _exit(2);
    }
    if (writer == 0)
        _exit(0);
    ASSERT_EQ(waitpid(writer, &status, 0), writer);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // All 80 keys must be present afterwards, and the earlier Shared entry must survive the
    // concurrent writes.
    for (int i = 0; i < kKeys; ++i) {
        EXPECT_EQ(Read(ini, "Race", ("child" + std::to_string(i)).c_str()), "child");
        EXPECT_EQ(Read(ini, "Race", ("parent" + std::to_string(i)).c_str()), "parent");
    }
    EXPECT_EQ(Read(ini, "Shared", "Written"), "by parent");
}

} // namespace
