// Printing a bed's trend: the page plan (margins, seconds per page at each speed, pages that
// tile the range, a page too small for the trend paper), and whole jobs printed to a PDF through
// the bed's print command: the paper measured with a ruler at every speed on A4 and Letter at
// 300 and 600 dots per inch, the pages of an hour joining, landscape pages, the range the dialog
// offers, "All" as long as the trend is when the job starts, the cover page alone, one page of
// data and one second more, the header texts with the study's start, and the trend store kept
// from trimming until the job has ended on every way out; what the pages say: time labels that
// name the time of their marks, a header that names the trend it prints and how it stands to the
// recording, a legend that names every curve with its scale, and names in Chinese, Japanese and
// Korean as written, on the bed's caption and on the cover.
#include "support/StationFixture.h"

#include "tarvic/view/TrendPrintPlan.h"

#include "appcommon/CTrendPrintDlg.h"
#include "appcommon/GestationalAge.h"
#include "nrdata/table/TBLUser.h"
#include "nyraclient/client/ClientMessages.h"

#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/ComboBox.h"
#include "platform/gdi/CBitmap.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/Image.h"
#include "platform/gdi/TextRecorder.h"
#include "testkit/ControlParent.h"
#include "testkit/Golden.h"
#include "testkit/ModalDriver.h"
#include "testkit/PrintedTrend.h"
#include "testkit/ReadOnlyMount.h"
#include "testkit/RunProgram.h"
#include "testkit/ScriptedDialogs.h"
#include "testkit/TextLayout.h"
#include "testkit/TrendTimeLabels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <fstream>
#include <functional>
#include <mutex>
#include <optional>
#include <sstream>
#include <thread>

using namespace stationtest;
using tarvic::TrendPrintChoice;
using tarvic::TrendPrintPlan;

namespace {

// A4 landscape at 300 dots per inch, a printer that reports no margins: its printable area, a
// quarter of an inch (75 dots) in from every edge, is the printer DC's page.
constexpr int kPageWidth = 3508 - 2 * 75;
constexpr int kPageHeight = 2480 - 2 * 75;
const CPoint kPageOnPaper(75, 75);

TrendPrintPlan PlanOnA4(const TrendPrintChoice& choice)
{
    DEVMODE mode;
    mode.dmOrientation = DMORIENT_LANDSCAPE;
    mode.dmFields = DM_ORIENTATION;
    CDC printer;
    EXPECT_TRUE(printer.CreatePrinterDC("", &mode));
    EXPECT_EQ(printer.GetDeviceCaps(HORZRES), kPageWidth);
    EXPECT_EQ(printer.GetDeviceCaps(VERTRES), kPageHeight);
    return TrendPrintPlan(choice, printer);
}

// A plan on a page of `width` x `height` screen pixels.
TrendPrintPlan PlanOnScreenPage(const TrendPrintChoice& choice, int width, int height)
{
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap page;
    page.CreateCompatibleBitmap(&dc, width, height);
    CBitmap* old = dc.SelectObject(&page);
    TrendPrintPlan plan(choice, dc);
    dc.SelectObject(old);
    return plan;
}

UINT SecondsPerPage(int speed)
{
    TrendPrintChoice choice;
    choice.speed = speed;
    return PlanOnA4(choice).SecondsPerPage();
}

// ---- the plan --------------------------------------------------------------------------------

TEST(TrendPrintPlanTest, MarginsAndSecondsPerPageFollowTheSpeed)
{
    TrendPrintChoice choice;
    const TrendPrintPlan plan = PlanOnA4(choice);
    EXPECT_EQ(plan.Margins(), CRect(100, 372, 100, 233));
    ASSERT_GT(plan.Columns(), 0u);
    EXPECT_EQ(plan.Columns() % 6, 0u);
    EXPECT_EQ(SecondsPerPage(1), plan.Columns() * 30);
    EXPECT_EQ(SecondsPerPage(2), plan.Columns() * 15);
    EXPECT_EQ(SecondsPerPage(3), plan.Columns() * 10);
    EXPECT_EQ(SecondsPerPage(1), 3 * SecondsPerPage(3));
    EXPECT_EQ(SecondsPerPage(7), 0u);
}

TEST(TrendPrintPlanTest, PagesTileTheRangeWithNoSecondLostOrDoubled)
{
    const UINT perPage = SecondsPerPage(3);
    for (const auto& [first, last] : std::array<std::pair<UINT, UINT>, 5>{
             {{0, perPage}, {0, perPage + 1}, {60, 60 + 3 * perPage - 1}, {120, 125}, {0, 72 * 3600}}}) {
        TrendPrintChoice choice{first, last, 3, 1, 1};
        const TrendPrintPlan plan = PlanOnA4(choice);
        UINT expected = first;
        for (UINT page = 2; page <= plan.PageCount(); ++page) {
            const tarvic::TrendPrintPage shown = plan.Page(page);
            ASSERT_FALSE(shown.cover);
            EXPECT_EQ(shown.start, expected) << first << "-" << last << " page " << page;
            EXPECT_GT(shown.end, shown.start);
            expected = shown.end;
        }
        EXPECT_TRUE(plan.Page(1).cover);
        // The last page ends where the range ends.
        EXPECT_EQ(expected, last) << first << "-" << last;
        EXPECT_EQ(plan.TrendPages(), (last - first + perPage - 1) / perPage);
    }
}

TEST(TrendPrintPlanTest, APageTooSmallForTheTrendPaperHasNoTrendPages)
{
    TrendPrintChoice choice{0, 600, 1, 1, 1};
    const TrendPrintPlan tiny = PlanOnScreenPage(choice, 40, 30);
    EXPECT_EQ(tiny.Columns(), 0u);
    EXPECT_EQ(tiny.SecondsPerPage(), 0u);
    EXPECT_EQ(tiny.TrendPages(), 0u);
    EXPECT_EQ(tiny.PageCount(), 1u); // the cover alone
    choice.bCover = 0;
    EXPECT_EQ(PlanOnScreenPage(choice, 40, 30).PageCount(), 0u);
    // No trend entries, no trend pages.
    EXPECT_EQ(PlanOnA4(TrendPrintChoice{0, 0, 3, 0, 1}).PageCount(), 0u);
}

// ---- whole jobs ------------------------------------------------------------------------------

int PdfPages(const std::string& pdf)
{
    const std::string info = testkit::ShellOutput("pdfinfo '" + pdf + "' 2>/dev/null");
    const auto at = info.find("Pages:");
    return at == std::string::npos ? 0 : std::atoi(info.c_str() + at + 6);
}

std::string PdfText(const std::string& pdf, int page)
{
    const std::string p = std::to_string(page);
    return testkit::ShellOutput("pdftotext -layout -f " + p + " -l " + p + " '" + pdf + "' - 2>/dev/null");
}

class TrendPrinting : public StationTest
{
protected:
    NyraClientInfo* StartWithBed()
    {
        StartStation();
        NyraClientInfo* bed = ConnectMonitor("127.0.0.2", &sim);
        EXPECT_NE(bed, nullptr);
        return bed;
    }

    // `count` more seconds in the bed's trend.
    void Feed(NyraClientInfo* bed, int count)
    {
        for (int i = 0; i < count; ++i) {
            const auto packet = sim->ParamPacket();
            bed->AddTrendData(packet.data());
        }
    }

    // Runs the bed's print command: `choose` sets the open print dialog up, which then ends
    // with OK (or Cancel); the framework's print dialog answers with `answer`.
    void Print(NyraClientInfo* bed, const std::function<void(CTrendPrintDlg&)>& choose, int button = IDOK)
    {
        testkit::ModalDriver driver;
        driver.Start([&](int) {
            auto* dialog = dynamic_cast<CTrendPrintDlg*>(CWnd::FromHandlePermanent(::GetActiveWindow()));
            if (dialog == nullptr)
                return true;
            offered = {dialog->GetStartTime(), dialog->GetEndTime()};
            if (choose)
                choose(*dialog);
            dialog->PostMessage(WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0);
            return false;
        });
        bed->SendMsgToParent(CLIENT_NOTIFY_COMMAND, NYRACMD_TREND_PRINT);
        driver.Stop();
    }

    // The framework's print dialog prints to `pdf`, on the paper and at the resolution given (0:
    // the printer's own), for a printer that reports `margins` (hundredths of a millimetre of the
    // upright paper: left, top, right, bottom; -1 none), turned as `orientation` says (0: as
    // the station proposes); `seen` runs while it is open.
    void PrintTo(const std::string& pdf, std::function<void()> seen = {}, short paper = 0,
                 short dotsPerInch = 0, std::array<short, 4> margins = {-1, -1, -1, -1}, short orientation = 0)
    {
        boxes.AnswerDialog([pdf, seen, paper, dotsPerInch, margins, orientation](const platform::msg::CommonDialogRequest&) {
            if (seen)
                seen();
            platform::msg::CommonDialogAnswer answer;
            answer.accepted = true;
            answer.outputFile = pdf.c_str();
            answer.paperSize = paper;
            answer.orientation = orientation;
            answer.dotsPerInch = dotsPerInch;
            answer.hardMarginLeft = margins[0];
            answer.hardMarginTop = margins[1];
            answer.hardMarginRight = margins[2];
            answer.hardMarginBottom = margins[3];
            return answer;
        });
    }

    static void Click(CTrendPrintDlg& dialog, int centralId, UINT state)
    {
        const int id = dialog.Id(centralId);
        dialog.CheckDlgButton(id, state);
        dialog.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
    }
    static void Speed(CTrendPrintDlg& dialog, int index)
    {
        const int id = dialog.Id(CTrendPrintDlg::IDC_SPEED);
        dialog.SendDlgItemMessage(id, CB_SETCURSEL, index);
        dialog.SendMessage(WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), 0);
    }

    std::string Pdf(const char* name) { return folder / name; }

    // The named patient `named` admitted to `bed` (defined with the test that uses it).
    static void AdmitNamed(NyraClientInfo* bed, MonitorSim& monitor, const testkit::NamedPatient& named,
                           unsigned seconds);

    MonitorSim* sim { nullptr };
    testkit::ScriptedDialogs boxes;
    std::pair<int, int> offered { -1, -1 };
};

// ---- the paper at the scale it states ------------------------------------------------------------

// The ruler trace (testkit/PrintedTrend.h) as the bed's trend, `seconds` long.
void FeedRulerTrace(NyraClientInfo* bed, unsigned seconds)
{
    for (unsigned second = 0; second < seconds; ++second) {
        PKParam_v110 entry;
        entry.SetNullData();
        entry.SetTimeStamp(second);
        for (int i = 0; i < PKParam_v110::kSamples && testkit::RulerTraceOn(second); ++i) {
            entry.SetFHR1(i, testkit::kRulerFhr);
            entry.SetUC(i, testkit::kRulerUc);
        }
        bed->AddTrendData(entry.GetPacket());
    }
}

// Every speed on A4 and Letter, at the printer's 300 and at 600 dots per inch: the page, measured
// with a ruler, has columns of 5 mm (so a minute is 10, 20 or 30 mm), 20 bpm and 25 mmHg a
// centimetre, and each minute of the trace where the grid puts it.
TEST_F(TrendPrinting, EveryPagePrintsAtTheScaleItStates)
{
    NyraClientInfo* bed = StartWithBed();
    constexpr unsigned kSeconds = 30 * 60;
    FeedRulerTrace(bed, kSeconds);
    for (const testkit::PrintedPaperCase& c : testkit::PrintedPaperCases()) {
        SCOPED_TRACE(c.name);
        const std::string name = c.name;
        const std::string pdf = Pdf((name + ".pdf").c_str());
        PrintTo(pdf, {}, c.paper, c.dotsPerInch);
        Print(bed, [&](CTrendPrintDlg& d) {
            Click(d, CTrendPrintDlg::IDC_PRINT_COVER, BST_UNCHECKED);
            Speed(d, c.speed - 1);
        });
        // The fast speed on each paper for a person to look at.
        const std::string review =
            c.speed == 3 && c.dotsPerInch == 0 ? "tarvic_trend_print_scale_" + name : "";
        for (const std::string& problem :
             testkit::PrintedPaperProblems(pdf, c, kSeconds, folder / (name + ".png"), review))
            ADD_FAILURE() << problem;
    }
}

// The ruler trace with the mother's curves beside it, so that the legend names every curve it
// has: her heart rate, SpO2, its pulse rate and temperature for ten seconds in the middle of
// every minute, away from the ruler's lines.
void FeedLegendTrace(NyraClientInfo* bed, unsigned seconds)
{
    for (unsigned second = 0; second < seconds; ++second) {
        PKParam_v110 entry;
        entry.SetNullData();
        entry.SetTimeStamp(second);
        for (int i = 0; i < PKParam_v110::kSamples; ++i) {
            if (testkit::RulerTraceOn(second)) {
                entry.SetFHR1(i, testkit::kRulerFhr);
                entry.SetUC(i, testkit::kRulerUc);
            }
            if (second % 60 >= 30 && second % 60 < 40) {
                entry.SetECG(i, 90);
                entry.SetSpO2(i, 98);
                entry.SetSpO2R(i, 82);
            }
        }
        if (second % 60 >= 30 && second % 60 < 40)
            entry.SetTemp(36.8f);
        bed->AddTrendData(entry.GetPacket());
    }
}

// Every page of a job, the cover and the trend pages with the legend of every curve, on A4 and on
// Letter: nothing printed nearer an edge of the paper than the printer's margins, a quarter of an
// inch where the printer reports none, the paper turned as printed (the wider margin of the two
// edges a side may lie on); and the paper keeps the scale it states.
TEST_F(TrendPrinting, EveryPageKeepsItsInkInsideThePrintersMargins)
{
    NyraClientInfo* bed = StartWithBed();
    constexpr unsigned kSeconds = 20 * 60;
    FeedLegendTrace(bed, kSeconds);
    for (const testkit::PrintedMarginCase& c : testkit::PrintedMarginCases()) {
        SCOPED_TRACE(c.name);
        const std::string name = c.name;
        const std::string pdf = Pdf(("margins-" + name + ".pdf").c_str());
        PrintTo(pdf, {}, c.paper, 0, c.reported);
        Print(bed, {});
        ASSERT_GE(testkit::PdfPageCount(pdf), 2);
        for (const std::string& problem : testkit::PrintedMarginProblems(pdf, c.expected, folder.Dir()))
            ADD_FAILURE() << problem;
        // The legend names every curve of the page, with its scale.
        const std::string legend = folder / (name + "-legend.png");
        for (const std::string& problem :
             testkit::PrintedLegendProblems(pdf, 2, legend, { "MHR (BPM)", "MSpO2-PR (BPM)", "FHR1 (BPM)" },
                                            { "MSpO2 (%)", "TEMP (\u00B0C)", "UC (mmHg)" },
                                            "tarvic_trend_print_margins_legend_" + name))
            ADD_FAILURE() << problem;

        // The trend pages alone, measured with a ruler.
        const std::string paper = Pdf(("scale-" + name + ".pdf").c_str());
        PrintTo(paper, {}, c.paper, 0, c.reported);
        Print(bed, [](CTrendPrintDlg& d) { Click(d, CTrendPrintDlg::IDC_PRINT_COVER, BST_UNCHECKED); });
        const testkit::PrintedPaperCase ruler{c.name, c.paper, 0, 3};
        const std::string review = c.reported[0] < 0 ? "tarvic_trend_print_margins_" + name : "";
        for (const std::string& problem :
             testkit::PrintedPaperProblems(paper, ruler, kSeconds, folder / (name + ".png"), review))
            ADD_FAILURE() << problem;
    }
}

// A paper too small for the trend at its scale (A5 landscape, lower than the two grids) gets no
// trend page: the cover alone is printed, and the nurse is told why.
TEST_F(TrendPrinting, APaperTooSmallForTheTrendAtItsScaleIsTold)
{
    NyraClientInfo* bed = StartWithBed();
    Feed(bed, 120);
    const std::string pdf = Pdf("a5.pdf");
    boxes.AnswerDialog(testkit::PrintToFileOnA5(pdf));
    Print(bed, {});
    EXPECT_EQ(PdfPages(pdf), 1);
    const auto shown = boxes.Boxes();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].caption, "Tarvic II");
    EXPECT_EQ(shown[0].text, "The trend does not fit at its scale on the paper chosen in the print dialog, so no "
                             "trend page was printed.\nPlease choose a larger paper.");
}

// Printed to a file on a disk that takes no file (the system made it read-only): the nurse is
// told in a box that names the file and the cause, the trend is unlocked, and no file is left.
TEST_F(TrendPrinting, AFileTheDiskRefusesIsToldByNameAndCause)
{
    NyraClientInfo* bed = StartWithBed();
    Feed(bed, 120);
    folder.MakeDir("printouts");
    testkit::ReadOnlyMount readOnly(folder / "printouts");
    if (!readOnly.Mounted())
        GTEST_SKIP() << readOnly.Why();
    const std::string pdf = folder / "printouts/bed.pdf";
    PrintTo(pdf);
    Print(bed, {});
    const auto shown = boxes.Boxes();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].caption, "Tarvic II");
    EXPECT_EQ(shown[0].Icon(), UINT(MB_ICONERROR));
    EXPECT_EQ(shown[0].text, ("The pages could not be printed to this file:\n" + pdf +
                              "\n\nThe file cannot be written: the disk is read-only.")
                                 .c_str());
    EXPECT_FALSE(std::filesystem::exists(pdf));
    EXPECT_EQ(bed->GetTrendStore().IsLockTrendDelete(), 0);
}

// An hour's trend at "30mm/min": each page starts where the one before ended, as its time labels
// and its trace say, so every minute is printed once.
TEST_F(TrendPrinting, ThePagesOfAnHourJoinWithoutGapOrOverlap)
{
    NyraClientInfo* bed = StartWithBed();
    constexpr unsigned kSeconds = 60 * 60;
    FeedRulerTrace(bed, kSeconds);
    const std::string pdf = Pdf("hour.pdf");
    PrintTo(pdf);
    Print(bed, [](CTrendPrintDlg& d) { Click(d, CTrendPrintDlg::IDC_PRINT_COVER, BST_UNCHECKED); });
    EXPECT_GT(testkit::PdfPageCount(pdf), 1);
    for (const std::string& problem :
         testkit::PrintedTrendProblems(pdf, 3, bed->GetStartTimeOfTrend(), kSeconds, folder.Dir()))
        ADD_FAILURE() << problem;
}

TEST_F(TrendPrinting, SixtyOneEntriesOfferTwoMinutesAndPrintLandscapeWithTheirHeader)
{
    NyraClientInfo* bed = StartWithBed();
    Feed(bed, 61);
    const std::string pdf = Pdf("trend.pdf");
    PrintTo(pdf);
    Print(bed, {});
    EXPECT_EQ(offered, std::make_pair(0, 2));
    ASSERT_EQ(PdfPages(pdf), 2); // the cover and one trend page
    EXPECT_NE(testkit::ShellOutput("pdfinfo '" + pdf + "'").find("841.92 x 595.2"), std::string::npos)
        << "landscape A4";

    const std::string cover = PdfText(pdf, 1);
    EXPECT_NE(cover.find("Patient Information"), std::string::npos);
    EXPECT_NE(cover.find("Record Information"), std::string::npos);
    EXPECT_NE(cover.find("00:00:00~00:01:01"), std::string::npos);
    EXPECT_NE(cover.find("Loss of signal(%) :"), std::string::npos);

    const std::string page = PdfText(pdf, 2);
    EXPECT_NE(page.find("ID(Name) :"), std::string::npos);
    // The bed does not record: the page names the trend's start and says it was not recorded.
    EXPECT_NE(page.find("Trend Start :"), std::string::npos);
    EXPECT_NE(page.find("This trend was not recorded."), std::string::npos);
    EXPECT_NE(page.find("Length : 00:01:01"), std::string::npos);
    EXPECT_NE(page.find("Printed Interval : 00:00:00~00:01:01"), std::string::npos);
    EXPECT_EQ(bed->GetTrendStore().IsLockTrendDelete(), 0);

    // The pages rasterise.
    const std::string prefix = folder / "page";
    ASSERT_EQ(std::system(("pdftoppm -r 50 -png '" + pdf + "' '" + prefix + "'").c_str()), 0);
    for (const char* name : {"1", "2"}) {
        platform::Image picture;
        ASSERT_TRUE(picture.Load((prefix + "-" + name + ".png").c_str()));
        EXPECT_GT(picture.Width(), picture.Height());
        testkit::SaveForReview(picture, std::string("tarvic_trend_print_page") + name);
    }
}

// A recording bed goes on while the nurse chooses "All" and the printer: the job prints the
// recording as long as it is when the job starts, and names the study's own start time.
TEST_F(TrendPrinting, AllPrintsTheRecordingAsLongAsItIsWhenTheJobStartsFromTheStudysStart)
{
    NyraClientInfo* bed = StartWithBed();
    AdmitPatient(bed, *sim, "P-7");
    bed->SendMsgToParent(CLIENT_NOTIFY_COMMAND, NYRACMD_RECORD_START); // the caption's button
    ASSERT_TRUE(bed->IsRecording());
    const COleDateTime studyStart = bed->GetRecordStartTime();
    // The monitor's next packet comes in a later second than the start.
    while (COleDateTime::GetCurrentTime() == studyStart)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    Feed(bed, 123);

    const std::string pdf = Pdf("all.pdf");
    PrintTo(pdf, [&] { Feed(bed, 6); });
    testkit::ModalDriver driver;
    driver.Start([&](int) {
        auto* dialog = dynamic_cast<CTrendPrintDlg*>(CWnd::FromHandlePermanent(::GetActiveWindow()));
        if (dialog == nullptr)
            return true;
        offered = {dialog->GetStartTime(), dialog->GetEndTime()};
        Feed(bed, 40);
        CRect ok;
        dialog->GetDlgItem(IDOK)->GetWindowRect(&ok);
        testkit::ClickPumped(ok.CenterPoint());
        return false;
    });
    bed->SendMsgToParent(CLIENT_NOTIFY_COMMAND, NYRACMD_TREND_PRINT);
    driver.Stop();
    EXPECT_EQ(offered, std::make_pair(0, 3));

    const std::string start = studyStart.Format("%Y-%m-%d, %H:%M:%S").GetString();
    const std::string cover = PdfText(pdf, 1);
    EXPECT_NE(cover.find("00:02:49"), std::string::npos) << cover;
    EXPECT_NE(cover.find("00:00:00~00:02:49"), std::string::npos) << cover;
    EXPECT_NE(cover.find(start), std::string::npos) << cover;
    const std::string page = PdfText(pdf, 2);
    EXPECT_NE(page.find("Record Start : " + start), std::string::npos) << page;
    EXPECT_NE(page.find("Length : 00:02:49"), std::string::npos) << page;
    EXPECT_NE(page.find("Printed Interval : 00:00:00~00:02:49"), std::string::npos) << page;

    const std::string prefix = folder / "all";
    ASSERT_EQ(std::system(("pdftoppm -r 50 -f 1 -l 1 -png '" + pdf + "' '" + prefix + "'").c_str()), 0);
    platform::Image picture;
    ASSERT_TRUE(picture.Load((prefix + "-1.png").c_str()));
    testkit::SaveForReview(picture, "tarvic_trend_print_all_cover");
}

// A chosen range is cut to the trend as long as it is when the job starts: minutes 1 to 3 chosen
// while the trend grows past three minutes print all of them.
TEST_F(TrendPrinting, AChosenRangeIsCutToTheTrendAsLongAsItIsWhenTheJobStarts)
{
    NyraClientInfo* bed = StartWithBed();
    Feed(bed, 157);
    const std::string pdf = Pdf("grown.pdf");
    PrintTo(pdf, [&] { Feed(bed, 6); });
    Print(bed, [&](CTrendPrintDlg& d) {
        Click(d, CTrendPrintDlg::IDC_SELECT_RANGE, BST_CHECKED);
        d.MoveSlider(CTrendPrintDlg::IDC_START_SLIDER, 1);
        d.MoveSlider(CTrendPrintDlg::IDC_END_SLIDER, 3);
        Feed(bed, 30);
    });
    EXPECT_EQ(offered, std::make_pair(0, 3));
    const std::string page = PdfText(pdf, 2);
    EXPECT_NE(page.find("Length : 00:03:13"), std::string::npos) << page;
    EXPECT_NE(page.find("Printed Interval : 00:01:00~00:03:00"), std::string::npos) << page;

    // A range that runs past the trend's end at the job's start ends there.
    const std::string past = Pdf("past.pdf");
    PrintTo(past);
    Print(bed, [&](CTrendPrintDlg& d) {
        Click(d, CTrendPrintDlg::IDC_SELECT_RANGE, BST_CHECKED);
        d.MoveSlider(CTrendPrintDlg::IDC_START_SLIDER, 2);
        d.MoveSlider(CTrendPrintDlg::IDC_END_SLIDER, 4);
    });
    EXPECT_NE(PdfText(past, 2).find("Printed Interval : 00:02:00~00:03:13"), std::string::npos) << PdfText(past, 2);
}

TEST_F(TrendPrinting, PageCountsOfTheCoverOnePageAndOneSecondMore)
{
    NyraClientInfo* bed = StartWithBed();
    const UINT perPage = SecondsPerPage(3);
    ASSERT_EQ(perPage % 60, 0u);
    Feed(bed, int(perPage));

    const std::string coverOnly = Pdf("cover.pdf");
    PrintTo(coverOnly);
    Print(bed, [](CTrendPrintDlg& d) { Click(d, CTrendPrintDlg::IDC_PRINT_TREND, BST_UNCHECKED); });
    EXPECT_EQ(PdfPages(coverOnly), 1);

    const std::string onePage = Pdf("one.pdf");
    PrintTo(onePage);
    Print(bed, [](CTrendPrintDlg& d) { Click(d, CTrendPrintDlg::IDC_PRINT_COVER, BST_UNCHECKED); });
    EXPECT_EQ(PdfPages(onePage), 1);

    Feed(bed, 1);
    const std::string twoPages = Pdf("two.pdf");
    PrintTo(twoPages);
    Print(bed, [](CTrendPrintDlg& d) { Click(d, CTrendPrintDlg::IDC_PRINT_COVER, BST_UNCHECKED); });
    EXPECT_EQ(PdfPages(twoPages), 2);

    // Speed 1 puts three times the seconds on a page.
    const std::string slow = Pdf("slow.pdf");
    PrintTo(slow);
    Print(bed, [](CTrendPrintDlg& d) {
        Click(d, CTrendPrintDlg::IDC_PRINT_COVER, BST_UNCHECKED);
        Speed(d, 0);
    });
    EXPECT_EQ(PdfPages(slow), 1);

    // A chosen range: minutes 1 to 2 of the trend.
    const std::string range = Pdf("range.pdf");
    PrintTo(range);
    Print(bed, [](CTrendPrintDlg& d) {
        Click(d, CTrendPrintDlg::IDC_SELECT_RANGE, BST_CHECKED);
        d.MoveSlider(CTrendPrintDlg::IDC_START_SLIDER, 1);
        d.MoveSlider(CTrendPrintDlg::IDC_END_SLIDER, 2);
        Click(d, CTrendPrintDlg::IDC_PRINT_COVER, BST_UNCHECKED);
    });
    ASSERT_EQ(PdfPages(range), 1);
    EXPECT_NE(PdfText(range, 1).find("Printed Interval : 00:01:00~00:02:00"), std::string::npos);
}

TEST_F(TrendPrinting, TheTrendStaysLockedUntilTheJobEndsOnEveryWayOut)
{
    NyraClientInfo* bed = StartWithBed();
    Feed(bed, 120);
    int lockedWhileAsked = -1;

    // Printed: locked while the print dialog is open, free afterwards.
    PrintTo(Pdf("done.pdf"), [&] { lockedWhileAsked = bed->GetTrendStore().IsLockTrendDelete(); });
    Print(bed, {});
    EXPECT_EQ(lockedWhileAsked, 1);
    EXPECT_EQ(bed->GetTrendStore().IsLockTrendDelete(), 0);

    // The print dialog cancelled.
    boxes.AnswerDialog(platform::msg::CommonDialogAnswer{});
    Print(bed, {});
    EXPECT_EQ(bed->GetTrendStore().IsLockTrendDelete(), 0);

    // A job that cannot be written.
    const std::string nowhere = folder / "missing/x.pdf";
    PrintTo(nowhere);
    Print(bed, {});
    EXPECT_FALSE(std::filesystem::exists(nowhere));
    EXPECT_EQ(bed->GetTrendStore().IsLockTrendDelete(), 0);

    // The range dialog cancelled: nothing locked, nothing asked.
    lockedWhileAsked = -1;
    PrintTo(Pdf("never.pdf"), [&] { lockedWhileAsked = 1; });
    Print(bed, {}, IDCANCEL);
    EXPECT_EQ(lockedWhileAsked, -1);
    EXPECT_EQ(bed->GetTrendStore().IsLockTrendDelete(), 0);
    boxes.Reset();
}

TEST_F(TrendPrinting, NoEntriesAndNoCoverStartNoJob)
{
    NyraClientInfo* bed = StartWithBed();
    const std::string pdf = Pdf("empty.pdf");
    PrintTo(pdf);
    Print(bed, [](CTrendPrintDlg& d) { Click(d, CTrendPrintDlg::IDC_PRINT_COVER, BST_UNCHECKED); });
    EXPECT_EQ(offered, std::make_pair(0, 0));
    EXPECT_FALSE(std::filesystem::exists(pdf));
    EXPECT_EQ(bed->GetTrendStore().IsLockTrendDelete(), 0);
    boxes.Reset();
}

TEST_F(TrendPrinting, ABedThatGoesWhileThePrintDialogIsOpenIsPrintedAndRemovedAfterwards)
{
    NyraClientInfo* bed = StartWithBed();
    Feed(bed, 90);
    const std::string pdf = Pdf("gone.pdf");
    PrintTo(pdf, [&] {
        sim->Send(sim->DisconnectPacket());
        PumpUntil([&] { return view->IsBedDialogClientGone() || BedCount() == 0; }, std::chrono::milliseconds(300));
    });
    Print(bed, {});
    EXPECT_TRUE(PumpUntil([&] { return BedCount() == 0; }));
    EXPECT_TRUE(PumpUntil([] { return nyraclient::PendingDeferredDeletes() == 0; }));
}

} // namespace

// ---- a printed trend a nurse can read ----------------------------------------------------------

namespace {

// A printed trend page of the CTG trace, its texts recorded as they were drawn
// on the printer's page (300 dots per inch): no text overlaps another, leaves the page, crosses a
// grid's frame or is crossed by its lines, and every capital is at least 9 pixels high at 96
// dots per inch. A parameter off its scale draws nothing outside its grid.
TEST_F(TrendPrinting, APrintedTrendPageIsLegible)
{
    // One page of trend at the speed the dialog offers first.
    const UINT seconds = PlanOnA4(TrendPrintChoice {}).SecondsPerPage();
    const TrendPrintPlan plan = PlanOnA4(TrendPrintChoice { 0, seconds, 3, 0, 1 });
    NyraClientInfo* bed = StartWithBed();
    sim->LoadTrace(monitorsim::SampleTracePath());
    Feed(bed, int(seconds));
    // A doctor and a nurse with long names: the header names both, with their ids, whole.
    for (const auto& [id, name] : {std::pair{"D-0001", "OSTERHAGEN KIMBERLEY"},
                                   std::pair{"N-0002", "KOWALCZYK ALEXANDRA"}}) {
        TBLUser user(&g_Database);
        user.M_ID = id;
        user.M_NAME = name;
        user.M_PASSWORD = "pw";
        user.M_LEVEL = id[0] == 'D' ? 2 : 3;
        user.M_REG_DATE = user.M_EDIT_DATE = COleDateTime(2026, 1, 2, 8, 0, 0);
        ASSERT_EQ(user.Add(), 1);
    }
    bed->m_strDoctorID = "D-0001";
    bed->m_strNurseID = "N-0002";
    const std::string pdf = Pdf("legible.pdf");
    PrintTo(pdf);
    platform::TextRecorder recorder;
    Print(bed, [](CTrendPrintDlg& dialog) { Click(dialog, CTrendPrintDlg::IDC_PRINT_COVER, BST_UNCHECKED); });
    ASSERT_EQ(PdfPages(pdf), 1);
    testkit::TextRules rules;
    rules.bounds = CRect(0, 0, kPageWidth, kPageHeight);
    rules.frames = { plan.FhrRect(), plan.UcRect() };
    rules.dotsPerInch = 300;
    std::vector<platform::DrawnText> printed;
    for (const platform::DrawnText& text : recorder.Texts())
        if (text.printed)
            printed.push_back(text);
    ASSERT_FALSE(printed.empty());
    EXPECT_TRUE(std::any_of(printed.begin(), printed.end(), [](const platform::DrawnText& text) {
        return text.text.find("N-0002") != std::string::npos;
    }));
    for (const std::string& problem : testkit::TextProblems(testkit::DistinctTexts(printed), rules))
        ADD_FAILURE() << problem;

    // Nothing of a curve above the UC grid's top, between its scale captions.
    const std::string prefix = folder / "legible";
    ASSERT_EQ(std::system(("pdftoppm -r 300 -png '" + pdf + "' '" + prefix + "'").c_str()), 0);
    platform::Image page;
    ASSERT_TRUE(page.Load((prefix + "-1.png").c_str()));
    testkit::SaveForReview(page, "tarvic_trend_print_legible");
    const CRect uc = plan.UcRect() + kPageOnPaper;
    int inked = 0;
    for (int y = uc.top - plan.Columns() / 3; y < uc.top - 1; ++y)
        for (int x = uc.left + (uc.Width() / 4); x < uc.left + (uc.Width() / 2) && x < page.Width(); ++x)
            inked += (page.Pixel(x, y) & 0xFFFFFFu) < 0x404040u ? 1 : 0;
    EXPECT_EQ(inked, 0) << "a flat line above the UC grid";
}

} // namespace

// ---- what the pages say ---------------------------------------------------------------------------

namespace {

// `seconds` entries of the trend, each made by `fill` from a blank entry (its second given).
void FeedEntries(NyraClientInfo* bed, unsigned seconds, const std::function<void(PKParam_v110&, unsigned)>& fill)
{
    for (unsigned second = 0; second < seconds; ++second) {
        PKParam_v110 entry;
        entry.SetNullData();
        entry.SetTimeStamp(second);
        fill(entry, second);
        bed->AddTrendData(entry.GetPacket());
    }
}

// A trend that starts seconds after a whole minute: every time label of every page names the
// time of the mark it stands at (within a second), on a time mark under the UC grid.
TEST_F(TrendPrinting, TimeLabelsNameTheTimeOfTheirMarks)
{
    NyraClientInfo* bed = StartWithBed();
    testkit::WaitForAnUnevenSecond(3);
    constexpr unsigned kSeconds = 30 * 60;
    FeedRulerTrace(bed, kSeconds);
    ASSERT_NE(bed->GetStartTimeOfTrend().GetSecond(), 0);
    for (const int speed : { 3, 1 }) {
        SCOPED_TRACE(speed);
        const std::string pdf = Pdf(speed == 3 ? "marks-30.pdf" : "marks-10.pdf");
        PrintTo(pdf);
        Print(bed, [&](CTrendPrintDlg& d) {
            Click(d, CTrendPrintDlg::IDC_PRINT_COVER, BST_UNCHECKED);
            Speed(d, speed - 1);
        });
        for (const std::string& problem :
             testkit::PrintedTrendProblems(pdf, speed, bed->GetStartTimeOfTrend(), kSeconds, folder.Dir()))
            ADD_FAILURE() << problem;
    }
    platform::Image page;
    ASSERT_TRUE(page.Load((folder / "page-1.png").c_str()));
    testkit::SaveForReview(page, "tarvic_trend_print_time_marks");
}

// The words of a page's text, each line as pdftotext lays it out.
std::string PageText(const std::string& pdf, int page)
{
    return testkit::ShellOutput("pdftotext -f " + std::to_string(page) + " -l " + std::to_string(page) + " '" + pdf +
                                "' - 2>/dev/null");
}

// The first printed word that starts `text`, if any.
std::optional<testkit::PrintedWord> WordStarting(const std::vector<testkit::PrintedWord>& words,
                                                 const std::string& text)
{
    for (const testkit::PrintedWord& word : words)
        if (word.text.starts_with(text))
            return word;
    return std::nullopt;
}

// A recording of more than an hour, stopped: the bed keeps its last hour. The page header names
// what it prints, the trend's start and length, and says on its own line, between the header's
// lines and the graph, that this is not the whole recording, naming the recording's start and
// length; so does the cover. While the bed records, the trend is the recording and the pages say
// "Record Start"; a trend that was not recorded says so.
TEST_F(TrendPrinting, APrintedTrendNamesWhatItShowsOfTheRecording)
{
    NyraClientInfo* bed = StartWithBed();
    AdmitPatient(bed, *sim, "P-LONG");
    bed->SendMsgToParent(CLIENT_NOTIFY_COMMAND, NYRACMD_RECORD_START);
    ASSERT_TRUE(bed->IsRecording());
    const COleDateTime recordStart = bed->GetRecordStartTime();
    const std::string recordStartText = recordStart.Format("%Y-%m-%d, %H:%M:%S").GetString();
    FeedRulerTrace(bed, 3632); // 01:00:32

    // Recording: the trend is the recording.
    const std::string whole = Pdf("recording.pdf");
    PrintTo(whole);
    Print(bed, [](CTrendPrintDlg& d) { Click(d, CTrendPrintDlg::IDC_PRINT_TREND, BST_UNCHECKED); });
    const std::string wholeCover = PdfText(whole, 1);
    EXPECT_NE(wholeCover.find("Record Start"), std::string::npos) << wholeCover;
    EXPECT_NE(wholeCover.find(recordStartText), std::string::npos) << wholeCover;
    EXPECT_EQ(wholeCover.find("Trend Start"), std::string::npos) << wholeCover;
    EXPECT_EQ(wholeCover.find("recording"), std::string::npos) << wholeCover;

    // Stopped, and the bed goes on: it keeps the last hour.
    bed->SendMsgToParent(CLIENT_NOTIFY_COMMAND, NYRACMD_RECORD_STOP);
    ASSERT_FALSE(bed->IsRecording());
    for (int i = 0; i < 17; ++i) {
        PKParam_v110 entry;
        entry.SetNullData();
        entry.SetTimeStamp(3632 + i);
        bed->AddTrendData(entry.GetPacket());
    }
    ASSERT_EQ(bed->GetCountsOfTrendData(), 3600u);
    // The hour kept starts 49 seconds into the recording, by the recording's clock.
    EXPECT_EQ(bed->GetStartTimeOfTrend(), recordStart + COleDateTimeSpan(0, 0, 0, 49));
    const std::string trendStart = bed->GetStartTimeOfTrend().Format("%Y-%m-%d, %H:%M:%S").GetString();
    const std::string part = Pdf("last-hour.pdf");
    PrintTo(part);
    Print(bed, [](CTrendPrintDlg& d) {
        Click(d, CTrendPrintDlg::IDC_SELECT_RANGE, BST_CHECKED);
        d.MoveSlider(CTrendPrintDlg::IDC_START_SLIDER, 0);
        d.MoveSlider(CTrendPrintDlg::IDC_END_SLIDER, 5);
    });
    const std::string note = "Not the whole recording, which started " + recordStartText +
                             " and lasted 01:00:32: a bed keeps only the last hour of a stopped recording.";
    const std::string cover = PageText(part, 1);
    EXPECT_NE(cover.find("Trend Start"), std::string::npos) << cover;
    EXPECT_NE(cover.find(trendStart), std::string::npos) << cover;
    EXPECT_NE(cover.find(note), std::string::npos) << cover;
    const std::string header = PageText(part, 2);
    EXPECT_NE(header.find("Trend Start : " + trendStart), std::string::npos) << header;
    EXPECT_NE(header.find("Length : 01:00:00"), std::string::npos) << header;
    EXPECT_EQ(header.find("Record Start"), std::string::npos) << header;
    // The note may take two lines of the header, within the grid's width.
    std::string headerLines = header;
    std::replace(headerLines.begin(), headerLines.end(), '\n', ' ');
    EXPECT_NE(headerLines.find(note), std::string::npos) << header;

    // On the page: the note a line below the header's second line, left of the page's right
    // margin, above the graph and its captions.
    const std::vector<testkit::PrintedWord> words = testkit::PrintedWords(part, 2);
    const auto length = WordStarting(words, "Length");
    const auto noteWord = WordStarting(words, "Not");
    const testkit::PrintedLegend paper = testkit::ReadPrintedLegend(part, 2, folder / "last-hour.png");
    ASSERT_TRUE(length && noteWord);
    ASSERT_GT(paper.fhrTop, 0);
    EXPECT_GT(noteWord->top, length->bottom - 0.2);
    EXPECT_LT(noteWord->bottom, paper.fhrTop - 4.0) << "clear of the FHR grid's captions";
    double noteRight = 0;
    for (const testkit::PrintedWord& w : words)
        if (std::fabs(w.top - noteWord->top) < 0.3)
            noteRight = std::max(noteRight, w.right);
    EXPECT_LT(noteRight, 297.0 - 0.03 * 297.0 + 0.1);
    platform::Image picture;
    ASSERT_TRUE(picture.Load((folder / "last-hour.png").c_str()));
    testkit::SaveForReview(picture, "tarvic_trend_print_last_hour");

    // The monitor counts from the start again: a new trend, not recorded.
    FeedRulerTrace(bed, 121);
    ASSERT_EQ(bed->GetCountsOfTrendData(), 120u);
    const std::string unrecorded = Pdf("unrecorded.pdf");
    PrintTo(unrecorded);
    Print(bed, [](CTrendPrintDlg& d) { Click(d, CTrendPrintDlg::IDC_PRINT_COVER, BST_UNCHECKED); });
    const std::string plain = PageText(unrecorded, 1);
    EXPECT_NE(plain.find("Trend Start : "), std::string::npos) << plain;
    EXPECT_NE(plain.find("This trend was not recorded."), std::string::npos) << plain;
}

// SpO2 (98 %) and temperature (36.8 degrees) beside UC on a black-and-white page: each curve of
// the UC grid is named in the legend beside the UC grid, with its scale's caption under the name
// (the caption that stands above that scale's numbers) and a sample of its pen; so are the
// curves of the FHR grid beside it.
TEST_F(TrendPrinting, EveryCurveOfAPrintedGraphIsNamedWithItsScale)
{
    NyraClientInfo* bed = StartWithBed();
    ASSERT_EQ(bed->GetDisplayMode(), MONITOR_LAYOUT_MOTHER_FETAL); // the maternal curves are shown
    // Twenty seconds a minute, so that the ruler tells the curves from the grid's lines.
    FeedEntries(bed, 600, [](PKParam_v110& p, unsigned second) {
        if (!testkit::RulerTraceOn(second))
            return;
        for (int i = 0; i < PKParam_v110::kSamples; ++i) {
            p.SetFHR1(i, 140);
            p.SetUC(i, 20);
            p.SetECG(i, 82);
            p.SetSpO2(i, 98);
            p.SetSpO2R(i, 82);
        }
        p.SetTemp(36.8f);
    });
    const std::string pdf = Pdf("legend.pdf");
    PrintTo(pdf);
    Print(bed, [](CTrendPrintDlg& d) { Click(d, CTrendPrintDlg::IDC_PRINT_COVER, BST_UNCHECKED); });
    for (const std::string& problem :
         testkit::PrintedLegendProblems(pdf, 1, folder / "legend.png",
                                        { "MHR (BPM)", "MSpO2-PR (BPM)", "FHR1 (BPM)" },
                                        { "MSpO2 (%)", "TEMP (\u00B0C)", "UC (mmHg)" }, "tarvic_trend_print_legend"))
        ADD_FAILURE() << problem;
}

// The cover names the patient as the review station's cover does: a patient with an EDC ten days
// ahead and no LMP is 38 weeks pregnant (280 - 10 days) on both.
TEST_F(TrendPrinting, TheCoverGivesTheGestationalAgeAsTheReviewStationsDoes)
{
    NyraClientInfo* bed = StartWithBed();
    const COleDateTime now = COleDateTime::GetCurrentTime();
    const COleDateTime today(now.GetYear(), now.GetMonth(), now.GetDay(), 0, 0, 0);
    TBLPatient patient(&g_Database);
    patient.P_ID = "P-GA";
    patient.P_FIRST_NAME = "BETH";
    patient.P_LAST_NAME = "JONES";
    patient.P_BIRTHDAY = COleDateTime(1992, 6, 1, 0, 0, 0);
    patient.P_LMP = COleDateTime(1000, 1, 1, 0, 0, 0);
    patient.P_EDC = today + COleDateTimeSpan(10, 0, 0, 0);
    patient.P_GR = -1;
    patient.P_PA = -1;
    AdmitPatient(bed, *sim, patient);
    Feed(bed, 60);
    const std::string pdf = Pdf("ga.pdf");
    PrintTo(pdf);
    Print(bed, [](CTrendPrintDlg& d) { Click(d, CTrendPrintDlg::IDC_PRINT_TREND, BST_UNCHECKED); });
    const std::vector<testkit::PrintedWord> words = testkit::PrintedWords(pdf, 1);
    const auto ga = WordStarting(words, "GA");
    const auto weeks = WordStarting(words, "Weeks");
    ASSERT_TRUE(ga.has_value());
    ASSERT_TRUE(weeks.has_value()) << PageText(pdf, 1);
    // "38 Weeks" in the cell under "GA".
    std::string value;
    for (const testkit::PrintedWord& w : words)
        if (std::fabs(w.top - weeks->top) < 0.3 && w.right <= weeks->right && w.left > ga->left - 20)
            value += (value.empty() ? "" : " ") + w.text;
    EXPECT_EQ(value, "38 Weeks");
    EXPECT_GT(weeks->top, ga->bottom);
    EXPECT_LT(std::fabs((weeks->left + weeks->right) / 2 - (ga->left + ga->right) / 2), 10.0) << "under its label";
}

// Mothers named in Chinese, Japanese and Korean: the admitted bed's caption on the screen and the
// printed cover page show each name as written, no character drawn as a box of hex digits for
// want of a font, and the printed page's text holds the name again.
TEST_F(TrendPrinting, NamesInChineseJapaneseAndKoreanShowAndPrintAsWritten)
{
    NyraClientInfo* bed = StartWithBed();
    const struct
    {
        const char* id;
        const char* first;
        const char* last;
    } names[] = {{"P-ZH", "秀英", "王"}, {"P-JA", "さくら", "山田"}, {"P-KO", "민지", "김"}};
    for (const auto& name : names) {
        SCOPED_TRACE(name.id);
        const auto missingIn = [&](const std::vector<platform::DrawnText>& texts, bool printed) {
            int shown = 0, missing = 0;
            for (const platform::DrawnText& text : texts)
                if (text.printed == printed && text.text.find(name.first) != std::string::npos) {
                    ++shown;
                    missing += text.missingGlyphs;
                }
            return shown == 0 ? -1 : missing;
        };
        platform::TextRecorder recorder;
        TBLPatient patient(&g_Database);
        patient.P_ID = name.id;
        patient.P_FIRST_NAME = name.first;
        patient.P_LAST_NAME = name.last;
        patient.P_BIRTHDAY = COleDateTime(1992, 6, 1, 0, 0, 0);
        AdmitPatient(bed, *sim, patient);
        Feed(bed, 60);
        // The caption of her bed, drawn by its painters.
        EXPECT_TRUE(PumpUntil([&] { return missingIn(recorder.Texts(), false) >= 0; })) << "her name is not on the screen";
        EXPECT_EQ(missingIn(recorder.Texts(), false), 0) << "characters of her name drawn as hex boxes";
        testkit::SaveForReview(testkit::Capture(frame->GetSafeHwnd()), std::string("tarvic_name_on_screen_") + name.id);

        const std::string pdf = Pdf((std::string(name.id) + ".pdf").c_str());
        PrintTo(pdf);
        Print(bed, [](CTrendPrintDlg& d) { Click(d, CTrendPrintDlg::IDC_PRINT_TREND, BST_UNCHECKED); });
        EXPECT_EQ(missingIn(recorder.Texts(), true), 0) << "characters of her name printed as hex boxes, or not at all";
        const std::string text = PdfText(pdf, 1);
        EXPECT_NE(text.find(std::string(name.first) + " " + name.last), std::string::npos) << text;
        EXPECT_TRUE(testkit::SavePdfPageForReview(pdf, 1, std::string("tarvic_name_on_paper_") + name.id));
        bed->Discharge();
    }
}

} // namespace

// ---- every page names its patient whole ---------------------------------------------------------

namespace {

// Today, from its first second.
COleDateTime Today()
{
    const COleDateTime now = COleDateTime::GetCurrentTime();
    return COleDateTime(now.GetYear(), now.GetMonth(), now.GetDay(), 0, 0, 0);
}

// The named patient `named` (testkit::NamedPatients) admitted to `bed` with every date and count
// of her record (testkit::NamedRecordOn), recording from the trend's first second with the
// doctor and the nurse of the longest names, `seconds` of the ruler trace long.
void TrendPrinting::AdmitNamed(NyraClientInfo* bed, MonitorSim& monitor, const testkit::NamedPatient& named,
                               unsigned seconds)
{
    if (bed->IsAdmitted()) {
        bed->SendMsgToParent(CLIENT_NOTIFY_COMMAND, NYRACMD_RECORD_STOP);
        bed->Discharge();
    }
    TBLPatient record(&g_Database);
    record.P_ID = named.id;
    record.P_FIRST_NAME = named.firstName;
    record.P_LAST_NAME = named.lastName;
    record.P_COMMENT = named.comment;
    const testkit::NamedRecord dates = testkit::NamedRecordOn(Today());
    record.P_BIRTHDAY = dates.birthday;
    record.P_REG_DATE = dates.registered;
    record.P_LMP = dates.lmp;
    record.P_EDC = dates.edc;
    record.P_GR = dates.gravida;
    record.P_PA = dates.para;
    AdmitPatient(bed, monitor, record);
    bed->m_strDoctorID = testkit::kNamedDoctor.id;
    bed->m_strNurseID = testkit::kNamedNurse.id;
    bed->SendMsgToParent(CLIENT_NOTIFY_COMMAND, NYRACMD_RECORD_START);
    EXPECT_TRUE(bed->IsRecording());
    FeedRulerTrace(bed, seconds);
}

// Every paper the print dialog lists (PaperJobs), portrait and landscape, at every speed, the
// whole trend and a one-minute range, each of a patient with the longest names the admission
// takes or with accents, Japanese or Korean names, her doctor and nurse with the longest ids and
// names theirs take: each job gives pages a doctor can trust (testkit::PrintedJobProblems: no
// two words over each other, each scale's numbers in a column of their own on the lines of their
// values, the paper at the scale it states, every time label naming the time of its mark, every
// field of the cover and the headers whole), or, on a paper too small for them, the box that
// says so and the cover alone.
class PaperJobs : public TrendPrinting, public testing::WithParamInterface<testkit::DialogPaper>
{
};

// Monitors that keep talking while the station prints and the test reads its pages, as real ones
// do (a link silent for 15 seconds is closed): each sends its protocol version every half second
// from a thread of its own, which only writes to the link (the test's thread reads it).
class MonitorsTalking
{
public:
    explicit MonitorsTalking(const std::vector<MonitorSim*>& monitors)
    {
        std::vector<std::pair<MonitorSim*, monitorsim::Bytes>> packets;
        for (MonitorSim* monitor : monitors)
            packets.emplace_back(monitor, monitor->VersionPacket());
        m_thread = std::thread([this, packets] {
            std::unique_lock lock(m_lock);
            while (!m_stop) {
                for (const auto& [monitor, packet] : packets)
                    monitor->SendRaw(packet);
                m_wake.wait_for(lock, std::chrono::milliseconds(500));
            }
        });
    }
    ~MonitorsTalking()
    {
        {
            std::lock_guard lock(m_lock);
            m_stop = true;
        }
        m_wake.notify_all();
        m_thread.join();
    }
    MonitorsTalking(const MonitorsTalking&) = delete;
    MonitorsTalking& operator=(const MonitorsTalking&) = delete;

private:
    std::mutex m_lock;
    std::condition_variable m_wake;
    bool m_stop { false };
    std::thread m_thread;
};

TEST_P(PaperJobs, GivePagesADoctorCanTrustOrSayThePaperIsTooSmall)
{
    StartStation();
    for (const testkit::NamedUser& named : { testkit::kNamedDoctor, testkit::kNamedNurse }) {
        TBLUser user(&g_Database);
        user.M_ID = named.id;
        user.M_NAME = named.name;
        user.M_PASSWORD = "pw";
        user.M_LEVEL = std::string(named.id) == testkit::kNamedDoctor.id ? 2 : 1;
        user.M_REG_DATE = user.M_EDIT_DATE = COleDateTime(2026, 1, 2, 8, 0, 0);
        ASSERT_EQ(user.Add(), 1);
    }
    // Two beds, the most a station takes: the patients take turns on them.
    MonitorSim* monitors[2] {};
    NyraClientInfo* beds[2] { ConnectMonitor("127.0.0.2", &monitors[0]), ConnectMonitor("127.0.0.3", &monitors[1]) };
    ASSERT_TRUE(beds[0] && beds[1]);
    const MonitorsTalking talking({ monitors[0], monitors[1] });
    constexpr unsigned kSeconds = 12 * 60 + 40;
    const std::vector<testkit::PrintedNamesCase> cases = testkit::PrintedNamesCases(GetParam());
    const std::vector<testkit::NamedPatient>& patients = testkit::NamedPatients();
    for (size_t p = 0; p < patients.size(); ++p) {
        NyraClientInfo* bed = beds[p % 2];
        AdmitNamed(bed, *monitors[p % 2], patients[p], kSeconds);
        const testkit::NamedRecord dates = testkit::NamedRecordOn(Today());
        const std::string weeks =
            appcommon::GestationalAgeText(dates.lmp, dates.edc, COleDateTime::GetCurrentTime()).GetString();
        const COleDateTime start = bed->GetStartTimeOfTrend();
        for (size_t k = p; k < cases.size(); k += patients.size()) {
            const testkit::PrintedNamesCase& c = cases[k];
            SCOPED_TRACE(c.name);
            const auto [first, last] = testkit::PrintedSeconds(c, start, kSeconds);
            for (NyraClientInfo* each : beds)
                ASSERT_FALSE(each->IsNetworkAlarm()) << "the station closed a monitor's link";
            const std::string pdf = Pdf((c.name + ".pdf").c_str());
            boxes.Boxes(); // none of an earlier job's
            boxes.AnswerDialog(testkit::PrintToFileOn(pdf, c.paper, c.orientation));
            Print(bed, [&](CTrendPrintDlg& d) {
                Speed(d, c.speed - 1);
                if (c.whole)
                    return;
                Click(d, CTrendPrintDlg::IDC_SELECT_RANGE, BST_CHECKED);
                d.MoveSlider(CTrendPrintDlg::IDC_START_SLIDER, static_cast<int>(first / 60));
                d.MoveSlider(CTrendPrintDlg::IDC_END_SLIDER, static_cast<int>(last / 60));
            });
            const auto shown = boxes.Boxes();
            if (!shown.empty()) {
                EXPECT_FALSE(testkit::TrendPaperMustFit(c.paper, c.orientation)) << "the paper was called too small";
                EXPECT_GE(shown.back().text.Find("does not fit at its scale"), 0) << shown.back().text;
                EXPECT_EQ(PdfPages(pdf), 1) << "a paper too small for the trend prints the cover alone";
            } else {
                EXPECT_GE(PdfPages(pdf), 2) << "no trend page, and nothing said";
            }

            const testkit::PrintedNames names = testkit::PrintedNamesOf(
                testkit::PrintedJobOf(patients[p], dates, weeks, start, kSeconds, first, last));
            for (const std::string& problem :
                 testkit::PrintedJobProblems(pdf, c, true, names, start, first, last, folder.Dir()))
                ADD_FAILURE() << c.name << ": " << problem;
            // Each paper and way it is turned, for a person to look at: the cover, a trend page and
            // at 20 mm/min the last page (its labels on half minutes name their seconds).
            if (c.speed != 1 && c.whole)
                for (const std::string& page : { std::string("-1"), std::string("-2"),
                                                "-" + std::to_string(c.speed == 2 ? PdfPages(pdf) : 2) }) {
                    platform::Image picture;
                    if (picture.Load((folder / (c.name + page + ".png")).c_str()))
                        testkit::SaveForReview(picture, "tarvic_paper_" + c.name + page);
                }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryPaperTheDialogLists, PaperJobs, testing::ValuesIn(testkit::DialogPapers()),
                         [](const testing::TestParamInfo<testkit::DialogPaper>& paper) {
                             std::string name = paper.param.name;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

} // namespace
