// CRecordReader: one committed recording file (".FMF") read whole into memory, and the review
// station's questions about it: its two header packets, its wave snapshot, its parameter
// records, the ECG lead texts and the snapshot time, and whether a parameter has valid values
// in a range of records. The program has one, inside the review context; loading a study
// replaces its contents and clearing the study empties it.
//
// Guarantees (the file comes from outside and may be cut short or damaged):
//  - sizes come from the file's length and from what each read really returned: a file cut
//    short or a short read gives the header blocks, wave packets and records that are whole,
//    and never bytes that were not read;
//  - nothing larger than the file is allocated, and no more records than a recording can hold
//    (72 hours) are read;
//  - waves are read only from a file whose head is this format's (version 1.0.0); records are
//    read also after a damaged head, but never from a file of another version;
//  - records are kept only while they continue the recording validly (parameter records whose
//    time stamps rise by one): bytes after them are never drawn as trend;
//  - a file with whole parts that cannot be read (a damaged head, a head cut short, bytes that
//    are no records of it) is damaged (IsDamaged), and what could be read is kept; so is a file
//    that holds fewer records than its study row says were committed (cut short at a record);
//  - a load replaces everything of the previous file, headers included, so no part of another
//    study's file is ever shown with this one.
#pragma once

#include "nrdata/packet/PKMonitor_v110.h"
#include "nrdata/packet/PKPatient_v110.h"
#include "nrdata/record/RecordFileFormat.h"

#include "platform/core/CString.h"
#include "platform/core/LargeBuffer.h"
#include "platform/core/OleDateTime.h"

#include <memory>

namespace tarlux {

class CRecordReader
{
public:
    CRecordReader() = default;
    CRecordReader(const CRecordReader&) = delete;
    CRecordReader& operator=(const CRecordReader&) = delete;
    virtual ~CRecordReader() = default;

    // Reads the file: 1 when it opens (whatever it holds), 0 when it cannot be opened (the
    // reader is then empty).
    int Load(LPCTSTR path);
    // Why the last Load could not open its file (a CFileException cause: fileNotFound or
    // badPath when there is none); CFileException::none after a Load that opened it.
    int GetOpenError() const { return m_nOpenError; }
    // Empties the reader: no headers, waves or records. The shown range stays.
    void Reset();
    int IsLoaded() const { return m_bLoaded; }
    // Whether the loaded file held what no recording holds, or lacked what every recording has:
    // only part of it (perhaps nothing) is shown. A last record still being written (fewer than
    // 108 bytes at the end) is no damage.
    int IsDamaged() const { return m_bDamaged; }
    // The loaded file's study row says `records` records were committed: a file that holds fewer
    // was cut short (records of it are lost), and is damaged.
    void CheckAgainstStudyLength(int records);
    // Whether the file holds fewer records than its study row says (0 before the check).
    int IsCutShort() const { return m_nStudyRecords > m_nRecords ? 1 : 0; }
    // The records the study row names; 0 before the check.
    int GetStudyRecordCount() const { return m_nStudyRecords; }

    const PKMonitor_v110& GetMonitorPacket() const { return m_monitor; }
    const PKPatient_v110& GetPatientPacket() const { return m_patient; }

    int GetRecordCount() const { return m_nRecords; }
    // The record's 108 bytes, or null when the index is not below the count.
    const BYTE* GetRecord(int index) const;
    int GetWaveCount() const { return m_nWaves; }
    // The wave packet's 56 bytes, or null when the index is not below the count.
    const BYTE* GetWave(int index) const;
    // Whether the packet at the index is a wave packet the monitor sent. The central station
    // keeps the wave area zero until its snapshot is complete (ten seconds of waves), so a
    // recording that ended before then, or of a monitor that sent no waves, has none.
    int IsWaveRecorded(int index) const;
    // Whether any packet of the snapshot was recorded.
    int HasWaveSnapshot() const;

    // The texts of the ECG leads of the snapshot's two ECG waves (empty for an unknown lead).
    CString GetECGLead1Text() const;
    CString GetECGLead2Text() const;
    // The snapshot's time as the header holds it (an invalid date-time without a snapshot).
    COleDateTime GetSnapshotTime() const;

    // The record range of the trend page on screen; the page sets it at every draw, printing and
    // export start from it.
    void SetShownFirst(int index) { m_nShownFirst = index; }
    void SetShownLast(int index) { m_nShownLast = index; }
    int GetShownFirst() const { return m_nShownFirst; }
    int GetShownLast() const { return m_nShownLast; }

    // The settings' trend-visibility flag of parameters 1 to 14; 0 for any other number.
    int IsParamVisible(int kind) const;
    // 1 when the parameter is visible and one of the records first .. first + count - 1 that
    // exist holds a valid sample of it.
    int HasValidData(int kind, int first, int count) const;

private:
    nrdata::record::HeaderBlock m_block1 {};
    nrdata::record::HeaderBlock m_block2 {};
    PKMonitor_v110 m_monitor;
    PKPatient_v110 m_patient;
    std::unique_ptr<BYTE[]> m_waves;
    int m_nWaves { 0 };
    platform::LargeBuffer m_records;
    int m_nRecords { 0 };
    int m_bLoaded { 0 };
    int m_bDamaged { 0 };
    int m_nStudyRecords { 0 };
    int m_nOpenError { 0 };
    int m_nShownFirst { 0 };
    int m_nShownLast { 0 };
};

} // namespace tarlux
