// The review form: its three dialogs, their layout and the review context's messages.
#include "tarlux/view/CTarluxIIView.h"

#include "tarlux/app/CMainFrame.h"
#include "tarlux/app/ReviewDatabase.h"
#include "tarlux/context/CReviewContext.h"
#include "tarlux/res/TarluxResources.h"
#include "tarlux/settings/CEnvironmentSettingDlg.h"

#include "platform/gdi/CDC.h"
#include "platform/gdi/CGdiObject.h"
#include "platform/ui/framework/FrameWnd.h"

#include <algorithm>

using namespace platform::msgmap;

namespace tarlux {
namespace {

// The gap between the dialogs and the form's edges.
constexpr int kEdge = 2;
// The text colour OnCtlColor sets on every dialog, static, button, edit and list box that asks the
// form for its colours.
constexpr COLORREF kFormText = RGB(0, 0, 0);

} // namespace

// The form is built from IDD_TARLUXII_FORM, the same template FitFrameToForm measures to size the
// frame.
CTarluxIIView::CTarluxIIView() : CFormView(IDD_TARLUXII_FORM) {}

// The table chains to the form view's map, so a message with no entry here is looked up in the
// base class's map.
const platform::MessageMap* CTarluxIIView::GetThisMessageMap()
{
    // All five control-colour messages share one handler, so every kind of child control on the
    // form gets the same text colour and white brush.
    static constexpr platform::MessageMapEntry kEntries[] = {
        Message<WM_SIZE, &CTarluxIIView::OnSize>(),
        Message<WM_DESTROY, &CTarluxIIView::OnDestroy>(),
        Message<WM_ERASEBKGND, &CTarluxIIView::OnEraseBkgnd>(),
        Message<WM_CTLCOLORDLG, &CTarluxIIView::OnCtlColor>(),
        Message<WM_CTLCOLORSTATIC, &CTarluxIIView::OnCtlColor>(),
        Message<WM_CTLCOLORBTN, &CTarluxIIView::OnCtlColor>(),
        Message<WM_CTLCOLOREDIT, &CTarluxIIView::OnCtlColor>(),
        Message<WM_CTLCOLORLISTBOX, &CTarluxIIView::OnCtlColor>(),
        Message<WM_PATIENT_CHANGED, &CTarluxIIView::OnPatientChanged>(),
        Message<WM_STUDY_CHANGED, &CTarluxIIView::OnStudyChanged>(),
        Message<WM_PATIENT_LIST_REFRESH, &CTarluxIIView::OnPatientListRefresh>(),
        Message<WM_PATIENT_INFO_REFRESH, &CTarluxIIView::OnPatientInfoRefresh>(),
        Message<WM_SETTINGS_CHANGED, &CTarluxIIView::OnSettingsChanged>(),
        Command<&CTarluxIIView::OnReviewExit>(ID_REVIEW_EXIT),
        Command<&CTarluxIIView::OnReviewSetting>(ID_REVIEW_SETTING),
        Command<&CTarluxIIView::OnReviewPrint>(ID_REVIEW_PRINT),
        Command<&CTarluxIIView::OnReviewPreview>(ID_REVIEW_PREVIEW),
        Command<&CTarluxIIView::OnReviewImage>(ID_REVIEW_IMAGE),
        // The framework's own print commands (the preview's "Print..." sends the first) print
        // the job the trend print dialog last chose.
        Command<&CView::OnFilePrint>(ID_FILE_PRINT),
        Command<&CView::OnFilePrint>(ID_FILE_PRINT_DIRECT),
        Command<&CView::OnFilePrintPreview>(ID_FILE_PRINT_PREVIEW),
    };
    // The first member is the base map's accessor, not its map, so the chain is followed when a
    // message is looked up.
    static constexpr platform::MessageMap kMap { &CFormView::GetThisMessageMap, kEntries };
    return &kMap;
}

BOOL CTarluxIIView::PreCreateWindow(CREATESTRUCT& cs)
{
    if (!CFormView::PreCreateWindow(cs))
        return FALSE;
    // Both scroll-bar styles are cleared whatever the base set: LayoutDialogs fits the dialogs to
    // the client instead of scrolling them.
    cs.style &= ~static_cast<LONG>(WS_HSCROLL | WS_VSCROLL);
    return TRUE;
}

// ---- start ---------------------------------------------------------------------------------------------

void CTarluxIIView::OnInitialUpdate()
{
    // The base update runs first; RecalcLayout then places the frame's bars so the view's client
    // size is current before FitFrameToForm compares it with the form.
    CFormView::OnInitialUpdate();
    if (CFrameWnd* frame = GetParentFrame())
        frame->RecalcLayout();
    FitFrameToForm();

    // The context gets this window before the database is connected and the dialogs are made, so a
    // change reported while they start already has a view to be posted to.
    CReviewContext::GetInstance()->SetView(m_hWnd);
    ConnectReviewDatabase();
    CreateDialogs();
}

void CTarluxIIView::FitFrameToForm()
{
    // A frame that is not a CMainFrame, or a missing template, leaves the frame's size as it is.
    auto* frame = dynamic_cast<CMainFrame*>(GetParentFrame());
    const platform::DialogTemplate* form = platform::FindDialogTemplate(IDD_TARLUXII_FORM);
    if (!frame || !form)
        return;
    // MapDialogRect turns the template's dialog units into pixels with this window's dialog font.
    CRect formRect(0, 0, form->cx, form->cy);
    ::MapDialogRect(m_hWnd, &formRect);
    CRect client;
    GetClientRect(&client);
    // No larger than the form needs, yet never smaller than the smallest size nor larger than the
    // work area: the window's edges and its close box stay on the screen.
    CRect frameClient;
    frame->GetClientRect(&frameClient);
    // Example: a 1200x800 client and a 1000x700 form shrink the frame's client by 200x100; a
    // client smaller than the form gives 0 on that side, so the frame is never grown here.
    frame->PlaceForClient(frameClient.Size() - CSize(std::max(0, client.Width() - formRect.Width()),
                                                     std::max(0, client.Height() - formRect.Height())));
}

void CTarluxIIView::CreateDialogs()
{
    // Each row pairs a dialog with a non-capturing lambda that calls its own class's Create; the
    // cast is valid only because every row's lambda matches the class of its own dialog.
    const struct
    {
        CDialog* dialog;
        BOOL (*create)(CDialog*, CWnd*);
        int frame;
    } places[] = {
        { &m_patientList, [](CDialog* d, CWnd* p) { return static_cast<CPatientListDlg*>(d)->Create(p); },
          IDC_FRAME_PATIENT_LIST },
        { &m_patientInfo, [](CDialog* d, CWnd* p) { return static_cast<CPatientInfoDlg*>(d)->Create(p); },
          IDC_FRAME_PATIENT_INFO },
        { &m_studyInfo, [](CDialog* d, CWnd* p) { return static_cast<CStudyInfoDlg*>(d)->Create(p); },
          IDC_FRAME_STUDY_INFO },
    };
    for (const auto& place : places) {
        // A dialog whose Create fails is skipped: it is neither placed nor shown, and its marking
        // frame stays visible.
        if (!place.create(place.dialog, this))
            continue;
        // Without its frame the dialog keeps the position its own template gives, yet is still
        // shown.
        if (CWnd* frame = GetDlgItem(place.frame)) {
            CRect r;
            frame->GetWindowRect(&r);
            ScreenToClient(&r);
            place.dialog->MoveWindow(&r);
            // The frame only marks the place; the dialog stands in it.
            frame->ShowWindow(SW_HIDE);
        }
        place.dialog->Invalidate();
        place.dialog->ShowWindow(SW_SHOW);
    }
}

// ---- layout --------------------------------------------------------------------------------------------

void CTarluxIIView::LayoutDialogs()
{
    CRect client;
    GetClientRect(&client);
    // Each frame is moved to the new rectangle too, so it keeps recording the size the next layout
    // starts from; the dialog is moved only once it exists, as WM_SIZE can arrive before
    // OnInitialUpdate has made the dialogs.
    const auto place = [this](int frameId, CWnd& dialog, auto rectFor) {
        CWnd* frame = GetDlgItem(frameId);
        if (!frame)
            return;
        CRect r;
        frame->GetWindowRect(&r);
        ScreenToClient(&r);
        const CRect target = rectFor(r);
        frame->MoveWindow(&target);
        if (::IsWindow(dialog.m_hWnd)) {
            dialog.MoveWindow(&target);
            dialog.Invalidate();
        }
    };
    // The patient list keeps its width and fills the height.
    place(IDC_FRAME_PATIENT_LIST, m_patientList, [&](const CRect& r) {
        // Example: a 1000x700 client and a 300-pixel-wide list frame give (2, 2, 302, 698).
        return CRect(client.left + kEdge, client.top + kEdge, client.left + kEdge + r.Width(), client.bottom - kEdge);
    });
    // The patient information keeps its height and fills the width.
    place(IDC_FRAME_PATIENT_INFO, m_patientInfo, [&](const CRect& r) {
        // The left edge stays where the frame already was, so the gap next to the patient list is
        // the template's, not kEdge.
        return CRect(r.left, client.top + kEdge, client.right - kEdge, client.top + kEdge + r.Height());
    });
    // The study information fills the rest.
    place(IDC_FRAME_STUDY_INFO, m_studyInfo,
          [&](const CRect& r) { return CRect(r.left, r.top, client.right - kEdge, client.bottom - kEdge); });
}

void CTarluxIIView::OnSize(UINT nType, int cx, int cy)
{
    CFormView::OnSize(nType, cx, cy);
    LayoutDialogs();
}

// ---- end -----------------------------------------------------------------------------------------------

void CTarluxIIView::OnDestroy()
{
    // The dialogs are destroyed only while still windows, and the context is deleted last, after
    // the dialogs it serves are gone.
    CFormView::OnDestroy();
    for (CWnd* dialog : { static_cast<CWnd*>(&m_patientList), static_cast<CWnd*>(&m_patientInfo),
                          static_cast<CWnd*>(&m_studyInfo) })
        if (::IsWindow(dialog->m_hWnd))
            dialog->DestroyWindow();
    CReviewContext::DeleteInstance();
}

// ---- colours -------------------------------------------------------------------------------------------

BOOL CTarluxIIView::OnEraseBkgnd(CDC* pDC)
{
    CRect r;
    GetClientRect(&r);
    if (pDC)
        pDC->FillSolidRect(&r, RGB(255, 255, 255));
    // TRUE tells the framework the background is erased, so the white fill is not painted over;
    // TRUE is returned even without a DC.
    return TRUE;
}

HBRUSH CTarluxIIView::OnCtlColor(CDC* pDC, CWnd*, UINT)
{
    if (pDC) {
        pDC->SetTextColor(kFormText);
        pDC->SetBkColor(kFormText);
    }
    // A stock brush belongs to the system and is never deleted, so returning it needs no cleanup.
    return reinterpret_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH));
}

// ---- the review context's messages ---------------------------------------------------------------------

LRESULT CTarluxIIView::OnPatientChanged(WPARAM, LPARAM)
{
    m_patientInfo.LoadPatient();
    return 0;
}

LRESULT CTarluxIIView::OnStudyChanged(WPARAM, LPARAM)
{
    // The context is told each message was taken, even one that arrives during a load; loading
    // calls LoadStudy, which may show a message box and so dispatch a new WM_STUDY_CHANGED into
    // this handler; that one only sets the flag, and the loop loads again afterwards, so any
    // number of changes during one load cost one more load.
    CReviewContext::GetInstance()->OnStudyChangedTaken();
    if (m_bLoadingStudy) {
        m_bStudyChangedWhileLoading = true;
        return 0;
    }
    m_bLoadingStudy = true;
    do {
        m_bStudyChangedWhileLoading = false;
        m_studyInfo.LoadStudy();
    } while (m_bStudyChangedWhileLoading);
    m_bLoadingStudy = false;
    return 0;
}

LRESULT CTarluxIIView::OnPatientListRefresh(WPARAM, LPARAM)
{
    m_patientList.Search();
    return 0;
}

LRESULT CTarluxIIView::OnPatientInfoRefresh(WPARAM, LPARAM)
{
    m_patientInfo.LoadPatient();
    return 0;
}

LRESULT CTarluxIIView::OnSettingsChanged(WPARAM, LPARAM)
{
    m_studyInfo.RefreshPages();
    return 0;
}

// ---- toolbar -------------------------------------------------------------------------------------------

void CTarluxIIView::OnReviewExit()
{
    // SendMessage runs the parent's close handling before this command returns.
    if (CWnd* frame = GetParent())
        frame->SendMessage(WM_CLOSE);
}

void CTarluxIIView::OnReviewSetting()
{
    CEnvironmentSettingDlg sheet;
    // The sheet gets this view's window to notify, which is how a settings change comes back here
    // as WM_SETTINGS_CHANGED and refreshes the study's pages.
    sheet.SetNotifyWnd(m_hWnd);
    sheet.DoModal();
}

} // namespace tarlux
