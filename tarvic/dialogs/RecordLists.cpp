// The record managers' list helpers.
#include "tarvic/dialogs/RecordLists.h"

#include "tarvic/app/StationGlobals.h"
#include "tarvic/app/StationMessages.h"
#include "tarvic/dialogs/BedDialogControls.h"
#include "tarvic/res/UserDialogIds.h"

#include "appcommon/StationDatabase.h"
#include "ktutil/KTGF.h"

#include "platform/ui/controls/Edit.h"

#include <algorithm>
#include <ctime>

namespace tarvic::records {

void SetUpReportList(CListCtrl& list, std::span<const ListColumn> columns)
{
    int index = 0;
    for (const ListColumn& column : columns)
        list.InsertColumn(index++, tarvic::bed::LoadText(column.header), LVCFMT_LEFT, column.width);
    // OR-ing into the current extended style keeps whatever extended styles the control already
    // had.
    list.SetExtendedStyle(list.GetExtendedStyle() | LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
}

int SelectedFocusedRow(const CListCtrl& list) { return list.GetNextItem(-1, LVNI_SELECTED | LVNI_FOCUSED); }

std::vector<ChosenRow> SelectedRows(const CListCtrl& list)
{
    std::vector<ChosenRow> rows;
    // Each GetNextItem call searches after i, so rows come in ascending list order, the order
    // RemoveRows expects. The -1 from the last search ends the loop, so no selection gives an
    // empty vector.
    for (int i = list.GetNextItem(-1, LVNI_SELECTED); i >= 0; i = list.GetNextItem(i, LVNI_SELECTED))
        rows.push_back({i, list.GetItemText(i, 0)});
    return rows;
}

void RemoveRows(CListCtrl& list, const std::vector<int>& positions)
{
    // Deleting from the back keeps the other positions valid: with {1, 3}, deleting 1 first would
    // move the old row 3 to 2, and deleting 3 would then remove the wrong row.
    for (auto it = positions.rbegin(); it != positions.rend(); ++it)
        list.DeleteItem(*it);
}

void SelectRowExclusively(CListCtrl& list, int row)
{
    // Index -1 applies the change to every item, so selection and focus are cleared everywhere
    // before being set on row.
    list.SetItemState(-1, 0, LVIS_SELECTED | LVIS_FOCUSED);
    list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    // FALSE means a partly visible row is not enough, so the list scrolls until the whole row
    // shows.
    list.EnsureVisible(row, FALSE);
}

bool SelectNearestRow(CListCtrl& list, int row)
{
    // Clamps to the last row that is left: with row 3 remembered and 3 rows left, row becomes 2.
    // An empty list gives -1, which returns false.
    row = std::min(row, list.GetItemCount() - 1);
    if (row < 0)
        return false;
    SelectRowExclusively(list, row);
    return true;
}

CString DayText(const COleDateTime& date)
{
    struct tm parts {};
    // An invalid or null date, or one GetAsTm cannot convert, gives an empty string.
    if (date.GetStatus() != COleDateTime::valid || !date.GetAsTm(parts))
        return {};
    // struct tm counts years from 1900 and months from 0, so tm_mon 0 becomes month 1.
    return DayText(parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday);
}

CString DayText(int year, int month, int day)
{
    // Only the first ten bytes are filled and none of them is a terminator, so the CString is
    // built with an explicit length of 10.
    char text[16];
    // put writes value's digits right to left and pads with zeros: put(5, 7, 2) puts '0' at 5 and
    // '7' at 6. Higher digits that do not fit are dropped.
    const auto put = [&text](int at, int value, int digits) {
        for (int i = digits - 1; i >= 0; --i, value /= 10)
            text[at + i] = static_cast<char>('0' + value % 10);
    };
    // A year outside 0..9999 would not fit four digits, so the result is empty. Month and day are
    // written as given.
    if (year < 0 || year > 9999)
        return {};
    put(0, year, 4);
    text[4] = '-';
    put(5, month, 2);
    text[7] = '-';
    put(8, day, 2);
    return CString(text, 10);
}

int InsertRow(CListCtrl& list, int index, std::span<const CString> texts)
{
    // With no texts, no item is inserted and -1 is returned.
    if (texts.empty())
        return -1;
    // The column texts go to the index InsertItem returns rather than to index.
    const int item = list.InsertItem(index, texts[0]);
    for (size_t column = 1; column < texts.size(); ++column)
        if (!texts[column].IsEmpty())
            list.SetItemText(item, static_cast<int>(column), texts[column]);
    return item;
}

void RefuseInput(CDialog& dialog, UINT textId, int editId)
{
    StationMessageBox(textId, MB_OK | MB_ICONSTOP);
    // Without a control of editId, only the message is shown.
    if (CWnd* edit = dialog.GetDlgItem(editId)) {
        dialog.GotoDlgCtrl(edit);
        // Start 0 and end -1 select the whole text, so typing replaces the refused value.
        edit->SendMessage(EM_SETSEL, 0, -1);
    }
}

void TellDatabaseRefused()
{
    // The fault is read once, so every branch judges the same value.
    const DatabaseFault fault = g_Database.GetLastFault();
    const CString inUse = appcommon::SaveRefusedText(fault);
    if (!inUse.IsEmpty())
        StationMessageBox(inUse, MB_OK | MB_ICONWARNING);
    else if (fault == DatabaseFault::Damaged)
        StationMessageBox(LoadText(IDS_DATABASE_ERROR) + "\n\n" +
                              appcommon::DatabaseProblemText(
                                  fault, KTGF::MakePath(tarvic::DataFolder(), tarvic::kDatabaseFileName)),
                          MB_OK | MB_ICONSTOP);
    else
        StationMessageBox(IDS_DATABASE_ERROR, MB_OK | MB_ICONSTOP);
}

void TellListNotRead()
{
    StationMessageBox(appcommon::ListNotReadText(g_Database.GetLastFault(),
                                                 KTGF::MakePath(tarvic::DataFolder(), tarvic::kDatabaseFileName)),
                      MB_OK | MB_ICONERROR);
}

void MakeUpperCase(CWnd& dialog, int editId)
{
    CString text;
    dialog.GetDlgItemText(editId, text);
    CString upper = text;
    upper.MakeUpper();
    // The text is set only when upper-casing changed it, so an edit that is already upper case
    // gets no new text and no change notification.
    if (upper != text)
        dialog.SetDlgItemText(editId, upper);
}

} // namespace tarvic::records
