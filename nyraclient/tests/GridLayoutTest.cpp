// The bed grid: the tile rectangles of each display mode (with and without an enlarged bed),
// which beds get tile windows on which page, the order of the beds with "Device Position Fix",
// and the picture of a grid a nurse sees.
#include "support/BedWindowHarness.h"
#include "support/StationHarness.h"

#include "nyraclient/manager/CClientLayout.h"

#include "platform/gdi/Image.h"
#include "platform/gdi/TextRecorder.h"
#include "platform/gdi/WindowDCs.h"
#include "testkit/Golden.h"
#include "testkit/Pump.h"
#include "testkit/TextLayout.h"

#include <gtest/gtest.h>

#include <regex>

using namespace stationtest;
using testkit::Pump;

namespace {

// A manager without a window whose array has `entries` places (one bed, the rest empty places
// from "Device Position Fix"), for the enlarged layouts that depend on it.
struct Owner
{
    // Position fix is switched on before any bed connects, so the beds are sorted into places by
    // monitor number. Up to three LAN beds are connected, with keys 1, 2 and 3.
    explicit Owner(int entries)
    {
        NyraConfig config = manager.GetConfig();
        config.DevicePositionFix = 1;
        manager.SetConfig(config, FALSE);
        for (int i = 0; i < std::min(entries, 3); ++i)
            manager.ConnectedAsLan(10, 0, 0, BYTE(i + 1), i + 1);
        if (entries > 3) {
            // Above three entries, the first bed takes `entries` as its monitor number, and the
            // sort with position fix pads the array with empty places up to that number.
            manager.GetClient(0)->MonitorPacket().SetMonitorNumber(BYTE(entries));
            manager.Sort(FALSE); // places 1 .. 16 and no more beds: 16 entries
        }
    }
    // ClearAll and the flush of deferred deletes run before the member manager is destroyed, so
    // the bed windows and clients it made are gone first.
    ~Owner() { manager.ClearAll(); nyraclient::FlushDeferredDeletes(); }
    NyraClientManager manager;
};

// One row of the table: a display mode, an optional owner, a grid area, and the tile count and
// rectangles expected from Recalc.
struct LayoutCase
{
    const char* name;
    int mode;
    // A value of -1 means the layout gets no owner at all, and SetOwner receives nullptr.
    int entries;   // of the owner; -1 none
    BOOL expanded;
    CSize area;
    int tiles;
    // A spot check of chosen tile indexes; the other tiles are not compared.
    std::vector<std::pair<int, CRect>> someTiles;
    // The expected rectangle of the enlarged bed; an empty CRect means no bed is enlarged.
    CRect enlarged;
};

TEST(GridLayout, ModesAndSizesGiveTheseTiles)
{
    // Worked numbers: in mode 1 each half of 1000x800 is 400 high, inset by 2, which gives
    // {2,2,998,398} and {2,402,998,798}. The odd 1001x801 area yields the same tile 6 as 1000x800,
    // so the spare pixel is dropped. Enlarged with three entries, one column of 8 small tiles,
    // each 96 high, sits at x 834..996 and the bed takes 4..832. With nine or more, a second
    // column appears: tiles 0..7 are at 668..830 and tiles 8..15 at 834..996.
    const LayoutCase cases[] = {
        { "two beds", 1, -1, FALSE, { 1000, 800 }, 2, { { 0, { 2, 2, 998, 398 } }, { 1, { 2, 402, 998, 798 } } }, {} },
        { "four beds", 2, -1, FALSE, { 1000, 800 }, 4, { { 0, { 2, 2, 498, 398 } }, { 3, { 502, 402, 998, 798 } } }, {} },
        { "eight beds, odd size", 3, -1, FALSE, { 1001, 801 }, 8, { { 6, { 502, 402, 748, 798 } } }, {} },
        { "sixteen beds", 4, -1, FALSE, { 1000, 800 }, 16, { { 5, { 252, 202, 498, 398 } }, { 15, { 752, 602, 998, 798 } } }, {} },
        { "sixteen beds with a margin", 4, -1, FALSE, { 1007, 800 }, 16, { { 0, { 3, 2, 250, 198 } } }, {} },
        { "mode 0 without an enlarged bed", 0, -1, FALSE, { 1000, 800 }, 16, { { 15, { 752, 602, 998, 798 } } }, {} },
        { "one bed enlarged", 0, 1, TRUE, { 1000, 800 }, 8, { { 0, { 0, 0, 0, 0 } }, { 7, { 0, 0, 0, 0 } } }, { 4, 2, 996, 798 } },
        { "three beds, one enlarged", 0, 3, TRUE, { 1000, 800 }, 8, { { 0, { 834, 2, 996, 98 } }, { 7, { 834, 702, 996, 798 } } }, { 4, 2, 832, 798 } },
        { "nine or more entries, one enlarged", 0, 9, TRUE, { 1000, 800 }, 16,
          { { 0, { 668, 2, 830, 98 } }, { 8, { 834, 2, 996, 98 } }, { 15, { 834, 702, 996, 798 } } }, { 4, 2, 666, 798 } },
        { "no mode", -1, -1, FALSE, { 1000, 800 }, 0, {}, {} },
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        // An owner is built only when the case names entries; the enlarged layouts read its array
        // size.
        std::unique_ptr<Owner> owner = c.entries >= 0 ? std::make_unique<Owner>(c.entries) : nullptr;
        CClientLayout layout;
        layout.SetOwner(owner != nullptr ? &owner->manager : nullptr);
        // A mode of -1 skips SetMode, so the layout keeps its default, which this table expects to
        // give no tiles.
        if (c.mode >= 0)
            layout.SetMode(static_cast<DISPMODE>(c.mode), FALSE);
        layout.SetExpanded(c.expanded, FALSE);
        layout.Recalc(c.area.cx, c.area.cy);
        EXPECT_EQ(layout.GetTileCount(), c.tiles);
        for (const auto& [index, rect] : c.someTiles)
            EXPECT_EQ(layout.GetTileRect(index), rect) << "tile " << index;
        EXPECT_EQ(layout.GetExpandedRect(), c.enlarged);
        // An index equal to the tile count is one past the last tile, so it and -1 both get an
        // empty rectangle.
        EXPECT_EQ(layout.GetTileRect(c.tiles), CRect()) << "a tile beyond the page has no place";
        EXPECT_EQ(layout.GetTileRect(-1), CRect());
    }
}

TEST(GridLayout, AZeroSizeKeepsTheLastAreaAndGivesNoTiles)
{
    CClientLayout layout;
    // SetMode returns 1 when the mode changes and 0 when it is already set.
    EXPECT_EQ(layout.SetMode(DISPMODE_4CH, TRUE), 1);
    EXPECT_EQ(layout.SetMode(DISPMODE_4CH, TRUE), 0);
    layout.Recalc(1000, 800);
    // A zero width leaves the layout with no tiles, yet GetArea still reports the previous
    // 1000x800.
    layout.Recalc(0, 800);
    EXPECT_EQ(layout.GetTileCount(), 0);
    EXPECT_EQ(layout.GetArea(), CSize(1000, 800));
    // SetMode with TRUE recalculates against the stored area, so two tiles appear without another
    // Recalc; the page size equals the tile count.
    layout.SetMode(DISPMODE_2CH, TRUE); // recomputed for the stored area
    EXPECT_EQ(layout.GetTileCount(), 2);
    EXPECT_EQ(layout.GetPageSize(), 2);
}

// ---- the manager's grid --------------------------------------------------------------------------

class Grid : public ::testing::Test
{
protected:
    // A bed listed by another station with this monitor number, sorted into place.
    NyraClientInfo* AddListed(int number)
    {
        // Each added bed gets a fresh key, so its peer address 10.0.0.key is new and
        // ConnectedAsLan returns that key.
        const int key = ++m_nextKey;
        EXPECT_EQ(m_station.manager.ConnectedAsLan(10, 0, 0, BYTE(key), key), key);
        // PeerCheck turns the address back into the bed's index in the manager's array.
        NyraClientInfo* client = m_station.manager.GetClient(m_station.manager.PeerCheck(10, 0, 0, BYTE(key)));
        client->MonitorPacket().SetMonitorNumber(BYTE(number));
        // The sort follows the new monitor number, placing the bed by its number when position fix
        // is on.
        m_station.manager.Sort(TRUE);
        return client;
    }
    void PositionFix(int on)
    {
        NyraConfig config = m_station.manager.GetConfig();
        config.DevicePositionFix = on;
        m_station.manager.SetConfig(config, FALSE);
    }

    Station m_station;
    int m_nextKey { 0 };
};

TEST_F(Grid, MirroredBedsOneFiveAndSeventeenTakeTwoPagesInModeFour)
{
    // With position fix, beds numbered 1, 5 and 17 land at indexes 0, 4 and 16. The array then
    // holds 17 places, which makes two pages of 16.
    PositionFix(1);
    m_station.manager.SetDisplayMode(4, TRUE);
    m_station.manager.ResetLayout(0, 0, 800, 600);
    NyraClientInfo* one = AddListed(1);
    NyraClientInfo* five = AddListed(5);
    NyraClientInfo* seventeen = AddListed(17);

    NyraClientManager& manager = m_station.manager;
    ASSERT_EQ(manager.GetClientCount(), 17);
    EXPECT_EQ(manager.GetClient(0), one);
    EXPECT_EQ(manager.GetClient(4), five);
    EXPECT_EQ(manager.GetClient(16), seventeen);
    EXPECT_EQ(manager.GetTotalPageCount(), 2);
    EXPECT_TRUE(manager.CanNext());
    EXPECT_FALSE(manager.CanPrev());
    // Only beds on the page shown get a tile window; bed 17 on page two has none yet.
    EXPECT_NE(one->GetControl(), nullptr);
    EXPECT_NE(five->GetControl(), nullptr);
    EXPECT_EQ(seventeen->GetControl(), nullptr);
    // Bed 5 sits in tile position 5 (index 4) of the first page.
    CRect rect;
    five->GetControl()->GetWindowRect(&rect);
    m_station.parent.ScreenToClient(&rect);
    EXPECT_EQ(rect, manager.GetLayout().GetTileRect(4));

    manager.ShowNextPage();
    EXPECT_EQ(manager.GetCurrentPage(), 1);
    EXPECT_EQ(one->GetControl(), nullptr);
    EXPECT_EQ(five->GetControl(), nullptr);
    ASSERT_NE(seventeen->GetControl(), nullptr);
    // Showing page two frees the first page's tile ids, so bed 17 reuses id 0.
    EXPECT_EQ(seventeen->GetTileID(), 0) << "the tile ids of the first page were given back";
    EXPECT_FALSE(manager.CanNext());
    EXPECT_TRUE(manager.CanPrev());
    // Asking for a page past the last one leaves the current page where it is.
    manager.ShowNextPage(); // nothing beyond the last page
    EXPECT_EQ(manager.GetCurrentPage(), 1);

    // The only bed of the last page goes: the grid falls back to the new last page.
    manager.RemoveClient(seventeen, TRUE);
    // The removal is deferred, so the flush must run before the page count is checked.
    nyraclient::FlushDeferredDeletes();
    EXPECT_EQ(manager.GetTotalPageCount(), 1);
    EXPECT_EQ(manager.GetCurrentPage(), 0);
    // Falling back to page zero gives bed one its tile window again.
    EXPECT_NE(one->GetControl(), nullptr);
}

// Two bedside monitors that both say they are number 5, over real sockets: in the grid of 16
// both are on the first page, the one that came later in the first empty place. When the first
// one goes, the other moves to place 5; a monitor numbered 5 that comes then takes the first
// empty place, as the later of two does on a fresh start.
TEST_F(Grid, TwoMonitorsOfOneNumberAreBothOnTheFirstPageOfSixteen)
{
    PositionFix(1);
    NyraClientManager& manager = m_station.manager;
    manager.SetDisplayMode(4, TRUE);
    manager.ResetLayout(0, 0, 800, 600);
    std::vector<std::unique_ptr<MonitorSim>> sims;
    // The lambda drives one simulated monitor through its connect packet and its monitor packet.
    // It expects the monitor packet to be acknowledged, and returns the attached bed.
    const auto connect = [&](int number) {
        NyraClientSock* sock = nullptr;
        sims.push_back(m_station.ConnectMonitor(sock));
        NyraClientInfo* client = m_station.Attach(*sims.back(), sock);
        Exchange(*sims.back(), sims.back()->ConnectPacket(), 1);
        sims.back()->SetMonitorNumber(number);
        const auto replies = Exchange(*sims.back(), sims.back()->MonitorPacket(), 1);
        EXPECT_TRUE(!replies.empty() && replies[0].IsAck(PK_TYPE_MONITOR));
        return client;
    };
    // The bed's tile shows at `place` (0 to 15) of the first page, the page shown.
    const auto showsAt = [&](NyraClientInfo* client, int place) {
        SCOPED_TRACE(place);
        EXPECT_EQ(manager.GetTotalPageCount(), 1);
        EXPECT_EQ(manager.GetCurrentPage(), 0);
        // FindClient must report the expected place before the tile window's position is compared
        // with the layout's rectangle for that place.
        ASSERT_EQ(manager.FindClient(client, 0), place);
        ASSERT_NE(client->GetControl(), nullptr);
        CWnd* tile = client->GetControl();
        EXPECT_TRUE(tile->GetStyle() & WS_VISIBLE);
        CRect rect;
        tile->GetWindowRect(&rect);
        m_station.parent.ScreenToClient(&rect);
        EXPECT_EQ(rect, manager.GetLayout().GetTileRect(place));
    };

    NyraClientInfo* first = connect(5);
    NyraClientInfo* second = connect(5);
    // Both monitors claim place 5; the later one takes the first empty place, 0. The padding stops
    // at 16 places.
    ASSERT_EQ(manager.GetClientCount(), 16) << "no bed after the 16 places";
    showsAt(first, 4);
    showsAt(second, 0);
    // A second sort must keep both beds where they already are.
    manager.Sort(TRUE); // sorting again moves nobody
    showsAt(first, 4);
    showsAt(second, 0);

    // The first monitor goes: the other one takes its own place.
    ASSERT_TRUE(sims[0]->Send(sims[0]->DisconnectPacket()));
    // The disconnect travels over the socket, so the test pumps messages until the first bed has
    // left the array.
    ASSERT_TRUE(PumpUntil([&] { return manager.FindClient(first, 0) < 0; }));
    nyraclient::FlushDeferredDeletes();
    showsAt(second, 4);
    // Place 0 is empty again once the second bed has moved to its own place.
    EXPECT_EQ(manager.GetClient(0), nullptr);

    // A monitor numbered 5 comes (back): place 5 stays with the bed that holds it.
    NyraClientInfo* back = connect(5);
    ASSERT_EQ(manager.GetClientCount(), 16);
    showsAt(second, 4);
    showsAt(back, 0);
}

TEST_F(Grid, WithoutPositionFixBedsAreOrderedByMonitorNumber)
{
    // Without position fix there are no empty places: the two beds are simply ordered by number, 3
    // before 9.
    NyraClientInfo* nine = AddListed(9);
    NyraClientInfo* three = AddListed(3);
    EXPECT_EQ(m_station.manager.GetClientCount(), 2);
    EXPECT_EQ(m_station.manager.GetClient(0), three);
    EXPECT_EQ(m_station.manager.GetClient(1), nine);
}

TEST_F(Grid, AModeTheGridDoesNotKnowShowsModeZeroAndNoModeMeansNoPages)
{
    // A manager built without a parent window and without a mode: the page size is 0 and so is the
    // page count.
    NyraClientManager bare;
    bare.ConnectedAsLan(10, 0, 0, 1, 1);
    EXPECT_EQ(bare.GetPageSize(), 0);
    EXPECT_EQ(bare.GetTotalPageCount(), 0) << "no mode yet: no pages, and no division by zero";
    bare.ResetLayout(0, 0, 800, 600);
    bare.ClearAll();
    nyraclient::FlushDeferredDeletes();

    // Each unknown mode falls back to mode 0. Mode 4 is set between rounds so every call is a real
    // change of mode.
    for (int mode : { -1, 5, 9, 1000 }) {
        SCOPED_TRACE(mode);
        m_station.manager.SetDisplayMode(mode, TRUE);
        EXPECT_EQ(m_station.manager.GetDisplayMode(), 0);
        m_station.manager.SetDisplayMode(4, TRUE);
    }
}

TEST_F(Grid, ModeZeroEnlargesTheFirstBedAndAnotherModeCollapsesIt)
{
    m_station.manager.ResetLayout(0, 0, 1000, 800);
    NyraClientInfo* three = AddListed(3);
    // Bed 1 is added second but sorts first, and mode 0 enlarges the first bed in the array.
    NyraClientInfo* one = AddListed(1);
    m_station.manager.SetDisplayMode(0, TRUE);
    EXPECT_EQ(m_station.manager.GetExpandedClient(), one);
    ASSERT_NE(one->GetEnlargedControl(), nullptr);
    // Two beds: one column of small tiles at the right, the enlarged bed beside it.
    CRect rect;
    one->GetEnlargedControl()->GetWindowRect(&rect);
    m_station.parent.ScreenToClient(&rect);
    EXPECT_EQ(rect, m_station.manager.GetLayout().GetExpandedRect());
    // With two beds the single column of small tiles starts at 834, as in the layout table, so the
    // enlarged bed ends at 832.
    EXPECT_EQ(rect.right, 832);

    // ExpandClient moves the enlargement to another bed and returns 1; the former bed loses its
    // enlarged window.
    EXPECT_EQ(m_station.manager.ExpandClient(three, TRUE), 1);
    EXPECT_EQ(one->GetEnlargedControl(), nullptr);
    EXPECT_NE(three->GetEnlargedControl(), nullptr);

    // A mode other than 0 collapses the enlarged bed and leaves enlarge mode.
    m_station.manager.SetDisplayMode(2, TRUE);
    EXPECT_EQ(m_station.manager.GetExpandedClient(), nullptr);
    EXPECT_EQ(three->GetEnlargedControl(), nullptr);
    EXPECT_FALSE(m_station.manager.IsEnlargeMode());
}

TEST_F(Grid, TheManagerMakesTheBedWindowsAndAClientWithoutOneHasNone)
{
    m_station.manager.ResetLayout(0, 0, 1000, 800);
    NyraClientInfo* one = AddListed(1);
    m_station.manager.SetDisplayMode(0, TRUE);
    ASSERT_NE(NyraControl::TileOf(one), nullptr);
    ASSERT_NE(NyraControl::EnlargedOf(one), nullptr);
    EXPECT_EQ(NyraControl::EnlargedOf(one)->GetClient(), one);

    // This client has no manager, so CreateComponent and Expand return 0 and no window is made.
    NyraClientInfo lonely(nullptr, 0, 1);
    EXPECT_EQ(lonely.CreateComponent(&m_station.parent, IDC_BED_TILE_FIRST + 15), 0);
    EXPECT_EQ(lonely.Expand(&m_station.parent), 0);
    EXPECT_EQ(lonely.GetControl(), nullptr);
    EXPECT_EQ(lonely.GetEnlargedControl(), nullptr);
    lonely.RefreshControl(1, 1); // nothing to draw on
}

TEST_F(Grid, AZeroSizedGridStillMakesAndDropsTileWindows)
{
    // No ResetLayout is called here, so the grid area stays zero. Mode 1 shows two beds per page.
    m_station.manager.SetDisplayMode(1, TRUE);
    NyraClientInfo* a = AddListed(1);
    NyraClientInfo* b = AddListed(2);
    // Bed c is added with position fix on; the sort after turning it off leaves three beds in the
    // array, which is two pages.
    PositionFix(1);
    NyraClientInfo* c = AddListed(3);
    PositionFix(0);
    m_station.manager.Sort(TRUE);
    ASSERT_EQ(m_station.manager.GetTotalPageCount(), 2);
    EXPECT_NE(a->GetControl(), nullptr);
    EXPECT_NE(b->GetControl(), nullptr);
    EXPECT_EQ(c->GetControl(), nullptr);
    m_station.manager.ShowPage(1);
    EXPECT_EQ(a->GetControl(), nullptr);
    // A bed that leaves the page shown gives up its tile and its tile id becomes -1.
    EXPECT_EQ(a->GetTileID(), -1);
    ASSERT_NE(c->GetControl(), nullptr);
    CRect rect;
    c->GetControl()->GetWindowRect(&rect);
    // Bed c still gets a window on page two, but its rectangle is empty because the layout has no
    // size to place it.
    EXPECT_TRUE(rect.IsRectEmpty()) << "nothing is positioned without a size";
}

TEST_F(Grid, EraseBkgndFillsAroundTheBeds)
{
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap canvas;
    // An off-screen 100x100 bitmap, filled black, lets the pixels be read back after EraseBkgnd.
    canvas.CreateCompatibleBitmap(&dc, 100, 100);
    CBitmap* old = dc.SelectObject(&canvas);
    dc.FillSolidRect(0, 0, 100, 100, RGB(0, 0, 0));
    m_station.manager.SetDisplayMode(2, TRUE);
    m_station.manager.ResetLayout(0, 0, 100, 100);
    m_station.manager.EraseBkgnd(&dc, RGB(255, 0, 0));
    EXPECT_EQ(dc.GetPixel(50, 50), RGB(255, 0, 0)) << "no beds: the whole grid";
    AddListed(1);
    dc.FillSolidRect(0, 0, 100, 100, RGB(0, 0, 0));
    m_station.manager.EraseBkgnd(&dc, RGB(255, 0, 0));
    // In mode 2 at 100x100, tile 0 spans about 2..48, so (20,20) lies inside it and is left black,
    // while x=50 falls in the gap between tiles and is filled red.
    EXPECT_EQ(dc.GetPixel(20, 20), RGB(0, 0, 0)) << "inside the first tile";
    EXPECT_EQ(dc.GetPixel(50, 20), RGB(255, 0, 0)) << "the gap between tiles";
    // The original bitmap is selected back before the DC and the canvas are destroyed.
    dc.SelectObject(old);
}

// ---- the picture ----------------------------------------------------------------------------------

TEST(GridPicture, ThreeBedsInModeZeroMatchTheReviewedPicture)
{
    // The test clock keeps the times in the picture the same from run to run.
    platform::ScopedTestClock clock;
    StationParent parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 1000, 800, nullptr, nullptr));
    NyraClientManager manager(&parent);
    NyraConfig config = manager.GetConfig();
    bedtest::WardColours(config);
    // Beds keyed 1 to 3 are connected while position fix is on. Turning it off afterwards lets the
    // later sort pack the three beds without empty places.
    config.DevicePositionFix = 1; // three beds listed by another station
    manager.SetConfig(config, FALSE);
    manager.SetDisplayMode(0, FALSE);
    manager.ResetLayout(0, 0, 1000, 800);
    for (int bed = 1; bed <= 3; ++bed)
        ASSERT_EQ(manager.ConnectedAsLan(10, 0, 0, BYTE(bed), bed), bed);
    config.DevicePositionFix = 0; // and sorted together, without empty places
    manager.SetConfig(config, FALSE);
    for (int bed = 1; bed <= 3; ++bed) {
        NyraClientInfo* client = manager.GetClient(manager.PeerCheck(10, 0, 0, BYTE(bed)));
        monitorsim::MonitorSim sim;
        sim.SetKey(BYTE(bed));
        sim.SetMonitorNumber(bed);
        sim.SetDisplayMode(2);
        sim.LoadTrace(bedtest::CtgTracePath());
        monitorsim::Bytes monitor = sim.MonitorPacket();
        client->Receive_Monitor(monitor.data(), int(monitor.size()));
        // 120 parameter packets give each bed a trend to draw.
        for (int second = 0; second < 120; ++second) {
            monitorsim::Bytes param = sim.ParamPacket();
            client->Receive_Parameter(param.data(), int(param.size()));
        }
    }
    // Moving the clock on and pumping lets the pending timers and paints run before the capture.
    clock.Advance(1000);
    Pump();
    CClientDC dc(&parent);
    manager.EraseBkgnd(&dc, RGB(40, 44, 52));
    platform::TextRecorder recorder;
    NyraControl* enlarged = nullptr;
    for (int i = 0; i < manager.GetClientCount(); ++i) {
        if (NyraClientInfo* client = manager.GetClient(i)) {
            client->RedrawControl();
            // The enlarged control is remembered so the test can wait for its deferred parameter
            // drawing.
            if (NyraControl::EnlargedOf(client) != nullptr)
                enlarged = NyraControl::EnlargedOf(client);
        }
    }
    Pump();
    ASSERT_NE(enlarged, nullptr);
    ASSERT_TRUE(testkit::PumpUntil([&] { return !enlarged->IsParameterDrawPending(); }));

    platform::Image picture = testkit::Capture(parent.GetSafeHwnd());
    ASSERT_EQ(picture.Width(), 1000);
    // The enlarged bed's time label under the short stretch of its trend tells the local time
    // the trend began, which changes with every run: it is painted over in grey where it stands.
    const std::regex timeLabel(R"(\d{4}-\d{2}-\d{2} \d{2}:\d{2})");
    CRect frame;
    parent.GetWindowRect(&frame);
    int labels = 0;
    for (const platform::DrawnText& text : testkit::DistinctTexts(recorder.Texts())) {
        if (!std::regex_match(text.text, timeLabel))
            continue;
        ++labels;
        CRect box = text.box;
        // Recorded text boxes are in the enlarged control's client coordinates. They are moved to
        // the screen, then made relative to the parent window, which is the picture's origin.
        enlarged->ClientToScreen(&box);
        box.OffsetRect(-frame.left, -frame.top);
        // The box is clipped to the picture so a label near an edge cannot write past the image.
        for (int y = std::max<int>(box.top, 0); y < box.bottom && y < picture.Height(); ++y)
            for (int x = std::max<int>(box.left, 0); x < box.right && x < picture.Width(); ++x)
                picture.Row(y)[x] = 0xFF808080u;
    }
    EXPECT_EQ(labels, 1) << "the trend's start is labelled under it";
    testkit::SaveForReview(picture, "Grid-Mode0-ThreeBeds");
    testkit::ExpectMatchesGolden(picture, "nyraclient/tests/golden/Grid-Mode0-ThreeBeds.png", { 64, 1.0 / 200 });
    // The manager's clients and windows are released before the parent window and the clock go out
    // of scope.
    manager.ClearAll();
    nyraclient::FlushDeferredDeletes();
}

} // namespace
