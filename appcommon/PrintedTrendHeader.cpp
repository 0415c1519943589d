// Drawing the header of a printed trend page.
#include "appcommon/PrintedTrendHeader.h"

#include "appcommon/PrintedTable.h"

#include "nrdata/trend/TrendGraphRenderer.h"

#include "platform/gdi/CDC.h"

#include <algorithm>

namespace appcommon {
namespace {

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

// The header's six fields in reading order, `columns` to a row; the patient's (her id and name)
// is never shortened.
PrintedTable FieldsTable(const PrintedTrendHeader& header, size_t columns, int pageHeight)
{
    std::vector<PrintedRow> rows;
    for (const auto& line : header.fields)
        for (const CString& field : line) {
            if (rows.empty() || rows.back().size() == columns)
                rows.emplace_back();
            rows.back().push_back({ field, &field == &header.fields[0][0] });
        }
    return PrintedTable(rows, HeaderStyle(pageHeight, static_cast<int>(DesignedLine(pageHeight) * 0.7)));
}

} // namespace

int PrintedTrendHeaderTop(int pageHeight)
{
    return static_cast<int>(pageHeight * 0.05);
}

int PrintedTrendHeaderLeastEnd(int pageHeight)
{
    return PrintedTrendHeaderTop(pageHeight) + 3 * DesignedLine(pageHeight);
}

int PrintedTrendHeaderWantedEnd(int pageHeight)
{
    return PrintedTrendHeaderTop(pageHeight) + 6 * DesignedLine(pageHeight);
}

void DrawPrintedTrendHeader(CDC* dc, int pageHeight, const CRect& fhr, UINT columns,
                            const nrdata::trend::TrendStyle& style, const PrintedTrendHeader& header)
{
    if (dc == nullptr || columns == 0)
        return;
    const int top = PrintedTrendHeaderTop(pageHeight);
    // Down to the FHR grid's captions, which stand on the grid's top edge, a third of their line
    // clear of them.
    const int captions = nrdata::trend::TrendTextHeight(dc, fhr.Width() / static_cast<int>(columns), style);
    const int room = fhr.top - captions - captions / 3 - top;
    const int designedLine = DesignedLine(pageHeight);

    // Two lines of three fields; where three columns hold them only in many lines (a narrow page),
    // the fields one under the other, where that holds them whole.
    const int fieldsRoom = room - (header.note.IsEmpty() ? 0 : designedLine);
    PrintedTable fields = FieldsTable(header, 3, pageHeight);
    if (!fields.Fit(dc, fhr.Width(), fieldsRoom, true)) {
        PrintedTable column = FieldsTable(header, 1, pageHeight);
        if (column.Fit(dc, fhr.Width(), fieldsRoom))
            fields = column;
        else
            fields.Fit(dc, fhr.Width(), fieldsRoom);
    }
    fields.Draw(dc, CPoint(fhr.left, top));
    if (header.note.IsEmpty())
        return;
    // The note in the fields' font where it holds it.
    PrintedTable note({ { { header.note } } }, HeaderStyle(pageHeight, fields.FontHeight()));
    note.Fit(dc, fhr.Width(), room - fields.Height());
    note.Draw(dc, CPoint(fhr.left, top + fields.Height()));
}

} // namespace appcommon
