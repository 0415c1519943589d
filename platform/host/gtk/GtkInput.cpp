// GTK's device events turned into the window layer's injected input, so that a real mouse and
// keyboard are routed exactly like the null host's test input (capture, hit testing, activation,
// focus, the layer's own double-click timing, the wheel to the focus window).
//
// Keys and text: a key press becomes WM_KEYDOWN with the classic virtual-key code, and the
// layer's TranslateMessage makes the classic character from it. Text that the input method
// commits and that the key's translation would not give (another keyboard layout, a composed
// character, a keypad digit with Num Lock) arrives as WM_CHAR, UTF-8 byte by byte, the way the
// layer types characters the classic keyboard lacks.
//
// A click that the window manager holds: a manager takes the press of a click on a managed window
// first (its passive grab, by which it focuses and raises the window) and passes it on when it has
// dealt with it, while the keyboard runs on. A busy manager (one that binds its keys anew at every
// change of the keyboard's map, as a tool typing another script's characters makes one for each)
// passes a click on well after the keys typed behind it, which would go to the control that had
// the focus before the click. So keys that come while the display has a button down whose press
// the host has not heard wait until the press comes, and go in the display's order of time around
// it; should the press never come (a click on another program), they go once no button is down.
#include "platform/host/gtk/GtkHost.h"
#include "platform/host/gtk/GtkHostInternal.h"
#include "platform/msg/Input.h"
#include "platform/msg/WindowApi.h"

#include <gtk/gtk.h>

#include <cmath>
#include <deque>
#include <map>
#include <string>

namespace platform::host::gtk {

namespace {

// ---- the input queue (host thread only) -------------------------------------------------------

struct PendingInput
{
    std::function<void()> deliver;
    bool text { false };
};
std::deque<PendingInput> s_input;

HWND HwndOf(gpointer data) { return static_cast<HWND>(data); }

POINT ScreenPoint(HWND hwnd, double x, double y)
{
    POINT origin = ContentOriginOnScreen(hwnd);
    return POINT { origin.x + static_cast<LONG>(std::floor(x)), origin.y + static_cast<LONG>(std::floor(y)) };
}

// ---- keys behind a click the window manager holds ---------------------------------------------

// How often the host looks whether the held click still holds, and how long keys wait for it at
// most (a manager that never passes the click on).
constexpr guint kHeldClickLookMs = 10;
constexpr gint64 kHeldClickLimitUs = 2 * G_USEC_PER_SEC;

struct HeldKey
{
    guint32 time; // the display's time of the key event it came with
    std::function<void()> deliver;
    bool text;
};
// The buttons (GDK masks) whose press the host heard and whose release not yet.
guint s_buttonsHeard { 0 };
// Keys waiting for a click's press, in the order they came; `s_holding` while they wait.
bool s_holding { false };
std::deque<HeldKey> s_heldKeys;
guint s_heldLook { 0 };
gint64 s_holdingSince { 0 };
int s_looksWithoutClick { 0 };
// The display's time of the key event being handled.
guint32 s_keyTime { 0 };

constexpr guint kButtonMasks = GDK_BUTTON1_MASK | GDK_BUTTON2_MASK | GDK_BUTTON3_MASK;

guint MaskOfButton(guint button)
{
    switch (button) {
    case 1: return GDK_BUTTON1_MASK;
    case 2: return GDK_BUTTON2_MASK;
    case 3: return GDK_BUTTON3_MASK;
    default: return 0;
    }
}

void NoteButtonHeard(guint button, bool down)
{
    if (down)
        s_buttonsHeard |= MaskOfButton(button);
    else
        s_buttonsHeard &= ~MaskOfButton(button);
}

// Whether the display has a button down whose press the host has not heard: a click that
// another program (the window manager) holds, or one on another program's window.
bool ClickHeldElsewhere()
{
    if (DisplayGone())
        return false;
    GdkDisplay* display = gdk_display_get_default();
    GdkDevice* pointer = gdk_seat_get_pointer(gdk_display_get_default_seat(display));
    GdkWindow* root = gdk_get_default_root_window();
    if (!pointer || !root)
        return false;
    GdkModifierType state {};
    gdk_window_get_device_position(root, pointer, nullptr, nullptr, &state);
    return (state & kButtonMasks & ~s_buttonsHeard) != 0;
}

// Whether display time `a` is before `b` (the display's millisecond clock wraps at 32 bits).
bool TimeBefore(guint32 a, guint32 b) { return static_cast<gint32>(a - b) < 0; }

void StopHolding()
{
    s_holding = false;
    if (s_heldLook) {
        g_source_remove(s_heldLook);
        s_heldLook = 0;
    }
}

void HandOverKeysHeldBefore(guint32 time)
{
    while (s_holding && !s_heldKeys.empty() && TimeBefore(s_heldKeys.front().time, time)) {
        QueueInput(std::move(s_heldKeys.front().deliver), s_heldKeys.front().text);
        s_heldKeys.pop_front();
    }
}

void HandOverHeldKeys()
{
    for (HeldKey& key : s_heldKeys)
        QueueInput(std::move(key.deliver), key.text);
    s_heldKeys.clear();
    StopHolding();
}

gboolean LookAtHeldClick(gpointer)
{
    // Two looks in a row without the click: had its press been for the host, it came between
    // them (the look's round trip brings every event the display sent before its answer).
    s_looksWithoutClick = ClickHeldElsewhere() ? 0 : s_looksWithoutClick + 1;
    if (s_looksWithoutClick < 2 && g_get_monotonic_time() - s_holdingSince < kHeldClickLimitUs)
        return G_SOURCE_CONTINUE;
    s_heldLook = 0; // removed by returning
    HandOverHeldKeys();
    return G_SOURCE_REMOVE;
}

// Called as a key event comes: its keys wait when a click the host has not heard is down.
void NoteKeyEvent(guint32 time)
{
    s_keyTime = time;
    if (s_holding || !ClickHeldElsewhere())
        return;
    s_holding = true;
    s_holdingSince = g_get_monotonic_time();
    s_looksWithoutClick = 0;
    s_heldLook = g_timeout_add(kHeldClickLookMs, LookAtHeldClick, nullptr);
}

// Key input: handed over as other input, unless it waits behind a held click.
void QueueKeyInput(std::function<void()> input, bool text = false)
{
    if (!s_holding) {
        QueueInput(std::move(input), text);
        return;
    }
    s_heldKeys.push_back(HeldKey { s_keyTime, std::move(input), text });
}

// ---- mouse -----------------------------------------------------------------------------------------

gboolean OnButton(GtkWidget*, GdkEventButton* event, gpointer data)
{
    // GTK's own double and triple presses are left out: the layer times double clicks itself
    // from the plain presses, which X sends for every click.
    if (event->type != GDK_BUTTON_PRESS && event->type != GDK_BUTTON_RELEASE)
        return TRUE;
    msg::MouseButton button;
    switch (event->button) {
    case 1: button = msg::MouseButton::Left; break;
    case 2: button = msg::MouseButton::Middle; break;
    case 3: button = msg::MouseButton::Right; break;
    default: return TRUE;
    }
    bool down = event->type == GDK_BUTTON_PRESS;
    if (down)
        NoteUserPress();
    NoteButtonHeard(event->button, down);
    POINT p = ScreenPoint(HwndOf(data), event->x, event->y);
    HandOverKeysHeldBefore(event->time);
    QueueInput([button, down, p] { msg::InjectMouseButton(button, down, p); });
    if (down)
        HandOverHeldKeys();
    return TRUE;
}

gboolean OnMotion(GtkWidget*, GdkEventMotion* event, gpointer data)
{
    POINT p = ScreenPoint(HwndOf(data), event->x, event->y);
    QueueInput([p] { msg::InjectMouseMove(p); });
    return TRUE;
}

// Entering and leaving are moves: the layer finds the window under the new point and sends
// WM_MOUSELEAVE to a window that asked for it.
gboolean OnCrossing(GtkWidget*, GdkEventCrossing* event, gpointer data)
{
    if (event->mode != GDK_CROSSING_NORMAL)
        return FALSE;
    POINT p = ScreenPoint(HwndOf(data), event->x, event->y);
    QueueInput([p] { msg::InjectMouseMove(p); });
    return FALSE;
}

gboolean OnScroll(GtkWidget*, GdkEventScroll* event, gpointer data)
{
    int delta = 0;
    switch (event->direction) {
    case GDK_SCROLL_UP: delta = WHEEL_DELTA; break;
    case GDK_SCROLL_DOWN: delta = -WHEEL_DELTA; break;
    case GDK_SCROLL_SMOOTH: delta = static_cast<int>(std::lround(-event->delta_y * WHEEL_DELTA)); break;
    default: return TRUE; // sideways: the classic wheel has none
    }
    if (delta == 0)
        return TRUE;
    POINT p = ScreenPoint(HwndOf(data), event->x, event->y);
    QueueInput([delta, p] { msg::InjectMouseWheel(delta, p); });
    return TRUE;
}

// Pointer input that reaches the window itself rather than its drawing area. GTK lays the area out
// at the window's first frame, which waits for the window manager's answer to the window's first
// size (late on a busy machine); a click on a window the manager has just mapped comes to the
// window then, and is taken at its place as any other. The area stands at the window's corner:
// a point of the window is the same point of the area.
gboolean OnWindowPointer(GtkWidget* window, GdkEvent* event, gpointer data)
{
    if (event->any.window != gtk_widget_get_window(window))
        return FALSE; // the area's, taken there
    switch (event->type) {
    case GDK_BUTTON_PRESS:
    case GDK_BUTTON_RELEASE: return OnButton(window, &event->button, data);
    case GDK_MOTION_NOTIFY: return OnMotion(window, &event->motion, data);
    case GDK_ENTER_NOTIFY:
    case GDK_LEAVE_NOTIFY: return OnCrossing(window, &event->crossing, data);
    case GDK_SCROLL: return OnScroll(window, &event->scroll, data);
    default: return FALSE;
    }
}

// ---- keyboard and input method -------------------------------------------------------------------

GtkIMContext* s_im { nullptr };
GtkWidget* s_imWindow { nullptr };
// While a key press is filtered: the text the input method commits for it.
bool s_inKeyPress { false };
std::string s_committed;
// Keys whose press went to the layer (hardware key code, virtual key), so that their release
// does too.
std::map<guint16, int> s_keysDown;

// The layer lets go of a key whose release it never heard.
void ReleaseInLayer(int vk)
{
    QueueKeyInput([vk] { msg::InjectKey(vk, false); });
}

// The modifiers the display says are up when a key is pressed: a held Shift, Ctrl or Alt that
// the layer still has is let go of first.
void ReleaseModifiersUpAt(guint state, guint16 pressedCode)
{
    for (auto it = s_keysDown.begin(); it != s_keysDown.end();) {
        const int vk = it->second;
        const bool up = it->first != pressedCode &&
                        ((vk == VK_SHIFT && !(state & GDK_SHIFT_MASK)) || (vk == VK_CONTROL && !(state & GDK_CONTROL_MASK)) ||
                         (vk == VK_MENU && !(state & (GDK_MOD1_MASK | GDK_MOD5_MASK | GDK_META_MASK))));
        if (!up) {
            ++it;
            continue;
        }
        ReleaseInLayer(vk);
        it = s_keysDown.erase(it);
    }
}

// A key's release goes to the window that has the desktop's focus then: one released while the
// focus was between windows (a dialog closed by Alt+F4 or answered with Alt+Y, the focus not yet
// on the window under it) never reaches the program, and the layer would go on thinking Alt held,
// taking every later key for a system key. So the modifiers are read again from the display
// when one of the program's windows gets the focus (and at every key press, above).
void ReleaseModifiersNoLongerHeld(GtkWidget* window)
{
    GdkWindow* gdkWindow = gtk_widget_get_window(window);
    GdkDevice* pointer = gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_display_get_default()));
    if (s_keysDown.empty() || !gdkWindow || !pointer)
        return;
    GdkModifierType state {};
    gdk_window_get_device_position(gdkWindow, pointer, nullptr, nullptr, &state);
    ReleaseModifiersUpAt(state, 0); // 0: no key code of the display
}

void PostCharacters(const std::string& text)
{
    QueueKeyInput(
        [text] {
            HWND focus = GetFocus();
            if (!focus)
                return;
            for (unsigned char c : text)
                PostMessage(focus, WM_CHAR, c, 1);
        },
        true);
}

void OnCommit(GtkIMContext*, const gchar* text, gpointer)
{
    if (s_inKeyPress)
        s_committed += text;
    else
        PostCharacters(text);
}

void UseImFor(GtkWidget* window)
{
    if (s_imWindow == window)
        return;
    s_imWindow = window;
    gtk_im_context_set_client_window(s_im, gtk_widget_get_window(window));
}

// The key's classic code comes from the key itself (its symbol without modifiers), so Shift+1 is
// still the key '1' on any layout; keypad keys keep the symbol Num Lock gave them.
int VirtualKeyOf(const GdkEventKey* event)
{
    bool keypad = event->keyval >= GDK_KEY_KP_Space && event->keyval <= GDK_KEY_KP_9;
    if (!keypad) {
        guint plain = 0;
        gdk_keymap_translate_keyboard_state(gdk_keymap_get_for_display(gdk_display_get_default()), event->hardware_keycode,
                                            static_cast<GdkModifierType>(0), event->group, &plain, nullptr, nullptr, nullptr);
        if (int vk = VirtualKeyForKeySymbol(plain))
            return vk;
    }
    return VirtualKeyForKeySymbol(event->keyval);
}

// The character the layer's translation makes of the key, as TranslateMessage will.
char TranslatedCharacter(int vk, guint state)
{
    bool shift = (state & GDK_SHIFT_MASK) != 0;
    bool caps = (state & GDK_LOCK_MASK) != 0;
    if (state & GDK_CONTROL_MASK)
        return 0;
    return msg::CharacterForKey(vk, (vk >= 'A' && vk <= 'Z') ? (shift != caps) : shift);
}

gboolean OnKeyPress(GtkWidget* window, GdkEventKey* event, gpointer)
{
    UseImFor(window);
    NoteUserPress();
    NoteKeyEvent(event->time);
    ReleaseModifiersUpAt(event->state, event->hardware_keycode);
    int vk = VirtualKeyOf(event);
    s_inKeyPress = true;
    s_committed.clear();
    bool filtered = gtk_im_context_filter_keypress(s_im, event);
    s_inKeyPress = false;

    char translated = vk ? TranslatedCharacter(vk, event->state) : 0;
    bool sendKey = vk != 0;
    std::string extra;
    if (filtered) {
        if (s_committed.empty())
            sendKey = false; // a dead key or a compose sequence in progress
        else if (!(translated && s_committed.size() == 1 && s_committed[0] == translated)) {
            // The translation would not give this text: the text goes alone, unless the key
            // makes no character by itself (then the layer sees the key and the text).
            extra = s_committed;
            if (translated)
                sendKey = false;
        }
    }
    if (!filtered && !vk && !(event->state & (GDK_CONTROL_MASK | GDK_MOD1_MASK))) {
        // No input method took the key and the classic keyboard has no such key: its character.
        if (gunichar c = gdk_keyval_to_unicode(event->keyval); c && g_unichar_isprint(c)) {
            char utf8[8];
            extra.assign(utf8, static_cast<size_t>(g_unichar_to_utf8(c, utf8)));
        }
    }
    if (sendKey) {
        s_keysDown[event->hardware_keycode] = vk;
        QueueKeyInput([vk] { msg::InjectKey(vk, true); });
    }
    if (!extra.empty())
        PostCharacters(extra);
    return TRUE;
}

gboolean OnKeyRelease(GtkWidget* window, GdkEventKey* event, gpointer)
{
    UseImFor(window);
    NoteKeyEvent(event->time);
    gtk_im_context_filter_keypress(s_im, event);
    auto held = s_keysDown.find(event->hardware_keycode);
    if (held == s_keysDown.end())
        return TRUE;
    ReleaseInLayer(held->second);
    s_keysDown.erase(held);
    return TRUE;
}

// ---- focus and closing ---------------------------------------------------------------------------

// The program is active while the desktop's focus is in one of its windows, GTK's own dialogs
// included. When the focus leaves a window the check waits a moment: moving between two of the
// program's windows takes a focus-out and a focus-in that the window manager may send apart.
constexpr guint kFocusSettleMs = 100;
guint s_focusCheck { 0 };

gboolean CheckApplicationFocus(gpointer)
{
    s_focusCheck = 0;
    bool focused = false;
    GList* windows = gtk_window_list_toplevels();
    for (GList* w = windows; w && !focused; w = w->next)
        focused = gtk_window_is_active(GTK_WINDOW(w->data));
    g_list_free(windows);
    if (!focused)
        QueueInput([] { msg::SetApplicationActive(false); });
    return G_SOURCE_REMOVE;
}

gboolean OnFocusIn(GtkWidget* window, GdkEventFocus*, gpointer data)
{
    UseImFor(window);
    gtk_im_context_focus_in(s_im);
    ReleaseModifiersNoLongerHeld(window);
    HWND hwnd = HwndOf(data);
    // A window the program itself activated after the desktop's focus came here wins: the
    // focus follows it there, and this older word must not take the activation back (whether
    // the program's request went to the window manager already, or is made as this is handed
    // over). Nor does a window the program has hidden meanwhile take it (a notice that steps
    // aside for a box the user must answer): the keys would go to a window nobody sees. Nor one
    // that no longer has the focus when this is handed over: a manager may pass the focus through
    // another of the program's windows (a box's owner) on its way to the one it activates, and a
    // busy program reads all of it before it hands any over. Only where the focus is now counts,
    // or the layer would activate the window that had it in passing and the host would ask the
    // manager for that one.
    const bool follow = TakeFocusAnswer(hwnd);
    HWND activeBefore = GetActiveWindow();
    QueueInput([hwnd, activeBefore, follow] {
        msg::SetApplicationActive(true);
        if (follow && IsWindow(hwnd) && IsWindowVisible(hwnd) && IsWindowEnabled(hwnd) && GetActiveWindow() != hwnd &&
            GetActiveWindow() == activeBefore && HasDesktopFocus(hwnd))
            SetActiveWindow(hwnd);
    });
    return FALSE;
}

gboolean OnFocusOut(GtkWidget* window, GdkEventFocus*, gpointer)
{
    if (s_imWindow == window)
        gtk_im_context_focus_out(s_im);
    if (!s_focusCheck)
        s_focusCheck = g_timeout_add(kFocusSettleMs, CheckApplicationFocus, nullptr);
    return FALSE;
}

gboolean OnDelete(GtkWidget*, GdkEvent*, gpointer data)
{
    HWND hwnd = HwndOf(data);
    QueueInput([hwnd] {
        // The owner of a modal dialog cannot be closed under it.
        if (IsWindow(hwnd) && IsWindowEnabled(hwnd))
            PostMessage(hwnd, WM_CLOSE, 0, 0);
    });
    return TRUE; // the window stays until the layer destroys it
}

} // namespace

void QueueInput(std::function<void()> input, bool text) { s_input.push_back(PendingInput { std::move(input), text }); }

bool HasQueuedInput() { return !s_input.empty(); }

bool DeliverQueuedInput()
{
    if (s_input.empty())
        return false;
    bool inputBefore = false;
    while (!s_input.empty()) {
        if (s_input.front().text && inputBefore)
            break; // after the key input has been taken
        auto input = std::move(s_input.front());
        s_input.pop_front();
        inputBefore = inputBefore || !input.text;
        input.deliver();
    }
    return true;
}

void ConnectInput(GtkWidget* window, GtkWidget* area, HWND hwnd)
{
    if (!s_im) {
        s_im = gtk_im_multicontext_new();
        gtk_im_context_set_use_preedit(s_im, FALSE);
        g_signal_connect(s_im, "commit", G_CALLBACK(OnCommit), nullptr);
    }
    gpointer data = static_cast<gpointer>(hwnd);
    const int pointer = GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK | GDK_POINTER_MOTION_MASK | GDK_SCROLL_MASK |
                        GDK_ENTER_NOTIFY_MASK | GDK_LEAVE_NOTIFY_MASK;
    gtk_widget_add_events(area, pointer);
    gtk_widget_add_events(window, pointer);
    g_signal_connect(window, "event", G_CALLBACK(OnWindowPointer), data);
    g_signal_connect(area, "button-press-event", G_CALLBACK(OnButton), data);
    g_signal_connect(area, "button-release-event", G_CALLBACK(OnButton), data);
    g_signal_connect(area, "motion-notify-event", G_CALLBACK(OnMotion), data);
    g_signal_connect(area, "enter-notify-event", G_CALLBACK(OnCrossing), data);
    g_signal_connect(area, "leave-notify-event", G_CALLBACK(OnCrossing), data);
    g_signal_connect(area, "scroll-event", G_CALLBACK(OnScroll), data);

    gtk_widget_add_events(window, GDK_KEY_PRESS_MASK | GDK_KEY_RELEASE_MASK | GDK_FOCUS_CHANGE_MASK);
    g_signal_connect(window, "key-press-event", G_CALLBACK(OnKeyPress), data);
    g_signal_connect(window, "key-release-event", G_CALLBACK(OnKeyRelease), data);
    g_signal_connect(window, "focus-in-event", G_CALLBACK(OnFocusIn), data);
    g_signal_connect(window, "focus-out-event", G_CALLBACK(OnFocusOut), data);
    g_signal_connect(window, "delete-event", G_CALLBACK(OnDelete), data);
}

void DisconnectInput(GtkWidget* window)
{
    if (s_im && s_imWindow == window) {
        gtk_im_context_set_client_window(s_im, nullptr);
        s_imWindow = nullptr;
    }
}

} // namespace platform::host::gtk
