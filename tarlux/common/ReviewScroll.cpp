// Scroll codes of the page controls.
#include "tarlux/common/ReviewScroll.h"

#include "ktctrl/draw/FocusFrame.h"

#include "platform/gdi/CDC.h"
#include "platform/msg/Wnd.h"

#include <algorithm>

namespace tarlux {

int ScrolledPosition(const SCROLLINFO& info, UINT nSBCode)
{
    const int page = static_cast<int>(info.nPage);
    // A thumb within one unit of either end snaps to that end. With nMin 0 and nMax 100, a track
    // position of 1 gives 0 and a track position of 99 gives 100.
    int thumb = info.nTrackPos;
    if (info.nTrackPos <= info.nMin + 1)
        thumb = info.nMin;
    else if (info.nTrackPos >= info.nMax - 1)
        thumb = info.nMax;
    // Line and page steps are clamped to nMin..nMax. For example, with nPos 95 and nPage 10, a
    // page to the right gives 100 rather than 105.
    switch (nSBCode) {
    case SB_LINELEFT: return std::max(info.nMin, info.nPos - 1);
    case SB_LINERIGHT: return std::min(info.nMax, info.nPos + 1);
    case SB_PAGELEFT: return std::max(info.nMin, info.nPos - page);
    case SB_PAGERIGHT: return std::min(info.nMax, info.nPos + page);
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: return thumb;
    case SB_LEFT: return info.nMin;
    case SB_RIGHT: return info.nMax;
    default: return info.nPos;
    }
}

int ScrollCodeOfKey(UINT nChar)
{
    switch (nChar) {
    case VK_LEFT: return SB_LINELEFT;
    case VK_RIGHT: return SB_LINERIGHT;
    case VK_PRIOR: return SB_PAGELEFT;
    case VK_NEXT: return SB_PAGERIGHT;
    case VK_HOME: return SB_LEFT;
    case VK_END: return SB_RIGHT;
    default: return -1;
    }
}

void DrawViewFocus(CWnd& view, CDC& dc, COLORREF under)
{
    // Only the view that has the focus draws the frame. Deflating the client rectangle by one
    // pixel keeps the frame just inside the edge.
    if (::GetFocus() != view.m_hWnd)
        return;
    CRect client;
    view.GetClientRect(&client);
    client.DeflateRect(1, 1);
    ktctrl::DrawFocusFrame(dc, client, under);
}

} // namespace tarlux
