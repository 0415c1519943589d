// Whose write-ahead log: the marks that tie a log to its database file, and the first opening
// that sets aside a log of another file.
#include "ktutilex/ado/WriteAheadLog.h"

#include "ktutilex/ado/SqliteSupport.h"

#include "platform/core/OleDateTime.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <random>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace ktado {

namespace {

// ---- file formats ---------------------------------------------------------------------------

// The database header: its first bytes name the format, the application id holds the mark.
constexpr char kDatabaseMagic[] = "SQLite format 3";
constexpr std::size_t kHeaderSize = 100;
constexpr off_t kMarkOffset = 68;

// The log: a 32-byte header, then frames of a 24-byte header and one page each.
constexpr std::size_t kLogHeaderSize = 32;
constexpr std::size_t kFrameHeaderSize = 24;
// With its low bit set, the checksums are of big-endian words.
constexpr std::uint32_t kLogMagic = 0x377f0682;
constexpr std::uint32_t kLogVersion = 3007000;

// The engine's file locks (its unix layer): the database file's lock bytes, and the
// shared-memory file's lock bytes with the one every connection holds while it is open.
constexpr off_t kDatabaseLocksStart = 0x40000000;
constexpr off_t kDatabaseLocksLength = 512;
constexpr off_t kSharedMemoryLocksStart = 120;
constexpr off_t kSharedMemoryLocksLength = 9;

// What a log set aside is named after: "<name>-wal.not-for-this-database-<local time>".
constexpr char kSetAsideMark[] = ".not-for-this-database-";

std::uint32_t BigEndian(const unsigned char* bytes)
{
    return (std::uint32_t(bytes[0]) << 24) | (std::uint32_t(bytes[1]) << 16) | (std::uint32_t(bytes[2]) << 8) |
           std::uint32_t(bytes[3]);
}

std::uint32_t LittleEndian(const unsigned char* bytes)
{
    return (std::uint32_t(bytes[3]) << 24) | (std::uint32_t(bytes[2]) << 16) | (std::uint32_t(bytes[1]) << 8) |
           std::uint32_t(bytes[0]);
}

// The log's running checksum over `length` bytes (a multiple of 8), as the engine computes it.
void AddChecksum(bool bigEndianWords, const unsigned char* bytes, std::size_t length, std::uint32_t sum[2])
{
    for (std::size_t i = 0; i + 8 <= length; i += 8) {
        const std::uint32_t first = bigEndianWords ? BigEndian(bytes + i) : LittleEndian(bytes + i);
        const std::uint32_t second = bigEndianWords ? BigEndian(bytes + i + 4) : LittleEndian(bytes + i + 4);
        sum[0] += first + sum[1];
        sum[1] += second + sum[0];
    }
}

// `length` bytes of `file` from `offset`; false when the file ends before.
bool ReadAt(std::ifstream& file, unsigned char* buffer, std::size_t length, std::streamoff offset)
{
    file.clear();
    file.seekg(offset);
    file.read(reinterpret_cast<char*>(buffer), std::streamsize(length));
    return file.gcount() == std::streamsize(length);
}

// ---- connections of this program -----------------------------------------------------------

// Guards the two maps below; taken alone, never while waiting for anything.
std::mutex s_openMutex;
std::map<std::pair<dev_t, ino_t>, int> s_openFiles;
std::map<std::string, int> s_openPaths;

bool OpenInThisProgram(const CString& path)
{
    const std::lock_guard<std::mutex> lock(s_openMutex);
    struct stat info {};
    if (stat(path, &info) == 0 && s_openFiles.count({ info.st_dev, info.st_ino }) != 0)
        return true;
    return s_openPaths.count(path.str()) != 0;
}

// Whether a process other than this one holds one of the engine's locks on `file` in the given
// bytes. The file is opened only while no connection of this program has the database open:
// closing it would let go of that connection's locks.
bool LockedByAnotherProgram(const CString& file, off_t start, off_t length)
{
    const int fd = open(file, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct flock probe {};
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    probe.l_start = start;
    probe.l_len = length;
    const bool held = fcntl(fd, F_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
    close(fd);
    return held;
}

// Openings of this program, one at a time; held for an OpeningLock's life.
std::mutex s_openingMutex;

// ---- setting a log aside -------------------------------------------------------------------

// `file` renamed "<file><kSetAsideMark><stamp>" (with a number added should that name be taken);
// its new path, or empty when it could not be renamed.
CString RenameAside(const CString& file, const CString& stamp)
{
    for (int attempt = 1; attempt < 100; ++attempt) {
        CString aside = file + kSetAsideMark + stamp;
        if (attempt > 1)
            aside += FormatString("-%d", attempt);
        if (access(aside, F_OK) == 0)
            continue;
        return rename(file, aside) == 0 ? aside : CString();
    }
    return CString();
}

// Sets the log of the database `path` aside, with its shared-memory file (which only ever
// describes that log). Throws when the log stays where the engine would apply it.
LogSetAside SetAside(const CString& path)
{
    const CString stamp = COleDateTime::GetCurrentTime().Format("%Y%m%d-%H%M%S");
    LogSetAside setAside;
    setAside.log = path + "-wal";
    setAside.nowAt = RenameAside(setAside.log, stamp);
    if (setAside.nowAt.IsEmpty())
        throw _com_error(E_FAIL,
                         "The write-ahead log beside the database was not written for it and could not be set "
                         "aside: " + setAside.log + ".",
                         kEngineSource, DatabaseFault::ReadOnly);
    const CString sharedMemory = path + "-shm";
    if (access(sharedMemory, F_OK) == 0)
        RenameAside(sharedMemory, stamp);
    return setAside;
}

// ---- the first opening ---------------------------------------------------------------------

// The database header of `path`; false when the file is not a database.
bool ReadDatabaseHeader(const CString& path, unsigned char header[kHeaderSize])
{
    std::ifstream file(path.str(), std::ios::binary);
    return ReadAt(file, header, kHeaderSize, 0) && std::memcmp(header, kDatabaseMagic, sizeof kDatabaseMagic) == 0;
}

// Lets the engine put what the log holds (a log of this file) into the file and empty the log:
// true when the log is empty afterwards.
bool EmptyLogIntoFile(const CString& path)
{
    sqlite3* db = nullptr;
    bool emptied = sqlite3_open_v2(path, &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK;
    sqlite3_stmt* raw = nullptr;
    emptied = emptied && sqlite3_prepare_v2(db, "PRAGMA wal_checkpoint(TRUNCATE)", -1, &raw, nullptr) == SQLITE_OK;
    {
        const Statement checkpoint(raw);
        // The first column is 1 when the checkpoint could not finish.
        emptied = emptied && sqlite3_step(raw) == SQLITE_ROW && sqlite3_column_int(raw, 0) == 0;
    }
    sqlite3_close_v2(db);
    return emptied && ReadLogContent(path + "-wal").committedFrames == 0;
}

// Gives the file a new mark, written straight into its header: only while no log holds a header
// page of the file, and no connection has it open.
void RenewMark(const CString& path, std::uint32_t oldMark)
{
    std::random_device random;
    std::uint32_t mark = 0;
    while (mark == 0 || mark == oldMark)
        mark = random();
    const unsigned char bytes[4] = { static_cast<unsigned char>(mark >> 24), static_cast<unsigned char>(mark >> 16),
                                     static_cast<unsigned char>(mark >> 8), static_cast<unsigned char>(mark) };
    // A file that cannot be written keeps its mark: no log can be written for it either.
    const int fd = open(path, O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return;
    if (pwrite(fd, bytes, sizeof bytes, kMarkOffset) == ssize_t(sizeof bytes))
        fdatasync(fd);
    close(fd);
}

} // namespace

// ---- OpeningLock -----------------------------------------------------------------------------

OpeningLock::OpeningLock(const CString& path, int waitMs) : m_path(path)
{
    s_openingMutex.lock();
    const int slash = path.ReverseFind('/');
    const CString folder = slash > 0 ? path.Left(slash) : CString(slash == 0 ? "/" : ".");
    m_folder = open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (m_folder < 0)
        return;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    while (flock(m_folder, LOCK_EX | LOCK_NB) != 0) {
        // A file system without these locks: the openings are not kept apart there.
        if (errno != EWOULDBLOCK && errno != EINTR)
            return;
        if (std::chrono::steady_clock::now() > deadline) {
            close(m_folder);
            m_folder = -1;
            s_openingMutex.unlock();
            throw _com_error(E_FAIL,
                             "The database is in use by another program and did not become free in time. "
                             "Please try again.",
                             kEngineSource, DatabaseFault::InUse);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

OpeningLock::~OpeningLock()
{
    if (m_folder >= 0)
        close(m_folder);
    s_openingMutex.unlock();
}

bool OpeningLock::FirstToOpen() const
{
    if (OpenInThisProgram(m_path))
        return false;
    return !LockedByAnotherProgram(m_path, kDatabaseLocksStart, kDatabaseLocksLength) &&
           !LockedByAnotherProgram(m_path + "-shm", kSharedMemoryLocksStart, kSharedMemoryLocksLength);
}

void NoteOpened(dev_t device, ino_t inode, const CString& path)
{
    const std::lock_guard<std::mutex> lock(s_openMutex);
    ++s_openFiles[{ device, inode }];
    ++s_openPaths[path.str()];
}

void NoteClosed(dev_t device, ino_t inode, const CString& path)
{
    const std::lock_guard<std::mutex> lock(s_openMutex);
    if (auto found = s_openFiles.find({ device, inode }); found != s_openFiles.end() && --found->second == 0)
        s_openFiles.erase(found);
    if (auto found = s_openPaths.find(path.str()); found != s_openPaths.end() && --found->second == 0)
        s_openPaths.erase(found);
}

// ---- the log and the mark --------------------------------------------------------------------

namespace {

// The header of the log at `file`, when the engine would take it: its page size and where it began.
bool ReadLogHeader(std::ifstream& file, unsigned char header[kLogHeaderSize], std::uint32_t& pageSize)
{
    if (!ReadAt(file, header, kLogHeaderSize, 0))
        return false;
    // A header the engine would not take makes it start the log anew: nothing is applied.
    const std::uint32_t magic = BigEndian(header);
    pageSize = BigEndian(header + 8);
    if ((magic & ~1u) != kLogMagic || BigEndian(header + 4) != kLogVersion || pageSize < 512 || pageSize > 65536 ||
        (pageSize & (pageSize - 1)) != 0)
        return false;
    std::uint32_t sum[2] = { 0, 0 };
    AddChecksum((magic & 1u) != 0, header, 24, sum);
    return sum[0] == BigEndian(header + 24) && sum[1] == BigEndian(header + 28);
}

// Walks the frames of the log as the engine's recovery reads them: while their salts are the
// header's and their running checksum holds. `frame` gets each one's page number, its commit size
// (0 for a frame that ends no commit) and its page; it returns false to stop. The log's start, or
// an invalid one when the log has no header the engine would take.
LogStart WalkLog(const CString& logPath,
                 const std::function<bool(std::uint32_t page, std::uint32_t commitSize, const unsigned char* data,
                                          std::uint32_t pageSize)>& frame)
{
    LogStart start;
    std::ifstream file(logPath.str(), std::ios::binary);
    unsigned char header[kLogHeaderSize];
    std::uint32_t pageSize = 0;
    if (!ReadLogHeader(file, header, pageSize))
        return start;
    start.valid = true;
    start.salt[0] = BigEndian(header + 16);
    start.salt[1] = BigEndian(header + 20);
    const bool bigEndianWords = (BigEndian(header) & 1u) != 0;
    std::uint32_t sum[2] = { BigEndian(header + 24), BigEndian(header + 28) };
    std::vector<unsigned char> bytes(kFrameHeaderSize + pageSize);
    for (std::streamoff offset = kLogHeaderSize; ReadAt(file, bytes.data(), bytes.size(), offset);
         offset += std::streamoff(bytes.size())) {
        if (BigEndian(bytes.data()) == 0 || std::memcmp(bytes.data() + 8, header + 16, 8) != 0)
            break;
        AddChecksum(bigEndianWords, bytes.data(), 8, sum);
        AddChecksum(bigEndianWords, bytes.data() + kFrameHeaderSize, pageSize, sum);
        if (sum[0] != BigEndian(bytes.data() + 16) || sum[1] != BigEndian(bytes.data() + 20))
            break;
        if (!frame(BigEndian(bytes.data()), BigEndian(bytes.data() + 4), bytes.data() + kFrameHeaderSize, pageSize))
            break;
    }
    return start;
}

} // namespace

LogContent ReadLogContent(const CString& logPath)
{
    LogContent content;
    // The log ends with its last commit frame.
    std::vector<unsigned> pendingMarks;
    unsigned frames = 0;
    content.start = WalkLog(logPath, [&](std::uint32_t page, std::uint32_t commitSize, const unsigned char* data,
                                         std::uint32_t pageSize) {
        ++frames;
        content.pageSize = pageSize;
        if (page == 1)
            pendingMarks.push_back(BigEndian(data + kMarkOffset));
        if (commitSize != 0) {
            content.committedFrames = frames;
            content.databasePages = commitSize;
            content.marks.insert(content.marks.end(), pendingMarks.begin(), pendingMarks.end());
            pendingMarks.clear();
        }
        return true;
    });
    return content;
}

LogStart ReadLogStart(const CString& logPath)
{
    return WalkLog(logPath, [](std::uint32_t, std::uint32_t, const unsigned char*, std::uint32_t) { return false; });
}

bool WriteDatabaseWithLog(const std::vector<unsigned char>& image, const LogStart& imageStart, const CString& logPath,
                          const CString& target, CString& why)
{
    const LogContent log = ReadLogContent(logPath);
    // Frames of a log that began after the image was taken change pages of a file the image does
    // not hold: applied to it, they would make a database that never was.
    if (log.committedFrames != 0 && log.start != imageStart) {
        why = "the log beside it began anew after the database was last read whole";
        return false;
    }
    if (image.size() < kHeaderSize || std::memcmp(image.data(), kDatabaseMagic, sizeof kDatabaseMagic) != 0) {
        why = "the database was never read whole";
        return false;
    }
    const std::uint32_t imagePageSize = (std::uint32_t(image[16]) << 8 | image[17]) == 1
                                            ? 65536
                                            : (std::uint32_t(image[16]) << 8 | image[17]);
    if (log.committedFrames != 0 && log.pageSize != imagePageSize) {
        why = "the log beside it has pages of another size";
        return false;
    }
    const int fd = open(target, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0) {
        why = FormatString("%s: %s", target.GetString(), std::strerror(errno));
        return false;
    }
    bool written = write(fd, image.data(), image.size()) == ssize_t(image.size());
    unsigned frames = 0;
    WalkLog(logPath, [&](std::uint32_t page, std::uint32_t, const unsigned char* data, std::uint32_t pageSize) {
        if (++frames > log.committedFrames)
            return false;
        written = written && pwrite(fd, data, pageSize, off_t(page - 1) * pageSize) == ssize_t(pageSize);
        return written;
    });
    if (log.committedFrames != 0)
        written = written && ftruncate(fd, off_t(log.databasePages) * log.pageSize) == 0;
    written = written && fdatasync(fd) == 0;
    const int error = errno;
    close(fd);
    if (!written) {
        why = FormatString("%s: %s", target.GetString(), std::strerror(error));
        unlink(target);
    }
    return written;
}

LogSetAside PrepareFirstOpening(const CString& path)
{
    unsigned char header[kHeaderSize];
    if (!ReadDatabaseHeader(path, header))
        return LogSetAside();
    const std::uint32_t mark = BigEndian(header + kMarkOffset);
    const LogContent log = ReadLogContent(path + "-wal");
    LogSetAside setAside;
    if (log.committedFrames != 0) {
        // A file without a mark proves no log its own.
        const bool ours = mark != 0 && std::find(log.marks.begin(), log.marks.end(), mark) != log.marks.end();
        if (!ours)
            setAside = SetAside(path);
        else if (!EmptyLogIntoFile(path))
            return setAside;
    }
    RenewMark(path, mark);
    return setAside;
}

bool LogIsAnotherFiles(const CString& path, std::uint32_t mark)
{
    const LogContent log = ReadLogContent(path + "-wal");
    return log.committedFrames != 0 && !log.marks.empty() &&
           std::find(log.marks.begin(), log.marks.end(), mark) == log.marks.end();
}

void StampLogMark(sqlite3* db)
{
    const Statement read = PrepareSingle(db, "PRAGMA application_id");
    const int rc = sqlite3_step(read.get());
    if (rc != SQLITE_ROW)
        ThrowEngineError(db, rc);
    const CString write = FormatString("PRAGMA application_id=%d", sqlite3_column_int(read.get(), 0));
    const Statement stamp = PrepareSingle(db, write);
    const int stamped = sqlite3_step(stamp.get());
    if (stamped != SQLITE_DONE)
        ThrowEngineError(db, stamped);
}

} // namespace ktado
