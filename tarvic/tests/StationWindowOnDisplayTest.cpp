// The central station's main window on a real display (the test program's own 1920x1080 Xvfb
// with openbox), changed the user's way: the window manager resizes, maximises and restores it
// (xdotool, a double click on the title bar), and F11 and F12 come as keys through the X server.
// Each size is laid out exactly as a station started at that size lays itself out (the windows'
// rectangles and the texts' boxes are compared, the clock stopped); F12 works from the start,
// gives a framed, sizable window that fits the screen, and F12 again gives back the full-screen
// picture of before; after a round of maximise, full screen, minimise and restore the station
// still takes clicks. On the ward's smaller screens (1280x1024, 1280x768, 1024x768) the window,
// started as a window or left from full screen by F12, has its whole frame, title bar included,
// on the screen. With two live beds, on the ward's screens, each step of a walk of F11, F12,
// maximise, restore and restart leads to the window manager's state it should (F12 back gives the
// state F12 left) and a layout that fills the client window as a fresh start of that size does.
// Pictures go to build/pictures/ for a person to look at.
#include "support/MonitorSimProcess.h"
#include "support/StationFixture.h"
#include "support/StationOnDisplay.h"

#include "tarvic/app/AdmissionsAtEnd.h"
#include "tarvic/res/TarvicResourceIds.h"

#include "platform/gdi/Image.h"
#include "testkit/DialogLayout.h"
#include "testkit/Golden.h"
#include "testkit/TempFolder.h"
#include "testkit/Xvfb.h"

#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>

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
    const CSize maximised = Settled();
    const Layout maximisedLayout = LayoutNow();
    Picture("tarvic_window_maximised");

    ASSERT_TRUE(testkit::DoubleClickTitleBar(xWindow));
    ASSERT_TRUE(PumpStationUntil([&] { return !Has(testkit::WindowStates(xWindow), "_NET_WM_STATE_MAXIMIZED_HORZ"); }));
    Settled(small);
    const Layout restored = LayoutNow();
    Picture("tarvic_window_restored");
    SCOPED_TRACE("restored");
    ExpectSameLayout(restored, shown[{small.cx, small.cy}]);

    // A station started anew and given each size by the program itself: the normal one placed,
    // the maximised one maximised (a normal window is kept within the screen with its frame,
    // where a maximised one has the work area with the manager's narrower frame).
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
    SCOPED_TRACE("maximised by the program");
    frame->ShowWindow(SW_MAXIMIZE);
    ASSERT_TRUE(PumpStationUntil([&] { return Has(testkit::WindowStates(xWindow), "_NET_WM_STATE_MAXIMIZED_HORZ"); }));
    Settled(maximised);
    ExpectSameLayout(maximisedLayout, LayoutNow());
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

// The start-up question (the last end left an admission: admit her again?) stands over the
// station's window before the station has handled any message of its own. Meanwhile its toolbar
// draws each command as it is: without a second page, back and forward are drawn disabled, as
// they are once the question is answered; the screen's pictures of the two buttons agree.
TEST_F(StationWindowOnDisplay, WhileTheStartUpQuestionStandsTheToolbarDrawsItsArrowsDisabled)
{
    tarvic::KeptAdmission kept;
    kept.bed = 1;
    kept.patient.P_ID = "P1001";
    kept.patient.P_FIRST_NAME = "MARY";
    kept.patient.P_LAST_NAME = "LEE";
    folder.MakeDir("Data");
    ASSERT_TRUE(tarvic::KeepAdmissions({kept}, (folder / "Data").c_str()));

    // The arrows as the screen shows them, once two looks in a row agree.
    const auto arrows = [&](CMainFrame& main) {
        CRect both;
        for (UINT id : {tarvic::ID_PAGE_PREV, tarvic::ID_PAGE_NEXT}) {
            CRect button;
            main.GetToolBar().GetItemRect(main.GetToolBar().CommandToIndex(id), &button);
            main.GetToolBar().ClientToScreen(&button);
            both = both.IsRectEmpty() ? button : (both | button);
        }
        return testkit::ScreenShot(both, temp / "arrows.png");
    };
    // The test's hand inside the question's loop: once the question shows on the display with
    // nothing left to paint, the arrows' picture, then No.
    static platform::Image s_asked, s_last;
    static std::function<void()> s_look;
    s_asked = s_last = platform::Image();
    s_look = [&] {
        auto* main = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
        const HWND box = ::GetActiveWindow();
        if (main == nullptr || box == nullptr || box == main->m_hWnd || !testkit::IsOnDisplay(box) ||
            ::GetUpdateRect(main->GetToolBar().m_hWnd, nullptr, FALSE))
            return;
        testkit::PresentNow();
        const platform::Image now = arrows(*main);
        if (!now.IsNull() && testkit::DifferingPixels(now, s_last) == 0) {
            s_asked = now;
            Picture("tarvic_start_up_question_over_the_toolbar");
            ::EndDialog(box, IDNO);
        }
        s_last = now;
    };
    const UINT_PTR hand = ::SetTimer(nullptr, 0, 50, [](HWND, UINT, UINT_PTR, DWORD) {
        if (s_asked.IsNull())
            s_look();
    });
    ASSERT_NO_FATAL_FAILURE(Start(1));
    ::KillTimer(nullptr, hand);
    ASSERT_FALSE(s_asked.IsNull()) << "the start-up question did not show";

    // Answered, the station idles (its loop's idle work, which the pump leaves out): the arrows
    // as every later picture shows them.
    platform::Image answered, last;
    ASSERT_TRUE(PumpStationUntil([&] {
        app->OnIdle(0);
        testkit::PresentNow();
        answered = arrows(*frame);
        const bool steady = !answered.IsNull() && testkit::DifferingPixels(answered, last) == 0;
        last = answered;
        return steady && !frame->GetToolBar().GetToolBarCtrl().IsButtonEnabled(tarvic::ID_PAGE_PREV);
    }));
    EXPECT_EQ(testkit::DifferingPixels(s_asked, answered), 0) << "the arrows are drawn otherwise while the question stands";
    s_look = nullptr;
}

// A screen size as a test's name shows it: "1280x768".
std::string ScreenName(const testing::TestParamInfo<CSize>& info)
{
    return std::to_string(info.param.cx) + "x" + std::to_string(info.param.cy);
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
    // lies on the screen: nothing of it, the title bar least of all, is beyond an edge; and it
    // has the smallest size, 1280 x 768 or the screen where that is smaller, frame included.
    void ExpectWholeFrameOnTheScreen(const std::string& when)
    {
        SCOPED_TRACE(when);
        // The window fits itself once the manager has said how it frames it.
        const CSize smallest(std::min<int>(CMainFrame::kMinWidth, screen.cx), std::min<int>(CMainFrame::kMinHeight, screen.cy));
        PumpStationUntil([&] { return testkit::FrameOnScreen(xWindow).Size() == smallest; });
        Settled();
        const CRect content = testkit::WindowOnScreen(xWindow);
        const CRect outer = testkit::FrameOnScreen(xWindow);
        EXPECT_LT(outer.top, content.top) << "no title bar";
        EXPECT_TRUE((outer & CRect(CPoint(0, 0), screen)) == outer)
            << "the frame is " << outer.Width() << "x" << outer.Height() << " at " << outer.left << "," << outer.top;
        EXPECT_EQ(outer.Width(), smallest.cx);
        EXPECT_EQ(outer.Height(), smallest.cy);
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

    // F12 twice before the station takes either (a busy machine): the window manager's answers
    // to the first come after the second.
    const CRect before = testkit::FrameOnScreen(xWindow);
    ASSERT_TRUE(testkit::PressKeys({"F12", "F12"}));
    ExpectWholeFrameOnTheScreen("after F12 twice at once");
    EXPECT_EQ(testkit::FrameOnScreen(xWindow).TopLeft(), before.TopLeft());
    Picture("tarvic_window_after_f12_twice_at_once_on_" + Name());
}

INSTANTIATE_TEST_SUITE_P(WardScreens, StationWindowOnASmallScreen,
                         testing::Values(CSize(1280, 1024), CSize(1280, 768), CSize(1024, 768)),
                         ScreenName);

// The station maximised on the ward's screens larger than its smallest size: by a double click on
// the title bar, by a task list's request, and back from full screen (F12 twice), which the
// station asks of the window manager itself. The window with the manager's frame covers the work
// area, and the work area's last pixels, right and bottom, are the station's own picture there.
class StationWindowMaximised : public StationWindowOnASmallScreen
{
protected:
    void ExpectFillsTheWorkArea(const std::string& by)
    {
        SCOPED_TRACE("maximised by " + by);
        const CRect workArea = testkit::WorkArea();
        ASSERT_FALSE(workArea.IsRectEmpty()) << "the window manager publishes no work area";
        ASSERT_TRUE(PumpStationUntil([&] { return Has(testkit::WindowStates(xWindow), "_NET_WM_STATE_MAXIMIZED_HORZ"); }))
            << testkit::StatesOf(xWindow);
        PumpStationUntil([&] { return testkit::FrameOnScreen(xWindow) == workArea; });
        Settled();
        const CRect frameOnScreen = testkit::FrameOnScreen(xWindow);
        EXPECT_EQ(frameOnScreen, workArea) << "the window with its frame is " << frameOnScreen.Width() << "x"
                                           << frameOnScreen.Height() << " at " << frameOnScreen.left << ","
                                           << frameOnScreen.top << ", the work area " << workArea.Width() << "x"
                                           << workArea.Height();
        // The view reaches the client area's corner (Settled).
        testkit::MoveMouseTo(POINT{screen.cx / 2, screen.cy / 2});
        testkit::PresentNow();
        EXPECT_EQ(testkit::WorkAreaCornerNotDrawnBy(view->GetSafeHwnd(), temp / "corner.png"), 0)
            << "pixels of the work area's corner that are not the station's";
        Picture("tarvic_maximised_by_" + by + "_on_" + Name());
    }
};

TEST_P(StationWindowMaximised, ItFillsTheWorkAreaWhoeverMaximisedIt)
{
    ASSERT_NO_FATAL_FAILURE(Start(1));
    const CSize normal = Settled();
    ASSERT_TRUE(testkit::DoubleClickTitleBar(xWindow));
    ASSERT_NO_FATAL_FAILURE(ExpectFillsTheWorkArea("title_bar"));
    ASSERT_TRUE(HasTheKeyboard()) << "the window manager did not give the station the keyboard";
    ASSERT_TRUE(testkit::PressKeys({"F12"}));
    ASSERT_TRUE(PumpStationUntil([&] { return Has(testkit::WindowStates(xWindow), "_NET_WM_STATE_FULLSCREEN"); }));
    Settled(screen);
    ASSERT_TRUE(testkit::PressKeys({"F12"}));
    ASSERT_TRUE(PumpStationUntil([&] { return !Has(testkit::WindowStates(xWindow), "_NET_WM_STATE_FULLSCREEN"); }));
    ASSERT_NO_FATAL_FAILURE(ExpectFillsTheWorkArea("f12_twice"));
    ASSERT_TRUE(testkit::DoubleClickTitleBar(xWindow));
    ASSERT_TRUE(PumpStationUntil([&] { return !Has(testkit::WindowStates(xWindow), "_NET_WM_STATE_MAXIMIZED_HORZ"); }));
    Settled(normal);

    ASSERT_TRUE(testkit::RequestWindowState(xWindow, true, "_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ"));
    ASSERT_NO_FATAL_FAILURE(ExpectFillsTheWorkArea("request"));
    ASSERT_TRUE(testkit::RequestWindowState(xWindow, false, "_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ"));
    ASSERT_TRUE(PumpStationUntil([&] { return !Has(testkit::WindowStates(xWindow), "_NET_WM_STATE_MAXIMIZED_HORZ"); }));
    Settled(normal);
}

INSTANTIATE_TEST_SUITE_P(WardScreens, StationWindowMaximised, testing::Values(CSize(1920, 1080), CSize(1280, 1024)),
                         ScreenName);

// ---- every way a nurse changes the window, with two live beds --------------------------------

// What a nurse asks of the window, and the state the window manager must then show.
enum class WindowState { Normal, Maximised, FullScreen };

const char* StateName(WindowState state)
{
    return state == WindowState::Normal ? "a normal window" : state == WindowState::Maximised ? "maximised" : "full screen";
}

std::string Text(const CRect& r)
{
    return std::to_string(r.Width()) + "x" + std::to_string(r.Height()) + " at " + std::to_string(r.left) + "," +
           std::to_string(r.top);
}

// The station on a screen of the ward's sizes (a program of its own per size), with two monitors
// (the simulator program on loopback) in the four-bed layout. A walk of F11, F12, maximise,
// restore and restart, each done the user's way: the keys through the X server, maximise and
// restore by a double click on the title bar, a minimised window brought back by the desktop's
// activation request. After each step the window manager's state of the window and its place
// (as the X server has them) are the ones the step leads to: F12 back gives the state F12 left,
// maximised or a normal window at its place and size; and the station's layout fills the client
// window exactly, with no more black in it than a fresh start of that size shows.
class StationWindowChangedEveryWay : public StationWindowOnASmallScreen
{
protected:
    void TearDown() override
    {
        if (HasFailure())
            Picture("tarvic_changed_every_way_" + Name() + "_failed");
        StationWindowOnASmallScreen::TearDown();
    }

    // A station started anew (after the one before has ended), its two monitors connected.
    void StartWithBeds(int windowMode)
    {
        monitors.clear();
        StopStation();
        StartStation({.windowMode = windowMode, .extraDefault = "Display Mode=2\n"});
        tarvic::SetStationClock(FixedNow);
        const XWindow before = std::exchange(xWindow, 0);
        PumpStationUntil([&] {
            const XWindow shown = testkit::WaitForWindowOf(getpid(), std::chrono::milliseconds(1));
            xWindow = shown != before ? shown : 0;
            return xWindow != 0;
        });
        ASSERT_NE(xWindow, 0u) << "the station's window did not show";
        const std::string station = "127.0.0.1:" + std::to_string(view->GetMonitorPort());
        for (const char* address : {"127.0.0.2", "127.0.0.3"}) {
            monitors.push_back(std::make_unique<MonitorSimProcess>());
            ASSERT_TRUE(monitors.back()->Start({"--tcp", station, "--local", address, "--monitor",
                                                std::to_string(monitors.size()), "--fhr", "140"}));
            ASSERT_TRUE(PumpStationUntil([&] { return BedFrom(address) != nullptr; })) << monitors.back()->Output();
        }
    }

    // The window manager's state of the station's window now.
    WindowState StateShown()
    {
        const std::vector<std::string> states = testkit::WindowStates(xWindow);
        if (Has(states, "_NET_WM_STATE_FULLSCREEN"))
            return WindowState::FullScreen;
        return Has(states, "_NET_WM_STATE_MAXIMIZED_HORZ") && Has(states, "_NET_WM_STATE_MAXIMIZED_VERT")
                   ? WindowState::Maximised
                   : WindowState::Normal;
    }

    // True once the screen shows the station in `state` (shown, not minimised), laid out for the
    // client window the X server has, with nothing left to paint and every bed's painters done
    // with what they were asked to draw.
    bool LaidOutIn(WindowState state)
    {
        testkit::PresentNow();
        if (Has(testkit::WindowStates(xWindow), "_NET_WM_STATE_HIDDEN") || StateShown() != state || frame->IsIconic() ||
            !testkit::IsOnDisplay(frame->m_hWnd))
            return false;
        const CRect onScreen = testkit::WindowOnScreen(xWindow);
        CRect client, viewRect;
        frame->GetClientRect(&client);
        frame->ClientToScreen(&client);
        view->GetWindowRect(&viewRect);
        if (onScreen.IsRectEmpty() || onScreen != client || viewRect.right != client.right ||
            viewRect.bottom != client.bottom || ::GetUpdateRect(frame->m_hWnd, nullptr, FALSE) ||
            ::GetUpdateRect(view->m_hWnd, nullptr, FALSE))
            return false;
        for (NyraControl* bed : ShownBedWindows(Manager()))
            if (::GetUpdateRect(bed->GetSafeHwnd(), nullptr, FALSE) || !bed->IsPainterRunning() ||
                bed->IsParameterDrawPending())
                return false;
        return true;
    }

    // Waits until the station is laid out in `state` at `place` (the client window on the screen,
    // when given), and checks it: a normal window has its whole frame on the screen, a maximised
    // one covers the work area with its frame, and the client window shows no more black than
    // `fresh` (when given), a fresh start's share at that size. The client window as the X server
    // has it, and its black share.
    std::pair<CRect, double> Expect(const std::string& step, WindowState state, const CRect& place = {},
                                     const std::map<std::pair<int, int>, double>* fresh = nullptr)
    {
        SCOPED_TRACE(step);
        const bool laidOut = PumpStationUntil([&] {
            return LaidOutIn(state) && (place.IsRectEmpty() || testkit::WindowOnScreen(xWindow) == place);
        });
        CRect client;
        frame->GetClientRect(&client);
        frame->ClientToScreen(&client);
        const CRect onScreen = testkit::WindowOnScreen(xWindow);
        std::string states;
        for (const std::string& shownState : testkit::WindowStates(xWindow))
            states += " " + shownState;
        EXPECT_TRUE(laidOut) << "waited for the station " << StateName(state)
                             << (place.IsRectEmpty() ? std::string() : ", its client window " + Text(place))
                             << ", laid out for it; the window manager's states:" << (states.empty() ? " none" : states)
                             << ", its client window " << Text(onScreen) << ", the station is laid out for "
                             << Text(client);
        const CRect outer = testkit::FrameOnScreen(xWindow);
        if (state == WindowState::Normal) {
            EXPECT_LT(outer.top, onScreen.top) << "no title bar";
            EXPECT_EQ(outer & CRect(CPoint(0, 0), screen), outer) << "the frame is " << Text(outer);
        }
        if (state == WindowState::Maximised) {
            EXPECT_EQ(outer, testkit::WorkArea()) << "the frame is " << Text(outer) << ", the work area "
                                                  << Text(testkit::WorkArea());
        }
        testkit::MoveMouseTo(POINT{screen.cx - 1, screen.cy - 1});
        // A window the window manager has just mapped again is drawn from its surface on the
        // toolkit's next frame, after the server's expose has reached the station: the screen is
        // read again until it shows no more black than a fresh start, or the wait runs out.
        const double* freshBlack = nullptr;
        if (fresh != nullptr) {
            if (const auto it = fresh->find({onScreen.Width(), onScreen.Height()}); it != fresh->end())
                freshBlack = &it->second;
        }
        platform::Image shown;
        double black = 0;
        PumpStationUntil([&] {
            testkit::PresentNow();
            shown = testkit::ScreenShot(onScreen, temp / "client.png");
            black = testkit::BlackShare(shown);
            return freshBlack == nullptr || black <= *freshBlack + 0.002;
        });
        testkit::SaveForReview(shown, "tarvic_changed_every_way_" + Name() + "_" + std::to_string(++m_step) + "_" + step);
        if (fresh != nullptr && freshBlack == nullptr)
            ADD_FAILURE() << "no fresh start of " << onScreen.Width() << "x" << onScreen.Height();
        if (freshBlack != nullptr) {
            EXPECT_LE(black, *freshBlack + 0.002) << "black covers " << black * 100 << " % of the client window, "
                                                  << *freshBlack * 100 << " % in a fresh start of that size";
        }
        return {onScreen, black};
    }

    void Key(const char* key)
    {
        ASSERT_TRUE(HasTheKeyboard()) << "the window manager did not give the station the keyboard";
        ASSERT_TRUE(testkit::PressKeys({key}));
    }
    // F11: the window manager shows the station minimised; then the desktop's request to
    // activate it (as its task list makes) brings it back.
    void MinimiseAndBringBack()
    {
        ASSERT_NO_FATAL_FAILURE(Key("F11"));
        ASSERT_TRUE(PumpStationUntil([&] { return Has(testkit::WindowStates(xWindow), "_NET_WM_STATE_HIDDEN"); }))
            << "F11 did not minimise the station";
        ASSERT_EQ(testkit::RunTool({"xdotool", "windowactivate", std::to_string(xWindow)}), 0);
    }
    // Maximise or its undoing the window manager's way, once it shows the state before: a double
    // click on the title bar, or the request a task list makes.
    void Maximise(bool on, bool titleBar)
    {
        ASSERT_TRUE(PumpStationUntil([&] { return LaidOutIn(on ? WindowState::Normal : Maximised()); }));
        if (titleBar)
            ASSERT_TRUE(testkit::DoubleClickTitleBar(xWindow)) << "no title bar to click";
        else
            ASSERT_TRUE(testkit::RequestWindowState(xWindow, on, "_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ"));
    }
    // The state a maximise leads to. Where the window at its smallest size already fills the
    // screen (1280 x 768 or less), the window manager keeps it at that size: a normal window.
    WindowState Maximised() const
    {
        return screen.cx > CMainFrame::kMinWidth || screen.cy > CMainFrame::kMinHeight ? WindowState::Maximised
                                                                                        : WindowState::Normal;
    }

    // The frames the window manager gives the station's window while a step runs: every value of
    // _NET_FRAME_EXTENTS (left, right, top, bottom) it publishes, as xprop reports them.
    class FramesSeen
    {
    public:
        FramesSeen(XWindow window, const std::filesystem::path& file) : m_file(file)
        {
            std::filesystem::remove(m_file);
            m_spy = testkit::Spawn({"sh", "-c",
                                    "exec xprop -spy -id " + std::to_string(window) + " _NET_FRAME_EXTENTS > '" +
                                        m_file.string() + "'"});
            // xprop names the value it starts from once it listens for changes.
            testkit::PollUntil([&] { return !Lines().empty(); }, testkit::kWindowDeadline);
        }
        ~FramesSeen()
        {
            if (m_spy > 0) {
                ::kill(m_spy, SIGTERM);
                testkit::WaitForExit(m_spy, std::chrono::seconds(15));
            }
        }
        // Each value published ("1, 1, 20, 1"), in order.
        std::vector<std::string> Lines() const
        {
            std::vector<std::string> values;
            std::ifstream in(m_file);
            for (std::string line; std::getline(in, line);)
                if (const size_t equals = line.find(" = "); equals != std::string::npos)
                    values.push_back(line.substr(equals + 3));
            return values;
        }

    private:
        std::filesystem::path m_file;
        pid_t m_spy{-1};
    };

    std::vector<std::unique_ptr<MonitorSimProcess>> monitors;
    int m_step{0};
};

TEST_P(StationWindowChangedEveryWay, EachStepGivesTheStateItLeadsToLaidOutAsAFreshStart)
{
    using S = WindowState;
    // A fresh start of each size the walk meets: full screen, the normal window, and the
    // maximised one (a fresh start maximised by the program).
    std::map<std::pair<int, int>, double> fresh;
    ASSERT_NO_FATAL_FAILURE(StartWithBeds(0));
    const auto [full, fullBlack] = Expect("fresh_full_screen", S::FullScreen, CRect(CPoint(0, 0), screen));
    fresh[{full.Width(), full.Height()}] = fullBlack;
    ASSERT_NO_FATAL_FAILURE(StartWithBeds(1));
    const auto [normal, normalBlack] = Expect("fresh_window", S::Normal);
    fresh[{normal.Width(), normal.Height()}] = normalBlack;
    ASSERT_NO_FATAL_FAILURE(Maximise(true, true));
    const CRect maximised = Expect("maximised", Maximised()).first;
    if (maximised != normal) {
        ASSERT_NO_FATAL_FAILURE(StartWithBeds(1));
        ASSERT_TRUE(PumpStationUntil([&] { return LaidOutIn(S::Normal); }));
        frame->ShowWindow(SW_MAXIMIZE);
        fresh[{maximised.Width(), maximised.Height()}] =
            Expect("fresh_maximised", S::Maximised, maximised, nullptr).second;
    }

    // The walk, from a fresh normal window.
    ASSERT_NO_FATAL_FAILURE(StartWithBeds(1));
    Expect("window", S::Normal, normal, &fresh);
    struct Step
    {
        const char* name;
        std::function<void()> act;
        S state;
    };
    const auto key = [this](const char* name) { return [this, name] { Key(name); }; };
    const auto maximise = [this](bool on, bool titleBar) { return [this, on, titleBar] { Maximise(on, titleBar); }; };
    const auto minimise = [this] { return [this] { MinimiseAndBringBack(); }; };
    const auto restart = [this](int windowMode) { return [this, windowMode] { StartWithBeds(windowMode); }; };
    const auto fullAndBack = [this] {
        return [this] {
            Key("F12");
            ASSERT_TRUE(PumpStationUntil([&] { return LaidOutIn(S::FullScreen); })) << "F12 did not give full screen";
            Key("F12");
        };
    };
    const S maximisedState = Maximised();
    const std::vector<Step> walk = {
        {"maximised", maximise(true, true), maximisedState},
        {"maximised_f12", key("F12"), S::FullScreen},
        {"maximised_f12_twice", key("F12"), maximisedState},
        {"restored", maximise(false, true), S::Normal},
        {"window_f12", key("F12"), S::FullScreen},
        {"window_f12_twice", key("F12"), S::Normal},
        {"window_f11_back", minimise(), S::Normal},
        {"maximised_by_request", maximise(true, false), maximisedState},
        {"maximised_f11_back", minimise(), maximisedState},
        {"maximised_f12_again", key("F12"), S::FullScreen},
        {"full_screen_f11_back", minimise(), S::FullScreen},
        {"full_screen_f12", key("F12"), maximisedState},
        {"restored_by_request", maximise(false, false), S::Normal},
        {"restarted_full_screen", restart(0), S::FullScreen},
        {"restarted_f12", key("F12"), S::Normal},
        {"restarted_maximised", maximise(true, true), maximisedState},
        {"restarted_maximised_f12_twice", fullAndBack(), maximisedState},
        {"restarted_restored", maximise(false, true), S::Normal},
        {"restarted_window_f12_twice", fullAndBack(), S::Normal},
        {"restarted_window", restart(1), S::Normal},
    };
    // Where the window's least size fills the screen, the manager frames it as the fixed size it is
    // all along: never with the sizing handle that would reach past the screen's bottom.
    const bool fixedSize = maximisedState == S::Normal;
    const std::string normalFrame = FramesSeen(xWindow, temp / "frames.txt").Lines().at(0);
    for (const Step& step : walk) {
        std::optional<FramesSeen> frames;
        if (fixedSize)
            frames.emplace(xWindow, temp / "frames.txt");
        ASSERT_NO_FATAL_FAILURE(step.act()) << step.name;
        const CRect place = step.state == S::Normal ? normal : step.state == S::Maximised ? maximised : full;
        Expect(step.name, step.state, place, &fresh);
        if (frames) {
            for (const std::string& frame : frames->Lines()) {
                EXPECT_TRUE(frame == normalFrame || frame == "0, 0, 0, 0")
                    << step.name << ": the manager framed the window " << frame << " (left, right, top, bottom), "
                    << normalFrame << " when it started as a window";
            }
        }
        ASSERT_FALSE(HasFailure()) << "the walk stops after " << step.name;
    }
}

INSTANTIATE_TEST_SUITE_P(WardScreens, StationWindowChangedEveryWay,
                         testing::Values(CSize(1920, 1080), CSize(1280, 768), CSize(1024, 768)),
                         ScreenName);

} // namespace
