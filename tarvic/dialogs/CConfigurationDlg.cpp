// The configuration sheet.
#include "tarvic/dialogs/CConfigurationDlg.h"

#include "tarvic/app/StationGlobals.h"
#include "tarvic/app/StationMessages.h"
#include "tarvic/dialogs/BedDialogControls.h"
#include "tarvic/dialogs/CColorSettingPage.h"
#include "tarvic/dialogs/CInitialDataPage.h"
#include "tarvic/dialogs/CSystemSettingPage.h"
#include "tarvic/dialogs/CUserManagerDlg.h"
#include "tarvic/res/BedDialogIds.h"
#include "tarvic/res/ConfigDialogIds.h"
#include "tarvic/view/CTarvicIIView.h"

#include "platform/core/WriteFailure.h"
#include "platform/msg/MessageMap.h"

namespace tarvic::config {
namespace {

// The tab texts in the order of m_Pages: the initial data page, then colours, then system.
constexpr UINT kTabTexts[CConfigurationDlg::kPageCount] = {bed::IDS_DEFAULT, IDS_COLOR, IDS_SYSTEM};

} // namespace

// The user manager callback is kept until OnInitDialog hands it to the system page.
CConfigurationDlg::CConfigurationDlg(CWnd* pParent, std::function<void(CWnd&)> openUserManager)
    : CTabSheet(IDD_CONFIGURATION, pParent), m_OpenUserManager(std::move(openUserManager))
{
}

// DestroyPages may run here after OnDestroy has already run it; the second pass finds no windows
// and empty pointers.
CConfigurationDlg::~CConfigurationDlg() { DestroyPages(); }

BOOL CConfigurationDlg::OnInitDialog()
{
    CTabSheet::OnInitDialog();
    SetWindowText(bed::LoadText(IDS_CONFIGURATION_SETTING));
    SetDlgItemText(IDC_CONFIG_HEADING, bed::LoadText(IDS_CONFIG_HEADING));
    SetDlgItemText(IDC_SAVE_CONFIGURATION, bed::LoadText(IDS_SAVE_CONFIGURATION));
    // The pages edit this working copy, not g_Config, so nothing takes effect until Save is
    // pressed.
    m_Config = g_Config;
    // The pages must exist before CreateTabs, which creates each page's window and skips any that
    // is null; their order matches kTabTexts.
    m_Pages[0] = std::make_unique<CInitialDataPage>();
    m_Pages[1] = std::make_unique<CColorSettingPage>();
    m_Pages[2] = std::make_unique<CSystemSettingPage>(m_OpenUserManager);
    // Every page gets the same working copy, and gets it before its window exists and can reload
    // from it.
    for (auto& page : m_Pages)
        page->SetConfig(&m_Config);
    CreateTabs(kTabTexts);
    return TRUE;
}

// Out of range gives null: with three pages, index 3 or -1 returns nullptr.
CConfigPage* CConfigurationDlg::GetPage(int index) const
{
    return index >= 0 && index < kPageCount ? m_Pages[size_t(index)].get() : nullptr;
}

void CConfigurationDlg::OnSaveConfiguration()
{
    // The working copy becomes the global settings before the file is written, so a failed write
    // still leaves them in force.
    g_Config = m_Config;
    // The settings apply for this run even when the file cannot take them; the user is told.
    if (!g_Config.Save(IniPath())) {
        // The error code is read right after Save, before any other call can replace it.
        const CString cause = platform::WriteFailureText(GetLastError());
        StationMessageBox(FormatText(IDS_CONFIG_NOT_SAVED, {IniPath(), cause}), MB_OK | MB_ICONERROR);
    }
    // The view is refreshed only when SetView gave one.
    if (m_pView != nullptr)
        m_pView->ApplyConfiguration();
}

void CConfigurationDlg::DestroyPages()
{
    // The windows go first, so no page window is left without its object.
    DestroyPageWindows();
    for (auto& page : m_Pages)
        page.reset();
}

void CConfigurationDlg::OnDestroy()
{
    // The pages are destroyed before the sheet's own window goes.
    DestroyPages();
    CTabSheet::OnDestroy();
}

const platform::MessageMap* CConfigurationDlg::GetThisMessageMap()
{
    using namespace platform::msgmap;
    static constexpr platform::MessageMapEntry kEntries[] = {
        Command<&CConfigurationDlg::OnSaveConfiguration>(IDC_SAVE_CONFIGURATION),
        Message<WM_DESTROY, &CConfigurationDlg::OnDestroy>(),
    };
    static constexpr platform::MessageMap kMap{&CTabSheet::GetThisMessageMap, kEntries};
    return &kMap;
}

void OpenConfiguration(CTarvicIIView& view)
{
    // The sheet is modal, and its system page opens the user manager with that page as the parent.
    CConfigurationDlg dialog(&view, [](CWnd& page) { tarvic::records::OpenUserManager(&page); });
    dialog.SetView(&view);
    dialog.DoModal();
}

} // namespace tarvic::config
