// TBLPatient: the patient table's columns and ids.
#include "nrdata/table/TBLPatient.h"

#include <array>

namespace {

using Row = TBLPatientRow;

// The columns in table order, each bound to its row member; P_ID is the only key, so Get, Update
// and Delete find a patient by P_ID alone. The widths are what FieldCheck cuts the texts to before
// Add or Update.
constexpr std::array kColumns {
    TBLText("P_ID", &Row::P_ID, 30, TBLKey),
    TBLText("P_FIRST_NAME", &Row::P_FIRST_NAME, 30),
    TBLText("P_LAST_NAME", &Row::P_LAST_NAME, 30),
    TBLDate("P_REG_DATE", &Row::P_REG_DATE),
    TBLDate("P_BIRTHDAY", &Row::P_BIRTHDAY),
    TBLDouble("P_HEIGHT", &Row::P_HEIGHT),
    TBLDouble("P_WEIGHT", &Row::P_WEIGHT),
    TBLText("P_COMMENT", &Row::P_COMMENT, Row::kCommentWidth),
    TBLText("P_DOCTOR_ID", &Row::P_DOCTOR_ID, 30),
    TBLDate("P_LMP", &Row::P_LMP),
    TBLDate("P_EDC", &Row::P_EDC),
    TBLLong("P_GR", &Row::P_GR),
    TBLLong("P_PA", &Row::P_PA),
    TBLDate("P_EDIT_DATE", &Row::P_EDIT_DATE),
};

} // namespace

std::span<const TBLColumn<TBLPatientRow>> TBLPatientRow::Columns() { return kColumns; }

CString TBLPatient::GetUniqueId(KTAdo* db) { return UniqueDateId(db, kTableName, "P_ID"); }

CString PatientText(const TBLPatientRow& patient)
{
    // A space goes between the names only when both are present, and Trim drops outer blanks, so a
    // name of spaces counts as none and only P_ID is returned.
    CString name = patient.P_FIRST_NAME;
    if (!patient.P_LAST_NAME.IsEmpty())
        name += (name.IsEmpty() ? "" : " ") + patient.P_LAST_NAME;
    name.Trim();
    return name.IsEmpty() ? patient.P_ID : name + " (" + patient.P_ID + ")";
}
