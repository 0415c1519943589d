// The review settings sheet.
#include "tarlux/settings/CEnvironmentSettingDlg.h"

#include "tarlux/app/ReviewGlobals.h"
#include "tarlux/common/ReviewDialogs.h"
#include "tarlux/res/TarluxResources.h"
#include "tarlux/settings/CColorSettingPage.h"
#include "tarlux/settings/CDisplaySettingPage.h"
#include "tarlux/settings/CSystemSettingPage.h"

#include "ktutil/KTGF.h"
#include "platform/core/WriteFailure.h"

using namespace platform::msgmap;

namespace tarlux {
namespace {

// Runs the settings sheet on a private copy of the program's settings. OnInitDialog takes the copy
// into m_config and creates the three pages as children of the tab control, each pointing at that
// copy, sized inside the tab and hidden except the first. The tab's changing and changed
// notifications hide the leaving page and show the arriving one. Save copies m_config back into
// the program's settings, writes the settings file and posts WM_SETTINGS_CHANGED to m_hNotify. Tab
// i is inserted with kTabTexts[i] and shows m_pages[i], so this order must follow the values of
// kDisplayPage, kColorPage and kSystemPage.
constexpr UINT kTabTexts[CEnvironmentSettingDlg::kPageCount] = { IDS_DEFAULT, IDS_COLOR, IDS_SYSTEM };
// Where the pages stand inside the tab control.
constexpr int kPageLeft = 1;
// Pixel offsets inside the tab control. With a tab control 600 x 400 pixels, each page stands at
// 1,22 and measures 595 x 372 (600 - 5 by 400 - 28).
constexpr int kPageTop = 22;
constexpr int kPageRightGap = 5;
constexpr int kPageBottomGap = 28;

} // namespace

// Pages are not built here; OnInitDialog creates them once the dialog window exists.
CEnvironmentSettingDlg::CEnvironmentSettingDlg(CWnd* pParent) : CDialog(IDD_ENVIRONMENT_SETTING, pParent) {}

// Pages hold pointers to m_config. The destructor body resets them before any member is destroyed.
CEnvironmentSettingDlg::~CEnvironmentSettingDlg() { DestroyPages(); }

const platform::MessageMap* CEnvironmentSettingDlg::GetThisMessageMap()
{
    static constexpr platform::MessageMapEntry kEntries[] = {
        Command<&CEnvironmentSettingDlg::OnSave>(IDC_SETTING_SAVE),
        Message<WM_CLOSE, &CEnvironmentSettingDlg::OnClose>(),
        Notify<&CEnvironmentSettingDlg::OnTabSelChanging>(TCN_SELCHANGING, IDC_SETTING_TAB),
        Notify<&CEnvironmentSettingDlg::OnTabSelChange>(TCN_SELCHANGE, IDC_SETTING_TAB),
    };
    // Anything not in kEntries goes on to CDialog's map.
    static constexpr platform::MessageMap kMap { &CDialog::GetThisMessageMap, kEntries };
    return &kMap;
}

void CEnvironmentSettingDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_SETTING_TAB, m_tab);
}

BOOL CEnvironmentSettingDlg::OnInitDialog()
{
    // Runs before m_tab is used below, since DoDataExchange is what binds m_tab to the tab
    // control.
    CDialog::OnInitDialog();
    SetWindowText(LoadText(IDS_CONFIGURATION_SETTING));
    SetDlgItemText(IDC_SETTING_TITLE, LoadText(IDS_CONFIG_HEADING));
    SetDlgItemText(IDC_SETTING_SAVE, LoadText(IDS_SAVE_CONFIGURATION));
    // The pages edit only this copy; nothing reaches the program's settings until OnSave.
    m_config = ReviewConfig();
    for (int i = 0; i < kPageCount; ++i)
        m_tab.InsertItem(i, LoadText(kTabTexts[i]));

    m_pages[kDisplayPage] = std::make_unique<CDisplaySettingPage>(&m_config);
    m_pages[kColorPage] = std::make_unique<CColorSettingPage>(&m_config);
    m_pages[kSystemPage] = std::make_unique<CSystemSettingPage>(&m_config);
    CRect area;
    m_tab.GetWindowRect(&area);
    for (auto& page : m_pages) {
        page->SetNotifyWnd(m_hNotify);
        page->Create(&m_tab);
        page->SetWindowPos(nullptr, kPageLeft, kPageTop, area.Width() - kPageRightGap, area.Height() - kPageBottomGap,
                           SWP_NOZORDER | SWP_NOACTIVATE);
        // All pages start hidden; only the selected one is shown, on the next lines.
        page->ShowWindow(SW_HIDE);
    }
    m_tab.SetCurSel(kDisplayPage);
    ShowPage(kDisplayPage, TRUE);
    return TRUE;
}

BOOL CEnvironmentSettingDlg::PreTranslateMessage(MSG* pMsg)
{
    // Enter and Escape are dropped here, so they never reach the dialog's default handling. The
    // sheet ends only through WM_CLOSE.
    if (IsEnterOrEscape(pMsg))
        return TRUE;
    return CDialog::PreTranslateMessage(pMsg);
}

CReviewSettingPage* CEnvironmentSettingDlg::GetPage(int index) const
{
    // Returns null outside 0 to kPageCount - 1. For example, GetCurSel returns -1 when nothing is
    // selected, and ShowPage then does nothing.
    return index >= 0 && index < kPageCount ? m_pages[static_cast<size_t>(index)].get() : nullptr;
}

void CEnvironmentSettingDlg::ShowPage(int index, BOOL show)
{
    if (CReviewSettingPage* page = GetPage(index); page && ::IsWindow(page->m_hWnd))
        page->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void CEnvironmentSettingDlg::SelectPage(int index)
{
    // Does nothing for an invalid index or the page already shown; otherwise it hides the current
    // page before switching.
    if (!GetPage(index) || index == m_tab.GetCurSel())
        return;
    ShowPage(m_tab.GetCurSel(), FALSE);
    m_tab.SetCurSel(index);
    ShowPage(index, TRUE);
}

void CEnvironmentSettingDlg::OnTabSelChanging(NMHDR*, LRESULT* pResult)
{
    // TCN_SELCHANGING comes while the old tab is still selected, so this hides the page being
    // left. A result of 0 lets the change go ahead.
    ShowPage(m_tab.GetCurSel(), FALSE);
    *pResult = 0;
}

void CEnvironmentSettingDlg::OnTabSelChange(NMHDR*, LRESULT* pResult)
{
    // TCN_SELCHANGE comes after the switch, so GetCurSel names the arriving page.
    ShowPage(m_tab.GetCurSel(), TRUE);
    *pResult = 0;
}

// The program's settings take the copy (their trend flags stay) and write what changed into the
// file as it stands now: the central station's saves since stay. A failed write is told, naming
// the file and the cause; the settings apply all the same, and the view redraws.
void CEnvironmentSettingDlg::OnSave()
{
    ReviewConfig() = m_config;
    if (!ReviewConfig().Save(ReviewStartupSettings().iniPath)) {
        // Read right after the failed Save, before the string loading below makes any other call.
        const CString cause = platform::WriteFailureText(GetLastError());
        CString text = KTGF::GetString(IDS_SETTINGS_NOT_SAVED);
        // The text carries %1 and %2 placeholders, which are replaced as plain text.
        text.Replace("%1", ReviewStartupSettings().iniPath);
        text.Replace("%2", cause);
        ::MessageBox(GetSafeHwnd(), text, kProgramName, MB_OK | MB_ICONERROR);
    }
    // Posted, so the view handles the redraw after this handler returns. Without a live notify
    // window, no message is sent.
    if (m_hNotify && ::IsWindow(m_hNotify))
        ::PostMessage(m_hNotify, WM_SETTINGS_CHANGED, 0, 0);
}

// Ends the dialog with IDCANCEL; saving does not close the sheet.
void CEnvironmentSettingDlg::OnClose() { EndDialog(IDCANCEL); }

void CEnvironmentSettingDlg::DestroyPages()
{
    // If OnInitDialog never ran, every pointer is null and the loop only resets them.
    for (auto& page : m_pages) {
        if (page && ::IsWindow(page->m_hWnd))
            page->DestroyWindow();
        page.reset();
    }
}

} // namespace tarlux
