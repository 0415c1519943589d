// Leaving a dispatch of GLib's loop when the display goes away in the middle of it.
//
// Xlib tells of a lost connection from inside the call that found it, through the exit handler
// (GtkHost.cpp); when the handler returns, that call returns as failed, and so does every later
// one. GDK does not check every answer it asks for: a reply that never came leaves a pointer
// unset or null, and GDK, still handling the event in whose dispatch the server ended, uses it
// (the process dies of SIGSEGV where it should end in order). So the handler does not return
// into such code: it jumps back to the dispatch that called it, and the dispatch returns as if
// it had finished; nothing of GLib's loop runs again once the display is gone (the waits poll
// the queue alone).
//
// The jump is taken only when every frame it leaves is the toolkit's own C code (GTK, GDK,
// GLib, GObject, Xlib and its extensions): no destructor of the program, no lock of a library
// that other threads share (cairo's and pango's font caches are), nothing the program still
// counts on is left behind. The frames left are GLib's and GDK's bookkeeping of that dispatch,
// which nothing reads again without the display. When a frame of the program lies between (a
// handler of ours that called the toolkit), the handler returns as before and the program's
// code notices the loss by itself.
#include "platform/host/gtk/GtkHostInternal.h"

#include <glib.h>

#include <csetjmp>
#include <cstdint>
#include <cstring>
#include <dlfcn.h>
#include <unwind.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace platform::host::gtk {

namespace {

// A dispatch in progress that the display's loss may leave: where to come back to, and the frame
// it runs in (every frame it called lies below that address). Host thread only.
struct LeavableDispatch
{
    sigjmp_buf landing;
    std::uintptr_t frame;
    LeavableDispatch* outer;
};
LeavableDispatch* s_innermost = nullptr;

// The libraries whose frames a jump may leave: C code with no lock another thread would wait
// for, and no state the program reads again once the display is gone.
constexpr const char* kToolkitLibraries[] = {
    "libgtk-3.so", "libgdk-3.so", "libglib-2.0.so", "libgobject-2.0.so",
    "libX11.so", "libX11-xcb.so", "libxcb.so", "libXi.so", "libXext.so", "libXfixes.so",
    "libXrandr.so", "libXinerama.so", "libXcursor.so", "libXcomposite.so", "libXdamage.so",
};

bool InToolkitLibrary(std::uintptr_t address)
{
    Dl_info info {};
    if (::dladdr(reinterpret_cast<void*>(address), &info) == 0 || info.dli_fname == nullptr)
        return false;
    const char* slash = std::strrchr(info.dli_fname, '/');
    const char* name = slash != nullptr ? slash + 1 : info.dli_fname;
    for (const char* library : kToolkitLibraries)
        if (std::strncmp(name, library, std::strlen(library)) == 0)
            return true;
    return false;
}

// The walk up the stack from the exit handler to the dispatch. The handler's own frames (and the
// unwinder's) come first; from the first frame of the toolkit on (Xlib, which called the
// handler), every frame up to the dispatch's must be the toolkit's. The unwinder tells where each
// frame's stack lies: the walk has reached the dispatch once a frame lies above the dispatch's
// frame address; the frame before it may be the dispatch's own (which of them comes first
// depends on whether the unwinder tells a frame's stack by its top or by its bottom).
struct Walk
{
    std::uintptr_t dispatchFrame { 0 };
    bool inToolkit { false };
    int others { 0 }; // frames not of the toolkit since the first that was
    bool lastWasOther { false };
    bool reached { false };
};

_Unwind_Reason_Code Step(_Unwind_Context* context, void* argument)
{
    Walk& walk = *static_cast<Walk*>(argument);
    if (_Unwind_GetCFA(context) > walk.dispatchFrame) {
        walk.reached = true;
        return _URC_END_OF_STACK;
    }
    int beforeInstruction = 0;
    std::uintptr_t ip = _Unwind_GetIPInfo(context, &beforeInstruction);
    // A return address may lie just past the call's function; the call itself is before it.
    if (!beforeInstruction && ip != 0)
        --ip;
    const bool toolkit = InToolkitLibrary(ip);
    walk.inToolkit = walk.inToolkit || toolkit;
    walk.lastWasOther = walk.inToolkit && !toolkit;
    if (walk.lastWasOther && ++walk.others > 1)
        return _URC_END_OF_STACK;
    return _URC_NO_REASON;
}

} // namespace

__attribute__((noinline)) void DispatchLeavable(GMainContext* context)
{
    LeavableDispatch dispatch;
    // The frame's own address: every frame this one calls lies below it (the stack grows down).
    dispatch.frame = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
    dispatch.outer = s_innermost;
    if (sigsetjmp(dispatch.landing, 0) == 0) {
        s_innermost = &dispatch;
        g_main_context_dispatch(context);
    }
    s_innermost = dispatch.outer;
}

void LeaveDispatchOfLostDisplay()
{
    if (s_innermost == nullptr)
        return;
    Walk walk;
    walk.dispatchFrame = s_innermost->frame;
    _Unwind_Backtrace(Step, &walk);
    // At most one frame not of the toolkit: the dispatch's own, the last before the walk ended.
    if (!walk.reached || !walk.inToolkit || walk.others > 1 || (walk.others == 1 && !walk.lastWasOther))
        return;
#if defined(__SANITIZE_ADDRESS__)
    // What the frames left behind point to is the toolkit's, not lost by the program: the leak
    // check runs now, while they still hold it, and not again when the program ends.
    __lsan_do_leak_check();
#endif
    siglongjmp(s_innermost->landing, 1);
}

} // namespace platform::host::gtk
