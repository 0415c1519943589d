// The window host's connection to its display. When the display goes away under a running
// program (the X server ends with the desktop session: a logout, a shutdown), the host keeps the
// program alive instead of letting the display library end the process, and says so here; the
// listener (platform/sys's termination requests) takes it as a request to end in order. Without
// a display host nothing here is ever told.
#pragma once

#include <functional>

namespace platform::msg {

// For hosts, on their thread: the display connection is gone. Called from inside the display
// library's own error handling, so it only notes the loss and calls the listener, which must do
// no more than queue work for later. Told once; later calls do nothing.
void TellDisplayLost();
// Whether the host's display connection is gone (any thread).
bool IsDisplayLost();

// Who hears of the loss (on the host's thread); null removes it.
void SetDisplayLostListener(std::function<void()> listener);

} // namespace platform::msg
