// The gtk host's start-up: the choice of host, GTK's initialisation on the main thread, the
// screen size, the folded wait of the user-interface thread and the frame tick that presents
// what was drawn.
#include "platform/host/gtk/GtkHost.h"

#include "platform/core/Check.h"
#include "platform/gdi/SysColors.h"
#include "platform/host/gtk/GtkHostInternal.h"
#include "platform/msg/DisplayConnection.h"
#include "platform/msg/FdWatch.h"
#include "platform/msg/Input.h"
#include "platform/msg/MessageQueue.h"
#include "platform/ui/dialogs/MessageBoxDialog.h"

#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <unistd.h>

namespace platform::host {

namespace {

// A frame: how long a drawn area may wait before it is shown.
constexpr guint kFrameMs = 16;

enum class Choice { Undecided, Null, Gtk };
std::mutex s_choiceLock; // guards the choice; taken before anything of GTK
Choice s_choice { Choice::Undecided };
std::atomic<bool> s_running { false };

bool IsMainThread() { return platform::IsUserInterfaceThread(); }

bool DisplayAvailable()
{
    const char* host = std::getenv("PLATFORM_HOST");
    if (host && std::strcmp(host, "null") == 0)
        return false;
    auto set = [](const char* name) {
        const char* value = std::getenv(name);
        return value && *value;
    };
    return set("DISPLAY") || set("WAYLAND_DISPLAY");
}

// The screen and its work area (the part the desktop's panels leave to windows, as the window
// manager publishes it in _NET_WORKAREA) of the primary monitor.
void SetScreenFromMonitor()
{
    GdkDisplay* display = gdk_display_get_default();
    GdkMonitor* monitor = gdk_display_get_primary_monitor(display);
    if (!monitor && gdk_display_get_n_monitors(display) > 0)
        monitor = gdk_display_get_monitor(display, 0);
    if (!monitor)
        return;
    GdkRectangle area;
    gdk_monitor_get_geometry(monitor, &area);
    msg::SetScreenSize(SIZE { area.width, area.height });
    platform::SetScreenMetrics(area.width, area.height);
    GdkRectangle work;
    gdk_monitor_get_workarea(monitor, &work);
    msg::SetWorkArea(RECT { work.x - area.x, work.y - area.y, work.x - area.x + work.width, work.y - area.y + work.height });
}

// A panel that comes, goes or changes its size changes the work area the window manager
// publishes on the root window.
GdkFilterReturn OnRootEvent(GdkXEvent* native, GdkEvent*, gpointer)
{
    const auto* event = static_cast<const XEvent*>(native);
    static const Atom workArea = gdk_x11_get_xatom_by_name_for_display(gdk_display_get_default(), "_NET_WORKAREA");
    if (event->type == PropertyNotify && event->xproperty.atom == workArea)
        SetScreenFromMonitor();
    return GDK_FILTER_CONTINUE;
}

gboolean OnFrame(gpointer)
{
    gtk::PresentChanges();
    return G_SOURCE_CONTINUE;
}

// ---- the display going away ------------------------------------------------------------------
//
// When the X server ends under the program (the desktop session ended: a logout, a shutdown),
// Xlib calls its I/O error handler and then ends the process, GDK's handler even at once: the
// station would stop in the middle of its recordings, with nothing said in its run log. Instead
// the connection is taken as gone: Xlib marks it dead (its later calls return at once), its
// descriptor is replaced by a quiet one (a dead socket would keep every poll of the main loop
// ready), the host stops touching GTK, and the program is told, so that it ends in order.

int OnDisplayIoError(Display*)
{
    return 0; // the exit handler below decides
}

void OnDisplayGone(Display* display, void*)
{
    if (!msg::IsDisplayLost()) {
        int quiet[2];
        if (::pipe2(quiet, O_CLOEXEC) == 0) {
            // The write end stays open for the process's life, so the read end never becomes ready.
            ::dup2(quiet[0], ConnectionNumber(display));
            ::close(quiet[0]);
        }
        msg::TellDisplayLost();
    }
    // GDK does not check every answer that now fails: not back into it while it handles an
    // event (a later failed call may find it there when this one came through our own code).
    gtk::LeaveDispatchOfLostDisplay();
}

void WatchDisplayConnection()
{
    if (!GDK_IS_X11_DISPLAY(gdk_display_get_default()))
        return;
    XSetIOErrorHandler(OnDisplayIoError);
    XSetIOErrorExitHandler(gdk_x11_display_get_xdisplay(gdk_display_get_default()), OnDisplayGone, nullptr);
}

void OnMonitorsChanged(GdkDisplay*, GdkMonitor*, gpointer) { SetScreenFromMonitor(); }

void StartOnThisThread()
{
    SetScreenFromMonitor();
    g_signal_connect(gdk_display_get_default(), "monitor-added", G_CALLBACK(OnMonitorsChanged), nullptr);
    g_signal_connect(gdk_display_get_default(), "monitor-removed", G_CALLBACK(OnMonitorsChanged), nullptr);
    auto queue = msg::MessageQueue::Current();
    queue->SetWaitBackend(gtk::MakeGlibWaitBackend());
    // Watching the display connection makes every look into the queue (PeekMessage too) also
    // run GTK's main loop, so a thread that is busy with messages still sees its windows' events.
    if (GDK_IS_X11_DISPLAY(gdk_display_get_default())) {
        int fd = ConnectionNumber(gdk_x11_display_get_xdisplay(gdk_display_get_default()));
        msg::WatchFd(fd, POLLIN, [](int, short) {});
        GdkWindow* root = gdk_get_default_root_window();
        gdk_window_set_events(root, static_cast<GdkEventMask>(gdk_window_get_events(root) | GDK_PROPERTY_CHANGE_MASK));
        gdk_window_add_filter(root, OnRootEvent, nullptr);
    }
    g_timeout_add(kFrameMs, OnFrame, nullptr);
    gtk::InstallClipboard();
    gtk::InstallCommonDialogs();
    gtk::InstallVisualStyle();
    msg::SetCursorListener([](HCURSOR cursor) { gtk::RunOnHostThread([cursor] { gtk::ShowCursor(cursor); }); });
    s_running = true;
}

// The first top-level window of the main thread decides the host, before the window is sized
// (its default size is a share of the screen); after that the host follows every top-level
// window's life.
const bool s_beforeTopLevel = [] {
    msg::SetBeforeTopLevelHook([] {
        if (!s_running)
            GtkHost::Start();
    });
    return true;
}();
const int s_listener = msg::AddTopLevelListener([](HWND topLevel, msg::TopLevelEvent event) {
    if (!s_running) {
        if (event != msg::TopLevelEvent::Created || !GtkHost::Start())
            return;
    }
    gtk::RunOnHostThread([topLevel, event] { gtk::OnTopLevelEvent(topLevel, event); });
});

} // namespace

bool GtkHost::Start()
{
    std::lock_guard lock(s_choiceLock);
    if (s_choice != Choice::Undecided)
        return s_choice == Choice::Gtk;
    // Only the main thread may run GTK; another thread's window leaves the choice open.
    if (!IsMainThread())
        return false;
    s_choice = Choice::Null;
    if (!DisplayAvailable())
        return false;
    gdk_set_allowed_backends("x11,*");
    // Every window shows a surface drawn on the processor: GDK need not load the GL libraries
    // to rank the display's visuals for GL (their locks, taken and given back across libraries
    // and in their destructors at exit, also confuse ThreadSanitizer). A GDK_GL of the
    // environment wins.
    g_setenv("GDK_GL", "disable", FALSE);
    if (!gtk_init_check(nullptr, nullptr))
        return false;
    s_choice = Choice::Gtk;
    WatchDisplayConnection();
    StartOnThisThread();
    // On a display a message box is a real window drawn with the standard controls; without one
    // the window layer's service answers (and tests script it).
    platform::ui::InstallDrawnMessageBoxes();
    gtk::InstallCaptionWidthMeasure();
    return true;
}

bool GtkHost::IsRunning() { return s_running; }

const char* GtkHost::ShownCursorName() { return gtk::ShownCursorName(); }

const char* CurrentHostName() { return GtkHost::IsRunning() ? "gtk" : "null"; }

void GtkHost::PresentNow()
{
    if (!s_running || !gtk::IsHostThread() || msg::IsDisplayLost())
        return;
    gtk::PresentChanges();
    while (gtk::IterateGlib()) {
    }
    if (!msg::IsDisplayLost())
        gdk_display_flush(gdk_display_get_default());
}

bool GtkHost::IsOnDisplay(HWND topLevel) { return s_running && gtk::IsHostThread() && gtk::IsTopLevelOnDisplay(topLevel); }

} // namespace platform::host

namespace platform::host::gtk {

bool IsHostThread() { return s_running && platform::IsUserInterfaceThread(); }

bool DisplayGone() { return msg::IsDisplayLost(); }

namespace {

// Work that other threads handed to the host thread, in the order they handed it. A lock of our
// own guards it: GLib's locks are invisible to ThreadSanitizer, so a hand-over through them
// alone would look like a race to it.
std::mutex s_workLock;
std::deque<std::function<void()>> s_work;

gboolean RunHandedWork(gpointer)
{
    for (;;) {
        std::function<void()> work;
        {
            std::lock_guard lock(s_workLock);
            if (s_work.empty())
                return G_SOURCE_REMOVE;
            work = std::move(s_work.front());
            s_work.pop_front();
        }
        work();
    }
}

} // namespace

void RunOnHostThread(std::function<void()> work)
{
    if (IsHostThread()) {
        work();
        return;
    }
    {
        std::lock_guard lock(s_workLock);
        s_work.push_back(std::move(work));
    }
    // An idle source of the default context: only the host thread runs that context. (Not
    // g_main_context_invoke: from another thread it runs the work right there whenever the host
    // thread is not inside the main loop at that moment.)
    g_idle_add_full(G_PRIORITY_DEFAULT, RunHandedWork, nullptr, nullptr);
}

} // namespace platform::host::gtk
