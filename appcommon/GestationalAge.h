// The gestational age both stations print on a cover page, from the patient's dates: the one rule,
// so that the two stations show one patient alike.
#pragma once

#include "platform/core/CString.h"
#include "platform/core/OleDateTime.h"

namespace appcommon {

// Whole weeks of pregnancy on `today` (a date-time value; its day counts): from the EDC (due at
// 40 weeks) when the patient has one, since it stands for the pregnancy's best dating, else from
// the LMP. -1 without either date (a year 1000 is the records' "no date"), or when the dates put
// the day before the pregnancy began.
int GestationalWeeks(const COleDateTime& lmp, const COleDateTime& edc, const COleDateTime& today);

// "%d Weeks" of GestationalWeeks, or empty where it is -1.
CString GestationalAgeText(const COleDateTime& lmp, const COleDateTime& edc, const COleDateTime& today);

} // namespace appcommon
