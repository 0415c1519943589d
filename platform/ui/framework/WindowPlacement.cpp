// Window placement on the window layer's state, and the one monitor of the virtual screen.
#include "platform/ui/framework/WindowPlacement.h"

#include "platform/msg/Input.h"
#include "platform/msg/ShowState.h"
#include "platform/msg/WindowApi.h"

namespace {

// The window's rectangle in the coordinates a placement uses.
RECT PlacementRect(HWND hwnd)
{
    // GetWindowRect gives screen coordinates; for a WS_CHILD window that has a parent, both
    // corners (the RECT read as two POINTs) are mapped into the parent's client coordinates, while
    // a child without a parent keeps screen coordinates.
    RECT r {};
    GetWindowRect(hwnd, &r);
    if (GetWindowLongPtr(hwnd, GWL_STYLE) & WS_CHILD) {
        if (HWND parent = GetParent(hwnd))
            MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
    }
    return r;
}

// The one monitor handle: it is non-null so callers can test it, it points at nothing, and
// GetMonitorInfo accepts only this value.
const HMONITOR kScreen = reinterpret_cast<HMONITOR>(static_cast<INT_PTR>(1));

RECT ScreenRect()
{
    SIZE s = platform::msg::ScreenSize();
    return RECT { 0, 0, s.cx, s.cy };
}

bool Intersects(const RECT& a, const RECT& b)
{
    // The comparisons are strict, so rectangles that only share an edge do not intersect (a.right
    // 100 and b.left 100 give false), and an empty rectangle intersects nothing.
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

} // namespace

BOOL GetWindowPlacement(HWND hwnd, WINDOWPLACEMENT* placement)
{
    if (!placement || !IsWindow(hwnd))
        return FALSE;
    placement->flags = platform::msg::RestoresMaximized(hwnd) ? WPF_RESTORETOMAXIMIZED : 0;
    // Minimized is checked before maximized, so a minimized window that will restore maximized
    // still reports SW_SHOWMINIMIZED; only WPF_RESTORETOMAXIMIZED is ever set in flags.
    placement->showCmd = IsIconic(hwnd) ? SW_SHOWMINIMIZED : IsZoomed(hwnd) ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL;
    placement->ptMinPosition = POINT { -1, -1 };
    placement->ptMaxPosition = POINT { -1, -1 };
    // A minimized or maximized window's current rectangle is not its restored one, so the normal
    // rectangle stored by the window layer is read instead.
    if (placement->showCmd != SW_SHOWNORMAL)
        platform::msg::GetNormalRect(hwnd, &placement->rcNormalPosition);
    else
        placement->rcNormalPosition = PlacementRect(hwnd);
    return TRUE;
}

BOOL SetWindowPlacement(HWND hwnd, const WINDOWPLACEMENT* placement)
{
    if (!placement || !IsWindow(hwnd))
        return FALSE;
    const RECT& r = placement->rcNormalPosition;
    // The normal rectangle is stored before any show command, so a window shown minimized or
    // maximized below restores into it later.
    platform::msg::SetNormalRect(hwnd, r);
    UINT show = placement->showCmd;
    if (show == SW_SHOWMAXIMIZED || show == SW_SHOWMINIMIZED || show == SW_MINIMIZE) {
        ShowWindow(hwnd, static_cast<int>(show));
        return TRUE;
    }
    // Back to normal first, so that the rectangle is the restored window's.
    if (IsZoomed(hwnd) || IsIconic(hwnd))
        ShowWindow(hwnd, SW_SHOWNORMAL);
    // Width and height come from the rectangle, e.g. 10,20,110,220 gives 100 by 200 at 10,20; the
    // coordinates are applied as given, in the placement's coordinates.
    SetWindowPos(hwnd, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
    ShowWindow(hwnd, static_cast<int>(show == SW_HIDE ? SW_HIDE : show));
    return TRUE;
}

HMONITOR MonitorFromRect(LPCRECT rect, DWORD flags)
{
    // A null rectangle skips this test and falls back on the flags.
    if (rect && Intersects(*rect, ScreenRect()))
        return kScreen;
    // MONITOR_DEFAULTTONULL gives null; every other flag value gives the one monitor.
    return flags == MONITOR_DEFAULTTONULL ? nullptr : kScreen;
}

HMONITOR MonitorFromPoint(POINT point, DWORD flags)
{
    // A point becomes a 1-by-1 rectangle, so with the strict test (0,0) lies on the screen and
    // (width,height) does not.
    RECT r { point.x, point.y, point.x + 1, point.y + 1 };
    return MonitorFromRect(&r, flags);
}

HMONITOR MonitorFromWindow(HWND hwnd, DWORD flags)
{
    RECT r {};
    // A window that is gone or has no rectangle gets the same answer as a rectangle off the
    // screen.
    if (!IsWindow(hwnd) || !GetWindowRect(hwnd, &r))
        return flags == MONITOR_DEFAULTTONULL ? nullptr : kScreen;
    return MonitorFromRect(&r, flags);
}

BOOL GetMonitorInfo(HMONITOR monitor, LPMONITORINFO info)
{
    // Any handle but the one monitor fails; cbSize is not checked.
    if (monitor != kScreen || !info)
        return FALSE;
    info->rcMonitor = ScreenRect();
    info->rcWork = platform::msg::WorkArea();
    info->dwFlags = MONITORINFOF_PRIMARY;
    return TRUE;
}
