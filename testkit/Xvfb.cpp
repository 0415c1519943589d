#include "testkit/Xvfb.h"

#include "testkit/Golden.h"
#include "testkit/TempFolder.h"
#include "testkit/Wait.h"

#include "platform/core/Utf8Text.h"
#include "platform/host/gtk/GtkHost.h"
#include "platform/msg/MessageQueue.h"
#include "platform/msg/WindowApi.h"
#include "platform/ui/dialogs/MessageBoxDialog.h"

#include <algorithm>
#include <cctype>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <regex>
#include <sstream>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <X11/Xlib.h>

extern char** environ;

namespace testkit {

namespace {

using Clock = std::chrono::steady_clock;

// Forks a server of the display, tied to the test program: it is killed when the program ends,
// even when the program is killed. `unusedInChild` is a descriptor the server does not need.
pid_t StartTied(const std::vector<std::string>& args, int unusedInChild = -1)
{
    // Everything the child needs is made before the fork: it only execs.
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = ::fork();
    if (pid == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (unusedInChild >= 0)
            ::close(unusedInChild);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    return pid;
}

// A helper of the display started with StartTied; asked to end when the object goes.
class TiedProcess
{
public:
    TiedProcess() = default;
    TiedProcess(const TiedProcess&) = delete;
    TiedProcess& operator=(const TiedProcess&) = delete;
    ~TiedProcess()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGTERM);
            WaitForExit(m_pid, std::chrono::seconds(10));
        }
    }

protected:
    pid_t m_pid { -1 };
};

SIZE s_screenSize { 1024, 768 };
SIZE s_runningScreen {}; // the running server's
// The manager of the display once it runs (for WindowManagerHeld); -1 before.
pid_t s_managerPid { -1 };

// The server, forked by hand so that it ends with the test program even when that is killed.
class XvfbServer : public TiedProcess
{
public:
    bool Start(bool& missing, SIZE size)
    {
        std::string program = FindProgram("Xvfb");
        missing = program.empty();
        if (missing)
            return false;
        int fds[2];
        if (::pipe(fds) != 0)
            return false;
        const std::string screen = std::to_string(size.cx) + "x" + std::to_string(size.cy) + "x24";
        m_pid = StartTied({ program, "-displayfd", std::to_string(fds[1]), "-screen", "0", screen, "-nolisten", "tcp" },
                          fds[0]);
        ::close(fds[1]);
        // The server writes the display number it picked, then a line feed.
        std::string number;
        auto end = Clock::now() + kDisplayDeadline;
        while (m_pid > 0 && Clock::now() < end) {
            pollfd p { fds[0], POLLIN, 0 };
            if (::poll(&p, 1, 1000) <= 0)
                continue;
            char c;
            if (::read(fds[0], &c, 1) != 1 || c == '\n')
                break;
            number += c;
        }
        ::close(fds[0]);
        if (number.empty())
            return false;
        m_display = ":" + number;
        return true;
    }
    const std::string& Display() const { return m_display; }
    // Ends the server now, as the end of a desktop session does.
    void End()
    {
        if (m_pid <= 0)
            return;
        ::kill(m_pid, SIGTERM);
        WaitForExit(m_pid, std::chrono::seconds(10));
        m_pid = -1;
    }

private:
    std::string m_display;
};

// The window manager of the display, tied to the test program like the server.
class WindowManager : public TiedProcess
{
public:
    bool Start(bool& missing)
    {
        std::string program = FindProgram("openbox");
        missing = program.empty();
        if (missing)
            return false;
        // The system's configuration, not the configuration of whoever runs the tests.
        std::vector<std::string> args { program, "--sm-disable" };
        if (::access("/etc/xdg/openbox/rc.xml", R_OK) == 0)
            args.insert(args.end(), { "--config-file", "/etc/xdg/openbox/rc.xml" });
        // It manages the screen once it has put its check window on the root window; one that
        // ended before it did is started again.
        auto end = Clock::now() + kWindowDeadline;
        while (Clock::now() < end) {
            if (m_pid <= 0 || ::waitpid(m_pid, nullptr, WNOHANG) == m_pid)
                m_pid = StartTied(args);
            std::string out;
            if (RunTool({ "xprop", "-root", "_NET_SUPPORTING_WM_CHECK" }, out) == 0 && out.find("window id") != std::string::npos) {
                s_managerPid = m_pid;
                return FramesAWindow(end);
            }
            ::usleep(50'000);
        }
        return false;
    }

private:
    // Waits until the manager frames a window mapped now, and takes the window away again. The
    // manager puts its check window up before its start is done, and a request to map a window
    // that comes in between can be lost (the window then never shows): a test that maps its
    // windows, or holds the manager, only once this one was framed finds it answering.
    static bool FramesAWindow(Clock::time_point end)
    {
        Display* display = XOpenDisplay(nullptr);
        if (display == nullptr)
            return false;
        const Window root = DefaultRootWindow(display);
        const Window probe = XCreateSimpleWindow(display, root, 0, 0, 10, 10, 0, 0, 0);
        bool framed = false;
        while (!framed && Clock::now() < end) {
            // Asked again until it is framed: a request the manager lost is never answered.
            XMapWindow(display, probe);
            XSync(display, False);
            Window rootOfProbe = 0, parent = 0;
            Window* children = nullptr;
            unsigned int count = 0;
            if (XQueryTree(display, probe, &rootOfProbe, &parent, &children, &count) != 0) {
                if (children != nullptr)
                    XFree(children);
                framed = parent != root;
            }
            if (!framed)
                ::usleep(50'000);
        }
        XDestroyWindow(display, probe);
        XCloseDisplay(display);
        return framed;
    }
};

// The words of a tool's output, split at white space.
std::vector<std::string> Words(const std::string& text)
{
    std::vector<std::string> words;
    std::string word;
    for (char c : text) {
        if (std::isspace(static_cast<unsigned char>(c))) {
            if (!word.empty())
                words.push_back(std::move(word));
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty())
        words.push_back(word);
    return words;
}

// The window ids that xprop lists after the '#' of a WINDOW property ("... # 0x400003, 0x4000c9").
std::vector<XWindow> WindowIds(const std::string& xpropLine)
{
    std::vector<XWindow> ids;
    size_t hash = xpropLine.find('#');
    if (hash == std::string::npos)
        return ids;
    for (std::string word : Words(xpropLine.substr(hash + 1))) {
        if (!word.empty() && word.back() == ',')
            word.pop_back();
        char* end = nullptr;
        XWindow id = std::strtoul(word.c_str(), &end, 16);
        if (end && *end == '\0' && id != 0)
            ids.push_back(id);
    }
    return ids;
}

std::string Hex(XWindow window)
{
    char text[32];
    std::snprintf(text, sizeof text, "0x%lx", window);
    return text;
}

} // namespace

bool PollUntil(const std::function<bool()>& done, std::chrono::milliseconds limit)
{
    // Each look may run helper programs: every 100 ms is often enough.
    return WaitUntil(done, limit, std::chrono::milliseconds(100));
}

std::string FindProgram(const char* name)
{
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    size_t start = 0;
    while (start <= dirs.size()) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos)
            end = dirs.size();
        std::string candidate = dirs.substr(start, end - start) + "/" + name;
        if (::access(candidate.c_str(), X_OK) == 0)
            return candidate;
        start = end + 1;
    }
    return {};
}

pid_t Spawn(const std::vector<std::string>& args)
{
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    return pid;
}

int WaitForExit(pid_t pid, std::chrono::milliseconds limit)
{
    if (pid <= 0)
        return -1;
    int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    if (pidfd >= 0) {
        pollfd p { pidfd, POLLIN, 0 };
        int ready = ::poll(&p, 1, static_cast<int>(limit.count()));
        ::close(pidfd);
        if (ready <= 0)
            ::kill(pid, SIGKILL);
    }
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int RunTool(const std::vector<std::string>& args) { return WaitForExit(Spawn(args), std::chrono::seconds(15)); }

namespace {

// RunTool with the tool's output in `output`, and what it writes to its standard error there too
// when `withErrors`.
int RunToolInto(const std::vector<std::string>& args, std::string& output, bool withErrors)
{
    constexpr auto kLimit = std::chrono::seconds(15);
    output.clear();
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    if (withErrors)
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDERR_FILENO);
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    bool started = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    if (!started) {
        ::close(fds[0]);
        return -1;
    }
    auto end = Clock::now() + kLimit;
    char buffer[4096];
    while (Clock::now() < end) {
        pollfd p { fds[0], POLLIN, 0 };
        if (::poll(&p, 1, 200) <= 0)
            continue;
        ssize_t got = ::read(fds[0], buffer, sizeof buffer);
        if (got <= 0)
            break; // the end of its output
        output.append(buffer, static_cast<size_t>(got));
    }
    ::close(fds[0]);
    return WaitForExit(pid, std::chrono::duration_cast<std::chrono::milliseconds>(
                                std::max(Clock::duration::zero(), end - Clock::now())));
}

} // namespace

int RunTool(const std::vector<std::string>& args, std::string& output) { return RunToolInto(args, output, false); }

void SetXvfbScreenSize(SIZE size)
{
    if (s_runningScreen.cx == 0)
        s_screenSize = size;
}

SIZE XvfbScreenSize() { return s_runningScreen; }

void ManagedDisplay::Start(SIZE size)
{
    SetXvfbScreenSize(size);
    bool managerMissing = false;
    m_managed = StartXvfbDisplay(m_xvfbMissing) && StartWindowManager(managerMissing);
}

void ManagedDisplay::Require() const
{
    if (m_xvfbMissing)
        GTEST_SKIP() << "Xvfb is not installed (scripts/setup installs it)";
    ASSERT_TRUE(m_managed) << "Xvfb with openbox did not start";
}

void ManagedDisplay::Require(SIZE screen) const
{
    Require();
    if (::testing::Test::IsSkipped() || ::testing::Test::HasFatalFailure())
        return;
    const SIZE running = XvfbScreenSize();
    if (running.cx != screen.cx || running.cy != screen.cy)
        GTEST_SKIP() << "this program's display has a screen of " << running.cx << "x" << running.cy
                     << "; run this size in a program of its own (ctest does)";
}

struct OwnXvfb::Server : XvfbServer
{
};

OwnXvfb::OwnXvfb() = default;
OwnXvfb::~OwnXvfb() = default;

bool OwnXvfb::Start(SIZE size, bool& missing)
{
    m_server = std::make_unique<Server>();
    if (!m_server->Start(missing, size)) {
        m_server.reset();
        return false;
    }
    return true;
}

std::string OwnXvfb::Display() const { return m_server ? m_server->Display() : std::string(); }

void OwnXvfb::End()
{
    if (m_server)
        m_server->End();
}

bool StartXvfbDisplay(bool& missing)
{
    static XvfbServer* s_server = nullptr;
    static bool s_missing = false;
    static const bool s_started = [] {
        s_server = new XvfbServer;
        // The server ends after the last test and after gtest's report, when nothing of GTK
        // runs any more; ending it earlier would end the process through GTK's display error.
        std::atexit([] { delete s_server; });
        if (!s_server->Start(s_missing, s_screenSize))
            return false;
        s_runningScreen = s_screenSize;
        ::setenv("DISPLAY", s_server->Display().c_str(), 1);
        ::setenv("PLATFORM_HOST", "gtk", 1);
        // No desktop session here: settings in memory, no accessibility bus.
        ::setenv("GSETTINGS_BACKEND", "memory", 1);
        ::setenv("NO_AT_BRIDGE", "1", 1);
        ::unsetenv("WAYLAND_DISPLAY");
        return true;
    }();
    missing = s_missing;
    return s_started;
}

bool StartWindowManager(bool& missing)
{
    static WindowManager* s_manager = nullptr;
    static bool s_missing = false;
    static const bool s_started = [] {
        bool xvfbMissing = false;
        if (!StartXvfbDisplay(xvfbMissing))
            return false;
        s_manager = new WindowManager;
        // Registered after the server's end, so it runs before it: the manager goes first.
        std::atexit([] { delete s_manager; });
        return s_manager->Start(s_missing);
    }();
    missing = s_missing;
    return s_started;
}

WindowManagerHeld::WindowManagerHeld()
{
    if (s_managerPid > 0 && ::kill(s_managerPid, SIGSTOP) == 0)
        m_pid = s_managerPid;
}

WindowManagerHeld::~WindowManagerHeld()
{
    if (m_pid > 0)
        ::kill(m_pid, SIGCONT);
}

namespace {

// The key sym of a code point: Latin-1 as it is, the rest by X's Unicode key syms.
KeySym KeySymOf(char32_t codePoint)
{
    return codePoint < 0x100 ? static_cast<KeySym>(codePoint) : static_cast<KeySym>(0x1000000 | codePoint);
}

// Sets every column of key `code` to `sym` (NoSymbol takes the key back) and waits until the
// server has it.
void SetKey(Display* display, unsigned char code, KeySym sym)
{
    int perCode = 0;
    KeySym* old = XGetKeyboardMapping(display, code, 1, &perCode);
    if (old)
        XFree(old);
    std::vector<KeySym> syms(static_cast<std::size_t>(std::max(perCode, 1)), sym);
    XChangeKeyboardMapping(display, code, static_cast<int>(syms.size()), syms.data(), 1);
    XSync(display, False);
}

} // namespace

LettersOnKeyboard::LettersOnKeyboard(const std::string& text)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return;
    int minCode = 0, maxCode = 0, perCode = 0;
    XDisplayKeycodes(display, &minCode, &maxCode);
    KeySym* map = XGetKeyboardMapping(display, static_cast<KeyCode>(minCode), maxCode - minCode + 1, &perCode);
    if (!map) {
        XCloseDisplay(display);
        return;
    }
    auto symAt = [&](int code, int column) { return map[(code - minCode) * perCode + column]; };
    auto onKeyboard = [&](KeySym sym) {
        for (int code = minCode; code <= maxCode; ++code)
            for (int column = 0; column < perCode; ++column)
                if (symAt(code, column) == sym)
                    return true;
        return false;
    };
    std::vector<KeySym> missing;
    std::size_t pos = 0, length = 0;
    while (char32_t codePoint = platform::utf8::Decode(text, pos, length)) {
        pos += length;
        const KeySym sym = KeySymOf(codePoint);
        if (!onKeyboard(sym) && std::find(missing.begin(), missing.end(), sym) == missing.end())
            missing.push_back(sym);
    }
    // Keys without a symbol, from the top.
    for (int code = maxCode; code >= minCode && m_codes.size() < missing.size(); --code) {
        bool spare = true;
        for (int column = 0; column < perCode; ++column)
            spare = spare && symAt(code, column) == NoSymbol;
        if (spare) {
            SetKey(display, static_cast<unsigned char>(code), missing[m_codes.size()]);
            m_codes.push_back(static_cast<unsigned char>(code));
        }
    }
    m_allOn = m_codes.size() == missing.size();
    XFree(map);
    XCloseDisplay(display);
}

LettersOnKeyboard::~LettersOnKeyboard()
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return;
    for (unsigned char code : m_codes)
        SetKey(display, code, NoSymbol);
    XCloseDisplay(display);
}

namespace {

bool PumpDisplay(const std::function<bool()>& done, bool preTranslate)
{
    // A thread timer wakes the wait now and then, so the deadline is looked at.
    UINT_PTR heartbeat = SetTimer(nullptr, 0, 25, nullptr);
    auto end = Clock::now() + kDisplayDeadline;
    bool ok = false;
    for (;;) {
        MSG msg;
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (preTranslate && platform::msg::WalkPreTranslateTree(nullptr, &msg))
                continue;
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
        if (done()) {
            ok = true;
            break;
        }
        if (Clock::now() > end)
            break;
        WaitMessage();
    }
    KillTimer(nullptr, heartbeat);
    return ok;
}

} // namespace

bool PumpDisplayUntil(const std::function<bool()>& done) { return PumpDisplay(done, false); }
bool PumpProgramOnDisplayUntil(const std::function<bool()>& done) { return PumpDisplay(done, true); }

platform::Image ScreenShot(const CRect& onScreen, const std::string& path)
{
    std::string geometry = std::to_string(onScreen.Width()) + "x" + std::to_string(onScreen.Height()) + "+" +
                           std::to_string(onScreen.left) + "+" + std::to_string(onScreen.top);
    platform::Image shot;
    if (RunTool({ "import", "-window", "root", "-crop", geometry, "+repage", "png:" + path }) == 0)
        shot.LoadPng(path.c_str());
    return shot;
}

platform::Image PaintedShot(const CRect& onScreen, const std::string& path)
{
    platform::Image last, now;
    PollUntil(
        [&] {
            now = ScreenShot(onScreen, path);
            const bool painted = !now.IsNull() && !last.IsNull() && DifferingPixels(now, last) == 0 &&
                                 BlackShare(now) < 0.5;
            last = now;
            return painted;
        },
        kDisplayDeadline);
    return now;
}

bool DisplayHostRunning() { return platform::host::GtkHost::IsRunning(); }

bool IsOnDisplay(HWND topLevel) { return platform::host::GtkHost::IsOnDisplay(topLevel); }

void PresentNow() { platform::host::GtkHost::PresentNow(); }

std::string ShownCursorName() { return platform::host::GtkHost::ShownCursorName(); }

bool PointerGrabbed()
{
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return false;
    const int grab = XGrabPointer(display, DefaultRootWindow(display), False, ButtonPressMask, GrabModeAsync,
                                  GrabModeAsync, None, None, CurrentTime);
    if (grab == GrabSuccess)
        XUngrabPointer(display, CurrentTime);
    XCloseDisplay(display);
    return grab == AlreadyGrabbed;
}

bool KeyboardGrabbed()
{
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return false;
    const int grab = XGrabKeyboard(display, DefaultRootWindow(display), False, GrabModeAsync, GrabModeAsync, CurrentTime);
    if (grab == GrabSuccess)
        XUngrabKeyboard(display, CurrentTime);
    XCloseDisplay(display);
    return grab == AlreadyGrabbed;
}

// ---- another program's windows ------------------------------------------------------------------

namespace {

// The shown windows that `xdotool search` finds with `criteria`, in the order the server lists
// them. A window that goes away while xdotool walks the windows ends it on an X error, with no
// windows written and the exit code of a search that found none: the search is made again until
// one finishes (a box closing, a menu, a tooltip go away once); none when no search finished.
std::optional<std::vector<XWindow>> SearchShown(const std::vector<std::string>& criteria)
{
    constexpr int kTries = 50;
    std::vector<std::string> command { "xdotool", "search", "--onlyvisible" };
    command.insert(command.end(), criteria.begin(), criteria.end());
    for (int attempt = 0; attempt < kTries; ++attempt) {
        std::string out;
        const int code = RunToolInto(command, out, true);
        std::vector<XWindow> windows;
        bool finished = code == 0 || code == 1; // 1: none found
        for (const std::string& word : Words(out)) {
            char* end = nullptr;
            const XWindow window = std::strtoul(word.c_str(), &end, 10);
            finished = finished && *end == '\0' && window != 0;
            windows.push_back(window);
        }
        if (finished)
            return windows;
    }
    return std::nullopt;
}

// The last shown window that `xdotool search` finds with `criteria`, polled until there is one.
XWindow WaitForSearch(const std::vector<std::string>& criteria, std::chrono::milliseconds limit)
{
    XWindow found = 0;
    PollUntil(
        [&] {
            const std::vector<XWindow> windows = SearchShown(criteria).value_or(std::vector<XWindow>());
            found = windows.empty() ? 0 : windows.back();
            return found != 0;
        },
        limit);
    return found;
}

} // namespace

XWindow WaitForWindow(const std::string& titlePattern, std::chrono::milliseconds limit)
{
    return WaitForSearch({ "--name", titlePattern }, limit);
}

XWindow WaitForWindowOf(pid_t pid, std::chrono::milliseconds limit, const std::string& titlePattern)
{
    if (titlePattern.empty())
        return WaitForSearch({ "--pid", std::to_string(pid) }, limit);
    // xdotool's search takes a name as an alternative to the process, not as a further
    // condition: the process's windows are asked for their titles one by one.
    const std::regex pattern(titlePattern, std::regex::extended);
    XWindow found = 0;
    PollUntil(
        [&] {
            for (XWindow window : ShownWindowsOf(pid))
                if (std::regex_search(WindowTitle(window), pattern)) {
                    found = window;
                    return true;
                }
            return false;
        },
        limit);
    return found;
}

XWindow WaitForMainWindowOf(pid_t pid, std::chrono::milliseconds limit)
{
    XWindow found = 0;
    PollUntil(
        [&] {
            found = 0;
            int largest = 0;
            for (XWindow window : ShownWindowsOf(pid)) {
                const CRect place = WindowOnScreen(window);
                if (TransientFor(window) == 0 && place.Width() * place.Height() > largest) {
                    largest = place.Width() * place.Height();
                    found = window;
                }
            }
            return found != 0;
        },
        limit);
    return found;
}

std::vector<XWindow> ShownWindowsOf(pid_t pid)
{
    return SearchShown({ "--pid", std::to_string(pid) }).value_or(std::vector<XWindow>());
}

std::string WindowTitle(XWindow window)
{
    std::string title;
    RunTool({ "xdotool", "getwindowname", std::to_string(window) }, title);
    if (!title.empty() && title.back() == '\n')
        title.pop_back();
    return title;
}

std::string TitlesOf(const std::vector<XWindow>& windows)
{
    if (windows.empty())
        return "no window";
    std::string titles;
    for (XWindow window : windows)
        titles += (titles.empty() ? "\"" : ", \"") + WindowTitle(window) + "\"";
    return titles;
}

XWindow WaitForWindowTransientFor(pid_t pid, XWindow owner, std::chrono::milliseconds limit)
{
    XWindow found = 0;
    PollUntil(
        [&] {
            for (XWindow window : ShownWindowsOf(pid))
                if (window != owner && TransientFor(window) == owner) {
                    found = window;
                    return true;
                }
            return false;
        },
        limit);
    return found;
}

namespace {

// The shown boxes and dialogs (windows transient for another) whose title matches, in the order
// the X server lists them; none when no search finished (SearchShown).
std::optional<std::vector<XWindow>> ShownBoxes(const std::string& titlePattern)
{
    std::optional<std::vector<XWindow>> found = SearchShown({ "--name", titlePattern });
    if (found)
        std::erase_if(*found, [](XWindow window) { return TransientFor(window) == 0; });
    return found;
}

} // namespace

XWindow WaitForBox(const std::string& titlePattern, std::chrono::milliseconds limit)
{
    XWindow found = 0;
    PollUntil(
        [&] {
            const std::vector<XWindow> boxes = ShownBoxes(titlePattern).value_or(std::vector<XWindow>());
            found = boxes.empty() ? 0 : boxes.back();
            return found != 0;
        },
        limit);
    return found;
}

bool WaitForNoBox(const std::string& titlePattern, std::chrono::milliseconds limit)
{
    return PollUntil(
        [&] {
            const auto boxes = ShownBoxes(titlePattern);
            return boxes && boxes->empty();
        },
        limit);
}

bool WaitForNoWindow(const std::string& titlePattern, std::chrono::milliseconds limit)
{
    return PollUntil(
        [&] {
            const auto windows = SearchShown({ "--name", titlePattern });
            return windows && windows->empty();
        },
        limit);
}

CRect WindowOnScreen(XWindow window)
{
    // xwininfo, not xdotool: xdotool counts the manager's frame twice for a reparented window.
    std::string out;
    if (RunTool({ "xwininfo", "-id", Hex(window) }, out) != 0)
        return CRect();
    int x = 0, y = 0, width = 0, height = 0;
    std::istringstream lines(out);
    std::string line;
    const auto valueOf = [&](const char* label, int& value) {
        size_t at = line.find(label);
        if (at != std::string::npos)
            value = std::atoi(line.c_str() + at + std::strlen(label));
    };
    while (std::getline(lines, line)) {
        valueOf("Absolute upper-left X:", x);
        valueOf("Absolute upper-left Y:", y);
        valueOf("Width:", width);
        valueOf("Height:", height);
    }
    return CRect(x, y, x + width, y + height);
}

CRect FrameOnScreen(XWindow window)
{
    CRect frame = WindowOnScreen(window);
    std::string out;
    RunTool({ "xprop", "-id", Hex(window), "_NET_FRAME_EXTENTS" }, out);
    size_t equals = out.find('=');
    if (equals == std::string::npos)
        return frame;
    std::string values = out.substr(equals + 1);
    std::replace(values.begin(), values.end(), ',', ' ');
    std::vector<std::string> extents = Words(values); // left, right, top, bottom
    if (extents.size() == 4) {
        frame.left -= std::atoi(extents[0].c_str());
        frame.right += std::atoi(extents[1].c_str());
        frame.top -= std::atoi(extents[2].c_str());
        frame.bottom += std::atoi(extents[3].c_str());
    }
    return frame;
}

CRect WorkArea()
{
    std::string out;
    RunTool({ "xprop", "-root", "_NET_WORKAREA" }, out);
    const size_t equals = out.find('=');
    if (equals == std::string::npos)
        return CRect();
    std::string values = out.substr(equals + 1);
    std::replace(values.begin(), values.end(), ',', ' ');
    const std::vector<std::string> area = Words(values); // x, y, width, height of the first desktop
    if (area.size() < 4)
        return CRect();
    const int x = std::atoi(area[0].c_str()), y = std::atoi(area[1].c_str());
    return CRect(x, y, x + std::atoi(area[2].c_str()), y + std::atoi(area[3].c_str()));
}

int WorkAreaCornerNotDrawnBy(HWND window, const std::string& shotPath)
{
    constexpr int kSide = 8;
    const CRect area = WorkArea();
    const platform::Image shown =
        ScreenShot(CRect(area.right - kSide, area.bottom - kSide, area.right, area.bottom), shotPath);
    const platform::Image own = Capture(window);
    if (shown.IsNull() || own.IsNull() || shown.Width() != kSide || shown.Height() != kSide || own.Width() < kSide ||
        own.Height() < kSide)
        return -1;
    int differing = 0;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            differing += ((shown.Pixel(x, y) ^ own.Pixel(own.Width() - kSide + x, own.Height() - kSide + y)) & 0xFFFFFF) != 0;
    return differing;
}

std::vector<XWindow> StackingOrder()
{
    std::string out;
    RunTool({ "xprop", "-root", "_NET_CLIENT_LIST_STACKING" }, out);
    return WindowIds(out);
}

XWindow ActiveWindow()
{
    std::string out;
    RunTool({ "xprop", "-root", "_NET_ACTIVE_WINDOW" }, out);
    std::vector<XWindow> ids = WindowIds(out);
    return ids.empty() ? 0 : ids.front();
}

XWindow KeyboardFocus()
{
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return 0;
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(display, &focus, &revert);
    XCloseDisplay(display);
    return focus == PointerRoot ? 0 : XWindow(focus);
}

bool HasKeyboard(XWindow window)
{
    if (window == 0)
        return false;
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return false;
    // A window may go while it is looked at: its error ends the walk, not the program (the
    // handler is the process's, so the one before is put back at once).
    XSync(display, False);
    const auto before = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    Window at = 0;
    int revert = 0;
    XGetInputFocus(display, &at, &revert);
    // Up from the focus to the root: the window or one of its ancestors.
    while (at != None && at != PointerRoot && at != window) {
        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(display, at, &root, &parent, &children, &count))
            break;
        if (children != nullptr)
            XFree(children);
        at = at == root ? None : parent;
    }
    XSync(display, False);
    XSetErrorHandler(before);
    XCloseDisplay(display);
    return at == window;
}

XWindow TransientFor(XWindow window)
{
    std::string out;
    RunTool({ "xprop", "-id", Hex(window), "WM_TRANSIENT_FOR" }, out);
    std::vector<XWindow> ids = WindowIds(out);
    return ids.empty() ? 0 : ids.front();
}

std::vector<std::string> WindowStates(XWindow window)
{
    std::string out;
    RunTool({ "xprop", "-id", Hex(window), "_NET_WM_STATE" }, out);
    std::vector<std::string> states;
    size_t equals = out.find('=');
    if (equals == std::string::npos)
        return states;
    for (std::string word : Words(out.substr(equals + 1))) {
        if (!word.empty() && word.back() == ',')
            word.pop_back();
        states.push_back(word);
    }
    return states;
}

std::string StatesOf(XWindow window)
{
    std::string shown = "the window's states:";
    const std::vector<std::string> states = WindowStates(window);
    for (const std::string& state : states)
        shown += " " + state;
    return states.empty() ? shown + " none" : shown;
}

SizeHints SizeHintsOf(XWindow window)
{
    std::string out;
    RunTool({ "xprop", "-id", Hex(window), "WM_NORMAL_HINTS" }, out);
    SizeHints hints;
    // Lines such as "program specified minimum size: 1278 by 743".
    const std::regex size("(minimum|maximum) size: ([0-9]+) by ([0-9]+)");
    for (std::sregex_iterator it(out.begin(), out.end(), size), end; it != end; ++it) {
        const CSize value(std::stoi((*it)[2]), std::stoi((*it)[3]));
        ((*it)[1] == "minimum" ? hints.minimum : hints.maximum) = value;
    }
    return hints;
}

namespace {

// The xdotool words that bring the pointer to `screen` and wait until it is there; none when it
// rests there already.
std::vector<std::string> MoveWords(POINT screen)
{
    std::string out;
    if (RunTool({ "xdotool", "getmouselocation", "--shell" }, out) == 0 &&
        out.find("X=" + std::to_string(screen.x) + "\n") != std::string::npos &&
        out.find("Y=" + std::to_string(screen.y) + "\n") != std::string::npos)
        return {};
    return { "mousemove", "--sync", std::to_string(screen.x), std::to_string(screen.y) };
}

// xdotool with the move to `screen` first, then `then`.
bool AtPointDo(POINT screen, const std::vector<std::string>& then)
{
    std::vector<std::string> args { "xdotool" };
    const std::vector<std::string> move = MoveWords(screen);
    args.insert(args.end(), move.begin(), move.end());
    args.insert(args.end(), then.begin(), then.end());
    return args.size() == 1 || RunTool(args) == 0;
}

} // namespace

bool MoveMouseTo(POINT screen) { return AtPointDo(screen, {}); }

bool ClickAt(POINT screen) { return AtPointDo(screen, { "click", "1" }); }

bool DoubleClickTitleBar(XWindow window)
{
    const CRect content = WindowOnScreen(window);
    const CRect frame = FrameOnScreen(window);
    if (content.IsRectEmpty() || frame.top >= content.top)
        return false;
    const POINT title { (frame.left + frame.right) / 2, (frame.top + content.top) / 2 };
    return AtPointDo(title, { "click", "--repeat", "2", "--delay", "80", "1" });
}

bool RequestWindowState(XWindow window, bool add, const std::string& first, const std::string& second)
{
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return false;
    XEvent request {};
    request.xclient.type = ClientMessage;
    request.xclient.window = window;
    request.xclient.message_type = XInternAtom(display, "_NET_WM_STATE", False);
    request.xclient.format = 32;
    request.xclient.data.l[0] = add ? 1 : 0; // _NET_WM_STATE_ADD or _REMOVE
    request.xclient.data.l[1] = long(XInternAtom(display, first.c_str(), False));
    request.xclient.data.l[2] = second.empty() ? 0 : long(XInternAtom(display, second.c_str(), False));
    request.xclient.data.l[3] = 2; // from a user's tool, not the program itself
    const Status sent = XSendEvent(display, DefaultRootWindow(display), False,
                                   SubstructureRedirectMask | SubstructureNotifyMask, &request);
    XCloseDisplay(display); // flushes the request
    return sent != 0;
}

bool TellConfigured(XWindow window, const std::vector<CRect>& contents)
{
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return false;
    bool sent = true;
    for (const CRect& content : contents) {
        XEvent told {};
        told.xconfigure.type = ConfigureNotify;
        told.xconfigure.event = window;
        told.xconfigure.window = window;
        told.xconfigure.x = content.left;
        told.xconfigure.y = content.top;
        told.xconfigure.width = content.Width();
        told.xconfigure.height = content.Height();
        sent = XSendEvent(display, window, False, StructureNotifyMask, &told) != 0 && sent;
    }
    XCloseDisplay(display); // flushes them together
    return sent;
}

bool PassKeyboardThrough(XWindow through, XWindow to)
{
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return false;
    XSetInputFocus(display, through, RevertToPointerRoot, CurrentTime);
    XSetInputFocus(display, to, RevertToPointerRoot, CurrentTime);
    XSync(display, False); // both done by the server before the call returns
    XCloseDisplay(display);
    return HasKeyboard(to);
}

bool DragFromTo(POINT from, POINT to)
{
    std::vector<std::string> args { "xdotool" };
    const std::vector<std::string> move = MoveWords(from);
    args.insert(args.end(), move.begin(), move.end());
    args.insert(args.end(), { "mousedown", "1" });
    constexpr int kSteps = 8;
    POINT last = from;
    for (int step = 1; step <= kSteps; ++step) {
        const POINT next { from.x + (to.x - from.x) * step / kSteps, from.y + (to.y - from.y) * step / kSteps };
        if (next.x == last.x && next.y == last.y)
            continue; // a short drag: no step to the place the pointer is already at
        args.insert(args.end(), { "mousemove", "--sync", std::to_string(next.x), std::to_string(next.y) });
        last = next;
    }
    args.insert(args.end(), { "mouseup", "1" });
    return RunTool(args) == 0;
}

bool TypeText(const std::string& text) { return RunTool({ "xdotool", "type", "--delay", "40", text }) == 0; }

bool PressKeys(const std::vector<std::string>& keys)
{
    std::vector<std::string> args { "xdotool", "key", "--delay", "40" };
    args.insert(args.end(), keys.begin(), keys.end());
    return RunTool(args) == 0;
}

bool PressKeysInto(XWindow window, const std::vector<std::string>& keys)
{
    std::vector<std::string> args { "xdotool", "windowfocus", "--sync", std::to_string(window), "key", "--delay", "40" };
    args.insert(args.end(), keys.begin(), keys.end());
    return RunTool(args) == 0;
}

bool PrintToFileOnPaper(pid_t owner, XWindow print, const char* shownPaper, const char* paper,
                        const std::function<void()>& chosen)
{
    // The paper is picked counting from the list's first entry: the entry the list opens on
    // is the one under the pointer, which a busy machine may have moved on from the paper shown.
    const int steps = platform::host::GtkHost::PrintPaperSteps(nullptr, paper);
    const CRect dialog = WindowOnScreen(print);
    if (steps <= 0 || platform::host::GtkHost::PrintPaperSteps(shownPaper, paper) == 0 || dialog.IsRectEmpty())
        return false;
    // Its first printer, then its Page Setup tab, which shows once the dialog has handled both
    // clicks: the place of the paper's list changes from the printers' tab to it.
    TempFolder temp;
    const CRect paperList(CPoint(dialog.right - 200, dialog.top + 195), CSize(160, 30));
    const platform::Image printers = ScreenShot(paperList, temp / "before.png");
    const auto pageSetupShown = [&] {
        const platform::Image now = ScreenShot(paperList, temp / "now.png");
        if (now.IsNull() || printers.IsNull())
            return false;
        for (int y = 0; y < now.Height(); ++y)
            if (!std::equal(now.Row(y), now.Row(y) + now.Width(), printers.Row(y)))
                return true;
        return false;
    };
    if (!ClickAt(CPoint(dialog.left + 83, dialog.top + 87)) || !ClickAt(CPoint(dialog.left + 138, dialog.top + 17)) ||
        !PollUntil(pageSetupShown, kWindowDeadline))
        return false;
    // The paper's list opens as a window of its own over the dialog.
    const std::vector<XWindow> before = ShownWindowsOf(owner);
    const auto listShown = [&] {
        for (XWindow window : ShownWindowsOf(owner))
            if (std::find(before.begin(), before.end(), window) == before.end())
                return true;
        return false;
    };
    // Keys pressed before the list holds the keyboard would go to the dialog (Return would print).
    if (!ClickAt(CPoint(dialog.right - 119, dialog.top + 209)) || !PollUntil(listShown, kWindowDeadline) ||
        !PollUntil(KeyboardGrabbed, kWindowDeadline))
        return false;
    // The pointer leaves the list first, so that no entry it rests on is chosen meanwhile; Home
    // goes to the first entry.
    if (!MoveMouseTo(POINT { 0, 0 }))
        return false;
    std::vector<std::string> keys { "Home" };
    keys.insert(keys.end(), static_cast<size_t>(steps), "Down");
    keys.push_back("Return");
    if (!PressKeys(keys) || !PollUntil([&] { return !listShown(); }, kWindowDeadline))
        return false;
    if (chosen)
        chosen();
    // Print, at the dialog's bottom right.
    const CRect now = WindowOnScreen(print);
    return !now.IsRectEmpty() && ClickAt(CPoint(now.right - 60, now.bottom - 30));
}

XWindow ShownOnDisplay(HWND window)
{
    if (window == nullptr || !::IsWindowVisible(window))
        return 0;
    CRect client;
    ::GetClientRect(window, &client);
    ::ClientToScreen(window, reinterpret_cast<POINT*>(&client.left));
    ::ClientToScreen(window, reinterpret_cast<POINT*>(&client.right));
    for (XWindow shown : ShownWindowsOf(getpid()))
        if (WindowOnScreen(shown) == client)
            return shown;
    return 0;
}

std::string MessageBoxText(HWND box)
{
    const HWND text = box != nullptr ? ::GetDlgItem(box, CMessageBoxDialog::kTextId) : nullptr;
    if (text == nullptr)
        return {};
    char buffer[8192] = {};
    ::GetWindowText(text, buffer, sizeof buffer);
    return buffer;
}

} // namespace testkit
