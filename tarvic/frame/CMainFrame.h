// CMainFrame: the central station's main window. No menu: a large picture toolbar in a rebar
// band across the top carries every command, the bed-grid view fills the rest, and the window
// switches between a normal window (never smaller than 1280 x 768, or than the screen's work
// area where that is smaller, counted for the whole window as the window manager frames it) and
// full screen on its monitor. The normal window starts centred in the work area and inside it,
// frame and title bar included. The setting "Window Mode" 0 starts it in full screen.
#pragma once

#include "appcommon/MainToolBar.h"
#include "appcommon/MainWindowSize.h"

#include "platform/gdi/CImageList.h"
#include "platform/ui/framework/FrameWnd.h"
#include "platform/ui/framework/ReBar.h"
#include "platform/ui/framework/StatusBar.h"
#include "platform/ui/framework/WindowPlacement.h"

#include <functional>

// A bar of the band across the top that says when it has painted itself: the view's clock is
// drawn over the band and goes back on at once.
template <class Bar>
class CPaintToldBar : public Bar
{
public:
    std::function<void()> onPainted;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        const LRESULT result = Bar::WindowProc(message, wParam, lParam);
        if (message == WM_PAINT && onPainted)
            onPainted();
        return result;
    }
};

class CMainFrame : public CFrameWnd
{
public:
    // The smallest window the user can drag the frame to, when it is not full screen and the
    // screen's work area has room for it.
    static constexpr int kMinWidth = appcommon::kMainWindowMinWidth;
    static constexpr int kMinHeight = appcommon::kMainWindowMinHeight;
    static constexpr int kToolBarHeight = 56;

    static const platform::MessageMap* GetThisMessageMap();
    const platform::MessageMap* GetMessageMap() const override { return GetThisMessageMap(); }

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnGetMinMaxInfo(MINMAXINFO* info);
    // The window manager's frame became known: a normal window still where it was placed is
    // placed again with it.
    void OnSettingChange(UINT uFlags, LPCTSTR lpszSection);
    // Leaves the station's screenshot (when asked for) before the window goes.
    void OnClose();

    // Nothing happens when the window already is (or is not) full screen.
    void SetFullScreen(int bFullScreen);
    void ToggleFullScreen();
    int IsFullScreen() const { return m_bFullScreen; }
    CRect GetFullScreenRect() const { return m_rcFullScreen; }

    CMainToolBar& GetToolBar() { return m_wndToolBar; }
    CReBar& GetReBar() { return m_wndReBar; }
    CStatusBar& GetStatusBar() { return m_wndStatusBar; }
    // Called after the toolbar or its band painted (empty: nothing).
    void SetBandPainted(std::function<void()> painted);
    // The room at the band's right end kept for the view's clock. When the whole bar and that
    // room do not fit the window, the spacer pictures between the button groups give way, so
    // every command stays on the screen.
    void SetClockRoom(int width);
    void RecalcLayout(BOOL bNotify = TRUE) override;
    // The right edge of the toolbar's last shown button, in the frame's client coordinates.
    int ToolBarButtonsRight() const;

private:
    BOOL CreateToolBar();
    BOOL CreateToolBarImages();
    void FitToolBar();

    appcommon::MainWindowFit m_fit;
    // Normal, hot and disabled pictures.
    CImageList m_ImageLists[3];
    WINDOWPLACEMENT m_wpPrev;
    int m_bFullScreen{0};
    int m_nClockRoom{0};
    CRect m_rcFullScreen;
    CStatusBar m_wndStatusBar;
    CPaintToldBar<CMainToolBar> m_wndToolBar;
    CPaintToldBar<CReBar> m_wndReBar;
};
