// End to end on a real display: a question that the desktop's toolkit asks by itself never stops
// the beds. The TarvicII program runs as its own process under the gtk host, full screen on the
// test program's Xvfb with a window manager, with a bedside monitor (the monitor simulator
// program) on loopback. A nurse prints the bed's trend to a file that is already there, and the
// desktop's print dialog asks "A file named ... already exists. Do you want to replace it?"; or
// she gives the configuration's folder chooser the path of a file, and it says "You may only
// select folders". The toolkit asks in a loop of its own. While the question stands for half a
// minute the station goes on, as the screen and a second monitor show: the clock in the corner
// moves, a monitor that connects meanwhile is taken as a bed within 5 s, and its alarm turns its
// caption red within 2 s. Answered, the question gives the keyboard back to the dialog that
// asked; a SIGTERM while it stands ends the question, the dialog and the station in order.
// Pictures of each state go to build/pictures/ for a person to look at.
#include "support/MonitorSimProcess.h"
#include "support/ScreenPlaces.h"
#include "support/StationProcess.h"

#include "appcommon/CTrendPrintDlg.h"
#include "tarvic/res/ConfigDialogIds.h"
#include "testkit/Golden.h"
#include "testkit/ScreenSampler.h"
#include "testkit/Xvfb.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace stationtest;
using testkit::XWindow;
using namespace tarvic::config;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr auto kQuestionStands = std::chrono::seconds(30);
const std::string kEarlierPrintout = "an earlier printout";

// What a monitor simulator printed: the station's answers to it, one "station:" line each.
struct SimAnswers
{
    bool connectAnswered{false}; // the connect notice's ACK: the monitor is a bed
    int answers{0};
};

SimAnswers AnswersOf(const MonitorSimProcess& sim)
{
    const std::string output = sim.Output();
    SimAnswers seen;
    seen.connectAnswered = output.find("station: A0 F1 01") != std::string::npos;
    for (size_t at = output.find("station:"); at != std::string::npos; at = output.find("station:", at + 1))
        ++seen.answers;
    return seen;
}

// Whether a caption on the screen shows a high-level alarm: a row with a run of 60 or more
// pixels of its red (numbers drawn in red have no such runs).
bool ShowsRedCaption(const platform::Image& screen)
{
    for (int y = 0; y < screen.Height(); ++y) {
        int run = 0;
        for (int x = 0; x < screen.Width(); ++x) {
            run = (screen.Pixel(x, y) & 0xFFFFFF) == 0xFF0000 ? run + 1 : 0;
            if (run >= 60)
                return true;
        }
    }
    return false;
}

class ToolkitQuestionOnDisplay : public testkit::XvfbWindowManagerTest
{
protected:
    void SetUp() override
    {
        testkit::XvfbWindowManagerTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        monitorPort = FreePort();
        viewerPort = FreePort();
        ASSERT_NE(monitorPort, 0u);
        ASSERT_NE(viewerPort, 0u);
        station.PrepareWardFolders();
        // The desktop's print dialog prints to "output.pdf" in the station's working folder, the
        // station's home here; a printout is there already.
        station.home.Write("output.pdf", kEarlierPrintout);
    }

    void TearDown() override
    {
        if (HasFailure())
            Picture(std::string("tarvic_ToolkitQuestion_failed_") +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
        if (pid > 0) {
            kill(pid, SIGTERM);
            StationProcess::WaitForEnd(pid, std::chrono::seconds(30));
        }
    }

    // Starts the station on the display with the first bed, whose trend is printed.
    void StartStationWithABed()
    {
        struct WorkingFolder
        {
            fs::path before = fs::current_path();
            explicit WorkingFolder(const std::string& folder) { fs::current_path(folder); }
            ~WorkingFolder() { fs::current_path(before); }
        } working(station.home.Dir());
        pid = station.StartOnDisplay(monitorPort, viewerPort);
        ASSERT_GT(pid, 0);
        mainWindow = testkit::WaitForMainWindowOf(pid);
        ASSERT_NE(mainWindow, 0u) << "the station's window did not show";
        ASSERT_TRUE(firstBed.Start({"--tcp", "127.0.0.1:" + std::to_string(monitorPort), "--local", "127.0.0.2", "--fhr",
                                    "140", "--seconds", "600"}));
        ASSERT_TRUE(WaitUntil([&] { return AnswersOf(firstBed).answers >= 5; }, testkit::kWindowDeadline))
            << "the station did not take the first monitor\n"
            << firstBed.Output();
    }

    // The nurse prints the bed's trend to the file that is there: the bed's trend print dialog,
    // OK, "Print to File" in the desktop's print dialog and Print. The print dialog and the
    // question it asks then in `print` and `question`.
    void AskToReplaceThePrintout(XWindow& print, XWindow& question)
    {
        ASSERT_TRUE(testkit::ClickAt(kBedTrendPrint));
        XWindow range = 0;
        const CRect rangePlace = Dialog("Print", &range);
        ASSERT_FALSE(rangePlace.IsRectEmpty()) << "the trend print dialog did not open";
        ASSERT_TRUE(testkit::ClickAt(Centre(ControlRect(kCentralTrendPrintTemplate.dialogId, IDOK) + rangePlace.TopLeft())));
        const CRect printPlace = Dialog("Print", &print, range);
        ASSERT_FALSE(printPlace.IsRectEmpty()) << "the desktop's print dialog did not open";
        // Its first printer is the file, then Print at its bottom right.
        ASSERT_TRUE(testkit::ClickAt(CPoint(printPlace.left + 83, printPlace.top + 87)));
        ASSERT_TRUE(testkit::ClickAt(CPoint(printPlace.right - 60, printPlace.bottom - 30)));
        question = testkit::WaitForWindowTransientFor(pid, print);
        ASSERT_NE(question, 0u) << "the print dialog asked nothing about the file that is there";
        SettledPlace(question);
    }

    // With `question` open for half a minute the station goes on: its clock moves, a second
    // monitor that connects meanwhile is taken as a bed within 5 s, and when its heart rate goes
    // above the upper limit a few seconds later its caption turns red within 2 s. Pictures of
    // the screen under `name`.
    void ExpectTheBedsGoOnWhileAsked(XWindow question, const std::string& name)
    {
        const auto asked = Clock::now();
        Picture(name + "_Asked");
        EXPECT_TRUE(ClockTicks()) << "the clock stood still with the question open";

        constexpr int kAlarmSecond = 3;
        ASSERT_TRUE(secondBed.Start({"--tcp", "127.0.0.1:" + std::to_string(monitorPort), "--local", "127.0.0.3", "--fhr",
                                     "140", "--seconds", "600", "--fault", "fhr-high@" + std::to_string(kAlarmSecond)}));
        EXPECT_TRUE(WaitUntil([&] { return AnswersOf(secondBed).connectAnswered; }, std::chrono::seconds(5)))
            << "the monitor that connected with the question open was not taken as a bed within 5 s\n"
            << secondBed.Output();
        // It sends from the moment the station answered its announcement (its fifth answer).
        ASSERT_TRUE(WaitUntil([&] { return AnswersOf(secondBed).answers >= 5; }, testkit::kWindowDeadline))
            << secondBed.Output();
        const auto alarmSent = Clock::now() + std::chrono::seconds(kAlarmSecond);
        testkit::ScreenSampler sampler;
        ASSERT_TRUE(sampler.IsOpen());
        testkit::ScreenSampler::Sample seen;
        bool red = false;
        while (!red && Clock::now() < alarmSent + std::chrono::seconds(5))
            red = sampler.Take(CRect(0, 0, 1024, 768), seen) && ShowsRedCaption(seen.picture);
        ASSERT_TRUE(red) << "no caption turned red with the question open";
        EXPECT_LE(seen.after - alarmSent, std::chrono::seconds(2))
            << "the caption turned red "
            << std::chrono::duration_cast<std::chrono::milliseconds>(seen.after - alarmSent).count()
            << " ms after the monitor's alarm";
        Picture(name + "_BedsLive");

        ASSERT_TRUE(WaitUntil([&] { return !Shown(question) || Clock::now() - asked >= kQuestionStands; },
                              kQuestionStands + std::chrono::seconds(10)));
        ASSERT_TRUE(Shown(question)) << "the question went by itself";
        EXPECT_TRUE(ClockTicks()) << "the clock stood still after half a minute with the question open";
        Picture(name + "_HalfAMinute");
    }

    bool Shown(XWindow window) const { return !testkit::WindowOnScreen(window).IsRectEmpty(); }

    StationProcess station;
    MonitorSimProcess firstBed, secondBed;
    UINT monitorPort{0};
    UINT viewerPort{0};
    pid_t pid{-1};
    XWindow mainWindow{0};
};

TEST_F(ToolkitQuestionOnDisplay, TheBedsGoOnWhileThePrintDialogAsksToReplaceAFile)
{
    ASSERT_NO_FATAL_FAILURE(StartStationWithABed());
    XWindow print = 0, question = 0;
    ASSERT_NO_FATAL_FAILURE(AskToReplaceThePrintout(print, question));
    ASSERT_NO_FATAL_FAILURE(ExpectTheBedsGoOnWhileAsked(question, "tarvic_ToolkitQuestion_Print"));

    // Cancel: the question goes, the print dialog has the keyboard again, and Escape there
    // gives it back to the station; the earlier printout is as it was.
    ASSERT_TRUE(testkit::PressKeysInto(question, {"Escape"}));
    EXPECT_TRUE(WaitUntil([&] { return !Shown(question); }, testkit::kWindowDeadline)) << "the question stayed";
    EXPECT_TRUE(WaitUntil([&] { return testkit::ActiveWindow() == print; }, testkit::kWindowDeadline))
        << "the print dialog did not get the keyboard back from its question";
    ASSERT_TRUE(testkit::PressKeysInto(print, {"Escape"}));
    EXPECT_TRUE(testkit::WaitForNoWindow("^Print$"));
    EXPECT_TRUE(WaitUntil([&] { return testkit::ActiveWindow() == mainWindow; }, testkit::kWindowDeadline))
        << "the station did not get the keyboard back";
    EXPECT_EQ(testkit::ReadText(station.home / "output.pdf"), kEarlierPrintout);
    Picture("tarvic_ToolkitQuestion_Print_Answered");
}

// The folder chooser of the configuration's EMR data folder, given the path of a file: the
// desktop's chooser says "You may only select folders" in a box of its own.
TEST_F(ToolkitQuestionOnDisplay, TheBedsGoOnWhileTheFolderChooserSaysOnlyFoldersMayBeChosen)
{
    ASSERT_NO_FATAL_FAILURE(StartStationWithABed());
    ASSERT_TRUE(testkit::ClickAt(kToolbarConfiguration));
    XWindow configuration = 0;
    const CRect sheet = Dialog("Configuration Setting", &configuration);
    ASSERT_FALSE(sheet.IsRectEmpty()) << "the configuration sheet did not open";
    ASSERT_TRUE(testkit::ClickAt(TabCentre(IDD_CONFIGURATION, sheet, {"Default", "Color", "System"}, 2)));
    ASSERT_TRUE(testkit::ClickAt(PageOrigin(IDD_CONFIGURATION, sheet) + Centre(ControlRect(IDD_SYSTEM_SETTING, 1478))));
    const XWindow chooser = testkit::WaitForWindow("^Select data directory$");
    ASSERT_NE(chooser, 0u) << "the folder chooser did not open";
    // The user makes the chooser smaller, so that the clock and the beds stay in sight, and types
    // the path of a file where the folder goes. The chooser opens in the data folder; the path is
    // typed from there, so that the chooser's completion lists only the test's own small folders
    // (the shared temporary folder that an absolute path goes through holds whatever the other
    // tests of the machine are making meanwhile).
    ASSERT_EQ(testkit::RunTool({"xdotool", "windowsize", std::to_string(chooser), "640", "420", "windowmove",
                                std::to_string(chooser), "190", "300"}),
              0);
    ASSERT_TRUE(WaitUntil([&] { return testkit::WindowOnScreen(chooser).Size() == CSize(640, 420); },
                          testkit::kWindowDeadline));
    ASSERT_TRUE(fs::is_regular_file(station.program / "TarvicII.ini"));
    ASSERT_TRUE(testkit::PressKeysInto(chooser, {"ctrl+l"}));
    ASSERT_TRUE(testkit::TypeText("../TarvicII.ini"));
    ASSERT_TRUE(testkit::PressKeysInto(chooser, {"Return"}));
    const XWindow question = testkit::WaitForWindowTransientFor(pid, chooser);
    ASSERT_NE(question, 0u) << "the chooser said nothing about the file given for a folder";
    SettledPlace(question);
    ASSERT_NO_FATAL_FAILURE(ExpectTheBedsGoOnWhileAsked(question, "tarvic_ToolkitQuestion_Folder"));

    // OK: the box goes, the chooser has the keyboard again, and Escape there (the first one
    // closes the typed location) gives it back to the configuration sheet.
    ASSERT_TRUE(testkit::PressKeysInto(question, {"Return"}));
    EXPECT_TRUE(WaitUntil([&] { return !Shown(question); }, testkit::kWindowDeadline)) << "the box stayed";
    EXPECT_TRUE(WaitUntil([&] { return testkit::ActiveWindow() == chooser; }, testkit::kWindowDeadline))
        << "the chooser did not get the keyboard back from its box";
    for (int presses = 0; presses < 3 && Shown(chooser); ++presses) {
        ASSERT_TRUE(testkit::PressKeysInto(chooser, {"Escape"}));
        WaitUntil([&] { return !Shown(chooser); }, std::chrono::seconds(3));
    }
    EXPECT_TRUE(testkit::WaitForNoWindow("^Select data directory$"));
    EXPECT_TRUE(WaitUntil([&] { return testkit::ActiveWindow() == configuration; }, testkit::kWindowDeadline))
        << "the configuration sheet did not get the keyboard back";
    Picture("tarvic_ToolkitQuestion_Folder_Answered");
}

TEST_F(ToolkitQuestionOnDisplay, ASigtermWhileThePrintDialogAsksEndsTheStationInOrder)
{
    ASSERT_NO_FATAL_FAILURE(StartStationWithABed());
    XWindow print = 0, question = 0;
    ASSERT_NO_FATAL_FAILURE(AskToReplaceThePrintout(print, question));
    Picture("tarvic_ToolkitQuestion_Print_BeforeSigterm");

    kill(pid, SIGTERM);
    const int status = StationProcess::WaitForEnd(pid, testkit::kWindowDeadline);
    const pid_t ended = pid;
    pid = -1;
    ASSERT_NE(status, -1) << "the station did not end on SIGTERM with the question open";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    EXPECT_TRUE(testkit::ShownWindowsOf(ended).empty());
    EXPECT_EQ(testkit::ReadText(station.home / "output.pdf"), kEarlierPrintout);
}

} // namespace
