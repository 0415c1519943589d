// The show state of windows beyond the classic calls: the normal rectangle that a maximised or
// minimised window goes back to (the placement functions read and set it, and a window
// minimised from maximised comes back maximised), and for hosts a maximise or restore that the
// window manager made by itself.
#pragma once

#include "platform/msg/Messages.h"

namespace platform::msg {

// The window's normal rectangle: its window rectangle while it is neither maximised nor
// minimised, the one it goes back to otherwise (in its parent's client coordinates for a
// child). False for a handle that names no window.
bool GetNormalRect(HWND hwnd, RECT* rect);
// Sets the rectangle the window goes back to when it is next restored; a normal window's own
// rectangle is not changed (its next move or size makes that its normal rectangle again).
bool SetNormalRect(HWND hwnd, const RECT& rect);
// Whether the minimised window comes back maximised (it was maximised when it was minimised).
bool RestoresMaximized(HWND hwnd);

// For hosts: the window manager maximised the top-level window, or gave a maximised one back its
// normal size, by itself (the title bar's double click, a task list's request). The window takes
// that state and `windowRect`, the place and size the manager gave it, and hears WM_SIZE with
// the state's size type; a window maximised so keeps its normal rectangle for its restore and
// its placement.
void FollowManagerState(HWND hwnd, bool maximised, const RECT& windowRect);

} // namespace platform::msg
