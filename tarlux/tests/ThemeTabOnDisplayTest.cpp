// The study information's tab control on a real display under the gtk host (the test program's
// own Xvfb): the desktop's GTK theme draws its tabs and page frame, on each side of the page,
// and the picture differs from the plain control's. The screen is kept for review
// (build/pictures/tarlux_theme_tabs_on_display.png).
#include "tarlux/tab/CThemeTabCtrl.h"

#include "platform/gdi/SysColors.h"
#include "platform/gdi/WindowDCs.h"
#include "testkit/Golden.h"
#include "testkit/TempFolder.h"
#include "testkit/TestWindow.h"
#include "testkit/Xvfb.h"

#include <gtest/gtest.h>

#include <memory>

using tarlux::CThemeTabCtrl;

namespace {

class ThemeTabOnDisplay : public testkit::XvfbTest
{
protected:
    void SetUp() override
    {
        // The base SetUp may skip the test or fail; either way none of the windows below is
        // created.
        testkit::XvfbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(m_frame.CreateTop(CRect(20, 20, 660, 500), WS_POPUP | WS_VISIBLE));
        // The frame fills its client area with the button-face system colour, so the ground behind
        // the four controls is one even grey.
        m_frame.onMessage = [this](UINT message, WPARAM, LPARAM, LRESULT&) {
            if (message != WM_PAINT)
                return false;
            CPaintDC dc(&m_frame);
            CRect client;
            m_frame.GetClientRect(&client);
            dc.FillSolidRect(&client, ::GetSysColor(COLOR_BTNFACE));
            return true;
        };
        // Four tab controls, one per side: top (no style bit), bottom, left (vertical) and right
        // (vertical plus right). Each gets two items, the first selected, with the theme on.
        const struct
        {
            DWORD style;
            CRect place;
        } sides[] = { { 0, CRect(10, 10, 310, 230) },
                      { TCS_BOTTOM, CRect(330, 10, 630, 230) },
                      { TCS_VERTICAL, CRect(10, 250, 310, 470) },
                      { TCS_VERTICAL | TCS_RIGHT, CRect(330, 250, 630, 470) } };
        for (const auto& side : sides) {
            auto tabs = std::make_unique<CThemeTabCtrl>();
            ASSERT_TRUE(tabs->Create(WS_CHILD | WS_VISIBLE | side.style, side.place, &m_frame, 100));
            tabs->InsertItem(0, "Trend");
            tabs->InsertItem(1, "Waveform");
            tabs->SetCurSel(0);
            tabs->EnableTheme(TRUE);
            m_tabs.push_back(std::move(tabs));
        }
        // Waits until the frame is on the display, so later captures hold drawn pixels.
        ASSERT_TRUE(testkit::PumpDisplayUntil([&] { return testkit::IsOnDisplay(m_frame.m_hWnd); }));
    }
    void TearDown() override
    {
        // The tab controls are destroyed before their parent frame.
        m_tabs.clear();
        m_frame.DestroyWindow();
    }
    // The picture of the control on its top-level's surface.
    platform::Image Shown(CThemeTabCtrl& tabs)
    {
        // Invalidates, pumps and presents before capturing, so the picture shows the control's
        // current theme setting.
        tabs.Invalidate();
        testkit::PumpDisplayUntil([] { return true; });
        testkit::PresentNow();
        return testkit::Capture(tabs.m_hWnd);
    }

    testkit::RecordingWnd m_frame;
    std::vector<std::unique_ptr<CThemeTabCtrl>> m_tabs;
};

TEST_F(ThemeTabOnDisplay, TheDesktopThemeDrawsTheTabsOnEverySide)
{
    for (auto& tabs : m_tabs) {
        ASSERT_EQ(tabs->IsThemed(), 1) << "orientation " << tabs->GetOrientation();
        const platform::Image themed = Shown(*tabs);
        tabs->EnableTheme(FALSE);
        const platform::Image plain = Shown(*tabs);
        tabs->EnableTheme(TRUE);
        ASSERT_EQ(themed.Width(), plain.Width());
        int differing = 0;
        for (int y = 0; y < themed.Height(); ++y)
            for (int x = 0; x < themed.Width(); ++x)
                differing += (themed.Pixel(x, y) & 0xFFFFFF) != (plain.Pixel(x, y) & 0xFFFFFF);
        // More than one pixel in twenty must differ between the themed and plain pictures; for a
        // 300 by 220 control that is more than 3300 pixels.
        EXPECT_GT(differing, themed.Width() * themed.Height() / 20) << "orientation " << tabs->GetOrientation();
        // Redraws the control with its theme back on, so the screenshot below shows themed tabs.
        Shown(*tabs);
    }
    testkit::TempFolder temp;
    CRect onScreen;
    m_frame.GetWindowRect(&onScreen);
    // Grabs the frame's area of the screen into a PNG in the temp folder, then keeps a copy under
    // the review name.
    const platform::Image screen = testkit::ScreenShot(onScreen, temp / "tabs.png");
    ASSERT_GT(screen.Width(), 0);
    testkit::SaveForReview(screen, "tarlux_theme_tabs_on_display");
}

// Themed, the tab control still shows that it has the keyboard focus: a dotted frame inside the
// selected tab.
TEST_F(ThemeTabOnDisplay, TheThemedTabsShowTheFocus)
{
    CThemeTabCtrl& tabs = *m_tabs.front();
    ASSERT_EQ(tabs.IsThemed(), 1);
    // Focus goes to the frame first, so the picture without focus has no focus frame on the tabs.
    m_frame.SetFocus();
    const platform::Image without = Shown(tabs);
    tabs.SetFocus();
    ASSERT_EQ(::GetFocus(), tabs.m_hWnd);
    const platform::Image with = Shown(tabs);
    ASSERT_EQ(with.Width(), without.Width());
    int differing = 0;
    for (int y = 0; y < with.Height(); ++y)
        for (int x = 0; x < with.Width(); ++x)
            differing += (with.Pixel(x, y) & 0xFFFFFF) != (without.Pixel(x, y) & 0xFFFFFF);
    // More than 20 pixels must change when the focus moves onto the tabs.
    EXPECT_GT(differing, 20) << "the focus does not show on the themed tabs";
    testkit::SaveForReview(with, "tarlux_theme_tab_focused");
}

} // namespace
