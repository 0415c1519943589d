// The "Dialog" window class (the dialog manager's default procedure), dialog creation from a
// template and keyboard navigation.
#include "platform/ui/dialogs/DialogFunctions.h"

#include "platform/gdi/SysColors.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/ControlWindow.h"
#include "platform/ui/controls/Edit.h"
#include "platform/ui/controls/ScrollBar.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace platform::ui {

namespace {

// Class name that RegisterDialogClass registers and that CreateDialogFromTemplate passes to window
// creation; the two must match for DialogWindow to receive the dialog's messages.
constexpr const char* kDialogClass = "Dialog";

// Keeps three things per dialog: the font its controls draw with, the default button id, and the
// control that last held the focus, so that reactivation can return the focus to it.
class DialogWindow : public ControlWindow
{
public:
    using ControlWindow::ControlWindow;

    // Takes ownership of the font made in CreateDialogFromTemplate, so the HFONT sent to every
    // control with WM_SETFONT lives as long as this window object.
    void AdoptFont(std::unique_ptr<CFont> font) { m_ownFont = std::move(font); }
    void SetDefaultId(int id) { m_defId = id; }
    // Called by SetDialogFocus on every focus move; WM_SETFOCUS reads the value back.
    void NoteFocus(HWND control) { m_lastFocus = control; }

    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        switch (message) {
        // The background is filled with whatever brush the dialog returns for its own
        // WM_CTLCOLORDLG. A null answer falls back to the button-face brush.
        case WM_ERASEBKGND: {
            CDC* dc = CDC::FromHandle(reinterpret_cast<HDC>(wParam));
            if (!dc)
                return FALSE;
            CRect client = Client();
            // Sent rather than chosen here, so any handler of WM_CTLCOLORDLG on this window
            // decides the background.
            HBRUSH brush = reinterpret_cast<HBRUSH>(SendMessage(m_hwnd, WM_CTLCOLORDLG, wParam, reinterpret_cast<LPARAM>(m_hwnd)));
            dc->FillRect(&client, CBrush::FromHandle(brush ? brush : GetSysColorBrush(COLOR_BTNFACE)));
            return TRUE;
        }
        case WM_PAINT: {
            PAINTSTRUCT ps;
            // BeginPaint and EndPaint validate the update region so WM_PAINT stops repeating; the
            // client area itself has nothing to draw, and only the frame is painted.
            BeginPaint(m_hwnd, &ps);
            EndPaint(m_hwnd, &ps);
            PaintFrame();
            return 0;
        }
        case WM_CLOSE:
            // Close becomes a click of IDCANCEL, so the close box and a Cancel button run the same
            // handler; lParam is null when the dialog has no IDCANCEL control.
            SendMessage(m_hwnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(m_hwnd, IDCANCEL)));
            return 0;
        // Always reports DC_HASDEFID, with the id in the low word: for the initial IDOK (1) the
        // result is MAKELONG(1, DC_HASDEFID), even if no control has that id.
        case DM_GETDEFID: return MAKELONG(static_cast<WORD>(m_defId), DC_HASDEFID);
        case DM_SETDEFID: SetDefault(static_cast<int>(wParam)); return TRUE;
        case WM_SETFOCUS: {
            // The focus returns to the noted control if it still exists inside this dialog.
            // Otherwise it goes to the first tab stop: a null control makes GetNextDlgTabItem
            // start past the end and wrap to index 0.
            HWND target = IsWindow(m_lastFocus) && IsChild(m_hwnd, m_lastFocus) ? m_lastFocus : GetNextDlgTabItem(m_hwnd, nullptr, FALSE);
            if (target)
                SetDialogFocus(m_hwnd, target);
            return 0;
        }
        case WM_ACTIVATE:
            // On deactivation the focused descendant is remembered, so the next activation
            // (through WM_SETFOCUS below) restores it.
            if (LOWORD(wParam) == WA_INACTIVE) {
                HWND focus = GetFocus();
                if (focus && IsChild(m_hwnd, focus))
                    m_lastFocus = focus;
                return 0;
            }
            SendMessage(m_hwnd, WM_SETFOCUS, 0, 0);
            return 0;
        case WM_NEXTDLGCTL: {
            // A nonzero low word of lParam means wParam is the target control itself. Otherwise
            // wParam is a direction, and nonzero moves to the previous tab stop.
            HWND target = LOWORD(lParam) ? reinterpret_cast<HWND>(wParam) : GetNextDlgTabItem(m_hwnd, GetFocus(), wParam != 0);
            if (target)
                SetDialogFocus(m_hwnd, target);
            return 0;
        }
        // The hit-test code (wParam) and the screen point (lParam) go to TrackWindowScrollBar,
        // which handles clicks on the window's own scroll bars.
        case WM_NCLBUTTONDOWN: TrackWindowScrollBar(m_hwnd, static_cast<LRESULT>(wParam), CPoint(lParam)); return 0;
        // Zero means the dialog window claims no keys, so IsDialogMessage handles every navigation
        // key addressed to the dialog itself.
        case WM_GETDLGCODE: return 0;
        case WM_CTLCOLORMSGBOX:
        case WM_CTLCOLORBTN:
        case WM_CTLCOLORDLG:
        // Statics, buttons and message-box controls paint on the same button-face brush as the
        // background. Edits, list boxes and scroll bars get 0, meaning no brush from the dialog.
        case WM_CTLCOLORSTATIC: return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORLISTBOX:
        case WM_CTLCOLORSCROLLBAR: return 0;
        default: return ControlWindow::Handle(message, wParam, lParam);
        }
    }

private:
    // The default button look follows the default id.
    void SetDefault(int id)
    {
        // Visits the old id and then the new one: the old button loses BS_DEFPUSHBUTTON and the
        // new one gains it. When both ids are equal, that button is set to default twice. Only
        // controls that answer as push buttons are restyled.
        for (int old : { m_defId, id }) {
            HWND button = GetDlgItem(m_hwnd, old);
            if (!button)
                continue;
            UINT code = static_cast<UINT>(SendMessage(button, WM_GETDLGCODE, 0, 0));
            if (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))
                SendMessage(button, BM_SETSTYLE, old == id ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
        }
        // Stored even when no control has this id, so DM_GETDEFID still reports it.
        m_defId = id;
    }

    // A top-level dialog draws its own frame and caption bar (the host may draw its own instead).
    void PaintFrame()
    {
        DWORD style = Style();
        // A child dialog leaves its frame to PaintNonClient; only a top-level dialog draws its
        // edge, caption and scroll bars here.
        if (style & WS_CHILD) {
            PaintNonClient(m_hwnd);
            return;
        }
        // The window DC has its origin at the window's top-left corner, which is why the frame
        // rectangle starts at (0,0) with the window's size.
        HDC hdc = GetWindowDC(m_hwnd);
        if (CDC* dc = CDC::FromHandle(hdc)) {
            CRect window;
            GetWindowRect(m_hwnd, &window);
            CRect frame(0, 0, window.Width(), window.Height());
            POINT origin {};
            ClientToScreen(m_hwnd, &origin);
            // Height of everything above the client area: with window.top 100 and the client
            // origin at screen y 130, captionBottom is 30 and the caption fill stops above row 29.
            int captionBottom = origin.y - window.top;
            // BF_ADJUST shrinks frame to the inside of the raised edge, so the caption is drawn
            // within the border.
            dc->DrawEdge(&frame, EDGE_RAISED, BF_RECT | BF_ADJUST);
            // WS_CAPTION is made of WS_BORDER and WS_DLGFRAME, so both bits must be set before a
            // caption is drawn.
            if ((style & WS_CAPTION) == WS_CAPTION) {
                CRect caption(frame.left, frame.top, frame.right, captionBottom - 1);
                dc->FillSolidRect(&caption, GetSysColor(GetActiveWindow() == m_hwnd ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
                // SaveDC/RestoreDC undo the font, background mode and text colour before the DC is
                // released.
                int saved = dc->SaveDC();
                SelectFont(*dc);
                dc->SetBkMode(TRANSPARENT);
                dc->SetTextColor(GetSysColor(COLOR_CAPTIONTEXT));
                CRect text = caption;
                text.left += 4;
                dc->DrawText(Text(), &text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
                dc->RestoreDC(saved);
            }
        }
        // Runs even when FromHandle yields no CDC, so the window DC is always returned.
        ReleaseDC(m_hwnd, hdc);
        PaintWindowScrollBars(m_hwnd);
    }

    std::unique_ptr<CFont> m_ownFont;
    // Stays IDOK until the template marks a default push button or DM_SETDEFID changes it.
    int m_defId { IDOK };
    // Not cleared when that control is destroyed; WM_SETFOCUS checks IsWindow and IsChild before
    // it uses the handle.
    HWND m_lastFocus { nullptr };
};

// Called by CreateDialogFromTemplate before each dialog is created.
void RegisterDialogClass() { RegisterControlClass<DialogWindow>(kDialogClass, CS_DBLCLKS | CS_SAVEBITS); }

DWORD StyleOf(HWND hwnd) { return static_cast<DWORD>(GetWindowLongPtr(hwnd, GWL_STYLE)); }
// Sent without a key message, so the answer describes the kind of control (button, radio, static,
// selectable text) rather than the keys for one keystroke.
UINT CodeOf(HWND hwnd) { return static_cast<UINT>(SendMessage(hwnd, WM_GETDLGCODE, 0, 0)); }
// Hidden or disabled controls are passed over by mnemonics, Tab moves and arrow moves.
bool Usable(HWND hwnd) { return IsWindowVisible(hwnd) && IsWindowEnabled(hwnd); }

// CreateDialogFromTemplate sets this flag on every child dialog, which is how their controls join
// the parent's tab order.
bool IsControlParent(HWND hwnd) { return (GetWindowLongPtr(hwnd, GWL_EXSTYLE) & WS_EX_CONTROLPARENT) != 0; }

// The dialog's controls in tab order: children in z-order, with the controls of child dialogs
// (WS_EX_CONTROLPARENT) in their place. A control that hosts child dialogs of its own (a tab
// control with its pages) comes first, then the controls of its visible pages.
void CollectControls(HWND parent, std::vector<HWND>& out)
{
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        // A child dialog never appears in the list itself; when it is hidden or disabled, none of
        // its controls appear either.
        if (IsControlParent(child)) {
            if (Usable(child))
                CollectControls(child, out);
            continue;
        }
        out.push_back(child);
        // Only grandchildren that are usable control parents, such as a tab control's pages, are
        // added (right after their host). Other grandchildren, like a combo box's edit, are not
        // listed; ControlOfFocus maps them back to their control.
        for (HWND inner = GetWindow(child, GW_CHILD); inner; inner = GetWindow(inner, GW_HWNDNEXT))
            if (IsControlParent(inner) && Usable(inner))
                CollectControls(inner, out);
    }
}

// Rebuilt on every call, so the tab order always follows the current visibility of pages and child
// dialogs.
std::vector<HWND> Controls(HWND dialog)
{
    std::vector<HWND> controls;
    CollectControls(dialog, controls);
    return controls;
}

// The control of the dialog that holds `hwnd` (itself, or the ancestor that is a dialog control,
// for the edit of a combo box).
HWND ControlOfFocus(HWND dialog, HWND hwnd)
{
    auto controls = Controls(dialog);
    // Walks up from the focus until the dialog is reached. For focus in a combo box's edit, the
    // edit is not listed but its parent the combo box is, so the combo box is returned. Returns
    // null for windows outside the list.
    for (HWND h = hwnd; h && h != dialog; h = GetParent(h))
        if (std::find(controls.begin(), controls.end(), h) != controls.end())
            return h;
    return nullptr;
}

// The character after '&' in a label (lowercase), or 0.
char Mnemonic(HWND hwnd)
{
    // Text past 255 characters is cut off, so a later '&' is not seen.
    char text[256] {};
    GetWindowText(hwnd, text, sizeof(text));
    for (const char* p = text; *p; ++p)
        if (*p == '&') {
            // "&&" is a literal ampersand and both characters are skipped: in "Save && &Close" the
            // result is 'c'. A trailing '&' yields 0, since the terminator lowercases to 0.
            if (p[1] == '&') {
                ++p;
                continue;
            }
            return static_cast<char>(std::tolower(static_cast<unsigned char>(p[1])));
        }
    return 0;
}

bool HandleMnemonic(HWND dialog, char ch)
{
    // Lowercased like Mnemonic's result, so Alt+C and Alt+c both match "&Close".
    ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    auto controls = Controls(dialog);
    // The first usable match in tab order wins; later controls with the same mnemonic are never
    // reached.
    for (std::size_t i = 0; i < controls.size(); ++i) {
        HWND c = controls[i];
        if (!Usable(c) || Mnemonic(c) != ch)
            continue;
        UINT code = CodeOf(c);
        if (code & DLGC_STATIC) {
            // A label gives the focus to the next control that takes it.
            for (std::size_t k = i + 1; k < controls.size(); ++k)
                if (Usable(controls[k]) && !(CodeOf(controls[k]) & DLGC_STATIC)) {
                    // Labels are skipped: "&Name:" followed by an edit focuses the edit.
                    SetDialogFocus(dialog, controls[k]);
                    return true;
                }
            // The key counts as handled even when nothing after the label can take the focus, so
            // the character is not passed on.
            return true;
        }
        if (code & DLGC_BUTTON) {
            // Push buttons are clicked without taking the focus. Check boxes and radio buttons get
            // the focus first and are then clicked.
            if (!(code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)))
                SetDialogFocus(dialog, c);
            SendMessage(c, BM_CLICK, 0, 0);
            return true;
        }
        SetDialogFocus(dialog, c);
        return true;
    }
    return false;
}

void PressButton(HWND dialog, int id)
{
    // A missing control still sends WM_COMMAND, with a null lParam, so Escape reaches the dialog's
    // IDCANCEL handling even without a Cancel button.
    HWND button = GetDlgItem(dialog, id);
    if (button && !IsWindowEnabled(button))
        return; // a disabled default button does nothing
    SendMessage(dialog, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED), reinterpret_cast<LPARAM>(button));
}

} // namespace

void SetDialogFocus(HWND dialog, HWND control)
{
    if (!control)
        return;
    // ControlAs yields null for windows that are not DialogWindow; then only the focus is set.
    if (auto* d = ControlAs<DialogWindow>(dialog))
        d->NoteFocus(control);
    SetFocus(control);
    // Controls that answer DLGC_HASSETSEL have all their text selected (0 to -1) when they receive
    // the focus.
    if (CodeOf(control) & DLGC_HASSETSEL)
        SendMessage(control, EM_SETSEL, 0, -1);
}

HWND CreateDialogFromTemplate(const DialogTemplate& tmpl, HWND parent, CWnd* object, LPARAM initParam)
{
    RegisterStandardControls();
    RegisterDialogClass();
    auto font = std::make_unique<CFont>();
    // CreatePointFont takes tenths of a point: the default 8 pt becomes 80. A size of zero or
    // below gives 8 pt, and a null face gives "MS Sans Serif".
    font->CreatePointFont((tmpl.pointSize > 0 ? tmpl.pointSize : 8) * 10, tmpl.fontFace ? tmpl.fontFace : "MS Sans Serif");
    HFONT hfont = static_cast<HFONT>(*font);
    SIZE units = DialogBaseUnits(hfont);
    // A horizontal dialog unit is a quarter of the base width and a vertical unit an eighth of the
    // base height. With units 6×13, cx 200 becomes 300 px and cy 100 becomes 162 px, since integer
    // division truncates.
    auto toX = [&](int v) { return v * units.cx / 4; };
    auto toY = [&](int v) { return v * units.cy / 8; };

    DWORD style = tmpl.style;
    bool child = (style & WS_CHILD) != 0;
    bool visible = (style & WS_VISIBLE) != 0;
    // The window is created hidden, so its controls exist and WM_INITDIALOG runs before it can
    // show. Only a child dialog with WS_VISIBLE is shown at the end; a top-level one stays hidden.
    style &= ~WS_VISIBLE;
    DWORD exStyle = tmpl.exStyle | (child ? WS_EX_CONTROLPARENT : 0) | ((style & DS_MODALFRAME) ? WS_EX_DLGMODALFRAME : 0);
    CRect rect(0, 0, toX(tmpl.cx), toY(tmpl.cy));
    // The template gives the client size; AdjustWindowRectEx grows it to the full window size for
    // these styles.
    AdjustWindowRectEx(&rect, style, FALSE, exStyle);
    // A child dialog uses these as client coordinates of its parent without further change.
    int x = toX(tmpl.x), y = toY(tmpl.y);
    if (!child) {
        CRect around;
        if (parent)
            GetWindowRect(parent, &around);
        else
            around = CRect(0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
        // A template position of (0,0) also means centred: in a parent 800 px wide starting at x
        // 100, a 300 px dialog gets x = 100 + 250 = 350.
        if ((style & DS_CENTER) || (tmpl.x == 0 && tmpl.y == 0)) {
            x = around.left + (around.Width() - rect.Width()) / 2;
            y = around.top + (around.Height() - rect.Height()) / 2;
        } else {
            // A top-level window is placed in screen coordinates, so the template position is
            // offset by the parent's client origin.
            POINT origin { 0, 0 };
            if (parent)
                ClientToScreen(parent, &origin);
            x += origin.x;
            y += origin.y;
        }
        // Only the top-left corner is clamped to the screen; the right and bottom edges are not.
        x = std::max(0, x);
        y = std::max(0, y);
    }
    HWND hwnd = nullptr;
    // Going through the CWnd attaches the new window to that object. initParam is the creation
    // parameter on both paths.
    if (object) {
        if (object->CreateEx(exStyle, kDialogClass, tmpl.caption ? tmpl.caption : "", style, x, y, rect.Width(), rect.Height(), parent,
                             nullptr, reinterpret_cast<LPVOID>(initParam)))
            hwnd = object->m_hWnd;
    } else {
        hwnd = CreateWindowEx(exStyle, kDialogClass, tmpl.caption ? tmpl.caption : "", style, x, y, rect.Width(), rect.Height(), parent,
                              nullptr, nullptr, reinterpret_cast<LPVOID>(initParam));
    }
    if (!hwnd)
        return nullptr;
    auto* dialog = ControlAs<DialogWindow>(hwnd);
    if (dialog)
        dialog->AdoptFont(std::move(font));
    SendMessage(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(hfont), FALSE);
    for (const auto& item : tmpl.items) {
        // Every item is forced to be a visible child; whether it can be seen depends on the
        // dialog's own visibility.
        DWORD itemStyle = item.style | WS_CHILD | WS_VISIBLE;
        // The id is cut to 16 bits first, so -1 becomes 0xFFFF.
        auto id = static_cast<std::uintptr_t>(static_cast<WORD>(item.id));
        HWND control = CreateWindowEx(item.exStyle, item.className, item.text ? item.text : "", itemStyle, toX(item.x), toY(item.y),
                                      toX(item.cx), toY(item.cy), hwnd, reinterpret_cast<HMENU>(id), nullptr, nullptr);
        // With DS_NOFAILCREATE, an item that fails is skipped. Otherwise the half-built dialog is
        // destroyed and null is returned.
        if (!control) {
            if (tmpl.style & DS_NOFAILCREATE)
                continue;
            DestroyWindow(hwnd);
            return nullptr;
        }
        SendMessage(control, WM_SETFONT, reinterpret_cast<WPARAM>(hfont), FALSE);
        // The last item that is styled BS_DEFPUSHBUTTON and reports DLGC_DEFPUSHBUTTON becomes the
        // default. Only the id is stored, since the button already has the default style.
        if (dialog && (item.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON && (CodeOf(control) & DLGC_DEFPUSHBUTTON))
            dialog->SetDefaultId(item.id);
    }
    // The first tab stop before initialisation is passed as wParam of WM_INITDIALOG.
    HWND first = GetNextDlgTabItem(hwnd, nullptr, FALSE);
    // The first stop again once the dialog has set its controls up: a radio group's stop is the
    // button it checked.
    if (SendMessage(hwnd, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), initParam) && IsWindow(hwnd) &&
        (first = GetNextDlgTabItem(hwnd, nullptr, FALSE)) != nullptr && IsWindow(first))
        SetDialogFocus(hwnd, first);
    // IsWindow is checked again because the WM_INITDIALOG handler may have destroyed the dialog.
    // SW_SHOWNA shows the child without activating it.
    if (IsWindow(hwnd) && child && visible)
        ShowWindow(hwnd, SW_SHOWNA);
    return IsWindow(hwnd) ? hwnd : nullptr;
}

} // namespace platform::ui

using namespace platform::ui;

// ---- navigation ------------------------------------------------------------------------------------------

namespace {

// The group of the control at `it`: from the last WS_GROUP control at or before it to the next
// WS_GROUP, never across into another child dialog or out of one.
std::vector<HWND> GroupAround(const std::vector<HWND>& controls, std::vector<HWND>::const_iterator it)
{
    // The control's own parent, which is either the dialog or the child dialog it was merged from;
    // a group never extends past it.
    HWND home = GetParent(*it);
    auto first = it;
    // For [A(group), B, C, D(group)] with it at C, first moves back to A and stops because A
    // carries WS_GROUP; last stops at D, so the result is {A, B, C}.
    while (first != controls.begin() && !(StyleOf(*first) & WS_GROUP) && GetParent(*(first - 1)) == home)
        --first;
    auto last = it + 1;
    while (last != controls.end() && !(StyleOf(*last) & WS_GROUP) && GetParent(*last) == home)
        ++last;
    return std::vector<HWND>(first, last);
}

bool IsRadio(HWND hwnd) { return (CodeOf(hwnd) & DLGC_RADIOBUTTON) != 0; }

} // namespace

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous)
{
    auto controls = Controls(dialog);
    // A dialog with no controls has no tab stop.
    int n = static_cast<int>(controls.size());
    if (n == 0)
        return nullptr;
    HWND from = control ? ControlOfFocus(dialog, control) : nullptr;
    // With no control, start sits just outside the list: n-1 when moving forward, so the first
    // step reaches index 0, or 0 when moving back, so it wraps to the last index. A control
    // outside the dialog behaves the same way.
    int start = from ? static_cast<int>(std::find(controls.begin(), controls.end(), from) - controls.begin()) : (previous ? 0 : n - 1);
    // A group of radio buttons is one stop, whichever of its buttons carry WS_TABSTOP: the Tab
    // key leaves it as a whole and enters it on its checked button.
    std::vector<HWND> fromGroup;
    if (from && IsRadio(from))
        fromGroup = GroupAround(controls, std::find(controls.begin(), controls.end(), from));
    for (int k = 1; k <= n; ++k) {
        // The double modulo keeps backward steps in range: with n=5, start=0 and previous set, k=1
        // gives ((-1 % 5) + 5) % 5 = 4.
        int i = ((start + (previous ? -k : k)) % n + n) % n;
        HWND c = controls[i];
        if (!Usable(c) || !(StyleOf(c) & WS_TABSTOP))
            continue;
        if (!IsRadio(c))
            return c;
        // Other buttons of the group being left are passed over, so one Tab leaves the whole
        // group.
        if (std::find(fromGroup.begin(), fromGroup.end(), c) != fromGroup.end())
            continue;
        // Entering a group lands on its checked button, even one without WS_TABSTOP. With nothing
        // checked, it lands on the stop that was found.
        for (HWND member : GroupAround(controls, controls.begin() + i))
            if (Usable(member) && IsRadio(member) && SendMessage(member, BM_GETCHECK, 0, 0) == BST_CHECKED)
                return member;
        return c;
    }
    // When no other stop exists, the starting control is returned, or null if there was none.
    return from;
}

HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous)
{
    auto controls = Controls(dialog);
    // A control outside the dialog gives null.
    auto it = std::find(controls.begin(), controls.end(), ControlOfFocus(dialog, control));
    if (it == controls.end())
        return nullptr;
    std::vector<HWND> group = GroupAround(controls, it);
    int n = static_cast<int>(group.size());
    int start = static_cast<int>(std::find(group.begin(), group.end(), *it) - group.begin());
    for (int k = 1; k <= n; ++k) {
        // Moves cyclically within the group: in {A, B, C}, going forward from C reaches A.
        // WS_TABSTOP is ignored here.
        HWND c = group[((start + (previous ? -k : k)) % n + n) % n];
        if (Usable(c))
            return c;
    }
    // Reached only when no member of the group is usable; the control passed in is returned
    // unmapped.
    return control;
}

BOOL IsDialogMessage(HWND dialog, MSG* msg)
{
    // Messages for other windows are left to the caller. For this dialog's messages the result is
    // always TRUE, because each one is either handled here or translated and dispatched below.
    if (!msg || !IsWindow(dialog) || (msg->hwnd != dialog && !IsChild(dialog, msg->hwnd)))
        return FALSE;
    // Sent with the key and the MSG, so a control can claim particular keys.
    UINT code = msg->hwnd ? static_cast<UINT>(SendMessage(msg->hwnd, WM_GETDLGCODE, msg->wParam, reinterpret_cast<LPARAM>(msg))) : 0;
    bool wantsAll = (code & DLGC_WANTALLKEYS) != 0;
    bool handled = false;
    if (msg->message == WM_KEYDOWN && !wantsAll) {
        // A negative GetKeyState means Shift was down when this message was queued, and Shift+Tab
        // moves backward.
        bool shift = GetKeyState(VK_SHIFT) < 0;
        switch (static_cast<int>(msg->wParam)) {
        case VK_TAB:
            if (!(code & DLGC_WANTTAB)) {
                SetDialogFocus(dialog, GetNextDlgTabItem(dialog, GetFocus(), shift));
                handled = true;
            }
            break;
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN:
            if (!(code & DLGC_WANTARROWS)) {
                bool back = msg->wParam == VK_LEFT || msg->wParam == VK_UP;
                HWND next = GetNextDlgGroupItem(dialog, GetFocus(), back);
                if (next) {
                    SetDialogFocus(dialog, next);
                    // An automatic radio button is checked as the focus reaches it.
                    if ((CodeOf(next) & DLGC_RADIOBUTTON) && (StyleOf(next) & BS_TYPEMASK) == BS_AUTORADIOBUTTON)
                        SendMessage(next, BM_CLICK, 0, 0);
                }
                // An arrow key is consumed even when the group gives no next control.
                handled = true;
            }
            break;
        case VK_RETURN: {
            // If the focused control is a push button, Enter presses it. Otherwise it presses the
            // id from DM_GETDEFID: with focus in an edit and default IDOK, the dialog receives
            // WM_COMMAND(IDOK, BN_CLICKED).
            HWND focus = ControlOfFocus(dialog, GetFocus());
            int id = focus && (CodeOf(focus) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))
                         ? GetDlgCtrlID(focus)
                         : LOWORD(static_cast<DWORD>(SendMessage(dialog, DM_GETDEFID, 0, 0)));
            PressButton(dialog, id);
            handled = true;
            break;
        }
        case VK_ESCAPE:
            // Escape sends IDCANCEL whether or not such a button exists.
            PressButton(dialog, IDCANCEL);
            handled = true;
            break;
        default: break;
        }
    } else if (msg->message == WM_CHAR && !wantsAll) {
        // The characters of the keys handled above, and mnemonics typed where no text goes.
        if (msg->wParam == '\t' || msg->wParam == '\r' || msg->wParam == 0x1B)
            handled = true;
        else if (!(code & DLGC_WANTCHARS) && HandleMnemonic(dialog, static_cast<char>(msg->wParam)))
            handled = true;
    } else if (msg->message == WM_SYSCHAR) {
        // Alt+letter mnemonics ignore DLGC codes and DLGC_WANTALLKEYS; a letter that matches
        // nothing is dispatched normally.
        handled = HandleMnemonic(dialog, static_cast<char>(msg->wParam));
    }
    // TranslateMessage turns the key messages into WM_CHAR, and both are dispatched here, so a
    // caller that gets TRUE must not dispatch the message again.
    if (!handled) {
        TranslateMessage(msg);
        DispatchMessage(msg);
    }
    return TRUE;
}
