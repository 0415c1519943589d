// Shared between the files of the gtk host; not for use outside platform/host/gtk. Holds no GTK
// header itself (the GTK types are only declared), so it stays light.
//
// Threads: every function here except RunOnHostThread runs on the host thread, the main thread
// that started GTK; GTK is never touched from any other thread.
#pragma once

#include "platform/core/Geometry.h"
#include "platform/msg/WindowSurfaceHooks.h"

#include <functional>
#include <memory>

typedef struct _GtkWidget GtkWidget;
typedef struct _GMainContext GMainContext;

namespace platform::msg {
class WaitBackend;
}

namespace platform::host::gtk {

// ---- the host thread -----------------------------------------------------------------------
bool IsHostThread();
// The display went away (the desktop session ended): nothing of GTK is touched any more, while
// the program ends in order without it.
bool DisplayGone();
// Runs `work` on the host thread: at once when called there, otherwise when the host thread
// next runs the GLib main loop.
void RunOnHostThread(std::function<void()> work);

// ---- waiting (GtkWaitBackend.cpp) ----------------------------------------------------------
// The user-interface thread's wait folded into the GLib main loop; the loops that GTK runs
// itself inside the wait (its questions) serve the thread's queue too.
std::unique_ptr<msg::WaitBackend> MakeGlibWaitBackend();
// Runs one round of GLib's loop without waiting when something is due; false when nothing was,
// or the display has gone (no round runs then).
bool IterateGlib();

// ---- the display's loss inside a dispatch (GtkLeavableDispatch.cpp) ------------------------
// Dispatches one round of `context`'s loop; the display's loss may end it early, leaving
// whatever the toolkit was running inside it (its own loops included).
void DispatchLeavable(GMainContext* context);
// Called from Xlib's exit handler once the display is taken as gone: leaves the innermost
// DispatchLeavable at once (does not return) when only the toolkit's own code lies on the stack
// between; returns otherwise (a frame of the program lies between, or no dispatch runs).
void LeaveDispatchOfLostDisplay();

// ---- input (GtkInput.cpp) ------------------------------------------------------------------
// GTK's signal handlers only collect input; it is handed to the window layer after the GLib
// iteration that produced it, outside any GTK signal emission, so a window procedure may
// destroy or change the GTK window that the event came from. It is handed over only when the
// host thread waits for work (its queue has nothing to retrieve), so it comes in order behind
// what the thread already has. `text` marks committed characters, which the layer gets as posted
// WM_CHAR messages: they wait for a later hand-over when key input went before them, as
// posted messages would otherwise overtake that key input.
void QueueInput(std::function<void()> input, bool text = false);
// Hands over the collected input; true when there was some.
bool DeliverQueuedInput();
// True while collected input waits to be handed over.
bool HasQueuedInput();
// Connects the input signals of a top-level's GTK window and its drawing area.
void ConnectInput(GtkWidget* window, GtkWidget* area, HWND hwnd);
// Called before a GTK window is destroyed: the input method lets go of it.
void DisconnectInput(GtkWidget* window);

// ---- top-level windows (GtkTopLevel.cpp) ---------------------------------------------------
void OnTopLevelEvent(HWND topLevel, msg::TopLevelEvent event);
// Shows what changed: dirty areas, moves and titles of visible top-levels.
void PresentChanges();
// Where the shown part of the top-level's surface (its content) starts on the screen.
POINT ContentOriginOnScreen(HWND topLevel);
bool IsTopLevelOnDisplay(HWND topLevel);
// Shows the cursor over every top-level window: a standard shape by its name, any other
// cursor as the default arrow.
void ShowCursor(HCURSOR cursor);
const char* ShownCursorName();
// The GTK window of a top-level window (of `hwnd`'s top-level), null when it has none.
GtkWidget* NativeWindowOf(HWND hwnd);
// True when `window` is the GTK window of one of the layer's top-level windows.
bool IsHostWindow(GtkWidget* window);
// A desktop dialog opened from a caption-less pop-up (the colour palette's "More Colours...")
// shows over it: the pop-up, which the window manager does not stack and which ends with the
// dialog, is put beneath every window before the dialog shows. Nothing for any other owner.
void StackOwnerPopupBelow(GtkWidget* dialog, HWND owner);
// The shown top-level that a window owned by `owner` is transient for: the owner's top-level,
// or the nearest managed window up its chain of owners when that is a caption-less pop-up.
HWND TransientOwnerOf(HWND owner);
// The window manager gave `focused`, one of the program's windows, the desktop's focus. False
// while the host waits for the manager to activate another window that the program activated
// after it (a box that just opened) and the user has pressed no key or button since: the focus
// here answers an older request, the layer keeps its active window and the host asks for it
// again. True otherwise: the focus is the manager's or the user's word, which the layer follows.
bool TakeFocusAnswer(HWND focused);
// Whether one of the program's windows has the desktop's focus now, as the display's focus
// events read so far say.
bool HasDesktopFocus(HWND hwnd);
// A key or a mouse button was pressed in one of the program's windows.
void NoteUserPress();

// The frame the window manager drew around the last decorated window it showed (its borders and
// title bar: _NET_FRAME_EXTENTS as GDK reads it); false until the manager has framed one.
bool KnownFrameExtents(RECT& extents);

// ---- captions (GtkCaptionWidth.cpp) --------------------------------------------------------
// The room a caption needs in the title bar the window manager draws, for
// platform::ui::SetCaptionWidthMeasure.
void InstallCaptionWidthMeasure();

// ---- common dialogs (GtkCommonDialogs.cpp) -------------------------------------------------
void InstallCommonDialogs();
// True when `window` is a desktop dialog that the layer runs now (a file chooser, the colour
// or the print dialog), as opposed to a window GTK shows by itself (a question of such a dialog).
bool IsRunningDesktopDialog(GtkWidget* window);

// ---- clipboard (GtkClipboard.cpp) ----------------------------------------------------------
void InstallClipboard();

// ---- the desktop's theme (GtkVisualStyle.cpp) ------------------------------------------------
void InstallVisualStyle();

} // namespace platform::host::gtk
