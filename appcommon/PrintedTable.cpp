// Laying out and drawing a printed table whose texts keep every character.
#include "appcommon/PrintedTable.h"

#include "platform/core/Utf8Text.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CFont.h"

#include <algorithm>
#include <numeric>

namespace appcommon {
namespace {

// A font 15 pixels high at 96 dots per inch has capitals of 9 pixels: the smallest text a nurse
// reads, on paper as on the screen.
constexpr int kLeastFontHeightAt96Dpi = 15;
// Each smaller font tried is this much (in twentieths) of the one before.
constexpr int kFontStepTwentieths = 19;

// A font selected into a DC while it lives.
class SelectedFont
{
public:
    SelectedFont(CDC* dc, int height, int weight) : m_dc(dc)
    {
        m_font.CreateFont(height, 0, 0, 0, weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                          CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, "Arial");
        m_old = m_dc->SelectObject(&m_font);
        TEXTMETRIC metrics {};
        m_dc->GetTextMetrics(&metrics);
        m_lineHeight = std::max<int>(1, metrics.tmHeight);
    }
    ~SelectedFont() { m_dc->SelectObject(m_old); }
    SelectedFont(const SelectedFont&) = delete;
    SelectedFont& operator=(const SelectedFont&) = delete;

    int LineHeight() const { return m_lineHeight; }

private:
    CDC* m_dc;
    CFont m_font;
    CFont* m_old { nullptr };
    int m_lineHeight { 1 };
};

// The sizes a table tries, largest first: the designed one (never below the least), then each a
// step smaller, down to the least.
std::vector<int> FontSizes(int designed, int least)
{
    std::vector<int> sizes { std::max(designed, least) };
    while (sizes.back() > least)
        sizes.push_back(std::max(least, std::min(sizes.back() - 1, sizes.back() * kFontStepTwentieths / 20)));
    return sizes;
}

// How a text sets in lines `width` wide, broken only where a line may break (between words,
// between two ideographs): its lines and its widest line (wider than `width` when a word is).
struct TextSize
{
    int lines { 1 };
    int widest { 0 };
};
TextSize SizeOf(CDC* dc, const CString& text, int width, int lineHeight)
{
    CRect box(0, 0, std::max(1, width), 0);
    const int height = dc->DrawText(text, &box, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    return { std::max(1, (height + lineHeight / 2) / lineHeight), static_cast<int>(box.Width()) };
}

// The characters of a text, each with the byte it starts at.
std::vector<int> CharacterStarts(const CString& text)
{
    std::vector<int> starts;
    const std::string_view bytes(text.GetString(), static_cast<size_t>(text.GetLength()));
    for (size_t at = 0; at < bytes.size();) {
        starts.push_back(static_cast<int>(at));
        size_t length = 0;
        platform::utf8::Decode(bytes, at, length);
        at += std::max<size_t>(length, 1);
    }
    return starts;
}

// A text in lines no wider than `width`: each broken after the last space that lets it hold,
// or where a word is wider than a line, between two of its characters.
CString BrokenToWidth(CDC* dc, const CString& text, int width)
{
    std::vector<int> starts = CharacterStarts(text);
    starts.push_back(text.GetLength());
    CString lines;
    int lineStart = 0;
    int lastSpace = -1;
    for (size_t i = 0; i + 1 < starts.size();) {
        if (starts[i] > lineStart && dc->GetTextExtent(text.Mid(lineStart, starts[i + 1] - lineStart)).cx > width) {
            const bool atSpace = lastSpace > lineStart;
            const int end = atSpace ? lastSpace : starts[i];
            lines += text.Mid(lineStart, end - lineStart) + "\n";
            lineStart = atSpace ? lastSpace + 1 : starts[i];
            lastSpace = -1;
            continue; // the same character again, on the new line
        }
        if (text[starts[i]] == ' ')
            lastSpace = starts[i];
        ++i;
    }
    return lines + text.Mid(lineStart);
}

} // namespace

// ---- the table ---------------------------------------------------------------------------------

PrintedTable::PrintedTable(std::vector<PrintedRow> rows, const PrintedTableStyle& style)
    : m_rows(std::move(rows)), m_style(style)
{
    for (const PrintedRow& row : m_rows)
        m_columns = std::max(m_columns, row.size());
    for (PrintedRow& row : m_rows)
        row.resize(m_columns);
}

int PrintedTable::LeastFontHeight(CDC* dc)
{
    return kLeastFontHeightAt96Dpi * dc->GetDeviceCaps(LOGPIXELSY) / 96;
}

bool PrintedTable::Fit(CDC* dc, int width, int height, bool fewLinesOnly)
{
    m_texts.assign(m_rows.size(), std::vector<CString>(m_columns));
    m_lines.assign(m_rows.size(), std::vector<int>(m_columns, 1));
    m_shortened = false;
    for (size_t r = 0; r < m_rows.size(); ++r)
        for (size_t c = 0; c < m_columns; ++c)
            m_texts[r][c] = m_rows[r][c].text;
    if (m_columns == 0 || dc == nullptr)
        return true;
    const int least = LeastFontHeight(dc);
    const std::vector<int> sizes = FontSizes(m_style.fontHeight, least);
    // One line a text, in any font size down to the least, before a text takes a second line;
    // a few lines before more.
    for (int size : sizes)
        if (FitOnOneLine(dc, size, width))
            return true;
    for (int size : sizes)
        if (FitOnLines(dc, size, width, height, m_style.fewLines))
            return true;
    if (fewLinesOnly)
        return false;
    for (int size : sizes)
        if (FitOnLines(dc, size, width, height, 0))
            return true;
    FitShortened(dc, least, width, height);
    return false;
}

// ---- the widths of the columns -----------------------------------------------------------------

int PrintedTable::Sides() const
{
    return m_style.align == DT_CENTER ? 2 : 1;
}

int PrintedTable::Inner(size_t column) const
{
    return std::max(1, m_widths[column] - Sides() * m_style.padding);
}

// Of each column, the widest text on one line with its padding, in the font selected.
std::vector<int> PrintedTable::OneLineWidths(CDC* dc) const
{
    const int sides = Sides();
    std::vector<int> widths(m_columns, 0);
    for (const PrintedRow& row : m_rows)
        for (size_t c = 0; c < m_columns; ++c)
            widths[c] = std::max(widths[c], static_cast<int>(dc->GetTextExtent(row[c].text).cx) + sides * m_style.padding);
    return widths;
}

// Of each column, the widest piece of a text that no line may break, with its padding.
std::vector<int> PrintedTable::WidestPieces(CDC* dc) const
{
    const int sides = Sides();
    std::vector<int> widths(m_columns, 0);
    for (const PrintedRow& row : m_rows)
        for (size_t c = 0; c < m_columns; ++c)
            widths[c] = std::max(widths[c], SizeOf(dc, row[c].text, 1, m_lineHeight).widest + sides * m_style.padding);
    return widths;
}

namespace {

// `width` shared by columns: each column whose `wanted` is no more than its share of what is
// left takes all of it, so that only the widest texts take more lines or break; those share
// the rest in proportion to what they want, each at least its `floor`.
std::vector<int> WaterFilled(const std::vector<int>& wanted, const std::vector<int>& floor, long long width)
{
    const size_t count = wanted.size();
    std::vector<int> widths(count, 0);
    std::vector<bool> set(count, false);
    const auto open = [&] { return static_cast<long long>(std::count(set.begin(), set.end(), false)); };
    for (bool changed = true; changed && open() > 0;) {
        changed = false;
        const long long share = width / open();
        for (size_t c = 0; c < count; ++c)
            if (!set[c] && wanted[c] <= share) {
                widths[c] = wanted[c];
                width -= wanted[c];
                set[c] = true;
                changed = true;
            }
    }
    for (bool changed = true; changed && open() > 0;) {
        changed = false;
        long long wantedOpen = 0;
        for (size_t c = 0; c < count; ++c)
            wantedOpen += set[c] ? 0 : wanted[c];
        for (size_t c = 0; c < count && !changed; ++c) {
            if (set[c])
                continue;
            widths[c] = static_cast<int>(width * wanted[c] / std::max(1LL, wantedOpen));
            if (widths[c] < floor[c]) {
                widths[c] = floor[c];
                width -= floor[c];
                set[c] = true;
                changed = true;
            }
        }
    }
    return widths;
}

// `width` shared by columns that need at least `least` (their widest word) and would take
// `most` (their widest text on one line): every column its least and the long texts the rest;
// where not even the least of every column fits, the short words keep theirs, every column
// keeps at least an equal share where its words need it, and the widest words break.
std::vector<int> SharedWidths(const std::vector<int>& least, const std::vector<int>& most, int width)
{
    const long long leastSum = std::accumulate(least.begin(), least.end(), 0LL);
    std::vector<int> widths;
    if (leastSum >= width) {
        const int equal = width / static_cast<int>(least.size());
        std::vector<int> floor(least.size());
        for (size_t c = 0; c < least.size(); ++c)
            floor[c] = std::max(1, std::min(least[c], equal));
        widths = WaterFilled(least, floor, width);
    } else {
        widths = WaterFilled(most, least, width);
    }
    // What the rounding left goes to the last column, so the table is `width` wide.
    widths.back() += width - std::accumulate(widths.begin(), widths.end(), 0);
    return widths;
}

} // namespace

// ---- the three ways a table fits ----------------------------------------------------------------

bool PrintedTable::FitOnOneLine(CDC* dc, int fontHeight, int width)
{
    SelectedFont font(dc, fontHeight, m_style.weight);
    m_lineHeight = font.LineHeight();
    const std::vector<int> needed = OneLineWidths(dc);
    const int equal = width / static_cast<int>(m_columns);
    const int sum = std::accumulate(needed.begin(), needed.end(), 0);
    if (sum > width)
        return false;
    m_fontHeight = fontHeight;
    if (std::all_of(needed.begin(), needed.end(), [equal](int w) { return w <= equal; })) {
        m_widths.assign(m_columns, equal);
    } else {
        // As wide as each needs, the room left shared alike.
        m_widths = needed;
        for (int& w : m_widths)
            w += (width - sum) / static_cast<int>(m_columns);
    }
    m_widths.back() += width - std::accumulate(m_widths.begin(), m_widths.end(), 0);
    SetRowHeights(true);
    return true;
}

bool PrintedTable::FitOnLines(CDC* dc, int fontHeight, int width, int height, int maxLines)
{
    SelectedFont font(dc, fontHeight, m_style.weight);
    m_lineHeight = font.LineHeight();
    const std::vector<int> least = WidestPieces(dc);
    if (std::accumulate(least.begin(), least.end(), 0) > width)
        return false;
    m_widths = SharedWidths(least, OneLineWidths(dc), width);
    if (!MeasureLines(dc, maxLines))
        return false;
    SetRowHeights(false);
    if (Height() > height)
        return false;
    m_fontHeight = fontHeight;
    Balance(dc, least, maxLines);
    return true;
}

bool PrintedTable::MeasureLines(CDC* dc, int maxLines)
{
    for (size_t r = 0; r < m_rows.size(); ++r)
        for (size_t c = 0; c < m_columns; ++c) {
            const TextSize size = SizeOf(dc, m_rows[r][c].text, Inner(c), m_lineHeight);
            if (size.widest > Inner(c) || (maxLines > 0 && size.lines > maxLines))
                return false;
            m_lines[r][c] = size.lines;
        }
    return true;
}

// Room moved from one column to another a step at a time while that makes the table lower: the
// share in proportion to the texts' lengths can leave a short text on two lines beside a long one
// that is no lower for a little less room.
void PrintedTable::Balance(CDC* dc, const std::vector<int>& least, int maxLines)
{
    constexpr int kMostSteps = 20;
    const int step = std::max(1, Width() / 40);
    for (int moves = 0; moves < kMostSteps && m_columns > 1; ++moves) {
        const int before = Height();
        bool lower = false;
        for (size_t to = 0; to < m_columns && !lower; ++to)
            for (size_t from = 0; from < m_columns && !lower; ++from) {
                if (from == to || m_widths[from] - step < least[from])
                    continue;
                const std::vector<int> widths = m_widths;
                const std::vector<std::vector<int>> lines = m_lines;
                m_widths[from] -= step;
                m_widths[to] += step;
                if (MeasureLines(dc, maxLines)) {
                    SetRowHeights(false);
                    lower = Height() < before;
                }
                if (!lower) {
                    m_widths = widths;
                    m_lines = lines;
                    SetRowHeights(false);
                }
            }
        if (!lower)
            return;
    }
}

// The least font; a word wider than its cell broken between two characters, and a text that
// still finds no room in the lines the height gives shortened at its end (a text kept whole takes
// more lines instead).
void PrintedTable::FitShortened(CDC* dc, int fontHeight, int width, int height)
{
    SelectedFont font(dc, fontHeight, m_style.weight);
    m_lineHeight = font.LineHeight();
    m_fontHeight = fontHeight;
    m_widths = SharedWidths(WidestPieces(dc), OneLineWidths(dc), width);
    // The lines the height gives each row.
    const int rows = std::max<int>(1, static_cast<int>(m_rows.size()));
    const int allowed = std::max(1, (height / rows - m_lineHeight / 4) / m_lineHeight);
    for (size_t r = 0; r < m_rows.size(); ++r)
        for (size_t c = 0; c < m_columns; ++c) {
            const CString& text = m_rows[r][c].text;
            const int inner = Inner(c);
            TextSize size = SizeOf(dc, text, inner, m_lineHeight);
            if (size.widest <= inner && size.lines <= allowed) {
                m_lines[r][c] = size.lines;
                continue;
            }
            // Broken inside a word where the word is wider than its cell: every character kept.
            const CString broken = BrokenToWidth(dc, text, inner);
            const int brokenLines = SizeOf(dc, broken, inner, m_lineHeight).lines;
            if (m_rows[r][c].keepWhole || brokenLines <= allowed) {
                m_texts[r][c] = broken;
                m_lines[r][c] = brokenLines;
                continue;
            }
            // The longest start of the text that holds with "..." after it.
            const std::vector<int> starts = CharacterStarts(text);
            const auto shortened = [&](size_t keep) {
                CString start = text.Left(starts[keep]);
                start.TrimRight();
                return BrokenToWidth(dc, start + "...", inner);
            };
            size_t least = 0;
            size_t most = starts.size() - 1;
            while (least < most) {
                const size_t keep = (least + most + 1) / 2;
                if (SizeOf(dc, shortened(keep), inner, m_lineHeight).lines <= allowed)
                    least = keep;
                else
                    most = keep - 1;
            }
            m_texts[r][c] = shortened(least);
            m_shortened = true;
            m_lines[r][c] = SizeOf(dc, m_texts[r][c], inner, m_lineHeight).lines;
        }
    SetRowHeights(false);
}

// A row of one line holds its designed height; where texts take more lines, every row is as
// high as its lines and a quarter of a line between them and the next row (or its frame).
void PrintedTable::SetRowHeights(bool designed)
{
    m_heights.assign(m_rows.size(), 0);
    for (size_t r = 0; r < m_rows.size(); ++r) {
        const int lines = *std::max_element(m_lines[r].begin(), m_lines[r].end());
        m_heights[r] = lines * m_lineHeight + m_lineHeight / 4;
        if (designed)
            m_heights[r] = std::max(m_heights[r], m_style.rowHeight);
    }
}

int PrintedTable::Width() const
{
    return std::accumulate(m_widths.begin(), m_widths.end(), 0);
}

int PrintedTable::Height() const
{
    return std::accumulate(m_heights.begin(), m_heights.end(), 0);
}

// ---- drawing ------------------------------------------------------------------------------------

void PrintedTable::Draw(CDC* dc, CPoint at) const
{
    if (dc == nullptr || m_widths.size() != m_columns || m_heights.size() != m_rows.size())
        return;
    const int saved = dc->SaveDC();
    SelectedFont font(dc, m_fontHeight, m_style.weight);
    dc->SelectStockObject(NULL_BRUSH);
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(RGB(0, 0, 0));
    int top = at.y;
    for (size_t r = 0; r < m_rows.size(); ++r) {
        int left = at.x;
        for (size_t c = 0; c < m_columns; ++c) {
            const CRect cell(left, top, left + m_widths[c], top + m_heights[r]);
            if (m_style.framed)
                dc->Rectangle(&cell);
            // The text's lines in the middle of the row.
            const int block = m_lines[r][c] * font.LineHeight();
            const int textLeft = cell.left + (m_style.align == DT_LEFT ? 0 : m_style.padding);
            CRect lines(textLeft, cell.top + (cell.Height() - block) / 2, textLeft + Inner(c), 0);
            lines.bottom = lines.top + block;
            dc->DrawText(m_texts[r][c], &lines, m_style.align | DT_WORDBREAK | DT_NOPREFIX);
            left = cell.right;
        }
        top += m_heights[r];
    }
    dc->RestoreDC(saved);
}

} // namespace appcommon
