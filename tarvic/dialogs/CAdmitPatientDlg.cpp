// The admission dialog.
#include "tarvic/dialogs/CAdmitPatientDlg.h"

#include "tarvic/dialogs/RecordLists.h"

#include "tarvic/app/StationGlobals.h"
#include "tarvic/app/StationMessages.h"
#include "tarvic/dialogs/ApplyToMonitor.h"
#include "tarvic/dialogs/BedDialogControls.h"
#include "tarvic/dialogs/CWaitMessageDlg.h"
#include "tarvic/res/BedDialogIds.h"
#include "tarvic/res/TarvicResourceIds.h"

#include "appcommon/StationDatabase.h"
#include "nrdata/list/CSortList.h"
#include "nyraclient/client/NyraClientInfo.h"
#include "nyraclient/manager/NyraClientManager.h"

#include "ktutil/KTGF.h"
#include "ktutilex/KTAdo.h"

#include "platform/msg/MessageMap.h"
#include "platform/ui/controls/Edit.h"

#include <charconv>
#include <ctime>

namespace tarvic::bed {
namespace {

// Each entry names a control, the string put on it and a flag passed to SetLabelTexts; the bare
// numbers are control ids of the dialog resource.
constexpr LabelText kLabels[] = {
    {1270, IDS_DEVICE_INFORMATION, false}, {1265, IDS_UNIT_NAME, true},  {1266, IDS_DEVICE_NUMBER, true},
    {1268, IDS_ADMIT_STATUS, true},        {1269, IDS_MODEL_NAME, true}, {1271, IDS_CONDITION, false},
    {1250, IDS_ID, true},                  {1251, IDS_FIRST_NAME, true}, {1252, IDS_LAST_NAME, true},
    {1528, IDS_REGISTRATION_DATE, true},   {IDOK, IDS_SEARCH, false},    {1029, IDS_CLEAR, false},
    {1057, IDS_ADMIT, false},              {1028, IDS_DISCHARGE, false}, {IDCANCEL, IDS_CLOSE, false},
};

// One list column: its header string, its starting width in pixels, and how CSortList compares its
// texts.
struct Column
{
    UINT header;
    int width;
    CSortList::EDataType sort;
};

// A date column is at least as wide as a date ("2026-12-31") and the cell's margins.
constexpr Column kColumns[CAdmitPatientDlg::kColumnCount] = {
    {IDS_ID, 80, CSortList::SORT_TEXT},
    {IDS_NAME, 80, CSortList::SORT_TEXT},
    {IDS_REGISTRATION_DATE, 100, CSortList::SORT_TEXT},
    {IDS_BIRTHDAY, 80, CSortList::SORT_TEXT},
    {IDS_EDC, 80, CSortList::SORT_TEXT},
    {IDS_DOCTOR, 60, CSortList::SORT_TEXT},
    {IDS_LMP, 80, CSortList::SORT_TEXT},
    {IDS_GR, 60, CSortList::SORT_INTEGER},
    {IDS_PA, 60, CSortList::SORT_INTEGER},
    {IDS_HEIGHT, 70, CSortList::SORT_INTEGER},
    {IDS_WEIGHT, 70, CSortList::SORT_INTEGER},
    {IDS_EDIT_DATE, 80, CSortList::SORT_TEXT},
    {IDS_COMMENT, 100, CSortList::SORT_TEXT},
};

// Controls that show the bed's device fields in OnInitDialog.
constexpr int IDC_UNIT_NAME = 1045;
constexpr int IDC_DEVICE_NUMBER = 1020;
constexpr int IDC_ADMIT_STATUS = 1065;
constexpr int IDC_MODEL_NAME = 1066;
// A date in this year means no date, and its cell is left empty.
constexpr int kNoDateYear = 1000;
// A count of -1 means unset and shows as an empty cell; the patient dialog saves -1 for its blank
// entry.
constexpr int kUnset = -1;
// Only this unit value selects inches or pounds.
constexpr int kImperial = 2;
constexpr double kInchPerCm = 0.393701;
constexpr double kPoundPerKg = 2.204667;

// One direction for every column and every admission dialog of the program's life.
bool s_bSortAscending = true;

// The list's texts are made for thousands of rows at a time: by hand, not through a format.
CString DateText(const COleDateTime& date)
{
    // GetAsTm counts years from 1900 and months from 0, hence the +1900 and +1. A null, invalid or
    // year-1000 date gives an empty cell.
    struct tm parts {};
    if (date.GetStatus() != COleDateTime::valid || !date.GetAsTm(parts) || parts.tm_year + 1900 == kNoDateYear)
        return {};
    return tarvic::records::DayText(parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday);
}

CString NumberText(LONG value)
{
    if (value == kUnset)
        return {};
    // 24 characters hold any long with its sign, so to_chars has room for every value.
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, static_cast<long>(value)).ptr;
    return CString(digits, static_cast<int>(end - digits));
}

// "%0.1f %s": the measure with one decimal, a blank and its unit.
CString MeasureText(double value, const CString& unit)
{
    char digits[48];
    // Fixed notation with precision 1 rounds to one decimal without using the locale; for example,
    // 66.929 gives "66.9".
    const auto result = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, 1);
    CString text(digits, static_cast<int>(result.ptr - digits));
    text += ' ';
    text += unit;
    return text;
}

CString DateLiteral(const COleDateTime& date)
{
    CString text;
    // Gives the day alone inside # delimiters and drops the time of day.
    text.Format("#%04d-%02d-%02d#", date.GetYear(), date.GetMonth(), date.GetDay());
    return text;
}

} // namespace

// m_SelectedPatient is bound to the station database so OnItemChanged can read rows into it;
// clientGone is kept as m_ClientGone.
CAdmitPatientDlg::CAdmitPatientDlg(NyraClientInfo* pClient, NyraClientManager* pManager, CWnd* pParent,
                                   std::function<bool()> clientGone)
    : CDialog(IDD_ADMIT_PATIENT, pParent), m_pClient(pClient), m_pManager(pManager),
      m_ClientGone(std::move(clientGone)), m_SelectedPatient(&g_Database)
{
}

// Only the three search edits take part in UpdateData.
void CAdmitPatientDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, IDC_PATIENT_ID, m_strPatientId);
    DDX_Text(pDX, IDC_FIRST_NAME, m_strFirstName);
    DDX_Text(pDX, IDC_LAST_NAME, m_strLastName);
}

BOOL CAdmitPatientDlg::OnInitDialog()
{
    SetWindowText(LoadText(IDS_ADMIT_CAPTION));
    SetLabelTexts(*this, kLabels);
    m_List.SubclassDlgItem(IDC_PATIENT_LIST, this);
    m_DateFrom.SubclassDlgItem(IDC_DATE_FROM, this);
    m_DateTo.SubclassDlgItem(IDC_DATE_TO, this);
    // Without a bed, the dialog closes at once with IDCANCEL; the controls are subclassed before
    // this check.
    if (m_pClient == nullptr) {
        EndDialog(IDCANCEL);
        return TRUE;
    }
    // The state is read once, and the buttons and handlers follow the bed as it was when the
    // dialog opened.
    m_bAdmitted = m_pClient->IsAdmitted();
    for (int i = 0; i < kColumnCount; ++i)
        m_List.InsertColumn(i, LoadText(kColumns[i].header), LVCFMT_LEFT, kColumns[i].width);
    m_List.SetExtendedStyle(m_List.GetExtendedStyle() | LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);

    // An admitted bed can only be discharged. A free bed can search and clear, and Admit stays off
    // until a row is picked.
    EnableButton(IDOK, !m_bAdmitted);
    EnableButton(IDC_CLEAR, !m_bAdmitted);
    EnableButton(IDC_ADMIT, FALSE);
    EnableButton(IDC_DISCHARGE, m_bAdmitted);

    const PKMonitor_v110& monitor = m_pClient->GetMonitorPacket();
    CString number;
    number.Format("%d", monitor.GetMonitorNumber());
    SetDlgItemText(IDC_UNIT_NAME, monitor.GetUnitName());
    SetDlgItemText(IDC_MODEL_NAME, NRConstMap::GetModelText(monitor.GetModelType()));
    SetDlgItemText(IDC_DEVICE_NUMBER, number);
    SetDlgItemText(IDC_ADMIT_STATUS, NRConstMap::GetAdmitStatusText(m_bAdmitted ? 1 : 0));

    // An admitted bed shows its patient in locked search edits, with both date pickers disabled.
    if (m_bAdmitted) {
        const TBLPatientRow& patient = m_pClient->GetAdmittedPatient();
        m_strPatientId = patient.P_ID;
        m_strFirstName = patient.P_FIRST_NAME;
        m_strLastName = patient.P_LAST_NAME;
        SetSearchEditsReadOnly(TRUE);
        m_DateFrom.EnableWindow(FALSE);
        m_DateTo.EnableWindow(FALSE);
        UpdateData(FALSE);
    } else {
        // The edits get the members first, because OnClear reads them back with UpdateData(TRUE)
        // before emptying them.
        UpdateData(FALSE);
        OnClear();
    }
    return TRUE;
}

void CAdmitPatientDlg::EnableButton(int id, BOOL enable)
{
    if (CWnd* button = GetDlgItem(id))
        button->EnableWindow(enable);
}

void CAdmitPatientDlg::SetSearchEditsReadOnly(BOOL readOnly)
{
    for (int id : {IDC_PATIENT_ID, IDC_FIRST_NAME, IDC_LAST_NAME})
        SendDlgItemMessage(id, EM_SETREADONLY, readOnly);
}

CString CAdmitPatientDlg::BuildSearchClause(CString id, CString first, CString last, const COleDateTime* from,
                                            const COleDateTime* to)
{
    CString condition;
    // Adds one contains match for each non-blank text; "%%" in the format gives a literal %, and
    // the text goes through KTAdo::EscapeString.
    auto like = [&condition](const char* column, CString text) {
        KTGF::Trim(text);
        if (text.IsEmpty())
            return;
        CString part;
        part.Format("%s LIKE '%%%s%%' AND ", column, KTAdo::EscapeString(text).GetString());
        condition += part;
    };
    like("P_ID", std::move(id));
    like("P_FIRST_NAME", std::move(first));
    like("P_LAST_NAME", std::move(last));
    if (from != nullptr)
        condition += "P_REG_DATE>=" + DateLiteral(*from) + " AND ";
    if (to != nullptr) {
        // Registrations carry a time of day: everything before the next day belongs to `to`.
        const COleDateTime day(to->GetYear(), to->GetMonth(), to->GetDay(), 0, 0, 0);
        condition += "P_REG_DATE<" + DateLiteral(day + COleDateTimeSpan(1, 0, 0, 0)) + " AND ";
    }
    // With no condition the clause is empty, and the caller then lists every patient.
    if (condition.IsEmpty())
        return condition;
    // Every part ends in " AND " (5 characters), which is cut from the last part. A first name
    // "ANNA" alone gives "WHERE P_FIRST_NAME LIKE '%ANNA%'".
    return "WHERE " + condition.Left(condition.GetLength() - 5);
}

CAdmitPatientDlg::Units CAdmitPatientDlg::Units::Of(int heightUnit, int weightUnit)
{
    Units units;
    // Any configured value other than 2 shows the unit texts of value 1.
    units.inch = heightUnit == kImperial;
    units.pound = weightUnit == kImperial;
    units.heightText = NRConstMap::GetHeightUnitText(units.inch ? kImperial : 1);
    units.weightText = NRConstMap::GetWeightUnitText(units.pound ? kImperial : 1);
    return units;
}

CAdmitPatientDlg::Row CAdmitPatientDlg::FormatRow(const TBLPatientRow& row, int heightUnit, int weightUnit)
{
    // Reads the unit texts for one row; FillList works out Units once and uses the other overload
    // for every row.
    return FormatRow(row, Units::Of(heightUnit, weightUnit));
}

CAdmitPatientDlg::Row CAdmitPatientDlg::FormatRow(const TBLPatientRow& row, const Units& units)
{
    // The 13 texts follow kColumns' order. The name cell joins the last and first name with a
    // blank, so a row without a first name ends in a blank.
    Row texts;
    texts[0] = row.P_ID;
    texts[1] = row.P_LAST_NAME;
    texts[1] += ' ';
    texts[1] += row.P_FIRST_NAME;
    texts[2] = DateText(row.P_REG_DATE);
    texts[3] = DateText(row.P_BIRTHDAY);
    texts[4] = DateText(row.P_EDC);
    texts[5] = row.P_DOCTOR_ID;
    texts[6] = DateText(row.P_LMP);
    texts[7] = NumberText(row.P_GR);
    texts[8] = NumberText(row.P_PA);
    // The conversion matches the patient dialog's, so both show the same figure.
    texts[9] = MeasureText(row.P_HEIGHT * (units.inch ? kInchPerCm : 1.0), units.heightText);
    texts[10] = MeasureText(row.P_WEIGHT * (units.pound ? kPoundPerKg : 1.0), units.weightText);
    texts[11] = DateText(row.P_EDIT_DATE);
    texts[12] = row.P_COMMENT;
    return texts;
}

int CAdmitPatientDlg::FillList(const char* clause)
{
    // The list repaints once, when it is full.
    m_List.SetRedraw(FALSE);
    m_List.DeleteAllItems();
    TBLPatient cursor(&g_Database);
    // A negative count means the cursor did not open, and the loop then runs no times.
    const int count = cursor.CursorOpenEx(clause);
    const Units units = Units::Of(g_Config.HeightUnit, g_Config.WeightUnit);
    int shown = 0;
    for (int i = 0; i < count; ++i) {
        // A row that fails to read is skipped, but the cursor still moves on, so shown can be less
        // than count.
        if (cursor.CursorGet() == 1) {
            tarvic::records::InsertRow(m_List, shown, FormatRow(cursor, units));
            ++shown;
        }
        cursor.CursorMove();
    }
    cursor.CursorClose();
    m_List.SetRedraw(TRUE);
    // SetRedraw(TRUE) does not repaint by itself; the list is invalidated so the new rows appear.
    m_List.Invalidate(FALSE);
    // The refilled list has no pick, so Admit stays off until a row is chosen again.
    EnableButton(IDC_ADMIT, FALSE);
    // An empty list must not pass for a ward without patients.
    if (count < 0)
        tarvic::records::TellListNotRead();
    return shown;
}

void CAdmitPatientDlg::OnSearch()
{
    // On an admitted bed the search edits hold the admitted patient and must not be replaced.
    if (m_bAdmitted)
        return;
    UpdateData(TRUE);
    COleDateTime from;
    COleDateTime to;
    // A date bound counts only when its picker is checked and holds a valid date.
    const bool hasFrom = m_DateFrom.GetTime(from) && from.GetStatus() == COleDateTime::valid;
    const bool hasTo = m_DateTo.GetTime(to) && to.GetStatus() == COleDateTime::valid;
    const CString clause = BuildSearchClause(m_strPatientId, m_strFirstName, m_strLastName, hasFrom ? &from : nullptr,
                                             hasTo ? &to : nullptr);
    // An empty clause is passed as nullptr, which lists the whole table.
    FillList(clause.IsEmpty() ? nullptr : clause.GetString());
}

void CAdmitPatientDlg::OnClear()
{
    if (m_bAdmitted)
        return;
    UpdateData(TRUE);
    m_strPatientId.Empty();
    m_strFirstName.Empty();
    m_strLastName.Empty();
    COleDateTime none;
    none.SetStatus(COleDateTime::null);
    // Null times uncheck both pickers, so the next search has no date bounds.
    m_DateFrom.SetTime(none);
    m_DateTo.SetTime(none);
    SetSearchEditsReadOnly(FALSE);
    UpdateData(FALSE);
    FillList(nullptr);
}

void CAdmitPatientDlg::SelectRow(int index)
{
    // Setting both bits raises an LVN_ITEMCHANGED that passes OnItemChanged's check.
    m_List.SetItemState(index, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

void CAdmitPatientDlg::OnItemChanged(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    const auto* change = reinterpret_cast<NMLISTVIEW*>(pNMHDR);
    const UINT both = LVIS_SELECTED | LVIS_FOCUSED;
    // Only a change that leaves a row both selected and focused fills the form.
    if ((change->uNewState & both) == both) {
        m_SelectedPatient.Clear();
        // The list shows only texts, so the patient is found again by the id in column 0 and the
        // whole row is read.
        m_SelectedPatient.P_ID = m_List.GetItemText(change->iItem, 0);
        if (m_SelectedPatient.Get() == 1) {
            m_strPatientId = m_SelectedPatient.P_ID;
            m_strFirstName = m_SelectedPatient.P_FIRST_NAME;
            m_strLastName = m_SelectedPatient.P_LAST_NAME;
            UpdateData(FALSE);
            // The edits are locked so they show the picked patient rather than search terms.
            EnableButton(IDC_ADMIT, !m_bAdmitted);
            SetSearchEditsReadOnly(TRUE);
            return;
        }
        // The database did not answer (damaged, held by another program): a click that fills
        // nothing would leave the user guessing.
        if (m_SelectedPatient.CursorFailed())
            StationMessageBox(LoadText(IDS_PATIENT_NOT_READ) + "\n\n" +
                                  appcommon::DatabaseProblemText(
                                      g_Database.GetLastFault(),
                                      KTGF::MakePath(tarvic::DataFolder(), tarvic::kDatabaseFileName)),
                              MB_OK | MB_ICONERROR);
    }
    // Reached by any other change, such as the old row losing its selection when another is
    // clicked, and by a failed read: the pick and the form are cleared.
    m_SelectedPatient.Clear();
    m_strPatientId.Empty();
    m_strFirstName.Empty();
    m_strLastName.Empty();
    UpdateData(FALSE);
    EnableButton(IDC_ADMIT, FALSE);
    SetSearchEditsReadOnly(FALSE);
}

void CAdmitPatientDlg::SortByColumn(int column)
{
    if (column < 0 || column >= kColumnCount)
        return;
    // The direction flips after every sort, whatever the column: a click on ID sorts ascending,
    // and a following click on Name sorts descending.
    CSortList(&m_List, column).Sort(s_bSortAscending, kColumns[column].sort);
    s_bSortAscending = !s_bSortAscending;
}

void CAdmitPatientDlg::OnDeleteAllItems(NMHDR*, LRESULT* pResult)
{
    // The dialog keeps nothing per row: no notice per deleted item is needed.
    *pResult = TRUE;
}

void CAdmitPatientDlg::OnColumnClick(NMHDR* pNMHDR, LRESULT* pResult)
{
    SortByColumn(reinterpret_cast<NMLISTVIEW*>(pNMHDR)->iSubItem);
    *pResult = 0;
}

void CAdmitPatientDlg::OnAdmit()
{
    if (m_bAdmitted || m_SelectedPatient.P_ID.IsEmpty() || IsClientGone())
        return;
    // A patient the manager reports as in use is refused before the question is asked.
    if (m_pManager != nullptr && m_pManager->CheckAdmitInfoInUse(m_SelectedPatient.P_ID)) {
        StationMessageBox(IDS_PATIENT_IN_USE, MB_OK | MB_ICONSTOP);
        return;
    }
    // The bed is checked again after the modal question, because it can go away while the box is
    // open.
    if (StationMessageBox(IDS_ASK_ADMIT, MB_YESNO | MB_ICONQUESTION) != IDYES || IsClientGone())
        return;
    m_pClient->Admit(m_SelectedPatient);
    CWaitMessageDlg wait;
    wait.Open(this, LoadText(IDS_WAIT_ADMIT));
    // The station acknowledges the admission itself on a demo bed and on a bed whose link is up.
    const bool admitted = m_pClient->IsDemo() || m_pClient->IsConnected();
    if (admitted)
        AcknowledgeLocally(*m_pClient, PK_TYPE_PATIENT);
    wait.Close();
    if (admitted) {
        EndDialog(IDOK);
        return;
    }
    // A bed that is neither demo nor connected has its admission withdrawn, and the dialog stays
    // open.
    m_pClient->CancelWaitAdmit();
    StationMessageBox(IDS_ADMIT_FAILED, MB_OK | MB_ICONSTOP);
}

void CAdmitPatientDlg::OnDischarge()
{
    if (!m_bAdmitted || IsClientGone())
        return;
    if (StationMessageBox(IDS_ASK_DISCHARGE, MB_YESNO | MB_ICONQUESTION) != IDYES || IsClientGone())
        return;
    // The dialog ends with IDOK as soon as Discharge is sent, without waiting for an answer.
    m_pClient->Discharge();
    EndDialog(IDOK);
}

const platform::MessageMap* CAdmitPatientDlg::GetThisMessageMap()
{
    using namespace platform::msgmap;
    // IDOK is routed to OnSearch, so the default button searches; the list's three notices are
    // mapped by its control id.
    static constexpr platform::MessageMapEntry kEntries[] = {
        Command<&CAdmitPatientDlg::OnSearch>(IDOK),
        Command<&CAdmitPatientDlg::OnClear>(IDC_CLEAR),
        Command<&CAdmitPatientDlg::OnAdmit>(IDC_ADMIT),
        Command<&CAdmitPatientDlg::OnDischarge>(IDC_DISCHARGE),
        Notify<&CAdmitPatientDlg::OnItemChanged>(LVN_ITEMCHANGED, IDC_PATIENT_LIST),
        Notify<&CAdmitPatientDlg::OnColumnClick>(LVN_COLUMNCLICK, IDC_PATIENT_LIST),
        Notify<&CAdmitPatientDlg::OnDeleteAllItems>(LVN_DELETEALLITEMS, IDC_PATIENT_LIST),
    };
    static constexpr platform::MessageMap kMap{&CDialog::GetThisMessageMap, kEntries};
    return &kMap;
}

} // namespace tarvic::bed
