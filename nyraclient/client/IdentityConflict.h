// IdentityConflict: what a monitor announces that does not fit the admitted bed it came to: another
// patient, or another monitor number from the bed's address. Either may be the bed's own monitor
// (restarted with a patient of its own, its number changed at the bedside) or another device that
// took the bed's link (two monitors behind one serial-to-network converter, an address given out
// again): the bed keeps its admitted patient, and the nurse is told once per conflict.
#pragma once

#include "nyraclient/res/NyraClientBitmaps.h"

#include "nrdata/table/TBLPatient.h"

#include "platform/core/CString.h"

struct IdentityConflict
{
    // The monitor number the bed has had since its patient was admitted, and the number the
    // monitor announces now.
    int bedNumber { 0 };
    int announcedNumber { 0 };
    // The patient the monitor announces, when it is not the admitted one.
    bool otherPatient { false };
    TBLPatientRow announced;
    TBLPatientRow admitted;
    // Another bed of the station that carries the announced number as well (the manager fills
    // this in), and its patient when one is admitted there.
    bool numberTaken { false };
    bool takenByAdmitted { false };
    TBLPatientRow takenBy;

    bool OtherNumber() const { return announcedNumber != bedNumber; }
    // Whether the screen can label a bed with the announced number: the numbers with an icon of
    // their own; any other shows a dash.
    bool AnnouncedIsLabel() const
    {
        return announcedNumber >= 1 && announcedNumber < nyraclient::kNumberIconCount;
    }
    bool IsConflict() const { return OtherNumber() || otherPatient; }
    // The box's text: what the monitor announces, the bed as the screen labels it, what the bed
    // keeps and what the nurse should do; from the string table.
    CString Text() const;
    // Two conflicts of one bed are the same when they announce the same number and patient.
    CString Key() const
    {
        CString key;
        key.Format("%d\x1f%c\x1f%s\x1f%s\x1f%s", OtherNumber() ? announcedNumber : -1, otherPatient ? 'P' : '-',
                   otherPatient ? static_cast<LPCTSTR>(announced.P_ID) : "",
                   otherPatient ? static_cast<LPCTSTR>(announced.P_FIRST_NAME) : "",
                   otherPatient ? static_cast<LPCTSTR>(announced.P_LAST_NAME) : "");
        return key;
    }
};
