// What the review station says when the database did not take a change (another program's
// lock, a read-only or damaged file): what was not done, what is kept, and why, in words.
#pragma once

#include "ktutilex/ado/ComError.h"

#include "platform/core/CString.h"
#include "platform/core/Types.h"

class KTAdo;

namespace tarlux {

// A save the database refused, told for its last fault and error text: nothing was saved, what
// was entered stays in the dialog to be saved again.
void TellSaveRefused(HWND owner, const KTAdo& db);

// Studies whose rows the database did not delete: they stay in the list with their recordings.
// `error` is the connection's text, shown when the fault has no words of its own.
void TellDeleteRefused(HWND owner, DatabaseFault fault, const CString& error);

} // namespace tarlux
