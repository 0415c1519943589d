// A monitor that comes back to an admitted bed's address with another monitor number, with
// "Device Position Fix" off and on: two monitor simulator programs on loopback, the station in
// the four-bed layout, both beds admitted. The first monitor is started again from its address,
// first with a number no bed has (3), then with the number of the other bed (2). Each time the
// box that tells the nurse is read and so are the labels the screen shows (the monitor-number
// badge of every tile, read from the pixels): the box names the bed by the number the screen
// labels it with, never by the number it had; for a clash it says which bed already has the
// number and that the monitor's number is to be set right, and gives no advice to discharge or
// admit; and a number that two beds carry is marked on both tiles, so that neither passes for
// the only bed of that number. Pictures of the screen and of each box go to build/pictures/.
#include "support/MonitorSimProcess.h"
#include "support/StationFixture.h"

#include "nyraclient/bedwindow/BedArtwork.h"
#include "nyraclient/bedwindow/NyraControl.h"
#include "nyraclient/res/NyraClientBitmaps.h"

#include "platform/ui/dialogs/MessageBoxDialog.h"
#include "testkit/Canvas.h"
#include "testkit/Golden.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

using namespace stationtest;

namespace {

// What the badge at the left of a caption shows.
struct Label
{
    int number{-1}; // -1: no badge recognised
    bool marked{false};
};

// One tile of the page: its place in the grid, its patient, its label.
struct Tile
{
    int place;
    std::string patientId;
    Label label;
};

// The pixels an icon of `list` covers and their colours, drawn where it stands: those a white
// and a black background give alike.
std::vector<std::pair<CPoint, std::uint32_t>> IconPixels(CImageList& list, int icon)
{
    const auto drawn = [&](COLORREF background) {
        testkit::Canvas canvas(nyraclient::kNumberIconWidth, nyraclient::kNumberIconHeight, background);
        list.Draw(&canvas.dc, icon, CPoint(0, 0), ILD_TRANSPARENT);
        return canvas.Picture();
    };
    const platform::Image onWhite = drawn(RGB(255, 255, 255)), onBlack = drawn(RGB(0, 0, 0));
    std::vector<std::pair<CPoint, std::uint32_t>> pixels;
    for (int y = 0; y < onWhite.Height(); ++y)
        for (int x = 0; x < onWhite.Width(); ++x)
            if (onWhite.Pixel(x, y) == onBlack.Pixel(x, y))
                pixels.push_back({CPoint(x, y), onWhite.Pixel(x, y)});
    return pixels;
}

class MonitorNumberClash : public StationTest, public ::testing::WithParamInterface<bool>
{
protected:
    bool PositionFix() const { return GetParam(); }
    std::string CaseName() const { return PositionFix() ? "PositionFixOn" : "PositionFixOff"; }

    std::string StationAddress() const { return "127.0.0.1:" + std::to_string(view->GetMonitorPort()); }

    // The monitor simulator program from `address` with `number` and the patient it announces.
    void StartMonitor(MonitorSimProcess& sim, const char* address, int number, const std::string& patient)
    {
        ASSERT_TRUE(sim.Start({"--tcp", StationAddress(), "--local", address, "--monitor",
                               std::to_string(number), "--patient", patient, "--fhr", "140"}));
    }

    // Admits the patient (id, first name, last name) to the bed of the monitor from `address`,
    // once the monitor has announced its number `number` (as the nurse admits to a bed labelled);
    // the monitor takes her.
    void Admit(const char* address, int number, MonitorSimProcess& sim, const char* id, const char* first,
               const char* last)
    {
        NyraClientInfo* bed = nullptr;
        ASSERT_TRUE(PumpUntil(
            [&] {
                bed = BedFrom(address);
                return bed != nullptr && bed->GetMonitorPacket().GetMonitorNumber() == number;
            },
            std::chrono::seconds(60)))
            << sim.Output();
        TBLPatient patient(&g_Database);
        patient.P_ID = id;
        patient.P_FIRST_NAME = first;
        patient.P_LAST_NAME = last;
        patient.P_BIRTHDAY = COleDateTime(1990, 4, 12, 0, 0, 0);
        bed->Admit(patient);
        const std::string taken = std::string("patient: ") + id + " " + last + " " + first;
        ASSERT_TRUE(PumpUntil([&] { return sim.Output().find(taken) != std::string::npos; },
                              std::chrono::seconds(60)))
            << sim.Output();
    }

    // The label the badge of `tile` shows on the screen `screen` (the main window's picture).
    Label LabelOf(NyraControl* tile, const platform::Image& screen)
    {
        CRect frameWindow;
        frame->GetWindowRect(&frameWindow);
        CPoint at(tile->GetCaptionLayout().buttons[kNumberButtonSlot].rect.left, 0);
        tile->ClientToScreen(&at);
        at -= frameWindow.TopLeft();
        struct Set
        {
            CImageList* list;
            bool marked;
        };
        BedArtwork& artwork = BedArtwork::Shared();
        const Set sets[] = {{&artwork.Numbers(false), false},
                            {&artwork.Numbers(true), false},
                            {&artwork.SharedNumbers(), true}};
        for (const Set& set : sets)
            for (int number = 0; number < nyraclient::kNumberIconCount; ++number) {
                const auto pixels = IconPixels(*set.list, number);
                const bool shown =
                    !pixels.empty() && std::all_of(pixels.begin(), pixels.end(), [&](const auto& p) {
                        const CPoint s = at + p.first;
                        return s.x >= 0 && s.y >= 0 && s.x < screen.Width() && s.y < screen.Height() &&
                               (screen.Pixel(s.x, s.y) & 0xFFFFFF) == (p.second & 0xFFFFFF);
                    });
                if (shown)
                    return {number, set.marked};
            }
        return {};
    }

    // The tiles of the page in the order of their places, as the screen shows them.
    std::vector<Tile> TilesShown()
    {
        testkit::Pump();
        const platform::Image screen = testkit::Capture(frame->GetSafeHwnd());
        std::vector<Tile> tiles;
        const int first = Manager().GetCurrentPage() * Manager().GetPageSize();
        for (int i = first; i < first + Manager().GetPageSize() && i < Manager().GetClientCount(); ++i) {
            NyraClientInfo* bed = Manager().GetClient(i);
            NyraControl* tile = bed != nullptr ? NyraControl::TileOf(bed) : nullptr;
            if (tile == nullptr || !::IsWindow(tile->GetSafeHwnd()) || !tile->IsWindowVisible())
                continue;
            tiles.push_back(
                {i - first + 1, bed->GetAdmittedPatient().P_ID.GetString(), LabelOf(tile, screen)});
        }
        return tiles;
    }

    static std::string Describe(const std::vector<Tile>& tiles)
    {
        std::string text;
        for (const Tile& t : tiles)
            text += "place " + std::to_string(t.place) + ": " + t.patientId + " labelled " +
                    std::to_string(t.label.number) + (t.label.marked ? " (marked)" : "") + "; ";
        return text;
    }

    static const Tile* TileOf(const std::vector<Tile>& tiles, const std::string& patientId)
    {
        const auto found =
            std::find_if(tiles.begin(), tiles.end(), [&](const Tile& t) { return t.patientId == patientId; });
        return found != tiles.end() ? &*found : nullptr;
    }

    // The conflict box's text, once one is open.
    std::string BoxText()
    {
        std::string text;
        PumpUntil(
            [&] {
                CWnd* box = CWnd::FromHandle(Manager().IdentityConflictBox());
                if (box == nullptr || box->GetDlgItem(CMessageBoxDialog::kTextId) == nullptr)
                    return false;
                CString shown;
                box->GetDlgItem(CMessageBoxDialog::kTextId)->GetWindowText(shown);
                text = shown.GetString();
                return true;
            },
            std::chrono::seconds(60));
        return text;
    }

    void CloseBox()
    {
        CWnd* box = CWnd::FromHandle(Manager().IdentityConflictBox());
        ASSERT_NE(box, nullptr);
        CRect ok;
        box->GetDlgItem(IDOK)->GetWindowRect(&ok);
        const HWND closed = box->GetSafeHwnd();
        platform::host::NullHost::Click(ok.CenterPoint().x, ok.CenterPoint().y);
        ASSERT_TRUE(PumpUntil([&] { return !::IsWindow(closed); }));
    }

    // The first monitor started again from its address with `number`, still announcing the
    // admitted patient; the box it brings, and the tiles once the screen shows its number.
    std::string RestartFirstWith(int number, std::vector<Tile>& tiles)
    {
        first.reset();
        first = std::make_unique<MonitorSimProcess>();
        StartMonitor(*first, "127.0.0.2", number, "P1001,LEE,MARY");
        const std::string text = BoxText();
        EXPECT_FALSE(text.empty()) << "no box told of the other number\n" << first->Output();
        PumpUntil(
            [&] {
                tiles = TilesShown();
                const Tile* hers = TileOf(tiles, "P1001");
                return hers != nullptr && hers->label.number == number;
            },
            std::chrono::seconds(30));
        const std::string state = CaseName() + "_Number" + std::to_string(number);
        testkit::SaveForReview(testkit::Capture(frame->GetSafeHwnd()), "tarvic_MonitorNumberClash_" + state);
        if (HWND box = Manager().IdentityConflictBox())
            testkit::SaveForReview(testkit::Capture(box), "tarvic_MonitorNumberClash_" + state + "_Box");
        return text;
    }

    std::unique_ptr<MonitorSimProcess> first;
    MonitorSimProcess second;
};

TEST_P(MonitorNumberClash, TheBoxNamesTheBedAsTheScreenLabelsItAndTheBedThatHasTheNumber)
{
    StartStation({.windowMode = 0,
                  .extraDefault =
                      "Display Mode=2\nDevice Position Fix=" + std::to_string(PositionFix() ? 1 : 0) + "\n"});
    first = std::make_unique<MonitorSimProcess>();
    ASSERT_NO_FATAL_FAILURE(StartMonitor(*first, "127.0.0.2", 1, "SIM-0001,Doe,Jane"));
    ASSERT_NO_FATAL_FAILURE(StartMonitor(second, "127.0.0.3", 2, "SIM-0002,Kim,Ann"));
    ASSERT_NO_FATAL_FAILURE(Admit("127.0.0.2", 1, *first, "P1001", "MARY", "LEE"));
    ASSERT_NO_FATAL_FAILURE(Admit("127.0.0.3", 2, second, "P1002", "ANN", "KIM"));
    std::vector<Tile> tiles;
    ASSERT_TRUE(PumpUntil([&] {
        tiles = TilesShown();
        const Tile* mary = TileOf(tiles, "P1001");
        const Tile* ann = TileOf(tiles, "P1002");
        return mary != nullptr && ann != nullptr && mary->label.number == 1 && ann->label.number == 2;
    })) << Describe(tiles);
    for (const Tile& t : tiles)
        EXPECT_FALSE(t.label.marked) << "a number only one bed has is marked: " << Describe(tiles);

    // A number no other bed has: her bed is bed 3 now, on the screen and in the box.
    std::string text = RestartFirstWith(3, tiles);
    SCOPED_TRACE(Describe(tiles));
    const Tile* mary = TileOf(tiles, "P1001");
    const Tile* ann = TileOf(tiles, "P1002");
    ASSERT_NE(mary, nullptr);
    ASSERT_NE(ann, nullptr);
    EXPECT_EQ(mary->label.number, 3);
    EXPECT_FALSE(mary->label.marked);
    EXPECT_EQ(ann->label.number, 2);
    // Bed 3 comes after bed 2; with the places fixed, in the place of its number.
    EXPECT_GT(mary->place, ann->place);
    if (PositionFix()) {
        EXPECT_EQ(mary->place, 3);
    }
    EXPECT_NE(text.find("where MARY LEE (P1001) is admitted now sends the number 3"), std::string::npos)
        << text;
    EXPECT_NE(text.find("as bed 3"), std::string::npos) << text;
    EXPECT_EQ(text.find("bed 1"), std::string::npos)
        << "the box names the bed by a number the screen no longer shows\n"
        << text;
    EXPECT_NE(text.find("set this monitor's number back to 1"), std::string::npos) << text;
    EXPECT_EQ(text.find("discharge"), std::string::npos) << "advice for another mother\n" << text;
    ASSERT_NO_FATAL_FAILURE(CloseBox());

    // The other bed's number: two beds labelled 2, both marked; the box says which bed had it.
    text = RestartFirstWith(2, tiles);
    SCOPED_TRACE(Describe(tiles));
    mary = TileOf(tiles, "P1001");
    ann = TileOf(tiles, "P1002");
    ASSERT_NE(mary, nullptr);
    ASSERT_NE(ann, nullptr);
    EXPECT_EQ(mary->label.number, 2);
    EXPECT_EQ(ann->label.number, 2);
    EXPECT_TRUE(mary->label.marked) << "two beds labelled 2, her number unmarked";
    EXPECT_TRUE(ann->label.marked) << "two beds labelled 2, the other's number unmarked";
    EXPECT_NE(text.find("now sends the number 2"), std::string::npos) << text;
    EXPECT_NE(text.find("as bed 2"), std::string::npos) << text;
    EXPECT_NE(text.find("Bed 2, where ANN KIM (P1002) is admitted, already has this number"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("Set this monitor's number right"), std::string::npos) << text;
    EXPECT_EQ(text.find("bed 1"), std::string::npos) << text;
    EXPECT_EQ(text.find("discharge"), std::string::npos) << text;
    ASSERT_NO_FATAL_FAILURE(CloseBox());

    // Set right at the monitor: one bed per number again, and neither is marked.
    first.reset();
    first = std::make_unique<MonitorSimProcess>();
    ASSERT_NO_FATAL_FAILURE(StartMonitor(*first, "127.0.0.2", 1, "P1001,LEE,MARY"));
    EXPECT_TRUE(PumpUntil(
        [&] {
            tiles = TilesShown();
            const Tile* hers = TileOf(tiles, "P1001");
            const Tile* other = TileOf(tiles, "P1002");
            return hers != nullptr && other != nullptr && hers->label.number == 1 && !hers->label.marked &&
                   other->label.number == 2 && !other->label.marked;
        },
        std::chrono::seconds(30)))
        << Describe(tiles);
}

INSTANTIATE_TEST_SUITE_P(DevicePositionFix, MonitorNumberClash, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "On" : "Off"; });

} // namespace
