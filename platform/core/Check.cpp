#include "platform/core/Check.h"

#include "platform/core/Sync.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace platform {

namespace {
std::atomic<CheckReportHook> g_reportHook { nullptr };
} // namespace

void CheckFailed(const char* file, int line, const char* condition)
{
    char text[512];
    std::snprintf(text, sizeof text, "%s:%d: check failed: %s", file, line, condition);
    std::fprintf(stderr, "%s\n", text);
    std::fflush(stderr);
    if (CheckReportHook hook = g_reportHook.load())
        hook(text);
    std::abort();
}

void SetCheckReportHook(CheckReportHook hook) { g_reportHook.store(hook); }

bool IsUserInterfaceThread()
{
    // The main thread's kernel id is the process id. Checks run on every packet a monitor sends,
    // so each thread answers once, from its cached id.
    thread_local const bool main = ::GetCurrentThreadId() == static_cast<DWORD>(::getpid());
    return main;
}

} // namespace platform
