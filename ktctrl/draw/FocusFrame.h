// A focus frame that shows on any colour. The classic dotted focus rectangle inverts the pixels
// beneath it, which leaves nothing to see on a mid grey; this one dots the frame in black, or in
// white where what lies beneath is dark.
#pragma once

#include "platform/core/Geometry.h"
#include "platform/core/Types.h"

class CDC;

namespace ktctrl {

// Dots every other pixel of the frame of `rect` in the colour that stands out on `under`.
void DrawFocusFrame(CDC& dc, const CRect& rect, COLORREF under);

} // namespace ktctrl
