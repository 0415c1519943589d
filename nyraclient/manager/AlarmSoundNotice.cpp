#include "nyraclient/manager/AlarmSoundNotice.h"

#include "nyraclient/res/NyraClientStrings.h"
#include "nyraclient/startup/NyraRunLog.h"

#include "platform/msg/WindowApi.h"
#include "platform/ui/dialogs/MessageBoxDialog.h"

#include <cstdlib>
#include <limits>

namespace {

// Pixels between the box and a bed's caption bar; they also leave room for the title bar a
// window manager may draw above the box's own.
constexpr int kCaptionMargin = 8;

// Where the ward's IT person looks: a station that cannot sound its alarms says so there too.
constexpr char kLogCannotSound[] = "[ SOUND ] The alarm sound cannot be played (no sound device, or it is in use)";

} // namespace

AlarmSoundNotice::AlarmSoundNotice() = default;

AlarmSoundNotice::~AlarmSoundNotice()
{
    m_hNotice.store(nullptr);
    if (m_box != nullptr && m_box->GetSafeHwnd() != nullptr)
        m_box->DestroyWindow();
    if (GetSafeHwnd() != nullptr)
        DestroyWindow();
}

BOOL AlarmSoundNotice::CreateNotice(std::function<Placement()> placement)
{
    m_placement = std::move(placement);
    if (GetSafeHwnd() != nullptr)
        return TRUE;
    if (!CreateEx(0, nullptr, "", WS_POPUP, CRect(0, 0, 0, 0), nullptr, 0))
        return FALSE;
    m_hNotice.store(GetSafeHwnd());
    return TRUE;
}

void AlarmSoundNotice::Report(bool played)
{
    if (played) {
        m_bReported.store(false);
        return;
    }
    if (m_bReported.exchange(true))
        return;
    m_nRequests.fetch_add(1);
    if (HWND notice = m_hNotice.load())
        ::PostMessage(notice, WM_ALARM_SOUND_FAILED, 0, 0);
}

HWND AlarmSoundNotice::GetBox() const
{
    return m_box != nullptr ? m_box->GetSafeHwnd() : nullptr;
}

LRESULT AlarmSoundNotice::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_ALARM_SOUND_FAILED)
        return CWnd::WindowProc(message, wParam, lParam);
    RunLog.Log(kLogCannotSound);
    ShowBox();
    return 0;
}

void AlarmSoundNotice::ShowBox()
{
    if (GetBox() != nullptr)
        return; // the box that is open says it already
    platform::msg::MessageBoxRequest request;
    request.owner = m_placement ? m_placement().owner : nullptr;
    request.text.LoadString(nyraclient::IDS_CANT_PLAY_ALARM_SOUND);
    request.type = MB_OK | MB_ICONWARNING;
    m_box = std::make_unique<CMessageBoxDialog>(request);
    if (!m_box->CreateModeless(nullptr)) {
        m_box.reset();
        return;
    }
    m_box->ShowNotice([this] { PlaceBox(); });
}

void AlarmSoundNotice::PlaceBox()
{
    const HWND box = GetBox();
    if (box == nullptr || !m_placement)
        return;
    const Placement placement = m_placement();
    if (placement.area.IsRectEmpty())
        return;
    CRect rect;
    ::GetWindowRect(box, &rect);
    const CPoint at = PlaceClear(placement.area, rect.Size(), placement.keepClear, kCaptionMargin);
    if (at != rect.TopLeft())
        ::SetWindowPos(box, nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

CPoint AlarmSoundNotice::PlaceClear(const CRect& area, CSize size, const std::vector<CRect>& keepClear, int margin)
{
    const int left = area.left + (area.Width() - size.cx) / 2;
    const int middle = area.top + (area.Height() - size.cy) / 2;
    const auto clear = [&](int top) {
        if (top < area.top || top + size.cy > area.bottom)
            return false;
        CRect box(left, top, left + size.cx, top + size.cy);
        box.InflateRect(margin, margin);
        for (const CRect& keep : keepClear) {
            CRect overlap;
            if (overlap.IntersectRect(&box, &keep))
                return false;
        }
        return true;
    };
    // The heights worth trying: the middle, and just below or just above each rectangle.
    std::vector<int> tops { middle };
    for (const CRect& keep : keepClear) {
        tops.push_back(keep.bottom + margin);
        tops.push_back(keep.top - margin - size.cy);
    }
    int best = middle;
    int bestDistance = std::numeric_limits<int>::max();
    for (int top : tops)
        if (clear(top) && std::abs(top - middle) < bestDistance) {
            best = top;
            bestDistance = std::abs(top - middle);
        }
    return CPoint(left, best);
}
