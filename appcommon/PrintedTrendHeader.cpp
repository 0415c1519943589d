// Laying out and drawing the header of a printed trend page.
#include "appcommon/PrintedTrendHeader.h"

#include "appcommon/PrintedTable.h"

#include "nrdata/trend/TrendGraphRenderer.h"

#include "platform/gdi/CDC.h"

#include <algorithm>
#include <climits>

namespace appcommon {
namespace {

// The header's designed top: 5 % of the page's height down.
int PrintedTrendHeaderTop(int pageHeight)
{
    return static_cast<int>(pageHeight * 0.05);
}

// A designed line of the header: 3 % of the page's height, its font 70 % of that.
int DesignedLine(int pageHeight)
{
    return static_cast<int>(pageHeight * 0.03);
}

PrintedTableStyle HeaderStyle(int pageHeight, int fontHeight)
{
    PrintedTableStyle style;
    style.rowHeight = DesignedLine(pageHeight);
    style.fontHeight = fontHeight;
    style.padding = style.rowHeight / 2; // between a field and the next
    style.align = DT_LEFT;
    return style;
}

// The header's six fields in reading order, `columns` to a row, each kept whole.
PrintedTable FieldsTable(const PrintedTrendHeader& header, size_t columns, int pageHeight)
{
    std::vector<PrintedRow> rows;
    for (const auto& line : header.fields)
        for (const CString& field : line) {
            if (rows.empty() || rows.back().size() == columns)
                rows.emplace_back();
            rows.back().push_back({ field, true });
        }
    return PrintedTable(rows, HeaderStyle(pageHeight, static_cast<int>(DesignedLine(pageHeight) * 0.7)));
}

// The header laid out `width` wide: its fields, and the note under them in their font.
struct HeaderLayout
{
    PrintedTable fields;
    PrintedTable note;
    bool hasNote { false };
    bool whole { false }; // every text whole within the room it was laid out in

    int Height() const { return fields.Height() + (hasNote ? note.Height() : 0); }
};

// The fields `columns` to a row (on a few lines each only, with `fewLinesOnly`) and the note,
// `width` wide, within `room`; `laid` false where the fields took more than a few lines.
HeaderLayout LaidOut(CDC* dc, int pageHeight, int width, int room, const PrintedTrendHeader& header,
                     size_t columns, bool fewLinesOnly, bool& laid)
{
    HeaderLayout layout { FieldsTable(header, columns, pageHeight), PrintedTable({}, {}), !header.note.IsEmpty() };
    const int noteRoom = layout.hasNote ? DesignedLine(pageHeight) : 0;
    laid = layout.fields.Fit(dc, width, room - noteRoom, fewLinesOnly) || !fewLinesOnly;
    if (!laid)
        return layout;
    if (layout.hasNote) {
        layout.note = PrintedTable({ { { header.note, true } } }, HeaderStyle(pageHeight, layout.fields.FontHeight()));
        layout.note.Fit(dc, width, room - layout.fields.Height());
    }
    layout.whole = !layout.fields.Shortened() && layout.Height() <= room;
    return layout;
}

// The header `width` wide within `room`: two lines of three fields where each takes a few lines
// at most; else the lower of three fields and one field a line that holds every text whole;
// else (no layout holds them whole) three fields a line, as they fit.
HeaderLayout FitHeader(CDC* dc, int pageHeight, int width, int room, const PrintedTrendHeader& header)
{
    bool laid = false;
    HeaderLayout designed = LaidOut(dc, pageHeight, width, room, header, 3, true, laid);
    if (laid && designed.whole)
        return designed;
    HeaderLayout best = LaidOut(dc, pageHeight, width, room, header, 3, false, laid);
    HeaderLayout column = LaidOut(dc, pageHeight, width, room, header, 1, false, laid);
    if (column.whole && (!best.whole || column.Height() < best.Height()))
        best = column;
    return best;
}

// The header as it stands on a page: laid out, and its top.
struct PlacedHeader
{
    HeaderLayout layout;
    int top { 0 };
};

// The header above the FHR grid `fhr`, whose captions stand on its top edge, a third of their
// line clear of the header: from its designed top where it has room there, else as high up the
// page as it needs to stand whole (a doctor's and a nurse's long names on a low page).
PlacedHeader PlaceHeader(CDC* dc, int pageHeight, const CRect& fhr, UINT columns,
                         const nrdata::trend::TrendStyle& style, const PrintedTrendHeader& header)
{
    const int captions = nrdata::trend::TrendTextHeight(dc, fhr.Width() / static_cast<int>(columns), style);
    const int end = fhr.top - captions - captions / 3;
    const int designedTop = PrintedTrendHeaderTop(pageHeight);
    PlacedHeader placed { FitHeader(dc, pageHeight, fhr.Width(), end - designedTop, header), designedTop };
    if (placed.layout.whole)
        return placed;
    placed.layout = FitHeader(dc, pageHeight, fhr.Width(), end, header);
    placed.top = std::max(0, end - placed.layout.Height());
    return placed;
}

} // namespace

bool LayoutPrintedTrendPage(CDC* dc, const CRect& page, const CRect& margin, int speed,
                            const nrdata::trend::TrendStyle& style, const PrintedTrendHeader& header, CRect& fhr,
                            CRect& uc, UINT& columns)
{
    const int pageHeight = page.Height();
    const int top = PrintedTrendHeaderTop(pageHeight);
    // On a low page the paper's top margin gives way down to three designed lines of the
    // header; where the page has room the paper leaves the header six, or what it needs to stand
    // whole in the grid's width.
    const int leastEnd = top + 3 * DesignedLine(pageHeight);
    const int designedEnd = top + 6 * DesignedLine(pageHeight);
    nrdata::trend::LayoutPrintedTrendPaper(dc, page, fhr, uc, margin, columns, speed, style, true, leastEnd,
                                           designedEnd);
    if (columns == 0)
        return false;
    // The grid's width does not depend on how far down the page it stands: the header's height
    // in it does not either. The paper's captions stand under the header, a third of their line
    // clear of it.
    const int needed = FitHeader(dc, pageHeight, fhr.Width(), INT_MAX / 4, header).Height();
    const int captions = nrdata::trend::TrendTextHeight(dc, fhr.Width() / static_cast<int>(columns), style);
    const int neededEnd = top + needed + captions / 3;
    if (neededEnd > designedEnd)
        nrdata::trend::LayoutPrintedTrendPaper(dc, page, fhr, uc, margin, columns, speed, style, true, leastEnd,
                                               neededEnd);
    if (columns > 0 && PlaceHeader(dc, pageHeight, fhr, columns, style, header).layout.whole)
        return true;
    fhr = uc = CRect(0, 0, 0, 0);
    columns = 0;
    return false;
}

void DrawPrintedTrendHeader(CDC* dc, int pageHeight, const CRect& fhr, UINT columns,
                            const nrdata::trend::TrendStyle& style, const PrintedTrendHeader& header)
{
    if (dc == nullptr || columns == 0)
        return;
    const PlacedHeader placed = PlaceHeader(dc, pageHeight, fhr, columns, style, header);
    placed.layout.fields.Draw(dc, CPoint(fhr.left, placed.top));
    if (placed.layout.hasNote)
        placed.layout.note.Draw(dc, CPoint(fhr.left, placed.top + placed.layout.fields.Height()));
}

} // namespace appcommon
