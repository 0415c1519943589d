// CToolBar: buttons, pictures, hot tracking, clicks, tips and command UI.
#include "platform/ui/framework/ToolBar.h"

#include "platform/core/ResourceModule.h"
#include "platform/gdi/SysColors.h"
#include "platform/gdi/WindowDCs.h"
#include "platform/ui/framework/FrameWnd.h"
#include "platform/ui/framework/ReBar.h"
#include "platform/ui/controls/ToolTipCtrl.h"

#include <algorithm>

namespace {

// Width in pixels given to a separator; SetButtons stores it in the separator's image field, which
// ButtonRect and PaintButton then read as that separator's width.
constexpr int kSeparatorWidth = 8;
// Space around a picture inside its button, as the classic toolbar leaves it.
constexpr int kButtonExtraWidth = 7;
constexpr int kButtonExtraHeight = 6;

// A toolbar button's command UI: enables, checks or presses the button.
class CToolCmdUI : public CCmdUI
{
public:
    // The bar is held by reference; OnUpdateCmdUI sets m_nIndex to the button's index before each
    // DoUpdate, and Change reads it back as that index.
    explicit CToolCmdUI(CToolBar& bar) : m_bar(bar) {}

    void Enable(BOOL bOn) override
    {
        CCmdUI::Enable(bOn);
        // A handler's Enable(FALSE) sets TBBS_DISABLED, which OnLButtonDown and OnLButtonUp honour
        // and PaintButton draws.
        Change(TBBS_DISABLED, !bOn);
    }
    void SetCheck(int nCheck) override
    {
        CCmdUI::SetCheck(nCheck);
        Change(TBBS_CHECKED, nCheck != 0);
    }
    // Toolbar buttons show no text, so a handler's SetText is ignored.
    void SetText(LPCTSTR) override {}

private:
    // The style is written only when the bit actually flips, so the idle update, which runs this
    // for every button each pass, queues no repaint for a button whose look did not change.
    void Change(UINT bit, bool on)
    {
        UINT style = m_bar.GetButtonStyle(static_cast<int>(m_nIndex));
        UINT wanted = on ? (style | bit) : (style & ~bit);
        if (wanted != style)
            m_bar.SetButtonStyle(static_cast<int>(m_nIndex), wanted);
    }
    CToolBar& m_bar;
};

// Reads little-endian 16-bit word number index from byte offsets index*2 and index*2+1; past the
// end it gives 0, e.g. index 3 of a 7-byte span needs bytes 6 and 7, so it gives 0.
WORD ReadWord(std::span<const BYTE> bytes, size_t index)
{
    size_t at = index * 2;
    return at + 1 < bytes.size() ? static_cast<WORD>(bytes[at] | (bytes[at + 1] << 8)) : 0;
}

} // namespace

CToolBar::CToolBar() : m_ctrl(*this)
{
    // Two-pixel borders on every side; Create hands these on to CreateEx as its border rect.
    m_cxLeftBorder = m_cxRightBorder = 2;
    m_cyTopBorder = m_cyBottomBorder = 2;
}

CToolBar::~CToolBar() = default;

const platform::MessageMap* CToolBar::GetThisMessageMap()
{
    using namespace platform::msgmap;
    static constexpr platform::MessageMapEntry kEntries[] = {
        Message<WM_PAINT, &CToolBar::OnPaint>(),
        Message<WM_NCPAINT, &CToolBar::OnNcPaint>(),
        Message<WM_MOUSEMOVE, &CToolBar::OnMouseMove>(),
        Message<WM_MOUSELEAVE, &CToolBar::OnMouseLeave>(),
        Message<WM_LBUTTONDOWN, &CToolBar::OnLButtonDown>(),
        Message<WM_LBUTTONDBLCLK, &CToolBar::OnLButtonDown>(),
        Message<WM_LBUTTONUP, &CToolBar::OnLButtonUp>(),
        Message<WM_CAPTURECHANGED, &CToolBar::OnCaptureChanged>(),
    };
    static constexpr platform::MessageMap kMap { &CControlBar::GetThisMessageMap, kEntries };
    return &kMap;
}

// ---- creation ----

BOOL CToolBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID)
{
    // The border members travel in a CRect as left, top, right, bottom, the order CreateEx passes
    // to SetBorders.
    return CreateEx(pParentWnd, 0, dwStyle, CRect(m_cxLeftBorder, m_cyTopBorder, m_cxRightBorder, m_cyBottomBorder), nID);
}

BOOL CToolBar::CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle, DWORD dwStyle, CRect rcBorders, UINT nID)
{
    m_ctrlStyle = dwCtrlStyle;
    SetBorders(&rcBorders);
    // Only the CBRS_ bits stay as bar style; the rest, plus WS_CHILD, become the window style.
    m_dwStyle = dwStyle & CBRS_ALL;
    DWORD windowStyle = (dwStyle & ~CBRS_ALL) | WS_CHILD;
    if (!CWnd::Create(nullptr, "", windowStyle, CRect(0, 0, 0, 0), pParentWnd, nID))
        return FALSE;
    SetOwner(pParentWnd);
    // Tooltips are made only when asked for; if the tooltip window cannot be created the bar
    // carries on without one, and UpdateTools and WindowProc skip it while m_tips is null.
    if (m_dwStyle & CBRS_TOOLTIPS) {
        m_tips = std::make_unique<CToolTipCtrl>();
        if (!m_tips->Create(this))
            m_tips.reset();
    }
    return TRUE;
}

BOOL CToolBar::LoadToolBar(UINT nIDResource)
{
    std::span<const BYTE> bytes = platform::FindResourceData(nullptr, "TOOLBAR", nIDResource);
    // The resource is four words of header (a version that must be 1, picture width, picture
    // height, button count) followed by one command ID per button; under 8 bytes there is no full
    // header.
    if (bytes.size() < 8 || ReadWord(bytes, 0) != 1)
        return FALSE;
    int width = ReadWord(bytes, 1);
    int height = ReadWord(bytes, 2);
    size_t count = ReadWord(bytes, 3);
    // Example: 3 buttons need (4 + 3) * 2 = 14 bytes; a shorter resource is rejected before any
    // button is set.
    if (bytes.size() < (4 + count) * 2)
        return FALSE; // a truncated resource
    std::vector<UINT> ids;
    for (size_t i = 0; i < count; ++i)
        ids.push_back(ReadWord(bytes, 4 + i));
    if (!SetButtons(ids.data(), static_cast<int>(ids.size())))
        return FALSE;
    // Each button is its picture plus the classic margins: 16x15 pictures give 23x21 buttons.
    SetSizes(CSize(width + kButtonExtraWidth, height + kButtonExtraHeight), CSize(width, height));
    return TRUE;
}

BOOL CToolBar::SetButtons(const UINT* lpIDArray, int nIDCount)
{
    // A negative count is refused and zero clears the bar; a null array gives each button ID 0.
    if (nIDCount < 0)
        return FALSE;
    m_buttons.clear();
    int image = 0;
    for (int i = 0; i < nIDCount; ++i) {
        Button b;
        b.id = lpIDArray ? lpIDArray[i] : 0;
        // Only non-separators take picture indices, numbered in order past separators: IDs {A,
        // separator, B} give images 0, width 8, 1.
        if (b.id == ID_SEPARATOR) {
            b.style = TBBS_SEPARATOR;
            b.image = kSeparatorWidth;
        } else {
            b.image = image++;
        }
        m_buttons.push_back(b);
    }
    ButtonsChanged();
    return TRUE;
}

// The picture-size argument is unused; PaintButton centres pictures by the image list's own icon
// size.
void CToolBar::SetSizes(SIZE sizeButton, SIZE)
{
    m_sizeButton = sizeButton;
    ButtonsChanged();
}

void CToolBar::SetHeight(int cyHeight)
{
    // A positive height overrides the computed one in CalcFixedLayout; the frame re-lays out so it
    // takes effect at once.
    m_cyDefaultHeight = cyHeight;
    if (CFrameWnd* frame = AfxGetParentFrame(this))
        frame->RecalcLayout();
}

// Called after any change that can move buttons: tool rectangles are rebuilt and, once the window
// exists, the whole bar repaints.
void CToolBar::ButtonsChanged()
{
    UpdateTools();
    if (m_hWnd)
        Invalidate();
}

// ---- buttons ----

int CToolBar::CommandToIndex(UINT nIDFind) const
{
    // Separators never match, so a separator's ID cannot be found; when IDs repeat the first
    // button wins.
    for (size_t i = 0; i < m_buttons.size(); ++i)
        if (m_buttons[i].id == nIDFind && !(m_buttons[i].style & TBBS_SEPARATOR))
            return static_cast<int>(i);
    return -1;
}

UINT CToolBar::GetItemID(int nIndex) const
{
    // Out-of-range indices give 0 rather than failing; GetButtonStyle and GetButtonInfo do the
    // same.
    return nIndex >= 0 && nIndex < GetCount() ? m_buttons[static_cast<size_t>(nIndex)].id : 0;
}

void CToolBar::GetItemRect(int nIndex, LPRECT lpRect) const
{
    if (lpRect)
        *lpRect = ButtonRect(nIndex);
}

UINT CToolBar::GetButtonStyle(int nIndex) const
{
    return nIndex >= 0 && nIndex < GetCount() ? m_buttons[static_cast<size_t>(nIndex)].style : 0;
}

void CToolBar::SetButtonStyle(int nIndex, UINT nStyle)
{
    // An unchanged style returns early, so no repaint is queued.
    if (nIndex < 0 || nIndex >= GetCount() || m_buttons[static_cast<size_t>(nIndex)].style == nStyle)
        return;
    m_buttons[static_cast<size_t>(nIndex)].style = nStyle;
    // A style change moves no button here, so only that button's rect is repainted and the tool
    // rects stay as they are.
    if (m_hWnd) {
        CRect r = ButtonRect(nIndex);
        InvalidateRect(&r);
    }
}

void CToolBar::GetButtonInfo(int nIndex, UINT& nID, UINT& nStyle, int& iImage) const
{
    nID = GetItemID(nIndex);
    nStyle = GetButtonStyle(nIndex);
    iImage = nIndex >= 0 && nIndex < GetCount() ? m_buttons[static_cast<size_t>(nIndex)].image : 0;
}

void CToolBar::SetButtonInfo(int nIndex, UINT nID, UINT nStyle, int iImage)
{
    if (nIndex < 0 || nIndex >= GetCount())
        return;
    // Unlike SetButtonStyle, this may change a separator's width or hide a button, so all
    // positions and tips are rebuilt.
    m_buttons[static_cast<size_t>(nIndex)] = Button { nID, nStyle, iImage };
    ButtonsChanged();
}

CString CToolBar::GetButtonTip(int nIndex) const
{
    UINT id = GetItemID(nIndex);
    if (!id || (GetButtonStyle(nIndex) & TBBS_SEPARATOR))
        return CString();
    CString full;
    full.LoadString(id);
    // The string resource with the button's ID holds a description and, after the first newline,
    // the tip: "Open a file\nOpen" gives "Open"; a string with no newline gives no tip.
    int newline = full.Find('\n');
    return newline < 0 ? CString() : full.Mid(newline + 1);
}

// ---- geometry ----

CRect CToolBar::ButtonRect(int index) const
{
    if (index < 0 || index >= GetCount())
        return CRect();
    // Buttons start at the inside left edge that CalcInsideRect gives for the bar and run left to
    // right in one row.
    CRect inside(0, 0, 0, 0);
    CalcInsideRect(inside, TRUE);
    int x = inside.left;
    // Hidden buttons take no room; a separator advances by its stored width, any other button by
    // m_sizeButton.cx. With inside.left 2, 23-wide buttons and {A, separator, B}, B starts at 2 +
    // 23 + 8 = 33.
    for (int i = 0; i < index; ++i) {
        const Button& b = m_buttons[static_cast<size_t>(i)];
        if (b.style & TBBS_HIDDEN)
            continue;
        x += (b.style & TBBS_SEPARATOR) ? b.image : m_sizeButton.cx;
    }
    const Button& b = m_buttons[static_cast<size_t>(index)];
    int width = (b.style & TBBS_SEPARATOR) ? b.image : m_sizeButton.cx;
    return CRect(x, inside.top, x + width, inside.top + m_sizeButton.cy);
}

int CToolBar::ButtonAt(CPoint point) const
{
    for (int i = 0; i < GetCount(); ++i) {
        UINT style = m_buttons[static_cast<size_t>(i)].style;
        // Separators and hidden buttons are never hit; the first button whose rect holds the point
        // is taken.
        if (!(style & (TBBS_SEPARATOR | TBBS_HIDDEN)) && ButtonRect(i).PtInRect(point))
            return i;
    }
    return -1;
}

CSize CToolBar::CalcFixedLayout(BOOL, BOOL)
{
    // A height set with SetHeight wins, with width 0 left to the caller's layout.
    if (m_cyDefaultHeight > 0)
        return CSize(0, m_cyDefaultHeight);
    CRect edges(0, 0, 0, 0);
    CalcInsideRect(edges, TRUE);
    // Width runs from the inside left edge to the last button's right edge; the edge offsets
    // CalcInsideRect applied are then taken back out to give the bar's outer size.
    int width = GetCount() ? ButtonRect(GetCount() - 1).right - edges.left : 0;
    return CSize(width + edges.left - edges.right, m_sizeButton.cy + edges.top - edges.bottom);
}

void CToolBar::UpdateTools()
{
    if (!m_tips || !m_tips->GetSafeHwnd())
        return;
    // Every button's tool is removed by ID first, since buttons may have moved or lost their tips
    // since the last rebuild.
    for (int i = 0; i < GetCount(); ++i)
        m_tips->DelTool(this, GetItemID(i));
    for (int i = 0; i < GetCount(); ++i) {
        CString tip = GetButtonTip(i);
        if (tip.IsEmpty())
            continue;
        CRect r = ButtonRect(i);
        // Each tool is keyed by the button's ID and covers its current rect, which is why the
        // rects must be rebuilt whenever positions change.
        m_tips->AddTool(this, tip, &r, GetItemID(i));
    }
}

// ---- command UI ----

void CToolBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHandler)
{
    // One command UI object is reused for every button; m_nIndexMax tells DoUpdate how many items
    // there are.
    CToolCmdUI state(*this);
    state.m_pOther = this;
    state.m_nIndexMax = static_cast<UINT>(GetCount());
    for (int i = 0; i < GetCount(); ++i) {
        const Button& b = m_buttons[static_cast<size_t>(i)];
        if (b.style & TBBS_SEPARATOR)
            continue;
        state.m_nIndex = static_cast<UINT>(i);
        state.m_nID = b.id;
        // Checkbox buttons keep what the user set unless a handler says otherwise.
        state.DoUpdate(pTarget, bDisableIfNoHandler && !(b.style & TBBS_CHECKBOX));
    }
}

// ---- mouse ----

LRESULT CToolBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Every mouse message is shown to the tooltip before the bar handles it, so the tip can time
    // its showing and hiding.
    if (m_tips && message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) {
        MSG msg { m_hWnd, message, wParam, lParam, 0, {} };
        m_tips->RelayEvent(&msg);
    }
    return CControlBar::WindowProc(message, wParam, lParam);
}

void CToolBar::SetHot(int index)
{
    if (m_hot == index)
        return;
    // ButtonRect(-1) is an empty rect, so moving from or to no button repaints only the other one.
    CRect old = ButtonRect(m_hot);
    m_hot = index;
    InvalidateRect(&old);
    CRect now = ButtonRect(m_hot);
    InvalidateRect(&now);
}

void CToolBar::OnMouseMove(UINT, CPoint point)
{
    int at = ButtonAt(point);
    if (m_pressed >= 0) {
        // While pressed the button shows down only with the pointer on it.
        SetHot(at == m_pressed ? m_pressed : -1);
        return;
    }
    SetHot(at);
    // The leave notice is asked for once per entry; WM_MOUSELEAVE clears m_tracking so the next
    // move asks again.
    if (!m_tracking) {
        TRACKMOUSEEVENT track;
        track.dwFlags = TME_LEAVE;
        track.hwndTrack = m_hWnd;
        m_tracking = TrackMouseEvent(&track) != FALSE;
    }
}

void CToolBar::OnMouseLeave()
{
    m_tracking = false;
    // A pressed button keeps its state while captured; the release decides.
    if (m_pressed < 0)
        SetHot(-1);
}

void CToolBar::OnLButtonDown(UINT, CPoint point)
{
    int at = ButtonAt(point);
    // Disabled buttons and empty space start no press.
    if (at < 0 || (GetButtonStyle(at) & TBBS_DISABLED))
        return;
    m_pressed = at;
    SetHot(at);
    // Capture sends the release to the bar even when it happens off the bar, so OnLButtonUp always
    // ends the press.
    SetCapture();
}

void CToolBar::OnLButtonUp(UINT, CPoint point)
{
    int pressed = m_pressed;
    if (pressed < 0)
        return;
    // The press is cleared before capture is released, because ReleaseCapture sends
    // WM_CAPTURECHANGED and OnCaptureChanged would otherwise treat it as a cancelled press and
    // repaint the whole bar.
    m_pressed = -1;
    ReleaseCapture();
    SetHot(ButtonAt(point));
    // A click counts only when released over the button it began on and that button is still
    // enabled; dragging off cancels it.
    if (ButtonAt(point) != pressed || (GetButtonStyle(pressed) & TBBS_DISABLED))
        return;
    UINT style = GetButtonStyle(pressed);
    if (style & TBBS_CHECKBOX)
        SetButtonStyle(pressed, style ^ TBBS_CHECKED);
    UINT id = GetItemID(pressed);
    // Commands go to the target frame, or to the owner set at creation when there is none.
    CWnd* target = TargetFrame();
    if (!target)
        target = GetOwner();
    // The command may close the frame (Exit), destroying the bar and deleting this object with
    // it: afterwards only the handle kept here is looked at until it proves the bar still there.
    const HWND self = m_hWnd;
    // wParam carries the ID in the low word and 0 as the notification code; lParam is the bar's
    // handle.
    if (target)
        target->SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), 0), reinterpret_cast<LPARAM>(self));
    // The command may have run a dialog while the pointer went elsewhere, unseen by the bar: the
    // button under the pointer now is the lit one, and the pointer's leaving is watched again.
    if (::IsWindow(self)) {
        CPoint cursor;
        ::GetCursorPos(&cursor);
        ScreenToClient(&cursor);
        m_tracking = false;
        // m_tracking is cleared so OnMouseMove asks for WM_MOUSELEAVE anew; with m_pressed at -1
        // it lights whichever button is under the pointer now.
        OnMouseMove(0, cursor);
    }
}

void CToolBar::OnCaptureChanged(CWnd*)
{
    // Capture taken away mid-press cancels the press without a command; the whole bar repaints to
    // draw the button up.
    if (m_pressed >= 0) {
        m_pressed = -1;
        Invalidate();
    }
}

// ---- painting ----

void CToolBar::OnNcPaint()
{
    // The bar's borders are drawn in the client area by OnPaint; nothing outside it.
}

void CToolBar::PaintBackground(CDC& dc, const CRect& client)
{
    CWnd* parent = GetParent();
    // Inside a rebar, a transparent bar lets the rebar paint what lies behind it.
    if (auto* reBar = dynamic_cast<CReBar*>(parent); reBar && (m_ctrlStyle & TBSTYLE_TRANSPARENT)) {
        reBar->PaintBackgroundBehind(dc, *this);
        return;
    }
    if ((m_ctrlStyle & TBSTYLE_TRANSPARENT) && parent) {
        // The parent (a rebar band) paints what shows through, in its own coordinates.
        CPoint origin(0, 0);
        // origin becomes the bar's top-left in the parent's client coordinates; shifting the
        // viewport by minus that lines the parent's erase up with the bar, and SaveDC/RestoreDC
        // undo the shift before buttons are drawn.
        MapWindowPoints(parent, &origin, 1);
        int saved = dc.SaveDC();
        dc.OffsetViewportOrg(-origin.x, -origin.y);
        parent->SendMessage(WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc.m_hDC));
        dc.RestoreDC(saved);
        return;
    }
    // Opaque bars, and transparent ones with no parent, fill with the button-face colour.
    dc.FillSolidRect(&client, GetSysColor(COLOR_BTNFACE));
}

void CToolBar::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    // Background first, then borders and gripper, then buttons, so each layer draws over the one
    // before.
    PaintBackground(dc, client);
    CRect frame = client;
    DrawBorders(&dc, frame);
    DrawGripper(&dc, frame);
    for (int i = 0; i < GetCount(); ++i)
        PaintButton(dc, i);
}

void CToolBar::PaintButton(CDC& dc, int index)
{
    const Button& b = m_buttons[static_cast<size_t>(index)];
    if (b.style & TBBS_HIDDEN)
        return;
    CRect r = ButtonRect(index);
    if (b.style & TBBS_SEPARATOR) {
        // In a flat bar a separator is a 2-pixel etched line at its centre, inset 2 pixels top and
        // bottom; in a classic bar it is blank space.
        if (m_ctrlStyle & TBSTYLE_FLAT) {
            CRect line(r.CenterPoint().x - 1, r.top + 2, r.CenterPoint().x + 1, r.bottom - 2);
            dc.DrawEdge(&line, EDGE_ETCHED, BF_LEFT);
        }
        return;
    }
    bool disabled = (b.style & TBBS_DISABLED) != 0;
    bool checked = (b.style & TBBS_CHECKED) != 0;
    // A button draws down while held with the pointer on it, or while checked; a disabled button
    // never draws hot.
    bool down = (index == m_pressed && index == m_hot) || checked;
    bool hot = index == m_hot && !disabled;
    // Classic bars always draw a raised or sunken edge; flat bars draw one only when down or hot.
    if (!(m_ctrlStyle & TBSTYLE_FLAT)) {
        dc.DrawEdge(&r, down ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
    } else if (down) {
        dc.DrawEdge(&r, BDR_SUNKENOUTER, BF_RECT);
    } else if (hot) {
        dc.DrawEdge(&r, BDR_RAISEDINNER, BF_RECT);
    }
    // The picture: the disabled or hot list when there is one, else the normal one.
    CImageList* images = m_pImages[0];
    if (disabled && m_pImages[2])
        images = m_pImages[2];
    else if (hot && m_pImages[1])
        images = m_pImages[1];
    // A button whose image index lies outside the chosen list draws its edge but no picture.
    if (!images || b.image < 0 || b.image >= images->GetImageCount())
        return;
    int cx = 0;
    int cy = 0;
    images->GetIconSize(&cx, &cy);
    // The picture is centred: a 16x16 icon in a 23x22 button lands at offset (3, 3), and one pixel
    // further right and down while down.
    CPoint at(r.left + (r.Width() - cx) / 2, r.top + (r.Height() - cy) / 2);
    if (down)
        at.Offset(1, 1);
    images->Draw(&dc, b.image, at, ILD_TRANSPARENT);
}
