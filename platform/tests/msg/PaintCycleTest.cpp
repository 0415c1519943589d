// The paint cycle: invalidation collects an update area; WM_ERASEBKGND and WM_PAINT come when
// the queue has nothing else; BeginPaint hands over the area; the drawing module's hooks get
// the geometry of the window in its top-level surface.
#include "platform/host/null/NullHost.h"
#include "platform/msg/WindowSurfaceHooks.h"
#include "testkit/TestWindow.h"

#include <gtest/gtest.h>

using testkit::RecordingWnd;
using platform::host::NullHost;

namespace {

// Paints with BeginPaint/EndPaint and keeps what it was given.
class PaintingWnd : public RecordingWnd
{
public:
    PaintingWnd()
    {
        onMessage = [this](UINT m, WPARAM, LPARAM, LRESULT&) {
            if (m != WM_PAINT)
                return false;
            PAINTSTRUCT ps;
            ::BeginPaint(m_hWnd, &ps);
            painted.push_back(CRect(ps.rcPaint));
            erasedFlags.push_back(ps.fErase);
            ::EndPaint(m_hWnd, &ps);
            return true;
        };
    }
    std::vector<CRect> painted;
    std::vector<BOOL> erasedFlags;
};

class PaintCycle : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(window.CreateTop(CRect(0, 0, 300, 200), WS_POPUP | WS_VISIBLE));
        NullHost::PumpPending();
        window.log.clear();
        window.painted.clear();
    }
    PaintingWnd window;
};

TEST_F(PaintCycle, PaintComesAfterThePostedMessagesWithEraseFirst)
{
    // The WM_APP posted between the two invalidations is dispatched first, because WM_PAINT is
    // made only once the queue holds nothing else. Sequence keeps just these three messages in log
    // order. WM_ERASEBKGND is logged after WM_PAINT because BeginPaint sends it from inside the
    // paint handler, before any drawing.
    window.InvalidateRect(CRect(10, 10, 20, 20), TRUE);
    window.PostMessage(WM_APP);
    window.InvalidateRect(CRect(50, 40, 60, 80), TRUE);
    NullHost::PumpPending();
    EXPECT_EQ(window.Sequence({ WM_APP, WM_ERASEBKGND, WM_PAINT }), (std::vector<UINT> { WM_APP, WM_PAINT, WM_ERASEBKGND }));
    // One paint for both areas, with their bounding rectangle.
    ASSERT_EQ(window.painted.size(), 1u);
    // The union of (10,10,20,20) and (50,40,60,80) is (10,10,60,80).
    EXPECT_EQ(window.painted[0], CRect(10, 10, 60, 80));
    // A second pump finds nothing, so BeginPaint/EndPaint left no update area behind.
    EXPECT_EQ(NullHost::PumpPending(), 0);
}

TEST_F(PaintCycle, InvalidationWithoutEraseSendsNoEraseMessage)
{
    // nullptr invalidates the whole 300x200 client area; with erase FALSE, BeginPaint sends no
    // WM_ERASEBKGND.
    window.InvalidateRect(nullptr, FALSE);
    NullHost::PumpPending();
    EXPECT_EQ(window.Count(WM_ERASEBKGND), 0);
    ASSERT_EQ(window.painted.size(), 1u);
    EXPECT_EQ(window.painted[0], CRect(0, 0, 300, 200));
    EXPECT_EQ(window.erasedFlags[0], FALSE);
}

TEST_F(PaintCycle, AHandlerThatDoesNotPaintIsNotAskedAgainAndAgain)
{
    // This handler claims WM_PAINT without calling BeginPaint, so its area is never validated;
    // still, a pump delivers it exactly one WM_PAINT.
    RecordingWnd lazy;
    ASSERT_TRUE(lazy.CreateTop(CRect(0, 0, 50, 50), WS_POPUP | WS_VISIBLE));
    lazy.onMessage = [](UINT m, WPARAM, LPARAM, LRESULT&) { return m == WM_PAINT; };
    NullHost::PumpPending();
    EXPECT_EQ(lazy.Count(WM_PAINT), 1);
}

TEST_F(PaintCycle, UpdateWindowPaintsAtOnceAndValidatedAreasAreNotPainted)
{
    window.Invalidate();
    // UpdateWindow sends WM_PAINT straight away, so the paint is recorded without pumping.
    window.UpdateWindow();
    EXPECT_EQ(window.painted.size(), 1u);
    window.Invalidate();
    // Validating the whole window empties the area, so neither UpdateWindow nor the pump may
    // paint.
    window.ValidateRect(nullptr);
    window.UpdateWindow();
    NullHost::PumpPending();
    EXPECT_EQ(window.painted.size(), 1u);
}

TEST_F(PaintCycle, HiddenWindowsAreNotPainted)
{
    // While the window is hidden the invalidation yields no paint; once it is shown again, exactly
    // one paint follows.
    window.ShowWindow(SW_HIDE);
    window.Invalidate();
    NullHost::PumpPending();
    EXPECT_TRUE(window.painted.empty());
    window.ShowWindow(SW_SHOW);
    NullHost::PumpPending();
    EXPECT_EQ(window.painted.size(), 1u);
}

TEST_F(PaintCycle, NothingIsPaintedWhileRedrawIsOff)
{
    // With redraw off the area is held back; turning it on lets the pump paint once.
    window.SetRedraw(FALSE);
    window.Invalidate();
    NullHost::PumpPending();
    EXPECT_TRUE(window.painted.empty());
    window.SetRedraw(TRUE);
    NullHost::PumpPending();
    EXPECT_EQ(window.painted.size(), 1u);
}

TEST_F(PaintCycle, InvalidationDuringPaintingIsPaintedNextTime)
{
    bool first = true;
    // This replaces the constructor's handler; on the first paint it invalidates again between
    // BeginPaint and EndPaint.
    window.onMessage = [&](UINT m, WPARAM, LPARAM, LRESULT&) {
        if (m != WM_PAINT)
            return false;
        PAINTSTRUCT ps;
        ::BeginPaint(window.m_hWnd, &ps);
        window.painted.push_back(CRect(ps.rcPaint));
        if (first)
            window.InvalidateRect(CRect(1, 1, 2, 2), FALSE);
        first = false;
        ::EndPaint(window.m_hWnd, &ps);
        return true;
    };
    window.Invalidate();
    NullHost::PumpPending();
    // EndPaint must keep the new area, and the second paint gets only that area, because
    // BeginPaint already took the first one.
    ASSERT_EQ(window.painted.size(), 2u);
    EXPECT_EQ(window.painted[1], CRect(1, 1, 2, 2));
}

TEST_F(PaintCycle, ChildrenOfAParentWithoutClipChildrenPaintAfterIt)
{
    PaintingWnd child;
    ASSERT_TRUE(child.CreateChild(&window, CRect(100, 50, 200, 150), 1));
    NullHost::PumpPending();
    window.painted.clear();
    child.painted.clear();
    std::vector<HWND> order;
    // note wraps a window's current handler: it copies the old handler into paint, records the
    // window on WM_PAINT, then forwards, so the painting still happens.
    auto note = [&](PaintingWnd& w) {
        auto paint = w.onMessage;
        w.onMessage = [&order, &w, paint](UINT m, WPARAM wp, LPARAM lp, LRESULT& r) {
            if (m == WM_PAINT)
                order.push_back(w.m_hWnd);
            return paint(m, wp, lp, r);
        };
    };
    note(window);
    note(child);
    // The child sits at (100,50,200,150). The overlap of (150,100,250,190) with it is
    // (150,100,200,150); minus the child's origin that gives (50,50,100,100).
    window.InvalidateRect(CRect(150, 100, 250, 190), TRUE);
    NullHost::PumpPending();
    EXPECT_EQ(order, (std::vector<HWND> { window.m_hWnd, child.m_hWnd }));
    ASSERT_EQ(child.painted.size(), 1u);
    EXPECT_EQ(child.painted[0], CRect(50, 50, 100, 100)); // in the child's own coordinates

    // With WS_CLIPCHILDREN the parent's invalidation stays its own.
    window.ModifyStyle(0, WS_CLIPCHILDREN);
    // A whole-window invalidation no longer reaches the child, so its count stays at one.
    window.Invalidate();
    NullHost::PumpPending();
    EXPECT_EQ(child.painted.size(), 1u);
}

TEST_F(PaintCycle, RedrawWindowFlags)
{
    PaintingWnd child;
    ASSERT_TRUE(child.CreateChild(&window, CRect(0, 0, 50, 50), 1));
    window.ModifyStyle(0, WS_CLIPCHILDREN);
    NullHost::PumpPending();
    window.painted.clear();
    child.painted.clear();

    // RDW_ALLCHILDREN reaches the child despite WS_CLIPCHILDREN, and RDW_UPDATENOW paints both
    // before returning.
    window.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    EXPECT_EQ(window.painted.size(), 1u); // painted before RedrawWindow returned
    EXPECT_EQ(child.painted.size(), 1u);

    window.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
    // RDW_VALIDATE cancels the invalidation just made, so the pump paints nothing.
    window.RedrawWindow(nullptr, nullptr, RDW_VALIDATE | RDW_ALLCHILDREN);
    NullHost::PumpPending();
    EXPECT_EQ(window.painted.size(), 1u);
    EXPECT_EQ(child.painted.size(), 1u);

    // RDW_INTERNALPAINT asks for a WM_PAINT with no invalid area, so rcPaint comes back empty.
    window.RedrawWindow(nullptr, nullptr, RDW_INTERNALPAINT);
    NullHost::PumpPending();
    ASSERT_EQ(window.painted.size(), 2u);
    EXPECT_TRUE(window.painted[1].IsRectEmpty());
}

TEST_F(PaintCycle, AChildThatMovesAwayHasTheWindowsItUncoversPaintThere)
{
    // Two tiles of a grid while it is laid out anew: the second still lies over the place the
    // first has grown into, and may have drawn there. Moving it on uncovers that place.
    window.ModifyStyle(0, WS_CLIPCHILDREN);
    PaintingWnd first, second;
    ASSERT_TRUE(first.CreateChild(&window, CRect(0, 0, 100, 100), 1));
    ASSERT_TRUE(second.CreateChild(&window, CRect(60, 0, 120, 100), 2));
    NullHost::PumpPending();
    window.painted.clear();
    first.painted.clear();

    // second moves from (60,0,120,100) to (150,0,210,100) and uncovers x 60..120. first owns
    // 60..100 of that and, with its origin at 0,0, gets (60,0,100,100); the parent gets the whole
    // uncovered strip.
    second.MoveWindow(150, 0, 60, 100);
    NullHost::PumpPending();
    ASSERT_EQ(first.painted.size(), 1u);
    EXPECT_EQ(first.painted[0], CRect(60, 0, 100, 100));
    ASSERT_EQ(window.painted.size(), 1u);
    EXPECT_EQ(window.painted[0], CRect(60, 0, 120, 100));
}

TEST_F(PaintCycle, GrowingAWindowPaintsOnlyTheNewArea)
{
    // Widening from 300 to 400 leaves the old 300 columns valid, so only x 300..400 is painted.
    window.MoveWindow(0, 0, 400, 200);
    NullHost::PumpPending();
    ASSERT_EQ(window.painted.size(), 1u);
    EXPECT_EQ(window.painted[0], CRect(300, 0, 400, 200));
}

// ---- the drawing module's hooks ---------------------------------------------------------------------

TEST(PaintHooks, DeviceContextsAreMadeByTheRegisteredFactoryWithTheWindowsPlaceInItsSurface)
{
    std::vector<platform::msg::DcRequest> requests;
    std::vector<HDC> released;
    platform::msg::SetDcFactory(
        [&](const platform::msg::DcRequest& r) {
            requests.push_back(r);
            // Each request gets a distinct made-up handle, 0x100 plus the request count, so the
            // first is 0x101.
            return reinterpret_cast<HDC>(static_cast<std::uintptr_t>(0x100 + requests.size()));
        },
        [&](HWND, HDC dc) { released.push_back(dc); });
    HDC erasedWith = nullptr;
    platform::msg::SetBackgroundEraser([&](HWND, HDC dc, HBRUSH) {
        erasedWith = dc;
        return true;
    });

    PaintingWnd frame, child;
    // The frame's 1-pixel border puts its client area at (1,1) in the surface; the child at
    // (350,10) in that client area therefore starts at (351,11).
    ASSERT_TRUE(frame.CreateTop(CRect(100, 100, 500, 400), WS_POPUP | WS_VISIBLE | WS_BORDER));
    ASSERT_TRUE(child.CreateChild(&frame, CRect(350, 10, 450, 60), 1));
    NullHost::PumpPending();
    requests.clear();
    released.clear();
    erasedWith = nullptr;

    child.InvalidateRect(CRect(0, 0, 10, 10), TRUE);
    NullHost::PumpPending();
    ASSERT_EQ(requests.size(), 1u);
    const auto& r = requests[0];
    EXPECT_EQ(r.kind, platform::msg::DcKind::Paint);
    EXPECT_EQ(r.topLevel, frame.m_hWnd);
    EXPECT_EQ(CPoint(r.originInTop), CPoint(351, 11)); // inside the frame's 1-pixel border
    // The invalidated (0,0,10,10), shifted by (351,11), gives (351,11,361,21).
    EXPECT_EQ(CRect(r.clipInTop), CRect(351, 11, 361, 21));
    EXPECT_EQ(erasedWith, reinterpret_cast<HDC>(0x101));
    // fErase is FALSE because the registered eraser returned true.
    EXPECT_EQ(child.erasedFlags.back(), FALSE); // the eraser did it
    EXPECT_EQ(released, std::vector<HDC> { reinterpret_cast<HDC>(0x101) });

    // When nothing erased the background, the painter is told to.
    platform::msg::SetBackgroundEraser([](HWND, HDC, HBRUSH) { return false; });
    child.Invalidate(TRUE);
    NullHost::PumpPending();
    EXPECT_EQ(child.erasedFlags.back(), TRUE);

    // A window DC is clipped to the part of the child that the frame's client area shows.
    HDC dc = ::GetDC(child.m_hWnd);
    ASSERT_NE(dc, nullptr);
    // The frame's client area is 398x298, so in the surface it spans x 1..399. The child's x
    // 351..451 is therefore clipped at 399.
    EXPECT_EQ(CRect(requests.back().clipInTop), CRect(351, 11, 399, 61));
    ::ReleaseDC(child.m_hWnd, dc);

    platform::msg::WindowSurfaceGeometry g;
    ASSERT_TRUE(platform::msg::GetWindowSurfaceGeometry(child.m_hWnd, &g));
    // topLevelSize is the frame's full 400x300, border included.
    EXPECT_EQ(CSize(g.topLevelSize), CSize(400, 300));
    EXPECT_EQ(CRect(g.windowInTop), CRect(351, 11, 451, 61));
    EXPECT_EQ(CRect(g.visibleInTop), CRect(351, 11, 399, 61));

    // The hooks are set process-wide and these lambdas refer to this test's locals, so they are
    // cleared before those locals go.
    platform::msg::SetDcFactory(nullptr, nullptr);
    platform::msg::SetBackgroundEraser(nullptr);
}

TEST(PaintHooks, TopLevelListenersHearCreationResizeAndDestructionAndSlotsGoWithTheWindow)
{
    std::vector<std::pair<HWND, platform::msg::TopLevelEvent>> events;
    // The cookie returned here is what RemoveTopLevelListener needs later.
    int cookie = platform::msg::AddTopLevelListener([&](HWND h, platform::msg::TopLevelEvent e) { events.emplace_back(h, e); });
    std::weak_ptr<void> watch;
    HWND h;
    {
        RecordingWnd top, child;
        ASSERT_TRUE(top.CreateTop(CRect(0, 0, 100, 100), WS_POPUP));
        ASSERT_TRUE(child.CreateChild(&top, CRect(0, 0, 10, 10), 1));
        h = top.m_hWnd;
        // Whatever the drawing module keeps there (nothing without one): the slot of a child
        // is its top-level's.
        auto held = platform::msg::GetSurfaceSlot(top.m_hWnd);
        watch = held;
        // A child's slot is set to the same object and read back equal. After held.reset() only
        // the windows can still hold it.
        EXPECT_TRUE(platform::msg::SetSurfaceSlot(child.m_hWnd, held));
        EXPECT_EQ(platform::msg::GetSurfaceSlot(child.m_hWnd), held);
        held.reset();
        top.ShowWindow(SW_SHOW);
        top.MoveWindow(0, 0, 200, 100);
    }
    // The listener is removed before checking, so later windows cannot add to events, which this
    // lambda refers to.
    platform::msg::RemoveTopLevelListener(cookie);
    using E = platform::msg::TopLevelEvent;
    // Only the top-level reports events: created hidden, then shown, resized, and hidden and
    // destroyed when the scope ends; the child adds none.
    std::vector<std::pair<HWND, E>> expected { { h, E::Created }, { h, E::Shown }, { h, E::Resized }, { h, E::Hidden }, { h, E::Destroyed } };
    EXPECT_EQ(events, expected);
    // Once both windows are destroyed no one holds the slot object any more.
    EXPECT_TRUE(watch.expired());
}

} // namespace
