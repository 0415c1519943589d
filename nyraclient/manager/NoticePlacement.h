// Where a box over the station stands: a notice ("Can't play alarm sound", an identity conflict,
// a word about the database) must never hide what a nurse reads off the beds, a bed's caption
// bar (who is in the bed, the alarm texts) and its value cells (the panel of numbers).
//
// The box goes, in this order of preference, where it covers no bed at all (the grid's empty
// places, the toolbar), where it covers only trend paper and waves, and only when the station's
// window has no such place (a window too small for it), where it covers the least of captions
// and numbers. It never stands over another box of the station. Among the places of one kind
// the one nearest to where the box would stand by itself (the middle of the grid) wins, so that
// a nurse finds it where she looks.
#pragma once

#include "platform/core/Geometry.h"

#include <functional>
#include <vector>

namespace nyraclient {

struct NoticeGround
{
    CRect area;                   // where a box may stand: the station's window, on the screen
    CPoint middle;                // where it would stand by itself
    std::vector<CRect> beds;      // every bed window shown
    std::vector<CRect> readings;  // their caption bars and value cells
    std::vector<CRect> boxes;     // other boxes of the station that are open
};

// The top-left corner of a box of `size` on `ground`, `margin` pixels at least from what it keeps
// clear of (and inside the area, as far as the box fits into it).
CPoint PlaceNotice(const NoticeGround& ground, CSize size, int margin);

// What a notice of the client manager asks of the station it stands over: the window its box
// belongs to, and putting the box in its place (both on the user-interface thread).
struct NoticeSite
{
    std::function<HWND()> owner;
    std::function<void(HWND box)> place;
};

} // namespace nyraclient
