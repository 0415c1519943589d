// The keys both stations' sheets and dialogs keep from dialog processing.
#pragma once

#include "platform/msg/Messages.h"

namespace appcommon {

// True for a key-down of Enter or Escape that the dialog would take: the sheets and the review
// dialogs swallow it. A control that wants the key for itself (a combo box or a date picker
// with its list or calendar open) gets it first, so Enter chooses and Escape closes the list.
bool IsEnterOrEscape(const MSG* pMsg);

} // namespace appcommon
