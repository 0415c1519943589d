// The frame the desktop draws around a top-level window. Under a window manager (the gtk host)
// the title bar and borders on the screen are the manager's, not the layer's non-client area,
// and they may be narrower or wider than it, so the window rectangle is not quite the whole
// window the user sees. The classic compositor's query tells a program where that whole window
// really is, so that it can size and place it on the screen as the user sees it.
#pragma once

#include "platform/msg/Messages.h"

// DwmGetWindowAttribute's attribute: the window with the frame the desktop draws, a RECT in
// screen coordinates.
constexpr DWORD DWMWA_EXTENDED_FRAME_BOUNDS = 9;
// WM_SETTINGCHANGE's wParam when the sizes of window frames and captions changed.
constexpr UINT SPI_SETNONCLIENTMETRICS = 0x002A;

// The top-level window's frame as the desktop shows it (DWMWA_EXTENDED_FRAME_BOUNDS): its
// window rectangle where the desktop draws the layer's own frame (no window manager, or one
// that has not yet said what it draws). E_FAIL for another attribute, a value of another size
// or a handle that names no top-level window.
HRESULT DwmGetWindowAttribute(HWND hwnd, DWORD attribute, void* value, DWORD size);

namespace platform::msg {

// For hosts: what the window manager draws around the top-level window, as insets from its
// window rectangle (negative where the manager's frame reaches beyond it); null when the host
// no longer knows (the window's frame style changed). Whether that changed anything: the host
// then sends the window WM_SETTINGCHANGE with SPI_SETNONCLIENTMETRICS, so that it can fit
// itself to the frame the user sees.
bool SetManagerFrame(HWND hwnd, const RECT* insets);

} // namespace platform::msg
