// IdentityConflictNotice: tells the nurse that an admitted bed's monitor announced another
// patient, or that a monitor with another number sends from the bed's address. A hidden window
// of the client manager on the user-interface thread; the box is shown the way "Can't play
// alarm sound" is (AlarmSoundNotice): modeless, so the station keeps taking every input and its
// beds keep painting, and clear of the beds' caption bars and numbers, placed again at every
// layout; like it, it waits while a box the user must answer is open.
//
// One box at a time, never one over another: a conflict of another bed waits until the open box
// is closed. A conflict of the bed whose box is open or waiting replaces that box, since it says
// more (a monitor announces its number and its patient in two packets). The box is shown once
// the receive pass that found the conflict is over, so both packets of one announcement make one
// box.
#pragma once

#include "nyraclient/client/IdentityConflict.h"
#include "nyraclient/manager/NoticePlacement.h"

#include "platform/core/CString.h"
#include "platform/msg/Wnd.h"

#include <deque>
#include <memory>

class CMessageBoxDialog;

class IdentityConflictNotice : public CWnd
{
public:
    static constexpr UINT WM_SHOW_CONFLICT = WM_APP + 0x1D06;

    IdentityConflictNotice();
    ~IdentityConflictNotice() override;

    // Creates the hidden window on the calling (user-interface) thread, unless it exists;
    // FALSE when that fails. `site` places a box whenever it is shown or placed again.
    BOOL CreateNotice(nyraclient::NoticeSite site);
    // Tells `conflict` of the bed `bed` (user-interface thread). The bed is only told apart, never used.
    void Tell(const void* bed, const IdentityConflict& conflict);
    // The bed is gone: what is open or waiting for it stays, and nothing joins it any more.
    void ForgetBed(const void* bed);
    // The open box, else null (user-interface thread).
    HWND GetBox() const;
    // How many conflicts were told (tests).
    int ToldCount() const { return m_nTold; }

    // The box's text for a conflict, from the string table.
    static CString Text(const IdentityConflict& conflict);

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    struct Waiting
    {
        const void* bed { nullptr };
        CString text;
        bool replacesOpen { false }; // the open box is this bed's: the new text takes its place
    };

    void PostShow();
    void ShowNext();
    void ShowBox(const Waiting& waiting);

    nyraclient::NoticeSite m_site;
    std::deque<Waiting> m_waiting;
    std::unique_ptr<CMessageBoxDialog> m_box;
    const void* m_boxBed { nullptr };
    bool m_bPosted { false };
    int m_nTold { 0 };
};
