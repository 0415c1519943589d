// The main window: its bars, full screen and the smallest size.
#include "tarvic/frame/CMainFrame.h"

#include "tarvic/app/StationEnd.h"
#include "tarvic/app/StationGlobals.h"
#include "tarvic/app/StationMessages.h"
#include "tarvic/res/TarvicResourceIds.h"

#include "platform/gdi/CBitmap.h"
#include "platform/gdi/WindowCapture.h"
#include "platform/msg/DesktopFrame.h"

#include <algorithm>
#include <vector>

namespace {

// The toolbar pictures' transparent colour.
constexpr COLORREF kMaskColour = RGB(255, 0, 255);
// Indexed in step with m_ImageLists: normal, hot, then disabled.
constexpr UINT kPictures[3] = {tarvic::IDB_TOOLBAR_NORMAL, tarvic::IDB_TOOLBAR_HOT,
                               tarvic::IDB_TOOLBAR_DISABLED};
// The pictures between the button groups: they do nothing and give way on a narrow screen.
constexpr UINT kSpacers[] = {tarvic::ID_PICTURE_PAGES,      tarvic::ID_PICTURE_LAYOUTS,
                             tarvic::ID_PICTURE_RECORDS,    tarvic::ID_PICTURE_REVIEW,
                             tarvic::ID_PICTURE_PAGES_DEMO, tarvic::ID_PICTURE_LAYOUTS_DEMO,
                             tarvic::ID_PICTURE_RECORDS_DEMO, tarvic::ID_PICTURE_REVIEW_DEMO};
// The caption and sizing border go in full screen and come back after it.
constexpr DWORD kWindowFrame = WS_CAPTION | WS_THICKFRAME;

} // namespace

const platform::MessageMap* CMainFrame::GetThisMessageMap()
{
    using namespace platform::msgmap;
    static constexpr platform::MessageMapEntry kEntries[] = {
        Message<WM_CREATE, &CMainFrame::OnCreate>(),
        Message<WM_GETMINMAXINFO, &CMainFrame::OnGetMinMaxInfo>(),
        Message<WM_SETTINGCHANGE, &CMainFrame::OnSettingChange>(),
        Message<WM_CLOSE, &CMainFrame::OnClose>(),
    };
    // The map is chained to CFrameWnd's map, so messages not listed here are handled there.
    static constexpr platform::MessageMap kMap{&CFrameWnd::GetThisMessageMap, kEntries};
    return &kMap;
}

BOOL CMainFrame::PreCreateWindow(CREATESTRUCT& cs)
{
    if (!CFrameWnd::PreCreateWindow(cs))
        return FALSE;
    // Clearing hMenu leaves the frame without a menu bar.
    cs.hMenu = nullptr;
    return TRUE;
}

// ==== creation ===================================================================================

int CMainFrame::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CFrameWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    // A failed toolbar or status bar returns -1 from WM_CREATE, which fails the window's creation.
    if (!CreateToolBar())
        return -1;
    const UINT indicators[] = {ID_SEPARATOR, ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL};
    // 4 is the number of ids in indicators.
    if (!m_wndStatusBar.Create(this) || !m_wndStatusBar.SetIndicators(indicators, 4))
        return -1;
    m_wndStatusBar.ShowWindow(SW_HIDE);
    // m_fit places the window before full screen starts, so the placement SetFullScreen saves, and
    // later restores, is the fitted one.
    m_fit.Place(m_hWnd);
    if (g_Config.WindowMode == 0)
        SetFullScreen(1);
    return 0;
}

void CMainFrame::SetBandPainted(std::function<void()> painted)
{
    // The function is copied into the toolbar and moved into the rebar, so both bars call the same
    // function after painting.
    m_wndToolBar.onPainted = painted;
    m_wndReBar.onPainted = std::move(painted);
}

void CMainFrame::SetClockRoom(int width)
{
    m_nClockRoom = width;
    // The layout is redone at once, so FitToolBar weighs the spacers against the new room.
    RecalcLayout();
}

void CMainFrame::RecalcLayout(BOOL bNotify)
{
    // The spacers are shown or hidden before the base layout, so the layout sees the final set of
    // buttons.
    FitToolBar();
    CFrameWnd::RecalcLayout(bNotify);
}

void CMainFrame::FitToolBar()
{
    if (!::IsWindow(m_wndToolBar.GetSafeHwnd()) || m_wndToolBar.GetCount() == 0)
        return;
    std::vector<int> spacers;
    // An id that is not on this layout gives index -1 and is skipped.
    for (UINT id : kSpacers)
        if (const int index = m_wndToolBar.CommandToIndex(id); index >= 0)
            spacers.push_back(index);
    // The width of the whole bar: its last button's right edge with every spacer shown.
    CRect last;
    m_wndToolBar.GetItemRect(m_wndToolBar.GetCount() - 1, &last);
    // Hidden spacers are counted back in at the width of button 0: last.right 900 with two hidden
    // spacers and a 40-pixel button 0 gives 980.
    int whole = last.right;
    for (int index : spacers)
        if (m_wndToolBar.GetButtonStyle(index) & TBBS_HIDDEN) {
            CRect button;
            m_wndToolBar.GetItemRect(0, &button);
            whole += button.Width();
        }
    CRect client;
    GetClientRect(&client);
    // Because whole always counts every spacer, the decision does not change with the spacers'
    // current state. For example, 980 + 200 clock room > 1100 client width hides them all.
    const bool narrow = whole + m_nClockRoom > client.Width();
    for (int index : spacers) {
        const UINT style = m_wndToolBar.GetButtonStyle(index);
        const UINT wanted = narrow ? (style | TBBS_HIDDEN) : (style & ~TBBS_HIDDEN);
        // The style is written only where it differs.
        if (wanted != style)
            m_wndToolBar.SetButtonStyle(index, wanted);
    }
}

int CMainFrame::ToolBarButtonsRight() const
{
    if (!::IsWindow(m_wndToolBar.GetSafeHwnd()))
        return 0;
    int right = 0;
    for (int i = 0; i < m_wndToolBar.GetCount(); ++i) {
        // Hidden buttons do not count, and each rectangle is mapped from the toolbar into the
        // frame's client area. Without a toolbar, or with no shown button, the result is 0.
        if (m_wndToolBar.GetButtonStyle(i) & TBBS_HIDDEN)
            continue;
        CRect button;
        m_wndToolBar.GetItemRect(i, &button);
        m_wndToolBar.MapWindowPoints(const_cast<CMainFrame*>(this), &button);
        right = std::max<int>(right, button.right);
    }
    return right;
}

BOOL CMainFrame::CreateToolBar()
{
    // Any non-zero DemoMode loads the demo layout, whose spacers carry the _DEMO ids.
    const UINT layout = g_Config.DemoMode != 0 ? tarvic::IDR_MAINFRAME_DEMO : tarvic::IDR_MAINFRAME;
    if (!m_wndToolBar.CreateEx(this, TBSTYLE_FLAT | TBSTYLE_TRANSPARENT,
                               WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP | CBRS_TOOLTIPS, CRect(0, 2, 0, 2)) ||
        !m_wndToolBar.LoadToolBar(layout))
        return FALSE;
    if (!CreateToolBarImages())
        return FALSE;
    m_wndToolBar.SetHeight(kToolBarHeight);
    CBitmap band;
    band.LoadBitmap(tarvic::IDB_TOOLBAR_BAND);
    return m_wndReBar.Create(this, 0, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_BORDER_BOTTOM) &&
           m_wndReBar.AddBar(&m_wndToolBar, nullptr, &band, RBBS_NOGRIPPER | RBBS_FIXEDSIZE);
}

BOOL CMainFrame::CreateToolBarImages()
{
    // Each list is loaded from its own picture, and any failure returns FALSE, which fails
    // creation.
    for (int i = 0; i < 3; ++i) {
        CBitmap strip;
        // ILC_MASK with kMaskColour makes the magenta pixels of each strip transparent.
        if (!m_ImageLists[i].Create(tarvic::kToolBarImageWidth, tarvic::kToolBarImageHeight,
                                    ILC_COLOR24 | ILC_MASK, 1, 1) ||
            !strip.LoadBitmap(kPictures[i]) || m_ImageLists[i].Add(&strip, kMaskColour) < 0)
            return FALSE;
    }
    CToolBarCtrl& control = m_wndToolBar.GetToolBarCtrl();
    control.SetImageList(&m_ImageLists[0]);
    control.SetHotImageList(&m_ImageLists[1]);
    control.SetDisabledImageList(&m_ImageLists[2]);
    return TRUE;
}

// ==== size and full screen =======================================================================

void CMainFrame::OnGetMinMaxInfo(MINMAXINFO* info)
{
    // In full screen, the largest size and the largest drag size are the full-screen rectangle,
    // which can exceed the monitor by the frame added in SetFullScreen. Otherwise, only the
    // smallest drag size is set.
    if (m_bFullScreen) {
        info->ptMaxSize = POINT{m_rcFullScreen.Width(), m_rcFullScreen.Height()};
        info->ptMaxTrackSize = info->ptMaxSize;
    } else {
        const CSize smallest = appcommon::SmallestMainWindow(m_hWnd);
        info->ptMinTrackSize = POINT{smallest.cx, smallest.cy};
    }
    // Default() runs the default handling with the adjusted sizes in place.
    Default();
}

void CMainFrame::OnSettingChange(UINT uFlags, LPCTSTR lpszSection)
{
    CFrameWnd::OnSettingChange(uFlags, lpszSection);
    // Only a change of non-client metrics refits the window, and only a normal window that is not
    // minimized or maximized.
    if (uFlags == SPI_SETNONCLIENTMETRICS && !m_bFullScreen && !IsIconic() && !IsZoomed())
        m_fit.Refit(m_hWnd);
}

void CMainFrame::SetFullScreen(int bFullScreen)
{
    // Both values are compared as booleans, so 2 counts the same as 1.
    if ((bFullScreen != 0) == (m_bFullScreen != 0))
        return;
    if (!bFullScreen) {
        m_bFullScreen = 0;
        // The caption and sizing border come back before the placement saved on entry is restored.
        ModifyStyle(0, kWindowFrame, SWP_FRAMECHANGED);
        SetWindowPlacement(m_hWnd, &m_wpPrev);
        return;
    }
    // length is set before GetWindowPlacement fills the structure.
    m_wpPrev.length = sizeof m_wpPrev;
    GetWindowPlacement(m_hWnd, &m_wpPrev);
    MONITORINFO monitor;
    GetMonitorInfo(MonitorFromWindow(m_hWnd, MONITOR_DEFAULTTONEAREST), &monitor);
    // The frame style is removed before AdjustWindowRectEx, so only the frame of the remaining
    // style is added to the monitor rectangle.
    ModifyStyle(kWindowFrame, 0, SWP_FRAMECHANGED);
    // The whole monitor, enlarged by whatever frame the remaining style still draws.
    CRect full(monitor.rcMonitor);
    AdjustWindowRectEx(&full, GetStyle(), FALSE, GetExStyle());
    m_rcFullScreen = full;
    m_bFullScreen = 1;
    WINDOWPLACEMENT placement = m_wpPrev;
    // SW_SHOWNORMAL with the full rectangle as the normal position makes even a maximized window a
    // normal one covering the monitor. m_wpPrev keeps the old show state for leaving full screen.
    placement.showCmd = SW_SHOWNORMAL;
    placement.rcNormalPosition = full;
    SetWindowPlacement(m_hWnd, &placement);
}

void CMainFrame::ToggleFullScreen()
{
    SetFullScreen(m_bFullScreen != 1 ? 1 : 0);
}

// ==== closing ====================================================================================

void CMainFrame::OnClose()
{
    // Only the exit command and a termination request (both mark the close with the exit
    // command's id) end the station at once; any other close, a stray Alt+F4 or the window
    // manager's close box, asks first as Exit does, since it stops the ward's monitoring.
    const MSG* message = GetCurrentMessage();
    // A null current message, or any wParam other than ID_APP_EXIT, is treated as a close that has
    // not been confirmed.
    if (message == nullptr || message->wParam != ID_APP_EXIT) {
        if (tarvic::StationMessageBox(tarvic::IDS_EXIT_PROGRAM, MB_YESNO | MB_ICONQUESTION) != IDNO)
            PostMessage(WM_CLOSE, ID_APP_EXIT);
        return;
    }
    // Answered Yes at the station, unless a termination request came first.
    tarvic::NoteStationEnd(tarvic::StationEnd::Exit);
    // The screenshot is taken before the base OnClose closes the window.
    const CString& screenshot = tarvic::Options().screenshotPath;
    if (!screenshot.IsEmpty())
        platform::CaptureWindow(m_hWnd).SavePng(screenshot);
    CFrameWnd::OnClose();
}
