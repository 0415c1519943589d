// The central station program measured from outside: TarvicII runs in a program folder of its
// own (a scratch folder with an empty home) with the settings and environment a benchmark gives
// it, on ports the system chooses; the monitor simulator program can feed it beds.
#pragma once

#include "bench/BenchSetup.h"
#include "testkit/Ports.h"

#include <arpa/inet.h>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <netinet/in.h>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace bench {

inline unsigned FreePort() { return testkit::ReservedPort(); }

// Whether a socket of this machine listens on `port` (without connecting to it: a connection
// to the monitor port would be a bed).
inline bool Listening(unsigned port)
{
    std::ifstream table("/proc/net/tcp");
    std::string line;
    std::getline(table, line);
    char wanted[8];
    std::snprintf(wanted, sizeof wanted, ":%04X", port);
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        std::string slot, local, remote, state;
        fields >> slot >> local >> remote >> state;
        if (state == "0A" && local.size() >= 5 && local.compare(local.size() - 5, 5, wanted) == 0)
            return true;
    }
    return false;
}

// Starts `args` with the environment `env` and standard output (and error, when `both`) into
// `output`; -1 when it cannot.
inline pid_t SpawnInto(std::vector<std::string> args, std::vector<std::string> env, const std::string& output,
                       bool both)
{
    std::vector<char*> argv, envp;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    for (auto& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    if (both)
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// Ends a started program: SIGTERM, then SIGKILL when it has not ended within 20 s.
inline void EndProgram(pid_t pid)
{
    if (pid <= 0)
        return;
    kill(pid, SIGTERM);
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (waitpid(pid, &status, WNOHANG) == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (waitpid(pid, &status, WNOHANG) == 0) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    }
}

// The station program with `ini` as its settings file and `environment` beside PATH and
// LD_LIBRARY_PATH of this process; `ready` once its monitor port listens. `beforeStart` may lay
// out the program folder (its path given) before the program starts.
class StationProgram
{
public:
    StationProgram(const std::string& ini, const std::vector<std::string>& environment,
                   const std::function<void(const std::filesystem::path&)>& beforeStart = {})
    {
        namespace fs = std::filesystem;
        fs::create_directories(m_root / "program");
        fs::create_directories(m_root / "home" / "config");
        fs::create_directories(m_root / "home" / "runtime");
        for (const char* file : { "TarvicII", "TarvicII.mdb", "BG_Image.jpg" })
            fs::copy_file(ProgramFolder() / file, m_root / "program" / file);
        std::ofstream(m_root / "program" / "TarvicII.ini") << ini;
        // The machine may have no sound device: the alarm tones go to ALSA's null device.
        std::ofstream(m_root / "home" / ".asoundrc") << "pcm.!default { type null }\n";
        if (beforeStart)
            beforeStart(m_root / "program");
        monitorPort = FreePort();
        viewerPort = FreePort();

        std::vector<std::string> env = { "HOME=" + (m_root / "home").string(),
                                         "XDG_CONFIG_HOME=" + (m_root / "home" / "config").string(),
                                         "XDG_RUNTIME_DIR=" + (m_root / "home" / "runtime").string() };
        env.insert(env.end(), environment.begin(), environment.end());
        for (char** e = environ; *e; ++e)
            if (std::string(*e).rfind("PATH=", 0) == 0 || std::string(*e).rfind("LD_LIBRARY_PATH=", 0) == 0)
                env.emplace_back(*e);
        pid = SpawnInto({ (m_root / "program" / "TarvicII").string(), "--ports",
                          std::to_string(monitorPort) + "," + std::to_string(viewerPort) },
                        env, "/dev/null", false);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (pid > 0 && !Listening(monitorPort) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        ready = pid > 0 && Listening(monitorPort);
    }
    ~StationProgram() { EndProgram(pid); }
    StationProgram(const StationProgram&) = delete;
    StationProgram& operator=(const StationProgram&) = delete;

    // The CPU time of every thread of the station so far, in seconds.
    double CpuSeconds() const
    {
        clockid_t clock;
        timespec t {};
        if (clock_getcpuclockid(pid, &clock) != 0 || clock_gettime(clock, &t) != 0)
            return 0;
        return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
    }

    // How often the station's main thread has gone to sleep and been woken so far (its voluntary
    // context switches); -1 when it cannot be read.
    long MainThreadWakeUps() const
    {
        std::ifstream status("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/status");
        std::string line;
        while (std::getline(status, line))
            if (line.rfind("voluntary_ctxt_switches:", 0) == 0)
                return std::stol(line.substr(line.find(':') + 1));
        return -1;
    }

    const std::filesystem::path& Root() const { return m_root.Path(); }

    pid_t pid { -1 };
    unsigned monitorPort { 0 };
    unsigned viewerPort { 0 };
    bool ready { false };

private:
    ScratchFolder m_root { "station-program" };
};

// The monitor simulator program of the build with `arguments`, what it prints in a file of the
// station's scratch folder; ended when the object goes.
class MonitorProgram
{
public:
    MonitorProgram(const StationProgram& station, const std::string& name, const std::vector<std::string>& arguments)
        : m_output((station.Root() / (name + ".txt")).string())
    {
        std::vector<std::string> args = { (ProgramFolder() / "monitor-sim").string() };
        args.insert(args.end(), arguments.begin(), arguments.end());
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e)
            env.emplace_back(*e);
        m_pid = SpawnInto(args, env, m_output, true);
    }
    ~MonitorProgram() { EndProgram(m_pid); }
    MonitorProgram(const MonitorProgram&) = delete;
    MonitorProgram& operator=(const MonitorProgram&) = delete;

    // Whether it has printed `text` within `limit`.
    bool WaitFor(const std::string& text, std::chrono::seconds limit) const
    {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (m_pid > 0 && std::chrono::steady_clock::now() < deadline) {
            std::ifstream file(m_output);
            const std::string shown((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
            if (shown.find(text) != std::string::npos)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

private:
    std::string m_output;
    pid_t m_pid { -1 };
};

} // namespace bench
