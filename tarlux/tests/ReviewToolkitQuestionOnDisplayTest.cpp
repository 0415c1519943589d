// A question that the desktop's toolkit asks by itself never stops the review station: on a real
// display with a window manager (the test program's own Xvfb with openbox), a user prints a
// study's trend to a file that is already there, by the toolbar, the trend print dialog and the
// desktop's print dialog, which asks "A file named ... already exists. Do you want to replace
// it?" in a loop of its own. While the question stands the window manager makes the review
// window larger: the station lays itself out and paints at the new size as it does with no
// question open (the new part of the window on the screen comes to show what it shows at that size
// with no question asked, and shows the same once the question is answered). Answered Cancel, the question gives the keyboard back to the print dialog and the
// earlier file stays. Pictures go to build/pictures/ for a person to look at.
#include "support/ReviewStation.h"

#include "tarlux/app/ReviewGlobals.h"
#include "tarlux/context/CReviewContext.h"
#include "tarlux/res/TarluxResources.h"
#include "tarlux/study/StudyRecording.h"

#include "testkit/Golden.h"
#include "testkit/TempFolder.h"
#include "testkit/Xvfb.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <thread>

using namespace reviewtest;
using testkit::XWindow;

namespace {

using Clock = std::chrono::steady_clock;
const CSize kScreen(1920, 1080);
const COleDateTime kStart(2024, 3, 5, 8, 0, 0);
const std::string kEarlierPrintout = "an earlier printout";

class ReviewToolkitQuestionOnDisplay : public testing::Test
{
protected:
    static void SetUpTestSuite() { s_display.Start(SIZE { kScreen.cx, kScreen.cy }); }
    void SetUp() override
    {
        s_display.Require();
        if (IsSkipped() || HasFatalFailure())
            return;
        m_station = std::make_unique<ReviewStation>();
        ASSERT_TRUE(m_station->Started());
        AddPatient(tarlux::ReviewDatabase(), "P_1", "Siobhan", "O'Brien");
        AddStudy(tarlux::ReviewDatabase(), "P_1", kStart, 1250);
        RecordingContents contents;
        contents.start = kStart;
        contents.records = ScriptedTrend(1250);
        WriteRecording(tarlux::StudyRecordingPath("P_1", StudyIdOf(kStart)), contents);
        tarlux::CReviewContext::GetInstance()->RefreshPatientList();
        tarlux::CReviewContext::GetInstance()->SelectPatient("P_1");
        ReviewStation::Pump();
        tarlux::CReviewContext::GetInstance()->SelectStudy(StudyIdOf(kStart));
        ReviewStation::Pump();
        m_xWindow = testkit::WaitForWindow("^Tarlux II$");
        ASSERT_NE(m_xWindow, 0u) << "the review window did not show";
        m_temp.Write("output.pdf", kEarlierPrintout);
    }

    // The part of the screen, straight from the server.
    platform::Image Shot(const CRect& onScreen, const char* name) { return testkit::ScreenShot(onScreen, m_temp / name); }

    // The part of the screen once nothing in the review window waits to be painted and two looks
    // in a row agree, the station's loop run by the test.
    platform::Image PaintedByTheStation(const CRect& onScreen)
    {
        platform::Image last, now;
        EXPECT_TRUE(testkit::PumpDisplayUntil([&] {
            testkit::PresentNow();
            bool pending = ::GetUpdateRect(m_station->Frame()->m_hWnd, nullptr, FALSE);
            ::EnumChildWindows(
                m_station->Frame()->m_hWnd,
                [](HWND child, LPARAM found) -> BOOL {
                    if (!::IsWindowVisible(child) || !::GetUpdateRect(child, nullptr, FALSE))
                        return TRUE;
                    *reinterpret_cast<bool*>(found) = true;
                    return FALSE;
                },
                reinterpret_cast<LPARAM>(&pending));
            if (pending)
                return false;
            now = Shot(onScreen, "painted.png");
            const bool steady = !now.IsNull() && !last.IsNull() && testkit::DifferingPixels(now, last) == 0;
            last = now;
            return steady;
        }));
        return now;
    }

    void Picture(const std::string& name) { testkit::SaveForReview(Shot(CRect(CPoint(0, 0), kScreen), "screen.png"), name); }

    static inline testkit::ManagedDisplay s_display;
    testkit::TempFolder m_temp;
    ReviewFolders m_folders;
    std::unique_ptr<ReviewStation> m_station;
    XWindow m_xWindow { 0 };
};

TEST_F(ReviewToolkitQuestionOnDisplay, TheWindowIsLaidOutAndPaintedWhileThePrintDialogAsksToReplaceAFile)
{
    // The window at `size`, laid out and painted by the station's own loop, with no question open.
    const auto sizeTo = [&](const CSize& size) {
        EXPECT_EQ(testkit::RunTool({ "xdotool", "windowmove", std::to_string(m_xWindow), "0", "0", "windowsize",
                                     std::to_string(m_xWindow), std::to_string(size.cx), std::to_string(size.cy) }),
                  0);
        EXPECT_TRUE(testkit::PumpDisplayUntil([&] {
            CRect client;
            m_station->Frame()->GetClientRect(&client);
            return testkit::WindowOnScreen(m_xWindow).Size() == size && client.Size() == size;
        })) << "the review window did not take the size the window manager gave it";
    };
    // What the part that the larger size adds shows with no question open, then a size of the
    // window's own to start from, well inside the screen.
    const CSize larger(1800, 1000);
    sizeTo(larger);
    CRect newPart = testkit::WindowOnScreen(m_xWindow);
    newPart.left += 1300;
    const platform::Image unasked = PaintedByTheStation(newPart);
    testkit::SaveForReview(unasked, "tarlux_ToolkitQuestion_NewPartUnasked");
    sizeTo(CSize(1300, 800));
    ASSERT_FALSE(HasFailure());
    CRect toolbarButton;
    CMainToolBar& toolbar = m_station->Frame()->GetToolBar();
    toolbar.GetItemRect(toolbar.CommandToIndex(tarlux::ID_REVIEW_PRINT), &toolbarButton);
    toolbar.ClientToScreen(&toolbarButton);

    // GTK's print dialog writes its file, "output.pdf", into the working folder.
    struct WorkingFolder
    {
        std::filesystem::path before = std::filesystem::current_path();
        explicit WorkingFolder(const std::string& folder) { std::filesystem::current_path(folder); }
        ~WorkingFolder() { std::filesystem::current_path(before); }
    } working(m_temp.Dir());

    std::string failure;
    std::atomic<bool> done { false };
    bool backToPrint = false;
    CRect grown;
    platform::Image grownWithQuestion;
    std::thread user([&] {
        const auto finish = [&](const std::string& why) {
            failure = why;
            for (int tries = 0; tries < 5 && !testkit::WaitForNoWindow("^Print$", std::chrono::seconds(2)); ++tries)
                testkit::PressKeys({ "Escape" });
            done = true;
        };
        // The toolbar's Print, OK in the trend print dialog (Enter), then "Print to File" (the
        // desktop dialog's first printer) and Print.
        testkit::ClickAt(toolbarButton.CenterPoint());
        const XWindow range = testkit::WaitForWindow("^Print$");
        if (range == 0)
            return finish("the trend print dialog did not open");
        testkit::PressKeysInto(range, { "Return" });
        XWindow print = 0;
        testkit::PollUntil(
            [&] {
                print = testkit::WaitForWindow("^Print$", std::chrono::seconds(1));
                return print != 0 && print != range;
            },
            testkit::kWindowDeadline);
        const CRect dialog = testkit::WindowOnScreen(print);
        if (print == range || dialog.IsRectEmpty())
            return finish("the desktop's print dialog did not open");
        testkit::ClickAt(CPoint(dialog.left + 83, dialog.top + 87));
        testkit::ClickAt(CPoint(dialog.right - 60, dialog.bottom - 30));
        const XWindow question = testkit::WaitForWindowTransientFor(::getpid(), print);
        if (question == 0)
            return finish("the print dialog asked nothing about the file that is there");
        Picture("tarlux_ToolkitQuestion_Asked");

        // The window manager makes the window larger; its new part, right of the dialogs, comes to
        // show what it shows with no question open (a station that lays out and paints only once
        // the question is answered never gets there).
        const CRect before = testkit::WindowOnScreen(m_xWindow);
        testkit::RunTool({ "xdotool", "windowsize", std::to_string(m_xWindow), std::to_string(larger.cx),
                           std::to_string(larger.cy) });
        testkit::PollUntil([&] { return testkit::WindowOnScreen(m_xWindow).Size() == larger; }, testkit::kWindowDeadline);
        grown = testkit::WindowOnScreen(m_xWindow);
        grown.left = before.right;
        testkit::PollUntil(
            [&] {
                grownWithQuestion = Shot(grown, "grown.png");
                return testkit::DifferingPixels(grownWithQuestion, unasked) == 0;
            },
            testkit::kDisplayDeadline);
        Picture("tarlux_ToolkitQuestion_Larger");
        if (testkit::WindowOnScreen(question).IsRectEmpty())
            return finish("the question went by itself");

        // Cancel: the question goes, the print dialog has the keyboard again, Escape closes it.
        testkit::PressKeysInto(question, { "Escape" });
        backToPrint = testkit::PollUntil([&] { return testkit::ActiveWindow() == print; }, testkit::kWindowDeadline);
        testkit::PressKeysInto(print, { "Escape" });
        testkit::WaitForNoWindow("^Print$");
        done = true;
    });
    // The station's own loop, with the user's clicks and keys, until the user is done (the
    // print dialogs run inside it, whatever its deadline).
    bool ended = false;
    for (int rounds = 0; rounds < 6 && !ended; ++rounds)
        ended = testkit::PumpProgramOnDisplayUntil([&] { return done.load(); });
    user.join();
    ASSERT_TRUE(ended) << "the user did not get through the print dialogs";
    ASSERT_EQ(failure, "");
    EXPECT_TRUE(backToPrint) << "the print dialog did not get the keyboard back from its question";
    // With the question answered the window is laid out at its size: what the screen showed
    // of its new part meanwhile is what it shows now.
    ASSERT_TRUE(testkit::PumpDisplayUntil([&] {
        CRect client;
        m_station->Frame()->GetClientRect(&client);
        return client.Size() == larger;
    }));
    const platform::Image answered = PaintedByTheStation(grown);
    Picture("tarlux_ToolkitQuestion_Answered");
    testkit::SaveForReview(grownWithQuestion, "tarlux_ToolkitQuestion_NewPartWithTheQuestion");
    EXPECT_EQ(testkit::DifferingPixels(grownWithQuestion, unasked), 0)
        << "the window's new part was not laid out and painted while the question stood";
    EXPECT_EQ(testkit::DifferingPixels(answered, unasked), 0)
        << "with the question answered the window's new part shows what it shows with no question asked";
    EXPECT_EQ(testkit::ReadText(m_temp / "output.pdf"), kEarlierPrintout);
}

} // namespace
