// The pages of the study information.
#include "tarlux/study/CStudyPageDlg.h"

using namespace platform::msgmap;

namespace tarlux {

// The template id is kept because Create takes only the parent, and each derived page passes its
// own template here.
CStudyPageDlg::CStudyPageDlg(UINT nIDTemplate) : CDialog(nIDTemplate), m_nTemplate(nIDTemplate) {}

const platform::MessageMap* CStudyPageDlg::GetThisMessageMap()
{
    static constexpr platform::MessageMapEntry kEntries[] = {
        Message<WM_SIZE, &CStudyPageDlg::OnSize>(),
    };
    static constexpr platform::MessageMap kMap { &CDialog::GetThisMessageMap, kEntries };
    return &kMap;
}

BOOL CStudyPageDlg::Create(CWnd* pParentWnd) { return CDialog::Create(m_nTemplate, pParentWnd); }

// Enter would press a default button the page does not have; the key goes nowhere.
BOOL CStudyPageDlg::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN)
        return TRUE;
    return CDialog::PreTranslateMessage(pMsg);
}

// The guard lets a size that arrives while the view has no window pass without moving or
// rebuilding it. With a 200 by 100 client, the view is moved to (1,1)-(199,99), 198 by 98 pixels,
// then rebuilt for that size.
void CStudyPageDlg::PlaceView()
{
    CWnd& view = ViewControl();
    if (!::IsWindow(view.m_hWnd))
        return;
    CRect client;
    GetClientRect(&client);
    client.DeflateRect(1, 1);
    view.MoveWindow(&client);
    view.Invalidate();
    ResetViewControl();
}

void CStudyPageDlg::OnSize(UINT nType, int cx, int cy)
{
    CDialog::OnSize(nType, cx, cy);
    PlaceView();
}

void CStudyPageDlg::Refresh()
{
    if (::IsWindow(ViewControl().m_hWnd))
        ResetViewControl();
}

// Unlike Refresh, this goes through the start-of-study rebuild. The trend page rebuilds the same
// way for both, and the wave page goes back to its start.
void CStudyPageDlg::ShowNewStudy()
{
    if (::IsWindow(ViewControl().m_hWnd))
        ResetViewControlFromStart();
}

} // namespace tarlux
