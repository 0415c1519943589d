// The desktop's frame of a top-level window.
#include "platform/msg/DesktopFrame.h"

#include "platform/msg/WindowTable.h"

namespace {

// Two absent frames are the same and one absent frame differs; otherwise the four insets are
// compared one by one.
bool SameInsets(const std::optional<RECT>& a, const RECT* b)
{
    if (!a || !b)
        return !a && !b;
    return a->left == b->left && a->top == b->top && a->right == b->right && a->bottom == b->bottom;
}

} // namespace

HRESULT DwmGetWindowAttribute(HWND hwnd, DWORD attribute, void* value, DWORD size)
{
    if (attribute != DWMWA_EXTENDED_FRAME_BOUNDS || value == nullptr || size != sizeof(RECT))
        return E_FAIL;
    platform::msg::LockedWindow window(hwnd);
    // Child windows and the desktop get no desktop frame.
    if (!window || window->parent != nullptr || hwnd == window.Desktop())
        return E_FAIL;
    CRect bounds = window->rect;
    // The insets shrink the rectangle, and negative ones widen it: a rectangle (100,100,900,700)
    // with insets (8,30,8,8) gives (108,130,892,692).
    if (const std::optional<RECT>& frame = window->managerFrame)
        bounds.DeflateRect(frame->left, frame->top, frame->right, frame->bottom);
    *static_cast<RECT*>(value) = bounds;
    return S_OK;
}

namespace platform::msg {

bool SetManagerFrame(HWND hwnd, const RECT* insets)
{
    LockedWindow window(hwnd);
    // Unchanged insets return false, so the host sends no needless WM_SETTINGCHANGE.
    if (!window || window->parent != nullptr || SameInsets(window->managerFrame, insets))
        return false;
    window->managerFrame = insets ? std::optional<RECT>(*insets) : std::nullopt;
    return true;
}

} // namespace platform::msg
