// Sending, posting, retrieving and dispatching messages; timers; the default window procedure;
// modal loops.
#include "platform/core/Clock.h"
#include "platform/msg/MessageQueue.h"
#include "platform/msg/NonClientScrollBars.h"
#include "platform/msg/WindowApi.h"
#include "platform/msg/WindowInternal.h"
#include "platform/msg/WindowSurfaceHooks.h"
#include "platform/msg/WindowTable.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <map>
#include <vector>

using namespace platform::msg;

namespace {

// The message most recently retrieved on this thread, as recorded by NoteMessageRetrieved;
// GetMessagePos and GetMessageTime answer from it, so they describe that message rather than the
// present moment.
thread_local MSG t_lastMessage;
// When set, this hook takes the place of WalkPreTranslateTree for every message pumped on this
// thread; returning true from it keeps the message from being translated and dispatched.
thread_local ThreadPreTranslate t_threadPreTranslate;
// The modal loops running on this thread, innermost last: how each is cancelled.
thread_local std::vector<const std::function<void()>*> t_modalLoops;
// Who watches this thread's modal loops begin and end, by id.
thread_local std::map<int, ModalLoopWatcher> t_modalWatchers;
// Last id handed out by WatchModalLoops; the first watcher on a thread gets 1.
thread_local int t_lastModalWatcher = 0;

// Tells the watchers. A watcher may come or go from inside a call: those that watched when the
// loop began or ended are told, unless one stopped watching before its turn.
void TellModalWatchers(bool running)
{
    // The ids are copied first because a watcher that adds or removes watchers would otherwise
    // invalidate the map iteration.
    std::vector<int> ids;
    for (const auto& entry : t_modalWatchers)
        ids.push_back(entry.first);
    for (int id : ids) {
        const auto found = t_modalWatchers.find(id);
        if (found == t_modalWatchers.end())
            continue;
        const ModalLoopWatcher watcher = found->second; // survives its own removal
        watcher(running);
    }
}

} // namespace

// Hands a message to another thread's queue and blocks until that thread marks it done; returns 0
// at once when the queue refuses it.
LRESULT platform::msg::SendAndWait(const std::shared_ptr<MessageQueue>& queue, const std::shared_ptr<SentMessage>& sent)
{
    auto self = MessageQueue::Current();
    sent->sender = self;
    if (!queue->EnqueueSent(sent))
        return 0;
    // While waiting, this thread keeps serving messages sent to it (ProcessIncomingSent), so a
    // target that sends back to this thread during its handling is answered instead of both
    // threads waiting on each other.
    while (!sent->done.load(std::memory_order_acquire)) {
        self->ProcessIncomingSent();
        // Serving incoming messages takes time, and the reply may have come meanwhile; checking
        // again avoids going to sleep when it is already there.
        if (sent->done.load(std::memory_order_acquire))
            break;
        self->WaitForWake(-1);
    }
    return sent->result;
}

namespace platform::msg {

void NoteMessageRetrieved(const MSG& msg) { t_lastMessage = msg; }

void SetThreadPreTranslate(ThreadPreTranslate hook) { t_threadPreTranslate = std::move(hook); }

namespace {

// The thread hook, when set, decides alone; otherwise the pretranslate tree is walked with a null
// window.
void PreTranslateAndDispatch(MSG& msg)
{
    bool consumed = t_threadPreTranslate ? t_threadPreTranslate(&msg) : WalkPreTranslateTree(nullptr, &msg);
    if (!consumed) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
}

} // namespace

// Blocks for the next message and dispatches it; returns false only for WM_QUIT.
bool PumpMessage()
{
    MSG msg;
    if (!GetMessage(&msg, nullptr, 0, 0)) {
        // Leave the quit request for the outermost loop.
        PostQuitMessage(static_cast<int>(msg.wParam));
        return false;
    }
    PreTranslateAndDispatch(msg);
    return true;
}

// Dispatches queued messages without blocking until the queue is empty, stop returns true, WM_QUIT
// arrives or the budget runs out. The budget is checked only after a dispatch, so even a budget of
// 0 dispatches one waiting message, and OutOfTime does not tell whether more remain.
Pumped PumpWaitingMessages(const std::function<bool()>& stop, int budgetMs)
{
    // Real time, also under a test clock: the budget keeps the toolkit's own loop going.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(budgetMs);
    // The wake signal is taken even by a thread that watches no descriptor, so that a host that
    // polls the wake descriptor sleeps again once the queue is served.
    MessageQueue::Current()->PollNow();
    for (;;) {
        // stop is asked before each message, so a stop that is already true dispatches nothing.
        if (stop && stop())
            return Pumped::Stopped;
        MSG msg;
        if (!PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
            return Pumped::Empty;
        if (msg.message == WM_QUIT) {
            // The quit is posted again so that the loop which owns it still sees it.
            PostQuitMessage(static_cast<int>(msg.wParam));
            return Pumped::Quit;
        }
        PreTranslateAndDispatch(msg);
        if (std::chrono::steady_clock::now() >= end)
            return Pumped::OutOfTime;
    }
}

// ---- modal loops ----------------------------------------------------------------------------------

bool IsModalLoopRunning(HWND hwnd)
{
    // An unknown window counts as not running a modal loop.
    WindowTableLock table;
    auto* r = table.Find(hwnd);
    return r && r->modalRunning;
}

// The list holds the address of m_cancel, so its entry stays valid only while this scope lives.
ModalLoopScope::ModalLoopScope(std::function<void()> cancel)
    : m_cancel(std::move(cancel))
{
    t_modalLoops.push_back(&m_cancel);
    // Watchers hear only the change from no modal loop to one, not each nested loop.
    if (t_modalLoops.size() == 1)
        TellModalWatchers(true);
}

ModalLoopScope::~ModalLoopScope()
{
    // Removed by identity, not from the back, so scopes that end out of order still remove their
    // own entry; an entry not found is left alone.
    auto found = std::find(t_modalLoops.begin(), t_modalLoops.end(), &m_cancel);
    if (found == t_modalLoops.end())
        return;
    t_modalLoops.erase(found);
    if (t_modalLoops.empty())
        TellModalWatchers(false);
}

int ModalLoopDepth() { return static_cast<int>(t_modalLoops.size()); }

// Ids grow by one per call on this thread and are not reused; the id is what
// StopWatchingModalLoops takes.
int WatchModalLoops(ModalLoopWatcher watcher)
{
    const int id = ++t_lastModalWatcher;
    t_modalWatchers.emplace(id, std::move(watcher));
    return id;
}

void StopWatchingModalLoops(int id) { t_modalWatchers.erase(id); }

// Runs every registered cancel action, innermost loop first.
void CancelModalLoops()
{
    // Copies, innermost first: a cancel must not see the list change under it.
    std::vector<std::function<void()>> cancels;
    for (auto it = t_modalLoops.rbegin(); it != t_modalLoops.rend(); ++it)
        cancels.push_back(**it);
    for (const auto& cancel : cancels)
        if (cancel)
            cancel();
}

// Pumps this thread's messages until EndDialog marks hwnd ended, the window disappears or WM_QUIT
// arrives; returns the EndDialog result, or -1 otherwise.
INT_PTR RunModalLoop(HWND hwnd, bool enterIdle)
{
    auto queue = MessageQueue::Current();
    // Lets CancelModalLoops end this loop as if the dialog were cancelled.
    const ModalLoopScope scope([hwnd] { EndDialog(hwnd, IDCANCEL); });
    bool wasRunning = false;
    {
        WindowTableLock table;
        auto* r = table.Find(hwnd);
        if (!r)
            return -1;
        // The previous flag is restored on exit, so a nested loop on the same window leaves the
        // outer one still marked running.
        wasRunning = r->modalRunning;
        r->modalRunning = true;
    }
    INT_PTR result = -1;
    bool idleSent = false;
    for (;;) {
        {
            WindowTableLock table;
            auto* r = table.Find(hwnd);
            if (!r)
                break; // destroyed while modal: -1 unless it was ended first (handled below)
            // The end flag is checked before each message and cleared, so a later RunModalLoop on
            // the same window does not end at once.
            if (r->modalEnd) {
                result = r->modalResult;
                r->modalEnd = false;
                r->modalRunning = wasRunning;
                return result;
            }
        }
        MSG peek;
        // PM_NOREMOVE only tells whether something waits; PumpMessage below does the removing.
        if (!PeekMessage(&peek, nullptr, 0, 0, PM_NOREMOVE)) {
            // WM_ENTERIDLE goes to the owner once each time the queue runs dry, not on every pass;
            // idleSent is reset when a message arrives.
            if (enterIdle && !idleSent) {
                idleSent = true;
                if (HWND owner = GetWindow(hwnd, GW_OWNER))
                    SendMessage(owner, WM_ENTERIDLE, 0 /* MSGF_DIALOGBOX */, reinterpret_cast<LPARAM>(hwnd));
                // The loop goes round again instead of sleeping, because the owner's handler may
                // have ended the dialog or queued work.
                continue;
            }
            // Sleeps until a message or a wake arrives; EndDialog's Wake is what lets the loop see
            // modalEnd when no message comes.
            queue->WaitForWork();
            continue;
        }
        idleSent = false;
        // false means WM_QUIT, which PumpMessage has already posted again for an outer loop.
        if (!PumpMessage())
            break;
    }
    // Reached on quit or destruction: a result EndDialog left is still honoured, and the flags are
    // restored as on the normal exit.
    WindowTableLock table;
    if (auto* r = table.Find(hwnd)) {
        if (r->modalEnd)
            result = r->modalResult;
        r->modalEnd = false;
        r->modalRunning = wasRunning;
    }
    return result;
}

// Shows hwnd, disables its owner and runs the modal loop with idle notices; returns -1 for an
// unknown window.
INT_PTR RunModal(HWND hwnd)
{
    if (!IsWindow(hwnd))
        return -1;
    HWND owner = GetWindow(hwnd, GW_OWNER);
    bool disabledOwner = false;
    // Only an owner that this call disabled is enabled again later, so an owner that was already
    // disabled stays disabled.
    if (owner && IsWindowEnabled(owner)) {
        EnableWindow(owner, FALSE);
        disabledOwner = true;
    }
    ShowWindow(hwnd, SW_SHOW);
    INT_PTR result = RunModalLoop(hwnd, true);
    // Enable the owner before the modal window goes, so that activation returns to it.
    if (disabledOwner && IsWindow(owner))
        EnableWindow(owner, TRUE);
    if (IsWindow(hwnd)) {
        // Activation is handed back to the owner only if the modal window still holds it.
        if (owner && IsWindow(owner) && GetActiveWindow() == hwnd)
            SetActiveWindow(owner);
        ShowWindow(hwnd, SW_HIDE);
    }
    return result;
}

} // namespace platform::msg

// Marks the window ended with result; the loop running it returns that result the next time it
// checks. Returns FALSE for an unknown window.
BOOL EndDialog(HWND hwnd, INT_PTR result)
{
    std::shared_ptr<MessageQueue> queue;
    {
        LockedWindow window(hwnd);
        if (!window)
            return FALSE;
        window->modalEnd = true;
        window->modalResult = result;
        queue = window->queue;
    }
    // Wake is called after the lock is released and reaches the window's own queue, so a loop on
    // another thread blocked in WaitForWork also sees the flag.
    if (queue)
        queue->Wake();
    return TRUE;
}

// ---- sending and posting ----------------------------------------------------------------------------

LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // One look at the table finds the owner's queue and, for a window of this thread (the
    // common case: a dialog talking to its controls), the procedure to call at once.
    // The window's object, when the framework's procedure would look it up the same way.
    std::shared_ptr<MessageQueue> queue;
    WNDPROC proc = nullptr;
    CWnd* object = nullptr;
    // here is true when the window's queue belongs to the calling thread.
    bool here = false;
    {
        WindowTableLock table;
        if (auto* r = table.Find(hwnd)) {
            here = r->queue && r->queue->IsCurrentThread();
            if (here) {
                proc = r->proc;
                // object stays null for any other procedure, which is then called directly below.
                object = proc == FrameworkWndProc ? r->object : nullptr;
            } else {
                queue = r->queue;
            }
        }
    }
    // The framework object is called without going through FrameworkWndProc.
    if (object)
        return CallFrameworkObject(object, hwnd, message, wParam, lParam);
    // A window of this thread with no procedure gets the default procedure.
    if (here)
        return proc ? proc(hwnd, message, wParam, lParam) : ::DefWindowProc(hwnd, message, wParam, lParam);
    if (!queue) {
        // The desktop handle answers 0 without setting an error; any other unknown handle sets
        // ERROR_INVALID_WINDOW_HANDLE and also returns 0.
        if (hwnd == GetDesktopWindow())
            return 0;
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    // For another thread's window, the message is queued there and this thread blocks in
    // SendAndWait until it is handled.
    auto sent = std::make_shared<SentMessage>();
    sent->hwnd = hwnd;
    sent->message = message;
    sent->wParam = wParam;
    sent->lParam = lParam;
    return SendAndWait(queue, sent);
}

BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The time and cursor position are stamped when the message is posted, not when it is
    // retrieved.
    MSG msg { hwnd, message, wParam, lParam, static_cast<DWORD>(platform::MonotonicMs()), CurrentCursorPos() };
    // A null hwnd posts to the calling thread's own queue as a message with no window.
    std::shared_ptr<MessageQueue> queue = hwnd ? QueueOfWindow(hwnd) : MessageQueue::Current();
    if (!queue || !queue->Post(msg)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    return TRUE;
}

BOOL PostThreadMessage(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto queue = MessageQueue::ForThread(threadId);
    // A thread message carries no window, so DispatchMessage returns 0 for it unless it is a
    // WM_TIMER with a callback.
    MSG msg { nullptr, message, wParam, lParam, static_cast<DWORD>(platform::MonotonicMs()), CurrentCursorPos() };
    if (!queue || !queue->Post(msg)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return TRUE;
}

// Only the calling thread's queue receives the quit.
void PostQuitMessage(int exitCode) { MessageQueue::Current()->PostQuit(exitCode); }

// Returns -1 for a null msg or for a handle that is neither null, -1 nor a live window; FALSE for
// WM_QUIT; TRUE otherwise.
BOOL GetMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax)
{
    if (!msg)
        return -1;
    if (hwnd && hwnd != reinterpret_cast<HWND>(-1) && !IsWindow(hwnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return -1;
    }
    // The final true makes retrieval wait for a message; PeekMessage passes false.
    MessageQueue::Current()->Retrieve(msg, hwnd, filterMin, filterMax, PM_REMOVE, true);
    return msg->message == WM_QUIT ? FALSE : TRUE;
}

BOOL PeekMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags)
{
    // With a null msg the message goes into scratch, so a caller can still test for a message, or
    // discard one with PM_REMOVE.
    MSG scratch;
    return MessageQueue::Current()->Retrieve(msg ? msg : &scratch, hwnd, filterMin, filterMax, removeFlags, false)
               ? TRUE
               : FALSE;
}

// Returns at once when work is already pending; the result is TRUE either way.
BOOL WaitMessage()
{
    auto queue = MessageQueue::Current();
    if (!queue->HasPendingWork())
        queue->WaitForWork();
    return TRUE;
}

LRESULT DispatchMessage(const MSG* msg)
{
    if (!msg)
        return 0;
    // A timer message whose lParam holds a callback goes to that callback with the current time,
    // and the window procedure does not see it.
    if (msg->message == WM_TIMER && msg->lParam) {
        auto proc = reinterpret_cast<TIMERPROC>(msg->lParam);
        proc(msg->hwnd, WM_TIMER, msg->wParam, static_cast<DWORD>(platform::MonotonicMs()));
        return 0;
    }
    // Messages without a window, such as thread messages, go nowhere and yield 0.
    if (!msg->hwnd)
        return 0;
    if (msg->message == WM_PAINT) {
        // A paint handler that neither paints nor validates would be asked again at once;
        // what it left untouched is validated here.
        auto serial = PaintSerial(msg->hwnd);
        LRESULT result = CallWindowDirect(msg->hwnd, WM_PAINT, msg->wParam, msg->lParam);
        ValidateIfUnchanged(msg->hwnd, serial);
        return result;
    }
    return CallWindowDirect(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

// Packs the last message's point as two 16-bit halves; an x of -5 is kept as 0xFFFB, which
// GET_X_LPARAM reads back as -5.
DWORD GetMessagePos()
{
    return static_cast<DWORD>(MAKELONG(static_cast<WORD>(t_lastMessage.pt.x), static_cast<WORD>(t_lastMessage.pt.y)));
}

LONG GetMessageTime() { return static_cast<LONG>(t_lastMessage.time); }

BOOL InSendMessage() { return InSendMessageNow() ? TRUE : FALSE; }

DWORD GetCurrentThreadMessageId() { return CurrentThreadId(); }

// Gives each distinct name a number from 0xC000 upwards, shared by all threads: the first name
// gets 0xC000, a second 0xC001, and asking for the first again returns 0xC000. Null or empty names
// give 0.
UINT RegisterWindowMessage(LPCSTR name)
{
    static std::mutex lock;
    static std::map<std::string, UINT> numbers;
    static UINT next = 0xC000;
    if (!name || !*name)
        return 0;
    std::lock_guard guard(lock);
    // Names are keyed through ClassKey, so two names with the same key share one number.
    auto [it, added] = numbers.emplace(ClassKey(name), next);
    if (added)
        ++next;
    return it->second;
}

// ---- timers ------------------------------------------------------------------------------------------

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs, TIMERPROC proc)
{
    // A plain timer is a coalescable one with zero tolerance.
    return SetCoalescableTimer(hwnd, id, elapseMs, proc, 0);
}

UINT_PTR SetCoalescableTimer(HWND hwnd, UINT_PTR id, UINT elapseMs, TIMERPROC proc, ULONG toleranceMs)
{
    // A null hwnd sets the timer on the calling thread's queue; a window's timer goes to the queue
    // of the window's own thread.
    auto queue = hwnd ? QueueOfWindow(hwnd) : MessageQueue::Current();
    if (!queue) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    return queue->SetTimer(hwnd, id, elapseMs, proc, UINT(toleranceMs));
}

BOOL KillTimer(HWND hwnd, UINT_PTR id)
{
    auto queue = hwnd ? QueueOfWindow(hwnd) : MessageQueue::Current();
    // FALSE for an unknown window or when the queue does not kill the timer.
    return queue && queue->KillTimer(hwnd, id) ? TRUE : FALSE;
}

// ---- the default window procedure ----------------------------------------------------------------------

namespace {

// Classifies a screen point in a fixed order: outside the window, outside its shape, client,
// scroll bars, frame, caption. The first match wins.
LRESULT DefaultHitTest(HWND hwnd, POINT screen)
{
    WindowTableLock table;
    auto* r = table.Find(hwnd);
    if (!r)
        return HTNOWHERE;
    CRect window = WindowRectOnScreen(table, r);
    if (!window.PtInRect(screen))
        return HTNOWHERE;
    // Outside its region a shaped window lets the point through to what lies beneath.
    if (auto shape = platform::msg::GetWindowShapeTest();
        shape && !shape(hwnd, POINT { screen.x - window.left, screen.y - window.top }))
        return HTTRANSPARENT;
    POINT origin = ClientOriginOnScreen(table, r);
    CRect client(origin, r->client.Size());
    if (client.PtInRect(screen))
        return HTCLIENT;
    // The last argument is true for a top-level window.
    RECT in = NonClientInsets(r->style, r->exStyle, r->menu != nullptr, !r->parent);
    if ((r->style & WS_VSCROLL) && screen.x >= client.right && screen.y >= client.top && screen.y < client.bottom)
        return HTVSCROLL;
    if ((r->style & WS_HSCROLL) && screen.y >= client.bottom && screen.x >= client.left && screen.x < client.right)
        return HTHSCROLL;
    // The frame width comes from the left inset alone and is used for all four edges.
    int frame = in.left;
    bool sizing = (r->style & WS_THICKFRAME) != 0;
    bool left = screen.x < window.left + frame, right = screen.x >= window.right - frame;
    bool top = screen.y < window.top + frame, bottom = screen.y >= window.bottom - frame;
    // With a sizing frame, a corner wins over an edge: a point within the frame width of both the
    // top and left edges gives HTTOPLEFT.
    if (sizing && (left || right || top || bottom)) {
        if (top)
            return left ? HTTOPLEFT : right ? HTTOPRIGHT : HTTOP;
        if (bottom)
            return left ? HTBOTTOMLEFT : right ? HTBOTTOMRIGHT : HTBOTTOM;
        return left ? HTLEFT : HTRIGHT;
    }
    // A frame that does not size reports HTBORDER for the same band.
    if (left || right || top || bottom)
        return HTBORDER;
    // WS_CAPTION is tested as a whole, so all of its bits must be set; a point in the band above
    // the client area then counts as caption.
    if ((r->style & WS_CAPTION) == WS_CAPTION && screen.y < client.top)
        return HTCAPTION;
    return HTNOWHERE;
}

// A press on the caption area: the top-level window follows the pointer until the left button
// comes up or the capture goes elsewhere. Other messages are dispatched meanwhile.
void TrackCaptionMove(HWND hwnd)
{
    // Only a press that is still down starts a drag; the high bit of GetKeyState marks a pressed
    // key.
    if (!(GetKeyState(VK_LBUTTON) & 0x8000))
        return;
    HWND top = GetAncestor(hwnd, GA_ROOT);
    CRect start;
    // The positions come from the messages, not from where the pointer is now: the rest of the
    // drag may already be waiting in the queue.
    DWORD pressedAt = GetMessagePos();
    POINT origin { GET_X_LPARAM(pressedAt), GET_Y_LPARAM(pressedAt) };
    // The drag moves the root window, while hwnd only holds the capture.
    if (!GetWindowRect(top, &start))
        return;
    SetCapture(hwnd);
    MSG msg {};
    // Ends when capture is lost, GetMessage returns 0 for WM_QUIT or -1 on failure, or the button
    // comes up.
    while (GetCapture() == hwnd && GetMessage(&msg, nullptr, 0, 0) > 0) {
        if (msg.message == WM_MOUSEMOVE || msg.message == WM_LBUTTONUP) {
            POINT now = msg.pt;
            // The new position is the start plus how far the pointer moved: with start.left 100
            // and a press at x 300, a move to x 350 puts the left edge at 150. Mouse moves and the
            // button-up are consumed here and not dispatched.
            if (IsWindow(top))
                SetWindowPos(top, nullptr, start.left + now.x - origin.x, start.top + now.y - origin.y, 0, 0,
                             SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            if (msg.message == WM_LBUTTONUP)
                break;
            continue;
        }
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    if (GetCapture() == hwnd)
        ReleaseCapture();
    // A WM_QUIT that ended the drag is posted again for the outer loop.
    if (msg.message == WM_QUIT)
        PostQuitMessage(static_cast<int>(msg.wParam));
}

// Copies up to size-1 bytes without cutting a UTF-8 character in two.
int CopyText(const std::string& text, char* buffer, std::size_t size)
{
    if (!buffer || size == 0)
        return 0;
    std::size_t n = std::min(text.size(), size - 1);
    // Backs off over UTF-8 continuation bytes (10xxxxxx) at the cut: for "a" followed by the two
    // bytes of "é" and a size of 3, n starts at 2, text[2] is a continuation byte, so n becomes 1
    // and only "a" is copied. The return value excludes the terminator.
    while (n > 0 && n < text.size() && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80)
        --n;
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    return static_cast<int>(n);
}

} // namespace

LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    // Returning TRUE lets window creation go on.
    case WM_NCCREATE: return TRUE;
    case WM_NCCALCSIZE: {
        // With wParam set, lParam points to NCCALCSIZE_PARAMS and its first rectangle is adjusted;
        // otherwise lParam is the rectangle itself. The rectangle shrinks by the non-client insets
        // to the client area.
        RECT* rect = wParam ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)->rgrc[0] : reinterpret_cast<RECT*>(lParam);
        RECT in {};
        {
            WindowTableLock table;
            auto* r = table.Find(hwnd);
            if (!r || !rect)
                return 0;
            in = NonClientInsets(r->style, r->exStyle, r->menu != nullptr, !r->parent && !r->messageOnly);
        }
        rect->left += in.left;
        rect->top += in.top;
        rect->right -= in.right;
        rect->bottom -= in.bottom;
        return 0;
    }
    case WM_NCHITTEST: return DefaultHitTest(hwnd, POINT { GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam) });
    case WM_SETTEXT: {
        WindowTableLock table;
        auto* r = table.Find(hwnd);
        if (!r)
            return FALSE;
        // A null lParam clears the text.
        r->text = lParam ? reinterpret_cast<const char*>(lParam) : "";
        return TRUE;
    }
    case WM_GETTEXT: {
        WindowTableLock table;
        auto* r = table.Find(hwnd);
        // wParam is the buffer size in bytes, terminator included; the reply is the number of
        // bytes copied.
        return r ? CopyText(r->text, reinterpret_cast<char*>(lParam), wParam) : 0;
    }
    case WM_GETTEXTLENGTH: {
        WindowTableLock table;
        auto* r = table.Find(hwnd);
        // The length is counted in bytes, not characters.
        return r ? static_cast<LRESULT>(r->text.size()) : 0;
    }
    // By default, closing a window destroys it.
    case WM_CLOSE: DestroyWindow(hwnd); return 0;
    case WM_WINDOWPOSCHANGED: {
        auto* pos = reinterpret_cast<WINDOWPOS*>(lParam);
        if (!pos)
            return 0;
        // Turns a finished position change into WM_MOVE and WM_SIZE; each is skipped when its flag
        // says the client did not move or did not resize.
        CRect client;
        GetClientRect(hwnd, &client);
        DWORD style = static_cast<DWORD>(GetWindowLongPtr(hwnd, GWL_STYLE));
        if (!(pos->flags & 0x1000 /* no client move */)) {
            POINT origin {};
            ClientToScreen(hwnd, &origin);
            // A child reports its client origin in its parent's client coordinates and a top-level
            // window in screen coordinates; each coordinate is cut to 16 bits.
            if (HWND parent = (style & WS_CHILD) ? GetAncestor(hwnd, GA_PARENT) : nullptr)
                ScreenToClient(parent, &origin);
            SendMessage(hwnd, WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(origin.x), static_cast<WORD>(origin.y)));
        }
        if (!(pos->flags & 0x0800 /* no client size */)) {
            // The size type follows the minimize and maximize style bits, and the size sent is
            // that of the client area.
            WPARAM type = (style & WS_MINIMIZE) ? SIZE_MINIMIZED : (style & WS_MAXIMIZE) ? SIZE_MAXIMIZED : SIZE_RESTORED;
            SendMessage(hwnd, WM_SIZE, type, MAKELPARAM(static_cast<WORD>(client.Width()), static_cast<WORD>(client.Height())));
        }
        return 0;
    }
    case WM_ERASEBKGND: {
        HBRUSH background = reinterpret_cast<HBRUSH>(GetClassLongPtr(hwnd, GCLP_HBRBACKGROUND));
        // The brush registered with the class is used; TRUE means the background was erased.
        return EraseWithClassBackground(hwnd, reinterpret_cast<HDC>(wParam), background) ? TRUE : FALSE;
    }
    case WM_PAINT: {
        // BeginPaint and EndPaint with nothing between them validate the update region, so the
        // window is not asked to paint again.
        PAINTSTRUCT ps;
        BeginPaint(hwnd, &ps);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_SETCURSOR: {
        HWND parent = (GetWindowLongPtr(hwnd, GWL_STYLE) & WS_CHILD) ? GetAncestor(hwnd, GA_PARENT) : nullptr;
        // A child's parent gets the first say; only if the parent declines is the class cursor
        // set, and only over the client area.
        if (parent && SendMessage(parent, WM_SETCURSOR, wParam, lParam))
            return TRUE;
        if (LOWORD(static_cast<std::uintptr_t>(lParam)) == HTCLIENT) {
            if (auto cursor = reinterpret_cast<HCURSOR>(GetClassLongPtr(hwnd, GCLP_HCURSOR))) {
                SetCursor(cursor);
                return TRUE;
            }
        }
        return FALSE;
    }
    case WM_MOUSEACTIVATE: {
        HWND parent = (GetWindowLongPtr(hwnd, GWL_STYLE) & WS_CHILD) ? GetAncestor(hwnd, GA_PARENT) : nullptr;
        // A nonzero answer from the parent is passed on; otherwise the window is activated.
        if (parent)
            if (LRESULT r = SendMessage(parent, WM_MOUSEACTIVATE, wParam, lParam))
                return r;
        return 1; // MA_ACTIVATE
    }
    case WM_MOUSEWHEEL:
    case WM_CONTEXTMENU: {
        // Unhandled, they travel up to the parent.
        HWND parent = (GetWindowLongPtr(hwnd, GWL_STYLE) & WS_CHILD) ? GetAncestor(hwnd, GA_PARENT) : nullptr;
        // For WM_CONTEXTMENU each level puts its own handle in wParam, so the parent learns which
        // child passed the message up; a window with no parent answers 0.
        return parent ? SendMessage(parent, message, message == WM_CONTEXTMENU ? reinterpret_cast<WPARAM>(hwnd) : wParam,
                                    lParam)
                      : 0;
    }
    case WM_ACTIVATE:
        // Activation gives the window focus unless it is minimized.
        if (LOWORD(wParam) != WA_INACTIVE && !IsIconic(hwnd))
            SetFocus(hwnd);
        return 0;
    case WM_NCACTIVATE: return TRUE;
    // Only the non-client scroll bars are drawn here.
    case WM_NCPAINT: PaintNonClientScrollBars(hwnd); return 0;
    case WM_NCLBUTTONDOWN:
        // A press on the caption starts a move; any other hit code, and every double click, goes
        // to scroll-bar tracking with the hit code taken from wParam.
        if (static_cast<LRESULT>(wParam) == HTCAPTION) {
            TrackCaptionMove(hwnd);
            return 0;
        }
        [[fallthrough]];
    case WM_NCLBUTTONDBLCLK:
        TrackNonClientScrollBar(hwnd, static_cast<LRESULT>(wParam), POINT { GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam) });
        return 0;
    case WM_QUERYENDSESSION: return TRUE;
    case WM_CANCELMODE:
        // Cancelling a mode releases the capture only when this window holds it.
        if (GetCapture() == hwnd)
            ReleaseCapture();
        return 0;
    case WM_SETREDRAW: {
        // Classic meaning: the visible bit changes without showing, hiding or repainting.
        WindowTableLock table;
        // An unknown window changes nothing here, but NoteLayoutChange is still called.
        if (auto* r = table.Find(hwnd))
            r->style = wParam ? (r->style | WS_VISIBLE) : (r->style & ~WS_VISIBLE);
        NoteLayoutChange();
        return 0;
    }
    case WM_SYSCOMMAND:
        // The low four bits of a system command are masked off before matching.
        switch (wParam & 0xFFF0) {
        // SC_CLOSE goes through WM_CLOSE, so a window that handles that message can refuse to
        // close.
        case SC_CLOSE: SendMessage(hwnd, WM_CLOSE, 0, 0); break;
        case SC_MINIMIZE: ShowWindow(hwnd, SW_MINIMIZE); break;
        case SC_MAXIMIZE: ShowWindow(hwnd, SW_MAXIMIZE); break;
        case SC_RESTORE: ShowWindow(hwnd, SW_RESTORE); break;
        default: break;
        }
        return 0;
    case WM_SYSKEYDOWN:
        // Bit 29 of lParam is the context bit of the key message, set while Alt is held, so this
        // catches Alt+F4 and posts SC_CLOSE to the top-level window.
        if (wParam == static_cast<WPARAM>(VK_F4) && (lParam & (1 << 29)))
            PostMessage(GetAncestor(hwnd, GA_ROOT), WM_SYSCOMMAND, SC_CLOSE, 0);
        return 0;
    // Any other message is answered with 0.
    default: return 0;
    }
}

// A null procedure falls back to the default procedure.
LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return proc ? proc(hwnd, message, wParam, lParam) : DefWindowProc(hwnd, message, wParam, lParam);
}

// ---- window shapes ----------------------------------------------------------------------------

namespace {
// Shared by all threads and stored atomically, so the test may be installed from any thread; null
// means windows have no shape.
std::atomic<platform::msg::WindowShapeTest> s_shapeTest { nullptr };
} // namespace

void platform::msg::SetWindowShapeTest(WindowShapeTest test)
{
    s_shapeTest.store(test);
}

platform::msg::WindowShapeTest platform::msg::GetWindowShapeTest()
{
    return s_shapeTest.load();
}
