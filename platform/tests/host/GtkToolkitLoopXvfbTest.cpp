// A question that GTK asks by itself, in a loop of its own run from one of its callbacks while
// the host thread waits (the file chooser's "A file named ... already exists. Do you want to
// replace it?"), on a real display with a window manager (the test program's own Xvfb with
// openbox, driven by xdotool). While the question stands the thread's work goes on, and the
// thread still sleeps between it: a window's timer fires and repaints it (its pixels on the
// screen change), a worker thread's posted messages and a watched socket's data arrive, the
// program uses a small share of a processor, and a box the layer opens meanwhile can be answered
// before the question. Answered, the question gives the keyboard back to the chooser; a
// termination signal that comes while it stands (the close request of a station) ends it and
// the chooser as a Cancel, and the thread's loops return.
#include "platform/host/gtk/GtkHost.h"
#include "platform/msg/CommonDialogService.h"
#include "platform/msg/FdWatch.h"
#include "platform/msg/MessageQueue.h"
#include "platform/sys/TerminationRequest.h"
#include "platform/ui/dialogs/FileDialog.h"
#include "testkit/Golden.h"
#include "testkit/TempFolder.h"
#include "testkit/TestWindow.h"
#include "testkit/Xvfb.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

using platform::host::GtkHost;
using testkit::XWindow;

namespace {

using Clock = std::chrono::steady_clock;
constexpr UINT WM_WORKER_TICK = WM_APP + 1;
constexpr const char* kChooserTitle = "Save Trace";

// Whether two pictures are the same, pixel for pixel.
bool Same(const platform::Image& a, const platform::Image& b)
{
    if (a.Width() != b.Width() || a.Height() != b.Height())
        return false;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if ((a.Pixel(x, y) & 0xFFFFFF) != (b.Pixel(x, y) & 0xFFFFFF))
                return false;
    return true;
}

// The processor time the program has used so far, all its threads together.
double ProcessCpuSeconds()
{
    rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

class ToolkitLoopOnDisplay : public testkit::XvfbWindowManagerTest
{
protected:
    void SetUp() override
    {
        testkit::XvfbWindowManagerTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The owner of the chooser hears a worker's posts; a window kept above the others (as a
        // ward clock would be) shows how often its timer fired: a band that grows at each tick.
        owner.onMessage = [this](UINT message, WPARAM, LPARAM, LRESULT&) {
            if (message != WM_WORKER_TICK)
                return false;
            ++posts;
            return true;
        };
        ticker.onMessage = [this](UINT message, WPARAM, LPARAM, LRESULT&) {
            if (message == WM_TIMER) {
                ++ticks;
                ticker.Invalidate(FALSE);
                return true;
            }
            if (message != WM_PAINT)
                return false;
            CPaintDC dc(&ticker);
            CRect client;
            ticker.GetClientRect(&client);
            dc.FillSolidRect(&client, RGB(240, 240, 240));
            dc.FillSolidRect(CRect(0, 0, (ticks.load() * 7) % client.Width(), client.Height()), RGB(30, 90, 200));
            return true;
        };
        ASSERT_TRUE(owner.CreateTop(CRect(0, 0, 1000, 720), WS_OVERLAPPEDWINDOW | WS_VISIBLE, nullptr, nullptr, "Ward Trace"));
        ASSERT_TRUE(ticker.CreateEx(WS_EX_TOPMOST, nullptr, "Ward Clock", WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE, 760, 640,
                                    240, 80, nullptr, nullptr));
        ASSERT_TRUE(GtkHost::IsRunning());
        ASSERT_TRUE(testkit::PumpDisplayUntil(
            [&] { return GtkHost::IsOnDisplay(owner.m_hWnd) && GtkHost::IsOnDisplay(ticker.m_hWnd); }));
        ticker.GetClientRect(&band);
        ticker.ClientToScreen(&band);
        ASSERT_NE(ticker.SetTimer(1, 50, nullptr), 0u);
        // A test that the thread's loops keep from ending fails instead of hanging.
        guard = SetTimer(nullptr, 0, 500, [](HWND, UINT, UINT_PTR, DWORD) {
            if (Clock::now() < s_end)
                return;
            s_late = true;
            PostQuitMessage(1);
        });
        s_end = Clock::now() + std::chrono::minutes(2);
        s_late = false;

        // A worker posts to the owner and writes to a watched socket, ten times a second.
        ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, sockets), 0);
        watch = platform::msg::WatchFd(sockets[0], POLLIN, [this](int fd, short) {
            char buffer[64];
            for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;)
                reads += int(n);
        });
        worker = std::thread([this, hwnd = owner.m_hWnd] {
            while (!stop) {
                ::PostMessage(hwnd, WM_WORKER_TICK, 0, 0);
                [[maybe_unused]] auto n = ::write(sockets[1], "x", 1);
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
        });

        file = temp / "trace.ctg";
        std::ofstream(file) << "FHR";
    }

    void TearDown() override
    {
        EXPECT_FALSE(s_late) << "the dialogs were still open after two minutes";
        KillTimer(nullptr, guard);
        // A quit request the guard left is no other test's.
        MSG quit;
        while (PeekMessage(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
        }
        stop = true;
        if (worker.joinable())
            worker.join();
        if (watch)
            platform::msg::UnwatchFd(watch);
        for (int fd : sockets)
            if (fd >= 0)
                ::close(fd);
        if (ticker.m_hWnd)
            ticker.DestroyWindow();
        if (owner.m_hWnd)
            owner.DestroyWindow();
    }

    // The desktop's save dialog for the existing file, asking before it replaces a file; what it answered.
    platform::msg::CommonDialogAnswer SaveOverTheFile()
    {
        platform::msg::CommonDialogRequest request;
        request.kind = platform::msg::CommonDialogKind::SaveFile;
        request.owner = owner.m_hWnd;
        request.title = kChooserTitle;
        request.initialFolder = temp.Dir().c_str();
        request.fileName = "trace.ctg";
        request.flags = OFN_OVERWRITEPROMPT;
        return platform::msg::RunCommonDialog(request);
    }

    // The user presses Save in the chooser: the question comes. The chooser and the question in
    // `chooser` and `question`; false, with the reason in `failure` and the chooser cancelled,
    // when either did not show.
    bool AskTheQuestion(XWindow& chooser, XWindow& question, std::string& failure)
    {
        chooser = testkit::WaitForWindow(std::string("^") + kChooserTitle + "$");
        if (chooser != 0 && testkit::PressKeysInto(chooser, { "Return" }))
            question = testkit::WaitForWindowTransientFor(::getpid(), chooser);
        if (question != 0)
            return true;
        failure = "the question did not show";
        testkit::PressKeys({ "Escape" });
        return false;
    }

    // The file the chooser asked about holds what it held.
    void ExpectTheFileAsItWas()
    {
        std::ifstream in(file);
        std::string content;
        in >> content;
        EXPECT_EQ(content, "FHR");
    }

    // The band the ticker paints at each tick, on the screen now.
    platform::Image BandOnScreen(const std::string& name) { return testkit::ScreenShot(band, temp / (name + ".png")); }

    static inline Clock::time_point s_end;
    static inline bool s_late { false };
    UINT_PTR guard { 0 };
    testkit::RecordingWnd owner, ticker;
    CRect band; // the ticker's client area on the screen
    testkit::TempFolder temp;
    std::string file;
    std::atomic<int> ticks { 0 }, posts { 0 }, reads { 0 };
    int sockets[2] { -1, -1 };
    int watch { 0 };
    std::atomic<bool> stop { false };
    std::thread worker;
};

// The question stands for five seconds; meanwhile the owner's timer, a worker's posts, a
// socket's data and the owner's paints go on. Answered Cancel, the keyboard is the chooser's
// again; the chooser's Cancel leaves the file as it was.
TEST_F(ToolkitLoopOnDisplay, TheThreadsWorkGoesOnWhileTheToolkitAsksAQuestion)
{
    std::string seen;      // what the user saw while the question stood, when something stood still
    bool backToChooser = false;
    std::thread user([&] {
        XWindow chooser = 0, question = 0;
        if (!AskTheQuestion(chooser, question, seen))
            return;
        testkit::SaveForReview(testkit::ScreenShot(CRect(0, 0, 1024, 768), temp / "question.png"), "platform_toolkit_question");
        const platform::Image before = BandOnScreen("before");
        const int ticksBefore = ticks, postsBefore = posts, readsBefore = reads;
        const double cpuBefore = ProcessCpuSeconds();
        std::this_thread::sleep_for(std::chrono::seconds(5));
        // The thread still sleeps in its poll between its work: the program used a small share
        // of a processor (a loop that never slept would use all of one).
        const double cpu = (ProcessCpuSeconds() - cpuBefore) / 5;
        const bool open = testkit::WindowOnScreen(question).Width() > 0;
        const platform::Image after = BandOnScreen("after");
        const int ticked = ticks - ticksBefore, posted = posts - postsBefore, read = reads - readsBefore;
        if (!open || ticked < 20 || posted < 10 || read < 10 || Same(before, after) || cpu > 0.3)
            seen = std::string("with the question ") + (open ? "open" : "gone") + " for 5 s: " + std::to_string(ticked) +
                   " timer ticks, " + std::to_string(posted) + " posted messages, " + std::to_string(read) +
                   " bytes read from the socket, the ticking window's band " + (Same(before, after) ? "unchanged" : "changed") +
                   ", " + std::to_string(int(cpu * 100)) + " % of a processor used";
        testkit::SaveForReview(testkit::ScreenShot(CRect(0, 0, 1024, 768), temp / "question-later.png"),
                               "platform_toolkit_question_later");
        // Cancel: the question goes and the chooser has the keyboard again.
        testkit::PressKeysInto(question, { "Escape" });
        backToChooser = testkit::PollUntil([&] { return testkit::ActiveWindow() == chooser; }, testkit::kWindowDeadline);
        testkit::PressKeysInto(chooser, { "Escape" });
    });
    const platform::msg::CommonDialogAnswer answer = SaveOverTheFile();
    user.join();
    EXPECT_EQ(seen, "");
    EXPECT_TRUE(backToChooser) << "the chooser did not get the keyboard back from its question";
    EXPECT_FALSE(answer.accepted);
    ExpectTheFileAsItWas();
}

// SIGTERM while the question stands: the program's handler runs at once (the signal reaches the
// thread through a watched descriptor), and the close request it makes (CancelModalLoops) ends
// the question and then the chooser as a Cancel; the thread's loops return.
TEST_F(ToolkitLoopOnDisplay, ATerminationRequestWhileTheToolkitAsksEndsTheQuestionAndTheChooserAsACancel)
{
    std::atomic<bool> handled { false };
    ASSERT_TRUE(platform::SetTerminationHandler([&](platform::TerminationCause) {
        handled = true;
        platform::msg::CancelModalLoops();
    }));
    std::string failure;
    std::thread user([&] {
        XWindow chooser = 0, question = 0;
        if (!AskTheQuestion(chooser, question, failure))
            return;
        testkit::SaveForReview(testkit::ScreenShot(CRect(0, 0, 1024, 768), temp / "question.png"),
                               "platform_toolkit_question_before_sigterm");
        ::kill(::getpid(), SIGTERM);
        if (!testkit::PollUntil([&] { return handled.load(); }, std::chrono::seconds(10))) {
            failure = "the termination request was not handled within 10 s while the question stood";
            // The user answers, so that the test ends.
            testkit::PressKeysInto(question, { "Escape" });
            testkit::PressKeysInto(chooser, { "Escape" });
        }
    });
    const platform::msg::CommonDialogAnswer answer = SaveOverTheFile();
    user.join();
    platform::SetTerminationHandler(nullptr);
    ASSERT_EQ(failure, "");
    EXPECT_FALSE(answer.accepted);
    EXPECT_EQ(platform::msg::ModalLoopDepth(), 0);
    EXPECT_TRUE(owner.IsWindowEnabled());
    // Only the owner and the ticking window are left on the screen.
    size_t shown = 0;
    EXPECT_TRUE(testkit::PollUntil([&] { return (shown = testkit::ShownWindowsOf(::getpid()).size()) == 2; }, testkit::kWindowDeadline))
        << shown << " windows of the program shown";
    ExpectTheFileAsItWas();
}

// A box of the layer that opens while the question stands (a timer's message box) can be
// answered first; then the question, whose Replace the chooser answers with the file.
TEST_F(ToolkitLoopOnDisplay, ABoxOpenedWhileTheToolkitAsksCanBeAnsweredFirst)
{
    std::atomic<bool> boxWanted { false };
    std::atomic<int> boxAnswer { 0 };
    ticker.onMessage = [&, paint = ticker.onMessage](UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
        if (message == WM_TIMER && boxWanted.exchange(false))
            boxAnswer = ::MessageBox(owner.m_hWnd, "The disk is almost full.", "Ward Notice", MB_OK);
        return paint(message, wParam, lParam, result);
    };
    std::string failure;
    std::thread user([&] {
        XWindow chooser = 0, question = 0;
        if (!AskTheQuestion(chooser, question, failure))
            return;
        boxWanted = true;
        const XWindow box = testkit::WaitForWindow("^Ward Notice$", std::chrono::seconds(10));
        if (box == 0) {
            failure = "the box did not show while the question stood";
            boxWanted = false;
            testkit::PressKeysInto(question, { "Escape" });
            testkit::PressKeysInto(chooser, { "Escape" });
            return;
        }
        testkit::SaveForReview(testkit::ScreenShot(CRect(0, 0, 1024, 768), temp / "box.png"), "platform_toolkit_question_and_box");
        // The box's OK, clicked where the box shows it.
        const CRect place = testkit::WindowOnScreen(box);
        testkit::ClickAt(CPoint((place.left + place.right) / 2, place.bottom - 22));
        if (!testkit::PollUntil([&] { return boxAnswer.load() != 0; }, std::chrono::seconds(10))) {
            failure = "the box took no click while the question stood";
            testkit::PressKeysInto(box, { "Return" });
        }
        // Replace, the right one of the question's two buttons along its bottom.
        const CRect asked = testkit::WindowOnScreen(question);
        testkit::ClickAt(CPoint(asked.right - asked.Width() / 4, asked.bottom - 16));
    });
    const platform::msg::CommonDialogAnswer answer = SaveOverTheFile();
    user.join();
    ASSERT_EQ(failure, "");
    EXPECT_EQ(boxAnswer.load(), IDOK);
    ASSERT_TRUE(answer.accepted);
    ASSERT_EQ(answer.paths.size(), 1u);
    EXPECT_STREQ(answer.paths[0], file.c_str());
    EXPECT_EQ(platform::msg::ModalLoopDepth(), 0);
}

} // namespace
