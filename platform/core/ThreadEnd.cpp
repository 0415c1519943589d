// The hooks a thread runs before its end is told.
#include "platform/core/ThreadEnd.h"

#include <mutex>
#include <vector>

namespace platform {
namespace {

struct Hooks
{
    // Guards list; taken alone, and never while a hook runs.
    std::mutex lock;
    std::vector<ThreadEndHook> list;
};

// Lives to the program's very end: threads may end while the program's statics go.
Hooks& TheHooks()
{
    static auto* hooks = new Hooks;
    return *hooks;
}

} // namespace

void AddThreadEndHook(ThreadEndHook hook)
{
    if (!hook)
        return;
    Hooks& hooks = TheHooks();
    std::lock_guard lock(hooks.lock);
    hooks.list.push_back(hook);
}

void RunThreadEndHooks()
{
    Hooks& hooks = TheHooks();
    std::vector<ThreadEndHook> list;
    {
        std::lock_guard lock(hooks.lock);
        list = hooks.list;
    }
    for (ThreadEndHook hook : list)
        hook();
}

} // namespace platform
