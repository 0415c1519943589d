// CParamThread: the parameter painter of one bed window. It draws the numerics of the parameter
// panel and the trend curves from its own thread whenever parameters have arrived (or a full
// redraw was asked for), and blanks the numerics once no parameter has come for 4 seconds of the
// tick clock.
//
// Each area is composed off-screen in a memory DC of the area's size, whose origin is placed at
// the area's top-left corner so that the window's own drawing code draws in window coordinates;
// what changed goes to the window's work bitmap (so a repaint keeps it) and onto the window: of
// the trend only where the last curves and the new ones lie (the drawing's bounds), of the panel
// only the items whose text or colour changed. The trend's paper (its background with the time
// marks under the UC grid, which stand across the whole page) is kept apart and laid again only
// when the marks move (the page scrolled): a second's drawing wipes and shows only the curves. The background comes from the window's background
// bitmap, through a DC of this thread's own. A pass draws from one snapshot of the client
// (PanelSnapshot), taken under its locks once.
//
// Requests (new data, redraw all) come from any thread and are counted: a drawing settles only
// the requests that were there when it began, so a packet that arrives while the panel is being
// drawn is never lost. Asking for the backgrounds again (a rebuilt or resized window) is counted
// the same way: a capture settles only the count it read before it began, so a request that
// comes while the old picture is being captured is still there for the next pass. Each request
// wakes the painter; between them it sleeps until its next deadline (the 4-s silence, a review
// page's slot), so an idle bed costs next to nothing.
#pragma once

#include "nyraclient/bedwindow/PanelPicture.h"
#include "nyraclient/thread/NyraWorkerThread.h"

#include "platform/gdi/CBitmap.h"
#include "platform/gdi/CDC.h"

#include <atomic>
#include <mutex>
#include <optional>
#include <vector>

class NyraControl;

class CParamThread : public NyraWorkerThread<NyraControl>
{
public:
    static constexpr int kExitCode = 0x1D03;
    // Numerics go blank after this long without parameters (tick clock).
    static constexpr DWORD kBlankAfterMs = 4000;
    // In trend review the trend is drawn at most this often.
    static constexpr DWORD kReviewRedrawMs = 31;
    // The painter sleeps until it has work: a request wakes it, and the silence and a review
    // page are deadlines on the tick clock. Only a window not yet ready to be drawn on is
    // looked at this often.
    static constexpr DWORD kNotReadyLookMs = 50;
    // Pixels kept around the area a trend drawing says it touched.
    static constexpr int kCurveSpare = 2;

    CParamThread();
    ~CParamThread() override;

    BOOL InitInstance() override { return TRUE; }
    int Run() override;

    // Any thread: parameters arrived (ignored while the thread is stopping). `generation` is the
    // client's parameter count after the packet was stored.
    void NewData(unsigned generation);
    // Any thread: the window's bitmaps were rebuilt or repainted; both backgrounds are taken
    // again and everything is drawn.
    void RedrawAll();
    // Any thread: draw the numerics and the trend again (a repaint, a return to live mode).
    void Redraw();
    // Whether a drawing was asked for that has not been done yet.
    BOOL IsDrawPending() const { return m_nRequested.load() != m_nDrawn.load() ? TRUE : FALSE; }

private:
    // One pass of the loop; false when the owner cannot be drawn on yet.
    bool Pass(NyraControl& owner);
    // Tick milliseconds until the painter must look again without being woken: the end of the
    // silence, the next review slot; INFINITE when neither is due.
    DWORD NextDeadline(NyraControl& owner);
    void BlankWhenSilent(NyraControl& owner);
    // Makes `dc` a memory DC with a bitmap of `area`'s size, its origin at the area's corner,
    // filled from the window's background bitmap. FALSE when the area is empty or the copy failed.
    static BOOL CaptureArea(NyraControl& owner, CDC& dc, CBitmap& bitmap, const CRect& area);
    // Copies `area` of `dc` into the window's work bitmap and onto the window.
    static void Show(NyraControl& owner, CDC& dc, const CRect& area);
    void DrawTrend(NyraControl& owner, unsigned request);
    // True once the panel stands drawn for `request` on the background of `background`.
    bool DrawPanel(NyraControl& owner, unsigned request, unsigned background);

    // Requests and what has been drawn of them (see the file comment).
    std::atomic<unsigned> m_nRequested { 1 };
    std::atomic<unsigned> m_nDrawn { 0 };
    // Data lock: guards the time and generation of the last data. Taken alone.
    mutable std::mutex m_DataLock;
    DWORD m_dwLastData { 0 };
    unsigned m_nDataGeneration { 0 };
    bool m_bBlanked { false };
    // Requests to capture the backgrounds again, and the last one each area's capture settled.
    std::atomic<unsigned> m_nBackgroundRequested { 1 };
    unsigned m_nTrendBackground { 0 };
    unsigned m_nPanelBackground { 0 };

    // Only the thread touches these (the two background counts above too).
    CRect m_rcClient { 0, 0, 0, 0 };
    CRect m_rcTrend { 0, 0, 0, 0 };
    // Where the trend's last drawing may differ from the paper (window coordinates): the curves
    // drawn last, the whole area after a capture.
    CRect m_rcCurves { 0, 0, 0, 0 };
    CRect m_rcPanel { 0, 0, 0, 0 };
    CDC m_TrendDC;
    CBitmap m_TrendBitmap;
    // The trend's paper, and where the time marks on it stand (none known after a capture).
    CDC m_PaperDC;
    CBitmap m_PaperBitmap;
    std::optional<std::vector<int>> m_PaperMarks;
    CDC m_PanelDC;
    CBitmap m_PanelBitmap;
    DWORD m_dwLastReviewDraw { 0 };
    unsigned m_nTrendDrawn { 0 };
    unsigned m_nPanelDrawn { 0 };
    // The panel's items as last shown.
    PanelPicture m_Shown {};
};
