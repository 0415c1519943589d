// One strip of trend paper: the FHR grid over the UC grid, their scales and unit captions, an
// optional legend, the curves of every visible parameter, fetal-movement and event marks, and
// time labels, for the screen (the settings' colours), a printout (black and white) or a JPEG
// page (colour curves on a white page), in the central or the review station's style.
//
// The renderer keeps nothing between calls and takes no lock: it copies the strip's entries
// from the trend source once and draws from the copies. Pens, brushes and fonts are made per
// call from the source's settings and go with the call; the device context's state is saved on
// entry and restored on return.
#include "nrdata/trend/TrendGraphRenderer.h"

#include "nrdata/trend/TrendRect.h"
#include "nrdata/trend/CTrendSource.h"
#include "nrdata/trend/TrendCurves.h"

#include "ktutil/KTGF.h"
#include "nrdata/constmap/NRConstMap.h"
#include "nrdata/res/NRDataStrings.h"
#include "platform/gdi/CDC.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <vector>

namespace nrdata::trend {
namespace {

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kGrey = RGB(128, 128, 128);
constexpr int kFhrRows = 21;
constexpr int kUcRows = 10;
constexpr double kKiloPascalPerMmHg = 0.133322;
constexpr int kSamplesPerRecord = PKParam_v110::kSamples;

int Trunc(double v) { return static_cast<int>(v); }

// ---- geometry of one strip --------------------------------------------------------------------

// Line `line` of `lines` equal parts of `length`, rounded to the nearest pixel. A length of whole
// parts (the screen's paper) puts every line a whole part further; a printed page's paper,
// whose part is a fraction of a dot, keeps each line within half a dot of its place.
int Spread(int line, int length, int lines)
{
    const long long twice = 2LL * line * length + lines;
    const long long parts = 2LL * lines;
    return static_cast<int>(twice >= 0 ? twice / parts : -((-twice + parts - 1) / parts));
}

struct Strip
{
    CRect fhr, uc;
    UINT columns;
    int cell;      // column width, whole pixels (sizes of marks and texts)
    int fhrRow;    // FHR row height, whole pixels
    int ucRow;     // UC row height, whole pixels
    int leftLine;  // x of the left scale
    int rightCols; // columns in from the right edge of the right scale
    int rightLine; // x of the right scale
    int midLine;   // x of the temperature scale

    Strip(CRect f, CRect u, UINT c) : fhr(f), uc(u), columns(c)
    {
        cell = fhr.Width() / static_cast<int>(columns);
        fhrRow = fhr.Height() / kFhrRows;
        ucRow = uc.Height() / kUcRows;
        leftLine = ColumnX(6);
        rightCols = static_cast<int>(columns % 6);
        if (rightCols <= 4)
            rightCols += 6;
        rightLine = ColumnX(static_cast<int>(columns) - rightCols);
        midLine = UcColumnX(static_cast<int>(columns / 2));
    }

    // Where the lines of the grids stand.
    int ColumnX(int i) const { return fhr.left + Spread(i, fhr.Width(), static_cast<int>(columns)); }
    int UcColumnX(int i) const { return uc.left + Spread(i, fhr.Width(), static_cast<int>(columns)); }
    int FhrRowY(int j) const { return fhr.top + Spread(j, fhr.Height(), kFhrRows); }
    int UcRowY(int j) const { return uc.top + Spread(j, uc.Height(), kUcRows); }
};

// ---- pens, brushes and fonts of one call ----------------------------------------------------------

// The style's smallest font height on `dc` (a printer's page has more pixels to an inch).
int MinFontHeight(CDC* dc, const TrendStyle& style)
{
    const int dpi = dc != nullptr && dc->GetSafeHdc() != nullptr ? dc->GetDeviceCaps(LOGPIXELSY) : 96;
    return style.minFontHeight * std::max(dpi, 96) / 96;
}

// Four fifths of a column, not below the style's smallest height nor below one pixel (a height
// of 0 would ask for the font's default size).
int FontHeight(CDC* dc, int cell, const TrendStyle& style)
{
    return std::max({ Trunc(0.8 * cell), MinFontHeight(dc, style), 1 });
}

// Whether the scale numbers thin out to every 6th FHR and 5th UC row.
bool SparseScale(CDC* dc, int fontHeight, const TrendStyle& style)
{
    return !style.fixedScaleSteps && fontHeight == MinFontHeight(dc, style);
}

// The line height of a scale font.
int LineHeight(CDC* dc, CFont& font)
{
    CFont* old = dc->SelectObject(&font);
    const int height = dc->GetTextExtent("0", 1).cy;
    dc->SelectObject(old);
    return height;
}

struct Tools
{
    CPen gridInner, gridCentre, gridOuter;
    CPen curve[TREND_PEN_COUNT];
    CBrush fmd1, fmd2;
    CFont scaleFont, legendFont;
    int fontHeight;
    COLORREF text;     // scales and captions
    COLORREF zeroText; // zeroing marks
    COLORREF paper;    // what the paper shows behind its texts
    int lineHeight;    // of the scale font

    Tools(CDC* dc, const NyraConfig& cfg, DRAW_MODE mode, int cell, const TrendStyle& style)
        : fontHeight(FontHeight(dc, cell, style))
    {
        const bool screen = mode == DRAW_SCREEN;
        const bool print = mode == DRAW_PRINT;
        gridInner.CreatePen(cfg.GridInnerStyle, 1, screen ? cfg.GridInner : kGrey);
        gridCentre.CreatePen(cfg.GridCenterStyle, 1, screen ? cfg.GridCenter : kGrey);
        gridOuter.CreatePen(cfg.GridOuterStyle, 1, screen ? cfg.GridOuter : kBlack);
        for (int p = 0; p < TREND_PEN_COUNT; ++p) {
            const TrendPenSpec& spec = TrendPenOf(static_cast<TrendPen>(p));
            curve[p].CreatePen(PS_SOLID, print ? spec.printWidth : 1, print ? kBlack : cfg.*spec.colour);
        }
        fmd1.CreateSolidBrush(print ? kBlack : cfg.GraphFHR1);
        fmd2.CreateSolidBrush(print ? kBlack : cfg.GraphFHR2);
        for (CFont* font : { &scaleFont, &legendFont })
            font->CreateFont(fontHeight, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 2, 1, 0, 0, "Arial");
        text = screen ? cfg.GraphText : kBlack;
        zeroText = print ? kBlack : cfg.EventStimulator;
        paper = screen ? cfg.GraphBackground : RGB(255, 255, 255);
        lineHeight = LineHeight(dc, scaleFont);
    }

    CPen* GridPen(int line, bool sixes) const
    {
        CPen* pens[] = { const_cast<CPen*>(&gridOuter), const_cast<CPen*>(&gridCentre), const_cast<CPen*>(&gridInner) };
        if (sixes && line % 6 == 0)
            return pens[0];
        return line % 2 == 0 ? pens[1] : pens[2];
    }
};

// ---- text boxes ------------------------------------------------------------------------------

CString TrendSpeedCaption(int speed) { return NRConstMap::GetMapTextByConst(NRConstMap::CMAP_TREND_SPEED, speed); }

// The box of a scale number: of its own size centred on (x, y), moved just inside `grid` where
// it would reach over the grid's frame.
CRect ScaleNumberBox(CDC* dc, const CString& text, int x, int y, const CRect& grid)
{
    const CSize size = dc->GetTextExtent(text);
    CRect box(x - size.cx / 2, y - size.cy / 2, 0, 0);
    box.right = box.left + size.cx;
    box.bottom = box.top + size.cy;
    if (box.top <= grid.top)
        box.OffsetRect(0, grid.top + 1 - box.top);
    if (box.bottom > grid.bottom)
        box.OffsetRect(0, grid.bottom - box.bottom);
    if (box.left <= grid.left)
        box.OffsetRect(grid.left + 1 - box.left, 0);
    if (box.right > grid.right)
        box.OffsetRect(grid.right - box.right, 0);
    return box;
}

// A scale number in its box, on the paper's colour so that no grid line crosses it.
void ScaleNumber(CDC* dc, const CString& text, int x, int y, const CRect& grid, COLORREF paper)
{
    CRect box = ScaleNumberBox(dc, text, x, y, grid);
    dc->SetBkMode(OPAQUE);
    dc->SetBkColor(paper);
    dc->DrawText(text, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOCLIP);
    dc->SetBkMode(TRANSPARENT);
}

// Text in a box of its own size whose left edge is x and whose bottom edge is y; where it ends.
int TextAbove(CDC* dc, const CString& text, int x, int y)
{
    const CSize size = dc->GetTextExtent(text);
    CRect box(x, y - size.cy, x + size.cx, y);
    dc->DrawText(text, &box, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOCLIP);
    return box.right;
}

// Text in a box of its own size whose top edge is y: centred on x, or starting at x.
CRect TextBelow(CDC* dc, const CString& text, int x, int y, bool centredOnX)
{
    const CSize size = dc->GetTextExtent(text);
    CRect box(centredOnX ? x - size.cx / 2 : x, y, 0, 0);
    box.right = box.left + size.cx;
    box.bottom = box.top + size.cy;
    dc->DrawText(text, &box, DT_CENTER | DT_SINGLELINE | DT_NOCLIP);
    return box;
}

// The band above the UC grid where the fetal-movement marks stand (FMD1 three eighths of an FHR
// row above it, FMD2 one eighth).
int FetalMovementBand(int fhrRow) { return 3 * (fhrRow / 8); }

// The heart rate's unit as the style's captions name it.
CString HeartRateUnit(const TrendStyle& style)
{
    return style.heartRateUnit != nullptr ? CString(style.heartRateUnit) : KTGF::GetString(IDS_BPM);
}

CString Number(int v) { return FormatString("%d", v); }
CString Tenths(double v) { return FormatString("%.1lf", v); }
CString InParentheses(const CString& text) { return FormatString("(%s)", static_cast<const char*>(text)); }

// ---- 1. grid -------------------------------------------------------------------------------

void DrawGrid(CDC* dc, const Strip& s, const Tools& t)
{
    // The time marks below the UC grid follow the clock, not the grid (DrawTimeMarks).
    for (UINT i = 0; i <= s.columns; ++i) {
        const int x = s.ColumnX(static_cast<int>(i));
        dc->SelectObject(t.GridPen(static_cast<int>(i), true));
        dc->MoveTo(x, s.fhr.top);
        dc->LineTo(x, s.fhr.bottom);
        dc->MoveTo(x, s.uc.top);
        dc->LineTo(x, s.uc.bottom);
    }
    for (int j = 0; j <= kFhrRows; ++j) {
        const int y = s.FhrRowY(j);
        dc->SelectObject(j % 4 == 0 ? const_cast<CPen*>(&t.gridOuter) : t.GridPen(j, false));
        dc->MoveTo(s.fhr.left, y);
        dc->LineTo(s.fhr.right, y);
    }
    for (int j = 0; j <= kUcRows; ++j) {
        const int y = s.UcRowY(j);
        dc->SelectObject(j % 2 == 0 ? const_cast<CPen*>(&t.gridOuter) : const_cast<CPen*>(&t.gridInner));
        dc->MoveTo(s.uc.left, y);
        dc->LineTo(s.uc.right, y);
    }
}

// ---- 2. scales and captions ------------------------------------------------------------------

CString PressureLabel(int mmHg, int nibpUnit)
{
    return nibpUnit == 2 ? Tenths(mmHg * kKiloPascalPerMmHg) : Number(mmHg);
}

// The first of `steps` (in rows) whose labels stand a line apart, else the last.
int LabelStep(std::initializer_list<int> steps, int rowHeight, int lineHeight)
{
    int step = 0;
    for (int candidate : steps) {
        step = candidate;
        if (candidate * rowHeight >= lineHeight + 2)
            break;
    }
    return step;
}

std::vector<TrendScaleLabel> ScaleLabels(const Strip& s, const NyraConfig& cfg, bool antepartum, bool sparse,
                                         int lineHeight)
{
    std::vector<TrendScaleLabel> labels;
    // Every 4th FHR and 2nd UC row, or every 6th and 5th, and fewer where a line would not fit.
    const int fhrStep = sparse ? LabelStep({ 6, 12 }, s.fhrRow, lineHeight) : LabelStep({ 4, 6, 12 }, s.fhrRow, lineHeight);
    const int ucStep = sparse ? LabelStep({ 5, 10 }, s.ucRow, lineHeight) : LabelStep({ 2, 5, 10 }, s.ucRow, lineHeight);
    // The numbers at a grid's edges move inside it (ScaleNumber): a number next to them that
    // would run into one gives way, the scale's ends stay.
    const auto clearOfEnds = [lineHeight](int row, int rows, int step, int rowHeight) {
        const int room = lineHeight + lineHeight / 2 + 2;
        const bool bottomNumbered = rows % step == 0;
        return row == 0 || row == rows
               || (row * rowHeight >= room && (!bottomNumbered || (rows - row) * rowHeight >= room));
    };
    for (int row = 0; row <= kFhrRows; row += fhrStep) {
        if (!clearOfEnds(row, kFhrRows, fhrStep, s.fhrRow))
            continue;
        const int y = s.FhrRowY(row);
        labels.push_back({ Number(240 - 10 * row), s.leftLine, y });
        labels.push_back({ antepartum ? Number(240 - 10 * row) : PressureLabel(300 - 15 * row, cfg.NIBPUnit),
                           s.rightLine, y });
    }
    for (int row = 0; row <= kUcRows; row += ucStep) {
        if (!clearOfEnds(row, kUcRows, ucStep, s.ucRow))
            continue;
        const int y = s.UcRowY(row);
        labels.push_back({ PressureLabel(100 - 10 * row, cfg.NIBPUnit), s.leftLine, y });
        if (antepartum) {
            labels.push_back({ PressureLabel(100 - 10 * row, cfg.NIBPUnit), s.rightLine, y });
            continue;
        }
        const int celsius = 45 - 3 * row;
        labels.push_back({ cfg.TempUnit == 2 ? Tenths(celsius * 9.0 / 5.0 + 32) : Number(celsius), s.midLine, y });
        labels.push_back({ Number(100 - 3 * row), s.rightLine, y });
    }
    return labels;
}

void DrawScales(CDC* dc, const Strip& s, Tools& t, const NyraConfig& cfg, bool antepartum, int speed,
                const TrendStyle& style)
{
    dc->SelectObject(&t.scaleFont);
    dc->SetTextColor(t.text);
    for (const TrendScaleLabel& label :
         ScaleLabels(s, cfg, antepartum, SparseScale(dc, t.fontHeight, style), t.lineHeight))
        ScaleNumber(dc, label.text, label.x, label.y, label.y >= s.uc.top ? s.uc : s.fhr, t.paper);

    const CString bpm = InParentheses(HeartRateUnit(style));
    const CString nibpUnit = InParentheses(NRConstMap::GetNIBPUnitText(cfg.NIBPUnit));
    const int rightColumn = static_cast<int>(s.columns) - s.rightCols + 1;
    const int rightCaption = s.ColumnX(rightColumn);
    TextAbove(dc, bpm, s.ColumnX(7), s.fhr.top);
    const int speedCaption =
        style.speedCaptionCentred ? s.ColumnX(static_cast<int>(s.columns / 2)) : s.fhr.right;
    TextAbove(dc, TrendSpeedCaption(speed), speedCaption, s.fhr.top);
    // Beside the trend speed, which starts at the grid's right edge, the right caption ends a
    // little before it.
    const CString right = antepartum ? bpm : nibpUnit;
    const int rightEnd = style.speedCaptionCentred ? INT_MAX : s.fhr.right - t.lineHeight / 3;
    TextAbove(dc, right, std::min(rightCaption, rightEnd - dc->GetTextExtent(right).cx), s.fhr.top);
    // The UC grid's captions stand above the band of its fetal-movement marks, each at its scale
    // or, on a narrow grid, a gap after the one before it, so that two never read as one.
    const int ucCaptions = s.uc.top - FetalMovementBand(s.fhrRow);
    const int gap = t.lineHeight / 3;
    const int ucRightCaption = s.UcColumnX(rightColumn);
    const int nibpEnd = TextAbove(dc, nibpUnit, s.UcColumnX(7), ucCaptions);
    if (antepartum) {
        TextAbove(dc, nibpUnit, std::max(ucRightCaption, nibpEnd + gap), ucCaptions);
    } else {
        const int tempCaption = s.UcColumnX(static_cast<int>(s.columns / 2) + 1);
        const int tempEnd = TextAbove(dc, InParentheses(NRConstMap::GetTempUnitText(cfg.TempUnit)),
                                      std::max(tempCaption, nibpEnd + gap), ucCaptions);
        TextAbove(dc, InParentheses("%"), std::max(ucRightCaption, tempEnd + gap), ucCaptions);
    }
}

// ---- 3. legend ------------------------------------------------------------------------------

// The scale a curve is read on: the unit its scale's caption names (or, for the fetal-movement
// counts, which have no scale numbers, their range and half of the grid).
enum class LegendScale { HeartRate, BloodPressure, Pressure, Temperature, Saturation, UpperMovement, LowerMovement };

struct LegendEntry
{
    int kind;
    UINT stringId;
    TrendPen pen; // colour and print width of the curve
    TrendGrid grid;
    LegendScale scale;
};

// Every curve and mark a grid can show, in the order of the kinds: each list stands beside its
// own grid, so that a curve is never read on the other grid's scale.
constexpr LegendEntry kLegend[] = {
    { ParamKind::ECG, IDS_PARAM_MHR, PEN_HR, TrendGrid::FHR, LegendScale::HeartRate },
    { ParamKind::SpO2R, IDS_PARAM_MSPO2_PR, PEN_SPO2, TrendGrid::FHR, LegendScale::HeartRate },
    { ParamKind::NIBP, IDS_PARAM_NIBP, PEN_NIBP, TrendGrid::FHR, LegendScale::BloodPressure },
    { ParamKind::FECG, IDS_PARAM_FECG, PEN_FECG, TrendGrid::FHR, LegendScale::HeartRate },
    { ParamKind::FSpO2R, IDS_PARAM_FSPO2_PR, PEN_FSPO2, TrendGrid::FHR, LegendScale::HeartRate },
    { ParamKind::FHR1, IDS_PARAM_FHR1, PEN_FHR1, TrendGrid::FHR, LegendScale::HeartRate },
    { ParamKind::FHR2, IDS_PARAM_FHR2, PEN_FHR2, TrendGrid::FHR, LegendScale::HeartRate },
    { ParamKind::SpO2, IDS_PARAM_MSPO2, PEN_SPO2, TrendGrid::UC, LegendScale::Saturation },
    { ParamKind::Temp, IDS_PARAM_TEMP, PEN_TEMP, TrendGrid::UC, LegendScale::Temperature },
    { ParamKind::UC, IDS_PARAM_UC, PEN_UC, TrendGrid::UC, LegendScale::Pressure },
    { ParamKind::IUP, IDS_PARAM_IUP, PEN_UC, TrendGrid::UC, LegendScale::Pressure },
    { ParamKind::FSpO2, IDS_PARAM_FSPO2, PEN_FSPO2, TrendGrid::UC, LegendScale::Saturation },
    { ParamKind::FM1, IDS_FM1, PEN_FM1, TrendGrid::UC, LegendScale::UpperMovement },
    { ParamKind::FM2, IDS_FM2, PEN_FM2, TrendGrid::UC, LegendScale::LowerMovement },
};

// The second line of an entry: the caption of its scale, as it stands above the scale's numbers.
// An antepartum monitor's paper has no blood pressure, temperature or saturation scale (its right
// scales repeat the left ones): there a curve the settings show anyway names the range the grid
// spans for it.
CString LegendScaleText(LegendScale scale, const NyraConfig& cfg, bool antepartum, const TrendStyle& style)
{
    const CString pressure = NRConstMap::GetNIBPUnitText(cfg.NIBPUnit);
    const CString temperature = NRConstMap::GetTempUnitText(cfg.TempUnit);
    const auto range = [](const CString& low, const CString& high, const CString& unit) {
        return InParentheses(low + "-" + high + " " + unit);
    };
    switch (scale) {
    case LegendScale::HeartRate: return InParentheses(HeartRateUnit(style));
    case LegendScale::BloodPressure:
        return antepartum ? range("0", cfg.NIBPUnit == 2 ? "40" : "300", pressure) : InParentheses(pressure);
    case LegendScale::Pressure: return InParentheses(pressure);
    case LegendScale::Temperature:
        return antepartum ? range(cfg.TempUnit == 2 ? "59" : "15", cfg.TempUnit == 2 ? "113" : "45", temperature)
                          : InParentheses(temperature);
    case LegendScale::Saturation: return antepartum ? range("70", "100", "%") : InParentheses("%");
    case LegendScale::UpperMovement: return InParentheses(KTGF::GetString(IDS_FM_UPPER_HALF));
    case LegendScale::LowerMovement: return InParentheses(KTGF::GetString(IDS_FM_LOWER_HALF));
    }
    return CString();
}

// A grid's list: its curves grouped by the scale they are read on, each group under the scale's
// caption (in the paper's text colour) and each name in its curve's colour; on paper a sample of
// the curve's pen stands under its name, the length of two lines (the pen's width tells the black
// curves apart).
struct LegendGroup
{
    CString scale;
    std::vector<const LegendEntry*> entries;
};

struct LegendRows
{
    int line;   // line height of the legend font
    int name;   // from a name's top to the next line
    int sample; // from a name's top to its line sample
    int gap;    // between two groups
    LegendRows(int h, bool print) : line(h), name(print ? h + h / 2 : h), sample(h + h / 4), gap(h / 4) {}

    int Height(const std::vector<LegendGroup>& groups) const
    {
        int height = 0;
        for (const LegendGroup& g : groups)
            height += (height > 0 ? gap : 0) + line + static_cast<int>(g.entries.size()) * name;
        return height;
    }
};

// The entries of one grid that show data in the strip, grouped by their scales in the order the
// scales first come.
std::vector<LegendGroup> LegendGroups(TrendGrid grid, const CTrendSource& source, UINT first, UINT records,
                                      const NyraConfig& cfg, bool antepartum, const TrendStyle& style)
{
    std::vector<LegendGroup> groups;
    for (const LegendEntry& e : kLegend) {
        if (e.grid != grid || !source.IsValidRange(e.kind, first, records))
            continue;
        const CString scale = LegendScaleText(e.scale, cfg, antepartum, style);
        auto group = std::find_if(groups.begin(), groups.end(), [&](const LegendGroup& g) { return g.scale == scale; });
        if (group == groups.end())
            group = groups.insert(groups.end(), LegendGroup { scale, {} });
        group->entries.push_back(&e);
    }
    return groups;
}

void DrawLegend(CDC* dc, const Strip& s, Tools& t, const NyraConfig& cfg, const CTrendSource& source, UINT first,
                UINT records, DRAW_MODE mode, bool antepartum, const TrendStyle& style)
{
    dc->SelectObject(&t.legendFont);
    const bool print = mode == DRAW_PRINT;
    const LegendRows rows(dc->GetTextExtent("0", 1).cy, print);
    const std::vector<LegendGroup> lists[2] = {
        LegendGroups(TrendGrid::FHR, source, first, records, cfg, antepartum, style),
        LegendGroups(TrendGrid::UC, source, first, records, cfg, antepartum, style)
    };
    // The FHR grid's list from its top down; the UC grid's from its top, or, where it is longer
    // than that grid is high, ending on its bottom edge (beside the FHR grid's lower part), but
    // never over the FHR grid's list.
    const int fhrEnd = s.fhr.top + rows.Height(lists[0]) + rows.line;
    const int ucTop = std::max(fhrEnd, std::min<int>(s.uc.top, s.uc.bottom - rows.Height(lists[1])));
    const int tops[2] = { s.fhr.top, ucTop };
    const int x = rows.line;
    const auto line = [&](const CString& text, int y) {
        CRect box(x, y, x + dc->GetTextExtent(text).cx, y + rows.line);
        dc->DrawText(text, &box, DT_LEFT | DT_SINGLELINE | DT_NOCLIP);
    };
    for (int list = 0; list < 2; ++list) {
        int y = tops[list];
        for (const LegendGroup& group : lists[list]) {
            dc->SetTextColor(t.text);
            line(group.scale, y);
            y += rows.line;
            for (const LegendEntry* e : group.entries) {
                dc->SetTextColor(print ? kBlack : cfg.*TrendPenOf(e->pen).colour);
                line(KTGF::GetString(e->stringId), y);
                if (print) {
                    dc->SelectObject(&t.curve[e->pen]);
                    dc->MoveTo(x, y + rows.sample);
                    dc->LineTo(x + 2 * rows.line, y + rows.sample);
                }
                y += rows.name;
            }
            y += rows.gap;
        }
    }
}

// The widest legend line (a name, a scale or, on paper, a line sample) in the legend font of
// cells `cell` pixels wide, whatever the units and the monitor's layout.
int LegendWidth(CDC* dc, int cell, const TrendStyle& style)
{
    CFont font;
    font.CreateFont(FontHeight(dc, cell, style), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 2, 1, 0, 0, "Arial");
    CFont* old = dc->SelectObject(&font);
    // The widest of each unit's texts, so that a station set to other units keeps its paper.
    NyraConfig units;
    int widest = 2 * dc->GetTextExtent("0", 1).cy;
    for (const LegendEntry& e : kLegend) {
        widest = std::max<int>(widest, dc->GetTextExtent(KTGF::GetString(e.stringId)).cx);
        for (int unit : { 1, 2 }) {
            units.NIBPUnit = unit;
            units.TempUnit = unit;
            for (bool antepartum : { false, true })
                widest =
                    std::max<int>(widest, dc->GetTextExtent(LegendScaleText(e.scale, units, antepartum, style)).cx);
        }
    }
    dc->SelectObject(old);
    return widest;
}

// ---- 4. curves, marks and time labels ----------------------------------------------------------

// The strip's entries, copied once; a missing entry stays empty. Only entries the source holds
// are copied, so a strip far longer than the store costs no more than the store.
class StripEntries
{
public:
    StripEntries(const CTrendSource& source, uint64_t firstSample, uint64_t endSample)
        : m_firstRecord(firstSample / kSamplesPerRecord)
    {
        const uint64_t count = source.GetCountsOfTrendData();
        if (endSample <= firstSample || m_firstRecord >= count)
            return;
        const uint64_t lastRecord = std::min((endSample - 1) / kSamplesPerRecord, count - 1);
        m_entries.resize(static_cast<size_t>(lastRecord - m_firstRecord + 1));
        PKParam_v110 entry;
        for (size_t i = 0; i < m_entries.size(); ++i)
            if (source.CopyTrendDataAtIndex(static_cast<UINT>(m_firstRecord + i), entry))
                m_entries[i] = entry;
    }

    // The entry of a sample, or null when the store had none.
    const PKParam_v110* OfSample(uint64_t sample) const
    {
        const uint64_t i = sample / kSamplesPerRecord - m_firstRecord;
        return i < m_entries.size() && m_entries[i] ? &*m_entries[i] : nullptr;
    }

private:
    uint64_t m_firstRecord;
    std::vector<std::optional<PKParam_v110>> m_entries;
};

struct Samples
{
    uint64_t first;    // S
    uint64_t end;      // E
    uint64_t limit;    // min(E, L)
    const Strip& strip;

    int X(uint64_t s) const
    {
        const uint64_t k = s - first;
        return strip.fhr.left + static_cast<int>(k == 0 ? 0 : strip.fhr.Width() * static_cast<int64_t>(k) / static_cast<int64_t>(end - first));
    }
};

// A curve as runs of points; a run ends where the pen is lifted. The buffer is sized once for
// the strip (at most kMaxPolylinePoints); a run that fills it is drawn and goes on from its
// last point, so the line stays unbroken and nothing is allocated while points are added.
class CurveRuns
{
public:
    CurveRuns(CDC* dc, TrendRenderStats* stats, uint64_t samples) : m_dc(dc), m_stats(stats)
    {
        m_points.reserve(static_cast<size_t>(std::min<uint64_t>(samples, kMaxPolylinePoints)));
    }
    ~CurveRuns() { Lift(); }

    void To(int x, int y)
    {
        if (m_points.size() == kMaxPolylinePoints) {
            const POINT last = m_points.back();
            Lift();
            m_points.push_back(last);
        }
        m_points.push_back(POINT { x, y });
    }
    void Lift()
    {
        if (m_points.size() >= 2) {
            m_dc->Polyline(m_points.data(), static_cast<int>(m_points.size()));
            if (m_stats) {
                m_stats->curveSegments += m_points.size() - 1;
                ++m_stats->polylines;
            }
        }
        m_points.clear();
    }

private:
    CDC* m_dc;
    TrendRenderStats* m_stats;
    std::vector<POINT> m_points;
};

// A curve over the strip's samples. Every curve starts the strip in a gap; an invalid sample
// lifts the pen. The jump test compares a valid sample with the previous valid one.
void DrawCurve(CDC* dc, const TrendCurve& curve, const StripEntries& entries, const Samples& span, Tools& t,
               const TrendStyle& style, TrendRenderStats* stats)
{
    const Strip& s = span.strip;
    const CRect& grid = curve.grid == TrendGrid::FHR ? s.fhr : s.uc;
    dc->SelectObject(&t.curve[curve.pen]);
    // A value off its scale stays off the paper: the curve is cut at the grid's frame, so it
    // never runs over the scales and captions around the grid.
    const int saved = dc->SaveDC();
    dc->IntersectClipRect(grid.left, grid.top, grid.right + 1, grid.bottom + 1);
    struct Restore
    {
        CDC* dc;
        int saved;
        ~Restore() { dc->RestoreDC(saved); }
    } restore { dc, saved };
    CurveRuns runs(dc, stats, span.limit - span.first);
    bool inGap = true;
    bool havePrevious = false;
    int previous = 0;
    for (uint64_t smp = span.first; smp < span.limit; ++smp) {
        const PKParam_v110* entry = entries.OfSample(smp);
        const int i = static_cast<int>(smp % kSamplesPerRecord);
        if (!entry || !entry->IsValidData(curve.kind, i)) {
            runs.Lift();
            inGap = true;
            continue;
        }
        const int v = curve.value(*entry, i);
        const int compared = curve.jumpValue(v);
        const bool jump = curve.jumpLimit > 0 && havePrevious && std::abs(compared - previous) > curve.jumpLimit;
        previous = compared;
        havePrevious = true;
        if (jump) {
            runs.Lift();
            inGap = true;
        }
        const bool swallowed = inGap && style.gapSwallowsSample;
        inGap = false;
        if (jump && style.gapSwallowsSample) {
            inGap = true; // the jump itself is the gap; the next valid sample ends it
            continue;
        }
        if (swallowed)
            continue;
        runs.To(span.X(smp), grid.bottom - curve.height(v, grid.Height()));
    }
}

// The base line of the NIBP marks and the stimulator: the FHR grid's bottom edge, or the top of
// its bottom row.
int MarkBase(const Strip& s, const TrendStyle& style)
{
    return style.marksOnBottomRow ? s.fhr.bottom - s.cell : s.fhr.bottom;
}

void DrawNIBP(CDC* dc, const PKParam_v110& p, int x, const Strip& s, const TrendStyle& style)
{
    const int half = s.cell / 2;
    const int base = MarkBase(s, style);
    const int h = base - s.fhr.top;
    const int ys = base - NIBPHeight(p.GetNIBPSys(), h);
    const int ym = base - NIBPHeight(p.GetNIBPMean(), h);
    const int yd = base - NIBPHeight(p.GetNIBPDia(), h);
    for (int y : { ys, ym, yd }) {
        dc->MoveTo(x - half, y);
        dc->LineTo(x - half + s.cell, y);
    }
    dc->MoveTo(x, ys);
    dc->LineTo(x, yd);
}

void DrawMovementBox(CDC* dc, CBrush* brush, int x, int top, const Strip& s)
{
    const int width = s.cell / 6;
    const int height = s.fhrRow / 8;
    CRect box(x - width / 2, top, x - width / 2 + width, top + height);
    dc->FillRect(&box, brush);
}

void DrawMarker(CDC* dc, int x, const Strip& s, const TrendStyle& style)
{
    const int a = s.cell / 3;
    const int y = style.marksOnBottomRow ? s.fhr.bottom + a : s.fhr.bottom;
    dc->MoveTo(x - a, y + a);
    dc->LineTo(x, y);
    dc->LineTo(x + a, y + a);
    dc->MoveTo(x, y);
    dc->LineTo(x, y + Trunc(2.0 / 3.0 * s.cell));
}

void DrawStimulator(CDC* dc, int x, const Strip& s, const TrendStyle& style)
{
    const int y = MarkBase(s, style);
    const int q = s.cell / 5;
    dc->MoveTo(x + q, y);
    for (int step = 1; step <= 5; ++step)
        dc->LineTo(step % 2 ? x - q : x + q, y + step * q);
}

// The zeroing level: 0, 10, 20, -10 or -20 for the zeroing values 1 to 5.
const char* ZeroingLevel(int value)
{
    static constexpr const char* kLevels[] = { "0", "10", "20", "-10", "-20" };
    return value >= 1 && value <= 5 ? kLevels[value - 1] : nullptr;
}

// The zeroing mark at x: the arrow just inside the UC grid's top frame and the level under it,
// both lower down where they would stand on one of the grid's scale numbers (`numbers`, their
// boxes), so that an event on a scale's column hides no number and no number hides it.
void DrawZeroing(CDC* dc, const PKParam_v110& p, int x, const Strip& s, Tools& t, const std::vector<CRect>& numbers)
{
    constexpr char kArrow[] = "\u25BC";
    dc->SelectObject(&t.scaleFont);
    const int uc = p.GetUCZeroing();
    const char* level = ZeroingLevel(uc) ? ZeroingLevel(uc) : ZeroingLevel(p.GetIUPZeroing());
    const CSize arrow = dc->GetTextExtent(kArrow);
    const CSize below = level ? dc->GetTextExtent(level) : CSize(0, 0);
    const int half = std::max(arrow.cx, below.cx) / 2;
    int top = s.uc.top + 1;
    for (bool moved = true; moved;) {
        moved = false;
        const CRect mark(x - half, top, x + half + 1, top + arrow.cy + below.cy);
        for (const CRect& number : numbers)
            if (mark.left < number.right && number.left < mark.right && mark.top < number.bottom &&
                number.top < mark.bottom) {
                top = number.bottom + 1;
                moved = true;
            }
    }
    // On the paper's colour: the mark stands inside the UC grid.
    dc->SetBkMode(OPAQUE);
    dc->SetBkColor(t.paper);
    dc->SetTextColor(t.zeroText);
    const CRect glyph = TextBelow(dc, kArrow, x, top, true);
    if (level)
        TextBelow(dc, level, x, glyph.bottom, true);
    dc->SetBkMode(TRANSPARENT);
}

// The clock of a trend: entry r stands for the second `start` + r. Time marks and labels fall
// on whole multiples of their interval on this clock (whole minutes), wherever a strip starts,
// so that every label names the time of the mark it stands at.
class TrendClock
{
public:
    explicit TrendClock(const COleDateTime& start)
    {
        if (start.GetStatus() != COleDateTime::valid)
            return;
        m_start = COleDateTime(start.GetYear(), start.GetMonth(), start.GetDay(), start.GetHour(), start.GetMinute(),
                               start.GetSecond());
        m_secondOfDay = start.GetHour() * 3600 + start.GetMinute() * 60 + start.GetSecond();
    }

    // The first entry from `from` on whose second is a whole multiple of `every` seconds of the
    // day (`every` divides a day).
    uint64_t FirstAt(uint64_t from, uint64_t every) const
    {
        const uint64_t phase = (m_secondOfDay + from) % every;
        return phase == 0 ? from : from + every - phase;
    }
    COleDateTime At(uint64_t entry) const
    {
        return m_start + COleDateTimeSpan(static_cast<long>(entry / 86400), static_cast<int>(entry / 3600 % 24),
                                          static_cast<int>(entry / 60 % 60), static_cast<int>(entry % 60));
    }
    // The label of the mark at `entry`: its minute, and its second too where the mark does not
    // stand on a whole minute (the marks of "20mm/min" every 90 seconds), so that a label never
    // names another time than its mark's.
    CString Label(uint64_t entry) const
    {
        const COleDateTime at = At(entry);
        return at.Format(at.GetSecond() == 0 ? "%Y-%m-%d %H:%M" : "%Y-%m-%d %H:%M:%S");
    }
    // Whether the mark at `entry` stands on a whole minute.
    bool OnMinute(uint64_t entry) const { return (m_secondOfDay + entry) % 60 == 0; }

private:
    COleDateTime m_start;
    uint64_t m_secondOfDay { 0 };
};

// A time label starting at x (its mark), when it ends by the grid's right edge (a label that
// would run past it is left out; the next page shows it), in the colour of the paper's other
// texts. Whether it was drawn.
bool DrawTimeLabel(CDC* dc, const CString& text, int x, const Strip& s, Tools& t)
{
    dc->SelectObject(&t.scaleFont);
    if (x + dc->GetTextExtent(text).cx > s.uc.right)
        return false;
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(t.text);
    TextBelow(dc, text, x, s.uc.bottom + Trunc(s.cell / 2), false);
    return true;
}

// How many label places to step from one time label to the next: 1 where a label fits between
// two (12 columns), more where the columns are too narrow for it.
uint64_t TimeLabelStride(CDC* dc, const Strip& s, Tools& t, const TrendClock& clock)
{
    dc->SelectObject(&t.scaleFont);
    // The labels the interval places stand on whole minutes.
    const int width = dc->GetTextExtent(clock.Label(clock.FirstAt(0, 60))).cx + t.lineHeight / 2;
    const int between = std::max(12 * s.cell, 1);
    return static_cast<uint64_t>((width + between - 1) / between);
}

// The time marks under the UC grid, every six columns of time on the clock (a minute at
// "30mm/min"), each a third of a column long, across the whole strip: the paper's time scale.
// The labels stand at every second mark (TimeLabelInterval).
// The entries that the time marks of a strip stand at, every six columns of time on the clock
// (none at an unknown speed).
std::vector<uint64_t> TimeMarkEntries(const Samples& span, const TrendClock& clock, int speed)
{
    std::vector<uint64_t> entries;
    const uint64_t every = 6 * SecondsPerColumn(speed);
    if (every == 0)
        return entries;
    const uint64_t firstEntry = span.first / kSamplesPerRecord;
    const uint64_t endEntry = (span.end + kSamplesPerRecord - 1) / kSamplesPerRecord;
    for (uint64_t r = clock.FirstAt(firstEntry, every); r < endEntry; r += every)
        entries.push_back(r);
    return entries;
}

void DrawTimeMarks(CDC* dc, const Samples& span, Tools& t, const TrendClock& clock, int speed)
{
    const Strip& s = span.strip;
    const int tick = Trunc(s.cell / 3.0);
    dc->SelectObject(&t.gridOuter);
    for (const uint64_t r : TimeMarkEntries(span, clock, speed)) {
        const int x = span.X(r * kSamplesPerRecord);
        dc->MoveTo(x, s.uc.bottom);
        dc->LineTo(x, s.uc.bottom + tick);
    }
}

// A page whose labels all fell past its data or too near its right edge (a short last page)
// would name no time at all: it names its first mark on a whole minute whose label fits, else its
// first mark whose label (with its seconds) fits, so that every printed page can be read
// against the clock.
void LabelFirstMark(CDC* dc, const Samples& span, Tools& t, const TrendClock& clock, int speed)
{
    const std::vector<uint64_t> marks = TimeMarkEntries(span, clock, speed);
    for (const bool onMinute : { true, false })
        for (const uint64_t r : marks)
            if ((!onMinute || clock.OnMinute(r)) &&
                DrawTimeLabel(dc, clock.Label(r), span.X(r * kSamplesPerRecord), span.strip, t))
                return;
}

void DrawMarksAndLabels(CDC* dc, const StripEntries& entries, const Samples& span, Tools& t, const NyraConfig& cfg,
                        const CTrendSource& source, int speed, DRAW_MODE mode, const TrendStyle& style,
                        bool antepartum, bool timeMarks)
{
    const Strip& s = span.strip;
    // The UC grid's scale numbers, which the zeroing marks keep clear of (measured at the first
    // mark: most strips have none).
    std::optional<std::vector<CRect>> ucNumbers;
    const auto numbers = [&]() -> const std::vector<CRect>& {
        if (!ucNumbers) {
            ucNumbers.emplace();
            dc->SelectObject(&t.scaleFont);
            for (const TrendScaleLabel& label :
                 ScaleLabels(s, cfg, antepartum, SparseScale(dc, t.fontHeight, style), t.lineHeight))
                if (label.y >= s.uc.top)
                    ucNumbers->push_back(ScaleNumberBox(dc, label.text, label.x, label.y, s.uc));
        }
        return *ucNumbers;
    };
    const TrendClock clock(source.GetStartTimeOfTrend());
    if (timeMarks)
        DrawTimeMarks(dc, span, t, clock, speed);
    // Labels on whole multiples of their interval on the clock (samples of whole seconds).
    const uint64_t labelEvery = TimeLabelInterval(speed) / kSamplesPerRecord * TimeLabelStride(dc, s, t, clock);
    uint64_t nextLabel = labelEvery ? clock.FirstAt(span.first / kSamplesPerRecord, labelEvery) * kSamplesPerRecord
                                    : UINT64_MAX;
    const int fmdHeight = s.fhrRow / 8;
    bool labelled = false;
    for (uint64_t smp = span.first; smp < span.limit; ++smp) {
        const PKParam_v110* entry = entries.OfSample(smp);
        const bool label = smp == nextLabel;
        if (label)
            nextLabel += labelEvery * kSamplesPerRecord;
        if (!entry) {
            if (label && style.labelsWithoutData)
                labelled |= DrawTimeLabel(dc, clock.Label(smp / kSamplesPerRecord), span.X(smp), s, t);
            continue;
        }
        const PKParam_v110& p = *entry;
        const int i = static_cast<int>(smp % kSamplesPerRecord);
        const int x = span.X(smp);
        if (cfg.IsVisible(ParamKind::NIBP) && p.IsValidData(ParamKind::NIBP, i)) {
            dc->SelectObject(&t.curve[PEN_NIBP]);
            DrawNIBP(dc, p, x, s, style);
        }
        if (cfg.IsVisible(ParamKind::FMD1) && p.GetFMD1(i))
            DrawMovementBox(dc, &t.fmd1, x, s.uc.top - 3 * fmdHeight, s);
        if (cfg.IsVisible(ParamKind::FMD2) && p.GetFMD2(i))
            DrawMovementBox(dc, &t.fmd2, x, s.uc.top - fmdHeight, s);
        if (cfg.IsVisible(ParamKind::Marker) && p.IsValidData(ParamKind::Marker, i)) {
            dc->SelectObject(&t.curve[PEN_MARKER]);
            DrawMarker(dc, x, s, style);
        }
        if (cfg.IsVisible(ParamKind::Stimulator) && p.IsValidData(ParamKind::Stimulator, i)) {
            dc->SelectObject(&t.curve[PEN_STIMULATOR]);
            DrawStimulator(dc, x, s, style);
        }
        if (cfg.IsVisible(ParamKind::Zeroing) && p.IsValidData(ParamKind::Zeroing, i))
            DrawZeroing(dc, p, x, s, t, numbers());
        if (label)
            labelled |= DrawTimeLabel(dc, clock.Label(smp / kSamplesPerRecord), x, s, t);
    }
    if (!labelled && mode == DRAW_PRINT)
        LabelFirstMark(dc, span, t, clock, speed);
}

} // namespace

std::vector<TrendScaleLabel> TrendScaleLabels(CRect fhr, CRect uc, UINT columns, const NyraConfig& cfg,
                                              BYTE monitorLayout, const TrendStyle& style)
{
    if (columns == 0)
        return {};
    const Strip strip(fhr, uc, columns);
    // Measured as drawn on the screen.
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    const int fontHeight = FontHeight(&dc, strip.cell, style);
    return ScaleLabels(strip, cfg, monitorLayout == MONITOR_LAYOUT_ANTEPARTUM, SparseScale(&dc, fontHeight, style),
                       TrendTextHeight(&dc, strip.cell, style));
}

std::vector<int> TrendTimeMarkXs(CRect fhr, CRect uc, UINT columns, const CTrendSource& source, UINT index, int speed)
{
    std::vector<int> xs;
    if (columns == 0)
        return xs;
    const Strip strip(fhr, uc, columns);
    if (strip.cell <= 0)
        return xs;
    const uint64_t first = static_cast<uint64_t>(index) * kSamplesPerRecord;
    const uint64_t stripEnd = (static_cast<uint64_t>(index) + RecordsPerStrip(columns, speed)) * kSamplesPerRecord;
    const Samples span { first, stripEnd, stripEnd, strip };
    for (const uint64_t r : TimeMarkEntries(span, TrendClock(source.GetStartTimeOfTrend()), speed))
        xs.push_back(span.X(r * kSamplesPerRecord));
    return xs;
}

int TrendSpeedCaptionWidth(CDC* dc, int speed, int cell, const TrendStyle& style)
{
    CFont font;
    font.CreateFont(FontHeight(dc, cell, style), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 2, 1, 0, 0, "Arial");
    CFont* old = dc->SelectObject(&font);
    const int width = dc->GetTextExtent(TrendSpeedCaption(speed)).cx;
    dc->SelectObject(old);
    return width;
}

int TrendTextHeight(CDC* dc, int cell, const TrendStyle& style)
{
    CFont font;
    font.CreateFont(FontHeight(dc, cell, style), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 2, 1, 0, 0, "Arial");
    return LineHeight(dc, font);
}

void LayoutTrendPaper(CDC* dc, CRect area, CRect& fhr, CRect& uc, double fhrRatio, double ucRatio, CRect margin,
                      UINT& columns, int speed, const TrendStyle& style, bool legend)
{
    const UINT asked = columns;
    // The room the texts take depends on the cell, the cell on the room: a few rounds settle it.
    for (int round = 0; round < 4; ++round) {
        columns = asked;
        GetTrendRect(area, fhr, uc, fhrRatio, ucRatio, margin, columns);
        if (columns == 0)
            return;
        const int cell = fhr.Width() / static_cast<int>(columns);
        const int line = TrendTextHeight(dc, cell, style);
        bool changed = false;
        const auto atLeast = [&changed](LONG& value, int least) {
            if (value < least) {
                value = least;
                changed = true;
            }
        };
        atLeast(margin.top, line + 1);                 // the FHR grid's captions
        atLeast(margin.bottom, cell / 2 + line + 1);   // the time labels under the UC grid
        if (!style.speedCaptionCentred)                // the trend speed right of the FHR grid
            atLeast(margin.right, TrendSpeedCaptionWidth(dc, speed, cell, style) + 1);
        if (legend)                                    // the legend, a line from the page's left edge
            atLeast(margin.left, line + LegendWidth(dc, cell, style) + line / 2 - std::max<int>(area.left, 0));
        // The UC grid's captions and fetal-movement marks between the grids, a pixel clear of
        // the FHR grid's frame.
        const int inner = area.Height() - margin.top - margin.bottom;
        const int gap = line + 2 + FetalMovementBand(fhr.Height() / 21);
        if (uc.top - fhr.bottom < gap && inner > 0) {
            const double ucHeight = uc.Height();
            fhrRatio = std::max(0.0, (inner - ucHeight - gap) / inner);
            changed = true;
        }
        if (!changed)
            return;
    }
    columns = asked;
    GetTrendRect(area, fhr, uc, fhrRatio, ucRatio, margin, columns);
}

void LayoutPrintedTrendPaper(CDC* dc, CRect area, CRect& fhr, CRect& uc, CRect margin, UINT& columns,
                             int speed, const TrendStyle& style, bool legend, int leastTop, int wantedTop)
{
    columns = 0;
    fhr = uc = CRect(0, 0, 0, 0);
    if (dc == nullptr || dc->GetSafeHdc() == nullptr)
        return;
    const int dotsX = dc->GetDeviceCaps(LOGPIXELSX);
    const int dotsY = dc->GetDeviceCaps(LOGPIXELSY);
    // The grids' sizes do not depend on the margins: nor does the room their texts need.
    UINT most = 0;
    GetPrintedTrendRect(area, CRect(0, 0, 0, 0), dotsX, dotsY, fhr, uc, most);
    if (most == 0)
        return;
    const int cell = fhr.Width() / static_cast<int>(most);
    const int line = TrendTextHeight(dc, cell, style);
    // Between the grids the UC grid's captions over its fetal-movement marks, a pixel clear of
    // the FHR grid's frame. A page too low for them (a printer's margins took some of it) gives
    // them room from its top and bottom margins, in proportion to what each can spare: the top
    // keeps the caller's texts and the FHR grid's captions, the bottom the time labels.
    const int between = line + 2 + FetalMovementBand(fhr.Height() / 21);
    const int missing =
        fhr.Height() + uc.Height() + between - (area.Height() - margin.top - margin.bottom);
    if (missing > 0) {
        const int spareTop = std::max(0, static_cast<int>(margin.top) - (leastTop + line + 1));
        const int spareBottom = std::max(0, static_cast<int>(margin.bottom) - (cell / 2 + line + 1));
        const int taken = std::min(missing, spareTop + spareBottom);
        if (taken > 0) {
            const int fromTop = static_cast<int>(static_cast<long long>(taken) * spareTop / (spareTop + spareBottom));
            margin.top -= fromTop;
            margin.bottom -= taken - fromTop;
        }
    }
    // The caller's texts get room down to `wantedTop` as far as the page has it: the paper comes
    // down into what is free on the page and what the bottom margin can spare.
    const int wanted = wantedTop + line + 1 - static_cast<int>(margin.top);
    if (wanted > 0) {
        const int free = std::max(0, -missing);
        const int spareBottom = std::max(0, static_cast<int>(margin.bottom) - (cell / 2 + line + 1));
        const int down = std::min(wanted, free + spareBottom);
        margin.top += down;
        margin.bottom -= std::max(0, down - free);
    }
    GetPrintedTrendRect(area, margin, dotsX, dotsY, fhr, uc, columns);
    // The left scale stands 6 columns in, the temperature's in the middle, the right scale 6 in
    // from the right: on fewer than 18 columns two scales would share a column.
    const auto noPaper = [&] {
        fhr = uc = CRect(0, 0, 0, 0);
        columns = 0;
    };
    if (columns < kLeastPrintedColumns) {
        noPaper();
        return;
    }
    // The legend's names (and on paper their line samples, two lines long) start a line from
    // the page's left edge; the trend speed right of the FHR grid ends at least as far from
    // the page's right edge.
    const int left = legend ? line + std::max(LegendWidth(dc, cell, style), 2 * line) + line / 2 : 0;
    const int right = style.speedCaptionCentred ? 0 : TrendSpeedCaptionWidth(dc, speed, cell, style) + line;
    while (fhr.left < left || area.right - fhr.right < right) {
        UINT fewer = columns - 6;
        if (fewer < kLeastPrintedColumns) {
            noPaper();
            return;
        }
        GetPrintedTrendRect(area, margin, dotsX, dotsY, fhr, uc, fewer);
        columns = fewer;
    }
}

// ---- the strip -------------------------------------------------------------------------------------

int RenderTrendStrip(CDC* dc, CRect fhr, CRect uc, UINT columns, const CTrendSource* source, UINT& index, int end,
                     int speed, DRAW_MODE mode, int legend, int what, const TrendStyle& style,
                     TrendRenderStats* stats)
{
    if (!dc || !dc->GetSafeHdc() || columns == 0 || !source)
        return 0;
    const Strip strip(fhr, uc, columns);
    // Grids narrower than one pixel a column (a caller's own rectangles) have nothing to draw on.
    if (strip.cell <= 0)
        return 0;

    const NyraConfig cfg = source->GetTrendConfig();
    const bool antepartum = source->GetMonitorLayout() == MONITOR_LAYOUT_ANTEPARTUM;
    const UINT records = RecordsPerStrip(columns, speed);
    const int saved = dc->SaveDC();
    {
        Tools tools(dc, cfg, mode, strip.cell, style);
        if (what == TREND_DRAW_ALL || what == TREND_DRAW_GRID) {
            DrawGrid(dc, strip, tools);
            DrawScales(dc, strip, tools, cfg, antepartum, speed, style);
            if (legend)
                DrawLegend(dc, strip, tools, cfg, *source, index, records, mode, antepartum, style);
        }
        if (what == TREND_DRAW_ALL || what == TREND_DRAW_CURVES || what == TREND_DRAW_DATA ||
            what == TREND_DRAW_TIME_MARKS) {
            const uint64_t first = static_cast<uint64_t>(index) * kSamplesPerRecord;
            const uint64_t stripEnd = (static_cast<uint64_t>(index) + records) * kSamplesPerRecord;
            const uint64_t limit = end >= 0 ? std::min<uint64_t>(stripEnd, static_cast<uint64_t>(end) * kSamplesPerRecord) : stripEnd;
            index += records;
            const Samples span { first, stripEnd, std::max(limit, first), strip };
            if (what == TREND_DRAW_TIME_MARKS) {
                DrawTimeMarks(dc, span, tools, TrendClock(source->GetStartTimeOfTrend()), speed);
            } else {
                const StripEntries entries(*source, first, span.limit);
                for (const TrendCurve& curve : TrendCurves())
                    if (cfg.IsVisible(curve.kind))
                        DrawCurve(dc, curve, entries, span, tools, style, stats);
                DrawMarksAndLabels(dc, entries, span, tools, cfg, *source, speed, mode, style, antepartum,
                                   what != TREND_DRAW_DATA);
            }
        }
        dc->RestoreDC(saved);
    }
    return 1;
}

} // namespace nrdata::trend
