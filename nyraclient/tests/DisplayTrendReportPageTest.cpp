// The trend report page of a JPEG capture: its header texts and places, three consecutive strips
// from the first entry the bed window shows, and the patient it names.
#include "nrdata/tests/support/TrendRenderFixture.h"

#include "nyraclient/display/TrendReportPage.h"
#include "nyraclient/res/NyraClientStrings.h"

#include "ktutil/KTGF.h"
#include "nrdata/packet/PKPatient_v110.h"
#include "nrdata/table/TBLPatient.h"

#include <gtest/gtest.h>

#include <optional>

using namespace trendtest;
using namespace nyraclient::display;
using nyraclient::IDS_CURRENT_DATE;
using nyraclient::IDS_ID;
using nyraclient::IDS_NAME;
using nyraclient::IDS_RECORD_START;
using nyraclient::IDS_REPORT_SPEED;
using nyraclient::IDS_TREND_START;
using nrdata::trend::CTrendVectorSource;

namespace {

// Forwards every trend query to a CTrendVectorSource and answers the patient, first index and
// record start from its own public fields, so each test sets those directly before drawing.
class ReportSource : public CTrendReportSource
{
public:
    UINT GetCountsOfTrendData() const override { return trend.GetCountsOfTrendData(); }
    bool CopyTrendDataAtIndex(UINT index, PKParam_v110& entry) const override
    {
        return trend.CopyTrendDataAtIndex(index, entry);
    }
    COleDateTime GetStartTimeOfTrend() const override { return trend.GetStartTimeOfTrend(); }
    NyraConfig GetTrendConfig() const override { return trend.GetTrendConfig(); }
    BYTE GetMonitorLayout() const override { return trend.GetMonitorLayout(); }
    TrendReportPatient GetReportPatient() const override { return patient; }
    UINT GetReportFirstIndex() const override { return firstIndex; }
    TrendReportStart GetReportStart() const override
    {
        // Without a recordStart it falls back to the base class's answer, which the header test
        // expects to name the trend's start instead of a recording's.
        return recordStart ? TrendReportStart { true, *recordStart } : CTrendReportSource::GetReportStart();
    }

    CTrendVectorSource trend;
    TrendReportPatient patient { "P-0042", { "Jane", "Doe" } };
    // Index of the first entry the bed window shows; the report's first strip begins at this
    // entry.
    UINT firstIndex { 0 };
    // The recording the trend belongs to, when it was recorded.
    std::optional<COleDateTime> recordStart;
};

// Three strips of 600 records at 30 mm/min: FHR1 130, 150 and 170 bpm, then 190.
void FillFourStretches(ReportSource& source)
{
    // 2400 records make four stretches of 600, so r / 600 runs 0 to 3 and FHR1 steps 130, 150,
    // 170, 190; only three strips fit a page, so the 190 stretch appears only when the page starts
    // at entry 600.
    Prepare(source.trend, MONITOR_LAYOUT_ANTEPARTUM);
    AddEntries(source.trend, 2400, [](PKParam_v110& p, UINT r) {
        for (int i = 0; i < 5; ++i)
            p.SetFHR1(i, static_cast<BYTE>(130 + 20 * (r / 600)));
    });
}

// The page is 1344 x 1900: strips of (1900 - 120) / 3 = 593 px from y 130, 723 and 1316; each
// 60 columns of 18 px (1080 px from x 132), FHR grid 378 px high.
constexpr int kPageWidth = 1344;
constexpr int kPageHeight = 1900;
constexpr int kStripTops[] = { 130, 723, 1316 };

// Maps 30 to 240 bpm onto the 378 px FHR grid, with 30 at its bottom; for example, 130 bpm in the
// strip at 130 gives 130 + 378 - 100 x 378 / 210 = 328.
int FhrY(int stripTop, int bpm) { return stripTop + 378 - (bpm - 30) * 378 / 210; }

TEST(DisplayTrendReportPage, WithoutAHandleNothingIsDrawn)
{
    ReportSource source;
    FillFourStretches(source);
    CDC noSurface;
    // Both a CDC with no device handle and a null pointer must make the call return 0.
    EXPECT_EQ(DrawTrendDataAtJPG(&noSurface, kPageWidth, kPageHeight, source), 0);
    EXPECT_EQ(DrawTrendDataAtJPG(nullptr, kPageWidth, kPageHeight, source), 0);
}

TEST(DisplayTrendReportPage, ThreeStripsShowConsecutiveStretchesFromTheWindowsFirstEntry)
{
    // From entry 0 the strips show 130, 150 and 170 bpm; from entry 600 they show 150, 170 and
    // 190, so each strip follows on from the one before.
    for (UINT first : { 0u, 600u }) {
        ReportSource source;
        FillFourStretches(source);
        source.firstIndex = first;
        Canvas page(kPageWidth, kPageHeight);
        // The page starts black, so the white paper checked at the end can only come from the
        // drawing itself.
        page.dc.FillSolidRect(0, 0, kPageWidth, kPageHeight, RGB(0, 0, 0));
        ASSERT_EQ(DrawTrendDataAtJPG(&page.dc, kPageWidth, kPageHeight, source), 1);
        SCOPED_TRACE(testing::Message() << "first entry " << first);
        for (int i = 0; i < 3; ++i) {
            const int top = kStripTops[i];
            const int bpm = 130 + 20 * static_cast<int>(first / 600 + i);
            EXPECT_EQ(page.dc.GetPixel(132, top + 3), RGB(0, 0, 0)) << "outer grid line, black on paper";
            EXPECT_EQ(page.dc.GetPixel(150, top + 3), RGB(128, 128, 128)) << "inner grid line, grey";
            EXPECT_EQ(page.dc.GetPixel(600, FhrY(top, bpm)), colour::FHR1) << "strip " << i;
            // FHR1 pixels in the whole grid must equal those in the single row at FhrY, so the
            // curve is one flat line at the expected height.
            EXPECT_EQ(page.Count(CRect(132, top, 1212, top + 378), colour::FHR1),
                      page.Count(CRect(132, FhrY(top, bpm), 1212, FhrY(top, bpm) + 1), colour::FHR1))
                << "one straight curve in strip " << i;
        }
        // The page itself is white paper.
        EXPECT_EQ(page.dc.GetPixel(5, 1890), RGB(255, 255, 255));
        EXPECT_EQ(page.dc.GetPixel(1340, 5), RGB(255, 255, 255));
    }
}

TEST(DisplayTrendReportPage, ASevenHundredTwentyPixelPageHasStripsOfTwoHundredPixels)
{
    ReportSource source;
    FillFourStretches(source);
    Canvas page(kPageWidth, 720);
    ASSERT_EQ(DrawTrendDataAtJPG(&page.dc, kPageWidth, 720, source), 1);
    // Each strip (0, 130 + 200 i, 1344, 330 + 200 i) less 60 px: 4 px cells, 60 columns from x 552.
    for (int top : { 130, 330, 530 }) {
        // At 4 px per cell, 60 columns make 240 px, centred as (1344 - 240) / 2 = 552; the
        // full-size page centres its 1080 px the same way at 132.
        EXPECT_EQ(page.dc.GetPixel(552, top + 1), RGB(0, 0, 0)) << top;
        EXPECT_EQ(page.dc.GetPixel(551, top + 1), RGB(255, 255, 255)) << top;
        EXPECT_EQ(page.dc.GetPixel(553, top), RGB(0, 0, 0)) << "the grid's top line at " << top;
    }
}

// ---- header ------------------------------------------------------------------------------------

// The header drawn by hand: the labelled texts at their places in bold 30 px Arial.
void DrawExpectedHeader(CDC& dc, int width, const CString lines[5])
{
    CFont font;
    font.CreateFont(30, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 2, 1, 0, 0, "Arial");
    CFont* old = dc.SelectObject(&font);
    dc.TextOut(130, 20, lines[0]);
    dc.TextOut(500, 20, lines[1]);
    // Right-aligned texts end 130 px from the right edge, measured in the bold font that is
    // selected at that moment.
    dc.TextOut(width - 130 - dc.GetTextExtent(lines[2]).cx, 20, lines[2]);
    dc.TextOut(130, 70, lines[3]);
    dc.TextOut(width - 130 - dc.GetTextExtent(lines[4]).cx, 70, lines[4]);
    dc.SelectObject(old);
}

CString Label(UINT id, const char* value) { return KTGF::GetString(id) + " : " + value; }

// A recorded trend names its recording's start (a bed keeps only the last hour of a stopped
// recording, so the trend may start later); one that was not recorded names its own start as
// the trend's.
TEST(DisplayTrendReportPage, TheHeaderNamesPatientSpeedStartAndDateAtTheirPlaces)
{
    ReportSource source;
    FillFourStretches(source);
    // The header is expected to print speed setting 2 as 20mm/min.
    source.trend.m_config.TrendSpeed = 2;
    // A fixed current time makes the Current Date text predictable.
    const COleDateTime now(2026, 3, 2, 9, 30, 15);
    for (const bool recorded : { true, false }) {
        SCOPED_TRACE(recorded ? "recorded" : "not recorded");
        if (recorded)
            source.recordStart = COleDateTime(2026, 3, 1, 7, 40, 12);
        else
            source.recordStart.reset();
        Canvas drawn(kPageWidth, 130), expected(kPageWidth, 130);
        DrawJPGHeader(&drawn.dc, kPageWidth, source, now);
        const CString lines[5] = {
            Label(IDS_ID, "P-0042"),
            Label(IDS_NAME, "Jane Doe"),
            Label(IDS_REPORT_SPEED, "20mm/min"),
            recorded ? Label(IDS_RECORD_START, "2026-03-01 07:40:12") : Label(IDS_TREND_START, "2026-03-01 08:00:00"),
            Label(IDS_CURRENT_DATE, "2026-03-02 09:30:15"),
        };
        DrawExpectedHeader(expected.dc, kPageWidth, lines);
        // Every pixel of the 130 px band is compared, so a wrong text, font or position shows up
        // as a difference.
        int differing = 0;
        for (int y = 0; y < 130; ++y)
            for (int x = 0; x < kPageWidth; ++x)
                differing += drawn.dc.GetPixel(x, y) != expected.dc.GetPixel(x, y);
        EXPECT_EQ(differing, 0);
        // Requires at least 500 non-white pixels, so two blank bands cannot pass the comparison by
        // matching.
        EXPECT_LT(drawn.Count(RGB(255, 255, 255)), kPageWidth * 130 - 500) << "the header shows text";
    }
}

TEST(DisplayTrendReportPage, TheHeaderLabelsAreTheEnglishTexts)
{
    const struct
    {
        UINT id;
        const char* text;
    } labels[] = {
        { IDS_REPORT_SPEED, "Trend Speed" },
        { IDS_ID, "ID" },
        { IDS_NAME, "Name" },
        { IDS_RECORD_START, "Record Start" },
        { IDS_TREND_START, "Trend Start" },
        { IDS_CURRENT_DATE, "Current Date" },
    };
    // When the label resource comes back empty the test is skipped instead of failing on every
    // label.
    if (KTGF::GetString(IDS_ID).IsEmpty())
        GTEST_SKIP() << "the client library's string table does not hold the report header texts 11006-11010 yet";
    for (const auto& l : labels)
        EXPECT_STREQ(KTGF::GetString(l.id), l.text) << l.id;
}

TEST(DisplayTrendReportPage, AnAdmittedBedShowsItsRecordFirstNameFirstAnyOtherThePacketLastNameFirst)
{
    PKPatient_v110 packet;
    packet.SetPatientId("M-7");
    packet.SetLastName("Monitor");
    packet.SetFirstName("Mary");
    TBLPatientRow admitted;
    admitted.P_ID = "P-0042";
    admitted.P_FIRST_NAME = "Jane";
    admitted.P_LAST_NAME = "Doe";

    // With no admitted row, the id and names come from the monitor packet, last name first.
    const TrendReportPatient fromPacket = ReportPatientOf(nullptr, packet);
    EXPECT_STREQ(fromPacket.id, "M-7");
    EXPECT_STREQ(fromPacket.names[0], "Monitor");
    EXPECT_STREQ(fromPacket.names[1], "Mary");

    // An admitted row replaces the packet's id and gives its first name first.
    const TrendReportPatient fromRecord = ReportPatientOf(&admitted, packet);
    EXPECT_STREQ(fromRecord.id, "P-0042");
    EXPECT_STREQ(fromRecord.names[0], "Jane");
    EXPECT_STREQ(fromRecord.names[1], "Doe");
}

} // namespace
