// CTarvicIIView, printing a bed's trend: the trend print dialog, the print job's hooks and the
// drawing of the cover page and the page headers.
//
// The bed's trend store is kept from trimming from the dialog's OK to the end of the job, on
// every way out (the print dialog cancelled, a failed job, a bed removed meanwhile): the bed
// itself cannot go while the command runs, since the view's notify scope defers its deletion.
#include "tarvic/view/CTarvicIIView.h"

#include "tarvic/app/StationGlobals.h"
#include "tarvic/app/StationMessages.h"
#include "tarvic/res/BedDialogIds.h"
#include "tarvic/res/TrendDialogIds.h"
#include "tarvic/view/TrendPrintJob.h"

#include "appcommon/CTrendPrintDlg.h"
#include "appcommon/GestationalAge.h"
#include "appcommon/PrintedCover.h"
#include "appcommon/PrintedTrendHeader.h"
#include "nrdata/table/TBLUser.h"
#include "nyraclient/client/NyraClientInfo.h"
#include "nyraclient/display/CDisplayInfo.h"
#include "nyraclient/client/CClientTrendSource.h"
#include "nrdata/trend/TrendGraphRenderer.h"

#include "platform/ui/framework/FrameworkIds.h"
#include "platform/ui/printing/PrintInfo.h"

#include <algorithm>

using namespace tarvic;

namespace {

constexpr int kNoDateYear = 1000;

// Keeps a bed's trend store from trimming while it lives.
class TrendDeleteLock
{
public:
    explicit TrendDeleteLock(NyraClientInfo& client) : m_client(client) { m_client.SetLockTrendDelete(1); }
    ~TrendDeleteLock() { m_client.SetLockTrendDelete(0); }
    TrendDeleteLock(const TrendDeleteLock&) = delete;
    TrendDeleteLock& operator=(const TrendDeleteLock&) = delete;

private:
    NyraClientInfo& m_client;
};

// ---- texts ---------------------------------------------------------------------------------------

CString Formatted(const char* format, const CString& a, const CString& b = {})
{
    CString text;
    text.Format(format, a.GetString(), b.GetString());
    return text;
}

// Seconds as "%02d:%02d:%02d".
CString Clock(UINT seconds)
{
    CString text;
    text.Format("%02d:%02d:%02d", seconds / 3600, seconds / 60 % 60, seconds % 60);
    return text;
}

CString DateText(const COleDateTime& date)
{
    return date.GetYear() == kNoDateYear ? CString() : date.Format("%Y-%m-%d");
}

CString UserName(const CString& id) { return TBLUser::GetUserNameStringInDatabase(&g_Database, id); }

// What the pages name as the printed trend's start, and what it is where it is not one whole
// recording: the trend alone, or part of a recording that began before it or ended in it.
struct PrintedTrend
{
    UINT startLabel; // "Record Start" for a whole recording, else "Trend Start"
    CString start;
    CString note; // empty for a whole recording
};

PrintedTrend PrintedTrendOf(const NyraClientInfo& client, const TrendPrintJob& job)
{
    const TrendRecordedSpan& span = job.recorded;
    PrintedTrend shown { trend::IDS_TREND_START, client.GetStartTimeOfTrend().Format("%Y-%m-%d, %H:%M:%S"), {} };
    if (span.IsWholeTrend(job.trendCount)) {
        shown.startLabel = trend::IDS_RECORD_START;
        return shown;
    }
    if (!span.recorded) {
        shown.note = LoadText(trend::IDS_TREND_NOT_RECORDED);
        return shown;
    }
    const CString start = span.start.Format("%Y-%m-%d, %H:%M:%S");
    shown.note.Format(LoadText(span.trimmed > 0 ? trend::IDS_TREND_PART_OF_RECORDING : trend::IDS_TREND_AFTER_RECORDING)
                          .GetString(),
                      start.GetString(), Clock(span.length).GetString());
    return shown;
}

// The patient the pages name: the admitted record, else the monitor's patient packet.
struct PrintedPatient
{
    CString id;
    CString firstName;
    CString lastName;
};

PrintedPatient PatientOf(const NyraClientInfo& client)
{
    if (client.IsAdmitted()) {
        const TBLPatientRow& row = client.GetAdmittedPatient();
        return {row.P_ID, row.P_FIRST_NAME, row.P_LAST_NAME};
    }
    const PKPatient_v110& packet = client.GetPatientPacket();
    return {packet.GetPatientId(), packet.GetFirstName(), packet.GetLastName()};
}

// The header of every trend page: the patient, her EDC, her doctor and nurse; where the trend
// starts, its length and the printed interval; and what the trend is, where it is not one whole
// recording.
appcommon::PrintedTrendHeader PageHeaderOf(const TrendPrintJob& job)
{
    const NyraClientInfo& client = *job.client;
    const PrintedPatient patient = PatientOf(client);
    const PrintedTrend printed = PrintedTrendOf(client, job);
    appcommon::PrintedTrendHeader header;
    header.fields[0][0].Format("%s(%s) : %s(%s %s)", LoadText(bed::IDS_ID).GetString(),
                               LoadText(bed::IDS_NAME).GetString(), patient.id.GetString(),
                               patient.firstName.GetString(), patient.lastName.GetString());
    header.fields[0][1] = Formatted("%s : %s", LoadText(bed::IDS_EDC),
                                    client.IsAdmitted() ? DateText(client.GetAdmittedPatient().P_EDC) : CString());
    header.fields[0][2].Format("%s/%s : %s/%s", LoadText(bed::IDS_DOCTOR).GetString(),
                               LoadText(bed::IDS_NURSE).GetString(), UserName(client.m_strDoctorID).GetString(),
                               UserName(client.m_strNurseID).GetString());
    header.fields[1][0] = Formatted("%s : %s", LoadText(printed.startLabel), printed.start);
    header.fields[1][1] = Formatted("%s : %s", LoadText(trend::IDS_LENGTH), Clock(job.trendCount));
    header.fields[1][2] = Formatted("%s : %s", LoadText(trend::IDS_PRINTED_INTERVAL),
                                    Clock(job.choice.first) + "~" + Clock(job.choice.last));
    // What the trend is, where it is not one whole recording, under the fields.
    header.note = printed.note;
    return header;
}

} // namespace

// ==== the dialog and the job ======================================================================

INT_PTR CTarvicIIView::PrintTrend(NyraClientInfo* pClient)
{
    if (pClient == nullptr)
        return IDCANCEL;
    const UINT count = pClient->GetCountsOfTrendData();
    const int minutes = static_cast<int>(count / 60 + (count % 60 ? 1 : 0));

    CTrendPrintDlg dialog(kCentralTrendPrintTemplate, this);
    dialog.SetPrintInfo(1, 1, 1, 3, 0, minutes, 0, minutes);
    const INT_PTR result = RunBedDialog(dialog, pClient);
    if (result != IDOK || IsBedDialogClientGone())
        return IDCANCEL;

    TrendDeleteLock lock(*pClient);
    auto job = std::make_unique<TrendPrintJob>();
    job->client = pClient;
    // Cut to the trend's length when the job starts (the trend grew while the dialog was open).
    job->choice.first = static_cast<UINT>(dialog.GetStartTime()) * 60;
    job->choice.last = static_cast<UINT>(dialog.GetEndTime()) * 60;
    job->choice.speed = dialog.GetTrendSpeed();
    job->choice.bCover = dialog.IsPrintCover();
    job->choice.bTrend = dialog.IsPrintTrend();
    job->choice.bAll = dialog.IsPrintAll();
    m_pTrendPrint = std::move(job);
    SendMessage(WM_COMMAND, ID_FILE_PRINT);
    m_pTrendPrint.reset();
    return IDOK;
}

BOOL CTarvicIIView::OnPreparePrinting(CPrintInfo* pInfo)
{
    // The station prints only a bed's trend that the print dialog chose.
    if (!m_pTrendPrint)
        return FALSE;
    // Trend pages are printed landscape: the print dialog opens so, and prints what the user
    // then chooses there.
    DEVMODE* mode = pInfo->m_pPD->GetDevMode();
    mode->dmOrientation = DMORIENT_LANDSCAPE;
    mode->dmFields |= DM_ORIENTATION;
    return DoPreparePrinting(pInfo);
}

void CTarvicIIView::OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo)
{
    if (!m_pTrendPrint || pDC == nullptr || pInfo == nullptr)
        return;
    TrendPrintJob& job = *m_pTrendPrint;
    job.started = COleDateTime::GetCurrentTime();
    job.trendCount = job.client->GetCountsOfTrendData();
    job.recorded = job.client->GetTrendStore().GetRecordedSpan();
    // "All" is the trend as long as it is now, not as it was when the range dialog opened; a
    // chosen range is cut to the trend as long as it is now.
    if (job.choice.bAll) {
        job.choice.first = 0;
        job.choice.last = job.trendCount;
    }
    job.choice.last = std::min(job.choice.last, job.trendCount);
    job.choice.first = std::min(job.choice.first, job.choice.last);
    job.plan.emplace(job.choice, *pDC, PageHeaderOf(job));
    // A paper too small for the trend at its scale (and its header) gets no trend page, and the
    // user is told.
    if (pDC->IsPrinting() && job.choice.bTrend && job.choice.last > job.choice.first &&
        job.plan->SecondsPerPage() == 0)
        StationMessageBox(trend::IDS_TREND_PAPER_TOO_SMALL, MB_OK | MB_ICONWARNING);
    // No page (no cover, and no trend page fits or was chosen) starts no job at all.
    pInfo->SetMaxPage(job.plan->PageCount());
}

void CTarvicIIView::OnPrint(CDC* pDC, CPrintInfo* pInfo)
{
    if (!m_pTrendPrint || !m_pTrendPrint->plan || pDC == nullptr || pInfo == nullptr)
        return;
    const TrendPrintJob& job = *m_pTrendPrint;
    const TrendPrintPlan& plan = *job.plan;
    const int width = pDC->GetDeviceCaps(HORZRES);
    const int height = pDC->GetDeviceCaps(VERTRES);
    const TrendPrintPage page = plan.Page(pInfo->m_nCurPage);
    if (page.cover) {
        DrawCoverPage(pDC, width, height);
        return;
    }
    if (page.end <= page.start)
        return;
    DrawPageHeader(pDC, width, height, plan.FhrRect());
    const nyraclient::trend::CClientTrendSource source(*job.client);
    UINT index = page.start;
    CDisplayInfo::DrawTrendGraph(pDC, plan.FhrRect(), plan.UcRect(), plan.Columns(), &source, index,
                                 static_cast<int>(page.end), job.choice.speed, DRAW_PRINT, 1, 0);
}

void CTarvicIIView::OnEndPrinting(CDC*, CPrintInfo*) {}

// ==== the page header ============================================================================

void CTarvicIIView::DrawPageHeader(CDC* pDC, int, int nHeight, CRect rcGraph)
{
    if (!m_pTrendPrint || !m_pTrendPrint->plan)
        return;
    appcommon::DrawPrintedTrendHeader(pDC, nHeight, rcGraph, m_pTrendPrint->plan->Columns(),
                                      nrdata::trend::kCentralTrendStyle, PageHeaderOf(*m_pTrendPrint));
}

// ==== the cover page =============================================================================

namespace {

// The patient's part of the cover: the admitted record's, else the monitor's id and name alone.
void FillCoverPatient(appcommon::PrintedCover& cover, const NyraClientInfo& client)
{
    cover.patientCaption = LoadText(bed::IDS_PATIENT_INFORMATION);
    cover.patientLabels = {
        LoadText(bed::IDS_ID),       LoadText(bed::IDS_NAME),
        LoadText(bed::IDS_BIRTHDAY), LoadText(bed::IDS_REGISTRATION_DATE),
        LoadText(bed::IDS_LMP),      LoadText(bed::IDS_EDC),
        LoadText(bed::IDS_GR) + "/" + LoadText(bed::IDS_PA), LoadText(trend::IDS_GA),
    };
    cover.patientValues.assign(8, CString());
    const PrintedPatient patient = PatientOf(client);
    cover.patientValues[0] = patient.id;
    cover.patientValues[1] = Formatted("%s %s", patient.firstName, patient.lastName);
    cover.comment = LoadText(bed::IDS_COMMENT) + " :";
    if (!client.IsAdmitted())
        return;
    const TBLPatientRow& record = client.GetAdmittedPatient();
    cover.patientValues[2] = DateText(record.P_BIRTHDAY);
    cover.patientValues[3] = DateText(record.P_REG_DATE);
    cover.patientValues[4] = DateText(record.P_LMP);
    cover.patientValues[5] = DateText(record.P_EDC);
    CString gr;
    CString pa;
    if (record.P_GR != -1)
        gr.Format("%d", static_cast<int>(record.P_GR));
    if (record.P_PA != -1)
        pa.Format("%d", static_cast<int>(record.P_PA));
    cover.patientValues[6] = gr + "/" + pa;
    cover.patientValues[7] = appcommon::GestationalAgeText(record.P_LMP, record.P_EDC, COleDateTime::GetCurrentTime());
    cover.comment = Formatted("%s : %s", LoadText(bed::IDS_COMMENT), record.P_COMMENT);
}

// The recording's part of the cover: the share of lost signal only while the bed records, and
// only of a trend that has entries, and what the trend is where it is not one whole recording.
void FillCoverRecord(appcommon::PrintedCover& cover, const TrendPrintJob& job)
{
    const NyraClientInfo& client = *job.client;
    const PrintedTrend printed = PrintedTrendOf(client, job);
    cover.recordCaption = LoadText(trend::IDS_RECORD_INFORMATION);
    cover.recordLabels = {
        LoadText(printed.startLabel), LoadText(trend::IDS_LENGTH), LoadText(bed::IDS_DOCTOR),
        LoadText(bed::IDS_NURSE),     LoadText(trend::IDS_PRINTED_INTERVAL),
    };
    cover.recordValues = {
        printed.start,
        Clock(job.trendCount),
        UserName(client.m_strDoctorID),
        UserName(client.m_strNurseID),
        Clock(job.choice.first) + "~" + Clock(job.choice.last),
    };
    cover.loss.Format("%s(%%) :", LoadText(trend::IDS_LOSS_OF_SIGNAL).GetString());
    if (client.IsRecording() && job.trendCount > 0) {
        cover.loss.Format("%s(%%) : %.1lf", LoadText(trend::IDS_LOSS_OF_SIGNAL).GetString(),
                          client.GetSignalLossOfRecored() * 100.0 / job.trendCount);
    }
    cover.note = printed.note;
}

} // namespace

void CTarvicIIView::DrawCoverPage(CDC* pDC, int nWidth, int nHeight)
{
    if (!m_pTrendPrint)
        return;
    const TrendPrintJob& job = *m_pTrendPrint;
    appcommon::PrintedCover cover;
    cover.title.Format("%s %s %s", LoadText(trend::IDS_COVER_PRODUCT).GetString(),
                       LoadText(trend::IDS_COVER_VERSION).GetString(),
                       job.started.Format("%Y-%m-%d, %H:%M:%S").GetString());
    cover.footer = LoadText(trend::IDS_COVER_FOOTER);
    FillCoverPatient(cover, *job.client);
    FillCoverRecord(cover, job);
    appcommon::DrawPrintedCover(pDC, nWidth, nHeight, cover);
}
