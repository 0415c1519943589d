// The wave page control: scale, scroll bars and the paper, texts and traces of the snapshot.
#include "tarlux/wave/CWaveViewCtrl.h"

#include "tarlux/app/ReviewGlobals.h"
#include "tarlux/common/ReviewControlClass.h"
#include "tarlux/common/ReviewScroll.h"
#include "tarlux/context/CReviewContext.h"
#include "tarlux/res/TarluxResources.h"

#include "ktutil/KTGF.h"
#include "nrdata/config/NyraConfig.h"
#include "nrdata/constmap/NRConstMap.h"
#include "nrdata/packet/PKWave_v110.h"
#include "nrdata/record/RecordFileFormat.h"

#include "platform/core/ResourceModule.h"
#include "platform/gdi/CBitmap.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CFont.h"
#include "platform/gdi/CPen.h"
#include "platform/gdi/SysColors.h"
#include "platform/gdi/WindowDCs.h"
#include "platform/msg/WindowClass.h"
#include "platform/ui/controls/Button.h"

#include <algorithm>
#include <cstdint>
#include <functional>

using namespace platform::msgmap;

namespace tarlux {
namespace {

// Both tables are indexed by channel number in the same order (ECG, SpO2, FECG, FSpO2): the
// constructor reads the names from the first, and DrawWaves uses the second to test each sample's
// validity for its channel.
constexpr UINT kChannelNameIds[kWaveChannelCount] = { IDS_PARAM_ECG, IDS_PARAM_MSPO2, IDS_PARAM_FECG, IDS_PARAM_FSPO2 };
constexpr int kWaveKinds[kWaveChannelCount] = { WAVE_KIND_ECG, WAVE_KIND_SPO2, WAVE_KIND_FECG, WAVE_KIND_FSPO2 };
// The channel boundaries of the strip, drawn with the heavy pen.
constexpr int kChannelRows[] = { 0, 10, 18, 28, 36 };
// The ECG and FECG baselines carry the calibration pulses and the gain texts.
constexpr int kEcgBaselineRow = 7;
// Both rows are grid rows counted from the strip's top. DrawGains sets its texts from these rows
// down, and DrawCalibrationPulses stands its pulses on them.
constexpr int kFecgBaselineRow = 25;
// The "Record Start" text stands this far right of the sweep speed.
constexpr int kRecordStartX = 500;
// The lead text stands this far right of the channel name's box.
constexpr int kLeadOffset = 180;

// Cuts toward zero. The callers add 0.5 first, which rounds the result for values that are not
// negative: 360.5 becomes 360 and 360.4 becomes 360.
int Trunc(double v) { return static_cast<int>(v); }

COLORREF Colour(int value) { return static_cast<COLORREF>(value); }

// Any channel number other than ECG, SpO2 or FECG reads the FSpO2 sample.
int SampleOf(const PKWave_v110& wave, int channel, int i)
{
    switch (channel) {
    case kWaveECG: return wave.GetECG(i);
    case kWaveSpO2: return wave.GetSpO2(i);
    case kWaveFECG: return wave.GetFECG(i);
    default: return wave.GetFSpO2(i);
    }
}

// The snapshot exists and its time can be shown.
bool HasSnapshotTime(const CRecordReader& reader)
{
    // The header's "Record Start" text and the time labels both depend on this test. The tick
    // lines above the paper are drawn even when it fails.
    return reader.GetWaveCount() > 0 && reader.GetSnapshotTime().GetStatus() == COleDateTime::valid;
}

} // namespace

CWaveViewCtrl::CWaveViewCtrl()
{
    // The class is registered under both the instance handle and the resource handle, so the
    // control can be created from a dialog template held in either module.
    RegisterWindowClass(AfxGetInstanceHandle());
    RegisterWindowClass(AfxGetResourceHandle());
    // The channel names are loaded once here, and DrawChannelNames reuses them on every paint.
    for (int channel = 0; channel < kWaveChannelCount; ++channel)
        m_channelNames[channel] = KTGF::GetString(kChannelNameIds[channel]);
}

const platform::MessageMap* CWaveViewCtrl::GetThisMessageMap()
{
    static constexpr platform::MessageMapEntry kEntries[] = {
        Message<WM_PAINT, &CWaveViewCtrl::OnPaint>(),
        Message<WM_ERASEBKGND, &CWaveViewCtrl::OnEraseBkgnd>(),
        Message<WM_HSCROLL, &CWaveViewCtrl::OnHScroll>(),
        Message<WM_VSCROLL, &CWaveViewCtrl::OnVScroll>(),
        Message<WM_MOUSEWHEEL, &CWaveViewCtrl::OnMouseWheel>(),
        Message<WM_LBUTTONDOWN, &CWaveViewCtrl::OnLButtonDown>(),
        Message<WM_KEYDOWN, &CWaveViewCtrl::OnKeyDown>(),
        Message<WM_GETDLGCODE, &CWaveViewCtrl::OnGetDlgCode>(),
        Message<WM_SETFOCUS, &CWaveViewCtrl::OnSetFocus>(),
        Message<WM_KILLFOCUS, &CWaveViewCtrl::OnKillFocus>(),
    };
    // Messages without an entry here fall through to CWnd's map.
    static constexpr platform::MessageMap kMap { &CWnd::GetThisMessageMap, kEntries };
    return &kMap;
}

BOOL CWaveViewCtrl::RegisterWindowClass(HINSTANCE instance)
{
    return RegisterReviewControlClass(instance, kClassName);
}

// ---- scale and scroll bars -----------------------------------------------------------------------------

void CWaveViewCtrl::CalcScale()
{
    // Without a window there is no device to ask, so the layout is built for 96 dots per inch.
    int dpi = 96;
    if (::IsWindow(m_hWnd)) {
        CClientDC dc(this);
        dpi = dc.GetDeviceCaps(LOGPIXELSY);
    }
    const NyraConfig& config = ReviewConfig();
    // The layout is rebuilt from the current configuration on each call. A change to the sweep
    // speed or gain therefore shows at the next paint or scroll bar update.
    m_layout = MakeWaveLayout(dpi, config.ReviewSweepSpeed, config.ReviewECGGain, config.ReviewFECGGain);
}

void CWaveViewCtrl::ResetView()
{
    if (!::IsWindow(m_hWnd))
        return;
    // The scroll ranges are rebuilt before the repaint, so OnPaint reads positions that fit the
    // new layout.
    UpdateScrollBars();
    Invalidate(TRUE);
}

void CWaveViewCtrl::ShowFromStart()
{
    if (!::IsWindow(m_hWnd))
        return;
    // The bars keep their place through a rebuild; another study's strip starts at its start.
    SetScrollPos(SB_HORZ, 0, FALSE);
    // The positions are set without redrawing the bars, because ResetView redraws them right
    // after.
    SetScrollPos(SB_VERT, 0, FALSE);
    ResetView();
}

void CWaveViewCtrl::UpdateScrollBars()
{
    if (!::IsWindow(m_hWnd))
        return;
    CalcScale();
    CRect window;
    GetWindowRect(&window);
    CRect client;
    GetClientRect(&client);
    ClientToScreen(&client);
    // After ClientToScreen, the gap between the client's left edge and the window's left edge is
    // the border thickness. Twice that border, taken from the window size, gives the space the
    // client has when no bar is shown.
    const int border = client.left - window.left;
    const int width = window.Width() - 2 * border;
    const int height = window.Height() - 2 * border;
    const int barWidth = ::GetSystemMetrics(SM_CXVSCROLL);
    const int barHeight = ::GetSystemMetrics(SM_CYHSCROLL);
    const int cw = m_layout.CanvasWidth();
    const int ch = m_layout.CanvasHeight();

    bool horizontal = false;
    bool vertical = false;
    // Showing one bar takes room from the other direction. Example: width 800, canvas 780, bar 17.
    // If the height is short, the vertical bar is shown, and 800 − 17 = 783 is still at least 780,
    // so no horizontal bar is needed.
    if (width >= cw) {
        vertical = height < ch;
        horizontal = vertical && width - barWidth < cw;
    } else {
        horizontal = true;
        vertical = height - barHeight < ch;
    }
    int overflow[2] = { 0, 0 };
    if (horizontal && vertical) {
        // When both bars are shown, each one narrows the other's view, so each overflow is
        // measured against the space left after the other bar.
        overflow[0] = cw - (width - barWidth);
        overflow[1] = ch - (height - barHeight);
    } else if (horizontal) {
        overflow[0] = cw - width;
    } else if (vertical) {
        overflow[1] = ch - height;
    }

    const struct
    {
        int bar;
        bool shown;
        int overflow;
    } bars[] = { { SB_HORZ, horizontal, overflow[0] }, { SB_VERT, vertical, overflow[1] } };
    for (const auto& b : bars) {
        const int previous = GetScrollPos(b.bar);
        ShowScrollBar(b.bar, b.shown ? TRUE : FALSE);
        SCROLLINFO info {};
        info.cbSize = sizeof(info);
        if (b.shown) {
            info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
            info.nMin = 0;
            // Counting the page of kScrollPage, the highest thumb position is nMax − nPage + 1,
            // which is the overflow itself. So a position is the number of pixels scrolled.
            // Example: an overflow of 300 allows positions 0 to 300.
            info.nMax = b.overflow + kScrollPage - 1;
            info.nPage = kScrollPage;
            info.nPos = 0;
            SetScrollInfo(b.bar, &info, TRUE);
            // The position from before the rebuild is kept, capped to the new range, so resizing
            // does not throw the view back to the start.
            SetScrollPos(b.bar, std::min(previous, info.nMax), TRUE);
        } else {
            // A hidden bar gets an empty range and position 0. This makes DrawView's hpos and vpos
            // zero in that direction.
            info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
            SetScrollInfo(b.bar, &info, TRUE);
            SetScrollPos(b.bar, 0, TRUE);
        }
    }
}

// ---- painting ------------------------------------------------------------------------------------------

BOOL CWaveViewCtrl::OnEraseBkgnd(CDC*) { return TRUE; }

void CWaveViewCtrl::OnPaint()
{
    CPaintDC dc(this);
    // Everything selected into the paint DC is undone by RestoreDC at the end.
    const int saved = dc.SaveDC();
    CalcScale();
    const int hpos = GetScrollPos(SB_HORZ);
    const int vpos = GetScrollPos(SB_VERT);
    CRect client;
    GetClientRect(&client);
    CDC mem;
    CBitmap bitmap;
    // The page is drawn into an off-screen bitmap and copied in one BitBlt, and OnEraseBkgnd skips
    // erasing. Together these stop the grid from flickering while it scrolls. If either object
    // cannot be created, nothing is painted except the focus frame.
    if (mem.CreateCompatibleDC(&dc) && bitmap.CreateCompatibleBitmap(&dc, client.Width(), client.Height())) {
        CBitmap* oldBitmap = mem.SelectObject(&bitmap);
        DrawView(&mem, client, hpos, vpos);
        dc.BitBlt(0, 0, client.Width(), client.Height(), &mem, 0, 0, SRCCOPY);
        mem.SelectObject(oldBitmap);
    }
    // The focus frame is drawn straight onto the window after the copy, so the bitmap never holds
    // it.
    DrawViewFocus(*this, dc, Colour(ReviewConfig().GraphBackground));
    dc.RestoreDC(saved);
}

void CWaveViewCtrl::DrawView(CDC* pDC, const CRect& clip, int hpos, int vpos)
{
    pDC->SetBkMode(TRANSPARENT);
    HGDIOBJ oldFont = nullptr;
    // The parent's font is taken when the parent answers WM_GETFONT. Otherwise the DC keeps its
    // own font.
    if (CWnd* parent = GetParent())
        if (const auto font = reinterpret_cast<HGDIOBJ>(parent->SendMessage(WM_GETFONT)))
            oldFont = pDC->SelectObject(font);
    // The page's texts in the parent's face, but never smaller than a nurse reads at a glance.
    CFont legible;
    TEXTMETRIC metrics {};
    // Example: if the parent's font is shorter than kLegibleTextHeight, a font of the same face
    // and weight is made at that height. If no parent font was selected, the font it replaces is
    // the one restored at the end.
    if (pDC->GetTextMetrics(&metrics) && metrics.tmHeight < kLegibleTextHeight) {
        char face[LF_FACESIZE] {};
        pDC->GetTextFace(LF_FACESIZE, face);
        legible.CreateFont(kLegibleTextHeight, 0, 0, 0, metrics.tmWeight, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, 0,
                           0, face);
        HGDIOBJ previous = pDC->SelectObject(legible.GetSafeHandle());
        if (oldFont == nullptr)
            oldFont = previous;
    }
    // The whole clip rectangle is filled first, because the background was never erased.
    pDC->FillSolidRect(&clip, Colour(ReviewConfig().GraphBackground));
    if (CReviewContext::HasInstance()) {
        const CRecordReader& reader = CReviewContext::GetInstance()->GetReader();
        // The scroll positions are pixel counts (see UpdateScrollBars), so they are taken straight
        // off the strip's origin to scroll it.
        const int x0 = m_layout.offset + m_layout.OriginX() - hpos;
        const int y0 = m_layout.offset + m_layout.OriginY() - vpos;
        // What moves up and down (the paper and the label column) stays below the band that
        // holds the header and the time marks, so they are in view wherever the page stands.
        CRect below = clip;
        // HeaderBottom marks the bottom of the fixed band. Everything drawn below it is clipped so
        // it never reaches into the band.
        below.top = std::max<int>(below.top, m_layout.HeaderBottom());
        // The paper scrolls both ways inside its own part of the page, right of the label
        // column; the labels move only up and down with it, the time marks only sideways.
        CRect paper = below;
        paper.left = std::max<int>(paper.left, m_layout.PaperLeft());
        CRect marks = clip;
        marks.left = paper.left;
        marks.bottom = std::min<int>(marks.bottom, m_layout.HeaderBottom());
        // Each part gets its own clip, which RestoreDC removes again. Without this, the clip of
        // one part would narrow the parts drawn after it.
        const auto clipped = [pDC](const CRect& area, const std::function<void()>& draw) {
            const int saved = pDC->SaveDC();
            pDC->IntersectClipRect(&area);
            draw();
            pDC->RestoreDC(saved);
        };
        // The order of the calls sets the stacking. The traces cover the grid, and the "no
        // waveform" notice comes last so it covers both the grid and the traces.
        clipped(paper, [&] { DrawGrid(pDC, paper, x0, y0); });
        clipped(marks, [&] { DrawTimeMarks(pDC, marks, x0, reader); });
        clipped(paper, [&] { DrawWaves(pDC, x0, y0, reader); });
        clipped(below, [&] { DrawLabels(pDC, y0, vpos, reader); });
        DrawHeader(pDC, reader);
        // The notice is shown only when a loaded record lacks a snapshot. Before loading, the
        // paper stays empty.
        if (reader.IsLoaded() && !reader.HasWaveSnapshot())
            DrawNoWaveform(pDC, paper, x0, y0);
    }
    if (oldFont)
        pDC->SelectObject(oldFont);
}

void CWaveViewCtrl::DrawGrid(CDC* pDC, const CRect& paper, int x0, int y0)
{
    DrawFineGrid(pDC, paper, x0, y0);
    DrawCoarseGrid(pDC, paper, x0, y0);
}

void CWaveViewCtrl::DrawLabels(CDC* pDC, int y0, int vpos, const CRecordReader& reader)
{
    DrawGains(pDC, y0);
    DrawCalibrationPulses(pDC, y0);
    DrawChannelNames(pDC, vpos, reader);
}

// The 1-mm lines, only behind the two ECG channels.
void CWaveViewCtrl::DrawFineGrid(CDC* pDC, const CRect& clip, int x0, int y0)
{
    // Channels are stacked top to bottom by their heightGrids. Only those whose fineGrid is set
    // get the fine lines.
    const int grid = m_layout.grid;
    const int mm = m_layout.mm;
    CPen pen(PS_SOLID, 1, Colour(ReviewConfig().GridInner));
    CPen* oldPen = pDC->SelectObject(&pen);
    int top = 0;
    for (int channel = 0; channel < kWaveChannelCount; ++channel) {
        const WaveChannelInfo& info = WaveChannelOf(channel);
        const int first = top;
        top += info.heightGrids;
        if (!info.fineGrid)
            continue;
        for (int row = first; row < top; ++row) {
            const int sy = y0 + row * grid;
            // Rows wholly above the clip are skipped, and the first row below it ends the loop,
            // because rows only go down.
            if (sy + grid < clip.top)
                continue;
            if (sy > clip.bottom)
                break;
            for (int col = 0; col < m_layout.widthGrids; ++col) {
                const int sx = x0 + col * grid;
                if (sx + grid < clip.left)
                    continue;
                if (sx > clip.right)
                    break;
                // Inside each grid cell this draws four lines each way, at 1 to 4 mm from the
                // cell's edge. The cell's own edges belong to DrawCoarseGrid.
                for (int k = 1; k < 5; ++k) {
                    pDC->MoveTo(sx + k * mm, sy);
                    pDC->LineTo(sx + k * mm, std::min(sy + grid, static_cast<int>(clip.bottom)));
                    pDC->MoveTo(sx, sy + k * mm);
                    pDC->LineTo(std::min(sx + grid, static_cast<int>(clip.right)), sy + k * mm);
                }
            }
        }
    }
    pDC->SelectObject(oldPen);
}

// The 5-mm lines; every fifth column and the channel boundaries heavy, reaching into the margin.
void CWaveViewCtrl::DrawCoarseGrid(CDC* pDC, const CRect& clip, int x0, int y0)
{
    const int grid = m_layout.grid;
    const int mm = m_layout.mm;
    // The strip's bottom and right edges stop the lines at the paper's end even when the clip
    // reaches further.
    const int bottom = y0 + m_layout.heightGrids * grid;
    const int right = x0 + m_layout.widthGrids * grid;
    CPen thin(PS_SOLID, 1, Colour(ReviewConfig().GridOuter));
    CPen thick(PS_SOLID, 2, Colour(ReviewConfig().GridOuter));
    CPen* oldPen = pDC->SelectObject(&thin);
    for (int i = 0; i <= m_layout.widthGrids; ++i) {
        const int x = x0 + i * grid;
        // The slack of 2 keeps a 2-pixel heavy line that stands just left of the clip, so its edge
        // still shows.
        if (x < clip.left - 2)
            continue;
        if (x > clip.right)
            break;
        // Every fifth column is heavy: columns 0, 5, 10 and so on. Heavy columns start 2 mm above
        // the strip, in the margin.
        const bool heavy = i % 5 == 0;
        pDC->SelectObject(heavy ? &thick : &thin);
        pDC->MoveTo(x, heavy ? y0 - 2 * mm : y0);
        pDC->LineTo(x, std::min(bottom, static_cast<int>(clip.bottom)));
    }
    for (int row = 0; row <= m_layout.heightGrids; ++row) {
        const int y = y0 + row * grid;
        if (y < clip.top - 2)
            continue;
        if (y > clip.bottom)
            break;
        // Rows 0, 10, 18, 28 and 36 are the channel boundaries. These are heavy and start 2 mm
        // left of the strip.
        const bool heavy = std::find(std::begin(kChannelRows), std::end(kChannelRows), row) != std::end(kChannelRows);
        pDC->SelectObject(heavy ? &thick : &thin);
        pDC->MoveTo(heavy ? x0 - 2 * mm : x0, y);
        pDC->LineTo(std::min(right, static_cast<int>(clip.right)), y);
    }
    pDC->SelectObject(oldPen);
}

// The header and the time marks stand in the band above the paper, which never scrolls up or
// down, so the grid never runs through them; sideways only the time marks move, with the paper.
void CWaveViewCtrl::DrawHeader(CDC* pDC, const CRecordReader& reader)
{
    // The header's texts stand at the same offset from the top-left corner and never move with the
    // scroll bars.
    const int offset = m_layout.offset;
    pDC->SetTextColor(Colour(ReviewConfig().GraphText));
    CString text;
    text.Format("%s: %s", KTGF::GetString(IDS_SWEEP_SPEED).GetString(),
                NRConstMap::GetMapTextByConst(NRConstMap::CMAP_ECG_SPEED, m_layout.sweepSpeed).GetString());
    // The sweep speed text is looked up from the layout's speed, which is read from the
    // configuration on each paint.
    pDC->TextOut(offset, offset, text);
    if (HasSnapshotTime(reader)) {
        text.Format("%s: %s", KTGF::GetString(IDS_RECORD_START).GetString(),
                    reader.GetSnapshotTime().Format("%Y-%m-%d %H:%M:%S").GetString());
        pDC->TextOut(offset + kRecordStartX, offset, text);
    }
}

void CWaveViewCtrl::DrawTimeMarks(CDC* pDC, const CRect& paper, int x0, const CRecordReader& reader)
{
    // The heavy lines' tops in the band: what the paper's grid draws there when the strip's top
    // is in view, in view however far the paper is scrolled down.
    const int grid = m_layout.grid;
    // The tick lines run the strip's full height from TickTop. DrawView's clip for the marks stops
    // them at the band's bottom.
    CPen thick(PS_SOLID, 2, Colour(ReviewConfig().GridOuter));
    CPen* oldPen = pDC->SelectObject(&thick);
    // Only every fifth column is drawn, matching the heavy columns of DrawCoarseGrid.
    for (int i = 0; i <= m_layout.widthGrids; i += 5) {
        const int x = x0 + i * grid;
        if (x < paper.left - 2)
            continue;
        if (x > paper.right)
            break;
        pDC->MoveTo(x, m_layout.TickTop());
        pDC->LineTo(x, m_layout.TickTop() + m_layout.heightGrids * grid);
    }
    pDC->SelectObject(oldPen);
    if (!HasSnapshotTime(reader))
        return;
    pDC->SetTextColor(Colour(ReviewConfig().GraphText));
    const COleDateTime snapshot = reader.GetSnapshotTime();
    // One label stands every markStep columns and is k × secondsPerMark seconds after the
    // snapshot. Example: with markStep 5 and secondsPerMark 1, label k = 2 starts at x0 + mm + 10
    // grids and reads the snapshot time plus 2 s.
    for (int k = 0; k * m_layout.markStep < m_layout.widthGrids; ++k) {
        CRect box(x0 + m_layout.mm + k * m_layout.markStep * grid, m_layout.offset, 0, 0);
        box.right = box.left + 5 * grid;
        // The box is two grids less a millimetre tall, and the text sits at its bottom, just above
        // the paper.
        box.bottom = box.top + 2 * grid - m_layout.mm;
        if (box.left > paper.right)
            break;
        if (box.right < paper.left)
            continue;
        const COleDateTime mark = snapshot + COleDateTimeSpan(0, 0, 0, k * m_layout.secondsPerMark);
        CString markText = mark.Format("%H:%M:%S");
        pDC->DrawText(markText, &box, DT_SINGLELINE | DT_BOTTOM | DT_LEFT);
    }
}

// The gains stand in the label column, clear of the heavy lines that reach out of the paper.
void CWaveViewCtrl::DrawGains(CDC* pDC, int y0)
{
    // Each gain text is right-aligned in a box that runs from the page's left edge to one pixel
    // short of the paper. The box spans two grid rows from the channel's baseline row, and the
    // text is centred between them.
    const NyraConfig& config = ReviewConfig();
    const int grid = m_layout.grid;
    pDC->SetTextColor(Colour(config.GraphText));
    const struct
    {
        int row;
        int gain;
    } gains[] = { { kEcgBaselineRow, config.ReviewECGGain }, { kFecgBaselineRow, config.ReviewFECGGain } };
    for (const auto& g : gains) {
        CRect box(0, y0 + g.row * grid, m_layout.PaperLeft() - 1, y0 + (g.row + 2) * grid);
        // WaveGainOrDefault decides which value is looked up when the configured gain is not used
        // as it stands.
        CString gainText = NRConstMap::GetMapTextByConst(NRConstMap::CMAP_ECG_GAIN, WaveGainOrDefault(g.gain));
        pDC->DrawText(gainText, &box, DT_SINGLELINE | DT_VCENTER | DT_RIGHT);
    }
}

// 1 mV for 200 ms on the ECG and FECG baselines, in the margin.
void CWaveViewCtrl::DrawCalibrationPulses(CDC* pDC, int y0)
{
    // Each pulse starts with 2 mm of baseline, rises pulseHeight[i], runs flat for pulseWidth,
    // falls back, and ends with 2 mm more of baseline. Index 0 is the ECG pulse and index 1 the
    // FECG pulse.
    const int mm = m_layout.mm;
    CPen pen(PS_SOLID, 1, Colour(ReviewConfig().GraphText));
    CPen* oldPen = pDC->SelectObject(&pen);
    const int rows[2] = { kEcgBaselineRow, kFecgBaselineRow };
    for (int i = 0; i < 2; ++i) {
        // The pulse starts 2 mm left of one grid past the offset, so its rise stands one grid from
        // the page's edge.
        int x = m_layout.offset + m_layout.grid - 2 * mm;
        const int base = y0 + rows[i] * m_layout.grid;
        const int top = base - m_layout.pulseHeight[i];
        pDC->MoveTo(x, base);
        x += 2 * mm;
        pDC->LineTo(x, base);
        pDC->LineTo(x, top);
        x += m_layout.pulseWidth;
        pDC->LineTo(x, top);
        pDC->LineTo(x, base);
        pDC->LineTo(x + 2 * mm, base);
    }
    pDC->SelectObject(oldPen);
}

void CWaveViewCtrl::DrawChannelNames(CDC* pDC, int vpos, const CRecordReader& reader)
{
    const int grid = m_layout.grid;
    CRect box;
    // The name box ends half a grid past the label column. It is 10 grids wide and 5 tall, two
    // grids below the top, and moves up with the vertical scroll. After DeflateRect it is 8 by 3
    // grids.
    box.right = m_layout.offset + m_layout.labelGrids * grid + Trunc(0.5 * grid);
    box.left = box.right - 10 * grid;
    box.top = m_layout.offset + 2 * grid - vpos;
    box.bottom = box.top + 5 * grid;
    box.DeflateRect(grid, grid);
    for (int channel = 0; channel < kWaveChannelCount; ++channel) {
        CString name = m_channelNames[channel];
        pDC->DrawText(name, &box, DT_SINGLELINE | DT_TOP | DT_RIGHT);
        CString lead;
        // Only the ECG and FECG channels have lead texts. An empty lead text is not drawn.
        if (channel == kWaveECG)
            lead = reader.GetECGLead1Text();
        else if (channel == kWaveFECG)
            lead = reader.GetECGLead2Text();
        if (!lead.IsEmpty()) {
            CRect leadBox = box;
            leadBox.OffsetRect(kLeadOffset, 0);
            pDC->DrawText(lead, &leadBox, DT_SINGLELINE | DT_TOP | DT_LEFT);
        }
        // The box moves down by the channel's height, so each name stays at the top of its own
        // channel.
        box.OffsetRect(0, WaveChannelOf(channel).heightGrids * grid);
    }
}

// Each trace follows its valid samples: a stretch without data lifts the pen and closes up, so
// the trace never leaves a blank.
void CWaveViewCtrl::DrawWaves(CDC* pDC, int x0, int y0, const CRecordReader& reader)
{
    const NyraConfig& config = ReviewConfig();
    // The colours follow the channel order of kWaveKinds.
    const int colours[kWaveChannelCount] = { config.GraphHR, config.GraphSpO2, config.GraphFECG, config.GraphFSpO2 };
    PKWave_v110 wave;
    for (int channel = 0; channel < kWaveChannelCount; ++channel) {
        const WaveChannelInfo& info = WaveChannelOf(channel);
        CPen pen(PS_SOLID, 1, Colour(colours[channel]));
        CPen* oldPen = pDC->SelectObject(&pen);
        // Screen y grows downward, so a sample is drawn above the baseline by subtracting it.
        // Example: baseline 400, sample 50, yScale 0.8 gives 400 − 40 + 0.5 = 360.5, drawn at 360.
        const double baseline = y0 + info.baselineRow * m_layout.grid;
        bool penDown = false;
        // n counts only the samples drawn, so the x position moves on only for valid samples. Gaps
        // are closed up instead of being left on the paper.
        int n = 0;
        for (int p = 0; p < static_cast<int>(nrdata::record::kWavePacketCount); ++p) {
            const BYTE* bytes = reader.GetWave(p);
            // The first packet with no bytes ends the channel's trace.
            if (!bytes)
                break;
            // A packet the monitor never sent holds no samples: nothing to draw, not a zero line.
            if (!reader.IsWaveRecorded(p)) {
                penDown = false;
                continue;
            }
            // The same packet object is refilled for each packet. Its samples are read before the
            // next call to SetPacket.
            wave.SetPacket(bytes, static_cast<int>(nrdata::record::kWavePacketSize), 0);
            for (int i = 0; i < info.samplesPerPacket; ++i) {
                if (!wave.IsValidData(kWaveKinds[channel], i)) {
                    penDown = false;
                    continue;
                }
                const int x = x0 + Trunc(n * m_layout.xScale[channel] + 0.5);
                const int y = Trunc(baseline - SampleOf(wave, channel, i) * m_layout.yScale[channel] + 0.5);
                ++n;
                // After a gap the pen is moved, not dragged, so no line joins the samples on
                // either side of the gap.
                if (penDown) {
                    pDC->LineTo(x, y);
                } else {
                    pDC->MoveTo(x, y);
                    penDown = true;
                }
            }
        }
        pDC->SelectObject(oldPen);
    }
}

// Where the recording holds no wave snapshot, the page says so in the middle of the paper in
// view, on a patch of its own so that no grid line runs through the words.
void CWaveViewCtrl::DrawNoWaveform(CDC* pDC, const CRect& paper, int x0, int y0)
{
    // The strip is clipped to the paper in view, so the notice is centred on what can be seen, not
    // on the whole strip.
    CRect strip(x0, y0, x0 + m_layout.widthGrids * m_layout.grid, y0 + m_layout.heightGrids * m_layout.grid);
    strip &= paper;
    if (strip.IsRectEmpty())
        return;
    const NyraConfig& config = ReviewConfig();
    CString notice = KTGF::GetString(IDS_NO_WAVEFORM_RECORDED);
    const CSize text = pDC->GetTextExtent(notice);
    // The patch is the text's size plus 2 mm on each side and 1 mm above and below. It never
    // starts left of the paper, even when the visible strip is narrower than the patch.
    CRect box(0, 0, text.cx + 4 * m_layout.mm, text.cy + 2 * m_layout.mm);
    box.OffsetRect(std::max<int>(paper.left, strip.CenterPoint().x - box.Width() / 2),
                   strip.CenterPoint().y - box.Height() / 2);
    pDC->FillSolidRect(&box, Colour(config.GraphBackground));
    pDC->SetTextColor(Colour(config.GraphText));
    pDC->DrawText(notice, &box, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
}

// ---- scrolling -----------------------------------------------------------------------------------------

void CWaveViewCtrl::Scroll(int nBar, UINT nSBCode)
{
    SCROLLINFO info {};
    info.cbSize = sizeof(info);
    info.fMask = SIF_ALL;
    GetScrollInfo(nBar, &info, SIF_ALL);
    // ScrolledPosition turns the bar's code and its current settings into the new position.
    const int position = ScrolledPosition(info, nSBCode);
    if (nSBCode == SB_ENDSCROLL)
        SetFocus();
    SetScrollPos(nBar, position, TRUE);
    Invalidate(TRUE);
}

void CWaveViewCtrl::OnHScroll(UINT nSBCode, UINT, CWnd*)
{
    Scroll(SB_HORZ, nSBCode);
    // Default is called after the control has moved the position itself.
    Default();
}

void CWaveViewCtrl::OnVScroll(UINT nSBCode, UINT, CWnd*)
{
    Scroll(SB_VERT, nSBCode);
    Default();
}

BOOL CWaveViewCtrl::OnMouseWheel(UINT, short zDelta, CPoint)
{
    int minimum = 0;
    int maximum = 0;
    GetScrollRange(SB_VERT, &minimum, &maximum);
    const int position = GetScrollPos(SB_VERT);
    // A wheel turned away from the user (zDelta ≥ 0) moves up one page, and toward the user moves
    // down one page. The max with minimum keeps the bound valid when a hidden bar's range is
    // empty.
    SetScrollPos(SB_VERT, zDelta >= 0 ? std::max(minimum, position - kScrollPage)
                                      : std::min(std::max(minimum, maximum), position + kScrollPage),
                 TRUE);
    Invalidate(TRUE);
    Default();
    return TRUE;
}

void CWaveViewCtrl::OnLButtonDown(UINT, CPoint)
{
    // Clicking the strip gives it the focus, so the arrow keys and the focus frame follow.
    SetFocus();
    Default();
}

void CWaveViewCtrl::OnSetFocus(CWnd*)
{
    Default();
    // Repainting is enough to show or clear the focus frame, which OnPaint draws.
    Invalidate(FALSE);
}

void CWaveViewCtrl::OnKillFocus(CWnd*)
{
    Default();
    Invalidate(FALSE);
}

// The arrows are the strip's, not the dialog's way to the next control.
UINT CWaveViewCtrl::OnGetDlgCode() { return DLGC_WANTARROWS; }

void CWaveViewCtrl::OnKeyDown(UINT nChar, UINT, UINT)
{
    switch (nChar) {
    // The arrow keys move kKeyStep pixels. Other keys that ScrolledPosition handles scroll
    // sideways, and all remaining keys go to Default.
    case VK_UP: MoveBy(SB_VERT, -kKeyStep); return;
    case VK_DOWN: MoveBy(SB_VERT, kKeyStep); return;
    case VK_LEFT: MoveBy(SB_HORZ, -kKeyStep); return;
    case VK_RIGHT: MoveBy(SB_HORZ, kKeyStep); return;
    default: break;
    }
    const int code = ScrollCodeOfKey(nChar);
    if (code < 0)
        Default();
    else
        Scroll(SB_HORZ, static_cast<UINT>(code));
}

void CWaveViewCtrl::MoveBy(int nBar, int pixels)
{
    int minimum = 0;
    int maximum = 0;
    GetScrollRange(nBar, &minimum, &maximum);
    // The position is clamped to the bar's range. std::max keeps the upper bound from falling
    // below the lower one, so std::clamp always gets a valid pair.
    SetScrollPos(nBar, std::clamp(GetScrollPos(nBar) + pixels, minimum, std::max(minimum, maximum)), TRUE);
    Invalidate(TRUE);
}

} // namespace tarlux
