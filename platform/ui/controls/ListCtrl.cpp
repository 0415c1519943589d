// The "SysListView32" window class (report mode) and CListCtrl.
#include "platform/ui/controls/ListCtrl.h"

#include "platform/core/StableSort.h"
#include "platform/gdi/SysColors.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/ControlMetrics.h"
#include "platform/ui/controls/ControlWindow.h"
#include "platform/ui/controls/ScrollBar.h"

#include <algorithm>
#include <memory>
#include <numeric>
#include <string>
#include <string_view>

namespace platform::ui {

namespace {

// Horizontal padding on each side of a cell's text, in pixels. Autosized widths add twice this (12
// pixels), and one horizontal line scroll moves twice this.
constexpr int kCellMargin = 6;
// Side of the drawn check box square, in pixels. It also sets the smallest row height when check
// boxes are on (13 + 3 = 16) and the leading width before the first column's text (13 + 4 = 17).
constexpr int kCheckSize = 13;
// Bytes reserved per column in a new row's text buffer. With five columns, a new row reserves 60
// bytes, so short texts filled in column after column do not reallocate.
constexpr size_t kTextRoomPerColumn = 12;
// Slot names under which a CImageList object is linked to the window with LinkImageList and found
// again with LinkedImageList. There is one slot for the small images and one for the state images.
constexpr const char* kSmallImageSlot = "platform.listview.small";
constexpr const char* kStateImageSlot = "platform.listview.state";
// Control ID given to the header child. HeaderNotify recognises the header's notifications by
// their sending window, not by this ID.
constexpr UINT kHeaderId = 0;

// A row: its sub-items' texts packed one after another in one buffer, each ended by a '\0'.
// A list of thousands of rows holds a dozen short texts per row; one buffer per row keeps the
// list small and filling it cheap.
struct ListItem
{
    // For three sub-items with an empty middle one, the buffer holds "a\0\0c\0". No offsets are
    // stored; Start walks the terminators each time.
    std::string texts;
    // Number of '\0'-ended texts in `texts`. Any sub-item at or past this count reads as empty.
    int textCount { 0 };
    // Index into the small image list. PaintRow draws nothing for -1 or for an index past the
    // list's image count.
    int image { -1 };
    // The caller's value. It is handed to the sort callback and carried in the LVN_*
    // notifications.
    LPARAM data { 0 };
    // LVIS_* bits. Bits 12 to 15 hold the state-image index, which the check box code reads as 1
    // for unchecked and 2 for checked.
    UINT state { 0 };
    int indent { 0 };

    // Where the sub-item's text starts, or npos when the row has no such sub-item.
    size_t Start(int subItem) const
    {
        // Out-of-range sub-items give npos, and Text and TextPointer turn that into an empty text.
        if (subItem < 0 || subItem >= textCount)
            return std::string::npos;
        size_t at = 0;
        // Each step jumps just past one terminator, so the cost grows with the sub-item number.
        // For "ab\0c\0", Start(1) finds '\0' at 2 and returns 3.
        for (int i = 0; i < subItem; ++i)
            at = texts.find('\0', at) + 1;
        return at;
    }
    // The text, '\0'-terminated in place.
    std::string_view Text(int subItem) const
    {
        const size_t start = Start(subItem);
        if (start == std::string::npos)
            return {};
        // Every stored text is followed by its '\0', so for a valid sub-item this find always
        // succeeds and the view stops at that sub-item's end.
        return std::string_view(texts).substr(start, texts.find('\0', start) - start);
    }
    // The text as a C string.
    const char* TextPointer(int subItem) const
    {
        const size_t start = Start(subItem);
        // The pointer stops at the sub-item's own end, because its terminator lies inside the
        // buffer. A missing sub-item gives "" and never null. The pointer lasts only until the
        // row's texts are next changed.
        return start == std::string::npos ? "" : texts.c_str() + start;
    }
    // A null text is stored as empty and a negative sub-item is ignored. An existing sub-item is
    // replaced in place; a new one is appended after empty gap texts.
    void SetText(int subItem, LPCSTR text)
    {
        if (subItem < 0)
            return;
        const std::string_view value = text ? std::string_view(text) : std::string_view();
        if (subItem < textCount) {
            const size_t start = Start(subItem);
            // Replacing changes the length of the middle of the buffer and shifts the later texts.
            // That is harmless because their starts are found again by Start on every access.
            texts.replace(start, texts.find('\0', start) - start, value);
            return;
        }
        // Rows are filled column after column: a new sub-item goes at the end.
        texts.append(static_cast<size_t>(subItem - textCount), '\0');
        texts.append(value);
        texts.push_back('\0');
        textCount = subItem + 1;
    }
};

// One report column. Its place in m_columns is both its index in messages and its left-to-right
// order on screen. `subItem` chooses which of a row's texts it shows.
struct ListColumn
{
    CString text;
    int width { 0 };
    int format { LVCFMT_LEFT };
    // Which row text this column draws. InsertColumn defaults it to the column's insert position
    // unless LVCF_SUBITEM gives another.
    int subItem { 0 };
    int image { -1 };
};

// Copies at most size - 1 characters and always terminates the result. It does nothing for a null
// buffer or a size of zero or less. For "hello" with size 4, the buffer gets "hel".
void CopyText(std::string_view text, LPSTR to, int size)
{
    if (!to || size <= 0)
        return;
    const int n = std::min(static_cast<int>(text.size()), size - 1);
    std::copy_n(text.data(), n, to);
    to[n] = '\0';
}

// Report-mode list window. It holds the rows and columns, drives a header child, keeps its own
// scroll position in rows (m_top) and pixels (m_scrollX), paints itself, and tells its parent of
// changes through Send.
class ListViewWindow : public ControlWindow
{
public:
    using ControlWindow::ControlWindow;

    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        switch (message) {
        // The header is made here, so its visibility and button style follow the list's styles as
        // created.
        case WM_CREATE: CreateHeader(); return 0;
        // A new size changes the header's width and PerPage, so the scroll bars are settled again.
        case WM_SIZE: LayoutHeader(); UpdateScrollBars(); return 0;
        case WM_SETREDRAW: {
            // Drawing off (a list being filled): rows come and go without measuring or
            // invalidating anything; the bars are settled once drawing is on again.
            const LRESULT result = ControlWindow::Handle(message, wParam, lParam);
            // The flag is read after the base class has handled the message. Every
            // UpdateScrollBars and Redraw call made while it is false only records staleness or
            // does nothing.
            m_drawing = wParam != 0;
            if (m_drawing && m_barsStale) {
                UpdateScrollBars();
                Redraw();
            }
            return result;
        }
        case WM_SETFONT:
            ControlWindow::Handle(message, wParam, lParam);
            // The cached row font height is dropped so RowHeight measures the new font. The header
            // gets the same font and is laid out again, since its height depends on that font.
            m_fontHeightValid = false;
            if (m_header)
                ::SendMessage(m_header, WM_SETFONT, wParam, lParam);
            LayoutHeader();
            return 0;
        case WM_NOTIFY: return HeaderNotify(reinterpret_cast<NMHDR*>(lParam));
        // Arrow keys and characters reach KeyDown even when the list sits in a dialog.
        case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
        case WM_SETFOCUS: Redraw(); NotifyCode(NM_SETFOCUS); return 0;
        case WM_KILLFOCUS: Redraw(); NotifyCode(NM_KILLFOCUS); return 0;
        case WM_LBUTTONDOWN: MouseDown(CPoint(lParam), static_cast<UINT>(wParam), false); return 0;
        case WM_RBUTTONDOWN: MouseDown(CPoint(lParam), static_cast<UINT>(wParam), true); return 0;
        case WM_LBUTTONUP: MouseUp(CPoint(lParam), static_cast<UINT>(wParam), NM_CLICK); return 0;
        case WM_RBUTTONUP: MouseUp(CPoint(lParam), static_cast<UINT>(wParam), NM_RCLICK); return 0;
        case WM_LBUTTONDBLCLK:
        case WM_RBUTTONDBLCLK: {
            CPoint p(lParam);
            // A double click first acts as a press for selection. Capture and m_pressed are then
            // dropped, so the button-up that follows sends no NM_CLICK, only the NM_DBLCLK or
            // NM_RDBLCLK sent here.
            MouseDown(p, static_cast<UINT>(wParam), message == WM_RBUTTONDBLCLK);
            m_pressed = false;
            ReleaseCapture();
            SendActivate(message == WM_LBUTTONDBLCLK ? NM_DBLCLK : NM_RDBLCLK, p, static_cast<UINT>(wParam));
            return 0;
        }
        // Losing capture mid-press means the next button-up sends no click notification.
        case WM_CAPTURECHANGED: m_pressed = false; return 0;
        case WM_KEYDOWN: KeyDown(static_cast<int>(wParam)); return 0;
        case WM_VSCROLL: VScroll(LOWORD(wParam)); return 0;
        case WM_HSCROLL: HScroll(LOWORD(wParam)); return 0;
        // One notch (WHEEL_DELTA) scrolls three rows. Turning the wheel toward the user gives a
        // negative delta and scrolls down. A delta below one notch divides to zero rows.
        case WM_MOUSEWHEEL: ScrollRows(-GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA * 3); return 0;
        case WM_DESTROY: DeleteAll(); return ControlWindow::Handle(message, wParam, lParam);

        case LVM_GETITEMCOUNT: return static_cast<LRESULT>(m_items.size());
        // Only reserves room for rows. The count stays as it is and the answer is always TRUE.
        case LVM_SETITEMCOUNT: m_items.reserve(static_cast<size_t>(std::max<WPARAM>(0, wParam))); return TRUE;
        case LVM_INSERTITEM: return Insert(reinterpret_cast<const LVITEM*>(lParam));
        case LVM_DELETEITEM: return Delete(static_cast<int>(wParam));
        case LVM_DELETEALLITEMS: return DeleteAll();
        case LVM_GETITEM: return GetItem(reinterpret_cast<LVITEM*>(lParam));
        case LVM_SETITEM: return SetItem(reinterpret_cast<const LVITEM*>(lParam));
        case LVM_SETITEMTEXT: {
            auto* item = reinterpret_cast<const LVITEM*>(lParam);
            if (!item || !Valid(static_cast<int>(wParam)))
                return FALSE;
            // The row index comes in wParam; the sub-item and text come in the LVITEM. The row
            // repaints afterwards.
            At(static_cast<int>(wParam)).SetText(item->iSubItem, item->pszText);
            RedrawItem(static_cast<int>(wParam));
            return TRUE;
        }
        case LVM_GETITEMTEXT: {
            auto* item = reinterpret_cast<LVITEM*>(lParam);
            if (!item || !Valid(static_cast<int>(wParam)))
                return 0;
            const std::string_view text = At(static_cast<int>(wParam)).Text(item->iSubItem);
            CopyText(text, item->pszText, item->cchTextMax);
            // The answer is the number of characters copied, not the text's full length. A
            // 300-character text with cchTextMax 257 gives 256. CListCtrl::GetItemText relies on
            // this to detect a cut text.
            return item->cchTextMax > 0 ? std::min(static_cast<int>(text.size()), item->cchTextMax - 1) : 0;
        }
        case LVM_SETITEMSTATE: {
            auto* item = reinterpret_cast<const LVITEM*>(lParam);
            if (!item)
                return FALSE;
            // wParam goes through INT_PTR so that -1 arrives as -1, meaning every row.
            int index = static_cast<int>(static_cast<INT_PTR>(wParam));
            if (index == -1) {
                bool all = true;
                for (int i = 0; i < Count(); ++i)
                    all = ChangeState(i, item->state, item->stateMask) && all;
                return all;
            }
            return Valid(index) && ChangeState(index, item->state, item->stateMask);
        }
        case LVM_GETITEMSTATE:
            // Only the state bits named in lParam are returned; an invalid row gives 0.
            return Valid(static_cast<int>(wParam)) ? At(static_cast<int>(wParam)).state & static_cast<UINT>(lParam) : 0;
        case LVM_GETNEXTITEM: return NextItem(static_cast<int>(static_cast<INT_PTR>(wParam)), static_cast<UINT>(lParam));
        case LVM_GETSELECTEDCOUNT:
            return std::count_if(m_items.begin(), m_items.end(), [](auto& i) { return (i->state & LVIS_SELECTED) != 0; });
        case LVM_GETSELECTIONMARK: return m_mark;
        // The previous mark is returned. The new value is stored without a range check.
        case LVM_SETSELECTIONMARK: return std::exchange(m_mark, static_cast<int>(lParam));
        case LVM_FINDITEM: return Find(static_cast<int>(static_cast<INT_PTR>(wParam)), reinterpret_cast<const LVFINDINFO*>(lParam));
        case LVM_SORTITEMS: return Sort(reinterpret_cast<PFNLVCOMPARE>(lParam), static_cast<LPARAM>(wParam));

        case LVM_INSERTCOLUMN: return InsertColumn(static_cast<int>(wParam), reinterpret_cast<const LVCOLUMN*>(lParam));
        case LVM_DELETECOLUMN: return DeleteColumn(static_cast<int>(wParam));
        case LVM_GETCOLUMN: return GetColumn(static_cast<int>(wParam), reinterpret_cast<LVCOLUMN*>(lParam));
        case LVM_SETCOLUMN: return SetColumn(static_cast<int>(wParam), reinterpret_cast<const LVCOLUMN*>(lParam));
        case LVM_GETCOLUMNWIDTH: return ValidColumn(static_cast<int>(wParam)) ? m_columns[wParam].width : 0;
        // The width is read back as the signed low word, so LVSCW_AUTOSIZE (-1) and
        // LVSCW_AUTOSIZE_USEHEADER (-2) survive being packed into a WORD by
        // CListCtrl::SetColumnWidth.
        case LVM_SETCOLUMNWIDTH: return SetColumnWidth(static_cast<int>(wParam), static_cast<int>(static_cast<short>(LOWORD(lParam))));
        case LVM_GETHEADER: return reinterpret_cast<LRESULT>(m_header);

        case LVM_GETITEMRECT: {
            auto* rect = reinterpret_cast<RECT*>(lParam);
            if (!rect || !Valid(static_cast<int>(wParam)))
                return FALSE;
            *rect = ItemPart(static_cast<int>(wParam), rect->left);
            return TRUE;
        }
        case LVM_GETSUBITEMRECT: {
            auto* rect = reinterpret_cast<RECT*>(lParam);
            if (!rect || !Valid(static_cast<int>(wParam)))
                return FALSE;
            // On entry, top carries the sub-item and left the area code. Sub-item 0 gives that
            // part of the whole item; any other sub-item gives the cell of the column showing it,
            // whatever the area code. A sub-item no column shows fails.
            int column = ColumnOfSubItem(rect->top);
            if (rect->top != 0 && column < 0)
                return FALSE;
            *rect = rect->top == 0 ? ItemPart(static_cast<int>(wParam), rect->left) : CellRect(static_cast<int>(wParam), column);
            return TRUE;
        }
        case LVM_HITTEST:
        case LVM_SUBITEMHITTEST: {
            auto* info = reinterpret_cast<LVHITTESTINFO*>(lParam);
            // Both messages share HitTest, which always fills iSubItem as well as iItem and flags.
            return info ? HitTest(*info) : -1;
        }
        case LVM_ENSUREVISIBLE: return EnsureVisible(static_cast<int>(wParam));
        case LVM_SCROLL:
            // lParam is vertical pixels, turned into whole rows rounded away from zero. wParam is
            // horizontal pixels. The answer is TRUE even when nothing moved.
            ScrollRows(RowsFor(static_cast<int>(lParam)));
            ScrollPixels(static_cast<int>(wParam));
            return TRUE;
        case LVM_GETTOPINDEX: return m_top;
        case LVM_GETCOUNTPERPAGE: return PerPage();
        case LVM_REDRAWITEMS:
        // Both messages repaint the whole list. The row numbers they carry are not read.
        case LVM_UPDATE: Redraw(); return TRUE;
        case LVM_GETSTRINGWIDTH: return lParam ? TextWidth(reinterpret_cast<LPCSTR>(lParam)) : 0;

        case LVM_SETEXTENDEDLISTVIEWSTYLE: {
            DWORD old = m_exStyle;
            // A zero mask stands for all bits, so CListCtrl::SetExtendedStyle, which sends wParam
            // 0, replaces the whole extended style.
            DWORD mask = wParam ? static_cast<DWORD>(wParam) : 0xFFFFFFFF;
            m_exStyle = (m_exStyle & ~mask) | (static_cast<DWORD>(lParam) & mask);
            // Turning check boxes on gives every row without a state image the unchecked image
            // (index 1). Turning them off leaves the rows' state bits as they are.
            if ((m_exStyle & LVS_EX_CHECKBOXES) && !(old & LVS_EX_CHECKBOXES))
                for (auto& item : m_items)
                    if (!(item->state & LVIS_STATEIMAGEMASK))
                        item->state |= INDEXTOSTATEIMAGEMASK(1);
            Redraw();
            return old;
        }
        case LVM_GETEXTENDEDLISTVIEWSTYLE: return m_exStyle;
        case LVM_SETIMAGELIST: {
            // Every type other than LVSIL_STATE, LVSIL_NORMAL included, goes to the small-image
            // slot.
            HIMAGELIST* slot = wParam == static_cast<WPARAM>(LVSIL_STATE) ? &m_stateImages : &m_smallImages;
            // Only the handle is stored and the previous one is returned. The CImageList object
            // used for drawing is the one linked under the slot name.
            HIMAGELIST old = std::exchange(*slot, reinterpret_cast<HIMAGELIST>(lParam));
            Redraw();
            return reinterpret_cast<LRESULT>(old);
        }
        case LVM_GETIMAGELIST:
            return reinterpret_cast<LRESULT>(wParam == static_cast<WPARAM>(LVSIL_STATE) ? m_stateImages : m_smallImages);
        // CLR_NONE, the default, makes Background() use the system window color.
        case LVM_SETBKCOLOR: m_background = static_cast<COLORREF>(lParam); Redraw(); return TRUE;
        case LVM_GETBKCOLOR: return m_background;
        case LVM_SETTEXTCOLOR: m_textColor = static_cast<COLORREF>(lParam); Redraw(); return TRUE;
        case LVM_GETTEXTCOLOR: return m_textColor;
        case LVM_SETTEXTBKCOLOR: m_textBackground = static_cast<COLORREF>(lParam); Redraw(); return TRUE;
        case LVM_GETTEXTBKCOLOR: return m_textBackground;
        default: return ControlWindow::Handle(message, wParam, lParam);
        }
    }

private:
    // ---- items ----
    int Count() const { return static_cast<int>(m_items.size()); }
    bool Valid(int index) const { return index >= 0 && index < Count(); }
    ListItem& At(int index) { return *m_items[static_cast<size_t>(index)]; }
    const ListItem& At(int index) const { return *m_items[static_cast<size_t>(index)]; }
    bool Checkboxes() const { return (m_exStyle & LVS_EX_CHECKBOXES) != 0; }

    // Refused during a sort, so the sort's index permutation stays valid. The answer is the row's
    // final index, or -1 for a null LVITEM.
    LRESULT Insert(const LVITEM* from)
    {
        if (!from || m_sorting)
            return -1;
        auto item = std::make_unique<ListItem>();
        // Room for a short text in every column: rows are filled column after column.
        item->texts.reserve(kTextRoomPerColumn * std::max<size_t>(1, m_columns.size()));
        if (from->mask & LVIF_TEXT)
            item->SetText(0, from->pszText);
        if (from->mask & LVIF_IMAGE)
            item->image = from->iImage;
        if (from->mask & LVIF_PARAM)
            item->data = from->lParam;
        if (from->mask & LVIF_INDENT)
            item->indent = from->iIndent;
        // Only the bits named in stateMask are taken from the caller.
        if (from->mask & LVIF_STATE)
            item->state = from->state & from->stateMask;
        // In a check-box list every new row starts unchecked, unless the caller gave a state image
        // of its own.
        if (Checkboxes() && !(item->state & LVIS_STATEIMAGEMASK))
            item->state |= INDEXTOSTATEIMAGEMASK(1);
        // Inserting a selected row into a single-selection list clears the others' selection bits
        // directly, with no LVN_ITEMCHANGING or LVN_ITEMCHANGED.
        if ((Style() & LVS_SINGLESEL) && (item->state & LVIS_SELECTED))
            for (auto& other : m_items)
                other->state &= ~LVIS_SELECTED;
        // A negative iItem inserts at the front and a too-large one appends. For example, iItem 99
        // in a three-row list becomes 3.
        int index = std::clamp(from->iItem, 0, Count());
        m_items.insert(m_items.begin() + index, std::move(item));
        // The mark and anchor at or after the insert point move down one, so they keep naming the
        // same rows.
        if (m_mark >= index)
            ++m_mark;
        if (m_anchor >= index)
            ++m_anchor;
        UpdateScrollBars();
        Redraw();
        NMLISTVIEW n;
        n.iItem = index;
        n.lParam = At(index).data;
        // Sent after the row is in place, so the parent can already query it by index.
        Send(LVN_INSERTITEM, n);
        return index;
    }

    LRESULT Delete(int index)
    {
        if (!Valid(index) || m_sorting)
            return FALSE;
        NMLISTVIEW n;
        n.iItem = index;
        n.lParam = At(index).data;
        // Sent before the row goes, so the parent can still read it or free what its data points
        // to.
        Send(LVN_DELETEITEM, n);
        // The parent may have changed the list while it was told; look again.
        if (!Valid(index) || m_sorting)
            return FALSE;
        m_items.erase(m_items.begin() + index);
        // The row's texts are released with its unique_ptr.
        AfterRemoval(index);
        return TRUE;
    }

    void AfterRemoval(int index)
    {
        // The removed row's mark or anchor becomes -1 and later ones move up one. Removing row 2
        // turns a mark of 5 into 4 and a mark of 2 into -1.
        auto shift = [&](int& at) {
            if (at == index)
                at = -1;
            else if (at > index)
                --at;
        };
        shift(m_mark);
        shift(m_anchor);
        // Keeps the last page full. With 49 rows left and 20 per page, a top of 35 becomes 29.
        m_top = std::clamp(m_top, 0, std::max(0, Count() - PerPage()));
        UpdateScrollBars();
        Redraw();
    }

    // A nonzero answer to LVN_DELETEALLITEMS asks for no per-row LVN_DELETEITEM. Refused during a
    // sort; TRUE at once for an empty list.
    LRESULT DeleteAll()
    {
        if (m_sorting)
            return FALSE;
        if (m_items.empty())
            return TRUE;
        NMLISTVIEW all;
        all.iItem = -1;
        bool quiet = Send(LVN_DELETEALLITEMS, all) != 0;
        // Taken out first, so that a parent that touches the list while hearing of a deletion
        // finds it already empty.
        auto items = std::move(m_items);
        // Leaves m_items in a known empty state after the move, whatever the moved-from vector
        // held.
        m_items.clear();
        if (!quiet)
            for (size_t i = 0; i < items.size(); ++i) {
                NMLISTVIEW n;
                // Each LVN_DELETEITEM reports the row's position before the clear. Index 0 goes
                // first.
                n.iItem = static_cast<int>(i);
                n.lParam = items[i]->data;
                Send(LVN_DELETEITEM, n);
            }
        // The mark, anchor and top row are reset only after all notifications, and the rows are
        // freed when `items` goes out of scope.
        m_mark = m_anchor = -1;
        m_top = 0;
        UpdateScrollBars();
        Redraw();
        return TRUE;
    }

    // Only the masked fields are filled. The text comes from iSubItem; image, data, state and
    // indent always come from the row, whatever the sub-item.
    LRESULT GetItem(LVITEM* to) const
    {
        if (!to || !Valid(to->iItem))
            return FALSE;
        const ListItem& item = At(to->iItem);
        if (to->mask & LVIF_TEXT)
            CopyText(item.Text(to->iSubItem), to->pszText, to->cchTextMax);
        if (to->mask & LVIF_IMAGE)
            to->iImage = item.image;
        if (to->mask & LVIF_PARAM)
            to->lParam = item.data;
        if (to->mask & LVIF_STATE)
            to->state = item.state & to->stateMask;
        if (to->mask & LVIF_INDENT)
            to->iIndent = item.indent;
        return TRUE;
    }

    // Text may go to any sub-item. Image, data and indent are only taken for sub-item 0.
    LRESULT SetItem(const LVITEM* from)
    {
        if (!from || !Valid(from->iItem))
            return FALSE;
        ListItem& item = At(from->iItem);
        if (from->mask & LVIF_TEXT)
            item.SetText(from->iSubItem, from->pszText);
        if (from->iSubItem == 0) {
            if (from->mask & LVIF_IMAGE)
                item.image = from->iImage;
            if (from->mask & LVIF_PARAM)
                item.data = from->lParam;
            if (from->mask & LVIF_INDENT)
                item.indent = from->iIndent;
        }
        // The item's data is not drawn: a list whose data changes (a sort's records) repaints
        // nothing.
        if (from->mask & (LVIF_TEXT | LVIF_IMAGE | LVIF_INDENT))
            RedrawItem(from->iItem);
        // State goes through ChangeState, so it is notified and may be refused. That result
        // becomes the answer.
        if ((from->mask & LVIF_STATE) && from->iSubItem == 0)
            return ChangeState(from->iItem, from->state, from->stateMask);
        return TRUE;
    }

    // Sets the state bits of `mask` to `state`, with LVN_ITEMCHANGING (which may refuse) before
    // and LVN_ITEMCHANGED after. A single-selection list unselects the others first.
    bool ChangeState(int index, UINT state, UINT mask)
    {
        if (!Valid(index))
            return false;
        UINT old = At(index).state;
        UINT wanted = (old & ~mask) | (state & mask);
        // An unchanged state succeeds without any notification.
        if (wanted == old)
            return true;
        // Selecting a row in a single-selection list first unselects the others. This goes through
        // ChangeState, so each of those rows notifies its parent too.
        if ((wanted & LVIS_SELECTED) && !(old & LVIS_SELECTED) && (Style() & LVS_SINGLESEL))
            for (int i = 0; i < Count(); ++i)
                if (i != index && (At(i).state & LVIS_SELECTED))
                    ChangeState(i, 0, LVIS_SELECTED);
        // The focus is unique in every list, single-selection or not. Giving it to one row takes
        // it from any other.
        if ((wanted & LVIS_FOCUSED) && !(old & LVIS_FOCUSED))
            for (int i = 0; i < Count(); ++i)
                if (i != index && (At(i).state & LVIS_FOCUSED))
                    ChangeState(i, 0, LVIS_FOCUSED);
        // The calls above send notifications during which the parent may remove rows. So the row
        // is checked again and its old and wanted states are read afresh.
        if (!Valid(index))
            return false;
        old = At(index).state;
        wanted = (old & ~mask) | (state & mask);
        NMLISTVIEW n;
        n.iItem = index;
        n.uChanged = LVIF_STATE;
        n.uOldState = old;
        n.uNewState = wanted;
        n.lParam = At(index).data;
        // A nonzero answer to LVN_ITEMCHANGING refuses the change, and the parent may also delete
        // the row while hearing it.
        if (Send(LVN_ITEMCHANGING, n) != 0 || !Valid(index))
            return false;
        At(index).state = wanted;
        RedrawItem(index);
        // Read again in case the parent changed the row's data while hearing LVN_ITEMCHANGING.
        n.lParam = At(index).data;
        Send(LVN_ITEMCHANGED, n);
        return true;
    }

    // Every bit in `need` must be set, so flags without LVNI_SELECTED or LVNI_FOCUSED match any
    // row. LVNI_ABOVE searches upward from the row before `start`. Every other direction searches
    // forward from the row after `start`, or from row 0 when `start` is negative.
    int NextItem(int start, UINT flags) const
    {
        UINT need = flags & (LVNI_SELECTED | LVNI_FOCUSED);
        auto matches = [&](int i) { return (At(i).state & need) == need; };
        if (flags & LVNI_ABOVE) {
            for (int i = std::min(start, Count()) - 1; i >= 0; --i)
                if (matches(i))
                    return i;
            return -1;
        }
        int first = start < 0 ? 0 : start + 1;
        for (int i = first; i < Count(); ++i)
            if (matches(i))
                return i;
        return -1;
    }

    // The search starts after `start`, so -1 searches from row 0. A data match is tried first.
    // Then a string match compares the first sub-item case-insensitively, and LVFI_PARTIAL
    // compares only as many characters as the wanted text has: "Apple" matches "ap".
    int Find(int start, const LVFINDINFO* info) const
    {
        if (!info)
            return -1;
        for (int i = std::max(0, start + 1); i < Count(); ++i) {
            const ListItem& item = At(i);
            if ((info->flags & LVFI_PARAM) && item.data == info->lParam)
                return i;
            if ((info->flags & (LVFI_STRING | LVFI_PARTIAL)) && info->psz) {
                CString text = item.TextPointer(0);
                CString wanted = info->psz;
                if (info->flags & LVFI_PARTIAL)
                    text = text.Left(wanted.GetLength());
                if (text.CompareNoCase(wanted) == 0)
                    return i;
            }
        }
        return -1;
    }

    // Sorts a permutation of indexes with a stable merge sort, so rows the callback calls equal
    // keep their order. Then the rows are moved into that order. With data 30, 10, 20 and an
    // ascending callback, the order is 1, 2, 0.
    LRESULT Sort(PFNLVCOMPARE compare, LPARAM user)
    {
        if (!compare || m_sorting)
            return FALSE;
        std::vector<size_t> order(m_items.size());
        std::iota(order.begin(), order.end(), size_t { 0 });
        // Nothing can be inserted or deleted while the callback runs (see Insert and Delete),
        // so the indexes stay valid.
        m_sorting = true;
        // The callback sees only the rows' data values, never their texts; a negative result puts
        // `a` first.
        platform::StableMergeSort(order, [&](size_t a, size_t b) { return compare(m_items[a]->data, m_items[b]->data, user) < 0; });
        m_sorting = false;
        std::vector<std::unique_ptr<ListItem>> sorted;
        sorted.reserve(order.size());
        for (size_t index : order)
            sorted.push_back(std::move(m_items[index]));
        m_items = std::move(sorted);
        Redraw();
        return TRUE;
    }

    // ---- columns ----
    bool ValidColumn(int index) const { return index >= 0 && index < static_cast<int>(m_columns.size()); }

    // The first column showing `subItem`, or -1 when no column shows it.
    int ColumnOfSubItem(int subItem) const
    {
        for (size_t c = 0; c < m_columns.size(); ++c)
            if (m_columns[c].subItem == subItem)
                return static_cast<int>(c);
        return -1;
    }

    // Copies one column into the header. m_syncingHeader is set during the send, so the header's
    // own HDN_ITEMCHANGED about this change is not copied back into m_columns by HeaderNotify.
    void SyncHeaderItem(int index, bool insert)
    {
        if (!m_header)
            return;
        const ListColumn& column = m_columns[static_cast<size_t>(index)];
        HDITEM hd;
        hd.mask = HDI_TEXT | HDI_WIDTH | HDI_FORMAT | HDI_IMAGE;
        hd.pszText = const_cast<LPSTR>(static_cast<LPCSTR>(column.text));
        hd.cxy = column.width;
        // Keeps the justification and image placement bits. HDF_STRING makes the header draw the
        // text.
        hd.fmt = (column.format & LVCFMT_JUSTIFYMASK) | HDF_STRING | (column.format & (LVCFMT_IMAGE | LVCFMT_BITMAP_ON_RIGHT));
        hd.iImage = column.image;
        m_syncingHeader = true;
        ::SendMessage(m_header, insert ? HDM_INSERTITEM : HDM_SETITEM, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&hd));
        m_syncingHeader = false;
    }

    LRESULT InsertColumn(int index, const LVCOLUMN* from)
    {
        if (!from)
            return -1;
        // The index is clamped like a row index: negative inserts first, too large appends.
        index = std::clamp(index, 0, static_cast<int>(m_columns.size()));
        ListColumn column;
        // The default sub-item is the insert position. Columns already present keep their sub-item
        // numbers.
        column.subItem = (from->mask & LVCF_SUBITEM) ? from->iSubItem : index;
        ApplyColumn(column, *from);
        m_columns.insert(m_columns.begin() + index, column);
        SyncHeaderItem(index, true);
        Redraw();
        return index;
    }

    static void ApplyColumn(ListColumn& column, const LVCOLUMN& from)
    {
        // A null text leaves the column's text as it was.
        if ((from.mask & LVCF_TEXT) && from.pszText)
            column.text = from.pszText;
        if (from.mask & LVCF_WIDTH)
            column.width = std::max(0, from.cx);
        if (from.mask & LVCF_FMT)
            column.format = from.fmt;
        if (from.mask & LVCF_IMAGE)
            column.image = from.iImage;
        if (from.mask & LVCF_SUBITEM)
            column.subItem = from.iSubItem;
    }

    // Removes the column and its header item. Rows keep all their texts, including the one the
    // column showed.
    LRESULT DeleteColumn(int index)
    {
        if (!ValidColumn(index))
            return FALSE;
        m_columns.erase(m_columns.begin() + index);
        if (m_header)
            ::SendMessage(m_header, HDM_DELETEITEM, static_cast<WPARAM>(index), 0);
        Redraw();
        return TRUE;
    }

    LRESULT GetColumn(int index, LVCOLUMN* to) const
    {
        if (!to || !ValidColumn(index))
            return FALSE;
        const ListColumn& column = m_columns[static_cast<size_t>(index)];
        if (to->mask & LVCF_TEXT)
            CopyText(column.text.str(), to->pszText, to->cchTextMax);
        if (to->mask & LVCF_WIDTH)
            to->cx = column.width;
        if (to->mask & LVCF_FMT)
            to->fmt = column.format;
        if (to->mask & LVCF_IMAGE)
            to->iImage = column.image;
        if (to->mask & LVCF_SUBITEM)
            to->iSubItem = column.subItem;
        if (to->mask & LVCF_ORDER)
            to->iOrder = index;
        return TRUE;
    }

    LRESULT SetColumn(int index, const LVCOLUMN* from)
    {
        if (!from || !ValidColumn(index))
            return FALSE;
        ApplyColumn(m_columns[static_cast<size_t>(index)], *from);
        SyncHeaderItem(index, false);
        Redraw();
        return TRUE;
    }

    LRESULT SetColumnWidth(int index, int width)
    {
        if (!ValidColumn(index))
            return FALSE;
        ListColumn& column = m_columns[static_cast<size_t>(index)];
        // Autosizing measures every row's text for the column plus both margins.
        // LVSCW_AUTOSIZE_USEHEADER also counts the header text. Column 0 adds the check box and
        // icon room. A widest text of 80 gives 92, or 109 with check boxes.
        if (width == LVSCW_AUTOSIZE || width == LVSCW_AUTOSIZE_USEHEADER) {
            int widest = width == LVSCW_AUTOSIZE_USEHEADER ? TextWidth(column.text) + 2 * kCellMargin : 0;
            for (auto& item : m_items)
                widest = std::max(widest, TextWidth(item->TextPointer(column.subItem)) + 2 * kCellMargin);
            if (index == 0)
                widest += LeadingWidth();
            width = widest;
        }
        // Negative widths other than the two autosize codes become 0. The header is updated to
        // match, then the bars and the list.
        column.width = std::max(0, width);
        SyncHeaderItem(index, false);
        UpdateScrollBars();
        Redraw();
        return TRUE;
    }

    // ---- header ----
    void CreateHeader()
    {
        // Header items act as buttons unless LVS_NOSORTHEADER. The header is shown only in report
        // style without LVS_NOCOLUMNHEADER, otherwise it is made hidden.
        RegisterHeaderClass();
        DWORD style = WS_CHILD | HDS_BUTTONS;
        if ((Style() & LVS_TYPEMASK) == LVS_REPORT && !(Style() & LVS_NOCOLUMNHEADER))
            style |= WS_VISIBLE;
        if (Style() & LVS_NOSORTHEADER)
            style &= ~HDS_BUTTONS;
        m_header = CreateWindowEx(0, kHeaderClass, "", style, 0, 0, 0, 0, m_hwnd,
                                  reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kHeaderId)), nullptr, nullptr);
        LayoutHeader();
    }

    void LayoutHeader()
    {
        if (!m_header)
            return;
        CRect client = Client();
        // Moving the layout rectangle left by the horizontal scroll keeps the header's items over
        // their columns.
        client.left -= m_scrollX;
        WINDOWPOS pos;
        HDLAYOUT layout { &client, &pos };
        ::SendMessage(m_header, HDM_LAYOUT, 0, reinterpret_cast<LPARAM>(&layout));
        MoveWindow(m_header, pos.x, pos.y, pos.cx, pos.cy, TRUE);
        // Every row position is measured from below this height.
        m_headerHeight = pos.cy;
    }

    // Only the list's own header is heard. A click becomes LVN_COLUMNCLICK whose iSubItem is the
    // clicked column's index, not its sub-item. A width drag copies the new width into the column.
    LRESULT HeaderNotify(NMHDR* header)
    {
        if (!header || header->hwndFrom != m_header)
            return 0;
        auto* n = reinterpret_cast<NMHEADER*>(header);
        if (header->code == HDN_ITEMCLICK) {
            NMLISTVIEW click;
            click.iItem = -1;
            click.iSubItem = n->iItem;
            Send(LVN_COLUMNCLICK, click);
        } else if (header->code == HDN_ITEMCHANGED && !m_syncingHeader && n->pitem && (n->pitem->mask & HDI_WIDTH)
                   && ValidColumn(n->iItem)) {
            m_columns[static_cast<size_t>(n->iItem)].width = n->pitem->cxy;
            UpdateScrollBars();
            Redraw();
        }
        return 0;
    }

    // ---- geometry ----
    int RowHeight() const
    {
        // The font height plus 4, raised to the icon height plus 1, then to 16 with check boxes. A
        // 13-pixel font gives 17; 16-pixel icons also give 17.
        int height = FontHeight() + 4;
        if (CImageList* images = SmallImages()) {
            int cx = 0;
            int cy = 0;
            images->GetIconSize(&cx, &cy);
            height = std::max(height, cy + 1);
        }
        return std::max(height, Checkboxes() ? kCheckSize + 3 : 0);
    }

    // Measured once per font: rows, pages and scroll ranges ask for it on every item change.
    int FontHeight() const
    {
        const HFONT font = Font();
        // Also measured again when the window's font changes without a WM_SETFONT reaching this
        // window.
        if (!m_fontHeightValid || font != m_heightFont) {
            m_fontHeight = FontCellHeight(m_hwnd, font);
            m_heightFont = font;
            m_fontHeightValid = true;
        }
        return m_fontHeight;
    }
    int TextWidth(const CString& text) const { return FontTextWidth(m_hwnd, Font(), text); }

    int TotalWidth() const
    {
        int width = 0;
        for (auto& column : m_columns)
            width += column.width;
        return width;
    }

    // The widths of the columns to the left, shifted by the horizontal scroll. Widths 100 and 80
    // with m_scrollX 30 put column 2 at 150.
    int ColumnLeft(int column) const
    {
        int left = -m_scrollX;
        for (int c = 0; c < column; ++c)
            left += m_columns[static_cast<size_t>(c)].width;
        return left;
    }

    // Rows above m_top get tops above the header. With a header of 20, rows of 17, m_top 5 and row
    // 7, the top is 54.
    int RowTop(int index) const { return m_headerHeight + (index - m_top) * RowHeight(); }
    // Only whole rows count, and never fewer than one. A client height of 200, header 20 and rows
    // of 17 give 10.
    int PerPage() const { return std::max(1, (Client().Height() - m_headerHeight) / std::max(1, RowHeight())); }
    // Rounds away from zero: 20 pixels with rows of 17 give 2 rows, and -20 gives -2.
    int RowsFor(int pixels) const { return pixels == 0 ? 0 : (pixels + (pixels > 0 ? RowHeight() - 1 : -(RowHeight() - 1))) / RowHeight(); }

    CRect RowRect(int index) const
    {
        int top = RowTop(index);
        // A row spans the total width of all columns, starting at the scrolled left edge.
        return CRect(-m_scrollX, top, -m_scrollX + TotalWidth(), top + RowHeight());
    }

    CRect CellRect(int index, int column) const
    {
        int top = RowTop(index);
        int left = ColumnLeft(column);
        return CRect(left, top, left + m_columns[static_cast<size_t>(column)].width, top + RowHeight());
    }

    // Check box and small image before the first column's text.
    int LeadingWidth() const
    {
        int width = 0;
        if (Checkboxes())
            width += kCheckSize + 4;
        if (CImageList* images = SmallImages()) {
            int cx = 0;
            int cy = 0;
            images->GetIconSize(&cx, &cy);
            // With check boxes and 16-pixel icons, the leading width is 17 + 18 = 35.
            width += cx + 2;
        }
        return width;
    }

    CRect CheckRect(int index) const
    {
        CRect row = RowRect(index);
        // The check box is centred in the row's height, 2 pixels in from the row's left.
        int y = row.top + (row.Height() - kCheckSize) / 2;
        return CRect(row.left + 2, y, row.left + 2 + kCheckSize, y + kCheckSize);
    }

    CRect IconRect(int index) const
    {
        CRect row = RowRect(index);
        // The icon sits after the check box room and is as tall as the row.
        int left = row.left + (Checkboxes() ? kCheckSize + 4 : 0);
        int cx = 0;
        int cy = 0;
        if (CImageList* images = SmallImages())
            images->GetIconSize(&cx, &cy);
        return CRect(left, row.top, left + cx, row.bottom);
    }

    CRect LabelRect(int index) const
    {
        // With no columns, the label is the row narrowed to the first text's width plus margins,
        // after the leading room.
        CRect first = m_columns.empty() ? RowRect(index) : CellRect(index, 0);
        first.left += LeadingWidth();
        if (m_columns.empty())
            first.right = first.left + TextWidth(At(index).TextPointer(0)) + 2 * kCellMargin;
        return first;
    }

    // LVIR_BOUNDS and any unknown code give the whole row. LVIR_SELECTBOUNDS without full-row
    // selection runs from the icon's left to the first column's right.
    CRect ItemPart(int index, int code) const
    {
        switch (code) {
        case LVIR_ICON: return IconRect(index);
        case LVIR_LABEL: return LabelRect(index);
        case LVIR_SELECTBOUNDS:
            if (!(m_exStyle & LVS_EX_FULLROWSELECT)) {
                CRect r = LabelRect(index);
                r.left = IconRect(index).left;
                return r;
            }
            return RowRect(index);
        default: return RowRect(index);
        }
    }

    // Above the header line the answer is LVHT_ABOVE. Otherwise the row comes from the point's
    // height. The part is tried in order: check box, icon, label, and, with full-row selection,
    // the rest of the row. A point elsewhere on the row misses, leaving iItem -1 but iSubItem set.
    int HitTest(LVHITTESTINFO& info) const
    {
        info.iItem = -1;
        info.iSubItem = 0;
        info.flags = LVHT_NOWHERE;
        CPoint p(info.pt);
        if (p.y < m_headerHeight) {
            info.flags = LVHT_ABOVE;
            return -1;
        }
        // Points below the last row give an index past the end and miss.
        int index = m_top + (p.y - m_headerHeight) / RowHeight();
        if (!Valid(index))
            return -1;
        for (size_t c = 0; c < m_columns.size(); ++c)
            if (CellRect(index, static_cast<int>(c)).PtInRect(p))
                info.iSubItem = m_columns[c].subItem;
        if (Checkboxes() && CheckRect(index).PtInRect(p))
            info.flags = LVHT_ONITEMSTATEICON;
        else if (SmallImages() && IconRect(index).PtInRect(p))
            info.flags = LVHT_ONITEMICON;
        else if (LabelRect(index).PtInRect(p) || ((m_exStyle & LVS_EX_FULLROWSELECT) && RowRect(index).PtInRect(p)))
            info.flags = LVHT_ONITEMLABEL;
        else
            return -1;
        info.iItem = index;
        return index;
    }

    // ---- scrolling ----
    // The list keeps its own bars: each shows exactly while the rows (or the columns) do not fit,
    // whatever styles the template gave; LVS_NOSCROLL keeps both off.
    void UpdateScrollBars()
    {
        // With drawing off, only staleness is recorded; WM_SETREDRAW settles the bars once drawing
        // is on again.
        if (!m_drawing) {
            m_barsStale = true;
            return;
        }
        m_barsStale = false;
        // m_settlingBars is handed to SettleScrollBars to guard the WM_SIZE that showing or hiding
        // a bar sends back into this window.
        SettleScrollBars(m_hwnd, m_settlingBars, [this] { SetScrollBars(); });
    }

    void SetScrollBars()
    {
        if (Style() & LVS_NOSCROLL) {
            ShowScrollBar(m_hwnd, SB_BOTH, FALSE);
            return;
        }
        // A larger client area (or fewer rows) may leave nothing to scroll back to.
        int top = std::clamp(m_top, 0, std::max(0, Count() - PerPage()));
        int x = std::clamp(m_scrollX, 0, std::max(0, TotalWidth() - Client().Width()));
        if (top != m_top || x != m_scrollX) {
            m_top = top;
            m_scrollX = x;
            LayoutHeader();
            Redraw();
        }
        // The vertical bar counts rows: range up to Count - 1, page PerPage, position m_top. The
        // horizontal bar counts pixels of the total column width against the client width.
        SetOwnScrollBar(m_hwnd, SB_VERT, std::max(0, Count() - 1), PerPage(), m_top);
        SetOwnScrollBar(m_hwnd, SB_HORZ, std::max(0, TotalWidth() - 1), std::max(0, Client().Width()), m_scrollX);
    }

    void ScrollRows(int rows)
    {
        // Clamped so the last page stays full. A move that changes nothing repaints nothing.
        int top = std::clamp(m_top + rows, 0, std::max(0, Count() - PerPage()));
        if (top == m_top)
            return;
        m_top = top;
        UpdateScrollBars();
        Redraw();
    }

    void ScrollPixels(int dx)
    {
        // Clamped so the last column's right edge never leaves the client's right edge while
        // columns overflow. The header moves with the columns.
        int x = std::clamp(m_scrollX + dx, 0, std::max(0, TotalWidth() - Client().Width()));
        if (x == m_scrollX)
            return;
        m_scrollX = x;
        LayoutHeader();
        UpdateScrollBars();
        Redraw();
    }

    int TrackPos(int bar) const
    {
        SCROLLINFO si;
        si.fMask = SIF_TRACKPOS;
        // While the thumb is dragged, the position the user holds it at.
        GetScrollInfo(m_hwnd, bar, &si);
        return si.nTrackPos;
    }

    // RowScrollDelta turns the bar code into a row count, using the top row, page size and row
    // count.
    void VScroll(UINT code) { ScrollRows(RowScrollDelta(m_hwnd, SB_VERT, code, m_top, PerPage(), Count())); }

    void HScroll(UINT code)
    {
        switch (code) {
        // A line moves 12 pixels and a page moves the client width.
        case SB_LINELEFT: ScrollPixels(-kCellMargin * 2); break;
        case SB_LINERIGHT: ScrollPixels(kCellMargin * 2); break;
        case SB_PAGELEFT: ScrollPixels(-Client().Width()); break;
        case SB_PAGERIGHT: ScrollPixels(Client().Width()); break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: ScrollPixels(TrackPos(SB_HORZ) - m_scrollX); break;
        default: break;
        }
    }

    // Scrolls as little as possible. A row above the top becomes the top; a row below the page
    // becomes its last row. With top 0 and 10 per page, row 15 scrolls by 6, showing rows 6 to 15.
    // lParam is not read.
    LRESULT EnsureVisible(int index)
    {
        if (!Valid(index))
            return FALSE;
        if (index < m_top)
            ScrollRows(index - m_top);
        else if (index >= m_top + PerPage())
            ScrollRows(index - (m_top + PerPage() - 1));
        return TRUE;
    }

    // ---- selection by the user ----
    static bool KeyHeld(int vk) { return (GetKeyState(vk) & 0x8000) != 0; }

    // The first row with the focus bit, or -1 when none has it.
    int Focused() const { return NextItem(-1, LVNI_FOCUSED); }

    // Selects exactly the items in [from, to] (either order), or adds them with `keepOthers`.
    void SelectRange(int from, int to, bool keepOthers)
    {
        if (from > to)
            std::swap(from, to);
        // Every change goes through ChangeState, so each row that changes notifies the parent, and
        // rows already right stay quiet.
        for (int i = 0; i < Count(); ++i) {
            bool inside = i >= from && i <= to;
            if (inside)
                ChangeState(i, LVIS_SELECTED, LVIS_SELECTED);
            else if (!keepOthers)
                ChangeState(i, 0, LVIS_SELECTED);
        }
    }

    // Others are unselected before this row is selected and focused, so a single-selection list
    // never holds two selected rows at once.
    void SelectOnly(int index)
    {
        for (int i = 0; i < Count(); ++i)
            if (i != index)
                ChangeState(i, 0, LVIS_SELECTED);
        ChangeState(index, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    }

    // The selection rules of a click or a caret move to `index`.
    void SelectByUser(int index, bool shift, bool control)
    {
        bool single = (Style() & LVS_SINGLESEL) != 0;
        if (single || (!shift && !control)) {
            SelectOnly(index);
            m_mark = m_anchor = index;
            return;
        }
        if (shift) {
            int anchor = Valid(m_anchor) ? m_anchor : (Valid(Focused()) ? Focused() : index);
            SelectRange(anchor, index, control);
            ChangeState(index, LVIS_FOCUSED, LVIS_FOCUSED);
            m_anchor = anchor;
            m_mark = index;
            return;
        }
        UINT selected = (Valid(index) && (At(index).state & LVIS_SELECTED)) ? 0 : LVIS_SELECTED;
        ChangeState(index, selected | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        m_mark = m_anchor = index;
    }

    void ToggleCheck(int index)
    {
        // The state image index is bits 12 to 15. Checked (2) becomes unchecked (1); any other
        // value, 0 included, becomes checked.
        UINT image = (At(index).state & LVIS_STATEIMAGEMASK) >> 12;
        ChangeState(index, INDEXTOSTATEIMAGEMASK(image == 2 ? 1 : 2), LVIS_STATEIMAGEMASK);
    }

    // Takes focus and capture even on a miss. A plain left press on empty space clears the
    // selection. A left press on a check box only toggles it. A right press on a selected row
    // moves the focus and keeps the selection.
    void MouseDown(CPoint p, UINT keys, bool right)
    {
        SetFocus(m_hwnd);
        LVHITTESTINFO info;
        info.pt = p;
        int index = HitTest(info);
        m_pressed = true;
        m_pressItem = index;
        SetCapture(m_hwnd);
        if (index < 0) {
            if (!(keys & (MK_SHIFT | MK_CONTROL)) && !right)
                for (int i = 0; i < Count(); ++i)
                    ChangeState(i, 0, LVIS_SELECTED);
            return;
        }
        if (!right && info.flags == LVHT_ONITEMSTATEICON) {
            ToggleCheck(index);
            return;
        }
        if (right && Valid(index) && (At(index).state & LVIS_SELECTED)) {
            ChangeState(index, LVIS_FOCUSED, LVIS_FOCUSED);
            return;
        }
        SelectByUser(index, (keys & MK_SHIFT) != 0, (keys & MK_CONTROL) != 0);
    }

    // Only a press that began in this window, and was not ended by a double click or lost capture,
    // sends NM_CLICK or NM_RCLICK. The hit test uses the release point.
    void MouseUp(CPoint p, UINT keys, UINT code)
    {
        if (!m_pressed)
            return;
        m_pressed = false;
        ReleaseCapture();
        SendActivate(code, p, keys);
    }

    void SendActivate(UINT code, CPoint p, UINT keys)
    {
        LVHITTESTINFO info;
        info.pt = p;
        NMITEMACTIVATE n;
        // iItem is -1 when the point hits no row, and lParam is then left as NMITEMACTIVATE starts
        // it.
        n.iItem = HitTest(info);
        n.iSubItem = info.iSubItem;
        n.ptAction = p;
        if (Valid(n.iItem))
            n.lParam = At(n.iItem).data;
        n.uKeyFlags = ((keys & MK_SHIFT) ? LVKF_SHIFT : 0) | ((keys & MK_CONTROL) ? LVKF_CONTROL : 0);
        Send(code, n);
    }

    void KeyDown(int vk)
    {
        NMLVKEYDOWN key;
        key.wVKey = static_cast<WORD>(vk);
        // Sent for every key, before anything else and even for an empty list.
        Send(LVN_KEYDOWN, key);
        if (m_items.empty())
            return;
        bool shift = KeyHeld(VK_SHIFT);
        bool control = KeyHeld(VK_CONTROL);
        int focus = Focused();
        int target = focus;
        switch (vk) {
        case VK_UP: target = std::max(0, focus - 1); break;
        case VK_DOWN: target = std::min(Count() - 1, focus + 1); break;
        case VK_HOME: target = 0; break;
        case VK_END: target = Count() - 1; break;
        // A page key moves one row less than a page, so one row of the old page stays in sight.
        // Focus 3 with 10 per page goes to 12 with Page Down.
        case VK_PRIOR: target = std::max(0, focus - (PerPage() - 1)); break;
        // With no focused row, Page Down counts from row 0.
        case VK_NEXT: target = std::min(Count() - 1, std::max(focus, 0) + PerPage() - 1); break;
        case VK_SPACE:
            if (!Valid(focus))
                return;
            // In a check-box list, Space without Ctrl toggles the focused row's box. With Ctrl it
            // flips the row's selection; otherwise it selects as a click would.
            if (Checkboxes() && !control)
                ToggleCheck(focus);
            else if (control)
                SelectByUser(focus, false, true);
            else
                SelectByUser(focus, shift, false);
            return;
        case VK_RETURN: NotifyCode(NM_RETURN); return;
        default: return;
        }
        // With no focused row, both arrows start at the first row.
        if (focus < 0 && (vk == VK_UP || vk == VK_DOWN))
            target = 0;
        if (!Valid(target))
            return;
        // Ctrl with an arrow moves only the focus, leaving the selection as it is.
        if (control && !shift) {
            ChangeState(target, LVIS_FOCUSED, LVIS_FOCUSED);
        } else {
            SelectByUser(target, shift, false);
        }
        EnsureVisible(target);
    }

    // ---- notifications ----
    template <class T>
    LRESULT Send(UINT code, T& notification) const
    {
        // The parent's answer is returned. ChangeState and DeleteAll read it as a refusal or a
        // request.
        return SendNotify(Parent(), m_hwnd, code, notification);
    }

    void NotifyCode(UINT code) const
    {
        NMHDR n;
        Send(code, n);
    }

    // The whole list again, unless drawing is off.
    void Redraw() const
    {
        if (m_drawing)
            ControlWindow::Redraw();
    }

    void RedrawItem(int index)
    {
        // Nothing to invalidate while hidden or with redraw off (a list being filled): the
        // row's rectangle is not worth measuring for each item.
        if (!m_drawing || !Valid(index) || !::IsWindowVisible(m_hwnd))
            return;
        // The rectangle runs from the client's left edge to at least its right edge, so selection
        // fill and grid lines past the columns repaint too. FALSE skips erasing, since Paint fills
        // the background itself.
        CRect r = RowRect(index);
        r.right = std::max(r.right, Client().right);
        r.left = 0;
        InvalidateRect(m_hwnd, &r, FALSE);
    }

    // ---- painting ----
    CImageList* SmallImages() const { return LinkedImageList(m_hwnd, kSmallImageSlot, m_smallImages); }

    // CLR_NONE means the system window color.
    COLORREF Background() const { return m_background == CLR_NONE ? GetSysColor(COLOR_WINDOW) : m_background; }

    void Paint(CDC& dc) override
    {
        CRect client = Client();
        dc.FillSolidRect(&client, Background());
        SelectFont(dc);
        dc.SetBkMode(TRANSPARENT);
        // One row past the page is painted, so a partly shown last row is drawn. With top 0, 10
        // per page and 30 rows, rows 0 to 10 are painted.
        int last = std::min(Count(), m_top + PerPage() + 1);
        bool focusShown = false;
        for (int i = m_top; i < last; ++i) {
            PaintRow(dc, i);
            focusShown = focusShown || (At(i).state & LVIS_FOCUSED);
        }
        if (m_exStyle & LVS_EX_GRIDLINES)
            PaintGrid(dc, client);
        // No row in sight holds the focus. While no row has it at all (none chosen yet), the
        // first row, where the arrow keys begin, is framed as a focused row would be; otherwise
        // (an empty list, the focused row scrolled away) the rows' area as a whole shows it.
        if (HasFocus() && !focusShown) {
            if (!Valid(Focused()) && Count() > 0 && m_top == 0) {
                CRect first = SelectionRect(0);
                dc.DrawFocusRect(&first);
            } else {
                CRect rows(client.left + 1, client.top + m_headerHeight + 1, client.right - 1, client.bottom - 1);
                dc.DrawFocusRect(&rows);
            }
        }
    }

    // The part of a row that its selection fills and its focus frames.
    CRect SelectionRect(int index) const
    {
        CRect selection = ItemPart(index, LVIR_SELECTBOUNDS);
        // With a check box or icon, the selection starts at the label, so those stay unhighlighted
        // and unframed.
        if (Checkboxes() || SmallImages())
            selection.left = std::max(selection.left, LabelRect(index).left);
        return selection;
    }

    // Selection shows while the list has focus, or always with LVS_SHOWSELALWAYS.
    bool ShowsSelection() const { return HasFocus() || (Style() & LVS_SHOWSELALWAYS); }

    void PaintRow(CDC& dc, int index)
    {
        const ListItem& item = At(index);
        bool selected = (item.state & LVIS_SELECTED) && ShowsSelection();
        // Without focus, selected rows use the button-face color with normal window text.
        COLORREF highlight = GetSysColor(HasFocus() ? COLOR_HIGHLIGHT : COLOR_BTNFACE);
        COLORREF highlightText = GetSysColor(HasFocus() ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT);
        CRect selection = SelectionRect(index);
        if (selected)
            dc.FillSolidRect(&selection, highlight);
        if (Checkboxes()) {
            CRect check = CheckRect(index);
            // State image 2 draws a checked box; every other index draws an empty one.
            UINT checked = ((item.state & LVIS_STATEIMAGEMASK) >> 12) == 2 ? DFCS_CHECKED : 0;
            dc.DrawFrameControl(&check, DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_FLAT | checked);
        }
        // The image is drawn only when its index lies inside the linked image list, centred in the
        // icon's height.
        if (CImageList* images = SmallImages(); images && item.image >= 0 && item.image < images->GetImageCount()) {
            CRect icon = IconRect(index);
            int cx = 0;
            int cy = 0;
            images->GetIconSize(&cx, &cy);
            images->Draw(&dc, item.image, CPoint(icon.left, icon.top + (icon.Height() - cy) / 2), ILD_TRANSPARENT);
        }
        // A text ends in "..." after a whole letter where its column has no room for it, and
        // where the list's edge cuts the column (a column scrolled partly out of sight).
        const int shownRight = Client().right - kCellMargin;
        for (size_t c = 0; c < m_columns.size(); ++c) {
            CRect cell = c == 0 ? LabelRect(index) : CellRect(index, static_cast<int>(c));
            // Without full-row selection, only the first column's text takes the highlight text
            // color.
            bool inSelection = selected && (c == 0 || (m_exStyle & LVS_EX_FULLROWSELECT));
            dc.SetTextColor(inSelection ? highlightText : (m_textColor == CLR_DEFAULT ? GetSysColor(COLOR_WINDOWTEXT) : m_textColor));
            cell.DeflateRect(kCellMargin, 0);
            // With the client's right at 400, the limit is 394. Only cells that start left of it
            // are cut; a cell starting past it keeps its own right edge.
            if (cell.left < shownRight)
                cell.right = std::min<LONG>(cell.right, shownRight);
            int justify = m_columns[c].format & LVCFMT_JUSTIFYMASK;
            UINT align = justify == LVCFMT_RIGHT ? DT_RIGHT : justify == LVCFMT_CENTER ? DT_CENTER : DT_LEFT;
            // DT_NOPREFIX keeps '&' as a plain character instead of an underline mark.
            dc.DrawText(item.TextPointer(m_columns[c].subItem), -1, &cell, align | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
        }
        if ((item.state & LVIS_FOCUSED) && HasFocus())
            dc.DrawFocusRect(&selection);
    }

    void PaintGrid(CDC& dc, const CRect& client)
    {
        COLORREF line = GetSysColor(COLOR_BTNFACE);
        int height = RowHeight();
        // A horizontal line on the last pixel of each row slot, down the whole client height,
        // below the last row too.
        for (int y = m_headerHeight + height - 1; y < client.bottom; y += height)
            dc.FillSolidRect(0, y, client.Width(), 1, line);
        for (size_t c = 0; c < m_columns.size(); ++c) {
            // A vertical line on each column's right edge, from the header down.
            int x = ColumnLeft(static_cast<int>(c) + 1) - 1;
            dc.FillSolidRect(x, m_headerHeight, 1, client.bottom - m_headerHeight, line);
        }
    }

    // Each row is held through a unique_ptr, so Sort and inserts move pointers, not rows. The
    // window owns every row.
    std::vector<std::unique_ptr<ListItem>> m_items;
    // In on-screen order; the index here is a column's index in every message.
    std::vector<ListColumn> m_columns;
    HWND m_header { nullptr };
    int m_headerHeight { 0 };
    DWORD m_exStyle { 0 };
    HIMAGELIST m_smallImages { nullptr };
    HIMAGELIST m_stateImages { nullptr };
    COLORREF m_background { CLR_NONE };
    COLORREF m_textColor { CLR_DEFAULT };
    COLORREF m_textBackground { CLR_NONE };
    // Index of the first row shown, kept between 0 and Count - PerPage.
    int m_top { 0 };
    // Pixels scrolled horizontally, kept between 0 and the overflow of the total column width.
    int m_scrollX { 0 };
    bool m_settlingBars { false }; // inside UpdateScrollBars: WM_SIZE of a bar shown or hidden
    bool m_drawing { true };       // WM_SETREDRAW
    bool m_barsStale { false };    // rows changed while drawing was off
    int m_mark { -1 };   // the selection mark (LVM_GETSELECTIONMARK)
    int m_anchor { -1 }; // where a Shift range starts
    bool m_pressed { false };
    int m_pressItem { -1 };
    // Set only while the sort callback runs; Insert, Delete, DeleteAll and Sort refuse while it is
    // set.
    bool m_sorting { false };
    // The font whose cell height m_fontHeight holds, once measured.
    mutable HFONT m_heightFont { nullptr };
    mutable int m_fontHeight { 0 };
    mutable bool m_fontHeightValid { false };
    // Set while SyncHeaderItem sends to the header, so the header's echo is not copied back.
    bool m_syncingHeader { false };
};

} // namespace

// CListCtrl::CreateEx calls this before every creation.
void RegisterListViewClass() { RegisterControlClass<ListViewWindow>(kListViewClass); }

} // namespace platform::ui

// ---- CListCtrl ----

namespace {
using platform::ui::kSmallImageSlot;
using platform::ui::kStateImageSlot;
template <class T>
LPARAM Ptr(T* p) { return reinterpret_cast<LPARAM>(p); }
} // namespace

BOOL CListCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CreateEx(0, dwStyle, rect, pParentWnd, nID);
}

BOOL CListCtrl::CreateEx(DWORD dwExStyle, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    // The class is registered before the window is made, so Create needs no separate set-up call.
    platform::ui::RegisterListViewClass();
    return CWnd::CreateEx(dwExStyle, platform::ui::kListViewClass, "", dwStyle, rect, pParentWnd, nID);
}

int CListCtrl::InsertColumn(int nCol, const LVCOLUMN* pColumn)
{
    return static_cast<int>(SendMessage(LVM_INSERTCOLUMN, static_cast<WPARAM>(nCol), Ptr(pColumn)));
}

// A width or sub-item of -1 means not given. A column made without a width starts 0 pixels wide,
// and one without a sub-item shows the sub-item equal to its insert position.
int CListCtrl::InsertColumn(int nCol, LPCTSTR lpszColumnHeading, int nFormat, int nWidth, int nSubItem)
{
    LVCOLUMN column;
    column.mask = LVCF_TEXT | LVCF_FMT;
    column.pszText = const_cast<LPSTR>(lpszColumnHeading);
    column.fmt = nFormat;
    if (nWidth != -1) {
        column.mask |= LVCF_WIDTH;
        column.cx = nWidth;
    }
    if (nSubItem != -1) {
        column.mask |= LVCF_SUBITEM;
        column.iSubItem = nSubItem;
    }
    return InsertColumn(nCol, &column);
}

BOOL CListCtrl::DeleteColumn(int nCol) { return static_cast<BOOL>(SendMessage(LVM_DELETECOLUMN, static_cast<WPARAM>(nCol))); }
BOOL CListCtrl::GetColumn(int nCol, LVCOLUMN* pColumn) const
{
    return static_cast<BOOL>(SendMessage(LVM_GETCOLUMN, static_cast<WPARAM>(nCol), Ptr(pColumn)));
}
BOOL CListCtrl::SetColumn(int nCol, const LVCOLUMN* pColumn)
{
    return static_cast<BOOL>(SendMessage(LVM_SETCOLUMN, static_cast<WPARAM>(nCol), Ptr(pColumn)));
}
int CListCtrl::GetColumnWidth(int nCol) const { return static_cast<int>(SendMessage(LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(nCol))); }
BOOL CListCtrl::SetColumnWidth(int nCol, int cx)
{
    // cx is packed into the low word; the window reads it back as a signed short, so the autosize
    // codes -1 and -2 survive.
    return static_cast<BOOL>(SendMessage(LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(nCol), MAKELPARAM(static_cast<WORD>(cx), 0)));
}

CHeaderCtrl* CListCtrl::GetHeaderCtrl() const
{
    // Null when the window has no header.
    auto header = reinterpret_cast<HWND>(SendMessage(LVM_GETHEADER));
    if (!header)
        return nullptr;
    // The member CHeaderCtrl is attached again only when the header's handle has changed, so
    // repeated calls return the same object.
    if (m_header.m_hWnd != header) {
        if (m_header.m_hWnd)
            m_header.Detach();
        m_header.Attach(header);
    }
    return &m_header;
}

int CListCtrl::InsertItem(const LVITEM* pItem) { return static_cast<int>(SendMessage(LVM_INSERTITEM, 0, Ptr(pItem))); }
// Text only: no image, state or data is set.
int CListCtrl::InsertItem(int nItem, LPCTSTR lpszItem) { return InsertItem(LVIF_TEXT, nItem, lpszItem, 0, 0, 0, 0); }
int CListCtrl::InsertItem(int nItem, LPCTSTR lpszItem, int nImage)
{
    return InsertItem(LVIF_TEXT | LVIF_IMAGE, nItem, lpszItem, 0, 0, nImage, 0);
}
int CListCtrl::InsertItem(UINT nMask, int nItem, LPCTSTR lpszItem, UINT nState, UINT nStateMask, int nImage, LPARAM lParam)
{
    LVITEM item;
    item.mask = nMask;
    item.iItem = nItem;
    item.pszText = const_cast<LPSTR>(lpszItem);
    item.state = nState;
    item.stateMask = nStateMask;
    item.iImage = nImage;
    item.lParam = lParam;
    return InsertItem(&item);
}
BOOL CListCtrl::DeleteItem(int nItem) { return static_cast<BOOL>(SendMessage(LVM_DELETEITEM, static_cast<WPARAM>(nItem))); }
BOOL CListCtrl::DeleteAllItems() { return static_cast<BOOL>(SendMessage(LVM_DELETEALLITEMS)); }
int CListCtrl::GetItemCount() const { return static_cast<int>(SendMessage(LVM_GETITEMCOUNT)); }
// Only reserves room; the row count does not change.
void CListCtrl::SetItemCount(int nItems) { SendMessage(LVM_SETITEMCOUNT, static_cast<WPARAM>(nItems)); }
BOOL CListCtrl::GetItem(LVITEM* pItem) const { return static_cast<BOOL>(SendMessage(LVM_GETITEM, 0, Ptr(pItem))); }
BOOL CListCtrl::SetItem(const LVITEM* pItem) { return static_cast<BOOL>(SendMessage(LVM_SETITEM, 0, Ptr(pItem))); }
BOOL CListCtrl::SetItem(int nItem, int nSubItem, UINT nMask, LPCTSTR lpszItem, int nImage, UINT nState, UINT nStateMask,
                        LPARAM lParam)
{
    LVITEM item;
    item.mask = nMask;
    item.iItem = nItem;
    item.iSubItem = nSubItem;
    item.pszText = const_cast<LPSTR>(lpszItem);
    item.iImage = nImage;
    item.state = nState;
    item.stateMask = nStateMask;
    item.lParam = lParam;
    return SetItem(&item);
}
BOOL CListCtrl::SetItemText(int nItem, int nSubItem, LPCTSTR lpszText)
{
    LVITEM item;
    // Only iSubItem and pszText are read by the window.
    item.iSubItem = nSubItem;
    item.pszText = const_cast<LPSTR>(lpszText);
    return static_cast<BOOL>(SendMessage(LVM_SETITEMTEXT, static_cast<WPARAM>(nItem), Ptr(&item)));
}
int CListCtrl::GetItemText(int nItem, int nSubItem, LPTSTR lpszText, int nLen) const
{
    LVITEM item;
    item.iSubItem = nSubItem;
    item.pszText = lpszText;
    item.cchTextMax = nLen;
    return static_cast<int>(SendMessage(LVM_GETITEMTEXT, static_cast<WPARAM>(nItem), Ptr(&item)));
}
CString CListCtrl::GetItemText(int nItem, int nSubItem) const
{
    // Grows the buffer until the text fits with room to spare.
    for (int size = 256;; size *= 4) {
        CString text;
        // A buffer of size + 1 characters holds size characters and the terminator. The window
        // returns at most size, so an answer equal to size may be a cut text and the loop tries
        // 256, 1024, 4096. A 300-character text takes two passes.
        int length = GetItemText(nItem, nSubItem, text.GetBuffer(size), size + 1);
        text.ReleaseBuffer(length);
        if (length < size)
            return text;
    }
}
BOOL CListCtrl::SetItemData(int nItem, DWORD_PTR dwData)
{
    // Goes through LVIF_PARAM on sub-item 0, which repaints nothing.
    return SetItem(nItem, 0, LVIF_PARAM, nullptr, 0, 0, 0, static_cast<LPARAM>(dwData));
}
DWORD_PTR CListCtrl::GetItemData(int nItem) const
{
    LVITEM item;
    item.mask = LVIF_PARAM;
    item.iItem = nItem;
    // An invalid row gives 0, the same as a row whose data is 0.
    return GetItem(&item) ? static_cast<DWORD_PTR>(item.lParam) : 0;
}
BOOL CListCtrl::SetItemState(int nItem, UINT nState, UINT nMask)
{
    LVITEM item;
    item.state = nState;
    item.stateMask = nMask;
    return SetItemState(nItem, &item);
}
BOOL CListCtrl::SetItemState(int nItem, LVITEM* pItem)
{
    // nItem -1 travels sign-extended and changes every row.
    return static_cast<BOOL>(SendMessage(LVM_SETITEMSTATE, static_cast<WPARAM>(static_cast<INT_PTR>(nItem)), Ptr(pItem)));
}
UINT CListCtrl::GetItemState(int nItem, UINT nMask) const
{
    return static_cast<UINT>(SendMessage(LVM_GETITEMSTATE, static_cast<WPARAM>(nItem), static_cast<LPARAM>(nMask)));
}
// Only state image 2 counts as checked; 1 and 0 do not.
BOOL CListCtrl::GetCheck(int nItem) const { return ((GetItemState(nItem, LVIS_STATEIMAGEMASK) >> 12) - 1) == 1; }
BOOL CListCtrl::SetCheck(int nItem, BOOL fCheck)
{
    return SetItemState(nItem, INDEXTOSTATEIMAGEMASK(fCheck ? 2 : 1), LVIS_STATEIMAGEMASK);
}
int CListCtrl::FindItem(LVFINDINFO* pFindInfo, int nStart) const
{
    return static_cast<int>(SendMessage(LVM_FINDITEM, static_cast<WPARAM>(static_cast<INT_PTR>(nStart)), Ptr(pFindInfo)));
}

int CListCtrl::GetNextItem(int nItem, int nFlags) const
{
    return static_cast<int>(SendMessage(LVM_GETNEXTITEM, static_cast<WPARAM>(static_cast<INT_PTR>(nItem)), nFlags));
}
UINT CListCtrl::GetSelectedCount() const { return static_cast<UINT>(SendMessage(LVM_GETSELECTEDCOUNT)); }
POSITION CListCtrl::GetFirstSelectedItemPosition() const
{
    // A position is the index plus one, so that null ends the walk.
    int first = GetNextItem(-1, LVNI_SELECTED);
    // With nothing selected, first is -1 and the position is null.
    return reinterpret_cast<POSITION>(static_cast<INT_PTR>(first + 1));
}
int CListCtrl::GetNextSelectedItem(POSITION& pos) const
{
    // Returns the row the position names and moves the position to the next selected row after it.
    // With rows 2 and 5 selected, position 3 gives 2 and becomes 6; position 6 gives 5 and becomes
    // null.
    int index = static_cast<int>(reinterpret_cast<INT_PTR>(pos)) - 1;
    int next = GetNextItem(index, LVNI_SELECTED);
    pos = reinterpret_cast<POSITION>(static_cast<INT_PTR>(next + 1));
    return index;
}
int CListCtrl::GetSelectionMark() const { return static_cast<int>(SendMessage(LVM_GETSELECTIONMARK)); }
int CListCtrl::SetSelectionMark(int iIndex) { return static_cast<int>(SendMessage(LVM_SETSELECTIONMARK, 0, iIndex)); }

BOOL CListCtrl::GetItemRect(int nItem, LPRECT lpRect, UINT nCode) const
{
    if (!lpRect)
        return FALSE;
    // The area code travels in left; the window overwrites the whole rectangle on success.
    lpRect->left = static_cast<LONG>(nCode);
    return static_cast<BOOL>(SendMessage(LVM_GETITEMRECT, static_cast<WPARAM>(nItem), Ptr(lpRect)));
}
BOOL CListCtrl::GetSubItemRect(int iItem, int iSubItem, int nArea, CRect& ref) const
{
    // The area goes in left and the sub-item in top, as LVM_GETSUBITEMRECT reads them.
    ref.left = nArea;
    ref.top = iSubItem;
    return static_cast<BOOL>(SendMessage(LVM_GETSUBITEMRECT, static_cast<WPARAM>(iItem), Ptr(static_cast<RECT*>(&ref))));
}
int CListCtrl::HitTest(LVHITTESTINFO* pHitTestInfo) const { return static_cast<int>(SendMessage(LVM_HITTEST, 0, Ptr(pHitTestInfo))); }
int CListCtrl::HitTest(CPoint pt, UINT* pFlags) const
{
    LVHITTESTINFO info;
    info.pt = pt;
    int index = HitTest(&info);
    if (pFlags)
        *pFlags = info.flags;
    return index;
}
int CListCtrl::SubItemHitTest(LPLVHITTESTINFO pInfo) { return static_cast<int>(SendMessage(LVM_SUBITEMHITTEST, 0, Ptr(pInfo))); }
BOOL CListCtrl::EnsureVisible(int nItem, BOOL bPartialOK)
{
    return static_cast<BOOL>(SendMessage(LVM_ENSUREVISIBLE, static_cast<WPARAM>(nItem), bPartialOK));
}
// cx goes in wParam as horizontal pixels; cy goes in lParam as vertical pixels, which the window
// turns into rows.
BOOL CListCtrl::Scroll(CSize size) { return static_cast<BOOL>(SendMessage(LVM_SCROLL, static_cast<WPARAM>(size.cx), size.cy)); }
int CListCtrl::GetTopIndex() const { return static_cast<int>(SendMessage(LVM_GETTOPINDEX)); }
int CListCtrl::GetCountPerPage() const { return static_cast<int>(SendMessage(LVM_GETCOUNTPERPAGE)); }
// The row range is passed along, but the whole list repaints.
BOOL CListCtrl::RedrawItems(int nFirst, int nLast) { return static_cast<BOOL>(SendMessage(LVM_REDRAWITEMS, static_cast<WPARAM>(nFirst), nLast)); }
BOOL CListCtrl::Update(int nItem) { return static_cast<BOOL>(SendMessage(LVM_UPDATE, static_cast<WPARAM>(nItem))); }
int CListCtrl::GetStringWidth(LPCTSTR lpsz) const { return static_cast<int>(SendMessage(LVM_GETSTRINGWIDTH, 0, Ptr(lpsz))); }

DWORD CListCtrl::SetExtendedStyle(DWORD dwNewStyle)
{
    return static_cast<DWORD>(SendMessage(LVM_SETEXTENDEDLISTVIEWSTYLE, 0, static_cast<LPARAM>(dwNewStyle)));
}
DWORD CListCtrl::GetExtendedStyle() const { return static_cast<DWORD>(SendMessage(LVM_GETEXTENDEDLISTVIEWSTYLE)); }
CImageList* CListCtrl::SetImageList(CImageList* pImageList, int nImageListType)
{
    // The old list is looked up before the slot is replaced, so it is the CImageList linked before
    // this call.
    CImageList* old = GetImageList(nImageListType);
    // The object is linked under the slot first, since painting finds the CImageList through the
    // slot and not through the handle the window stores.
    platform::ui::LinkImageList(m_hWnd, nImageListType == LVSIL_STATE ? kStateImageSlot : kSmallImageSlot, pImageList);
    SendMessage(LVM_SETIMAGELIST, static_cast<WPARAM>(nImageListType), Ptr(pImageList ? pImageList->GetSafeHandle() : nullptr));
    return old;
}
CImageList* CListCtrl::GetImageList(int nImageList) const
{
    auto handle = reinterpret_cast<HIMAGELIST>(SendMessage(LVM_GETIMAGELIST, static_cast<WPARAM>(nImageList)));
    // Maps the window's handle back to the CImageList linked under the matching slot.
    return platform::ui::LinkedImageList(m_hWnd, nImageList == LVSIL_STATE ? kStateImageSlot : kSmallImageSlot, handle);
}
BOOL CListCtrl::SetBkColor(COLORREF cr) { return static_cast<BOOL>(SendMessage(LVM_SETBKCOLOR, 0, static_cast<LPARAM>(cr))); }
COLORREF CListCtrl::GetBkColor() const { return static_cast<COLORREF>(SendMessage(LVM_GETBKCOLOR)); }
BOOL CListCtrl::SetTextColor(COLORREF cr) { return static_cast<BOOL>(SendMessage(LVM_SETTEXTCOLOR, 0, static_cast<LPARAM>(cr))); }
COLORREF CListCtrl::GetTextColor() const { return static_cast<COLORREF>(SendMessage(LVM_GETTEXTCOLOR)); }
BOOL CListCtrl::SetTextBkColor(COLORREF cr) { return static_cast<BOOL>(SendMessage(LVM_SETTEXTBKCOLOR, 0, static_cast<LPARAM>(cr))); }
COLORREF CListCtrl::GetTextBkColor() const { return static_cast<COLORREF>(SendMessage(LVM_GETTEXTBKCOLOR)); }

BOOL CListCtrl::SortItems(PFNLVCOMPARE pfnCompare, DWORD_PTR dwData)
{
    // The data goes in wParam and the callback in lParam, matching the window's LVM_SORTITEMS
    // handling.
    return static_cast<BOOL>(SendMessage(LVM_SORTITEMS, static_cast<WPARAM>(dwData), reinterpret_cast<LPARAM>(pfnCompare)));
}
