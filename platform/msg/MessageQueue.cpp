// The per-thread message queue: posting, cross-thread sending, retrieval, timers, descriptor
// watches and the one wait of the thread.
#include "platform/msg/MessageQueue.h"

#include "platform/core/Clock.h"
#include "platform/core/Sync.h"
#include "platform/msg/WindowApi.h"
#include "platform/msg/WindowInternal.h"

#include <algorithm>
#include <map>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>
#include <utility>

namespace platform::msg {
namespace {

// ---- the registry of live queues ------------------------------------------------------------

// The registry is never destroyed: threads that end while the process exits still unregister.
struct Registry
{
    std::mutex lock; // guards the maps; taken with no other lock held, or after a queue lock
    // Holds weak_ptrs, so the registry never keeps a queue alive; a lookup yields null once the
    // thread's holder has released the queue.
    std::map<DWORD, std::weak_ptr<MessageQueue>> queues;
    // Maps a watch cookie to the queue that owns the watch, so that SetWatchedEvents and UnwatchFd
    // work from any thread.
    std::map<int, std::weak_ptr<MessageQueue>> watchOwners;
    // Starts at 1 and only grows, so every cookie is positive.
    int nextWatchCookie = 1;
};
Registry& TheRegistry()
{
    // Allocated on the heap and never deleted, so thread_local destructors that run during process
    // exit can still lock the registry and erase entries.
    static Registry* registry = new Registry;
    return *registry;
}
std::mutex& s_registryLock = TheRegistry().lock;
auto& s_queues = TheRegistry().queues;
auto& s_watchOwners = TheRegistry().watchOwners;
int& s_nextWatchCookie = TheRegistry().nextWatchCookie;
// Ensures the clock listener is added once per process, when the first queue is made.
std::once_flag s_clockListenerOnce;

void WakeAllQueues()
{
    // Live queues are collected under the registry lock and woken after it is released.
    std::vector<std::shared_ptr<MessageQueue>> queues;
    {
        std::lock_guard lock(s_registryLock);
        for (auto& [id, weak] : s_queues)
            if (auto q = weak.lock())
                queues.push_back(std::move(q));
    }
    for (auto& q : queues)
        q->Wake();
}

// The thread's queue; ending the thread shuts it down.
struct QueueHolder
{
    std::shared_ptr<MessageQueue> queue;
    // Runs when the thread ends. EndCurrentThreadQueue empties the holder first, so this
    // destructor then finds nothing left to shut down.
    ~QueueHolder()
    {
        if (queue)
            queue->Shutdown();
    }
};
thread_local QueueHolder t_holder;

class PollBackend : public WaitBackend
{
public:
    // When a signal interrupts poll, the call is repeated with the full timeout again. Any other
    // error returns as though the wait had ended.
    void Wait(pollfd* fds, std::size_t count, int timeoutMs) override
    {
        for (;;) {
            int rc = ::poll(fds, count, timeoutMs);
            if (rc >= 0 || errno != EINTR)
                return;
        }
    }
};

// 0,0 means no filter. Otherwise the bounds are inclusive: min = max = WM_TIMER matches WM_TIMER
// alone.
bool InRange(UINT message, UINT filterMin, UINT filterMax)
{
    if (filterMin == 0 && filterMax == 0)
        return true;
    return message >= filterMin && message <= filterMax;
}

} // namespace

DWORD CurrentThreadId() { return ::GetCurrentThreadId(); }

// ---- life ---------------------------------------------------------------------------------------

MessageQueue::MessageQueue(DWORD threadId)
    : m_threadId(threadId)
    , m_wakeFd(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
    , m_backend(std::make_unique<PollBackend>())
{
}

MessageQueue::~MessageQueue()
{
    if (m_wakeFd >= 0)
        ::close(m_wakeFd);
}

std::shared_ptr<MessageQueue> MessageQueue::Current()
{
    // On a thread's first call, the queue is made and registered under the thread id, replacing
    // any entry left by an ended thread that had the same id.
    if (!t_holder.queue) {
        std::call_once(s_clockListenerOnce, [] { AddClockListener(WakeAllQueues); });
        // Uses plain new because the constructor is private, so make_shared cannot reach it.
        t_holder.queue = std::shared_ptr<MessageQueue>(new MessageQueue(CurrentThreadId()));
        std::lock_guard lock(s_registryLock);
        s_queues[t_holder.queue->m_threadId] = t_holder.queue;
    }
    return t_holder.queue;
}

// Never creates a queue.
std::shared_ptr<MessageQueue> MessageQueue::CurrentIfAny() { return t_holder.queue; }

void EndCurrentThreadQueue()
{
    // The thread_local is cleared before Shutdown runs, so a later Current() on this thread makes
    // a new queue.
    if (auto queue = std::exchange(t_holder.queue, nullptr))
        queue->Shutdown();
}

std::shared_ptr<MessageQueue> MessageQueue::ForThread(DWORD threadId)
{
    std::lock_guard lock(s_registryLock);
    auto it = s_queues.find(threadId);
    // Null both for an unknown id and for a queue that has already been destroyed.
    return it == s_queues.end() ? nullptr : it->second.lock();
}

// False on every other thread, and also on the owning thread after EndCurrentThreadQueue.
bool MessageQueue::IsCurrentThread() const { return t_holder.queue.get() == this; }

bool MessageQueue::IsAlive() const
{
    // m_lock is not mutable, hence the const_cast.
    std::lock_guard lock(const_cast<std::mutex&>(m_lock));
    return m_alive;
}

void MessageQueue::Shutdown()
{
    std::deque<std::shared_ptr<SentMessage>> sent;
    std::vector<HWND> windows;
    std::vector<int> watchCookies;
    {
        std::lock_guard lock(m_lock);
        // After this, Post, PostInput, EnqueueSent and SetTimer all refuse, so nothing can be
        // added once the queues are cleared.
        m_alive = false;
        sent.swap(m_sent);
        m_posted.clear();
        m_input.clear();
        m_timers.clear();
        for (auto& w : m_watches)
            watchCookies.push_back(w.cookie);
        m_watches.clear();
        windows.swap(m_windows);
    }
    // Senders are answered outside the queue lock. result is written before done is stored with
    // release, so a sender that reads done with acquire sees the 0.
    for (auto& s : sent) {
        s->result = 0;
        s->done.store(true, std::memory_order_release);
        if (s->sender)
            s->sender->Wake();
    }
    {
        std::lock_guard lock(s_registryLock);
        auto it = s_queues.find(m_threadId);
        // Erased only when the entry still points to this queue: a newer queue on a reused thread
        // id must stay registered.
        if (it != s_queues.end() && it->second.lock().get() == this)
            s_queues.erase(it);
        for (int cookie : watchCookies)
            s_watchOwners.erase(cookie);
    }
    FreeWindowsOfEndedThread(windows);
}

void MessageQueue::SetWaitBackend(std::unique_ptr<WaitBackend> backend)
{
    // Null puts the poll back end back.
    m_backend = backend ? std::move(backend) : std::make_unique<PollBackend>();
}

// ---- waking ---------------------------------------------------------------------------------------

void MessageQueue::Wake()
{
    // The eventfd counter adds up, so several wakes before one drain make a single readable state.
    // A failed write is ignored.
    std::uint64_t one = 1;
    [[maybe_unused]] auto n = ::write(m_wakeFd, &one, sizeof one);
}

void MessageQueue::WakeForWatches()
{
    // The queue's own thread gathers the watches anew before it waits again: waking it would
    // only cost it a round for nothing (a socket's watch changes with every read).
    if (!IsCurrentThread())
        Wake();
}

void MessageQueue::DrainWake()
{
    std::uint64_t count = 0;
    // Without EFD_SEMAPHORE, one read resets the counter to 0 and takes every pending wake at
    // once. Because the descriptor is nonblocking, the read returns at once when none is pending.
    [[maybe_unused]] auto n = ::read(m_wakeFd, &count, sizeof count);
}

void MessageQueue::WaitForWake(int timeoutMs)
{
    pollfd fd { m_wakeFd, POLLIN, 0 };
    // A fresh PollBackend is used, not m_backend, so a host back end takes no part in this wait
    // and no watch callback runs.
    PollBackend().Wait(&fd, 1, timeoutMs);
    if (fd.revents & POLLIN)
        DrainWake();
}

// ---- posting and sending ------------------------------------------------------------------------

bool MessageQueue::Post(const MSG& msg)
{
    {
        std::lock_guard lock(m_lock);
        if (!m_alive)
            return false;
        m_posted.push_back(msg);
    }
    Wake();
    return true;
}

bool MessageQueue::PostInput(InputEvent event)
{
    {
        std::lock_guard lock(m_lock);
        if (!m_alive)
            return false;
        // Serials rise from 1 in queue order, which lets TakeInput find an event again after it
        // has dropped the lock.
        event.serial = m_nextInputSerial++;
        m_input.push_back(event);
    }
    Wake();
    return true;
}

void MessageQueue::PostQuit(int exitCode)
{
    {
        std::lock_guard lock(m_lock);
        // Set even after Shutdown; no alive check applies here.
        m_quit = true;
        m_quitCode = exitCode;
    }
    Wake();
}

bool MessageQueue::EnqueueSent(const std::shared_ptr<SentMessage>& sent)
{
    {
        std::lock_guard lock(m_lock);
        // False tells the sender that nobody will answer.
        if (!m_alive)
            return false;
        m_sent.push_back(sent);
    }
    Wake();
    return true;
}

namespace {
// Counts nested handling: a sent handler that pumps and takes another sent message raises it to 2.
thread_local int t_inSendDepth = 0;
}

bool InSendMessageNow() { return t_inSendDepth > 0; }

bool MessageQueue::ProcessIncomingSent()
{
    bool any = false;
    for (;;) {
        std::shared_ptr<SentMessage> sent;
        {
            std::lock_guard lock(m_lock);
            if (m_sent.empty())
                return any;
            // One message is taken at a time and the lock is released before it runs, so the
            // handler may post, send, pump or re-enter this function.
            sent = std::move(m_sent.front());
            m_sent.pop_front();
        }
        any = true;
        ++t_inSendDepth;
        LRESULT result = 0;
        // A message to a window destroyed since it was sent returns 0 without a call.
        if (sent->call)
            result = sent->call();
        else if (IsLiveWindow(sent->hwnd))
            result = CallWindowDirect(sent->hwnd, sent->message, sent->wParam, sent->lParam);
        --t_inSendDepth;
        sent->result = result;
        sent->done.store(true, std::memory_order_release);
        // Wakes the sender, which is waiting on its own eventfd.
        if (sent->sender)
            sent->sender->Wake();
    }
}

// ---- retrieval ------------------------------------------------------------------------------------

bool MessageQueue::TakePosted(MSG* msg, HWND filter, UINT filterMin, UINT filterMax, bool remove)
{
    std::lock_guard lock(m_lock);
    for (auto it = m_posted.begin(); it != m_posted.end();) {
        // A message to a window destroyed after it was posted is dropped here.
        if (it->hwnd && !IsLiveWindow(it->hwnd)) {
            it = m_posted.erase(it);
            continue;
        }
        // Messages that do not match stay where they are, so posting order is kept for a later,
        // wider retrieval.
        if (InRange(it->message, filterMin, filterMax) && MatchesWindowFilter(it->hwnd, filter)) {
            *msg = *it;
            // With PM_NOREMOVE the message stays, and the next retrieval returns it again.
            if (remove)
                m_posted.erase(it);
            return true;
        }
        ++it;
    }
    return false;
}

bool MessageQueue::TakeInput(MSG* msg, HWND filter, UINT filterMin, UINT filterMax, bool remove)
{
    // The lock is not held while routing: hit testing and activation send messages, whose
    // handlers may pump this queue again. Events are therefore found again by serial.
    auto eraseEvent = [&](std::uint64_t serial) {
        std::lock_guard lock(m_lock);
        auto it = std::find_if(m_input.begin(), m_input.end(), [&](auto& e) { return e.serial == serial; });
        if (it == m_input.end())
            return false;
        m_input.erase(it);
        return true;
    };
    // Serials rise along the deque, so each search starts past the events already found outside
    // the filter.
    std::uint64_t after = 0; // events up to this serial did not match the filter
    for (;;) {
        InputEvent event;
        {
            std::lock_guard lock(m_lock);
            auto it = std::find_if(m_input.begin(), m_input.end(), [&](auto& e) { return e.serial > after; });
            if (it == m_input.end())
                return false;
            event = *it;
        }
        RoutedInput routed;
        if (!RouteInput(event, &routed)) {
            eraseEvent(event.serial); // reaches no window
            continue;
        }
        if (!InRange(routed.msg.message, filterMin, filterMax) || !MatchesWindowFilter(routed.msg.hwnd, filter)) {
            // The event stays queued for a retrieval with a wider filter.
            after = event.serial;
            continue;
        }
        // A peek returns the routing without committing it; the event is routed again when it is
        // removed, and sees whatever changed in between.
        if (!remove) {
            *msg = routed.msg;
            return true;
        }
        // False when a nested loop, run during routing, already removed the event.
        if (!eraseEvent(event.serial))
            continue; // taken meanwhile by a nested loop
        auto owner = QueueOfWindow(routed.msg.hwnd);
        // The event is already erased here. When the window has no queue, the input is dropped.
        if (owner.get() != this) {
            // The input now belongs to a window of another thread: it gets the routed message.
            if (owner)
                owner->Post(routed.msg);
            continue;
        }
        // When this returns false the event is already erased, so the loop moves on to the next
        // one.
        if (!CommitRoutedInput(event, routed))
            continue;
        *msg = routed.msg;
        return true;
    }
}

bool MessageQueue::TakePaint(MSG* msg, HWND filter, UINT filterMin, UINT filterMax)
{
    // Nothing is stored or removed: while NeedsPaint holds, every call makes the same WM_PAINT for
    // the first such window in creation order.
    if (!InRange(WM_PAINT, filterMin, filterMax))
        return false;
    for (HWND hwnd : Windows()) {
        if (NeedsPaint(hwnd) && MatchesWindowFilter(hwnd, filter)) {
            *msg = MSG { hwnd, WM_PAINT, 0, 0, static_cast<DWORD>(MonotonicMs()), CurrentCursorPos() };
            return true;
        }
    }
    return false;
}

bool MessageQueue::TakeTimer(MSG* msg, HWND filter, UINT filterMin, UINT filterMax, bool remove)
{
    if (!InRange(WM_TIMER, filterMin, filterMax))
        return false;
    std::lock_guard lock(m_lock);
    auto now = MonotonicMs();
    for (auto it = m_timers.begin(); it != m_timers.end();) {
        // Timers of destroyed windows are pruned lazily, here.
        if (it->hwnd && !IsLiveWindow(it->hwnd)) {
            it = m_timers.erase(it);
            continue;
        }
        // Example: interval 100, due 1000, taken at 1350 with remove gives a next due of 1450. A
        // peek leaves due unchanged.
        if (it->due <= now && MatchesWindowFilter(it->hwnd, filter)) {
            *msg = MSG { it->hwnd, WM_TIMER, it->id, reinterpret_cast<LPARAM>(it->proc), static_cast<DWORD>(now),
                         CurrentCursorPos() };
            // A late timer fires once, not once per missed period.
            if (remove)
                it->due = now + it->interval;
            return true;
        }
        ++it;
    }
    return false;
}

bool MessageQueue::Retrieve(MSG* msg, HWND filter, UINT filterMin, UINT filterMax, UINT removeFlags, bool wait)
{
    // Each round goes through sent messages, watches, posted, input, quit, held input, paint and
    // timer, then waits when asked to.
    const bool remove = (removeFlags & PM_REMOVE) != 0;
    // Right after a wait the watches were just polled (and their callbacks run) by that wait:
    // only a retrieval that did not wait first looks at them without waiting.
    bool watchesPolled = false;
    for (;;) {
        // Runs at the start of each round, so sent messages that arrived during a wait are handled
        // before anything else.
        ProcessIncomingSent();
        bool haveWatches;
        {
            std::lock_guard lock(m_lock);
            haveWatches = !m_watches.empty();
        }
        if (haveWatches && !watchesPolled) {
            // A zero-timeout poll runs ready callbacks. Those may send, so incoming sent messages
            // are handled again afterwards.
            WaitAndRunWatches(0);
            ProcessIncomingSent();
        }
        bool found = TakePosted(msg, filter, filterMin, filterMax, remove);
        if (!found)
            found = TakeInput(msg, filter, filterMin, filterMax, remove);
        // Quit is reported only when nothing posted or input matched the filter.
        if (!found && InRange(WM_QUIT, filterMin, filterMax)) {
            std::lock_guard lock(m_lock);
            if (m_quit) {
                *msg = MSG { nullptr, WM_QUIT, static_cast<WPARAM>(m_quitCode), 0,
                             static_cast<DWORD>(MonotonicMs()), CurrentCursorPos() };
                if (remove)
                    m_quit = false;
                found = true;
            }
        }
        // After held input is handed over, the round restarts so TakeInput gets it before any
        // paint or timer.
        if (!found && m_backend->HandOverHeldInput())
            continue; // input goes before paints and timers
        if (!found)
            found = TakePaint(msg, filter, filterMin, filterMax);
        if (!found)
            found = TakeTimer(msg, filter, filterMin, filterMax, remove);
        if (found) {
            NoteMessageRetrieved(*msg);
            if (remove)
                NoteInputRetrieved(*msg);
            return true;
        }
        if (!wait)
            return false;
        WaitForWork();
        // That wait just ran the watches, so the next round skips the zero-timeout poll.
        watchesPolled = true;
    }
}

// A peek with no filter that does not wait. It still handles incoming sent messages and runs ready
// watch callbacks.
bool MessageQueue::HasPendingWork()
{
    MSG msg;
    return Retrieve(&msg, nullptr, 0, 0, PM_NOREMOVE, false);
}

// ---- waiting ----------------------------------------------------------------------------------------

int MessageQueue::MsUntilNextTimer()
{
    // Under the test clock time only moves when a test advances it, and every advance wakes all
    // queues: no real-time time-out is needed.
    std::lock_guard lock(m_lock);
    // -1 means no limit.
    if (m_timers.empty())
        return -1;
    auto now = MonotonicMs();
    // A due timer is taken at once; one with a tolerance wakes the thread only once that has
    // passed too (meanwhile any other wake-up takes it).
    std::uint64_t next = UINT64_MAX;
    for (auto& t : m_timers) {
        // A due timer returns 0 whatever its tolerance.
        if (t.due <= now)
            return 0;
        // Example: due 1000, tolerance 50, now 900 gives a wait of 150 ms.
        next = std::min(next, t.due + t.tolerance);
    }
    if (IsTestClock())
        return -1;
    // next is past now here, since any due timer returned 0 already. The cap of 24 hours keeps the
    // cast to int in range.
    return static_cast<int>(std::min<std::uint64_t>(next - now, 24u * 3600 * 1000));
}

void MessageQueue::WaitForWork() { WaitAndRunWatches(MsUntilNextTimer()); }

void MessageQueue::PollNow() { WaitAndRunWatches(0); }

int MessageQueue::GatherWait(std::vector<pollfd>& fds)
{
    // The cookies are discarded; the host only needs the descriptors and the timeout.
    std::vector<int> cookies;
    GatherFds(fds, cookies);
    return MsUntilNextTimer();
}

void MessageQueue::GatherFds(std::vector<pollfd>& fds, std::vector<int>& cookies)
{
    fds.clear();
    cookies.clear();
    // The wake descriptor is always at index 0, so cookies[i - 1] pairs with fds[i].
    fds.push_back(pollfd { m_wakeFd, POLLIN, 0 });
    std::lock_guard lock(m_lock);
    for (auto& w : m_watches) {
        // A watch with events 0 is paused, and a running one is left out, so a nested pump in its
        // callback does not run it again.
        if (w.events != 0 && !w.running) {
            fds.push_back(pollfd { w.fd, w.events, 0 });
            cookies.push_back(w.cookie);
        }
    }
}

void MessageQueue::WaitAndRunWatches(int timeoutMs)
{
    std::vector<pollfd> fds;
    std::vector<int> cookies;
    GatherFds(fds, cookies);
    m_backend->Wait(fds.data(), fds.size(), timeoutMs);
    // Draining here keeps the eventfd from staying readable and ending the next wait at once.
    if (fds[0].revents & POLLIN)
        DrainWake();
    for (std::size_t i = 1; i < fds.size(); ++i) {
        if (fds[i].revents == 0)
            continue;
        int cookie = cookies[i - 1];
        std::shared_ptr<FdCallback> callback;
        {
            std::lock_guard lock(m_lock);
            auto it = std::find_if(m_watches.begin(), m_watches.end(), [&](auto& w) { return w.cookie == cookie; });
            // Checked again under the lock: an earlier callback of this round may have removed or
            // paused the watch.
            if (it == m_watches.end() || it->running || it->events == 0)
                continue;
            it->running = true;
            // The copy keeps the callback alive even if the callback removes its own watch.
            callback = it->callback;
        }
        (*callback)(fds[i].fd, fds[i].revents);
        std::lock_guard lock(m_lock);
        auto it = std::find_if(m_watches.begin(), m_watches.end(), [&](auto& w) { return w.cookie == cookie; });
        if (it != m_watches.end())
            it->running = false;
    }
}

// ---- timers ---------------------------------------------------------------------------------------------

UINT_PTR MessageQueue::SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs, TIMERPROC proc, UINT toleranceMs)
{
    // Classic limits: at least 10 ms between two firings.
    UINT interval = std::max<UINT>(elapseMs, 10);
    {
        std::lock_guard lock(m_lock);
        if (!m_alive)
            return 0;
        // For a thread timer (no window), a nonzero id is reused only when such a timer already
        // exists; otherwise a new id comes from m_nextThreadTimerId.
        if (!hwnd) {
            auto it = std::find_if(m_timers.begin(), m_timers.end(),
                                   [&](auto& t) { return !t.hwnd && t.id == id && id != 0; });
            if (it == m_timers.end())
                id = m_nextThreadTimerId++;
        }
        // A timer with the same window and id is replaced, which restarts its countdown from now.
        auto it = std::find_if(m_timers.begin(), m_timers.end(), [&](auto& t) { return t.hwnd == hwnd && t.id == id; });
        Timer timer { hwnd, id, interval, MonotonicMs() + interval, proc, toleranceMs };
        if (it != m_timers.end())
            *it = timer;
        else
            m_timers.push_back(timer);
    }
    Wake();
    // Window timers return their id, or 1 when the id is 0; thread timers return the id used. A
    // dead queue returns 0.
    return hwnd ? (id ? id : 1) : id;
}

bool MessageQueue::KillTimer(HWND hwnd, UINT_PTR id)
{
    std::lock_guard lock(m_lock);
    // Needs an exact match on window and id; a thread timer needs the id that SetTimer returned.
    auto it = std::find_if(m_timers.begin(), m_timers.end(), [&](auto& t) { return t.hwnd == hwnd && t.id == id; });
    if (it == m_timers.end())
        return false;
    m_timers.erase(it);
    return true;
}

void MessageQueue::KillTimersOf(HWND hwnd)
{
    std::lock_guard lock(m_lock);
    std::erase_if(m_timers, [&](auto& t) { return t.hwnd == hwnd; });
}

// ---- watches ----------------------------------------------------------------------------------------------

int MessageQueue::AddWatch(int fd, short events, FdCallback callback)
{
    int cookie;
    {
        // The registry lock and the queue lock are taken one after the other, never together.
        std::lock_guard lock(s_registryLock);
        cookie = s_nextWatchCookie++;
        // weak_from_this works because Current() always owns the queue through a shared_ptr.
        s_watchOwners[cookie] = weak_from_this();
    }
    {
        std::lock_guard lock(m_lock);
        m_watches.push_back(Watch { cookie, fd, events, std::make_shared<FdCallback>(std::move(callback)), false });
    }
    WakeForWatches();
    return cookie;
}

bool MessageQueue::SetWatchEvents(int cookie, short events)
{
    {
        std::lock_guard lock(m_lock);
        auto it = std::find_if(m_watches.begin(), m_watches.end(), [&](auto& w) { return w.cookie == cookie; });
        if (it == m_watches.end())
            return false;
        // Events 0 pause the watch without removing it.
        it->events = events;
    }
    WakeForWatches();
    return true;
}

bool MessageQueue::RemoveWatch(int cookie)
{
    {
        std::lock_guard lock(m_lock);
        auto it = std::find_if(m_watches.begin(), m_watches.end(), [&](auto& w) { return w.cookie == cookie; });
        if (it == m_watches.end())
            return false;
        // If the callback is running now, WaitAndRunWatches still holds a shared_ptr to it.
        m_watches.erase(it);
    }
    WakeForWatches();
    return true;
}

// ---- windows of the thread ----------------------------------------------------------------------------

void MessageQueue::AddWindow(HWND hwnd)
{
    std::lock_guard lock(m_lock);
    m_windows.push_back(hwnd);
}

void MessageQueue::RemoveWindow(HWND hwnd)
{
    std::lock_guard lock(m_lock);
    std::erase(m_windows, hwnd);
}

std::vector<HWND> MessageQueue::Windows()
{
    std::lock_guard lock(m_lock);
    // Returns a copy, so TakePaint can iterate without the lock.
    return m_windows;
}

// ---- descriptor watches: the public entry points --------------------------------------------------------

int WatchFd(int fd, short events, FdCallback callback)
{
    // The watch belongs to the calling thread's queue, so its callback runs on that thread.
    return MessageQueue::Current()->AddWatch(fd, events, std::move(callback));
}

namespace {
std::shared_ptr<MessageQueue> WatchOwner(int cookie)
{
    std::lock_guard lock(s_registryLock);
    auto it = s_watchOwners.find(cookie);
    return it == s_watchOwners.end() ? nullptr : it->second.lock();
}
} // namespace

void SetWatchedEvents(int cookie, short events)
{
    // An unknown cookie, or one whose queue has ended, does nothing.
    if (auto q = WatchOwner(cookie))
        q->SetWatchEvents(cookie, events);
}

void UnwatchFd(int cookie)
{
    auto q = WatchOwner(cookie);
    {
        std::lock_guard lock(s_registryLock);
        // The entry is erased even when the queue is gone, so the cookie never resolves again.
        s_watchOwners.erase(cookie);
    }
    if (q)
        q->RemoveWatch(cookie);
}

} // namespace platform::msg
