// Both stations' main windows on the desktop.
#include "appcommon/MainWindowSize.h"

#include "platform/msg/DesktopFrame.h"
#include "platform/msg/WindowApi.h"
#include "platform/ui/framework/WindowPlacement.h"

#include <algorithm>

namespace appcommon {
namespace {

// How far the frame the desktop shows lies inside the window rectangle on each side (negative
// where it reaches beyond it).
CRect DesktopFrameInsets(HWND hwnd)
{
    CRect window;
    ::GetWindowRect(hwnd, &window);
    RECT shown = window;
    // Where the frame bounds cannot be read, the frame counts as the window rectangle and every
    // inset is zero.
    if (FAILED(DwmGetWindowAttribute(hwnd, DWMWA_EXTENDED_FRAME_BOUNDS, &shown, sizeof shown)))
        shown = window;
    return CRect(shown.left - window.left, shown.top - window.top, window.right - shown.right,
                 window.bottom - shown.bottom);
}

} // namespace

CRect MainWindowWorkArea(HWND hwnd)
{
    MONITORINFO monitor;
    // The nearest monitor, so that a window lying off every screen still gets a work area.
    GetMonitorInfo(MonitorFromWindow(hwnd, MONITOR_DEFAULTTONEAREST), &monitor);
    return CRect(monitor.rcWork);
}

CRect MainWindowShown(HWND hwnd)
{
    CRect window;
    ::GetWindowRect(hwnd, &window);
    const CRect insets = DesktopFrameInsets(hwnd);
    // The window rectangle shrunk by each inset, or grown where an inset is negative.
    return CRect(window.left + insets.left, window.top + insets.top, window.right - insets.right,
                 window.bottom - insets.bottom);
}

CSize SmallestMainWindow(HWND hwnd)
{
    const CRect work = MainWindowWorkArea(hwnd);
    const CRect insets = DesktopFrameInsets(hwnd);
    // The least size is capped at the work area and then widened by the insets, so that the frame
    // drawn, not the window rectangle, has that size.
    return CSize(std::min(kMainWindowMinWidth, work.Width()) + insets.left + insets.right,
                 std::min(kMainWindowMinHeight, work.Height()) + insets.top + insets.bottom);
}

void MainWindowFit::Place(HWND hwnd, CSize whole)
{
    const CRect work = MainWindowWorkArea(hwnd);
    const CRect insets = DesktopFrameInsets(hwnd);
    // The lower bound is capped at the work area too, so it never exceeds the upper bound that
    // std::clamp requires.
    m_whole = CSize(std::clamp<int>(whole.cx, std::min(kMainWindowMinWidth, work.Width()), work.Width()),
                    std::clamp<int>(whole.cy, std::min(kMainWindowMinHeight, work.Height()), work.Height()));
    // The frame drawn is centred, and the window rectangle starts one inset to the left of it and
    // one above it.
    const CPoint corner(work.left + (work.Width() - m_whole.cx) / 2, work.top + (work.Height() - m_whole.cy) / 2);
    ::SetWindowPos(hwnd, nullptr, corner.x - insets.left, corner.y - insets.top, m_whole.cx + insets.left + insets.right,
                   m_whole.cy + insets.top + insets.bottom, SWP_NOZORDER | SWP_NOACTIVATE);
    ::GetWindowRect(hwnd, &m_placed);
}

void MainWindowFit::Refit(HWND hwnd)
{
    CRect window;
    ::GetWindowRect(hwnd, &window);
    // A change of frame alone leaves the window rectangle as it was, so it still matches and Place
    // sets it again with the new insets.
    if (window == m_placed)
        Place(hwnd, m_whole);
}

} // namespace appcommon
