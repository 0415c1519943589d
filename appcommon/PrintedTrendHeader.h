// The header both stations print above the graphs of a trend page: two lines of three fields
// (the patient, her EDC, her doctor and nurse; where the trend starts, the recording's length,
// the printed interval) and, where the trend is not one whole recording, a note under them. The
// header stands within the FHR grid's width, from its top down to the grid's captions, in one
// font, and every text stays whole (PrintedTable): a field that needs it takes more lines, the
// header a smaller font, the trend paper comes down the page to give it room and, on a low page,
// the header starts higher up. A page that cannot hold the header whole above the paper gets no
// trend page.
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

// Lays out a trend page on `dc` (a printer's page, the printable area `page` with the margins
// `margin` round the paper): the trend paper at the scale its captions state, with its legend
// and, in the central style, the trend speed (nrdata::trend::LayoutPrintedTrendPaper), under
// `header`, which gets the room it needs to stand whole as far as the page has it. False, with
// empty grids and 0 columns, where the page has no room for the paper or for the header whole.
bool LayoutPrintedTrendPage(CDC* dc, const CRect& page, const CRect& margin, int speed,
                            const nrdata::trend::TrendStyle& style, const PrintedTrendHeader& header, CRect& fhr,
                            CRect& uc, UINT& columns);

// Draws `header` above the FHR grid `fhr` of `columns` columns, printed in `style`, on a page
// `pageHeight` high.
void DrawPrintedTrendHeader(CDC* dc, int pageHeight, const CRect& fhr, UINT columns,
                            const nrdata::trend::TrendStyle& style, const PrintedTrendHeader& header);

} // namespace appcommon
