// Waiting for a state that another thread, another program or the display brings: polled until
// it holds, under a deadline generous enough for a loaded machine (only a failing test reaches
// it), never for a fixed time. On failure the result says what was awaited and, when the caller
// says how to look, what there was at the deadline; ASSERT_TRUE and EXPECT_TRUE print it.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>

namespace testkit {

// The bound of a wait for a state that another process, thread or the display brings.
constexpr auto kStateDeadline = std::chrono::seconds(60);

// Polls `done` every `every` until it holds or `limit` passes.
::testing::AssertionResult WaitUntil(const std::function<bool()>& done,
                                     std::chrono::milliseconds limit = kStateDeadline,
                                     std::chrono::milliseconds every = std::chrono::milliseconds(20));

// The same, the failure naming the state `awaited` ("the station's window full screen") and
// what `seen` tells of the state at the deadline.
::testing::AssertionResult WaitUntil(const std::string& awaited, const std::function<bool()>& done,
                                     const std::function<std::string()>& seen,
                                     std::chrono::milliseconds limit = kStateDeadline,
                                     std::chrono::milliseconds every = std::chrono::milliseconds(20));

} // namespace testkit
