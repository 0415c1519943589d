// The keyboard after a modal window ends, on a real display with a window manager (the test
// program's own Xvfb with openbox, driven by xdotool): a button of a dialog opens a child dialog,
// a message box or one of the desktop's dialogs (folder, colour, print), a user closes it with a
// button, Escape, Alt+F4 or a mnemonic, and then the owner is the active window again, the focus
// is back on the button and the next key the user types reaches it as a plain key (no Alt is
// left held from the keys that closed the window).
#include "platform/core/ResourceModule.h"
#include "platform/host/gtk/GtkHost.h"
#include "platform/msg/CommonDialogService.h"
#include "platform/msg/MessageQueue.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Edit.h"
#include "platform/ui/dialogs/Dialog.h"
#include "testkit/Xvfb.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>


using platform::host::GtkHost;

namespace {

using Clock = std::chrono::steady_clock;

constexpr UINT IDD_RECORDS = 610;
constexpr UINT IDD_EDIT_PATIENT = 611;
constexpr int IDC_NAME = 101, IDC_EDIT = 102, IDC_DELETE = 103, IDC_NOTE = 104, IDC_FOLDER = 105, IDC_COLOUR = 106,
              IDC_PRINT = 107;

const platform::DialogItem kRecordsItems[] = {
    { "Edit", "", IDC_NAME, ES_AUTOHSCROLL | WS_TABSTOP, 7, 7, 186, 12, WS_EX_CLIENTEDGE },
    { "Button", "&Edit...", IDC_EDIT, BS_PUSHBUTTON | WS_TABSTOP, 7, 26, 60, 14 },
    { "Button", "&Delete", IDC_DELETE, BS_PUSHBUTTON | WS_TABSTOP, 70, 26, 60, 14 },
    { "Button", "N&ote", IDC_NOTE, BS_PUSHBUTTON | WS_TABSTOP, 133, 26, 60, 14 },
    { "Button", "&Folder...", IDC_FOLDER, BS_PUSHBUTTON | WS_TABSTOP, 7, 45, 60, 14 },
    { "Button", "Co&lour...", IDC_COLOUR, BS_PUSHBUTTON | WS_TABSTOP, 70, 45, 60, 14 },
    { "Button", "&Print...", IDC_PRINT, BS_PUSHBUTTON | WS_TABSTOP, 133, 45, 60, 14 },
};

const platform::DialogItem kEditItems[] = {
    { "Edit", "", IDC_NAME, ES_AUTOHSCROLL | WS_TABSTOP, 7, 7, 121, 12, WS_EX_CLIENTEDGE },
    { "Button", "&Save", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 7, 26, 60, 14 },
    { "Button", "&Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 68, 26, 60, 14 },
};

const platform::DialogTemplate kDialogs[] = {
    { IDD_RECORDS, nullptr, DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 0, 0, 200, 66, "Ward Records",
      "MS Sans Serif", 8, kRecordsItems },
    { IDD_EDIT_PATIENT, nullptr, DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 0, 0, 135, 47, "Edit Patient",
      "MS Sans Serif", 8, kEditItems },
};
const platform::DialogTemplateTable kDialogTable { kDialogs };
platform::ResourceModuleRegistration s_dialogs("GtkModalFocusTest", { .dialogs = &kDialogTable });

// Save asks first; Yes saves and closes the dialog.
class CEditPatientDlg : public CDialog
{
public:
    explicit CEditPatientDlg(CWnd* parent) : CDialog(IDD_EDIT_PATIENT, parent) {}
    void OnOK() override
    {
        if (MessageBox("Save the changes?", "Save Patient", MB_YESNO | MB_ICONQUESTION) == IDYES)
            CDialog::OnOK();
    }
};

// A modeless dialog whose buttons open the modal windows.
class CRecordsDlg : public CDialog
{
public:
    CRecordsDlg() : CDialog(IDD_RECORDS) {}

    bool running { false }; // a button's modal window runs
    int opened { 0 };       // windows the buttons opened
    std::function<void()> afterwards; // what the program does once a button's window closed

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        if (HIWORD(wParam) != BN_CLICKED || LOWORD(wParam) < IDC_EDIT || LOWORD(wParam) > IDC_PRINT)
            return CDialog::OnCommand(wParam, lParam);
        running = true;
        ++opened;
        switch (LOWORD(wParam)) {
        case IDC_EDIT: {
            CEditPatientDlg edit(this);
            edit.DoModal();
            break;
        }
        case IDC_DELETE: MessageBox("Delete the patient?", "Delete Patient", MB_YESNO | MB_ICONQUESTION); break;
        case IDC_NOTE: MessageBox("The note is longer than the printout shows.", "Note", MB_OKCANCEL); break;
        default: {
            platform::msg::CommonDialogRequest request;
            request.owner = m_hWnd;
            request.kind = LOWORD(wParam) == IDC_FOLDER   ? platform::msg::CommonDialogKind::Folder
                           : LOWORD(wParam) == IDC_COLOUR ? platform::msg::CommonDialogKind::Colour
                                                          : platform::msg::CommonDialogKind::Print;
            if (LOWORD(wParam) == IDC_FOLDER)
                request.title = "Select Data Folder";
            platform::msg::RunCommonDialog(request);
            break;
        }
        }
        if (afterwards)
            afterwards();
        running = false;
        return TRUE;
    }
    void OnCancel() override {} // Escape here is a key like any other
};

// The key messages a window got, heard ahead of its own procedure.
class KeySpy
{
public:
    explicit KeySpy(HWND target) : m_target(target)
    {
        m_original = reinterpret_cast<WNDPROC>(GetWindowLongPtr(target, GWLP_WNDPROC));
        Spies()[target] = this;
        SetWindowLongPtr(target, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Proc));
    }
    ~KeySpy()
    {
        if (IsWindow(m_target))
            SetWindowLongPtr(m_target, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_original));
        Spies().erase(m_target);
    }
    KeySpy(const KeySpy&) = delete;
    KeySpy& operator=(const KeySpy&) = delete;

    // The messages of key `vk` heard so far (WM_KEYDOWN, WM_SYSKEYDOWN ...).
    std::vector<UINT> MessagesOf(int vk) const
    {
        std::vector<UINT> out;
        for (const auto& [message, key] : m_heard)
            if (key == vk)
                out.push_back(message);
        return out;
    }

private:
    static std::map<HWND, KeySpy*>& Spies()
    {
        static std::map<HWND, KeySpy*> spies;
        return spies;
    }
    static LRESULT Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
    {
        KeySpy* spy = Spies()[hwnd];
        if (message == WM_KEYDOWN || message == WM_SYSKEYDOWN)
            spy->m_heard.emplace_back(message, static_cast<int>(wParam));
        return CallWindowProc(spy->m_original, hwnd, message, wParam, lParam);
    }

    HWND m_target;
    WNDPROC m_original { nullptr };
    std::vector<std::pair<UINT, int>> m_heard;
};

// A click through the server's pointer. (The motion and the press reach the server in order on
// one connection; xdotool's --sync would wait for ever when the pointer is already there.)
bool ClickAt(POINT screen)
{
    return testkit::RunTool({ "xdotool", "mousemove", std::to_string(screen.x), std::to_string(screen.y), "click", "1" }) == 0;
}

// One way of closing what a button opened: the window's title and, in turn, what the user does
// there: keys (xdotool's names) or, when `click` is set, a click on that button of the window.
struct Step
{
    const char* title;
    std::vector<std::string> keys;
    int click { 0 };
    bool managerHeld { false }; // the window manager is stopped as the user acts, until the test lets it go
};

struct Case
{
    const char* name;
    int opener;
    std::vector<Step> steps;
    bool desktop { false }; // the steps' windows are the desktop's dialogs, not the layer's
};

// The shown layer window with this title, null when there is none.
HWND ShownWindowTitled(const char* title)
{
    struct Search
    {
        const char* title;
        HWND found;
    } search { title, nullptr };
    EnumWindows(
        [](HWND hwnd, LPARAM param) -> BOOL {
            auto* s = reinterpret_cast<Search*>(param);
            char text[128] {};
            GetWindowText(hwnd, text, sizeof(text));
            if (IsWindowVisible(hwnd) && std::string(text) == s->title)
                s->found = hwnd;
            return s->found ? FALSE : TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Drives the steps from a timer, also inside the modal loops. A step acts once its window is
// ready for it: shown on the display where the layer has it, the window the manager made
// active, and with the keyboard on the X server (a layer window also active in the layer). Its
// keys then go through the server's keyboard, as a user's keys go to the window in front; a
// desktop dialog is found by its title. A step acts once: a second Alt+F4 or mnemonic would
// reach the window under it.
class User
{
public:
    explicit User(const Case& c) : m_case(c)
    {
        s_user = this;
        m_timer = SetTimer(nullptr, 0, 50, [](HWND, UINT, UINT_PTR, DWORD) { s_user->Tick(); });
        // Inside the bound of the pump that runs the steps, so a step that never comes is named.
        m_end = Clock::now() + testkit::kDisplayDeadline - std::chrono::seconds(10);
    }
    ~User()
    {
        KillTimer(nullptr, m_timer);
        s_user = nullptr;
    }
    User(const User&) = delete;
    User& operator=(const User&) = delete;

    bool Done() const { return m_next == m_case.steps.size(); }
    void LetTheManagerGo() { m_held.reset(); }
    std::string failure;

private:
    void Tick()
    {
        if (Done())
            return;
        const Step& step = m_case.steps[m_next];
        if (Clock::now() > m_end) {
            failure = "step " + std::to_string(m_next + 1) + ": waited for \"" + step.title +
                      "\" shown, active and with the keyboard; saw " + m_seen;
            platform::msg::CancelModalLoops();
            m_next = m_case.steps.size();
            return;
        }
        if (Ready(step)) {
            ++m_next;
            if (!Act(step))
                failure = "xdotool could not give the input of step " + std::to_string(m_next);
        }
    }

    // Whether the step's window is there for the user, noting in m_seen what stands where.
    bool Ready(const Step& step)
    {
        HWND window = nullptr;
        testkit::XWindow shown = 0;
        if (m_case.desktop) {
            shown = testkit::WaitForWindow(std::string("^") + step.title + "$", std::chrono::milliseconds(0));
        } else {
            window = ShownWindowTitled(step.title);
            shown = window && GtkHost::IsOnDisplay(window) ? testkit::ShownOnDisplay(window) : 0;
        }
        const testkit::XWindow active = testkit::ActiveWindow();
        const bool keyboard = shown != 0 && testkit::HasKeyboard(shown);
        std::ostringstream seen;
        if (!m_case.desktop)
            seen << "the layer's window " << window << " (active in the layer: " << GetActiveWindow() << "), ";
        seen << "on the display 0x" << std::hex << shown << ", active there 0x" << active << ", the keyboard on 0x"
             << testkit::KeyboardFocus();
        m_seen = seen.str();
        m_window = window;
        return shown != 0 && active == shown && keyboard && (m_case.desktop || GetActiveWindow() == window);
    }

    bool Act(const Step& step)
    {
        // The pointer first leaves the program's windows, so that none of them has the
        // keyboard by the pointer's place while the manager is stopped.
        if (step.managerHeld &&
            (testkit::RunTool({ "xdotool", "mousemove", "1", "1" }) != 0 || !m_held.emplace().Holding()))
            return false;
        if (step.click) {
            CRect rect;
            GetWindowRect(GetDlgItem(m_window, step.click), &rect);
            return ClickAt(rect.CenterPoint());
        }
        return testkit::PressKeys(step.keys);
    }

    static inline User* s_user { nullptr };
    const Case& m_case;
    size_t m_next { 0 };
    HWND m_window { nullptr };
    std::string m_seen { "nothing yet" };
    UINT_PTR m_timer { 0 };
    Clock::time_point m_end;
    std::optional<testkit::WindowManagerHeld> m_held;
};

class ModalFocusOnDisplay : public testkit::XvfbWindowManagerTest
{
protected:
    void SetUp() override
    {
        testkit::XvfbWindowManagerTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(records.Create(IDD_RECORDS, nullptr));
        records.SetWindowPos(nullptr, 200, 150, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        records.ShowWindow(SW_SHOW);
        ASSERT_TRUE(GtkHost::IsRunning());
        ASSERT_TRUE(testkit::PumpDisplayUntil([&] { return GtkHost::IsOnDisplay(records.m_hWnd); }));
        recordsWindow = testkit::WaitForWindow("^Ward Records$");
        ASSERT_NE(recordsWindow, 0u);
    }
    void TearDown() override
    {
        if (records.m_hWnd)
            records.DestroyWindow();
    }

    // Opens the case's window with a click on its button, closes it by the steps, and checks
    // that the button has the focus and hears the next key typed.
    void Run(const Case& c)
    {
        SCOPED_TRACE(c.name);
        HWND opener = records.GetDlgItem(c.opener)->m_hWnd;
        CRect rect;
        ::GetWindowRect(opener, &rect);
        KeySpy spy(opener);
        {
            User user(c);
            const int opened = records.opened;
            ASSERT_TRUE(ClickAt(rect.CenterPoint()));
            // The window runs in a loop of its own, inside this pump.
            ASSERT_TRUE(testkit::PumpDisplayUntil([&] { return records.opened > opened && !records.running; }))
                << "the button did not open its window, or it did not close";
            ASSERT_EQ(user.failure, "");
            ASSERT_TRUE(user.Done());
        }
        // The window manager has made the dialog active again (the keys go there), and in it the
        // button has the focus.
        EXPECT_TRUE(testkit::PumpDisplayUntil([&] {
            return testkit::ActiveWindow() == recordsWindow && testkit::HasKeyboard(recordsWindow) &&
                   GetActiveWindow() == records.m_hWnd && GetFocus() == opener;
        })) << "waited for the dialog active with the keyboard, the focus on its button " << opener << "; saw the active window "
            << GetActiveWindow() << " (on the display 0x" << std::hex << testkit::ActiveWindow() << ", the keyboard on 0x"
            << testkit::KeyboardFocus() << std::dec << "), the focus on " << GetFocus();
        ASSERT_TRUE(testkit::PressKeys({ "x" }));
        EXPECT_TRUE(testkit::PumpDisplayUntil([&] { return !spy.MessagesOf('X').empty(); }))
            << "the typed key did not reach the button";
        EXPECT_EQ(spy.MessagesOf('X'), std::vector<UINT> { WM_KEYDOWN }) << "the key came as a system key";
    }

    CRecordsDlg records;
    testkit::XWindow recordsWindow { 0 };
};

TEST_F(ModalFocusOnDisplay, AChildDialogClosedEveryWayGivesTheKeyboardBackToItsButton)
{
    const Case cases[] = {
        { "Cancel clicked", IDC_EDIT, { { "Edit Patient", {}, IDCANCEL } } },
        { "Escape", IDC_EDIT, { { "Edit Patient", { "Escape" } } } },
        { "Alt+F4", IDC_EDIT, { { "Edit Patient", { "alt+F4" } } } },
        { "Alt+C", IDC_EDIT, { { "Edit Patient", { "alt+c" } } } },
    };
    for (const Case& c : cases)
        Run(c);
}

TEST_F(ModalFocusOnDisplay, AMessageBoxClosedEveryWayGivesTheKeyboardBackToItsButton)
{
    const Case cases[] = {
        { "No clicked", IDC_DELETE, { { "Delete Patient", {}, IDNO } } },
        { "Alt+N", IDC_DELETE, { { "Delete Patient", { "alt+n" } } } },
        { "Escape", IDC_NOTE, { { "Note", { "Escape" } } } },
        { "Alt+F4", IDC_NOTE, { { "Note", { "alt+F4" } } } },
    };
    for (const Case& c : cases)
        Run(c);
}

// Save, then Yes: the question and the dialog under it close together.
TEST_F(ModalFocusOnDisplay, AQuestionAnsweredYesThatClosesItsDialogGivesTheKeyboardBackToTheDialogsButton)
{
    const Case cases[] = {
        { "Yes clicked", IDC_EDIT, { { "Edit Patient", {}, IDOK }, { "Save Patient", {}, IDYES } } },
        { "Alt+Y", IDC_EDIT, { { "Edit Patient", { "alt+s" } }, { "Save Patient", { "alt+y" } } } },
    };
    for (const Case& c : cases)
        Run(c);
}

TEST_F(ModalFocusOnDisplay, ADesktopDialogClosedEveryWayGivesTheKeyboardBackToItsButton)
{
    const Case cases[] = {
        { "folder, Escape", IDC_FOLDER, { { "Select Data Folder", { "Escape" } } }, true },
        { "folder, Alt+F4", IDC_FOLDER, { { "Select Data Folder", { "alt+F4" } } }, true },
        { "folder, Alt+C", IDC_FOLDER, { { "Select Data Folder", { "alt+c" } } }, true },
        { "colour, Escape", IDC_COLOUR, { { "Color", { "Escape" } } }, true },
        { "print, Escape", IDC_PRINT, { { "Print", { "Escape" } } }, true },
        { "print, Alt+F4", IDC_PRINT, { { "Print", { "alt+F4" } } }, true },
    };
    for (const Case& c : cases)
        Run(c);
}

// A program that shows a notice as the user answers a box (the alarm sound that cannot play,
// found while the box asked) asks the window manager to activate the box's owner and, at once,
// the notice. A busy manager answers both late, the owner's first: that answer is an older
// request's and must not take the keyboard from the notice, however late it comes. The manager
// here is stopped from the key that answers the box until well after the program asked for the
// notice: a stand-in for a desktop too busy to answer for seconds.
TEST_F(ModalFocusOnDisplay, ANoticeShownAsABoxClosesHasTheKeyboardHoweverLateTheManagerAnswers)
{
    constexpr auto kManagerLate = std::chrono::seconds(4);
    CDialog notice;
    records.afterwards = [&] {
        ASSERT_TRUE(notice.Create(IDD_EDIT_PATIENT, &records));
        notice.SetWindowText("Alarm Sound");
        notice.SetWindowPos(nullptr, 260, 420, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        notice.ShowWindow(SW_SHOW);
        GtkHost::PresentNow(); // the requests are on their way to the manager
    };
    const Case c { "late manager", IDC_NOTE, { { "Note", { "Escape" }, 0, true } } };
    CRect rect;
    ::GetWindowRect(records.GetDlgItem(IDC_NOTE)->m_hWnd, &rect);
    {
        User user(c);
        ASSERT_TRUE(ClickAt(rect.CenterPoint()));
        ASSERT_TRUE(testkit::PumpDisplayUntil([&] { return records.opened == 1 && !records.running; }))
            << "the button did not open its box, or the box did not close";
        ASSERT_EQ(user.failure, "");
        ASSERT_TRUE(notice.m_hWnd && notice.IsWindowVisible());
        const auto late = Clock::now() + kManagerLate;
        ASSERT_TRUE(testkit::PumpDisplayUntil([&] { return Clock::now() > late; }));
        user.LetTheManagerGo();
    }
    testkit::XWindow shown = 0;
    EXPECT_TRUE(testkit::PumpDisplayUntil([&] {
        shown = GtkHost::IsOnDisplay(notice.m_hWnd) ? testkit::ShownOnDisplay(notice.m_hWnd) : 0;
        return shown != 0 && testkit::ActiveWindow() == shown && testkit::HasKeyboard(shown) &&
               GetActiveWindow() == notice.m_hWnd;
    })) << "waited for the notice 0x" << std::hex << shown
        << " active with the keyboard; saw on the display the active window 0x" << testkit::ActiveWindow()
        << " (the box's owner is 0x" << recordsWindow << "), the keyboard on 0x" << testkit::KeyboardFocus()
        << std::dec << ", in the program the active window " << GetActiveWindow() << " (the notice is "
        << notice.m_hWnd << ")";
    const HWND focus = GetFocus();
    ASSERT_TRUE(focus != nullptr && ::GetAncestor(focus, GA_ROOT) == notice.m_hWnd)
        << "no control of the notice has the focus";
    KeySpy spy(focus);
    ASSERT_TRUE(testkit::PressKeys({ "x" }));
    EXPECT_TRUE(testkit::PumpDisplayUntil([&] { return !spy.MessagesOf('X').empty(); }))
        << "the typed key did not reach the notice";
    notice.DestroyWindow();
}

// A window manager may pass the keyboard through another window on its way to the one it
// activates (the owner of a notice, say, for a moment), and a busy program reads all of it
// before it hands any of it over. The window that had the keyboard only in passing must not take
// the activation from the notice that has it now: the keys typed next go to the notice, and the
// manager, asked for nothing, leaves it active. The manager is held while the keyboard goes so,
// so that nothing of its own comes in between.
TEST_F(ModalFocusOnDisplay, AWindowThatHadTheKeyboardOnlyInPassingDoesNotTakeItFromTheNotice)
{
    CDialog notice;
    ASSERT_TRUE(notice.Create(IDD_EDIT_PATIENT, &records));
    notice.SetWindowText("Alarm Sound");
    notice.SetWindowPos(nullptr, 260, 420, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    notice.ShowWindow(SW_SHOW);
    testkit::XWindow shown = 0;
    const auto noticeHasTheKeyboard = [&] {
        shown = GtkHost::IsOnDisplay(notice.m_hWnd) ? testkit::ShownOnDisplay(notice.m_hWnd) : 0;
        return shown != 0 && testkit::ActiveWindow() == shown && testkit::HasKeyboard(shown) &&
               GetActiveWindow() == notice.m_hWnd;
    };
    ASSERT_TRUE(testkit::PumpDisplayUntil(noticeHasTheKeyboard)) << "the notice did not get the keyboard as it showed";
    const HWND noticeFocus = GetFocus();
    ASSERT_TRUE(noticeFocus != nullptr && ::GetAncestor(noticeFocus, GA_ROOT) == notice.m_hWnd);
    const HWND recordsFocus = records.GetDlgItem(IDC_NAME)->m_hWnd;
    {
        testkit::WindowManagerHeld held;
        ASSERT_TRUE(held.Holding());
        ASSERT_TRUE(testkit::PassKeyboardThrough(recordsWindow, shown));
        // A busy thread: it reads the display's events in quick looks into its queue, and hands
        // the input over only when it next waits.
        testkit::PresentNow();
        KeySpy toNotice(noticeFocus), toRecords(recordsFocus);
        ASSERT_TRUE(testkit::PressKeys({ "x" }));
        ASSERT_TRUE(testkit::PumpDisplayUntil(
            [&] { return !toNotice.MessagesOf('X').empty() || !toRecords.MessagesOf('X').empty(); }))
            << "the typed key reached neither window";
        EXPECT_EQ(toNotice.MessagesOf('X').size(), 1u) << "the typed key did not reach the notice";
        EXPECT_TRUE(toRecords.MessagesOf('X').empty())
            << "the typed key went to the window that had the keyboard in passing";
    }
    EXPECT_TRUE(testkit::PumpDisplayUntil(noticeHasTheKeyboard))
        << "the notice 0x" << std::hex << shown << " did not keep the keyboard; on the display the active window is 0x"
        << testkit::ActiveWindow() << " (the dialog under it is 0x" << recordsWindow << "), the keyboard on 0x"
        << testkit::KeyboardFocus() << std::dec << ", in the program the active window " << GetActiveWindow()
        << " (the notice is " << notice.m_hWnd << ")";
    notice.DestroyWindow();
}

} // namespace
