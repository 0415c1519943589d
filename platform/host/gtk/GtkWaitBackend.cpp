// The user-interface thread's wait inside the GLib main loop. The queue hands over its wake
// descriptor, its watched descriptors and its time-out; they join GLib's poll for the wait, so
// one blocking poll covers the queue, the display connection and GTK's own sources. The wait
// ends when one of the queue's descriptors is ready, when the time-out passes, or when GTK
// input was handed to the window layer (which may have queued messages for this thread). A
// wait without time-out (the queue's quick look while it retrieves) runs GTK's loop once and
// keeps the input it collects for the next real wait, or for the moment the queue finds
// nothing but paints and timers to retrieve.
//
// The toolkit's own loops. GTK runs a loop of its own from inside some of its callbacks: a
// question its print dialog or file chooser asks ("A file named ... already exists"), an error
// box of the print system, a wait for the clipboard's owner. Such a callback runs inside this
// wait's GLib iteration, so the wait cannot return (and the queue cannot be served the usual
// way) until the toolkit's loop ends. While it runs, a GLib source of the host serves the
// queue from inside it: it wakes GTK's poll for what the wait would wake for (the queue's
// descriptors, its next timer, input collected for the layer) and then handles the waiting
// messages, timers, sent messages, paints and descriptor callbacks, a round at a time, so
// GTK's own events (the question's) are handled between rounds. The thread still sleeps in the
// one poll. Which loop runs is told by GLib's depth of dispatching: a wait records the depth it
// iterates at; a loop that iterates deeper, inside one of its dispatches, is the toolkit's.
//
// Such a loop counts as one of the thread's modal loops (msg::ModalLoopScope): a close request
// (CancelModalLoops) cancels it as the window manager's close box would, by asking GTK to close
// the toolkit's own windows, which answers its question as a Cancel from inside its own loop;
// nothing is destroyed under the callback that asked, and the queue is not served in that loop
// any more (the close request itself comes again once the loops have returned).
//
// The display going away. Once the host has taken the display as gone (GtkHost.cpp), no source
// of GLib's loop runs again: GDK's and GTK's (the display's events, the frame clock, the
// toolkit's timers) would go on calling a connection that Xlib has given up, whose calls then
// fail and leave their answers unset (GDK frees such an unset answer of a pointer query, and
// the process dies of it), and the host's own (the frame tick, work handed over from other
// threads) only present to the display. So the host runs GLib's rounds itself, step by step: a
// round in which the loss is noticed (Xlib notices it while GDK looks for events, in the round's
// preparation or check) dispatches nothing, the wait returns, and every later wait is a plain
// poll of the queue's descriptors and time-out, so the program ends in order without its
// display. A display that ends in the middle of a round's dispatch is noticed by the source
// that calls it: when that is the toolkit's own code, the dispatch is left there and then
// (GtkLeavableDispatch.cpp); when it is the host's, the host stops touching GTK and the sources
// due in that round after it still run. The toolkit's own loops iterate GLib themselves: they
// end when the program's end cancels them.
#include "platform/host/gtk/GtkHostInternal.h"
#include "platform/msg/DisplayConnection.h"
#include "platform/msg/MessageQueue.h"

#include <glib.h>
#include <gtk/gtk.h>

#include <cerrno>
#include <memory>
#include <poll.h>
#include <vector>

namespace platform::host::gtk {

namespace {

// How long one round of service inside the toolkit's loop may take before GTK's own events
// come again (more rounds follow at once while messages wait).
constexpr int kServeRoundMs = 20;

// ---- the thread's waits and the toolkit's loops (host thread only) ----------------------------

// A wait of the queue, iterating GLib's loop at `depth` (g_main_depth(): the GLib dispatches on
// the stack around it), with the descriptors it added to GLib's poll.
struct WaitFrame
{
    int depth { 0 };
    std::vector<GPollFD>* polls { nullptr };
    bool pollsAdded { false };
};
std::vector<WaitFrame*> s_waits; // innermost last
// Rounds of service inside the toolkit's loops, counted: a wait around one returns afterwards,
// since what its descriptors said before is stale.
unsigned s_serves { 0 };

// A loop the toolkit runs itself inside a wait, iterating GLib's loop at `depth`.
struct ToolkitLoop
{
    explicit ToolkitLoop(int d) : depth(d) {}
    const int depth;
    bool cancelled { false };
    bool moreWaiting { false }; // the last round ran out of time with messages left
    std::unique_ptr<msg::ModalLoopScope> scope;
};
std::vector<std::unique_ptr<ToolkitLoop>> s_loops; // innermost last
// Loops that have ended, let go once no GLib callback of theirs is on the stack: their scope's
// end may run the layer's code (a notice box shows again).
std::vector<std::unique_ptr<ToolkitLoop>> s_ended;

void RemovePolls(WaitFrame& wait)
{
    if (!wait.pollsAdded)
        return;
    wait.pollsAdded = false;
    for (auto& p : *wait.polls)
        g_main_context_remove_poll(g_main_context_default(), &p);
}

void EndLoopsDeeperThan(int depth)
{
    while (!s_loops.empty() && s_loops.back()->depth > depth) {
        s_ended.push_back(std::move(s_loops.back()));
        s_loops.pop_back();
    }
}

// The toolkit's loop iterating GLib's loop at `depth`; null when that is a wait of the queue, or
// no wait of the queue is around it (GLib iterated by the layer's own code).
ToolkitLoop* LoopAt(int depth)
{
    EndLoopsDeeperThan(depth);
    if (s_waits.empty() || depth <= s_waits.back()->depth)
        return nullptr;
    if (!s_loops.empty() && s_loops.back()->depth == depth)
        return s_loops.back().get();
    // A new loop of the toolkit: the wait around it sleeps in its poll no more until the loop has
    // ended, and its descriptors, which nobody would serve, must not wake the loop.
    RemovePolls(*s_waits.back());
    s_loops.push_back(std::make_unique<ToolkitLoop>(depth));
    return s_loops.back().get();
}

// Cancels the loop as the window manager's close box would: GTK closes its own windows (its
// questions) from inside the loop, which answers them as a Cancel.
void CancelLoop(ToolkitLoop& loop)
{
    if (loop.cancelled)
        return;
    loop.cancelled = true;
    GList* windows = gtk_window_list_toplevels();
    for (GList* w = windows; w; w = w->next) {
        GtkWidget* window = GTK_WIDGET(w->data);
        if (gtk_widget_get_visible(window) && gtk_window_get_window_type(GTK_WINDOW(window)) == GTK_WINDOW_TOPLEVEL &&
            !IsHostWindow(window) && !IsRunningDesktopDialog(window))
            gtk_window_close(GTK_WINDOW(window));
    }
    g_list_free(windows);
}

// One round of service of the queue from inside the toolkit's loop.
void Serve(ToolkitLoop& loop)
{
    s_ended.clear();
    if (!loop.scope)
        loop.scope = std::make_unique<msg::ModalLoopScope>([&loop] { CancelLoop(loop); });
    // GLib iterated by the code served here (a quick look into the queue, a picture presented
    // now) is the queue's own; a loop the toolkit runs inside it is again the toolkit's.
    WaitFrame serving { g_main_depth() };
    s_waits.push_back(&serving);
    ++s_serves;
    const msg::Pumped pumped = msg::PumpWaitingMessages([&loop] { return loop.cancelled; }, kServeRoundMs);
    s_waits.pop_back();
    EndLoopsDeeperThan(serving.depth);
    loop.moreWaiting = pumped == msg::Pumped::OutOfTime;
    if (pumped == msg::Pumped::Quit)
        CancelLoop(loop); // the loop that ends on WM_QUIT waits below the toolkit's
}

// ---- the source that serves the queue inside the toolkit's loops -------------------------------

struct Watched
{
    std::vector<pollfd> fds;
    std::vector<gpointer> tags;
    gint64 dueUs { -1 }; // when the queue's next timer is due (GLib's monotonic time); -1: none
};
Watched s_watched;

// The source polls `fds` from now on. Changed only when they differ: each change wakes GLib's
// poll once more.
void WatchOnly(GSource* source, const std::vector<pollfd>& fds)
{
    const bool same = fds.size() == s_watched.fds.size() &&
                      std::equal(fds.begin(), fds.end(), s_watched.fds.begin(),
                                 [](const pollfd& a, const pollfd& b) { return a.fd == b.fd && a.events == b.events; });
    if (same)
        return;
    for (gpointer tag : s_watched.tags)
        g_source_remove_unix_fd(source, tag);
    s_watched.tags.clear();
    s_watched.fds = fds;
    for (const pollfd& p : fds)
        s_watched.tags.push_back(g_source_add_unix_fd(source, p.fd, static_cast<GIOCondition>(p.events)));
}

gboolean PrepareSource(GSource* source, gint* timeout)
{
    *timeout = -1;
    ToolkitLoop* loop = LoopAt(g_main_depth());
    if (!loop || loop->cancelled) {
        WatchOnly(source, {});
        return FALSE;
    }
    if (loop->moreWaiting || HasQueuedInput()) {
        *timeout = 0;
        return TRUE;
    }
    std::vector<pollfd> fds;
    const int next = msg::MessageQueue::Current()->GatherWait(fds);
    WatchOnly(source, fds);
    s_watched.dueUs = next < 0 ? -1 : g_get_monotonic_time() + gint64(next) * 1000;
    *timeout = next;
    return next == 0;
}

gboolean CheckSource(GSource* source)
{
    ToolkitLoop* loop = LoopAt(g_main_depth());
    if (!loop || loop->cancelled)
        return FALSE;
    for (gpointer tag : s_watched.tags)
        if (g_source_query_unix_fd(source, tag) != 0)
            return TRUE;
    return s_watched.dueUs >= 0 && g_get_monotonic_time() >= s_watched.dueUs;
}

gboolean DispatchSource(GSource*, GSourceFunc, gpointer)
{
    // GLib counts the dispatch running now as one level.
    ToolkitLoop* loop = LoopAt(g_main_depth() - 1);
    if (loop && !loop->cancelled)
        Serve(*loop);
    return G_SOURCE_CONTINUE;
}

GSourceFuncs s_sourceFuncs { PrepareSource, CheckSource, DispatchSource, nullptr, nullptr, nullptr };

// ---- the wait -------------------------------------------------------------------------------------

// One round of GLib's loop, as g_main_context_iteration runs it, but for a display that went
// away meanwhile: a round that finds it gone dispatches nothing.
void IterateOnce(GMainContext* context, bool mayBlock)
{
    if (!g_main_context_acquire(context))
        return; // only the host thread runs the default context
    // The round's descriptors, kept for the next round as GLib keeps them: a round inside this
    // one's dispatch uses them after this one has finished with them.
    static std::vector<GPollFD> s_polled(16);
    gint priority = 0;
    g_main_context_prepare(context, &priority);
    gint timeout = 0;
    gint count = 0;
    while ((count = g_main_context_query(context, priority, &timeout, s_polled.data(), gint(s_polled.size()))) >
           gint(s_polled.size()))
        s_polled.resize(std::size_t(count));
    if (!mayBlock)
        timeout = 0;
    if (!msg::IsDisplayLost()) {
        g_main_context_get_poll_func(context)(s_polled.data(), guint(count), timeout);
        // A dispatch that the display's loss leaves early leaves the toolkit's loops run inside
        // it too; the wait around ends them (EndLoopsDeeperThan) as it ends any other.
        if (g_main_context_check(context, priority, s_polled.data(), count) && !msg::IsDisplayLost())
            DispatchLeavable(context);
    }
    g_main_context_release(context);
}

// The wait once the display has gone: the queue's descriptors and time-out alone.
void WaitWithoutDisplay(pollfd* fds, std::size_t count, int timeoutMs)
{
    for (std::size_t i = 0; i < count; ++i)
        fds[i].revents = 0;
    while (::poll(fds, count, timeoutMs) < 0 && errno == EINTR) {
    }
}

class GlibWaitBackend : public msg::WaitBackend
{
public:
    GlibWaitBackend()
        : m_source(g_source_new(&s_sourceFuncs, sizeof(GSource)))
    {
        // It serves inside a loop that the toolkit runs from code it serves.
        g_source_set_can_recurse(m_source, TRUE);
        g_source_attach(m_source, g_main_context_default());
    }
    ~GlibWaitBackend() override
    {
        g_source_destroy(m_source);
        g_source_unref(m_source);
    }
    GlibWaitBackend(const GlibWaitBackend&) = delete;
    GlibWaitBackend& operator=(const GlibWaitBackend&) = delete;

    void Wait(pollfd* fds, std::size_t count, int timeoutMs) override
    {
        if (msg::IsDisplayLost()) {
            WaitWithoutDisplay(fds, count, timeoutMs);
            return;
        }
        GMainContext* context = g_main_context_default();
        std::vector<GPollFD> polls(count);
        for (std::size_t i = 0; i < count; ++i) {
            fds[i].revents = 0;
            polls[i] = GPollFD { fds[i].fd, static_cast<gushort>(fds[i].events), 0 };
            g_main_context_add_poll(context, &polls[i], G_PRIORITY_DEFAULT);
        }
        WaitFrame frame { g_main_depth(), &polls, true };
        EndLoopsDeeperThan(frame.depth);
        s_waits.push_back(&frame);
        const unsigned serves = s_serves;
        bool timedOut = false;
        guint timer = 0;
        if (timeoutMs > 0)
            timer = g_timeout_add_full(
                G_PRIORITY_DEFAULT, static_cast<guint>(timeoutMs),
                [](gpointer flag) {
                    *static_cast<bool*>(flag) = true;
                    return G_SOURCE_REMOVE;
                },
                &timedOut, nullptr);

        for (;;) {
            IterateOnce(context, timeoutMs != 0);
            if (s_serves != serves) {
                // The queue was served inside a loop of the toolkit meanwhile: the queue looks
                // again at what it has before it waits anew.
                break;
            }
            bool ready = false;
            for (std::size_t i = 0; i < count; ++i)
                if (polls[i].revents) {
                    fds[i].revents = static_cast<short>(polls[i].revents);
                    ready = true;
                }
            // Input is handed over only when the thread waits for work, that is when its queue
            // has nothing to retrieve: a quick look (no time-out) inside a retrieval would let
            // posted characters overtake key input that is still waiting in the queue.
            bool delivered = timeoutMs != 0 && DeliverQueuedInput();
            // The display went away in this round: its listener's word reaches the queue, whose
            // waits go without GLib from now on.
            if (ready || delivered || timedOut || timeoutMs == 0 || msg::IsDisplayLost())
                break;
        }

        s_waits.pop_back();
        EndLoopsDeeperThan(frame.depth);
        if (timer && !timedOut)
            g_source_remove(timer);
        RemovePolls(frame);
        // No GLib callback of an ended loop is on the stack any more, unless this wait runs inside
        // another loop of the toolkit, which keeps its own.
        if (s_loops.empty())
            s_ended.clear();
    }

    // The queue has nothing to retrieve before its paints and timers: the input collected by
    // its quick looks goes now, so a thread kept busy by timers that are always due (a loaded
    // machine) still gets its keys and clicks.
    bool HandOverHeldInput() override { return DeliverQueuedInput(); }

private:
    GSource* m_source;
};

} // namespace

bool IterateGlib()
{
    if (msg::IsDisplayLost() || !g_main_context_pending(g_main_context_default()))
        return false;
    IterateOnce(g_main_context_default(), false);
    return true;
}

std::unique_ptr<msg::WaitBackend> MakeGlibWaitBackend() { return std::make_unique<GlibWaitBackend>(); }

} // namespace platform::host::gtk
