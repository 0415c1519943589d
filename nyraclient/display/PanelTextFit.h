// The numeric boxes of a bed window's panel made legible. The layout tables give each box its
// place and its font as shares of the panel; on a small panel a font may be taller or wider than
// its box, and on a tile a label's font may come out too small to read. Each box's text is
// therefore fitted:
//  1. the font of the table, made smaller until every text the box may show (the widest value
//     it can read, a label, either unit) fits its box;
//  2. a box whose fitted font is below the legible height grows, when the panel has the room,
//     to the size that text needs at that height: over its own group's value box (which gives
//     up that strip and is fitted again) and over room another group's value does not use,
//     never over another group's label or unit or out of the panel;
//  3. a group still not legible, or whose number is not as legible as the numbers the table
//     sets in its font beside it on its row, is laid out anew in its own box when that helps.
// What the painters draw then stands inside its box, apart from every other text.
#pragma once

#include "nyraclient/display/DisplayTypes.h"

#include "platform/core/CString.h"
#include "platform/core/Geometry.h"

#include <algorithm>
#include <array>
#include <vector>

namespace nyraclient::display {

// The smallest font cell height in pixels a nurse reads at a glance: capitals of about 9.5
// pixels in the panel's bold face.
constexpr int kLegibleFontHeight = 15;
// From this height on a number reads at a glance, whatever the numbers beside it.
constexpr int kAtAGlanceFontHeight = 2 * kLegibleFontHeight;

// Whether a number in a font of cell height `height` is as legible as one of `neighbour` beside
// it: at least three quarters of its height, up to the height at which both read at a glance.
constexpr bool AsLegibleAs(int height, int neighbour)
{
    return std::min(height, kAtAGlanceFontHeight) * 4 >= std::min(neighbour, kAtAGlanceFontHeight) * 3;
}

struct PanelBox
{
    CRect cell;                 // the table's box; empty for a hidden item
    int fontHeight { 0 };       // the table's font (cell height in pixels)
    UINT align { 0 };           // DT_LEFT or DT_RIGHT
    std::vector<CString> texts; // every text the box may show; none: nothing to fit
};

struct PanelText
{
    CRect rect;          // where the text is drawn
    int fontHeight { 0 }; // cell height of its font; 0 for a box without text
};

std::array<PanelText, kParamItems> FitPanelTexts(const std::array<PanelBox, kParamItems>& boxes, const CRect& panel,
                                                 const char* face);

// A small tile beside an enlarged bed, whose table boxes are too low to read: each group on
// one line (label, value, unit), the groups in rows, the fetal ones first (FHR1, FHR2, UC, then
// MHR and the rest). Labels and units take the legible height, every value one height, the
// largest at which the groups fit, at least the legible one and at most the table's value font.
// Groups that do not fit at the legible height are left off from the end of that order (the
// enlarged bed shows them all); their boxes stay without text.
std::array<PanelText, kParamItems> FitSideTile(const std::array<PanelBox, kParamItems>& boxes, const CRect& panel,
                                               const char* face);

// The width and line height of `text` in the panel's bold `face` at a cell height.
CSize PanelTextExtent(const CString& text, int fontHeight, const char* face);

} // namespace nyraclient::display
