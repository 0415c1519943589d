// The header both stations print above the graphs of a trend page: two lines of three fields
// (the patient, her EDC, her doctor and nurse; where the trend starts, the recording's length,
// the printed interval) and, where the trend is not one whole recording, a note under them. The
// header stands within the FHR grid's width, from its top down to the grid's captions, in one
// font; every text stays whole (PrintedTable): a field that needs it takes a second line, or the
// header a smaller font.
#pragma once

#include "platform/core/CString.h"
#include "platform/core/Geometry.h"
#include "platform/core/Types.h"

class CDC;

namespace nrdata::trend {
struct TrendStyle;
}

namespace appcommon {

struct PrintedTrendHeader
{
    CString fields[2][3];
    CString note;
};

// The top of the header on a page `pageHeight` high; where three of its designed lines end, the
// room a trend page keeps above its paper, down to which the paper's top margin may give way on
// a low page; and where six end, the room a page gives it where it has room below the paper
// (fields of several lines and a note under them).
int PrintedTrendHeaderTop(int pageHeight);
int PrintedTrendHeaderLeastEnd(int pageHeight);
int PrintedTrendHeaderWantedEnd(int pageHeight);

// Draws `header` above the FHR grid `fhr` of `columns` columns, printed in `style`, on a page
// `pageHeight` high.
void DrawPrintedTrendHeader(CDC* dc, int pageHeight, const CRect& fhr, UINT columns,
                            const nrdata::trend::TrendStyle& style, const PrintedTrendHeader& header);

} // namespace appcommon
