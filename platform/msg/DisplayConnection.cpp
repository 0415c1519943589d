// The window host's display connection: its loss, told once to one listener.
#include "platform/msg/DisplayConnection.h"

#include <atomic>
#include <mutex>

namespace platform::msg {

namespace {

std::atomic<bool> s_lost { false };
std::mutex s_listenerLock; // guards s_listener
std::function<void()> s_listener;

} // namespace

void TellDisplayLost()
{
    if (s_lost.exchange(true))
        return;
    std::function<void()> listener;
    {
        std::lock_guard lock(s_listenerLock);
        listener = s_listener;
    }
    if (listener)
        listener();
}

bool IsDisplayLost() { return s_lost.load(); }

void SetDisplayLostListener(std::function<void()> listener)
{
    std::lock_guard lock(s_listenerLock);
    s_listener = std::move(listener);
}

} // namespace platform::msg
