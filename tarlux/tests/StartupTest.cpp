// Starting the review station: the language the settings choose, the database copied from the
// empty template when the data folder lacks it (and the message when the template is missing
// too), a write-ahead log that was not written for the database set aside and told, one running copy (a second start brings the first to the front and ends), and the main
// window: its title, its bars, its smallest size and its Exit button.
#include "support/ReviewStation.h"

#include "tarlux/app/ReviewGlobals.h"
#include "tarlux/context/CReviewContext.h"
#include "tarlux/res/TarluxResources.h"

#include "ktutilex/KTAdo.h"
#include "nrdata/config/NyraConfig.h"
#include "platform/core/ResourceModule.h"
#include "platform/sys/SingleInstance.h"
#include "testkit/BuildFolders.h"
#include "testkit/ChildProcess.h"
#include "testkit/ControlParent.h"
#include "testkit/Wait.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <thread>

using namespace reviewtest;

namespace {

// Reads the main frame's caption and returns it as a std::string, so gtest can compare it with a
// literal and print it when a check fails.
std::string Title(ReviewStation& station)
{
    CString title;
    station.Frame()->GetWindowText(title);
    return title.str();
}

// ---- language --------------------------------------------------------------------------------------------

TEST(ReviewStartup, TheLanguageOfTheSettingsOrEnglish)
{
    // Each case gives the Language value for the central default settings, whether the Korean
    // library is copied beside the program, the title expected and the language the config holds
    // afterwards. Only 13 with the library present keeps 13; every other case expects 3 and the
    // English title.
    const struct
    {
        const char* language;
        bool libraryBesideTheProgram;
        const char* title;
        int languageAfter;
    } cases[] = {
        { "13", true, "타룩스 II", 13 },
        { "3", true, "Tarlux II", 3 },
        { "0", true, "Tarlux II", 3 },
        { "15", true, "Tarlux II", 3 },
        { "13", false, "Tarlux II", 3 }, // the library is missing
        { "5", true, "Tarlux II", 3 },   // no German library
    };
    for (const auto& c : cases) {
        // Names the case in any failure message, since all six cases run in the same test body.
        SCOPED_TRACE(std::string("Language=") + c.language + (c.libraryBesideTheProgram ? "" : ", no library"));
        ReviewFolders::Options options;
        options.centralDefault = std::string("Language=") + c.language + "\n";
        ReviewFolders folders(options);
        if (c.libraryBesideTheProgram)
            std::filesystem::copy_file(testkit::TestModuleFolder("tarlux") + "/LANG_KOR.so",
                                       folders.Root() / "program/LANG_KOR.so");
        // The settings file is read before the station starts, so the last check proves that
        // start-up left it byte for byte as it was.
        const std::string ini = folders.Root().Read("program/TarvicII.ini");
        ReviewStation station;
        ASSERT_TRUE(station.Started());
        EXPECT_EQ(Title(station), c.title);
        EXPECT_EQ(tarlux::ReviewConfig().Language, c.languageAfter);
        // A language module is loaded exactly when the language stayed at 13; in every fallback
        // case the pointer is null.
        EXPECT_EQ(station.App().GetLanguageModule() != nullptr, c.languageAfter == 13);
        // The settings are never written at start-up.
        EXPECT_EQ(folders.Root().Read("program/TarvicII.ini"), ini);
    }
}

// ---- the database ----------------------------------------------------------------------------------------

TEST(ReviewStartup, AMissingDatabaseIsCopiedFromTheEmptyTemplateBesideTheProgram)
{
    ReviewFolders folders;
    // The data folder starts without the database, so a file found there afterwards can only be
    // the copy made at start-up.
    ASSERT_FALSE(folders.Root().Exists("data/TarvicII.mdb"));
    ReviewStation station;
    ASSERT_TRUE(station.Started());
    // No message box is expected: copying the template is silent.
    EXPECT_TRUE(station.Boxes().empty());
    EXPECT_TRUE(folders.Root().Exists("data/TarvicII.mdb"));
    EXPECT_EQ(tarlux::ReviewDatabase().IsConnected(), 1);
}

TEST(ReviewStartup, StartedFirstBesideAnotherDatabasesLogItSetsTheLogAsideAndSaysSo)
{
    ReviewFolders folders;
    const std::string database = folders.DatabasePath().str();
    // The data folder's database starts as a copy of the program folder's template. It then gets
    // two patients committed through a connection that closes at the end of the inner block.
    std::filesystem::copy_file(folders.ProgramFolder().str() + "/TarvicII.mdb", database);
    {
        KTAdo db;
        ASSERT_EQ(db.ConnectDB(database.c_str(), "vam38216"), 1);
        AddPatient(db, "P-0001", "ANNA", "BERG");
        AddPatient(db, "P-0002", "EVA", "LUND");
    }
    // Another database's log as a crash leaves it: committed, and nothing of it in its file yet.
    const std::string other = folders.Root() / "TarvicII.mdb";
    // The other database starts from the same file, so only its log makes it differ.
    std::filesystem::copy_file(database, other);
    KTAdo otherDatabase;
    ASSERT_EQ(otherDatabase.ConnectDB(other.c_str(), "vam38216"), 1);
    // With automatic checkpoints off, the third patient's commit stays in the -wal file only and
    // never reaches the other database's main file.
    ASSERT_EQ(otherDatabase.ExecuteSQL("PRAGMA wal_autocheckpoint=0"), 1);
    AddPatient(otherDatabase, "P-9999", "IDA", "HOLM");
    // The log is copied while otherDatabase is still open, so it holds committed rows its file
    // lacks. Applied beside the data folder's database, it would add P-9999.
    std::filesystem::copy_file(other + "-wal", database + "-wal");
    {
        ReviewStation station;
        ASSERT_TRUE(station.Started());
        const auto boxes = station.Boxes();
        std::string aside;
        // The set-aside name has a suffix after a fixed prefix, so the data folder is scanned for
        // that prefix; the last match is kept.
        for (const auto& entry : std::filesystem::directory_iterator(folders.DataFolder().str()))
            if (entry.path().filename().string().starts_with("TarvicII.mdb-wal.not-for-this-database-"))
                aside = entry.path().string();
        ASSERT_FALSE(aside.empty()) << "the log was not set aside";
        // The warning is the only message box.
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, "This write-ahead log was not written for the database file beside it:\n" + database +
                                     "-wal\n\nA copy of the database was put in its place since, or the log came "
                                     "from another database or from an older version of the stations. So it was "
                                     "not applied: the database is used as it was put in place, with nothing of "
                                     "the log:\n" +
                                     database + "\n\nThe log is kept, set aside as:\n" + aside);
        EXPECT_EQ(boxes[0].caption, "TarluxII");
        EXPECT_EQ(boxes[0].Icon(), static_cast<UINT>(MB_ICONWARNING));
    }
    std::vector<std::string> ids;
    sqlite3* db = nullptr;
    // After the station is gone, the database is opened read-only straight through sqlite3, so the
    // check sees what is on disk.
    ASSERT_EQ(sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_exec(
        db, "SELECT P_ID FROM TBLPatient ORDER BY P_ID",
        [](void* found, int, char** values, char**) {
            static_cast<std::vector<std::string>*>(found)->emplace_back(values[0]);
            return 0;
        },
        &ids, nullptr);
    sqlite3_close(db);
    // Only the two patients added before the log was copied are there: P-9999, from the foreign
    // log, was not applied.
    EXPECT_EQ(ids, (std::vector<std::string>{"P-0001", "P-0002"}));
}

TEST(ReviewStartup, WithoutTheTemplateTooTheStationSaysSoAndGoesOn)
{
    ReviewFolders::Options options;
    // Without the template the data folder has no database and none can be copied into it.
    options.templateDatabase = false;
    ReviewFolders folders(options);
    ReviewStation station;
    ASSERT_TRUE(station.Started()) << "the program goes on";
    const auto boxes = station.Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Database is not Found !! \nCheck Database path...");
    EXPECT_EQ(boxes[0].caption, "TarluxII");
    EXPECT_EQ(boxes[0].Icon(), static_cast<UINT>(MB_ICONERROR));
    // The database stays unconnected and no file is created, yet the view and the frame are still
    // built and shown.
    EXPECT_EQ(tarlux::ReviewDatabase().IsConnected(), 0);
    EXPECT_FALSE(folders.Root().Exists("data/TarvicII.mdb"));
    ASSERT_NE(station.View(), nullptr);
    EXPECT_TRUE(station.Frame()->IsWindowVisible());
}

// ---- one running copy ---------------------------------------------------------------------------------

// The first copy runs in a child process: it starts, minimises its window and waits until a
// second start has brought it back.
constexpr char kSharedName[] = "TarluxerII-second-start";

// Registers the child role that StartChild launches by name. The lambda's return value is the
// child's exit status: 2 if the station fails to start, 3 if the window stays minimised past the
// deadline, 0 once it is restored.
const int s_firstCopy = testkit::RunChildRole("first-copy", [](const std::string& root) {
    std::filesystem::create_directories(root + "/first");
    ReviewFolders folders;
    // The claim goes to the runtime folder the two copies share.
    ::setenv("XDG_RUNTIME_DIR", (root + "/runtime").c_str(), 1);
    // Both copies set the same instance name, so the second start can find the first.
    tarlux::ReviewStartupSettings().instanceName = kSharedName;
    ReviewStation station;
    if (!station.Started())
        return 2;
    station.Frame()->ShowWindow(SW_MINIMIZE);
    // The ready file is written only after minimising, so once the parent sees it the first copy
    // is already iconic.
    testkit::WriteText(root + "/first/ready", "1");
    const auto deadline = std::chrono::steady_clock::now() + testkit::kStateDeadline;
    // Pumping lets the second start's request to come back reach this frame; the loop ends when
    // IsIconic turns false.
    while (station.Frame()->IsIconic()) {
        if (std::chrono::steady_clock::now() > deadline)
            return 3;
        ReviewStation::Pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return 0;
});

TEST(ReviewStartup, ASecondStartBringsTheFirstToTheFrontAndEnds)
{
    testkit::TempFolder shared;
    // The runtime folder lies in the shared temp folder and is made before the child starts; the
    // parent sets XDG_RUNTIME_DIR to the same path.
    const CString runtime = shared.MakeDir("runtime");
    ::setenv("XDG_RUNTIME_DIR", runtime, 1);
    const pid_t first = testkit::StartChild("first-copy", shared.Dir());
    ASSERT_GT(first, 0);
    // The third lambda reports the state on timeout: waitpid with WNOHANG returns 0 while the
    // child still runs, so the report tells whether the first copy had already ended.
    ASSERT_TRUE(testkit::WaitUntil("the first copy's note that it runs, minimised",
                                   [&] { return shared.Exists("first/ready"); },
                                   [&] { return waitpid(first, nullptr, WNOHANG) == 0 ? "none" : "none, and it had ended"; }));

    {
        ReviewFolders folders;
        // The first copy's claim lies in the shared runtime folder.
        ::setenv("XDG_RUNTIME_DIR", runtime, 1);
        tarlux::ReviewStartupSettings().instanceName = kSharedName;
        // Standard error is captured only around building the second station, where its notice is
        // written.
        testing::internal::CaptureStderr();
        ReviewStation second;
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_FALSE(second.Started());
        // A null m_pMainWnd shows the second copy made no frame of its own.
        EXPECT_EQ(second.App().m_pMainWnd, nullptr) << "no window of its own";
        EXPECT_TRUE(second.Boxes().empty()) << "and no message box";
        EXPECT_NE(said.find("another review station is running"), std::string::npos)
            << "but a line on standard error";
    }
    // The child is awaited after the second station is gone; exit status 0 means its loop saw the
    // window restored.
    const int status = testkit::WaitForChild(first);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the first copy was brought back";
}

// ---- the main window --------------------------------------------------------------------------------

class MainWindow : public testing::Test
{
protected:
    // Members are built in declaration order, so the folders exist before the station starts and
    // outlive it. Each test stops in SetUp if start-up failed.
    void SetUp() override { ASSERT_TRUE(station.Started()); }
    ReviewFolders folders;
    ReviewStation station;
};

TEST_F(MainWindow, TitleBarsAndTheSmallestSize)
{
    tarlux::CMainFrame& frame = *station.Frame();
    EXPECT_EQ(Title(station), "Tarlux II");
    EXPECT_TRUE(frame.IsWindowVisible());
    MINMAXINFO limits {};
    // Sending WM_GETMINMAXINFO with a zeroed structure asks the frame for its smallest tracking
    // size, which must be 1280 by 768.
    frame.SendMessage(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
    EXPECT_EQ(limits.ptMinTrackSize.x, 1280);
    EXPECT_EQ(limits.ptMinTrackSize.y, 768);
    CRect window;
    frame.GetWindowRect(&window);
    EXPECT_GE(window.Width(), 1280);
    EXPECT_GE(window.Height(), 768);
    // Centred on the screen.
    const SIZE screen = platform::host::NullHost::ScreenSize();
    // Only the horizontal centre is checked, allowing one pixel for integer halving.
    EXPECT_NEAR(window.CenterPoint().x, screen.cx / 2, 1);
    EXPECT_FALSE(frame.GetStatusBar().IsWindowVisible());
    EXPECT_TRUE(frame.GetReBar().IsWindowVisible());

    // Nine buttons; the spacers have no handler and show disabled, so do the commands whose
    // dialogs are not there yet; Exit works.
    CMainToolBar& bar = frame.GetToolBar();
    ASSERT_EQ(bar.GetCount(), 9);
    // The toolbar's command IDs from left to right; index 8 is Exit and index 1 is Preview,
    // matching the tips checked next.
    const UINT expected[] = { 42780, 42777, 42776, 42781, 42773, 42782, 42775, 42783, 42774 };
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(bar.GetItemID(i), expected[i]) << i;
    EXPECT_EQ(bar.GetButtonTip(8), "Exit Program");
    EXPECT_EQ(bar.GetButtonTip(1), "Preview");
    // OnIdle is called first so that the buttons' enabled states are brought up to date before
    // they are read.
    station.App().OnIdle(0);
    EXPECT_TRUE(bar.GetToolBarCtrl().IsButtonEnabled(tarlux::ID_REVIEW_EXIT));
    EXPECT_FALSE(bar.GetToolBarCtrl().IsButtonEnabled(tarlux::ID_REVIEW_SPACER1));
    EXPECT_FALSE(bar.GetToolBarCtrl().IsButtonEnabled(tarlux::ID_REVIEW_SPACER4));
}

// On a screen smaller than its form the window starts no larger than the screen, centred on it:
// its close box and right edge stay on the screen.
TEST(ReviewMainWindow, OnA1024By768ScreenTheWindowStartsOnTheScreen)
{
    // The null host's screen is shrunk before the station starts. After the inner block has
    // destroyed the station, the size is set to 1920 by 1080 for later tests in the process.
    platform::host::NullHost::SetScreenSize(1024, 768);
    {
        ReviewFolders folders;
        ReviewStation station;
        ASSERT_TRUE(station.Started());
        CRect window;
        station.Frame()->GetWindowRect(&window);
        // All four edges lie within the 1024 by 768 screen, so the window starts narrower than the
        // 1280 smallest size checked in TitleBarsAndTheSmallestSize.
        EXPECT_GE(window.left, 0) << window.left;
        EXPECT_GE(window.top, 0) << window.top;
        EXPECT_LE(window.right, 1024) << window.right;
        EXPECT_LE(window.bottom, 768) << window.bottom;
    }
    platform::host::NullHost::SetScreenSize(1920, 1080);
}

TEST_F(MainWindow, ExitClosesTheProgramWithoutAQuestion)
{
    tarlux::CMainFrame& frame = *station.Frame();
    // The raw handle is kept so that, after the click, ::IsWindow can tell whether the window was
    // destroyed.
    const HWND hwnd = frame.GetSafeHwnd();
    CMainToolBar& bar = frame.GetToolBar();
    CRect button;
    // Finds the Exit button's rectangle by its command ID and turns it into screen coordinates, so
    // it can be clicked at its centre through pumped input.
    bar.GetItemRect(bar.CommandToIndex(tarlux::ID_REVIEW_EXIT), &button);
    bar.ClientToScreen(&button);
    // Runs the idle update before the click, so Exit is enabled when it is pressed.
    station.App().OnIdle(0);
    testkit::ClickPumped(button.CenterPoint());
    ReviewStation::Pump();
    EXPECT_FALSE(::IsWindow(hwnd));
    // No message box appears: Exit asks no question.
    EXPECT_TRUE(station.Boxes().empty());
    EXPECT_FALSE(tarlux::CReviewContext::HasInstance()) << "the view took the review context with it";
}

} // namespace
