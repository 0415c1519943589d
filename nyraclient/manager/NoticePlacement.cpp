#include "nyraclient/manager/NoticePlacement.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <tuple>

namespace nyraclient {

namespace {

// The lefts (or tops) worth trying for a box `length` long: where it stands by itself, along both
// edges of the area, and just beside either edge of every rectangle. Every free place of the box
// can slide left (or up) until an edge stops it, so when a box fits clear of the rectangles, it
// fits at one of these (on both axes at once).
std::vector<int> Offsets(int middle, int low, int high, int length, int margin, const std::vector<const CRect*>& rects,
                         bool horizontal)
{
    std::vector<int> offsets { middle - length / 2, low, high - length };
    for (const CRect* r : rects) {
        offsets.push_back((horizontal ? r->left : r->top) - margin - length);
        offsets.push_back((horizontal ? r->right : r->bottom) + margin);
    }
    // Inside the area as far as the box fits into it.
    for (int& offset : offsets)
        offset = std::max(low, std::min(offset, high - length));
    std::sort(offsets.begin(), offsets.end());
    offsets.erase(std::unique(offsets.begin(), offsets.end()), offsets.end());
    return offsets;
}

std::int64_t Overlap(const CRect& a, const CRect& b)
{
    CRect both;
    if (!both.IntersectRect(&a, &b))
        return 0;
    return std::int64_t(both.Width()) * both.Height();
}

// How much of `rects` the box with its margin covers.
std::int64_t Covered(const CRect& box, const std::vector<CRect>& rects)
{
    std::int64_t covered = 0;
    for (const CRect& r : rects)
        covered += Overlap(box, r);
    return covered;
}

} // namespace

CPoint PlaceNotice(const NoticeGround& ground, CSize size, int margin)
{
    std::vector<const CRect*> edges;
    for (const std::vector<CRect>* rects : { &ground.beds, &ground.readings, &ground.boxes })
        for (const CRect& r : *rects)
            edges.push_back(&r);
    const CRect& area = ground.area;
    const std::vector<int> lefts = Offsets(ground.middle.x, area.left, area.right, size.cx, margin, edges, true);
    const std::vector<int> tops = Offsets(ground.middle.y, area.top, area.bottom, size.cy, margin, edges, false);

    // Best first: covers no bed, covers no reading, then covers the least (another box counts
    // far more than a reading); nearest to the middle among equals.
    struct Choice
    {
        int rank { std::numeric_limits<int>::max() };
        std::int64_t covered { 0 };
        std::int64_t distance { 0 };
        CPoint at;
    };
    Choice best;
    for (int top : tops)
        for (int left : lefts) {
            const CRect box(left, top, left + size.cx, top + size.cy);
            CRect kept = box;
            kept.InflateRect(margin, margin);
            const std::int64_t overBoxes = Covered(kept, ground.boxes);
            const std::int64_t overReadings = Covered(kept, ground.readings);
            Choice choice;
            choice.at = box.TopLeft();
            if (overBoxes == 0 && overReadings == 0)
                choice.rank = Covered(kept, ground.beds) == 0 ? 0 : 1;
            else
                choice.rank = 2;
            choice.covered = choice.rank < 2 ? 0 : overBoxes * 16 + overReadings;
            const std::int64_t dx = box.CenterPoint().x - ground.middle.x;
            const std::int64_t dy = box.CenterPoint().y - ground.middle.y;
            choice.distance = dx * dx + dy * dy;
            if (std::tie(choice.rank, choice.covered, choice.distance) < std::tie(best.rank, best.covered, best.distance))
                best = choice;
        }
    return best.at;
}

} // namespace nyraclient
