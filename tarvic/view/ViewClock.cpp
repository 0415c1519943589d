// The clock in the top-right corner of the main frame: the date and the time over the toolbar
// band's own background, drawn off screen, so nothing flickers. Its timer fires just after each
// whole second, and the band tells it when it painted over the clock, so an idle station wakes
// once a second for it; the date is drawn over the band once a day, a tick draws only the
// time, and of the time only the characters that changed: the time is written a character at
// a time, each at the sum of the advances before it, so that a tick and a fresh start write
// every character at the same place, and a tick mostly writes one digit. A single character
// written between kept ones is kept as a picture, by place, until the date's picture changes:
// the seconds' last digit comes round every ten seconds, and a tick then draws no text at all.
// On a window too narrow for the clock beside the toolbar's buttons the clock gives way to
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
    CDC* const frameDC = m_ClockFrameDC.Get(frame);
    if (frameDC == nullptr)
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
        m_pClockBackDC->CreateCompatibleDC(frameDC);
        m_pClockDateDC->CreateCompatibleDC(frameDC);
        m_pClockDC->CreateCompatibleDC(frameDC);
        m_bmClockBack.CreateCompatibleBitmap(frameDC, clock.Width(), clock.Height());
        m_bmClockDate.CreateCompatibleBitmap(frameDC, clock.Width(), clock.Height());
        m_bmClock.CreateCompatibleBitmap(frameDC, clock.Width(), clock.Height());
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
            frameDC->BitBlt(clock.left, clock.top, clock.Width(), clock.Height(), m_pClockDC.get(), 0, 0, SRCCOPY);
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
    CFont* oldFont = select(*m_pClockDC);
    // Where each character of the new time starts (and the last ends), from the advances of
    // the characters, each measured once.
    std::vector<int> at(1, kTimeAt.x);
    for (int i = 0; i < time.GetLength(); ++i) {
        int& advance = m_ClockAdvance[static_cast<unsigned char>(time[i])];
        if (advance < 0)
            advance = m_pClockDC->GetTextExtent(CString(time.Mid(i, 1))).cx;
        at.push_back(at.back() + advance);
    }
    // A character is written again where it or its place changed; over a new date (or a time
    // of another length) all of them. Each run of such characters is written over the date's
    // picture from its first character's place to the next kept character's, or to the clock's
    // right edge at the end of the time.
    const bool whole = m_strClockTime.GetLength() != time.GetLength();
    const auto changedAt = [&](int i) {
        return whole || time[i] != m_strClockTime[i] || at[size_t(i)] != m_ClockTimeX[size_t(i)] ||
               at[size_t(i) + 1] != m_ClockTimeX[size_t(i) + 1];
    };
    // The pictures of single characters kept are of the date's picture as it was.
    if (whole)
        m_ClockCells.clear();
    CRect shown(0, 0, 0, 0);
    for (int i = 0; i < time.GetLength();) {
        if (!changedAt(i)) {
            ++i;
            continue;
        }
        int end = i;
        while (end < time.GetLength() && changedAt(end))
            ++end;
        const CRect run(whole && i == 0 ? 0 : at[size_t(i)], whole && i == 0 ? 0 : kTimeAt.y,
                        end == time.GetLength() ? clock.Width() : at[size_t(end)], clock.Height());
        shown.UnionRect(shown, run);
        // A single character between kept ones (mostly the last digit of the seconds) comes
        // from its picture, once it was written at that place.
        const bool single = end == i + 1 && end < time.GetLength();
        const auto key = std::make_pair(run.left, time[i]);
        if (auto cell = m_ClockCells.find(key); single && cell != m_ClockCells.end()) {
            m_pClockDC->BitBlt(run.left, run.top, run.Width(), run.Height(), &cell->second->dc, 0, 0, SRCCOPY);
            i = end;
            continue;
        }
        m_pClockDC->BitBlt(run.left, run.top, run.Width(), run.Height(), m_pClockDateDC.get(), run.left, run.top,
                           SRCCOPY);
        for (; i < end; ++i)
            m_pClockDC->TextOut(at[size_t(i)], kTimeAt.y, CString(time.Mid(i, 1)));
        if (single) {
            auto cell = std::make_unique<ClockCell>();
            if (cell->bitmap.CreateCompatibleBitmap(m_pClockDC.get(), run.Width(), run.Height()) &&
                cell->dc.CreateCompatibleDC(m_pClockDC.get())) {
                cell->dc.SelectObject(&cell->bitmap);
                cell->dc.BitBlt(0, 0, run.Width(), run.Height(), m_pClockDC.get(), run.left, run.top, SRCCOPY);
                m_ClockCells.emplace(key, std::move(cell));
            }
        }
    }
    m_pClockDC->SelectObject(oldFont);
    m_strClockTime = time;
    m_ClockTimeX = std::move(at);
    // The band painted over the clock: all of it goes back.
    if (repaint)
        shown = CRect(0, 0, clock.Width(), clock.Height());
    if (!shown.IsRectEmpty())
        frameDC->BitBlt(clock.left + shown.left, clock.top + shown.top, shown.Width(), shown.Height(), m_pClockDC.get(),
                       shown.left, shown.top, SRCCOPY);
}
