// CPrintDialog on the common-dialog service.
#include "platform/ui/printing/PrintDialog.h"

#include "platform/gdi/CDC.h"
#include "platform/msg/CommonDialogService.h"
#include "platform/ui/framework/WinApp.h"

#include <algorithm>

CPrintDialog::CPrintDialog(BOOL bPrintSetupOnly, DWORD dwFlags, CWnd* pParentWnd) : m_pParentWnd(pParentWnd)
{
    m_pd.Flags = dwFlags | (bPrintSetupOnly ? PD_PRINTSETUP : 0);
}

INT_PTR CPrintDialog::DoModal()
{
    platform::msg::CommonDialogRequest request;
    request.kind = platform::msg::CommonDialogKind::Print;
    // An owner set in m_pd wins, then the parent window's handle; with neither the dialog has no
    // owner.
    request.owner = m_pd.hwndOwner ? m_pd.hwndOwner : (m_pParentWnd ? m_pParentWnd->GetSafeHwnd() : nullptr);
    request.flags = m_pd.Flags;
    request.paperSize = m_devMode.dmPaperSize;
    request.paperWidth = m_devMode.dmPaperWidth;
    request.paperLength = m_devMode.dmPaperLength;
    request.orientation = m_devMode.dmOrientation;
    platform::msg::CommonDialogAnswer answer = platform::msg::RunCommonDialog(request);
    // On cancel, the printer, output file, mode and page ranges all keep their earlier values.
    if (!answer.accepted)
        return IDCANCEL;
    m_printer = answer.printer;
    m_outputFile = answer.outputFile;
    TakeAnswer(answer);
    return IDOK;
}

void CPrintDialog::TakeAnswer(const platform::msg::CommonDialogAnswer& answer)
{
    // What the user chose is what is printed: the paper, its orientation and the resolution ...
    DEVMODE& mode = m_devMode;
    // A zero paper size or orientation means the answer made no choice, so the mode keeps its own
    // value and its dmFields bit is left as it was.
    if (answer.paperSize != 0) {
        mode.dmPaperSize = answer.paperSize;
        mode.dmPaperWidth = answer.paperWidth;
        mode.dmPaperLength = answer.paperLength;
        mode.dmFields |= DM_PAPERSIZE;
    }
    if (answer.orientation != 0) {
        mode.dmOrientation = answer.orientation;
        mode.dmFields |= DM_ORIENTATION;
    }
    if (answer.dotsPerInch > 0) {
        mode.dmPrintQuality = answer.dotsPerInch;
        mode.dmFields |= DM_PRINTQUALITY;
    }
    // ... the copies and the pages the printer puts out, where it cannot print and what its
    // queue is told ...
    mode.dmCopies = std::max<short>(1, answer.copies);
    mode.dmCollate = answer.collate ? DMCOLLATE_TRUE : DMCOLLATE_FALSE;
    mode.dmReverse = answer.reverse ? 1 : 0;
    mode.dmPageSet = answer.pageSet;
    mode.dmHardMarginLeft = answer.hardMarginLeft;
    mode.dmHardMarginTop = answer.hardMarginTop;
    mode.dmHardMarginRight = answer.hardMarginRight;
    mode.dmHardMarginBottom = answer.hardMarginBottom;
    mode.dmQueueOptions = answer.queueOptions;
    // nCopies mirrors dmCopies, which is at least 1: an answer of 0 copies gives 1.
    m_pd.nCopies = static_cast<WORD>(mode.dmCopies);
    m_pd.Flags = answer.collate ? (m_pd.Flags | PD_COLLATE) : (m_pd.Flags & ~PD_COLLATE);
    // ... and the pages the job prints.
    m_pageRanges = answer.pageRanges;
    // Both page flags are cleared first, so an answer without page ranges leaves PrintAll true.
    m_pd.Flags &= ~(PD_PAGENUMS | PD_SELECTION);
    if (!m_pageRanges.empty()) {
        // From and To span all runs, from the smallest first to the largest last: runs 3-5 and
        // 9-12 give 3 to 12, and the gap stays only in m_pageRanges.
        int first = m_pageRanges.front().first, last = m_pageRanges.front().last;
        for (const auto& range : m_pageRanges) {
            first = std::min(first, range.first);
            last = std::max(last, range.last);
        }
        m_pd.Flags |= PD_PAGENUMS;
        // The span is clamped into a WORD of 1 to 65535, so a first page of 0 becomes 1.
        m_pd.nFromPage = static_cast<WORD>(std::clamp(first, 1, 0xFFFF));
        m_pd.nToPage = static_cast<WORD>(std::clamp(last, 1, 0xFFFF));
    }
}

BOOL CPrintDialog::GetDefaults()
{
    // The printer print setup chose, else the printing system's default queue (an empty name).
    CWinApp* app = AfxGetApp();
    // Without an application object the printer name is empty and the mode is left as it is.
    m_printer = app ? app->GetPrinterName() : CString();
    if (app) {
        // The caller's mode is copied before the application's mode replaces it; only its
        // orientation, and only when DM_ORIENTATION was set, is put back.
        const DEVMODE caller = m_devMode;
        m_devMode = app->GetPrinterMode();
        if (caller.dmFields & DM_ORIENTATION) {
            m_devMode.dmOrientation = caller.dmOrientation;
            m_devMode.dmFields |= DM_ORIENTATION;
        }
    }
    // Defaults never print to a file.
    m_outputFile.Empty();
    return TRUE;
}

BOOL CPrintDialog::CreatePrinterDC(CDC& dc)
{
    // The DC uses the mode as it is now, so changes made through GetDevMode after DoModal or
    // GetDefaults take effect.
    return dc.CreatePrinterDC(m_printer, &m_devMode);
}
