#include "ktctrl/draw/FocusFrame.h"

#include "platform/gdi/CDC.h"

namespace ktctrl {

void DrawFocusFrame(CDC& dc, const CRect& rect, COLORREF under)
{
    if (rect.IsRectEmpty())
        return;
    // Luma in thousandths: a light colour gets black dots, a dark one white.
    const int luma = 299 * GetRValue(under) + 587 * GetGValue(under) + 114 * GetBValue(under);
    const COLORREF ink = luma >= 128 * 1000 ? RGB(0, 0, 0) : RGB(255, 255, 255);
    const COLORREF background = dc.GetBkColor(); // a solid fill takes it
    auto dot = [&](int x, int y) {
        if (((x + y) & 1) == 0)
            dc.FillSolidRect(x, y, 1, 1, ink);
    };
    for (int x = rect.left; x < rect.right; ++x) {
        dot(x, rect.top);
        dot(x, rect.bottom - 1);
    }
    for (int y = rect.top + 1; y < rect.bottom - 1; ++y) {
        dot(rect.left, y);
        dot(rect.right - 1, y);
    }
    dc.SetBkColor(background);
}

} // namespace ktctrl
