// The trend report page: header lines and three consecutive trend strips.
#include "nyraclient/display/TrendReportPage.h"

#include "nyraclient/display/CDisplayInfo.h"
#include "nyraclient/res/NyraClientStrings.h"

#include "ktutil/KTGF.h"
#include "nrdata/constmap/NRConstMap.h"
#include "nrdata/packet/PKPatient_v110.h"
#include "nrdata/table/TBLPatient.h"
#include "nrdata/trend/PictureHeader.h"
#include "platform/gdi/CDC.h"

namespace nyraclient::display {
namespace {

// The strips begin just below the picture header drawn by DrawJPGHeader, so the first strip's top
// is the header's height.
constexpr int kStripsTop = nrdata::trend::kPictureHeaderHeight;
constexpr int kHeaderReserve = 120; // taken from the height before it is split into strips
constexpr int kStrips = 3;
constexpr int kStripBottomMargin = 60; // room for the time labels under each strip
constexpr UINT kFirstColumns = 60;
constexpr const char* kDateTimeFormat = "%Y-%m-%d %H:%M:%S";

// Joins a resource label and a value with " : ", the form every header line takes.
CString Labelled(UINT labelId, const CString& value)
{
    return FormatString("%s : %s", static_cast<const char*>(KTGF::GetString(labelId)), static_cast<const char*>(value));
}

} // namespace

// A null admitted row falls back to the patient packet. names[0] is always the name shown first in
// the header.
TrendReportPatient ReportPatientOf(const TBLPatientRow* admitted, const PKPatient_v110& packet)
{
    if (admitted)
        return { admitted->P_ID, { admitted->P_FIRST_NAME, admitted->P_LAST_NAME } };
    // The packet's names go in swapped, last name before first, so the header shows them in that
    // order.
    return { packet.GetPatientId(), { packet.GetLastName(), packet.GetFirstName() } };
}

void DrawJPGHeader(CDC* dc, int width, const CTrendReportSource& source, const COleDateTime& now)
{
    const TrendReportPatient patient = source.GetReportPatient();
    const NyraConfig cfg = source.GetTrendConfig();
    const TrendReportStart start = source.GetReportStart();
    nrdata::trend::PictureHeader header;
    header.id = Labelled(IDS_ID, patient.id);
    // The header's name line is names[0] and names[1] joined by one space, after the label.
    header.name = Labelled(IDS_NAME, FormatString("%s %s", static_cast<const char*>(patient.names[0]),
                                                  static_cast<const char*>(patient.names[1])));
    header.speed =
        Labelled(IDS_REPORT_SPEED, NRConstMap::GetMapTextByConst(NRConstMap::CMAP_TREND_SPEED, cfg.TrendSpeed));
    // The label depends on the start's kind: a recording start or the trend's own start. Both are
    // formatted with the same date-time pattern.
    header.start = Labelled(start.recording ? IDS_RECORD_START : IDS_TREND_START, start.time.Format(kDateTimeFormat));
    header.now = Labelled(IDS_CURRENT_DATE, now.Format(kDateTimeFormat));
    nrdata::trend::DrawPictureHeader(dc, width, header);
}

int DrawTrendDataAtJPG(CDC* dc, int width, int height, const CTrendReportSource& source)
{
    // Without a DC or its handle nothing is drawn, not even the white background, and the caller
    // gets 0.
    if (!dc || !dc->GetSafeHdc())
        return 0;
    // The page is white whatever the screen's background: the image colours (black grid and
    // labels, coloured curves) are made for white paper.
    dc->FillSolidRect(0, 0, width, height, RGB(255, 255, 255));
    DrawJPGHeader(dc, width, source, COleDateTime::GetCurrentTime());

    UINT first = source.GetReportFirstIndex();
    const int speed = source.GetTrendConfig().TrendSpeed;
    // The height left after the reserve is split evenly into the strips. For example, a height of
    // 1200 gives (1200 - 120) / 3 = 360, so strip i spans kStripsTop + 360i to kStripsTop + 360(i
    // + 1).
    const int stripHeight = (height - kHeaderReserve) / kStrips;
    UINT columns = kFirstColumns;
    for (int i = 0; i < kStrips; ++i) {
        const CRect strip(0, kStripsTop + i * stripHeight, width, kStripsTop + (i + 1) * stripHeight);
        CRect fhr, uc;
        CDisplayInfo::GetTrendRect(strip, fhr, uc, 0.72, 0.25, CRect(0, 0, 0, kStripBottomMargin), columns);
        CDisplayInfo::DrawTrendGraph(dc, fhr, uc, columns, &source, first, -1, speed, DRAW_IMAGE, 1, TREND_DRAW_ALL);
    }
    return 1;
}

} // namespace nyraclient::display
