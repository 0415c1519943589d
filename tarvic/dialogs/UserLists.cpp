// Users in lists.
#include "tarvic/dialogs/UserLists.h"

#include "tarvic/app/StationGlobals.h"
#include "tarvic/dialogs/BedDialogControls.h"
#include "tarvic/dialogs/RecordLists.h"
#include "tarvic/res/UserDialogIds.h"

#include "nrdata/table/TBLUser.h"

#include "ktutil/KTGF.h"
#include "ktutilex/KTAdo.h"

#include <array>

namespace tarvic::records {

CString UserLevelText(long level)
{
    // Only the three known levels have a name. Any other value shows as an empty cell.
    switch (level) {
    case kLevelSystem: return tarvic::bed::LoadText(IDS_SYSTEM);
    case kLevelNurse: return tarvic::bed::LoadText(IDS_NURSE);
    case kLevelDoctor: return tarvic::bed::LoadText(IDS_DOCTOR);
    default: return {};
    }
}

// id and name are taken by value, so trimming them leaves the caller's strings alone.
CString BuildUserSearchClause(CString id, CString name, long level)
{
    CString condition;
    // The first part opens the clause with WHERE and later ones join with AND. With no criteria
    // the clause stays empty and every user is listed.
    auto add = [&condition](const CString& part) { condition += (condition.IsEmpty() ? "WHERE " : " AND ") + part; };
    KTGF::Trim(id);
    KTGF::Trim(name);
    if (!id.IsEmpty())
        add(FormatString("M_ID LIKE '%%%s%%'", KTAdo::EscapeString(id).GetString()));
    if (!name.IsEmpty())
        add(FormatString("M_NAME LIKE '%%%s%%'", KTAdo::EscapeString(name).GetString()));
    // A negative level, or kLevelAll or above, adds no level condition.
    if (level >= 0 && level < kLevelAll)
        add(FormatString("M_LEVEL LIKE '%%%ld%%'", level));
    return condition;
}

int FillUserList(CListCtrl& list, const char* clause, UserColumns layout)
{
    // Redraw stays off while the list is emptied and refilled, and is turned back on with an
    // invalidate at the end.
    list.SetRedraw(FALSE);
    list.DeleteAllItems();
    TBLUser cursor(&g_Database);
    const int count = cursor.CursorOpenEx(clause);
    // A negative count means the rows could not be read. The user is told, the loop runs no times,
    // and the list stays empty.
    if (count < 0)
        TellListNotRead();
    int shown = 0;
    for (int i = 0; i < count; ++i) {
        // A row that cannot be read is skipped (the table has told the user); the cursor moves on.
        if (cursor.CursorGet() == 1) {
            const CString level = UserLevelText(cursor.M_LEVEL);
            const CString registered = DayText(cursor.M_REG_DATE);
            // The Manager layout puts the level before the registration date, and the other layout
            // swaps those two columns.
            const std::array<CString, 5> texts =
                layout == UserColumns::Manager
                    ? std::array<CString, 5>{cursor.M_ID, cursor.M_NAME, level, registered, DayText(cursor.M_EDIT_DATE)}
                    : std::array<CString, 5>{cursor.M_ID, cursor.M_NAME, registered, level, DayText(cursor.M_EDIT_DATE)};
            // Rows are inserted at shown rather than i, so skipped rows leave no gaps.
            const int item = list.InsertItem(shown, texts[0]);
            for (int column = 1; column < int(texts.size()); ++column)
                list.SetItemText(item, column, texts[size_t(column)]);
            ++shown;
        }
        cursor.CursorMove();
    }
    cursor.CursorClose();
    list.SetRedraw(TRUE);
    list.Invalidate(FALSE);
    // The result counts the rows inserted, which can be fewer than count.
    return shown;
}

} // namespace tarvic::records
