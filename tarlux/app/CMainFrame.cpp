// The review station's main frame: its bars and its size.
#include "tarlux/app/CMainFrame.h"

#include "tarlux/res/TarluxResources.h"

#include "platform/gdi/CBitmap.h"
#include "platform/msg/DesktopFrame.h"

using namespace platform::msgmap;

namespace tarlux {
namespace {

// The toolbar's border: left, top, right, bottom.
const CRect kToolBarBorders(0, 2, 0, 2);

} // namespace

const platform::MessageMap* CMainFrame::GetThisMessageMap()
{
    static constexpr platform::MessageMapEntry kEntries[] = {
        Message<WM_CREATE, &CMainFrame::OnCreate>(),
        Message<WM_GETMINMAXINFO, &CMainFrame::OnGetMinMaxInfo>(),
        Message<WM_SETTINGCHANGE, &CMainFrame::OnSettingChange>(),
    };
    // Messages missing from these entries go on to CFrameWnd's map.
    static constexpr platform::MessageMap kMap { &CFrameWnd::GetThisMessageMap, kEntries };
    return &kMap;
}

BOOL CMainFrame::PreCreateWindow(CREATESTRUCT& cs)
{
    if (!CFrameWnd::PreCreateWindow(cs))
        return FALSE;
    // No menu bar, no document name in the title, no scroll bars.
    cs.hMenu = nullptr;
    // The base class's choices are cleared after it runs, so they win over whatever it set.
    cs.style &= ~static_cast<LONG>(FWS_ADDTOTITLE | WS_HSCROLL | WS_VSCROLL);
    return TRUE;
}

int CMainFrame::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CFrameWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    // The toolbar must exist before the rebar, which adds it as its band; any failure returns -1
    // and so fails the window's creation.
    if (!CreateToolBar() || !CreateReBar() || !CreateStatusBar())
        return -1;
    // Placement runs only after all three bars exist.
    m_fit.Place(m_hWnd);
    return 0;
}

BOOL CMainFrame::CreateToolBar()
{
    if (!m_wndToolBar.CreateEx(this, TBSTYLE_FLAT | TBSTYLE_TRANSPARENT,
                               WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP | CBRS_TOOLTIPS, kToolBarBorders,
                               AFX_IDW_TOOLBAR)
        || !m_wndToolBar.LoadToolBar(IDR_MAINFRAME))
        return FALSE;
    // The pictures come in three strips of nine, magenta where they are transparent.
    constexpr UINT kStrips[3] = { IDB_TOOLBAR_NORMAL, IDB_TOOLBAR_HOT, IDB_TOOLBAR_DISABLED };
    // The lists are indexed 0 normal, 1 hot and 2 disabled, in the order of kStrips and of the
    // three setters below; a strip that fails to load leaves its list empty instead of failing
    // creation.
    for (int i = 0; i < 3; ++i) {
        m_images[i].Create(kToolbarImageWidth, kToolbarImageHeight, ILC_COLOR24 | ILC_MASK, 1, 1);
        CBitmap strip;
        if (strip.LoadBitmap(kStrips[i])) {
            // Pixels of kToolbarMask's colour become the transparent part of each image.
            m_images[i].Add(&strip, kToolbarMask);
            strip.DeleteObject();
        }
    }
    CToolBarCtrl& buttons = m_wndToolBar.GetToolBarCtrl();
    buttons.SetImageList(&m_images[0]);
    buttons.SetHotImageList(&m_images[1]);
    buttons.SetDisabledImageList(&m_images[2]);
    m_wndToolBar.SetHeight(kToolbarHeight);
    return TRUE;
}

BOOL CMainFrame::CreateReBar()
{
    if (!m_wndReBar.Create(this, 0, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | CBRS_TOP,
                           AFX_IDW_REBAR))
        return FALSE;
    CBitmap band;
    // The band bitmap's load is not checked; the band is added either way.
    band.LoadBitmap(IDB_TOOLBAR_BAND);
    if (!m_wndReBar.AddBar(&m_wndToolBar, "", &band, RBBS_FIXEDSIZE | RBBS_NOGRIPPER))
        return FALSE;
    m_wndToolBar.SetBarStyle(m_wndToolBar.GetBarStyle());
    return TRUE;
}

BOOL CMainFrame::CreateStatusBar()
{
    constexpr UINT kIndicators[] = { ID_SEPARATOR, ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL };
    // The count 4 must match the number of entries in kIndicators.
    if (!m_wndStatusBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM | CBRS_BORDER_TOP, AFX_IDW_STATUS_BAR)
        || !m_wndStatusBar.SetIndicators(kIndicators, 4))
        return FALSE;
    // The review station shows no status; the bar exists for the framework's sake.
    m_wndStatusBar.ShowWindow(SW_HIDE);
    return TRUE;
}

void CMainFrame::OnGetMinMaxInfo(MINMAXINFO* lpMMI)
{
    // The base class fills the structure first; only the minimum tracking size is replaced.
    CFrameWnd::OnGetMinMaxInfo(lpMMI);
    const CSize smallest = appcommon::SmallestMainWindow(m_hWnd);
    lpMMI->ptMinTrackSize = POINT { smallest.cx, smallest.cy };
}

void CMainFrame::OnSettingChange(UINT uFlags, LPCTSTR lpszSection)
{
    CFrameWnd::OnSettingChange(uFlags, lpszSection);
    // Only a change of non-client metrics refits, and only while the window is neither minimized
    // nor maximized.
    if (uFlags == SPI_SETNONCLIENTMETRICS && !IsIconic() && !IsZoomed())
        m_fit.Refit(m_hWnd);
}

void CMainFrame::PlaceForClient(CSize client)
{
    CRect now;
    GetClientRect(&now);
    // The outer size grows by the difference between the wanted and current client sizes: shown
    // 800x600 with client 780x540 and a wanted client of 1000x700 gives 1020x760.
    m_fit.Place(m_hWnd, appcommon::MainWindowShown(m_hWnd).Size() + client - now.Size());
}

} // namespace tarlux
