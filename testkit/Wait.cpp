/*
 * Polls a condition under a deadline and returns a gtest result. The plain WaitUntil checks done
 * before the clock, so a state already holding succeeds without sleeping; the named one wraps it
 * and adds what was awaited and what seen reports.
 */
#include "testkit/Wait.h"

#include <thread>

namespace testkit {

namespace {

using Clock = std::chrono::steady_clock;

// Whole seconds, as a person reads a bound.
std::string Seconds(std::chrono::milliseconds limit)
{
    // Rounded up: 1500 ms reads "2 s", 0 reads "0 s".
    return std::to_string((limit.count() + 999) / 1000) + " s";
}

} // namespace

::testing::AssertionResult WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit,
                                     std::chrono::milliseconds every)
{
    const auto deadline = Clock::now() + limit;
    for (;;) {
        if (done())
            return ::testing::AssertionSuccess();
        // done is always called at least once, even with a zero limit, since it is checked before
        // the deadline.
        if (Clock::now() > deadline)
            return ::testing::AssertionFailure() << "the state did not come within " << Seconds(limit);
        std::this_thread::sleep_for(every);
    }
}

::testing::AssertionResult WaitUntil(const std::string& awaited, const std::function<bool()>& done,
                                     const std::function<std::string()>& seen, std::chrono::milliseconds limit,
                                     std::chrono::milliseconds every)
{
    if (WaitUntil(done, limit, every))
        return ::testing::AssertionSuccess();
    ::testing::AssertionResult failed = ::testing::AssertionFailure();
    failed << "waited " << Seconds(limit) << " for " << awaited;
    // seen is called only on failure, and only when set.
    if (seen)
        failed << "; there was " << seen();
    return failed;
}

} // namespace testkit
