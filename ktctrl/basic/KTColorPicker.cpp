// The colour picker button.
#include "ktctrl/basic/KTColorPicker.h"

#include "ktctrl/basic/KTColorPopup.h"
#include "ktctrl/basic/OffscreenDC.h"
#include "ktctrl/draw/FocusFrame.h"
#include "ktctrl/res/KTCtrlStrings.h"
#include "ktutil/KTGF.h"
#include "platform/gdi/SysColors.h"

#include <algorithm>

namespace {

// Frame colours for Draw3dRect, which takes the top-left colour first: grey then white makes the
// outer frame look sunken, and the swatch frame reverses them to look raised.
constexpr COLORREF kFrameShadow = RGB(128, 128, 128);
constexpr COLORREF kFrameLight = RGB(255, 255, 255);

} // namespace

// Both colours start from system colours; the setters' Repaint does nothing yet because no window
// exists, so constructing never draws.
KTColorPicker::KTColorPicker()
{
    SetBkColour(GetSysColor(COLOR_3DFACE));
    SetTextColour(GetSysColor(COLOR_BTNTEXT));
    m_strDefaultText = KTGF::GetString(ktctrl::IDS_KTCOLOR_DEFAULT);
    m_strCustomText = KTGF::GetString(ktctrl::IDS_KTCOLOR_MORE);
}

// Destroyed here, while the object is still a picker, so that its own WM_DESTROY runs.
KTColorPicker::~KTColorPicker()
{
    if (m_hWnd)
        DestroyWindow();
}

// ---- colours and texts -----------------------------------------------------------------------

COLORREF KTColorPicker::GetColour() const
{
    // The picker's value is one colour: in SELECTION_MODE_TEXT it is the caption colour, in any
    // other mode the swatch's background.
    return m_nSelectionMode == SELECTION_MODE_TEXT ? m_crColourText : m_crColourBk;
}

void KTColorPicker::SetColour(COLORREF crColour)
{
    // Writes the same field GetColour reads, so a SetColour followed by GetColour gives back the
    // value in either mode.
    if (m_nSelectionMode == SELECTION_MODE_TEXT)
        SetTextColour(crColour);
    else
        SetBkColour(crColour);
}

void KTColorPicker::SetBkColour(COLORREF crColourBk)
{
    m_crColourBk = crColourBk;
    Repaint();
}

void KTColorPicker::SetTextColour(COLORREF crColourText)
{
    m_crColourText = crColourText;
    Repaint();
}

void KTColorPicker::Repaint()
{
    // The IsWindow test lets the setters run before the control exists; with RDW_UPDATENOW the
    // button is repainted through DrawItem before this returns.
    if (::IsWindow(m_hWnd))
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

// The texts are handed to each new popup in OnClicked, so a change shows from the next opening,
// not in a popup already open.
void KTColorPicker::SetDefaultText(LPCTSTR szDefaultText) { m_strDefaultText = szDefaultText; }
void KTColorPicker::SetCustomText(LPCTSTR szCustomText) { m_strCustomText = szCustomText; }

// ---- size ---------------------------------------------------------------------------------------------

void KTColorPicker::PreSubclassWindow()
{
    // BS_OWNERDRAW is set before the base class runs so that the button's painting comes to
    // DrawItem; the size is then fixed from where the control was placed.
    ModifyStyle(0, BS_OWNERDRAW);
    CButton::PreSubclassWindow();
    SetWindowSize();
}

void KTColorPicker::SetWindowSize()
{
    const int edgeX = GetSystemMetrics(SM_CXEDGE);
    const int edgeY = GetSystemMetrics(SM_CYEDGE);
    // The arrow square is the largest of five edges and the scroll thumb sizes: with edges of 2
    // and thumbs of 17 it is 17, the window 21 high and at least 38 wide, and the arrow spans x
    // from width-19 to width-2, y from 2 to 19.
    const int arrow = std::max(std::max(5 * edgeX, GetSystemMetrics(SM_CXHTHUMB)),
                               std::max(5 * edgeY, GetSystemMetrics(SM_CYVTHUMB)));
    // The window keeps its place and width (at least two arrows) and gets the arrow's height.
    CRect rect;
    GetWindowRect(&rect);
    // GetWindowRect gives screen coordinates, while MoveWindow on a child takes its parent's
    // client coordinates, hence the conversion.
    if (CWnd* parent = GetParent())
        parent->ScreenToClient(&rect);
    const int width = std::max<int>(rect.Width(), 2 * (edgeX + arrow));
    const int height = arrow + 2 * edgeY;
    MoveWindow(rect.left, rect.top, width, height, TRUE);
    m_ArrowRect = CRect(width - arrow - edgeX, edgeY, width - edgeX, height - edgeY);
}

// ---- drawing ----------------------------------------------------------------------------------------

BOOL KTColorPicker::OnEraseBkgnd(CDC*) { return TRUE; } // the drawing covers every pixel

void KTColorPicker::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    CDC* target = CDC::FromHandle(lpDrawItemStruct->hDC);
    if (!target)
        return;
    const CRect item = lpDrawItemStruct->rcItem;
    // m_bActive is set while the popup is open, so the arrow stays drawn pushed after the mouse is
    // let go.
    const UINT state = lpDrawItemStruct->itemState | (m_bActive ? ODS_SELECTED : 0);
    const bool disabled = (state & ODS_DISABLED) != 0;
    ktctrl::OffscreenDC dc(target, item);
    dc.FillSolidRect(&item, GetSysColor(COLOR_3DFACE));

    // The drop-down arrow.
    CRect arrow = m_ArrowRect;
    dc.DrawFrameControl(&arrow, DFC_SCROLL,
                        DFCS_SCROLLDOWN | DFCS_FLAT | ((state & ODS_SELECTED) ? DFCS_PUSHED : 0) | (disabled ? DFCS_INACTIVE : 0));

    // The frame about the button, and the swatch beside the arrow with its own frame.
    dc.Draw3dRect(&item, kFrameShadow, kFrameLight);
    CRect swatch = item;
    swatch.DeflateRect(GetSystemMetrics(SM_CXEDGE), GetSystemMetrics(SM_CYEDGE));
    // The swatch leaves the arrow's width plus two pixels free on the right.
    swatch.right -= m_ArrowRect.Width() + 2;
    // A disabled picker, or a background of CLR_DEFAULT, shows the plain face colour; the focus
    // frame below is drawn against the same colour.
    const bool plainFace = disabled || m_crColourBk == CLR_DEFAULT;
    dc.FillSolidRect(&swatch, plainFace ? GetSysColor(COLOR_3DFACE) : m_crColourBk);
    CRect swatchFrame = swatch;
    swatchFrame.InflateRect(1, 1);
    dc.Draw3dRect(&swatchFrame, kFrameLight, kFrameShadow);

    // The caption on the swatch.
    CString caption;
    GetWindowText(caption);
    if (!caption.IsEmpty()) {
        dc.UseFontOf(m_hWnd);
        dc.SetBkMode(TRANSPARENT);
        const UINT format = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
        // Disabled text is embossed: a highlight copy one pixel down and right, then the shadow
        // copy in the true place, drawn by the shared DrawText below.
        if (disabled) {
            CRect raised = swatch;
            raised.OffsetRect(1, 1);
            dc.SetTextColor(GetSysColor(COLOR_3DHILIGHT));
            dc.DrawText(caption, &raised, format);
            dc.SetTextColor(GetSysColor(COLOR_3DSHADOW));
        } else {
            // A caption colour of CLR_DEFAULT draws black.
            dc.SetTextColor(m_crColourText == CLR_DEFAULT ? RGB(0, 0, 0) : m_crColourText);
        }
        dc.DrawText(caption, &swatch, format);
    }

    if (state & ODS_FOCUS) {
        CRect focus = swatch;
        focus.DeflateRect(1, 1);
        ktctrl::DrawFocusFrame(dc, focus, plainFace ? GetSysColor(COLOR_3DFACE) : m_crColourBk);
    }
}

// ---- the popup -------------------------------------------------------------------------------------

const platform::MessageMap* KTColorPicker::GetThisMessageMap()
{
    using namespace platform::msgmap;
    static constexpr platform::MessageMapEntry kEntries[] = {
        ReflectCommand<&KTColorPicker::OnClicked>(BN_CLICKED),
        Message<WM_ERASEBKGND, &KTColorPicker::OnEraseBkgnd>(),
        Message<WM_DESTROY, &KTColorPicker::OnDestroy>(),
        Message<CPM_SELCHANGE, &KTColorPicker::OnSelChange>(),
        Message<CPM_SELENDOK, &KTColorPicker::OnSelEndOK>(),
        Message<CPM_SELENDCANCEL, &KTColorPicker::OnSelEndCancel>(),
    };
    // Messages not listed here fall to CButton's map, given as the base.
    static constexpr platform::MessageMap kMap { &CButton::GetThisMessageMap, kEntries };
    return &kMap;
}

void KTColorPicker::NotifyParent(std::initializer_list<UINT> messages, COLORREF colour)
{
    // Each message is sent in the given order and handled before the next, with the colour as
    // wParam and the control id as lParam; without a parent nothing is sent.
    HWND parent = ::GetParent(m_hWnd);
    if (!parent)
        return;
    const LPARAM id = GetDlgCtrlID();
    for (UINT message : messages)
        ::SendMessage(parent, message, colour, id);
}

void KTColorPicker::OnClicked()
{
    // While the popup window exists a further click does nothing, so a picker has at most one
    // popup.
    if (::IsWindow(m_hPopup))
        return; // already open
    m_bActive = TRUE;
    CRect rect;
    GetWindowRect(&rect);
    // The popup opens at the picker's bottom-left in screen coordinates, starts from the current
    // colour and sends its CPM_ messages back to this window.
    auto* popup = new KTColorPopup(CPoint(rect.left, rect.bottom), GetColour(), this, m_strDefaultText,
                                   m_strCustomText, GetDlgCtrlID());
    if (popup->GetSafeHwnd()) {
        m_hPopup = popup->m_hWnd;
    } else {
        // No window, so no end message will ever come: the picker must not stay pressed.
        delete popup;
        m_bActive = FALSE;
        Invalidate(FALSE);
    }
    // The parent hears CPM_DROPDOWN whether or not the popup window was made.
    NotifyParent({ CPM_DROPDOWN }, GetColour());
}

void KTColorPicker::OnDestroy()
{
    // A popup still open is destroyed with the picker, and the handle is cleared so no later check
    // sees a stale window.
    if (::IsWindow(m_hPopup))
        ::DestroyWindow(m_hPopup);
    m_hPopup = nullptr;
    Default();
}

LRESULT KTColorPicker::OnSelChange(WPARAM wParam, LPARAM)
{
    const auto colour = static_cast<COLORREF>(wParam);
    // With m_bTrackSelection the button previews each colour the popup moves over; the parent is
    // told either way.
    if (m_bTrackSelection)
        SetColour(colour);
    NotifyParent({ CPM_SELCHANGE }, colour);
    return TRUE;
}

LRESULT KTColorPicker::OnSelEndOK(WPARAM wParam, LPARAM)
{
    const auto colour = static_cast<COLORREF>(wParam);
    // Cleared before SetColour so the repaint shows the button released.
    m_bActive = FALSE;
    m_hPopup = nullptr;
    // The colour is read before SetColour; when tracking has already applied it, no final
    // CPM_SELCHANGE follows. Example: hovering red sets red through OnSelChange, so OK on red
    // sends only CPM_CLOSEUP and CPM_SELENDOK.
    const COLORREF previous = GetColour();
    SetColour(colour);
    if (colour != previous)
        NotifyParent({ CPM_CLOSEUP, CPM_SELENDOK, CPM_SELCHANGE }, colour);
    else
        NotifyParent({ CPM_CLOSEUP, CPM_SELENDOK }, colour);
    return TRUE;
}

LRESULT KTColorPicker::OnSelEndCancel(WPARAM wParam, LPARAM)
{
    const auto colour = static_cast<COLORREF>(wParam);
    m_bActive = FALSE;
    m_hPopup = nullptr;
    // On cancel the popup sends its starting colour, so this undoes any tracked preview.
    SetColour(colour);
    NotifyParent({ CPM_CLOSEUP, CPM_SELENDCANCEL }, colour);
    return TRUE;
}

// ---- data exchange -------------------------------------------------------------------------------------

void DDX_ColourPicker(CDataExchange* pDX, int nIDC, COLORREF& crColour)
{
    HWND control = pDX->PrepareCtrl(nIDC);
    // FromHandlePermanent finds only a window object attached to the control, and the cast fails
    // for anything but a picker.
    auto* picker = dynamic_cast<KTColorPicker*>(CWnd::FromHandlePermanent(control));
    if (!picker)
        return; // no picker under that id: nothing to exchange
    if (pDX->m_bSaveAndValidate)
        crColour = picker->GetColour();
    else
        picker->SetColour(crColour);
}
