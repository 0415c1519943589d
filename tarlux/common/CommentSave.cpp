// Saving a study's or a patient's comment.
#include "tarlux/common/CommentSave.h"

#include "ktutilex/KTAdo.h"
#include "nrdata/table/TBLPatient.h"
#include "nrdata/table/TBLStudy.h"

#include <type_traits>

namespace tarlux {
namespace {

// Reads the row of `keyClause` into `row`, sets its comment and edit date and writes it back.
template <class Table>
CommentSaveResult SaveComment(Table& row, const CString& keyClause,
                              std::type_identity_t<CString Table::*> comment, const char* text,
                              std::type_identity_t<COleDateTime Table::*> editDate, const COleDateTime& date)
{
    if (!row.GetDataBase())
        return CommentSaveResult::Refused;
    row.SetShowErrors(FALSE);
    // Opened here rather than by Get, which answers a row it could not read like a missing one.
    const int rows = row.CursorOpenEx(keyClause);
    const int read = rows > 0 ? row.CursorGet() : 0;
    row.CursorClose();
    if (rows == 0)
        return CommentSaveResult::RowGone;
    if (rows < 0 || read != 1)
        return CommentSaveResult::Refused;
    row.*comment = text ? text : "";
    row.*editDate = date;
    return row.Update() == 1 ? CommentSaveResult::Saved : CommentSaveResult::Refused;
}

CString Quoted(const char* text) { return KTAdo::EscapeString(text); }

} // namespace

CommentSaveResult SaveStudyComment(KTAdo* db, const char* patientId, const char* studyId, const char* comment,
                                   const COleDateTime& editDate)
{
    TBLStudy study(db);
    return SaveComment(study,
                       FormatString("WHERE S_ID='%s' AND S_STUDY_ID='%s'", Quoted(patientId).GetString(),
                                    Quoted(studyId).GetString()),
                       &TBLStudy::S_COMMENT, comment, &TBLStudy::S_EDIT_DATE, editDate);
}

CommentSaveResult SavePatientComment(KTAdo* db, const char* patientId, const char* comment,
                                     const COleDateTime& editDate)
{
    TBLPatient patient(db);
    return SaveComment(patient, FormatString("WHERE P_ID='%s'", Quoted(patientId).GetString()),
                       &TBLPatient::P_COMMENT, comment, &TBLPatient::P_EDIT_DATE, editDate);
}

} // namespace tarlux
