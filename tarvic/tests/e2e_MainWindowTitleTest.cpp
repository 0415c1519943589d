// End to end on a real display (the test program's own Xvfb with openbox): each program's main
// window is titled with the program's name, so that the window manager's title bar, its window
// list and the task bar show it, and screen readers can name it: the central station full screen
// and as a window, and the review station, both as their own processes from one program folder,
// as on the ward. The titles are read from the X server as the window manager reads them
// (WM_NAME and _NET_WM_NAME).
#include "support/ScreenPlaces.h"
#include "support/StationProcess.h"

#include "tarvic/view/CTarvicIIView.h"

#include "testkit/TempFolder.h"
#include "testkit/Xvfb.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace stationtest;
using testkit::XWindow;

namespace {

namespace fs = std::filesystem;

// The value of a text property of `window` ("WM_NAME", "_NET_WM_NAME") as xprop prints it
// (quoted), or what xprop says when the window has none.
std::string TitleProperty(XWindow window, const char* property)
{
    std::string out;
    testkit::RunTool({"xprop", "-id", std::to_string(window), property}, out);
    const size_t equals = out.find(" = ");
    if (equals == std::string::npos)
        return out;
    std::string value = out.substr(equals + 3);
    while (!value.empty() && value.back() == '\n')
        value.pop_back();
    return value;
}

// Whether the clock in the top right corner of the station's window (its content `content` on
// the screen) shows a new picture twice: two seconds of the station have passed, and the host
// has looked at the window's title since.
bool ClockTicksTwice(const CRect& content)
{
    testkit::TempFolder temp;
    const CRect clock(content.right - CTarvicIIView::kClockWidth, content.top, content.right, content.top + 50);
    for (int tick = 0; tick < 2; ++tick) {
        const platform::Image before = testkit::ScreenShot(clock, temp / "before.png");
        if (!WaitUntil([&] { return !SamePixels(before, testkit::ScreenShot(clock, temp / "now.png")); },
                       std::chrono::seconds(10)))
            return false;
    }
    return true;
}

class MainWindowTitle : public testkit::XvfbWindowManagerTest
{
protected:
    void SetUp() override
    {
        testkit::XvfbWindowManagerTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        fs::copy_file(testkit::ProgramFolder() + "/TarluxII", programs.program / "TarluxII");
        programs.program.MakeDir("Data");
        programs.home.Write(".asoundrc", "pcm.!default { type null }\n");
    }

    pid_t Start(const char* program, int windowMode)
    {
        programs.program.Write("TarvicII.ini", "[CENTRAL_DEMO]\nWindow Mode=" + std::to_string(windowMode) +
                                                   "\nDemo Mode=0\n[CENTRAL_DEFAULT]\nData Path=" +
                                                   (programs.program / "Data") + "\n");
        return programs.StartProgram(program,
                                     program == std::string("TarvicII") ? FreePortsArguments() : std::vector<std::string>{},
                                     OnDisplay(std::getenv("DISPLAY")));
    }

    StationProcess programs;
};

TEST_F(MainWindowTitle, EachMainWindowIsTitledWithItsProgramsName)
{
    struct Case
    {
        const char* program;
        int windowMode; // the central station's "Window Mode": 0 full screen, 1 a window
        const char* title;
    };
    const Case cases[] = {
        {"TarvicII", 0, "\"Tarvic II\""},
        {"TarvicII", 1, "\"Tarvic II\""},
        {"TarluxII", 1, "\"Tarlux II\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.program) + " in window mode " + std::to_string(c.windowMode));
        const pid_t pid = Start(c.program, c.windowMode);
        ASSERT_GT(pid, 0);
        const XWindow window = testkit::WaitForMainWindowOf(pid);
        ASSERT_NE(window, 0u) << "the main window did not show";
        // The host passes the title on within a second of the window's showing; the station's
        // title is still what it is once its clock has ticked twice (its start-up sets the title
        // after the frame has made one from the template).
        std::string name, netName;
        const auto read = [&] {
            name = TitleProperty(window, "WM_NAME");
            netName = TitleProperty(window, "_NET_WM_NAME");
            return name == c.title && netName == c.title;
        };
        WaitUntil(read, std::chrono::seconds(20));
        if (c.program == std::string("TarvicII")) {
            EXPECT_TRUE(ClockTicksTwice(testkit::WindowOnScreen(window))) << "the station's clock does not tick";
            WaitUntil(read, std::chrono::seconds(2));
        }
        EXPECT_EQ(name, c.title);
        EXPECT_EQ(netName, c.title);
        kill(pid, SIGTERM);
        EXPECT_NE(StationProcess::WaitForEnd(pid, std::chrono::seconds(30)), -1);
    }
}

} // namespace
