// End to end on a real display (the test program's own 1920x1080 Xvfb with openbox): the station
// full screen and the review station beside it, both as their own processes from one program
// folder, as on the ward. A second start of either program brings the first one's window to the
// front, over the other program's window, the full-screen station included, as the window
// manager stacks them (read from the X server). Pictures go to build/pictures/.
#include "support/StationProcess.h"

#include "testkit/Golden.h"
#include "testkit/TempFolder.h"
#include "testkit/Wait.h"
#include "testkit/Xvfb.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

using namespace stationtest;
using testkit::XWindow;

namespace {

namespace fs = std::filesystem;

const CSize kScreen(1920, 1080);

class StationRaise : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { s_display.Start(SIZE{kScreen.cx, kScreen.cy}); }
    void SetUp() override
    {
        s_display.Require();
        if (IsSkipped() || HasFatalFailure())
            return;
        fs::copy_file(testkit::ProgramFolder() + "/TarluxII", programs.program / "TarluxII");
        programs.program.MakeDir("Data");
        programs.program.Write("TarvicII.ini", "[CENTRAL_DEMO]\nWindow Mode=0\nDemo Mode=0\n[CENTRAL_DEFAULT]\nData Path=" +
                                                   (programs.program / "Data") + "\n");
        programs.home.Write(".asoundrc", "pcm.!default { type null }\n");
    }
    void TearDown() override
    {
        if (HasFailure())
            Picture("tarvic_StationRaise_failed");
        for (pid_t pid : {station, review})
            if (pid > 0) {
                kill(pid, SIGTERM);
                StationProcess::WaitForEnd(pid, std::chrono::seconds(30));
            }
    }

    pid_t Start(const char* program)
    {
        return programs.StartProgram(program, program == std::string("TarvicII") ? FreePortsArguments() : std::vector<std::string>{},
                                     {std::string("DISPLAY=") + std::getenv("DISPLAY"), "PLATFORM_HOST=gtk",
                                      "GSETTINGS_BACKEND=memory", "NO_AT_BRIDGE=1"});
    }

    // Whether `upper` is stacked above `lower`, as the window manager keeps them.
    static bool Above(XWindow upper, XWindow lower)
    {
        const std::vector<XWindow> order = testkit::StackingOrder(); // bottom to top
        const auto at = [&](XWindow w) { return std::find(order.begin(), order.end(), w) - order.begin(); };
        return at(upper) < std::ptrdiff_t(order.size()) && at(lower) < std::ptrdiff_t(order.size()) && at(upper) > at(lower);
    }

    // The managed windows' titles from the bottom to the top, for a failure message.
    static std::string Stacking() { return "the stacking " + testkit::TitlesOf(testkit::StackingOrder()); }

    // A second start of `program` ends by itself, and the first one's window comes above `other`.
    void SecondStartRaises(const char* program, XWindow first, XWindow other)
    {
        SCOPED_TRACE(program);
        ASSERT_TRUE(testkit::WaitUntil("the other program's window over the first", [&] { return Above(other, first); },
                                       Stacking, testkit::kWindowDeadline));
        const pid_t second = Start(program);
        ASSERT_GT(second, 0);
        EXPECT_NE(StationProcess::WaitForEnd(second, std::chrono::seconds(60)), -1)
            << "the second start did not end; it shows " << testkit::TitlesOf(testkit::ShownWindowsOf(second));
        EXPECT_TRUE(testkit::WaitUntil("the first " + std::string(program) + " brought to the front",
                                       [&] { return Above(first, other); }, Stacking, std::chrono::seconds(20)));
    }

    static void Picture(const std::string& name)
    {
        testkit::TempFolder temp;
        testkit::SaveForReview(testkit::ScreenShot(CRect(CPoint(0, 0), kScreen), temp / "screen.png"), name);
    }

    StationProcess programs;
    pid_t station{-1};
    pid_t review{-1};
    static inline testkit::ManagedDisplay s_display;
};

TEST_F(StationRaise, ASecondStartOfEitherProgramBringsTheFirstToTheFront)
{
    station = Start("TarvicII");
    ASSERT_GT(station, 0);
    const XWindow stationWindow = testkit::WaitForWindowOf(station);
    ASSERT_NE(stationWindow, 0u) << "the station's window did not show\n" << programs.RunLogs();
    ASSERT_TRUE(testkit::WaitUntil(
        "the station full screen",
        [&] {
            const std::vector<std::string> states = testkit::WindowStates(stationWindow);
            return std::find(states.begin(), states.end(), "_NET_WM_STATE_FULLSCREEN") != states.end();
        },
        [&] { return testkit::StatesOf(stationWindow); }, testkit::kWindowDeadline));
    review = Start("TarluxII");
    ASSERT_GT(review, 0);
    const XWindow reviewWindow = testkit::WaitForWindow("^Tarlux II$");
    ASSERT_NE(reviewWindow, 0u) << "the review window did not show; the review station shows "
                                << testkit::TitlesOf(testkit::ShownWindowsOf(review)) << "\n"
                                << programs.RunLogs();

    // The user goes back to the station: a click on its grid beside the review window.
    const CRect reviewFrame = testkit::FrameOnScreen(reviewWindow);
    ASSERT_GT(kScreen.cy - reviewFrame.bottom, 20);
    ASSERT_TRUE(testkit::ClickAt(CPoint(40, kScreen.cy - 10)));
    SecondStartRaises("TarluxII", reviewWindow, stationWindow);
    Picture("tarvic_review_raised_over_the_station");

    SecondStartRaises("TarvicII", stationWindow, reviewWindow);
    Picture("tarvic_station_raised_over_the_review");
}

} // namespace
