// The central station started headless in a program folder of its own: the main window with its
// title and picture toolbar (one more button in demo mode), the clock, the empty grid over the background
// picture, full screen in window mode 0 and F12 switching it, the smallest window, F11, and Exit
// asking before it closes the station. The frame's picture is a reviewed golden.
#include "support/StationFixture.h"

#include "tarvic/app/CAboutDlg.h"
#include "tarvic/res/TarvicResourceIds.h"

#include "platform/host/null/NullHost.h"
#include "testkit/Golden.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <functional>
#include <vector>

using namespace stationtest;
using platform::host::NullHost;

namespace {

// Dec. 11, 2026 08:30:15 AM: what the clock shows in every picture.
COleDateTime FixedNow()
{
    return COleDateTime(2026, 12, 11, 8, 30, 15);
}

std::vector<UINT> ButtonIds(CToolBar& bar)
{
    std::vector<UINT> ids;
    for (int i = 0; i < bar.GetCount(); ++i)
        ids.push_back(bar.GetItemID(i));
    return ids;
}

class StationFrame : public StationTest
{
protected:
    void SetUp() override
    {
        NullHost::SetScreenSize(1280, 800);
        tarvic::SetStationClock(FixedNow);
    }
    void TearDown() override
    {
        StationTest::TearDown();
        NullHost::SetScreenSize(1920, 1080);
    }
};

TEST_F(StationFrame, FullScreenFrameWithToolbarClockAndEmptyGrid)
{
    StartStation({.windowMode = 0});
    // The window carries the program's name; the database was copied into the data folder.
    CString title;
    frame->GetWindowText(title);
    EXPECT_EQ(title, "Tarvic II");
    EXPECT_TRUE(folder.Exists("Data/TarvicII.mdb"));
    EXPECT_TRUE(g_Database.IsConnected());
    EXPECT_TRUE(platform::msg::TakeShownMessageBoxes().empty());

    // Full screen: the whole screen, without caption or sizing border.
    EXPECT_TRUE(frame->IsFullScreen());
    CRect window;
    frame->GetWindowRect(&window);
    EXPECT_EQ(window, CRect(0, 0, 1280, 800));
    EXPECT_FALSE(frame->GetStyle() & WS_CAPTION);

    using namespace tarvic;
    EXPECT_EQ(ButtonIds(frame->GetToolBar()),
              (std::vector<UINT>{ID_PICTURE_LOGO, ID_PAGE_PREV, ID_PAGE_NEXT, ID_PICTURE_PAGES,
                                 ID_DISPLAY_1CH, ID_DISPLAY_2CH, ID_DISPLAY_4CH, ID_DISPLAY_8CH,
                                 ID_DISPLAY_16CH, ID_PICTURE_LAYOUTS, ID_PATIENT_MANAGER, ID_CONFIGURATION,
                                 ID_PICTURE_RECORDS, ID_REVIEW_PROGRAM, ID_PICTURE_REVIEW, ID_APP_EXIT}));
    EXPECT_EQ(frame->GetToolBar().CalcFixedLayout(FALSE, TRUE).cy, CMainFrame::kToolBarHeight);
    EXPECT_FALSE(frame->GetStatusBar().IsWindowVisible());

    // Command state after idle: no pages to move to, the layout in use pressed, pictures inert.
    app->OnIdle(0);
    CToolBarCtrl& buttons = frame->GetToolBar().GetToolBarCtrl();
    EXPECT_FALSE(buttons.IsButtonEnabled(ID_PAGE_PREV));
    EXPECT_FALSE(buttons.IsButtonEnabled(ID_PAGE_NEXT));
    EXPECT_FALSE(buttons.IsButtonEnabled(ID_PICTURE_LOGO));
    EXPECT_TRUE(buttons.IsButtonChecked(ID_DISPLAY_1CH));
    EXPECT_FALSE(buttons.IsButtonChecked(ID_DISPLAY_4CH));
    EXPECT_TRUE(buttons.IsButtonEnabled(ID_PATIENT_MANAGER));
    EXPECT_TRUE(buttons.IsButtonEnabled(ID_APP_EXIT));
    EXPECT_EQ(frame->GetToolBar().GetButtonTip(frame->GetToolBar().CommandToIndex(ID_REVIEW_PROGRAM)),
              "Run \"Review Program\"");

    // A layout command presses its own button.
    frame->SendMessage(WM_COMMAND, ID_DISPLAY_4CH);
    app->OnIdle(0);
    EXPECT_EQ(Manager().GetDisplayMode(), 2);
    EXPECT_TRUE(buttons.IsButtonChecked(ID_DISPLAY_4CH));
    EXPECT_FALSE(buttons.IsButtonChecked(ID_DISPLAY_1CH));
    frame->SendMessage(WM_COMMAND, ID_DISPLAY_1CH);
    app->OnIdle(0);

    // The first clock tick: the date and the time over the band, then the picture.
    platform::ScopedTestClock clock;
    clock.Advance(CTarvicIIView::kClockPeriodMs);
    PumpUntil([] { return true; });
    const platform::Image picture = testkit::Capture(frame->GetSafeHwnd());
    testkit::SaveForReview(picture, "tarvic_frame");
    testkit::ExpectMatchesGolden(picture, "tarvic/tests/golden/StationFrame.png", {48, 0.01});

    // The band painted again, with no tick of the clock: the clock is back on it at once.
    frame->GetReBar().RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    frame->GetToolBar().RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    PumpUntil([] { return true; });
    const platform::Image again = testkit::Capture(frame->GetSafeHwnd());
    ASSERT_EQ(again.Width(), picture.Width());
    CRect client;
    frame->GetClientRect(&client);
    int changed = 0;
    for (int y = client.top; y < client.top + CTarvicIIView::kClockHeight; ++y)
        for (int x = client.right - CTarvicIIView::kClockWidth; x < client.right; ++x)
            changed += again.Pixel(x, y) != picture.Pixel(x, y) ? 1 : 0;
    EXPECT_EQ(changed, 0);
}

// The title is the string table's own (the program's name in English), without a document
// name, also after the idle updates of a running station.
TEST_F(StationFrame, TheTitleIsTheStringTablesMainTitleWithoutADocumentName)
{
    struct Case
    {
        int language;
        const char* title;
    };
    const Case cases[] = { { 3, "Tarvic II" }, { 5, "Zentrale Überwachung" } };
    std::filesystem::copy_file(std::filesystem::path(testkit::TestModuleFolder("tarvic")) / "LANG_GER.so",
                               folder / "LANG_GER.so");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        StartStation({.extraDefault = "Language=" + std::to_string(c.language) + "\n"});
        for (int i = 0; i < 3; ++i) {
            app->OnIdle(i);
            PumpUntil([] { return true; });
        }
        CString title;
        frame->GetWindowText(title);
        EXPECT_EQ(title, c.title);
        StopStation();
        AfxSetResourceHandle(nullptr);
    }
}

TEST_F(StationFrame, DemoModeAddsTheDemoBedButtonAtTheRightEnd)
{
    StartStation({.windowMode = 1, .demoMode = 1});
    const std::vector<UINT> ids = ButtonIds(frame->GetToolBar());
    ASSERT_EQ(ids.size(), 17u);
    EXPECT_EQ(ids.front(), tarvic::ID_PICTURE_LOGO_DEMO);
    EXPECT_EQ(ids.back(), tarvic::ID_DEMO_BED);
    EXPECT_EQ(frame->GetToolBar().GetButtonTip(16), "Demo");
    // The command adds a demo bed.
    frame->SendMessage(WM_COMMAND, tarvic::ID_DEMO_BED);
    EXPECT_EQ(BedCount(), 1);
}

TEST_F(StationFrame, F12SwitchesFullScreenAndBackToTheWindowItWas)
{
    StartStation({.windowMode = 1});
    EXPECT_FALSE(frame->IsFullScreen());
    frame->MoveWindow(100, 50, 1300, 780);
    CRect before;
    frame->GetWindowRect(&before);
    view->SetFocus();

    NullHost::PressKey(VK_F12);
    NullHost::PumpPending();
    EXPECT_TRUE(frame->IsFullScreen());
    CRect full;
    frame->GetWindowRect(&full);
    EXPECT_EQ(full, CRect(0, 0, 1280, 800));

    NullHost::PressKey(VK_F12);
    NullHost::PumpPending();
    EXPECT_FALSE(frame->IsFullScreen());
    CRect after;
    frame->GetWindowRect(&after);
    EXPECT_EQ(after, before);
    EXPECT_TRUE(frame->GetStyle() & WS_CAPTION);

    // The full-screen command does the same as F12.
    frame->SendMessage(WM_COMMAND, tarvic::ID_FULL_SCREEN);
    EXPECT_TRUE(frame->IsFullScreen());

    // F11 minimises the station.
    view->SetFocus();
    NullHost::PressKey(VK_F11);
    NullHost::PumpPending();
    EXPECT_TRUE(frame->IsIconic());
}

TEST_F(StationFrame, ANormalWindowIsNeverSmallerThan1280By768)
{
    StartStation({.windowMode = 1});
    MINMAXINFO info{};
    frame->SendMessage(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(info.ptMinTrackSize.x, CMainFrame::kMinWidth);
    EXPECT_EQ(info.ptMinTrackSize.y, CMainFrame::kMinHeight);
    CRect window;
    frame->GetWindowRect(&window);
    EXPECT_GE(window.Width(), 1280);
    EXPECT_GE(window.Height(), 768);
    // In full screen the screen is also the largest size.
    frame->SetFullScreen(1);
    MINMAXINFO full{};
    frame->SendMessage(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&full));
    EXPECT_EQ(full.ptMaxTrackSize.x, 1280);
    EXPECT_EQ(full.ptMaxTrackSize.y, 800);
}

// Beside the desktop's panels the normal window lies in the work area the panels leave, centred
// there; where that area is smaller than 1280 x 768 the window is the area, and the user cannot
// drag it larger than the smallest size it has there.
TEST_F(StationFrame, ANormalWindowLiesInTheWorkAreaBesideThePanels)
{
    struct Case
    {
        CSize screen;
        CRect work;
    };
    const Case cases[] = {
        {{1280, 800}, {0, 0, 1280, 752}},    // a panel along the bottom: less than 768 high
        {{1024, 768}, {64, 0, 1024, 768}},   // a dock on the left of a small screen
        {{1920, 1080}, {0, 32, 1920, 1080}}, // a bar along the top of a wide screen
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.screen.cx) + "x" + std::to_string(c.screen.cy));
        NullHost::SetScreenSize(c.screen.cx, c.screen.cy);
        NullHost::SetWorkArea(c.work);
        StartStation({.windowMode = 1});
        CRect window;
        frame->GetWindowRect(&window);
        EXPECT_TRUE((window & c.work) == window) << window.left << "," << window.top << " " << window.Width() << "x"
                                                 << window.Height();
        EXPECT_EQ(window.Width(), std::min(c.work.Width(), std::max(CMainFrame::kMinWidth, c.screen.cx * 3 / 4)));
        EXPECT_EQ(window.Height(), std::min(c.work.Height(), std::max(CMainFrame::kMinHeight, c.screen.cy * 3 / 4)));
        EXPECT_EQ(window.CenterPoint().x, c.work.CenterPoint().x);
        EXPECT_EQ(window.CenterPoint().y, c.work.CenterPoint().y);
        MINMAXINFO info{};
        frame->SendMessage(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
        EXPECT_EQ(info.ptMinTrackSize.x, std::min(CMainFrame::kMinWidth, c.work.Width()));
        EXPECT_EQ(info.ptMinTrackSize.y, std::min(CMainFrame::kMinHeight, c.work.Height()));
        StopStation();
    }
    NullHost::SetWorkArea(RECT{});
}

// Full screen on screens narrower than the whole toolbar and the clock (1024 wide), with and
// without the demo bed's button: the pictures between the groups give way, every command's
// button lies on the screen clear of the clock and works by a click, and the clock shows; on a
// wide screen the pictures are there again.
TEST_F(StationFrame, OnANarrowScreenEveryCommandStaysOnItBesideTheClock)
{
    struct Case
    {
        int width;
        int height;
        int demoMode;
        bool spacersShown;
    };
    const Case cases[] = {{1024, 768, 0, false}, {1024, 768, 1, false}, {1280, 1024, 1, true}, {1920, 1080, 0, true}};
    const std::vector<UINT> spacers = {tarvic::ID_PICTURE_PAGES, tarvic::ID_PICTURE_LAYOUTS, tarvic::ID_PICTURE_RECORDS,
                                       tarvic::ID_PICTURE_REVIEW, tarvic::ID_PICTURE_PAGES_DEMO,
                                       tarvic::ID_PICTURE_LAYOUTS_DEMO, tarvic::ID_PICTURE_RECORDS_DEMO,
                                       tarvic::ID_PICTURE_REVIEW_DEMO};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " demo " + std::to_string(c.demoMode));
        NullHost::SetScreenSize(c.width, c.height);
        StartStation({.windowMode = 0, .demoMode = c.demoMode});
        CToolBar& bar = frame->GetToolBar();
        for (int i = 0; i < bar.GetCount(); ++i) {
            const UINT id = bar.GetItemID(i);
            const bool spacer = std::find(spacers.begin(), spacers.end(), id) != spacers.end();
            const bool hidden = (bar.GetButtonStyle(i) & TBBS_HIDDEN) != 0;
            EXPECT_EQ(hidden, spacer && !c.spacersShown) << "button " << id;
            if (hidden)
                continue;
            CRect button;
            bar.GetItemRect(i, &button);
            bar.ClientToScreen(&button);
            EXPECT_GE(button.left, 0) << "button " << id;
            EXPECT_LE(button.right, c.width - CTarvicIIView::kClockWidth) << "button " << id << " under the clock";
        }
        // The last command, Exit (or the demo bed), works by a click.
        platform::msg::ScriptMessageBoxAnswer(IDNO);
        CRect last;
        bar.GetItemRect(bar.GetCount() - 1, &last);
        bar.ClientToScreen(&last);
        NullHost::Click(last.CenterPoint().x, last.CenterPoint().y);
        Drain();
        if (c.demoMode != 0)
            EXPECT_EQ(BedCount(), 1);
        else
            EXPECT_EQ(platform::msg::TakeShownMessageBoxes().size(), 1u);
        // The clock shows: the date and time darken the band at its place.
        platform::ScopedTestClock clock;
        clock.Advance(CTarvicIIView::kClockPeriodMs);
        PumpUntil([] { return true; });
        const platform::Image picture = testkit::Capture(frame->GetSafeHwnd());
        CRect client;
        frame->GetClientRect(&client);
        int dark = 0;
        for (int y = client.top; y < client.top + CTarvicIIView::kClockHeight; ++y)
            for (int x = client.right - CTarvicIIView::kClockWidth; x < client.right; ++x)
                dark += (picture.Pixel(x, y) & 0xFF) < 0x40 ? 1 : 0;
        EXPECT_GT(dark, 100) << "no clock";
        if (c.width == 1024 && c.demoMode == 0)
            testkit::SaveForReview(picture, "tarvic_frame_1024x768");
        StopStation();
    }
}

// A tick draws the time over the date it drew before, only the characters that changed, a
// single one from its kept picture once it was written at that place: each tick shows the clock
// as a station started at that moment shows it, also over a new second, a new minute among ones,
// a new hour and a new day, and after ticks that bring back digits written before.
TEST_F(StationFrame, EveryTickShowsTheClockAsAFreshStartDoes)
{
    static COleDateTime now;
    struct Case
    {
        COleDateTime from;
        std::vector<COleDateTime> ticks;
    };
    const auto at = [](int day, int hour, int minute, int second) {
        return COleDateTime(2026, 12, day, hour, minute, second);
    };
    const Case cases[] = {
        {at(11, 8, 30, 15), {at(11, 8, 30, 16)}},
        {at(11, 11, 10, 59), {at(11, 11, 11, 0)}},
        {at(11, 12, 59, 59), {at(11, 13, 0, 0)}},
        {at(31, 23, 59, 59), {COleDateTime(2027, 1, 1, 0, 0, 0)}},
        // The last digit and the tens of the seconds each come back to a place they were written.
        {at(11, 8, 30, 15),
         {at(11, 8, 30, 16), at(11, 8, 30, 15), at(11, 8, 30, 16), at(11, 8, 30, 26), at(11, 8, 30, 16),
          at(11, 8, 30, 26)}},
    };
    const auto corner = [&] {
        const platform::Image picture = testkit::Capture(frame->GetSafeHwnd());
        CRect client;
        frame->GetClientRect(&client);
        std::vector<std::uint32_t> pixels;
        for (int y = client.top; y < client.top + CTarvicIIView::kClockHeight; ++y)
            for (int x = client.right - CTarvicIIView::kClockWidth; x < client.right; ++x)
                pixels.push_back(picture.Pixel(x, y));
        return pixels;
    };
    const auto drawn = [](const std::vector<std::uint32_t>& pixels) {
        return std::count_if(pixels.begin(), pixels.end(), [](std::uint32_t p) { return (p & 0xFF) < 0x40; }) > 100;
    };
    // The clock's corner of the frame once it shows `first` and then after its ticks to each of
    // `ticks`.
    const auto clockAfter = [&](const COleDateTime& first, const std::vector<COleDateTime>& ticks) {
        now = first;
        // A stopped station forgets the clock it was given.
        tarvic::SetStationClock([] { return now; });
        StartStation({.windowMode = 0});
        std::vector<std::uint32_t> pixels;
        EXPECT_TRUE(PumpUntil([&] { return drawn(pixels = corner()); }, std::chrono::seconds(20))) << "no clock";
        for (const COleDateTime& then : ticks) {
            const std::vector<std::uint32_t> shown = pixels;
            now = then;
            EXPECT_TRUE(PumpUntil([&] { return (pixels = corner()) != shown; }, std::chrono::seconds(20)))
                << "the tick to " << std::string(then.Format("%H:%M:%S")) << " drew nothing";
        }
        StopStation();
        return pixels;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from.Format("%Y-%m-%d %H:%M:%S")) + " to " +
                     std::string(c.ticks.back().Format("%Y-%m-%d %H:%M:%S")));
        const std::vector<std::uint32_t> ticked = clockAfter(c.from, c.ticks);
        const std::vector<std::uint32_t> fresh = clockAfter(c.ticks.back(), {});
        ASSERT_EQ(ticked.size(), fresh.size());
        long changed = 0;
        for (size_t i = 0; i < ticked.size(); ++i)
            changed += ticked[i] != fresh[i] ? 1 : 0;
        EXPECT_EQ(changed, 0) << "pixels of the clock unlike a fresh start's";
    }
}

TEST_F(StationFrame, ExitAsksAndOnlyYesClosesTheStation)
{
    StartStation({.windowMode = 1});
    platform::msg::ScriptMessageBoxAnswer(IDNO);
    frame->SendMessage(WM_COMMAND, ID_APP_EXIT);
    Drain();
    auto shown = platform::msg::TakeShownMessageBoxes();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "Exit Program?");
    EXPECT_EQ(shown[0].caption, "Tarvic II");
    EXPECT_EQ(shown[0].Buttons(), UINT(MB_YESNO));
    EXPECT_EQ(shown[0].Icon(), UINT(MB_ICONQUESTION));
    EXPECT_TRUE(MainWindowAlive());

    platform::msg::ScriptMessageBoxAnswer(IDYES);
    frame->SendMessage(WM_COMMAND, ID_APP_EXIT);
    Drain();
    EXPECT_FALSE(MainWindowAlive());
    EXPECT_EQ(app->ExitInstance(), 0);
    EXPECT_FALSE(g_Database.IsConnected());
}

// A close that is not the exit command (Alt+F4 typed on the station, the window manager's close
// box) asks as Exit does: No leaves the ward's monitoring running, Yes ends it.
TEST_F(StationFrame, AltF4AndTheCloseBoxAskAsExitDoes)
{
    StartStation({.windowMode = 1});
    const struct
    {
        const char* close;
        std::function<void()> request;
    } closes[] = {
        {"Alt+F4",
         [&] {
             frame->SetForegroundWindow();
             frame->SetFocus();
             NullHost::PressKeyWith(VK_F4, {VK_MENU});
         }},
        {"close box", [&] { frame->PostMessage(WM_CLOSE); }},
    };
    for (const auto& c : closes) {
        platform::msg::ScriptMessageBoxAnswer(IDNO);
        c.request();
        Drain();
        auto shown = platform::msg::TakeShownMessageBoxes();
        ASSERT_EQ(shown.size(), 1u) << c.close;
        EXPECT_EQ(shown[0].text, "Exit Program?") << c.close;
        EXPECT_EQ(shown[0].Buttons(), UINT(MB_YESNO)) << c.close;
        EXPECT_TRUE(MainWindowAlive()) << c.close;
    }
    platform::msg::ScriptMessageBoxAnswer(IDYES);
    NullHost::PressKeyWith(VK_F4, {VK_MENU});
    Drain();
    EXPECT_FALSE(MainWindowAlive());
    EXPECT_EQ(platform::msg::TakeShownMessageBoxes().size(), 1u);
    EXPECT_EQ(app->ExitInstance(), 0);
}

TEST_F(StationFrame, WithoutADatabaseTheStationSaysSoAndRunsOn)
{
    StartStation({.windowMode = 1, .emptyDatabase = false});
    const auto shown = platform::msg::TakeShownMessageBoxes();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "Database is not Found !! \nCheck Database path...");
    EXPECT_EQ(shown[0].Icon(), UINT(MB_ICONERROR));
    EXPECT_TRUE(MainWindowAlive());
    EXPECT_FALSE(g_Database.IsConnected());
    EXPECT_TRUE(app->IsStartUpComplete());
}

TEST_F(StationFrame, AboutShowsTheProgramsIconNameAndVersion)
{
    StartStation({.windowMode = 1});
    // Shown modeless here, so that the test can look at it while it is open.
    CAboutDlg about;
    ASSERT_TRUE(about.Create(tarvic::IDD_ABOUTBOX, frame));
    about.ShowWindow(SW_SHOW);
    PumpUntil([] { return true; });
    const platform::Image picture = testkit::Capture(about.GetSafeHwnd());
    testkit::SaveForReview(picture, "tarvic_about");
    CString text;
    about.GetDlgItem(IDOK)->GetWindowText(text);
    EXPECT_EQ(text, "Ok");
    // The icon's red heart stands in the icon static.
    CRect icon;
    about.GetWindow(GW_CHILD)->GetWindowRect(&icon);
    CRect box;
    about.GetWindowRect(&box);
    bool red = false;
    for (int y = icon.top - box.top; y < icon.top - box.top + 32 && !red; ++y)
        for (int x = icon.left - box.left; x < icon.left - box.left + 32 && !red; ++x)
            red = (picture.Pixel(x, y) & 0xFF0000) > 0xB00000 && (picture.Pixel(x, y) & 0xFF00) < 0x6000;
    EXPECT_TRUE(red);
    about.DestroyWindow();
}

} // namespace
