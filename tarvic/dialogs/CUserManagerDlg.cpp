// The user manager.
#include "tarvic/dialogs/CUserManagerDlg.h"

#include "tarvic/app/StartUpSteps.h"
#include "tarvic/app/StationGlobals.h"
#include "tarvic/app/StationMessages.h"
#include "tarvic/dialogs/BedDialogControls.h"
#include "tarvic/dialogs/CAddUserDlg.h"
#include "tarvic/dialogs/RecordLists.h"
#include "tarvic/dialogs/UserLists.h"
#include "tarvic/res/UserDialogIds.h"

#include "nrdata/table/TBLUser.h"

#include "platform/msg/MessageMap.h"
#include "platform/ui/controls/Edit.h"

namespace tarvic::records {
namespace {

using tarvic::bed::LabelText;

// Each entry pairs a control id with a string id for SetLabelTexts in OnInitDialog.
constexpr LabelText kLabels[] = {
    {1255, IDS_CONDITION, false}, {1250, IDS_ID, true},        {1548, IDS_NAME, true},
    {1549, IDS_LEVEL, true},      {IDC_SEARCH, IDS_SEARCH, false}, {IDC_CLEAR, IDS_CLEAR, false},
    {IDC_ADD, IDS_ADD, false},    {IDC_EDIT, IDS_EDIT, false}, {IDC_DELETE, IDS_DELETE, false},
    {IDCANCEL, IDS_CLOSE, false},
};

// Five columns: id, name, level, registration date, edit date; here the level comes before the
// registration date.
constexpr ListColumn kColumns[CUserManagerDlg::kColumnCount] = {
    {IDS_ID, 100}, {IDS_NAME, 150}, {IDS_LEVEL, 100}, {IDS_REGISTRATION_DATE, 150}, {IDS_EDIT_DATE, 80},
};

// The most characters the id and name search boxes take.
constexpr int kSearchLimit = 50;

} // namespace

CUserManagerDlg::CUserManagerDlg(CWnd* pParent) : CRecordManagerDlg(IDD_USER_MANAGER, pParent) {}

BOOL CUserManagerDlg::OnInitDialog()
{
    SetWindowText(tarvic::bed::LoadText(IDS_USER_MANAGER));
    SetLabelTexts(*this, kLabels);
    // The three levels go into the level list with their values, then "All" with kLevelAll.
    for (long level : {kLevelSystem, kLevelNurse, kLevelDoctor})
        tarvic::bed::AddListEntry(*this, IDC_LEVEL, UserLevelText(level), level);
    tarvic::bed::AddListEntry(*this, IDC_LEVEL, tarvic::bed::LoadText(IDS_ALL), kLevelAll);
    m_List.SubclassDlgItem(IDC_USER_LIST, this);
    SetUpReportList(m_List, kColumns);
    for (int id : {IDC_ID, IDC_USER_NAME})
        SendDlgItemMessage(id, EM_LIMITTEXT, kSearchLimit);
    // Edit and Delete stay off until a row is selected.
    EnableEditDelete(FALSE, FALSE);
    // OnClear selects "All", so the first search lists users of every level.
    OnClear();
    OnSearch();
    return TRUE;
}

// Empties the id and name boxes and selects "All" in the level list.
void CUserManagerDlg::OnClear()
{
    SetDlgItemText(IDC_ID, "");
    SetDlgItemText(IDC_USER_NAME, "");
    tarvic::bed::SelectListValue(*this, IDC_LEVEL, kLevelAll);
}

void CUserManagerDlg::OnSearch()
{
    CString id;
    CString name;
    GetDlgItemText(IDC_ID, id);
    GetDlgItemText(IDC_USER_NAME, name);
    const CString clause =
        BuildUserSearchClause(id, name, tarvic::bed::SelectedListValue(*this, IDC_LEVEL, kLevelAll));
    // An empty clause becomes null, which lists every user.
    FillUserList(m_List, clause.IsEmpty() ? nullptr : clause.GetString(), UserColumns::Manager);
    EnableForSelection();
}

// The result of the modal user dialog goes back to the caller.
INT_PTR CUserManagerDlg::OpenRecordDialog(const CString& userId)
{
    CAddUserDlg dialog(this);
    dialog.SetUserId(userId);
    return dialog.DoModal();
}

void CUserManagerDlg::OnDelete()
{
    // The focused row is taken before anything is deleted and handed to FinishDelete.
    const int remembered = SelectedFocusedRow(m_List);
    // The question comes before the selection is read; with no row selected the loop does nothing
    // and FinishDelete gets an empty list.
    if (StationMessageBox(IDS_ASK_DELETE_USER, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    std::vector<int> removed;
    bool failed = false;
    for (const ChosenRow& row : SelectedRows(m_List)) {
        // Each row gets a fresh TBLUser with only its id set.
        TBLUser user(&g_Database);
        user.M_ID = row.id;
        // Delete returns 1 when the row is gone; a user it does not delete stays in the list and
        // marks the deletion as failed.
        if (user.Delete() == 1)
            removed.push_back(row.position);
        else
            failed = true;
    }
    FinishDelete(remembered, removed, failed);
}

void CUserManagerDlg::SortByColumn(int column)
{
    // A column outside the table, such as -1, sorts nothing.
    if (column < 0 || column >= kColumnCount)
        return;
    // Every column sorts as text.
    SortList(column, CSortList::SORT_TEXT);
}

void CUserManagerDlg::OnColumnClick(NMHDR* pNMHDR, LRESULT* pResult)
{
    SortByColumn(reinterpret_cast<NMLISTVIEW*>(pNMHDR)->iSubItem);
    *pResult = 0;
}

// Loss of focus on the list is answered with 0 and nothing else.
void CUserManagerDlg::OnListKillFocus(NMHDR*, LRESULT* pResult) { *pResult = 0; }

const platform::MessageMap* CUserManagerDlg::GetThisMessageMap()
{
    using namespace platform::msgmap;
    static constexpr platform::MessageMapEntry kEntries[] = {
        Notify<&CUserManagerDlg::OnItemChanged>(LVN_ITEMCHANGED, IDC_USER_LIST),
        Notify<&CUserManagerDlg::OnColumnClick>(LVN_COLUMNCLICK, IDC_USER_LIST),
        Notify<&CUserManagerDlg::OnListKillFocus>(NM_KILLFOCUS, IDC_USER_LIST),
    };
    // Messages not handled here go on to CRecordManagerDlg's map.
    static constexpr platform::MessageMap kMap{&CRecordManagerDlg::GetThisMessageMap, kEntries};
    return &kMap;
}

void OpenUserManager(CWnd* pParent)
{
    // A database another program held at start-up is opened now.
    if (!tarvic::OpenDatabaseWhenNeeded())
        return;
    // Reached only when the database could be opened.
    CUserManagerDlg dialog(pParent);
    dialog.DoModal();
}

} // namespace tarvic::records
