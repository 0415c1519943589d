// A table of texts on a printed page (the cells of a cover page, the fields of a trend page's
// header) that never cuts a text. It keeps its designed font with every text on one line where it
// can: in equal columns where they hold every text, else in columns as wide as their texts need.
// Where no font size down to the smallest a nurse reads holds every text on one line, texts take
// more lines, the whole table in one font, as large as the room lets it be. A word wider than its
// cell then breaks between two characters, and only a text that even so has no room is shortened
// at its end with "..."; a text kept whole (a patient id) never is: it takes the lines it needs.
#pragma once

#include "platform/core/CString.h"
#include "platform/core/Geometry.h"
#include "platform/gdi/GdiTypes.h"

#include <vector>

class CDC;

namespace appcommon {

struct PrintedCell
{
    CString text;
    bool keepWhole { false }; // never shortened
};
using PrintedRow = std::vector<PrintedCell>;

struct PrintedTableStyle
{
    int fontHeight { 0 };     // the designed font's height, in device pixels
    int weight { FW_NORMAL };
    int rowHeight { 0 };      // the designed height of a row, while every text takes one line
    // Kept between a text and its cell's sides: on both sides of a centred text, on the far side
    // of a text aligned left or right (which starts at its cell's edge).
    int padding { 0 };
    UINT align { DT_CENTER }; // DT_CENTER, DT_LEFT or DT_RIGHT
    bool framed { false };    // each cell framed
    // The lines a text takes while a font size down to the least holds every text so; beyond,
    // texts take the lines the height has room for.
    int fewLines { 2 };
};

class PrintedTable
{
public:
    // Rows of as many cells each.
    PrintedTable(std::vector<PrintedRow> rows, const PrintedTableStyle& style);

    // Lays the table out on `dc`, `width` wide and, where texts take more lines, no higher than
    // `height` unless a text kept whole needs it. False when a text had to be shortened or broken
    // inside a word; with `fewLinesOnly`, false (and no layout) where a text would take more
    // than a few lines.
    bool Fit(CDC* dc, int width, int height, bool fewLinesOnly = false);

    // Whether the layout shortened a text with "..." (one not kept whole that had no room).
    bool Shortened() const { return m_shortened; }

    int Width() const;
    int Height() const;
    int FontHeight() const { return m_fontHeight; }

    // Draws the table as laid out, its top left corner at `at`.
    void Draw(CDC* dc, CPoint at) const;

    // The smallest font a printed text takes on `dc`: capitals 9 pixels high at 96 dots per inch.
    static int LeastFontHeight(CDC* dc);

private:
    bool FitOnOneLine(CDC* dc, int fontHeight, int width);
    bool FitOnLines(CDC* dc, int fontHeight, int width, int height, int maxLines);
    bool MeasureLines(CDC* dc, int maxLines);
    void Balance(CDC* dc, const std::vector<int>& least, int maxLines);
    void FitShortened(CDC* dc, int fontHeight, int width, int height);
    void SetRowHeights(bool designed);
    int Sides() const;
    int Inner(size_t column) const;
    std::vector<int> WidestPieces(CDC* dc) const;
    std::vector<int> OneLineWidths(CDC* dc) const;

    std::vector<PrintedRow> m_rows;
    PrintedTableStyle m_style;
    size_t m_columns { 0 };
    int m_fontHeight { 0 };
    int m_lineHeight { 0 };
    std::vector<int> m_widths;  // of each column
    std::vector<int> m_heights; // of each row
    std::vector<std::vector<CString>> m_texts; // as drawn: shortened, or broken with line feeds
    std::vector<std::vector<int>> m_lines;     // of each cell's text
    bool m_shortened { false };
};

} // namespace appcommon
