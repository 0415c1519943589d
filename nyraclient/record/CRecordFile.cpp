// The working file of a recording and its committed copy.
#include "nyraclient/record/CRecordFile.h"

#include "platform/core/FileSystem.h"

#include <algorithm>
#include <vector>

namespace nyraclient::record {

using namespace nrdata::record;

namespace {

constexpr char kWorkingExt[] = ".TMP";
constexpr char kCommittedExt[] = ".FMF";
constexpr int kExtLength = 4;
// The ".FMF" is brought up to date in pieces of this size.
constexpr UINT kCopyChunk = 64 * 1024;
// The new records kept for the next update: a demo bed's 1000 records fit.
constexpr size_t kNewRecordsKept = 128 * 1024;
// Room for the working file is taken up to the end of the block its next record ends in: a file
// system takes whole blocks anyway, and most records then need no reservation of their own.
constexpr ULONGLONG kReserveBlock = 4096;

// Where a new committed copy is written before it is renamed into place: beside it, hidden, and
// named after it, so that the next try (or the next start's completion) writes over what a
// crash left there.
CString HiddenPathOf(const CString& committedPath)
{
    const int slash = committedPath.ReverseFind('/');
    return committedPath.Left(slash + 1) + "." + committedPath.Mid(slash + 1) + ".new";
}

} // namespace

CString CommittedPathOf(const CString& workingPath)
{
    const int length = workingPath.GetLength();
    if (length >= kExtLength && workingPath.Right(kExtLength) == kWorkingExt)
        return workingPath.Left(length - kExtLength) + kCommittedExt;
    return workingPath + kCommittedExt;
}

CString RecordWriteError::Describe(LPCTSTR path) const
{
    char text[512]{};
    CFileException(cause, osError, path).GetErrorMessage(text, sizeof text);
    return text;
}

CRecordFile::~CRecordFile()
{
    Close();
}

void CRecordFile::Close()
{
    if (IsOpen())
        m_file.Abort();
    m_atEnd = false;
}

// ==== creating ===================================================================================

BOOL CRecordFile::Create(LPCTSTR path, const HeaderBlock& block1, const HeaderBlock& block2,
                         CFileException* error)
{
    Close();
    if (GetFileAttributes(path) != INVALID_FILE_ATTRIBUTES) {
        if (error != nullptr) {
            error->m_cause = CFileException::accessDenied;
            error->m_strFileName = path;
        }
        return FALSE;
    }
    if (!m_file.Open(path, CFile::modeCreate | CFile::modeReadWrite | CFile::shareExclusive, error))
        return FALSE;
    m_path = path;
    m_committedPath = CommittedPathOf(m_path);
    m_block1 = block1;
    m_headChanged = true;
    m_committedEntryDurable = false;
    try {
        const std::vector<BYTE> waves(kWaveAreaSize, 0);
        m_file.Reserve(0, kHeadSize);
        m_file.Write(block1.data(), UINT(block1.size()));
        m_file.Write(block2.data(), UINT(block2.size()));
        m_file.Write(waves.data(), UINT(waves.size()));
        // The recording exists only once its file and the folder's entry are on the disk.
        m_file.Flush();
        CFile::FlushFolderOf(path);
        m_length = kHeadSize;
        m_reservedTo = kHeadSize;
        m_atEnd = true;
        m_new.clear();
        m_newFrom = m_length;
    } catch (CFileException* e) {
        if (error != nullptr) {
            error->m_cause = e->m_cause;
            error->m_lOsError = e->m_lOsError;
            error->m_strFileName = path;
        }
        e->Delete();
        m_file.Abort();
        DeleteFile(path);
        return FALSE;
    }
    return TRUE;
}

// ==== writing ====================================================================================

BOOL CRecordFile::AppendRecord(const BYTE* record)
{
    if (!IsOpen() || record == nullptr)
        return FALSE;
    try {
        if (!m_atEnd)
            m_file.Seek(LONGLONG(m_length), CFile::begin);
        m_atEnd = false;
        // On a full disk the record is refused whole, before any of it is written.
        if (m_length + kRecordSize > m_reservedTo) {
            const ULONGLONG to = (m_length + kRecordSize + kReserveBlock - 1) / kReserveBlock * kReserveBlock;
            m_file.Reserve(m_length, to - m_length);
            m_reservedTo = to;
        }
        m_file.Write(record, UINT(kRecordSize));
        if (m_newFrom + m_new.size() == m_length && m_new.size() + kRecordSize <= kNewRecordsKept)
            m_new.insert(m_new.end(), record, record + kRecordSize);
        m_length += kRecordSize;
        m_atEnd = true;
        return TRUE;
    } catch (CFileException* e) {
        NoteWriteError(*e);
        e->Delete();
        CutBackToLength();
        return FALSE;
    }
}

BOOL CRecordFile::WriteSnapshot(const BYTE* waves, const COleDateTime& time, BYTE lead1, BYTE lead2)
{
    if (!IsOpen() || waves == nullptr)
        return FALSE;
    PutRecordTime(m_block1, kOffWaveTime, time);
    m_block1[kOffECGLead1] = lead1;
    m_block1[kOffECGLead2] = lead2;
    // From here on the ".FMF" needs the head again, also when this write fails half-way.
    m_headChanged = true;
    m_atEnd = false;
    try {
        m_file.Seek(0, CFile::begin);
        m_file.Write(m_block1.data(), UINT(m_block1.size()));
        m_file.Seek(LONGLONG(kWaveOffset), CFile::begin);
        m_file.Write(waves, UINT(kWaveAreaSize));
        m_file.Seek(LONGLONG(m_length), CFile::begin);
        m_atEnd = true;
        return TRUE;
    } catch (CFileException* e) {
        NoteWriteError(*e);
        e->Delete();
        return FALSE;
    }
}

void CRecordFile::NoteWriteError(const CFileException& error)
{
    m_writeError.cause = error.m_cause;
    m_writeError.osError = error.m_lOsError;
}

void CRecordFile::CutBackToLength()
{
    m_reservedTo = m_length;
    try {
        m_file.SetLength(m_length);
        m_file.Seek(LONGLONG(m_length), CFile::begin);
        m_atEnd = true;
    } catch (CFileException* e) {
        e->Delete();
    }
}

// ==== the committed copy =========================================================================

void CopyFileRange(CFile& source, CFile& target, ULONGLONG from, ULONGLONG to)
{
    // Usually a few records: no more room than the range needs.
    std::vector<BYTE> buffer(size_t(std::min<ULONGLONG>(kCopyChunk, to > from ? to - from : 0)));
    target.Seek(LONGLONG(from), CFile::begin);
    source.Seek(LONGLONG(from), CFile::begin);
    for (ULONGLONG at = from; at < to;) {
        const UINT want = UINT(std::min<ULONGLONG>(kCopyChunk, to - at));
        const UINT got = source.Read(buffer.data(), want);
        if (got == 0)
            break;
        target.Write(buffer.data(), got);
        at += got;
    }
}

void CreateCommittedCopy(CFile& source, LPCTSTR committedPath, ULONGLONG length, bool durable)
{
    const CString hidden = HiddenPathOf(committedPath);
    CFile copy;
    CFileException error;
    if (!copy.Open(hidden, CFile::modeCreate | CFile::modeReadWrite | CFile::shareExclusive, &error))
        AfxThrowFileException(error.m_cause, error.m_lOsError, hidden);
    try {
        copy.Reserve(0, length);
        CopyFileRange(source, copy, 0, length);
        if (durable)
            copy.Flush();
        copy.Close();
        CFile::Rename(hidden, committedPath);
    } catch (CFileException*) {
        copy.Abort();
        DeleteFile(hidden);
        throw;
    }
    if (durable)
        CFile::FlushFolderOf(committedPath);
}

void GrowRecordingFile(CFile& file, ULONGLONG from, ULONGLONG to, const std::function<void()>& write)
{
    if (to <= from)
        return;
    file.Reserve(from, to - from);
    try {
        write();
    } catch (CFileException*) {
        try {
            file.SetLength(from);
        } catch (CFileException* e) {
            e->Delete();
        }
        throw;
    }
}

BOOL CRecordFile::UpdateFMF(bool durable)
{
    if (!IsOpen())
        return FALSE;
    BOOL done = TRUE;
    CFile committed;
    try {
        CFileException openError;
        if (committed.Open(m_committedPath, CFile::modeReadWrite | CFile::shareDenyWrite, &openError)) {
            AppendToCommitted(committed);
            if (durable) {
                // The working file first: a recovery after a power cut continues the copy from it.
                m_file.Flush();
                committed.Flush();
                if (!m_committedEntryDurable)
                    CFile::FlushFolderOf(m_committedPath);
                m_committedEntryDurable = true;
            }
        } else if (openError.m_cause == CFileException::fileNotFound) {
            if (durable)
                m_file.Flush();
            CreateCommitted(durable);
        } else {
            m_commitError = {openError.m_cause, openError.m_lOsError};
            done = FALSE;
        }
        if (done) {
            m_headChanged = false;
            m_new.clear();
            m_newFrom = m_length;
        }
    } catch (CFileException* e) {
        m_commitError = {e->m_cause, e->m_lOsError};
        e->Delete();
        done = FALSE;
    }
    committed.Abort();
    if (!m_atEnd) {
        try {
            m_file.Seek(LONGLONG(m_length), CFile::begin);
            m_atEnd = true;
        } catch (CFileException* e) {
            e->Delete();
        }
    }
    return done;
}

void CRecordFile::AppendToCommitted(CFile& committed)
{
    // Continue from the copy's last whole record: a torn tail (a crash in the middle of a write)
    // is cut off first, and a copy without its whole head is written from the start.
    const ULONGLONG have = committed.GetLength();
    const ULONGLONG start = std::min(WholeRecordLength(have), m_length);
    if (have != start)
        committed.SetLength(start);
    if (m_headChanged && start >= kHeadSize) {
        m_atEnd = false;
        CopyFileRange(m_file, committed, 0, kHeadSize);
    }
    GrowRecordingFile(committed, start, m_length, [&] {
        if (m_newFrom <= start && m_newFrom + m_new.size() == m_length) {
            // The usual case: what the copy lacks was appended since the last update.
            const size_t skip = size_t(start - m_newFrom);
            committed.Seek(LONGLONG(start), CFile::begin);
            committed.Write(m_new.data() + skip, UINT(m_new.size() - skip));
        } else {
            m_atEnd = false;
            CopyFileRange(m_file, committed, start, m_length);
        }
    });
}

void CRecordFile::CreateCommitted(bool durable)
{
    m_atEnd = false;
    CreateCommittedCopy(m_file, m_committedPath, m_length, durable);
    m_committedEntryDurable = durable;
}

} // namespace nyraclient::record
