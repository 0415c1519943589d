/*
 * Tells the user, once per run of failures, that the alarm sound cannot be played, and writes the
 * same fact to the run log. Report only touches atomics and posts WM_ALARM_SOUND_FAILED to the
 * hidden popup window made by CreateNotice; WindowProc, on that window's thread, logs and opens a
 * modeless warning box. A played sound resets the flag so the next failure is reported again. A
 * failure reported before CreateNotice posts nothing.
 */
#include "nyraclient/manager/AlarmSoundNotice.h"

#include "nyraclient/res/NyraClientStrings.h"
#include "nyraclient/startup/NyraRunLog.h"

#include "platform/msg/WindowApi.h"
#include "platform/ui/dialogs/MessageBoxDialog.h"

namespace {

// Where the ward's IT person looks: a station that cannot sound its alarms says so there too.
constexpr char kLogCannotSound[] = "[ SOUND ] The alarm sound cannot be played (no sound device, or it is in use)";

} // namespace

AlarmSoundNotice::AlarmSoundNotice() = default;

AlarmSoundNotice::~AlarmSoundNotice()
{
    // The handle is cleared first, so that a Report from then on posts nothing to the window being
    // destroyed.
    m_hNotice.store(nullptr);
    if (m_box != nullptr && m_box->GetSafeHwnd() != nullptr)
        m_box->DestroyWindow();
    if (GetSafeHwnd() != nullptr)
        DestroyWindow();
}

BOOL AlarmSoundNotice::CreateNotice(nyraclient::NoticeSite site)
{
    // The site is replaced even when the window already exists.
    m_site = std::move(site);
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
    // exchange lets only the first failure after a success post the message.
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
    request.owner = m_site.owner ? m_site.owner() : nullptr;
    request.text.LoadString(nyraclient::IDS_CANT_PLAY_ALARM_SOUND);
    request.type = MB_OK | MB_ICONWARNING;
    m_box = std::make_unique<CMessageBoxDialog>(request);
    // A box that failed to open is dropped, so GetBox stays null and the next message tries again.
    if (!m_box->CreateModeless(nullptr)) {
        m_box.reset();
        return;
    }
    m_box->ShowNotice([this] {
        if (m_site.place)
            m_site.place(GetBox());
    });
}
