/*
 * Tests the CFile wrapper against real files in a fresh TempFolder per test. Failures come back
 * two ways, and both are checked: Open returns FALSE and fills a CFileException, while the
 * constructor and the other calls raise a heap-allocated CFileException*. CauseOf turns that
 * raised pointer into its cause code and deletes it. The tests cover reading and writing,
 * truncation, open errors, error texts, share-mode locks, status copying, reserving disk room on a
 * small mounted file system, and rename and remove.
 */
#include "platform/core/File.h"
#include "platform/core/FileSystem.h"

#include "testkit/SmallFileSystem.h"
#include "testkit/TempFolder.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using testkit::ReadText;
using testkit::TempFolder;
using testkit::WriteText;

// Runs `body`, which must raise a CFileException*, and returns its cause.
template <class Body> int CauseOf(Body body)
{
    // The exception is thrown by pointer, so the cause is copied before Delete frees it.
    // ADD_FAILURE records a missing exception without stopping the calling test.
    try {
        body();
    } catch (CFileException* e) {
        const int cause = e->m_cause;
        e->Delete();
        return cause;
    }
    ADD_FAILURE() << "no CFileException was raised";
    return -1;
}

TEST(File, WriteSeekReadAndLength)
{
    TempFolder dir;
    const std::string path = dir / "data.bin";
    CFile file;
    // Traced: 10 bytes are written, so the position is 10. Seek(-4, current) lands on 6, and a
    // 16-byte read returns only the 4 bytes left. buf was zeroed, so "6789" is still terminated
    // for EXPECT_STREQ.
    ASSERT_TRUE(file.Open(path.c_str(), CFile::modeCreate | CFile::modeReadWrite | CFile::typeBinary));
    file.Write("0123456789", 10);
    EXPECT_EQ(file.GetLength(), 10u);
    EXPECT_EQ(file.GetPosition(), 10u);
    EXPECT_EQ(file.Seek(-4, CFile::current), 6u);
    char buf[16] = {};
    EXPECT_EQ(file.Read(buf, sizeof buf), 4u); // short read at the end
    EXPECT_STREQ(buf, "6789");
    file.SeekToBegin();
    // The 3-byte read overwrites only the start of buf, which then holds "0129"; that is why the
    // comparison takes exactly 3 bytes.
    EXPECT_EQ(file.Read(buf, 3), 3u);
    EXPECT_EQ(std::string(buf, 3), "012");
    EXPECT_EQ(file.SeekToEnd(), 10u);
    // SetLength cuts the file while the position is still 10, so the file afterwards reads "0123".
    file.SetLength(4);
    EXPECT_EQ(file.GetLength(), 4u);
    file.Flush();
    EXPECT_EQ(file.GetFilePath(), CString(path.c_str()));
    // GetFileName is the last path component and GetFileTitle drops the extension from it.
    EXPECT_EQ(file.GetFileName(), "data.bin");
    EXPECT_EQ(file.GetFileTitle(), "data");
    file.Close();
    // Close resets the handle to hFileNull, which is what marks the object as closed.
    EXPECT_EQ(file.m_hFile, CFile::hFileNull);
    EXPECT_EQ(ReadText(path), "0123");
}

TEST(File, CreateTruncatesUnlessNoTruncate)
{
    TempFolder dir;
    const std::string path = dir / "keep.txt";
    WriteText(path, "old contents");
    {
        // modeNoTruncate keeps the old bytes, but the file opens at position 0. Without SeekToEnd
        // the "+" would overwrite the first byte, giving "+ld contents".
        CFile file(path.c_str(), CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite);
        file.SeekToEnd();
        file.Write("+", 1);
    }
    EXPECT_EQ(ReadText(path), "old contents+");
    {
        // Opening with modeCreate alone is enough to empty the file; the destructor closes it at
        // the brace.
        CFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite);
    }
    EXPECT_EQ(ReadText(path), "");
}

TEST(File, OpenFailuresFillTheExceptionOrRaise)
{
    TempFolder dir;
    // Each case is checked twice: once through Open with an error object, and once through the
    // raising constructor.
    struct
    {
        std::string path;
        UINT flags;
        int cause;
    } cases[] = {
        {dir / "missing.txt", CFile::modeRead, CFileException::fileNotFound},
        {dir / "no/such/folder.txt", CFile::modeCreate | CFile::modeWrite, CFileException::badPath},
        {dir.Dir(), CFile::modeRead, CFileException::accessDenied},
        {dir.Dir(), CFile::modeWrite, CFileException::accessDenied},
        {dir.Dir(), CFile::modeCreate | CFile::modeNoTruncate | CFile::modeReadWrite, CFileException::accessDenied},
        {"", CFile::modeRead, CFileException::badPath},
    };
    for (const auto& c : cases) {
        CFile file;
        CFileException error;
        // The non-raising form must return FALSE, fill m_cause and leave the handle null.
        EXPECT_FALSE(file.Open(c.path.c_str(), c.flags, &error)) << c.path;
        EXPECT_EQ(error.m_cause, c.cause) << c.path;
        EXPECT_EQ(file.m_hFile, CFile::hFileNull);
        // The CFile is built inside the lambda so the exception escapes its constructor into
        // CauseOf.
        EXPECT_EQ(CauseOf([&] { CFile raising(c.path.c_str(), c.flags); }), c.cause) << c.path;
    }
    // Writing into a read-only file is refused.
    const std::string locked = dir / "ro.txt";
    WriteText(locked, "x");
    ASSERT_TRUE(SetFileAttributes(locked.c_str(), FILE_ATTRIBUTE_READONLY));
    // Root is not held back by permission bits, so the refused write is only checked for other
    // users.
    if (geteuid() != 0) {
        CFileException error;
        CFile file;
        EXPECT_FALSE(file.Open(locked.c_str(), CFile::modeWrite, &error));
        EXPECT_EQ(error.m_cause, CFileException::accessDenied);
        // The OS error is stored in its Win32 form, and GetErrorMessage builds the sentence from
        // the cause and the path.
        EXPECT_EQ(error.m_lOsError, static_cast<LONG>(ERROR_ACCESS_DENIED));
        char text[128];
        EXPECT_TRUE(error.GetErrorMessage(text, sizeof text));
        EXPECT_EQ(std::string(text), "Access to " + locked + " was denied.");
    }
}

TEST(File, ErrorMessageIsCutOnACharacterBoundary)
{
    // A buffer of 9 leaves 8 bytes for text. "/data/M" takes 7, and the UTF-8 "ü" needs 2 more, so
    // the message stops before it instead of splitting the character.
    CFileException error(CFileException::fileNotFound, 2, "/data/Müller.FMF");
    char text[9];
    ASSERT_TRUE(error.GetErrorMessage(text, sizeof text));
    EXPECT_STREQ(text, "/data/M"); // the two bytes of "ü" would not both fit
    char whole[64];
    ASSERT_TRUE(error.GetErrorMessage(whole, sizeof whole));
    EXPECT_STREQ(whole, "/data/Müller.FMF was not found.");
}

TEST(File, ReadAndWriteOnAClosedFileRaise)
{
    CFile file;
    char buf[4];
    // A default-constructed CFile has no handle; Read and Write raise invalidFile rather than
    // returning 0.
    EXPECT_EQ(CauseOf([&] { file.Read(buf, 4); }), CFileException::invalidFile);
    EXPECT_EQ(CauseOf([&] { file.Write(buf, 4); }), CFileException::invalidFile);
    TempFolder dir;
    const std::string path = dir / "a";
    CFile open(path.c_str(), CFile::modeCreate | CFile::modeReadWrite);
    // A seek to before the first byte raises badSeek instead of clamping to 0.
    EXPECT_EQ(CauseOf([&] { open.Seek(-1, CFile::begin); }), CFileException::badSeek);
}

TEST(File, ShareModesConflictLikeTheClassicOnes)
{
    TempFolder dir;
    const std::string path = dir / "recording.FMF";
    WriteText(path, "0123456789");
    // The writer holds read-write access and denies other writers.
    const UINT writer = CFile::modeReadWrite | CFile::shareDenyWrite;
    struct
    {
        UINT held;
        UINT second;
        bool opens;
    } cases[] = {
        {writer, CFile::modeRead | CFile::shareDenyNone, true},
        {writer, CFile::modeRead | CFile::shareDenyWrite, false},
        {writer, CFile::modeReadWrite | CFile::shareDenyWrite, false},
        {CFile::modeRead | CFile::shareDenyWrite, CFile::modeRead | CFile::shareDenyWrite, true},
        {CFile::modeRead | CFile::shareDenyWrite, CFile::modeWrite | CFile::shareExclusive, false},
        {CFile::modeRead | CFile::shareExclusive, CFile::modeRead | CFile::shareDenyNone, true},
        {CFile::modeRead | CFile::shareExclusive, CFile::modeRead | CFile::shareDenyWrite, false},
        {CFile::modeRead | CFile::shareDenyNone, CFile::modeWrite | CFile::shareExclusive, true},
    };
    for (const auto& c : cases) {
        CFile first;
        // first and second are destroyed at the end of each iteration, so no lock carries over
        // into the next case.
        ASSERT_TRUE(first.Open(path.c_str(), c.held));
        CFile second;
        CFileException error;
        // opens states whether the second Open succeeds while first still holds the file.
        EXPECT_EQ(second.Open(path.c_str(), c.second, &error) != FALSE, c.opens)
            << c.held << " then " << c.second;
        if (!c.opens) {
            // A refused open reports sharingViolation and also sets the thread's last error.
            EXPECT_EQ(error.m_cause, CFileException::sharingViolation);
            EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
        }
    }
    // The lock goes with the close.
    {
        // Close alone, not destruction, must release the lock for the same mode to open again.
        CFile first(path.c_str(), writer);
        first.Close();
        CFile second;
        EXPECT_TRUE(second.Open(path.c_str(), writer));
    }
    // A second creator does not empty a file that another holder has locked.
    {
        CFile first(path.c_str(), CFile::modeReadWrite | CFile::shareExclusive);
        CFile second;
        // The refused create must not truncate first; the contents are checked after the block.
        EXPECT_FALSE(second.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive));
    }
    EXPECT_EQ(ReadText(path), "0123456789");
}

TEST(File, StatusRoundTripCopiesTimesAndReadOnly)
{
    TempFolder dir;
    const std::string a = dir / "a.txt", b = dir / "b.txt";
    WriteText(a, "hello");
    WriteText(b, "x");
    CFileStatus status;
    // GetStatus fills size, full name and attributes; a fresh file is not read-only.
    ASSERT_TRUE(CFile::GetStatus(a.c_str(), status));
    EXPECT_EQ(status.m_size, 5u);
    EXPECT_STREQ(status.m_szFullName, a.c_str());
    EXPECT_FALSE(status.m_attribute & FILE_ATTRIBUTE_READONLY);

    status.m_mtime = CTime(2020, 5, 6, 7, 8, 9);
    status.m_atime = CTime(2021, 1, 2, 3, 4, 5);
    status.m_attribute |= FILE_ATTRIBUTE_READONLY;
    // SetStatus copies times and attributes but not m_size, so b keeps its 1 byte.
    CFile::SetStatus(b.c_str(), status);
    CFileStatus copied;
    ASSERT_TRUE(CFile::GetStatus(b.c_str(), copied));
    EXPECT_EQ(copied.m_mtime, status.m_mtime);
    EXPECT_EQ(copied.m_atime, status.m_atime);
    EXPECT_TRUE(copied.m_attribute & FILE_ATTRIBUTE_READONLY);
    EXPECT_EQ(copied.m_size, 1u);

    // For a missing file GetStatus returns FALSE, whereas SetStatus raises fileNotFound.
    EXPECT_FALSE(CFile::GetStatus((dir / "none").c_str(), status));
    EXPECT_EQ(CauseOf([&] { CFile::SetStatus((dir / "none").c_str(), copied); }),
              CFileException::fileNotFound);
}

// On a disk that is really full a write puts what fits on the last page and fails; room taken
// ahead is refused whole instead, and what was taken can be written.
TEST(File, RoomTakenAheadIsRefusedWholeOnAFullDiskAndCanBeWrittenWhenGiven)
{
    TempFolder dir;
    // A 64 KB file system is mounted over the folder so it can be filled. Where mounting is not
    // possible, the test is skipped with the reason.
    testkit::SmallFileSystem disk(dir.Dir(), 64 * 1024);
    if (!disk.Mounted())
        GTEST_SKIP() << disk.Why();
    CFile file;
    ASSERT_TRUE(file.Open((dir / "data.bin").c_str(), CFile::modeCreate | CFile::modeReadWrite));
    const std::string bytes(5000, 'x');
    file.Write(bytes.data(), UINT(bytes.size()));
    ASSERT_TRUE(disk.Fill());

    // After 5000 bytes the file's pages end at 8192, so room up to 8000 needs no new page and
    // succeeds on the full disk.
    file.Reserve(5000, 3000); // the room left on the file's last page
    file.Write(bytes.data(), 3000);
    // Room from 8000 to 8500 crosses 8192 and needs a new page, so it is refused whole and the
    // length stays 8000.
    EXPECT_EQ(CauseOf([&] { file.Reserve(8000, 500); }), CFileException::diskFull);
    EXPECT_EQ(file.GetLength(), 8000u);
    // A write that does not fit, for comparison: it is cut at the page.
    EXPECT_EQ(CauseOf([&] { file.Write(bytes.data(), 500); }), CFileException::diskFull);
    // A plain write fills the 192 bytes up to 8192 and then fails.
    EXPECT_EQ(file.GetLength(), 8192u);

    disk.Free();
    // Once space is freed, room from 8192 is granted and the write brings the length to 8192 + 500
    // = 8692.
    file.Reserve(8192, 500);
    file.Write(bytes.data(), 500);
    EXPECT_EQ(file.GetLength(), 8692u);
}

TEST(File, RenameNeverReplacesAndRemoveRaises)
{
    TempFolder dir;
    const std::string a = dir / "a", b = dir / "b";
    WriteText(a, "A");
    WriteText(b, "B");
    // Rename refuses an existing target with accessDenied rather than replacing it; b keeps "B".
    EXPECT_EQ(CauseOf([&] { CFile::Rename(a.c_str(), b.c_str()); }), CFileException::accessDenied);
    EXPECT_EQ(ReadText(b), "B");
    CFile::Remove(b.c_str());
    CFile::Rename(a.c_str(), b.c_str());
    EXPECT_EQ(ReadText(b), "A");
    // Removing a name that is gone raises fileNotFound.
    EXPECT_EQ(CauseOf([&] { CFile::Remove(a.c_str()); }), CFileException::fileNotFound);
}

} // namespace
