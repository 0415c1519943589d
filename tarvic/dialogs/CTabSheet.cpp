// The station's tabbed sheets and their pages.
#include "tarvic/dialogs/CTabSheet.h"

#include "tarvic/app/StationMessages.h"

#include "platform/msg/MessageMap.h"
#include "platform/ui/controls/TabCtrl.h"

namespace tarvic {

// ---- pages ------------------------------------------------------------------------------------------

CSheetPage::CSheetPage(UINT nIDTemplate) : CDialog(nIDTemplate) {}

// The page's window uses the template id given to the constructor; CreateTabs passes the tab
// control as the parent.
BOOL CSheetPage::Create(CWnd* pParentWnd) { return CDialog::Create(m_nIDTemplate, pParentWnd); }

BOOL CSheetPage::PreTranslateMessage(MSG* pMsg)
{
    // Enter and Escape are swallowed here, so they never reach the page's OnOK or OnCancel.
    if (IsEnterOrEscape(pMsg))
        return TRUE;
    return CDialog::PreTranslateMessage(pMsg);
}

void CSheetPage::OnShowWindow(BOOL bShow, UINT nStatus)
{
    // The base handler runs first; the page then reloads only when it still has something to
    // reload from.
    CDialog::OnShowWindow(bShow, nStatus);
    // Shown or hidden alike: the controls start again from what the page edits.
    if (CanReload())
        Reload();
}

const platform::MessageMap* CSheetPage::GetThisMessageMap()
{
    using namespace platform::msgmap;
    static constexpr platform::MessageMapEntry kEntries[] = {
        Message<WM_SHOWWINDOW, &CSheetPage::OnShowWindow>(),
    };
    // Messages this page does not handle go on to CDialog's map.
    static constexpr platform::MessageMap kMap{&CDialog::GetThisMessageMap, kEntries};
    return &kMap;
}

// ---- sheets -----------------------------------------------------------------------------------------

CTabSheet::CTabSheet(UINT nIDTemplate, CWnd* pParent) : CDialog(nIDTemplate, pParent) {}

BOOL CTabSheet::PreTranslateMessage(MSG* pMsg)
{
    // As in CSheetPage, Enter and Escape never reach the sheet.
    if (IsEnterOrEscape(pMsg))
        return TRUE;
    return CDialog::PreTranslateMessage(pMsg);
}

void CTabSheet::CreateTabs(std::span<const UINT> textIds)
{
    CWnd* tabControl = GetDlgItem(IDC_SHEET_TAB);
    HWND tabWnd = tabControl->GetSafeHwnd();
    // The number of tabs comes from the text ids, and every later loop over the pages uses it.
    m_nTabs = static_cast<int>(textIds.size());
    for (int i = 0; i < m_nTabs; ++i) {
        const CString text = LoadText(textIds[size_t(i)]);
        TCITEM item{};
        item.mask = TCIF_TEXT;
        // TCITEM takes a non-const text pointer; the tab control copies the text, so it only has
        // to last through the send.
        item.pszText = const_cast<LPTSTR>(text.GetString());
        ::SendMessage(tabWnd, TCM_INSERTITEM, WPARAM(i), reinterpret_cast<LPARAM>(&item));
    }
    CRect area;
    tabControl->GetClientRect(&area);
    // A tab whose page is null keeps its tab but gets no window.
    for (int i = 0; i < m_nTabs; ++i) {
        CSheetPage* page = PageAt(i);
        if (page == nullptr)
            continue;
        page->Create(tabControl);
        // Fixed offsets inside the tab control's client area: a 400 by 300 area gives a 395 by 272
        // page at (1, 22).
        page->SetWindowPos(nullptr, 1, 22, area.Width() - 5, area.Height() - 28, SWP_NOZORDER | SWP_NOACTIVATE);
        page->ShowWindow(SW_HIDE);
    }
    ::SendMessage(tabWnd, TCM_SETCURSEL, 0, 0);
    ShowPage(0, TRUE);
}

int CTabSheet::GetCurrentTab() const
{
    CWnd* tab = GetDlgItem(IDC_SHEET_TAB);
    // Gives -1 when there is no tab control, as TCM_GETCURSEL does when no tab is selected.
    return tab != nullptr ? static_cast<int>(::SendMessage(tab->GetSafeHwnd(), TCM_GETCURSEL, 0, 0)) : -1;
}

void CTabSheet::SelectTab(int index)
{
    // Out-of-range indexes and the tab already selected are ignored.
    if (index < 0 || index >= m_nTabs || index == GetCurrentTab())
        return;
    // TCM_SETCURSEL sends no change notices, so the old page is hidden and the new one shown here
    // by hand.
    ShowPage(GetCurrentTab(), FALSE);
    ::SendMessage(GetDlgItem(IDC_SHEET_TAB)->GetSafeHwnd(), TCM_SETCURSEL, WPARAM(index), 0);
    ShowPage(index, TRUE);
}

// TCN_SELCHANGING comes while the old tab is still selected, so that tab's page is the one hidden.
void CTabSheet::OnSelChanging(NMHDR*, LRESULT* pResult)
{
    ShowPage(GetCurrentTab(), FALSE);
    *pResult = 0;
}

// TCN_SELCHANGE comes after the new tab is selected, so its page is the one shown.
void CTabSheet::OnSelChange(NMHDR*, LRESULT* pResult)
{
    ShowPage(GetCurrentTab(), TRUE);
    *pResult = 0;
}

void CTabSheet::ShowPage(int index, BOOL show)
{
    // A missing page or a page without a window is left alone, so an index of -1 does nothing when
    // PageAt gives null for it.
    if (CSheetPage* page = PageAt(index); page != nullptr && page->GetSafeHwnd() != nullptr)
        page->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void CTabSheet::DestroyPageWindows()
{
    // Only windows that still exist are destroyed; the page objects are not touched.
    for (int i = 0; i < m_nTabs; ++i)
        if (CSheetPage* page = PageAt(i); page != nullptr && page->GetSafeHwnd() != nullptr && ::IsWindow(page->GetSafeHwnd()))
            page->DestroyWindow();
}

const platform::MessageMap* CTabSheet::GetThisMessageMap()
{
    using namespace platform::msgmap;
    static constexpr platform::MessageMapEntry kEntries[] = {
        Notify<&CTabSheet::OnSelChanging>(TCN_SELCHANGING, IDC_SHEET_TAB),
        Notify<&CTabSheet::OnSelChange>(TCN_SELCHANGE, IDC_SHEET_TAB),
    };
    // Tab changes are handled here; any other message goes on to CDialog's map.
    static constexpr platform::MessageMap kMap{&CDialog::GetThisMessageMap, kEntries};
    return &kMap;
}

} // namespace tarvic
