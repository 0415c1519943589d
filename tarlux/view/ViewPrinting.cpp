// The review view's printing: the print dialog, the page count, the cover page and the trend
// pages with their header.
#include "tarlux/view/CTarluxIIView.h"

#include "tarlux/app/ReviewGlobals.h"
#include "tarlux/context/CReviewContext.h"
#include "tarlux/print/DamagedRecordingNote.h"
#include "tarlux/print/ReviewExportName.h"
#include "tarlux/res/TarluxResources.h"
#include "tarlux/trend/ReviewTrendGraph.h"

#include "appcommon/GestationalAge.h"
#include "appcommon/PrintedCover.h"
#include "appcommon/PrintedTrendHeader.h"

#include "ktutil/KTGF.h"
#include "ktutilex/KTAdo.h"
#include "nrdata/config/NyraConfig.h"
#include "nrdata/table/TBLPatientStudy.h"
#include "nrdata/table/TBLUser.h"
#include "nrdata/trend/TrendGraphRenderer.h"

#include "platform/gdi/CDC.h"
#include "platform/ui/printing/PrintDialog.h"
#include "platform/ui/printing/PrintInfo.h"

#include <algorithm>

namespace tarlux {
namespace {

// The margins of a printed page (parts of the page's size); the trend paper inside them is
// printed at the scale its captions state.
constexpr double kSideMargin = 0.03;
// The top margin is larger than the bottom one: the page header is printed above the trend paper.
constexpr double kTopMargin = 0.16;
constexpr double kBottomMargin = 0.10;

// Truncates toward zero: 0.03 of a 3307-pixel width is 99.21, so the side margin is 99.
int Trunc(double v) { return static_cast<int>(v); }

// A date of the patient row: empty for the year 1000 ("no date").
bool HasDate(const COleDateTime& date) { return date.GetStatus() == COleDateTime::valid && date.GetYear() != 1000; }
// An invalid date and the year-1000 marker both print as an empty text.
CString DateText(const COleDateTime& date, const char* format = "%Y-%m-%d")
{
    return HasDate(date) ? date.Format(format) : CString();
}

// The range is in records, one per second, as ShowPrintDialog stores it; both ends go through
// DurationText.
CString RangeText(int start, int end)
{
    return DurationText(start) + "~" + DurationText(end);
}

CString UserName(const CString& id)
{
    // Without a database connection the name is left empty instead of being looked up.
    KTAdo& db = ReviewDatabase();
    return db.IsConnected() ? TBLUser::GetUserNameStringInDatabase(&db, id) : CString();
}

// Gravida or para: empty for -1 ("not chosen").
CString CountText(long value)
{
    CString text;
    // Only -1 is left empty; 0 and every other count is printed.
    if (value != -1)
        text.Format("%d", static_cast<int>(value));
    return text;
}

// The header of every trend page: the patient, her EDC, her doctor and nurse; the study's start,
// the recording's length and the printed interval.
appcommon::PrintedTrendHeader PageHeaderOf(const TBLPatientStudy& row, const ReviewPrintState& print)
{
    // The header is two rows of three fields: the patient in the first row, the recording in the
    // second.
    appcommon::PrintedTrendHeader header;
    header.fields[0][0].Format("%s(%s) : %s(%s %s)", KTGF::GetString(IDS_ID).GetString(),
                               KTGF::GetString(IDS_NAME).GetString(), row.S_ID.GetString(),
                               row.P_FIRST_NAME.GetString(), row.P_LAST_NAME.GetString());
    // Without a date the EDC label is still printed, with an empty value after it.
    if (HasDate(row.P_EDC))
        header.fields[0][1].Format("%s : %s", KTGF::GetString(IDS_EDC).GetString(),
                                   row.P_EDC.Format("%Y-%m-%d").GetString());
    else
        header.fields[0][1].Format("%s :", KTGF::GetString(IDS_EDC).GetString());
    header.fields[0][2].Format("%s/%s : %s/%s", KTGF::GetString(IDS_DOCTOR).GetString(),
                               KTGF::GetString(IDS_NURSE).GetString(), UserName(row.S_DOCTOR_ID).GetString(),
                               UserName(row.S_NURSE_ID).GetString());
    header.fields[1][0].Format("%s : %s", KTGF::GetString(IDS_RECORD_START).GetString(),
                               row.S_START_TIME.Format("%Y-%m-%d, %H:%M:%S").GetString());
    header.fields[1][1].Format("%s : %s", KTGF::GetString(IDS_LENGTH).GetString(),
                               DurationText(print.recordCount).GetString());
    header.fields[1][2].Format("%s : %s", KTGF::GetString(IDS_PRINTED_INTERVAL).GetString(),
                               RangeText(print.options.start, print.options.end).GetString());
    return header;
}

} // namespace

// ---- the print dialog ----------------------------------------------------------------------------------

int CTarluxIIView::ShowPrintDialog()
{
    // No context or no loaded recording returns 0 before the dialog is shown, so no print or
    // preview starts.
    if (!CReviewContext::HasInstance())
        return 0;
    const CRecordReader& reader = CReviewContext::GetInstance()->GetReader();
    if (!reader.IsLoaded())
        return 0;
    TrendPrintChoice choice;
    choice.printAll = 0;
    choice.printCover = 1;
    choice.printTrend = 1;
    choice.trendSpeed = ReviewConfig().ReviewTrendSpeed;
    // The dialog works in minutes: the start rounds down and the end up, e.g. shown records 125 to
    // 250 become minutes 2 to 5; 3601 records give a maximum of 61.
    choice.start = reader.GetShownFirst() / 60;
    choice.end = (reader.GetShownLast() + 59) / 60;
    choice.minimum = 0;
    choice.maximum = (reader.GetRecordCount() + 59) / 60;
    if (!ChooseTrendPrint(choice))
        return 0;
    // The range ends where the recording ends, never in minutes it does not hold.
    m_print.options.start = std::clamp(choice.start * 60, 0, reader.GetRecordCount());
    m_print.options.end = std::clamp(choice.end * 60, m_print.options.start, reader.GetRecordCount());
    m_print.options.trendSpeed = choice.trendSpeed;
    m_print.options.printCover = choice.printCover != 0;
    m_print.options.printGraph = choice.printTrend != 0;
    return 1;
}

// A job without a cover and without trend pages would only cost the printing system an empty
// sheet: it is not started.
void CTarluxIIView::OnReviewPrint()
{
    if (!ShowPrintDialog())
        return;
    const TrendPrintOptions& options = m_print.options;
    // A start equal to the end counts as no trend, so without a cover the job is dropped.
    if (!options.printCover && (!options.printGraph || options.end <= options.start))
        return;
    // The framework's print then calls OnPreparePrinting, OnBeginPrinting and OnPrint for each
    // page.
    OnFilePrint();
}

void CTarluxIIView::OnReviewPreview()
{
    // Preview starts whenever the dialog is confirmed; the empty-job test is only made before
    // printing.
    if (ShowPrintDialog())
        OnFilePrintPreview();
}

// ---- the print job -------------------------------------------------------------------------------------

BOOL CTarluxIIView::OnPreparePrinting(CPrintInfo* pInfo)
{
    // Trend pages are printed (and previewed) landscape: the print dialog opens so, and prints
    // what the user then chooses there.
    if (pInfo && pInfo->m_pPD) {
        // Landscape is written into the device mode before DoPreparePrinting shows the dialog, so
        // it opens landscape and the user's choice there still wins.
        DEVMODE* mode = pInfo->m_pPD->GetDevMode();
        mode->dmOrientation = DMORIENT_LANDSCAPE;
        mode->dmFields |= DM_ORIENTATION;
    }
    return DoPreparePrinting(pInfo);
}

void CTarluxIIView::OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo)
{
    if (!CReviewContext::HasInstance() || !pDC)
        return;
    // The print time is taken once per job, so the cover shows when the job began, not when its
    // page was drawn.
    m_print.printTime = COleDateTime::GetCurrentTime();
    m_print.recordCount = CReviewContext::GetInstance()->GetReader().GetRecordCount();
    // The page size is in the device's pixels, so the margins and the layout follow the printer's
    // resolution.
    m_print.pageWidth = pDC->GetDeviceCaps(HORZRES);
    m_print.pageHeight = pDC->GetDeviceCaps(VERTRES);
    const CRect margin(Trunc(kSideMargin * m_print.pageWidth), Trunc(kTopMargin * m_print.pageHeight),
                       Trunc(kSideMargin * m_print.pageWidth), Trunc(kBottomMargin * m_print.pageHeight));
    // The trend paper under the page header, which every trend page prints whole.
    TBLPatientStudy row;
    CReviewContext::GetInstance()->LoadStudyRow(row);
    // The layout's rectangles and column count are kept in m_print, so OnPrint draws every trend
    // page with the same geometry and the same header.
    appcommon::LayoutPrintedTrendPage(pDC, CRect(0, 0, m_print.pageWidth, m_print.pageHeight), margin,
                                      m_print.options.trendSpeed, nrdata::trend::kReviewTrendStyle,
                                      PageHeaderOf(row, m_print), m_print.upper, m_print.lower, m_print.columns);
    // A records-per-page of 0 means the paper has no room for the trend at its scale.
    m_print.recordsPerPage = TrendRecordsPerPage(static_cast<int>(m_print.columns), m_print.options.trendSpeed);
    // A paper too small for the trend at its scale (and its header) gets no trend page, and the
    // user is told.
    if (m_print.options.printGraph && m_print.options.end > m_print.options.start && m_print.recordsPerPage == 0)
        ::MessageBox(GetSafeHwnd(), KTGF::GetString(IDS_TREND_PAPER_TOO_SMALL), kProgramName, MB_OK | MB_ICONWARNING);
    // The page count is computed from the chosen options and records-per-page.
    if (pInfo)
        pInfo->SetMaxPage(static_cast<UINT>(TrendPrintPageCount(m_print.options, m_print.recordsPerPage)));
}

void CTarluxIIView::OnPrint(CDC* pDC, CPrintInfo* pInfo)
{
    if (!CReviewContext::HasInstance() || !pDC || !pInfo)
        return;
    TBLPatientStudy row;
    if (!CReviewContext::GetInstance()->LoadStudyRow(row))
        return;
    const int page = static_cast<int>(pInfo->m_nCurPage);
    // With a cover chosen, page 1 is always the cover; every other page is mapped to a trend page,
    // and a negative result prints nothing.
    if (m_print.options.printCover && page == 1) {
        DrawCoverPage(row, pDC, m_print.pageWidth, m_print.pageHeight);
        return;
    }
    const int graphPage = TrendGraphPageOf(m_print.options, m_print.recordsPerPage, page);
    if (graphPage < 0)
        return;
    const TrendPageRange range = TrendGraphPageRange(m_print.options, m_print.recordsPerPage, graphPage);
    DrawPageHeader(row, pDC, m_print.pageWidth, m_print.pageHeight, m_print.upper);
    // A copy is passed because the renderer moves the first record on as it draws, while
    // range.last stops it at the page's end.
    int first = range.first;
    DrawTrendGraph(pDC, m_print.upper, m_print.lower, m_print.columns, &first, range.last, m_print.options.trendSpeed,
                   DRAW_PRINT, row.S_START_TIME);
}

// Nothing to release: m_print is kept, and the next job's OnBeginPrinting sets it again.
void CTarluxIIView::OnEndPrinting(CDC*, CPrintInfo*) {}

// ---- the cover page ------------------------------------------------------------------------------------

void CTarluxIIView::DrawCoverPage(const TBLPatientStudy& row, CDC* pDC, int W, int H)
{
    appcommon::PrintedCover cover;
    // The title's time is the job's start, as OnBeginPrinting took it, not the time this page is
    // drawn.
    cover.title.Format("%s %s %s", KTGF::GetString(IDS_COVER_PRODUCT).GetString(),
                       KTGF::GetString(IDS_COVER_VERSION).GetString(),
                       m_print.printTime.Format("%Y-%m-%d, %H:%M:%S").GetString());
    cover.footer = KTGF::GetString(IDS_COVER_FOOTER);

    cover.patientCaption = KTGF::GetString(IDS_PATIENT_INFORMATION);
    cover.patientLabels = { KTGF::GetString(IDS_ID),       KTGF::GetString(IDS_NAME),
                            KTGF::GetString(IDS_BIRTHDAY), KTGF::GetString(IDS_REGISTRATION_DATE),
                            KTGF::GetString(IDS_LMP),      KTGF::GetString(IDS_EDC),
                            KTGF::GetString(IDS_GR) + "/" + KTGF::GetString(IDS_PA), KTGF::GetString(IDS_GA) };
    CString name;
    name.Format("%s %s", row.P_FIRST_NAME.GetString(), row.P_LAST_NAME.GetString());
    cover.patientValues = { row.S_ID,
                            name,
                            DateText(row.P_BIRTHDAY),
                            DateText(row.P_REG_DATE),
                            DateText(row.P_LMP),
                            DateText(row.P_EDC),
                            CountText(row.P_GR) + "/" + CountText(row.P_PA),
                            appcommon::GestationalAgeText(row.P_LMP, row.P_EDC, COleDateTime::GetCurrentTime()) };
    cover.comment.Format("%s : %s", KTGF::GetString(IDS_COMMENT).GetString(), row.P_COMMENT.GetString());

    cover.recordCaption = KTGF::GetString(IDS_RECORD_INFORMATION);
    cover.recordLabels = { KTGF::GetString(IDS_RECORD_START), KTGF::GetString(IDS_LENGTH), KTGF::GetString(IDS_DOCTOR),
                           KTGF::GetString(IDS_NURSE), KTGF::GetString(IDS_PRINTED_INTERVAL) };
    // The length comes from the record count taken when the job began, the same one the page
    // headers print.
    const int recordCount = m_print.recordCount;
    cover.recordValues = { row.S_START_TIME.Format("%Y-%m-%d, %H:%M:%S"), DurationText(recordCount),
                           UserName(row.S_DOCTOR_ID), UserName(row.S_NURSE_ID),
                           RangeText(m_print.options.start, m_print.options.end) };
    // An empty recording has lost nothing.
    const double loss = recordCount > 0 ? static_cast<double>(row.S_LOSS) / recordCount * 100 : 0.0;
    // The %% prints a literal percent sign; e.g. 90 lost of 3600 records gives 2.5.
    cover.loss.Format("%s(%%) : %.1lf", KTGF::GetString(IDS_LOSS_OF_SIGNAL).GetString(), loss);
    // OnPrint has already checked that the context exists before calling this.
    cover.note = DamagedRecordingNote(CReviewContext::GetInstance()->GetReader());
    appcommon::DrawPrintedCover(pDC, W, H, cover);
}

// ---- the header of a trend page ------------------------------------------------------------------------

void CTarluxIIView::DrawPageHeader(const TBLPatientStudy& row, CDC* pDC, int, int H, const CRect& upper)
{
    // The page width is not used: the header is placed from the page height and the upper trend
    // rectangle.
    appcommon::DrawPrintedTrendHeader(pDC, H, upper, m_print.columns, nrdata::trend::kReviewTrendStyle,
                                      PageHeaderOf(row, m_print));
}

} // namespace tarlux
