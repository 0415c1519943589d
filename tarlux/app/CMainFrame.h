// CMainFrame: the review station's main window: no menu bar, the toolbar of large pictures in a
// rebar band across the top, a status bar that stays hidden, and the form view below. Its title
// is the template's "Tarlux II" alone. As the central station's, it starts centred in the
// monitor's work area and inside it, and it is never smaller than 1280 x 768, or than the work
// area where that is smaller: the whole window, as the window manager frames it.
#pragma once

#include "appcommon/MainToolBar.h"
#include "appcommon/MainWindowSize.h"

#include "platform/gdi/CImageList.h"
#include "platform/ui/framework/FrameWnd.h"
#include "platform/ui/framework/ReBar.h"
#include "platform/ui/framework/StatusBar.h"

namespace tarlux {

class CMainFrame : public CFrameWnd
{
public:
    // The smallest size the window may be given where the work area has room for it.
    static constexpr int kMinWidth = appcommon::kMainWindowMinWidth;
    static constexpr int kMinHeight = appcommon::kMainWindowMinHeight;

    static const platform::MessageMap* GetThisMessageMap();
    const platform::MessageMap* GetMessageMap() const override { return GetThisMessageMap(); }

    CMainToolBar& GetToolBar() { return m_wndToolBar; }
    CReBar& GetReBar() { return m_wndReBar; }
    CStatusBar& GetStatusBar() { return m_wndStatusBar; }

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnGetMinMaxInfo(MINMAXINFO* lpMMI);
    // The window manager's frame became known: a window still where it was placed is placed
    // again with it.
    void OnSettingChange(UINT uFlags, LPCTSTR lpszSection);
    // Centred in the work area at the size that gives the client area `client`, but no smaller
    // than the smallest size and no larger than the work area.
    void PlaceForClient(CSize client);

private:
    BOOL CreateToolBar();
    BOOL CreateReBar();
    BOOL CreateStatusBar();

    appcommon::MainWindowFit m_fit;
    // Normal, hot (under the pointer) and disabled pictures of the toolbar.
    CImageList m_images[3];
    CStatusBar m_wndStatusBar;
    CMainToolBar m_wndToolBar;
    CReBar m_wndReBar;
};

} // namespace tarlux
