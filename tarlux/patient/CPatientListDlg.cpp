// The patient list dialog: the search, the list and choosing a patient.
#include "tarlux/patient/CPatientListDlg.h"

#include "tarlux/app/ReviewDatabase.h"
#include "tarlux/app/ReviewGlobals.h"
#include "tarlux/common/ReviewDialogs.h"
#include "tarlux/context/CReviewContext.h"
#include "tarlux/patient/PatientSearch.h"
#include "tarlux/res/TarluxResources.h"

#include "ktutil/KTCtrlGF.h"
#include "ktutilex/KTAdo.h"
#include "nrdata/list/CSortList.h"
#include "nrdata/table/TBLPatient.h"
#include "nrdata/table/TBLUser.h"

#include "platform/gdi/CDC.h"

#include <algorithm>
#include <iterator>

using namespace platform::msgmap;

namespace tarlux {
namespace {

// Painted behind the dialog and behind the controls in kGreyControls, through m_brBack.
constexpr COLORREF kBackground = RGB(200, 200, 200);
// Search first fills this column with the doctor's id from the patient row, then replaces it with
// the user's name once all rows are in.
constexpr int kDoctorColumn = 5;
// Every search ends with the list sorted ascending by this column, the "last name first name"
// text.
constexpr int kNameColumn = 1;

struct ColumnInfo
{
    UINT title;
    int width;
    bool sortable; // sorted as text; the other columns compare equal
};
// Entry i describes column i: its title string, its width in pixels and whether a header click
// sorts it. There must be exactly kColumnCount (13) entries, because Search fills the same 13
// texts by index.
constexpr ColumnInfo kColumns[CPatientListDlg::kColumnCount] = {
    { IDS_ID, 110, true },      { IDS_NAME, 110, true },   { IDS_REGISTRATION_DATE, 100, true },
    { IDS_BIRTHDAY, 80, true }, { IDS_EDC, 80, true },     { IDS_DOCTOR, 80, true },
    { IDS_LMP, 80, false },     { IDS_GR, 80, false },     { IDS_PA, 80, false },
    { IDS_HEIGHT, 70, false },  { IDS_WEIGHT, 70, false }, { IDS_EDIT_DATE, 70, false },
    { IDS_COMMENT, 100, false },
};

constexpr LabelText kLabels[] = {
    { IDC_PLIST_TITLE, IDS_PATIENT_LIST, false },
    { IDC_PLIST_ID_LABEL, IDS_ID, true },
    { IDC_PLIST_NAME_LABEL, IDS_NAME, true },
    { IDC_PLIST_SEARCH, IDS_SEARCH, false },
};
// The labels, title and search button that OnCtlColor paints on the grey background.
constexpr int kGreyControls[] = { IDC_PLIST_ID_LABEL, IDC_PLIST_NAME_LABEL, IDC_PLIST_TITLE, IDC_PLIST_SEARCH };

// A date column: empty for the year 1000, which marks "no date".
CString DateText(const COleDateTime& date)
{
    // An invalid date, such as a null field, also shows as empty rather than as a formatted date.
    if (date.GetStatus() != COleDateTime::valid || date.GetYear() == 1000)
        return CString();
    return date.Format("%Y-%m-%d");
}

CString Number(const char* format, double value, const char* unit = nullptr)
{
    CString text;
    if (unit)
        text.Format(format, value, unit);
    else
        text.Format(format, static_cast<int>(value));
    return text;
}

} // namespace

CPatientListDlg::CPatientListDlg() : CDialog(IDD_PATIENT_LIST) {}

const platform::MessageMap* CPatientListDlg::GetThisMessageMap()
{
    // All three colour messages share one handler. Anything not listed here falls through to the
    // CDialog map named below.
    static constexpr platform::MessageMapEntry kEntries[] = {
        Message<WM_SIZE, &CPatientListDlg::OnSize>(),
        Message<WM_CTLCOLORDLG, &CPatientListDlg::OnCtlColor>(),
        Message<WM_CTLCOLORSTATIC, &CPatientListDlg::OnCtlColor>(),
        Message<WM_CTLCOLORBTN, &CPatientListDlg::OnCtlColor>(),
        Command<&CPatientListDlg::OnSearch>(IDC_PLIST_SEARCH),
        Notify<&CPatientListDlg::OnListDblClk>(NM_DBLCLK, IDC_PLIST_LIST),
        Notify<&CPatientListDlg::OnColumnClick>(LVN_COLUMNCLICK, IDC_PLIST_LIST),
        Notify<&CPatientListDlg::OnListKeyDown>(LVN_KEYDOWN, IDC_PLIST_LIST),
    };
    static constexpr platform::MessageMap kMap { &CDialog::GetThisMessageMap, kEntries };
    return &kMap;
}

BOOL CPatientListDlg::Create(CWnd* pParentWnd) { return CDialog::Create(IDD_PATIENT_LIST, pParentWnd); }

void CPatientListDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_PLIST_LIST, m_list);
}

BOOL CPatientListDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetLabelTexts(*this, kLabels);
    for (int column = 0; column < kColumnCount; ++column)
        m_list.InsertColumn(column, LoadText(kColumns[column].title), LVCFMT_LEFT, kColumns[column].width);
    // Grid lines, and a click anywhere on a row selects the whole row.
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
    m_brBack.CreateSolidBrush(kBackground);
    // Quiet, so that a database not connected at start-up leaves the list empty without a second
    // message.
    Search(true);
    return TRUE;
}

// The dialog is part of the form: Enter and Escape never close or hide it. Enter on the list
// opens the patient of the focused row, as a double-click does.
BOOL CPatientListDlg::PreTranslateMessage(MSG* pMsg)
{
    // Checked before IsEnterOrEscape, which would otherwise swallow Enter on the list as well.
    if (IsEnterOn(pMsg, m_list)) {
        OpenFocusedPatient();
        return TRUE;
    }
    if (IsEnterOrEscape(pMsg))
        return TRUE;
    return CDialog::PreTranslateMessage(pMsg);
}

// ---- the search ----------------------------------------------------------------------------------------

void CPatientListDlg::OnSearch() { Search(); }

void CPatientListDlg::TellNotRead()
{
    ::MessageBox(GetSafeHwnd(), appcommon::ListNotReadText(ReviewDatabase().GetLastFault(), ReviewDatabasePath()),
                 kProgramName, MB_OK | MB_ICONERROR);
}

void CPatientListDlg::Search(bool quietWithoutDatabase)
{
    // Search can be requested before the list control exists, and then there is nothing to fill.
    if (!::IsWindow(m_list.m_hWnd))
        return;
    // Emptied first, so every return below leaves an empty list instead of an earlier search's
    // rows.
    m_list.DeleteAllItems();
    KTAdo& db = ReviewDatabase();
    if (!db.IsConnected() && quietWithoutDatabase)
        return;
    // A database another program held at start-up is opened now.
    const appcommon::DatabaseOpening opening = OpenReviewDatabase();
    if (!opening.connected) {
        TellNotRead();
        return;
    }
    CString idFilter;
    CString nameFilter;
    // The filter texts go to PatientSearchConditions as typed, and each condition it returns is
    // added to the query.
    GetDlgItem(IDC_PLIST_ID)->GetWindowText(idFilter);
    GetDlgItem(IDC_PLIST_NAME)->GetWindowText(nameFilter);

    TBLPatient patients(&db);
    for (const CString& condition : PatientSearchConditions(idFilter, nameFilter))
        patients.AddCondition(condition);
    const int rows = patients.CursorOpenCondition();
    if (rows < 0) {
        // An empty list would say there are no patients.
        TellNotRead();
        return;
    }
    // A row that cannot be read has been shown to the user once; the listing ends there.
    for (int row = 0; row < rows && patients.CursorGet(); ++row) {
        // Column 0 gets the id through InsertItem, which is why the column loop starts at 1.
        // texts[0] only keeps the array in column order.
        const int item = m_list.InsertItem(row, patients.P_ID);
        CString name;
        // Last name, one space, then first name. This is the text the name column sorts by.
        name.Format("%s %s", patients.P_LAST_NAME.GetString(), patients.P_FIRST_NAME.GetString());
        const CString texts[kColumnCount] = {
            patients.P_ID,
            name,
            patients.P_REG_DATE.Format("%Y-%m-%d"),
            DateText(patients.P_BIRTHDAY),
            DateText(patients.P_EDC),
            patients.P_DOCTOR_ID,
            DateText(patients.P_LMP),
            Number("%d", patients.P_GR),
            Number("%d", patients.P_PA),
            Number("%0.1f %s", patients.P_HEIGHT, "cm"),
            Number("%0.1f %s", patients.P_WEIGHT, "kg"),
            patients.P_EDIT_DATE.Format("%Y-%m-%d"),
            patients.P_COMMENT,
        };
        for (int column = 1; column < kColumnCount; ++column)
            m_list.SetItemText(item, column, texts[column]);
        // Advances the cursor for the next CursorGet. The loop stops after rows rows or at the
        // first row CursorGet cannot read.
        patients.CursorMove();
    }
    patients.CursorClose();

    // The lookups run only after CursorClose: one per listed row, each taking the id still in the
    // column.
    for (int item = 0; item < m_list.GetItemCount(); ++item)
        m_list.SetItemText(item, kDoctorColumn,
                           TBLUser::GetUserNameStringInDatabase(&db, m_list.GetItemText(item, kDoctorColumn)));
    // Sorting ascending and recording that direction means the next header click sorts descending.
    CSortList(&m_list, kNameColumn).Sort(true, CSortList::SORT_TEXT);
    m_bAscending = true;
}

// ---- the list ------------------------------------------------------------------------------------------

void CPatientListDlg::SortByColumn(int column)
{
    // An index outside 0..12 is ignored and leaves the direction unchanged.
    if (column < 0 || column >= kColumnCount)
        return;
    const bool ascending = !m_bAscending;
    // A column marked not sortable keeps the row order, but the direction still flips. After a
    // search, a click on column 12 sorts nothing and stores false, so a following click on column
    // 1 sorts ascending.
    if (kColumns[column].sortable)
        CSortList(&m_list, column).Sort(ascending, CSortList::SORT_TEXT);
    m_bAscending = ascending;
}

void CPatientListDlg::OnColumnClick(NMHDR* pNMHDR, LRESULT* pResult)
{
    SortByColumn(reinterpret_cast<NMLISTVIEW*>(pNMHDR)->iSubItem);
    *pResult = 0;
}

void CPatientListDlg::OnListDblClk(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
    OpenFocusedPatient();
}

void CPatientListDlg::OpenFocusedPatient()
{
    // Column 0 of that row holds the patient id that SelectPatient receives.
    const int index = KTCtrlGF::LST_GetSelectedIndex(&m_list, TRUE);
    // Without such a row, or without a review context, nothing happens.
    if (index < 0 || !CReviewContext::HasInstance())
        return;
    CReviewContext::GetInstance()->SelectPatient(m_list.GetItemText(index, 0));
}

void CPatientListDlg::OnListKeyDown(NMHDR*, LRESULT* pResult) { *pResult = 1; }

// ---- layout and colours --------------------------------------------------------------------------------

void CPatientListDlg::OnSize(UINT nType, int cx, int cy)
{
    // The base handler runs first. WM_SIZE can arrive before the list is created, hence the check.
    CDialog::OnSize(nType, cx, cy);
    if (!::IsWindow(m_list.m_hWnd))
        return;
    CRect client;
    GetClientRect(&client);
    CRect list;
    // The list keeps its top edge as placed in the dialog; only left, right and bottom follow the
    // client area. A 300 by 400 client gives left 2, right 298 and bottom 395.
    m_list.GetWindowRect(&list);
    ScreenToClient(&list);
    list.left = client.left + 2;
    list.right = client.right - 2;
    list.bottom = client.bottom - 5;
    m_list.MoveWindow(&list);
}

HBRUSH CPatientListDlg::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    // DialogBrushFor is given the control and kGreyControls. A null result leaves the colouring to
    // the default handling.
    if (HBRUSH own = DialogBrushFor(m_brBack, pDC, pWnd, nCtlColor, kGreyControls))
        return own;
    return reinterpret_cast<HBRUSH>(Default());
}

} // namespace tarlux
