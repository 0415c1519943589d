// The X server ending in the middle of a round of GLib's loop, on a server of the test's own
// (testkit::OwnXvfb) that the test ends as a logout does. A call of the toolkit's own that finds
// the connection gone ends the round's dispatch there: nothing of GTK runs again (GDK goes on
// with the answers that never came otherwise, and the process dies of it), and a loop the toolkit
// was running inside the dispatch (a question of its own) ends with it. A call of the host's own
// code that finds it gone returns to that code, which goes on as written. Either way the thread's
// queue still works without the display, so the program ends in order.
//
// The host starts once per process, on the display it first finds: each test needs a program of
// its own, as ctest runs them; run together by hand, the second skips.
#include "platform/host/gtk/GtkHost.h"
#include "platform/core/Sync.h"
#include "platform/msg/DisplayConnection.h"
#include "platform/msg/MessageQueue.h"
#include "platform/msg/WindowApi.h"
#include "testkit/Pump.h"
#include "testkit/Xvfb.h"

#include <gtest/gtest.h>

#include <gtk/gtk.h>

#include <csignal>
#include <cstdlib>

using platform::host::GtkHost;
namespace msg = platform::msg;

namespace {

constexpr UINT WM_AFTER_THE_LOSS = WM_APP + 7;
constexpr UINT WM_SERVED_INSIDE = WM_APP + 8;

// What ran of the round in which the server ended.
struct Round
{
    testkit::OwnXvfb server;
    int endAtDepth { 1 }; // the depth of GLib's dispatches at which the server ends
    bool serverEnded { false };
    int loopsWhenTheServerEnded { -1 }; // the thread's modal loops then
    bool ranAfterTheLoss { false };
    bool hostCodeResumed { false };
};

// Ends the server as a logout does, in a round dispatched at `endAtDepth` only: not in a round
// that the host's quick look into the queue runs while it serves the queue inside a loop.
gboolean EndTheServer(gpointer data)
{
    auto& round = *static_cast<Round*>(data);
    if (g_main_depth() != round.endAtDepth)
        return G_SOURCE_CONTINUE;
    round.loopsWhenTheServerEnded = msg::ModalLoopDepth();
    round.server.End();
    round.serverEnded = true;
    return G_SOURCE_REMOVE;
}

gboolean NoteWhatRunsAfter(gpointer data)
{
    auto& round = *static_cast<Round*>(data);
    round.ranAfterTheLoss = msg::IsDisplayLost();
    return G_SOURCE_REMOVE;
}

// Inside the toolkit's loop: a round that runs after the display was lost notes it and ends the
// loop (else the test would wait in it for ever).
gboolean NoteAndEndTheLoop(gpointer data)
{
    if (!msg::IsDisplayLost())
        return G_SOURCE_CONTINUE;
    static_cast<Round*>(data)->ranAfterTheLoss = true;
    gtk_main_quit();
    return G_SOURCE_REMOVE;
}

// A host function that asks the server for an answer; it must run to its end (its objects'
// destructors included) although the call inside it fails.
gboolean SyncFromTheHost(gpointer data)
{
    struct Resumed
    {
        bool& resumed;
        ~Resumed() { resumed = msg::IsDisplayLost(); }
    } resumed { static_cast<Round*>(data)->hostCodeResumed };
    gdk_display_sync(gdk_display_get_default());
    return G_SOURCE_REMOVE;
}

class GtkDisplayLoss : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (GtkHost::IsRunning())
            GTEST_SKIP() << "the host already runs in this program (ctest runs each test in a program of its own)";
        bool missing = false;
        if (!round.server.Start(SIZE { 640, 480 }, missing)) {
            if (missing)
                GTEST_SKIP() << "Xvfb is not installed";
            FAIL() << "the test's own Xvfb did not start";
        }
        ::setenv("DISPLAY", round.server.Display().c_str(), 1);
        ::setenv("PLATFORM_HOST", "gtk", 1);
        ::setenv("GSETTINGS_BACKEND", "memory", 1);
        ::setenv("NO_AT_BRIDGE", "1", 1);
        ::unsetenv("WAYLAND_DISPLAY");
        // As in a program with sockets: a write to the closed connection fails, it does not kill.
        std::signal(SIGPIPE, SIG_IGN);
        ASSERT_TRUE(GtkHost::Start()) << "the host did not start on " << round.server.Display();
    }

    // Runs the thread's waits until the host has taken the display as gone, then shows that the
    // queue still hands over what is posted to it.
    void RunUntilTheLossAndAfter()
    {
        ASSERT_TRUE(testkit::PumpUntil([] { return msg::IsDisplayLost(); })) << "the display's loss went unnoticed";
        ASSERT_TRUE(::PostThreadMessage(::GetCurrentThreadId(), WM_AFTER_THE_LOSS, 0, 0));
        MSG message {};
        EXPECT_TRUE(testkit::WaitUntil([&] {
            return ::PeekMessage(&message, nullptr, 0, 0, PM_REMOVE) && message.message == WM_AFTER_THE_LOSS;
        })) << "the thread's queue no longer hands over what is posted";
    }

    Round round;
};

TEST_F(GtkDisplayLoss, TheToolkitsOwnCallThatFindsTheServerGoneEndsTheDispatchThere)
{
    // One round dispatches all three: the server ends, GDK asks it for an answer (the toolkit's
    // own code between the loop and Xlib), and a source due after that notes whether it ran.
    g_idle_add_full(G_PRIORITY_HIGH, EndTheServer, &round, nullptr);
    g_idle_add_full(G_PRIORITY_HIGH, G_SOURCE_FUNC(gdk_display_sync), gdk_display_get_default(), nullptr);
    g_idle_add_full(G_PRIORITY_HIGH, NoteWhatRunsAfter, &round, nullptr);
    RunUntilTheLossAndAfter();
    EXPECT_TRUE(round.serverEnded);
    EXPECT_FALSE(round.ranAfterTheLoss) << "GLib's loop went on dispatching after the display was lost";
}

TEST_F(GtkDisplayLoss, ALoopTheToolkitRanWhenTheServerEndedEndsWithIt)
{
    // The toolkit runs a loop of its own from a callback (as its questions do); inside it the
    // host serves the thread's queue (a message waits), which counts the loop as one of the
    // thread's modal loops. Then a round of that loop itself ends the server, and the next round
    // finds it gone (GDK looks for events before anything is dispatched).
    ASSERT_TRUE(::PostThreadMessage(::GetCurrentThreadId(), WM_SERVED_INSIDE, 0, 0));
    round.endAtDepth = 2;
    g_idle_add_full(G_PRIORITY_HIGH, G_SOURCE_FUNC(gtk_main), nullptr, nullptr);
    g_idle_add_full(G_PRIORITY_DEFAULT_IDLE, EndTheServer, &round, nullptr);
    g_idle_add_full(G_PRIORITY_DEFAULT_IDLE, NoteAndEndTheLoop, &round, nullptr);
    RunUntilTheLossAndAfter();
    EXPECT_EQ(round.loopsWhenTheServerEnded, 1) << "the toolkit's loop did not run as the server ended";
    EXPECT_FALSE(round.ranAfterTheLoss) << "GLib's loop went on dispatching after the display was lost";
    // The program's close waits for the thread's modal loops to return; a loop left counted
    // would keep it waiting for ever.
    EXPECT_EQ(msg::ModalLoopDepth(), 0) << "the toolkit's loop is still counted after the display has gone";
}

TEST_F(GtkDisplayLoss, AHostCallThatFindsTheServerGoneReturnsToTheHost)
{
    g_idle_add_full(G_PRIORITY_HIGH, EndTheServer, &round, nullptr);
    g_idle_add_full(G_PRIORITY_HIGH, SyncFromTheHost, &round, nullptr);
    RunUntilTheLossAndAfter();
    EXPECT_TRUE(round.serverEnded);
    EXPECT_TRUE(round.hostCodeResumed) << "the host's own code was left in the middle";
}

} // namespace
