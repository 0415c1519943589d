// What a thread gives back before its end is told.
//
// A thread of the platform (CWinThread) tells its end to whoever waits for it as its last act,
// and the program's user-interface thread ends when the program's message loop has ended. What
// a thread still holds at that moment (its per-thread drawing state, and the library threads
// that work for it) would otherwise be given back only as the thread goes, after the waiter has
// gone on: ending the program meanwhile. A module that keeps such per-thread state registers
// one hook, which gives back the calling thread's share and returns once that is done.
#pragma once

namespace platform {

using ThreadEndHook = void (*)();

// Registers `hook` for every thread from now on, in the order registered (a module registers
// once, at load).
void AddThreadEndHook(ThreadEndHook hook);

// Runs the registered hooks on the calling thread: CWinThread before it tells its end, the
// program's main function once its message loop has ended and its application has exited.
void RunThreadEndHooks();

} // namespace platform
