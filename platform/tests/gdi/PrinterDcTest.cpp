// Printer DCs: pages at 300 dots per inch (or the resolution of the printer's mode) on a PDF
// printed to a file, checked with pdftoppm, pdfinfo and pdftotext: the paper, the printable area
// inside the printer's margins where everything drawn stays, and the pages the printer's driver
// puts out (odd or even ones, reversed, copies) and what the printing system's queue is told.
#include "platform/gdi/CDC.h"
#include "platform/gdi/Image.h"
#include "testkit/PrintedTrend.h"
#include "testkit/RunProgram.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class GdiPrint : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_dir = fs::temp_directory_path() / ("gdi-print-" + std::to_string(::getpid()));
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }
    std::string Path(const char* name) const { return (m_dir / name).string(); }

    fs::path m_dir;
};

void DrawPage(CDC& dc, int number)
{
    CFont font;
    font.CreatePointFont(120, "Arial", &dc);
    CFont* old = dc.SelectObject(&font);
    CString title;
    title.Format("Trend page %d", number);
    dc.TextOut(300, 300, title);
    CPen pen(PS_SOLID, 3, RGB(0, 0, 0));
    dc.SelectObject(&pen);
    dc.MoveTo(300, 600);
    for (int x = 0; x < 1800; x += 20)
        dc.LineTo(300 + x, 600 + (x / 20 % 7) * 40);
    dc.FillSolidRect(300, 1000, 600, 200, RGB(255, 0, 0));
    dc.SelectStockObject(BLACK_PEN);
    dc.SelectObject(old);
}

TEST_F(GdiPrint, TwoPagesPrintedToAFileBecomeTwoPdfPages)
{
    CDC dc;
    ASSERT_TRUE(dc.CreatePrinterDC("", nullptr));
    EXPECT_TRUE(dc.IsPrinting());
    EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSY), 300);
    EXPECT_EQ(dc.GetDeviceCaps(PHYSICALWIDTH), 2480); // A4 portrait
    EXPECT_EQ(dc.GetDeviceCaps(PHYSICALHEIGHT), 3508);
    EXPECT_EQ(dc.GetDeviceCaps(TECHNOLOGY), DT_RASPRINTER);

    std::string out = Path("report.pdf");
    DOCINFO info;
    info.lpszDocName = "Trend report";
    info.lpszOutput = out.c_str();
    ASSERT_GT(dc.StartDoc(&info), 0);
    for (int page = 1; page <= 2; ++page) {
        ASSERT_GT(dc.StartPage(), 0);
        DrawPage(dc, page);
        ASSERT_GT(dc.EndPage(), 0);
    }
    ASSERT_GT(dc.EndDoc(), 0);
    ASSERT_TRUE(fs::exists(out));

    std::string prefix = Path("page");
    testkit::ShellOutput("pdftoppm -r 30 -png '" + out + "' '" + prefix + "'");
    int pages = 0;
    for (const auto& entry : fs::directory_iterator(m_dir))
        pages += entry.path().extension() == ".png" ? 1 : 0;
    EXPECT_EQ(pages, 2);
    std::string info2 = testkit::ShellOutput("pdfinfo '" + out + "'");
    EXPECT_NE(info2.find("Pages:"), std::string::npos) << info2;
    EXPECT_NE(info2.find(" 2\n", info2.find("Pages:")), std::string::npos) << info2;
    EXPECT_NE(info2.find("595.2 x 841.92"), std::string::npos) << info2; // A4 in points
}

TEST_F(GdiPrint, LandscapeSwapsThePageAndErrorsAreReported)
{
    CDC dc;
    DEVMODE mode;
    mode.dmFields = DM_ORIENTATION;
    mode.dmOrientation = DMORIENT_LANDSCAPE;
    ASSERT_TRUE(dc.CreatePrinterDC("", &mode));
    EXPECT_EQ(dc.GetDeviceCaps(PHYSICALWIDTH), 3508);
    EXPECT_EQ(dc.GetDeviceCaps(PHYSICALHEIGHT), 2480);

    // Drawing outside a page and ending a page that was not started are refused quietly.
    EXPECT_EQ(dc.StartPage(), SP_ERROR);
    dc.FillSolidRect(0, 0, 10, 10, RGB(0, 0, 0));

    DOCINFO bad;
    std::string unwritable = Path("missing-folder/out.pdf");
    bad.lpszOutput = unwritable.c_str();
    EXPECT_EQ(dc.StartDoc(&bad), SP_ERROR);

    std::string out = Path("landscape.pdf");
    DOCINFO info;
    info.lpszOutput = out.c_str();
    ASSERT_GT(dc.StartDoc(&info), 0);
    ASSERT_GT(dc.StartPage(), 0);
    DrawPage(dc, 1);
    ASSERT_GT(dc.EndDoc(), 0); // ends the open page too
    std::string pdf = testkit::ShellOutput("pdfinfo '" + out + "'");
    EXPECT_NE(pdf.find("841.92 x 595.2"), std::string::npos) << pdf;
}

// The paper and the resolution of the printer's mode: the page has as many dots as the paper
// holds at that resolution, and the PDF page is the paper's size whatever the resolution. A
// paper of the printer's own size (A5 here) makes a page of that size.
TEST_F(GdiPrint, ThePaperAndTheResolutionOfTheModeMakeThePage)
{
    struct Case
    {
        short paper;
        short paperWidth, paperLength; // DMPAPER_USER: tenths of a millimetre, upright
        short dotsPerInch;
        int width, height;     // dots, landscape
        int widthMm, heightMm; // HORZSIZE, VERTSIZE: the printable area, a quarter inch in
        const char* points;    // the PDF page
    };
    for (const Case c : { Case { DMPAPER_A4, 0, 0, 0, 3508, 2480, 284, 197, "841.92 x 595.2" },
                          Case { DMPAPER_A4, 0, 0, 600, 7016, 4961, 284, 197, "841.92 x 595.32" },
                          Case { DMPAPER_LETTER, 0, 0, 0, 3300, 2550, 267, 203, "792 x 612" },
                          Case { DMPAPER_LETTER, 0, 0, 600, 6600, 5100, 267, 203, "792 x 612" },
                          Case { DMPAPER_USER, 1480, 2100, 0, 2480, 1748, 197, 135, "595.2 x 419.52" } }) {
        SCOPED_TRACE(std::to_string(c.paper) + " at " + std::to_string(c.dotsPerInch));
        DEVMODE mode;
        mode.dmFields = DM_ORIENTATION | DM_PAPERSIZE | DM_PRINTQUALITY;
        mode.dmOrientation = DMORIENT_LANDSCAPE;
        mode.dmPaperSize = c.paper;
        mode.dmPaperWidth = c.paperWidth;
        mode.dmPaperLength = c.paperLength;
        mode.dmPrintQuality = c.dotsPerInch;
        CDC dc;
        ASSERT_TRUE(dc.CreatePrinterDC("", &mode));
        EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSX), c.dotsPerInch ? c.dotsPerInch : 300);
        EXPECT_EQ(dc.GetDeviceCaps(PHYSICALWIDTH), c.width);
        EXPECT_EQ(dc.GetDeviceCaps(PHYSICALHEIGHT), c.height);
        EXPECT_EQ(dc.GetDeviceCaps(HORZSIZE), c.widthMm);
        EXPECT_EQ(dc.GetDeviceCaps(VERTSIZE), c.heightMm);
        const std::string out = Path("paper.pdf");
        DOCINFO info;
        info.lpszOutput = out.c_str();
        ASSERT_GT(dc.StartDoc(&info), 0);
        ASSERT_GT(dc.StartPage(), 0);
        DrawPage(dc, 1);
        ASSERT_GT(dc.EndDoc(), 0);
        const std::string pdf = testkit::ShellOutput("pdfinfo '" + out + "'");
        EXPECT_NE(pdf.find(c.points), std::string::npos) << pdf;
    }
}

// A job is laid out before its document starts (its page count depends on the layout): text
// measures then as it will print.
TEST_F(GdiPrint, TextMeasuresBeforeTheDocumentAsOnItsPages)
{
    CDC dc;
    ASSERT_TRUE(dc.CreatePrinterDC("", nullptr));
    CFont font;
    font.CreateFont(47, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, 0, 0, "Arial");
    CFont* old = dc.SelectObject(&font);
    // A line's extent, and the box a text takes broken into lines a width allows.
    const auto wrapped = [&dc] {
        CRect box(0, 0, 400, 0);
        dc.DrawText("Doctor/Nurse : MMMMMMMMMMMM WWWWWWWWWWWW", &box, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
        return box;
    };
    const CSize before = dc.GetTextExtent("30mm/min");
    const CRect wrappedBefore = wrapped();
    const std::string out = Path("measured.pdf");
    DOCINFO info;
    info.lpszOutput = out.c_str();
    ASSERT_GT(dc.StartDoc(&info), 0);
    const CRect wrappedBetween = wrapped();
    ASSERT_GT(dc.StartPage(), 0);
    const CSize onPage = dc.GetTextExtent("30mm/min");
    const CRect wrappedOnPage = wrapped();
    dc.SelectObject(old);
    ASSERT_GT(dc.EndDoc(), 0);
    EXPECT_GT(before.cx, 100);
    EXPECT_EQ(before, onPage);
    EXPECT_GE(wrappedOnPage.Height(), 3 * onPage.cy) << "three lines 400 dots wide";
    EXPECT_EQ(wrappedBefore, wrappedOnPage);
    EXPECT_EQ(wrappedBetween, wrappedOnPage);
}


// Device (0, 0) is the corner of the printable area, as on a printer: a printer that reports no
// margins keeps a quarter of an inch on every side, one that reports its margins keeps those
// (the wider of the two edges a side may lie on when the paper is turned), and whatever is
// drawn, even far beyond the page, inks only the printable area. Lengths stay true: 300 dots are
// an inch on the paper.
TEST_F(GdiPrint, DrawingStaysInThePrintableAreaOfThePrintersMargins)
{
    struct Case
    {
        const char* name;
        short orientation;
        short left, top, right, bottom;   // reported, hundredths of a millimetre of the upright paper
        testkit::PaperMargins expected;   // mm, as printed
    };
    for (const Case c : { Case { "none", DMORIENT_LANDSCAPE, -1, -1, -1, -1, { 6.35, 6.35, 6.35, 6.35 } },
                          Case { "reported upright", DMORIENT_PORTRAIT, 400, 500, 600, 1200, { 4, 5, 6, 12 } },
                          Case { "reported turned", DMORIENT_LANDSCAPE, 400, 500, 600, 1200, { 12, 6, 12, 6 } } }) {
        SCOPED_TRACE(c.name);
        DEVMODE mode;
        mode.dmFields = DM_ORIENTATION;
        mode.dmOrientation = c.orientation;
        mode.dmHardMarginLeft = c.left;
        mode.dmHardMarginTop = c.top;
        mode.dmHardMarginRight = c.right;
        mode.dmHardMarginBottom = c.bottom;
        CDC dc;
        ASSERT_TRUE(dc.CreatePrinterDC("", &mode));
        const auto dots = [](double mm) { return static_cast<int>(std::lround(mm / 25.4 * 300)); };
        EXPECT_EQ(dc.GetDeviceCaps(PHYSICALOFFSETX), dots(c.expected.left));
        EXPECT_EQ(dc.GetDeviceCaps(PHYSICALOFFSETY), dots(c.expected.top));
        EXPECT_EQ(dc.GetDeviceCaps(HORZRES),
                  dc.GetDeviceCaps(PHYSICALWIDTH) - dots(c.expected.left) - dots(c.expected.right));
        EXPECT_EQ(dc.GetDeviceCaps(VERTRES),
                  dc.GetDeviceCaps(PHYSICALHEIGHT) - dots(c.expected.top) - dots(c.expected.bottom));

        const std::string out = Path("margins.pdf");
        DOCINFO info;
        info.lpszOutput = out.c_str();
        ASSERT_GT(dc.StartDoc(&info), 0);
        ASSERT_GT(dc.StartPage(), 0);
        // Black far beyond every edge, and a white inch square an inch from the area's corner.
        dc.FillSolidRect(-1000, -1000, 20000, 20000, RGB(0, 0, 0));
        dc.FillSolidRect(300, 300, 300, 300, RGB(255, 255, 255));
        ASSERT_GT(dc.EndDoc(), 0);

        const testkit::PrintedInk printed = testkit::PrintedInkOf(out, 1, Path("margins.png"));
        ASSERT_TRUE(printed.any);
        EXPECT_NEAR(printed.ink.left, c.expected.left, 0.2);
        EXPECT_NEAR(printed.ink.top, c.expected.top, 0.2);
        EXPECT_NEAR(printed.width - printed.ink.right, c.expected.right, 0.2);
        EXPECT_NEAR(printed.height - printed.ink.bottom, c.expected.bottom, 0.2);
        // The square is an inch from the area's corner and an inch wide, as drawn.
        platform::Image picture;
        ASSERT_TRUE(picture.Load(Path("margins.png").c_str()));
        const double ppm = 10; // 254 dots per inch
        const auto white = [&](double xMm, double yMm) {
            return (picture.Pixel(static_cast<int>(xMm * ppm), static_cast<int>(yMm * ppm)) & 0xFFFFFF) == 0xFFFFFF;
        };
        EXPECT_TRUE(white(c.expected.left + 25.4 + 0.5, c.expected.top + 25.4 + 0.5));
        EXPECT_TRUE(white(c.expected.left + 50.8 - 0.5, c.expected.top + 50.8 - 0.5));
        EXPECT_FALSE(white(c.expected.left + 25.4 - 0.5, c.expected.top + 25.4 + 0.5));
        EXPECT_FALSE(white(c.expected.left + 50.8 + 0.5, c.expected.top + 50.8 - 0.5));
    }
}

// The printer's driver puts out the pages the print dialog asked for: the odd or even ones, the
// last first, and in a file as many copies as asked, collated or not.
TEST_F(GdiPrint, TheDriverPutsOutTheChosenPagesInTheChosenOrderAndCopies)
{
    struct Case
    {
        const char* name;
        short copies;
        bool collate;
        bool reverse;
        short pageSet;
        const char* pages; // the page numbers in the document, in order
    };
    for (const Case c : { Case { "all", 1, true, false, DMPAGES_ALL, "123" },
                          Case { "collated", 2, true, false, DMPAGES_ALL, "123123" },
                          Case { "uncollated", 2, false, false, DMPAGES_ALL, "112233" },
                          Case { "reversed", 1, true, true, DMPAGES_ALL, "321" },
                          Case { "odd", 1, true, false, DMPAGES_ODD, "13" },
                          Case { "even reversed twice", 2, true, true, DMPAGES_EVEN, "22" },
                          Case { "odd reversed uncollated", 2, false, true, DMPAGES_ODD, "3311" } }) {
        SCOPED_TRACE(c.name);
        DEVMODE mode;
        mode.dmCopies = c.copies;
        mode.dmCollate = c.collate ? DMCOLLATE_TRUE : DMCOLLATE_FALSE;
        mode.dmReverse = c.reverse ? 1 : 0;
        mode.dmPageSet = c.pageSet;
        CDC dc;
        ASSERT_TRUE(dc.CreatePrinterDC("", &mode));
        const std::string out = Path("order.pdf");
        DOCINFO info;
        info.lpszOutput = out.c_str();
        ASSERT_GT(dc.StartDoc(&info), 0);
        for (int page = 1; page <= 3; ++page) {
            ASSERT_GT(dc.StartPage(), 0);
            DrawPage(dc, page);
            ASSERT_GT(dc.EndPage(), 0);
        }
        ASSERT_GT(dc.EndDoc(), 0);
        std::string order;
        for (int page = 1; page <= testkit::PdfPageCount(out); ++page)
            for (const testkit::PrintedWord& word : testkit::PrintedWords(out, page))
                if (word.text.size() == 1 && std::isdigit(static_cast<unsigned char>(word.text[0])))
                    order += word.text;
        EXPECT_EQ(order, c.pages);
    }
}

// A printer's queue gets one copy of the document, with the copies, their collating and the
// printer's own choices on the printing system's command line.
TEST_F(GdiPrint, TheQueueIsToldTheCopiesAndThePrintersOwnChoices)
{
    // A printing system of the test's: "lp" writes its arguments and the pages it was given.
    const fs::path bin = m_dir / "bin";
    fs::create_directories(bin);
    const std::string told = Path("told.txt");
    {
        std::ofstream lp(bin / "lp");
        lp << "#!/bin/sh\n"
           << "for a in \"$@\"; do printf '%s\\n' \"$a\" >> '" << told << "'; done\n"
           << "for a in \"$@\"; do last=\"$a\"; done\n"
           << "pdfinfo \"$last\" | grep Pages: | tr -s ' ' >> '" << told << "'\n";
    }
    fs::permissions(bin / "lp", fs::perms::owner_all);
    const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    ::setenv("PATH", (bin.string() + ":" + path).c_str(), 1);

    DEVMODE mode;
    mode.dmCopies = 3;
    mode.dmCollate = DMCOLLATE_FALSE;
    mode.dmQueueOptions = { "sides=two-sided-long-edge", "InputSlot=Tray2" };
    CDC dc;
    ASSERT_TRUE(dc.CreatePrinterDC("ward-printer", &mode));
    ASSERT_GT(dc.StartDoc("Trend"), 0);
    for (int page = 1; page <= 2; ++page) {
        ASSERT_GT(dc.StartPage(), 0);
        DrawPage(dc, page);
        ASSERT_GT(dc.EndPage(), 0);
    }
    const int ended = dc.EndDoc();
    ::setenv("PATH", path.c_str(), 1);
    ASSERT_GT(ended, 0);
    std::ifstream in(told);
    std::stringstream text;
    text << in.rdbuf();
    std::string lines = text.str();
    // The temporary file's name is the printing system's business.
    const auto file = lines.find("/tmp/ward-print-");
    ASSERT_NE(file, std::string::npos) << lines;
    lines.erase(file, lines.find('\n', file) - file);
    EXPECT_EQ(lines, "-d\nward-printer\n-n\n3\n-o\ncollate=false\n-o\nsides=two-sided-long-edge\n-o\n"
                     "InputSlot=Tray2\n\nPages: 2\n");
}

} // namespace
