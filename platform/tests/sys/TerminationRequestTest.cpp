// Termination requests: SIGTERM, SIGINT, SIGHUP and the loss of the display reach the handler on
// the thread that set it, when it pumps, each with what asked; null gives the signals back their
// previous dispositions.
#include "platform/sys/TerminationRequest.h"

#include "platform/host/null/NullHost.h"
#include "platform/msg/DisplayConnection.h"
#include "testkit/SerialFarEnd.h"

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <vector>

namespace {

using platform::TerminationCause;

TEST(TerminationRequest, SignalsAndTheDisplaysLossBecomeACallOnTheWatchingThread)
{
    std::vector<TerminationCause> heard;
    ASSERT_TRUE(platform::SetTerminationHandler([&](TerminationCause cause) { heard.push_back(cause); }));
    struct Case
    {
        const char* name;
        std::function<void()> ask;
        TerminationCause cause;
    };
    const Case cases[] = {
        {"SIGTERM", [] { std::raise(SIGTERM); }, TerminationCause::Terminate},
        {"SIGINT", [] { std::raise(SIGINT); }, TerminationCause::Interrupt},
        {"SIGHUP", [] { std::raise(SIGHUP); }, TerminationCause::HangUp},
        {"display lost", [] { platform::msg::TellDisplayLost(); }, TerminationCause::DisplayLost},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        heard.clear();
        c.ask();
        // Nothing runs inside the signal handler itself.
        EXPECT_TRUE(heard.empty());
        EXPECT_TRUE(testkit::PumpUntil([&] { return !heard.empty(); }));
        EXPECT_EQ(heard, std::vector<TerminationCause>{c.cause});
    }

    // Requests that come together are one call, with what asked first (a logout's SIGTERM and
    // SIGHUP).
    heard.clear();
    std::raise(SIGTERM);
    std::raise(SIGHUP);
    EXPECT_TRUE(testkit::PumpUntil([&] { return !heard.empty(); }));
    platform::host::NullHost::PumpPending();
    EXPECT_EQ(heard, std::vector<TerminationCause>{TerminationCause::Terminate});

    // Null restores the previous disposition: an ignored SIGTERM stays ignored.
    ASSERT_TRUE(platform::SetTerminationHandler(nullptr));
    std::signal(SIGTERM, SIG_IGN);
    ASSERT_TRUE(platform::SetTerminationHandler([&](TerminationCause cause) { heard.push_back(cause); }));
    ASSERT_TRUE(platform::SetTerminationHandler(nullptr));
    heard.clear();
    ASSERT_EQ(std::raise(SIGTERM), 0);
    platform::host::NullHost::PumpPending();
    EXPECT_TRUE(heard.empty()); // still running, nothing called
    std::signal(SIGTERM, SIG_DFL);
}

} // namespace
