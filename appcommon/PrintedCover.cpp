// Drawing the cover page of a printed trend.
#include "appcommon/PrintedCover.h"

#include "appcommon/PrintedTable.h"

#include "platform/gdi/CDC.h"

#include <algorithm>

namespace appcommon {
namespace {

// Where the cover's parts go, from the page's size.
struct CoverLayout
{
    CoverLayout(int pageWidth, int pageHeight)
        : width(pageWidth), height(pageHeight), left(static_cast<int>(pageWidth * 0.05)),
          row(static_cast<int>(pageHeight * 0.03)), inset(static_cast<int>(pageWidth * 0.02)),
          tableWidth(static_cast<int>(pageWidth * 0.9)), top(static_cast<int>(pageHeight * 0.05)),
          patientTop(static_cast<int>(pageHeight * 0.20)), recordTop(static_cast<int>(pageHeight * 0.40))
    {
    }
    // The style of the cover's texts: 70 % of a row high, the cells' texts centred in their frames.
    PrintedTableStyle Style(int weight, UINT align, bool framed) const
    {
        PrintedTableStyle style;
        style.fontHeight = static_cast<int>(row * 0.7);
        style.weight = weight;
        style.rowHeight = row;
        style.padding = framed ? row / 6 : 0;
        style.align = align;
        style.framed = framed;
        return style;
    }

    int width;
    int height;
    int left;       // the left margin
    int row;        // the height of a line
    int inset;      // of the frame from the page's edges
    int tableWidth; // of the sections' lines
    int top;        // of the title line; the bottom line ends as far from the page's bottom
    int patientTop;
    int recordTop;
};

// A line of text `width` wide at (x, y), in its own table, taking at most `lines` rows where it
// needs more than one; where it ends below.
int DrawLine(CDC* dc, const CoverLayout& page, const CString& text, int x, int y, int width, int weight, UINT align,
             int lines = 3)
{
    PrintedTable line({ { { text } } }, page.Style(weight, align, false));
    line.Fit(dc, width, lines * page.row);
    line.Draw(dc, CPoint(x, y));
    return y + line.Height();
}

// A table of labels over values, framed, `page.tableWidth` wide from the left margin at `y` and
// no higher than `height` where its texts take more lines and that holds them; where it ends.
// Every label and value is kept whole.
int DrawLabelsAndValues(CDC* dc, const CoverLayout& page, const std::vector<CString>& labels,
                        const std::vector<CString>& values, int y, int height)
{
    PrintedRow labelRow;
    PrintedRow valueRow;
    for (const CString& label : labels)
        labelRow.push_back({ label, true });
    for (const CString& value : values)
        valueRow.push_back({ value, true });
    PrintedTable table({ labelRow, valueRow }, page.Style(FW_NORMAL, DT_CENTER, true));
    table.Fit(dc, page.tableWidth, height);
    table.Draw(dc, CPoint(page.left, y));
    return y + table.Height();
}

// The title line (the product, its version, when the job began) at the top, the bottom line at
// the bottom, and the frame round the page.
void DrawFrameAndTitles(CDC* dc, const CoverLayout& page, const PrintedCover& cover)
{
    dc->Rectangle(page.inset, page.inset, page.width - page.inset, page.height - page.inset);
    const int lineWidth = page.width - 2 * page.left;
    DrawLine(dc, page, cover.title, page.left, page.top, lineWidth, FW_BOLD, DT_RIGHT);
    DrawLine(dc, page, cover.footer, page.left, page.height - page.top - page.row, lineWidth, FW_BOLD, DT_LEFT);
}

// The patient's section from its top: its caption, her table and her comment; where it ends.
// Her table takes up to six lines' height where its texts need more lines (the recording's
// section then starts lower).
int DrawPatient(CDC* dc, const CoverLayout& page, const PrintedCover& cover)
{
    int y = DrawLine(dc, page, cover.patientCaption, page.left, page.patientTop, page.tableWidth, FW_BOLD, DT_LEFT);
    y = DrawLabelsAndValues(dc, page, cover.patientLabels, cover.patientValues, y, 6 * page.row);
    return DrawLine(dc, page, cover.comment, page.left, y, page.tableWidth, FW_NORMAL, DT_LEFT);
}

// The recording's section from `top`: its caption, its table, the share of lost signal and the
// note; where it ends. Its table takes what lies above the bottom line, less a line and the
// loss's and the note's.
int DrawRecord(CDC* dc, const CoverLayout& page, const PrintedCover& cover, int top)
{
    int y = DrawLine(dc, page, cover.recordCaption, page.left, top, page.tableWidth, FW_BOLD, DT_LEFT);
    y = DrawLabelsAndValues(dc, page, cover.recordLabels, cover.recordValues, y,
                            page.height - page.top - page.row - y - 5 * page.row);
    y = DrawLine(dc, page, cover.loss, page.left, y, page.tableWidth, FW_NORMAL, DT_LEFT);
    if (!cover.note.IsEmpty())
        y = DrawLine(dc, page, cover.note, page.left, y, page.tableWidth, FW_NORMAL, DT_LEFT);
    return y;
}

} // namespace

void DrawPrintedCover(CDC* dc, int width, int height, const PrintedCover& cover)
{
    if (dc == nullptr)
        return;
    const CoverLayout page(width, height);
    const int saved = dc->SaveDC();
    dc->SelectStockObject(NULL_BRUSH);
    DrawFrameAndTitles(dc, page, cover);
    const int patientEnd = DrawPatient(dc, page, cover);
    // A patient's section that grew pushes the recording's down, a line below it.
    DrawRecord(dc, page, cover, std::max(page.recordTop, patientEnd + page.row));
    dc->RestoreDC(saved);
}

} // namespace appcommon
