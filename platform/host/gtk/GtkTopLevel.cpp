// Top-level windows of the window layer as GTK windows.
//
// Each visible top-level gets a GTK window holding one drawing area that shows the top-level's
// backing surface. A window with a caption is decorated by the window manager and shows its
// client area (the manager draws the frame, so the layer's own non-client area is not shown);
// a caption-less window shows its whole surface. Owned caption-less pop-ups (drop-down lists,
// tooltips, palettes) are override-redirect windows that the manager leaves alone.
//
// The window layer is the master of geometry: its window rectangles are screen coordinates on
// the display, and the GTK window follows them. What the window manager does by itself (the
// user dragged its frame or maximised it), or grants otherwise than asked, the layer takes from
// it (see "following the manager").
#include "platform/gdi/Cursor.h"
#include "platform/gdi/SurfaceDC.h"
#include "platform/gdi/SysColors.h"
#include "platform/host/gtk/GtkHostInternal.h"
#include "platform/msg/DesktopFrame.h"
#include "platform/msg/Input.h"
#include "platform/msg/ShowState.h"
#include "platform/msg/WindowApi.h"

#include <X11/Xatom.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::host::gtk {

namespace {

struct HostWindow
{
    HWND hwnd { nullptr };
    GtkWidget* window { nullptr };
    GtkWidget* area { nullptr };
    bool decorated { false };
    bool resizable { false };
    CRect windowRect;        // the layer's window rectangle (screen) last applied
    CRect content;           // the shown part of the surface, in surface coordinates
    CRect requested;         // the content rectangle (screen) last asked of GTK, or taken from it
    bool requestPending { false }; // until GTK reports the requested geometry
    guint answerWait { 0 };  // the wait for the manager to settle on a differing answer
    bool sizeGranted { false }; // an answer had the size asked for (its place may be read late)
    bool askedAgain { false }; // the request was made once more after the manager undid it
    CRect reported;          // the content rectangle (screen) the manager reported last
    bool reportedKnown { false };
    bool followQueued { false }; // the layer is to take what the manager reported (on the input path)
    bool following { false }; // the layer is taking it now: its changes are the manager's, asked of nobody
    bool iconic { false };
    bool mappedByServer { false }; // the X server shows it (its MapNotify heard, no UnmapNotify since)
    bool followingState { false }; // the manager's change of the state is on its way to the layer
    bool fullScreen { false }; // asked of the manager
    bool fullScreenWanted { false }; // by the layer: caption-less over a whole monitor
    bool maximised { false }; // by the manager: its size and frame are the manager's
    bool maximisedAsked { false }; // the layer's maximised state as last asked of the manager or taken from it
    bool statePending { false }; // a maximise or its undoing asked of the manager, until it answers
    guint stateWait { 0 };   // the wait for that answer
    bool modal { false };    // the window-manager hint shown: modal to the window it is transient for
    std::string title;
    std::optional<RECT> managerFrame; // what the manager draws around the content (left, top,
                                      // right, bottom widths), once it has said so
    std::map<int, RECT> framesSeen; // the same for each frame style the window had (FrameStyleKey)
    std::optional<GdkGeometry> sizeLimits; // the size hints last given to the manager
};

// Host thread only.
std::map<HWND, std::unique_ptr<HostWindow>> s_windows;
// The frame the manager drew around the last decorated window it showed; empty until then.
CRect s_frameExtents;
bool s_frameSeen { false };
// The pop-up the pointer is grabbed for (see FollowCapture).
HWND s_grabbed { nullptr };

// The layer's windows form a window group of their own. GTK's own modal windows (a question its
// print dialog or file chooser asks) grab the input of their group only: a box the layer opens
// while GTK asks takes its clicks and keys, and the layer keeps input from the windows under a
// modal window itself (their owner is disabled).
GtkWindowGroup* LayerWindowGroup()
{
    static GtkWindowGroup* const group = gtk_window_group_new(); // kept for the program's life
    return group;
}

HostWindow* Find(HWND hwnd)
{
    auto it = s_windows.find(hwnd);
    return it == s_windows.end() ? nullptr : it->second.get();
}

// The shown top-level GTK window that a window owned by `owner` belongs above: the owner's
// top-level, or when that is a caption-less pop-up (a palette, a list) the nearest window up its
// chain of owners that the window manager manages. Null when there is none.
HostWindow* ManagedOwner(HWND owner)
{
    constexpr int kMaxOwnerChain = 64; // a chain of owners made into a loop ends here
    for (int step = 0; owner && step < kMaxOwnerChain; ++step) {
        HWND root = GetAncestor(owner, GA_ROOT);
        HostWindow* w = Find(root);
        if (w && gtk_window_get_window_type(GTK_WINDOW(w->window)) == GTK_WINDOW_TOPLEVEL &&
            gtk_widget_get_visible(w->window))
            return w;
        owner = GetWindow(root, GW_OWNER);
    }
    return nullptr;
}

// What a decorated window shows: its client area with the scroll bars and the client edge that
// the layer paints around it; the frame and caption are the window manager's.
CRect DecoratedContent(HWND hwnd, CRect client)
{
    DWORD style = static_cast<DWORD>(GetWindowLongPtr(hwnd, GWL_STYLE));
    DWORD exStyle = static_cast<DWORD>(GetWindowLongPtr(hwnd, GWL_EXSTYLE));
    if (style & WS_VSCROLL)
        client.right += GetSystemMetrics(SM_CXVSCROLL);
    if (style & WS_HSCROLL)
        client.bottom += GetSystemMetrics(SM_CYHSCROLL);
    if (exStyle & WS_EX_CLIENTEDGE)
        client.InflateRect(GetSystemMetrics(SM_CXEDGE), GetSystemMetrics(SM_CYEDGE));
    return client;
}

// The layer's geometry of the top-level: its window rectangle and the part of the surface shown.
bool ReadLayout(const HostWindow& w, CRect& windowRect, CRect& content)
{
    msg::WindowSurfaceGeometry g;
    RECT r;
    if (!msg::GetWindowSurfaceGeometry(w.hwnd, &g) || !GetWindowRect(w.hwnd, &r))
        return false;
    windowRect = r;
    content = w.decorated ? DecoratedContent(w.hwnd, g.clientInTop) : CRect(0, 0, g.topLevelSize.cx, g.topLevelSize.cy);
    if (content.Width() < 1)
        content.right = content.left + 1;
    if (content.Height() < 1)
        content.bottom = content.top + 1;
    return true;
}

std::string WindowTitle(HWND hwnd)
{
    int length = GetWindowTextLength(hwnd);
    std::string text(static_cast<size_t>(std::max(length, 0)) + 1, '\0');
    GetWindowText(hwnd, text.data(), static_cast<int>(text.size()));
    text.resize(std::strlen(text.c_str()));
    return text;
}

void ApplyTitle(HostWindow& w)
{
    // The text is asked of the window by WM_GETTEXT: only of the host thread's own windows, so
    // the host never waits for another thread.
    if (GetWindowThreadProcessId(w.hwnd, nullptr) != GetCurrentThreadMessageId())
        return;
    std::string title = WindowTitle(w.hwnd);
    if (title == w.title)
        return;
    w.title = title;
    // GTK wants valid UTF-8; a broken title shows as nothing rather than failing.
    gtk_window_set_title(GTK_WINDOW(w.window), g_utf8_validate(title.c_str(), -1, nullptr) ? title.c_str() : "");
}

// What the window manager draws around a top-level: a caption gives a frame, a sizing border
// lets the user drag it.
struct FrameStyle
{
    bool decorated { false };
    bool resizable { false };
};

FrameStyle FrameStyleOf(HWND hwnd)
{
    DWORD style = static_cast<DWORD>(GetWindowLongPtr(hwnd, GWL_STYLE));
    bool decorated = (style & WS_CAPTION) == WS_CAPTION;
    return FrameStyle { decorated, decorated && (style & WS_THICKFRAME) != 0 };
}

int FrameStyleKey(const HostWindow& w)
{
    return (w.decorated ? 2 : 0) | (w.resizable ? 1 : 0);
}

bool FrameStyleChanged(const HostWindow& w)
{
    FrameStyle wanted = FrameStyleOf(w.hwnd);
    return gtk_window_get_window_type(GTK_WINDOW(w.window)) == GTK_WINDOW_TOPLEVEL &&
           (wanted.decorated != w.decorated || wanted.resizable != w.resizable);
}

// ---- the manager's frame ---------------------------------------------------------------------------
//
// The window manager publishes the widths of the frame it draws around a window's content
// (_NET_FRAME_EXTENTS: left, right, top, bottom). The layer is told them as insets from its
// window rectangle, so that a program sizes and places the whole window as the user sees it
// (DwmGetWindowAttribute); a manager that knows the request is asked for them before the window
// is mapped, so that the program can fit itself before it is first shown.

Atom AtomNamed(GdkWindow* gdkWindow, const char* name)
{
    return gdk_x11_get_xatom_by_name_for_display(gdk_window_get_display(gdkWindow), name);
}

// A property of format 32 (cardinals, atoms) of the window; empty when it has none of that type.
std::vector<long> ReadProperty32(GdkWindow* gdkWindow, const char* name, Atom type, long count)
{
    Atom actualType = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    gdk_x11_display_error_trap_push(gdk_window_get_display(gdkWindow));
    int status = XGetWindowProperty(GDK_WINDOW_XDISPLAY(gdkWindow), GDK_WINDOW_XID(gdkWindow), AtomNamed(gdkWindow, name),
                                    0, count, False, type, &actualType, &format, &items, &after, &data);
    gdk_x11_display_error_trap_pop_ignored(gdk_window_get_display(gdkWindow));
    std::vector<long> values;
    // Format 32 comes as longs, whatever their size.
    if (status == Success && actualType == type && format == 32 && data)
        values.assign(reinterpret_cast<const long*>(data), reinterpret_cast<const long*>(data) + items);
    if (data)
        XFree(data);
    return values;
}

void RequestManagerFrame(HostWindow& w)
{
    GdkWindow* gdkWindow = gtk_widget_get_window(w.window);
    if (!gdkWindow || !GDK_IS_X11_WINDOW(gdkWindow) || gtk_window_get_window_type(GTK_WINDOW(w.window)) != GTK_WINDOW_TOPLEVEL)
        return;
    Display* display = GDK_WINDOW_XDISPLAY(gdkWindow);
    XEvent request {};
    request.xclient.type = ClientMessage;
    request.xclient.window = GDK_WINDOW_XID(gdkWindow);
    request.xclient.message_type = AtomNamed(gdkWindow, "_NET_REQUEST_FRAME_EXTENTS");
    request.xclient.format = 32;
    XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask, &request);
}

// Reads what the manager published; false when it published nothing (yet), or while it has
// the window maximised: it frames a maximised window otherwise (no borders), and that frame is
// no measure for the window's normal size and place.
bool ReadManagerFrame(HostWindow& w)
{
    GdkWindow* gdkWindow = gtk_widget_get_window(w.window);
    if (!gdkWindow || !GDK_IS_X11_WINDOW(gdkWindow))
        return false;
    for (long state : ReadProperty32(gdkWindow, "_NET_WM_STATE", XA_ATOM, 16))
        if (static_cast<Atom>(state) == AtomNamed(gdkWindow, "_NET_WM_STATE_MAXIMIZED_VERT") ||
            static_cast<Atom>(state) == AtomNamed(gdkWindow, "_NET_WM_STATE_MAXIMIZED_HORZ"))
            return false;
    std::vector<long> extents = ReadProperty32(gdkWindow, "_NET_FRAME_EXTENTS", XA_CARDINAL, 4);
    // A window with a caption that the manager has not framed anew yet still has the frame of
    // its style before (none, after full screen).
    if (extents.size() != 4 || (w.decorated && extents[2] <= 0))
        return false;
    w.managerFrame = RECT { static_cast<LONG>(extents[0]), static_cast<LONG>(extents[2]), static_cast<LONG>(extents[1]),
                            static_cast<LONG>(extents[3]) };
    w.framesSeen[FrameStyleKey(w)] = *w.managerFrame;
    return true;
}

void ApplySizeLimits(HostWindow& w);

// The manager's frame as insets from the layer's window rectangle, told to the layer. When that
// changed, the window is told: at once when the manager has just published its frame (the
// window fits itself before anything else reaches it), in turn with the input while the host is
// applying a geometry. Its size limits follow with the geometry it gives itself.
void ReportManagerFrame(HostWindow& w, bool published)
{
    if (!w.managerFrame || !w.decorated)
        return;
    CRect outer = w.content;
    outer.InflateRect(w.managerFrame->left, w.managerFrame->top, w.managerFrame->right, w.managerFrame->bottom);
    RECT insets { outer.left, outer.top, w.windowRect.Width() - outer.right, w.windowRect.Height() - outer.bottom };
    if (!msg::SetManagerFrame(w.hwnd, &insets))
        return;
    // The size limits follow the frame they are worked out from.
    ApplySizeLimits(w);
    HWND hwnd = w.hwnd;
    if (published && GetWindowThreadProcessId(hwnd, nullptr) == GetCurrentThreadMessageId()) {
        SendMessage(hwnd, WM_SETTINGCHANGE, SPI_SETNONCLIENTMETRICS, 0);
        return;
    }
    QueueInput([hwnd] {
        if (IsWindow(hwnd))
            SendMessage(hwnd, WM_SETTINGCHANGE, SPI_SETNONCLIENTMETRICS, 0);
    });
}

gboolean OnPropertyNotify(GtkWidget*, GdkEventProperty* event, gpointer data)
{
    auto* w = static_cast<HostWindow*>(data);
    GdkWindow* gdkWindow = gtk_widget_get_window(w->window);
    if (gdkWindow && GDK_IS_X11_WINDOW(gdkWindow) &&
        gdk_x11_atom_to_xatom_for_display(gdk_window_get_display(gdkWindow), event->atom) ==
            AtomNamed(gdkWindow, "_NET_FRAME_EXTENTS") &&
        ReadManagerFrame(*w))
        ReportManagerFrame(*w, true);
    return FALSE;
}

// The frame follows the window's style also while it is shown (the central station drops its
// caption and sizing border for full screen and adds them back after it). True when it changed.
bool ApplyFrameStyle(HostWindow& w)
{
    if (!FrameStyleChanged(w))
        return false;
    auto [decorated, resizable] = FrameStyleOf(w.hwnd);
    w.decorated = decorated;
    w.resizable = resizable;
    gtk_window_set_decorated(GTK_WINDOW(w.window), decorated);
    gtk_window_set_resizable(GTK_WINDOW(w.window), resizable);
    if (resizable)
        gtk_widget_set_size_request(w.area, -1, -1);
    w.requested = CRect(); // the shown part changes: asked of GTK again
    // The manager frames the window anew. Until it says how, the frame it drew when the window
    // last had this style stands for it (the station back from full screen is sized and
    // limited for its real frame at once), or the layer's frame for a style it never had.
    if (auto seen = w.framesSeen.find(FrameStyleKey(w)); seen != w.framesSeen.end()) {
        w.managerFrame = seen->second;
    } else {
        w.managerFrame.reset();
        msg::SetManagerFrame(w.hwnd, nullptr);
    }
    RequestManagerFrame(w);
    return true;
}

// The monitor's rectangle when `rect` covers one monitor exactly.
bool CoversMonitor(const CRect& rect)
{
    GdkDisplay* display = gdk_display_get_default();
    for (int i = 0; i < gdk_display_get_n_monitors(display); ++i) {
        GdkRectangle area;
        gdk_monitor_get_geometry(gdk_display_get_monitor(display, i), &area);
        if (rect == CRect(area.x, area.y, area.x + area.width, area.y + area.height))
            return true;
    }
    return false;
}

void ApplyState(HostWindow& w);
void QueueFollow(HostWindow& w);

void StopWait(guint& wait)
{
    if (wait)
        g_source_remove(wait);
    wait = 0;
}

void AskGeometry(HostWindow& w)
{
    gtk_window_resize(GTK_WINDOW(w.window), w.requested.Width(), w.requested.Height());
    gtk_window_move(GTK_WINDOW(w.window), w.requested.left, w.requested.top);
}

// Moves and sizes the GTK window to the layer's geometry (and frames it as its style says).
void ApplyGeometry(HostWindow& w)
{
    if (!w.following)
        ApplyFrameStyle(w);
    CRect windowRect, content;
    if (!ReadLayout(w, windowRect, content))
        return;
    bool resized = content.Size() != w.content.Size();
    w.windowRect = windowRect;
    w.content = content;
    // Full screen is the program's choice: what the manager reports (late, maybe of an earlier
    // state) never takes it back.
    if (!w.following)
        w.fullScreenWanted = !w.decorated && CoversMonitor(windowRect);
    // The frame is told to the layer before the limits are worked out: the least size comes from
    // the window (by the frame the layer has), the largest from the manager's frame, and both
    // must take the same frame. Limits of two frames would make a window whose least size fills
    // the screen sizable for a moment, and the manager would add its sizing handle below it.
    ReportManagerFrame(w, false);
    // Full screen is left (or taken) before the new place is asked for: a manager that leaves
    // full screen puts the window back where it was before and would undo the request.
    ApplyState(w);
    // The limits before the request, so that the manager judges it by the window's own.
    ApplySizeLimits(w);
    if (resized)
        gtk_widget_queue_draw(w.area);
    CRect onScreen(windowRect.TopLeft() + content.TopLeft(), content.Size());
    // What the layer takes from the manager is not asked of it again.
    if (w.following || onScreen == w.requested)
        return;
    // A maximised window has the place and size its manager gives it: the layer takes them.
    if (IsZoomed(w.hwnd) && !IsIconic(w.hwnd)) {
        w.requested = onScreen;
        if (w.maximised && !w.statePending && w.reportedKnown && onScreen != w.reported)
            QueueFollow(w);
        return;
    }
    w.requested = onScreen;
    w.requestPending = true;
    w.sizeGranted = false;
    w.askedAgain = false;
    StopWait(w.answerWait);
    if (!w.resizable)
        gtk_widget_set_size_request(w.area, content.Width(), content.Height());
    AskGeometry(w);
}

gboolean OnStateSettled(gpointer data);
// How long the manager may take to answer a maximise or its undoing before the host follows
// whatever state the manager shows (it may refuse, or have changed the state meanwhile). An
// answer that comes later is the manager's change and is followed then.
constexpr guint kStateSettleMs = 1000;

// Minimised, maximised and full-screen states: a minimised window is iconified; one the layer
// maximised or restored is asked of the manager, whose answer brings its place and size; a
// caption-less main window that covers a monitor (the central station's layout) is full screen
// there, above any panels.
void ApplyState(HostWindow& w)
{
    if (gtk_window_get_window_type(GTK_WINDOW(w.window)) != GTK_WINDOW_TOPLEVEL)
        return;
    bool iconic = IsIconic(w.hwnd) != FALSE;
    if (iconic != w.iconic && !w.followingState) {
        w.iconic = iconic;
        if (iconic)
            gtk_window_iconify(GTK_WINDOW(w.window));
        else
            gtk_window_deiconify(GTK_WINDOW(w.window));
    }
    // Full screen is left before a maximise is asked for and taken after its undoing: a manager
    // that leaves full screen gives the window back the maximised state it had before.
    // A full-screen window minimised stays full screen for its return.
    const bool fullScreen = w.fullScreenWanted;
    const auto applyFullScreen = [&] {
        if (fullScreen == w.fullScreen)
            return;
        w.fullScreen = fullScreen;
        if (fullScreen)
            gtk_window_fullscreen(GTK_WINDOW(w.window));
        else
            gtk_window_unfullscreen(GTK_WINDOW(w.window));
    };
    if (!fullScreen)
        applyFullScreen();
    // A minimised window keeps the manager's maximised state for its return.
    const bool zoomed = IsZoomed(w.hwnd) != FALSE;
    if (!iconic && !w.following && !w.followingState && zoomed != w.maximisedAsked) {
        w.maximisedAsked = zoomed;
        if (zoomed) {
            // The manager gives a maximised window its place and size: no request waits.
            w.requestPending = false;
            StopWait(w.answerWait);
            // A manager maximises no window of a fixed size: the limits of a sizable one (a
            // window leaving full screen had its fixed size) reach it first. So does the
            // window's normal place and size, which the manager keeps for its return.
            ApplySizeLimits(w);
            RECT normal;
            if (msg::GetNormalRect(w.hwnd, &normal)) {
                CRect content(normal);
                content.DeflateRect(w.content.left, w.content.top, w.windowRect.Width() - w.content.right,
                                    w.windowRect.Height() - w.content.bottom);
                if (!content.IsRectEmpty()) {
                    w.requested = content;
                    AskGeometry(w);
                }
            }
            gtk_container_check_resize(GTK_CONTAINER(w.window));
            gtk_window_maximize(GTK_WINDOW(w.window));
        } else {
            gtk_window_unmaximize(GTK_WINDOW(w.window));
        }
        StopWait(w.stateWait);
        w.statePending = zoomed != w.maximised;
        if (w.statePending)
            w.stateWait = g_timeout_add(kStateSettleMs, OnStateSettled, static_cast<gpointer>(w.hwnd));
    }
    applyFullScreen();
}

// The smallest and largest size of a resizable window's content, from WM_GETMINMAXINFO (asked
// only of the host thread's own windows, so the host never waits for another thread). The track
// sizes are window rectangles; the manager is given the content's. Unless the window says
// otherwise, the largest is the whole screen, with the manager's frame (`framed`) or without.
GdkGeometry SizeLimitsOf(HostWindow& w, bool framed)
{
    int frameWidth = w.windowRect.Width() - w.content.Width();
    int frameHeight = w.windowRect.Height() - w.content.Height();
    int managerWidth = !framed ? 0 : w.managerFrame ? w.managerFrame->left + w.managerFrame->right : frameWidth;
    int managerHeight = !framed ? 0 : w.managerFrame ? w.managerFrame->top + w.managerFrame->bottom : frameHeight;
    MINMAXINFO info {};
    info.ptMinTrackSize = POINT { 1, 1 };
    SIZE screen = msg::ScreenSize();
    info.ptMaxTrackSize = POINT { screen.cx - managerWidth + frameWidth, screen.cy - managerHeight + frameHeight };
    SendMessage(w.hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    GdkGeometry hints {};
    hints.min_width = std::max(1, static_cast<int>(info.ptMinTrackSize.x) - frameWidth);
    hints.min_height = std::max(1, static_cast<int>(info.ptMinTrackSize.y) - frameHeight);
    hints.max_width = std::max(hints.min_width, static_cast<int>(info.ptMaxTrackSize.x) - frameWidth);
    hints.max_height = std::max(hints.min_height, static_cast<int>(info.ptMaxTrackSize.y) - frameHeight);
    return hints;
}

// The limits that go to the manager. A window whose smallest size fills the screen with the
// manager's frame has that one size: a manager maximises no such window (the stations on a screen
// their smallest size fills), and must not be led to. Any other may be maximised, and a manager
// frames a maximised window otherwise than a normal one (openbox with its title bar alone) and
// fits it to the work area within these same limits, whatever the state (it applies them to the
// maximise it makes by itself before the host hears of it): its largest size is the whole
// screen, so that it fills the work area to its last pixel at once.
void ApplySizeLimits(HostWindow& w)
{
    if (!w.resizable || GetWindowThreadProcessId(w.hwnd, nullptr) != GetCurrentThreadMessageId())
        return;
    GdkGeometry hints = SizeLimitsOf(w, true);
    const bool fixed = hints.min_width >= hints.max_width && hints.min_height >= hints.max_height;
    if (!fixed)
        hints = SizeLimitsOf(w, false);
    if (w.sizeLimits && w.sizeLimits->min_width == hints.min_width && w.sizeLimits->min_height == hints.min_height &&
        w.sizeLimits->max_width == hints.max_width && w.sizeLimits->max_height == hints.max_height)
        return;
    w.sizeLimits = hints;
    gtk_window_set_geometry_hints(GTK_WINDOW(w.window), nullptr, &hints,
                                  static_cast<GdkWindowHints>(GDK_HINT_MIN_SIZE | GDK_HINT_MAX_SIZE));
}

// An owned window (a dialog, a message box) is transient for its owner's window, so the window
// manager keeps it above it (also above a full-screen owner); while it runs modally (its owner is
// disabled under it) it is marked modal, so the manager hands it the focus and the raising that
// the owner is asked for. The layer keeps the owner from input itself: GTK's own modal grab is not
// used, as it would also keep input from the dialog's drop-down lists and palettes.
void ApplyOwnership(HostWindow& w, bool anew = false)
{
    GtkWindow* window = GTK_WINDOW(w.window);
    if (gtk_window_get_window_type(window) != GTK_WINDOW_TOPLEVEL)
        return;
    HWND owner = GetWindow(w.hwnd, GW_OWNER);
    HostWindow* parent = ManagedOwner(owner);
    GtkWindow* transientFor = parent && parent != &w ? GTK_WINDOW(parent->window) : nullptr;
    if (gtk_window_get_transient_for(window) != transientFor)
        gtk_window_set_transient_for(window, transientFor);
    HWND ownerRoot = owner ? GetAncestor(owner, GA_ROOT) : nullptr;
    bool modal = transientFor && ownerRoot && !IsWindowEnabled(ownerRoot);
    GdkWindow* gdkWindow = gtk_widget_get_window(w.window);
    if (!gdkWindow || (modal == w.modal && !anew))
        return;
    w.modal = modal;
    gdk_window_set_modal_hint(gdkWindow, modal);
}

// ---- activation ------------------------------------------------------------------------------
//
// The window the layer activates (a box that opens, a dialog, the main window when a box goes)
// is asked of the window manager as the desktop's active window (EWMH's _NET_ACTIVE_WINDOW,
// through gtk_window_present_with_time), and the host waits for the manager's answer, the
// window's focus-in, before it takes the request as granted. Focus that comes to another of the
// program's windows meanwhile answers an older request (the main window's, asked as a box
// closed) and must not take the activation back from the box: the host asks again. However
// late the manager answers (a busy machine can take seconds), what tells such an answer from the
// user's own choice is the user's input, not the time: once a key or a button was pressed in
// the program since the host asked, focus elsewhere is the user's, and the layer follows it.
// The host asks a few times at most, so it never argues with a manager that keeps its word, and
// a request left unanswered for half a minute (a window the manager will not focus) is not
// waited on.

// How often the host asks for one window, and how long it waits for the manager at most.
constexpr int kActivationAsks = 6;
constexpr gint64 kActivationGiveUpUs = 30'000'000;

struct AskedActivation
{
    HWND hwnd { nullptr };
    int asks { 0 };
    unsigned presses { 0 }; // the user's presses counted when the host first asked
    gint64 since { 0 };     // g_get_monotonic_time of the first ask
};
AskedActivation s_asked;
unsigned s_userPresses { 0 };

// Raises the window and gives it the keyboard, also over another program that has the focus.
// The request carries the display's present time: a manager that keeps a window from taking the
// focus while the user works in another one (and takes a request without a time for such) sees
// that it was asked for now, after the user's last input (a second start of the program, a
// click on the station's review button, a box that opens).
void AskActivation(HostWindow& w)
{
    GdkWindow* gdkWindow = gtk_widget_get_window(w.window);
    guint32 now = gdkWindow && GDK_IS_X11_WINDOW(gdkWindow) ? gdk_x11_get_server_time(gdkWindow) : GDK_CURRENT_TIME;
    if (gtk_window_is_active(GTK_WINDOW(w.window))) {
        s_asked = AskedActivation {}; // it has the focus: no answer will come, none is awaited
    } else {
        if (s_asked.hwnd != w.hwnd)
            s_asked = AskedActivation { w.hwnd, 0, s_userPresses, g_get_monotonic_time() };
        ++s_asked.asks;
    }
    gtk_window_present_with_time(GTK_WINDOW(w.window), now);
}

// A window the layer may make active: a shown, enabled, managed top-level.
bool Activatable(const HostWindow& w)
{
    return gtk_widget_get_visible(w.window) && gtk_window_get_window_type(GTK_WINDOW(w.window)) == GTK_WINDOW_TOPLEVEL &&
           IsWindowEnabled(w.hwnd);
}

// ---- GTK signals ---------------------------------------------------------------------------------

// Expose: straight from the surface, never a repaint of the system's windows.
gboolean OnDraw(GtkWidget*, cairo_t* cr, gpointer data)
{
    auto* w = static_cast<HostWindow*>(data);
    SurfacePtr surface = platform::WindowSurface(w->hwnd);
    if (!surface) {
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_paint(cr);
        return TRUE;
    }
    std::lock_guard lock(surface->Mutex());
    // A fresh image surface over the pixels each time, so no cached copy of older pixels is
    // ever shown.
    cairo_surface_t* pixels = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(surface->Row(0)),
                                                                  CAIRO_FORMAT_RGB24, surface->Width(),
                                                                  surface->Height(), surface->StrideBytes());
    cairo_set_source_surface(cr, pixels, -w->content.left, -w->content.top);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 0, 0, 0); // drops the reference to the pixels before the lock goes
    cairo_surface_destroy(pixels);
    return TRUE;
}

// ---- following the manager --------------------------------------------------------------------
//
// What the window manager reports of a window (its configure events, its maximised state) is
// taken by the layer on the input path: once per window however many reports came meanwhile,
// and then the last one. On a busy machine the manager's reports come late and out of their
// order (the answer to an earlier request after the one to the last, a real event whose place
// is read only when it is handled), so only the manager's last word counts, and the layer never
// asks the manager again for what it took from it. While a request of the layer waits for its
// answer, nothing is taken: the answer decides.

// The layer takes the manager's last report: the maximised state, then the place and size.
void FollowManager(HostWindow& w)
{
    if (w.requestPending || w.statePending || !w.reportedKnown || w.followingState || IsIconic(w.hwnd) ||
        !gtk_widget_get_visible(w.window))
        return;
    w.following = true;
    w.maximisedAsked = w.maximised;
    // Twice at most: the state taken may change where the content lies in the window.
    for (int pass = 0; pass < 2; ++pass) {
        CRect windowRect, content;
        if (!ReadLayout(w, windowRect, content))
            break;
        const CSize size = w.resizable ? w.reported.Size() : content.Size();
        const CRect target(w.reported.TopLeft() - content.TopLeft(), windowRect.Size() + size - content.Size());
        if ((IsZoomed(w.hwnd) != FALSE) != w.maximised && !w.fullScreen)
            msg::FollowManagerState(w.hwnd, w.maximised, target);
        else if (target != windowRect)
            SetWindowPos(w.hwnd, nullptr, target.left, target.top, target.Width(), target.Height(),
                         SWP_NOZORDER | SWP_NOACTIVATE);
        else
            break;
    }
    w.following = false;
    CRect windowRect, content;
    if (!ReadLayout(w, windowRect, content))
        return;
    const CRect taken(w.reported.TopLeft(), w.resizable ? w.reported.Size() : content.Size());
    w.requested = taken;
    // What the window changed itself while it took the manager's geometry (its own layout on
    // WM_SIZE) is asked of the manager; a maximised window keeps what the manager gave it.
    if (CRect(windowRect.TopLeft() + content.TopLeft(), content.Size()) != taken && !IsZoomed(w.hwnd))
        ApplyGeometry(w);
}

void QueueFollow(HostWindow& w)
{
    if (w.followQueued)
        return;
    w.followQueued = true;
    HWND hwnd = w.hwnd;
    QueueInput([hwnd] {
        auto* followed = Find(hwnd);
        if (!followed)
            return;
        followed->followQueued = false;
        if (IsWindow(hwnd))
            FollowManager(*followed);
    });
}

// How long the manager may go on answering a request otherwise than asked before its last
// answer counts. It may grant a request so (a window kept above its smallest size or on the
// screen), or grant it and then undo it (one leaving full screen put back where it was before).
// Only a request the manager undid is made once more, and the answer to that counts: one it has
// not answered yet is not, since on a busy machine the second answer would come after the
// user's next change and undo it. An answer that comes later still is the manager's word too,
// and is taken when it comes.
constexpr guint kAnswerSettleMs = 1000;

gboolean OnAnswerSettled(gpointer data)
{
    auto* w = Find(static_cast<HWND>(data));
    if (!w)
        return G_SOURCE_REMOVE;
    w->answerWait = 0;
    if (!w->requestPending)
        return G_SOURCE_REMOVE;
    if (w->sizeGranted && !w->askedAgain) {
        w->askedAgain = true;
        AskGeometry(*w);
        w->answerWait = g_timeout_add(kAnswerSettleMs, OnAnswerSettled, data);
        return G_SOURCE_REMOVE;
    }
    w->requestPending = false;
    QueueFollow(*w);
    return G_SOURCE_REMOVE;
}

gboolean OnStateSettled(gpointer data)
{
    auto* w = Find(static_cast<HWND>(data));
    if (!w)
        return G_SOURCE_REMOVE;
    w->stateWait = 0;
    if (w->statePending) {
        w->statePending = false;
        QueueFollow(*w);
    }
    return G_SOURCE_REMOVE;
}

// Notes the frame the manager drew around a decorated window (not a full-screen one, which has
// none): what the next window sized to its content must leave room for.
void NoteFrame(const HostWindow& w)
{
    GdkWindow* gdkWindow = gtk_widget_get_window(w.window);
    if (!w.decorated || w.fullScreen || !gdkWindow || !gdk_window_is_visible(gdkWindow))
        return;
    GdkRectangle frame;
    gdk_window_get_frame_extents(gdkWindow, &frame);
    int x = 0, y = 0;
    gdk_window_get_origin(gdkWindow, &x, &y);
    const CRect extents(x - frame.x, y - frame.y, frame.x + frame.width - x - gdk_window_get_width(gdkWindow),
                        frame.y + frame.height - y - gdk_window_get_height(gdkWindow));
    // A window the manager has not framed yet has its own rectangle as its frame.
    if (extents.top <= 0 || extents.left < 0 || extents.right < 0 || extents.bottom < 0)
        return;
    s_frameExtents = extents;
    s_frameSeen = true;
}

// The window manager placed or sized the window: the layer follows unless the manager is still
// answering the layer's own request. The place and size are the event's: the drawing area
// inside gets its new size only after this, so asking it here would give the size before.
gboolean OnConfigure(GtkWidget*, GdkEventConfigure* event, gpointer data)
{
    auto* w = static_cast<HostWindow*>(data);
    if (!gtk_widget_get_window(w->area))
        return FALSE;
    NoteFrame(*w);
    CRect reported(CPoint(event->x, event->y), CSize(event->width, event->height));
    w->reported = reported;
    w->reportedKnown = true;
    if (w->requestPending) {
        StopWait(w->answerWait);
        w->sizeGranted = w->sizeGranted || reported.Size() == w->requested.Size();
        if (reported == w->requested)
            w->requestPending = false;
        else
            w->answerWait = g_timeout_add(kAnswerSettleMs, OnAnswerSettled, static_cast<gpointer>(w->hwnd));
        return FALSE;
    }
    QueueFollow(*w);
    return FALSE;
}

// The window manager minimised the window or brought it back (its frame's button, the desktop's
// task list): the layer follows. A change the layer asked for itself is known already.
void FollowIconic(HostWindow& w, bool iconic)
{
    if (iconic == w.iconic)
        return;
    w.iconic = iconic;
    w.followingState = true;
    HWND hwnd = w.hwnd;
    QueueInput([hwnd, iconic] {
        if (IsWindow(hwnd) && (IsIconic(hwnd) != FALSE) != iconic)
            ShowWindow(hwnd, iconic ? SW_MINIMIZE : SW_RESTORE);
        if (auto* followed = Find(hwnd)) {
            followed->followingState = false;
            // Back: with the place, size and maximised state the manager has for it now.
            if (!iconic)
                QueueFollow(*followed);
        }
    });
}

// The manager's states of the window: minimised and back, maximised and back, by itself or in
// answer to the layer (ApplyState).
gboolean OnWindowState(GtkWidget*, GdkEventWindowState* event, gpointer data)
{
    auto* w = static_cast<HostWindow*>(data);
    w->maximised = (event->new_window_state & GDK_WINDOW_STATE_MAXIMIZED) != 0;
    if (event->changed_mask & GDK_WINDOW_STATE_ICONIFIED)
        FollowIconic(*w, (event->new_window_state & GDK_WINDOW_STATE_ICONIFIED) != 0);
    if (w->statePending && w->maximised == w->maximisedAsked) {
        w->statePending = false;
        StopWait(w->stateWait);
        QueueFollow(*w);
    } else if (event->changed_mask & GDK_WINDOW_STATE_MAXIMIZED) {
        QueueFollow(*w);
    }
    return FALSE;
}

// The server shows the window now. A minimised window that the manager maps again was brought
// back, whether or not GDK reported the minimised state in between.
gboolean OnMapped(GtkWidget*, GdkEvent*, gpointer data)
{
    static_cast<HostWindow*>(data)->mappedByServer = true;
    FollowIconic(*static_cast<HostWindow*>(data), false);
    NoteFrame(*static_cast<HostWindow*>(data));
    return FALSE;
}

// Withdrawn, or minimised by the manager: no longer shown.
gboolean OnUnmapped(GtkWidget*, GdkEvent*, gpointer data)
{
    static_cast<HostWindow*>(data)->mappedByServer = false;
    return FALSE;
}

HostWindow* Ensure(HWND hwnd)
{
    if (auto* existing = Find(hwnd))
        return existing;
    if (!IsWindow(hwnd))
        return nullptr;
    DWORD style = static_cast<DWORD>(GetWindowLongPtr(hwnd, GWL_STYLE));
    DWORD exStyle = static_cast<DWORD>(GetWindowLongPtr(hwnd, GWL_EXSTYLE));
    HWND owner = GetWindow(hwnd, GW_OWNER);

    auto w = std::make_unique<HostWindow>();
    w->hwnd = hwnd;
    w->decorated = (style & WS_CAPTION) == WS_CAPTION;
    w->resizable = w->decorated && (style & WS_THICKFRAME);
    bool popup = !w->decorated && (owner || (exStyle & WS_EX_TOOLWINDOW));

    w->window = gtk_window_new(popup ? GTK_WINDOW_POPUP : GTK_WINDOW_TOPLEVEL);
    GtkWindow* window = GTK_WINDOW(w->window);
    gtk_window_group_add_window(LayerWindowGroup(), window);
    gtk_window_set_decorated(window, w->decorated);
    gtk_window_set_resizable(window, w->resizable);
    // The position names the content's corner, wherever the manager puts its frame.
    gtk_window_set_gravity(window, GDK_GRAVITY_STATIC);
    if (exStyle & WS_EX_TOOLWINDOW)
        gtk_window_set_type_hint(window, GDK_WINDOW_TYPE_HINT_UTILITY);
    if (exStyle & WS_EX_TOPMOST)
        gtk_window_set_keep_above(window, TRUE);
    if (exStyle & WS_EX_NOACTIVATE)
        gtk_window_set_accept_focus(window, FALSE);
    if (popup) {
        if (auto* ownerWindow = Find(GetAncestor(owner, GA_ROOT)))
            gtk_window_set_transient_for(window, GTK_WINDOW(ownerWindow->window));
    } else if (owner && w->decorated) {
        // A dialog or message box: the manager keeps it above its owner and gives it no
        // minimise box of its own.
        gtk_window_set_type_hint(window, GDK_WINDOW_TYPE_HINT_DIALOG);
    }

    w->area = gtk_drawing_area_new();
    gtk_container_add(GTK_CONTAINER(w->window), w->area);
    g_signal_connect(w->area, "draw", G_CALLBACK(OnDraw), w.get());
    g_signal_connect(w->window, "configure-event", G_CALLBACK(OnConfigure), w.get());
    g_signal_connect(w->window, "window-state-event", G_CALLBACK(OnWindowState), w.get());
    g_signal_connect(w->window, "map-event", G_CALLBACK(OnMapped), w.get());
    g_signal_connect(w->window, "unmap-event", G_CALLBACK(OnUnmapped), w.get());
    gtk_widget_add_events(w->window, GDK_PROPERTY_CHANGE_MASK);
    g_signal_connect(w->window, "property-notify-event", G_CALLBACK(OnPropertyNotify), w.get());
    ConnectInput(w->window, w->area, hwnd);
    ApplyTitle(*w);
    ApplyGeometry(*w);
    ApplySizeLimits(*w);
    return s_windows.emplace(hwnd, std::move(w)).first->second.get();
}

// ---- the pointer grab of a pop-up ----------------------------------------------------------------
//
// A pop-up that holds the layer's mouse capture (a colour palette, a drop-down list) closes on
// a click outside it. The layer routes every click on the program's own windows to the capture,
// but the display sends a click on the desktop or on another program's window elsewhere; so
// while a pop-up holds the capture the pointer is grabbed for it. Events over the program's own
// windows still go to them (and from there to the capture); events anywhere else reach the
// pop-up's drawing area at their place on the screen.

void ReleaseGrab()
{
    if (!s_grabbed)
        return;
    s_grabbed = nullptr;
    gdk_seat_ungrab(gdk_display_get_default_seat(gdk_display_get_default()));
}

// Follows the layer's capture; a grab that the display refuses (the window is not viewable yet)
// is asked again on the next frame.
void FollowCapture()
{
    HWND capture = GetCapture();
    HostWindow* w = capture ? Find(GetAncestor(capture, GA_ROOT)) : nullptr;
    bool wanted = w && gtk_window_get_window_type(GTK_WINDOW(w->window)) == GTK_WINDOW_POPUP &&
                  gtk_widget_get_mapped(w->area);
    if (!wanted) {
        ReleaseGrab();
        return;
    }
    if (s_grabbed == w->hwnd)
        return;
    ReleaseGrab();
    GdkSeat* seat = gdk_display_get_default_seat(gdk_display_get_default());
    if (gdk_seat_grab(seat, gtk_widget_get_window(w->area), GDK_SEAT_CAPABILITY_ALL_POINTING, TRUE, nullptr, nullptr,
                      nullptr, nullptr) == GDK_GRAB_SUCCESS)
        s_grabbed = w->hwnd;
}

void Drop(HWND hwnd)
{
    auto it = s_windows.find(hwnd);
    if (it == s_windows.end())
        return;
    if (s_grabbed == hwnd)
        ReleaseGrab();
    if (s_asked.hwnd == hwnd)
        s_asked = AskedActivation {};
    StopWait(it->second->answerWait);
    StopWait(it->second->stateWait);
    DisconnectInput(it->second->window);
    gtk_widget_destroy(it->second->window);
    s_windows.erase(it);
}

} // namespace

void OnTopLevelEvent(HWND hwnd, msg::TopLevelEvent event)
{
    if (DisplayGone())
        return;
    switch (event) {
    case msg::TopLevelEvent::Created: break;
    case msg::TopLevelEvent::Shown:
        if (!IsWindowVisible(hwnd))
            break; // hidden again before this reached the host thread
        if (auto* w = Ensure(hwnd)) {
            ApplyGeometry(*w);
            // Realized first, so the hints are on the window when the manager first sees it.
            bool realized = gtk_widget_get_realized(w->window);
            gtk_widget_realize(w->window);
            if (!realized)
                RequestManagerFrame(*w);
            ApplyOwnership(*w, true);
            gtk_widget_show_all(w->window);
            ApplyState(*w);
            if (GetActiveWindow() == hwnd && gtk_window_get_window_type(GTK_WINDOW(w->window)) == GTK_WINDOW_TOPLEVEL)
                AskActivation(*w);
        }
        break;
    case msg::TopLevelEvent::Hidden:
        if (auto* w = Find(hwnd))
            gtk_widget_hide(w->window);
        break;
    case msg::TopLevelEvent::Resized:
        if (auto* w = Find(hwnd)) {
            ApplyGeometry(*w);
            ApplyState(*w);
        }
        break;
    case msg::TopLevelEvent::Destroyed: Drop(hwnd); break;
    case msg::TopLevelEvent::Foreground:
        if (auto* w = Find(hwnd); w && Activatable(*w))
            AskActivation(*w);
        break;
    }
}

void PresentChanges()
{
    if (DisplayGone())
        return;
    // The layer tells nothing when a title changes: titles are compared about twice a second.
    static unsigned frame = 0;
    bool lookAtTitles = ++frame % 30 == 0;
    // Nor when it activates a window (a click, SetForegroundWindow, a second start asking the
    // first to show itself): the newly active window is raised and given the keyboard.
    // A window that has become disabled meanwhile (a native dialog opened over it) is not
    // raised: without a window manager that would cover the dialog.
    static HWND lastActive = nullptr;
    if (HWND active = GetActiveWindow(); active != lastActive) {
        lastActive = active;
        // Not again while the request made as the window showed waits for its answer.
        if (auto* w = Find(active); w && Activatable(*w) && s_asked.hwnd != active)
            AskActivation(*w);
    }
    FollowCapture();
    for (auto it = s_windows.begin(); it != s_windows.end();) {
        HostWindow& w = *it->second;
        ++it;
        if (!IsWindow(w.hwnd)) {
            Drop(w.hwnd);
            continue;
        }
        if (!gtk_widget_get_visible(w.window))
            continue;
        // The layer has no event for a move alone; a changed rectangle is found here.
        RECT r;
        if ((GetWindowRect(w.hwnd, &r) && CRect(r) != w.windowRect) || FrameStyleChanged(w))
            ApplyGeometry(w);
        ApplyState(w);
        ApplyOwnership(w);
        if (lookAtTitles)
            ApplyTitle(w);
        SurfacePtr surface = platform::WindowSurface(w.hwnd);
        if (!surface)
            continue;
        CRect dirty = CRect(surface->TakeDirty()) & w.content;
        if (dirty.IsRectEmpty())
            continue;
        dirty.OffsetRect(-w.content.left, -w.content.top);
        gtk_widget_queue_draw_area(w.area, dirty.left, dirty.top, dirty.Width(), dirty.Height());
    }
}

bool KnownFrameExtents(RECT& extents)
{
    extents = s_frameExtents;
    return s_frameSeen;
}

bool TakeFocusAnswer(HWND focused)
{
    const HWND asked = s_asked.hwnd;
    if (asked == nullptr)
        return true;
    if (asked == focused) {
        s_asked = AskedActivation {}; // granted
        return true;
    }
    HostWindow* w = Find(asked);
    const bool waiting = w && Activatable(*w) && GetActiveWindow() == asked && s_asked.asks < kActivationAsks &&
                         s_userPresses == s_asked.presses &&
                         g_get_monotonic_time() - s_asked.since < kActivationGiveUpUs;
    if (!waiting) {
        s_asked = AskedActivation {}; // the manager's word stands
        return true;
    }
    AskActivation(*w);
    return false;
}

bool HasDesktopFocus(HWND hwnd)
{
    HostWindow* w = Find(hwnd);
    return w != nullptr && gtk_window_is_active(GTK_WINDOW(w->window));
}

void NoteUserPress() { ++s_userPresses; }

POINT ContentOriginOnScreen(HWND hwnd)
{
    RECT r {};
    GetWindowRect(hwnd, &r);
    POINT origin { r.left, r.top };
    if (auto* w = Find(hwnd)) {
        origin.x += w->content.left;
        origin.y += w->content.top;
    }
    return origin;
}

void StackOwnerPopupBelow(GtkWidget*, HWND owner)
{
    auto* w = owner ? Find(GetAncestor(owner, GA_ROOT)) : nullptr;
    if (!w || gtk_window_get_window_type(GTK_WINDOW(w->window)) != GTK_WINDOW_POPUP)
        return;
    // The window manager keeps no order for a pop-up, and may still restack the dialog's new
    // frame among its own windows after the dialog shows: the pop-up, which ends with the
    // dialog, goes beneath every window now, so no order of the manager's can put it over.
    if (GdkWindow* popup = gtk_widget_get_window(w->window))
        gdk_window_lower(popup);
}

GtkWidget* NativeWindowOf(HWND hwnd)
{
    auto* w = Find(GetAncestor(hwnd, GA_ROOT));
    return w ? w->window : nullptr;
}

bool IsHostWindow(GtkWidget* window)
{
    return std::any_of(s_windows.begin(), s_windows.end(), [window](const auto& entry) { return entry.second->window == window; });
}

HWND TransientOwnerOf(HWND owner)
{
    HostWindow* w = ManagedOwner(owner);
    return w ? w->hwnd : nullptr;
}

bool IsTopLevelOnDisplay(HWND hwnd)
{
    // GTK counts its window mapped once it has asked for it; the server shows it only when the
    // window manager has framed and mapped it, which a busy manager does late.
    auto* w = Find(hwnd);
    if (!w || !w->mappedByServer || !gtk_widget_get_mapped(w->window) || !gtk_widget_get_mapped(w->area))
        return false;
    GdkWindow* gdkWindow = gtk_widget_get_window(w->area);
    return gdkWindow && gdk_window_is_viewable(gdkWindow) && gdk_window_get_width(gdkWindow) == w->content.Width() &&
           gdk_window_get_height(gdkWindow) == w->content.Height();
}

// ---- cursor ------------------------------------------------------------------------------------

namespace {
std::string s_cursorName { "default" };
}

void ShowCursor(HCURSOR cursor)
{
    const char* name = platform::StandardCursorName(cursor);
    s_cursorName = name ? name : "default";
    if (DisplayGone())
        return;
    GdkDisplay* display = gdk_display_get_default();
    GdkCursor* shape = gdk_cursor_new_from_name(display, s_cursorName.c_str());
    for (auto& [hwnd, w] : s_windows)
        if (GdkWindow* gdkWindow = w->area ? gtk_widget_get_window(w->area) : nullptr)
            gdk_window_set_cursor(gdkWindow, shape);
    if (shape)
        g_object_unref(shape);
}

const char* ShownCursorName()
{
    return s_cursorName.c_str();
}

} // namespace platform::host::gtk
