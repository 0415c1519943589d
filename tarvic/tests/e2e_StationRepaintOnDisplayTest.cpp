// The central station's beds on a real display (the test program's own 1920x1080 Xvfb with
// openbox), with two live monitors (the monitor simulator program on loopback: one with a
// steady heart rate, one whose heart rate goes above its limit, so that its bed alarms), in
// the one-bed, four-bed and sixteen-bed layouts. The window is changed the user's way (F12
// twice, F11 and a second start of the program, the Exit box answered No, another layout's
// button and back; windowed: maximise and restore, a smaller and again a larger size from the
// window manager, F12 twice) and the screen is then compared pixel by pixel with what the same
// station showed, freshly started, at that size: every caption, button, label, grid, scale and
// tile background must be back, and the value cells must show the monitors' values as they
// did. What changes with the data is left out of the comparison: the uterine activity cells
// (the trace's), the alarming bed's caption text (it blinks), and in the wave strips and the
// trend paper the pixels that show a trace or curve in one of the pictures. Afterwards the
// waves must still be moving. Pictures of every state go to build/pictures/.
#include "support/MonitorSimProcess.h"
#include "support/ScreenPlaces.h"
#include "support/StationFixture.h"
#include "support/StationOnDisplay.h"
#include "support/StationProcess.h"

#include "nrdata/trend/TrendCurves.h"
#include "tarvic/res/TarvicResourceIds.h"

#include "platform/gdi/Image.h"
#include "platform/ui/framework/FrameworkIds.h"
#include "testkit/Golden.h"
#include "testkit/TempFolder.h"
#include "testkit/Xvfb.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <set>
#include <thread>

using namespace stationtest;
using testkit::XWindow;

namespace {

const CSize kScreen(1920, 1080);
// Where the pointer rests while the screen is taken: off every button.
const CPoint kPointerAside(kScreen.cx - 5, kScreen.cy - 5);
// From the Yes button of a Yes/No box to its No button: 75 pixels wide, 6 apart.
constexpr int kYesToNo = 81;

COleDateTime FixedNow()
{
    return COleDateTime(2026, 12, 11, 8, 30, 15);
}

bool Has(const std::vector<std::string>& states, const char* state)
{
    return std::find(states.begin(), states.end(), state) != states.end();
}

// 0x00BBGGRR as a pixel of a screen shot (0xFFRRGGBB, alpha left out).
std::uint32_t ScreenPixel(COLORREF colour)
{
    return (GetRValue(colour) << 16) | (GetGValue(colour) << 8) | GetBValue(colour);
}

// What of the screen shows the monitors' data rather than the station's own picture.
struct DataMask
{
    std::vector<CRect> skipped; // cells whose numbers change, the blinking caption text, time labels
    std::vector<CRect> traced;  // wave strips and trend paper
    std::set<std::uint32_t> traceColours;

    bool Skips(CPoint at, std::uint32_t a, std::uint32_t b) const
    {
        const auto inside = [&](const CRect& r) { return r.PtInRect(at); };
        if (std::any_of(skipped.begin(), skipped.end(), inside))
            return true;
        return std::any_of(traced.begin(), traced.end(), inside) &&
               (traceColours.count(a & 0xFFFFFF) != 0 || traceColours.count(b & 0xFFFFFF) != 0);
    }
};

// A layout, and whether the station is full screen or a window.
struct RepaintCase
{
    const char* name;
    int displayMode;
    bool fullScreen;
};

class StationRepaintOnDisplay : public StationTest, public ::testing::WithParamInterface<RepaintCase>
{
protected:
    static void SetUpTestSuite() { s_display.Start(SIZE{kScreen.cx, kScreen.cy}); }
    void SetUp() override
    {
        s_display.Require();
        if (IsSkipped() || HasFatalFailure())
            return;
        // A second start of the program finds this station where it looks: the program's own
        // instance name, in the runtime folder it is started with.
        setenv("XDG_RUNTIME_DIR", (second.home / "runtime").c_str(), 1);
        tarvic::SetStationClock(FixedNow);
    }
    void TearDown() override
    {
        if (HasFailure())
            Picture("failed");
        StationTest::TearDown();
    }

    bool Pump(const std::function<bool()>& done) { return PumpStationUntil(*app, done); }

    bool FullScreenShown() { return Has(testkit::WindowStates(xWindow), "_NET_WM_STATE_FULLSCREEN"); }

    // True once the station is settled at a size other than `other`: the window manager has
    // carried out a change of size that the station asked for, not only marked it.
    bool SettledAwayFrom(CSize other) { return Settled() && testkit::WindowOnScreen(xWindow).Size() != other; }

    // The station started in the case's layout, its two beds connected and the second one
    // alarming; the picture it shows then, at the size it started at.
    void StartWithBeds()
    {
        StartStation({.windowMode = GetParam().fullScreen ? 0 : 1,
                      .extraDefault = "Display Mode=" + std::to_string(GetParam().displayMode) + "\n",
                      .instanceName = tarvic::kInstanceName});
        tarvic::SetStationClock(FixedNow);
        xWindow = testkit::WaitForWindowOf(getpid());
        ASSERT_NE(xWindow, 0u) << "the station's window did not show";
        ASSERT_TRUE(Pump([&] { return FullScreenShown() == GetParam().fullScreen && Settled(); }));
        size = testkit::WindowOnScreen(xWindow).Size();

        // The steady bed first, so that it is the one shown enlarged in the one-bed layout.
        const std::string station = "127.0.0.1:" + std::to_string(view->GetMonitorPort());
        ASSERT_TRUE(steady.Start({"--tcp", station, "--local", "127.0.0.2", "--monitor", "1", "--fhr", "140"}));
        ASSERT_TRUE(Pump([&] { return (steadyBed = BedFrom("127.0.0.2")) != nullptr; })) << steady.Output();
        ASSERT_TRUE(alarming.Start({"--tcp", station, "--local", "127.0.0.3", "--monitor", "2", "--fault", "fhr-high@1"}));
        ASSERT_TRUE(Pump([&] {
            alarmingBed = BedFrom("127.0.0.3");
            return alarmingBed != nullptr && alarmingBed->GetAlarmManager().GetAlarmCount() > 0 &&
                   FHR1Reads(alarmingBed, "175");
        })) << alarming.Output();
        ASSERT_TRUE(Pump([&] { return Settled(size); }));
        mask = DataMaskNow();
        fresh = SteadyShot();
        Save(fresh, "fresh");
    }

    // True once the screen shows the station at `expected` (any size when empty), laid out
    // for that size, with nothing left to paint and every bed's painters done with what they
    // were asked to draw.
    bool Settled(CSize expected = {})
    {
        testkit::PresentNow();
        const CRect onScreen = testkit::WindowOnScreen(xWindow);
        CRect client, viewRect;
        frame->GetClientRect(&client);
        view->GetWindowRect(&viewRect);
        frame->ScreenToClient(&viewRect);
        CPoint corner(0, 0);
        frame->ClientToScreen(&corner);
        if (onScreen.IsRectEmpty() || onScreen.Size() != client.Size() || corner != onScreen.TopLeft() ||
            (expected.cx != 0 && onScreen.Size() != expected) || viewRect.right != client.right ||
            viewRect.bottom != client.bottom || frame->IsIconic())
            return false;
        if (::GetUpdateRect(frame->m_hWnd, nullptr, FALSE) || ::GetUpdateRect(view->m_hWnd, nullptr, FALSE))
            return false;
        for (NyraControl* bed : ShownBedWindows(Manager())) {
            if (::GetUpdateRect(bed->GetSafeHwnd(), nullptr, FALSE) || !bed->IsPainterRunning() ||
                bed->IsParameterDrawPending())
                return false;
            // The wave painter has drawn since it (re)started: its strip is its own again.
            if (bed->GetDisplayMode() == DISPMODE_ENLARGE && bed->GetDrawnWavePackets() == 0)
                return false;
        }
        return true;
    }

    // Where the screen shows the station and where it thinks it is, for a failure's message.
    std::string Where()
    {
        const CRect onScreen = testkit::WindowOnScreen(xWindow);
        CRect client;
        frame->GetClientRect(&client);
        frame->ClientToScreen(&client);
        const auto text = [](const CRect& r) {
            return std::to_string(r.left) + "," + std::to_string(r.top) + " " + std::to_string(r.Width()) + "x" +
                   std::to_string(r.Height());
        };
        return "shown at " + text(onScreen) + ", laid out at " + text(client) + ", started at " +
               std::to_string(size.cx) + "x" + std::to_string(size.cy);
    }

    // In the coordinates of the station's client area.
    DataMask DataMaskNow()
    {
        CPoint origin(0, 0);
        frame->ClientToScreen(&origin);
        DataMask data;
        for (int p = 0; p < nrdata::trend::TREND_PEN_COUNT; ++p)
            data.traceColours.insert(
                ScreenPixel(COLORREF(steadyBed->GetConfig().*nrdata::trend::TrendPenOf(nrdata::trend::TrendPen(p)).colour)));
        for (NyraControl* bed : ShownBedWindows(Manager())) {
            CPoint corner(0, 0);
            bed->ClientToScreen(&corner);
            const auto inClient = [&](CRect r) { return r + (corner - origin); };
            const BYTE monitorLayout = BYTE(bed->GetClient()->GetDisplayMode());
            data.skipped.push_back(inClient(bed->GetLayout().GetTextRect(PARAM_UC_VALUE, monitorLayout)));
            if (bed->GetClient() == alarmingBed)
                data.skipped.push_back(inClient(bed->GetCaptionRect()));
            data.traced.push_back(inClient(bed->GetGraphRectAll()));
            data.traced.push_back(inClient(bed->GetTrendRectAll()));
            // The time labels and marks under the UC grid come with the data: a label shows once
            // the trend reaches its whole minute.
            const CRect trend = bed->GetTrendRectAll();
            const CRect uc = bed->GetUCTrendRect();
            if (!uc.IsRectEmpty())
                data.skipped.push_back(inClient(CRect(trend.left, uc.bottom + 1, trend.right, trend.bottom)));
        }
        return data;
    }

    // The station's client area as the screen shows it, the pointer aside.
    platform::Image Shot()
    {
        testkit::MoveMouseTo(kPointerAside);
        testkit::PresentNow();
        return testkit::ScreenShot(testkit::WindowOnScreen(xWindow), temp / "screen.png");
    }

    void Save(const platform::Image& picture, const std::string& state)
    {
        testkit::SaveForReview(picture, std::string("tarvic_repaint_") + GetParam().name + "_" + state);
    }
    void Picture(const std::string& state)
    {
        testkit::PresentNow();
        Save(testkit::ScreenShot(CRect(CPoint(0, 0), kScreen), temp / "screen.png"), state);
    }

    // The pixels of the station's own picture that differ between `a` and `b`, marked magenta on
    // a copy of `b` (no colour of the station's).
    int Differences(const platform::Image& a, const platform::Image& b, platform::Image* marked = nullptr) const
    {
        if (a.Width() != b.Width() || a.Height() != b.Height())
            return -1;
        if (marked != nullptr)
            *marked = b;
        int differing = 0;
        for (int y = 0; y < b.Height(); ++y)
            for (int x = 0; x < b.Width(); ++x) {
                const std::uint32_t pa = a.Pixel(x, y), pb = b.Pixel(x, y);
                if (((pa ^ pb) & 0xFFFFFF) == 0 || mask.Skips(CPoint(x, y), pa, pb))
                    continue;
                ++differing;
                if (marked != nullptr)
                    marked->Row(y)[x] = 0xFFFF00FF;
            }
        return differing;
    }

    // Waits for the alarming bed's next caption step (about half a second).
    void NextAlarmStep()
    {
        const unsigned before = AlarmSteps();
        Pump([&] { return AlarmSteps() != before; });
    }

    // The screen once it holds still but for the data: the same at two caption steps in a row,
    // so that a picture the host has not yet shown is never taken for the station's.
    platform::Image SteadyShot()
    {
        platform::Image last = Shot();
        const auto deadline = std::chrono::steady_clock::now() + testkit::kWindowDeadline;
        while (std::chrono::steady_clock::now() < deadline) {
            NextAlarmStep();
            platform::Image next = Shot();
            if (Differences(last, next) == 0)
                return next;
            last = std::move(next);
        }
        ADD_FAILURE() << "the screen did not hold still";
        return last;
    }

    unsigned AlarmSteps() { return NyraControl::TileOf(alarmingBed)->GetAlarmTextSteps(); }

    // After a change that ends at the size the station started at: once the station has
    // settled, the screen shows the fresh start's picture at one of the alarming bed's caption
    // steps and still at the next, and the waves go on. A picture that never becomes whole
    // fails at the deadline, however long the painters take on a busy machine.
    void ExpectFreshPicture(const std::string& change)
    {
        SCOPED_TRACE(change);
        ASSERT_TRUE(Pump([&] { return Settled(size); })) << "the station did not settle at its size: " << Where();
        platform::Image shown, marked;
        int differing = 0;
        const auto deadline = std::chrono::steady_clock::now() + testkit::kWindowDeadline;
        for (int step = 0, matched = 0; matched < 2 && std::chrono::steady_clock::now() < deadline; ++step) {
            if (step > 0)
                NextAlarmStep();
            shown = Shot();
            differing = Differences(fresh, shown, &marked);
            matched = differing == 0 ? matched + 1 : 0;
        }
        Save(shown, change);
        EXPECT_EQ(differing, 0) << "pixels differ from the fresh start's (marked magenta in build/pictures/)";
        if (differing != 0) {
            Save(marked, change + "_differences");
            Differences(shown, fresh, &marked);
            Save(marked, change + "_differences_in_the_fresh_start");
        }

        NyraControl* enlarged = NyraControl::EnlargedOf(steadyBed);
        if (enlarged == nullptr)
            return;
        CRect strip = enlarged->GetGraphRectAll();
        enlarged->ClientToScreen(&strip);
        const platform::Image before = testkit::ScreenShot(strip, temp / "strip.png");
        EXPECT_TRUE(Pump([&] {
            testkit::PresentNow();
            return testkit::DifferingPixels(before, testkit::ScreenShot(strip, temp / "strip.png")) > 0;
        })) << "the waves stand still";
    }

    // ---- the changes ----

    // F12, and the station settled in the other state: full screen over the whole screen, or a
    // window of another size (the next F12 comes only once the last one's layout is shown).
    void PressF12AndWait(bool fullScreenAfter)
    {
        ASSERT_TRUE(testkit::PressKeys({"F12"}));
        ASSERT_TRUE(Pump([&] { return (frame->IsFullScreen() != 0) == fullScreenAfter && FullScreenShown() == fullScreenAfter; }));
        ASSERT_TRUE(Pump([&] { return fullScreenAfter ? Settled(kScreen) : SettledAwayFrom(kScreen); })) << Where();
    }

    void F12Twice()
    {
        const bool full = GetParam().fullScreen;
        ASSERT_NO_FATAL_FAILURE(PressF12AndWait(!full));
        Picture("after_one_f12");
        ASSERT_NO_FATAL_FAILURE(PressF12AndWait(full));
    }

    // Minimised by F11, then brought back by a second start of the program.
    void SecondStartRaises()
    {
        ASSERT_TRUE(testkit::PressKeys({"F11"}));
        ASSERT_TRUE(Pump([&] { return Has(testkit::WindowStates(xWindow), "_NET_WM_STATE_HIDDEN"); }));
        const pid_t pid = second.Start(FreePortsArguments(), {std::string("DISPLAY=") + std::getenv("DISPLAY"),
                                                              "PLATFORM_HOST=gtk", "GSETTINGS_BACKEND=memory",
                                                              "NO_AT_BRIDGE=1"});
        ASSERT_GT(pid, 0);
        int status = 0;
        ASSERT_TRUE(Pump([&] { return waitpid(pid, &status, WNOHANG) == pid; })) << "the second start did not end";
        ASSERT_TRUE(Pump([&] { return !Has(testkit::WindowStates(xWindow), "_NET_WM_STATE_HIDDEN") && !frame->IsIconic(); }))
            << "the second start did not bring the station back";
    }

    // The toolbar's Exit, and No in the box it opens over the beds. The box runs its own loop
    // on this thread, so the hand that answers it is a thread of its own that looks at the screen.
    void ExitAnsweredNo()
    {
        CRect button;
        CMainToolBar& toolbar = frame->GetToolBar();
        toolbar.GetItemRect(toolbar.CommandToIndex(ID_APP_EXIT), &button);
        toolbar.ClientToScreen(&button);
        std::atomic<bool> answered{false};
        std::thread hand([&] {
            const CRect place = Dialog("Tarvic II");
            Picture("exit_box");
            answered = !place.IsRectEmpty() && testkit::ClickAt(YesOfQuestion(place) + CPoint(kYesToNo, 0));
        });
        const bool clicked = testkit::ClickAt(button.CenterPoint());
        const bool closed = Pump([&] { return answered && testkit::WaitForNoBox("^Tarvic II$", std::chrono::seconds(0)); });
        hand.join();
        ASSERT_TRUE(clicked);
        ASSERT_TRUE(closed) << "the Exit box was not answered";
        ASSERT_TRUE(MainWindowAlive());
    }

    // The toolbar's button of another layout, then the button of the station's own.
    void OtherLayoutAndBack()
    {
        const auto button = [&](int mode) {
            const UINT id = mode == DISPMODE_1CH ? tarvic::ID_DISPLAY_1CH
                            : mode == DISPMODE_4CH ? tarvic::ID_DISPLAY_4CH
                                                   : tarvic::ID_DISPLAY_16CH;
            CRect rect;
            CMainToolBar& toolbar = frame->GetToolBar();
            toolbar.GetItemRect(toolbar.CommandToIndex(id), &rect);
            toolbar.ClientToScreen(&rect);
            return rect.CenterPoint();
        };
        const int own = GetParam().displayMode;
        for (const int mode : {own == DISPMODE_1CH ? int(DISPMODE_4CH) : int(DISPMODE_1CH), own}) {
            ASSERT_TRUE(testkit::ClickAt(button(mode)));
            ASSERT_TRUE(Pump([&] { return Manager().GetDisplayMode() == mode && Settled(); })) << "layout " << mode;
        }
    }

    void MaximiseAndRestore()
    {
        for (const bool maximised : {true, false}) {
            ASSERT_TRUE(testkit::DoubleClickTitleBar(xWindow));
            ASSERT_TRUE(Pump([&] { return Has(testkit::WindowStates(xWindow), "_NET_WM_STATE_MAXIMIZED_HORZ") == maximised; }));
            // Maximised: larger than it started, and laid out so, before it is restored.
            ASSERT_TRUE(Pump([&] { return maximised ? SettledAwayFrom(size) : Settled(); })) << Where();
            if (maximised)
                Picture("maximised");
        }
    }

    // The window manager makes the window smaller, then as large as it started.
    void LargerByTheWindowManager()
    {
        // Its content no smaller than the smallest frame: the frame around it keeps it above.
        const CSize smaller(std::max<LONG>(size.cx - 200, CMainFrame::kMinWidth),
                            std::max<LONG>(size.cy - 150, CMainFrame::kMinHeight));
        for (const CSize to : {smaller, size}) {
            ASSERT_EQ(testkit::RunTool({"xdotool", "windowsize", std::to_string(xWindow), std::to_string(to.cx),
                                        std::to_string(to.cy)}),
                      0);
            ASSERT_TRUE(Pump([&] { return Settled(to); }));
        }
    }

    struct Change
    {
        const char* name;
        void (StationRepaintOnDisplay::*make)();
    };
    // What is done to the station, each ending at the size it started at.
    static std::vector<Change> Changes()
    {
        if (GetParam().fullScreen)
            return {{"f12_twice", &StationRepaintOnDisplay::F12Twice},
                    {"f11_and_second_start", &StationRepaintOnDisplay::SecondStartRaises},
                    {"exit_box_no", &StationRepaintOnDisplay::ExitAnsweredNo},
                    {"other_layout_and_back", &StationRepaintOnDisplay::OtherLayoutAndBack}};
        return {{"maximised_and_restored", &StationRepaintOnDisplay::MaximiseAndRestore},
                {"larger_by_the_window_manager", &StationRepaintOnDisplay::LargerByTheWindowManager},
                {"f12_twice", &StationRepaintOnDisplay::F12Twice}};
    }

    XWindow xWindow{0};
    CSize size;
    NyraClientInfo* steadyBed{nullptr};
    NyraClientInfo* alarmingBed{nullptr};
    platform::Image fresh;
    DataMask mask;
    StationProcess second;
    MonitorSimProcess steady;
    MonitorSimProcess alarming;
    testkit::TempFolder temp;
    static inline testkit::ManagedDisplay s_display;
};

TEST_P(StationRepaintOnDisplay, EveryBedPaintsAsAFreshStartAfterEachChangeOfTheWindow)
{
    ASSERT_NO_FATAL_FAILURE(StartWithBeds());
    for (const Change& change : Changes()) {
        ASSERT_NO_FATAL_FAILURE((this->*change.make)()) << change.name;
        ExpectFreshPicture(change.name);
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, StationRepaintOnDisplay,
                         ::testing::Values(RepaintCase{"1ch_full_screen", 0, true}, RepaintCase{"1ch_window", 0, false},
                                           RepaintCase{"4ch_full_screen", 2, true}, RepaintCase{"4ch_window", 2, false},
                                           RepaintCase{"16ch_full_screen", 4, true},
                                           RepaintCase{"16ch_window", 4, false}),
                         [](const ::testing::TestParamInfo<RepaintCase>& info) { return std::string(info.param.name); });

} // namespace
