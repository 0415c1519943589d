// A real X display for tests of the gtk host: an Xvfb of the test program's own (one for the
// whole program, since the host starts once per process on the display that is there when the
// first window appears), a light window manager on it for tests that need real stacking,
// transient dialogs and frame close boxes, the helper programs a test drives it with (xdotool,
// xprop, import), and a pump of the user-interface thread's messages, with GTK's events among
// them, until a condition holds. Every wait is bounded; a test skips only when Xvfb itself is
// missing.
#pragma once

#include "platform/core/Geometry.h"
#include "platform/core/Types.h"
#include "platform/gdi/Image.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <sys/types.h>

namespace testkit {

// The bound of every wait for the display or for messages: on a loaded machine one look at the
// screen alone may take seconds, and only a failing test reaches the bound.
constexpr auto kDisplayDeadline = std::chrono::seconds(60);

// The program's path on PATH, or empty.
std::string FindProgram(const char* name);
// Starts a program; -1 when it cannot.
pid_t Spawn(const std::vector<std::string>& args);
// Waits for the process to end, at most `limit` (then it is killed); its exit code, or -1.
int WaitForExit(pid_t pid, std::chrono::milliseconds limit);
// Runs a helper program to its end (at most 15 s); its exit code, or -1.
int RunTool(const std::vector<std::string>& args);
// The same, with what it wrote to its standard output in `output`.
int RunTool(const std::vector<std::string>& args, std::string& output);

// The screen of the program's Xvfb: 1024x768 unless a test program asks for another size before
// the server starts (the ward's other screens: 1280x1024, 1920x1080). Asked once it runs, it
// changes nothing: the server keeps its screen.
void SetXvfbScreenSize(SIZE size);
// The screen of the program's running Xvfb; empty before it starts. A test that needs another
// screen than the program's running one (tests of several screen sizes run in one program by
// hand) cannot have it and skips; ctest runs each test in a program of its own.
SIZE XvfbScreenSize();

// Starts the program's Xvfb on first use and points the gtk host at it (DISPLAY,
// PLATFORM_HOST=gtk, no desktop session). False when it is not running; `missing` tells whether
// Xvfb is not installed. The server ends when the program does.
bool StartXvfbDisplay(bool& missing);

// An Xvfb of a test's own beside the program's: a display for a program that the test starts on
// it and then takes the display from (the end of a desktop session). Tied to the test program
// like the program's server; it ends at End() or when the object goes.
class OwnXvfb
{
public:
    OwnXvfb();
    ~OwnXvfb();
    OwnXvfb(const OwnXvfb&) = delete;
    OwnXvfb& operator=(const OwnXvfb&) = delete;

    // Starts the server with a screen of `size`; false when it did not start (`missing`: Xvfb is
    // not installed).
    bool Start(SIZE size, bool& missing);
    // Its display name (":7"); empty before it started.
    std::string Display() const;
    // Ends the server as the end of a desktop session does (SIGTERM), and waits until it is gone.
    void End();

private:
    struct Server;
    std::unique_ptr<Server> m_server;
};

// Starts the window manager (openbox) on the program's display once and waits until it
// manages the screen. False when it is not running; `missing` tells whether openbox is not
// installed. It ends when the program does.
bool StartWindowManager(bool& missing);

// Holds the program's window manager still while it lives (it stops the process, as a machine
// too busy to run it would), then lets it go on: whatever programs ask of the manager meanwhile
// waits, and its answers come late and all at once. Nothing when no manager runs.
class WindowManagerHeld
{
public:
    WindowManagerHeld();
    ~WindowManagerHeld();
    WindowManagerHeld(const WindowManagerHeld&) = delete;
    WindowManagerHeld& operator=(const WindowManagerHeld&) = delete;
    // Whether the manager is held (one runs and could be stopped).
    bool Holding() const { return m_pid > 0; }

private:
    int m_pid { -1 };
};

// Gives every character of `text` that the display's keyboard lacks a key of its own (a spare
// key code) while it lives, and takes those keys back at its end. xdotool types a character the
// keyboard lacks by binding a spare key to it for the moment; a program that reads the key press
// after the next character's binding reads the next character, as no real keyboard would make it.
// With keys of their own the characters are typed without a change of the keyboard's map.
class LettersOnKeyboard
{
public:
    explicit LettersOnKeyboard(const std::string& text);
    ~LettersOnKeyboard();
    LettersOnKeyboard(const LettersOnKeyboard&) = delete;
    LettersOnKeyboard& operator=(const LettersOnKeyboard&) = delete;
    // Whether every character has its key.
    bool AllOnKeyboard() const { return m_allOn; }

private:
    std::vector<unsigned char> m_codes;
    bool m_allOn { false };
};

// For a fixture with a base of its own (a station's): the program's Xvfb with a screen of a
// given size and the window manager on it. The fixture starts it from its SetUpTestSuite and
// calls Require() first in its SetUp, returning when IsSkipped() or HasFatalFailure(): the test
// skips when Xvfb is not installed and fails when the display or the window manager did not start.
class ManagedDisplay
{
public:
    void Start(SIZE size);
    void Require() const;
    // As Require, and the test also skips when the program's display has another screen than
    // `screen` (a program runs one screen size; ctest runs each test in a program of its own).
    void Require(SIZE screen) const;

private:
    bool m_managed { false };
    bool m_xvfbMissing { false };
};

// A test on the program's display: its SetUp skips the test when Xvfb is not installed and fails
// it when the server does not start. A fixture's own SetUp calls it first and returns when
// IsSkipped() or HasFatalFailure().
class XvfbTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { s_started = StartXvfbDisplay(s_missing); }
    void SetUp() override
    {
        if (s_missing)
            GTEST_SKIP() << "Xvfb is not installed (scripts/setup installs it)";
        ASSERT_TRUE(s_started) << "Xvfb did not start";
    }

private:
    static inline bool s_started { false };
    static inline bool s_missing { false };
};

// A test on the program's display with the window manager running: it fails (it does not skip)
// when Xvfb is there but openbox is not, since scripts/setup installs both.
class XvfbWindowManagerTest : public XvfbTest
{
protected:
    static void SetUpTestSuite()
    {
        XvfbTest::SetUpTestSuite();
        bool xvfbMissing = false;
        if (StartXvfbDisplay(xvfbMissing))
            s_managed = StartWindowManager(s_managerMissing);
    }
    void SetUp() override
    {
        XvfbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(s_managed) << (s_managerMissing ? "openbox is not installed (scripts/setup installs it)"
                                                    : "the window manager did not start");
    }

private:
    static inline bool s_managed { false };
    static inline bool s_managerMissing { false };
};

// Pumps the calling thread's messages (the host's GLib loop with them) until `done` or the
// deadline; whether `done` held.
bool PumpDisplayUntil(const std::function<bool()>& done);
// The same with each message offered to PreTranslateMessage first, as a program's message loop
// does: only so do the dialogs see their keys (Tab, Enter) before the control with the focus.
bool PumpProgramOnDisplayUntil(const std::function<bool()>& done);

// The gtk host as the tests of the libraries above the platform see it: whether it runs, whether
// a top-level window is shown on the display, and drawing what is pending now.
bool DisplayHostRunning();
bool IsOnDisplay(HWND topLevel);
void PresentNow();
// The cursor shape the host shows over the program's windows ("default", "pointer" ...).
std::string ShownCursorName();
// Whether a program holds the display's pointer grab now (a pop-up of the program that holds
// the capture, from the frame after it took it), as another program finds that tries to grab it:
// every click goes to that program then, wherever it is.
bool PointerGrabbed();
// The same for the keyboard: a pop-up list or menu takes it once it is ready for keys.
bool KeyboardGrabbed();

// A part of the screen as the X server shows it (through a file at `path`); null when it
// could not be taken.
platform::Image ScreenShot(const CRect& onScreen, const std::string& path);
// The same once a program has painted it: two looks in a row agree and less than half of it is
// black (a window the window manager has just mapped shows black until its program draws it, and
// a busy program draws late). Polled without pumping, for a window of another program or of this
// one while its user-interface thread runs; the last look when that did not come in time.
platform::Image PaintedShot(const CRect& onScreen, const std::string& path);

// ---- another program's windows, as the X server and the window manager see them ----------------

// An X window id.
using XWindow = unsigned long;

// The bound of a wait for another program's window: it may be starting on a loaded machine.
constexpr auto kWindowDeadline = std::chrono::seconds(60);

// The last shown window whose title matches `titlePattern` (an extended regular expression, as
// xdotool takes it: "^Add User$"), polled until there is one; 0 when none showed in time.
XWindow WaitForWindow(const std::string& titlePattern, std::chrono::milliseconds limit = kWindowDeadline);
// The last shown window of the process `pid` (a window without a title included), polled until
// there is one; 0 when none showed in time. With `titlePattern`, only a window whose title
// matches counts ("^$": the one without a title, when the process also shows a box).
XWindow WaitForWindowOf(pid_t pid, std::chrono::milliseconds limit = kWindowDeadline,
                        const std::string& titlePattern = {});
// The main window of the process `pid`: its largest shown window that is transient for none (its
// boxes and dialogs are transient for it), polled until there is one; 0 when none showed in time.
XWindow WaitForMainWindowOf(pid_t pid, std::chrono::milliseconds limit = kWindowDeadline);
// Every shown window of the process `pid` now, as the X server lists them.
std::vector<XWindow> ShownWindowsOf(pid_t pid);
// The window's title; empty when it has none (or is gone).
std::string WindowTitle(XWindow window);
// For a failure message: the titles of the windows in quotes ("Tarlux II", ""), or "no window".
std::string TitlesOf(const std::vector<XWindow>& windows);
// The shown window of the process `pid` that is transient for `owner` (a question a dialog
// asks, whatever its title), polled until there is one; 0 when none showed in time.
XWindow WaitForWindowTransientFor(pid_t pid, XWindow owner, std::chrono::milliseconds limit = kWindowDeadline);
// The last shown box or dialog (a window transient for another, never a program's main window)
// whose title matches `titlePattern`, polled until there is one; 0 when none showed in time. A
// program's boxes may carry its main window's title.
XWindow WaitForBox(const std::string& titlePattern, std::chrono::milliseconds limit = kWindowDeadline);
// Polls until no shown box or dialog's title matches; false when one is still there at the
// deadline.
bool WaitForNoBox(const std::string& titlePattern, std::chrono::milliseconds limit = kWindowDeadline);
// Polls until no shown window's title matches; false when one is still there at the deadline.
bool WaitForNoWindow(const std::string& titlePattern, std::chrono::milliseconds limit = kWindowDeadline);
// Where the window's content (inside any frame the manager draws) is on the screen; empty when
// the window is gone.
CRect WindowOnScreen(XWindow window);
// The window with the frame the window manager draws around it (its title bar and close box);
// the content alone when it has no frame.
CRect FrameOnScreen(XWindow window);
// The X window that shows this process's top-level window `window` (a box, a dialog): the one
// whose content stands where the window layer has the window's client area; 0 while none does.
XWindow ShownOnDisplay(HWND window);
// The text of a message box of this process, as its window holds it.
std::string MessageBoxText(HWND box);
// The part of the screen the window manager gives windows (its _NET_WORKAREA, the screen less
// any panels): what a maximised window covers, frame included. Empty when it publishes none.
CRect WorkArea();
// How many of the work area's last 8 x 8 pixels, right and bottom, differ on the screen from the
// bottom-right corner of `window`'s own picture (a view that reaches its maximised frame's client
// corner): 0 where the window fills the work area showing what it drew; -1 when a picture could
// not be taken. The screen's picture goes to `shotPath`.
int WorkAreaCornerNotDrawnBy(HWND window, const std::string& shotPath);
// The managed windows from the bottom to the top, as the window manager stacks them.
std::vector<XWindow> StackingOrder();
// The window the window manager has made active (the one that gets the keys), 0 when none.
XWindow ActiveWindow();
// The window that has the keyboard on the X server (its input focus: where a typed key goes),
// 0 when none.
XWindow KeyboardFocus();
// Whether the keyboard is in `window` (on it or on a window inside it).
bool HasKeyboard(XWindow window);
// The window `window` is transient for (its owner), 0 when none.
XWindow TransientFor(XWindow window);
// The window manager's states of the window ("_NET_WM_STATE_MODAL", "_NET_WM_STATE_FULLSCREEN" ...).
std::vector<std::string> WindowStates(XWindow window);
// For a failure message: "the window's states: _NET_WM_STATE_FULLSCREEN ..." ("none" without).
std::string StatesOf(XWindow window);
// The smallest and largest size of the window's content (inside the manager's frame) that the
// program asks the window manager to keep it within; empty sizes where it asks for none.
struct SizeHints
{
    CSize minimum;
    CSize maximum;
};
SizeHints SizeHintsOf(XWindow window);

// In the desktop's print dialog `print` of the process `owner` (GTK's, as the programs show it,
// opened on the paper named `shownPaper`): a user picks its first printer, "Print to File",
// picks the paper named `paper` ("na_letter") on its Page Setup tab, opening the list of papers
// with a click and going down it from its first entry with the keys, and presses Print; `chosen` runs
// (a picture of the dialog, say) before Print is pressed. False when a step could not be taken.
// Where to click is where GTK lays the dialog out on the test display. Safe on a thread of its
// own while the program's thread runs the dialog.
bool PrintToFileOnPaper(pid_t owner, XWindow print, const char* shownPaper, const char* paper,
                        const std::function<void()>& chosen = {});

// Real input through the X server, as a user gives it.
// Moves the pointer to `screen` and waits until it is there. A pointer already resting there is
// left alone: xdotool's "mousemove --sync" waits for the pointer to leave where it was, which a
// move to the same place never does.
bool MoveMouseTo(POINT screen);
// A click at `screen`, where the pointer then rests.
bool ClickAt(POINT screen);
// A double click on the middle of the title bar the window manager draws over `window`: the
// manager maximises the window, or gives it back its size before.
bool DoubleClickTitleBar(XWindow window);
// Asks the window manager, as a task list or pager does on the user's behalf (EWMH's _NET_WM_STATE
// request to the root window), to add or remove up to two states of the window
// ("_NET_WM_STATE_MAXIMIZED_VERT" ...). False when the request could not be sent.
bool RequestWindowState(XWindow window, bool add, const std::string& first, const std::string& second = {});
// Tells the window, as a window manager tells a window the geometry it gave it (synthetic
// ConfigureNotify events, ICCCM), that its content is each of `contents` on the screen in turn,
// all sent at once as a busy manager's answers arrive; nothing is moved. A test sends them to
// play a manager's answers that come late. False when they could not be sent.
bool TellConfigured(XWindow window, const std::vector<CRect>& contents);
// Gives the keyboard to `through` and at once on to `to`, as a window manager may on its way to
// the window it activates (another window has the focus for a moment); both done before the
// program reads any of it, as a busy program reads them together. False when `to` does not have
// the keyboard then.
bool PassKeyboardThrough(XWindow through, XWindow to);
// Presses at `from`, moves in steps to `to` and releases there.
bool DragFromTo(POINT from, POINT to);
bool TypeText(const std::string& text);
// Key names as xdotool takes them: "Return", "Escape", "ctrl+a", "Left".
bool PressKeys(const std::vector<std::string>& keys);
// The same into `window`, which is given the keyboard first, as a user who types into the
// window in front.
bool PressKeysInto(XWindow window, const std::vector<std::string>& keys);

// Polls `done` every 100 ms until it holds or `limit` passes, pumping nothing: for a test's thread
// that plays the user while the program's thread runs its dialogs.
bool PollUntil(const std::function<bool()>& done, std::chrono::milliseconds limit);

} // namespace testkit
