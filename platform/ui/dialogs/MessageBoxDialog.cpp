// The drawn message box.
#include "platform/ui/dialogs/MessageBoxDialog.h"

#include "platform/core/Check.h"
#include "platform/core/ResourceModule.h"
#include "platform/gdi/SysColors.h"
#include "platform/msg/MessageQueue.h"
#include "platform/msg/WindowApi.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/ControlWindow.h"
#include "platform/ui/controls/Static.h"
#include "platform/ui/dialogs/CaptionWidth.h"

#include <algorithm>
#include <memory>

namespace {

// Button texts in the layer's string table.
constexpr UINT kButtonTextBase = 0xF120;

const platform::StringEntry kStrings[] = {
    { kButtonTextBase + IDOK, "OK" },         { kButtonTextBase + IDCANCEL, "Cancel" }, { kButtonTextBase + IDABORT, "&Abort" },
    { kButtonTextBase + IDRETRY, "&Retry" },  { kButtonTextBase + IDIGNORE, "&Ignore" }, { kButtonTextBase + IDYES, "&Yes" },
    { kButtonTextBase + IDNO, "&No" },
};
platform::ResourceModuleRegistration s_strings("Platform", { .strings = kStrings });

// The buttons of each type, in order.
std::vector<int> ButtonsOf(UINT type)
{
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: return { IDOK, IDCANCEL };
    case MB_ABORTRETRYIGNORE: return { IDABORT, IDRETRY, IDIGNORE };
    case MB_YESNOCANCEL: return { IDYES, IDNO, IDCANCEL };
    case MB_YESNO: return { IDYES, IDNO };
    case MB_RETRYCANCEL: return { IDRETRY, IDCANCEL };
    default: return { IDOK };
    }
}

// Pixel sizes of the layout.
constexpr int kMargin = 11;
constexpr int kIconSize = 32;
constexpr int kIconGap = 12;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 23;
constexpr int kButtonGap = 6;
constexpr int kMaxTextWidth = 420;

constexpr DWORD kStyle = DS_MODALFRAME | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU;
constexpr DWORD kExStyle = WS_EX_TOPMOST;

int ToDluX(int px, SIZE units) { return (px * 4 + units.cx - 1) / units.cx; }
int ToDluY(int px, SIZE units) { return (px * 8 + units.cy - 1) / units.cy; }

// Posted to a notice when the thread's last modal loop has ended: it shows once the loops
// that follow at once (a start-up's boxes one after another) have had their turn.
UINT ShowNoticeMessage()
{
    static const UINT message = ::RegisterWindowMessage("Platform.MessageBox.ShowNotice");
    return message;
}

// The program's placement of its boxes (user-interface thread).
std::function<void(HWND)>& ProgramPlacement()
{
    static std::function<void(HWND)> place;
    return place;
}

// The boxes of this thread that were made; a box without a window is skipped.
thread_local std::vector<CMessageBoxDialog*> t_boxes;

} // namespace

const platform::MessageMap* CMessageBoxDialog::GetThisMessageMap()
{
    using namespace platform::msgmap;
    static const platform::MessageMapEntry kEntries[] = {
        Message<WM_DRAWITEM, &CMessageBoxDialog::OnDrawItem>(),
        Message<WM_SHOWWINDOW, &CMessageBoxDialog::OnShowWindow>(),
        RegisteredMessage<&CMessageBoxDialog::OnShowNotice>(ShowNoticeMessage()),
    };
    static const platform::MessageMap kMap { &CDialog::GetThisMessageMap, kEntries };
    return &kMap;
}

CMessageBoxDialog::CMessageBoxDialog(const platform::msg::MessageBoxRequest& request) : m_request(request)
{
    m_buttons = ButtonsOf(request.type);
    std::size_t defaultIndex = (request.type & MB_DEFMASK) >> 8;
    m_defaultButton = m_buttons[std::min(defaultIndex, m_buttons.size() - 1)];
    if (m_request.caption.IsEmpty())
        m_request.caption = platform::msg::DefaultMessageBoxCaption();
    Layout();
    InitModalIndirect(m_template, request.owner ? CWnd::FromHandle(request.owner) : nullptr);
}

// Measures the text in the dialog font and places the icon, the text and the buttons.
void CMessageBoxDialog::Layout()
{
    SIZE units = platform::ui::DialogBaseUnits(platform::ui::DefaultControlFont());
    CRect text(0, 0, kMaxTextWidth, 0);
    HDC hdc = ::GetDC(nullptr);
    if (CDC* dc = CDC::FromHandle(hdc)) {
        int saved = dc->SaveDC();
        dc->SelectObject(reinterpret_cast<HGDIOBJ>(platform::ui::DefaultControlFont()));
        dc->DrawText(m_request.text, &text, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS);
        dc->RestoreDC(saved);
    }
    ::ReleaseDC(nullptr, hdc);
    bool icon = m_request.Icon() != 0;
    int textLeft = kMargin + (icon ? kIconSize + kIconGap : 0);
    int contentHeight = std::max<int>(text.Height(), icon ? kIconSize : 0);
    int buttonsWidth = static_cast<int>(m_buttons.size()) * (kButtonWidth + kButtonGap) - kButtonGap;
    // Wide enough for the caption too: a short text under a long caption must not cut it.
    const int captionWidth = platform::ui::ClientWidthForCaption(m_request.caption, kStyle, kExStyle | WS_EX_DLGMODALFRAME);
    int width = std::max({ textLeft + text.Width() + kMargin, buttonsWidth + 2 * kMargin, captionWidth });
    int buttonsTop = kMargin + contentHeight + kMargin + 4;
    int height = buttonsTop + kButtonHeight + kMargin;

    m_texts.clear();
    m_items.clear();
    auto item = [&](const char* className, std::string text, int id, DWORD style, CRect px) {
        m_texts.push_back(std::move(text));
        m_items.push_back({ className, m_texts.back().c_str(), id, style, ToDluX(px.left, units), ToDluY(px.top, units),
                            ToDluX(px.Width(), units), ToDluY(px.Height(), units) });
    };
    if (icon)
        item("Static", "", kIconId, SS_OWNERDRAW, CRect(kMargin, kMargin, kMargin + kIconSize, kMargin + kIconSize));
    int textTop = kMargin + (contentHeight - text.Height()) / 2;
    item("Static", m_request.text.str(), kTextId, SS_LEFT | SS_NOPREFIX,
         CRect(textLeft, textTop, textLeft + text.Width() + 4, textTop + text.Height() + 2));
    int x = (width - buttonsWidth) / 2;
    for (int id : m_buttons) {
        CString label;
        label.LoadString(kButtonTextBase + static_cast<UINT>(id));
        DWORD style = WS_TABSTOP | (id == m_defaultButton ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON) | (id == m_buttons.front() ? WS_GROUP : 0);
        item("Button", label.str(), id, style, CRect(x, buttonsTop, x + kButtonWidth, buttonsTop + kButtonHeight));
        x += kButtonWidth + kButtonGap;
    }
    m_template = platform::DialogTemplate { 0, nullptr, kStyle, kExStyle,
                                            0, 0, ToDluX(width, units), ToDluY(height, units), m_request.caption.GetString(),
                                            "MS Sans Serif", 8, m_items };
}

BOOL CMessageBoxDialog::CreateModeless(std::function<void(int)> answered)
{
    // The template has no WS_VISIBLE: the window stays hidden until its owner shows it.
    m_answered = answered ? std::move(answered) : [](int) {};
    if (CreateIndirect(m_template, m_request.owner ? CWnd::FromHandle(m_request.owner) : nullptr))
        return TRUE;
    m_answered = nullptr;
    return FALSE;
}

CMessageBoxDialog::~CMessageBoxDialog()
{
    t_boxes.erase(std::remove(t_boxes.begin(), t_boxes.end(), this), t_boxes.end());
    if (m_nModalWatch != 0)
        platform::msg::StopWatchingModalLoops(m_nModalWatch);
}

void CMessageBoxDialog::ShowNotice(std::function<void()> place)
{
    m_place = std::move(place);
    m_bNoticeWanted = true;
    if (m_nModalWatch == 0)
        m_nModalWatch = platform::msg::WatchModalLoops([this](bool running) { OnModalLoops(running); });
    if (GetSafeHwnd() == nullptr || platform::msg::ModalLoopDepth() > 0)
        return; // its turn comes when the loops have ended
    Place();
    ShowWindow(SW_SHOW);
}

void CMessageBoxDialog::Place()
{
    if (GetSafeHwnd() == nullptr)
        return;
    if (m_place)
        m_place();
    else if (const auto& place = ProgramPlacement(); place && platform::IsUserInterfaceThread())
        place(GetSafeHwnd());
}

void CMessageBoxDialog::OnModalLoops(bool running)
{
    if (!m_bNoticeWanted || GetSafeHwnd() == nullptr)
        return;
    if (running) {
        ShowWindow(SW_HIDE);
        return;
    }
    ::PostMessage(GetSafeHwnd(), ShowNoticeMessage(), 0, 0);
}

LRESULT CMessageBoxDialog::OnShowNotice(WPARAM, LPARAM)
{
    // Another loop may have begun since (the next of a row of boxes): it tells again when done.
    if (!m_bNoticeWanted || platform::msg::ModalLoopDepth() > 0 || IsWindowVisible())
        return 0;
    Place();
    ShowWindow(SW_SHOW);
    return 0;
}

void CMessageBoxDialog::OnShowWindow(BOOL bShow, UINT nStatus)
{
    CDialog::OnShowWindow(bShow, nStatus);
    if (bShow && m_answered)
        GotoDlgCtrl(GetDlgItem(m_defaultButton));
}

void CMessageBoxDialog::Answer(int answer)
{
    if (!m_answered) {
        EndDialog(answer);
        return;
    }
    const std::function<void(int)> answered = std::move(m_answered);
    m_answered = nullptr;
    m_bNoticeWanted = false;
    DestroyWindow();
    answered(answer);
}

BOOL CMessageBoxDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetDefID(static_cast<UINT>(m_defaultButton));
    // A modeless box is made hidden (a notice shows once no box the user must answer is open):
    // its button takes the focus as it shows, never before, since taking the focus would make
    // the hidden box the active window and take the keyboard from the box the user sees.
    if (!m_answered)
        GotoDlgCtrl(GetDlgItem(m_defaultButton));
    if (std::find(t_boxes.begin(), t_boxes.end(), this) == t_boxes.end())
        t_boxes.push_back(this);
    // A notice is placed as it shows; a box the user must answer shows as this returns.
    if (!m_answered)
        Place();
    return FALSE; // the focus is set
}

BOOL CMessageBoxDialog::OnCommand(WPARAM wParam, LPARAM lParam)
{
    int id = LOWORD(wParam);
    if (HIWORD(wParam) == BN_CLICKED && id != IDCANCEL && std::find(m_buttons.begin(), m_buttons.end(), id) != m_buttons.end()) {
        Answer(id);
        return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
}

void CMessageBoxDialog::OnCancel()
{
    if (std::find(m_buttons.begin(), m_buttons.end(), IDCANCEL) != m_buttons.end())
        Answer(IDCANCEL);
    else if (m_buttons.size() == 1)
        Answer(m_buttons.front());
    // Yes/No and Abort/Retry/Ignore must be answered with a button.
}

// The four icons, drawn with the layer's shapes: stop, question, exclamation, information.
void CMessageBoxDialog::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT dis)
{
    if (nIDCtl != kIconId || !dis)
        return;
    CDC* dc = CDC::FromHandle(dis->hDC);
    if (!dc)
        return;
    CRect r(dis->rcItem);
    dc->FillSolidRect(&r, GetSysColor(COLOR_BTNFACE));
    int saved = dc->SaveDC();
    UINT icon = m_request.Icon();
    COLORREF fill = icon == MB_ICONHAND ? RGB(220, 30, 30) : icon == MB_ICONEXCLAMATION ? RGB(255, 210, 0) : RGB(30, 80, 220);
    CBrush brush(fill);
    CPen pen(PS_SOLID, 1, icon == MB_ICONEXCLAMATION ? RGB(0, 0, 0) : fill);
    dc->SelectObject(&brush);
    dc->SelectObject(&pen);
    if (icon == MB_ICONEXCLAMATION) {
        POINT triangle[] = { { r.left + r.Width() / 2, r.top + 1 }, { r.right - 1, r.bottom - 2 }, { r.left, r.bottom - 2 } };
        dc->Polygon(triangle, 3);
    } else {
        dc->Ellipse(r.left, r.top, r.right, r.bottom);
    }
    const char* glyph = icon == MB_ICONHAND ? "X" : icon == MB_ICONQUESTION ? "?" : icon == MB_ICONEXCLAMATION ? "!" : "i";
    CFont font;
    font.CreateFont(-20, 0, 0, 0, FW_BOLD, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
    dc->SelectObject(&font);
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(icon == MB_ICONEXCLAMATION ? RGB(0, 0, 0) : RGB(255, 255, 255));
    CRect text = r;
    text.top += 2;
    dc->DrawText(glyph, -1, &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    dc->RestoreDC(saved);
}

namespace platform::ui {

namespace {

class DrawnMessageBoxService : public platform::msg::MessageBoxService
{
public:
    int Show(const platform::msg::MessageBoxRequest& request) override
    {
        CMessageBoxDialog dialog(request);
        auto result = dialog.DoModal();
        return result < 0 ? platform::msg::DefaultMessageBoxAnswer(request.type) : static_cast<int>(result);
    }
};

} // namespace

void InstallDrawnMessageBoxes() { platform::msg::SetMessageBoxService(std::make_shared<DrawnMessageBoxService>()); }

void SetMessageBoxPlacement(std::function<void(HWND box)> place) { ProgramPlacement() = std::move(place); }

void PlaceMessageBoxes()
{
    // A copy: a placement may open or close a box.
    const std::vector<CMessageBoxDialog*> boxes = t_boxes;
    for (CMessageBoxDialog* box : boxes)
        if (std::find(t_boxes.begin(), t_boxes.end(), box) != t_boxes.end() && box->GetSafeHwnd() != nullptr &&
            box->IsWindowVisible())
            box->Place();
}

} // namespace platform::ui
