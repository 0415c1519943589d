// Completing the interrupted recordings at start-up.
#include "tarvic/record/RecordingRecovery.h"

#include "tarvic/app/StationMessages.h"
#include "tarvic/record/StudyRowWriter.h"
#include "tarvic/res/TarvicResourceIds.h"

#include "nyraclient/record/RecordRecovery.h"
#include "nyraclient/startup/NyraRunLog.h"

#include "ktutil/KTGF.h"
#include "ktutilex/KTAdo.h"
#include "nrdata/packet/PKMonitor_v110.h"
#include "nrdata/packet/PKPatient_v110.h"
#include "nrdata/record/RecordFileFormat.h"
#include "nrdata/record/RecordFilePath.h"
#include "nrdata/table/RecordFileStem.h"
#include "nrdata/table/TBLPatient.h"
#include "nrdata/table/TBLStudy.h"

#include "platform/core/AtomicFile.h"
#include "platform/core/Collections.h"
#include "platform/core/File.h"

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <set>
#include <string>

namespace tarvic {

namespace {

using namespace nyraclient::record;

constexpr char kLogCompleted[] =
    "[ RECORD ] Interrupted recording completed - %s: %llu records, %llu of them added now";
constexpr char kLogKept[] = "[ RECORD ] Interrupted recording kept - %s: %s";
constexpr char kLogInUse[] = "[ RECORD ] Recording still being written elsewhere, left alone - %s";
constexpr char kLogOfferTaken[] = "[ START ] Admitting again what the last end left was chosen - %s";
constexpr char kLogOfferDeclined[] = "[ START ] Admitting again what the last end left was declined - %s";
constexpr char kLogRowWaits[] = "[ RECORD ] Interrupted recording committed, its study row waits for the "
                                "database - %s: %llu records, %llu of them added now";

// The note an orderly end leaves in the "Records" folder: one working file name a line.
constexpr char kLeftAtEndName[] = "LeftAtEnd.txt";

// "yyyymmddhhmmss", as TBLStudy::SetStartTime makes it.
constexpr int kStudyIdLength = 14;

// What the name of a working file "<patient>_<study id>.TMP" tells.
struct WorkingName
{
    CString stem;        // the name without its extension
    CString patientPart; // the patient id as the file name holds it
    CString studyId;
};

std::optional<WorkingName> ParseWorkingName(const CString& fileName)
{
    const CString extension = nrdata::record::kWorkingExtension;
    const int length = fileName.GetLength() - extension.GetLength();
    if (length < kStudyIdLength + 2 || fileName.Right(extension.GetLength()) != extension)
        return std::nullopt;
    WorkingName name;
    name.stem = fileName.Left(length);
    name.studyId = name.stem.Right(kStudyIdLength);
    name.patientPart = name.stem.Left(length - kStudyIdLength - 1);
    if (name.stem[length - kStudyIdLength - 1] != '_' ||
        !std::all_of(name.studyId.GetString(), name.studyId.GetString() + kStudyIdLength,
                     [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    return name;
}

COleDateTime StartOf(const CString& studyId)
{
    const auto number = [&](int from, int count) { return atoi(studyId.Mid(from, count)); };
    return COleDateTime(number(0, 4), number(4, 2), number(6, 2), number(8, 2), number(10, 2), number(12, 2));
}

// What the database answered about the study row of a recording file.
struct StudyLookup
{
    // False when the database could not answer (not open, held by another program, damaged).
    bool answered{false};
    // The row, when one holds the file's study; none when the recording ended before its first
    // commit.
    std::optional<TBLStudyRow> row;
};

StudyLookup FindStudyRow(KTAdo& db, const WorkingName& name)
{
    StudyLookup lookup;
    if (!db.IsConnected())
        return lookup;
    TBLStudy study(&db);
    study.SetShowErrors(0);
    study.AddCondition(FormatString("S_STUDY_ID='%s'", KTAdo::EscapeString(name.studyId).GetString()));
    const int count = study.CursorOpenCondition();
    lookup.answered = count >= 0;
    for (int i = 0; i < count && !lookup.row; ++i) {
        if (study.CursorGet() != 1) {
            lookup.answered = false;
            break;
        }
        if (MakeRecordFileStem(study.S_ID, study.S_STUDY_ID) == name.stem)
            lookup.row = static_cast<const TBLStudyRow&>(study);
        study.CursorMove();
    }
    study.CursorClose();
    return lookup;
}

// What the head of a recording says of where it was made, as the station wrote it at record
// start.
struct RecordedHead
{
    // The patient block: the admitted patient (ids and names of up to 20 bytes).
    std::optional<TBLPatientRow> patient;
    // The monitor number of the monitor's settings packet; 0 when there is none.
    int bed{0};
};

// The head of the recording at `path`; nothing when the file has no head of this format.
RecordedHead ReadRecordedHead(const CString& path)
{
    using namespace nrdata::record;
    RecordedHead recorded;
    std::array<BYTE, kWaveOffset> head{};
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyNone))
        return recorded;
    try {
        if (file.Read(head.data(), UINT(head.size())) != head.size())
            return recorded;
    } catch (CFileException* error) {
        error->Delete();
        return recorded;
    }
    if (!IsRecordingHead(head.data()))
        return recorded;
    const BYTE* monitorBlock = head.data() + kOffMonitorPacket;
    if (monitorBlock[0] == PK_TYPE_MONITOR) {
        PKMonitor_v110 monitor;
        monitor.SetPacket(monitorBlock, int(kMonitorPacketSize), 0);
        recorded.bed = monitor.GetMonitorNumber();
    }
    const BYTE* block = head.data() + kHeaderBlockSize + kOffPatientPacket;
    if (block[0] != PK_TYPE_PATIENT)
        return recorded;
    PKPatient_v110 packet;
    packet.SetPacket(block, int(kPatientPacketSize), 0);
    TBLPatientRow patient;
    patient.P_ID = packet.GetPatientId();
    patient.P_FIRST_NAME = packet.GetFirstName();
    patient.P_LAST_NAME = packet.GetLastName();
    if (!patient.P_ID.IsEmpty())
        recorded.patient = patient;
    return recorded;
}

// The recording's own patient block when its id gives the file's name (an id longer than the
// block holds does not).
std::optional<TBLPatientRow> RecordedPatientOf(const std::optional<TBLPatientRow>& recorded, const WorkingName& name)
{
    if (recorded && MakeRecordFileStem(recorded->P_ID, name.studyId) == name.stem)
        return recorded;
    return std::nullopt;
}

// The patient id of a recording whose study row does not say it: the recording's own patient
// block, or else the one patient of the database whose id gives the file's name. A file name
// cannot be turned back into an id: "_" stands for every character a file name may not hold and
// for "..", so "AB/12" and "AB\12" give the same name. Empty when no patient, or more than one,
// gives the name.
CString PatientIdOf(KTAdo& db, const WorkingName& name, const std::optional<TBLPatientRow>& recorded)
{
    if (const std::optional<TBLPatientRow> own = RecordedPatientOf(recorded, name))
        return own->P_ID;
    TBLPatient candidates(&db);
    candidates.SetShowErrors(0);
    CString pattern = name.patientPart;
    pattern.Replace("_", "%");
    candidates.AddCondition(FormatString("P_ID LIKE '%s'", KTAdo::EscapeString(pattern).GetString()));
    std::vector<CString> found;
    const int count = candidates.CursorOpenCondition();
    for (int i = 0; i < count && found.size() < 2; ++i) {
        if (candidates.CursorGet() == 1 && MakeSafeFileNamePart(candidates.P_ID) == name.patientPart)
            found.push_back(candidates.P_ID);
        candidates.CursorMove();
    }
    candidates.CursorClose();
    return found.size() == 1 ? found.front() : CString();
}

// The patient of `id` as the box names her: the database's record, else the recording's own
// patient block, else the id alone.
TBLPatientRow PatientNamed(KTAdo& db, const CString& id, const std::optional<TBLPatientRow>& recorded)
{
    TBLPatient patient(&db);
    patient.SetShowErrors(0);
    patient.P_ID = id;
    if (db.IsConnected() && patient.Get() == 1)
        return patient;
    if (recorded && recorded->P_ID == id)
        return *recorded;
    TBLPatientRow unknown;
    unknown.P_ID = id;
    return unknown;
}

// The row of a recording that never had one: what a station would have written at its first
// commit, without the doctor and the nurse it no longer knows.
TBLStudyRow NewStudyRow(const CString& patientId, const WorkingName& name)
{
    TBLStudy study;
    study.S_ID = patientId;
    study.S_STUDY_ID = name.studyId;
    study.SetStartTime(StartOf(name.studyId), 0);
    study.S_EDIT_DATE = study.S_START_TIME;
    return study;
}

// What became of one working file.
enum class Outcome
{
    Completed, // the committed copy is whole; the row is stored or waits in the writer
    Kept,      // left as it was (why: `problem`)
    InUse,     // a running recording writes it
};

struct FileOutcome
{
    Outcome outcome{Outcome::Kept};
    RecoveredStudy study;
    CString problem;
};

// Completes the recording of the working file `path` once the database has answered which study
// row it has (`lookup`): the committed copy is brought up to date, and the row completed (or,
// for a recording killed before its first commit, added under the recording's patient) in
// `rows`, which deletes the working file once the row is stored.
FileOutcome CompleteWithRow(KTAdo& db, StudyRowWriter& rows, const CString& path, const WorkingName& name,
                            const StudyLookup& lookup)
{
    FileOutcome result;
    const std::optional<TBLStudyRow>& existing = lookup.row;
    const ULONGLONG recordsInRow = existing ? ULONGLONG(std::max<LONG>(existing->S_LENGTH, 0)) : 0;
    const RecoveredRecording recovered = FinishRecording(path, recordsInRow);
    if (recovered.status == RecoveryStatus::InUse) {
        result.outcome = Outcome::InUse;
        return result;
    }
    if (recovered.status != RecoveryStatus::Finished) {
        result.problem = recovered.problem;
        return result;
    }
    const RecordedHead head = ReadRecordedHead(path);
    const std::optional<TBLPatientRow>& recorded = head.patient;
    const CString patientId = existing ? existing->S_ID : PatientIdOf(db, name, recorded);
    if (patientId.IsEmpty()) {
        // A row under an id that no patient has would be seen by nobody.
        result.problem = "no single patient of the database has an id that gives the file's name";
        return result;
    }
    TBLStudyRow row = existing ? *existing : NewStudyRow(patientId, name);
    row.S_LENGTH = static_cast<LONG>(recovered.records);
    row.S_LOSS = (existing ? std::max<LONG>(existing->S_LOSS, 0) : 0) + static_cast<LONG>(recovered.blanks);
    RunLog.Log(kLogCompleted, static_cast<LPCTSTR>(path), static_cast<unsigned long long>(recovered.records),
               static_cast<unsigned long long>(recovered.appended));
    const BOOL stored = rows.Complete(row, path, FALSE);
    result.outcome = Outcome::Completed;
    const TBLPatientRow named = PatientNamed(db, patientId, recorded);
    result.study = {PatientText(named), named, head.bed, row.S_START_TIME, recovered.records, stored};
    return result;
}

// "1:02:03" for 3723 records of a second each.
CString DurationText(ULONGLONG records)
{
    const auto seconds = static_cast<unsigned long long>(records);
    return FormatString("%llu:%02llu:%02llu", seconds / 3600, seconds / 60 % 60, seconds % 60);
}

// The folder part of a path, without its last '/'.
CString FolderOf(const CString& path)
{
    const int slash = path.ReverseFind('/');
    return slash > 0 ? path.Left(slash) : CString(".");
}

// The file names the note of `folder` holds.
std::set<CString> ReadLeftAtEnd(const CString& folder)
{
    std::set<CString> names;
    std::string text;
    if (!platform::ReadWholeFile(KTGF::MakePath(folder, kLeftAtEndName).GetString(), text))
        return names;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        if (end > start)
            names.insert(CString(text.substr(start, end - start).c_str()));
        start = end + 1;
    }
    return names;
}

// Whether the patient of a killed station's recording can be offered back to her bed: the
// recording names the bed, and she is known by name (the database's record, or the recording's
// own patient block: the admitted patient), not by an id alone.
bool OfferableBack(const RecoveredStudy& study)
{
    return !study.leftInOrder && study.bed != 0 && !study.patientRow.P_ID.IsEmpty() &&
           !(study.patientRow.P_FIRST_NAME.IsEmpty() && study.patientRow.P_LAST_NAME.IsEmpty());
}

// The recordings of a killed station whose patients are offered back: at each bed the one that
// began last (the patient in that bed when the station was killed), unless the note of an end
// names that bed or that patient already.
std::vector<const RecoveredStudy*> OfferedStudies(const RecordingRecoveryReport& report,
                                                  const std::vector<KeptAdmission>& kept)
{
    std::map<int, const RecoveredStudy*> lastAtBed;
    for (const RecoveredStudy& study : report.completed) {
        if (!OfferableBack(study))
            continue;
        const bool noted = std::any_of(kept.begin(), kept.end(), [&](const KeptAdmission& a) {
            return a.bed == study.bed || a.patient.P_ID == study.patientRow.P_ID;
        });
        const RecoveredStudy*& last = lastAtBed[study.bed];
        if (!noted && (last == nullptr || last->start < study.start))
            last = &study;
    }
    std::vector<const RecoveredStudy*> offered;
    for (const auto& [bed, study] : lastAtBed)
        if (study != nullptr)
            offered.push_back(study);
    return offered;
}

// The recordings of a killed station whose patients are not offered back: they are no longer
// admitted. A line for each, each once.
CString NoLongerAdmitted(const RecordingRecoveryReport& report, const std::vector<const RecoveredStudy*>& offered)
{
    std::vector<CString> lines;
    for (const RecoveredStudy& study : report.completed) {
        if (study.leftInOrder || std::find(offered.begin(), offered.end(), &study) != offered.end())
            continue;
        CString bed;
        bed.Format("%d", study.bed);
        const CString line = study.bed != 0 ? FormatText(IDS_RECOVERED_NOT_ADMITTED_BED, {study.patient, bed})
                                            : FormatText(IDS_RECOVERED_NOT_ADMITTED, {study.patient});
        if (std::find(lines.begin(), lines.end(), line) == lines.end())
            lines.push_back(line);
    }
    CString text;
    for (const CString& line : lines)
        text += (text.IsEmpty() ? "" : "\n") + line;
    return text;
}

// What is offered back: the admissions the last end kept and the patients of the killed
// station's recordings offered, by bed.
std::vector<KeptAdmission> OfferedBack(const std::vector<KeptAdmission>& kept,
                                       const std::vector<const RecoveredStudy*>& studies)
{
    std::vector<KeptAdmission> offered = kept;
    for (const RecoveredStudy* study : studies)
        offered.push_back({study->bed, study->patientRow, CString(), CString(), true});
    std::stable_sort(offered.begin(), offered.end(),
                     [](const KeptAdmission& a, const KeptAdmission& b) { return a.bed < b.bed; });
    return offered;
}

// The patients to be offered back, a line each: who, at which bed, and whether it was recorded.
CString OfferedLines(const std::vector<KeptAdmission>& offered)
{
    CString text;
    for (const KeptAdmission& admission : offered) {
        CString bed;
        bed.Format("%d", admission.bed);
        text += "\n- " + FormatText(admission.recording ? IDS_ADMITTED_AT_BED_RECORDED : IDS_ADMITTED_AT_BED,
                                    {PatientText(admission.patient), bed});
    }
    return text;
}

} // namespace

void NoteLeftAtOrderlyEnd(const std::vector<CString>& workingPaths)
{
    std::map<CString, std::string> notes;
    for (const CString& path : workingPaths)
        notes[FolderOf(path)] += std::string(path.Mid(path.ReverseFind('/') + 1).GetString()) + "\n";
    for (const auto& [folder, text] : notes) {
        CFile note;
        if (!note.Open(KTGF::MakePath(folder, kLeftAtEndName),
                       CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite | CFile::shareDenyNone))
            continue;
        try {
            note.SeekToEnd();
            note.Write(text.data(), static_cast<UINT>(text.size()));
        } catch (CFileException* error) {
            error->Delete();
        }
    }
}

RecordingRecoveryReport CompleteInterruptedRecordings(KTAdo& database, StudyRowWriter& rows,
                                                      LPCTSTR dataFolder)
{
    RecordingRecoveryReport report;
    CStringArray files;
    if (KTGF::GetDirFiles(nrdata::record::RecordsFolderOf(dataFolder),
                          CString("*") + nrdata::record::kWorkingExtension, &files, FALSE) <= 0)
        return report;
    std::vector<CString> paths;
    for (INT_PTR i = 0; i < files.GetSize(); ++i)
        paths.push_back(files[i]);
    std::sort(paths.begin(), paths.end(),
              [](const CString& a, const CString& b) { return a.Compare(b) < 0; });

    const CString recordsFolder = nrdata::record::RecordsFolderOf(dataFolder);
    const std::set<CString> leftInOrder = ReadLeftAtEnd(recordsFolder);
    for (const CString& path : paths) {
        const CString fileName = path.Mid(path.ReverseFind('/') + 1);
        const std::optional<WorkingName> name = ParseWorkingName(fileName);
        if (!name) {
            RunLog.Log(kLogKept, static_cast<LPCTSTR>(path), "not the name of a recording");
            report.kept.push_back(fileName);
            continue;
        }
        const bool inOrder = leftInOrder.count(fileName) != 0;
        const StudyLookup lookup = FindStudyRow(database, *name);
        if (lookup.answered) {
            FileOutcome result = CompleteWithRow(database, rows, path, *name, lookup);
            if (result.outcome == Outcome::InUse) {
                RunLog.Log(kLogInUse, static_cast<LPCTSTR>(path));
            } else if (result.outcome == Outcome::Kept) {
                RunLog.Log(kLogKept, static_cast<LPCTSTR>(path), static_cast<LPCTSTR>(result.problem));
                report.kept.push_back(fileName);
            } else {
                result.study.leftInOrder = inOrder;
                report.completed.push_back(result.study);
            }
            continue;
        }
        // The database cannot say now which row the recording has (another program holds it):
        // the files are made whole now, the row once the database answers, under the
        // recording's own patient and study, never a patient made up from the file name.
        const RecoveredRecording recovered = FinishRecording(path);
        if (recovered.status == RecoveryStatus::InUse) {
            RunLog.Log(kLogInUse, static_cast<LPCTSTR>(path));
            continue;
        }
        if (recovered.status != RecoveryStatus::Finished) {
            RunLog.Log(kLogKept, static_cast<LPCTSTR>(path), static_cast<LPCTSTR>(recovered.problem));
            report.kept.push_back(fileName);
            continue;
        }
        RunLog.Log(kLogRowWaits, static_cast<LPCTSTR>(path), static_cast<unsigned long long>(recovered.records),
                   static_cast<unsigned long long>(recovered.appended));
        rows.CompleteLater(path, [&database, &rows, path, name = *name]() -> BOOL {
            const StudyLookup later = FindStudyRow(database, name);
            if (!later.answered)
                return FALSE;
            const FileOutcome result = CompleteWithRow(database, rows, path, name, later);
            if (result.outcome == Outcome::Kept)
                RunLog.Log(kLogKept, static_cast<LPCTSTR>(path), static_cast<LPCTSTR>(result.problem));
            return TRUE;
        });
        const RecordedHead head = ReadRecordedHead(path);
        const std::optional<TBLPatientRow> recorded = RecordedPatientOf(head.patient, *name);
        report.completed.push_back({recorded ? PatientText(*recorded) : name->patientPart,
                                    recorded ? *recorded : TBLPatientRow(), head.bed, StartOf(name->studyId),
                                    recovered.records, FALSE, inOrder});
    }
    // What the note named is done with now, or is named again by the next orderly end.
    KTGF::DeleteFileA(KTGF::MakePath(recordsFolder, kLeftAtEndName), FALSE);
    return report;
}

std::vector<KeptAdmission> TellWhatTheLastEndLeft(const RecordingRecoveryReport& report,
                                                  const std::vector<KeptAdmission>& kept)
{
    const std::vector<const RecoveredStudy*> offeredStudies = OfferedStudies(report, kept);
    const std::vector<KeptAdmission> offered = OfferedBack(kept, offeredStudies);
    if (report.IsEmpty() && offered.empty())
        return {};
    CString text;
    const auto paragraph = [&text](const CString& words) {
        if (words.IsEmpty())
            return;
        if (!text.IsEmpty())
            text += "\n\n";
        text += words;
    };
    bool rowsLater = false;
    // Those a killed station left, then those an orderly end left for want of the database.
    for (const BOOL inOrder : {FALSE, TRUE}) {
        CString group;
        for (const RecoveredStudy& study : report.completed) {
            if (study.leftInOrder != inOrder)
                continue;
            group += "\n- " +
                     FormatText(IDS_RECOVERED_STUDY, {study.patient, study.start.Format("%Y-%m-%d %H:%M:%S"),
                                                      DurationText(study.records)});
            rowsLater |= !study.rowStored;
        }
        if (group.IsEmpty())
            continue;
        paragraph(LoadText(inOrder ? IDS_RECOVERED_LEFT_IN_ORDER : IDS_RECOVERED_INTRO) + group);
        if (!inOrder)
            paragraph(NoLongerAdmitted(report, offeredStudies));
    }
    if (rowsLater)
        paragraph(LoadText(IDS_RECOVERED_ROWS_LATER));
    if (!report.kept.empty()) {
        CString names;
        for (const CString& name : report.kept)
            names += "\n- " + name;
        paragraph(LoadText(IDS_RECOVERY_KEPT) + names);
    }
    if (offered.empty()) {
        StationMessageBox(text, MB_OK | (report.kept.empty() ? MB_ICONINFORMATION : MB_ICONWARNING));
        return {};
    }
    // The end the note tells of was orderly: it is named as such; after a kill the recordings
    // above have said already that the station did not end in order.
    paragraph(LoadText(kept.empty() ? IDS_ADMITTED_THEN : IDS_ADMITTED_AT_UNCHOSEN_END) + OfferedLines(offered));
    paragraph(LoadText(IDS_ADMIT_AGAIN_QUESTION));
    const bool again =
        StationMessageBox(text, MB_YESNO | (report.kept.empty() ? MB_ICONQUESTION : MB_ICONWARNING)) == IDYES;
    RunLog.Log(again ? kLogOfferTaken : kLogOfferDeclined, static_cast<LPCTSTR>(AdmissionsText(offered)));
    return again ? offered : std::vector<KeptAdmission>();
}

} // namespace tarvic
