// The scroll codes of the review station's page controls: where a scroll bar's position goes
// for a line, a page, the thumb (snapping to an end within one unit of it) or an end, and the
// keys that scroll them as the bar's arrows, page areas and ends do.
#pragma once

#include "platform/msg/Messages.h"
#include "platform/msg/ScrollInfo.h"

class CDC;
class CWnd;

namespace tarlux {

// The position after `nSBCode` on a bar of `info`; the end-scroll code keeps the position.
int ScrolledPosition(const SCROLLINFO& info, UINT nSBCode);

// The scroll code of a key on a page control: Left and Right a line, Page Up and Page Down a
// page, Home and End to the ends; -1 for any other key.
int ScrollCodeOfKey(UINT nChar);

// A page control shows that it has the keyboard focus: a dotted frame just inside its client
// area, drawn over its picture of background `under`.
void DrawViewFocus(CWnd& view, CDC& dc, COLORREF under);

} // namespace tarlux
