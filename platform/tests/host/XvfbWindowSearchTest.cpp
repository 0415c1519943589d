// The test kit's look for a program's windows on the display (xdotool's search), while other
// windows come and go there as a program's boxes and menus do: a search that meets a window
// which went away in the middle of it ends on an X error, with no windows written, as if none
// were found. A test that waits for a dialog to go would then go on while it still stands. The
// kit looks again instead: a window that stays shown is found in every look.
#include "testkit/Xvfb.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <unistd.h>

namespace {

class XvfbWindowSearch : public testkit::XvfbTest
{
};

// Maps windows and destroys them again, as fast as the server takes it, until told to stop.
void ComeAndGo(const std::atomic<bool>& stop)
{
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    const Window root = DefaultRootWindow(display);
    while (!stop) {
        std::vector<Window> windows;
        for (int i = 0; i < 20; ++i) {
            windows.push_back(XCreateSimpleWindow(display, root, 10 * i, 10, 30, 30, 0, 0, 0));
            XMapWindow(display, windows.back());
        }
        XSync(display, False);
        for (Window window : windows)
            XDestroyWindow(display, window);
        XSync(display, False);
    }
    XCloseDisplay(display);
}

TEST_F(XvfbWindowSearch, AWindowThatStaysShownIsFoundWhileOthersComeAndGo)
{
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    const Window kept = XCreateSimpleWindow(display, DefaultRootWindow(display), 200, 200, 120, 80, 0, 0, 0);
    XStoreName(display, kept, "Kept window");
    const long pid = ::getpid();
    XChangeProperty(display, kept, XInternAtom(display, "_NET_WM_PID", False), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&pid), 1);
    XMapWindow(display, kept);
    XSync(display, False);
    ASSERT_NE(testkit::WaitForWindow("^Kept window$"), 0u);

    std::atomic<bool> stop { false };
    std::thread others(ComeAndGo, std::cref(stop));
    int goneByName = 0, goneByProcess = 0;
    for (int look = 0; look < 40; ++look) {
        goneByName += testkit::WaitForNoWindow("^Kept window$", std::chrono::milliseconds(0)) ? 1 : 0;
        goneByProcess += testkit::ShownWindowsOf(::getpid()).empty() ? 1 : 0;
    }
    stop = true;
    others.join();
    EXPECT_EQ(goneByName, 0) << "of 40 looks for the window by its title";
    EXPECT_EQ(goneByProcess, 0) << "of 40 looks for the process's windows";
    XDestroyWindow(display, kept);
    XCloseDisplay(display);
}

} // namespace
