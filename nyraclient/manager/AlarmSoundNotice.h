// AlarmSoundNotice: a hidden window of the client manager on the user-interface thread. The
// alarm-sound thread posts to it when the sound cannot be played (found out when the thread
// starts, with the station, and at every sound it tries), and it shows "Can't play alarm sound"
// there, so the sound thread never waits for the box.
//
// The box is a notice, not a question: it is modeless, so the station keeps taking every input
// and its beds keep painting while it is open, and it hides no bed's caption bar, where alarms
// blink, nor its numbers (NoticePlacement.h; placed again whenever the grid is laid out anew,
// through platform::ui::PlaceMessageBoxes). Boxes the user must
// answer come first (CMessageBoxDialog::ShowNotice): found out at start-up, it shows after the
// start-up's boxes, and it steps aside while a dialog or a question is open.
//
// One box per failing run: the manager asks again only after a sound has played since the last
// box was asked for (a station without a sound device shows the box once, at start-up, and
// keeps running).
#pragma once

#include "nyraclient/manager/NoticePlacement.h"

#include "platform/msg/Wnd.h"

#include <atomic>
#include <memory>

class CMessageBoxDialog;

class AlarmSoundNotice : public CWnd
{
public:
    static constexpr UINT WM_ALARM_SOUND_FAILED = WM_APP + 0x1D05;

    AlarmSoundNotice();
    ~AlarmSoundNotice() override;

    // Creates the hidden window on the calling (user-interface) thread; FALSE when that fails.
    // `site` places the box whenever it is shown or placed again.
    BOOL CreateNotice(nyraclient::NoticeSite site);
    // Any thread: a sound was started, or can be (true), or could not be (false). A failure
    // after a played sound (or the first failure) posts one request for the box.
    void Report(bool played);
    // How many boxes were asked for (tests).
    int RequestCount() const { return m_nRequests.load(); }
    // The box while it is open, else null (user-interface thread).
    HWND GetBox() const;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void ShowBox();

    nyraclient::NoticeSite m_site;
    std::unique_ptr<CMessageBoxDialog> m_box;
    // Set when a box was asked for; cleared when a sound plays again.
    std::atomic<bool> m_bReported { false };
    std::atomic<int> m_nRequests { 0 };
    // The window handle as the sound thread reads it; set and cleared on the window's thread.
    std::atomic<HWND> m_hNotice { nullptr };
};
