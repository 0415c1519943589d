// Helpers of the review station's dialogs.
#include "tarlux/common/ReviewDialogs.h"

#include "ktutil/KTGF.h"

#include "platform/gdi/CBrush.h"
#include "platform/gdi/CDC.h"
#include "platform/ui/controls/ComboBox.h"

#include <algorithm>

namespace tarlux {

// The colon is appended after the string table's text, so a label reads as its text followed by "
// : ".
CString LoadText(UINT stringId, bool colon)
{
    CString text = KTGF::GetString(stringId);
    if (colon)
        text += " : ";
    return text;
}

void SetLabelTexts(CWnd& dialog, std::span<const LabelText> labels)
{
    for (const LabelText& label : labels)
        dialog.SetDlgItemText(label.id, LoadText(label.stringId, label.colon));
}

// ResetContent comes first so a refill does not double the list. When several entries hold
// `value`, the last one added stays selected, because SetCurSel runs at each match; when none
// holds it, nothing is selected.
void FillMapCombo(CComboBox& combo, NRConstMap::CMAP_TYPE map, long value)
{
    combo.ResetContent();
    const int size = NRConstMap::GetMapSize(map);
    for (int i = 0; i < size; ++i) {
        const int index = combo.AddString(NRConstMap::GetMapText(map, i));
        const long entry = NRConstMap::GetMapConst(map, i);
        combo.SetItemData(index, static_cast<DWORD_PTR>(entry));
        if (entry == value)
            combo.SetCurSel(index);
    }
}

// GetCurSel answers a negative index when nothing is selected, and the caller's `keep` is returned
// then.
long SelectedItemData(const CComboBox& combo, long keep)
{
    const int selection = combo.GetCurSel();
    return selection < 0 ? keep : static_cast<long>(combo.GetItemData(selection));
}

void EnableControls(CWnd& dialog, std::span<const int> ids, BOOL enable)
{
    for (const int id : ids)
        if (CWnd* control = dialog.GetDlgItem(id))
            control->EnableWindow(enable);
}

bool IsEnterOn(const MSG* pMsg, const CWnd& control)
{
    return pMsg != nullptr && pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN && pMsg->hwnd != nullptr &&
           pMsg->hwnd == control.GetSafeHwnd();
}

// Null comes back for a control whose id is not in `ids` and that is not the dialog itself, and
// also while the brush has no handle yet. In both cases the caller paints with the default. The
// brush stays owned by the caller.
HBRUSH DialogBrushFor(const CBrush& brush, CDC* pDC, CWnd* pWnd, UINT nCtlColor, std::span<const int> ids)
{
    const int id = pWnd ? pWnd->GetDlgCtrlID() : 0;
    const bool own = nCtlColor == CTLCOLOR_DLG || std::find(ids.begin(), ids.end(), id) != ids.end();
    if (!own || !brush.GetSafeHandle())
        return nullptr;
    if (pDC)
        pDC->SetBkMode(TRANSPARENT);
    return static_cast<HBRUSH>(brush);
}

} // namespace tarlux
