// The trend rectangles: the one rule that turns an area into trend paper, used by every trend
// drawing of both stations (the bed windows, the JPEG report, printouts, the review pages).
#pragma once

#include "platform/core/Geometry.h"
#include "platform/core/Types.h"

namespace nrdata::trend {

// Splits `area` less `margin` into the FHR grid (21 square rows) and the UC grid (10 rows, on the
// bottom edge) with a whole multiple of 6 columns, centred. `columns` 0 on entry lets the routine
// choose. An area too small for one cell gives empty grids and 0 columns.
void GetTrendRect(CRect area, CRect& fhr, CRect& uc, double fhrRatio, double ucRatio, CRect margin, UINT& columns);

// Trend paper at the scale its captions state, for a device of `dotsPerInchX` by `dotsPerInchY`
// (a printed page): a column is 5 mm of paper (so "30mm/min" is 30 mm a minute), an FHR row 5 mm
// (20 bpm a centimetre, square cells) and a UC row 4 mm (25 mmHg a centimetre). The FHR grid
// stands at the top of `area` less `margin` and the UC grid on its bottom edge, both centred,
// with the most columns in a whole multiple of 6 that fit (no more than `columns` when that is
// not 0 on entry). The rectangles are the grids' lengths rounded to whole dots; the renderer
// spreads the lines evenly over them, so no rounding adds up along the page. No room for 6
// columns or for both grids: empty grids and 0 columns.
void GetPrintedTrendRect(CRect area, CRect margin, int dotsPerInchX, int dotsPerInchY, CRect& fhr, CRect& uc,
                         UINT& columns);

} // namespace nrdata::trend
