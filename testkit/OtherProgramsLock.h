// Another program on the stations' database (a backup, a long maintenance run): python3's
// sqlite3 running tarvic/tests/support/hold_database_lock.py on the file, in its "exclusive"
// mode (nobody else reads or writes) or its "write" mode (others read, nobody writes). Held
// from WaitHeld() until Release() or the object's end.
#pragma once

#include "testkit/BuildFolders.h"
#include "testkit/TempFolder.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

namespace testkit {

class OtherProgramsLock
{
public:
    OtherProgramsLock(const std::string& database, const char* mode)
    {
        const std::string command = "python3 '" + SourcePath("tarvic/tests/support/hold_database_lock.py") +
                                    "' '" + database + "' '" + m_ready + "' " + mode;
        // Closed on exec: a program the test starts later must not hold its input open.
        m_pipe = popen(command.c_str(), "we");
    }
    ~OtherProgramsLock() { Release(); }
    OtherProgramsLock(const OtherProgramsLock&) = delete;
    OtherProgramsLock& operator=(const OtherProgramsLock&) = delete;

    // True once the other program holds its lock (it writes its note then).
    bool WaitHeld() const
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (m_pipe != nullptr && !std::filesystem::exists(m_ready)) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return m_pipe != nullptr;
    }
    // Lets go (its standard input ends) and waits until it has.
    void Release()
    {
        if (m_pipe != nullptr)
            pclose(m_pipe);
        m_pipe = nullptr;
    }

private:
    TempFolder m_folder;
    const std::string m_ready { m_folder / "held" };
    FILE* m_pipe { nullptr };
};

} // namespace testkit
