// The TarvicII program itself as a separate process, for end-to-end tests: copied into a program
// folder of its own with the empty database and the background picture, started with an empty
// home folder and its own runtime and configuration folders. Headless unless the test gives it
// a display. What the starts write on standard error is kept for the test; a sanitizer's report
// there fails it. Processes it started and that still run are killed when it goes.
#pragma once

#include "testkit/BuildFolders.h"
#include "testkit/Ports.h"
#include "testkit/TempFolder.h"
#include "testkit/Wait.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <netinet/in.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace stationtest {

// A port of this machine nobody listens on now and no other test takes (see testkit::ReservedPort);
// with `port` given, that port when nobody listens on it (0 when it is taken).
inline UINT FreePort(UINT port = 0)
{
    if (port == 0)
        return testkit::ReservedPort();
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(uint16_t(port));
    const bool bound = bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return bound ? port : 0;
}

// Polls `done` every 20 ms until it holds or `limit` passes.
inline bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

// "--ports M,V" with two free ports.
inline std::vector<std::string> FreePortsArguments()
{
    return {"--ports", std::to_string(FreePort()) + "," + std::to_string(FreePort())};
}

// What a program started on the X display `display` is given besides its own folders: the gtk
// host there, and no desktop session (settings in memory, no accessibility bus).
inline std::vector<std::string> OnDisplay(const std::string& display)
{
    return {"DISPLAY=" + display, "PLATFORM_HOST=gtk", "GSETTINGS_BACKEND=memory", "NO_AT_BRIDGE=1"};
}

class StationProcess
{
public:
    StationProcess()
    {
        for (const char* file : {"TarvicII", "TarvicII.mdb", "BG_Image.jpg"})
            std::filesystem::copy_file(testkit::ProgramFolder() + "/" + file, program / file);
        home.MakeDir("config");
        home.MakeDir("runtime");
    }
    ~StationProcess()
    {
        for (pid_t pid : m_started)
            if (pid > 0 && waitpid(pid, nullptr, WNOHANG) == 0) {
                kill(pid, SIGKILL);
                waitpid(pid, nullptr, 0);
            }
        // In a sanitizer build the program's own reports (a race, a leak at its end) are on its
        // standard error, which nobody else reads: they fail the test that started it.
        const std::string standardError = StandardError();
        for (const char* report : {"WARNING: ThreadSanitizer:", "ERROR: AddressSanitizer:", "ERROR: LeakSanitizer:",
                                   "runtime error:"})
            if (standardError.find(report) != std::string::npos) {
                ADD_FAILURE() << "the station reported: " << standardError;
                break;
            }
    }
    StationProcess(const StationProcess&) = delete;
    StationProcess& operator=(const StationProcess&) = delete;

    // Starts the station with `arguments` and, besides its own folders, the search path, the
    // sanitizers' options and `environment` ("PLATFORM_HOST=null" runs it headless).
    pid_t Start(const std::vector<std::string>& arguments,
                const std::vector<std::string>& environment = {"PLATFORM_HOST=null"})
    {
        return StartProgram("TarvicII", arguments, environment);
    }

    // The same for another program copied into the program folder (the review station).
    pid_t StartProgram(const std::string& name, const std::vector<std::string>& arguments,
                       const std::vector<std::string>& environment)
    {
        std::vector<std::string> env = {"HOME=" + home.Dir(), "XDG_CONFIG_HOME=" + (home / "config"),
                                        "XDG_RUNTIME_DIR=" + (home / "runtime")};
        env.insert(env.end(), environment.begin(), environment.end());
        for (char** e = environ; *e; ++e) {
            const std::string entry = *e;
            for (const char* passed : {"PATH=", "LD_LIBRARY_PATH=", "ASAN_OPTIONS=", "LSAN_OPTIONS=", "UBSAN_OPTIONS=",
                                       "TSAN_OPTIONS="})
                if (entry.rfind(passed, 0) == 0)
                    env.push_back(entry);
        }
        std::vector<std::string> args = m_launcher;
        args.push_back(program / name);
        args.insert(args.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv, envp;
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        for (auto& e : env)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, (home / "stderr.txt").c_str(),
                                         O_WRONLY | O_CREAT | O_APPEND, 0644);
        pid_t pid = -1;
        const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0)
            return -1;
        m_started.push_back(pid);
        return pid;
    }

    // From now on the programs run as an ordinary user, as a ward's station does, to whom the
    // rights on files mean something (the super-user writes any file): the program and home
    // folders become that user's, and each start goes through setpriv. False where this process
    // cannot give the programs to another user (it is no super-user): they run as its own user.
    bool RunAsOrdinaryUser()
    {
        if (geteuid() != 0 || access("/usr/bin/setpriv", X_OK) != 0)
            return false;
        m_launcher = {"/usr/bin/setpriv", "--reuid=" + std::to_string(kOrdinaryUser),
                      "--regid=" + std::to_string(kOrdinaryUser), "--clear-groups", "--"};
        GiveToTheUser(program.Dir());
        GiveToTheUser(home.Dir());
        return true;
    }
    // `path` and what it holds become the programs' user's (nothing while they run as this
    // process's user).
    void GiveToTheUser(const std::string& path) const
    {
        if (m_launcher.empty())
            return;
        std::error_code error;
        if (lchown(path.c_str(), kOrdinaryUser, kOrdinaryUser) != 0 || !std::filesystem::is_directory(path))
            return;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(path, error))
            lchown(entry.path().c_str(), kOrdinaryUser, kOrdinaryUser);
    }

    // The program folder as a ward's station starts: a data folder "Data" with the empty
    // database and settings that name it, no demo beds and no recording on admission; the alarm
    // tones go to ALSA's null device, as the machine may have no sound device.
    void PrepareWardFolders()
    {
        program.MakeDir("Data");
        const std::string data = program / "Data";
        program.Write("TarvicII.ini", "[CENTRAL_DEMO]\nWindow Mode=0\nDemo Mode=0\n[CENTRAL_DEFAULT]\nData Path=" + data +
                                          "\nRecord On Admit=0\n");
        std::filesystem::copy_file(program / "TarvicII.mdb", data + "/TarvicII.mdb");
        home.Write(".asoundrc", "pcm.!default { type null }\n");
    }

    // Starts the station on the test's display (the gtk host) with its monitor and viewer ports.
    pid_t StartOnDisplay(UINT monitorPort, UINT viewerPort)
    {
        return Start({"--ports", std::to_string(monitorPort) + "," + std::to_string(viewerPort)},
                     {std::string("DISPLAY=") + std::getenv("DISPLAY"), "PLATFORM_HOST=gtk", "GSETTINGS_BACKEND=memory",
                      "NO_AT_BRIDGE=1"});
    }

    // Waits for the program's end: its exit status, or -1 when it did not end in time. An orderly
    // end completes recordings and writes rows, which a loaded machine (or a sanitizer build,
    // whose leak check runs at the end) makes slow: only a station that does not end waits the
    // whole deadline.
    static int WaitForEnd(pid_t pid, std::chrono::milliseconds limit = testkit::kStateDeadline)
    {
        int status = 0;
        if (!WaitUntil([&] { return waitpid(pid, &status, WNOHANG) == pid; }, limit))
            return -1;
        return status;
    }

    // Whether the process `pid` has the file `path` open.
    static bool HasOpen(pid_t pid, const std::string& path)
    {
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd", error))
            if (std::filesystem::read_symlink(entry.path(), error) == path)
                return true;
        return false;
    }

    // What every start wrote on its standard error.
    std::string StandardError() const { return testkit::ReadText(home / "stderr.txt"); }
    // The last line of the newest run log (the logs are named after their start), without the
    // time each line starts with.
    std::string LastRunLogLine() const { return LastLineOfNewestLog(program / "Log"); }
    static std::string LastLineOfNewestLog(const std::string& folder)
    {
        std::vector<std::filesystem::path> logs;
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(folder, error))
            logs.push_back(entry.path());
        if (logs.empty())
            return {};
        std::string text = testkit::ReadText(std::max_element(logs.begin(), logs.end())->string());
        while (!text.empty() && text.back() == '\n')
            text.pop_back();
        std::string line = text.substr(text.find_last_of('\n') + 1);
        // "[2026/12/09 08:31:04] "
        if (line.size() > 22 && line[0] == '[' && line[20] == ']')
            line.erase(0, 22);
        return line;
    }

    // The text of every run log in the program folder's "Log".
    std::string RunLogs() const
    {
        std::string text;
        if (program.Exists("Log"))
            for (const auto& entry : std::filesystem::directory_iterator(program / "Log"))
                text += testkit::ReadText(entry.path().string());
        return text;
    }

    testkit::TempFolder program;
    testkit::TempFolder home;

private:
    static constexpr uid_t kOrdinaryUser = 65534;
    std::vector<pid_t> m_started;
    // What each start goes through (setpriv and its arguments), empty for none.
    std::vector<std::string> m_launcher;
};

} // namespace stationtest
