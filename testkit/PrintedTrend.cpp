// Measuring a printed trend page: the PDF tools that read it, the grid's black lines, the runs of
// a trace and the time labels.
#include "testkit/PrintedTrend.h"

#include "testkit/Golden.h"
#include "testkit/RunProgram.h"

#include "platform/gdi/GdiTypes.h"
#include "platform/gdi/Image.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <numeric>
#include <optional>
#include <regex>
#include <utility>

namespace testkit {
namespace {

constexpr double kPointsPerInch = 72.0;
constexpr double kMmPerInch = 25.4;
// The paper's scale as its captions state it.
constexpr double kColumnMm = 5.0;
constexpr double kFhrSpanMm = 100.0; // 240 to 40 bpm, the FHR grid's first and last black rows
constexpr double kUcSpanMm = 40.0;   // 100 to 0 mmHg
constexpr double kScaleTolerance = 0.005;
constexpr double kPlaceTolerance = 0.5; // mm

std::string Quoted(const std::string& text)
{
    return "'" + text + "'";
}

// Printed ink: the trace, the black grid lines and the texts; not the grey dotted lines.
bool Dark(std::uint32_t pixel)
{
    const int r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
    return std::max({ r, g, b }) < 96;
}

// The runs [first, end) of neighbouring indexes from `from` up to `to` whose `hit` holds.
template <typename Hit> std::vector<std::pair<int, int>> Runs(int from, int to, Hit hit)
{
    std::vector<std::pair<int, int>> runs;
    for (int i = from; i < to;) {
        if (!hit(i)) {
            ++i;
            continue;
        }
        const int first = i;
        while (i < to && hit(i))
            ++i;
        runs.emplace_back(first, i);
    }
    return runs;
}

// The middles (in mm) of the runs of neighbouring indexes whose `hit` holds: lines a pixel or
// two wide.
template <typename Hit> std::vector<double> LineMiddles(int count, double pixelsPerMm, Hit hit)
{
    std::vector<double> middles;
    for (const auto& [first, end] : Runs(0, count, hit))
        middles.push_back((first + end) / 2.0 / pixelsPerMm);
    return middles;
}

std::string Mm(double v)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2f mm", v);
    return text;
}

bool Within(double value, double expected, double tolerance)
{
    return std::fabs(value - expected) <= tolerance;
}

// ---- the page ----------------------------------------------------------------------------------

struct PrintedPage
{
    platform::Image picture;
    double pixelsPerMm { 0 };

    bool IsNull() const { return picture.IsNull(); }
};

// What a ruler finds of the trend paper on a page.
struct MeasuredTrendPaper
{
    std::vector<double> columns6; // x of the grids' black column lines (every sixth), left to right
    std::vector<double> fhrRows;  // y of the FHR grid's black rows (240, 200 ... 40 bpm)
    std::vector<double> ucRows;   // y of the UC grid's black rows (100, 80 ... 0 mmHg)

    // Six or more columns and the black rows of both grids.
    bool Found() const { return columns6.size() >= 2 && fhrRows.size() == 6 && ucRows.size() == 6; }
    double Left() const { return columns6.front(); }
    double Right() const { return columns6.back(); }
    int Columns() const { return 6 * static_cast<int>(columns6.size() - 1); }
    double ColumnMm() const { return (Right() - Left()) / Columns(); }
    // Where the grid's own lines put a value.
    double FhrY(double bpm) const
    {
        return fhrRows.front() + (240 - bpm) / 200 * (fhrRows.back() - fhrRows.front());
    }
    double UcY(double mmHg) const
    {
        return ucRows.front() + (100 - mmHg) / 100 * (ucRows.back() - ucRows.front());
    }
    // Where the grid puts the second `second` of a page that starts at `firstSecond`.
    double X(double second, double firstSecond, int secondsPerColumn) const
    {
        return Left() + (second - firstSecond) / secondsPerColumn * ColumnMm();
    }
};

// Page `page` (from 1) of `pdf` at `dotsPerInch` (254 gives 10 pixels a millimetre), its picture
// also written to `png`; a null picture when the page cannot be made.
PrintedPage RasterisePdfPage(const std::string& pdf, int page, int dotsPerInch, const std::string& png)
{
    PrintedPage printed;
    const std::string prefix = png.size() > 4 && png.ends_with(".png") ? png.substr(0, png.size() - 4) : png;
    const std::string number = std::to_string(page);
    const ProgramResult run = RunProgram({ "pdftoppm", "-r", std::to_string(dotsPerInch), "-aaVector", "no",
                                           "-f", number, "-l", number, "-png", "-singlefile", pdf, prefix });
    if (run.exitCode != 0 || !printed.picture.Load((prefix + ".png").c_str()))
        return {};
    printed.pixelsPerMm = dotsPerInch / kMmPerInch;
    return printed;
}

// A word as pdftotext writes it in its boxes' markup, back to its characters.
std::string Unescaped(const std::string& text)
{
    static const std::pair<const char*, const char*> kEntities[] = {
        { "&lt;", "<" }, { "&gt;", ">" }, { "&quot;", "\"" }, { "&apos;", "'" }, { "&#39;", "'" }, { "&amp;", "&" },
    };
    std::string plain = text;
    for (const auto& [entity, character] : kEntities)
        for (size_t at = plain.find(entity); at != std::string::npos; at = plain.find(entity, at + 1))
            plain.replace(at, std::strlen(entity), character);
    return plain;
}

std::vector<PrintedWord> PdfWordsOf(const std::string& pdf, int page)
{
    const std::string number = std::to_string(page);
    const std::string html =
        RunProgram({ "pdftotext", "-bbox", "-f", number, "-l", number, pdf, "-" }).output;
    static const std::regex word(
        R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)">([^<]*)</word>)re");
    const double mm = kMmPerInch / kPointsPerInch;
    std::vector<PrintedWord> words;
    for (auto it = std::sregex_iterator(html.begin(), html.end(), word); it != std::sregex_iterator(); ++it) {
        const std::smatch& m = *it;
        words.push_back({ Unescaped(m[5].str()), std::stod(m[1].str()) * mm, std::stod(m[2].str()) * mm,
                          std::stod(m[3].str()) * mm, std::stod(m[4].str()) * mm });
    }
    return words;
}

// ---- the paper ---------------------------------------------------------------------------------

MeasuredTrendPaper MeasureTrendPaper(const PrintedPage& page)
{
    MeasuredTrendPaper paper;
    if (page.IsNull())
        return paper;
    const platform::Image& picture = page.picture;
    const double ppm = page.pixelsPerMm;
    // A column line of the grids: more ink down the page than any text makes (the scale numbers
    // interrupt it where they stand on it).
    std::vector<int> inkDown(static_cast<size_t>(picture.Width()), 0);
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x)
            inkDown[static_cast<size_t>(x)] += Dark(picture.Pixel(x, y)) ? 1 : 0;
    const int tallest = static_cast<int>(60 * ppm);
    paper.columns6 =
        LineMiddles(picture.Width(), ppm, [&](int x) { return inkDown[static_cast<size_t>(x)] >= tallest; });
    if (paper.columns6.size() < 2)
        return paper;

    // A black row: ink across nearly the whole grid.
    const int left = static_cast<int>(paper.Left() * ppm);
    const int right = static_cast<int>(paper.Right() * ppm);
    const int widest = (right - left) * 8 / 10;
    const std::vector<double> rows = LineMiddles(picture.Height(), ppm, [&](int y) {
        int ink = 0;
        for (int x = left; x <= right && x < picture.Width(); ++x)
            ink += Dark(picture.Pixel(x, y)) ? 1 : 0;
        return ink >= widest;
    });
    if (rows.size() == 12) {
        paper.fhrRows.assign(rows.begin(), rows.begin() + 6);
        paper.ucRows.assign(rows.begin() + 6, rows.end());
    }
    return paper;
}

// The runs of ink (from, to) along the line `y` (give or take `halfBand`) from `left` to `right`,
// at least `shortest` long: a trace's lines, without the grid's column lines that cross it.
std::vector<std::pair<double, double>> InkRuns(const PrintedPage& page, double left, double right, double y,
                                               double halfBand, double shortest)
{
    std::vector<std::pair<double, double>> runs;
    if (page.IsNull())
        return runs;
    const double ppm = page.pixelsPerMm;
    const int top = std::max(0, static_cast<int>(std::lround((y - halfBand) * ppm)));
    const int bottom =
        std::min(page.picture.Height() - 1, static_cast<int>(std::lround((y + halfBand) * ppm)));
    const int from = std::max(0, static_cast<int>(left * ppm));
    const int to = std::min(page.picture.Width(), static_cast<int>(right * ppm) + 1);
    const auto inked = [&](int x) {
        for (int row = top; row <= bottom; ++row)
            if (Dark(page.picture.Pixel(x, row)))
                return true;
        return false;
    };
    for (const auto& [first, end] : Runs(from, to, inked))
        if ((end - first) / ppm >= shortest)
            runs.emplace_back(first / ppm, end / ppm);
    return runs;
}

// What the ruler finds wrong with the grid of a page: not found, or not at the scale it states.
std::vector<std::string> PrintedGridScaleProblems(const MeasuredTrendPaper& paper)
{
    std::vector<std::string> problems;
    if (!paper.Found()) {
        problems.push_back("no trend paper found: " + std::to_string(paper.columns6.size()) +
                           " column lines, " + std::to_string(paper.fhrRows.size()) + " FHR rows, " +
                           std::to_string(paper.ucRows.size()) + " UC rows");
        return problems;
    }
    // The grid: a column of 5 mm over the page's width and between any two black lines.
    if (!Within(paper.ColumnMm(), kColumnMm, kColumnMm * kScaleTolerance))
        problems.push_back("a column is " + Mm(paper.ColumnMm()) + " over " +
                           std::to_string(paper.Columns()) + " columns, not 5 mm");
    for (size_t i = 1; i < paper.columns6.size(); ++i) {
        const double six = paper.columns6[i] - paper.columns6[i - 1];
        if (!Within(six, 6 * kColumnMm, 0.25)) {
            problems.push_back("six columns from " + Mm(paper.columns6[i - 1]) + " are " + Mm(six) +
                               ", not 30 mm");
            break; // the first is enough to say it
        }
    }
    const double fhrSpan = paper.fhrRows.back() - paper.fhrRows.front();
    if (!Within(fhrSpan, kFhrSpanMm, kFhrSpanMm * kScaleTolerance))
        problems.push_back("240 to 40 bpm is " + Mm(fhrSpan) + ", not 100 mm (20 bpm a cm)");
    const double ucSpan = paper.ucRows.back() - paper.ucRows.front();
    if (!Within(ucSpan, kUcSpanMm, kUcSpanMm * kScaleTolerance))
        problems.push_back("100 to 0 mmHg is " + Mm(ucSpan) + ", not 40 mm (25 mmHg a cm)");
    return problems;
}

// What the ruler finds wrong with the scale of a page that shows the ruler trace from
// `firstSecond` (its left edge) at `secondsPerColumn` seconds a column.
std::vector<std::string> PrintedScaleProblems(const PrintedPage& page, const MeasuredTrendPaper& paper,
                                              double firstSecond, int secondsPerColumn, unsigned trendSeconds)
{
    std::vector<std::string> problems = PrintedGridScaleProblems(paper);
    if (!paper.Found())
        return problems;

    // The trace: each minute's line where the grid puts it, at its level on both grids.
    const double pageEnd = std::min<double>(firstSecond + paper.Columns() * secondsPerColumn, trendSeconds);
    const double mmPerSecond = paper.ColumnMm() / secondsPerColumn;
    const double shortest = 2.0; // mm; a line shorter than this may be a grid line's crossing
    std::vector<std::pair<double, double>> expected; // seconds
    for (double minute = std::floor(firstSecond / 60) * 60; minute < pageEnd; minute += 60) {
        const double from = std::max(minute, firstSecond);
        const double to = std::min(minute + kRulerSecondsOn, pageEnd);
        if ((to - from) * mmPerSecond >= shortest)
            expected.emplace_back(from, to);
    }
    for (const auto& [grid, y] : { std::pair<const char*, double> { "FHR", paper.FhrY(kRulerFhr) },
                                   std::pair<const char*, double> { "UC", paper.UcY(kRulerUc) } }) {
        const auto runs = InkRuns(page, paper.Left(), paper.Right(), y, kPlaceTolerance, shortest);
        if (runs.size() != expected.size()) {
            problems.push_back(std::string(grid) + " trace: " + std::to_string(runs.size()) + " lines at " +
                               Mm(y) + ", " + std::to_string(expected.size()) + " expected");
            continue;
        }
        for (size_t i = 0; i < runs.size(); ++i) {
            const double start = paper.X(expected[i].first, firstSecond, secondsPerColumn);
            // The last sample of a line is a fifth of a second before its end.
            const double end = paper.X(expected[i].second - 0.2, firstSecond, secondsPerColumn);
            if (!Within(runs[i].first, start, kPlaceTolerance) ||
                !Within(runs[i].second, end, kPlaceTolerance))
                problems.push_back(std::string(grid) + " trace of second " +
                                   std::to_string(int(expected[i].first)) + " runs " + Mm(runs[i].first) +
                                   " to " + Mm(runs[i].second) + ", the grid says " + Mm(start) + " to " +
                                   Mm(end));
        }
        // A minute of trace on the paper, start to start over the page.
        if (runs.size() >= 2 && grid == std::string("FHR")) {
            const double minutes = (expected.back().first - expected.front().first) / 60;
            const double measured = (runs.back().first - runs.front().first) / minutes;
            const double stated = kColumnMm * 60 / secondsPerColumn;
            if (minutes >= 1 && !Within(measured, stated, stated * kScaleTolerance))
                problems.push_back("a minute is " + Mm(measured) + ", not " + Mm(stated));
        }
    }
    return problems;
}

// A time label on a page: the time it names and where it stands (its left edge, its mark).
struct PrintedTimeLabel
{
    COleDateTime time;
    std::string text;
    double left { 0 }, top { 0 };
};

// The time labels ("%Y-%m-%d %H:%M", or with seconds, in two words) under the UC grid.
std::vector<PrintedTimeLabel> TimeLabelsOf(const std::vector<PrintedWord>& words, const MeasuredTrendPaper& paper)
{
    std::vector<PrintedTimeLabel> labels;
    if (!paper.Found())
        return labels;
    static const std::regex date(R"((\d{4})-(\d{2})-(\d{2}))");
    static const std::regex time(R"((\d{2}):(\d{2})(?::(\d{2}))?)");
    for (size_t i = 0; i + 1 < words.size(); ++i) {
        std::smatch d, t;
        if (words[i].top < paper.ucRows.back() || !std::regex_match(words[i].text, d, date) ||
            !std::regex_match(words[i + 1].text, t, time))
            continue;
        const int second = t[3].matched ? std::stoi(t[3]) : 0;
        labels.push_back({ COleDateTime(std::stoi(d[1]), std::stoi(d[2]), std::stoi(d[3]), std::stoi(t[1]),
                                        std::stoi(t[2]), second),
                           words[i].text + " " + words[i + 1].text, words[i].left, words[i].top });
    }
    return labels;
}

// The trend second at the page's left edge, as its time labels say: each label names the time
// of the place it stands at (its left edge) on the clock of the trend's start `trendStart`; none
// without a label.
std::optional<double> PageStartFromTimeLabels(const std::vector<PrintedWord>& words,
                                              const MeasuredTrendPaper& paper, int secondsPerColumn,
                                              const COleDateTime& trendStart)
{
    std::vector<double> starts;
    for (const PrintedTimeLabel& label : TimeLabelsOf(words, paper)) {
        const double elapsed = std::round((label.time - trendStart).GetTotalSeconds());
        starts.push_back(elapsed - (label.left - paper.Left()) / paper.ColumnMm() * secondsPerColumn);
    }
    if (starts.empty())
        return std::nullopt;
    return std::accumulate(starts.begin(), starts.end(), 0.0) / static_cast<double>(starts.size());
}

// A page that is not `width` x `height` millimetres (`name`).
std::vector<std::string> PageSizeProblems(const PrintedPage& page, double width, double height, const std::string& name)
{
    const double printedWidth = page.picture.Width() / page.pixelsPerMm;
    const double printedHeight = page.picture.Height() / page.pixelsPerMm;
    if (Within(printedWidth, width, 0.5) && Within(printedHeight, height, 0.5))
        return {};
    return { "the page is " + Mm(printedWidth) + " x " + Mm(printedHeight) + ", not " + name };
}

// A page that is not the paper asked for, in landscape.
std::vector<std::string> PaperSizeProblems(const PrintedPage& page, const PrintedPaperCase& paper)
{
    const bool letter = paper.paper == DMPAPER_LETTER;
    return PageSizeProblems(page, letter ? 279.4 : 297, letter ? 215.9 : 210,
                            std::string(letter ? "Letter" : "A4") + " in landscape");
}

// What is wrong with the time labels of a page that starts at the trend's second `firstSecond`:
// a label that does not name the time of its place (within a second), or that has no time mark
// under the UC grid at its place.
std::vector<std::string> TimeLabelProblemsOf(const PrintedPage& page, const std::vector<PrintedWord>& words,
                                             const MeasuredTrendPaper& paper, double firstSecond,
                                             int secondsPerColumn, const COleDateTime& trendStart)
{
    std::vector<std::string> problems;
    const std::vector<PrintedTimeLabel> labels = TimeLabelsOf(words, paper);
    if (labels.empty())
        problems.push_back("no time label");
    const double ucBottom = paper.ucRows.empty() ? 0 : paper.ucRows.back();
    for (const PrintedTimeLabel& label : labels) {
        const double second = firstSecond + (label.left - paper.Left()) / paper.ColumnMm() * secondsPerColumn;
        const COleDateTime at = trendStart + COleDateTimeSpan(0, 0, 0, static_cast<int>(std::lround(second)));
        const double late = (at - label.time).GetTotalSeconds();
        if (std::fabs(late) > 1.0)
            problems.push_back("the label \"" + label.text + "\" stands at " + Mm(label.left) + ", the mark of " +
                               at.Format("%H:%M:%S").GetString());
        // The mark: ink straight down from the UC grid's bottom line at the label's place.
        const auto marks = InkRuns(page, label.left - 0.3, label.left + 0.3, ucBottom + 0.6, 0.3, 0.0);
        if (marks.empty())
            problems.push_back("the label \"" + label.text + "\" at " + Mm(label.left) + " has no time mark");
    }
    return problems;
}

// The seconds of trend a 5-mm column stands for at a trend speed, as its caption states.
int SecondsPerColumnOf(int speed)
{
    // "10mm/min" is two 5-mm columns a minute, "20mm/min" four and "30mm/min" six.
    return speed >= 1 && speed <= 3 ? 60 / (2 * speed) : 0;
}

// ---- what the pages name -----------------------------------------------------------------------

std::string WithoutSpaces(const std::string& text)
{
    std::string packed;
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\n')
            packed += c;
    return packed;
}

std::string Joined(const std::vector<PrintedWord>& words)
{
    std::string text;
    for (const PrintedWord& word : words)
        text += (text.empty() ? "" : " ") + word.text;
    return text;
}

// Whether the word `inner` lies inside `outer`, give or take `tolerance` millimetres. A word's
// box runs from its font's highest ascent to its lowest descent, which in a font of Japanese
// letters reaches well beyond the ink: up and down, only its inner 70 % count.
bool Inside(const PrintedWord& inner, const PrintedWord& outer, double tolerance)
{
    const double beyondInk = 0.15 * (inner.bottom - inner.top);
    return inner.left >= outer.left - tolerance && inner.right <= outer.right + tolerance &&
           inner.top + beyondInk >= outer.top - tolerance && inner.bottom - beyondInk <= outer.bottom + tolerance;
}

bool Overlap(const PrintedWord& a, const PrintedWord& b)
{
    constexpr double kTouch = 0.05; // boxes that only touch do not overlap
    return a.left < b.right - kTouch && b.left < a.right - kTouch && a.top < b.bottom - kTouch &&
           b.top < a.bottom - kTouch;
}

std::string Box(const PrintedWord& box)
{
    return Mm(box.left) + ", " + Mm(box.top) + " to " + Mm(box.right) + ", " + Mm(box.bottom);
}

// The words in reading order: lines from the top, each from the left.
std::vector<PrintedWord> InReadingOrder(std::vector<PrintedWord> words)
{
    std::sort(words.begin(), words.end(), [](const PrintedWord& a, const PrintedWord& b) { return a.top < b.top; });
    for (size_t first = 0; first < words.size();) {
        size_t end = first + 1;
        const double height = words[first].bottom - words[first].top;
        while (end < words.size() && words[end].top - words[first].top < 0.4 * height)
            ++end;
        std::sort(words.begin() + static_cast<long>(first), words.begin() + static_cast<long>(end),
                  [](const PrintedWord& a, const PrintedWord& b) { return a.left < b.left; });
        first = end;
    }
    return words;
}

// The words that make `text` (every character in its order; spaces aside, since a line may
// break at one): along a line from the word it starts with, then on from the start of the next
// line at the same left edge. None when no run of words makes it.
std::optional<std::vector<PrintedWord>> FindText(const std::vector<PrintedWord>& words, const std::string& text)
{
    const std::string target = WithoutSpaces(text);
    const auto continues = [&target](const std::string& read, const PrintedWord& word) {
        const std::string more = WithoutSpaces(word.text);
        return !more.empty() && target.compare(read.size(), more.size(), more) == 0;
    };
    for (const PrintedWord& first : words) {
        std::string read;
        if (!continues(read, first))
            continue;
        read = WithoutSpaces(first.text);
        std::vector<PrintedWord> run { first };
        while (read.size() < target.size()) {
            const PrintedWord& at = run.back();
            const double height = at.bottom - at.top;
            // The next word along the line, else the first of the next line under the text's start.
            const PrintedWord* next = nullptr;
            for (const PrintedWord& w : words)
                if (std::fabs(w.top - at.top) < 0.3 * height && w.left >= at.right - 0.2 && (!next || w.left < next->left))
                    next = &w;
            if (next && !continues(read, *next))
                next = nullptr;
            if (!next) {
                for (const PrintedWord& w : words)
                    if (w.top > at.top + 0.5 * height && w.top < at.top + 2.0 * height &&
                        std::fabs(w.left - first.left) < 1.0 && (!next || w.top < next->top))
                        next = &w;
                if (next && !continues(read, *next))
                    next = nullptr;
            }
            if (!next)
                break;
            read += WithoutSpaces(next->text);
            run.push_back(*next);
        }
        if (read == target)
            return run;
    }
    return std::nullopt;
}

// The parts of a page not divided by its lines: each part's box (in pixels) and size.
struct LightPart
{
    int left { 0 }, top { 0 }, right { 0 }, bottom { 0 };
    long pixels { 0 };
};
std::vector<LightPart> LightParts(const PrintedPage& page)
{
    const platform::Image& picture = page.picture;
    const int width = picture.Width();
    const int height = picture.Height();
    std::vector<char> seen(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    const auto index = [width](int x, int y) { return static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x); };
    std::vector<LightPart> parts;
    std::vector<std::pair<int, int>> stack;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            if (seen[index(x, y)] || Dark(picture.Pixel(x, y)))
                continue;
            LightPart part { x, y, x + 1, y + 1, 0 };
            seen[index(x, y)] = 1;
            stack.assign(1, { x, y });
            while (!stack.empty()) {
                const auto [px, py] = stack.back();
                stack.pop_back();
                ++part.pixels;
                part.left = std::min(part.left, px);
                part.right = std::max(part.right, px + 1);
                part.top = std::min(part.top, py);
                part.bottom = std::max(part.bottom, py + 1);
                for (const auto& [nx, ny] : { std::pair { px - 1, py }, std::pair { px + 1, py }, std::pair { px, py - 1 },
                                              std::pair { px, py + 1 } }) {
                    if (nx < 0 || ny < 0 || nx >= width || ny >= height || seen[index(nx, ny)] ||
                        Dark(picture.Pixel(nx, ny)))
                        continue;
                    seen[index(nx, ny)] = 1;
                    stack.emplace_back(nx, ny);
                }
            }
            parts.push_back(part);
        }
    return parts;
}

PrintedWord InMm(const LightPart& part, double pixelsPerMm)
{
    return { {}, part.left / pixelsPerMm, part.top / pixelsPerMm, part.right / pixelsPerMm, part.bottom / pixelsPerMm };
}

// The cover's framed cells (inside their frames), row by row from the top, each row from the
// left; and the inside of the page's frame.
struct CoverFrames
{
    std::vector<std::vector<PrintedWord>> rows;
    PrintedWord page;
};
CoverFrames CoverFramesOf(const PrintedPage& picture)
{
    CoverFrames frames;
    const double ppm = picture.pixelsPerMm;
    const double width = picture.picture.Width() / ppm;
    const double height = picture.picture.Height() / ppm;
    std::vector<PrintedWord> cells;
    for (const LightPart& part : LightParts(picture)) {
        const PrintedWord box = InMm(part, ppm);
        const double w = box.right - box.left;
        const double h = box.bottom - box.top;
        // The page's frame: the largest part that does not reach the paper's edges.
        if (box.left > 0 && box.top > 0 && box.right < width && box.bottom < height && w > width / 2 && h > height / 2) {
            frames.page = box;
            continue;
        }
        // A cell: a box of paper mostly free of ink, larger than any letter's hole.
        if (w >= 5 && h >= 3 && w < width * 0.8 && h < 60 && part.pixels >= (part.right - part.left) * (part.bottom - part.top) / 2)
            cells.push_back(box);
    }
    std::sort(cells.begin(), cells.end(), [](const PrintedWord& a, const PrintedWord& b) { return a.top < b.top; });
    for (const PrintedWord& cell : cells) {
        if (frames.rows.empty() || std::fabs(frames.rows.back().front().top - cell.top) > 1.0)
            frames.rows.emplace_back();
        frames.rows.back().push_back(cell);
    }
    for (std::vector<PrintedWord>& row : frames.rows)
        std::sort(row.begin(), row.end(), [](const PrintedWord& a, const PrintedWord& b) { return a.left < b.left; });
    return frames;
}

// What is wrong with the cover: a cell's text not whole or reaching out of its frame, a line not
// whole or out of the page's frame.
std::vector<std::string> CoverProblems(const PrintedPage& picture, const std::vector<PrintedWord>& words,
                                       const PrintedNames& names)
{
    std::vector<std::string> problems;
    const CoverFrames frames = CoverFramesOf(picture);
    std::string found;
    std::string expected;
    for (const auto& row : frames.rows)
        found += (found.empty() ? "" : ", ") + std::to_string(row.size());
    for (const auto& row : names.coverRows)
        expected += (expected.empty() ? "" : ", ") + std::to_string(row.size());
    if (found != expected)
        return { "the cover's framed rows hold " + found + " cells, not " + expected };
    constexpr double kTolerance = 0.2; // mm
    for (size_t r = 0; r < frames.rows.size(); ++r)
        for (size_t c = 0; c < frames.rows[r].size(); ++c) {
            const PrintedWord& cell = frames.rows[r][c];
            const std::string& text = names.coverRows[r][c];
            std::vector<PrintedWord> inCell;
            for (const PrintedWord& w : words) {
                const double x = (w.left + w.right) / 2;
                const double y = (w.top + w.bottom) / 2;
                if (x > cell.left && x < cell.right && y > cell.top && y < cell.bottom)
                    inCell.push_back(w);
            }
            inCell = InReadingOrder(inCell);
            if (WithoutSpaces(Joined(inCell)) != WithoutSpaces(text))
                problems.push_back("the cover's cell \"" + text + "\" reads \"" + Joined(inCell) + "\"");
            for (const PrintedWord& w : inCell)
                if (!Inside(w, cell, kTolerance))
                    problems.push_back("\"" + w.text + "\" of the cover's cell \"" + text + "\" (" + Box(w) +
                                       ") reaches out of its frame (" + Box(cell) + ")");
        }
    for (const std::string& line : names.coverLines) {
        const auto run = FindText(words, line);
        if (!run) {
            problems.push_back("the cover's \"" + line + "\" is not whole");
            continue;
        }
        for (const PrintedWord& w : *run)
            if (!Inside(w, frames.page, kTolerance))
                problems.push_back("\"" + w.text + "\" of the cover's \"" + line + "\" reaches out of the page's frame");
    }
    return problems;
}

// What is wrong with a trend page: a header field not whole, outside the FHR grid's width, on
// the grid, over another text or in another size than the first field; no time label.
std::vector<std::string> TrendPageNameProblems(const PrintedPage& picture, const std::vector<PrintedWord>& words,
                                               const std::vector<std::string>& fields)
{
    const MeasuredTrendPaper paper = MeasureTrendPaper(picture);
    if (!paper.Found())
        return { "no trend paper found" };
    std::vector<std::string> problems;
    const double gridTop = paper.fhrRows.front();
    std::vector<PrintedWord> above;
    for (const PrintedWord& w : words)
        if (w.bottom < gridTop + 1.0)
            above.push_back(w);
    std::vector<std::vector<PrintedWord>> runs;
    for (const std::string& field : fields) {
        const auto run = FindText(above, field);
        if (!run) {
            problems.push_back("the header's \"" + field + "\" is not whole; above the grid: " +
                               Joined(InReadingOrder(above)));
            continue;
        }
        for (const PrintedWord& w : *run) {
            if (w.left < paper.Left() - 0.2 || w.right > paper.Right() + 0.2)
                problems.push_back("\"" + w.text + "\" of the header's \"" + field + "\" (" + Box(w) +
                                   ") is outside the grid's width (" + Mm(paper.Left()) + " to " + Mm(paper.Right()) + ")");
            if (w.bottom > gridTop)
                problems.push_back("\"" + w.text + "\" of the header's \"" + field + "\" stands on the grid");
        }
        if (!runs.empty() && std::fabs((run->front().bottom - run->front().top) -
                                       (runs.front().front().bottom - runs.front().front().top)) > 0.1)
            problems.push_back("the header's \"" + field + "\" is in another size than \"" + fields.front() + "\"");
        runs.push_back(*run);
    }
    // No header word over another text: another field's, a caption's.
    for (size_t f = 0; f < runs.size(); ++f)
        for (const PrintedWord& w : runs[f])
            for (const PrintedWord& other : above) {
                bool own = false;
                for (const PrintedWord& mine : runs[f])
                    own = own || (mine.left == other.left && mine.top == other.top);
                if (!own && Overlap(w, other))
                    problems.push_back("\"" + w.text + "\" of the header runs into \"" + other.text + "\"");
            }
    if (TimeLabelsOf(words, paper).empty())
        problems.push_back("no time label");
    return problems;
}

// ---- scale numbers and words over words ------------------------------------------------------

// A scale of a grid: its number at row r is `top` - `step` x r; the rows are `rowMm` apart.
struct GridScale
{
    const char* unit;
    double top, step;
};
constexpr double kFhrRowMm = 5.0;
constexpr double kUcRowMm = 4.0;
constexpr GridScale kBpmScale { "bpm", 240, 10 };
constexpr GridScale kFhrPressureScale { "mmHg", 300, 15 };
constexpr GridScale kUcPressureScale { "mmHg", 100, 10 };
constexpr GridScale kCelsiusScale { "\u00B0C", 45, 3 };
constexpr GridScale kSaturationScale { "%", 100, 3 };

// Whether the number `word` (value `value`) stands on the line of its value on `scale`, a grid
// whose top line is at `gridTop` and whose rows are `rowMm` apart: the line runs through its box
// (a number at the grid's top or bottom edge stands just inside it, its box on the line).
bool OnItsLine(const PrintedWord& word, double value, const GridScale& scale, double gridTop, double rowMm)
{
    const double row = (scale.top - value) / scale.step;
    if (row < -0.01 || std::fabs(row - std::round(row)) > 0.01)
        return false;
    const double line = gridTop + std::round(row) * rowMm;
    return line >= word.top - 0.5 && line <= word.bottom + 0.5;
}

// What is wrong with the scale numbers of one grid: the numbers inside it, `rows` rows of
// `rowMm` from `gridTop`, in columns (their middles half a grid column apart or more); each
// column must be one of `scales` with every number on the line of its value, the leftmost
// `scales.front()`, and the grid must have two columns at least.
std::vector<std::string> GridScaleProblems(const std::vector<PrintedWord>& words, const MeasuredTrendPaper& paper,
                                           const char* grid, double gridTop, int rows, double rowMm,
                                           const std::vector<GridScale>& scales)
{
    static const std::regex number(R"(-?\d+(\.\d+)?)");
    std::vector<PrintedWord> numbers;
    for (const PrintedWord& w : words) {
        const double x = (w.left + w.right) / 2;
        const double y = (w.top + w.bottom) / 2;
        if (x > paper.Left() && x < paper.Right() && y > gridTop - 0.5 && y < gridTop + rows * rowMm + 0.5 &&
            std::regex_match(w.text, number))
            numbers.push_back(w);
    }
    std::sort(numbers.begin(), numbers.end(),
              [](const PrintedWord& a, const PrintedWord& b) { return a.left + a.right < b.left + b.right; });
    std::vector<std::vector<PrintedWord>> columns;
    for (const PrintedWord& w : numbers) {
        const double middle = (w.left + w.right) / 2;
        if (columns.empty() || middle - (columns.back().back().left + columns.back().back().right) / 2 > kColumnMm / 2)
            columns.emplace_back();
        columns.back().push_back(w);
    }
    std::vector<std::string> problems;
    if (columns.size() < 2)
        problems.push_back(std::string("the ") + grid + " grid's scale numbers stand in " +
                           std::to_string(columns.size()) + " column, not in a column for each scale");
    for (size_t c = 0; c < columns.size(); ++c) {
        // The scale most of the column's numbers are on; the leftmost column is the first scale's.
        const GridScale* best = &scales.front();
        size_t bestOn = 0;
        for (const GridScale& scale : scales) {
            if (c == 0 && &scale != &scales.front())
                break;
            size_t on = 0;
            for (const PrintedWord& w : columns[c])
                on += OnItsLine(w, std::stod(w.text), scale, gridTop, rowMm) ? 1 : 0;
            if (on > bestOn) {
                best = &scale;
                bestOn = on;
            }
        }
        for (const PrintedWord& w : columns[c])
            if (!OnItsLine(w, std::stod(w.text), *best, gridTop, rowMm))
                problems.push_back(std::string("the ") + grid + " grid's number \"" + w.text + "\" (" + Box(w) +
                                   ") in the column of its " + best->unit + " scale is not on the line of " +
                                   w.text + " " + best->unit);
    }
    return problems;
}

// What is wrong with the scale numbers of a page: heart rate and pressure in columns of their
// own on the FHR grid; pressure, temperature and saturation on the UC grid.
std::vector<std::string> ScaleNumberProblems(const std::vector<PrintedWord>& words, const MeasuredTrendPaper& paper)
{
    if (!paper.Found())
        return {};
    std::vector<std::string> problems =
        GridScaleProblems(words, paper, "FHR", paper.fhrRows.front(), 21, kFhrRowMm, { kBpmScale, kFhrPressureScale });
    for (const std::string& problem : GridScaleProblems(words, paper, "UC", paper.ucRows.front(), 10, kUcRowMm,
                                                        { kUcPressureScale, kCelsiusScale, kSaturationScale }))
        problems.push_back(problem);
    return problems;
}

// Two words of a page over each other. A word's box runs from its font's highest ascent to its
// lowest descent (beyond the ink in a font of CJK letters): up and down, its inner 70 % count.
std::vector<std::string> OverlappingWordProblems(const std::vector<PrintedWord>& words)
{
    const auto inked = [](PrintedWord w) {
        const double beyondInk = 0.15 * (w.bottom - w.top);
        w.top += beyondInk;
        w.bottom -= beyondInk;
        return w;
    };
    std::vector<std::string> problems;
    for (size_t i = 0; i < words.size(); ++i)
        for (size_t j = i + 1; j < words.size(); ++j)
            if (Overlap(inked(words[i]), inked(words[j])))
                problems.push_back("\"" + words[i].text + "\" (" + Box(words[i]) + ") and \"" + words[j].text +
                                   "\" (" + Box(words[j]) + ") overlap");
    return problems;
}

} // namespace

platform::msg::CommonDialogAnswer PrintToFileOnA5(const std::string& pdf)
{
    platform::msg::CommonDialogAnswer answer;
    answer.accepted = true;
    answer.outputFile = pdf.c_str();
    answer.paperSize = DMPAPER_USER;
    answer.paperWidth = 1480;
    answer.paperLength = 2100;
    answer.orientation = DMORIENT_LANDSCAPE;
    return answer;
}

std::vector<PrintedWord> PrintedWords(const std::string& pdf, int page)
{
    return PdfWordsOf(pdf, page);
}

PrintedLegend ReadPrintedLegend(const std::string& pdf, int page, const std::string& png)
{
    PrintedLegend legend;
    const PrintedPage picture = RasterisePdfPage(pdf, page, 254, png);
    const MeasuredTrendPaper paper = MeasureTrendPaper(picture);
    if (!paper.Found())
        return legend;
    legend.fhrTop = paper.fhrRows.front();
    legend.fhrBottom = paper.fhrRows.back();
    legend.ucTop = paper.ucRows.front();
    legend.ucBottom = paper.ucRows.back();
    legend.paperLeft = paper.Left();
    const std::vector<PrintedWord> words = PdfWordsOf(pdf, page);
    for (const PrintedWord& word : words)
        if (word.left > paper.Left() && word.bottom <= legend.ucTop + 0.5 && word.top >= legend.fhrBottom)
            legend.ucCaptions.push_back(word);
    // The legend's lines left of the paper, top to bottom: a scale's caption, "(...)", and under it
    // the names of the curves read on that scale.
    std::vector<PrintedWord> lines;
    for (const PrintedWord& word : words) {
        if (word.right >= paper.Left())
            continue;
        if (!lines.empty() && std::fabs(lines.back().top - word.top) < 0.3 && word.left > lines.back().right) {
            lines.back().text += " " + word.text;
            lines.back().right = word.right;
            continue;
        }
        lines.push_back(word);
    }
    std::sort(lines.begin(), lines.end(), [](const PrintedWord& a, const PrintedWord& b) { return a.top < b.top; });
    std::string scale;
    for (size_t i = 0; i < lines.size(); ++i) {
        const PrintedWord& line = lines[i];
        if (line.text.starts_with("(")) {
            scale = line.text;
            continue;
        }
        if (scale.empty())
            continue;
        PrintedLegendEntry entry { line.text, scale, line.left, line.top };
        // A run of ink at least a line long under the name, above the next line.
        const double height = line.bottom - line.top;
        const double below = i + 1 < lines.size() ? lines[i + 1].top : line.bottom + height;
        entry.sample = below > line.bottom &&
                       !InkRuns(picture, line.left - 0.2, line.left + 2.5 * height, (line.bottom + below) / 2,
                                (below - line.bottom) / 2, height)
                            .empty();
        legend.entries.push_back(entry);
    }
    std::sort(legend.entries.begin(), legend.entries.end(),
              [](const PrintedLegendEntry& a, const PrintedLegendEntry& b) { return a.top < b.top; });
    // The UC grid's list: the entries from the UC grid's top down.
    size_t split = legend.entries.size();
    for (size_t i = 0; i < legend.entries.size(); ++i)
        if (legend.entries[i].top >= legend.ucTop - 0.5) {
            split = i;
            break;
        }
    for (size_t i = split; i < legend.entries.size(); ++i)
        legend.entries[i].ucList = true;
    return legend;
}

std::vector<std::string> PrintedLegendProblems(const std::string& pdf, int page, const std::string& png,
                                               const std::vector<std::string>& fhrList,
                                               const std::vector<std::string>& ucList,
                                               const std::string& reviewName)
{
    const PrintedLegend legend = ReadPrintedLegend(pdf, page, png);
    if (legend.fhrTop <= 0)
        return { "no trend paper found on page " + std::to_string(page) };
    std::vector<std::string> problems;
    std::vector<std::string> lists[2];
    const auto join = [](const std::vector<std::string>& list) {
        std::string text;
        for (const std::string& entry : list)
            text += (text.empty() ? "" : ", ") + entry;
        return text;
    };
    for (const PrintedLegendEntry& e : legend.entries) {
        lists[e.ucList ? 1 : 0].push_back(e.name + " " + e.scale);
        if (!e.sample)
            problems.push_back(e.name + ": no line sample");
        if (!e.ucList)
            continue;
        if (e.top > legend.ucBottom)
            problems.push_back(e.name + " stands below the UC grid");
        if (std::none_of(legend.ucCaptions.begin(), legend.ucCaptions.end(),
                         [&](const PrintedWord& w) { return w.text == e.scale; }))
            problems.push_back(e.name + ": no caption " + e.scale + " above the UC grid");
    }
    if (lists[0] != fhrList)
        problems.push_back("beside the FHR grid: " + join(lists[0]) + "; expected " + join(fhrList));
    if (lists[1] != ucList)
        problems.push_back("beside the UC grid: " + join(lists[1]) + "; expected " + join(ucList));
    platform::Image picture;
    if (picture.Load(png.c_str()))
        SaveForReview(picture, reviewName);
    return problems;
}

int PdfPageCount(const std::string& pdf)
{
    const std::string info = ShellOutput("pdfinfo " + Quoted(pdf) + " 2>/dev/null");
    const auto at = info.find("Pages:");
    return at == std::string::npos ? 0 : std::atoi(info.c_str() + at + 6);
}

const std::vector<PrintedPaperCase>& PrintedPaperCases()
{
    static const std::vector<PrintedPaperCase> cases {
        { "a4-10", DMPAPER_A4, 0, 1 },          { "a4-20", DMPAPER_A4, 0, 2 },
        { "a4-30", DMPAPER_A4, 0, 3 },          { "letter-10", DMPAPER_LETTER, 0, 1 },
        { "letter-20", DMPAPER_LETTER, 0, 2 },  { "letter-30", DMPAPER_LETTER, 0, 3 },
        { "a4-30-600dpi", DMPAPER_A4, 600, 3 }, { "letter-10-600dpi", DMPAPER_LETTER, 600, 1 },
    };
    return cases;
}

std::vector<std::string> PrintedPaperProblems(const std::string& pdf, const PrintedPaperCase& paper,
                                              unsigned trendSeconds, const std::string& png,
                                              const std::string& reviewName)
{
    const PrintedPage page = RasterisePdfPage(pdf, 1, 254, png);
    if (page.IsNull())
        return { "no first page in " + pdf };
    std::vector<std::string> problems = PaperSizeProblems(page, paper);
    for (const std::string& problem : PrintedScaleProblems(page, MeasureTrendPaper(page), 0,
                                                           SecondsPerColumnOf(paper.speed), trendSeconds))
        problems.push_back(problem);
    if (!reviewName.empty())
        SaveForReview(page.picture, reviewName);
    return problems;
}

std::vector<std::string> PrintedGridProblems(const std::string& pdf, const PrintedPaperCase& paper,
                                             const std::string& png, const std::string& reviewName)
{
    const PrintedPage page = RasterisePdfPage(pdf, 1, 254, png);
    if (page.IsNull())
        return { "no first page in " + pdf };
    std::vector<std::string> problems = PaperSizeProblems(page, paper);
    for (const std::string& problem : PrintedGridScaleProblems(MeasureTrendPaper(page)))
        problems.push_back(problem);
    if (!reviewName.empty())
        SaveForReview(page.picture, reviewName);
    return problems;
}

std::vector<std::string> PrintedTrendProblems(const std::string& pdf, int speed, const COleDateTime& trendStart,
                                              unsigned trendSeconds, const std::string& scratch)
{
    const int secondsPerColumn = SecondsPerColumnOf(speed);
    std::vector<std::string> problems;
    const int pages = PdfPageCount(pdf);
    if (pages == 0)
        problems.push_back("no pages in " + pdf);
    double start = 0;
    for (int p = 1; p <= pages; ++p) {
        const std::string name = "page " + std::to_string(p) + ": ";
        const PrintedPage page =
            RasterisePdfPage(pdf, p, 254, scratch + "/page-" + std::to_string(p) + ".png");
        const MeasuredTrendPaper paper = MeasureTrendPaper(page);
        for (const std::string& problem :
             PrintedScaleProblems(page, paper, start, secondsPerColumn, trendSeconds))
            problems.push_back(name + problem);
        if (!paper.Found())
            return problems;
        const std::vector<PrintedWord> words = PdfWordsOf(pdf, p);
        const auto labelled = PageStartFromTimeLabels(words, paper, secondsPerColumn, trendStart);
        if (!labelled || !Within(*labelled, start, 1.0))
            problems.push_back(name + "its time labels put its left edge at second " +
                               (labelled ? std::to_string(*labelled) : std::string("(no label)")) + ", not " +
                               std::to_string(start));
        for (const std::string& problem :
             TimeLabelProblemsOf(page, words, paper, start, secondsPerColumn, trendStart))
            problems.push_back(name + problem);
        start += paper.Columns() * secondsPerColumn;
    }
    if (start < trendSeconds)
        problems.push_back("the pages end at second " + std::to_string(start) + ", before the trend's end");
    return problems;
}

PrintedInk PrintedInkOf(const std::string& pdf, int page, const std::string& png)
{
    PrintedInk printed;
    const PrintedPage raster = RasterisePdfPage(pdf, page, 254, png);
    if (raster.IsNull())
        return printed;
    const platform::Image& picture = raster.picture;
    const double ppm = raster.pixelsPerMm;
    printed.width = picture.Width() / ppm;
    printed.height = picture.Height() / ppm;
    int left = picture.Width(), top = picture.Height(), right = -1, bottom = -1;
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x) {
            const std::uint32_t pixel = picture.Pixel(x, y);
            if (((pixel >> 16) & 0xFF) == 0xFF && ((pixel >> 8) & 0xFF) == 0xFF && (pixel & 0xFF) == 0xFF)
                continue;
            left = std::min(left, x);
            right = std::max(right, x + 1);
            top = std::min(top, y);
            bottom = std::max(bottom, y + 1);
        }
    if (right < 0)
        return printed;
    printed.any = true;
    printed.ink = { {}, left / ppm, top / ppm, right / ppm, bottom / ppm };
    return printed;
}

const std::vector<PrintedMarginCase>& PrintedMarginCases()
{
    static const std::vector<PrintedMarginCase> cases {
        { "a4", DMPAPER_A4, { -1, -1, -1, -1 }, kQuarterInchMargins },
        { "letter", DMPAPER_LETTER, { -1, -1, -1, -1 }, kQuarterInchMargins },
        { "a4-reported", DMPAPER_A4, { 423, 423, 423, 1270 }, { 12.7, 4.23, 12.7, 4.23 } },
        { "letter-reported", DMPAPER_LETTER, { 300, 500, 300, 500 }, { 5, 3, 5, 3 } },
    };
    return cases;
}

std::vector<std::string> PrintedMarginProblems(const std::string& pdf, const PaperMargins& margins,
                                               const std::string& scratch)
{
    std::vector<std::string> problems;
    const int pages = PdfPageCount(pdf);
    if (pages == 0)
        problems.push_back("no pages in " + pdf);
    // Where a box reaches nearer an edge than the margins allow.
    const auto tooNear = [&margins](const PrintedWord& box, double width, double height) {
        std::string where;
        const auto edge = [&where](const char* name, double distance, double least) {
            if (distance < least)
                where += std::string(where.empty() ? "" : ", ") + Mm(distance) + " from the " + name +
                         " edge (" + Mm(least) + " at least)";
        };
        edge("left", box.left, margins.left);
        edge("top", box.top, margins.top);
        edge("right", width - box.right, margins.right);
        edge("bottom", height - box.bottom, margins.bottom);
        return where;
    };
    for (int p = 1; p <= pages; ++p) {
        const std::string name = "page " + std::to_string(p) + ": ";
        const PrintedInk printed = PrintedInkOf(pdf, p, scratch + "/margins-" + std::to_string(p) + ".png");
        if (printed.width <= 0) {
            problems.push_back(name + "cannot be rasterised");
            continue;
        }
        if (printed.any) {
            const std::string where = tooNear(printed.ink, printed.width, printed.height);
            if (!where.empty())
                problems.push_back(name + "ink " + where);
        }
        for (const PrintedWord& word : PrintedWords(pdf, p)) {
            const std::string where = tooNear(word, printed.width, printed.height);
            if (!where.empty())
                problems.push_back(name + "\"" + word.text + "\" " + where);
        }
    }
    return problems;
}

const std::vector<DialogPaper>& DialogPapers()
{
    static const std::vector<DialogPaper> papers {
        { "a3", 297, 420, DMPAPER_USER },        { "a4", 210, 297, DMPAPER_A4 },
        { "a5", 148, 210, DMPAPER_USER },        { "b5", 176, 250, DMPAPER_USER },
        { "letter", 215.9, 279.4, DMPAPER_LETTER }, { "legal", 215.9, 355.6, DMPAPER_USER },
        { "executive", 184.15, 266.7, DMPAPER_USER }, { "custom-190x240", 190, 240, DMPAPER_USER },
    };
    return papers;
}

platform::msg::CommonDialogAnswer PrintToFileOn(const std::string& pdf, const DialogPaper& paper, short orientation)
{
    platform::msg::CommonDialogAnswer answer;
    answer.accepted = true;
    answer.outputFile = pdf.c_str();
    answer.paperSize = paper.code;
    if (paper.code == DMPAPER_USER) {
        answer.paperWidth = static_cast<short>(std::lround(paper.width * 10));
        answer.paperLength = static_cast<short>(std::lround(paper.height * 10));
    }
    answer.orientation = orientation;
    return answer;
}

bool TrendPaperMustFit(const DialogPaper& paper, short orientation)
{
    const bool portrait = orientation == DMORIENT_PORTRAIT;
    const double width = (portrait ? paper.width : paper.height) - 2 * kQuarterInchMargins.left;
    const double height = (portrait ? paper.height : paper.width) - 2 * kQuarterInchMargins.top;
    return width >= 170 && height >= 190;
}

std::vector<PrintedNamesCase> PrintedNamesCases(const DialogPaper& paper)
{
    std::vector<PrintedNamesCase> cases;
    for (const short orientation : { DMORIENT_PORTRAIT, DMORIENT_LANDSCAPE })
        for (const int speed : { 1, 2, 3 })
            for (const bool whole : { true, false })
                cases.push_back({ std::string(paper.name) + (orientation == DMORIENT_PORTRAIT ? "-portrait-" : "-landscape-") +
                                      std::to_string(10 * speed) + (whole ? "-whole" : "-range"),
                                  paper, orientation, speed, whole });
    return cases;
}

std::pair<unsigned, unsigned> PrintedSeconds(const PrintedNamesCase& printed, const COleDateTime& start,
                                             unsigned seconds)
{
    if (printed.whole)
        return { 0, seconds };
    // The mark in minute m of the trend: its start where that is a whole minute, else the next.
    unsigned minute = 3;
    if ((start.GetMinute() + minute + (start.GetSecond() ? 1 : 0)) % 2 == 0)
        ++minute;
    return { 60 * minute, 60 * minute + 60 };
}

const std::vector<NamedPatient>& NamedPatients()
{
    static const std::vector<NamedPatient> patients {
        { "MRN0004217", "MAGDALENAS", "WOLFSCHMID", "Gestational diabetes, insulin since week 28; partner present" },
        { "P-00081544", "\u00C9l\u00E9onore", "H\u00E5kansson", "Allergie \u00E0 la p\u00E9nicilline" },
        { "P-20260003", "\u7F8E\u667A\u5B50", "\u4F50\u3005\u6728", "\u598A\u5A20\u9AD8\u8840\u5727\u75C7\u5019\u7FA4" },
        { "MMMMMMMMMM", "MMMMMMMMMM", "WWWWWWWWWW", "MMMMMMMMMM WWWWWWWWWW MMMMMMMMMM WWWWWWWWWW" },
        { "K-20260007", "\uC11C\uC5F0\uC544\uB9B0\uD558\uC740\uC9C0\uBBFC\uC900\uC218", "\uB0A8\uAD81",
          "\uC784\uC2E0\uC131 \uB2F9\uB1E8\uBCD1" },
    };
    return patients;
}

NamedRecord NamedRecordOn(const COleDateTime& today)
{
    NamedRecord record;
    record.birthday = COleDateTime(1991, 2, 3, 0, 0, 0);
    record.registered = COleDateTime(2024, 1, 5, 9, 30, 0);
    record.lmp = today - COleDateTimeSpan(250, 0, 0, 0);
    record.edc = today + COleDateTimeSpan(30, 0, 0, 0);
    return record;
}

PrintedJob PrintedJobOf(const NamedPatient& named, const NamedRecord& record, const std::string& weeks,
                        const COleDateTime& started, unsigned seconds, unsigned first, unsigned last)
{
    const auto clock = [](unsigned s) {
        char text[16];
        std::snprintf(text, sizeof text, "%02u:%02u:%02u", s / 3600, s / 60 % 60, s % 60);
        return std::string(text);
    };
    const auto date = [](const COleDateTime& day) { return std::string(day.Format("%Y-%m-%d").GetString()); };
    PrintedJob job;
    job.id = named.id;
    job.name = std::string(named.firstName) + " " + named.lastName;
    job.birthday = date(record.birthday);
    job.registered = date(record.registered);
    job.lmp = date(record.lmp);
    job.edc = date(record.edc);
    job.gravidaPara = std::to_string(record.gravida) + "/" + std::to_string(record.para);
    job.gestationalAge = weeks;
    job.comment = named.comment;
    job.started = started.Format("%Y-%m-%d, %H:%M:%S").GetString();
    job.length = clock(seconds);
    job.interval = clock(first) + "~" + clock(last);
    job.doctor = PrintedUser(kNamedDoctor);
    job.nurse = PrintedUser(kNamedNurse);
    return job;
}

PrintedNames PrintedNamesOf(const PrintedJob& job)
{
    PrintedNames names;
    names.coverRows = {
        { "ID", "Name", "Birthday", "Registration Date", "LMP", "EDC", "GR/PA", "GA" },
        { job.id, job.name, job.birthday, job.registered, job.lmp, job.edc, job.gravidaPara, job.gestationalAge },
        { "Record Start", "Length", "Doctor", "Nurse", "Printed Interval" },
        { job.started, job.length, job.doctor, job.nurse, job.interval },
    };
    names.coverLines = { "Patient Information", "Record Information", "ORLISK ver.1.0.", "Comment : " + job.comment };
    names.headerFields = { "ID(Name) : " + job.id + "(" + job.name + ")",
                           "EDC : " + job.edc,
                           "Doctor/Nurse : " + job.doctor + "/" + job.nurse,
                           "Record Start : " + job.started,
                           "Length : " + job.length,
                           "Printed Interval : " + job.interval };
    return names;
}

std::string PrintedUser(const NamedUser& user)
{
    return std::string(user.name) + "(" + user.id + ")";
}

std::vector<std::string> PrintedNameProblems(const std::string& pdf, bool cover, const PrintedNames& names,
                                             const std::string& scratch, const std::string& name)
{
    // Five pixels a millimetre show every frame and grid line, and tell a text's box from its
    // frame to a fifth of a millimetre.
    constexpr int kNamesDotsPerInch = 127;
    std::vector<std::string> problems;
    const int pages = PdfPageCount(pdf);
    if (pages == 0)
        problems.push_back("no pages in " + pdf);
    for (int p = 1; p <= pages; ++p) {
        const std::string where = "page " + std::to_string(p) + ": ";
        const PrintedPage picture =
            RasterisePdfPage(pdf, p, kNamesDotsPerInch, scratch + "/" + name + "-" + std::to_string(p) + ".png");
        if (picture.IsNull()) {
            problems.push_back(where + "cannot be rasterised");
            continue;
        }
        const std::vector<PrintedWord> words = PdfWordsOf(pdf, p);
        for (const std::string& problem : cover && p == 1 ? CoverProblems(picture, words, names)
                                                          : TrendPageNameProblems(picture, words, names.headerFields))
            problems.push_back(where + problem);
    }
    return problems;
}

std::vector<std::string> PrintedJobProblems(const std::string& pdf, const PrintedNamesCase& job, bool cover,
                                            const PrintedNames& names, const COleDateTime& trendStart,
                                            unsigned first, unsigned last, const std::string& scratch)
{
    std::vector<std::string> problems;
    const auto add = [&problems](const std::string& where, const std::vector<std::string>& found) {
        for (const std::string& problem : found)
            if (std::find(problems.begin(), problems.end(), where + problem) == problems.end())
                problems.push_back(where + problem);
    };
    const int pages = PdfPageCount(pdf);
    if (pages == 0)
        problems.push_back("no pages in " + pdf);
    const bool portrait = job.orientation == DMORIENT_PORTRAIT;
    const double width = portrait ? job.paper.width : job.paper.height;
    const double height = portrait ? job.paper.height : job.paper.width;
    const std::string paperName = std::string(job.paper.name) + (portrait ? " in portrait" : " in landscape");
    const int secondsPerColumn = SecondsPerColumnOf(job.speed);
    double pageStart = first;
    bool trendPages = false;
    for (int p = 1; p <= pages; ++p) {
        const std::string where = "page " + std::to_string(p) + ": ";
        const bool coverPage = cover && p == 1;
        // The cover at five pixels a millimetre (its frames and a text's box told apart to a
        // fifth of a millimetre), a trend page at ten (its grid measured to a tenth).
        const PrintedPage picture = RasterisePdfPage(pdf, p, coverPage ? 127 : 254,
                                                     scratch + "/" + job.name + "-" + std::to_string(p) + ".png");
        if (picture.IsNull()) {
            problems.push_back(where + "cannot be rasterised");
            continue;
        }
        const std::vector<PrintedWord> words = PdfWordsOf(pdf, p);
        add(where, PageSizeProblems(picture, width, height, paperName));
        add(where, OverlappingWordProblems(words));
        if (coverPage) {
            add(where, CoverProblems(picture, words, names));
            continue;
        }
        trendPages = true;
        const MeasuredTrendPaper paper = MeasureTrendPaper(picture);
        add(where, TrendPageNameProblems(picture, words, names.headerFields));
        add(where, PrintedScaleProblems(picture, paper, pageStart, secondsPerColumn, last));
        if (!paper.Found())
            continue;
        add(where, ScaleNumberProblems(words, paper));
        add(where, TimeLabelProblemsOf(picture, words, paper, pageStart, secondsPerColumn, trendStart));
        pageStart += paper.Columns() * secondsPerColumn;
    }
    if (trendPages && pageStart < last)
        problems.push_back("the pages end at second " + std::to_string(pageStart) + ", before the printed range's end " +
                           std::to_string(last));
    return problems;
}

bool SavePdfPageForReview(const std::string& pdf, int page, const std::string& name)
{
    const PrintedPage printed = RasterisePdfPage(pdf, page, 60, pdf + ".page-" + std::to_string(page) + ".png");
    return !printed.picture.IsNull() && SaveForReview(printed.picture, name);
}

} // namespace testkit
