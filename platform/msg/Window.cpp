// Windows: creation and destruction, state, hierarchy and geometry.
#include "platform/core/Clock.h"
#include "platform/msg/MessageQueue.h"
#include "platform/msg/NonClientMetrics.h"
#include "platform/msg/WindowApi.h"
#include "platform/msg/WindowInternal.h"
#include "platform/msg/WindowSurfaceHooks.h"
#include "platform/msg/WindowTable.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <unistd.h>

using namespace platform::msg;

namespace {

// SetWindowPos flags the layer adds for DefWindowProc's WM_WINDOWPOSCHANGED.
constexpr UINT SWP_NOCLIENTSIZE = 0x0800;
// SetWindowPos adds these two flags to pos.flags before WM_WINDOWPOSCHANGED: the first when the
// client size is unchanged, the second when the client origin did not move.
constexpr UINT SWP_NOCLIENTMOVE = 0x1000;

// NonClientInsets reads the frame, caption, menu bar and scroll bar sizes from here.
constexpr const auto& kMetrics = platform::msg::kNonClientMetrics;

// Kept per thread, so each thread cascades on its own. Default positions step 26 pixels diagonally
// and wrap after eight steps: 0, 26, ..., 182, then 0 again.
thread_local int t_cascade = 0;

} // namespace

namespace platform::msg {

// Adds each level's window origin and client inset up to the top-level, whose rect is already in
// screen coordinates. A top-level at (100,50) with inset (4,30), holding a child at (10,20) with
// inset (1,1), gives (115,101). The walk stops at a missing parent.
POINT ClientOriginOnScreen(const WindowTableLock& table, const WindowRecord* r)
{
    POINT p { 0, 0 };
    while (r) {
        p.x += r->rect.left + r->client.left;
        p.y += r->rect.top + r->client.top;
        r = r->parent ? table.Find(r->parent) : nullptr;
    }
    return p;
}

// The window rectangle in screen coordinates.
CRect WindowRectOnScreen(const WindowTableLock& table, const WindowRecord* r)
{
    // A child's rect is relative to its parent's client area, so it is shifted by that client
    // area's screen origin. A top-level, or a child whose parent is gone, keeps its rect as is.
    CRect rect = r->rect;
    if (r->parent)
        if (auto* parent = table.Find(r->parent)) {
            auto origin = ClientOriginOnScreen(table, parent);
            rect.OffsetRect(origin.x, origin.y);
        }
    return rect;
}

} // namespace platform::msg

namespace {

// Moves a window in its siblings' z-order.
void ApplyZOrder(WindowTableLock& table, WindowRecord* r, HWND insertAfter);

std::vector<HWND>* SiblingList(WindowTableLock& table, WindowRecord* r)
{
    // Message-only windows and the desktop are in no z-order list. Null is also returned when a
    // child's parent is missing.
    if (r->messageOnly || r->hwnd == table.Desktop())
        return nullptr;
    if (r->parent) {
        auto* parent = table.Find(r->parent);
        return parent ? &parent->children : nullptr;
    }
    return &table.TopLevels();
}

// Descendants in pre-order (parents before children), z-order within a level.
void CollectDescendants(const WindowTableLock& table, HWND hwnd, std::vector<HWND>& out)
{
    // Each child is pushed before its own descendants, so parents always come before their
    // children in out.
    auto* r = table.Find(hwnd);
    if (!r)
        return;
    for (HWND child : r->children) {
        out.push_back(child);
        CollectDescendants(table, child, out);
    }
}

// Message-only windows have no parent but are not top-level.
bool IsTopLevelRecord(const WindowRecord& r) { return !r.parent && !r.messageOnly; }

// Frees one record after its WM_NCDESTROY.
void FreeRecord(HWND hwnd)
{
    // These are moved out under the table lock and destroyed after it is released, so their
    // destructors and the queue calls run without the lock.
    std::shared_ptr<MessageQueue> queue;
    std::shared_ptr<void> surface;
    std::shared_ptr<CWnd> temporary;
    {
        WindowTableLock table;
        auto* r = table.Find(hwnd);
        if (!r)
            return;
        // The record is removed from its parent's list or from the top-level list before it leaves
        // the table.
        if (auto* siblings = SiblingList(table, r))
            std::erase(*siblings, hwnd);
        // Children that survived (windows of ended threads) lose their parent with it.
        for (HWND child : r->children)
            if (auto* c = table.Find(child))
                c->parent = nullptr;
        queue = std::move(r->queue);
        surface = std::move(r->surface);
        temporary = std::move(r->temporary);
        table.Remove(hwnd);
        NoteLayoutChange();
    }
    // The queue drops the window and its timers after the table lock is released.
    if (queue) {
        queue->RemoveWindow(hwnd);
        queue->KillTimersOf(hwnd);
    }
    DropTemporaryObject(hwnd);
}

// The place a child leaves (moved, sized, hidden or gone) is painted again by whatever shows
// there now: the parent and the siblings under it. A sibling that stood there drew into the
// shared surface (siblings do not clip each other), so its pixels must not stay over them.
void InvalidateParentArea(HWND parent, const CRect& rectInParentClient)
{
    // RDW_ALLCHILDREN reaches the siblings under the old place even when the parent has
    // WS_CLIPCHILDREN. The rect is in the parent's client coordinates, the same space as a child's
    // rect.
    if (parent && !rectInParentClient.IsRectEmpty())
        RedrawWindow(parent, &rectInParentClient, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

} // namespace

// ---- internal helpers -------------------------------------------------------------------------------

namespace platform::msg {

bool IsLiveWindow(HWND hwnd)
{
    WindowTableLock table;
    // True only while a record for the handle is in the table.
    return table.Find(hwnd) != nullptr;
}

std::shared_ptr<MessageQueue> QueueOfWindow(HWND hwnd)
{
    WindowTableLock table;
    auto* r = table.Find(hwnd);
    // Null for an unknown handle; RunOnOwnerThread and the public calls use that to detect dead
    // windows.
    return r ? r->queue : nullptr;
}

bool MatchesWindowFilter(HWND msgHwnd, HWND filter)
{
    // A null filter accepts every message.
    if (!filter)
        return true;
    // The -1 handle accepts only messages that carry no window.
    if (filter == reinterpret_cast<HWND>(-1))
        return msgHwnd == nullptr;
    // Otherwise the filter window and every descendant of it match, through IsChild.
    return msgHwnd == filter || IsChild(filter, msgHwnd);
}

bool IsVisibleChain(HWND hwnd)
{
    WindowTableLock table;
    auto* r = table.Find(hwnd);
    if (!r)
        return false;
    // Every window up the chain must be WS_VISIBLE. A missing parent ends the walk with true.
    while (r) {
        if (!(r->style & WS_VISIBLE))
            return false;
        r = r->parent ? table.Find(r->parent) : nullptr;
    }
    return true;
}

LRESULT CallWindowDirect(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    WNDPROC proc = nullptr;
    {
        LockedWindow window(hwnd);
        // The procedure is read under the lock and called after the lock is released. An unknown
        // window returns 0 without a call; a null procedure falls back to DefWindowProc.
        if (!window)
            return 0;
        proc = window->proc;
    }
    return proc ? proc(hwnd, message, wParam, lParam) : ::DefWindowProc(hwnd, message, wParam, lParam);
}

LRESULT RunOnOwnerThread(HWND hwnd, std::function<LRESULT()> call)
{
    auto queue = QueueOfWindow(hwnd);
    // Runs inline when the caller already owns the window or the window has no queue (unknown
    // handle). Otherwise it blocks in SendAndWait until the owner thread has run the call.
    if (!queue || queue->IsCurrentThread())
        return call();
    auto sent = std::make_shared<SentMessage>();
    sent->hwnd = hwnd;
    sent->call = std::move(call);
    return SendAndWait(queue, sent);
}

RECT NonClientInsets(DWORD style, DWORD exStyle, bool hasMenu, bool topLevel)
{
    // Only the first of thick frame, dialog frame and border counts. Because WS_CAPTION contains
    // WS_DLGFRAME, a captioned window without a thick frame gets the dialog frame.
    int frame = 0;
    if (style & WS_THICKFRAME)
        frame = kMetrics.sizingFrame;
    else if ((style & WS_DLGFRAME) || (exStyle & WS_EX_DLGMODALFRAME))
        frame = kMetrics.dialogFrame;
    else if (style & WS_BORDER)
        frame = kMetrics.border;
    // Client and static edges add to the frame on all four sides.
    if (exStyle & WS_EX_CLIENTEDGE)
        frame += kMetrics.clientEdge;
    if (exStyle & WS_EX_STATICEDGE)
        frame += kMetrics.staticEdge;
    RECT insets { frame, frame, frame, frame };
    // Both bits of WS_CAPTION are needed. A thick-framed overlapped window with a menu gets
    // sizingFrame on every side, plus caption and menuBar on top.
    if ((style & WS_CAPTION) == WS_CAPTION)
        insets.top += (exStyle & WS_EX_TOOLWINDOW) ? kMetrics.toolCaption : kMetrics.caption;
    // The menu bar counts only for top-level windows.
    if (hasMenu && topLevel)
        insets.top += kMetrics.menuBar;
    if (style & WS_VSCROLL)
        insets.right += kMetrics.scrollBar;
    if (style & WS_HSCROLL)
        insets.bottom += kMetrics.scrollBar;
    return insets;
}

void FreeWindowsOfEndedThread(const std::vector<HWND>& windows)
{
    // Walked from last to first. Records already freed are skipped, and the windows get no
    // WM_DESTROY or WM_NCDESTROY here; only input tracking and the top-level listeners are told.
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        bool topLevel = false;
        {
            WindowTableLock table;
            auto* r = table.Find(*it);
            if (!r)
                continue;
            topLevel = IsTopLevelRecord(*r);
        }
        ForgetInputWindow(*it, InputWindowChange::Destroyed);
        if (topLevel)
            NotifyTopLevel(*it, TopLevelEvent::Destroyed);
        FreeRecord(*it);
    }
}

} // namespace platform::msg

// ---- creation -------------------------------------------------------------------------------------

namespace {

void ComputeClientRect(HWND hwnd)
{
    CRect windowRect;
    {
        WindowTableLock table;
        auto* r = table.Find(hwnd);
        if (!r)
            return;
        // The window rectangle is read and the lock released before WM_NCCALCSIZE is sent, because
        // the handler may call back into the table.
        windowRect = r->rect;
    }
    RECT calc = windowRect;
    // The handler shrinks calc from the window rectangle, in the coordinates of the parent's
    // client area (screen coordinates for a top-level).
    SendMessage(hwnd, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&calc));
    WindowTableLock table;
    if (auto* r = table.Find(hwnd)) {
        CRect client(calc);
        // Made relative to the window's corner. Window (100,100,400,300) and a calc result of
        // (104,130,396,296) give client (4,30,296,196).
        client.OffsetRect(-windowRect.left, -windowRect.top);
        // An inverted result is clamped to zero width or height.
        if (client.right < client.left)
            client.right = client.left;
        if (client.bottom < client.top)
            client.bottom = client.top;
        r->client = client;
        NoteLayoutChange();
    }
}

WPARAM SizeType(DWORD style)
{
    // Minimised is checked first, so a window carrying both bits reports SIZE_MINIMIZED.
    if (style & WS_MINIMIZE)
        return SIZE_MINIMIZED;
    if (style & WS_MAXIMIZE)
        return SIZE_MAXIMIZED;
    return SIZE_RESTORED;
}

// WM_GETMINMAXINFO with the screen's defaults filled in.
MINMAXINFO AskMinMaxInfo(HWND hwnd)
{
    // Defaults let the window fill the screen at the origin with no minimum track size. The
    // handler may change any field before it is returned.
    SIZE screen = ScreenSize();
    MINMAXINFO info;
    info.ptMaxSize = POINT { screen.cx, screen.cy };
    info.ptMaxPosition = POINT { 0, 0 };
    info.ptMinTrackSize = POINT { 0, 0 };
    info.ptMaxTrackSize = POINT { screen.cx, screen.cy };
    SendMessage(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    return info;
}

void SendSizeAndMove(HWND hwnd)
{
    CRect client, rect;
    DWORD style = 0;
    {
        WindowTableLock table;
        auto* r = table.Find(hwnd);
        if (!r)
            return;
        client = r->client;
        rect = r->rect;
        style = r->style;
    }
    // Client width and height are cast to WORD, so each is sent as its low 16 bits.
    SendMessage(hwnd, WM_SIZE, SizeType(style),
                MAKELPARAM(static_cast<WORD>(client.Width()), static_cast<WORD>(client.Height())));
    // WM_MOVE reports the client origin in the parent's client coordinates, not the window corner.
    SendMessage(hwnd, WM_MOVE, 0,
                MAKELPARAM(static_cast<WORD>(rect.left + client.left), static_cast<WORD>(rect.top + client.top)));
}

} // namespace

namespace {

// Makes the record of a new window; null (with the last error set) when the arguments are bad.
HWND AddWindowRecord(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menuOrId, const std::shared_ptr<MessageQueue>& queue)
{
    // Made before the table lock is taken, so the allocation does not run under it.
    auto record = std::make_unique<WindowRecord>();
    WindowTableLock table;
    // A class not registered under ClassKey(className) fails with ERROR_CANNOT_FIND_WND_CLASS.
    auto cls = table.Classes().find(ClassKey(className));
    if (cls == table.Classes().end()) {
        SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
        return nullptr;
    }
    record->windowClass = cls->second;
    record->proc = cls->second->proc;
    // cbWndExtra is rounded up to whole LONG_PTR slots, and a negative value counts as 0. With
    // 8-byte slots, 12 bytes give 2 slots.
    record->extra.assign((std::max(cls->second->cbWndExtra, 0) + sizeof(LONG_PTR) - 1) / sizeof(LONG_PTR), 0);

    // HWND_MESSAGE makes a message-only window: no parent, WS_CHILD dropped, and no place in any
    // z-order list.
    if (parent == HWND_MESSAGE) {
        record->messageOnly = true;
        parent = nullptr;
        style &= ~WS_CHILD;
    } else if (parent == table.Desktop()) {
        parent = nullptr;
    } else if (parent && !table.Find(parent)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    if ((style & WS_CHILD) && !parent && !record->messageOnly) {
        SetLastError(ERROR_TLW_WITH_WSCHILD);
        return nullptr;
    }
    // Message-only windows are never top-level, even without WS_CHILD.
    const bool topLevel = !(style & WS_CHILD) && !record->messageOnly;
    if (style & WS_CHILD) {
        record->parent = parent;
        // For a child, the menu argument carries the control id.
        record->id = reinterpret_cast<UINT_PTR>(menuOrId);
    } else {
        // A top-level window's "parent" argument names its owner, which is always a top-level.
        HWND owner = parent;
        // The owner argument is walked up to its top-level: a button inside a dialog, given as
        // owner, makes the dialog's top-level the owner. A handle that is not in the table is kept
        // as given.
        while (owner) {
            auto* o = table.Find(owner);
            if (!o || !o->parent)
                break;
            owner = o->parent;
        }
        record->owner = owner;
        record->menu = menuOrId;
        // Overlapped top-levels (no WS_POPUP) always get a caption and WS_CLIPSIBLINGS.
        if (!(style & WS_POPUP) && topLevel)
            style |= WS_CAPTION | WS_CLIPSIBLINGS;
    }
    // The record starts hidden. CreateWindowEx shows it after WM_CREATE if the caller's style had
    // WS_VISIBLE.
    record->style = style & ~WS_VISIBLE;
    record->exStyle = exStyle;
    record->text = windowName ? windowName : "";
    record->queue = queue;
    record->threadId = queue->ThreadId();

    if (topLevel) {
        SIZE screen = ScreenSize();
        // A default x also replaces y, whatever y was.
        if (x == CW_USEDEFAULT) {
            int step = 26 * (t_cascade++ % 8);
            x = step;
            y = step;
        }
        // A default width also replaces height: three quarters of the screen, so 1920x1080 gives
        // 1440x810.
        if (width == CW_USEDEFAULT) {
            width = screen.cx * 3 / 4;
            height = screen.cy * 3 / 4;
        }
    } else {
        // Children and message-only windows get 0 for any default position or size.
        if (x == CW_USEDEFAULT)
            x = y = 0;
        if (width == CW_USEDEFAULT)
            width = height = 0;
    }
    // Negative sizes become 0.
    record->rect = CRect(x, y, x + std::max(width, 0), y + std::max(height, 0));
    record->normalRect = record->rect;
    // The client area covers the whole window until WM_NCCALCSIZE runs after WM_NCCREATE.
    record->client = CRect(0, 0, record->rect.Width(), record->rect.Height());

    auto& added = table.Add(std::move(record));
    // A new child goes to the end of its parent's list. A top-level goes in front of its layer
    // through ApplyZOrder. Message-only windows go in neither list.
    if (added.parent)
        table.Find(added.parent)->children.push_back(added.hwnd); // a new child goes below its siblings
    else if (topLevel)
        ApplyZOrder(table, &added, (added.exStyle & WS_EX_TOPMOST) ? HWND_TOPMOST : HWND_TOP);
    NoteLayoutChange();
    return added.hwnd;
}

template <class F>
void WithRecordLocked(HWND hwnd, F&& f)
{
    WindowTableLock table;
    if (auto* r = table.Find(hwnd))
        f(*r);
}

} // namespace

HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                    int height, HWND parent, HMENU menuOrId, HINSTANCE instance, LPVOID param)
{
    // The window belongs to the creating thread's queue, which later receives its messages.
    auto queue = MessageQueue::Current();
    // A default size is a share of the screen the window will show on, which a host may still
    // have to report.
    if (!(style & WS_CHILD) && parent != HWND_MESSAGE)
        RunBeforeTopLevelHook();
    HWND hwnd = AddWindowRecord(exStyle, className, windowName, style, x, y, width, height, parent, menuOrId, queue);
    if (!hwnd)
        return nullptr;
    // The queue learns of the window before the first message is sent to it.
    queue->AddWindow(hwnd);
    AttachCreatingObject(hwnd);

    CREATESTRUCT cs;
    bool topLevel = false;
    {
        WindowTableLock table;
        auto* r = table.Find(hwnd);
        cs.lpCreateParams = param;
        cs.hInstance = instance;
        cs.hMenu = menuOrId;
        // Children report their parent; top-levels report their owner.
        cs.hwndParent = r->parent ? r->parent : r->owner;
        cs.x = r->rect.left;
        cs.y = r->rect.top;
        cs.cx = r->rect.Width();
        cs.cy = r->rect.Height();
        // cs carries the caller's style, WS_VISIBLE included, not the style stored in the record.
        cs.style = static_cast<LONG>(style);
        cs.lpszName = windowName;
        cs.lpszClass = className;
        cs.dwExStyle = exStyle;
        topLevel = IsTopLevelRecord(*r);
        // parent is reloaded from the record, so the desktop or HWND_MESSAGE given as parent
        // becomes null here.
        parent = r->parent;
    }
    if (topLevel) {
        // A new top-level window starts within the track sizes its handler gives.
        MINMAXINFO info = AskMinMaxInfo(hwnd);
        // The upper bound is raised to at least the minimum, so the minimum wins when the two
        // conflict: minimum 200, maximum 100 and cx 50 give 200.
        int cx = std::clamp<int>(cs.cx, info.ptMinTrackSize.x, std::max(info.ptMinTrackSize.x, info.ptMaxTrackSize.x));
        int cy = std::clamp<int>(cs.cy, info.ptMinTrackSize.y, std::max(info.ptMinTrackSize.y, info.ptMaxTrackSize.y));
        if (cx != cs.cx || cy != cs.cy) {
            cs.cx = cx, cs.cy = cy;
            // normalRect follows, so a later restore returns to the clamped size.
            WithRecordLocked(hwnd, [&](WindowRecord& r) { r.rect = r.normalRect = CRect(r.rect.TopLeft(), CSize(cx, cy)); });
            NoteLayoutChange();
        }
    }
    // A zero answer to WM_NCCREATE frees the window after WM_NCDESTROY alone, with no WM_DESTROY.
    if (!SendMessage(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
        SendMessage(hwnd, WM_NCDESTROY, 0, 0);
        FreeRecord(hwnd);
        return nullptr;
    }
    // The client area is computed between WM_NCCREATE and WM_CREATE, so WM_CREATE handlers see its
    // final size.
    ComputeClientRect(hwnd);
    // Listeners hear of the top-level before WM_CREATE, so its surface can exist while the window
    // creates its children.
    if (topLevel)
        NotifyTopLevel(hwnd, TopLevelEvent::Created);
    // -1 from WM_CREATE destroys the window with the full destroy sequence.
    if (SendMessage(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        DestroyWindow(hwnd);
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // The WM_CREATE handler may have destroyed the window itself.
    if (!IsWindow(hwnd))
        return nullptr;
    SendSizeAndMove(hwnd);
    // WM_PARENTNOTIFY carries the control id truncated to 16 bits in the high word.
    if (parent && !(exStyle & WS_EX_NOPARENTNOTIFY))
        SendMessage(parent, WM_PARENTNOTIFY, MAKEWPARAM(WM_CREATE, static_cast<WORD>(GetDlgCtrlID(hwnd))),
                    reinterpret_cast<LPARAM>(hwnd));
    // Shown only now, after WM_SIZE and WM_MOVE, and maximised if the caller asked for
    // WS_MAXIMIZE.
    if ((style & WS_VISIBLE) && IsWindow(hwnd))
        ShowWindow(hwnd, (style & WS_MAXIMIZE) ? SW_SHOWMAXIMIZED : SW_SHOW);
    return IsWindow(hwnd) ? hwnd : nullptr;
}

// ---- destruction -------------------------------------------------------------------------------------

BOOL DestroyWindow(HWND hwnd)
{
    auto queue = QueueOfWindow(hwnd);
    // The desktop cannot be destroyed.
    if (!queue || hwnd == GetDesktopWindow()) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // Destruction always runs on the owner thread; a caller from another thread waits for the
    // result.
    if (!queue->IsCurrentThread())
        return static_cast<BOOL>(RunOnOwnerThread(hwnd, [hwnd] { return static_cast<LRESULT>(DestroyWindow(hwnd)); }));

    std::vector<HWND> owned;
    std::vector<HWND> tree { hwnd };
    HWND parent = nullptr, owner = nullptr;
    CRect rectInParent;
    bool wasVisible = false, topLevel = false;
    DWORD exStyle = 0;
    {
        WindowTableLock table;
        auto* r = table.Find(hwnd);
        if (!r)
            return FALSE;
        if (r->destroying)
            return TRUE; // already on its way out; the outer destruction finishes it
        // tree holds hwnd followed by its descendants in pre-order. All are flagged first, so a
        // handler that destroys one of them meets the early TRUE return.
        CollectDescendants(table, hwnd, tree);
        for (HWND h : tree)
            if (auto* d = table.Find(h))
                d->destroying = true;
        // Owned windows not already on their way out are collected and destroyed before this
        // window gets any message.
        table.ForEach([&](WindowRecord& w) {
            if (w.owner == hwnd && !w.destroying)
                owned.push_back(w.hwnd);
        });
        parent = r->parent;
        owner = r->owner;
        // Saved in the parent's client coordinates, so it can be invalidated there after the
        // window is gone.
        rectInParent = r->rect;
        wasVisible = (r->style & WS_VISIBLE) != 0;
        topLevel = IsTopLevelRecord(*r);
        exStyle = r->exStyle;
        // A destroyed window disappears at once, without messages.
        r->style &= ~WS_VISIBLE;
        NoteLayoutChange();
    }
    for (HWND w : owned)
        DestroyWindow(w);
    if (wasVisible && parent)
        InvalidateParentArea(parent, rectInParent);
    if (topLevel && wasVisible)
        NotifyTopLevel(hwnd, TopLevelEvent::Hidden);

    // Checked before input tracking forgets the tree.
    bool wasActive = GetActiveWindow() == hwnd;
    for (HWND h : tree)
        ForgetInputWindow(h, InputWindowChange::Destroyed);
    // Activation passes to the owner only if it is still a window, visible and enabled. Otherwise
    // the program becomes inactive.
    if (wasActive && owner && IsWindow(owner) && IsWindowVisible(owner) && IsWindowEnabled(owner))
        SetActiveWindow(owner);
    else if (wasActive)
        SetApplicationActive(false); // no window of the program is active any more

    if (parent && !(exStyle & WS_EX_NOPARENTNOTIFY))
        SendMessage(parent, WM_PARENTNOTIFY, MAKEWPARAM(WM_DESTROY, static_cast<WORD>(GetDlgCtrlID(hwnd))),
                    reinterpret_cast<LPARAM>(hwnd));
    // WM_DESTROY goes to the window before its children, WM_NCDESTROY to the children first.
    for (HWND h : tree)
        if (IsWindow(h))
            SendMessage(h, WM_DESTROY, 0, 0);
    // Reverse pre-order, so every child is freed before its parent.
    for (auto it = tree.rbegin(); it != tree.rend(); ++it) {
        HWND h = *it;
        if (!IsWindow(h))
            continue;
        // Listeners hear of the top-level's end just before its WM_NCDESTROY, after its children
        // are freed.
        if (h == hwnd && topLevel)
            NotifyTopLevel(h, TopLevelEvent::Destroyed);
        SendMessage(h, WM_NCDESTROY, 0, 0);
        FreeRecord(h);
    }
    return TRUE;
}

// Only checks that a record exists; a window being destroyed still counts until it is freed.
BOOL IsWindow(HWND hwnd) { return IsLiveWindow(hwnd) ? TRUE : FALSE; }

// ---- state ---------------------------------------------------------------------------------------------

namespace {
template <class T, class F>
T WithRecord(HWND hwnd, T fallback, F&& f)
{
    // f runs under the window lock and must not send messages; an unknown handle gives the
    // fallback.
    LockedWindow window(hwnd);
    if (!window)
        return fallback;
    return f(*window);
}
} // namespace

LONG_PTR GetWindowLongPtr(HWND hwnd, int index)
{
    return WithRecord<LONG_PTR>(hwnd, 0, [&](WindowRecord& r) -> LONG_PTR {
        switch (index) {
        // GWLP_HINSTANCE always reads 0.
        case GWLP_WNDPROC: return reinterpret_cast<LONG_PTR>(r.proc);
        case GWLP_HINSTANCE: return 0;
        // Children report their parent and top-levels their owner.
        case GWLP_HWNDPARENT: return reinterpret_cast<LONG_PTR>(r.parent ? r.parent : r.owner);
        case GWLP_ID: return static_cast<LONG_PTR>(r.id);
        // Styles pass through LONG, so the high bit is sign-extended: WS_POPUP reads back as a
        // negative LONG_PTR.
        case GWL_STYLE: return static_cast<LONG_PTR>(static_cast<LONG>(r.style));
        case GWL_EXSTYLE: return static_cast<LONG_PTR>(static_cast<LONG>(r.exStyle));
        case GWLP_USERDATA: return r.userData;
        default:
            // Non-negative offsets address the extra bytes by whole slots, so an offset is rounded
            // down to its slot: with 8-byte slots, offsets 8 to 15 all read slot 1.
            if (index >= 0 && static_cast<std::size_t>(index) / sizeof(LONG_PTR) < r.extra.size())
                return r.extra[index / sizeof(LONG_PTR)];
            SetLastError(ERROR_INVALID_PARAMETER);
            return 0;
        }
    });
}

LONG_PTR SetWindowLongPtr(HWND hwnd, int index, LONG_PTR value)
{
    if (index == GWL_STYLE || index == GWL_EXSTYLE) {
        STYLESTRUCT ss;
        // The old style is read before WM_STYLECHANGING, whose handler may rewrite ss.styleNew.
        ss.styleOld = static_cast<DWORD>(GetWindowLongPtr(hwnd, index));
        ss.styleNew = static_cast<DWORD>(value);
        // A window unknown here returns 0 before any message is sent.
        if (!IsWindow(hwnd))
            return 0;
        SendMessage(hwnd, WM_STYLECHANGING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&ss));
        // The style is stored under the lock and the lock released before WM_STYLECHANGED. The
        // client area is not recomputed by this call.
        WithRecord<int>(hwnd, 0, [&](WindowRecord& r) {
            (index == GWL_STYLE ? r.style : r.exStyle) = ss.styleNew;
            return 0;
        });
        NoteLayoutChange();
        SendMessage(hwnd, WM_STYLECHANGED, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&ss));
        // Returns the old style sign-extended through LONG, matching GetWindowLongPtr.
        return static_cast<LONG_PTR>(static_cast<LONG>(ss.styleOld));
    }
    return WithRecord<LONG_PTR>(hwnd, 0, [&](WindowRecord& r) -> LONG_PTR {
        LONG_PTR old = 0;
        switch (index) {
        case GWLP_WNDPROC:
            old = reinterpret_cast<LONG_PTR>(r.proc);
            r.proc = reinterpret_cast<WNDPROC>(value);
            return old;
        // Sets only a top-level's owner; on a child the value is ignored. In both cases the
        // previous owner field is returned.
        case GWLP_HWNDPARENT:
            old = reinterpret_cast<LONG_PTR>(r.owner);
            if (!r.parent)
                r.owner = reinterpret_cast<HWND>(value);
            return old;
        case GWLP_ID:
            old = static_cast<LONG_PTR>(r.id);
            r.id = static_cast<UINT_PTR>(value);
            return old;
        case GWLP_USERDATA:
            old = r.userData;
            r.userData = value;
            return old;
        default:
            // Same slot rounding as GetWindowLongPtr; the old slot value is returned.
            if (index >= 0 && static_cast<std::size_t>(index) / sizeof(LONG_PTR) < r.extra.size()) {
                old = r.extra[index / sizeof(LONG_PTR)];
                r.extra[index / sizeof(LONG_PTR)] = value;
                return old;
            }
            SetLastError(ERROR_INVALID_PARAMETER);
            return 0;
        }
    });
}

BOOL SetWindowText(HWND hwnd, LPCSTR text)
{
    if (!IsWindow(hwnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // The handler does the storing; a null text is sent as the empty string.
    return static_cast<BOOL>(SendMessage(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : "")));
}

int GetWindowText(HWND hwnd, LPSTR buffer, int bufferSize)
{
    // A null buffer or non-positive size returns 0 without touching anything.
    if (!buffer || bufferSize <= 0)
        return 0;
    // Emptied first, so a dead window leaves an empty string.
    buffer[0] = '\0';
    if (!IsWindow(hwnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    return static_cast<int>(SendMessage(hwnd, WM_GETTEXT, static_cast<WPARAM>(bufferSize), reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLength(HWND hwnd)
{
    if (!IsWindow(hwnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    // Asks the window, so a handler may report a length different from the stored text.
    return static_cast<int>(SendMessage(hwnd, WM_GETTEXTLENGTH, 0, 0));
}

BOOL EnableWindow(HWND hwnd, BOOL enable)
{
    bool wasDisabled = false, changed = false;
    WithRecord<int>(hwnd, 0, [&](WindowRecord& r) {
        wasDisabled = (r.style & WS_DISABLED) != 0;
        // True when the state really flips: disabled and asked to enable, or enabled and asked to
        // disable.
        changed = wasDisabled == static_cast<bool>(enable);
        if (changed)
            r.style = enable ? (r.style & ~WS_DISABLED) : (r.style | WS_DISABLED);
        return 0;
    });
    if (changed) {
        // Input tracking forgets a newly disabled window before it hears WM_ENABLE.
        if (!enable)
            ForgetInputWindow(hwnd, InputWindowChange::Disabled);
        SendMessage(hwnd, WM_ENABLE, enable ? TRUE : FALSE, 0);
    }
    // Returns the previous state: TRUE when the window had been disabled.
    return wasDisabled ? TRUE : FALSE;
}

BOOL IsWindowEnabled(HWND hwnd)
{
    return WithRecord<BOOL>(hwnd, FALSE, [](WindowRecord& r) { return (r.style & WS_DISABLED) ? FALSE : TRUE; });
}

// Visible only when the window and every ancestor have WS_VISIBLE.
BOOL IsWindowVisible(HWND hwnd) { return IsVisibleChain(hwnd) ? TRUE : FALSE; }

BOOL IsIconic(HWND hwnd)
{
    return WithRecord<BOOL>(hwnd, FALSE, [](WindowRecord& r) { return (r.style & WS_MINIMIZE) ? TRUE : FALSE; });
}

BOOL IsZoomed(HWND hwnd)
{
    return WithRecord<BOOL>(hwnd, FALSE, [](WindowRecord& r) { return (r.style & WS_MAXIMIZE) ? TRUE : FALSE; });
}

BOOL SetProp(HWND hwnd, LPCSTR name, HANDLE data)
{
    return WithRecord<BOOL>(hwnd, FALSE, [&](WindowRecord& r) {
        // A null name and "" share one entry; setting an existing name replaces its data.
        r.props[name ? name : ""] = data;
        return TRUE;
    });
}

HANDLE GetProp(HWND hwnd, LPCSTR name)
{
    return WithRecord<HANDLE>(hwnd, nullptr, [&](WindowRecord& r) -> HANDLE {
        // Missing names give null, so a stored null handle cannot be told from no entry.
        auto it = r.props.find(std::string_view(name ? name : ""));
        return it == r.props.end() ? nullptr : it->second;
    });
}

HANDLE RemoveProp(HWND hwnd, LPCSTR name)
{
    return WithRecord<HANDLE>(hwnd, nullptr, [&](WindowRecord& r) -> HANDLE {
        // Returns the removed data, or null when no entry had that name.
        auto it = r.props.find(std::string_view(name ? name : ""));
        if (it == r.props.end())
            return nullptr;
        HANDLE data = it->second;
        r.props.erase(it);
        return data;
    });
}

DWORD GetWindowThreadProcessId(HWND hwnd, DWORD* processId)
{
    // The process id is written even for an unknown window.
    if (processId)
        *processId = static_cast<DWORD>(::getpid());
    // The thread id of the queue that created the window; 0 for an unknown handle.
    return WithRecord<DWORD>(hwnd, 0, [](WindowRecord& r) { return r.threadId; });
}

// ---- hierarchy -------------------------------------------------------------------------------------------

HWND GetParent(HWND hwnd)
{
    // Children report their parent; only popup top-levels report their owner; overlapped
    // top-levels report null.
    return WithRecord<HWND>(hwnd, nullptr, [](WindowRecord& r) -> HWND {
        if (r.parent)
            return r.parent;
        return (r.style & WS_POPUP) ? r.owner : nullptr;
    });
}

HWND SetParent(HWND hwnd, HWND newParent)
{
    HWND old = nullptr;
    bool ok = false;
    {
        WindowTableLock table;
        auto* r = table.Find(hwnd);
        if (newParent == table.Desktop())
            newParent = nullptr;
        auto* p = newParent ? table.Find(newParent) : nullptr;
        // Message-only windows and the desktop cannot be moved, and a new parent must exist.
        if (!r || (newParent && !p) || r->messageOnly || hwnd == table.Desktop()) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return nullptr;
        }
        // A window cannot become its own descendant.
        for (auto* a = p; a; a = a->parent ? table.Find(a->parent) : nullptr)
            if (a->hwnd == hwnd) {
                SetLastError(ERROR_INVALID_PARAMETER);
                return nullptr;
            }
        // A former top-level reports the desktop as its old parent.
        old = r->parent ? r->parent : table.Desktop();
        if (auto* siblings = SiblingList(table, r))
            std::erase(*siblings, hwnd);
        r->parent = newParent;
        if (p) {
            // The window goes to the front of the new parent's children, the top of their z-order.
            // A child loses its owner.
            p->children.insert(p->children.begin(), hwnd);
            r->owner = nullptr;
        } else {
            // Without a new parent, the window goes to the very front of the top-level list. Its
            // WS_CHILD style is not changed.
            table.TopLevels().insert(table.TopLevels().begin(), hwnd);
        }
        NoteLayoutChange();
        ok = true;
    }
    // The whole window is invalidated with erase, after the lock is released.
    if (ok)
        InvalidateRect(hwnd, nullptr, TRUE);
    return old;
}

HWND GetAncestor(HWND hwnd, UINT flags)
{
    WindowTableLock table;
    auto* r = table.Find(hwnd);
    // The desktop and unknown handles have no ancestors.
    if (!r || hwnd == table.Desktop())
        return nullptr;
    switch (flags) {
    // A top-level's parent is the desktop.
    case GA_PARENT: return r->parent ? r->parent : table.Desktop();
    case GA_ROOT:
    case GA_ROOTOWNER:
        // GA_ROOT stops at the top-level of the parent chain.
        while (r->parent)
            r = table.Find(r->parent);
        // GA_ROOTOWNER then follows owners only while the current window is a popup.
        if (flags == GA_ROOTOWNER)
            while (r->owner && table.Find(r->owner) && (r->style & WS_POPUP))
                r = table.Find(r->owner);
        return r->hwnd;
    default: return nullptr;
    }
}

namespace {

// Bounds a walk up a chain of owners, which a careless SetWindowLongPtr could make a loop.
constexpr int kMaxOwnerChain = 64;

// The top of `r`'s chain of owners (r itself when it has none). Top-levels only.
platform::msg::WindowRecord* TopOwner(const platform::msg::WindowTableLock& table, platform::msg::WindowRecord* r)
{
    // Stops at a missing owner or after kMaxOwnerChain steps, and returns the last window reached.
    for (int step = 0; step < kMaxOwnerChain && r->owner; ++step) {
        auto* owner = table.Find(r->owner);
        if (!owner)
            break;
        r = owner;
    }
    return r;
}

} // namespace

void platform::msg::NoteActivePopup(HWND active)
{
    WindowTableLock table;
    auto* r = table.Find(active);
    // Recorded on the top of the owner chain: activating dialog D owned by frame F sets F's
    // lastActivePopup to D. Children are not recorded.
    if (r && !r->parent)
        TopOwner(table, r)->lastActivePopup = active;
}

HWND GetLastActivePopup(HWND hwnd)
{
    WindowTableLock table;
    auto* r = table.Find(hwnd);
    // Children and unknown handles return themselves.
    if (!r || r->parent)
        return hwnd;
    auto* last = table.Find(TopOwner(table, r)->lastActivePopup);
    // A recorded popup that is gone, on its way out, or hidden does not count.
    if (!last || last->destroying || !(last->style & WS_VISIBLE))
        return hwnd;
    // Only a window of hwnd's own owned tree counts.
    auto* w = last;
    // The popup counts only if hwnd is on its owner chain. With F owning both r and Q, Q recorded
    // on F makes r's call return r itself.
    for (int step = 0; w && step <= kMaxOwnerChain; ++step) {
        if (w == r)
            return last->hwnd;
        w = w->owner ? table.Find(w->owner) : nullptr;
    }
    return hwnd;
}

HWND GetWindow(HWND hwnd, UINT command)
{
    LockedWindow window(hwnd);
    if (!window)
        return nullptr;
    if (command == GW_CHILD) {
        // GW_CHILD on the desktop gives the front top-level. Lists keep the top of the z-order at
        // the front.
        if (hwnd == window.Desktop())
            return window.TopLevels().empty() ? nullptr : window.TopLevels().front();
        return window->children.empty() ? nullptr : window->children.front();
    }
    if (command == GW_OWNER)
        return window->owner;
    // The sibling commands search the window's own z-order list; message-only windows and the
    // desktop get null.
    auto* siblings = SiblingList(window, window.Record());
    if (!siblings || siblings->empty())
        return nullptr;
    auto it = std::find(siblings->begin(), siblings->end(), hwnd);
    switch (command) {
    case GW_HWNDFIRST: return siblings->front();
    case GW_HWNDLAST: return siblings->back();
    case GW_HWNDNEXT: return (it == siblings->end() || it + 1 == siblings->end()) ? nullptr : *(it + 1);
    case GW_HWNDPREV: return (it == siblings->end() || it == siblings->begin()) ? nullptr : *(it - 1);
    default: return nullptr;
    }
}

HWND GetTopWindow(HWND hwnd)
{
    // A null handle means the desktop, so the first top-level is returned.
    if (!hwnd)
        hwnd = GetDesktopWindow();
    return GetWindow(hwnd, GW_CHILD);
}

// Takes the table lock just to read the desktop handle.
HWND GetDesktopWindow() { return WindowTableLock().Desktop(); }

BOOL IsChild(HWND parent, HWND hwnd)
{
    WindowTableLock table;
    auto* r = table.Find(hwnd);
    // A null parent, or a handle that is not in the table, is never a child.
    if (!r || !parent)
        return FALSE;
    // Any depth counts; a window is not its own child, and owners are not followed.
    while (r && r->parent) {
        if (r->parent == parent)
            return TRUE;
        r = table.Find(r->parent);
    }
    return FALSE;
}

HWND GetDlgItem(HWND parent, int id)
{
    WindowTableLock table;
    auto* r = table.Find(parent);
    if (!r) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    // Direct children only, compared as int; the first match in z-order wins.
    for (HWND child : r->children)
        if (auto* c = table.Find(child); c && static_cast<int>(c->id) == id)
            return child;
    return nullptr;
}

int GetDlgCtrlID(HWND hwnd)
{
    // Top-levels always report 0, even if an id was stored with SetWindowLongPtr.
    return WithRecord<int>(hwnd, 0, [](WindowRecord& r) { return r.parent ? static_cast<int>(r.id) : 0; });
}

BOOL EnumChildWindows(HWND parent, WNDENUMPROC callback, LPARAM lParam)
{
    std::vector<HWND> all;
    {
        WindowTableLock table;
        // A null parent or the desktop enumerates every top-level, each followed by its
        // descendants.
        if (!parent || parent == table.Desktop()) {
            for (HWND top : table.TopLevels()) {
                all.push_back(top);
                CollectDescendants(table, top, all);
            }
        } else {
            CollectDescendants(table, parent, all);
        }
    }
    // The callbacks run on a snapshot taken under the lock: windows destroyed meanwhile are
    // skipped, and windows created meanwhile are not visited.
    for (HWND h : all)
        if (IsWindow(h) && !callback(h, lParam))
            return FALSE;
    return TRUE;
}

namespace {
BOOL EnumTopLevels(WNDENUMPROC callback, LPARAM lParam, DWORD threadId)
{
    std::vector<HWND> tops;
    {
        WindowTableLock table;
        // A threadId of 0 accepts every thread; any other value keeps only that thread's windows,
        // in z-order.
        for (HWND h : table.TopLevels())
            if (auto* r = table.Find(h); r && (!threadId || r->threadId == threadId))
                tops.push_back(h);
    }
    for (HWND h : tops)
        if (IsWindow(h) && !callback(h, lParam))
            return FALSE;
    return TRUE;
}
} // namespace

BOOL EnumWindows(WNDENUMPROC callback, LPARAM lParam) { return EnumTopLevels(callback, lParam, 0); }
BOOL EnumThreadWindows(DWORD threadId, WNDENUMPROC callback, LPARAM lParam)
{
    // Zero is turned into a non-zero filter, so it does not fall into EnumTopLevels' every-thread
    // case.
    return EnumTopLevels(callback, lParam, threadId ? threadId : 0xFFFFFFFFu);
}

HWND FindWindow(LPCSTR className, LPCSTR windowName)
{
    WindowTableLock table;
    auto key = ClassKey(className);
    // Top-levels only, in z-order, first match wins. A null class or name matches any; a window
    // without a class record passes the class test.
    for (HWND h : table.TopLevels()) {
        auto* r = table.Find(h);
        if (!r)
            continue;
        if (className && r->windowClass && ClassKey(r->windowClass->name.c_str()) != key)
            continue;
        if (windowName && r->text != windowName)
            continue;
        return h;
    }
    return nullptr;
}

// ---- geometry ------------------------------------------------------------------------------------------------

namespace {
BOOL RectOfWindow(HWND hwnd, RECT* rect, bool clientArea)
{
    if (!rect)
        return FALSE;
    LockedWindow window(hwnd);
    if (!window)
        return FALSE;
    if (hwnd == window.Desktop()) {
        // The desktop's rectangle is the screen.
        SIZE s = ScreenSize();
        *rect = CRect(0, 0, s.cx, s.cy);
    } else {
        *rect = clientArea ? CRect(0, 0, window->client.Width(), window->client.Height()) : WindowRectOnScreen(window, window.Record());
    }
    return TRUE;
}
} // namespace

BOOL GetWindowRect(HWND hwnd, RECT* rect) { return RectOfWindow(hwnd, rect, false); }
BOOL GetClientRect(HWND hwnd, RECT* rect) { return RectOfWindow(hwnd, rect, true); }

namespace {
bool ClientOrigin(HWND hwnd, POINT* origin)
{
    LockedWindow window(hwnd);
    if (!window)
        return false;
    *origin = hwnd == window.Desktop() ? POINT {} : ClientOriginOnScreen(window, window.Record());
    return true;
}
} // namespace

BOOL ClientToScreen(HWND hwnd, POINT* point)
{
    POINT origin;
    if (!point || !ClientOrigin(hwnd, &origin))
        return FALSE;
    point->x += origin.x;
    point->y += origin.y;
    return TRUE;
}

BOOL ScreenToClient(HWND hwnd, POINT* point)
{
    POINT origin;
    if (!point || !ClientOrigin(hwnd, &origin))
        return FALSE;
    point->x -= origin.x;
    point->y -= origin.y;
    return TRUE;
}

int MapWindowPoints(HWND from, HWND to, POINT* points, UINT count)
{
    POINT a {}, b {};
    // A null handle stands for the screen, with origin (0,0).
    if ((from && !ClientOrigin(from, &a)) || (to && !ClientOrigin(to, &b)))
        return 0;
    // The offset between the two client origins: from origin (115,101) to (100,80) gives dx 15 and
    // dy 21.
    int dx = a.x - b.x, dy = a.y - b.y;
    for (UINT i = 0; i < count; ++i)
        points[i].x += dx, points[i].y += dy;
    // Packs dx in the low word and dy in the high word, each truncated to 16 bits.
    return MAKELONG(static_cast<WORD>(dx), static_cast<WORD>(dy));
}

BOOL AdjustWindowRectEx(RECT* rect, DWORD style, BOOL menu, DWORD exStyle)
{
    if (!rect)
        return FALSE;
    // The menu bar counts only when the style lacks WS_CHILD.
    RECT in = NonClientInsets(style, exStyle, menu != FALSE, !(style & WS_CHILD));
    rect->left -= in.left;
    rect->top -= in.top;
    rect->right += in.right;
    rect->bottom += in.bottom;
    return TRUE;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint)
{
    // A move never changes z-order or activation here; repaint FALSE only skips invalidation.
    return SetWindowPos(hwnd, nullptr, x, y, width, height,
                        SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0u : SWP_NOREDRAW));
}

namespace {

void ApplyZOrder(WindowTableLock& table, WindowRecord* r, HWND insertAfter)
{
    // Windows without a sibling list keep their place, and their topmost flag is not changed.
    auto* siblings = SiblingList(table, r);
    if (!siblings)
        return;
    if (insertAfter == HWND_TOPMOST)
        r->exStyle |= WS_EX_TOPMOST;
    else if (insertAfter == HWND_NOTOPMOST)
        r->exStyle &= ~WS_EX_TOPMOST;
    // Removed first, so searches below do not find the window itself.
    std::erase(*siblings, r->hwnd);
    // Top-level windows keep the topmost ones above all others.
    auto isTopmost = [&](HWND h) {
        auto* w = table.Find(h);
        return w && !w->parent && (w->exStyle & WS_EX_TOPMOST);
    };
    auto firstOfLayer = siblings->begin();
    // A non-topmost top-level's layer starts after the leading run of topmost windows. Children
    // and topmost windows start at the front.
    if (!r->parent && !(r->exStyle & WS_EX_TOPMOST))
        firstOfLayer = std::find_if_not(siblings->begin(), siblings->end(), isTopmost);
    // The three layer commands all put the window at the top of its layer.
    if (insertAfter == HWND_TOP || insertAfter == HWND_TOPMOST || insertAfter == HWND_NOTOPMOST)
        siblings->insert(firstOfLayer, r->hwnd);
    else if (insertAfter == HWND_BOTTOM)
        siblings->push_back(r->hwnd);
    else {
        auto it = std::find(siblings->begin(), siblings->end(), insertAfter);
        // Goes just after insertAfter, but never above its own layer's start. An unknown handle
        // puts it at the top of the layer: with [T (topmost), A, B], a plain window placed after T
        // lands before A.
        siblings->insert(it == siblings->end() ? firstOfLayer : std::max(it + 1, firstOfLayer), r->hwnd);
    }
}

} // namespace

BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags)
{
    auto queue = QueueOfWindow(hwnd);
    if (!queue || hwnd == GetDesktopWindow()) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // Runs on the owner thread; a caller from another thread waits for the result.
    if (!queue->IsCurrentThread())
        return static_cast<BOOL>(RunOnOwnerThread(
            hwnd, [=] { return static_cast<LRESULT>(SetWindowPos(hwnd, insertAfter, x, y, cx, cy, flags)); }));

    WINDOWPOS pos { hwnd, insertAfter, x, y, cx, cy, flags };
    CRect oldRect;
    HWND parent = nullptr;
    bool wasVisible = false, topLevel = false;
    {
        WindowTableLock table;
        auto* r = table.Find(hwnd);
        oldRect = r->rect;
        parent = r->parent;
        wasVisible = (r->style & WS_VISIBLE) != 0;
        topLevel = IsTopLevelRecord(*r);
    }
    // NOMOVE and NOSIZE fill pos from the current rect, so WM_WINDOWPOSCHANGING always sees full
    // values.
    if (flags & SWP_NOMOVE)
        pos.x = oldRect.left, pos.y = oldRect.top;
    if (flags & SWP_NOSIZE)
        pos.cx = oldRect.Width(), pos.cy = oldRect.Height();
    // The handler may rewrite pos, and the values it leaves are the ones applied.
    if (!(flags & SWP_NOSENDCHANGING))
        SendMessage(hwnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&pos));
    if (!IsWindow(hwnd))
        return FALSE;

    // Negative sizes become 0.
    CRect newRect(pos.x, pos.y, pos.x + std::max(pos.cx, 0), pos.y + std::max(pos.cy, 0));
    const bool sized = newRect.Size() != oldRect.Size();
    const bool moved = newRect.TopLeft() != oldRect.TopLeft();
    bool nowVisible = wasVisible;
    CRect oldClient;
    {
        WindowTableLock table;
        auto* r = table.Find(hwnd);
        oldClient = r->client;
        r->rect = newRect;
        // normalRect follows only a normal window, so a maximised or minimised one keeps the
        // rectangle to restore.
        if (!(r->style & (WS_MAXIMIZE | WS_MINIMIZE)))
            r->normalRect = newRect;
        // Uses pos.flags and pos.hwndInsertAfter as the handler left them.
        if (!(pos.flags & SWP_NOZORDER))
            ApplyZOrder(table, r, pos.hwndInsertAfter);
        if (pos.flags & SWP_SHOWWINDOW)
            r->style |= WS_VISIBLE;
        if (pos.flags & SWP_HIDEWINDOW)
            r->style &= ~WS_VISIBLE;
        nowVisible = (r->style & WS_VISIBLE) != 0;
        NoteLayoutChange();
    }
    // A pure move keeps the client insets and skips WM_NCCALCSIZE.
    if (sized || (pos.flags & SWP_FRAMECHANGED))
        ComputeClientRect(hwnd);
    CRect newClient;
    DWORD classStyle = 0;
    {
        WindowTableLock table;
        auto* r = table.Find(hwnd);
        // The WM_NCCALCSIZE handler may have destroyed the window.
        if (!r)
            return FALSE;
        newClient = r->client;
        classStyle = r->windowClass ? r->windowClass->style : 0;
    }

    // Repaint: a child that moves or changes exposes its old place in the parent; its own
    // pixels are not copied, so it paints again wherever it moved.
    if (!(pos.flags & SWP_NOREDRAW)) {
        // The parent repaints the old place whenever a visible child moves, resizes or hides.
        if (parent && wasVisible && (moved || sized || !nowVisible))
            InvalidateParentArea(parent, oldRect);
        if (nowVisible) {
            // A full repaint when the window appears, a child moves, the frame changes, or the
            // class asks for a redraw on resize.
            if (!wasVisible || (parent && moved) || (pos.flags & SWP_FRAMECHANGED) ||
                (sized && (classStyle & (CS_HREDRAW | CS_VREDRAW))))
                RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
            else if (sized) {
                // Only the newly exposed part of the client area needs painting.
                CRect grown(0, 0, newClient.Width(), newClient.Height());
                CRect kept(0, 0, oldClient.Width(), oldClient.Height());
                // Old client 100x80 and new 120x90 give strips (100,0,120,90) and (0,80,120,90). A
                // shrink in either direction gives an empty strip there, which is skipped.
                if (grown.Width() > kept.Width() || grown.Height() > kept.Height()) {
                    CRect right(kept.right, 0, grown.right, grown.bottom);
                    CRect bottom(0, kept.bottom, grown.right, grown.bottom);
                    if (!right.IsRectEmpty())
                        InvalidateRect(hwnd, &right, TRUE);
                    if (!bottom.IsRectEmpty())
                        InvalidateRect(hwnd, &bottom, TRUE);
                }
            }
        }
    }

    // Compared after WM_NCCALCSIZE, so a resize that leaves the client size as it was still sets
    // this flag.
    if (newClient.Size() == oldClient.Size())
        pos.flags |= SWP_NOCLIENTSIZE;
    if (newRect.left + newClient.left == oldRect.left + oldClient.left &&
        newRect.top + newClient.top == oldRect.top + oldClient.top)
        pos.flags |= SWP_NOCLIENTMOVE;
    // pos reports the rectangle actually applied.
    pos.x = newRect.left, pos.y = newRect.top, pos.cx = newRect.Width(), pos.cy = newRect.Height();
    // The surface takes the new size before the window hears of it: whatever the window and its
    // children draw while they lay out for the new size (WM_SIZE) must land on it, not be cut at
    // the old size and then left black.
    if (topLevel && sized) {
        NotifyTopLevel(hwnd, TopLevelEvent::Resized);
        NoteLayoutChange(); // a DC made meanwhile may have met the surface at its old size
    }
    SendMessage(hwnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos));

    if (topLevel) {
        // Listeners hear of visibility changes after WM_WINDOWPOSCHANGED.
        if (nowVisible != wasVisible)
            NotifyTopLevel(hwnd, nowVisible ? TopLevelEvent::Shown : TopLevelEvent::Hidden);
    }
    // Input tracking forgets a window that has just been hidden.
    if (!nowVisible && wasVisible)
        ForgetInputWindow(hwnd, InputWindowChange::Hidden);
    return TRUE;
}

BOOL ShowWindow(HWND hwnd, int command)
{
    auto queue = QueueOfWindow(hwnd);
    if (!queue) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // Runs on the owner thread; a caller from another thread waits for the result.
    if (!queue->IsCurrentThread())
        return static_cast<BOOL>(RunOnOwnerThread(hwnd, [=] { return static_cast<LRESULT>(ShowWindow(hwnd, command)); }));

    bool wasVisible = false, topLevel = false, restoreMaximized = false;
    DWORD style = 0;
    CRect normal;
    HWND parent = nullptr;
    {
        WindowTableLock table;
        auto* r = table.Find(hwnd);
        wasVisible = (r->style & WS_VISIBLE) != 0;
        topLevel = IsTopLevelRecord(*r);
        style = r->style;
        normal = r->normalRect;
        parent = r->parent;
        restoreMaximized = r->restoreMaximized;
    }
    // A window minimised from maximised comes back maximised.
    if (command == SW_RESTORE && (style & WS_MINIMIZE) && restoreMaximized)
        command = SW_SHOWMAXIMIZED;
    // Only top-levels activate, and only for commands that do not say otherwise.
    const bool activate = topLevel && command != SW_SHOWNA && command != SW_SHOWNOACTIVATE &&
                          command != SW_HIDE && command != SW_MINIMIZE && command != SW_SHOWMINNOACTIVE;
    auto setStateBits = [&](DWORD set, DWORD clear) {
        WithRecord<int>(hwnd, 0, [&](WindowRecord& r) {
            // Minimising records whether the window was maximised, keeping the value already
            // recorded if it was minimised already. Any other state change clears it. Maximised,
            // then minimised twice, still restores maximised.
            if (set & WS_MINIMIZE)
                r.restoreMaximized = (r.style & WS_MINIMIZE) ? r.restoreMaximized : (r.style & WS_MAXIMIZE) != 0;
            else
                r.restoreMaximized = false;
            r.style = (r.style & ~clear) | set;
            return 0;
        });
        NoteLayoutChange();
    };

    switch (command) {
    case SW_HIDE:
        // Returns FALSE for a window that was already hidden, with no messages.
        if (!wasVisible)
            return FALSE;
        SendMessage(hwnd, WM_SHOWWINDOW, FALSE, 0);
        SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        if (GetActiveWindow() == hwnd) {
            HWND owner = GetWindow(hwnd, GW_OWNER);
            // Activation passes to a visible owner, otherwise to no window.
            SetActiveWindow(owner && IsWindowVisible(owner) ? owner : nullptr);
        }
        return TRUE;
    case SW_MAXIMIZE: {
        CRect area;
        if (parent) {
            // A maximised child fills its parent's client area.
            GetClientRect(parent, &area);
        } else {
            // A top-level window may choose its maximized place and size.
            MINMAXINFO info = AskMinMaxInfo(hwnd);
            area = CRect(info.ptMaxPosition, CSize(info.ptMaxSize.x, info.ptMaxSize.y));
        }
        // The bits are set before SetWindowPos, so the maximised rectangle does not overwrite
        // normalRect.
        setStateBits(WS_MAXIMIZE, WS_MINIMIZE);
        if (!wasVisible)
            SendMessage(hwnd, WM_SHOWWINDOW, TRUE, 0);
        SetWindowPos(hwnd, HWND_TOP, area.left, area.top, area.Width(), area.Height(),
                     SWP_SHOWWINDOW | SWP_FRAMECHANGED | (activate ? 0u : SWP_NOACTIVATE));
        {
            // The size type changed even if the size did not.
            CRect client;
            GetClientRect(hwnd, &client);
            // WM_SIZE is always sent, even when SetWindowPos saw no size change.
            SendMessage(hwnd, WM_SIZE, SIZE_MAXIMIZED, MAKELPARAM(client.Width(), client.Height()));
        }
        break;
    }
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
    case SW_SHOWMINNOACTIVE:
        setStateBits(WS_MINIMIZE, WS_MAXIMIZE);
        if (!wasVisible)
            SendMessage(hwnd, WM_SHOWWINDOW, TRUE, 0);
        // Minimising only shows the window: it keeps its rect and never activates.
        SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        SendMessage(hwnd, WM_SIZE, SIZE_MINIMIZED, 0);
        if (GetActiveWindow() == hwnd)
            SetActiveWindow(nullptr);
        // Returns early, skipping activation; the active window, if it was this one, is cleared.
        return wasVisible ? TRUE : FALSE;
    default: {
        // A restore happens only for SW_RESTORE or SW_SHOWNORMAL on a minimised or maximised
        // window; SW_SHOW of a maximised window only shows it.
        const bool restore = (command == SW_RESTORE || command == SW_SHOWNORMAL) && (style & (WS_MINIMIZE | WS_MAXIMIZE));
        if (!wasVisible)
            SendMessage(hwnd, WM_SHOWWINDOW, TRUE, 0);
        if (restore) {
            setStateBits(0, WS_MINIMIZE | WS_MAXIMIZE);
            // Returns to the saved normal rectangle.
            SetWindowPos(hwnd, nullptr, normal.left, normal.top, normal.Width(), normal.Height(),
                         SWP_SHOWWINDOW | SWP_NOZORDER | SWP_FRAMECHANGED | SWP_NOACTIVATE);
            CRect client;
            GetClientRect(hwnd, &client);
            SendMessage(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.Width(), client.Height()));
        } else if (!wasVisible) {
            // A plain show of a hidden window only sets it visible.
            SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
        break;
    }
    }
    // Activation needs the window still alive, enabled and without WS_EX_NOACTIVATE. It also
    // happens for a window that was already visible.
    if (activate && IsWindow(hwnd) && IsWindowEnabled(hwnd) && !(GetWindowLongPtr(hwnd, GWL_EXSTYLE) & WS_EX_NOACTIVATE))
        SetActiveWindow(hwnd);
    return wasVisible ? TRUE : FALSE;
}

BOOL BringWindowToTop(HWND hwnd)
{
    // Moves the window to the top of its layer without changing its place or size.
    return SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

// ---- hit testing -----------------------------------------------------------------------------------------------
//
// The classic search for the window under a point: the children of a window are tried in
// z-order (top first) before the window itself, and hidden and disabled windows are skipped with
// everything inside them. A window of the calling thread is asked WM_NCHITTEST; one that answers
// HTTRANSPARENT (a group box, a plain label, a shaped window outside its region) lets the search
// go on with the next sibling beneath it and then with its parent. Windows of other threads are
// not asked (they count as HTCLIENT), so the search never waits for another thread.

namespace {
// A shaped window (SetWindowRgn) is under a point of its parent's client area only inside its
// region.
bool InsideShape(const WindowRecord* child, POINT parentPoint)
{
    // With no shape test installed, every point is inside. The point is made relative to the
    // child's window corner.
    auto shape = platform::msg::GetWindowShapeTest();
    return !shape || shape(child->hwnd, POINT { parentPoint.x - child->rect.left, parentPoint.y - child->rect.top });
}

// The children of `parent` under the screen point, in z-order; none when the point is outside
// the parent's client area.
std::vector<HWND> ChildrenUnder(HWND parent, POINT screen)
{
    std::vector<HWND> under;
    WindowTableLock table;
    auto* r = table.Find(parent);
    if (!r)
        return under;
    POINT origin = ClientOriginOnScreen(table, r);
    POINT local { screen.x - origin.x, screen.y - origin.y };
    // A point outside the parent's client area finds no children, even within a child's rect.
    if (!CRect(0, 0, r->client.Width(), r->client.Height()).PtInRect(local))
        return under;
    for (HWND child : r->children) {
        auto* c = table.Find(child);
        // Hidden and disabled children are skipped along with everything inside them.
        if (c && (c->style & WS_VISIBLE) && !(c->style & WS_DISABLED) && c->rect.PtInRect(local) && InsideShape(c, local))
            under.push_back(child);
    }
    return under;
}

HWND SearchAt(HWND hwnd, POINT screen, LRESULT* hit)
{
    // The deepest match wins. The list is a snapshot taken under a lock that is released before
    // recursing, so WM_NCHITTEST handlers can call back in.
    for (HWND child : ChildrenUnder(hwnd, screen))
        if (HWND found = SearchAt(child, screen, hit))
            return found;
    if (!IsWindow(hwnd))
        return nullptr;
    // Windows of other threads are never sent messages here; they count as HTCLIENT.
    if (GetWindowThreadProcessId(hwnd, nullptr) != GetCurrentThreadMessageId()) {
        *hit = HTCLIENT;
        return hwnd;
    }
    // The screen point is packed into two 16-bit words.
    LRESULT answer = SendMessage(hwnd, WM_NCHITTEST, 0, MAKELPARAM(static_cast<WORD>(screen.x), static_cast<WORD>(screen.y)));
    // Null lets the caller try the next sibling in its list, and then the parent itself.
    if (answer == HTTRANSPARENT || !IsWindow(hwnd))
        return nullptr;
    *hit = answer;
    return hwnd;
}
} // namespace

HWND platform::msg::WindowAtPoint(POINT screen, LRESULT* hit)
{
    std::vector<HWND> tops;
    {
        WindowTableLock table;
        for (HWND top : table.TopLevels()) {
            auto* r = table.Find(top);
            // Only visible, non-minimised top-levels that contain the point are searched, in
            // z-order.
            if (r && (r->style & WS_VISIBLE) && !(r->style & WS_MINIMIZE) && r->rect.PtInRect(screen))
                tops.push_back(top);
        }
    }
    // hit may be null; answers then go to a local.
    LRESULT ignored = HTNOWHERE;
    for (HWND top : tops)
        if (HWND found = SearchAt(top, screen, hit ? hit : &ignored))
            return found;
    return nullptr;
}

HWND WindowFromPoint(POINT screenPoint)
{
    // Hit-test answers are dropped; only the window is returned.
    return platform::msg::WindowAtPoint(screenPoint, nullptr);
}

HWND ChildWindowFromPoint(HWND parent, POINT clientPoint)
{
    WindowTableLock table;
    auto* r = table.Find(parent);
    if (!r)
        return nullptr;
    // Returns the first child in z-order whose rect holds the client point, hidden and disabled
    // children included.
    for (HWND child : r->children)
        if (auto* c = table.Find(child); c && c->rect.PtInRect(clientPoint))
            return child;
    // Otherwise the parent itself when the point is in its client area, and null outside it.
    return CRect(0, 0, r->client.Width(), r->client.Height()).PtInRect(clientPoint) ? parent : nullptr;
}
