// Whose write-ahead log: the engine applies any log it finds beside a database file, since
// nothing in the log names the file it was written for. A log of another file (a database copy
// put in place since, another database's log put beside it) would be applied to this one as its
// own, mixing two databases. So the layer ties the two together itself:
//
// - Each database file carries a mark in its header's application id. Every commit made through
//   this layer writes the header page with the mark into the log (StampLogMark), so every
//   committed part of a log carries the mark of the file it was written for. A checkpoint copies
//   those pages back, so the mark the file holds stays among the log's marks at every moment of
//   a checkpoint, a checkpoint cut short by a crash included.
// - The first connection to a file, of this program or any other (no connection has it open),
//   reads the log's committed frames and the file's header before the engine sees them
//   (PrepareFirstOpening): a log whose marks do not hold the file's mark is set aside under a new
//   name and never applied. A file without a mark (one made by an older version) proves no log
//   its own, so its log is set aside too. Then what the log holds is put into the file and the
//   file gets a new mark, written straight into its header while no log is there; a copy of the
//   file made before (a backup) keeps the old mark, which no later log carries.
//
// A log another program is writing (it has the file open) is never looked at: it is that
// program's, and the engine shares it. Openings of one file are taken one at a time across
// programs (OpeningLock), so that a program never opens the file while another decides about
// its log.
#pragma once

#include "platform/core/CString.h"

#include <cstdint>
#include <sys/types.h>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace ktado {

// A write-ahead log the opening did not apply: where it was and where it is now.
struct LogSetAside
{
    CString log;
    CString nowAt;

    bool IsEmpty() const { return nowAt.IsEmpty(); }
};

// Held while a connection opens the database at `path`: one opening of the file at a time, across
// programs (a lock on the file's folder) and within this program. Knows whether any connection,
// of this program or another, has the file open.
class OpeningLock
{
public:
    // Waits up to `waitMs` for another program's opening; throws _com_error (InUse) after that.
    OpeningLock(const CString& path, int waitMs);
    ~OpeningLock();
    OpeningLock(const OpeningLock&) = delete;
    OpeningLock& operator=(const OpeningLock&) = delete;

    // No connection of this program or of another has the file open (nor its log and
    // shared-memory file).
    bool FirstToOpen() const;

private:
    CString m_path;
    int m_folder { -1 };
};

// Connections of this program open on a file, by device and inode, and by path. Only an opening
// (under its OpeningLock) or the closing of a connection calls these.
void NoteOpened(dev_t device, ino_t inode, const CString& path);
void NoteClosed(dev_t device, ino_t inode, const CString& path);

// For the first connection to `path` (OpeningLock::FirstToOpen): sets aside a log that was not
// written for the file (and its shared-memory file), puts what a log of its own holds into the
// file and gives the file a new mark. Returns the log set aside, empty when none was. Nothing is
// done to a file that is not a database.
LogSetAside PrepareFirstOpening(const CString& path);

// Whether the log beside the database file `path` proves to be another file's: its committed frames
// carry header pages, and none of them `mark`, the mark the file holds (a file put in the place of
// one that another program still has open, beside that program's log). Such a log is never
// applied to the file nor put into it.
bool LogIsAnotherFiles(const CString& path, std::uint32_t mark);

// Within a write transaction on `db`: writes the file's mark into the transaction, so that its
// commit carries the header page.
void StampLogMark(sqlite3* db);

// Where a log began: the salts of its header, new each time the engine begins the log anew (after
// a checkpoint that put all of it into the file). Invalid when there is no log or no header the
// engine would take.
struct LogStart
{
    bool valid { false };
    std::uint32_t salt[2] { 0, 0 };

    bool operator==(const LogStart& other) const
    {
        return valid == other.valid && (!valid || (salt[0] == other.salt[0] && salt[1] == other.salt[1]));
    }
};
LogStart ReadLogStart(const CString& logPath);

// What the log at `logPath` would apply, as the engine's recovery reads it: the committed frames
// and the marks their header pages carry.
struct LogContent
{
    LogStart start;
    unsigned committedFrames { 0 };
    // The marks of the header pages among the committed frames.
    std::vector<unsigned> marks;
    // The page size, and the database's size in pages after the last commit.
    std::uint32_t pageSize { 0 };
    std::uint32_t databasePages { 0 };
};
LogContent ReadLogContent(const CString& logPath);

// Writes the database file `target` (0600) from `image`, the bytes the database file held when the
// log began at `imageStart` (or later), and the committed frames of the log at `logPath`: the
// database as of its last commit, without the file the image was taken of. False, with why and
// nothing left at `target`, when the log began anew since (its frames belong to a file the image
// does not hold) or the file cannot be written.
bool WriteDatabaseWithLog(const std::vector<unsigned char>& image, const LogStart& imageStart, const CString& logPath,
                          const CString& target, CString& why);

} // namespace ktado
