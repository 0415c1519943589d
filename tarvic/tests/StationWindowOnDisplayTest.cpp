// The central station's main window on a real display (the test program's own 1920x1080 Xvfb
// with openbox), changed the user's way: the window manager resizes, maximises and restores it
// (xdotool, a double click on the title bar), and F11 and F12 come as keys through the X server.
// Each size is laid out exactly as a station started at that size lays itself out (the windows'
// rectangles and the texts' boxes are compared, the clock stopped); F12 works from the start,
// gives a framed, sizable window that fits the screen, and F12 again gives back the full-screen
// picture of before; after a round of maximise, full screen, minimise and restore the station
// still takes clicks. On the ward's smaller screens (1280x1024, 1280x768, 1024x768) the window,
// started as a window or left from full screen by F12, has its whole frame, title bar included,
// on the screen. Pictures go to build/pictures/ for a person to look at.
#include "support/StationFixture.h"
#include "support/StationOnDisplay.h"

#include "tarvic/res/TarvicResourceIds.h"

#include "platform/gdi/Image.h"
#include "testkit/DialogLayout.h"
#include "testkit/Golden.h"
#include "testkit/TempFolder.h"
#include "testkit/Xvfb.h"

#include <map>

using namespace stationtest;
using testkit::XWindow;

namespace {

const CSize kScreen(1920, 1080);

COleDateTime FixedNow()
{
    return COleDateTime(2026, 12, 11, 8, 30, 15);
}

bool Has(const std::vector<std::string>& states, const char* state)
{
    return std::find(states.begin(), states.end(), state) != states.end();
}

// What a station of one size shows: its windows, the texts they draw and the band across the
// top with the toolbar and the clock as the screen shows it.
struct Layout
{
    std::vector<std::string> windows;
    std::vector<std::string> texts;
    platform::Image band;
    CPoint origin; // the client area's corner on the screen
};


class StationWindowOnDisplay : public StationTest
{
protected:
    static void SetUpTestSuite() { s_display.Start(SIZE{kScreen.cx, kScreen.cy}); }
    void SetUp() override
    {
        s_display.Require();
        if (IsSkipped() || HasFatalFailure())
            return;
        tarvic::SetStationClock(FixedNow);
    }

    bool PumpStationUntil(const std::function<bool()>& done) { return stationtest::PumpStationUntil(*app, done); }

    void Start(int windowMode)
    {
        StartStation({.windowMode = windowMode});
        tarvic::SetStationClock(FixedNow);
        // Looked for while the station runs, so that what its host asked of the display is done;
        // the window of a station started before in the test may not be gone yet.
        const XWindow before = std::exchange(xWindow, 0);
        PumpStationUntil([&] {
            const XWindow shown = testkit::WaitForWindowOf(getpid(), std::chrono::milliseconds(1));
            xWindow = shown != before ? shown : 0;
            return xWindow != 0;
        });
        ASSERT_NE(xWindow, 0u) << "the station's window did not show";
    }

    // Waits until the screen shows the main window where and at the size the station laid
    // itself out for (the `expected` size, when given), and nothing is left to paint; that size.
    // The place counts too: while the window manager still answers a request the window may
    // have the size but not yet the place, and a later answer would undo what the test does next.
    CSize Settled(CSize expected = {})
    {
        CRect onScreen, client;
        EXPECT_TRUE(PumpStationUntil([&] {
            testkit::PresentNow();
            onScreen = testkit::WindowOnScreen(xWindow);
            frame->GetClientRect(&client);
            frame->ClientToScreen(&client);
            CRect viewRect;
            view->GetWindowRect(&viewRect);
            return !onScreen.IsRectEmpty() && onScreen == client &&
                   (expected.cx == 0 || onScreen.Size() == expected) && viewRect.right == client.right &&
                   viewRect.bottom == client.bottom && !::GetUpdateRect(frame->m_hWnd, nullptr, FALSE);
        })) << "the screen shows " << onScreen.Width() << "x" << onScreen.Height() << " at " << onScreen.left << ","
            << onScreen.top << ", the station is laid out for " << client.Width() << "x" << client.Height() << " at "
            << client.left << "," << client.top;
        return onScreen.Size();
    }

    // Waits until the window manager has given the station's window the keyboard, as a user
    // sees it before pressing a key.
    bool HasTheKeyboard()
    {
        return PumpStationUntil([&] { return testkit::ActiveWindow() == xWindow; });
    }

    Layout LayoutNow()
    {
        Layout layout{testkit::PlacedWindows(frame->m_hWnd),
                      testkit::DrawnTexts(frame->m_hWnd, [](const std::string&) { return true; }), {},
                      testkit::WindowOnScreen(xWindow).TopLeft()};
        // The pointer away from the toolbar's buttons, which it would light up.
        testkit::MoveMouseTo(POINT{screen.cx - 5, screen.cy - 5});
        CRect band, bar;
        frame->GetClientRect(&band);
        frame->GetReBar().GetWindowRect(&bar);
        frame->ClientToScreen(&band);
        band.bottom = bar.bottom;
        testkit::PresentNow();
        PumpStationUntil([&] {
            layout.band = testkit::ScreenShot(band, temp / "band.png");
            return !layout.band.IsNull();
        });
        return layout;
    }

    CPoint ToolbarButton(UINT id) { return ToolbarButtonOnScreen(*frame, id); }

    // A point of the view's empty area (below the empty grid's tiles), another one each time: a
    // move to where the pointer already is would never end.
    CPoint ViewPoint()
    {
        CRect rect;
        view->GetWindowRect(&rect);
        return CPoint(rect.CenterPoint().x + 10 * ++m_viewClicks, rect.bottom - 4);
    }

    // The screen, kept in build/pictures/ for a person to look at.
    void Picture(const std::string& name)
    {
        testkit::PresentNow();
        testkit::SaveForReview(testkit::ScreenShot(CRect(CPoint(0, 0), screen), temp / "screen.png"), name);
    }

    // The screen of the display.
    CSize screen{kScreen};
    XWindow xWindow{0};
    int m_viewClicks{0};
    testkit::TempFolder temp;
    static inline testkit::ManagedDisplay s_display;
};

void ExpectSameLayout(const Layout& shown, const Layout& fresh)
{
    EXPECT_EQ(shown.windows, fresh.windows);
    EXPECT_EQ(shown.texts, fresh.texts);
    const int differing = testkit::DifferingPixels(shown.band, fresh.band);
    EXPECT_EQ(differing, 0) << "the toolbar and clock differ";
    if (differing != 0) {
        testkit::SaveForReview(shown.band, "tarvic_band_shown_failed");
        testkit::SaveForReview(fresh.band, "tarvic_band_fresh_failed");
    }
}

TEST_F(StationWindowOnDisplay, ResizedMaximisedAndRestoredItIsLaidOutAsAStationStartedAtThatSize)
{
    ASSERT_NO_FATAL_FAILURE(Start(1));
    Settled();
    // The window with its frame made 1280x1024, maximised on the 1920x1080 screen, restored.
    const CRect content = testkit::WindowOnScreen(xWindow);
    const CRect outer = testkit::FrameOnScreen(xWindow);
    const CSize frameAround = outer.Size() - content.Size();
    const CSize small = CSize(1280, 1024) - frameAround;
    // The frame's corner at the screen's.
    ASSERT_EQ(testkit::RunTool({"xdotool", "windowmove", std::to_string(xWindow), std::to_string(content.left - outer.left),
                                std::to_string(content.top - outer.top), "windowsize", std::to_string(xWindow),
                                std::to_string(small.cx), std::to_string(small.cy)}),
              0);
    std::map<std::pair<int, int>, Layout> shown;
    CSize size = Settled(small);
    shown[{size.cx, size.cy}] = LayoutNow();

    ASSERT_TRUE(testkit::DoubleClickTitleBar(xWindow));
    ASSERT_TRUE(PumpStationUntil([&] { return Has(testkit::WindowStates(xWindow), "_NET_WM_STATE_MAXIMIZED_HORZ"); }));
    ASSERT_TRUE(PumpStationUntil([&] { return testkit::WindowOnScreen(xWindow).Width() > small.cx; }));
    size = Settled();
    shown[{size.cx, size.cy}] = LayoutNow();
    Picture("tarvic_window_maximised");

    ASSERT_TRUE(testkit::DoubleClickTitleBar(xWindow));
    ASSERT_TRUE(PumpStationUntil([&] { return !Has(testkit::WindowStates(xWindow), "_NET_WM_STATE_MAXIMIZED_HORZ"); }));
    Settled(small);
    const Layout restored = LayoutNow();
    Picture("tarvic_window_restored");
    SCOPED_TRACE("restored");
    ExpectSameLayout(restored, shown[{small.cx, small.cy}]);

    // A station started anew and given each size by the program itself.
    StopStation();
    ASSERT_NO_FATAL_FAILURE(Start(1));
    for (const auto& [clientSize, layout] : shown) {
        SCOPED_TRACE(std::to_string(clientSize.first) + "x" + std::to_string(clientSize.second));
        CRect window, client;
        frame->GetWindowRect(&window);
        frame->GetClientRect(&client);
        CPoint corner(0, 0);
        frame->ClientToScreen(&corner);
        frame->SetWindowPos(nullptr, layout.origin.x - (corner.x - window.left), layout.origin.y - (corner.y - window.top),
                            clientSize.first + window.Width() - client.Width(),
                            clientSize.second + window.Height() - client.Height(), SWP_NOZORDER);
        Settled(CSize(clientSize.first, clientSize.second));
        ExpectSameLayout(layout, LayoutNow());
    }
}

TEST_F(StationWindowOnDisplay, F12AndF11WorkFromTheStartAndF12TwiceGivesThePictureBack)
{
    ASSERT_NO_FATAL_FAILURE(Start(0));
    ASSERT_TRUE(PumpStationUntil([&] { return Has(testkit::WindowStates(xWindow), "_NET_WM_STATE_FULLSCREEN"); }));
    Settled(kScreen);
    const Layout full = LayoutNow();
    Picture("tarvic_full_screen_before_f12");

    // No click first: the keys reach the view from the start.
    ASSERT_TRUE(HasTheKeyboard()) << "the window manager did not give the station the keyboard";
    ASSERT_TRUE(testkit::PressKeys({"F12"}));
    ASSERT_TRUE(PumpStationUntil([&] { return !Has(testkit::WindowStates(xWindow), "_NET_WM_STATE_FULLSCREEN"); }))
        << "F12 did nothing";
    const CSize normal = Settled();
    Picture("tarvic_normal_window_after_f12");
    const CRect content = testkit::WindowOnScreen(xWindow);
    const CRect outer = testkit::FrameOnScreen(xWindow);
    EXPECT_LT(outer.top, content.top) << "no title bar";
    EXPECT_LT(outer.left, content.left) << "no border";
    EXPECT_EQ(outer & CRect(CPoint(0, 0), kScreen), outer) << "the window does not fit the screen";
    EXPECT_GE(outer.Width(), CMainFrame::kMinWidth);
    // The user can size it, down to the smallest size.
    ASSERT_EQ(testkit::RunTool({"xdotool", "windowsize", std::to_string(xWindow), std::to_string(normal.cx + 60),
                                std::to_string(normal.cy + 40)}),
              0);
    Settled(normal + CSize(60, 40));

    ASSERT_TRUE(testkit::PressKeys({"F12"}));
    ASSERT_TRUE(PumpStationUntil([&] { return Has(testkit::WindowStates(xWindow), "_NET_WM_STATE_FULLSCREEN"); }));
    Settled(kScreen);
    Picture("tarvic_full_screen_after_f12_twice");
    ExpectSameLayout(LayoutNow(), full);

    ASSERT_TRUE(testkit::PressKeys({"F11"}));
    EXPECT_TRUE(PumpStationUntil([&] { return Has(testkit::WindowStates(xWindow), "_NET_WM_STATE_HIDDEN"); }))
        << "F11 did not minimise the station";
    EXPECT_TRUE(frame->IsIconic());
}

TEST_F(StationWindowOnDisplay, AfterMaximiseFullScreenMinimiseAndRestoreItStillTakesClicks)
{
    ASSERT_NO_FATAL_FAILURE(Start(1));
    Settled();
    const auto mode = [&] { return view->GetClientManager().GetDisplayMode(); };

    ASSERT_TRUE(testkit::DoubleClickTitleBar(xWindow)); // maximised
    ASSERT_TRUE(PumpStationUntil([&] { return Has(testkit::WindowStates(xWindow), "_NET_WM_STATE_MAXIMIZED_HORZ"); }));
    Settled();
    ASSERT_TRUE(testkit::ClickAt(ViewPoint()));
    ASSERT_TRUE(testkit::PressKeys({"F12"}));
    ASSERT_TRUE(PumpStationUntil([&] { return frame->IsFullScreen() != 0; }));
    ASSERT_TRUE(PumpStationUntil([&] { return Has(testkit::WindowStates(xWindow), "_NET_WM_STATE_FULLSCREEN"); }));
    ASSERT_TRUE(testkit::PressKeys({"F11"}));
    ASSERT_TRUE(PumpStationUntil([&] { return Has(testkit::WindowStates(xWindow), "_NET_WM_STATE_HIDDEN"); }));
    // Back from the desktop's task list, then out of full screen and un-maximised.
    ASSERT_EQ(testkit::RunTool({"xdotool", "windowactivate", std::to_string(xWindow)}), 0);
    ASSERT_TRUE(PumpStationUntil([&] { return !Has(testkit::WindowStates(xWindow), "_NET_WM_STATE_HIDDEN"); }));
    ASSERT_TRUE(PumpStationUntil([&] { return !frame->IsIconic(); }));
    Settled();
    ASSERT_TRUE(testkit::ClickAt(ViewPoint()));
    ASSERT_TRUE(testkit::PressKeys({"F12"}));
    ASSERT_TRUE(PumpStationUntil([&] { return !Has(testkit::WindowStates(xWindow), "_NET_WM_STATE_FULLSCREEN"); }));
    Settled();
    if (Has(testkit::WindowStates(xWindow), "_NET_WM_STATE_MAXIMIZED_HORZ")) {
        ASSERT_TRUE(testkit::DoubleClickTitleBar(xWindow));
        ASSERT_TRUE(PumpStationUntil([&] { return !Has(testkit::WindowStates(xWindow), "_NET_WM_STATE_MAXIMIZED_HORZ"); }));
        Settled();
    }
    ASSERT_TRUE(testkit::ClickAt(ViewPoint()));
    ASSERT_TRUE(testkit::PressKeys({"F12"}));
    ASSERT_TRUE(PumpStationUntil([&] { return Has(testkit::WindowStates(xWindow), "_NET_WM_STATE_FULLSCREEN"); }));
    Settled(kScreen);
    Picture("tarvic_after_the_round");

    // The station takes clicks: the layout buttons change the grid.
    for (UINT id : {tarvic::ID_DISPLAY_4CH, tarvic::ID_DISPLAY_1CH}) {
        const int before = mode();
        ASSERT_TRUE(testkit::ClickAt(ToolbarButton(id)));
        EXPECT_TRUE(PumpStationUntil([&] { return mode() != before; })) << "the click on the toolbar was ignored";
    }
}

// The station's window on a smaller screen: a display of the test's own size (ctest runs each
// size in a program of its own).
class StationWindowOnASmallScreen : public StationWindowOnDisplay, public testing::WithParamInterface<CSize>
{
protected:
    static void SetUpTestSuite() {}
    void SetUp() override
    {
        screen = GetParam();
        s_display.Start(SIZE{screen.cx, screen.cy});
        StationWindowOnDisplay::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        s_display.Require(SIZE{screen.cx, screen.cy});
    }

    // The window with the frame the window manager draws around it (as the X server has it)
    // lies on the screen: nothing of it, the title bar least of all, is beyond an edge.
    void ExpectWholeFrameOnTheScreen(const std::string& when)
    {
        SCOPED_TRACE(when);
        const CRect content = testkit::WindowOnScreen(xWindow);
        const CRect outer = testkit::FrameOnScreen(xWindow);
        EXPECT_LT(outer.top, content.top) << "no title bar";
        EXPECT_TRUE((outer & CRect(CPoint(0, 0), screen)) == outer)
            << "the frame is " << outer.Width() << "x" << outer.Height() << " at " << outer.left << "," << outer.top;
    }

    std::string Name() const { return std::to_string(screen.cx) + "x" + std::to_string(screen.cy); }
};

TEST_P(StationWindowOnASmallScreen, StartedAsAWindowOrLeftFromFullScreenTheWholeFrameIsOnTheScreen)
{
    ASSERT_NO_FATAL_FAILURE(Start(1));
    Settled();
    ExpectWholeFrameOnTheScreen("started as a window");
    Picture("tarvic_window_started_on_" + Name());
    StopStation();

    ASSERT_NO_FATAL_FAILURE(Start(0));
    ASSERT_TRUE(PumpStationUntil([&] { return Has(testkit::WindowStates(xWindow), "_NET_WM_STATE_FULLSCREEN"); }));
    Settled(screen);
    ASSERT_TRUE(HasTheKeyboard()) << "the window manager did not give the station the keyboard";
    ASSERT_TRUE(testkit::PressKeys({"F12"}));
    ASSERT_TRUE(PumpStationUntil([&] { return !Has(testkit::WindowStates(xWindow), "_NET_WM_STATE_FULLSCREEN"); }))
        << "F12 did nothing";
    Settled();
    ExpectWholeFrameOnTheScreen("after F12 from full screen");
    Picture("tarvic_window_after_f12_on_" + Name());
}

INSTANTIATE_TEST_SUITE_P(WardScreens, StationWindowOnASmallScreen,
                         testing::Values(CSize(1280, 1024), CSize(1280, 768), CSize(1024, 768)),
                         [](const testing::TestParamInfo<CSize>& info) {
                             return std::to_string(info.param.cx) + "x" + std::to_string(info.param.cy);
                         });

} // namespace
