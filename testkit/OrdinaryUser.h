// Checks that need the rights of an ordinary user: the super-user writes any file, so a read-only
// file or folder shows only to someone else. `check` runs in a child process that gives the
// super-user's rights up (or here, for an ordinary user), after `folder` and what it holds were
// given to that user. The child's result is the number of failed checks; it writes what failed
// on standard error, since it has no test to report to.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

namespace testkit {

inline void AsOrdinaryUser(const std::string& folder, const std::function<int()>& check)
{
    if (geteuid() != 0) {
        EXPECT_EQ(check(), 0);
        return;
    }
    constexpr uid_t kNobody = 65534;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        ASSERT_EQ(chown(entry.path().c_str(), kNobody, kNobody), 0);
    ASSERT_EQ(chown(folder.c_str(), kNobody, kNobody), 0);
    const pid_t child = fork();
    if (child == 0) {
        if (setgid(kNobody) != 0 || setuid(kNobody) != 0)
            _exit(100);
        _exit(check());
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 100)
        GTEST_SKIP() << "this machine lets no process give up the super-user's rights";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "checks failed as an ordinary user";
}

} // namespace testkit
