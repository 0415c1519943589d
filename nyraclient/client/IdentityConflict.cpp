// The words of an identity conflict, as the nurse reads them in its box.
#include "nyraclient/client/IdentityConflict.h"

#include "nyraclient/res/NyraClientStrings.h"

#include "ktutil/KTGF.h"

namespace {

using namespace nyraclient;

CString Number(int number)
{
    CString text;
    text.Format("%d", number);
    return text;
}

// The patient the monitor announced, as messages name a patient; a monitor may announce none.
CString AnnouncedText(const TBLPatientRow& announced)
{
    CString id = announced.P_ID, first = announced.P_FIRST_NAME, last = announced.P_LAST_NAME;
    if (id.Trim().IsEmpty() && first.Trim().IsEmpty() && last.Trim().IsEmpty())
        return KTGF::GetString(IDS_CONFLICT_NO_PATIENT);
    return PatientText(announced);
}

} // namespace

CString IdentityConflict::Text() const
{
    const CString had = Number(bedNumber), sent = Number(announcedNumber);
    const CString admittedText = PatientText(admitted);
    CString text;
    if (OtherNumber()) {
        // The bed is named as the screen labels it now: by the number its monitor sends.
        const UINT what = AnnouncedIsLabel() ? IDS_CONFLICT_OTHER_MONITOR : IDS_CONFLICT_OTHER_MONITOR_UNLABELLED;
        text = KTGF::GetFormattedString(what, { admittedText, sent, had });
        if (numberTaken && takenByAdmitted)
            text += " " + KTGF::GetFormattedString(IDS_CONFLICT_NUMBER_TAKEN, { sent, PatientText(takenBy) });
        else if (numberTaken)
            text += " " + KTGF::GetFormattedString(IDS_CONFLICT_NUMBER_TAKEN_NO_PATIENT, { sent });
        if (otherPatient)
            text += " " + KTGF::GetFormattedString(IDS_CONFLICT_ANNOUNCES, { AnnouncedText(announced) });
    } else {
        text = KTGF::GetFormattedString(IDS_CONFLICT_OTHER_PATIENT, { sent, AnnouncedText(announced), admittedText });
    }
    text += "\n\n" + KTGF::GetFormattedString(IDS_CONFLICT_KEPT, { admittedText });
    if (otherPatient)
        text += " " + KTGF::GetString(IDS_CONFLICT_SENT_AGAIN);
    // What to do: a number is set right at the monitor; another mother is discharged and admitted.
    CString advice;
    if (OtherNumber())
        advice = KTGF::GetFormattedString(numberTaken ? IDS_CONFLICT_SET_NUMBER : IDS_CONFLICT_CHECK_NUMBER, { had });
    if (otherPatient && !advice.IsEmpty())
        advice += " ";
    if (otherPatient)
        advice += KTGF::GetFormattedString(IDS_CONFLICT_WHAT_TO_DO, { admittedText });
    return text + "\n\n" + advice;
}
