// TBLStudy: the study table's columns and start time.
#include "nrdata/table/TBLStudy.h"

#include <array>

namespace {

using Row = TBLStudyRow;

// S_ID and S_STUDY_ID are both keys, so KeyClause joins them with AND and a row is found only by
// the patient and the study id together.
constexpr std::array kColumns {
    TBLText("S_ID", &Row::S_ID, 30, TBLKey),
    TBLText("S_STUDY_ID", &Row::S_STUDY_ID, 30, TBLKey),
    TBLDate("S_START_TIME", &Row::S_START_TIME),
    TBLLong("S_LENGTH", &Row::S_LENGTH),
    TBLLong("S_LOSS", &Row::S_LOSS),
    TBLText("S_DOCTOR_ID", &Row::S_DOCTOR_ID, 30),
    TBLText("S_NURSE_ID", &Row::S_NURSE_ID, 30),
    TBLText("S_COMMENT", &Row::S_COMMENT, Row::kCommentWidth),
    TBLLong("S_MEMB_STATUS", &Row::S_MEMB_STATUS),
    TBLDate("S_EDIT_DATE", &Row::S_EDIT_DATE),
};

} // namespace

std::span<const TBLColumn<TBLStudyRow>> TBLStudyRow::Columns() { return kColumns; }

int TBLStudy::SetStartTime(const COleDateTime& time, int makeId)
{
    // An invalid or null time returns 0 before any member is touched.
    if (time.GetStatus() != COleDateTime::valid)
        return 0;
    S_START_TIME = time;
    // The id is 14 zero-padded digits, year to second. On a loaded row this changes a key member,
    // so a later Update returns 0 at once.
    if (makeId)
        S_STUDY_ID = time.Format("%Y%m%d%H%M%S");
    return 1;
}
