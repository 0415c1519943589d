// The null host: the virtual screen and test input.
#include "platform/host/null/NullHost.h"

#include "platform/msg/MessageQueue.h"
#include "platform/msg/WindowApi.h"

#include <cstdlib>
#include <cstring>

namespace platform::host {

// The screen size and work area are held by the window layer; the null host only forwards them.
void NullHost::SetScreenSize(int width, int height) { platform::msg::SetScreenSize(SIZE { width, height }); }
SIZE NullHost::ScreenSize() { return platform::msg::ScreenSize(); }
void NullHost::SetWorkArea(const RECT& area) { platform::msg::SetWorkArea(area); }

void NullHost::MoveMouse(int x, int y) { platform::msg::InjectMouseMove(POINT { x, y }); }

void NullHost::MouseDown(int x, int y, platform::msg::MouseButton button)
{
    platform::msg::InjectMouseButton(button, true, POINT { x, y });
}

void NullHost::MouseUp(int x, int y, platform::msg::MouseButton button)
{
    platform::msg::InjectMouseButton(button, false, POINT { x, y });
}

// The move comes first so that hit testing and capture see the pointer at the point before the
// press and release arrive there.
void NullHost::Click(int x, int y, platform::msg::MouseButton button)
{
    MoveMouse(x, y);
    MouseDown(x, y, button);
    MouseUp(x, y, button);
}

// The first press and release go through Click, so the pointer is moved there; the second pair
// follows at the same point with nothing in between, both with the left button.
void NullHost::DoubleClick(int x, int y)
{
    Click(x, y);
    MouseDown(x, y);
    MouseUp(x, y);
}

// Each notch is WHEEL_DELTA (120), so -2 notches inject a delta of -240.
void NullHost::Wheel(int notches, int x, int y) { platform::msg::InjectMouseWheel(notches * WHEEL_DELTA, POINT { x, y }); }

void NullHost::KeyDown(int virtualKey) { platform::msg::InjectKey(virtualKey, true); }
void NullHost::KeyUp(int virtualKey) { platform::msg::InjectKey(virtualKey, false); }

void NullHost::PressKey(int virtualKey)
{
    KeyDown(virtualKey);
    KeyUp(virtualKey);
}

// Modifiers go down in list order and come up in reverse, so {VK_CONTROL, VK_SHIFT} gives Ctrl
// down, Shift down, the key, Shift up, Ctrl up.
void NullHost::PressKeyWith(int virtualKey, std::initializer_list<int> modifiers)
{
    for (int m : modifiers)
        KeyDown(m);
    PressKey(virtualKey);
    for (auto it = std::rbegin(modifiers); it != std::rend(modifiers); ++it)
        KeyUp(*it);
}

void NullHost::TypeText(std::string_view text) { platform::msg::InjectText(text); }

int NullHost::PumpPending()
{
    int count = 0;
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        // WM_QUIT is posted again so the caller's own loop still sees it; pumping stops there and
        // it is not counted.
        if (msg.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        // A message taken by the pre-translate tree is neither translated nor dispatched, but it
        // is still counted.
        if (!platform::msg::WalkPreTranslateTree(nullptr, &msg)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
        ++count;
    }
    return count;
}

} // namespace platform::host
