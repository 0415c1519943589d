/*
 * Decides whether an Enter or Escape key-down goes to dialog processing, first asking the target
 * window through WM_GETDLGCODE whether it wants every key.
 */
#include "appcommon/DialogKeys.h"

#include "platform/msg/WindowApi.h"
#include "platform/ui/controls/Button.h"

namespace appcommon {

bool IsEnterOrEscape(const MSG* pMsg)
{
    if (pMsg == nullptr || pMsg->message != WM_KEYDOWN ||
        (pMsg->wParam != VK_RETURN && pMsg->wParam != VK_ESCAPE))
        return false;
    // With no window, the code is 0 and the key counts.
    const LRESULT code =
        pMsg->hwnd ? ::SendMessage(pMsg->hwnd, WM_GETDLGCODE, pMsg->wParam, reinterpret_cast<LPARAM>(pMsg))
                   : 0;
    return (code & DLGC_WANTALLKEYS) == 0;
}

} // namespace appcommon
