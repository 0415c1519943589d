// CView: drawing, initial update, routing to the document, and the print loop.
#include "platform/ui/framework/View.h"

#include "platform/core/ResourceModule.h"
#include "platform/core/WriteFailure.h"
#include "platform/gdi/WindowDCs.h"
#include "platform/msg/MessageBoxService.h"
#include "platform/ui/framework/DocTemplate.h"
#include "platform/ui/framework/Document.h"
#include "platform/ui/framework/FrameWnd.h"
#include "platform/ui/printing/PrintInfo.h"
#include "platform/ui/printing/PrintPreview.h"

namespace {
constexpr int kMouseActivate = 1; // MA_ACTIVATE: activate, and pass the click on
} // namespace

CView::~CView()
{
    // Detaching here keeps the document from holding a pointer to a deleted view.
    if (m_pDocument)
        m_pDocument->RemoveView(this);
}

const platform::MessageMap* CView::GetThisMessageMap()
{
    using namespace platform::msgmap;
    static constexpr platform::MessageMapEntry kEntries[] = {
        Message<WM_CREATE, &CView::OnCreate>(),
        Message<WM_DESTROY, &CView::OnDestroy>(),
        Message<WM_PAINT, &CView::OnPaint>(),
        Message<WM_MOUSEACTIVATE, &CView::OnMouseActivate>(),
        Message<WM_INITIALUPDATE, &CView::OnInitialUpdateMessage>(),
    };
    static constexpr platform::MessageMap kMap { &CWnd::GetThisMessageMap, kEntries };
    return &kMap;
}

CFrameWnd* CView::GetParentFrame() const { return AfxGetParentFrame(this); }

BOOL CView::PreCreateWindow(CREATESTRUCT& cs)
{
    if (!CWnd::PreCreateWindow(cs))
        return FALSE;
    // Clipping siblings keeps the view's painting off child windows beside it in the frame.
    cs.style |= WS_CLIPSIBLINGS;
    return TRUE;
}

int CView::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CWnd::OnCreate(lpcs) == -1)
        return -1;
    // The create context passed as the creation parameter names the document; joining it here ties
    // the view to that document.
    auto* context = static_cast<CCreateContext*>(lpcs ? lpcs->lpCreateParams : nullptr);
    if (context && context->m_pCurrentDoc)
        context->m_pCurrentDoc->AddView(this);
    return 0;
}

void CView::OnDestroy()
{
    // An open preview is destroyed first, while the view it draws from is still alive.
    if (m_pPreview && ::IsWindow(m_pPreview->m_hWnd))
        m_pPreview->DestroyWindow();
    // The frame stops naming this view as active, so it keeps no pointer to a destroyed window.
    if (CFrameWnd* frame = GetParentFrame(); frame && frame->GetActiveView() == this)
        frame->SetActiveView(nullptr, FALSE);
    Default();
}

void CView::PostNcDestroy()
{
    // The document may close itself when its last view goes.
    if (m_pDocument)
        m_pDocument->RemoveView(this);
    // The window's final message deletes the C++ object, so a view must be created on the heap.
    delete this;
}

void CView::OnPaint()
{
    CPaintDC dc(this);
    // Screen painting passes no print info, so OnPrepareDC does only the view's own set-up.
    OnPrepareDC(&dc);
    OnDraw(&dc);
}

int CView::OnMouseActivate(CWnd*, UINT, UINT)
{
    if (CFrameWnd* frame = GetParentFrame()) {
        // A click on the active view that does not hold the focus (nor one of its windows)
        // activates it again, so that it takes the focus back.
        HWND focus = ::GetFocus();
        if (frame->GetActiveView() == this && focus != m_hWnd && !::IsChild(m_hWnd, focus))
            OnActivateView(TRUE, this, this);
        else
            frame->SetActiveView(this);
    }
    // Returning activate lets the click reach the view after activation.
    return kMouseActivate;
}

LRESULT CView::OnInitialUpdateMessage(WPARAM, LPARAM)
{
    OnInitialUpdate();
    return 0;
}

void CView::OnInitialUpdate() { OnUpdate(nullptr, 0, nullptr); }

void CView::OnUpdate(CView*, LPARAM, CObject*) { Invalidate(TRUE); }

void CView::OnActivateView(BOOL bActivate, CView* pActivateView, CView*)
{
    if (bActivate && pActivateView == this && ::IsWindow(m_hWnd))
        SetFocus();
}

void CView::OnPrepareDC(CDC* pDC, CPrintInfo* pInfo)
{
    (void)pDC;
    // Printing stops after the last page; a view that never said how many pages it has gets one.
    if (!pInfo)
        return;
    // With a page limit, printing stops once the current page passes the maximum; without one it
    // stops after the first page: from page 1, page 1 prints and page 2 ends the job.
    if (pInfo->HasPageLimit() ? pInfo->m_nCurPage > pInfo->GetMaxPage() : pInfo->m_nCurPage > pInfo->GetFromPage())
        pInfo->m_bContinuePrinting = FALSE;
}

BOOL CView::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    // The view's own map is tried first; a command it does not handle goes on to its document.
    return m_pDocument && m_pDocument->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

// ---- printing ----

BOOL CView::OnPreparePrinting(CPrintInfo* pInfo) { return DoPreparePrinting(pInfo); }

BOOL CView::DoPreparePrinting(CPrintInfo* pInfo)
{
    // With no print dialog there is no printer to prepare.
    if (!pInfo || !pInfo->m_pPD)
        return FALSE;
    CPrintDialog& dialog = *pInfo->m_pPD;
    // Direct print and preview only fill in the default printer, and return GetDefaults' result.
    if (pInfo->m_bDirect || pInfo->m_bPreview)
        return dialog.GetDefaults();
    // The dialog starts from the printer and mode print setup chose.
    dialog.GetDefaults();
    // Owning the dialog to the view keeps it modal over the view's window.
    dialog.m_pd.hwndOwner = m_hWnd;
    return dialog.DoModal() == IDOK;
}

void CView::OnBeginPrinting(CDC*, CPrintInfo*) {}

void CView::OnPrint(CDC* pDC, CPrintInfo*) { OnDraw(pDC); }

void CView::OnEndPrinting(CDC*, CPrintInfo*) {}

void CView::OnEndPrintPreview(CDC* pDC, CPrintInfo* pInfo, POINT, CPrintPreview*) { OnEndPrinting(pDC, pInfo); }

void CView::OnFilePrint()
{
    CPrintInfo info;
    const MSG* current = GetCurrentMessage();
    // ID_FILE_PRINT and ID_FILE_PRINT_DIRECT share this handler; the command that sent it decides
    // whether the dialog is skipped.
    if (current && current->message == WM_COMMAND && LOWORD(current->wParam) == ID_FILE_PRINT_DIRECT)
        info.m_bDirect = TRUE;
    if (!OnPreparePrinting(&info))
        return;
    CString failure;
    // An empty failure means nothing to report (no printer DC, or no pages), so no box is shown.
    if (!PrintPages(info, failure) && !failure.IsEmpty())
        AfxMessageBox(failure, MB_OK | MB_ICONERROR);
}

namespace {

constexpr UINT kPrintNotWritten = 0xF140;
constexpr UINT kPrinterRefused = 0xF141;

const platform::StringEntry kPrintStrings[] = {
    { kPrintNotWritten, "The pages could not be printed to this file:\n%1\n\n%2" },
    { kPrinterRefused, "The pages could not be handed to the printer %1: the printing system did not take them." },
};
// Registering the table is what lets LoadString find these two IDs.
const platform::ResourceModuleRegistration s_printStrings("Platform", { .strings = kPrintStrings });

// What the user is told of a job that `dc` could not put out to `output` (a file; empty for a
// printer's queue) or to `printer`.
CString PrintFailureText(const CDC& dc, const CString& output, const CString& printer)
{
    const CDC::DocFailure failure = dc.GetDocFailure();
    CString text;
    if (!output.IsEmpty()) {
        text.LoadString(kPrintNotWritten);
        text.Replace("%1", output);
        // A write error recorded on the DC names the cause when there is one; otherwise the
        // thread's last error does.
        text.Replace("%2", platform::WriteFailureText(failure.writeError != ERROR_SUCCESS ? failure.writeError
                                                                                            : GetLastError()));
        return text;
    }
    // For a printer queue, a recorded write error is reported as itself; otherwise the printer is
    // named as refusing the job.
    if (failure.writeError != ERROR_SUCCESS)
        return platform::WriteFailureText(failure.writeError);
    text.LoadString(kPrinterRefused);
    text.Replace("%1", printer);
    return text;
}

} // namespace

BOOL CView::PrintPages(CPrintInfo& info, CString& failure)
{
    CDC dc;
    // No printer DC means no job and an empty failure.
    if (!info.m_pPD->CreatePrinterDC(dc))
        return FALSE;
    // OnBeginPrinting may set the page range that is checked just after.
    OnBeginPrinting(&dc, &info);
    // A job whose view found no page to print starts no document at all.
    if (info.GetToPage() < info.GetFromPage()) {
        OnEndPrinting(&dc, &info);
        return FALSE;
    }

    CString title = m_pDocument ? m_pDocument->GetTitle() : CString();
    CString output = info.m_pPD->GetOutputFile();
    DOCINFO doc;
    doc.lpszDocName = title;
    // A null output sends the job to the printer's queue; a name prints into that file.
    doc.lpszOutput = output.IsEmpty() ? nullptr : static_cast<LPCSTR>(output);
    if (dc.StartDoc(&doc) <= 0) {
        failure = PrintFailureText(dc, output, info.m_pPD->GetDeviceName());
        // OnEndPrinting runs on every path once OnBeginPrinting has, so a view can free what it
        // set up.
        OnEndPrinting(&dc, &info);
        return FALSE;
    }
    bool ok = true;
    UINT last = info.GetToPage();
    for (info.m_nCurPage = info.GetFromPage(); info.m_nCurPage <= last; ++info.m_nCurPage) {
        // Pages the user did not choose are skipped without asking the view.
        if (!info.IsChosenPage(info.m_nCurPage))
            continue;
        OnPrepareDC(&dc, &info);
        if (!info.m_bContinuePrinting)
            break;
        if (dc.StartPage() <= 0) {
            ok = false;
            break;
        }
        // Each page gets the device's full printable area to draw in.
        info.m_rectDraw.SetRect(0, 0, dc.GetDeviceCaps(HORZRES), dc.GetDeviceCaps(VERTRES));
        int saved = dc.SaveDC();
        OnPrint(&dc, &info);
        // The DC state is restored after each page so one page's changes do not carry into the
        // next.
        dc.RestoreDC(saved);
        if (dc.EndPage() <= 0) {
            ok = false;
            break;
        }
    }
    // EndDoc runs only when every page went out; a failed page aborts the job instead, so no
    // partial document is left in the queue or file.
    if (ok)
        ok = dc.EndDoc() > 0;
    else
        dc.AbortDoc();
    if (!ok)
        failure = PrintFailureText(dc, output, info.m_pPD->GetDeviceName());
    OnEndPrinting(&dc, &info);
    return ok ? TRUE : FALSE;
}

void CView::OnFilePrintPreview()
{
    // Only one preview per view at a time.
    if (m_pPreview)
        return;
    auto info = std::make_unique<CPrintInfo>();
    info->m_bPreview = TRUE;
    if (!OnPreparePrinting(info.get()))
        return;
    CFrameWnd* frame = GetParentFrame();
    if (!frame)
        return;
    // The print info moves into the preview; if preparation failed above, the unique_ptr frees it
    // instead.
    auto* preview = new CPrintPreview(this, std::move(info));
    preview->Start(frame);
}
