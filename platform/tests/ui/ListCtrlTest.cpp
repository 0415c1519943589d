// Report list views: sorting by callbacks that answer anything, selection by mouse and keys
// with Shift and Ctrl, the order of notifications, check boxes, columns and header clicks, and
// the list's own scroll bars.
#include "platform/gdi/CDC.h"
#include "platform/gdi/SysColors.h"
#include "platform/gdi/WindowCapture.h"
#include "platform/ui/controls/ListCtrl.h"
#include "testkit/NotifyParent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

using platform::host::NullHost;
using testkit::Pump;

namespace {

// The control ID of the fixture's list; it is checked against hdr.idFrom of a click, and the lists
// built by hand use kListId + 1 instead.
constexpr UINT kListId = 500;

// Answers, for each notification code, the size of the structure it comes in: clicks come as
// NMITEMACTIVATE, key presses as NMLVKEYDOWN, and focus and Return as a bare NMHDR. Any code not
// listed, such as LVN_ITEMCHANGED, LVN_INSERTITEM or LVN_COLUMNCLICK, is taken as an NMLISTVIEW.
size_t ListNotificationSize(UINT code)
{
    switch (code) {
    case NM_CLICK:
    case NM_DBLCLK:
    case NM_RCLICK: return sizeof(NMITEMACTIVATE);
    case LVN_KEYDOWN: return sizeof(NMLVKEYDOWN);
    case NM_SETFOCUS:
    case NM_KILLFOCUS:
    case NM_RETURN: return sizeof(NMHDR);
    default: return sizeof(NMLISTVIEW);
    }
}

// Holds a 500 x 400 top-level parent that records notifications and one report list; each test
// fills the list through Make before using it.
class UiListCtrl : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Installed before any list exists, so every notification recorded in every test is sized
        // by it.
        parent.sizeOf = ListNotificationSize;
        ASSERT_TRUE(parent.CreateTop(500, 400));
    }

    // Builds the list with the given extra style and rows named "Patient NN", each with item data
    // 1000 + i and a "Bed" text of i + 1. Row 5, for example, carries data 1005 and bed "6".
    // Focus, Pump and Clear come last, so the notifications from creating and filling the list are
    // gone before the test begins.
    void Make(DWORD style = 0, int rows = 10)
    {
        ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | LVS_REPORT | LVS_SHOWSELALWAYS | style,
                                CRect(10, 10, 410, 310), &parent, kListId));
        list.InsertColumn(0, "Name", LVCFMT_LEFT, 150);
        list.InsertColumn(1, "Bed", LVCFMT_RIGHT, 80);
        for (int i = 0; i < rows; ++i) {
            CString name;
            name.Format("Patient %02d", i);
            // The mask makes InsertItem take the text and the lParam 1000 + i; state, state mask
            // and image are 0. The returned index is where the row landed, and that index is used
            // for the sub-item.
            int at = list.InsertItem(LVIF_TEXT | LVIF_PARAM, i, name, 0, 0, 0, 1000 + i);
            CString bed;
            bed.Format("%d", i + 1);
            list.SetItemText(at, 1, bed);
        }
        list.SetFocus();
        Pump();
        parent.Clear();
    }

    // Gives a screen point 8 pixels into the row's label and level with its middle. EXPECT rather
    // than ASSERT is used because gtest's ASSERT macros only work in functions returning void.
    POINT ItemPoint(int index)
    {
        CRect r;
        EXPECT_TRUE(list.GetItemRect(index, &r, LVIR_LABEL));
        return testkit::ScreenPoint(list, r.left + 8, r.CenterPoint().y);
    }

    // Clicks the row at ItemPoint while the listed keys are held.
    void ClickItem(int index, std::initializer_list<int> keys = {}) { testkit::ClickWithKeys(ItemPoint(index), keys); }

    // Returns the selected indices in the order the list reports them; the vector is empty when
    // nothing is selected.
    std::vector<int> Selected()
    {
        std::vector<int> out;
        POSITION pos = list.GetFirstSelectedItemPosition();
        while (pos)
            out.push_back(list.GetNextSelectedItem(pos));
        return out;
    }

    // Returns each row's item data from top to bottom. The sorting tests compare this because a
    // sort moves each row together with its data.
    std::vector<LPARAM> DataInOrder()
    {
        std::vector<LPARAM> out;
        for (int i = 0; i < list.GetItemCount(); ++i)
            out.push_back(static_cast<LPARAM>(list.GetItemData(i)));
        return out;
    }

    testkit::NotifyParent parent;
    CListCtrl list;
};

// ---- sorting ----

std::mt19937* g_random = nullptr;
// Answers -1, 0 or 1 at random from the shared generator, so no order can satisfy it; g_random
// must point at a live generator before sorting with it.
int RandomAnswer(LPARAM, LPARAM, LPARAM) { return static_cast<int>((*g_random)() % 3) - 1; }
// Calls every a less than every b, so a and b are each less than the other.
int AlwaysLess(LPARAM, LPARAM, LPARAM) { return -1; }
// Compares tens digits only: 31, 35 and 33 tie, and so do 12, 10 and 17.
int ByTens(LPARAM a, LPARAM b, LPARAM) { return static_cast<int>(a / 10 - b / 10); }
// Puts larger data first; b - a cannot overflow an int for the values used here.
int Descending(LPARAM a, LPARAM b, LPARAM) { return static_cast<int>(b - a); }

// A sort must neither lose nor duplicate rows, even when the callback is not a consistent
// ordering.
TEST_F(UiListCtrl, SortWithInconsistentCallbacksKeepsEveryRow)
{
    Make(0, 0);
    constexpr int kRows = 10000;
    // Reserves room for the rows ahead of the ten thousand inserts.
    list.SetItemCount(kRows);
    for (int i = 0; i < kRows; ++i)
        list.InsertItem(LVIF_TEXT | LVIF_PARAM, i, "row", 0, 0, 0, i);
    // The fixed seed makes each run draw the same answers.
    std::mt19937 random(7);
    g_random = &random;
    for (PFNLVCOMPARE compare : { &RandomAnswer, &AlwaysLess }) {
        ASSERT_TRUE(list.SortItems(compare, 0));
        std::vector<LPARAM> data = DataInOrder();
        ASSERT_EQ(data.size(), static_cast<size_t>(kRows));
        // Ten thousand distinct values whose lowest is 0 and highest is 9999 must be exactly
        // 0..9999, each once.
        std::set<LPARAM> distinct(data.begin(), data.end());
        EXPECT_EQ(distinct.size(), static_cast<size_t>(kRows));
        EXPECT_EQ(*distinct.begin(), 0);
        EXPECT_EQ(*distinct.rbegin(), kRows - 1);
    }
    // A consistent callback afterwards still sorts properly.
    ASSERT_TRUE(list.SortItems(&Descending, 0));
    std::vector<LPARAM> data = DataInOrder();
    // Checking the reversed range for ascending order proves the rows are in descending order.
    EXPECT_TRUE(std::is_sorted(data.rbegin(), data.rend()));
}

// Rows that the callback ties keep their order, and each row's text and state move with it.
TEST_F(UiListCtrl, SortIsStableAndCarriesTextsAndStates)
{
    Make(0, 0);
    const LPARAM values[] = { 31, 12, 35, 10, 33, 17 };
    for (int i = 0; i < 6; ++i) {
        CString text;
        text.Format("v%d", static_cast<int>(values[i]));
        list.InsertItem(LVIF_TEXT | LVIF_PARAM, i, text, 0, 0, 0, values[i]);
    }
    list.SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
    ASSERT_TRUE(list.SortItems(&ByTens, 0));
    // Tens digits are 3, 1, 3, 1, 3, 1. The ties keep their insertion order, so the ones group
    // reads 12, 10, 17 and the threes group reads 31, 35, 33.
    EXPECT_EQ(DataInOrder(), (std::vector<LPARAM> { 12, 10, 17, 31, 35, 33 }));
    // "v35" started at index 2 and ends at index 4 with its text.
    EXPECT_EQ(list.GetItemText(4, 0), "v35");
    // The selection set on index 2 (value 35) follows that row to index 4.
    EXPECT_EQ(Selected(), (std::vector<int> { 4 }));
}

// Lets the sort callback reach the list it is sorting.
CListCtrl* g_sorting = nullptr;
// Still compares a - b consistently, so the sort itself can succeed; both expectations run on
// every comparison.
int DeletingCallback(LPARAM a, LPARAM b, LPARAM)
{
    // A callback that tries to change the list under the sort: refused.
    EXPECT_FALSE(g_sorting->DeleteItem(0));
    EXPECT_EQ(g_sorting->InsertItem(0, "late"), -1);
    return static_cast<int>(a - b);
}

TEST_F(UiListCtrl, ListRefusesChangesFromInsideItsSortCallback)
{
    Make(0, 5);
    g_sorting = &list;
    ASSERT_TRUE(list.SortItems(&DeletingCallback, 0));
    // The rows were already ascending, and none was deleted or added during the sort.
    EXPECT_EQ(DataInOrder(), (std::vector<LPARAM> { 1000, 1001, 1002, 1003, 1004 }));
    // Once the sort is over, the list takes changes again.
    EXPECT_TRUE(list.DeleteItem(0));
    EXPECT_EQ(list.GetItemCount(), 4);
}

// ---- selection ----

TEST_F(UiListCtrl, ClickShiftClickAndCtrlClickSelect)
{
    // Ten rows with multiple selection allowed.
    Make();
    ClickItem(2);
    EXPECT_EQ(Selected(), (std::vector<int> { 2 }));
    // Shift ranges from the anchor, row 2, to row 5.
    ClickItem(5, { VK_SHIFT });
    EXPECT_EQ(Selected(), (std::vector<int> { 2, 3, 4, 5 }));
    // Ctrl toggles row 3 off and leaves the rest of the selection alone.
    ClickItem(3, { VK_CONTROL });
    EXPECT_EQ(Selected(), (std::vector<int> { 2, 4, 5 }));
    ClickItem(7, { VK_CONTROL });
    EXPECT_EQ(Selected(), (std::vector<int> { 2, 4, 5, 7 }));
    // The focus moves to the row clicked last.
    EXPECT_EQ(list.GetNextItem(-1, LVNI_FOCUSED), 7);
    // Shift after a Ctrl click ranges from the Ctrl-clicked item.
    ClickItem(9, { VK_SHIFT });
    // The range 7..9 replaces the earlier selection, so rows 2, 4 and 5 drop out.
    EXPECT_EQ(Selected(), (std::vector<int> { 7, 8, 9 }));
    // A plain click clears every other selection.
    ClickItem(1);
    EXPECT_EQ(Selected(), (std::vector<int> { 1 }));
    EXPECT_EQ(list.GetSelectedCount(), 1u);
}

TEST_F(UiListCtrl, KeysMoveTheCaretAndShiftExtends)
{
    Make();
    ClickItem(4);
    // Down moves the caret from 4 to 5, and the selection goes with it alone.
    NullHost::PressKey(VK_DOWN);
    Pump();
    EXPECT_EQ(Selected(), (std::vector<int> { 5 }));
    // Two Shift+Down presses extend the selection from the anchor at 5 down to 7.
    NullHost::PressKeyWith(VK_DOWN, { VK_SHIFT });
    NullHost::PressKeyWith(VK_DOWN, { VK_SHIFT });
    Pump();
    EXPECT_EQ(Selected(), (std::vector<int> { 5, 6, 7 }));
    // Ctrl moves the focus only; Ctrl+Space then adds the focused item.
    NullHost::PressKeyWith(VK_DOWN, { VK_CONTROL });
    NullHost::PressKeyWith(VK_DOWN, { VK_CONTROL });
    NullHost::PressKeyWith(VK_SPACE, { VK_CONTROL });
    Pump();
    EXPECT_EQ(Selected(), (std::vector<int> { 5, 6, 7, 9 }));
    // Home selects row 0 alone and drops the others.
    NullHost::PressKey(VK_HOME);
    Pump();
    EXPECT_EQ(Selected(), (std::vector<int> { 0 }));
}

TEST_F(UiListCtrl, SingleSelectionKeepsOneItem)
{
    // With LVS_SINGLESEL, Shift and Ctrl give no ranges or additions; only the last clicked row
    // stays selected.
    Make(LVS_SINGLESEL);
    ClickItem(2);
    ClickItem(6, { VK_SHIFT });
    ClickItem(4, { VK_CONTROL });
    EXPECT_EQ(Selected(), (std::vector<int> { 4 }));
}

// ---- notifications ----

TEST_F(UiListCtrl, ClickNotifiesChangesThenTheClick)
{
    // Row 1 is clicked first, so there are a selection and a focus to take away.
    Make();
    ClickItem(1);
    parent.Clear();
    ClickItem(3);
    std::vector<UINT> expected { LVN_ITEMCHANGING, LVN_ITEMCHANGED,   // 1 unselected
                                 LVN_ITEMCHANGING, LVN_ITEMCHANGED,   // 1 loses the focus
                                 LVN_ITEMCHANGING, LVN_ITEMCHANGED,   // 3 selected and focused
                                 NM_CLICK };
    // Exactly seven codes arrive, so index 5 is the change on row 3 and index 6 is the click.
    ASSERT_EQ(parent.Codes(), expected);
    auto changed = parent.notifications[5].As<NMLISTVIEW>();
    EXPECT_EQ(changed.iItem, 3);
    // The new state carries both selected and focused, while the old one was not selected.
    EXPECT_EQ(changed.uNewState & (LVIS_SELECTED | LVIS_FOCUSED), LVIS_SELECTED | LVIS_FOCUSED);
    EXPECT_EQ(changed.uOldState & LVIS_SELECTED, 0u);
    // The notification carries row 3's item data, 1000 + 3.
    EXPECT_EQ(changed.lParam, 1003);
    auto click = parent.notifications[6].As<NMITEMACTIVATE>();
    EXPECT_EQ(click.iItem, 3);
    EXPECT_EQ(click.hdr.idFrom, kListId);
}

TEST_F(UiListCtrl, ItemChangingAnswerRefusesTheChange)
{
    Make();
    // A nonzero answer to LVN_ITEMCHANGING refuses the change; only row 4 is refused, and every
    // other code is answered 0.
    parent.answer = [](const NMHDR& n) -> LRESULT {
        if (n.code != LVN_ITEMCHANGING)
            return 0;
        auto& change = reinterpret_cast<const NMLISTVIEW&>(n);
        return change.iItem == 4 ? TRUE : FALSE;
    };
    ClickItem(4);
    // With row 4's change refused, the click leaves nothing selected.
    EXPECT_TRUE(Selected().empty());
    ClickItem(5);
    EXPECT_EQ(Selected(), (std::vector<int> { 5 }));
}

TEST_F(UiListCtrl, InsertDeleteKeyDoubleClickAndFocusNotify)
{
    Make();
    // Inserts a row at index 2 with data 77, which is the first code recorded.
    list.InsertItem(LVIF_TEXT | LVIF_PARAM, 2, "new", 0, 0, 0, 77);
    // Row 0 is "Patient 00", so its LVN_DELETEITEM carries 1000.
    list.DeleteItem(0);
    NullHost::PressKey(VK_DOWN);
    Pump();
    auto codes = parent.Codes();
    // Guards the indexing of the first three codes below.
    ASSERT_GE(codes.size(), 3u);
    EXPECT_EQ(codes[0], LVN_INSERTITEM);
    EXPECT_EQ(parent.notifications[0].As<NMLISTVIEW>().iItem, 2);
    EXPECT_EQ(parent.notifications[0].As<NMLISTVIEW>().lParam, 77);
    EXPECT_EQ(codes[1], LVN_DELETEITEM);
    EXPECT_EQ(parent.notifications[1].As<NMLISTVIEW>().lParam, 1000);
    EXPECT_EQ(codes[2], LVN_KEYDOWN);
    EXPECT_EQ(parent.notifications[2].As<NMLVKEYDOWN>().wVKey, VK_DOWN);

    parent.Clear();
    // Only requires NM_DBLCLK to appear somewhere; the clicks and changes around it may come in
    // any order.
    NullHost::DoubleClick(ItemPoint(3).x, ItemPoint(3).y);
    Pump();
    codes = parent.Codes();
    EXPECT_NE(std::find(codes.begin(), codes.end(), NM_DBLCLK), codes.end());

    parent.Clear();
    // Moving the focus to the parent gives exactly one NM_KILLFOCUS and nothing else.
    parent.SetFocus();
    Pump();
    EXPECT_EQ(parent.Codes(), (std::vector<UINT> { NM_KILLFOCUS }));

    parent.Clear();
    list.DeleteAllItems();
    codes = parent.Codes();
    ASSERT_FALSE(codes.empty());
    EXPECT_EQ(codes[0], LVN_DELETEALLITEMS);
    // Ten rows remain after one insert and one delete (10 + 1 - 1), and each of them gets its own
    // LVN_DELETEITEM after LVN_DELETEALLITEMS.
    EXPECT_EQ(std::count(codes.begin(), codes.end(), LVN_DELETEITEM), 10);
}

// A list with the keyboard shows it also while no row has the focus: its first row, where the
// arrow keys begin, is framed as a focused row is, not the rows' area along the list's own
// border and header; Down then chooses that row. An empty list frames its rows' area.
TEST_F(UiListCtrl, WithTheKeyboardAndNoRowFocusedItFramesTheRowTheKeysBeginAt)
{
    // Two looks times two row counts give four passes. Each pass builds its own list and destroys
    // it before the next one, on the continue path too.
    const DWORD looks[] = { 0, LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT };
    for (const DWORD look : looks)
        for (const int rows : { 3, 0 }) {
            SCOPED_TRACE(testing::Message() << "extended style " << look << ", " << rows << " rows");
            Make(0, rows);
            list.SetExtendedStyle(look);
            // The list is captured once without the keyboard and once with it, so the pixels that
            // differ are what the focus draws.
            parent.SetFocus();
            Pump();
            const platform::Image without = platform::CaptureWindow(list.m_hWnd);
            list.SetFocus();
            Pump();
            const platform::Image with = platform::CaptureWindow(list.m_hWnd);
            // No row carries the focused state, so any frame drawn comes from the list holding the
            // keyboard alone.
            ASSERT_EQ(list.GetNextItem(-1, LVNI_FOCUSED), -1);
            CRect client, frame;
            list.GetClientRect(&client);
            list.ClientToScreen(&client);
            list.GetWindowRect(&frame);
            // The capture covers the whole window, border included, so client coordinates are
            // shifted by this offset into the image.
            const CPoint origin = client.TopLeft() - frame.TopLeft();
            // The pixels of a line across the list that differ with the keyboard.
            const auto changedAlong = [&](int y) {
                int changed = 0;
                for (int x = origin.x; x < origin.x + client.Width(); ++x)
                    changed += (with.Pixel(x, origin.y + y) ^ without.Pixel(x, origin.y + y)) & 0xFFFFFF ? 1 : 0;
                return changed;
            };
            // An empty list passes if any pixel in its client area changes.
            if (rows == 0) {
                int changed = 0;
                for (int y = 0; y < client.Height(); ++y)
                    changed += changedAlong(y);
                EXPECT_GT(changed, 0) << "the empty list does not show the keyboard";
                list.DestroyWindow();
                continue;
            }
            // A dotted frame changes every other pixel along each edge of the row's part that a
            // selection fills (the whole row with full-row select), in sight.
            CRect first;
            ASSERT_TRUE(list.GetItemRect(0, &first, LVIR_SELECTBOUNDS));
            // Clips the row's selection bounds to the client width. A row from 2 to 150, for
            // example, gives 148 pixels in sight.
            const int inSight = std::min<int>(first.right, client.Width()) - std::max<int>(first.left, 0);
            // At least two fifths of the pixels in sight must change; for 148 pixels that means at
            // least 60.
            EXPECT_GE(changedAlong(first.top) * 5, inSight * 2) << "the first row's top edge is not framed";
            EXPECT_GE(changedAlong(first.bottom - 1) * 5, inSight * 2) << "the first row's bottom edge is not framed";
            // With no row focused, Down selects the first row.
            NullHost::PressKey(VK_DOWN);
            Pump();
            EXPECT_EQ(Selected(), std::vector<int> { 0 });
            list.DestroyWindow();
        }
}

TEST_F(UiListCtrl, HeaderClickTellsTheColumn)
{
    Make();
    CRect r;
    // The rect is in the header's client coordinates, so the click point is converted through the
    // header and not the list.
    ASSERT_TRUE(list.GetHeaderCtrl()->GetItemRect(1, &r));
    testkit::ClickPumped(testkit::ScreenPoint(*list.GetHeaderCtrl(), r.CenterPoint().x, r.CenterPoint().y));
    // Exactly one notification: the column is named in iSubItem, and iItem is -1 because no row
    // was involved.
    ASSERT_EQ(parent.Codes(), (std::vector<UINT> { LVN_COLUMNCLICK }));
    EXPECT_EQ(parent.notifications[0].As<NMLISTVIEW>().iSubItem, 1);
    EXPECT_EQ(parent.notifications[0].As<NMLISTVIEW>().iItem, -1);
}

TEST_F(UiListCtrl, HeaderItemsKeepFormatsAndASortArrowImage)
{
    Make();
    CHeaderCtrl* header = list.GetHeaderCtrl();
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->GetItemCount(), 2);
    // Sort arrows of any size: 9 x 5 pictures, two of them.
    CImageList arrows;
    // Images are 9 x 5 with 24-bit colour and a mask; the list starts with room for 2 and grows by
    // 1.
    ASSERT_TRUE(arrows.Create(9, 5, ILC_COLOR24 | ILC_MASK, 2, 1));
    CBitmap strip;
    CDC* screen = CDC::FromHandle(::GetDC(nullptr));
    // An 18-pixel-wide strip holds two 9-pixel images; Add returns the index of the first, 0.
    strip.CreateCompatibleBitmap(screen, 18, 5);
    ::ReleaseDC(nullptr, screen->m_hDC);
    ASSERT_EQ(arrows.Add(&strip, RGB(255, 255, 255)), 0);
    // SetImageList returns the previous list, and the header had none.
    EXPECT_EQ(header->SetImageList(&arrows), nullptr);
    EXPECT_EQ(header->GetImageList(), &arrows);

    HDITEM item;
    item.mask = HDI_FORMAT | HDI_IMAGE;
    item.fmt = HDF_RIGHT | HDF_STRING | HDF_IMAGE | HDF_BITMAP_ON_RIGHT;
    item.iImage = 1;
    ASSERT_TRUE(header->SetItem(1, &item));
    HDITEM read;
    char text[32] {};
    // Text and width are read as well, though the set mask left them out; they must still hold
    // "Bed" and 80 from Make.
    read.mask = HDI_FORMAT | HDI_IMAGE | HDI_TEXT | HDI_WIDTH;
    read.pszText = text;
    // sizeof gives 32, the whole char buffer.
    read.cchTextMax = sizeof text;
    ASSERT_TRUE(header->GetItem(1, &read));
    EXPECT_EQ(read.fmt, HDF_RIGHT | HDF_STRING | HDF_IMAGE | HDF_BITMAP_ON_RIGHT);
    EXPECT_EQ(read.iImage, 1);
    EXPECT_STREQ(text, "Bed");
    EXPECT_EQ(read.cxy, 80);
    // Painting with the image drawn at the right does not disturb the list.
    list.Invalidate();
    list.UpdateWindow();
    header->Invalidate();
    header->UpdateWindow();
    // The header has two items, so index 5 is refused.
    EXPECT_FALSE(header->GetItem(5, &read));
}

// ---- check boxes, searches, scrolling, columns ----

TEST_F(UiListCtrl, CheckBoxClickTogglesTheCheck)
{
    Make();
    // Check boxes, full-row selection and grid lines are all turned on at once.
    list.SetExtendedStyle(LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    EXPECT_FALSE(list.GetCheck(3));
    CRect row;
    list.GetItemRect(3, &row, LVIR_BOUNDS);
    // Six pixels in from the row's left edge lands on the check box.
    testkit::ClickPumped(testkit::ScreenPoint(list, row.left + 6, row.CenterPoint().y));
    EXPECT_TRUE(list.GetCheck(3));
    EXPECT_TRUE(Selected().empty()); // the check box does not select
    list.SetCheck(3, FALSE);
    EXPECT_FALSE(list.GetCheck(3));
    // Full-row selection: a click right of the text still selects.
    testkit::ClickPumped(testkit::ScreenPoint(list, row.left + 200, row.CenterPoint().y));
    EXPECT_EQ(Selected(), (std::vector<int> { 3 }));
}

TEST_F(UiListCtrl, SearchesScrollingAndColumns)
{
    // Sixty rows, far more than the 300-pixel-high list shows.
    Make(0, 60);
    list.SetItemState(10, LVIS_SELECTED, LVIS_SELECTED);
    list.SetItemState(20, LVIS_SELECTED, LVIS_SELECTED);
    EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 10);
    EXPECT_EQ(list.GetNextItem(10, LVNI_SELECTED), 20);
    EXPECT_EQ(list.GetNextItem(20, LVNI_SELECTED), -1);
    // LVNI_ABOVE searches upward from row 20.
    EXPECT_EQ(list.GetNextItem(20, LVNI_ABOVE | LVNI_SELECTED), 10);
    LVFINDINFO find;
    find.flags = LVFI_PARAM;
    find.lParam = 1042;
    // Data 1042 belongs to row 42 (1000 + 42).
    EXPECT_EQ(list.FindItem(&find), 42);
    find.flags = LVFI_STRING;
    // The lowercase search still finds "Patient 07", so string matching ignores case here.
    find.psz = "patient 07";
    EXPECT_EQ(list.FindItem(&find), 7);

    EXPECT_EQ(list.GetTopIndex(), 0);
    // FALSE asks for the row to be fully shown, not just partly.
    ASSERT_TRUE(list.EnsureVisible(50, FALSE));
    int top = list.GetTopIndex();
    EXPECT_GT(top, 0);
    EXPECT_LE(top, 50);
    // Row 50 must lie in [top, top + rows per page).
    EXPECT_GT(top + list.GetCountPerPage(), 50);
    // A point above the client area hits no row.
    EXPECT_EQ(list.HitTest(CPoint(20, -5)), -1);

    EXPECT_EQ(list.GetItemText(5, 1), "6");
    EXPECT_EQ(list.GetColumnWidth(1), 80);
    // Sizes column 1 to its header text "Bed" or its widest cell ("1".."60"), whichever is wider,
    // which comes out under 80.
    list.SetColumnWidth(1, LVSCW_AUTOSIZE_USEHEADER);
    EXPECT_GT(list.GetColumnWidth(1), 0);
    EXPECT_LT(list.GetColumnWidth(1), 80);
    CRect cell;
    ASSERT_TRUE(list.GetSubItemRect(50, 1, LVIR_BOUNDS, cell));
    // Column 1 starts where column 0 ends, at 150.
    EXPECT_EQ(cell.left, 150);
    EXPECT_TRUE(list.DeleteColumn(0));
    EXPECT_EQ(list.GetHeaderCtrl()->GetItemCount(), 1);
}

// A row's texts can be set in any order, replaced by longer, shorter or empty ones, and read
// back whole or cut to the reader's buffer; a sub-item never set reads empty.
TEST_F(UiListCtrl, SubItemTextsSetInAnyOrderReadBackAsSet)
{
    // Two rows come first so the test can check that they keep their texts. Columns 2 and 3 make
    // four columns, and sub-item 4 has no column at all.
    Make(0, 2);
    list.InsertColumn(2, "Room", LVCFMT_LEFT, 60);
    list.InsertColumn(3, "Note", LVCFMT_LEFT, 60);
    // Appended after the two rows, so row is 2.
    const int row = list.InsertItem(2, "Ann");
    const auto texts = [&] {
        std::vector<std::string> read;
        // Reads sub-items 0 through 4, including the one past the last column.
        for (int sub = 0; sub <= 4; ++sub)
            read.emplace_back(list.GetItemText(row, sub).GetString());
        return read;
    };
    using Texts = std::vector<std::string>;
    // Sub-items that were never set read empty.
    EXPECT_EQ(texts(), (Texts { "Ann", "", "", "", "" }));
    struct Step
    {
        int subItem;
        const char* text;
        Texts expected;
    } steps[] = {
        { 3, "late", { "Ann", "", "", "late", "" } },
        { 1, "12", { "Ann", "12", "", "late", "" } },
        { 3, "a much longer note", { "Ann", "12", "", "a much longer note", "" } },
        { 1, "", { "Ann", "", "", "a much longer note", "" } },
        { 0, "Annabel", { "Annabel", "", "", "a much longer note", "" } },
        { 2, "B", { "Annabel", "", "B", "a much longer note", "" } },
        { 3, "x", { "Annabel", "", "B", "x", "" } },
    };
    // After each step all five texts are compared, so a write to one sub-item must leave the
    // others as they were.
    for (const Step& step : steps) {
        EXPECT_TRUE(list.SetItemText(row, step.subItem, step.text));
        EXPECT_EQ(texts(), step.expected) << "after setting sub-item " << step.subItem << " to '" << step.text << "'";
    }
    // A 4-char buffer takes "Ann" plus the terminator out of "Annabel".
    char cut[4];
    LVITEM read {};
    read.mask = LVIF_TEXT;
    read.iItem = row;
    read.iSubItem = 0;
    read.pszText = cut;
    read.cchTextMax = sizeof cut;
    ASSERT_TRUE(list.GetItem(&read));
    EXPECT_STREQ(cut, "Ann");
    LVFINDINFO find {};
    find.flags = LVFI_STRING;
    find.psz = "annabel";
    // The case-insensitive search finds the renamed label.
    EXPECT_EQ(list.FindItem(&find), row);
    // The other rows kept theirs.
    EXPECT_EQ(list.GetItemText(1, 0), "Patient 01");
    EXPECT_EQ(list.GetItemText(1, 1), "2");
}

// ---- the list's own scroll bars ----

// The list shows its bars exactly when rows or columns do not fit, though its template gave no
// WS_VSCROLL / WS_HSCROLL, and hides them when everything fits again.
TEST_F(UiListCtrl, ShowsItsScrollBarsExactlyWhenRowsOrColumnsDoNotFit)
{
    // Used as the thickness of both bars when working out the expected client size.
    const int bar = GetSystemMetrics(SM_CXVSCROLL);
    struct Case
    {
        const char* what;
        int rows;
        int columnWidth; // each of two columns, in a list 400 pixels wide
        DWORD style;
        bool vertical;
        bool horizontal;
    };
    // Sixty rows cannot fit in 300 pixels, while five can; 250 x 2 = 500 is wider than 400, while
    // 150 x 2 = 300 is not.
    const Case cases[] = {
        { "everything fits", 5, 150, 0, false, false },
        { "rows do not fit", 60, 150, 0, true, false },
        { "columns do not fit", 5, 250, 0, false, true },
        { "neither fits", 60, 250, 0, true, true },
        // 392 pixels fit beside no bar but not beside the vertical one.
        { "the vertical bar makes the horizontal one needed", 60, 196, 0, true, true },
        { "LVS_NOSCROLL keeps both off", 60, 250, LVS_NOSCROLL, false, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CListCtrl bare;
        // No WS_VSCROLL is given. The fixture's list is never made here, so kListId + 1 shares the
        // parent with nothing else.
        ASSERT_TRUE(bare.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | c.style, CRect(10, 10, 410, 310), &parent, kListId + 1));
        bare.InsertColumn(0, "Name", LVCFMT_LEFT, c.columnWidth);
        bare.InsertColumn(1, "Bed", LVCFMT_LEFT, c.columnWidth);
        for (int i = 0; i < c.rows; ++i)
            bare.InsertItem(i, "Patient");
        Pump();
        EXPECT_EQ((bare.GetStyle() & WS_VSCROLL) != 0, c.vertical);
        EXPECT_EQ((bare.GetStyle() & WS_HSCROLL) != 0, c.horizontal);
        CRect client;
        bare.GetClientRect(&client);
        // The client area loses one bar thickness for each bar shown.
        EXPECT_EQ(client.Size(), CSize(400 - (c.vertical ? bar : 0), 300 - (c.horizontal ? bar : 0)));

        // Fewer rows and narrower columns: both bars go, and the client area is whole again.
        while (bare.GetItemCount() > 3)
            bare.DeleteItem(bare.GetItemCount() - 1);
        // 100 + 100 = 200 fits across, and three rows fit down.
        bare.SetColumnWidth(0, 100);
        bare.SetColumnWidth(1, 100);
        Pump();
        EXPECT_EQ(bare.GetStyle() & (WS_VSCROLL | WS_HSCROLL), 0u);
        // With no bar left, the list is back at its first row.
        EXPECT_EQ(bare.GetTopIndex(), 0);
        bare.GetClientRect(&client);
        EXPECT_EQ(client.Size(), CSize(400, 300));
        bare.DestroyWindow();
    }
}

TEST_F(UiListCtrl, TheWheelAndTheBarBothScrollTheRows)
{
    CListCtrl bare;
    // One 150-pixel column and 60 rows, so only the vertical bar is needed.
    ASSERT_TRUE(bare.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(10, 10, 410, 310), &parent, kListId + 1));
    bare.InsertColumn(0, "Name", LVCFMT_LEFT, 150);
    for (int i = 0; i < 60; ++i)
        bare.InsertItem(i, "Patient");
    Pump();
    ASSERT_TRUE(bare.GetStyle() & WS_VSCROLL);
    // One notch down (-WHEEL_DELTA) scrolls three rows, and the bar's position follows.
    bare.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), 0);
    EXPECT_EQ(bare.GetTopIndex(), 3);
    EXPECT_EQ(GetScrollPos(bare.m_hWnd, SB_VERT), 3);
    // A click on the bar's down arrow (bottom right of the window) scrolls one row.
    CRect window;
    bare.GetWindowRect(&window);
    // No horizontal bar is shown, so the bottom-right corner of the window is the vertical bar's
    // down arrow.
    NullHost::Click(window.right - 5, window.bottom - 5);
    Pump();
    // One arrow click scrolls exactly one row.
    EXPECT_EQ(bare.GetTopIndex(), 4);
    EXPECT_EQ(GetScrollPos(bare.m_hWnd, SB_VERT), 4);
}

TEST_F(UiListCtrl, AListFilledWithDrawingOffGetsItsBarsWhenDrawingComesBack)
{
    CListCtrl bare;
    ASSERT_TRUE(bare.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(10, 10, 410, 310), &parent, kListId + 1));
    bare.InsertColumn(0, "Name", LVCFMT_LEFT, 150);
    Pump();
    bare.SetRedraw(FALSE);
    for (int i = 0; i < 60; ++i)
        bare.InsertItem(i, "Patient");
    // Item data set while drawing is off must survive, and it is checked once drawing is back.
    bare.SetItemData(59, 7);
    // Nothing is measured while drawing is off.
    EXPECT_EQ(bare.GetStyle() & WS_VSCROLL, 0u);
    bare.SetRedraw(TRUE);
    Pump();
    EXPECT_TRUE(bare.GetStyle() & WS_VSCROLL);
    SCROLLINFO info {};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_PAGE;
    ASSERT_TRUE(GetScrollInfo(bare.m_hWnd, SB_VERT, &info));
    // The range 0..59 gives one position per row; the page is the number of rows shown.
    EXPECT_EQ(info.nMax + 1, 60);
    EXPECT_EQ(static_cast<int>(info.nPage), bare.GetCountPerPage());
    EXPECT_EQ(bare.GetItemData(59), 7u);

    // Emptied with drawing off: the bar goes once drawing is back.
    bare.SetRedraw(FALSE);
    bare.DeleteAllItems();
    // The bar stays while drawing is off, even with the list empty.
    EXPECT_TRUE(bare.GetStyle() & WS_VSCROLL);
    bare.SetRedraw(TRUE);
    Pump();
    EXPECT_EQ(bare.GetStyle() & WS_VSCROLL, 0u);
}

} // namespace
