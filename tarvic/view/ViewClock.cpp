// The clock in the top-right corner of the main frame: the date and the time over the toolbar
// band's own background, drawn off screen, so nothing flickers. Its timer fires just after each
// whole second, and the band tells it when it painted over the clock, so an idle station wakes
// once a second for it; the date is drawn over the band once a day, a tick draws only the
// time. On a window too narrow for the clock beside the toolbar's buttons the clock gives way to
// them.
#include "tarvic/view/CTarvicIIView.h"

#include "tarvic/frame/CMainFrame.h"
#include "tarvic/view/StationClock.h"

#include "platform/gdi/CFont.h"
#include "platform/gdi/WindowDCs.h"
#include "platform/ui/framework/FrameWnd.h"

#include <chrono>

namespace {

constexpr int kClockFontPoints = 140; // tenths of a point
constexpr char kClockFont[] = "arial";
constexpr POINT kDateAt{0, 8};
constexpr POINT kTimeAt{0, 32};
// How late after a whole second the clock ticks: the new second is surely there.
constexpr UINT kClockLateMs = 20;

} // namespace

UINT CTarvicIIView::ClockDelayMs()
{
    using namespace std::chrono;
    const auto intoSecond = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count() % 1000;
    return UINT(1000 - intoSecond) + kClockLateMs;
}

void CTarvicIIView::DrawClock(bool repaint)
{
    auto* frame = dynamic_cast<CMainFrame*>(GetParentFrame());
    if (frame == nullptr || !::IsWindow(frame->GetSafeHwnd()))
        return;
    CRect client;
    frame->GetClientRect(&client);
    const CRect clock(client.right - kClockWidth, client.top, client.right, client.top + kClockHeight);
    if (clock.left < frame->ToolBarButtonsRight())
        return;
    CClientDC frameDC(frame);
    if (frameDC.GetSafeHdc() == nullptr)
        return;

    if (m_pClockDC == nullptr || clock != m_rcClock) {
        m_pClockDC.reset();
        m_pClockDateDC.reset();
        m_pClockBackDC.reset();
        m_bmClock.DeleteObject();
        m_bmClockDate.DeleteObject();
        m_bmClockBack.DeleteObject();
        m_pClockBackDC = std::make_unique<CDC>();
        m_pClockDateDC = std::make_unique<CDC>();
        m_pClockDC = std::make_unique<CDC>();
        m_pClockBackDC->CreateCompatibleDC(&frameDC);
        m_pClockDateDC->CreateCompatibleDC(&frameDC);
        m_pClockDC->CreateCompatibleDC(&frameDC);
        m_bmClockBack.CreateCompatibleBitmap(&frameDC, clock.Width(), clock.Height());
        m_bmClockDate.CreateCompatibleBitmap(&frameDC, clock.Width(), clock.Height());
        m_bmClock.CreateCompatibleBitmap(&frameDC, clock.Width(), clock.Height());
        m_pClockBackDC->SelectObject(&m_bmClockBack);
        m_pClockDateDC->SelectObject(&m_bmClockDate);
        m_pClockDC->SelectObject(&m_bmClock);
        // The band's own background, as it shows through the toolbar, lined up with it.
        CToolBar& bar = frame->GetToolBar();
        CPoint barAt(0, 0);
        bar.MapWindowPoints(frame, &barAt, 1);
        m_pClockBackDC->SetViewportOrg(barAt.x - clock.left, barAt.y - clock.top);
        frame->GetReBar().PaintBackgroundBehind(*m_pClockBackDC, bar);
        m_pClockBackDC->SetViewportOrg(0, 0);
        m_rcClock = clock;
        m_strClockDate.Empty();
        m_strClockTime.Empty();
    }

    const COleDateTime now = tarvic::StationClockNow();
    const CString date = now.Format("%b. %d, %Y");
    const CString time = now.Format("%I:%M:%S %p");
    if (date == m_strClockDate && time == m_strClockTime) {
        // The band was painted over an unchanged clock: its last picture goes back.
        if (repaint)
            frameDC.BitBlt(clock.left, clock.top, clock.Width(), clock.Height(), m_pClockDC.get(), 0, 0, SRCCOPY);
        return;
    }
    if (m_ClockFont.GetSafeHandle() == nullptr)
        m_ClockFont.CreatePointFont(kClockFontPoints, kClockFont, m_pClockDC.get());
    const auto drawText = [this](CDC& dc, POINT at, const CString& text) {
        CFont* oldFont = dc.SelectObject(&m_ClockFont);
        dc.SetTextColor(RGB(0, 0, 0));
        dc.SetBkMode(TRANSPARENT);
        dc.TextOut(at.x, at.y, text);
        dc.SelectObject(oldFont);
    };
    if (date != m_strClockDate) {
        m_pClockDateDC->BitBlt(0, 0, clock.Width(), clock.Height(), m_pClockBackDC.get(), 0, 0, SRCCOPY);
        drawText(*m_pClockDateDC, kDateAt, date);
    }
    m_strClockDate = date;
    m_strClockTime = time;
    m_pClockDC->BitBlt(0, 0, clock.Width(), clock.Height(), m_pClockDateDC.get(), 0, 0, SRCCOPY);
    drawText(*m_pClockDC, kTimeAt, time);
    frameDC.BitBlt(clock.left, clock.top, clock.Width(), clock.Height(), m_pClockDC.get(), 0, 0, SRCCOPY);
}
