// Finishing an interrupted recording from its working file.
#include "nyraclient/record/RecordRecovery.h"

#include "nyraclient/record/CRecordFile.h"
#include "nyraclient/trend/CTrendStore.h"

#include "nrdata/packet/PKParam_v110.h"
#include "nrdata/record/RecordFileFormat.h"

#include "platform/core/File.h"
#include "platform/core/FileSystem.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace nyraclient::record {

using namespace nrdata::record;

namespace {

using Record = std::array<BYTE, kRecordSize>;

// Records read at a time while the working file is checked.
constexpr ULONGLONG kScanRecords = 600;

CString Describe(const CFileException& error)
{
    char text[512]{};
    error.GetErrorMessage(text, sizeof text);
    return text;
}

Record ReadRecord(CFile& file, ULONGLONG index)
{
    Record record{};
    file.Seek(LONGLONG(kHeadSize + index * kRecordSize), CFile::begin);
    if (file.Read(record.data(), UINT(record.size())) != record.size())
        AfxThrowFileException(CFileException::endOfFile, -1, file.GetFilePath());
    return record;
}

// What the working file holds that can be trusted.
struct WorkingPart
{
    std::vector<BYTE> head;
    ULONGLONG records{0}; // valid records, counted from the first
    ULONGLONG blanks{0};  // blank ones among them from `blanksFrom` on
};

// Reads the head and walks the records while they continue the recording validly. Raises the
// file layer's exception when the file cannot be read.
WorkingPart ReadWorkingPart(CFile& working, ULONGLONG blanksFrom)
{
    WorkingPart part;
    const ULONGLONG length = working.GetLength();
    if (length < kHeadSize)
        return part;
    part.head.resize(kHeadSize);
    working.SeekToBegin();
    if (working.Read(part.head.data(), UINT(kHeadSize)) != kHeadSize || !IsRecordingHead(part.head.data())) {
        part.head.clear();
        return part;
    }
    const ULONGLONG whole = RecordCountOf(length);
    std::vector<BYTE> chunk;
    UINT lastStamp = 0;
    for (ULONGLONG at = 0; at < whole;) {
        const ULONGLONG count = std::min(kScanRecords, whole - at);
        chunk.resize(size_t(count * kRecordSize));
        if (working.Read(chunk.data(), UINT(chunk.size())) != chunk.size())
            return part;
        for (ULONGLONG i = 0; i < count; ++i, ++at) {
            const BYTE* record = chunk.data() + i * kRecordSize;
            const UINT stamp = RecordStampOf(record);
            if (record[0] != PK_TYPE_PARAM || (at > 0 && stamp != lastStamp + 1))
                return part;
            lastStamp = stamp;
            if (at >= blanksFrom && CTrendStore::IsBlankEntry(record))
                ++part.blanks;
            part.records = at + 1;
        }
    }
    return part;
}

// Brings an existing committed copy up to date: `kept` becomes the whole records it held. False
// when its records are not the working file's first ones.
bool ContinueCommittedCopy(CFile& committed, CFile& working, const WorkingPart& part, ULONGLONG& kept)
{
    const ULONGLONG have = committed.GetLength();
    kept = RecordCountOf(have);
    if (kept > 0 && kept <= part.records && ReadRecord(committed, kept - 1) != ReadRecord(working, kept - 1))
        return false;
    // A torn record at the end of the copy (a crash in the middle of a write) is of no use to anyone.
    const ULONGLONG keptLength = have < kHeadSize ? 0 : WholeRecordLength(have);
    if (have != keptLength)
        committed.SetLength(keptLength);
    if (kept > part.records)
        return true;
    // The working file's head is the newer one (a snapshot after the last commit): it is written
    // over a whole head in place, and with the records onto a copy without one.
    const bool headWhole = keptLength >= kHeadSize;
    std::vector<BYTE> head(kHeadSize);
    committed.SeekToBegin();
    if (headWhole && (committed.Read(head.data(), UINT(kHeadSize)) != kHeadSize || head != part.head)) {
        committed.SeekToBegin();
        committed.Write(part.head.data(), UINT(kHeadSize));
    }
    const ULONGLONG validEnd = kHeadSize + part.records * kRecordSize;
    GrowRecordingFile(committed, keptLength, validEnd, [&] {
        if (!headWhole) {
            committed.SeekToBegin();
            committed.Write(part.head.data(), UINT(kHeadSize));
        }
        CopyFileRange(working, committed, kHeadSize + kept * kRecordSize, validEnd);
    });
    return true;
}

} // namespace

RecoveredRecording FinishRecording(LPCTSTR workingPath, ULONGLONG blanksFrom)
{
    RecoveredRecording result;
    CFile working;
    CFileException openError;
    if (!working.Open(workingPath, CFile::modeRead | CFile::shareExclusive, &openError)) {
        result.status = openError.m_cause == CFileException::sharingViolation ? RecoveryStatus::InUse
                                                                              : RecoveryStatus::Unreadable;
        result.problem = Describe(openError);
        return result;
    }

    WorkingPart part;
    try {
        part = ReadWorkingPart(working, blanksFrom);
    } catch (CFileException* e) {
        result.problem = Describe(*e);
        e->Delete();
        return result;
    }
    if (part.head.empty()) {
        result.problem = "not a recording file (no head of a recording)";
        return result;
    }

    const CString committedPath = CommittedPathOf(workingPath);
    CFile committed;
    const bool exists =
        committed.Open(committedPath, CFile::modeReadWrite | CFile::shareDenyWrite, &openError);
    if (!exists && openError.m_cause != CFileException::fileNotFound) {
        result.status = RecoveryStatus::NotCommitted;
        result.problem = Describe(openError);
        return result;
    }
    try {
        ULONGLONG kept = 0;
        if (!exists) {
            // The recording ended before its first commit: the copy is made whole.
            CreateCommittedCopy(working, committedPath, kHeadSize + part.records * kRecordSize, true);
        } else if (!ContinueCommittedCopy(committed, working, part, kept)) {
            result.problem = "the committed copy does not continue into the working file";
            return result;
        } else {
            committed.Flush();
            CFile::FlushFolderOf(committedPath);
        }
        result.records = std::max(kept, part.records);
        result.appended = result.records - kept;
        result.blanks = part.blanks;
        result.status = RecoveryStatus::Finished;
    } catch (CFileException* e) {
        result.status = RecoveryStatus::NotCommitted;
        result.problem = Describe(*e);
        e->Delete();
    }
    return result;
}

namespace {

// The working file of a recording whose folder never took it, made of `whole` (its head, then its
// records) under a hidden name beside it and renamed into place, so that it appears whole or not
// at all.
RecoveredRecording MakeHeldFile(LPCTSTR workingPath, const std::vector<BYTE>& whole)
{
    RecoveredRecording result;
    const CString path = workingPath;
    const int slash = path.ReverseFind('/');
    const CString hidden = path.Left(slash + 1) + "." + path.Mid(slash + 1) + ".new";
    const ULONGLONG length = WholeRecordLength(whole.size());
    CFile file;
    CFileException openError;
    if (!file.Open(hidden, CFile::modeCreate | CFile::modeReadWrite | CFile::shareExclusive, &openError)) {
        result.status = RecoveryStatus::NotCommitted;
        result.problem = Describe(openError);
        return result;
    }
    try {
        GrowRecordingFile(file, 0, length, [&] {
            file.Seek(0, CFile::begin);
            file.Write(whole.data(), UINT(length));
        });
        file.Flush();
        file.Close();
        CFile::Rename(hidden, path);
        CFile::FlushFolderOf(path);
        result.status = RecoveryStatus::Finished;
        result.records = RecordCountOf(length);
        result.appended = result.records;
    } catch (CFileException* e) {
        file.Abort();
        DeleteFile(hidden);
        result.status = RecoveryStatus::NotCommitted;
        result.problem = Describe(*e);
        e->Delete();
    }
    return result;
}

} // namespace

RecoveredRecording AppendHeldRecords(LPCTSTR workingPath, const std::vector<BYTE>& records)
{
    RecoveredRecording result;
    if (records.empty()) {
        result.status = RecoveryStatus::Finished;
        return result;
    }
    CFile working;
    CFileException openError;
    if (GetFileAttributes(workingPath) == INVALID_FILE_ATTRIBUTES && records.size() >= kHeadSize &&
        IsRecordingHead(records.data()))
        return MakeHeldFile(workingPath, records);
    if (!working.Open(workingPath, CFile::modeReadWrite | CFile::shareExclusive, &openError)) {
        result.status = openError.m_cause == CFileException::sharingViolation ? RecoveryStatus::InUse
                        : openError.m_cause == CFileException::fileNotFound   ? RecoveryStatus::Unreadable
                                                                              : RecoveryStatus::NotCommitted;
        result.problem = Describe(openError);
        return result;
    }
    try {
        const ULONGLONG length = working.GetLength();
        if (length < kHeadSize) {
            result.problem = "not a recording file (no head of a recording)";
            return result;
        }
        // A torn record at the end (a write cut off half-way) goes first.
        const ULONGLONG start = WholeRecordLength(length);
        if (start != length)
            working.SetLength(start);
        const ULONGLONG whole = records.size() / kRecordSize * kRecordSize;
        GrowRecordingFile(working, start, start + whole, [&] {
            working.Seek(LONGLONG(start), CFile::begin);
            working.Write(records.data(), UINT(whole));
        });
        working.Flush();
        result.status = RecoveryStatus::Finished;
        result.appended = whole / kRecordSize;
        result.records = RecordCountOf(start + whole);
    } catch (CFileException* e) {
        result.status = RecoveryStatus::NotCommitted;
        result.problem = Describe(*e);
        e->Delete();
    }
    return result;
}

} // namespace nyraclient::record
