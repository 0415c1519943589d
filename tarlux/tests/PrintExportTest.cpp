// Printing the shown study's trend to a PDF (landscape, the page count with and without the
// cover page, the texts of the cover and of each page's header, the paper measured with a ruler
// at every speed on A4 and Letter at 300 and 600 dots per inch, the pages of an hour joining,
// time labels that name the time of their marks, a legend that names every curve with its
// scale, the gestational age as the central station gives it) and exporting it as a JPEG
// picture in the medical-record folder (named as the central station's capture names the
// patient).
#include "support/ReviewStation.h"

#include "tarlux/app/CMainFrame.h"
#include "tarlux/app/ReviewGlobals.h"
#include "tarlux/res/TarluxResources.h"
#include "tarlux/context/CReviewContext.h"
#include "tarlux/study/StudyRecording.h"
#include "tarlux/view/ReviewPrint.h"

#include "appcommon/GestationalAge.h"

#include "ktutil/KTGF.h"
#include "ktutilex/KTAdo.h"
#include "nrdata/config/NyraConfig.h"
#include "nrdata/record/RecordFileFormat.h"
#include "testkit/ReadOnlyMount.h"
#include "testkit/ControlParent.h"
#include "testkit/Golden.h"
#include "testkit/PrintedTrend.h"
#include "testkit/RunProgram.h"
#include "testkit/ScriptedDialogs.h"
#include "testkit/TestWindow.h"
#include "testkit/TextLayout.h"

#include "nrdata/table/TBLPatient.h"
#include "nrdata/table/TBLStudy.h"
#include "nrdata/table/TBLUser.h"
#include "platform/gdi/TextRecorder.h"

#include "platform/gdi/Image.h"
#include "platform/msg/WindowApi.h"
#include "platform/ui/framework/FrameworkIds.h"
#include "platform/ui/printing/PrintPreview.h"
#include "platform/ui/controls/Button.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>

using namespace reviewtest;
using tarlux::CReviewContext;
using tarlux::TrendPrintChoice;

namespace {

const COleDateTime kStart(2024, 3, 5, 8, 0, 0);
constexpr int kRecords = 1250; // 20 minutes 50 seconds

class ReviewPrinting : public testing::Test
{
protected:
    ReviewPrinting()
    {
        AddPatient(tarlux::ReviewDatabase(), "P_1", "Siobhan", "O'Brien");
        AddStudy(tarlux::ReviewDatabase(), "P_1", kStart, kRecords);
        tarlux::SetReviewPrintChooser([this](TrendPrintChoice& choice) {
            m_offered = choice;
            choice = m_answer;
            return m_accept;
        });
    }
    ~ReviewPrinting() override { tarlux::SetReviewPrintChooser(nullptr); }

    void ShowStudy(int records)
    {
        RecordingContents contents;
        contents.start = kStart;
        contents.records = ScriptedTrend(static_cast<unsigned int>(records));
        WriteRecording(tarlux::StudyRecordingPath("P_1", StudyIdOf(kStart)), contents);
        CReviewContext::GetInstance()->SelectPatient("P_1");
        CReviewContext::GetInstance()->SelectStudy(StudyIdOf(kStart));
        ReviewStation::Pump();
    }
    // The ruler trace (testkit/PrintedTrend.h) as the shown study, `seconds` long.
    void ShowRulerStudy(unsigned seconds)
    {
        RecordingContents contents;
        contents.start = kStart;
        contents.records = MakeRecords(seconds, [](PKParam_v110& p, unsigned int second) {
            for (int i = 0; i < PKParam_v110::kSamples && testkit::RulerTraceOn(second); ++i) {
                p.SetFHR1(i, testkit::kRulerFhr);
                p.SetUC(i, testkit::kRulerUc);
            }
        });
        WriteRecording(tarlux::StudyRecordingPath("P_1", StudyIdOf(kStart)), contents);
        CReviewContext::GetInstance()->SelectPatient("P_1");
        CReviewContext::GetInstance()->SelectStudy(StudyIdOf(kStart));
        ReviewStation::Pump();
    }
    // The ruler trace with the mother's curves beside it, so that the legend names every curve
    // it has: her heart rate, SpO2, its pulse rate and temperature for ten seconds in the middle
    // of every minute, away from the ruler's lines.
    void ShowLegendStudy(unsigned seconds)
    {
        RecordingContents contents;
        contents.start = kStart;
        contents.records = MakeRecords(seconds, [](PKParam_v110& p, unsigned int second) {
            const bool mother = second % 60 >= 30 && second % 60 < 40;
            for (int i = 0; i < PKParam_v110::kSamples; ++i) {
                if (testkit::RulerTraceOn(second)) {
                    p.SetFHR1(i, testkit::kRulerFhr);
                    p.SetUC(i, testkit::kRulerUc);
                }
                if (mother) {
                    p.SetECG(i, 90);
                    p.SetSpO2(i, 98);
                    p.SetSpO2R(i, 82);
                }
            }
            if (mother)
                p.SetTemp(36.8f);
        });
        WriteRecording(tarlux::StudyRecordingPath("P_1", StudyIdOf(kStart)), contents);
        CReviewContext::GetInstance()->SelectPatient("P_1");
        CReviewContext::GetInstance()->SelectStudy(StudyIdOf(kStart));
        ReviewStation::Pump();
    }
    // Prints with the answer given to the print dialog into a PDF, at the trend speed given, on
    // the paper and at the resolution the printer's dialog gives (0: the printer's own), for a
    // printer that reports `margins` (hundredths of a millimetre of the upright paper: left, top,
    // right, bottom; -1 none), turned as `orientation` says (0: as the station proposes): its path.
    std::string Print(bool cover, bool graph, int startMinute, int endMinute, const char* name, int speed = 3,
                      short paper = 0, short dotsPerInch = 0, std::array<short, 4> margins = { -1, -1, -1, -1 },
                      short orientation = 0)
    {
        m_answer.printCover = cover;
        m_answer.printTrend = graph;
        m_answer.trendSpeed = speed;
        m_answer.start = startMinute;
        m_answer.end = endMinute;
        const std::string pdf = m_folders.Root() / name;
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
        m_dialogs.AnswerDialog(answer);
        m_station.View()->OnReviewPrint();
        return pdf;
    }
    static int Pages(const std::string& pdf)
    {
        if (!std::filesystem::exists(pdf))
            return 0;
        const std::string info = testkit::ShellOutput("pdfinfo '" + pdf + "'");
        const auto at = info.find("Pages:");
        return at == std::string::npos ? -1 : std::stoi(info.substr(at + 6));
    }

    ReviewFolders m_folders;
    ReviewStation m_station;
    testkit::ScriptedDialogs m_dialogs;
    TrendPrintChoice m_offered;
    TrendPrintChoice m_answer;
    bool m_accept { true };
};

TEST_F(ReviewPrinting, TheDialogOffersTheRecordingInWholeMinutes)
{
    // Nothing loaded: no dialog, nothing printed.
    EXPECT_EQ(m_station.View()->ShowPrintDialog(), 0);
    ShowStudy(125);
    m_accept = false;
    EXPECT_EQ(m_station.View()->ShowPrintDialog(), 0);
    EXPECT_EQ(m_offered.maximum, 3); // 2 minutes 5 seconds
    EXPECT_EQ(m_offered.start, 0);
    EXPECT_EQ(m_offered.trendSpeed, tarlux::ReviewConfig().ReviewTrendSpeed);
}

// Without a chooser of the test's, the Print button asks the shared trend print dialog.
TEST_F(ReviewPrinting, TheProgramAsksTheSharedTrendPrintDialog)
{
    ShowStudy(kRecords);
    tarlux::SetReviewPrintChooser(nullptr);
    testkit::RecordingWnd helper;
    ASSERT_TRUE(helper.CreateTop(CRect(0, 0, 10, 10), WS_POPUP));
    constexpr UINT kPress = WM_USER + 31;
    HWND shown = nullptr;
    helper.onMessage = [&](UINT message, WPARAM, LPARAM, LRESULT&) {
        if (message != kPress)
            return false;
        shown = ::GetActiveWindow();
        ::PostMessage(shown, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        return true;
    };
    helper.PostMessage(kPress);
    EXPECT_EQ(m_station.View()->ShowPrintDialog(), 1);
    EXPECT_NE(shown, m_station.Frame()->GetSafeHwnd());
    const tarlux::ReviewPrintState& state = m_station.View()->GetPrintState();
    EXPECT_EQ(state.options.start, 0);
    EXPECT_GT(state.options.end, 0);
    EXPECT_TRUE(state.options.printCover);
    helper.DestroyWindow();
}

// The pages tile the range: the graph pages are the range over the records a page shows,
// rounded up, and the cover page comes first. The job is landscape.
TEST_F(ReviewPrinting, PagesWithAndWithoutTheCoverPage)
{
    ShowStudy(kRecords);
    struct Case
    {
        bool cover, graph;
        int graphPages; // -1: as many as the range needs
    };
    int perPage = 0;
    for (const Case c : { Case { true, true, -1 }, Case { false, true, -1 }, Case { true, false, 0 },
                          Case { false, false, 0 } }) {
        const std::string pdf = Print(c.cover, c.graph, 0, 21, c.cover ? (c.graph ? "both.pdf" : "cover.pdf")
                                                                       : (c.graph ? "graph.pdf" : "none.pdf"));
        const tarlux::ReviewPrintState& state = m_station.View()->GetPrintState();
        if (!c.cover && !c.graph) {
            // Nothing to print: no job is started.
            EXPECT_FALSE(std::filesystem::exists(pdf));
            continue;
        }
        perPage = state.recordsPerPage;
        ASSERT_GT(perPage, 0);
        EXPECT_GT(state.pageWidth, state.pageHeight);
        EXPECT_EQ(state.options.end, kRecords); // minute 21 ends with the recording
        const int graphPages = c.graphPages < 0 ? (kRecords + perPage - 1) / perPage : 0;
        EXPECT_EQ(tarlux::TrendPrintPageCount(state.options, perPage), graphPages + (c.cover ? 1 : 0));
        EXPECT_EQ(Pages(pdf), graphPages + (c.cover ? 1 : 0)) << c.cover << c.graph;
    }
}

// The preview shows the same job: the cover and the trend pages of the range.
TEST_F(ReviewPrinting, ThePreviewShowsTheSamePages)
{
    ShowStudy(kRecords);
    m_answer.start = 0;
    m_answer.end = 21;
    m_station.View()->OnReviewPreview();
    ReviewStation::Pump();
    CPrintPreview* preview = m_station.View()->GetPrintPreview();
    ASSERT_NE(preview, nullptr);
    const int perPage = m_station.View()->GetPrintState().recordsPerPage;
    ASSERT_GT(perPage, 0);
    EXPECT_EQ(static_cast<int>(preview->GetPageCount()), 1 + (kRecords + perPage - 1) / perPage);
    preview->OnPreviewClose();
    ReviewStation::Pump();
    EXPECT_EQ(m_station.View()->GetPrintPreview(), nullptr);
}

// Escape leaves the preview, and the keys go back to the form's control that had them.
TEST_F(ReviewPrinting, EscapeLeavesThePreviewAndTheKeysGoBackToTheForm)
{
    ShowStudy(kRecords);
    m_answer.start = 0;
    m_answer.end = 21;
    m_station.View()->SetFocus();
    ReviewStation::Pump();
    const HWND before = ::GetFocus();
    ASSERT_TRUE(before != nullptr && ::IsChild(m_station.View()->m_hWnd, before));
    m_station.View()->OnReviewPreview();
    ReviewStation::Pump();
    CPrintPreview* preview = m_station.View()->GetPrintPreview();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(::GetFocus(), preview->m_hWnd);
    platform::host::NullHost::PressKey(VK_ESCAPE);
    ReviewStation::Pump();
    EXPECT_EQ(m_station.View()->GetPrintPreview(), nullptr);
    EXPECT_EQ(::GetFocus(), before);
}

// A user previews the trend from the toolbar and prints from the preview's "Print...": the print
// dialog opens and the same pages go to the printer. The framework's print command sent to the
// view prints the chosen job too.
TEST_F(ReviewPrinting, PrintFromThePreviewPrintsThePreviewedPages)
{
    ShowStudy(kRecords);
    m_answer.start = 0;
    m_answer.end = 21;
    tarlux::CMainFrame& frame = *m_station.Frame();
    CMainToolBar& bar = frame.GetToolBar();
    CRect button;
    bar.GetItemRect(bar.CommandToIndex(tarlux::ID_REVIEW_PREVIEW), &button);
    bar.ClientToScreen(&button);
    m_station.App().OnIdle(0);
    testkit::ClickPumped(button.CenterPoint());
    CPrintPreview* preview = m_station.View()->GetPrintPreview();
    ASSERT_NE(preview, nullptr);
    const int pages = static_cast<int>(preview->GetPageCount());
    testkit::SaveForReview(testkit::Capture(frame.GetSafeHwnd()), "tarlux_print_preview");

    const std::string pdf = m_folders.Root() / "from-preview.pdf";
    platform::msg::CommonDialogAnswer printer;
    printer.accepted = true;
    printer.outputFile = pdf.c_str();
    m_dialogs.AnswerDialog(printer);
    CRect print;
    preview->GetDlgItem(AFX_ID_PREVIEW_PRINT)->GetWindowRect(&print);
    testkit::ClickPumped(print.CenterPoint());
    EXPECT_EQ(m_station.View()->GetPrintPreview(), nullptr);
    const auto dialogs = m_dialogs.Dialogs();
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].kind, platform::msg::CommonDialogKind::Print);
    EXPECT_EQ(Pages(pdf), pages);

    const std::string again = m_folders.Root() / "command.pdf";
    printer.outputFile = again.c_str();
    m_dialogs.AnswerDialog(printer);
    m_station.View()->SendMessage(WM_COMMAND, ID_FILE_PRINT);
    EXPECT_EQ(Pages(again), pages);
}

TEST_F(ReviewPrinting, TheCoverAndTheHeadersCarryTheStudysTexts)
{
    ShowStudy(kRecords);
    const std::string pdf = Print(true, true, 1, 21, "texts.pdf");
    const std::string text = testkit::ShellOutput("pdftotext -layout '" + pdf + "' -");
    for (const char* expected : { "Tarvic II 1.1.2 Lite", "ORLISK ver.1.0.", "Patient Information", "Record Information",
                                  "Loss of signal(%) : 0.0", "ID(Name) : P_1(Siobhan O'Brien)", "EDC :",
                                  "Record Start : 2024-03-05, 08:00:00", "Length : 00:20:50",
                                  "Printed Interval : 00:01:00~00:20:50" })
        EXPECT_NE(text.find(expected), std::string::npos) << expected;

    // The cover page as printed, for a person to look at.
    const std::string prefix = m_folders.Root() / "cover";
    ASSERT_EQ(std::system(("pdftoppm -r 50 -f 1 -l 1 -png '" + pdf + "' '" + prefix + "'").c_str()), 0);
    platform::Image picture;
    ASSERT_TRUE(picture.Load((prefix + "-1.png").c_str()));
    testkit::SaveForReview(picture, "tarlux_print_cover");
}

// A study whose recording file is damaged prints what could be read, and its cover says so: a
// file cut short at a whole record (fewer records than its study row names), and one whose head
// was cut off (nothing of its trend can be read). A whole file's cover says nothing of the kind.
TEST_F(ReviewPrinting, TheCoverOfADamagedRecordingSaysSo)
{
    const CString path = tarlux::StudyRecordingPath("P_1", StudyIdOf(kStart));
    struct Case
    {
        const char* what;
        std::uintmax_t length;
        std::vector<const char*> says;
    };
    const Case cases[] = {
        { "cut short at its 50th record", nrdata::record::kHeadSize + 50 * nrdata::record::kRecordSize,
          { "The recording file is damaged (cut short): this printout holds 00:00:50", "of the 00:20:50 its study" } },
        { "cut inside its head", 5000, { "The recording file is damaged: this printout holds the first 00:00:00" } },
        { "whole", std::uintmax_t(-1), {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ShowStudy(kRecords);
        if (c.length != std::uintmax_t(-1)) {
            std::filesystem::resize_file(static_cast<const char*>(path), c.length);
            CReviewContext::GetInstance()->SelectStudy("");
            ReviewStation::Pump();
            CReviewContext::GetInstance()->SelectStudy(StudyIdOf(kStart));
            ReviewStation::Pump();
        }
        ReviewStation::Boxes();
        const std::string pdf = Print(true, false, 0, 1, "damaged.pdf");
        const std::string text = testkit::ShellOutput("pdftotext -layout '" + pdf + "' -");
        for (const char* expected : c.says)
            EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
        EXPECT_EQ(text.find("damaged") == std::string::npos, c.length == std::uintmax_t(-1)) << text;
        if (c.length == nrdata::record::kHeadSize + 50 * nrdata::record::kRecordSize) {
            const std::string prefix = m_folders.Root() / "damaged";
            ASSERT_EQ(std::system(("pdftoppm -r 50 -f 1 -l 1 -png '" + pdf + "' '" + prefix + "'").c_str()), 0);
            platform::Image picture;
            ASSERT_TRUE(picture.Load((prefix + "-1.png").c_str()));
            testkit::SaveForReview(picture, "tarlux_print_cover_damaged");
        }
        std::filesystem::remove(pdf);
    }
}

// ---- the paper at the scale it states ------------------------------------------------------------

// Every speed on A4 and Letter, at the printer's 300 and at 600 dots per inch: the page, measured
// with a ruler, has columns of 5 mm (so a minute is 10, 20 or 30 mm), 20 bpm and 25 mmHg a
// centimetre, and each minute of the trace where the grid puts it.
TEST_F(ReviewPrinting, EveryPagePrintsAtTheScaleItStates)
{
    constexpr unsigned kSeconds = 30 * 60;
    ShowRulerStudy(kSeconds);
    for (const testkit::PrintedPaperCase& c : testkit::PrintedPaperCases()) {
        SCOPED_TRACE(c.name);
        const std::string name = c.name;
        const std::string pdf =
            Print(false, true, 0, 30, (name + ".pdf").c_str(), c.speed, c.paper, c.dotsPerInch);
        // The fast speed on each paper for a person to look at.
        const std::string review = c.speed == 3 && c.dotsPerInch == 0 ? "tarlux_print_scale_" + name : "";
        for (const std::string& problem :
             testkit::PrintedPaperProblems(pdf, c, kSeconds, m_folders.Root() / (name + ".png"), review))
            ADD_FAILURE() << problem;
    }
}

// Every page of a job, the cover and the trend pages with the legend of every curve, on A4 and on
// Letter: nothing printed nearer an edge of the paper than the printer's margins, a quarter of an
// inch where the printer reports none, the paper turned as printed (the wider margin of the two
// edges a side may lie on); and the paper keeps the scale it states.
TEST_F(ReviewPrinting, EveryPageKeepsItsInkInsideThePrintersMargins)
{
    constexpr unsigned kSeconds = 20 * 60;
    ShowLegendStudy(kSeconds);
    for (const testkit::PrintedMarginCase& c : testkit::PrintedMarginCases()) {
        SCOPED_TRACE(c.name);
        const std::string name = c.name;
        const std::string pdf = Print(true, true, 0, 20, ("margins-" + name + ".pdf").c_str(), 3, c.paper, 0, c.reported);
        ASSERT_GE(testkit::PdfPageCount(pdf), 2);
        for (const std::string& problem : testkit::PrintedMarginProblems(pdf, c.expected, m_folders.Root().Dir()))
            ADD_FAILURE() << problem;
        // The legend names every curve of the page, with its scale.
        const std::string legend = m_folders.Root() / (name + "-legend.png");
        for (const std::string& problem :
             testkit::PrintedLegendProblems(pdf, 2, legend, { "MHR (bpm)", "MSpO2-PR (bpm)", "FHR1 (bpm)" },
                                            { "MSpO2 (%)", "TEMP (\u00B0C)", "UC (mmHg)" },
                                            "tarlux_print_margins_legend_" + name))
            ADD_FAILURE() << problem;

        // The trend pages alone, measured with a ruler.
        const std::string paper = Print(false, true, 0, 20, ("scale-" + name + ".pdf").c_str(), 3, c.paper, 0, c.reported);
        const testkit::PrintedPaperCase ruler { c.name, c.paper, 0, 3 };
        const std::string review = c.reported[0] < 0 ? "tarlux_print_margins_" + name : "";
        for (const std::string& problem :
             testkit::PrintedPaperProblems(paper, ruler, kSeconds, m_folders.Root() / (name + ".png"), review))
            ADD_FAILURE() << problem;
    }
}

// A paper too small for the trend at its scale (A5 landscape, lower than the two grids) gets no
// trend page: the cover alone is printed, and the user is told why.
TEST_F(ReviewPrinting, APaperTooSmallForTheTrendAtItsScaleIsTold)
{
    ShowStudy(kRecords);
    m_answer.printCover = 1;
    m_answer.printTrend = 1;
    m_answer.start = 0;
    m_answer.end = 21;
    const std::string pdf = m_folders.Root() / "a5.pdf";
    m_dialogs.AnswerDialog(testkit::PrintToFileOnA5(pdf));
    m_station.View()->OnReviewPrint();
    EXPECT_EQ(Pages(pdf), 1);
    const auto boxes = m_dialogs.Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "TarluxII");
    EXPECT_EQ(boxes[0].text, "The trend does not fit at its scale on the paper chosen in the print dialog, so no "
                             "trend page was printed.\nPlease choose a larger paper.");
}

// A study of an hour at "30mm/min": each page starts where the one before ended, as its time
// labels and its trace say, so every minute is printed once.
TEST_F(ReviewPrinting, ThePagesOfAnHourJoinWithoutGapOrOverlap)
{
    constexpr unsigned kSeconds = 60 * 60;
    ShowRulerStudy(kSeconds);
    const std::string pdf = Print(false, true, 0, 60, "hour.pdf");
    EXPECT_GT(testkit::PdfPageCount(pdf), 1);
    for (const std::string& problem :
         testkit::PrintedTrendProblems(pdf, 3, kStart, kSeconds, m_folders.Root().Dir()))
        ADD_FAILURE() << problem;
}

TEST_F(ReviewPrinting, TheExportSavesAJpegInTheMedicalRecordFolder)
{
    ShowStudy(kRecords);
    const CString folder = m_folders.Root().MakeDir("emr");
    tarlux::ReviewConfig().EMRDataPath = folder;
    const CString path = m_station.View()->ExportImage();
    ASSERT_FALSE(path.IsEmpty());
    EXPECT_TRUE(KTGF::IsFile(path));
    const std::string name = std::filesystem::path(path.GetString()).filename();
    EXPECT_EQ(name.rfind("P_1_O'BrienSiobhan_", 0), 0u) << name;
    EXPECT_EQ(name.substr(name.size() - 4), ".JPG");
    auto boxes = m_dialogs.Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Tarvic II");
    EXPECT_EQ(boxes[0].text, "File saved in following directory...\n(" + path + ")");

    // A folder that does not exist is told, with the path.
    tarlux::ReviewConfig().EMRDataPath = m_folders.Root().Path("missing");
    EXPECT_TRUE(m_station.View()->ExportImage().IsEmpty());
    boxes = m_dialogs.Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text.Find("JPG image cannot be created!\nImage save path not correct!\n("), 0);
    EXPECT_EQ(boxes[0].Icon(), static_cast<UINT>(MB_ICONERROR));
}

// A printout and an exported picture that the disk does not take (the system made it read-only)
// are each told in a box that names the file and the cause, and leave no file.
TEST_F(ReviewPrinting, APrintOrExportTheDiskRefusesIsToldByNameAndCause)
{
    ShowStudy(kRecords);
    const CString folder = m_folders.Root().MakeDir("readonly");
    testkit::ReadOnlyMount readOnly(folder.GetString());
    if (!readOnly.Mounted())
        GTEST_SKIP() << readOnly.Why();
    const std::string pdf = Print(true, true, 0, 2, "readonly/study.pdf");
    auto boxes = m_dialogs.Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, ("The pages could not be printed to this file:\n" + pdf +
                              "\n\nThe file cannot be written: the disk is read-only.")
                                 .c_str());
    EXPECT_FALSE(std::filesystem::exists(pdf));

    tarlux::ReviewConfig().EMRDataPath = folder;
    EXPECT_TRUE(m_station.View()->ExportImage().IsEmpty());
    boxes = m_dialogs.Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text.Find("JPG image cannot be created!\nImage save path not correct!\n(" + folder + "/P_1_"), 0)
        << boxes[0].text;
    EXPECT_NE(boxes[0].text.Find(".JPG)\n\nThe file cannot be written: the disk is read-only."), -1) << boxes[0].text;
    EXPECT_TRUE(std::filesystem::is_empty(folder.GetString()));
}

// ---- what the pages say ------------------------------------------------------------------------------

// A study that started seconds before a whole minute: every time label of every page names the
// time of the mark it stands at (within a second), on a time mark under the UC grid.
TEST_F(ReviewPrinting, TimeLabelsNameTheTimeOfTheirMarks)
{
    const COleDateTime start(2024, 3, 5, 17, 49, 59);
    AddPatient(tarlux::ReviewDatabase(), "P_2", "Beth", "Jones");
    AddStudy(tarlux::ReviewDatabase(), "P_2", start, 30 * 60);
    constexpr unsigned kSeconds = 30 * 60;
    RecordingContents contents;
    contents.start = start;
    contents.records = MakeRecords(kSeconds, [](PKParam_v110& p, unsigned int second) {
        for (int i = 0; i < PKParam_v110::kSamples && testkit::RulerTraceOn(second); ++i) {
            p.SetFHR1(i, testkit::kRulerFhr);
            p.SetUC(i, testkit::kRulerUc);
        }
    });
    WriteRecording(tarlux::StudyRecordingPath("P_2", StudyIdOf(start)), contents);
    CReviewContext::GetInstance()->SelectPatient("P_2");
    CReviewContext::GetInstance()->SelectStudy(StudyIdOf(start));
    ReviewStation::Pump();
    for (const int speed : { 3, 1 }) {
        SCOPED_TRACE(speed);
        const std::string pdf = Print(false, true, 0, 30, speed == 3 ? "marks-30.pdf" : "marks-10.pdf", speed);
        for (const std::string& problem :
             testkit::PrintedTrendProblems(pdf, speed, start, kSeconds, m_folders.Root().Dir()))
            ADD_FAILURE() << problem;
    }
    platform::Image page;
    ASSERT_TRUE(page.Load((m_folders.Root() / "page-1.png").c_str()));
    testkit::SaveForReview(page, "tarlux_print_time_marks");
}

// SpO2 (98 %) and temperature (36.8 degrees) beside UC on a black-and-white page: each curve of
// the UC grid is named in the legend beside the UC grid, with its scale's caption under the name
// (the caption that stands above that scale's numbers) and a sample of its pen; so are the
// curves of the FHR grid.
TEST_F(ReviewPrinting, EveryCurveOfAPrintedGraphIsNamedWithItsScale)
{
    RecordingContents contents;
    contents.start = kStart;
    // Twenty seconds a minute, so that the ruler tells the curves from the grid's lines.
    contents.records = MakeRecords(600, [](PKParam_v110& p, unsigned int second) {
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
    WriteRecording(tarlux::StudyRecordingPath("P_1", StudyIdOf(kStart)), contents);
    CReviewContext::GetInstance()->SelectPatient("P_1");
    CReviewContext::GetInstance()->SelectStudy(StudyIdOf(kStart));
    ReviewStation::Pump();
    const std::string pdf = Print(false, true, 0, 10, "legend.pdf");
    for (const std::string& problem :
         testkit::PrintedLegendProblems(pdf, 1, m_folders.Root() / "legend.png",
                                        { "MHR (bpm)", "MSpO2-PR (bpm)", "FHR1 (bpm)" },
                                        { "MSpO2 (%)", "TEMP (\u00B0C)", "UC (mmHg)" }, "tarlux_print_legend"))
        ADD_FAILURE() << problem;
}

// The cover gives the gestational age as the central station's does: a patient with an EDC ten
// days ahead and no LMP is 38 weeks pregnant (280 - 10 days); one with an LMP only counts from it.
TEST_F(ReviewPrinting, TheCoverGivesTheGestationalAgeAsTheCentralStationsDoes)
{
    ShowStudy(kRecords);
    const COleDateTime now = COleDateTime::GetCurrentTime();
    const COleDateTime today(now.GetYear(), now.GetMonth(), now.GetDay(), 0, 0, 0);
    const COleDateTime noDate(1000, 1, 1, 0, 0, 0);
    struct Case
    {
        COleDateTime lmp, edc;
        const char* weeks;
    };
    for (const Case& c : { Case { noDate, today + COleDateTimeSpan(10, 0, 0, 0), "38 Weeks" },
                           Case { today - COleDateTimeSpan(200, 0, 0, 0), noDate, "28 Weeks" } }) {
        TBLPatient patient(&tarlux::ReviewDatabase());
        patient.P_ID = "P_1";
        ASSERT_EQ(patient.Get(), 1);
        patient.P_LMP = c.lmp;
        patient.P_EDC = c.edc;
        ASSERT_EQ(patient.Update(), 1);
        const std::string pdf = Print(true, false, 0, 21, "ga.pdf");
        const std::vector<testkit::PrintedWord> words = testkit::PrintedWords(pdf, 1);
        std::string value;
        const testkit::PrintedWord* ga = nullptr;
        for (const testkit::PrintedWord& w : words)
            if (w.text == "GA")
                ga = &w;
        ASSERT_NE(ga, nullptr);
        for (const testkit::PrintedWord& w : words)
            if (w.top > ga->bottom && w.top < ga->bottom + 3 && w.left > ga->left - 20 && w.right < ga->right + 20)
                value += (value.empty() ? "" : " ") + w.text;
        EXPECT_EQ(value, c.weeks);
    }
}

// The exported picture names the patient as the central station's capture and both stations'
// pages do (first name first), on a white page whatever the screen's background, and names each
// curve with its scale in the curve's colour.
TEST_F(ReviewPrinting, TheExportNamesThePatientAsTheCentralStationsCaptureDoes)
{
    ShowStudy(kRecords);
    const CString folder = m_folders.Root().MakeDir("emr-names");
    tarlux::ReviewConfig().EMRDataPath = folder;
    tarlux::ReviewConfig().GraphBackground = RGB(16, 24, 32);
    platform::TextRecorder recorder;
    const CString path = m_station.View()->ExportImage();
    ASSERT_FALSE(path.IsEmpty());
    platform::Image image;
    ASSERT_TRUE(image.Load(path));
    testkit::SaveForReview(image, "tarlux_export_names");
    std::vector<platform::DrawnText> texts;
    const void* picture = nullptr;
    for (const platform::DrawnText& text : recorder.Texts())
        if (text.text.starts_with("Name : "))
            picture = text.target;
    for (const platform::DrawnText& text : recorder.Texts())
        if (text.target == picture)
            texts.push_back(text);
    const auto holds = [&](const std::string& t) {
        return std::any_of(texts.begin(), texts.end(), [&](const platform::DrawnText& d) { return d.text == t; });
    };
    EXPECT_TRUE(holds("Name : Siobhan O'Brien"));
    EXPECT_TRUE(holds("Trend Speed : 30mm/min"));
    EXPECT_TRUE(holds("FHR1"));
    EXPECT_TRUE(holds("(bpm)"));
    for (const platform::DrawnText& text : texts) {
        if (text.text.starts_with("Name : ")) {
            EXPECT_EQ(text.color, RGB(0, 0, 0));
        }
    }
    // White paper: a corner and the space between the header and the first strip.
    const auto white = [&](int x, int y) {
        const std::uint32_t p = image.Pixel(x, y);
        return std::min({ (p >> 16) & 0xFFu, (p >> 8) & 0xFFu, p & 0xFFu }) >= 0xF0u;
    };
    EXPECT_TRUE(white(5, 5));
    EXPECT_TRUE(white(image.Width() - 5, image.Height() - 5));
}

// ---- every page names its patient whole --------------------------------------------------------

// Today, from its first second.
COleDateTime Today()
{
    const COleDateTime now = COleDateTime::GetCurrentTime();
    return COleDateTime(now.GetYear(), now.GetMonth(), now.GetDay(), 0, 0, 0);
}

// The doctor and the nurse with the longest ids and names (testkit::kNamedDoctor, kNamedNurse).
void AddNamedUsers()
{
    for (const testkit::NamedUser& named : { testkit::kNamedDoctor, testkit::kNamedNurse }) {
        TBLUser user(&tarlux::ReviewDatabase());
        user.M_ID = named.id;
        user.M_NAME = named.name;
        user.M_PASSWORD = "pw";
        user.M_LEVEL = std::string(named.id) == testkit::kNamedDoctor.id ? 2 : 1;
        user.M_REG_DATE = user.M_EDIT_DATE = COleDateTime(2024, 1, 2, 8, 0, 0);
        ASSERT_EQ(user.Add(), 1);
    }
}

// A stored study of the named patient `named` (testkit::NamedPatients) with every date and count
// of her record (testkit::NamedRecordOn), the doctor and the nurse of the longest names and `seconds` of the ruler trace
// from `start`, shown; her record.
TBLPatient ShowNamedStudy(const testkit::NamedPatient& named, const COleDateTime& start, unsigned seconds)
{
    KTAdo& db = tarlux::ReviewDatabase();
    const testkit::NamedRecord dates = testkit::NamedRecordOn(Today());
    TBLPatient record(&db);
    record.P_ID = named.id;
    record.P_FIRST_NAME = named.firstName;
    record.P_LAST_NAME = named.lastName;
    record.P_COMMENT = named.comment;
    record.P_BIRTHDAY = dates.birthday;
    record.P_REG_DATE = record.P_EDIT_DATE = dates.registered;
    record.P_LMP = dates.lmp;
    record.P_EDC = dates.edc;
    record.P_GR = dates.gravida;
    record.P_PA = dates.para;
    EXPECT_EQ(record.Add(), 1);
    TBLStudy study(&db);
    study.S_ID = named.id;
    EXPECT_EQ(study.SetStartTime(start, 1), 1);
    study.S_LENGTH = static_cast<long>(seconds);
    study.S_EDIT_DATE = start;
    study.S_DOCTOR_ID = testkit::kNamedDoctor.id;
    study.S_NURSE_ID = testkit::kNamedNurse.id;
    EXPECT_EQ(study.Add(), 1);
    RecordingContents contents;
    contents.start = start;
    contents.patientId = named.id;
    contents.records = MakeRecords(seconds, [](PKParam_v110& p, unsigned int second) {
        for (int i = 0; i < PKParam_v110::kSamples && testkit::RulerTraceOn(second); ++i) {
            p.SetFHR1(i, testkit::kRulerFhr);
            p.SetUC(i, testkit::kRulerUc);
        }
    });
    WriteRecording(tarlux::StudyRecordingPath(named.id, StudyIdOf(start)), contents);
    CReviewContext::GetInstance()->SelectPatient(named.id);
    CReviewContext::GetInstance()->SelectStudy(StudyIdOf(start));
    ReviewStation::Pump();
    return record;
}

// Every paper the print dialog lists (PaperJobs), portrait and landscape, at every speed, the
// whole study and a one-minute range, each of a patient with the longest names the central
// station's forms take or with accents, Japanese or Korean names, her doctor and nurse with the
// longest ids and names theirs take: each job gives pages a doctor can trust
// (testkit::PrintedJobProblems: no two words over each other, each scale's numbers in a column of
// their own on the lines of their values, the paper at the scale it states, every time label
// naming the time of its mark, every field of the cover and the headers whole), or, on a paper
// too small for them, the box that says so and the cover alone.
class PaperJobs : public ReviewPrinting, public testing::WithParamInterface<testkit::DialogPaper>
{
};

TEST_P(PaperJobs, GivePagesADoctorCanTrustOrSayThePaperIsTooSmall)
{
    AddNamedUsers();
    // Seconds after a whole minute, so that a minute of the range holds one mark.
    const COleDateTime start(2024, 3, 5, 8, 0, 30);
    constexpr unsigned kSeconds = 12 * 60 + 40;
    const std::vector<testkit::PrintedNamesCase> cases = testkit::PrintedNamesCases(GetParam());
    const std::vector<testkit::NamedPatient>& patients = testkit::NamedPatients();
    for (size_t p = 0; p < patients.size(); ++p) {
        ShowNamedStudy(patients[p], start, kSeconds);
        const testkit::NamedRecord dates = testkit::NamedRecordOn(Today());
        const std::string weeks =
            appcommon::GestationalAgeText(dates.lmp, dates.edc, COleDateTime::GetCurrentTime()).GetString();
        for (size_t k = p; k < cases.size(); k += patients.size()) {
            const testkit::PrintedNamesCase& c = cases[k];
            SCOPED_TRACE(c.name);
            const auto [first, last] = testkit::PrintedSeconds(c, start, kSeconds);
            // Whole minutes, the last one of the study begun.
            m_answer.printCover = 1;
            m_answer.printTrend = 1;
            m_answer.trendSpeed = c.speed;
            m_answer.start = static_cast<int>(first / 60);
            m_answer.end = static_cast<int>((last + 59) / 60);
            const std::string pdf = m_folders.Root() / (c.name + ".pdf");
            m_dialogs.Boxes(); // none of an earlier job's
            m_dialogs.AnswerDialog(testkit::PrintToFileOn(pdf, c.paper, c.orientation));
            m_station.View()->OnReviewPrint();
            const auto shown = m_dialogs.Boxes();
            if (!shown.empty()) {
                EXPECT_FALSE(testkit::TrendPaperMustFit(c.paper, c.orientation)) << "the paper was called too small";
                EXPECT_GE(shown.back().text.Find("does not fit at its scale"), 0) << shown.back().text;
                EXPECT_EQ(Pages(pdf), 1) << "a paper too small for the trend prints the cover alone";
            } else {
                EXPECT_GE(Pages(pdf), 2) << "no trend page, and nothing said";
            }

            testkit::PrintedNames names = testkit::PrintedNamesOf(
                testkit::PrintedJobOf(patients[p], dates, weeks, start, kSeconds, first, last));
            names.coverLines.push_back("Loss of signal(%) : 0.0");
            for (const std::string& problem :
                 testkit::PrintedJobProblems(pdf, c, true, names, start, first, last, m_folders.Root().Dir()))
                ADD_FAILURE() << c.name << ": " << problem;
            // Each paper and way it is turned, for a person to look at: the cover, a trend page and
            // at 20 mm/min the last page (its labels on half minutes name their seconds).
            if (c.speed != 1 && c.whole)
                for (const std::string& page : { std::string("-1"), std::string("-2"),
                                                "-" + std::to_string(c.speed == 2 ? Pages(pdf) : 2) }) {
                    platform::Image picture;
                    if (picture.Load((m_folders.Root() / (c.name + page + ".png")).c_str()))
                        testkit::SaveForReview(picture, "tarlux_paper_" + c.name + page);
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

// Patients with the longest names the central station's admission takes, of the widest
// letters, in Korean, in Japanese and with accents: every line of the exported picture's header is
// drawn whole, inside the picture, and no text of the picture stands over another or runs into one
// beside it.
TEST_F(ReviewPrinting, EveryLineOfTheExportedPictureStandsWholeAndClearOfTheOthersWhateverTheNames)
{
    const CString folder = m_folders.Root().MakeDir("emr-widest");
    tarlux::ReviewConfig().EMRDataPath = folder;
    const COleDateTime start(2024, 3, 5, 8, 0, 30);
    for (const testkit::NamedPatient& named : testkit::NamedPatients()) {
        SCOPED_TRACE(named.id);
        ShowNamedStudy(named, start, 10 * 60);
        platform::TextRecorder recorder;
        const CString path = m_station.View()->ExportImage();
        ASSERT_FALSE(path.IsEmpty());
        platform::Image image;
        ASSERT_TRUE(image.Load(path));
        testkit::SaveForReview(image, std::string("tarlux_export_names_") +
                                          (std::string(named.id) == "MMMMMMMMMM" ? "widest" : named.id));
        const std::string name = std::string("Name : ") + named.firstName + " " + named.lastName;
        const void* picture = nullptr;
        for (const platform::DrawnText& text : recorder.Texts())
            if (text.text == name)
                picture = text.target;
        ASSERT_NE(picture, nullptr) << name << " is not drawn whole";
        std::vector<platform::DrawnText> texts;
        for (const platform::DrawnText& text : recorder.Texts())
            if (text.target == picture)
                texts.push_back(text);
        for (const std::string& line : { std::string("ID : ") + named.id, std::string("Trend Speed : 30mm/min"),
                                         std::string("Record Start : 2024-03-05 08:00:30") })
            EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [&](const platform::DrawnText& t) { return t.text == line; }))
                << line;
        testkit::TextRules rules;
        rules.bounds = CRect(0, 0, image.Width(), image.Height());
        for (const std::string& problem : testkit::TextProblems(testkit::DistinctTexts(texts), rules))
            ADD_FAILURE() << problem;
    }
}

// The texts of a job's pages as they were drawn for the printer, in drawing order: the cover,
// then each trend page from its header's first field.
std::vector<std::vector<platform::DrawnText>> PrintedPages(const platform::TextRecorder& recorder)
{
    std::vector<std::vector<platform::DrawnText>> pages;
    for (const platform::DrawnText& text : recorder.Texts()) {
        // On the printer's page; or a preview that scales its page onto the screen itself.
        if (!text.printed && text.scale > 0.9)
            continue;
        if (pages.empty() || text.text.starts_with("ID(Name) :"))
            pages.emplace_back();
        pages.back().push_back(text);
    }
    return pages;
}
// A study with a comment that takes lines of its own on the cover, her doctor and nurse with the
// longest ids and names: every page of the preview draws the texts the printed page prints, each
// at its place on the paper (within half a millimetre), the same lines in the same size.
TEST_F(ReviewPrinting, ThePreviewShowsWhatIsPrinted)
{
    AddNamedUsers();
    std::string comment;
    while (comment.size() < 240)
        comment += "Contractions every four minutes since the morning, membranes intact. ";
    comment.resize(240);
    const testkit::NamedPatient named { "P-PREVIEW", "MAGDALENAS", "WOLFSCHMID", comment.c_str() };
    ShowNamedStudy(named, COleDateTime(2024, 3, 5, 8, 0, 30), 10 * 60);

    std::vector<std::vector<platform::DrawnText>> printed;
    {
        platform::TextRecorder recorder;
        Print(true, true, 0, 10, "previewed.pdf");
        printed = PrintedPages(recorder);
    }
    ASSERT_GE(printed.size(), 2u);
    m_answer.start = 0;
    m_answer.end = 10;
    platform::TextRecorder recorder;
    m_station.View()->OnReviewPreview();
    ReviewStation::Pump();
    CPrintPreview* preview = m_station.View()->GetPrintPreview();
    ASSERT_NE(preview, nullptr);
    ASSERT_EQ(preview->GetPageCount(), printed.size());
    constexpr int kHalfMillimetre = 6; // printer dots at 300 dots per inch
    for (size_t page = 0; page < printed.size(); ++page) {
        SCOPED_TRACE("page " + std::to_string(page + 1));
        if (page > 0) {
            recorder.Clear();
            preview->OnNextPage();
            ReviewStation::Pump();
        }
        const std::vector<std::vector<platform::DrawnText>> pages = PrintedPages(recorder);
        ASSERT_EQ(pages.size(), 1u);
        const std::vector<platform::DrawnText>& shown = pages[0];
        ASSERT_EQ(shown.size(), printed[page].size());
        for (size_t i = 0; i < shown.size(); ++i) {
            const platform::DrawnText& p = printed[page][i];
            const platform::DrawnText& s = shown[i];
            // The cover's title says when its page was made: the preview is made after the print.
            const auto made = [](const std::string& text) {
                return std::regex_replace(text, std::regex("\\d{4}-\\d{2}-\\d{2}, \\d{2}:\\d{2}:\\d{2}$"), "(made)");
            };
            EXPECT_EQ(made(s.text), made(p.text));
            EXPECT_LE(std::abs(s.box.left - p.box.left), kHalfMillimetre) << p.text;
            EXPECT_LE(std::abs(s.box.top - p.box.top), kHalfMillimetre) << p.text;
            EXPECT_LE(std::abs(s.box.Height() - p.box.Height()), kHalfMillimetre) << p.text;
        }
        if (page == 0)
            testkit::SaveForReview(testkit::Capture(preview->GetSafeHwnd()), "tarlux_print_preview_cover");
    }
    preview->OnPreviewClose();
    ReviewStation::Pump();
}

// A study from a database that holds an id as long as its column takes (30 characters) and a
// comment far longer than the cover has room for, on the narrowest page (Letter portrait): the
// id stays whole in its cell and in every header, broken over lines where it must be; the
// comment keeps its start and is shortened at its end with "...".
TEST_F(ReviewPrinting, ATextTooLongForItsRoomIsShortenedAtItsEndButAnIdNeverIs)
{
    std::string comment;
    while (comment.size() < 900)
        comment += "Contractions every four minutes since the morning, membranes intact, reassuring trace. ";
    const testkit::NamedPatient named { "MRN-2024-00000000000000004217X", "MAGDALENAS", "WOLFSCHMID", comment.c_str() };
    ASSERT_EQ(std::string(named.id).size(), 30u);
    const COleDateTime start(2024, 3, 5, 8, 0, 30);
    const TBLPatient record = ShowNamedStudy(named, start, 10 * 60);
    const std::string pdf = Print(true, true, 0, 10, "long.pdf", 3, DMPAPER_LETTER, 0, { -1, -1, -1, -1 },
                                  DMORIENT_PORTRAIT);
    testkit::PrintedNames names;
    names.coverRows = {
        { "ID", "Name", "Birthday", "Registration Date", "LMP", "EDC", "GR/PA", "GA" },
        { named.id, "MAGDALENAS WOLFSCHMID", "1991-02-03", "2024-01-05", record.P_LMP.Format("%Y-%m-%d").GetString(),
          record.P_EDC.Format("%Y-%m-%d").GetString(), "12/10",
          appcommon::GestationalAgeText(record.P_LMP, record.P_EDC, COleDateTime::GetCurrentTime()).GetString() },
        { "Record Start", "Length", "Doctor", "Nurse", "Printed Interval" },
        { "2024-03-05, 08:00:30", "00:10:00", "", "", "00:00:00~00:10:00" },
    };
    names.headerFields = { std::string("ID(Name) : ") + named.id + "(MAGDALENAS WOLFSCHMID)" };
    for (const std::string& problem :
         testkit::PrintedNameProblems(pdf, true, names, m_folders.Root().Dir(), "long"))
        ADD_FAILURE() << problem;

    // The comment: its start, then "..." where the cover's room for it ends.
    const std::vector<testkit::PrintedWord> words = testkit::PrintedWords(pdf, 1);
    double from = -1;
    double to = 1e9;
    for (const testkit::PrintedWord& w : words) {
        if (w.text == "Comment" && from < 0)
            from = w.top - 0.1;
        if (w.text == "Record" && w.top > from && from >= 0)
            to = std::min(to, w.top);
    }
    ASSERT_GE(from, 0);
    std::string printed;
    for (const testkit::PrintedWord& w : words)
        if (w.top >= from && w.top < to)
            printed += (printed.empty() ? "" : " ") + w.text;
    const std::string begins = "Comment : " + comment.substr(0, 60);
    EXPECT_EQ(printed.rfind(begins, 0), 0u) << printed;
    EXPECT_TRUE(printed.ends_with("...")) << printed;
    EXPECT_LT(printed.size(), comment.size() / 2) << printed;
    platform::Image picture;
    ASSERT_TRUE(picture.Load((m_folders.Root() / "long-1.png").c_str()));
    testkit::SaveForReview(picture, "tarlux_names_long_comment_cover");
}

} // namespace
