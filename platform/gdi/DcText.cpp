// CDC text: TextOut, ExtTextOut, DrawText, extents and metrics through pango.
//
// Lines are placed on the classic cell grid (cell height = ascent + descent of the font's
// metrics), each line drawn with its baseline at the cell's ascent, so that text sits where
// layouts computed from GetTextMetrics expect it.
#include "platform/gdi/DcInternal.h"
#include "platform/gdi/TextShaping.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <cmath>
#include <cstring>
#include <string_view>

namespace platform::gdi {

namespace {

// Uses the magnitude of the vertical scale, so a mapping with a flipped y-axis still gives a
// positive font size; the horizontal scale plays no part in sizing.
double FontScale(const DcData& d)
{
    return std::abs(d.ScaleY());
}

// The font's em in device pixels, e.g. emPixels 13 at ScaleY -2 gives 26.
double DeviceEm(const DcData& d)
{
    return d.st.font->emPixels * FontScale(d);
}

// A line in the DC's current font at its scale, shaped for `cr` (the DC's cairo context as it
// stands now: a rotation set on it gives a line shaped for that rotation).
LayoutRef Shape(DcData& d, cairo_t* cr, const std::string_view& text, Underline u = {}, int wrapWidth = -1)
{
    // Shaping depends on the context's current transform, so a layout shaped before a rotation is
    // set must be shaped again after it.
    return ShapeText(cr, d.HasPixels(), *d.st.font, FontScale(d), text, u, wrapWidth);
}

// Uses the logical rectangle, which follows the advance widths rather than the inked pixels, so
// spaces count toward the width.
int LogicalWidth(PangoLayout* layout)
{
    PangoRectangle logical;
    pango_layout_get_pixel_extents(layout, nullptr, &logical);
    return logical.width;
}

int LineWidth(DcData& d, cairo_t* cr, const std::string_view& text)
{
    return LogicalWidth(Shape(d, cr, text).get());
}

// Draws the layout's text with its baseline at surface point (x, y + ascent).
void ShowAt(DcData& d, cairo_t* cr, PangoLayout* layout, double x, double top, int ascent)
{
    // pango_layout_get_baseline is measured from the layout's top, so moving to top + ascent -
    // baseline puts the baseline on the cell's ascent whatever the layout's own ascent is: top 10,
    // ascent 11, baseline 12 moves to 9.
    double baseline = pango_layout_get_baseline(layout) / double(PANGO_SCALE);
    CairoSetColor(cr, d.st.textColor, d.Mono());
    cairo_move_to(cr, x, top + ascent - baseline);
    pango_cairo_show_layout(cr, layout);
}

// Byte offsets at which code points start, plus the end.
std::vector<int> CharStarts(const std::string& s)
{
    std::vector<int> starts;
    // A byte starts a code point unless its top two bits are 10, which marks a UTF-8 continuation
    // byte; a line of a, then a two-byte letter, then b gives starts 0, 1, 3 and the end 4.
    for (int i = 0; i < static_cast<int>(s.size()); ++i)
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80)
            starts.push_back(i);
    starts.push_back(static_cast<int>(s.size()));
    return starts;
}

// The longest start of `line` that, followed by "...", fits into `width` pixels.
std::string FitWithEllipsis(DcData& d, cairo_t* cr, const std::string& line, int width)
{
    // A line that already fits is returned whole, without an ellipsis.
    if (LineWidth(d, cr, line) <= width)
        return line;
    std::vector<int> starts = CharStarts(line);
    // lo = 0 means just "..." and is the floor of the search, so a width too narrow even for the
    // dots still yields "...".
    int lo = 0, hi = static_cast<int>(starts.size()) - 1; // candidate counts of code points
    while (lo < hi) {
        // Rounding mid up makes lo = mid always advance; the search assumes the width grows with
        // the prefix length.
        int mid = (lo + hi + 1) / 2;
        std::string candidate = line.substr(0, starts[mid]) + "...";
        if (LineWidth(d, cr, candidate) <= width)
            lo = mid;
        else
            hi = mid - 1;
    }
    return line.substr(0, starts[lo]) + "...";
}

// Removes the mnemonic ampersands: "&&" is one ampersand, "&x" underlines x.
std::string StripPrefix(const std::string& text, Underline& u)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '&') {
            out += text[i];
            continue;
        }
        // A lone ampersand at the end is dropped.
        if (i + 1 >= text.size())
            break;
        if (text[i + 1] == '&') {
            out += '&';
            ++i;
            continue;
        }
        // Only the first mnemonic is recorded, as a byte offset into the output; its length spans
        // the continuation bytes of the next character, which the following iteration copies.
        // Later single ampersands are removed with no underline.
        if (u.start < 0) {
            u.start = static_cast<int>(out.size());
            size_t len = 1;
            while (i + 1 + len < text.size() && (static_cast<unsigned char>(text[i + 1 + len]) & 0xC0) == 0x80)
                ++len;
            u.length = static_cast<int>(len);
        }
    }
    return out;
}

// One display line of DrawText: its text, its underline relative to that text, and its device
// width.
struct TextLine
{
    std::string text;
    Underline underline;
    int width { 0 };
    // The line shaped as it is drawn, when measuring it made that already (no underline).
    LayoutRef shaped;
};

} // namespace

} // namespace platform::gdi

using namespace platform::gdi;

// ---- TextOut and ExtTextOut ------------------------------------------------------------------
namespace {

// Draws one run at logical (x, y) by the text alignment; returns its device width.
int DrawRun(DcData& d, int x, int y, const char* text, int count, const CRect* clipSurface, const CRect* opaqueSurface)
{
    // Without a cairo context nothing is drawn and the run counts as zero wide.
    cairo_t* cr = d.Cairo();
    if (!cr)
        return 0;
    const std::string_view line(text, static_cast<size_t>(count));
    LayoutRef layout = Shape(d, cr, line);
    int w = LogicalWidth(layout.get());
    FontMetrics m = MetricsFor(*d.st.font, DeviceEm(d));
    int h = m.ascent + m.descent;
    POINT p = d.ToSurfacePoint(x, y);
    UINT align = d.st.textAlign;
    // Center is tested first and by its full mask, then right; e.g. centered text 40 pixels wide
    // starts 20 pixels left of the reference point.
    double dx = (align & TA_CENTER) == TA_CENTER ? -w / 2.0 : (align & TA_RIGHT) ? -w : 0.0;
    // Baseline alignment lifts the cell by the ascent, so the baseline lands on y; bottom
    // alignment lifts it by the full cell height.
    double dy = (align & TA_BASELINE) == TA_BASELINE ? -m.ascent : (align & TA_BOTTOM) ? -h : 0.0;
    // Escapement is in tenths of a degree: 900 gives 90 degrees, or pi/2 radians.
    double angle = d.st.font->lf.lfEscapement / 10.0 * M_PI / 180.0;

    // The save and restore confine the clip, translation and rotation to this run.
    cairo_save(cr);
    if (clipSurface) {
        cairo_rectangle(cr, clipSurface->left, clipSurface->top, clipSurface->Width(), clipSurface->Height());
        cairo_clip(cr);
    }
    if (opaqueSurface) {
        CairoSetColor(cr, d.st.bkColor, d.Mono());
        cairo_rectangle(cr, opaqueSurface->left, opaqueSurface->top, opaqueSurface->Width(), opaqueSurface->Height());
        cairo_fill(cr);
    }
    // Translating to the reference point first makes any rotation pivot around it.
    cairo_translate(cr, p.x, p.y);
    if (angle != 0) {
        // Shaped again for the rotation, as it is drawn.
        cairo_rotate(cr, -angle);
        // Only the layout is reshaped; w keeps the width measured unrotated.
        layout = Shape(d, cr, line);
    }
    if (d.st.bkMode == OPAQUE) {
        CairoSetColor(cr, d.st.bkColor, d.Mono());
        // dx is floored so centered text of odd width lands on a whole pixel: w = 41 gives -20.5,
        // drawn at -21.
        cairo_rectangle(cr, std::floor(dx), dy, w, h);
        cairo_fill(cr);
    }
    ShowAt(d, cr, layout.get(), std::floor(dx), dy, m.ascent);
    cairo_restore(cr);
    // A rotated run marks a square reaching max(w, h) + 2 pixels each way from the reference point
    // as touched.
    int reach = angle != 0 ? std::max(w, h) + 2 : 0;
    CRect touched = angle != 0 ? CRect(p.x - reach, p.y - reach, p.x + reach, p.y + reach)
                               : CRect(static_cast<int>(p.x + std::floor(dx)), static_cast<int>(p.y + dy),
                                       static_cast<int>(p.x + std::floor(dx)) + w + 1, static_cast<int>(p.y + dy) + h);
    // Only unrotated runs are recorded, with the rectangle's extra pixel of width taken back off.
    // The bounding rectangle passed is the clip rectangle when there is one, else the opaque one.
    if (angle == 0)
        RecordText(d, std::string(text, static_cast<size_t>(count)),
                   CRect(touched.left, touched.top, touched.right - 1, touched.bottom),
                   clipSurface ? clipSurface : opaqueSurface, clipSurface != nullptr, layout.get());
    // The opaque rectangle is filled beyond the text's own box, so it joins the touched area.
    if (opaqueSurface)
        touched |= *opaqueSurface;
    d.Touch(touched);
    return w;
}

} // namespace

BOOL CDC::TextOut(int x, int y, LPCSTR text, int count)
{
    // A negative count becomes zero, so nothing is drawn and TRUE is returned.
    return ExtTextOut(x, y, 0, nullptr, text, count < 0 ? 0 : static_cast<UINT>(count), nullptr);
}

BOOL CDC::ExtTextOut(int x, int y, UINT options, LPCRECT rect, LPCSTR text, UINT count, const int*)
{
    DcData* d = Data(this);
    if (!d)
        return FALSE;
    SurfaceLock lock(*d);
    CRect r = rect ? d->ToSurface(*rect) : CRect();
    // With TA_UPDATECP the run starts at the current position and ignores x and y; afterward the
    // position advances by the run's width.
    bool updateCp = (d->st.textAlign & TA_UPDATECP) != 0;
    if (updateCp)
        x = d->st.current.x, y = d->st.current.y;
    int w = 0;
    if (text && count > 0) {
        w = DrawRun(*d, x, y, text, static_cast<int>(count), (options & ETO_CLIPPED) && rect ? &r : nullptr,
                    (options & ETO_OPAQUE) && rect ? &r : nullptr);
    } else if ((options & ETO_OPAQUE) && rect) {
        BrushData b;
        b.color = d->st.bkColor;
        FillWithBrush(*d, r, b);
    }
    if (updateCp)
        d->st.current.x += static_cast<LONG>(std::lround(w / std::abs(d->ScaleX())));
    return TRUE;
}

// ---- extents and metrics ---------------------------------------------------------------
CSize CDC::GetTextExtent(LPCSTR text, int count) const
{
    DcData* d = Data(this);
    if (!d)
        return CSize();
    SurfaceLock lock(*d);
    cairo_t* cr = d->Cairo();
    // A printer's DC can have no drawing context between pages, so measurement falls back to a
    // printer measuring context.
    if (!cr)
        cr = PrinterMeasuringCairo(*d);
    FontMetrics m = MetricsFor(*d->st.font, DeviceEm(*d));
    int w = 0;
    if (cr && text && count > 0)
        w = LineWidth(*d, cr, std::string_view(text, static_cast<size_t>(count)));
    // The height is always the font's cell height, so empty text gives zero width but full height.
    return CSize(static_cast<int>(std::lround(w / std::abs(d->ScaleX()))),
                 static_cast<int>(std::lround((m.ascent + m.descent) / std::abs(d->ScaleY()))));
}

CSize CDC::GetTabbedTextExtent(const CString& text, int tabPositions, const int* tabStops) const
{
    TEXTMETRIC tm;
    if (!GetTextMetrics(&tm))
        return CSize();
    // The default stops lie every 8 average character widths.
    int defaultStop = 8 * tm.tmAveCharWidth;
    // Each run after a tab starts at the next stop right of the text so far.
    auto nextStop = [&](int x) {
        for (int i = 0; i < tabPositions && tabStops; ++i) {
            int stop = tabPositions == 1 ? 0 : tabStops[i];
            // A single tab position gives a repeating interval: with tabStops[0] = 40 and x = 55
            // the next stop is 80. Otherwise the first listed stop right of x is used, falling
            // back to the default grid once the stops run out.
            if (tabPositions == 1) {
                int every = std::max(1, tabStops[0]);
                return (x / every + 1) * every;
            }
            if (stop > x)
                return stop;
        }
        // With an average width of 7 the grid step is 56, so x = 60 moves to 112.
        return (x / std::max(1, defaultStop) + 1) * std::max(1, defaultStop);
    };
    int x = 0;
    size_t start = 0;
    const std::string& s = text.str();
    while (true) {
        size_t tab = s.find('\t', start);
        std::string run = s.substr(start, tab == std::string::npos ? std::string::npos : tab - start);
        // Each run between tabs is measured and rounded separately.
        x += GetTextExtent(run.c_str(), static_cast<int>(run.size())).cx;
        if (tab == std::string::npos)
            break;
        x = nextStop(x);
        start = tab + 1;
    }
    // The height is a single line's height, however many tabs there are.
    return CSize(x, tm.tmHeight);
}

BOOL GetTextExtentPoint32(HDC dc, LPCSTR text, int count, SIZE* size)
{
    CDC* c = CDC::FromHandle(dc);
    if (!c || !size)
        return FALSE;
    *size = c->GetTextExtent(text, count);
    return TRUE;
}

DWORD GetTabbedTextExtent(HDC dc, LPCSTR text, int count, int tabPositions, const int* tabStops)
{
    CDC* c = CDC::FromHandle(dc);
    if (!c || !text)
        return 0;
    CSize s = c->GetTabbedTextExtent(CString(text, count < 0 ? static_cast<int>(std::strlen(text)) : count), tabPositions, tabStops);
    // The width goes in the low word and the height in the high word, each cut to 16 bits.
    return static_cast<DWORD>(MAKELONG(static_cast<WORD>(s.cx), static_cast<WORD>(s.cy)));
}

BOOL CDC::GetTextMetrics(LPTEXTMETRIC tm) const
{
    DcData* d = Data(this);
    if (!d || !tm)
        return FALSE;
    const FontData& f = *d->st.font;
    // Metrics at the device size, returned in logical units.
    double sy = std::abs(d->ScaleY()), sx = std::abs(d->ScaleX());
    FontMetrics m = MetricsFor(f, DeviceEm(*d));
    // Ascent and descent are rounded to logical units separately, so tmHeight is the sum of the
    // two rounded values.
    auto ly = [&](int v) { return static_cast<LONG>(std::lround(v / sy)); };
    auto lx = [&](int v) { return static_cast<LONG>(std::lround(v / sx)); };
    *tm = TEXTMETRIC {};
    tm->tmAscent = ly(m.ascent);
    tm->tmDescent = ly(m.descent);
    tm->tmHeight = tm->tmAscent + tm->tmDescent;
    tm->tmInternalLeading = ly(m.internalLeading);
    tm->tmAveCharWidth = lx(m.aveCharWidth);
    tm->tmMaxCharWidth = lx(m.maxCharWidth);
    // A weight of 0 is reported as FW_NORMAL.
    tm->tmWeight = f.lf.lfWeight ? f.lf.lfWeight : FW_NORMAL;
    tm->tmItalic = f.lf.lfItalic;
    tm->tmUnderlined = f.lf.lfUnderline;
    tm->tmStruckOut = f.lf.lfStrikeOut;
    // The pitch and family come from the resolved family: the mono family gets FF_MODERN without
    // VARIABLE_PITCH, the serif family gets roman, and any other family gets swiss.
    tm->tmPitchAndFamily = f.family == "Liberation Mono" ? FF_MODERN : (f.family == "Liberation Serif" ? FF_ROMAN | VARIABLE_PITCH : FF_SWISS | VARIABLE_PITCH);
    tm->tmCharSet = f.lf.lfCharSet;
    return TRUE;
}

int CDC::GetTextFace(int count, LPSTR faceName) const
{
    DcData* d = Data(this);
    if (!d || !faceName || count <= 0)
        return 0;
    // The face name comes from the LOGFONT when it is set, else the resolved family name.
    const char* face = d->st.font->lf.lfFaceName[0] ? d->st.font->lf.lfFaceName : d->st.font->family.c_str();
    // At most count - 1 characters are copied and the buffer is always terminated, so count = 1
    // yields an empty name; the copied length is returned.
    std::strncpy(faceName, face, count - 1);
    faceName[count - 1] = 0;
    return static_cast<int>(std::strlen(faceName));
}

// ---- DrawText --------------------------------------------------------------------------
namespace {

int DrawTextImpl(DcData& d, const char* text, int count, RECT* rect, UINT format, std::string* modified)
{
    if (!text || !rect)
        return 0;
    // A negative count means the text is NUL-terminated.
    std::string source(text, count < 0 ? std::strlen(text) : static_cast<size_t>(count));
    SurfaceLock lock(d);
    cairo_t* cr = d.Cairo();
    // A printer's context measures between its pages too (a job lays its pages out before the
    // first one starts).
    if (!cr && (format & DT_CALCRECT))
        cr = PrinterMeasuringCairo(d);
    if (!cr)
        return 0;
    Underline mnemonic;
    // DT_NOPREFIX keeps ampersands literal and leaves no mnemonic.
    std::string body = (format & DT_NOPREFIX) ? source : StripPrefix(source, mnemonic);
    body.erase(std::remove(body.begin(), body.end(), '\r'), body.end());
    bool singleLine = (format & DT_SINGLELINE) != 0;
    // A single line turns each newline into a space, so the text forms one line.
    if (singleLine)
        std::replace(body.begin(), body.end(), '\n', ' ');

    CRect area = d.ToSurface(*rect);
    FontMetrics m = MetricsFor(*d.st.font, DeviceEm(d));
    int lineHeight = m.ascent + m.descent;
    bool wrap = (format & DT_WORDBREAK) && !singleLine;

    // Split into lines: paragraphs, then word wrapping by pango within the rectangle's width.
    std::vector<TextLine> lines;
    size_t paragraphStart = 0;
    // The <= lets an empty body still make one empty line; "a\n" makes "a" and then an empty last
    // line.
    while (paragraphStart <= body.size()) {
        size_t end = body.find('\n', paragraphStart);
        if (end == std::string::npos)
            end = body.size();
        std::string paragraph = body.substr(paragraphStart, end - paragraphStart);
        Underline u;
        // The mnemonic's offset is moved to be relative to its paragraph, and is kept only if it
        // falls within it.
        if (mnemonic.start >= static_cast<int>(paragraphStart) && mnemonic.start < static_cast<int>(end))
            u = { mnemonic.start - static_cast<int>(paragraphStart), mnemonic.length };
        if (wrap && !paragraph.empty()) {
            // Pango takes the wrap width in its own units, so the rectangle's width is scaled up
            // and kept at least one pixel.
            LayoutRef layout = Shape(d, cr, paragraph, {}, std::max(1, area.Width()) * PANGO_SCALE);
            int n = pango_layout_get_line_count(layout.get());
            for (int i = 0; i < n; ++i) {
                PangoLayoutLine* pl = pango_layout_get_line_readonly(layout.get(), i);
                // start_index and length are byte offsets into the paragraph; trailing spaces are
                // cut so they do not widen centered or right-aligned lines.
                std::string part = paragraph.substr(pl->start_index, pl->length);
                while (!part.empty() && part.back() == ' ')
                    part.pop_back();
                Underline pu;
                if (u.start >= pl->start_index && u.start < pl->start_index + pl->length)
                    pu = { u.start - pl->start_index, u.length };
                lines.push_back({ part, pu, 0, nullptr });
            }
        } else {
            if (format & DT_END_ELLIPSIS) {
                std::string fitted = FitWithEllipsis(d, cr, paragraph, area.Width());
                // The ellipsis starts at fitted.size() - 3, so an underline at or past it was cut
                // off and is dropped.
                if (fitted != paragraph && u.start >= static_cast<int>(fitted.size()) - 3)
                    u = {};
                paragraph = fitted;
            }
            lines.push_back({ paragraph, u, 0, nullptr });
        }
        if (end >= body.size())
            break;
        paragraphStart = end + 1;
    }
    int widest = 0;
    for (TextLine& line : lines) {
        // Lines without an underline keep this layout for drawing, so they are shaped once;
        // underlined ones are shaped again at draw time.
        LayoutRef plain = Shape(d, cr, line.text);
        line.width = LogicalWidth(plain.get());
        if (line.underline.start < 0)
            line.shaped = std::move(plain);
        widest = std::max(widest, line.width);
    }
    // For example, 3 lines with a 15-pixel cell take 45 device pixels, or 30 logical units at
    // ScaleY 1.5.
    int totalHeight = lineHeight * static_cast<int>(lines.size());
    double sx = std::abs(d.ScaleX()), sy = std::abs(d.ScaleY());
    int logicalHeight = static_cast<int>(std::lround(totalHeight / sy));

    // The string is reported changed only for a single unwrapped line that the ellipsis actually
    // shortened.
    if (modified && (format & DT_MODIFYSTRING) && (format & DT_END_ELLIPSIS) && lines.size() == 1 && !wrap) {
        if (lines[0].text != body)
            *modified = lines[0].text;
    }
    // DT_CALCRECT keeps left and top, sets right and bottom from the widest line and the total
    // height, and draws nothing.
    if (format & DT_CALCRECT) {
        rect->right = rect->left + static_cast<LONG>(std::lround(widest / sx));
        rect->bottom = rect->top + logicalHeight;
        return logicalHeight;
    }

    int top = area.top;
    // Vertical placement applies only to a single line: an area 30 pixels tall with a 15-pixel
    // line starts 7 pixels down.
    if (singleLine && (format & DT_VCENTER))
        top = area.top + (area.Height() - lineHeight) / 2;
    else if (singleLine && (format & DT_BOTTOM))
        top = area.bottom - lineHeight;

    cairo_save(cr);
    if (!(format & DT_NOCLIP)) {
        cairo_rectangle(cr, area.left, area.top, area.Width(), area.Height());
        cairo_clip(cr);
    }
    CRect touched;
    for (size_t i = 0; i < lines.size(); ++i) {
        TextLine& line = lines[i];
        int x = (format & DT_CENTER) ? area.left + (area.Width() - line.width) / 2
                : (format & DT_RIGHT) ? area.right - line.width
                                      : area.left;
        int y = top + static_cast<int>(i) * lineHeight;
        if (d.st.bkMode == OPAQUE && line.width > 0) {
            CairoSetColor(cr, d.st.bkColor, d.Mono());
            cairo_rectangle(cr, x, y, line.width, lineHeight);
            cairo_fill(cr);
        }
        // A layout cached during measuring is moved out and used; otherwise the line is shaped
        // with its underline.
        const LayoutRef shaped = line.shaped ? std::move(line.shaped) : Shape(d, cr, line.text, line.underline);
        ShowAt(d, cr, shaped.get(), x, y, m.ascent);
        touched |= CRect(x, y, x + line.width + 1, y + lineHeight);
        RecordText(d, line.text, CRect(x, y, x + line.width, y + lineHeight), &area, !(format & DT_NOCLIP),
                   shaped.get());
    }
    cairo_restore(cr);
    // Unless DT_NOCLIP is set, the touched area is cut to the rectangle the text was clipped to.
    if (!(format & DT_NOCLIP))
        touched &= area;
    d.Touch(touched);
    // For a centered or bottom single line the result runs from the area's top to the line's
    // bottom: 7 + 15 = 22 at scale 1, else the total logical height.
    return singleLine && (format & (DT_VCENTER | DT_BOTTOM))
               ? static_cast<int>(std::lround((top - area.top + lineHeight) / sy))
               : logicalHeight;
}

} // namespace

int CDC::DrawText(LPCSTR text, int count, LPRECT rect, UINT format)
{
    DcData* d = Data(this);
    return d ? DrawTextImpl(*d, text, count, rect, format, nullptr) : 0;
}

int CDC::DrawText(const CString& text, LPRECT rect, UINT format)
{
    return DrawText(text.GetString(), text.GetLength(), rect, format);
}

int CDC::DrawText(CString& text, LPRECT rect, UINT format)
{
    DcData* d = Data(this);
    if (!d)
        return 0;
    std::string modified;
    // The caller's string is replaced only when the ellipsis changed it.
    int h = DrawTextImpl(*d, text.GetString(), text.GetLength(), rect, format, &modified);
    if (!modified.empty())
        text = CString(modified);
    return h;
}

int DrawText(HDC dc, LPCSTR text, int count, LPRECT rect, UINT format)
{
    CDC* c = CDC::FromHandle(dc);
    return c ? c->DrawText(text, count, rect, format) : 0;
}
