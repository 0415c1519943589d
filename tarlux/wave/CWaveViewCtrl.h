// CWaveViewCtrl: the stored wave snapshot of the loaded recording (250 wave packets, 10 seconds)
// drawn to physical scale on millimetre paper: maternal ECG, maternal SpO2 pleth, FECG and fetal
// SpO2 pleth, with the sweep speed, the snapshot's start and time marks, gain texts, calibration
// pulses, channel names and leads. The strip is usually larger than the window, so both scroll
// bars move over it (in pixels), and so do the wheel (up and down) and the keys: the arrows a
// step, Page Up and Page Down a page sideways, Home and End to the strip's ends. Sideways the
// paper moves inside its own part of the page: the label column beside it stays. Up and down
// the paper and the label column move beneath the band at the top that holds the sweep speed,
// the snapshot's start and the time marks, which stays in view. A study opens at the strip's
// start; a new size or new settings keep the place. Every paint
// draws the whole visible part again off screen, with the scale taken from the device's
// resolution and the settings of the moment. A recording without a wave snapshot shows the
// paper without traces and says that no waveform was recorded.
//
// The control is the custom control "CWaveViewCtrl" of the wave page dialog, attached by data
// exchange; it registers its window class when constructed (the framework's resource exception
// when it cannot). Everything runs on the user-interface thread.
#pragma once

#include "tarlux/wave/WaveLayout.h"

#include "platform/core/CString.h"
#include "platform/msg/Wnd.h"

class CDC;

namespace tarlux {

class CRecordReader;

class CWaveViewCtrl : public CWnd
{
public:
    static constexpr char kClassName[] = "CWaveViewCtrl";
    // A scroll page and a wheel notch, in pixels.
    static constexpr int kScrollPage = 100;
    // What an arrow key moves, in pixels.
    static constexpr int kKeyStep = 10;
    // The smallest cell height of the page's font: capitals of about 9.5 pixels.
    static constexpr int kLegibleTextHeight = 15;

    CWaveViewCtrl();
    ~CWaveViewCtrl() override = default;

    static const platform::MessageMap* GetThisMessageMap();
    const platform::MessageMap* GetMessageMap() const override { return GetThisMessageMap(); }

    static BOOL RegisterWindowClass(HINSTANCE instance);

    // Sets the scroll bars for the current size and settings and draws again.
    void ResetView();
    // As ResetView, with the strip's start in view: another study was loaded.
    void ShowFromStart();
    void UpdateScrollBars();
    // The layout the device and the settings give now.
    void CalcScale();
    const WaveLayout& GetLayout() const { return m_layout; }
    CRect GetCanvasRect() const { return CRect(0, 0, m_layout.CanvasWidth(), m_layout.CanvasHeight()); }

    // Draws the paper, texts and traces of the visible part (`clip` in client coordinates) with
    // the strip moved by the scroll positions. Nothing but the background without a context.
    void DrawView(CDC* pDC, const CRect& clip, int hpos, int vpos);

    void OnPaint();
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnHScroll(UINT nSBCode, UINT nPos, CWnd* pScrollBar);
    void OnVScroll(UINT nSBCode, UINT nPos, CWnd* pScrollBar);
    BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    UINT OnGetDlgCode();
    void OnSetFocus(CWnd* pOldWnd);
    void OnKillFocus(CWnd* pNewWnd);

private:
    // The paper, drawn inside `paper` (the part of the page right of the label column) with the
    // strip's corner at (x0, y0): the grids and the time marks, then the traces.
    void DrawGrid(CDC* pDC, const CRect& paper, int x0, int y0);
    void DrawFineGrid(CDC* pDC, const CRect& paper, int x0, int y0);
    void DrawCoarseGrid(CDC* pDC, const CRect& paper, int x0, int y0);
    // The time marks stand in the band above the paper and move sideways with it.
    void DrawTimeMarks(CDC* pDC, const CRect& paper, int x0, const CRecordReader& reader);
    void DrawWaves(CDC* pDC, int x0, int y0, const CRecordReader& reader);
    // What stays put sideways: the label column beside the paper, moving up and down with it.
    void DrawLabels(CDC* pDC, int y0, int vpos, const CRecordReader& reader);
    // The sweep speed and the snapshot's start, in the band above the paper.
    void DrawHeader(CDC* pDC, const CRecordReader& reader);
    void DrawGains(CDC* pDC, int y0);
    void DrawCalibrationPulses(CDC* pDC, int y0);
    void DrawChannelNames(CDC* pDC, int vpos, const CRecordReader& reader);
    void DrawNoWaveform(CDC* pDC, const CRect& paper, int x0, int y0);
    void Scroll(int nBar, UINT nSBCode);
    void MoveBy(int nBar, int pixels);

    WaveLayout m_layout;
    CString m_channelNames[kWaveChannelCount];
};

} // namespace tarlux
