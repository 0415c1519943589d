// A printed trend page measured as a person with a ruler measures it. The page of a PDF is
// rasterised at a known resolution (pdftoppm, lines not smoothed, so a line one printer dot wide
// stays a dark pixel); its trend paper is found by its black lines (every sixth column line, the
// FHR grid's rows every 40 bpm, the UC grid's rows every 20 mmHg); the time labels are read with
// their boxes (pdftotext); the box round all the ink of a page and the boxes of its words tell
// whether anything reaches into the printer's margins. Lengths are millimetres from the page's
// top left corner.
//
// The tests print a trace made to be measured (the ruler trace): FHR1 at 145 bpm and UC at
// 35 mmHg during the first 20 seconds of every minute of the trend and nothing in between, so
// each minute starts a short line whose start, level and length a ruler reads off the paper.
#pragma once

#include "platform/core/OleDateTime.h"
#include "platform/msg/CommonDialogService.h"

#include <array>
#include <ostream>
#include <string>
#include <vector>

namespace testkit {

// The number of pages of a PDF (0 when it cannot be read).
int PdfPageCount(const std::string& pdf);
// Keeps page `page` (from 1) of `pdf` as a picture for a person to look at (SaveForReview) under
// `name`; false when the page cannot be made.
bool SavePdfPageForReview(const std::string& pdf, int page, const std::string& name);

// The desktop print dialog's answer of a user who prints to the file `pdf` on A5, landscape: a
// paper lower than the two grids of the trend paper at their scale.
platform::msg::CommonDialogAnswer PrintToFileOnA5(const std::string& pdf);

// ---- words and the legend -------------------------------------------------------------------------

// A word printed on a page and its box, in millimetres from the page's top left corner.
struct PrintedWord
{
    std::string text;
    double left { 0 }, top { 0 }, right { 0 }, bottom { 0 };
};

// The words of page `page` (from 1) of `pdf`, in reading order.
std::vector<PrintedWord> PrintedWords(const std::string& pdf, int page);

// An entry of a printed legend: a curve's name and its scale (the caption its group stands under);
// whether it stands beside the UC grid's list (the lower one) and whether a line sample of ink
// stands under the name.
struct PrintedLegendEntry
{
    std::string name;
    std::string scale;
    double left { 0 }, top { 0 };
    bool ucList { false };
    bool sample { false };
};

// The trend paper of page `page` and its legend, left of the grids, read with a ruler: the
// entries from the top; those from the UC grid's top down are the UC grid's list. The page's
// picture goes to `png`. Empty when no paper is found.
struct PrintedLegend
{
    std::vector<PrintedLegendEntry> entries;
    double fhrTop { 0 }, fhrBottom { 0 }, ucTop { 0 }, ucBottom { 0 }; // the grids' outer black rows
    double paperLeft { 0 };
    // The words standing above the UC grid's top and below the FHR grid (the UC captions).
    std::vector<PrintedWord> ucCaptions;
};
PrintedLegend ReadPrintedLegend(const std::string& pdf, int page, const std::string& png);

// What is wrong with the legend of page `page`, which should list `fhrList` beside the FHR grid
// and `ucList` beside the UC grid ("name (scale)" each, from the top): another list, an entry
// without its line sample, a UC grid's entry below that grid or whose scale does not stand as a
// caption above the UC grid. The page's picture goes to `png`, and is kept for a person to look at
// (SaveForReview) under `reviewName`.
std::vector<std::string> PrintedLegendProblems(const std::string& pdf, int page, const std::string& png,
                                               const std::vector<std::string>& fhrList,
                                               const std::vector<std::string>& ucList,
                                               const std::string& reviewName);

// ---- the ruler trace ---------------------------------------------------------------------------

constexpr int kRulerFhr = 145;           // bpm: half-way between two lines of the FHR grid
constexpr int kRulerUc = 35;             // mmHg: half-way between two lines of the UC grid
constexpr unsigned kRulerSecondsOn = 20; // the trace's line at the start of every minute
inline bool RulerTraceOn(unsigned second)
{
    return second % 60 < kRulerSecondsOn;
}

// ---- the pages the tests print -----------------------------------------------------------------

// A printed page to measure: a trend speed on a paper, in landscape, at a resolution.
struct PrintedPaperCase
{
    const char* name;
    short paper;       // DMPAPER_A4 or DMPAPER_LETTER
    short dotsPerInch; // 0: the printer's own
    int speed;         // 1 "10mm/min", 2 "20mm/min", 3 "30mm/min"
};
// Every speed on A4 and on Letter at the printer's own resolution, and two at 600 dots per inch.
const std::vector<PrintedPaperCase>& PrintedPaperCases();

// What the ruler finds wrong with the first page of `pdf`, printed as `paper` says with the
// ruler trace `trendSeconds` long from its first second: the page not the landscape paper asked
// for; a column not 5 mm, a 40-bpm row not 20 mm or a 20-mmHg row not 8 mm (each within 0.5 %);
// a minute of the trace not where the grid puts it (within 0.5 mm, on the FHR grid at 145 bpm
// and on the UC grid at 35 mmHg), a minute missing or one too many. The page's picture goes to
// `png`, and is kept for a person to look at (SaveForReview) under `reviewName` unless empty.
std::vector<std::string> PrintedPaperProblems(const std::string& pdf, const PrintedPaperCase& paper,
                                              unsigned trendSeconds, const std::string& png,
                                              const std::string& reviewName = {});

// What the ruler finds wrong with the first page of `pdf` printed as `paper` says, whatever trace
// it shows: the page not the landscape paper asked for, or its grid not at the scale it states
// (as PrintedPaperProblems). Its picture as there.
std::vector<std::string> PrintedGridProblems(const std::string& pdf, const PrintedPaperCase& paper,
                                             const std::string& png, const std::string& reviewName = {});

// What the ruler finds wrong with a whole printed trend of the ruler trace at trend speed
// `speed`, `trendSeconds` long from the trend's start `trendStart`, printed from its first
// second without a cover page: each page's scale (as PrintedPaperProblems), each page starting
// where the one before ended (as its trace and, within a second, its time labels say), every
// time label naming, within a second, the time of the place it stands at and standing on a time
// mark under the UC grid, and the last page reaching the trend's end. The pages' pictures go to
// the folder `scratch`.
std::vector<std::string> PrintedTrendProblems(const std::string& pdf, int speed, const COleDateTime& trendStart,
                                              unsigned trendSeconds, const std::string& scratch);

// ---- what the pages name -------------------------------------------------------------------------

// What a printed trend names, as a person reads it off the paper: the cover's framed rows (the
// texts of each row's cells, left to right: the patient's labels and her values, the recording's
// labels and its values), other texts of the cover (its captions, the comment), and the fields of
// every trend page's header.
struct PrintedNames
{
    std::vector<std::vector<std::string>> coverRows;
    std::vector<std::string> coverLines;
    std::vector<std::string> headerFields;
};

// A paper the desktop's print dialog lists: its name and its size held upright, in
// millimetres; A4 and Letter as the dialog names them (DMPAPER_A4, DMPAPER_LETTER), every other
// one by its size (DMPAPER_USER).
struct DialogPaper
{
    const char* name;
    double width;
    double height;
    short code;
};
// A3, A4, A5, B5, Letter, Legal, Executive and a size of the ward's own.
const std::vector<DialogPaper>& DialogPapers();
// A paper as a test's failure names it.
inline void PrintTo(const DialogPaper& paper, std::ostream* out)
{
    *out << paper.name;
}
// The print dialog's answer of a user who prints to the file `pdf` on `paper`, turned as
// `orientation` says (DMORIENT_PORTRAIT or DMORIENT_LANDSCAPE), at the printer's own resolution
// and margins.
platform::msg::CommonDialogAnswer PrintToFileOn(const std::string& pdf, const DialogPaper& paper, short orientation);
// Whether the trend paper, at its scale and with its header, must fit on `paper` turned so: a
// printable area (a quarter of an inch in from every edge) at least 170 mm wide and 190 mm
// high. On a smaller one the stations may say that the paper is too small instead.
bool TrendPaperMustFit(const DialogPaper& paper, short orientation);

// A job whose pages are read: a paper turned as given, a trend speed, and the whole trend or a
// range of it.
struct PrintedNamesCase
{
    std::string name;
    DialogPaper paper;
    short orientation;
    int speed;
    bool whole;
};
// On `paper`, portrait and landscape, at every speed, the whole trend and a range.
std::vector<PrintedNamesCase> PrintedNamesCases(const DialogPaper& paper);
// The seconds [first, last) a case prints of a trend `seconds` long that started at `start`: all
// of it, or as its range the one minute (from the third on) whose only whole-minute mark stands on
// an odd minute of the clock, so that its page carries none of the labels of the even minutes.
std::pair<unsigned, unsigned> PrintedSeconds(const PrintedNamesCase& printed, const COleDateTime& start,
                                             unsigned seconds);

// Patients with the longest names the forms take (ten characters a field, of the widest
// letters) and with names beyond ASCII (accents; Japanese; Korean), and a doctor and a nurse
// with the longest ids and names theirs takes (30 and 50 characters, of the widest letters).
struct NamedPatient
{
    const char* id;
    const char* firstName;
    const char* lastName;
    const char* comment;
};
const std::vector<NamedPatient>& NamedPatients();
struct NamedUser
{
    const char* id;
    const char* name;
};
constexpr NamedUser kNamedDoctor { "DOCMMMMMMMMMMMMMMMMMMMMMMMMMMM", "MMMMMMMMMMMM WWWWWWWWWWWW MMMMMMMMMMMM WWWWWWWWWWW" };
constexpr NamedUser kNamedNurse { "NURWWWWWWWWWWWWWWWWWWWWWWWWWWW", "WWWWWWWWWWWW MMMMMMMMMMMM WWWWWWWWWWWW MMMMMMMMMMM" };

// What a job prints of its patient and her recording, as the pages write it.
struct PrintedJob
{
    std::string id, name, birthday, registered, lmp, edc, gravidaPara, gestationalAge, comment;
    std::string started, length, interval;
    std::string doctor, nurse;
};
// The named patients' records beyond their names, alike for each, on the day `today`: born on
// 3 February 1991, registered on 5 January 2024, her LMP 250 days before `today` and her EDC 30
// days after it, gravida 12 and para 10.
struct NamedRecord
{
    COleDateTime birthday, registered, lmp, edc;
    long gravida { 12 }, para { 10 };
};
NamedRecord NamedRecordOn(const COleDateTime& today);
// What a job prints of `named` with `record` (her gestational age as the stations write it:
// `weeks`), whose trend started at `started` and is `seconds` long, printing its seconds `first`
// to `last`; the doctor and the nurse of the longest names.
PrintedJob PrintedJobOf(const NamedPatient& named, const NamedRecord& record, const std::string& weeks,
                        const COleDateTime& started, unsigned seconds, unsigned first, unsigned last);

// What a person reads of `job` on its cover and on the header of every trend page (a whole
// recording's: "Record Start"), on both stations alike.
PrintedNames PrintedNamesOf(const PrintedJob& job);
// A user as the pages name her: her name, her id in brackets.
std::string PrintedUser(const NamedUser& user);

// What is wrong with the words of `pdf` (read with their boxes; its first page the cover when
// `cover` is set): a text not whole (every character in its order, on one line or over several),
// a cover cell's text reaching out of its frame or a cover line out of the page's frame, a header
// field outside the FHR grid's width, on the grid or its captions, over another field or in
// another font size than the first; a trend page without a time label. Each page's picture goes
// to the folder `scratch`, named `name`-<page>.png.
std::vector<std::string> PrintedNameProblems(const std::string& pdf, bool cover, const PrintedNames& names,
                                             const std::string& scratch, const std::string& name);

// What a doctor would find wrong with the pages of `job` in `pdf` (its first page the cover when
// `cover` is set), which prints the seconds [first, last) of the ruler trace of a trend that
// started at `trendStart`: on every page, a page not of the paper and the way it is turned that
// the job asked for, or two words over each other; on the cover, what PrintedNameProblems finds;
// on a trend page, what it finds there, and the grid not at the scale it states (5 mm a column,
// 20 bpm and 25 mmHg a centimetre) or the trace not where the grid puts it, a scale number not
// in a column of its own scale or not on the line of its value, a time label that does not name
// the time of the mark it stands on, to the precision it shows, and pages that do not join.
// Each page's picture goes to the folder `scratch`, named `job.name`-<page>.png.
std::vector<std::string> PrintedJobProblems(const std::string& pdf, const PrintedNamesCase& job, bool cover,
                                            const PrintedNames& names, const COleDateTime& trendStart,
                                            unsigned first, unsigned last, const std::string& scratch);

// ---- ink inside the margins ---------------------------------------------------------------------

// Page `page` of `pdf` rasterised at 254 dots per inch (its picture also in `png`): the paper's
// width and height and the box round all its ink (every pixel not white), in millimetres.
struct PrintedInk
{
    double width { 0 };
    double height { 0 };
    bool any { false };
    PrintedWord ink; // its text empty
};
PrintedInk PrintedInkOf(const std::string& pdf, int page, const std::string& png);

// How near the edges of the paper ink may come, in millimetres.
struct PaperMargins
{
    double left { 0 }, top { 0 }, right { 0 }, bottom { 0 };
};
// A quarter of an inch from every edge: where a printer that reports no margins may print.
constexpr PaperMargins kQuarterInchMargins { 6.35, 6.35, 6.35, 6.35 };

// A printed job to check for ink in the margins: a paper, the margins its printer reports (in
// hundredths of a millimetre from each edge of the upright paper: left, top, right, bottom; -1
// none) and the margins then kept on the landscape page.
struct PrintedMarginCase
{
    const char* name;
    short paper;                   // DMPAPER_A4 or DMPAPER_LETTER
    std::array<short, 4> reported;
    PaperMargins expected;
};
// A4 and Letter from a printer that reports no margins (a quarter of an inch kept) and from one
// that reports its own (the wider of the two edges a side of the turned page may lie on).
const std::vector<PrintedMarginCase>& PrintedMarginCases();

// What lies nearer an edge than `margins` allow on any page of `pdf`: ink (each page rasterised
// at 254 dots per inch, its picture in the folder `scratch`) or a word's box, each named with
// its page and where it is. Also a PDF without pages.
std::vector<std::string> PrintedMarginProblems(const std::string& pdf, const PaperMargins& margins,
                                               const std::string& scratch);

} // namespace testkit
