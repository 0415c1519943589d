// The image bar (item sizes, clicks and check buttons, a press released elsewhere, disabled
// items, shortened captions and their tooltips, indices out of range), the tip text (its size
// from its text, the show delay) and the title window's gradient.
#include "ktctrl/composite/KTImageBar.h"
#include "ktctrl/composite/KTTipText.h"
#include "ktctrl/composite/KTTitle.h"
#include "support/WindowPixels.h"
#include "platform/core/Clock.h"
#include "platform/gdi/CBitmap.h"
#include "platform/gdi/WindowDCs.h"
#include "testkit/NotifyParent.h"

#include <gtest/gtest.h>

#include <memory>

using ktctrl::test::ClientPixel;
using testkit::Pump;

namespace {

// Control id for the bar; the bar sends its notifications to the parent under this id.
constexpr UINT kBarId = 730;

class KTImageBarTest : public ::testing::Test
{
protected:
    // Each test starts from three items: Push (id 1) and Check (id 2, a check button), which are
    // enabled, and Off (id 3), which is disabled. The cases below press index 2 and expect no
    // pressed state, so EnableItem takes an index here.
    void SetUp() override
    {
        // Tells the parent how many bytes each notification carries, so recorded notifications can
        // later be read back as ImageBarNotifyInfo.
        parent.sizeOf = [](UINT) { return sizeof(ImageBarNotifyInfo); };
        ASSERT_TRUE(parent.CreateTop(400, 200));
        ASSERT_TRUE(bar.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 310, 40), &parent, kBarId));
        bar.Add(1, -1, "Push");
        bar.Add(2, -1, "Check", KTImageBarItem::TYPE_CHECK, TRUE);
        bar.Add(3, -1, "Off");
        bar.EnableItem(2, FALSE);
        Pump();
        // Drops whatever creating and filling the bar sent, so each test sees only its own
        // notifications.
        parent.Clear();
    }
    POINT On(int index) const
    {
        // Centre of the item's rectangle in bar coordinates, turned into a screen point for the
        // host's mouse calls.
        CPoint c = bar.Get(index)->m_rcItem.CenterPoint();
        return testkit::ScreenPoint(bar, c.x, c.y);
    }
    void Click(int index)
    {
        // Moves the test clock a second on before each click, so consecutive clicks are never at
        // the same instant.
        clock.Advance(1000);
        testkit::ClickPumped(On(index));
    }
    std::vector<int> Indices() const
    {
        std::vector<int> out;
        for (auto& n : parent.notifications)
            out.push_back(n.As<ImageBarNotifyInfo>().nIndex);
        return out;
    }

    // The clock starts at 10000 and moves only when a test advances it.
    platform::ScopedTestClock clock { 10000 };
    testkit::NotifyParent parent;
    KTImageBar bar;
};

// The bar is 30 high, so each item is 1.5 x 30 = 45 wide; items are 28 high.
TEST_F(KTImageBarTest, ItemsAreOneAndAHalfTimesAsWideAsTheBarIsHigh)
{
    EXPECT_EQ(bar.Get(0)->m_rcItem, CRect(0, 0, 45, 28));
    EXPECT_EQ(bar.Get(1)->m_rcItem, CRect(45, 0, 90, 28));
    EXPECT_EQ(bar.Get(2)->m_rcItem, CRect(93, 0, 138, 28)); // 3 more after a separator
    EXPECT_EQ(bar.HitTest(CPoint(45, 10)), -1);              // the rim belongs to no item
    EXPECT_EQ(bar.HitTest(CPoint(50, 10)), 1);
}

// Code 1 comes on the press and code 3 on a release over the same item. The cases share one bar,
// so "uncheck" depends on the state that "check" leaves behind.
TEST_F(KTImageBarTest, ClicksAndCheckButtons)
{
    struct ClickCase
    {
        const char* what;
        int press, release;
        std::vector<UINT> codes;
        BOOL checkedAfter;
    };
    // A release over another item sends only code 1 and leaves the check unchanged. A disabled
    // item still sends code 1 but is never shown pressed.
    const ClickCase cases[] = {
        { "check", 1, 1, { 1, 3 }, TRUE },
        { "uncheck", 1, 1, { 1, 3 }, FALSE },
        { "released on another item", 0, 1, { 1 }, FALSE },
        { "a disabled item", 2, 2, { 1 }, FALSE },
        { "a push button", 0, 0, { 1, 3 }, FALSE },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        parent.Clear();
        clock.Advance(1000);
        POINT down = On(c.press), up = On(c.release);
        // The pointer is moved to the press point first, so the bar sees it hover before the
        // button goes down.
        platform::host::NullHost::MoveMouse(down.x, down.y);
        platform::host::NullHost::MouseDown(down.x, down.y);
        Pump();
        if (c.press == 2) {
            EXPECT_FALSE(bar.Get(2)->m_bPressed);
        }
        // The move is pumped before the release, so the bar learns the pointer has left the
        // pressed item before MouseUp arrives.
        platform::host::NullHost::MoveMouse(up.x, up.y);
        Pump();
        platform::host::NullHost::MouseUp(up.x, up.y);
        Pump();
        EXPECT_EQ(parent.Codes(), c.codes);
        EXPECT_EQ(bar.Get(1)->m_bChecked, c.checkedAfter);
        // Ids 1..3 sit at indices 0..2, so each notification carries the pressed item's id, press
        // + 1, even when the release lands elsewhere.
        for (auto& n : parent.notifications)
            EXPECT_EQ(n.As<ImageBarNotifyInfo>().nID, static_cast<UINT>(c.press + 1));
        for (int i = 0; i < bar.GetCount(); ++i)
            EXPECT_FALSE(bar.Get(i)->m_bPressed);
    }
    // A right click ends with code 2.
    platform::host::NullHost::Click(On(0).x, On(0).y, platform::msg::MouseButton::Right);
    Pump();
    EXPECT_EQ(parent.notifications.back().code, 2u);
}

TEST_F(KTImageBarTest, ALongCaptionIsShortenedWithAToolTip)
{
    // "Fifteen letters" has 15 characters and does not fit a 45-pixel item; "Twelve chars" has 12
    // and fits. The shortened flag and the tool only change after a repaint, hence Invalidate and
    // Pump.
    bar.Get(0)->m_strText = "Fifteen letters";
    bar.Invalidate();
    Pump();
    EXPECT_TRUE(bar.Get(0)->m_bShortened);
    EXPECT_EQ(bar.GetToolTip().GetToolCount(), 1);
    CString tip;
    // Tool 1 is the item id of index 0.
    bar.GetToolTip().GetText(tip, &bar, 1);
    EXPECT_STREQ(tip, "Fifteen letters");
    bar.Get(0)->m_strText = "Twelve chars";
    bar.Invalidate();
    Pump();
    EXPECT_FALSE(bar.Get(0)->m_bShortened);
    // The tool is removed once the caption fits again.
    EXPECT_EQ(bar.GetToolTip().GetToolCount(), 0);
}

TEST_F(KTImageBarTest, IndicesOutsideTheListAreAppendedOrIgnored)
{
    // With three items, index 10 appends at 3 and index -4 appends at 4. Inserting at 0 then
    // shifts "Far" to 4. The order becomes Front, Push, Check, Off, Far, Below.
    EXPECT_EQ(bar.Insert(10, 9, -1, "Far"), 3);
    EXPECT_EQ(bar.Insert(-4, 8, -1, "Below"), 4);
    EXPECT_EQ(bar.Insert(0, 7, -1, "Front"), 0);
    EXPECT_EQ(bar.Find(9), 4);
    // Out-of-range removals change nothing, so six items remain.
    bar.Remove(42);
    bar.Remove(-1);
    EXPECT_EQ(bar.GetCount(), 6);
    EXPECT_EQ(bar.Get(6), nullptr);
    EXPECT_EQ(bar.GetItemData(6), 0u);
    bar.CheckItem(17, TRUE, FALSE);
    // After the front insert, index 2 and id 2 both name "Check"; RemoveEx(2) then removes id 2.
    bar.CheckItem(2, TRUE, TRUE); // "Check": the only checked item
    EXPECT_TRUE(bar.GetEx(2)->m_bChecked);
    bar.RemoveEx(2);
    EXPECT_EQ(bar.Find(2), -1);
    bar.RemoveAll();
    EXPECT_EQ(bar.GetCount(), 0);
    Pump();
}

// Each round empties the bar from inside a different notification, first the press (1) and then
// the click (3). The click must still finish with the count left at 0.
TEST_F(KTImageBarTest, AParentMayEmptyTheBarWhileItIsTold)
{
    for (UINT code : { 1u, 3u }) {
        // The first round left the bar empty, so the second round adds an item to click.
        if (bar.GetCount() == 0) {
            bar.Add(1, -1, "Push");
            Pump();
        }
        parent.answer = [&](const NMHDR& h) {
            if (h.code == code)
                bar.RemoveAll();
            return LRESULT { 0 };
        };
        Click(0);
        parent.answer = nullptr;
        EXPECT_EQ(bar.GetCount(), 0) << code;
        Pump();
    }
}

// ---- tip text ----------------------------------------------------------------------------------

TEST(KTTipTextTest, SizesItselfToItsTextAndAppearsAfterTheDelay)
{
    platform::ScopedTestClock clock { 10000 };
    testkit::ParentWnd owner;
    ASSERT_TRUE(owner.CreateTop(300, 200));
    KTTipText tip;
    ASSERT_TRUE(tip.Create(CPoint(50, 60), &owner));
    EXPECT_FALSE(tip.IsWindowVisible());
    EXPECT_EQ(tip.GetExStyle() & WS_EX_TOOLWINDOW, WS_EX_TOOLWINDOW);
    tip.SetWindowText("Fetal heart rate");

    CFont font;
    // CreatePointFont takes tenths of a point, so 100 is 10-point Arial. This is the font the
    // tip's size is measured against.
    font.CreatePointFont(100, "Arial");
    CClientDC dc(&tip);
    CFont* old = dc.SelectObject(&font);
    CRect measured(0, 0, 0, 0);
    dc.DrawText("Fetal heart rate", -1, &measured, DT_CALCRECT | DT_SINGLELINE);
    dc.SelectObject(old);
    CRect window;
    tip.GetWindowRect(&window);
    // The tip is the measured text plus 8 pixels in each direction, placed at the point given to
    // Create.
    EXPECT_EQ(window.Width(), measured.Width() + 8);
    EXPECT_EQ(window.Height(), measured.Height() + 8);
    EXPECT_EQ(window.TopLeft(), CPoint(50, 60));

    tip.SetMargin(10, 0);
    tip.SetWindowText("Uterine activity");
    CRect again;
    tip.GetWindowRect(&again);
    EXPECT_EQ(again.Height(), window.Height()); // a vertical margin of 0 keeps the height

    // At 300 ms the 500 ms delay has not run out. Cancel then stops the pending show, so it never
    // appears even after 800 ms in all.
    tip.ShowDelayed(500);
    testkit::AdvancePumped(clock, 300);
    EXPECT_FALSE(tip.IsWindowVisible());
    tip.Cancel();
    testkit::AdvancePumped(clock, 500);
    EXPECT_FALSE(tip.IsWindowVisible());
    tip.ShowDelayed(500);
    testkit::AdvancePumped(clock, 600);
    EXPECT_TRUE(tip.IsWindowVisible());
    tip.Cancel();
    // A delay of 0 shows the tip at once, without pumping.
    tip.ShowDelayed(0);
    EXPECT_TRUE(tip.IsWindowVisible());
    // SetFont refuses a null font and one never created.
    EXPECT_FALSE(tip.SetFont(nullptr));
    CFont empty;
    EXPECT_FALSE(tip.SetFont(&empty));
    EXPECT_TRUE(tip.SetFont(&font));
}

// ---- title -------------------------------------------------------------------------------------

class GradientPicture
{
public:
    // The bitmap is 4 pixels high and is filled with RGB(1, 2, 3) first, so any pixel the gradient
    // leaves alone stays distinguishable.
    GradientPicture(int width, int level, COLORREF a, COLORREF b)
    {
        dc.CreateCompatibleDC(nullptr);
        bitmap.CreateCompatibleBitmap(&dc, width, 4);
        old = dc.SelectObject(&bitmap);
        dc.FillSolidRect(0, 0, width, 4, RGB(1, 2, 3));
        KTTitle::DrawGradientBox(&dc, CRect(0, 0, width, 4), level, a, b);
    }
    ~GradientPicture() { dc.SelectObject(old); }
    // Reads row 1 and keeps only the red, green and blue bytes.
    COLORREF At(int x) const { return dc.GetPixel(x, 1) & 0xFFFFFF; }

    CDC dc;
    CBitmap bitmap;
    // The bitmap selected before; the destructor puts it back, so this bitmap is deselected before
    // it is destroyed.
    CBitmap* old { nullptr };
};

TEST(KTTitleTest, GradientBandsRunFromTheSecondColourAtTheRight)
{
    const COLORREF black = RGB(0, 0, 0), white = RGB(255, 255, 255);
    {
        GradientPicture p(256, 128, black, white);
        EXPECT_EQ(p.At(255), white);
        EXPECT_EQ(p.At(254), white);
        EXPECT_NE(p.At(253), white); // bands of 2 pixels
        EXPECT_EQ(p.At(253), p.At(252));
        EXPECT_EQ(p.At(0), black);
        EXPECT_EQ(p.At(2), black);
        EXPECT_EQ(p.At(3), RGB(3, 3, 3)); // the band with k = 2: 255 x 2 / 128
    }
    {
        // At 100 pixels wide with level 128, the two left pixels are still black but the third is
        // not.
        GradientPicture p(100, 128, black, white);
        EXPECT_EQ(p.At(99), white);
        EXPECT_EQ(p.At(0), black);
        EXPECT_EQ(p.At(1), black);
        EXPECT_NE(p.At(2), black); // only 100 of the 128 steps are reached
    }
    // A level of 0 or below paints the whole width in the first colour: both ends come out black
    // rather than RGB(1, 2, 3).
    for (int level : { 0, -3 }) {
        GradientPicture p(50, level, black, white);
        EXPECT_EQ(p.At(0), black);
        EXPECT_EQ(p.At(49), black);
    }
}

TEST(KTTitleTest, TheDefaultTitleFadesFromWhiteToBlackWithWhiteText)
{
    testkit::ParentWnd owner;
    ASSERT_TRUE(owner.CreateTop(300, 100));
    KTTitle title;
    ASSERT_TRUE(title.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 256, 24), &owner, 1));
    title.SetWindowText("Central station");
    Pump();
    // The default title is white at the right and black at the left, drawn over the full 256-pixel
    // width.
    EXPECT_EQ(ClientPixel(title, 255, 2) & 0xFFFFFF, RGB(255, 255, 255));
    EXPECT_EQ(ClientPixel(title, 0, 2) & 0xFFFFFF, RGB(0, 0, 0));
    bool whiteText = false;
    // Somewhere in the text area (x 5..59, y 4..19), at least one pixel must be pure white text.
    for (int x = 5; x < 60 && !whiteText; ++x)
        for (int y = 4; y < 20; ++y)
            if ((ClientPixel(title, x, y) & 0xFFFFFF) == RGB(255, 255, 255))
                whiteText = true;
    EXPECT_TRUE(whiteText);
    // The second colour given to SetBkColor is the one at the right edge.
    title.SetBkColor(RGB(0, 0, 128), RGB(0, 128, 255));
    Pump();
    EXPECT_EQ(ClientPixel(title, 255, 2) & 0xFFFFFF, RGB(0, 128, 255));
}

} // namespace
