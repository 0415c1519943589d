// IdentityConflict: what a monitor announces that does not fit the admitted bed it came to: another
// patient, or another monitor number from the bed's address. Either may be the bed's own monitor
// (restarted with a patient of its own, its number changed at the bedside) or another device that
// took the bed's link (two monitors behind one serial-to-network converter, an address given out
// again): the bed keeps its admitted patient, and the nurse is told once per conflict.
#pragma once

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

    bool OtherNumber() const { return announcedNumber != bedNumber; }
    bool IsConflict() const { return OtherNumber() || otherPatient; }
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
