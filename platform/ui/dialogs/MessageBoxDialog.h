// CMessageBoxDialog: the drawn message box, made of the standard controls: the caption, the
// text with its line breaks, one of the four icons and the buttons of the type (OK, OK/Cancel,
// Yes/No, Yes/No/Cancel, Retry/Cancel, Abort/Retry/Ignore), the default one from MB_DEFBUTTONn.
// Escape and the close box answer Cancel when there is a Cancel button (OK when OK stands
// alone). DoModal shows it as a message box is shown; CreateModeless and ShowNotice show it as a
// notice that leaves its owner taking input. A notice never stands over a question the user must
// answer, nor under one: while a modal loop runs on its thread it waits hidden. With a window
// host, InstallDrawnMessageBoxes makes every message box of the process one of these; under the
// null host the message-box service's test hook answers instead.
//
// Where a box stands: centred on its owner, unless the program says otherwise
// (SetMessageBoxPlacement: a program whose window shows what must stay in sight). A notice is
// placed by its own `place`. Either is asked again for every open box when the program lays its
// window out anew (PlaceMessageBoxes).
#pragma once

#include "platform/msg/MessageBoxService.h"
#include "platform/ui/dialogs/Dialog.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

class CMessageBoxDialog : public CDialog
{
public:
    explicit CMessageBoxDialog(const platform::msg::MessageBoxRequest& request);

    // Makes the box without a modal loop, hidden, so that its owner can place it before showing
    // it; the owner and every other window keep taking input meanwhile. The answer (a button,
    // Escape, the close box) destroys the window and goes to `answered`; the object stays.
    BOOL CreateModeless(std::function<void(int)> answered);
    ~CMessageBoxDialog() override;
    // Shows the modeless box as a notice: `place` (may be empty) puts it where it belongs, then
    // it shows. While a modal loop runs on this thread (a message box, a dialog) it stays hidden,
    // and one shown before the loop began is hidden for the loop's time; once the last loop has
    // ended it is placed again and shows. So boxes the user must answer come first, one after
    // another, and the notice after them, never one over another's text.
    void ShowNotice(std::function<void()> place);

    // Puts the box where it belongs again: the notice's `place`, else the program's placement.
    void Place();

    BOOL OnInitDialog() override;
    void OnCancel() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    static const platform::MessageMap* GetThisMessageMap();
    const platform::MessageMap* GetMessageMap() const override { return GetThisMessageMap(); }

    // The ids of the buttons, left to right.
    const std::vector<int>& Buttons() const { return m_buttons; }

    static constexpr int kIconId = 20;
    static constexpr int kTextId = 0xFFFF;

private:
    void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
    // A modeless box takes the focus (its default button) as it shows.
    void OnShowWindow(BOOL bShow, UINT nStatus);
    void Layout();
    // Ends the box with `answer`: the modal loop, or the modeless window.
    void Answer(int answer);
    // The notice's side of the thread's modal loops.
    void OnModalLoops(bool running);
    LRESULT OnShowNotice(WPARAM, LPARAM);

    platform::msg::MessageBoxRequest m_request;
    std::vector<int> m_buttons;
    std::deque<std::string> m_texts; // the item texts the template points to (stable as it grows)
    std::vector<platform::DialogItem> m_items;
    platform::DialogTemplate m_template {};
    int m_defaultButton { IDOK };
    std::function<void(int)> m_answered; // set while the box is modeless
    std::function<void()> m_place;       // where the notice goes, asked before each showing
    bool m_bNoticeWanted { false };      // ShowNotice was called: shown unless a modal loop runs
    int m_nModalWatch { 0 };             // WatchModalLoops's id while the notice watches
};

namespace platform::ui {
// Shows message boxes as CMessageBoxDialog from now on (a window host calls this).
void InstallDrawnMessageBoxes();
// The program's placement of its message boxes: called with every box of the user-interface
// thread before it shows, after it was centred on its owner, and may move it. Null: boxes stay
// centred.
void SetMessageBoxPlacement(std::function<void(HWND box)> place);
// Places every open box of this thread again (the program's window was laid out anew).
void PlaceMessageBoxes();
} // namespace platform::ui
