// The show state of windows beyond the classic calls.
#include "platform/msg/ShowState.h"

#include "platform/msg/WindowApi.h"
#include "platform/msg/WindowTable.h"

namespace platform::msg {

bool GetNormalRect(HWND hwnd, RECT* rect)
{
    // False for an unknown window or a null output pointer.
    LockedWindow window(hwnd);
    if (!window || rect == nullptr)
        return false;
    *rect = (window->style & (WS_MAXIMIZE | WS_MINIMIZE)) ? window->normalRect : window->rect;
    return true;
}

bool SetNormalRect(HWND hwnd, const RECT& rect)
{
    LockedWindow window(hwnd);
    if (!window)
        return false;
    // Also stored for a normal window, where the next SetWindowPos overwrites it.
    window->normalRect = rect;
    return true;
}

bool RestoresMaximized(HWND hwnd)
{
    LockedWindow window(hwnd);
    return window && (window->style & WS_MINIMIZE) && window->restoreMaximized;
}

void FollowManagerState(HWND hwnd, bool maximised, const RECT& windowRect)
{
    CRect clientBefore;
    {
        LockedWindow window(hwnd);
        // Child windows and unknown handles are ignored.
        if (!window || window->parent != nullptr)
            return;
        // Must be saved before the WS_MAXIMIZE bit is set: after that, SetWindowPos stops copying
        // the rectangle into normalRect.
        if (maximised && !(window->style & WS_MAXIMIZE))
            window->normalRect = window->rect; // a normal window's rectangle is its normal one
        window->style = maximised ? (window->style | WS_MAXIMIZE) : (window->style & ~WS_MAXIMIZE);
        window->restoreMaximized = false;
        clientBefore = window->client;
        NoteLayoutChange();
    }
    // Runs after the lock is released, because SetWindowPos sends messages.
    SetWindowPos(hwnd, nullptr, windowRect.left, windowRect.top, windowRect.right - windowRect.left,
                 windowRect.bottom - windowRect.top, SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    // The size type changed even where the size did not (then SetWindowPos told nothing).
    CRect client;
    GetClientRect(hwnd, &client);
    // Only when the client size did not change, so the window hears the new size type exactly
    // once.
    if (IsWindow(hwnd) && client.Size() == clientBefore.Size())
        SendMessage(hwnd, WM_SIZE, maximised ? SIZE_MAXIMIZED : SIZE_RESTORED,
                    MAKELPARAM(static_cast<WORD>(client.Width()), static_cast<WORD>(client.Height())));
}

} // namespace platform::msg
