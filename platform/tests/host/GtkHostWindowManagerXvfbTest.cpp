// The gtk host under a real window manager (openbox on the test program's own Xvfb): what the
// manager does to a window on the user's behalf (a new size dragged or asked for, a maximise and
// its undoing by a double click on the title bar) reaches the window layer at once with the size
// the window now has, so the window is laid out and drawn for that size; a window that drops or
// takes back its caption and sizing border loses or gets back the manager's frame; a desktop
// dialog opened from a caption-less pop-up shows over it; a click where the pointer rests
// reaches the window beneath a pop-up that a key has closed; and a window counts as shown only
// once the manager has mapped it.
#include "platform/gdi/CDC.h"
#include "platform/gdi/Image.h"
#include "platform/gdi/SurfaceDC.h"
#include "platform/gdi/SysColors.h"
#include "platform/gdi/WindowDCs.h"
#include "platform/host/gtk/GtkHost.h"
#include "platform/msg/CommonDialogService.h"
#include "platform/msg/FdWatch.h"
#include "testkit/TempFolder.h"
#include "testkit/TestWindow.h"
#include "testkit/Xvfb.h"

#include <gtest/gtest.h>

#include <gtk/gtk.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <poll.h>
#include <unistd.h>

using platform::host::GtkHost;
using testkit::PumpDisplayUntil;
using testkit::FillOnPaint;
using testkit::RecordingWnd;
using testkit::XWindow;

namespace {

using Clock = std::chrono::steady_clock;

constexpr COLORREF kFrameColour = RGB(240, 240, 240);
constexpr std::uint32_t kFrameRgb = 0xF0F0F0u;
constexpr COLORREF kPaneColour = RGB(30, 90, 200);
constexpr std::uint32_t kPaneRgb = 0x1E5AC8u;
constexpr COLORREF kPopupColour = RGB(200, 40, 40);
constexpr std::uint32_t kPopupRgb = 0xC82828u;


bool Has(const std::vector<std::string>& states, const char* state)
{
    return std::find(states.begin(), states.end(), state) != states.end();
}

// A main window whose one pane is laid out on every WM_SIZE, 10 pixels in from each side of the
// size the message gives, as the programs' views lay out their children.
class LaidOutFrame
{
public:
    bool Create(const CRect& place, const char* title, DWORD visible = WS_VISIBLE)
    {
        frame.onMessage = [this](UINT message, WPARAM, LPARAM lParam, LRESULT&) {
            if (message == WM_SIZE && ::IsWindow(pane.m_hWnd))
                pane.MoveWindow(10, 10, LOWORD(lParam) - 20, HIWORD(lParam) - 20);
            return FillOnPaint(frame, message, kFrameColour);
        };
        pane.onMessage = [this](UINT message, WPARAM, LPARAM, LRESULT&) { return FillOnPaint(pane, message, kPaneColour); };
        if (!frame.CreateTop(place, WS_OVERLAPPEDWINDOW | visible, nullptr, nullptr, title) ||
            !pane.CreateChild(&frame, CRect(), 100))
            return false;
        const CRect client = Client();
        pane.MoveWindow(10, 10, client.Width() - 20, client.Height() - 20);
        return true;
    }

    CRect Client()
    {
        CRect client;
        frame.GetClientRect(&client);
        return client;
    }
    CRect Pane()
    {
        CRect rect;
        pane.GetWindowRect(&rect);
        frame.ScreenToClient(&rect);
        return rect;
    }

    RecordingWnd frame, pane;
};

class GtkHostUnderWindowManager : public testkit::XvfbWindowManagerTest
{
protected:
    // Waits until the window on the screen (at the `expected` size, when given), the window
    // layer's client area and the pane laid out in it agree, and the screen shows the pane's
    // bottom-right corner where the layout put it; the size on the screen then. The place counts
    // too: while the manager still answers the host's request the window may have the size but
    // not yet the place, and the request made again would undo what the test does next.
    static CSize SettledSize(LaidOutFrame& window, XWindow xWindow, const testkit::TempFolder& temp, CSize expected = {})
    {
        CRect onScreen;
        EXPECT_TRUE(PumpDisplayUntil([&] {
            GtkHost::PresentNow();
            onScreen = testkit::WindowOnScreen(xWindow);
            const CRect client = window.Client();
            CPoint corner(0, 0);
            window.frame.ClientToScreen(&corner);
            if (onScreen.Size() != client.Size() || onScreen.TopLeft() != corner ||
                (expected.cx > 0 && onScreen.Size() != expected) || window.Pane() != CRect(10, 10, client.right - 10, client.bottom - 10))
                return false;
            const CPoint paneCorner(onScreen.right - 12, onScreen.bottom - 12);
            platform::Image shot = testkit::ScreenShot(CRect(paneCorner, CSize(1, 1)), temp / "corner.png");
            return !shot.IsNull() && (shot.Pixel(0, 0) & 0xFFFFFF) == kPaneRgb;
        })) << "the screen shows " << onScreen.Width() << "x" << onScreen.Height() << ", the layer's client area is "
            << window.Client().Width() << "x" << window.Client().Height() << ", the pane "
            << window.Pane().Width() << "x" << window.Pane().Height();
        return onScreen.Size();
    }
};

// GTK's window titled `title`, once GTK has mapped it and laid out its content; null before.
GtkWidget* ToolkitWindowLaidOut(const char* title)
{
    GList* windows = gtk_window_list_toplevels();
    GtkWidget* found = nullptr;
    for (GList* it = windows; it != nullptr; it = it->next) {
        GtkWidget* window = GTK_WIDGET(it->data);
        GtkWidget* content = gtk_bin_get_child(GTK_BIN(window));
        const char* shown = gtk_window_get_title(GTK_WINDOW(window));
        if (shown != nullptr && std::string(shown) == title && gtk_widget_get_mapped(window) && content != nullptr &&
            gtk_widget_get_mapped(content) && gtk_widget_get_allocated_width(content) > 1)
            found = window;
    }
    g_list_free(windows);
    return found;
}

// A window counts as on the display once the X server shows it, not when GTK has asked for it:
// a busy window manager maps it late, and a click at its place before then lands on the desktop.
TEST_F(GtkHostUnderWindowManager, AWindowIsOnTheDisplayOnlyOnceTheManagerHasMappedIt)
{
    RecordingWnd frame;
    std::optional<testkit::WindowManagerHeld> held(std::in_place);
    ASSERT_TRUE(held->Holding());
    ASSERT_TRUE(frame.CreateTop(CRect(80, 80, 400, 260), WS_OVERLAPPEDWINDOW | WS_VISIBLE, nullptr, nullptr, "Held Ward"));
    ASSERT_TRUE(PumpDisplayUntil([&] { return ToolkitWindowLaidOut("Held Ward") != nullptr; }));
    EXPECT_FALSE(GtkHost::IsOnDisplay(frame.m_hWnd)) << "shown while the manager has not mapped it";
    EXPECT_EQ(testkit::ShownWindowsOf(::getpid()), std::vector<XWindow>());
    held.reset();
    ASSERT_TRUE(PumpDisplayUntil([&] { return GtkHost::IsOnDisplay(frame.m_hWnd); }));
    EXPECT_NE(testkit::ShownWindowsOf(::getpid()), std::vector<XWindow>());
    frame.DestroyWindow();
}

TEST_F(GtkHostUnderWindowManager, AWindowResizedMaximisedAndRestoredIsLaidOutForEachNewSize)
{
    testkit::TempFolder temp;
    LaidOutFrame window;
    ASSERT_TRUE(window.Create(CRect(60, 60, 560, 460), "Resized Ward"));
    ASSERT_TRUE(PumpDisplayUntil([&] { return GtkHost::IsOnDisplay(window.frame.m_hWnd); }));
    const XWindow xWindow = testkit::WaitForWindow("^Resized Ward$");
    ASSERT_NE(xWindow, 0u);
    SettledSize(window, xWindow, temp);

    // A size asked of the manager, then only a taller one.
    ASSERT_EQ(testkit::RunTool({ "xdotool", "windowsize", std::to_string(xWindow), "700", "500" }), 0);
    SettledSize(window, xWindow, temp, CSize(700, 500));
    ASSERT_EQ(testkit::RunTool({ "xdotool", "windowsize", std::to_string(xWindow), "700", "620" }), 0);
    SettledSize(window, xWindow, temp, CSize(700, 620));

    // Maximised by a double click on the title bar, and back.
    ASSERT_TRUE(testkit::DoubleClickTitleBar(xWindow));
    ASSERT_TRUE(PumpDisplayUntil([&] { return Has(testkit::WindowStates(xWindow), "_NET_WM_STATE_MAXIMIZED_VERT"); }))
        << "the window was not maximised; " << testkit::StatesOf(xWindow);
    const CSize maximised = SettledSize(window, xWindow, temp);
    EXPECT_GT(maximised.cx, 900);
    EXPECT_GT(maximised.cy, 650);
    ASSERT_TRUE(testkit::DoubleClickTitleBar(xWindow));
    ASSERT_TRUE(PumpDisplayUntil([&] { return !Has(testkit::WindowStates(xWindow), "_NET_WM_STATE_MAXIMIZED_VERT"); }))
        << "the window stayed maximised; " << testkit::StatesOf(xWindow);
    SettledSize(window, xWindow, temp, CSize(700, 620));
    window.frame.DestroyWindow();
}

// A maximised window covers the work area with its frame, whoever maximised it: a double click on
// the title bar, a task list's request, the program itself. The manager frames a maximised window
// with its title bar alone, so the window is larger than the screen less its normal frame: the
// screen's last pixels are the window's own, with no band of the frame's background beside them.
// Restored, it has its size of before.
TEST_F(GtkHostUnderWindowManager, AMaximisedWindowFillsTheWorkAreaWhoeverMaximisedIt)
{
    testkit::TempFolder temp;
    LaidOutFrame window;
    ASSERT_TRUE(window.Create(CRect(60, 60, 560, 460), "Maximised Ward"));
    ASSERT_TRUE(PumpDisplayUntil([&] { return GtkHost::IsOnDisplay(window.frame.m_hWnd); }));
    const XWindow xWindow = testkit::WaitForWindow("^Maximised Ward$");
    ASSERT_NE(xWindow, 0u);
    const CSize normal = SettledSize(window, xWindow, temp);
    const CRect workArea = testkit::WorkArea();
    ASSERT_FALSE(workArea.IsRectEmpty()) << "the window manager publishes no work area";

    const auto request = [&](bool on) {
        return testkit::RequestWindowState(xWindow, on, "_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ");
    };
    const struct
    {
        const char* by;
        std::function<bool(bool on)> maximise;
    } ways[] = {
        { "a double click on the title bar", [&](bool) { return testkit::DoubleClickTitleBar(xWindow); } },
        { "a task list's request", request },
        { "the program", [&](bool on) { return window.frame.ShowWindow(on ? SW_MAXIMIZE : SW_RESTORE), true; } },
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(std::string("maximised by ") + way.by);
        ASSERT_TRUE(way.maximise(true));
        ASSERT_TRUE(PumpDisplayUntil([&] { return Has(testkit::WindowStates(xWindow), "_NET_WM_STATE_MAXIMIZED_VERT"); }))
            << "the window was not maximised; " << testkit::StatesOf(xWindow);
        const CRect content = testkit::WindowOnScreen(xWindow);
        SettledSize(window, xWindow, temp, CSize(workArea.right - content.left, workArea.bottom - content.top));
        const CRect frame = testkit::FrameOnScreen(xWindow);
        EXPECT_EQ(frame, workArea) << "the window with its frame is " << frame.Width() << "x" << frame.Height() << " at "
                                   << frame.left << "," << frame.top << ", the work area " << workArea.Width() << "x"
                                   << workArea.Height();
        // The work area's last pixels, right and bottom, show the window.
        const CRect corner(workArea.right - 8, workArea.bottom - 8, workArea.right, workArea.bottom);
        const platform::Image shot = testkit::ScreenShot(corner, temp / "corner.png");
        ASSERT_FALSE(shot.IsNull());
        int others = 0;
        for (int y = 0; y < shot.Height(); ++y)
            for (int x = 0; x < shot.Width(); ++x)
                others += (shot.Pixel(x, y) & 0xFFFFFF) != kFrameRgb ? 1 : 0;
        EXPECT_EQ(others, 0) << "of the work area's last 8x8 pixels, " << others << " are not the window's";
        ASSERT_TRUE(way.maximise(false));
        ASSERT_TRUE(PumpDisplayUntil([&] { return !Has(testkit::WindowStates(xWindow), "_NET_WM_STATE_MAXIMIZED_VERT"); }))
            << "the window stayed maximised; " << testkit::StatesOf(xWindow);
        SettledSize(window, xWindow, temp, normal);
    }
    window.frame.DestroyWindow();
}

// The central station's full screen: a main window without caption and sizing border that covers
// the screen is full screen; with them back (and its place before) it is a framed window again
// that the user can size, and it goes full screen again as often as it is asked.
TEST_F(GtkHostUnderWindowManager, AWindowDroppingAndTakingBackItsCaptionLosesAndRegainsTheFrame)
{
    testkit::TempFolder temp;
    LaidOutFrame window;
    constexpr DWORD kFrameStyle = WS_CAPTION | WS_THICKFRAME;
    // Made full screen before it is first shown, as the station starts (the host, started by the
    // first window, knows the screen's size from then on).
    ASSERT_TRUE(window.Create(CRect(100, 80, 900, 680), "Framed Ward", 0));
    const CRect screen(0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    window.frame.ModifyStyle(kFrameStyle, 0, SWP_FRAMECHANGED);
    window.frame.SetWindowPos(nullptr, screen.left, screen.top, screen.Width(), screen.Height(), SWP_NOZORDER);
    window.frame.ShowWindow(SW_SHOW);
    ASSERT_TRUE(PumpDisplayUntil([&] { return GtkHost::IsOnDisplay(window.frame.m_hWnd); }));
    const XWindow xWindow = testkit::WaitForWindow("^Framed Ward$");
    ASSERT_NE(xWindow, 0u);

    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "shown full screen" : "full screen again");
        ASSERT_TRUE(PumpDisplayUntil([&] { return Has(testkit::WindowStates(xWindow), "_NET_WM_STATE_FULLSCREEN"); }))
            << "the window did not become full screen; " << testkit::StatesOf(xWindow);
        SettledSize(window, xWindow, temp, screen.Size());
        EXPECT_EQ(testkit::FrameOnScreen(xWindow), testkit::WindowOnScreen(xWindow)) << "a frame around full screen";

        window.frame.ModifyStyle(0, kFrameStyle, SWP_FRAMECHANGED);
        window.frame.SetWindowPos(nullptr, 100, 80, 800, 600, SWP_NOZORDER);
        const CSize framed = window.Client().Size();
        ASSERT_TRUE(PumpDisplayUntil([&] { return !Has(testkit::WindowStates(xWindow), "_NET_WM_STATE_FULLSCREEN"); }))
            << "the window stayed full screen with its caption back; " << testkit::StatesOf(xWindow);
        SettledSize(window, xWindow, temp, framed);
        const CRect content = testkit::WindowOnScreen(xWindow);
        const CRect frame = testkit::FrameOnScreen(xWindow);
        EXPECT_LT(frame.top, content.top) << "no title bar";
        EXPECT_EQ(frame & screen, frame) << "beyond the screen";
        // The user can size it.
        ASSERT_EQ(testkit::RunTool({ "xdotool", "windowsize", std::to_string(xWindow), "640", "480" }), 0);
        SettledSize(window, xWindow, temp, CSize(640, 480));

        window.frame.ModifyStyle(kFrameStyle, 0, SWP_FRAMECHANGED);
        window.frame.SetWindowPos(nullptr, screen.left, screen.top, screen.Width(), screen.Height(), SWP_NOZORDER);
    }
    window.frame.DestroyWindow();
}

// A busy machine: the manager's answers come late, out of their order, and are handled one after
// another while the program's thread is busy with its own messages (as the station's is with its
// beds' painting and its sockets). The program moves the window while the manager is held; the
// manager's answer to that request comes before its answer to an earlier request (a place the
// program had asked for before, off by a frame guessed wrong), and its own last word after. The
// window ends where the manager has it last, which is where the program asked for it, laid out
// there: an earlier answer is never asked of the manager again.
TEST_F(GtkHostUnderWindowManager, AnAnswerOfTheManagerThatComesLateDoesNotUndoTheLastOne)
{
    testkit::TempFolder temp;
    LaidOutFrame window;
    ASSERT_TRUE(window.Create(CRect(60, 60, 560, 460), "Late Ward"));
    ASSERT_TRUE(PumpDisplayUntil([&] { return GtkHost::IsOnDisplay(window.frame.m_hWnd); }));
    XWindow xWindow = 0;
    ASSERT_TRUE(PumpDisplayUntil([&] { return (xWindow = testkit::WaitForWindow("^Late Ward$", std::chrono::milliseconds(1))) != 0; }));
    SettledSize(window, xWindow, temp);

    // The thread's own work: a socket it watches (so each retrieval looks at the display too)
    // and messages that keep coming.
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    const int watch = platform::msg::WatchFd(pipeEnds[0], POLLIN, [](int, short) {});
    RecordingWnd busy;
    int busyLeft = 0;
    busy.onMessage = [&](UINT message, WPARAM, LPARAM, LRESULT&) {
        if (message == WM_APP && --busyLeft > 0)
            busy.PostMessage(WM_APP);
        return message == WM_APP;
    };
    ASSERT_TRUE(busy.CreateTop(CRect(0, 0, 10, 10), WS_POPUP));

    CRect asked;
    {
        const testkit::WindowManagerHeld held;
        ASSERT_TRUE(held.Holding()) << "the window manager could not be held";
        window.frame.SetWindowPos(nullptr, 120, 100, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        GtkHost::PresentNow(); // the host asks the manager for the new place
        window.frame.GetClientRect(&asked);
        window.frame.ClientToScreen(&asked);
        const CRect earlier = asked + CPoint(3, 3);
        ASSERT_TRUE(testkit::TellConfigured(xWindow, { asked, earlier, asked }));
        busyLeft = 50;
        busy.PostMessage(WM_APP);
        ASSERT_TRUE(PumpDisplayUntil([&] { return busyLeft == 0; }));
    }
    const CSize shown = SettledSize(window, xWindow, temp, asked.Size());
    const CRect onScreen = testkit::WindowOnScreen(xWindow);
    EXPECT_EQ(onScreen, asked) << "the window is " << shown.cx << "x" << shown.cy << " at " << onScreen.left << ","
                               << onScreen.top << ", was asked at " << asked.left << "," << asked.top;
    platform::msg::UnwatchFd(watch);
    close(pipeEnds[0]);
    close(pipeEnds[1]);
    busy.DestroyWindow();
    window.frame.DestroyWindow();
}

// A colour palette is a caption-less pop-up that the manager does not stack; its "More
// Colours..." opens the desktop's colour dialog, which must not be covered by it.
TEST_F(GtkHostUnderWindowManager, ADesktopDialogOpenedFromAPopupShowsOverIt)
{
    RecordingWnd owner, popup;
    owner.onMessage = [&](UINT message, WPARAM, LPARAM, LRESULT&) { return FillOnPaint(owner, message, kFrameColour); };
    popup.onMessage = [&](UINT message, WPARAM, LPARAM, LRESULT&) { return FillOnPaint(popup, message, kPopupColour); };
    ASSERT_TRUE(owner.CreateTop(CRect(100, 80, 924, 688), WS_OVERLAPPEDWINDOW | WS_VISIBLE, nullptr, nullptr, "Colours"));
    ASSERT_TRUE(popup.CreateTop(CRect(50, 50, 974, 718), WS_POPUP | WS_VISIBLE, owner.m_hWnd));
    ASSERT_TRUE(PumpDisplayUntil([&] { return GtkHost::IsOnDisplay(popup.m_hWnd); }));

    // The middle of the dialog is looked at every 100 ms once it is on the screen, until it has
    // shown the dialog, not the pop-up, five times in a row (the manager may map it a moment
    // before it is stacked) or the deadline has passed; then the dialog is cancelled.
    static testkit::TempFolder* s_temp;
    static int s_lookedAt, s_clearInARow;
    static Clock::time_point s_end;
    testkit::TempFolder temp;
    s_temp = &temp;
    s_lookedAt = s_clearInARow = 0;
    s_end = Clock::now() + testkit::kDisplayDeadline;
    UINT_PTR look = SetTimer(nullptr, 0, 100, [](HWND, UINT, UINT_PTR, DWORD) {
        const XWindow dialog = testkit::WaitForWindow("^Pick a Colour$", std::chrono::milliseconds(1));
        const CRect shown = dialog ? testkit::WindowOnScreen(dialog) : CRect();
        if (!shown.IsRectEmpty()) {
            platform::Image shot = testkit::ScreenShot(CRect(shown.CenterPoint(), CSize(4, 4)), *s_temp / "dialog.png");
            if (!shot.IsNull()) {
                ++s_lookedAt;
                s_clearInARow = (shot.Pixel(1, 1) & 0xFFFFFF) == kPopupRgb ? 0 : s_clearInARow + 1;
            }
        }
        if (s_clearInARow >= 5 || Clock::now() > s_end)
            PostQuitMessage(0); // cancels the dialog
    });
    platform::msg::CommonDialogRequest request;
    request.kind = platform::msg::CommonDialogKind::Colour;
    request.owner = popup.m_hWnd;
    request.title = "Pick a Colour";
    request.colour = RGB(0, 128, 0);
    platform::msg::RunCommonDialog(request);
    KillTimer(nullptr, look);
    MSG quit;
    while (PeekMessage(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }

    EXPECT_GT(s_lookedAt, 0) << "the dialog did not show";
    EXPECT_GE(s_clearInARow, 5) << "the pop-up covers the dialog";
    popup.DestroyWindow();
    owner.DestroyWindow();
}

} // namespace

// A pop-up that holds the capture (a colour palette, a drop-down list) and is closed by a key
// leaves the pointer where it rested: the next click there, without a move, reaches the window
// under it, whether the pointer rested on the pop-up or beside it on its owner.
TEST_F(GtkHostUnderWindowManager, AClickWhereThePointerRestedReachesTheWindowUnderAPopupClosedByAKey)
{
    RecordingWnd owner, popup;
    // Escape closes the pop-up, as it closes a palette; the owner hands it the keys it gets.
    popup.onMessage = [&](UINT message, WPARAM wParam, LPARAM, LRESULT&) {
        if (message == WM_KEYDOWN && wParam == VK_ESCAPE) {
            ReleaseCapture();
            popup.DestroyWindow();
            return true;
        }
        return FillOnPaint(popup, message, kPopupColour);
    };
    owner.onMessage = [&](UINT message, WPARAM wParam, LPARAM lParam, LRESULT&) {
        if (message == WM_KEYDOWN && ::IsWindow(popup.m_hWnd)) {
            popup.SendMessage(message, wParam, lParam);
            return true;
        }
        return FillOnPaint(owner, message, kFrameColour);
    };
    ASSERT_TRUE(owner.CreateTop(CRect(100, 80, 600, 480), WS_OVERLAPPEDWINDOW | WS_VISIBLE, nullptr, nullptr, "Palette Owner"));
    ASSERT_TRUE(PumpDisplayUntil([&] { return GtkHost::IsOnDisplay(owner.m_hWnd); }));
    // Looked for while the host runs, so that what it has asked of the display is done.
    XWindow xOwner = 0;
    ASSERT_TRUE(PumpDisplayUntil([&] { return (xOwner = testkit::WaitForWindow("^Palette Owner$", std::chrono::milliseconds(1))) != 0; }));
    ASSERT_TRUE(PumpDisplayUntil([&] { return testkit::ActiveWindow() == xOwner && GetActiveWindow() == owner.m_hWnd; }));
    const CRect content = testkit::WindowOnScreen(xOwner);

    struct Case
    {
        const char* where;
        CPoint pointer; // from the owner's content corner
    };
    const CRect popupPlace(CPoint(content.left + 100, content.top + 100), CSize(160, 120));
    for (const Case& c : { Case { "on the pop-up", CPoint(180, 160) }, Case { "beside the pop-up", CPoint(40, 40) } }) {
        SCOPED_TRACE(c.where);
        const CPoint rest = content.TopLeft() + c.pointer;
        ASSERT_TRUE(testkit::MoveMouseTo(rest));
        ASSERT_TRUE(popup.CreateTop(popupPlace, WS_POPUP | WS_VISIBLE, owner.m_hWnd));
        ASSERT_TRUE(PumpDisplayUntil([&] { return GtkHost::IsOnDisplay(popup.m_hWnd); }));
        popup.SetCapture();
        ASSERT_TRUE(PumpDisplayUntil([&] { return testkit::PointerGrabbed(); }))
            << "the pointer was not grabbed for the pop-up holding the capture";

        ASSERT_TRUE(testkit::PressKeys({ "Escape" }));
        ASSERT_TRUE(PumpDisplayUntil([&] { return !::IsWindow(popup.m_hWnd); })) << "Escape did not close the pop-up";
        owner.log.clear();
        ASSERT_TRUE(testkit::ClickAt(rest)); // no move: the pointer rests there
        ASSERT_TRUE(PumpDisplayUntil([&] { return owner.Count(WM_LBUTTONUP) == 1; })) << "the click did not reach the owner";
        EXPECT_EQ(owner.Sequence({ WM_LBUTTONDOWN, WM_LBUTTONUP }), (std::vector<UINT> { WM_LBUTTONDOWN, WM_LBUTTONUP }));
        CPoint inOwner = rest;
        owner.ScreenToClient(&inOwner);
        for (auto& e : owner.log)
            if (e.message == WM_LBUTTONDOWN) {
                EXPECT_EQ(e.lParam, MAKELPARAM(inOwner.x, inOwner.y)) << "not where the pointer rests";
            }
    }
    owner.DestroyWindow();
}
