// Laying out and drawing the header of an exported trend picture.
#include "nrdata/trend/PictureHeader.h"

#include "platform/gdi/CDC.h"
#include "platform/gdi/CFont.h"

#include <algorithm>
#include <vector>

namespace nrdata::trend {
namespace {

constexpr int kDesignedFont = 30;
constexpr int kLeastFont = 18;
constexpr int kSide = 130; // left texts start here; right texts end as far from the right edge
constexpr int kNameLeft = 500;
constexpr int kDesignedLines[] = { 20, 70 };

// A line of the header: texts from the left side (the name, second on the first line, at its
// designed place at the least) and one ending at the right side.
struct Line
{
    std::vector<const CString*> left;
    const CString* right { nullptr };
    int y { 0 };
};

// A text and where it starts.
struct Placed
{
    const CString* text;
    int x;
    int y;
};

// Where the texts of `line` stand on a picture `width` wide, each at least `gap` clear of the
// one before: whether they fit between the sides.
bool Place(CDC* dc, const Line& line, int width, int gap, std::vector<Placed>& placed)
{
    int end = kSide - gap;
    for (size_t i = 0; i < line.left.size(); ++i) {
        const bool name = line.left.size() > 1 && i == 1;
        const int x = std::max(end + gap, name ? kNameLeft : kSide);
        placed.push_back({ line.left[i], x, line.y });
        end = x + dc->GetTextExtent(*line.left[i]).cx;
    }
    if (line.right == nullptr)
        return end <= width - kSide;
    const int x = width - kSide - dc->GetTextExtent(*line.right).cx;
    placed.push_back({ line.right, std::max(x, end + gap), line.y });
    return x >= end + gap;
}

// The header in the font selected on `dc` (`lineHeight` high): as designed, two lines; else
// with the name on a line of its own between them. Whether every text fits its line and the
// lines the band.
bool Layout(CDC* dc, int width, int lineHeight, const PictureHeader& header, bool designed,
            std::vector<Placed>& placed)
{
    std::vector<Line> lines;
    bool fits = true;
    if (designed) {
        lines = { { { &header.id, &header.name }, &header.speed, kDesignedLines[0] },
                  { { &header.start }, &header.now, kDesignedLines[1] } };
    } else {
        const int pitch = lineHeight + lineHeight / 4;
        fits = 3 * pitch <= kPictureHeaderHeight;
        const int top = std::max(0, (kPictureHeaderHeight - 3 * pitch) / 2);
        lines = { { { &header.id }, &header.speed, top },
                  { { &header.name }, nullptr, top + pitch },
                  { { &header.start }, &header.now, top + 2 * pitch } };
    }
    placed.clear();
    for (const Line& line : lines)
        fits = Place(dc, line, width, lineHeight, placed) && fits;
    return fits;
}

} // namespace

void DrawPictureHeader(CDC* dc, int width, const PictureHeader& header)
{
    if (dc == nullptr || dc->GetSafeHdc() == nullptr)
        return;
    const auto bold = [](CFont& font, int height) {
        font.CreateFont(height, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                        CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, "Arial");
    };
    // The designed font where a layout holds every text, else a smaller one; where none does
    // (texts longer than the forms take), three lines in the least font.
    std::vector<Placed> placed;
    int height = kDesignedFont;
    for (;; height -= 2) {
        CFont font;
        bold(font, height);
        CFont* old = dc->SelectObject(&font);
        const int lineHeight = dc->GetTextExtent("0", 1).cy;
        const bool fits = Layout(dc, width, lineHeight, header, true, placed) ||
                          Layout(dc, width, lineHeight, header, false, placed);
        dc->SelectObject(old);
        if (fits || height - 2 < kLeastFont)
            break;
    }
    CFont font;
    bold(font, height);
    CFont* old = dc->SelectObject(&font);
    const int mode = dc->SetBkMode(TRANSPARENT);
    const COLORREF colour = dc->SetTextColor(RGB(0, 0, 0));
    for (const Placed& text : placed)
        dc->TextOut(text.x, text.y, *text.text);
    dc->SetTextColor(colour);
    dc->SetBkMode(mode);
    dc->SelectObject(old);
}

} // namespace nrdata::trend
