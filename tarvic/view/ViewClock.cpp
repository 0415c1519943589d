// The clock in the top-right corner of the main frame: the date and the time over the toolbar
// band's own background, drawn off screen, so nothing flickers. Its timer fires just after each
// whole second, and the band tells it when it painted over the clock, so an idle station wakes
// once a second for it; the date is drawn over the band once a day, a tick draws only the
// time, and of the time only the characters from the first one that changed on: the time is
// written a character at a time, each at the sum of the advances before it, so that a tick
// and a fresh start write every character at the same place and the few characters a
// second's text has are shaped once. On a window too narrow for the clock beside the toolbar's buttons the clock gives way to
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
    const auto select = [this](CDC& dc) {
        CFont* oldFont = dc.SelectObject(&m_ClockFont);
        dc.SetTextColor(RGB(0, 0, 0));
        dc.SetBkMode(TRANSPARENT);
        return oldFont;
    };
    if (date != m_strClockDate) {
        m_pClockDateDC->BitBlt(0, 0, clock.Width(), clock.Height(), m_pClockBackDC.get(), 0, 0, SRCCOPY);
        CFont* oldFont = select(*m_pClockDateDC);
        m_pClockDateDC->TextOut(kDateAt.x, kDateAt.y, date);
        m_pClockDateDC->SelectObject(oldFont);
        m_strClockTime.Empty(); // the time is written whole over the new date
    }
    m_strClockDate = date;
    // From the first character that differs from the time shown on: over a new date (or a time
    // of another length) all of it.
    int first = 0;
    const bool whole = m_strClockTime.GetLength() != time.GetLength();
    if (whole)
        m_ClockTimeX.assign(1, kTimeAt.x);
    else
        while (first < time.GetLength() && time[first] == m_strClockTime[first])
            ++first;
    m_strClockTime = time;
    const CRect changed = whole ? CRect(0, 0, clock.Width(), clock.Height())
                                : CRect(m_ClockTimeX[size_t(first)], kTimeAt.y, clock.Width(), clock.Height());
    m_pClockDC->BitBlt(changed.left, changed.top, changed.Width(), changed.Height(), m_pClockDateDC.get(), changed.left,
                       changed.top, SRCCOPY);
    CFont* oldFont = select(*m_pClockDC);
    m_ClockTimeX.resize(size_t(first) + 1);
    for (int i = first; i < time.GetLength(); ++i) {
        const CString character(time.Mid(i, 1));
        m_pClockDC->TextOut(m_ClockTimeX.back(), kTimeAt.y, character);
        m_ClockTimeX.push_back(m_ClockTimeX.back() + m_pClockDC->GetTextExtent(character).cx);
    }
    m_pClockDC->SelectObject(oldFont);
    // The band painted over the clock: all of it goes back.
    const CRect shown = repaint ? CRect(0, 0, clock.Width(), clock.Height()) : changed;
    frameDC.BitBlt(clock.left + shown.left, clock.top + shown.top, shown.Width(), shown.Height(), m_pClockDC.get(),
                   shown.left, shown.top, SRCCOPY);
}
