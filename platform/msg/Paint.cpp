// The paint cycle (update areas, WM_ERASEBKGND and WM_PAINT, BeginPaint/EndPaint) and the
// hooks through which the drawing module supplies surfaces and device contexts.
#include "platform/msg/MessageQueue.h"
#include "platform/msg/WindowApi.h"
#include "platform/msg/WindowInternal.h"
#include "platform/msg/WindowSurfaceHooks.h"
#include "platform/msg/WindowTable.h"

#include <map>

using namespace platform::msg;

namespace {

// The hooks are never destroyed: threads that end while the process exits still use them.
struct Hooks
{
    // Each reader copies the hook it needs while holding this lock and calls the copy after
    // releasing it, so a hook may itself install or remove hooks or listeners without deadlocking.
    std::mutex lock; // guards the members below; never held while a hook runs
    // MakeDc turns each DcRequest into an HDC through this; while it is empty, GetDC, GetWindowDC
    // and BeginPaint all return null.
    DcFactory dcFactory;
    // ReleaseDC hands every non-null HDC to this; SetDcFactory always replaces it together with
    // the factory.
    DcReleaser dcReleaser;
    // EraseWithClassBackground calls this; while it is empty, that function reports false and does
    // no erasing.
    BackgroundEraser eraser;
    // Keyed by cookie in an ordered map, so NotifyTopLevel calls listeners in the order they were
    // added, since cookies only grow.
    std::map<int, TopLevelListener> topLevelListeners;
    // Starts at 1 and only increases, so AddTopLevelListener never hands out cookie 0.
    int nextListenerCookie = 1;
};
// Function-local static initialisation runs once even with concurrent first callers; the object is
// created with new and never deleted, so no destructor runs at process exit.
Hooks& TheHooks()
{
    static Hooks* hooks = new Hooks;
    return *hooks;
}
// Short names bound to the members of the single Hooks object; every one refers to the same leaked
// instance.
std::mutex& s_hookLock = TheHooks().lock;
DcFactory& s_dcFactory = TheHooks().dcFactory;
DcReleaser& s_dcReleaser = TheHooks().dcReleaser;
BackgroundEraser& s_eraser = TheHooks().eraser;
std::map<int, TopLevelListener>& s_topLevelListeners = TheHooks().topLevelListeners;
int& s_nextListenerCookie = TheHooks().nextListenerCookie;
// Plain function pointers held atomically: DcObjectFromHandle and DcHandleOfObject read them
// without taking the hook mutex.
std::atomic<DcObjectLookup> s_dcLookup { nullptr };
std::atomic<DcHandleLookup> s_dcHandleLookup { nullptr };

// Follows parent links only, never owners. Returns null when r is null or a parent handle is no
// longer in the table; a window with no parent returns itself.
WindowRecord* TopLevelOf(const WindowTableLock& table, WindowRecord* r)
{
    while (r && r->parent)
        r = table.Find(r->parent);
    return r;
}

// Marks part of a window's client area for painting. Returns the queue to wake.
std::shared_ptr<MessageQueue> InvalidateLocked(const WindowTableLock& table, WindowRecord* r, const RECT* rect, bool erase,
                                               bool withChildren)
{
    // The client rectangle in its own coordinates, so its origin is always (0,0).
    CRect client(0, 0, r->client.Width(), r->client.Height());
    // A null rect means the whole client area. A given rect is clipped: with a 100x50 client,
    // (80,40,200,90) becomes (80,40,100,50).
    CRect area = rect ? (CRect(rect) & client) : client;
    // Nothing outside the client area counts. The serial is not bumped and no queue is returned to
    // wake.
    if (area.IsRectEmpty())
        return nullptr;
    // The update area is a single CRect, so |= keeps the bounding box. Invalidating (0,0,10,10)
    // and then (90,90,100,100) leaves (0,0,100,100).
    r->update |= area;
    // A request to erase stays set until a validation or BeginPaint clears it, even if later
    // invalidations do not ask for erase.
    r->erasePending |= erase;
    // Bumped on every real invalidation, so ValidateIfUnchanged can tell that something new was
    // invalidated while WM_PAINT ran.
    ++r->paintSerial;
    // Without WS_CLIPCHILDREN the parent paints over its children, so they paint again after it.
    if (withChildren || !(r->style & WS_CLIPCHILDREN)) {
        for (HWND child : r->children) {
            auto* c = table.Find(child);
            if (!c || !(c->style & WS_VISIBLE))
                continue;
            // The area is in r's client coordinates, and a child's rect is in the same space, so a
            // plain intersection finds the overlap.
            CRect inChild = area & c->rect;
            if (inChild.IsRectEmpty())
                continue;
            // Converts to the child's client coordinates. For a child at (20,10) with client inset
            // (2,2), the overlap (25,15,40,30) becomes (3,3,18,18).
            inChild.OffsetRect(-c->rect.left - c->client.left, -c->rect.top - c->client.top);
            // withChildren is passed down unchanged. A child without WS_CLIPCHILDREN still spreads
            // the area to its own children even when withChildren is false.
            InvalidateLocked(table, c, &inChild, erase, withChildren);
        }
    }
    // The queues returned by the recursive calls are discarded, so only r's own queue comes back
    // to be woken.
    return r->queue;
}

// A null rect clears everything, internal paint included. A given rect clears only an update area
// it covers completely; a partial rect leaves the area as it was, because one rectangle cannot
// hold the remainder.
void ValidateLocked(const WindowTableLock& table, WindowRecord* r, const RECT* rect, bool withChildren)
{
    if (!rect) {
        r->update.SetRectEmpty();
        r->erasePending = false;
        r->internalPaint = false;
    } else {
        // The update area is one rectangle: validating a part that covers it clears it.
        CRect part(rect);
        CRect left = r->update;
        // Tests containment: for an update area of (0,0,100,100), validating (0,0,50,100) changes
        // nothing. An empty update area always passes.
        if ((left & part) == left)
            r->update.SetRectEmpty(), r->erasePending = false;
    }
    // Children are always validated whole, whatever rect was given for the parent.
    if (withChildren)
        for (HWND child : r->children)
            if (auto* c = table.Find(child))
                ValidateLocked(table, c, nullptr, true);
}

// Geometry of a window inside its top-level.
bool GeometryLocked(const WindowTableLock& table, WindowRecord* r, WindowSurfaceGeometry* out)
{
    // Null when the parent chain reaches a handle that is no longer in the table; the caller then
    // gets false and out is untouched.
    auto* top = TopLevelOf(table, r);
    if (!top)
        return false;
    CRect topRect = top->rect; // screen coordinates
    // All three rectangles are built in screen coordinates first, and then shifted to be relative
    // to the top-level's window rectangle.
    CRect window = WindowRectOnScreen(table, r);
    POINT clientOrigin = ClientOriginOnScreen(table, r);
    CRect client(clientOrigin, r->client.Size());
    CRect visible = window;
    bool shown = true;
    // Walks r and each ancestor. shown needs WS_VISIBLE on every one of them; visible is clipped
    // to each ancestor's client area, but not to r's own client area.
    for (auto* a = r; a; a = a->parent ? table.Find(a->parent) : nullptr) {
        shown &= (a->style & WS_VISIBLE) != 0;
        if (a != r) {
            POINT o = ClientOriginOnScreen(table, a);
            visible &= CRect(o, a->client.Size());
        }
    }
    visible &= topRect;
    // Screen coordinates to coordinates relative to the top-level's window rectangle. With the
    // top-level at (100,100), a screen rect (150,130,250,180) becomes (50,30,150,80).
    auto toTop = [&](CRect c) {
        c.OffsetRect(-topRect.left, -topRect.top);
        return c;
    };
    out->topLevel = top->hwnd;
    out->windowInTop = toTop(window);
    out->clientInTop = toTop(client);
    // An empty CRect when any window in the chain is hidden or the window is fully clipped away.
    out->visibleInTop = shown && !visible.IsRectEmpty() ? toTop(visible) : CRect();
    out->topLevelSize = topRect.Size();
    out->visible = shown;
    return true;
}

// The window rectangles of the visible children of a WS_CLIPCHILDREN window, in the coordinates
// of its top-level (under the table lock).
std::vector<RECT> ClippedChildrenLocked(const WindowTableLock& table, WindowRecord* r)
{
    std::vector<RECT> rects;
    auto* top = TopLevelOf(table, r);
    // Without WS_CLIPCHILDREN nothing is excluded, so the parent's drawing lands over its
    // children. InvalidateLocked then has them paint again.
    if (!top || !(r->style & WS_CLIPCHILDREN))
        return rects;
    const CRect topRect = top->rect;
    for (HWND child : r->children) {
        auto* c = table.Find(child);
        if (!c || !(c->style & WS_VISIBLE))
            continue;
        // The child's full window rectangle, not clipped to the parent, shifted the same way
        // GeometryLocked shifts its rectangles.
        CRect rect = WindowRectOnScreen(table, c);
        rect.OffsetRect(-topRect.left, -topRect.top);
        if (!rect.IsRectEmpty())
            rects.push_back(rect);
    }
    return rects;
}

HDC MakeDc(HWND hwnd, DcKind kind, const RECT* paintArea)
{
    // The factory is copied under the hook lock and called after the lock is released, so the
    // drawing module runs without any of this layer's locks.
    DcFactory factory;
    {
        std::lock_guard lock(s_hookLock);
        factory = s_dcFactory;
    }
    if (!factory)
        return nullptr;
    DcRequest request;
    request.hwnd = hwnd;
    request.kind = kind;
    // A null hwnd sends a request with only the kind set: no geometry, no clip and no exclusions.
    if (hwnd) {
        WindowSurfaceGeometry g;
        {
            WindowTableLock table;
            auto* r = table.Find(hwnd);
            // The geometry and the exclusion list are read under one table lock, so they describe
            // the same layout.
            if (!r || !GeometryLocked(table, r, &g))
                return nullptr;
            request.excludeInTop = ClippedChildrenLocked(table, r);
        }
        request.topLevel = g.topLevel;
        // Window DCs start at the window's corner and the Client and Paint kinds at the client
        // corner. The clip is taken from the matching rectangle.
        CRect origin = kind == DcKind::Window ? CRect(g.windowInTop) : CRect(g.clientInTop);
        request.originInTop = origin.TopLeft();
        CRect clip = CRect(g.visibleInTop) & (kind == DcKind::Window ? CRect(g.windowInTop) : CRect(g.clientInTop));
        // paintArea is in client coordinates and is shifted by the origin. rcPaint (0,0,10,10)
        // with the client at (8,30) in the top-level becomes (8,30,18,40). An empty paintArea
        // leaves an empty clip.
        if (paintArea) {
            CRect area(paintArea);
            area.OffsetRect(origin.left, origin.top);
            clip &= area;
        }
        request.clipInTop = clip;
    }
    return factory(request);
}

} // namespace

// ---- hooks ------------------------------------------------------------------------------------------

namespace platform::msg {

// Null for a handle that is not in the table or whose parent chain is broken.
HWND GetTopLevelWindow(HWND hwnd)
{
    WindowTableLock table;
    auto* top = TopLevelOf(table, table.Find(hwnd));
    return top ? top->hwnd : nullptr;
}

// The surface slot lives only on the top-level, so any descendant's handle reaches the same
// surface.
std::shared_ptr<void> GetSurfaceSlot(HWND hwnd)
{
    WindowTableLock table;
    auto* top = TopLevelOf(table, table.Find(hwnd));
    return top ? top->surface : nullptr;
}

// The new surface is set on the top-level of hwnd. Fails only when no top-level can be found.
bool SetSurfaceSlot(HWND hwnd, std::shared_ptr<void> surface)
{
    std::shared_ptr<void> old;
    {
        WindowTableLock table;
        auto* top = TopLevelOf(table, table.Find(hwnd));
        if (!top)
            return false;
        old = std::move(top->surface);
        top->surface = std::move(surface);
        NoteLayoutChange();
    }
    return true; // `old` is released here, outside the lock
}

// A null out pointer or an unknown window gives false and leaves out untouched.
bool GetWindowSurfaceGeometry(HWND hwnd, WindowSurfaceGeometry* out)
{
    if (!out)
        return false;
    WindowTableLock table;
    auto* r = table.Find(hwnd);
    return r && GeometryLocked(table, r, out);
}

// The cookie is the only way to remove the listener later.
int AddTopLevelListener(TopLevelListener listener)
{
    std::lock_guard lock(s_hookLock);
    int cookie = s_nextListenerCookie++;
    s_topLevelListeners.emplace(cookie, std::move(listener));
    return cookie;
}

// An unknown cookie is ignored.
void RemoveTopLevelListener(int cookie)
{
    std::lock_guard lock(s_hookLock);
    s_topLevelListeners.erase(cookie);
}

// Listeners are copied under the lock and called after it is released. A listener may add or
// remove listeners, and one removed during a notification can still be called that once.
void NotifyTopLevel(HWND topLevel, TopLevelEvent event)
{
    std::vector<TopLevelListener> listeners;
    {
        std::lock_guard lock(s_hookLock);
        for (auto& [cookie, l] : s_topLevelListeners)
            listeners.push_back(l);
    }
    for (auto& l : listeners)
        l(topLevel, event);
}

// Both hooks are swapped under one lock. MakeDc and ReleaseDC each copy their own hook separately.
void SetDcFactory(DcFactory factory, DcReleaser releaser)
{
    std::lock_guard lock(s_hookLock);
    s_dcFactory = std::move(factory);
    s_dcReleaser = std::move(releaser);
}

// Stored without the hook lock; storing null turns the lookup off.
void SetDcObjectLookup(DcObjectLookup lookup) { s_dcLookup.store(lookup); }

// A null dc or a missing lookup gives null without calling anything.
CDC* DcObjectFromHandle(HDC dc)
{
    auto lookup = s_dcLookup.load();
    return lookup && dc ? lookup(dc) : nullptr;
}

void SetDcHandleLookup(DcHandleLookup lookup) { s_dcHandleLookup.store(lookup); }

HDC DcHandleOfObject(CDC* dc)
{
    auto lookup = s_dcHandleLookup.load();
    return lookup && dc ? lookup(dc) : nullptr;
}

// Replaced under the hook lock; EraseWithClassBackground reads a copy.
void SetBackgroundEraser(BackgroundEraser eraser)
{
    std::lock_guard lock(s_hookLock);
    s_eraser = std::move(eraser);
}

// False when no eraser is installed or dc is null; otherwise the eraser's own answer.
bool EraseWithClassBackground(HWND hwnd, HDC dc, HBRUSH background)
{
    BackgroundEraser eraser;
    {
        std::lock_guard lock(s_hookLock);
        eraser = s_eraser;
    }
    return eraser && dc ? eraser(hwnd, dc, background) : false;
}

// ---- paint bookkeeping for the queue --------------------------------------------------------------------

std::uint32_t PaintSerial(HWND hwnd)
{
    // 0 for a handle that is not in the table.
    WindowTableLock table;
    auto* r = table.Find(hwnd);
    return r ? r->paintSerial : 0;
}

// Clears the update area and flags only if no invalidation bumped the serial since it was read.
// Children are left alone.
void ValidateIfUnchanged(HWND hwnd, std::uint32_t serial)
{
    WindowTableLock table;
    auto* r = table.Find(hwnd);
    if (r && r->paintSerial == serial)
        ValidateLocked(table, r, nullptr, false);
}

// An internal paint request counts even with an empty update area. A hidden window or hidden
// ancestor never needs painting.
bool NeedsPaint(HWND hwnd)
{
    WindowTableLock table;
    auto* r = table.Find(hwnd);
    if (!r || (r->update.IsRectEmpty() && !r->internalPaint))
        return false;
    for (auto* a = r; a; a = a->parent ? table.Find(a->parent) : nullptr)
        if (!(a->style & WS_VISIBLE))
            return false;
    return true;
}

} // namespace platform::msg

// ---- the classic functions ------------------------------------------------------------------------------

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase)
{
    // Without RDW_ALLCHILDREN, children are invalidated too only when the window lacks
    // WS_CLIPCHILDREN.
    return RedrawWindow(hwnd, rect, nullptr, RDW_INVALIDATE | (erase ? RDW_ERASE : 0u));
}

BOOL ValidateRect(HWND hwnd, const RECT* rect)
{
    // Goes through ValidateLocked, so a rect that covers only part of the update area changes
    // nothing.
    return RedrawWindow(hwnd, rect, nullptr, RDW_VALIDATE);
}

BOOL GetUpdateRect(HWND hwnd, RECT* rect, BOOL erase)
{
    // The state is read under the table lock, which is released before any message is sent.
    bool pending = false, needErase = false;
    {
        WindowTableLock table;
        auto* r = table.Find(hwnd);
        if (!r)
            return FALSE;
        // rect receives the update area even when it is empty.
        pending = !r->update.IsRectEmpty();
        needErase = r->erasePending;
        if (rect)
            *rect = r->update;
    }
    if (pending && erase && needErase) {
        // Erase now, as BeginPaint would; the area stays invalid for WM_PAINT.
        HDC dc = GetDC(hwnd);
        SendMessage(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
        ReleaseDC(hwnd, dc);
        // The lock is taken again because the handler may have destroyed the window. erasePending
        // is cleared whatever the message returned.
        WindowTableLock table;
        if (auto* r = table.Find(hwnd))
            r->erasePending = false;
    }
    return pending ? TRUE : FALSE;
}

BOOL UpdateWindow(HWND hwnd)
{
    // An unknown handle fails; a window with nothing to paint still succeeds.
    if (!IsWindow(hwnd))
        return FALSE;
    // WM_PAINT is sent directly, not queued. The serial is read first so that, if the handler
    // never called BeginPaint, the area is validated afterwards unless the handler invalidated
    // again meanwhile.
    if (NeedsPaint(hwnd)) {
        auto serial = PaintSerial(hwnd);
        SendMessage(hwnd, WM_PAINT, 0, 0);
        ValidateIfUnchanged(hwnd, serial);
    }
    return TRUE;
}

// The region argument is ignored; only rect and flags are used.
BOOL RedrawWindow(HWND hwnd, const RECT* rect, HRGN, UINT flags)
{
    std::shared_ptr<MessageQueue> wake;
    std::vector<HWND> updateNow;
    {
        LockedWindow window(hwnd);
        if (!window)
            return FALSE;
        const bool allChildren = (flags & RDW_ALLCHILDREN) != 0;
        if (flags & RDW_INVALIDATE) {
            // WS_CLIPCHILDREN is set for the duration of the call so InvalidateLocked skips the
            // children. The old style is restored before the lock is released, so no other thread
            // sees the change.
            if (flags & RDW_NOCHILDREN) {
                DWORD saved = window->style;
                window->style |= WS_CLIPCHILDREN;
                wake = InvalidateLocked(window, window.Record(), rect, (flags & RDW_ERASE) != 0, false);
                window->style = saved;
            } else {
                wake = InvalidateLocked(window, window.Record(), rect, (flags & RDW_ERASE) != 0, allChildren);
            }
        }
        // An internal paint has no area. It bumps the serial so a WM_PAINT already running does
        // not validate it away.
        if (flags & RDW_INTERNALPAINT) {
            window->internalPaint = true;
            ++window->paintSerial;
            wake = window->queue;
        }
        if (flags & RDW_NOINTERNALPAINT)
            window->internalPaint = false;
        // Runs after invalidation, so RDW_INVALIDATE together with RDW_VALIDATE leaves the window
        // valid.
        if (flags & RDW_VALIDATE)
            ValidateLocked(window, window.Record(), rect, allChildren);
        if (flags & RDW_NOERASE)
            window->erasePending = false;
        // RDW_ERASENOW is treated like RDW_UPDATENOW: both lead to a full UpdateWindow with
        // WM_PAINT.
        if (flags & (RDW_UPDATENOW | RDW_ERASENOW)) {
            updateNow.push_back(hwnd);
            if (!(flags & RDW_NOCHILDREN)) {
                // Children in z-order after their parent.
                for (std::size_t i = 0; i < updateNow.size(); ++i)
                    if (auto* w = window.Find(updateNow[i]))
                        for (HWND c : w->children)
                            updateNow.push_back(c);
            }
        }
    }
    // The queue is woken and the windows updated after the window lock is released, because
    // UpdateWindow sends messages.
    if (wake)
        wake->Wake();
    // UpdateWindow skips each window that NeedsPaint rejects.
    for (HWND h : updateNow)
        UpdateWindow(h);
    return TRUE;
}

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* paint)
{
    // A null paint pointer returns null with no change to the window.
    if (!paint)
        return nullptr;
    *paint = PAINTSTRUCT {};
    bool erase = false;
    {
        LockedWindow window(hwnd);
        if (!window)
            return nullptr;
        // rcPaint is in client coordinates and is empty when only an internal paint was pending.
        paint->rcPaint = window->update;
        erase = window->erasePending;
        // Painting takes the update area: what is invalidated from now on is painted next time.
        window->update.SetRectEmpty();
        window->erasePending = false;
        window->internalPaint = false;
    }
    // The frame's window scroll bars are painted with the client area (the update area is one
    // rectangle of the client; the bars are cheap to draw).
    if (GetWindowLongPtr(hwnd, GWL_STYLE) & (WS_HSCROLL | WS_VSCROLL))
        SendMessage(hwnd, WM_NCPAINT, 1, 0);
    // The DC is clipped to rcPaint, so drawing outside the taken area does not land.
    HDC dc = MakeDc(hwnd, DcKind::Paint, &paint->rcPaint);
    paint->hdc = dc;
    paint->fErase = FALSE;
    // fErase stays FALSE unless an erase was pending and WM_ERASEBKGND returned zero. The message
    // is sent even when dc is null.
    if (erase)
        paint->fErase = SendMessage(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0) ? FALSE : TRUE;
    return dc;
}

BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* paint)
{
    // Only releases the DC; the update area was already cleared by BeginPaint. Always returns
    // TRUE.
    if (paint && paint->hdc)
        ReleaseDC(hwnd, paint->hdc);
    return TRUE;
}

HDC GetDC(HWND hwnd)
{
    // A null hwnd is allowed and makes a request with no window.
    if (hwnd && !IsWindow(hwnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    // No paint area, so the clip is the whole visible client area.
    return MakeDc(hwnd, DcKind::Client, nullptr);
}

HDC GetWindowDC(HWND hwnd)
{
    if (hwnd && !IsWindow(hwnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    // Same as GetDC but with the origin and clip taken from the whole window rectangle.
    return MakeDc(hwnd, DcKind::Window, nullptr);
}

int ReleaseDC(HWND hwnd, HDC dc)
{
    // 0 only for a null dc; with no releaser installed the call still reports 1.
    if (!dc)
        return 0;
    DcReleaser releaser;
    {
        std::lock_guard lock(s_hookLock);
        releaser = s_dcReleaser;
    }
    if (releaser)
        releaser(hwnd, dc);
    return 1;
}
