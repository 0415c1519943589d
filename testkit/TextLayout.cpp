/*
 * Checks recorded texts against layout rules and reports each breach as one readable line.
 * TextProblems walks the texts in order and, for every text that is not blank, tests picture
 * bounds, cell, capital height, contrast to the paper PaperUnder finds, covers and frames, then
 * compares it with each later text. A pair is therefore reported once, under the earlier text.
 * Without DistinctTexts first, a text drawn twice at one place overlaps itself.
 */
#include "testkit/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace testkit {

namespace {

std::string Describe(const platform::DrawnText& t)
{
    std::ostringstream out;
    out << '"' << t.text << "\" (" << t.box.left << ',' << t.box.top << ")-(" << t.box.right << ',' << t.box.bottom << ')';
    return out.str();
}

bool Intersect(const CRect& a, const CRect& b)
{
    // Edges are half-open: boxes that only touch (a.right == b.left) do not intersect.
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

bool Inside(const CRect& inner, const CRect& outer)
{
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right && inner.bottom <= outer.bottom;
}

// Whether two texts stand side by side on one line closer than `gap` pixels: read at a glance,
// they run together as one text ("(mmHg)(°C)").
bool RunTogether(const CRect& a, const CRect& b, int gap)
{
    // shared is the rows both boxes span; they stand on one line only when it is at least half the
    // shorter height, e.g. heights 12 and 16 sharing 5 rows fail since 10 < 12.
    const int shared = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
    if (shared * 2 < std::min(a.Height(), b.Height()))
        return false; // not on one line
    // apart is the horizontal gap; a negative value means the boxes overlap in x, left to
    // Intersect. With gap 3, a box ending at 100 and one starting at 102 are 2 apart and run
    // together.
    const int apart = std::max(a.left, b.left) - std::min(a.right, b.right);
    return apart >= 0 && apart < gap;
}

// An empty text or one of spaces only is blank and skipped by every check, as either side of a
// pair too.
bool Blank(const platform::DrawnText& t) { return t.text.find_first_not_of(' ') == std::string::npos; }

// The relative luminance of a colour's sRGB channels.
double Luminance(COLORREF c)
{
    // Each channel is turned from its sRGB encoding into linear light before weighting; white
    // gives 1 and black 0, as the weights sum to 1.
    const auto linear = [](int channel) {
        const double v = channel / 255.0;
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(GetRValue(c)) + 0.7152 * linear(GetGValue(c)) + 0.0722 * linear(GetBValue(c));
}

// The paper under a text: the last one that holds the centre of its box.
const TextPaper* PaperUnder(const platform::DrawnText& t, const std::vector<TextPaper>& papers)
{
    // Integer halves: a box (10,0)-(21,9) has centre (15,4). A later paper wins where several hold
    // the point; null when none does, and then no contrast check is made.
    const CPoint centre((t.box.left + t.box.right) / 2, (t.box.top + t.box.bottom) / 2);
    const TextPaper* found = nullptr;
    for (const TextPaper& paper : papers)
        if (paper.area.PtInRect(centre))
            found = &paper;
    return found;
}

} // namespace

double ContrastRatio(COLORREF a, COLORREF b)
{
    const double la = Luminance(a), lb = Luminance(b);
    // Brighter over darker, each plus 0.05: white on black gives 1.05 / 0.05 = 21, equal colours
    // give 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

std::vector<platform::DrawnText> DistinctTexts(const std::vector<platform::DrawnText>& texts)
{
    std::vector<platform::DrawnText> distinct;
    for (const auto& t : texts)
        if (std::none_of(distinct.begin(), distinct.end(), [&](const auto& d) { return d.text == t.text && d.box == t.box; }))
            distinct.push_back(t);
    return distinct;
}

std::vector<std::string> TextProblems(const std::vector<platform::DrawnText>& texts, const TextRules& rules)
{
    std::vector<std::string> problems;
    for (size_t i = 0; i < texts.size(); ++i) {
        const platform::DrawnText& t = texts[i];
        if (Blank(t))
            continue;
        if (!Inside(t.box, rules.bounds))
            problems.push_back(Describe(t) + " leaves the picture");
        if (!t.cell.IsRectEmpty() && !Inside(t.box, t.cell))
            problems.push_back(Describe(t) + (t.clippedToCell ? " is cut by its cell" : " leaves its cell"));
        // The capital height is scaled to 96 dots per inch and rounded: at 300, capitals of 30
        // device pixels count as lround(9.6) = 10.
        const int capitals = static_cast<int>(std::lround(t.capitalHeight * 96.0 / rules.dotsPerInch));
        if (capitals < rules.minCapitalHeight)
            problems.push_back(Describe(t) + " has capitals " + std::to_string(capitals) + " pixels high");
        if (const TextPaper* paper = PaperUnder(t, rules.papers)) {
            const double contrast = ContrastRatio(t.color, paper->colour);
            if (contrast < rules.minContrast) {
                std::ostringstream ratio;
                ratio.precision(2);
                ratio << contrast;
                problems.push_back(Describe(t) + " hardly shows on its paper (contrast " + ratio.str() + ")");
            }
        }
        for (const CRect& cover : rules.covers)
            if (!cover.IsRectEmpty() && Intersect(t.box, cover))
                problems.push_back(Describe(t) + " is covered");
        for (const CRect& frame : rules.frames) {
            if (frame.IsRectEmpty() || !Intersect(t.box, frame))
                continue;
            // The outline's lines stand on the frame's left/top edge and on its right/bottom edge.
            const CRect inner(frame.left + 1, frame.top + 1, frame.right, frame.bottom);
            // A text that reaches past the inner rect crosses the outline; one wholly inside
            // passes only when drawn opaque, else the grid lines show through it.
            if (!Inside(t.box, inner))
                problems.push_back(Describe(t) + " crosses a grid's frame");
            else if (!t.opaque)
                problems.push_back(Describe(t) + " is crossed by grid lines");
        }
        // Each pair is compared once, j after i; an overlap is reported instead of running
        // together, never both.
        for (size_t j = i + 1; j < texts.size(); ++j)
            if (!Blank(texts[j]) && Intersect(t.box, texts[j].box))
                problems.push_back(Describe(t) + " overlaps " + Describe(texts[j]));
            else if (!Blank(texts[j]) && RunTogether(t.box, texts[j].box, rules.minGap))
                problems.push_back(Describe(t) + " runs into " + Describe(texts[j]));
    }
    return problems;
}

} // namespace testkit
