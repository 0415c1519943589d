// The patient information dialog: the patient's fields, the comment, the study history and
// deleting studies.
#include "tarlux/patient/CPatientInfoDlg.h"

#include "tarlux/app/ReviewDatabase.h"
#include "tarlux/app/ReviewGlobals.h"
#include "tarlux/common/CommentSave.h"
#include "tarlux/common/DatabaseRefusal.h"
#include "tarlux/common/ReviewDialogs.h"
#include "tarlux/context/CReviewContext.h"
#include "tarlux/res/TarluxResources.h"
#include "tarlux/study/StudyDeletion.h"
#include "tarlux/study/StudyHistory.h"

#include "ktutil/KTCtrlGF.h"
#include "ktutil/KTGF.h"
#include "ktutilex/KTAdo.h"
#include "nrdata/config/NyraConfig.h"
#include "nrdata/list/CSortList.h"
#include "nrdata/record/RecordFilePath.h"
#include "nrdata/table/TBLPatient.h"
#include "nrdata/table/TBLUser.h"

#include "platform/gdi/CDC.h"
#include "platform/ui/controls/Edit.h"

#include <algorithm>
#include <iterator>
#include <vector>

using namespace platform::msgmap;

namespace tarlux {
namespace {

// The dialog's grey, given to m_brBack in OnInitDialog and painted behind the dialog and the
// kGreyControls.
constexpr COLORREF kBackground = RGB(223, 223, 223);
constexpr int kStartColumn = 1;
constexpr int kDoctorColumn = 4;
constexpr int kNurseColumn = 5;
// The caption of the delete question.
constexpr char kDeleteCaption[] = "TarluxerII";

// One history column: the string id of its title, its width in pixels, and whether a header click
// sorts it.
struct ColumnInfo
{
    UINT title;
    int width;
    bool sortable;
};
// The order must match the texts array in FillHistory, which fills column i from texts[i]. Column
// 0, the study id, is the key that the open and delete code read back.
constexpr ColumnInfo kColumns[CPatientInfoDlg::kColumnCount] = {
    { IDS_STUDY_ID, 100, true }, { IDS_RECORD_START, 150, true },      { IDS_LENGTH, 150, true },
    { IDS_LOSS_OF_SIGNAL, 100, true }, { IDS_DOCTOR, 100, true },      { IDS_NURSE, 100, true },
    { IDS_MEMBRANE_STATUS, 100, false }, { IDS_EDIT_DATE, 100, true }, { IDS_COMMENT, 300, true },
};

// These labels are set once in OnInitDialog. The gravida/para label is composed there separately
// because it joins two strings.
constexpr LabelText kLabels[] = {
    { IDC_PINFO_ID_LABEL, IDS_ID, true },          { IDC_PINFO_NAME_LABEL, IDS_NAME, true },
    { IDC_PINFO_BIRTHDAY_LABEL, IDS_BIRTHDAY, true }, { IDC_PINFO_LMP_LABEL, IDS_LMP, true },
    { IDC_PINFO_EDC_LABEL, IDS_EDC, true },        { IDC_PINFO_COMMENT_LABEL, IDS_COMMENT, true },
    { IDC_PINFO_HISTORY_LABEL, IDS_HISTORY, false }, { IDC_PINFO_EDIT, IDS_EDIT, false },
    { IDC_PINFO_CANCEL, IDS_CANCEL, false },
};
// The fields ClearFields empties before each load, so a patient whose row cannot be read shows
// blanks rather than the previous patient's values.
constexpr int kFields[] = { IDC_PINFO_ID,  IDC_PINFO_NAME, IDC_PINFO_BIRTHDAY, IDC_PINFO_LMP,
                            IDC_PINFO_EDC, IDC_PINFO_GR,   IDC_PINFO_PA,       IDC_PINFO_COMMENT };
// The controls that OnCtlColor paints on the grey brush with a transparent text background.
constexpr int kGreyControls[] = { IDC_PINFO_ID_LABEL,   IDC_PINFO_NAME_LABEL,    IDC_PINFO_COMMENT_LABEL,
                                  IDC_PINFO_BIRTHDAY_LABEL, IDC_PINFO_LMP_LABEL, IDC_PINFO_EDC_LABEL,
                                  IDC_PINFO_GRPA_LABEL, IDC_PINFO_HISTORY_LABEL, IDC_PINFO_EDIT,
                                  IDC_PINFO_CANCEL };

// An invalid date, or any date in the year 1000, shows as an empty field. Every other date shows
// as year-month-day, with a zero-padded month and day.
CString DateText(const COleDateTime& date)
{
    if (date.GetStatus() != COleDateTime::valid || date.GetYear() == 1000)
        return CString();
    return date.Format("%Y-%m-%d");
}

// Gravida and para: -1 is "not chosen".
CString CountText(long value)
{
    CString text;
    if (value != -1)
        text.Format("%d", static_cast<int>(value));
    return text;
}

// Null when the process's connection is not open. Readers then skip the database rather than
// connecting.
KTAdo* Database()
{
    KTAdo& db = ReviewDatabase();
    return db.IsConnected() ? &db : nullptr;
}

// The connection for a change the user asked for: a database another program held at start-up
// is opened now; null when it still cannot be (its last fault says why).
KTAdo* DatabaseForChange()
{
    // The opening's result is not used here. Database() decides afterwards from the connection's
    // state, and any set-aside warning has already been shown by the opening.
    OpenReviewDatabase();
    return Database();
}

} // namespace

CPatientInfoDlg::CPatientInfoDlg() : CDialog(IDD_PATIENT_INFO) {}

const platform::MessageMap* CPatientInfoDlg::GetThisMessageMap()
{
    static constexpr platform::MessageMapEntry kEntries[] = {
        Message<WM_SIZE, &CPatientInfoDlg::OnSize>(),
        Message<WM_CTLCOLORDLG, &CPatientInfoDlg::OnCtlColor>(),
        Message<WM_CTLCOLORSTATIC, &CPatientInfoDlg::OnCtlColor>(),
        Message<WM_CTLCOLORBTN, &CPatientInfoDlg::OnCtlColor>(),
        Command<&CPatientInfoDlg::OnEditSave>(IDC_PINFO_EDIT),
        Command<&CPatientInfoDlg::OnCancelEdit>(IDC_PINFO_CANCEL),
        Notify<&CPatientInfoDlg::OnHistoryDblClk>(NM_DBLCLK, IDC_PINFO_HISTORY),
        Notify<&CPatientInfoDlg::OnHistoryKeyDown>(LVN_KEYDOWN, IDC_PINFO_HISTORY),
        Notify<&CPatientInfoDlg::OnColumnClick>(LVN_COLUMNCLICK, IDC_PINFO_HISTORY),
    };
    static constexpr platform::MessageMap kMap { &CDialog::GetThisMessageMap, kEntries };
    return &kMap;
}

BOOL CPatientInfoDlg::Create(CWnd* pParentWnd) { return CDialog::Create(IDD_PATIENT_INFO, pParentWnd); }

void CPatientInfoDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_PINFO_HISTORY, m_history);
}

BOOL CPatientInfoDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetLabelTexts(*this, kLabels);
    // Only the second part gets the colon, so the label reads as the GR text, a "/", and the PA
    // text followed by " : ".
    SetDlgItemText(IDC_PINFO_GRPA_LABEL, LoadText(IDS_GR) + "/" + LoadText(IDS_PA, true));
    for (int column = 0; column < kColumnCount; ++column)
        m_history.InsertColumn(column, LoadText(kColumns[column].title), LVCFMT_LEFT, kColumns[column].width);
    // Grid lines and full-row selection are added to the existing extended style rather than
    // replacing it.
    m_history.SetExtendedStyle(m_history.GetExtendedStyle() | LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
    // The comment takes what the database keeps, so what was typed is what is saved.
    SendDlgItemMessage(IDC_PINFO_COMMENT, EM_LIMITTEXT, TBLPatientRow::kCommentWidth);
    // Until this brush exists, DialogBrushFor answers null and the controls are painted by
    // default.
    m_brBack.CreateSolidBrush(kBackground);
    return TRUE;
}

// Enter on the history opens the study of the focused row, as a double-click does.
BOOL CPatientInfoDlg::PreTranslateMessage(MSG* pMsg)
{
    // Enter on the history is checked before IsEnterOrEscape, which would otherwise swallow it.
    // Every other Enter or Escape is eaten, so the dialog never closes by key.
    if (IsEnterOn(pMsg, m_history)) {
        OpenFocusedStudy();
        return TRUE;
    }
    if (IsEnterOrEscape(pMsg))
        return TRUE;
    return CDialog::PreTranslateMessage(pMsg);
}

// ---- loading -------------------------------------------------------------------------------------------

void CPatientInfoDlg::ClearFields()
{
    for (const int id : kFields)
        SetDlgItemText(id, "");
}

void CPatientInfoDlg::LoadPatient()
{
    // Nothing is loaded without a review context, or before the history list exists (before
    // DoDataExchange has attached it).
    if (!CReviewContext::HasInstance() || !::IsWindow(m_history.m_hWnd))
        return;
    m_patientId = CReviewContext::GetInstance()->GetPatientId();
    ClearFields();
    m_history.DeleteAllItems();
    // When no patient is chosen, the fields and the list stay empty and the Edit button is
    // disabled.
    if (m_patientId.IsEmpty()) {
        GetDlgItem(IDC_PINFO_EDIT)->EnableWindow(FALSE);
        return;
    }
    GetDlgItem(IDC_PINFO_EDIT)->EnableWindow(TRUE);
    KTAdo* db = Database();
    // When there is no connection, the fields stay cleared and the history is left empty.
    if (!db)
        return;
    TBLPatient patient(db);
    patient.P_ID = m_patientId;
    // The id is trimmed before the lookup, so an id made only of spaces reads no row.
    patient.P_ID.Trim();
    // Get must answer exactly one row. Otherwise the fields stay blank, but the history is still
    // filled for the patient id.
    if (!patient.P_ID.IsEmpty() && patient.Get() == 1) {
        SetDlgItemText(IDC_PINFO_ID, patient.P_ID);
        CString name;
        // The name is shown as the last name, a space, then the first name.
        name.Format("%s %s", patient.P_LAST_NAME.GetString(), patient.P_FIRST_NAME.GetString());
        SetDlgItemText(IDC_PINFO_NAME, name);
        SetDlgItemText(IDC_PINFO_BIRTHDAY, DateText(patient.P_BIRTHDAY));
        SetDlgItemText(IDC_PINFO_LMP, DateText(patient.P_LMP));
        SetDlgItemText(IDC_PINFO_EDC, DateText(patient.P_EDC));
        SetDlgItemText(IDC_PINFO_GR, CountText(patient.P_GR));
        SetDlgItemText(IDC_PINFO_PA, CountText(patient.P_PA));
        SetDlgItemText(IDC_PINFO_COMMENT, patient.P_COMMENT);
    }
    FillHistory();
}

void CPatientInfoDlg::FillHistory()
{
    // Called from LoadPatient only after a connection was found there. The list is emptied again
    // so a direct call cannot append to old rows.
    KTAdo* db = Database();
    m_history.DeleteAllItems();
    const std::vector<StudyHistoryItem> studies = LoadStudyHistory(db, m_patientId);
    // Each study becomes one row, whose column 0 holds its id.
    for (int row = 0; row < static_cast<int>(studies.size()); ++row) {
        const StudyHistoryItem& study = studies[static_cast<size_t>(row)];
        CString status;
        // The membrane status is shown as its number.
        status.Format("%d", static_cast<int>(study.membraneStatus));
        const CString texts[kColumnCount] = {
            study.studyId,
            study.startText,
            study.lengthText,
            study.lossText,
            TBLUser::GetUserNameStringInDatabase(db, study.doctorId),
            TBLUser::GetUserNameStringInDatabase(db, study.nurseId),
            status,
            study.editDateText,
            study.comment,
        };
        // Column 0 is inserted with the item, and columns 1 to 8 are set as its subitems.
        const int item = m_history.InsertItem(row, texts[0]);
        for (int column = 1; column < kColumnCount; ++column)
            m_history.SetItemText(item, column, texts[column]);
    }
    // The rows come newest first; the direction flag says so.
    m_bAscending = false;
}

// ---- editing the comment -------------------------------------------------------------------------------

void CPatientInfoDlg::SetEditMode(bool editing)
{
    // Every switch reloads the patient from the database. Leaving edit mode, by a save or by
    // Cancel, therefore replaces the comment box with what the database holds, and Cancel drops
    // what was typed.
    m_bEditing = editing;
    SetDlgItemText(IDC_PINFO_EDIT, LoadText(editing ? IDS_SAVE : IDS_EDIT));
    SendDlgItemMessage(IDC_PINFO_COMMENT, EM_SETREADONLY, editing ? FALSE : TRUE);
    GetDlgItem(IDC_PINFO_CANCEL)->EnableWindow(editing);
    LoadPatient();
    // The button stays enabled while editing even if the context's patient became empty meanwhile,
    // so that Save can still end edit mode.
    GetDlgItem(IDC_PINFO_EDIT)->EnableWindow(editing || !m_patientId.IsEmpty());
}

bool CPatientInfoDlg::SaveComment()
{
    // With no patient there is nothing to save. It is answered as saved so that edit mode ends.
    if (m_patientId.IsEmpty())
        return true;
    CString comment;
    GetDlgItem(IDC_PINFO_COMMENT)->GetWindowText(comment);
    // A connection is attempted now, so a database that was held at start-up can take the save.
    KTAdo* db = DatabaseForChange();
    const COleDateTime now = COleDateTime::GetCurrentTime();
    // A missing row (RowGone) counts as done. Only a refusal, including a failed connection, keeps
    // the dialog in edit mode.
    const CommentSaveResult saved =
        db ? SavePatientComment(db, m_patientId, comment, now) : CommentSaveResult::Refused;
    if (saved != CommentSaveResult::Refused)
        return true;
    // The refusal is told from the connection's last fault and error, which the failed attempt
    // left there.
    TellSaveRefused(GetSafeHwnd(), ReviewDatabase());
    return false;
}

void CPatientInfoDlg::OnEditSave()
{
    if (!m_bEditing) {
        // The first press enters edit mode, and the button's text becomes Save.
        SetEditMode(true);
        return;
    }
    // Refused: the comment stays in the box, still in edit mode, for Save once the database
    // takes it.
    if (!SaveComment())
        return;
    SetEditMode(false);
    // The context's patient list is refreshed only after a save that was not refused.
    if (CReviewContext::HasInstance())
        CReviewContext::GetInstance()->RefreshPatientList();
}

void CPatientInfoDlg::OnCancelEdit() { SetEditMode(false); }

// ---- the history ---------------------------------------------------------------------------------------

void CPatientInfoDlg::OnHistoryDblClk(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
    OpenFocusedStudy();
}

void CPatientInfoDlg::OpenFocusedStudy()
{
    // A negative index means no row to open, and nothing happens.
    const int index = KTCtrlGF::LST_GetSelectedIndex(&m_history, TRUE);
    if (index < 0 || !CReviewContext::HasInstance())
        return;
    // The study is selected by the id text in column 0 of the row.
    CReviewContext::GetInstance()->SelectStudy(m_history.GetItemText(index, 0));
}

void CPatientInfoDlg::OnHistoryKeyDown(NMHDR* pNMHDR, LRESULT* pResult)
{
    // The Delete key deletes the selected studies, after the question in DeleteSelectedStudies.
    if (reinterpret_cast<NMLVKEYDOWN*>(pNMHDR)->wVKey == VK_DELETE)
        DeleteSelectedStudies();
    *pResult = 0;
}

void CPatientInfoDlg::SortByColumn(int column)
{
    if (column < 0 || column >= kColumnCount)
        return;
    // The direction flips on each header click. FillHistory resets it to false, so the first click
    // after a load sorts ascending by text.
    const bool ascending = !m_bAscending;
    // A column marked unsortable (the membrane status) keeps its row order.
    if (kColumns[column].sortable)
        CSortList(&m_history, column).Sort(ascending, CSortList::SORT_TEXT);
    m_bAscending = ascending;
}

void CPatientInfoDlg::OnColumnClick(NMHDR* pNMHDR, LRESULT* pResult)
{
    SortByColumn(reinterpret_cast<NMLISTVIEW*>(pNMHDR)->iSubItem);
    *pResult = 0;
}

void CPatientInfoDlg::DeleteSelectedStudies()
{
    // The focused row is captured before the deletion so that a nearby row can be selected again
    // afterwards.
    int focused = KTCtrlGF::LST_GetSelectedIndex(&m_history, TRUE);
    std::vector<int> selected;
    POSITION pos = m_history.GetFirstSelectedItemPosition();
    // Every selected index is collected before the question, because the list changes during the
    // deletion.
    while (pos)
        selected.push_back(m_history.GetNextSelectedItem(pos));
    // The study information shows the study that is to go, not one opened before another row was
    // highlighted: it loads while the user reads the question.
    if (focused >= 0 && CReviewContext::HasInstance() &&
        m_history.GetItemText(focused, 0) != CReviewContext::GetInstance()->GetStudyId())
        OpenFocusedStudy();
    CString question;
    // The count of selected rows is put into the question through the string table's format.
    question.Format(KTGF::GetString(IDS_DELETE_STUDIES), static_cast<int>(selected.size()));
    // Any answer but Yes ends here, with nothing deleted.
    if (::MessageBox(GetSafeHwnd(), question, kDeleteCaption, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    // Ascending order makes `deleted` ascending as well, which the removal loop below relies on.
    std::sort(selected.begin(), selected.end());

    // The connection is attempted again first, as for a save.
    KTAdo* db = DatabaseForChange();
    std::vector<int> deleted;
    CStringArray deletedIds;
    CString refusal;
    DatabaseFault refusalFault = DatabaseFault::None;
    bool refused = false;
    for (const int item : selected) {
        const CString studyId = m_history.GetItemText(item, 0);
        // Each study is deleted on its own, so a study in use or a refused row does not stop the
        // others.
        switch (DeleteStudy(db, m_patientId, studyId)) {
        case StudyDeleteResult::Deleted:
            deleted.push_back(item);
            deletedIds.Add(studyId);
            break;
        case StudyDeleteResult::InUse: {
            // A study in use is reported on its own, naming its committed recording file in the
            // data folder.
            const CString committed = nrdata::record::RecordFilePathOf(
                ReviewConfig().DataPath, m_patientId, studyId, nrdata::record::kCommittedExtension);
            CString text;
            text.Format(KTGF::GetString(IDS_STUDY_IN_USE), committed.GetString());
            ::MessageBox(GetSafeHwnd(), text, kProgramName, MB_OK);
            break;
        }
        case StudyDeleteResult::RowRefused:
            // The first refusal's cause is told; the connection keeps it until its next error.
            if (!refused) {
                // Only the first refusal's text and fault are kept; later refusals just set the
                // flag.
                refusal = ReviewDatabase().GetLastErrorString();
                refusalFault = ReviewDatabase().GetLastFault();
            }
            refused = true;
            break;
        }
    }
    // One box for every row the database kept: those studies stay, with their recordings.
    if (refused)
        TellDeleteRefused(GetSafeHwnd(), refusalFault, refusal);

    // Rows are removed from the highest index to the lowest. Deleting row 2 before row 5 would
    // shift row 5 to 4 and remove the wrong study.
    for (auto it = deleted.rbegin(); it != deleted.rend(); ++it)
        m_history.DeleteItem(*it);
    // The focus stays at the same index, or moves to the last row when fewer rows remain. For
    // example, focused 4 with 3 rows left becomes 2, and an empty list gives -1, so nothing is
    // selected.
    if (focused >= m_history.GetItemCount())
        focused = m_history.GetItemCount() - 1;
    if (focused >= 0 && !deleted.empty())
        KTCtrlGF::LST_SelectItem(&m_history, focused, TRUE);
    // The context is told only of the studies whose deletion succeeded.
    if (CReviewContext::HasInstance() && !deletedIds.IsEmpty())
        CReviewContext::GetInstance()->OnStudiesDeleted(deletedIds);
}

// ---- layout and colours --------------------------------------------------------------------------------

void CPatientInfoDlg::OnSize(UINT nType, int cx, int cy)
{
    CDialog::OnSize(nType, cx, cy);
    // Before the list exists, only the dialog itself is resized.
    if (!::IsWindow(m_history.m_hWnd))
        return;
    CRect client;
    GetClientRect(&client);
    CRect list;
    m_history.GetWindowRect(&list);
    ScreenToClient(&list);
    // The list keeps its left, top and bottom, and stretches to 5 pixels from the client area's
    // right edge.
    list.right = client.right - 5;
    m_history.MoveWindow(&list);
}

HBRUSH CPatientInfoDlg::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    if (HBRUSH own = DialogBrushFor(m_brBack, pDC, pWnd, nCtlColor, kGreyControls))
        return own;
    // Any control that DialogBrushFor declines gets the dialog's default colour answer.
    return reinterpret_cast<HBRUSH>(Default());
}

} // namespace tarlux
