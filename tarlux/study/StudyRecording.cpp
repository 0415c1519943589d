// The recording file of the current study.
#include "tarlux/study/StudyRecording.h"

#include "tarlux/app/ReviewGlobals.h"
#include "tarlux/context/CReviewContext.h"

#include "ktutilex/KTAdo.h"
#include "nrdata/config/NyraConfig.h"
#include "nrdata/record/RecordFilePath.h"
#include "nrdata/table/TBLStudy.h"

namespace tarlux {

CString StudyRecordingPath(LPCTSTR patientId, LPCTSTR studyId)
{
    return nrdata::record::RecordFilePathOf(ReviewConfig().DataPath, patientId, studyId,
                                            nrdata::record::kCommittedExtension);
}

BOOL LoadCurrentStudyRecording(CReviewContext& context)
{
    const CString studyId = context.GetStudyId();
    if (studyId.IsEmpty())
        return TRUE;
    CRecordReader& reader = context.GetReader();
    if (!reader.Load(StudyRecordingPath(context.GetPatientId(), studyId)))
        return FALSE;
    // The row holds what the central station committed: a file with less lost part of it.
    KTAdo& db = ReviewDatabase();
    TBLStudy row(&db);
    row.SetShowErrors(0);
    row.S_ID = context.GetPatientId();
    row.S_STUDY_ID = studyId;
    if (db.IsConnected() && row.Get() == 1)
        reader.CheckAgainstStudyLength(static_cast<int>(row.S_LENGTH));
    return TRUE;
}

} // namespace tarlux
