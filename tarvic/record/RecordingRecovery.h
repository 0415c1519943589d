// Completing at start-up the recordings that the station was writing when it last ended without
// stopping them (it was killed, it crashed, the machine lost its power).
//
// Every working file "<patient>_<study>.TMP" in the data folder's "Records" folder is finished
// as the end of a recording would have finished it: its committed copy ".FMF" is brought up to
// date with the whole, valid records that continue it (nyraclient/record/RecordRecovery.h), the
// study row takes the committed length and the signal loss (a row is added when the recording
// ended before its first commit), and the working file is deleted once the row is stored (rows
// the database refuses now wait in the view's StudyRowWriter).
//
// Which study and patient a file belongs to is taken from the study row that gives the file's
// name, or, for a recording killed before its first commit, from the recording's own patient
// block (the admitted patient), never from the file name alone: the name holds "_" for every
// character a file name may not hold, and cannot be turned back into an id. When the database
// cannot answer at start-up (another program holds it), the committed copy is completed at once
// and the row waits in the StudyRowWriter until the database answers. A working file that another
// running recording holds is left alone; one that cannot be read, or whose copy cannot be
// written now, stays where it is. The run log gets a line for each file, and the user one box
// that names them all; those an orderly end left (its note names them) are told apart, since
// the station did end in order then. A killed station's beds come back unadmitted and not
// recording: the box names each recording's patient at her bed and offers to admit her there
// again, together with the admissions an end nobody at the station chose kept
// (tarvic/app/AdmissionsAtEnd.h), all in the one box.
#pragma once

#include "tarvic/app/AdmissionsAtEnd.h"

#include "nrdata/table/TBLPatient.h"

#include "platform/core/CString.h"
#include "platform/core/OleDateTime.h"
#include "platform/core/Types.h"

#include <vector>

class KTAdo;

namespace tarvic {

class StudyRowWriter;

struct RecoveredStudy
{
    CString patient; // as messages name a patient
    // Her id and names, from the database or the recording's own patient block (the id alone
    // when neither gives them).
    TBLPatientRow patientRow;
    // The monitor number of the bed the recording was made at, from the recording's head; 0
    // when it does not say.
    int bed{0};
    COleDateTime start;
    ULONGLONG records{0};
    BOOL rowStored{FALSE};
    // The station ended in order but could not store the row then (see NoteLeftAtOrderlyEnd).
    BOOL leftInOrder{FALSE};
};

struct RecordingRecoveryReport
{
    std::vector<RecoveredStudy> completed;
    // File names of the working files left as they were (unreadable, or not committed now).
    std::vector<CString> kept;

    bool IsEmpty() const { return completed.empty() && kept.empty(); }
};

RecordingRecoveryReport CompleteInterruptedRecordings(KTAdo& database, StudyRowWriter& rows,
                                                      LPCTSTR dataFolder);

// An orderly end leaves the working files of `workingPaths` because the database refused their
// rows: a note beside them ("LeftAtEnd.txt" in their folder) names them, so that the next start
// does not take them for the leftovers of a station that was killed.
void NoteLeftAtOrderlyEnd(const std::vector<CString>& workingPaths);

// One box that names what the report holds and the admissions `kept` by the last end (the note
// of an end nobody chose); nothing when there is nothing to tell. The admissions, with those of
// the killed station's recordings whose bed is known, are offered back: the box asks, and the
// answer is the admissions to make again (none for No).
std::vector<KeptAdmission> TellWhatTheLastEndLeft(const RecordingRecoveryReport& report,
                                                  const std::vector<KeptAdmission>& kept);

} // namespace tarvic
