// CRecordFile: the working file ".TMP" of one recording and the bringing up to date of its
// committed copy ".FMF" (layout in RecordFileFormat.h). Used by the file thread alone.
//
// Guarantees:
//  - the ".TMP" is held with an exclusive advisory lock while it is open, so the review
//    station does not delete a study that is being written;
//  - both files only ever grow by whole records, so a reader that sizes a file by whole records
//    never meets a torn record: the room for a write is taken on the disk before it is made (on
//    a full disk nothing of it is written), a write that fails half-way all the same is cut
//    back to the last whole record, the ".FMF" is appended to from its last whole record, and a
//    new ".FMF" is written whole under a hidden name and renamed into place;
//  - what is made durable survives a power cut: the new working file with its head (and the
//    folder's entry for it), and each durable update of the ".FMF" (the ".TMP" and the
//    ".FMF" synced, and the folder after the ".FMF" was created);
//  - nothing here throws: failures are reported by the results.
#pragma once

#include "nrdata/record/RecordFileFormat.h"

#include "platform/core/CString.h"
#include "platform/core/File.h"

#include <functional>
#include <vector>

namespace nyraclient::record {

using nrdata::record::HeaderBlock;
using nrdata::record::RecordCountOf;

// The committed copy's path: the ".TMP" at the end of the name becomes ".FMF".
CString CommittedPathOf(const CString& workingPath);

// Copies the bytes [from, to) of `source` to the same place in `target`, in pieces; raises the
// file layer's CFileException* when a read or write fails. Stops early at the source's end.
void CopyFileRange(CFile& source, CFile& target, ULONGLONG from, ULONGLONG to);

// Makes the committed copy `committedPath`, which does not exist yet, of the first `length` bytes
// of `source` (its head and whole records): they are written under a hidden name beside it and
// renamed into place, so the copy appears whole or not at all; with `durable` the copy and then
// its folder are synced. Raises the file layer's CFileException*, and leaves nothing behind then.
void CreateCommittedCopy(CFile& source, LPCTSTR committedPath, ULONGLONG length, bool durable);

// Grows a recording file (a committed copy, or a working file taking records it held back)
// from `from` bytes (its head and whole records) to `to` by `write`, which writes those bytes at
// `from`. The room is taken on the disk first, so a full disk leaves the file as it was; a write
// that fails all the same is cut back to `from`. Raises the file layer's CFileException*.
void GrowRecordingFile(CFile& file, ULONGLONG from, ULONGLONG to, const std::function<void()>& write);

// Why a write to a recording failed: the file layer's cause and the system's error number.
struct RecordWriteError
{
    int cause{CFileException::none};
    LONG osError{0};

    bool IsError() const { return cause != CFileException::none; }
    bool IsDiskFull() const { return cause == CFileException::diskFull; }
    // A read-only disk, folder or file refused the write (the file layer does not tell them
    // apart: platform::WhyNotWritable does): what it refuses is held until it takes it again.
    bool IsReadOnly() const { return cause == CFileException::accessDenied; }
    // The file layer's description, for the run log.
    CString Describe(LPCTSTR path) const;
};

class CRecordFile
{
public:
    CRecordFile() = default;
    ~CRecordFile();
    CRecordFile(const CRecordFile&) = delete;
    CRecordFile& operator=(const CRecordFile&) = delete;

    // Creates the working file and writes the two header blocks and an empty wave area, durably;
    // the file then ends at the head. An existing file is never overwritten: that, like any other
    // failure, returns FALSE with the cause in `error` (when given) and leaves no file open.
    BOOL Create(LPCTSTR path, const HeaderBlock& block1, const HeaderBlock& block2,
                CFileException* error = nullptr);
    BOOL IsOpen() const { return m_file.m_hFile != CFile::hFileNull; }
    void Close();

    // Appends one 108-byte record. FALSE on a write error; the file is then cut back to its
    // last whole record.
    BOOL AppendRecord(const BYTE* record);
    // Writes a wave snapshot of 14,000 bytes over the wave area, with its time and the two
    // ECG lead bytes in header block 1. FALSE on a write error.
    BOOL WriteSnapshot(const BYTE* waves, const COleDateTime& time, BYTE lead1, BYTE lead2);
    // Brings the ".FMF" up to date: the head again when it changed since the last update,
    // then every record it lacks; with `durable` both files are then synced to the disk (and
    // the folder once the ".FMF" is new), so a power cut keeps them. FALSE when the ".FMF"
    // cannot be opened, written or synced (a full disk leaves it as it was); the next update
    // copies whatever is still missing.
    BOOL UpdateFMF(bool durable = true);

    // What the last failed AppendRecord or WriteSnapshot met.
    const RecordWriteError& GetWriteError() const { return m_writeError; }
    // What the last failed UpdateFMF met.
    const RecordWriteError& GetCommitError() const { return m_commitError; }
    const CString& GetCommittedPath() const { return m_committedPath; }

    // Records written to the file.
    ULONGLONG GetRecordCount() const { return RecordCountOf(m_length); }
    // The file's length (the head plus whole records).
    ULONGLONG GetLength() const { return m_length; }
    const CString& GetPath() const { return m_path; }

private:
    void CutBackToLength();
    // The two ways of UpdateFMF: a copy that exists gets what it lacks, a missing one is made.
    void AppendToCommitted(CFile& committed);
    void CreateCommitted(bool durable);
    void NoteWriteError(const CFileException& error);

    CFile m_file;
    CString m_path;
    CString m_committedPath;
    HeaderBlock m_block1{};
    ULONGLONG m_length{0};
    // The working file has room on the disk up to here (see AppendRecord).
    ULONGLONG m_reservedTo{0};
    bool m_headChanged{true};
    // The folder's entry of the ".FMF" has been synced.
    bool m_committedEntryDurable{false};
    // The working file's position is its end (m_length): a record goes on without a seek.
    bool m_atEnd{false};
    // The records appended since the ".FMF" was last brought up to date, from m_newFrom on: the
    // next update writes them from here instead of reading them back. Empty with m_newFrom
    // short of the file's end when they did not all fit (the update then copies from the file).
    std::vector<BYTE> m_new;
    ULONGLONG m_newFrom{0};
    RecordWriteError m_writeError;
    RecordWriteError m_commitError;
};

} // namespace nyraclient::record
