// Keys typed right after a click, under a real window manager (openbox on the test program's own
// Xvfb, driven by xdotool): the manager takes the click first and passes it on when it is done,
// while the keyboard runs on; a busy manager (here one held still, as a loaded machine or a
// change of the keyboard's map it binds its keys anew for keeps it) passes it on after the keys
// typed behind it. The keys still go where the user clicked, also when the edit the user leaves
// is full and refuses them.
#include "platform/host/gtk/GtkHost.h"
#include "platform/ui/controls/Edit.h"
#include "testkit/TestWindow.h"
#include "testkit/Xvfb.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>

#include <sys/wait.h>

using platform::host::GtkHost;
using testkit::PumpDisplayUntil;

namespace {

class KeysBehindAClick : public testkit::XvfbWindowManagerTest
{
};

std::string TextOf(CEdit& edit)
{
    CString text;
    edit.GetWindowText(text);
    return text.GetString();
}

// Types into the first of two edits that hold three characters each: one character more than it
// holds, then a click into the second edit and more keys, as fast as xdotool gives them while the
// program runs and the manager is held. The click and the keys after it go to the second edit.
// The characters of another script get keys of their own first: xdotool's binding of a spare key
// for each would let a program that reads the keys late read one character as the next.
TEST_F(KeysBehindAClick, KeysTypedAfterAClickGoToTheClickedEditAlsoRightAfterKeysAFullEditRefused)
{
    struct Case
    {
        const char* name;
        const char* refused; // typed into the first edit: one character more than it holds
        const char* kept;    // what the first edit holds
        const char* next;    // typed after the click into the second edit
    };
    const Case cases[] = {
        { "letters of the keyboard", "abcd", "abc", "xyz" },
        { "Korean", "\xea\xb0\x80\xeb\x82\x98\xeb\x8b\xa4\xeb\x9d\xbc", // 가나다라
          "\xea\xb0\x80\xeb\x82\x98\xeb\x8b\xa4",                        // 가나다
          "\xeb\xb0\x94\xec\x82\xac\xec\x95\x84" },                      // 바사아
    };
    testkit::RecordingWnd frame;
    ASSERT_TRUE(frame.CreateTop(CRect(60, 60, 480, 200), WS_OVERLAPPEDWINDOW | WS_VISIBLE, nullptr, nullptr, "Patient"));
    ASSERT_TRUE(PumpDisplayUntil([&] { return GtkHost::IsOnDisplay(frame.m_hWnd); }));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const testkit::LettersOnKeyboard letters(std::string(c.refused) + c.next);
        ASSERT_TRUE(letters.AllOnKeyboard());
        CEdit first, second;
        ASSERT_TRUE(first.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, CRect(10, 20, 200, 42), &frame, 101));
        ASSERT_TRUE(second.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, CRect(210, 20, 400, 42), &frame, 102));
        first.SetLimitText(3);
        second.SetLimitText(3);
        CPoint onFirst(20, 10), onSecond(20, 10);
        first.ClientToScreen(&onFirst);
        second.ClientToScreen(&onSecond);
        ASSERT_TRUE(testkit::ClickAt(onFirst));
        ASSERT_TRUE(PumpDisplayUntil([&] { return ::GetFocus() == first.m_hWnd; }));

        // xdotool's "type" takes every word after it as its text: three calls in a row.
        const std::string script = "xdotool type --delay 40 '" + std::string(c.refused) + "' && xdotool mousemove " +
                                   std::to_string(onSecond.x) + " " + std::to_string(onSecond.y) +
                                   " click 1 && xdotool type --delay 40 '" + c.next + "'";
        // The manager is let go once the keys are typed: it passes the click on after them.
        std::optional<testkit::WindowManagerHeld> held(std::in_place);
        ASSERT_TRUE(held->Holding());
        const pid_t user = testkit::Spawn({ "sh", "-c", script });
        ASSERT_GT(user, 0);
        bool typed = false;
        EXPECT_TRUE(PumpDisplayUntil([&] {
            int status = 0;
            typed = typed || ::waitpid(user, &status, WNOHANG) == user;
            if (typed)
                held.reset();
            return typed && TextOf(second) == c.next;
        })) << "the first edit holds \"" << TextOf(first) << "\", the second \"" << TextOf(second) << "\"";
        held.reset();
        if (!typed)
            testkit::WaitForExit(user, std::chrono::seconds(1));
        EXPECT_EQ(TextOf(first), c.kept);
        EXPECT_EQ(::GetFocus(), second.m_hWnd);
        first.DestroyWindow();
        second.DestroyWindow();
    }
    frame.DestroyWindow();
}

} // namespace
