// The station's boxes over its beds on a real display: the test program's own Xvfb with openbox,
// at each of the ward's screen sizes (ctest runs each size in a program of its own), the station
// full screen with two live beds (the monitor simulator program on loopback: one steady, one
// whose heart rate goes above its limit, so that its caption blinks).
//
// A box the station shows while nurses watch the beds, "Can't play alarm sound", a monitor that
// announces another patient, a word about the database, must hide no bed's caption bar and no
// cell of its panel (the labels, values and units a nurse reads), in any layout of the grid and
// after the layout changes while the box is open (the user's clicks on the toolbar's layout
// buttons, a bed that comes). Checked the way the screen shows it: the box's frame, title bar
// included, as the X server and the window manager have it, against every bed's caption bar and
// cells; and the screen's pixels of every caption bar and cell against the station's own picture
// of them. The word about the database has the keyboard (the window manager's active window;
// Return typed through the X server answers it). Pictures of every state go to build/pictures/
// for a person to look at.
//
// After an end by SIGTERM with both beds admitted, the next start's boxes come one after another,
// each clear of the beds and of the other, each with the keyboard as it opens: the box that
// offers the admissions back while the beds come (the sound word waits meanwhile), then, once it
// is answered by the keyboard and the beds are admitted again, the word that the station cannot
// sound.
#include "support/MonitorSimProcess.h"
#include "support/ScreenPlaces.h"
#include "support/StationFixture.h"
#include "support/StationOnDisplay.h"

#include "tarvic/res/TarvicResourceIds.h"

#include "nyraclient/alarm/NyraAlarmManager.h"

#include "platform/gdi/Image.h"
#include "platform/msg/MessageQueue.h"
#include "platform/ui/dialogs/MessageBoxDialog.h"
#include "testkit/Golden.h"
#include "testkit/TestWindow.h"
#include "testkit/TempFolder.h"
#include "testkit/Xvfb.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <sstream>
#include <tuple>

using namespace stationtest;
using testkit::XWindow;

namespace {

namespace fs = std::filesystem;

bool Has(const std::vector<std::string>& states, const char* state)
{
    return std::find(states.begin(), states.end(), state) != states.end();
}

bool Overlap(const CRect& a, const CRect& b)
{
    CRect both;
    return both.IntersectRect(&a, &b) != FALSE;
}

std::string Text(const CRect& r)
{
    std::ostringstream text;
    text << r.Width() << "x" << r.Height() << " at " << r.left << "," << r.top;
    return text.str();
}

// The grid's layouts, by their toolbar buttons.
struct GridLayout
{
    UINT command;
    int mode;
    const char* name;
};
const GridLayout kLayouts[] = {
    {tarvic::ID_DISPLAY_2CH, 1, "2ch"},   {tarvic::ID_DISPLAY_4CH, 2, "4ch"}, {tarvic::ID_DISPLAY_8CH, 3, "8ch"},
    {tarvic::ID_DISPLAY_16CH, 4, "16ch"}, {tarvic::ID_DISPLAY_1CH, 0, "1ch"},
};

// A place on the screen that a nurse reads: a bed's caption bar, or a cell of its panel.
struct Reading
{
    std::string name;
    CRect rect;
};

class NoticesOnDisplay : public StationTest
{
protected:
    // Starts the program's display at `size`; the test skips when the program's display has
    // another size.
    void StartDisplay(CSize size)
    {
        screen = size;
        s_display.Start(SIZE{screen.cx, screen.cy});
        s_display.Require(SIZE{screen.cx, screen.cy});
    }

    void TearDown() override
    {
        if (HasFailure() && app != nullptr)
            Picture("failed");
        steady.reset();
        alarming.reset();
        other.reset();
        StationTest::TearDown();
    }

    bool Pump(const std::function<bool()>& done) { return PumpStationUntil(*app, done); }

    // The station full screen in the grid of two, its window shown.
    void StartFullScreen(bool withSound)
    {
        sound->SetFailing(!withSound);
        StartStation({.windowMode = 0, .extraDefault = "Display Mode=1\n"});
        ASSERT_TRUE(Pump([&] {
            mainWindow = testkit::WaitForMainWindowOf(getpid(), std::chrono::milliseconds(1));
            return mainWindow != 0 && Has(testkit::WindowStates(mainWindow), "_NET_WM_STATE_FULLSCREEN");
        })) << "the station did not show full screen";
    }

    // The window the X server shows for `box` (a window of the station): the one whose content
    // stands where the station has the box's client area. 0 while it is not shown there.
    XWindow ShownAs(HWND box)
    {
        const XWindow shown = testkit::ShownOnDisplay(box);
        return shown != mainWindow ? shown : 0;
    }

    // Waits until `box` shows where the station put it; its window on the X server.
    XWindow WaitShown(const std::function<HWND()>& box)
    {
        XWindow shown = 0;
        Pump([&] {
            testkit::PresentNow();
            shown = ShownAs(box());
            return shown != 0;
        });
        return shown;
    }

    // The two monitors: bed 1 steady, bed 2 above its FHR1 limit.
    void ConnectBeds()
    {
        ASSERT_NO_FATAL_FAILURE(ConnectSteady());
        ASSERT_NO_FATAL_FAILURE(ConnectAlarming());
    }
    void ConnectSteady()
    {
        steady = std::make_unique<MonitorSimProcess>();
        ASSERT_TRUE(steady->Start({"--tcp", Station(), "--local", "127.0.0.2", "--monitor", "1", "--fhr", "140"}));
        ASSERT_TRUE(Pump([&] { return BedFrom("127.0.0.2") != nullptr && FHR1Reads(BedFrom("127.0.0.2"), "140"); }))
            << steady->Output();
    }
    void ConnectAlarming()
    {
        alarming = std::make_unique<MonitorSimProcess>();
        ASSERT_TRUE(alarming->Start({"--tcp", Station(), "--local", "127.0.0.3", "--monitor", "2", "--fault", "fhr-high@1"}));
        ASSERT_TRUE(Pump([&] {
            NyraClientInfo* bed = BedFrom("127.0.0.3");
            return bed != nullptr && bed->GetAlarmManager().GetAlarmCount() > 0 && FHR1Reads(bed, "175");
        })) << alarming->Output();
    }
    std::string Station() { return "127.0.0.1:" + std::to_string(view->GetMonitorPort()); }

    // The grid by its toolbar button; waits until the beds are laid out and drawn for it and the
    // box (when one is open) shows where the station put it.
    void ChooseLayout(const GridLayout& layout, const std::function<HWND()>& box)
    {
        ASSERT_TRUE(testkit::ClickAt(ToolbarButton(layout.command)));
        ASSERT_TRUE(Pump([&] { return Manager().GetDisplayMode() == layout.mode && BedsDrawn(); }))
            << "the click on the " << layout.name << " button did not lay the grid out";
        if (box) {
            ASSERT_NE(WaitShown(box), 0u) << "the box is not where the station put it";
        }
    }

    CPoint ToolbarButton(UINT id) { return ToolbarButtonOnScreen(*frame, id); }

    // Every bed shown is laid out and its painters have drawn what they were asked to.
    bool BedsDrawn()
    {
        testkit::PresentNow();
        if (::GetUpdateRect(frame->m_hWnd, nullptr, FALSE) || ::GetUpdateRect(view->m_hWnd, nullptr, FALSE))
            return false;
        const std::vector<NyraControl*> beds = ShownBedWindows(Manager());
        return !beds.empty() && std::all_of(beds.begin(), beds.end(), [](NyraControl* bed) {
            return !::GetUpdateRect(bed->GetSafeHwnd(), nullptr, FALSE) && bed->IsPainterRunning() &&
                   !bed->IsParameterDrawPending();
        });
    }

    // Every caption bar and panel cell of the beds shown, on the screen.
    std::vector<Reading> Readings()
    {
        std::vector<Reading> readings;
        for (NyraControl* bed : ShownBedWindows(Manager())) {
            CRect window;
            bed->GetWindowRect(&window);
            const std::string name = "bed " + std::to_string(bed->GetClient()->GetMonitorPacket().GetMonitorNumber()) +
                                     (bed->GetEnlargeMode() ? " (enlarged)" : "");
            CRect bar = window;
            bar.bottom = bar.top + bed->GetCaptionRect().bottom;
            readings.push_back({name + "'s caption bar", bar});
            const BYTE layout = BYTE(bed->GetClient()->GetDisplayMode());
            for (int i = 0; i < kParamItems; ++i) {
                const auto item = static_cast<PARAMITEM>(i);
                CRect cell = bed->GetLayout().GetTextRect(item, layout);
                if (!bed->GetLayout().IsVisible(item, layout) || cell.IsRectEmpty())
                    continue;
                int alarm = 0;
                const CString label = bed->GetPanelText(static_cast<PARAMITEM>(i / 3 * 3), alarm);
                static const char* const kParts[] = {" label", " value", " third cell"};
                cell.OffsetRect(window.TopLeft());
                readings.push_back({name + "'s " + label.GetString() + kParts[i % 3], cell});
            }
        }
        return readings;
    }

    // The box, as the X server shows it with the window manager's frame, covers no caption bar
    // and no cell, and the screen shows every caption bar and cell as the station drew it.
    void ExpectReadingsInSight(XWindow box, const std::string& when)
    {
        SCOPED_TRACE(when);
        const std::vector<Reading> readings = Readings();
        ASSERT_FALSE(readings.empty());
        const CRect boxFrame = testkit::FrameOnScreen(box);
        ASSERT_FALSE(boxFrame.IsRectEmpty()) << "the box is not on the screen";
        EXPECT_TRUE((boxFrame & CRect(CPoint(0, 0), screen)) == boxFrame) << "the box is off the screen: " << Text(boxFrame);
        for (const Reading& reading : readings)
            EXPECT_FALSE(Overlap(boxFrame, reading.rect))
                << "the box (" << Text(boxFrame) << ") covers " << reading.name << " (" << Text(reading.rect) << ")";
        // The painters change a number or the blinking caption now and then, so a picture of the
        // screen may show a place as the station drew it a moment before or after: each place
        // must once show as the station's picture just before or just after the screen's has it,
        // as it always does where nothing covers the station.
        std::vector<const Reading*> hidden;
        for (const Reading& reading : readings)
            hidden.push_back(&reading);
        CRect mainRect;
        frame->GetWindowRect(&mainRect);
        Pump([&] {
            testkit::PresentNow();
            const platform::Image before = testkit::Capture(frame->GetSafeHwnd());
            const platform::Image shown = testkit::ScreenShot(CRect(CPoint(0, 0), screen), temp / "screen.png");
            const platform::Image after = testkit::Capture(frame->GetSafeHwnd());
            if (before.IsNull() || shown.IsNull() || after.IsNull())
                return false;
            const auto showsAsDrawn = [&](const CRect& rect, const platform::Image& drawn) {
                for (int y = rect.top; y < rect.bottom; ++y)
                    for (int x = rect.left; x < rect.right; ++x)
                        if (((drawn.Pixel(x - mainRect.left, y - mainRect.top) ^ shown.Pixel(x, y)) & 0xFFFFFF) != 0)
                            return false;
                return true;
            };
            std::erase_if(hidden, [&](const Reading* reading) {
                return showsAsDrawn(reading->rect, before) || showsAsDrawn(reading->rect, after);
            });
            return hidden.empty();
        });
        for (const Reading* reading : hidden)
            ADD_FAILURE() << "the screen does not show " << reading->name << " as the station drew it";
    }

    // Inside the database word's own loop: it hides nothing over one bed, the second bed comes
    // and it hides nothing over two either; it has the keyboard, and Return typed answers it.
    void CheckTheDatabaseWord(HWND box)
    {
        const XWindow shown = WaitShown([&] { return box; });
        ASSERT_NE(shown, 0u) << "the database word is not where the station put it";
        ExpectReadingsInSight(shown, "the database word over one bed");
        Picture("database_word_one_bed");
        ASSERT_NO_FATAL_FAILURE(ConnectAlarming());
        ASSERT_TRUE(Pump([&] { return ShownBedWindows(Manager()).size() == 2 && BedsDrawn(); }));
        const XWindow moved = WaitShown([&] { return box; });
        ASSERT_NE(moved, 0u) << "the database word is not where the station put it for two beds";
        ExpectReadingsInSight(moved, "the database word over two beds");
        Picture("database_word_two_beds");
        ASSERT_TRUE(HasTheKeyboard(moved)) << "the database word does not have the keyboard";
        // The box ends its loop once this step returns; the patient manager follows it.
        ASSERT_TRUE(testkit::PressKeys({"Return"}));
    }

    // The screen, kept in build/pictures/ for a person to look at.
    void Picture(const std::string& state)
    {
        testkit::PresentNow();
        testkit::SaveForReview(testkit::ScreenShot(CRect(CPoint(0, 0), screen), temp / "screen.png"),
                               "tarvic_notices_" + std::to_string(screen.cx) + "x" + std::to_string(screen.cy) + "_" + state);
    }

    // Waits until the window manager has made `window` the active window, the one the keys go to.
    bool HasTheKeyboard(XWindow window)
    {
        return Pump([&] { return testkit::ActiveWindow() == window; });
    }

    static inline testkit::ManagedDisplay s_display;
    testkit::TempFolder temp;
    CSize screen;
    XWindow mainWindow{0};
    std::unique_ptr<MonitorSimProcess> steady, alarming, other;
};

// ==== where the boxes stand ========================================================================

class NoticesOnWardScreens : public NoticesOnDisplay, public ::testing::WithParamInterface<CSize>
{
protected:
    void SetUp() override { StartDisplay(GetParam()); }
};

// A ward PC without a sound device: the station says so as it starts. The beds come while the
// box is open, and the user takes the grid through every layout with the toolbar's buttons;
// in each, the box hides no caption bar and no number of either bed.
TEST_P(NoticesOnWardScreens, TheAlarmSoundBoxHidesNoCaptionOrNumberInAnyLayout)
{
    ASSERT_NO_FATAL_FAILURE(StartFullScreen(false));
    const auto soundBox = [&] { return Manager().AlarmSoundBox(); };
    ASSERT_NE(WaitShown(soundBox), 0u) << "no word that the station cannot sound";
    ASSERT_NO_FATAL_FAILURE(ConnectBeds());
    XWindow box = WaitShown(soundBox);
    ASSERT_NE(box, 0u) << "the box went when the beds came";
    for (const GridLayout& layout : kLayouts) {
        ASSERT_NO_FATAL_FAILURE(ChooseLayout(layout, soundBox));
        box = ShownAs(soundBox());
        Picture(std::string("sound_box_") + layout.name);
        ExpectReadingsInSight(box, layout.name);
    }
}

// A word about the database (its file moved away while the station runs, told as the user opens
// the patient manager) while one bed is shown; the second bed comes while it is open. Then the
// admitted bed's address announces another patient; the box that says so is taken through every
// layout.
TEST_P(NoticesOnWardScreens, ADatabaseWordAndAConflictHideNoCaptionOrNumber)
{
    ASSERT_NO_FATAL_FAILURE(StartFullScreen(true));
    ASSERT_NO_FATAL_FAILURE(ConnectSteady());
    ASSERT_TRUE(Pump([&] { return BedsDrawn(); }));

    // The database moved away; the patient manager's button tells it. The box runs its own loop
    // (and the patient manager after it): the test's hand works inside.
    const fs::path data = folder / "Data";
    fs::rename(data / "TarvicII.mdb", data / "Moved.mdb");
    const auto databaseBox = [&]() -> HWND {
        const HWND active = ::GetActiveWindow();
        return active != nullptr && ::GetDlgItem(active, CMessageBoxDialog::kTextId) != nullptr ? active : nullptr;
    };
    enum class Step { WaitingForTheWord, WaitingForThePatientManager, Done } step = Step::WaitingForTheWord;
    // The test's hand inside the station's loops: a timer's, so that whichever loop runs (the
    // box's, the patient manager's) runs it, and the display's input still comes in between.
    testkit::RecordingWnd hand;
    ASSERT_TRUE(hand.CreateTop(CRect(0, 0, 10, 10), WS_POPUP));
    bool busy = false;
    hand.onMessage = [&](UINT message, WPARAM, LPARAM, LRESULT&) {
        if (message != WM_TIMER || busy)
            return message == WM_TIMER;
        busy = true;
        if (step == Step::WaitingForTheWord && databaseBox() != nullptr) {
            CheckTheDatabaseWord(databaseBox());
            step = Step::WaitingForThePatientManager;
        } else if (step == Step::WaitingForThePatientManager) {
            const XWindow patients = testkit::WaitForWindow("^Patient Manager$", std::chrono::milliseconds(1));
            if (patients != 0 && HasTheKeyboard(patients) && testkit::PressKeys({"Escape"}))
                step = Step::Done;
        }
        if (HasFatalFailure())
            platform::msg::CancelModalLoops(); // nobody is left to answer them
        busy = false;
        return true;
    };
    hand.SetTimer(1, 50, nullptr);
    ASSERT_TRUE(testkit::ClickAt(ToolbarButton(tarvic::ID_PATIENT_MANAGER)));
    EXPECT_TRUE(Pump([&] { return (step == Step::Done || HasFatalFailure()) && platform::msg::ModalLoopDepth() == 0; }))
        << "the database word, or the patient manager after it, did not go";
    hand.KillTimer(1);
    hand.DestroyWindow();
    ASSERT_FALSE(HasFatalFailure());

    // Bed 1 admitted; another monitor from its address announces another patient.
    NyraClientInfo* bed = BedFrom("127.0.0.2");
    ASSERT_NE(bed, nullptr);
    TBLPatient patient(&g_Database);
    patient.P_ID = "P1001";
    patient.P_FIRST_NAME = "MARY";
    patient.P_LAST_NAME = "LEE";
    bed->Admit(patient);
    ASSERT_TRUE(Pump([&] { return bed->IsAdmitted() != 0; })) << steady->Output();
    other = std::make_unique<MonitorSimProcess>();
    ASSERT_TRUE(other->Start({"--tcp", Station(), "--local", "127.0.0.2", "--monitor", "1", "--fhr", "140", "--patient",
                              "SIM-0002,OTHER,BEA"}));
    const auto conflictBox = [&] { return Manager().IdentityConflictBox(); };
    ASSERT_NE(WaitShown(conflictBox), 0u) << "nobody was told of the other patient\n" << other->Output();
    ASSERT_TRUE(Pump([&] { return ShownBedWindows(Manager()).size() == 2 && BedsDrawn(); }));
    for (const GridLayout& layout : kLayouts) {
        ASSERT_NO_FATAL_FAILURE(ChooseLayout(layout, conflictBox));
        Picture(std::string("conflict_box_") + layout.name);
        ExpectReadingsInSight(ShownAs(conflictBox()), layout.name);
    }
}

// ==== the boxes of a start after an end by SIGTERM =================================================

class StartUpBoxesOnDisplay : public NoticesOnDisplay
{
protected:
    void SetUp() override { StartDisplay(CSize(1024, 768)); }

    // The station full screen in the grid of two with its monitors on `port`; `duringStartUp`
    // runs once its window and view exist, before its boxes.
    void StartOnPort(UINT port, std::function<void()> duringStartUp = {})
    {
        StartStation({.windowMode = 0, .monitorPort = port, .extraDefault = "Display Mode=1\n",
                      .duringStartUp = std::move(duringStartUp)});
    }

    // The monitor of bed `number` from `address`, holding its patient, on the station's `port`.
    static std::unique_ptr<MonitorSimProcess> Monitor(UINT port, const char* address, int number, const char* patient)
    {
        auto sim = std::make_unique<MonitorSimProcess>();
        EXPECT_TRUE(sim->Start({"--tcp", "127.0.0.1:" + std::to_string(port), "--local", address, "--monitor",
                                std::to_string(number), "--fhr", "140", "--patient", patient}));
        return sim;
    }

    NyraClientInfo* AdmittedAt(const char* address, const char* id)
    {
        NyraClientInfo* bed = BedFrom(address);
        return bed != nullptr && bed->IsAdmitted() && bed->GetAdmittedPatient().P_ID == id ? bed : nullptr;
    }
};

TEST_F(StartUpBoxesOnDisplay, AfterASigtermTheBoxesComeOneAfterAnotherClearOfTheBedsEachWithTheKeyboard)
{
    // The ward as the station left it: both beds admitted.
    const UINT firstPort = FreePort();
    StartOnPort(firstPort);
    steady = Monitor(firstPort, "127.0.0.2", 1, "P1001,LEE,MARY");
    other = Monitor(firstPort, "127.0.0.3", 2, "P1002,KIM,ANN");
    for (const auto& [address, id, first, last] :
         {std::tuple{"127.0.0.2", "P1001", "MARY", "LEE"}, std::tuple{"127.0.0.3", "P1002", "ANN", "KIM"}}) {
        NyraClientInfo* bed = nullptr;
        ASSERT_TRUE(Pump([&] {
            bed = BedFrom(address);
            return bed != nullptr && !bed->GetPatientPacket().GetPatientId().IsEmpty();
        })) << "the monitor from " << address << " did not announce itself";
        TBLPatient patient(&g_Database);
        patient.P_ID = id;
        patient.P_FIRST_NAME = first;
        patient.P_LAST_NAME = last;
        ASSERT_EQ(patient.Add(), 1);
        bed->Admit(patient);
        ASSERT_TRUE(Pump([&] { return bed->IsAdmitted() != 0; }));
    }
    // SIGTERM: the station closes in order.
    ASSERT_EQ(std::raise(SIGTERM), 0);
    ASSERT_TRUE(Pump([&] { return !MainWindowAlive(); })) << "SIGTERM did not close the station";
    StopStation();
    frame = nullptr;
    view = nullptr;
    EXPECT_NE(steady->WaitForEnd(std::chrono::seconds(30)), -1);
    EXPECT_NE(other->WaitForEnd(std::chrono::seconds(30)), -1);

    // The next start, without a sound device; its monitors come back as it starts.
    sound->SetFailing(true);
    const UINT nextPort = FreePort();
    // The box that runs its own loop (the sound word is modeless).
    const auto offerBox = [&]() -> HWND {
        const HWND active = ::GetActiveWindow();
        return platform::msg::ModalLoopDepth() > 0 && active != nullptr &&
                       ::GetDlgItem(active, CMessageBoxDialog::kTextId) != nullptr
                   ? active
                   : nullptr;
    };
    const auto soundBox = [&] { return Manager().AlarmSoundBox(); };
    bool answered = false;
    // The test's hand inside the box's loop (a timer's, so that the display's input still comes).
    testkit::RecordingWnd hand;
    ASSERT_TRUE(hand.CreateTop(CRect(0, 0, 10, 10), WS_POPUP));
    bool busy = false;
    hand.onMessage = [&](UINT message, WPARAM, LPARAM, LRESULT&) {
        if (message != WM_TIMER || busy || answered || view == nullptr || offerBox() == nullptr)
            return message == WM_TIMER;
        busy = true;
        const HWND box = offerBox();
        char text[2048] = "";
        ::GetDlgItemText(box, CMessageBoxDialog::kTextId, text, sizeof text);
        EXPECT_EQ(std::string(text), "The central station was not ended by \"Exit Program\" last time: the system ended it, or its "
                        "desktop session ended. These patients were admitted then:\n"
                        "- MARY LEE (P1001) at bed 1\n"
                        "- ANN KIM (P1002) at bed 2\n\n"
                        "Admit them to these beds again? Each is admitted as soon as the monitor of her bed is "
                        "connected and names her, and a bed that was being recorded is recorded again.");
        // The beds come while it is open; it stays clear of them, with the keyboard, and the
        // sound word waits.
        if (Pump([&] { return ShownBedWindows(Manager()).size() == 2 && BedsDrawn(); })) {
            const XWindow shown = WaitShown([&] { return box; });
            EXPECT_NE(shown, 0u) << "the box is not where the station put it";
            if (shown != 0) {
                ExpectReadingsInSight(shown, "the offer over two beds");
                Picture("start_offer");
                EXPECT_TRUE(HasTheKeyboard(shown)) << "the box does not have the keyboard";
            }
            EXPECT_FALSE(soundBox() != nullptr && ::IsWindowVisible(soundBox())) << "the sound word stands over the box";
        } else {
            ADD_FAILURE() << "the beds did not come while the box was open";
        }
        answered = true;
        if (HasFailure() || !testkit::PressKeys({"Return"}))
            platform::msg::CancelModalLoops(); // nobody else answers it
        busy = false;
        return true;
    };
    hand.SetTimer(1, 50, nullptr);
    StartOnPort(nextPort, [&] {
        // The hand works on this start's window and view while its boxes are open.
        frame = app->GetMainFrame();
        view = app->GetView();
        steady = Monitor(nextPort, "127.0.0.2", 1, "P1001,LEE,MARY");
        other = Monitor(nextPort, "127.0.0.3", 2, "P1002,KIM,ANN");
    });
    hand.KillTimer(1);
    hand.DestroyWindow();
    ASSERT_TRUE(answered) << "no box offered the admissions back";

    // Yes: each bed is admitted again; then the word that the station cannot sound, clear of the
    // beds, with the keyboard.
    EXPECT_TRUE(Pump([&] { return AdmittedAt("127.0.0.2", "P1001") && AdmittedAt("127.0.0.3", "P1002"); }))
        << "the beds were not admitted again";
    const XWindow sound = WaitShown(soundBox);
    ASSERT_NE(sound, 0u) << "no word that the station cannot sound";
    ASSERT_TRUE(Pump([&] { return BedsDrawn(); }));
    ExpectReadingsInSight(WaitShown(soundBox), "the sound word after the offer");
    Picture("start_sound_word");
    EXPECT_TRUE(Pump([&] { return testkit::ActiveWindow() == ShownAs(soundBox()) && ::GetActiveWindow() == soundBox(); }))
        << "the sound word 0x" << std::hex << ShownAs(soundBox())
        << " does not have the keyboard: the window manager's active window is 0x" << testkit::ActiveWindow()
        << " (the main window is 0x" << mainWindow << "), the station's " << ::GetActiveWindow()
        << " (the word is " << soundBox() << ")";
}

INSTANTIATE_TEST_SUITE_P(WardScreens, NoticesOnWardScreens,
                         ::testing::Values(CSize(1920, 1080), CSize(1280, 1024), CSize(1280, 768), CSize(1024, 768)),
                         [](const ::testing::TestParamInfo<CSize>& info) {
                             return std::to_string(info.param.cx) + "x" + std::to_string(info.param.cy);
                         });

} // namespace
