// Saving a comment edited in the review station, a study's (study information) or a patient's
// (patient information): only the comment and the edit date of that one row change; the row is
// read again first, so values another station wrote since the dialog was filled are kept.
#pragma once

#include "platform/core/CString.h"
#include "platform/core/OleDateTime.h"

class KTAdo;

namespace tarlux {

enum class CommentSaveResult
{
    Saved,
    RowGone, // no row holds the key (deleted meanwhile): there is nothing to save into
    Refused, // the database did not read or write the row; its last fault and error say why
};

// Neither shows a message: the caller tells a refusal in its own words.
CommentSaveResult SaveStudyComment(KTAdo* db, const char* patientId, const char* studyId, const char* comment,
                                   const COleDateTime& editDate);
CommentSaveResult SavePatientComment(KTAdo* db, const char* patientId, const char* comment,
                                     const COleDateTime& editDate);

} // namespace tarlux
