// The split of an area into the two grids of trend paper.
#include "nrdata/trend/TrendRect.h"

#include <cmath>

namespace nrdata::trend {
namespace {

constexpr int kFhrRows = 21;
constexpr int kUcRows = 10;
// The printed paper's scale, in millimetres.
constexpr double kColumnMm = 5.0;
constexpr double kFhrRowMm = 5.0;
constexpr double kUcRowMm = 4.0;
constexpr double kMmPerInch = 25.4;

int Trunc(double v) { return static_cast<int>(v); }

CRect Deflated(const CRect& area, const CRect& margin)
{
    return CRect(area.left + margin.left, area.top + margin.top, area.right - margin.right,
                 area.bottom - margin.bottom);
}

void NoPaper(CRect& fhr, CRect& uc, UINT& columns)
{
    fhr = CRect(0, 0, 0, 0);
    uc = CRect(0, 0, 0, 0);
    columns = 0;
}

// The two grids, `gridWidth` wide, centred in `r`: the FHR grid from its top, the UC grid on
// its bottom edge.
void PlaceGrids(const CRect& r, long long gridWidth, int fhrHeight, int ucHeight, CRect& fhr, CRect& uc)
{
    fhr.left = Trunc(r.left + (r.Width() - gridWidth) / 2.0);
    fhr.right = static_cast<int>(fhr.left + gridWidth);
    fhr.top = r.top;
    fhr.bottom = r.top + fhrHeight;

    uc.left = fhr.left;
    uc.right = fhr.right;
    uc.top = r.bottom - ucHeight;
    uc.bottom = r.bottom;
}

} // namespace

void GetTrendRect(CRect area, CRect& fhr, CRect& uc, double fhrRatio, double ucRatio, CRect margin, UINT& columns)
{
    const CRect r = Deflated(area, margin);
    const int fhrHeight = Trunc(r.Height() * fhrRatio);
    const int ucHeight = Trunc(r.Height() * ucRatio);
    const int fhrCell = Trunc(fhrHeight / static_cast<double>(kFhrRows));
    const int ucCell = Trunc(ucHeight / static_cast<double>(kUcRows));

    // Too small for one cell of either grid (or turned inside out by the margins): no paper.
    if (fhrCell <= 0 || ucCell <= 0 || r.Width() <= 0) {
        NoPaper(fhr, uc, columns);
        return;
    }

    if (columns == 0)
        columns = static_cast<UINT>(r.Width() / fhrCell);
    columns -= columns % 6;

    PlaceGrids(r, static_cast<long long>(fhrCell) * columns, kFhrRows * fhrCell, kUcRows * ucCell, fhr, uc);
}

void GetPrintedTrendRect(CRect area, CRect margin, int dotsPerInchX, int dotsPerInchY, CRect& fhr, CRect& uc,
                         UINT& columns)
{
    const CRect r = Deflated(area, margin);
    const double column = kColumnMm / kMmPerInch * dotsPerInchX;
    const int fhrHeight = static_cast<int>(std::lround(kFhrRows * kFhrRowMm / kMmPerInch * dotsPerInchY));
    const int ucHeight = static_cast<int>(std::lround(kUcRows * kUcRowMm / kMmPerInch * dotsPerInchY));
    if (column <= 0 || fhrHeight <= 0 || r.Width() <= 0 || r.Height() < fhrHeight + ucHeight) {
        NoPaper(fhr, uc, columns);
        return;
    }

    UINT fit = static_cast<UINT>(r.Width() / column);
    if (columns != 0 && columns < fit)
        fit = columns;
    fit -= fit % 6;
    if (fit == 0) {
        NoPaper(fhr, uc, columns);
        return;
    }
    columns = fit;
    PlaceGrids(r, std::llround(columns * column), fhrHeight, ucHeight, fhr, uc);
}

} // namespace nrdata::trend
