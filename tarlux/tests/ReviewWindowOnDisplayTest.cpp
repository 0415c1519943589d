// The review station's window on a real display (the test program's own 1920x1080 Xvfb with
// openbox), sized the user's way: the window manager resizes, maximises and restores it (xdotool,
// a double click on the title bar). Each size is laid out exactly as a station started at that
// size lays itself out (the windows' rectangles, the texts' boxes and the picture compared), and
// the print preview opened after a maximise shows its page and its buttons, and Letter picked in
// the desktop's print dialog is what is printed; Print and Print Preview cancelled give the keys
// back to the control that had them. The wave page as the screen shows it: no trace for a study
// without a wave snapshot, the paper moved by the keys inside its own area and beneath its header
// by the wheel, and each study opened at its start. A study whose recording file is missing or
// cannot be opened says so in a box that names the file; names in Chinese, Japanese and Korean
// show and print as written. On the ward's smaller screens the whole window, the manager's frame
// included, is on the screen at its smallest size. Pictures go to build/pictures/ for a person to
// look at.
#include "support/ReviewStation.h"

#include "tarlux/app/ReviewGlobals.h"
#include "tarlux/context/CReviewContext.h"
#include "tarlux/res/TarluxResources.h"
#include "tarlux/study/CTrendPageDlg.h"
#include "tarlux/study/StudyRecording.h"
#include "tarlux/view/ReviewPrint.h"

#include "ktutil/KTGF.h"
#include "ktutilex/KTAdo.h"
#include "nrdata/table/TBLStudy.h"
#include "nrdata/config/NyraConfig.h"
#include "platform/gdi/GdiTypes.h"
#include "platform/gdi/Image.h"
#include "platform/gdi/TextRecorder.h"
#include "platform/msg/DesktopFrame.h"
#include "platform/msg/MessageQueue.h"
#include "platform/ui/printing/PrintPreview.h"
#include "testkit/DialogLayout.h"
#include "testkit/Golden.h"
#include "testkit/PrintedTrend.h"
#include "testkit/RunProgram.h"
#include "testkit/TempFolder.h"
#include "testkit/TestWindow.h"
#include "testkit/Xvfb.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <thread>

using namespace reviewtest;
using testkit::PumpDisplayUntil;
using testkit::XWindow;

namespace {

const CSize kScreen(1920, 1080);
const COleDateTime kStart(2024, 3, 5, 8, 0, 0);
constexpr int kRecords = 1250;

bool Has(const std::vector<std::string>& states, const char* state)
{
    return std::find(states.begin(), states.end(), state) != states.end();
}

// What a station of one size shows: its windows, the texts they draw and its picture.
struct Layout
{
    std::vector<std::string> windows;
    std::vector<std::string> texts;
    platform::Image picture;
};

class ReviewWindowOnDisplay : public testing::Test
{
protected:
    static void SetUpTestSuite() { s_display.Start(SIZE { kScreen.cx, kScreen.cy }); }
    void SetUp() override
    {
        s_display.Require();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_NO_FATAL_FAILURE(Start());
        AddPatient(tarlux::ReviewDatabase(), "P_1", "Siobhan", "O'Brien");
        AddStudy(tarlux::ReviewDatabase(), "P_1", kStart, kRecords);
        // Started again, so that the patient list shows the patient from the start.
        ASSERT_NO_FATAL_FAILURE(Start());
    }
    void TearDown() override { tarlux::SetReviewPrintChooser(nullptr); }

    void Start()
    {
        if (m_station) {
            // The first station's running-copy claim lasts as long as the process.
            m_station.reset();
            tarlux::ReviewStartupSettings().instanceName += "-again";
        }
        m_station = std::make_unique<ReviewStation>();
        ASSERT_TRUE(m_station->Started());
        m_xWindow = testkit::WaitForWindow("^Tarlux II$");
        ASSERT_NE(m_xWindow, 0u) << "the review window did not show";
    }

    CWnd* Frame() { return m_station->Frame(); }

    // Waits until the screen shows the window where and at the size the station laid itself out
    // for (the `expected` size, when given), and nothing is left to paint; that size. The place
    // counts too: while the window manager still answers a request the window may have the size
    // but not yet the place, and a later answer would undo what the test does next.
    CSize Settled(CSize expected = {})
    {
        CRect onScreen, client;
        EXPECT_TRUE(PumpDisplayUntil([&] {
            testkit::PresentNow();
            onScreen = testkit::WindowOnScreen(m_xWindow);
            Frame()->GetClientRect(&client);
            Frame()->ClientToScreen(&client);
            CRect view;
            m_station->View()->GetWindowRect(&view);
            return !onScreen.IsRectEmpty() && onScreen == client && (expected.cx == 0 || onScreen.Size() == expected) &&
                   view.right == client.right && view.bottom == client.bottom &&
                   !::GetUpdateRect(Frame()->m_hWnd, nullptr, FALSE);
        })) << "the screen shows " << onScreen.Width() << "x" << onScreen.Height() << " at " << onScreen.left << ","
            << onScreen.top << ", the station is laid out for " << client.Width() << "x" << client.Height() << " at "
            << client.left << "," << client.top;
        return onScreen.Size();
    }

    Layout LayoutNow()
    {
        Layout layout { testkit::PlacedWindows(Frame()->m_hWnd),
                        testkit::DrawnTexts(Frame()->m_hWnd, [](const std::string&) { return true; }), {} };
        // The pointer off the window's buttons, which it would light up.
        testkit::MoveMouseTo(POINT { m_screen.cx - 5, m_screen.cy - 5 });
        layout.picture = SteadyPicture();
        return layout;
    }

    // Nothing of the window, nor of any window in it, waits to be painted.
    bool AllPainted()
    {
        bool pending = ::GetUpdateRect(Frame()->m_hWnd, nullptr, FALSE);
        ::EnumChildWindows(
            Frame()->m_hWnd,
            [](HWND child, LPARAM found) -> BOOL {
                if (!::IsWindowVisible(child) || !::GetUpdateRect(child, nullptr, FALSE))
                    return TRUE;
                *reinterpret_cast<bool*>(found) = true;
                return FALSE;
            },
            reinterpret_cast<LPARAM>(&pending));
        return !pending;
    }

    // The window as the screen shows it once everything in it is painted and presented: two
    // looks at the screen in a row agree.
    platform::Image SteadyPicture()
    {
        platform::Image last, now;
        PumpDisplayUntil([&] {
            testkit::PresentNow();
            if (!AllPainted())
                return false;
            now = testkit::ScreenShot(testkit::WindowOnScreen(m_xWindow), m_temp / "window.png");
            const bool steady = !now.IsNull() && !last.IsNull() && testkit::DifferingPixels(now, last) == 0;
            last = now;
            return steady;
        });
        return now;
    }

    void Picture(const std::string& name)
    {
        testkit::PresentNow();
        testkit::SaveForReview(testkit::ScreenShot(CRect(CPoint(0, 0), m_screen), m_temp / "screen.png"), name);
    }

    // The patient's study chosen, its recording read, and the print dialog answered with its
    // first 21 minutes, with or without the cover page.
    void ChooseTheStudyToPrint(bool printCover)
    {
        RecordingContents contents;
        contents.start = kStart;
        contents.records = ScriptedTrend(kRecords);
        WriteRecording(tarlux::StudyRecordingPath("P_1", StudyIdOf(kStart)), contents);
        tarlux::CReviewContext::GetInstance()->SelectPatient("P_1");
        tarlux::CReviewContext::GetInstance()->SelectStudy(StudyIdOf(kStart));
        ReviewStation::Pump();
        tarlux::SetReviewPrintChooser([printCover](tarlux::TrendPrintChoice& choice) {
            choice.printCover = printCover ? 1 : 0;
            choice.start = 0;
            choice.end = 21;
            return true;
        });
    }

    // The patient's study with its recording, chosen as the patient list and history choose it.
    void OpenStudy(RecordingContents contents)
    {
        contents.start = kStart;
        WriteRecording(tarlux::StudyRecordingPath("P_1", StudyIdOf(kStart)), contents);
        tarlux::CReviewContext::GetInstance()->SelectPatient("P_1");
        ReviewStation::Pump();
        tarlux::CReviewContext::GetInstance()->SelectStudy(StudyIdOf(kStart));
        ReviewStation::Pump();
    }

    tarlux::CWaveViewCtrl& WaveView() { return m_station->View()->GetStudyInfo().GetWavePage().GetWaveView(); }

    // Whether the display shows the client area of the program's window `window` (as `shown`)
    // pixel for pixel as the program drew it.
    bool ShownAsDrawn(HWND window, XWindow shown)
    {
        testkit::PresentNow();
        const platform::Image drawn = testkit::Capture(window);
        const platform::Image onScreen = testkit::ScreenShot(testkit::WindowOnScreen(shown), m_temp / "shown.png");
        CRect outer;
        ::GetWindowRect(window, &outer);
        CPoint client(0, 0);
        ::ClientToScreen(window, &client);
        const CPoint at = client - outer.TopLeft();
        if (drawn.IsNull() || onScreen.IsNull() || at.x + onScreen.Width() > drawn.Width() ||
            at.y + onScreen.Height() > drawn.Height())
            return false;
        for (int y = 0; y < onScreen.Height(); ++y)
            for (int x = 0; x < onScreen.Width(); ++x)
                if (((onScreen.Pixel(x, y) ^ drawn.Pixel(x + at.x, y + at.y)) & 0xFFFFFF) != 0)
                    return false;
        return true;
    }

    // The review window's Print command, answered in the desktop's print dialog by a user who
    // picks Letter and prints to a file, "output.pdf" in the test's folder (`chosen` runs just
    // before Print is pressed); whether it printed.
    bool PrintToFileOnLetter(const std::function<void(XWindow print)>& chosen = {})
    {
        // GTK's print dialog writes its file into the working folder.
        struct WorkingFolder
        {
            std::filesystem::path before = std::filesystem::current_path();
            explicit WorkingFolder(const std::string& folder) { std::filesystem::current_path(folder); }
            ~WorkingFolder() { std::filesystem::current_path(before); }
        } working(m_temp.Dir());
        // The user, at the dialog, while the station's thread runs it.
        bool printed = false;
        std::thread user([&] {
            const XWindow print = testkit::WaitForWindow("^Print$");
            printed = print != 0 && testkit::PrintToFileOnPaper(::getpid(), print, "iso_a4", "na_letter", [&] {
                          if (chosen)
                              chosen(print);
                      });
            // A dialog the user could not print from is cancelled, as a user would, and the test ends.
            for (int tries = 0; !printed && tries < 5 && !testkit::WaitForNoWindow("^Print$", std::chrono::seconds(2));
                 ++tries)
                testkit::PressKeys({ "Escape" });
        });
        m_station->View()->OnReviewPrint();
        user.join();
        return printed;
    }

    // The patient's study that started at `start`, opened as a user opens it: a click on its row
    // of the history, then Enter. Returns once the study's fields show it.
    void OpenFromHistory(const COleDateTime& start)
    {
        const auto pump = [](const std::function<bool()>& done) { return testkit::PumpProgramOnDisplayUntil(done); };
        CListCtrl& history = m_station->View()->GetPatientInfo().GetHistory();
        int row = -1;
        for (int i = 0; i < history.GetItemCount() && row < 0; ++i)
            if (history.GetItemText(i, 0) == StudyIdOf(start))
                row = i;
        ASSERT_GE(row, 0) << "the study is not in the history";
        CRect rect;
        ASSERT_TRUE(history.GetItemRect(row, &rect, LVIR_BOUNDS));
        history.ClientToScreen(&rect);
        ASSERT_TRUE(testkit::ClickAt(CPoint(rect.left + 10, rect.CenterPoint().y)));
        ASSERT_TRUE(pump([&] { return ::GetFocus() == history.m_hWnd; }));
        ASSERT_TRUE(testkit::PressKeys({ "Return" }));
        const CString shown = start.Format("%Y-%m-%d %H:%M:%S");
        ASSERT_TRUE(pump([&] {
            CString text;
            m_station->View()->GetStudyInfo().GetDlgItemText(tarlux::IDC_STUDY_START, text);
            return text == shown;
        })) << "Enter did not open the study of " << shown.GetString();
    }

    // The wave page, as a nurse opens it: a click on its tab on the screen.
    void ClickTheWaveformTab()
    {
        CTabCtrl& tabs = m_station->View()->GetStudyInfo().GetTabCtrl();
        CRect tab;
        tabs.GetItemRect(tarlux::CStudyInfoDlg::kWavePage, &tab);
        tabs.ClientToScreen(&tab);
        ASSERT_TRUE(testkit::ClickAt(tab.CenterPoint()));
        ASSERT_TRUE(testkit::PumpProgramOnDisplayUntil([&] { return WaveView().IsWindowVisible() != FALSE; }))
            << "the click on the tab did not show the wave page";
    }

    // The client area of `view` as the screen shows it once everything is painted: two looks in a
    // row agree.
    platform::Image SteadyClient(CWnd& view)
    {
        CRect client;
        view.GetClientRect(&client);
        view.ClientToScreen(&client);
        return SteadyPart(client);
    }

    // A part of the screen once everything is painted: two looks in a row agree.
    platform::Image SteadyPart(const CRect& onScreen)
    {
        platform::Image last, now;
        EXPECT_TRUE(testkit::PumpProgramOnDisplayUntil([&] {
            testkit::PresentNow();
            if (!AllPainted())
                return false;
            now = testkit::ScreenShot(onScreen, m_temp / "part.png");
            const bool steady = !now.IsNull() && !last.IsNull() && testkit::DifferingPixels(now, last) == 0;
            last = now;
            return steady;
        })) << "the screen did not settle";
        return now;
    }

    void Maximise(bool on)
    {
        ASSERT_TRUE(testkit::DoubleClickTitleBar(m_xWindow));
        ASSERT_TRUE(PumpDisplayUntil([&] { return Has(testkit::WindowStates(m_xWindow), "_NET_WM_STATE_MAXIMIZED_HORZ") == on; }));
    }

    // The screen of the display.
    CSize m_screen { kScreen };
    ReviewFolders m_folders;
    std::unique_ptr<ReviewStation> m_station;
    XWindow m_xWindow { 0 };
    testkit::TempFolder m_temp;
    static inline testkit::ManagedDisplay s_display;
};

std::string SizeText(CSize size) { return std::to_string(size.cx) + "x" + std::to_string(size.cy); }

// A colour of the settings (red in the low byte) as the screen's pixels hold it.
std::uint32_t OnScreen(int colour)
{
    const auto c = static_cast<COLORREF>(colour);
    return static_cast<std::uint32_t>(GetRValue(c)) << 16 | static_cast<std::uint32_t>(GetGValue(c)) << 8 | GetBValue(c);
}

// How many pixels of `area` (clipped to the picture) have exactly that colour.
int PixelsOf(const platform::Image& picture, CRect area, int colour)
{
    area &= CRect(0, 0, picture.Width(), picture.Height());
    int count = 0;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            count += (picture.Pixel(x, y) & 0xFFFFFF) == OnScreen(colour) ? 1 : 0;
    return count;
}

// How many pixels of `area` in `a` differ from the pixel `dx` further right in `b`.
int DifferingShifted(const platform::Image& a, const platform::Image& b, CRect area, int dx)
{
    area &= CRect(0, 0, std::min(a.Width(), b.Width() - dx), std::min(a.Height(), b.Height()));
    int count = 0;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            count += (a.Pixel(x, y) & 0xFFFFFF) != (b.Pixel(x + dx, y) & 0xFFFFFF) ? 1 : 0;
    return count;
}

void ExpectSameLayout(const Layout& shown, const Layout& fresh)
{
    EXPECT_EQ(shown.windows, fresh.windows);
    EXPECT_EQ(shown.texts, fresh.texts);
    EXPECT_EQ(testkit::DifferingPixels(shown.picture, fresh.picture), 0) << "the pictures differ";
}

TEST_F(ReviewWindowOnDisplay, ResizedMaximisedAndRestoredItIsLaidOutAsAStationStartedAtThatSize)
{
    Settled();
    // The window with its frame made 1280x1024, then grown in height alone, maximised on the
    // 1920x1080 screen and restored.
    const CRect content = testkit::WindowOnScreen(m_xWindow);
    const CRect outer = testkit::FrameOnScreen(m_xWindow);
    const CSize frameAround = outer.Size() - content.Size();
    const CSize small = CSize(1280, 1024) - frameAround;
    const CSize taller = small + CSize(0, 40);
    std::map<std::pair<int, int>, Layout> shown;
    for (CSize size : { small, taller }) {
        // The frame's corner at the screen's.
        ASSERT_EQ(testkit::RunTool({ "xdotool", "windowmove", std::to_string(m_xWindow), std::to_string(content.left - outer.left),
                                     std::to_string(content.top - outer.top), "windowsize", std::to_string(m_xWindow),
                                     std::to_string(size.cx), std::to_string(size.cy) }),
                  0);
        Settled(size);
        shown[{ size.cx, size.cy }] = LayoutNow();
    }
    ASSERT_NO_FATAL_FAILURE(Maximise(true));
    ASSERT_TRUE(PumpDisplayUntil([&] { return testkit::WindowOnScreen(m_xWindow).Width() > small.cx; }));
    const CSize maximised = Settled();
    const Layout maximisedLayout = LayoutNow();
    Picture("tarlux_window_maximised");
    ASSERT_NO_FATAL_FAILURE(Maximise(false));
    Settled(taller);
    {
        SCOPED_TRACE("restored");
        ExpectSameLayout(LayoutNow(), shown[{ taller.cx, taller.cy }]);
    }
    Picture("tarlux_window_restored");

    // A station started anew and given each size by the program itself: the normal ones placed
    // with the manager's frame at the screen's corner, the maximised one maximised (a normal
    // window is kept within the screen with its frame, where a maximised one has the work area
    // with the manager's narrower frame).
    ASSERT_NO_FATAL_FAILURE(Start());
    CRect frame;
    ASSERT_TRUE(PumpDisplayUntil([&] {
        CRect window;
        Frame()->GetWindowRect(&window);
        return SUCCEEDED(DwmGetWindowAttribute(Frame()->m_hWnd, DWMWA_EXTENDED_FRAME_BOUNDS, &frame, sizeof(RECT))) &&
               frame != window;
    })) << "the station was not told how the window manager frames its window";
    for (const auto& [clientSize, layout] : shown) {
        SCOPED_TRACE(std::to_string(clientSize.first) + "x" + std::to_string(clientSize.second));
        CRect window, client;
        Frame()->GetWindowRect(&window);
        Frame()->GetClientRect(&client);
        DwmGetWindowAttribute(Frame()->m_hWnd, DWMWA_EXTENDED_FRAME_BOUNDS, &frame, sizeof(RECT));
        Frame()->SetWindowPos(nullptr, window.left - frame.left, window.top - frame.top,
                              clientSize.first + window.Width() - client.Width(),
                              clientSize.second + window.Height() - client.Height(), SWP_NOZORDER);
        Settled(CSize(clientSize.first, clientSize.second));
        ExpectSameLayout(layout, LayoutNow());
    }
    SCOPED_TRACE("maximised by the program");
    Frame()->ShowWindow(SW_MAXIMIZE);
    ASSERT_TRUE(PumpDisplayUntil([&] { return Has(testkit::WindowStates(m_xWindow), "_NET_WM_STATE_MAXIMIZED_HORZ"); }));
    Settled(maximised);
    ExpectSameLayout(maximisedLayout, LayoutNow());
}

TEST_F(ReviewWindowOnDisplay, ThePreviewAfterAMaximiseShowsItsPageAndButtons)
{
    Settled();
    ASSERT_NO_FATAL_FAILURE(Maximise(true));
    Settled();

    ChooseTheStudyToPrint(true);
    m_station->View()->OnReviewPreview();
    CPrintPreview* preview = m_station->View()->GetPrintPreview();
    ASSERT_NE(preview, nullptr);
    Settled();

    // The preview covers the maximised window's client area, with its buttons and the page.
    CRect client, shown;
    Frame()->GetClientRect(&client);
    preview->GetWindowRect(&shown);
    Frame()->ScreenToClient(&shown);
    EXPECT_EQ(shown, client);
    const std::vector<std::string> windows = testkit::PlacedWindows(preview->m_hWnd);
    EXPECT_EQ(windows.size(), 4u) << "the preview's buttons are missing";
    const CRect page = preview->GetPageRect();
    ASSERT_FALSE(page.IsRectEmpty());
    CRect pageOnScreen = page;
    preview->ClientToScreen(&pageOnScreen);
    platform::Image shot;
    EXPECT_TRUE(PumpDisplayUntil([&] {
        testkit::PresentNow();
        shot = testkit::ScreenShot(pageOnScreen, m_temp / "page.png");
        return !shot.IsNull() && (shot.Pixel(3, 3) & 0xFFFFFF) == 0xFFFFFFu;
    })) << "the screen does not show the white page";
    Picture("tarlux_preview_after_maximise");
    preview->OnPreviewClose();
    ReviewStation::Pump();
}

// The print preview follows every size the window manager gives the window: made smaller and
// then larger with the preview open, the window shows what a preview opened fresh at that size
// shows, its buttons and its page scaled to the new size.
TEST_F(ReviewWindowOnDisplay, ThePreviewResizedSmallerAndLargerShowsWhatAFreshPreviewShowsAtThatSize)
{
    const CSize opened(1500, 900), smaller(1300, 800), larger(1600, 950);
    Settled();
    const CRect content = testkit::WindowOnScreen(m_xWindow);
    const CRect outer = testkit::FrameOnScreen(m_xWindow);
    const auto resize = [&](CSize size) {
        // The frame's corner at the screen's, so that every size fits the screen.
        ASSERT_EQ(testkit::RunTool({ "xdotool", "windowmove", std::to_string(m_xWindow), std::to_string(content.left - outer.left),
                                     std::to_string(content.top - outer.top), "windowsize", std::to_string(m_xWindow),
                                     std::to_string(size.cx), std::to_string(size.cy) }),
                  0);
        Settled(size);
    };
    // No cover page: it carries the time the preview began.
    ChooseTheStudyToPrint(false);
    const auto openPreview = [&] {
        m_station->View()->OnReviewPreview();
        return m_station->View()->GetPrintPreview();
    };

    ASSERT_NO_FATAL_FAILURE(resize(opened));
    CPrintPreview* preview = openPreview();
    ASSERT_NE(preview, nullptr);
    std::map<std::pair<int, int>, Layout> resized;
    for (CSize size : { smaller, larger }) {
        ASSERT_NO_FATAL_FAILURE(resize(size));
        resized[{ size.cx, size.cy }] = LayoutNow();
        testkit::SaveForReview(resized[{ size.cx, size.cy }].picture,
                               "tarlux_preview_resized_to_" + std::to_string(size.cx) + "x" + std::to_string(size.cy));
    }
    preview->OnPreviewClose();
    ReviewStation::Pump();

    for (CSize size : { smaller, larger }) {
        const std::string name = std::to_string(size.cx) + "x" + std::to_string(size.cy);
        SCOPED_TRACE(name);
        ASSERT_NO_FATAL_FAILURE(resize(size));
        CPrintPreview* fresh = openPreview();
        ASSERT_NE(fresh, nullptr);
        const Layout shown = LayoutNow();
        testkit::SaveForReview(shown.picture, "tarlux_preview_opened_at_" + name);
        // The page's texts are drawn once into its picture, so only the windows and the screen
        // are compared.
        const Layout& before = resized[{ size.cx, size.cy }];
        EXPECT_EQ(before.windows, shown.windows);
        EXPECT_EQ(testkit::DifferingPixels(before.picture, shown.picture), 0) << "the pictures differ";
        fresh->OnPreviewClose();
        ReviewStation::Pump();
    }
}

// The desktop's print dialog opens on the paper the trend is printed on, A4 landscape; a user who
// picks Letter there by mouse and arrow keys gets Letter pages at the scale the paper states
// (measured with a ruler on the ruler trace).
TEST_F(ReviewWindowOnDisplay, LetterPickedInThePrintDialogPrintsLetterPagesAtTheStatedScale)
{
    Settled();
    constexpr unsigned kSeconds = 20 * 60;
    RecordingContents contents;
    contents.start = kStart;
    contents.records = MakeRecords(kSeconds, [](PKParam_v110& p, unsigned int second) {
        for (int i = 0; i < PKParam_v110::kSamples && testkit::RulerTraceOn(second); ++i) {
            p.SetFHR1(i, testkit::kRulerFhr);
            p.SetUC(i, testkit::kRulerUc);
        }
    });
    WriteRecording(tarlux::StudyRecordingPath("P_1", StudyIdOf(kStart)), contents);
    // The study's row says as much as its file holds, as the central station writes it.
    {
        TBLStudy study(&tarlux::ReviewDatabase());
        study.S_ID = "P_1";
        study.S_STUDY_ID = StudyIdOf(kStart);
        ASSERT_EQ(study.Get(), 1);
        study.S_LENGTH = kSeconds;
        ASSERT_EQ(study.Update(), 1);
    }
    tarlux::CReviewContext::GetInstance()->SelectPatient("P_1");
    tarlux::CReviewContext::GetInstance()->SelectStudy(StudyIdOf(kStart));
    ReviewStation::Pump();
    tarlux::SetReviewPrintChooser([](tarlux::TrendPrintChoice& choice) {
        choice.printCover = 0;
        choice.trendSpeed = 3;
        choice.start = 0;
        choice.end = 20;
        return true;
    });
    ASSERT_TRUE(PrintToFileOnLetter([&](XWindow print) {
        testkit::SaveForReview(testkit::ScreenShot(testkit::FrameOnScreen(print), m_temp / "dialog.png"),
                               "tarlux_print_dialog_letter");
    })) << "Letter could not be picked in the print dialog and printed";
    const testkit::PrintedPaperCase letter { "letter", DMPAPER_LETTER, 0, 3 };
    for (const std::string& problem : testkit::PrintedPaperProblems(m_temp / "output.pdf", letter, kSeconds,
                                                                    m_temp / "letter.png", "tarlux_print_dialog_letter_page"))
        ADD_FAILURE() << problem;
}

// The print preview closed by Escape typed on the display gives the keyboard back to the form:
// the control that had the focus has it again and the review window keeps the keyboard.
TEST_F(ReviewWindowOnDisplay, EscapeLeavesThePreviewAndTheKeysGoBackToTheForm)
{
    Settled();
    ChooseTheStudyToPrint(true);
    m_station->View()->SetFocus();
    ReviewStation::Pump();
    const HWND before = ::GetFocus();
    ASSERT_TRUE(before != nullptr && ::IsChild(m_station->View()->m_hWnd, before));
    ASSERT_TRUE(PumpDisplayUntil([&] { return testkit::ActiveWindow() == m_xWindow; })) << "the review window has not the keyboard";

    m_station->View()->OnReviewPreview();
    CPrintPreview* preview = m_station->View()->GetPrintPreview();
    ASSERT_NE(preview, nullptr);
    Settled();
    ASSERT_EQ(::GetFocus(), preview->m_hWnd);
    ASSERT_TRUE(testkit::PressKeys({ "Escape" }));
    ASSERT_TRUE(PumpDisplayUntil([&] { return m_station->View()->GetPrintPreview() == nullptr; })) << "Escape did not leave the preview";
    EXPECT_TRUE(PumpDisplayUntil([&] { return ::GetFocus() == before; })) << "the focus did not go back to the form";
    EXPECT_EQ(testkit::ActiveWindow(), m_xWindow) << "the desktop's keyboard left the review window";
    EXPECT_EQ(::GetActiveWindow(), Frame()->m_hWnd);
}

// Print Preview and Print from the toolbar, cancelled the user's ways: the trend print dialog
// closed with Escape, or confirmed with Enter and the desktop's print dialog closed with Escape,
// also the one the preview's "Print..." opens. After each the review window has the keyboard
// again and the focus is on the trend page the user had clicked: the Right key typed on the
// display moves the page by a record.
TEST_F(ReviewWindowOnDisplay, PrintOrPreviewCancelledGivesTheKeysBackToTheTrendPage)
{
    Settled();
    RecordingContents contents;
    contents.records = ScriptedTrend(kRecords);
    OpenStudy(contents);
    tarlux::CTarluxIIView& view = *m_station->View();
    tarlux::CTrendViewCtrl& trend = view.GetStudyInfo().GetTrendPage().GetTrendView();
    const auto pump = [](const std::function<bool()>& done) { return testkit::PumpProgramOnDisplayUntil(done); };
    const auto toolbarButton = [&](UINT id) {
        CToolBar& toolbar = m_station->Frame()->GetToolBar();
        CRect button;
        toolbar.GetItemRect(toolbar.CommandToIndex(id), &button);
        toolbar.ClientToScreen(&button);
        return button.CenterPoint();
    };
    // The window the program shows over the review window now, other than `except`; 0 when none.
    const auto windowOver = [&](XWindow except) -> XWindow {
        for (XWindow window : testkit::ShownWindowsOf(::getpid()))
            if (window != m_xWindow && window != except)
                return window;
        return 0;
    };
    // The user at the dialogs, while the program's thread runs them: `keys` typed into each
    // dialog that comes, one after the other, once the window manager has given it the keyboard;
    // `done` once the last was typed.
    const auto answer = [&](std::vector<std::string> keys, std::atomic<bool>& done) {
        return std::thread([keys, windowOver, &done] {
            XWindow previous = 0;
            for (const std::string& key : keys) {
                XWindow dialog = 0;
                testkit::PollUntil(
                    [&] {
                        dialog = windowOver(previous);
                        return dialog != 0 && testkit::ActiveWindow() == dialog;
                    },
                    testkit::kWindowDeadline);
                testkit::PressKeys({ key });
                previous = dialog;
            }
            done = true;
        });
    };
    struct Case
    {
        const char* what;
        UINT button;
        std::vector<std::string> keys;
        bool viaPreviewPrint;
    };
    const Case cases[] = {
        { "Preview, the trend print dialog cancelled", tarlux::ID_REVIEW_PREVIEW, { "Escape" }, false },
        { "Print, the trend print dialog cancelled", tarlux::ID_REVIEW_PRINT, { "Escape" }, false },
        { "Print, the desktop's print dialog cancelled", tarlux::ID_REVIEW_PRINT, { "Return", "Escape" }, false },
        { "the preview's Print..., the desktop's print dialog cancelled", tarlux::ID_REVIEW_PREVIEW, { "Return" },
          true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CRect page;
        trend.GetWindowRect(&page);
        ASSERT_TRUE(testkit::ClickAt(page.CenterPoint()));
        ASSERT_TRUE(pump([&] { return ::GetFocus() == trend.m_hWnd && testkit::ActiveWindow() == m_xWindow; }));
        std::atomic<bool> done { false };
        std::thread user = answer(c.keys, done);
        ASSERT_TRUE(testkit::ClickAt(toolbarButton(c.button)));
        bool answered = pump([&] { return done && windowOver(0) == 0; });
        user.join();
        if (c.viaPreviewPrint) {
            ASSERT_TRUE(pump([&] { return view.GetPrintPreview() != nullptr; })) << "no preview";
            done = false;
            std::thread printDialog = answer({ "Escape" }, done);
            ASSERT_TRUE(testkit::PressKeys({ "alt+p" }));
            answered = pump([&] { return done && view.GetPrintPreview() == nullptr && windowOver(0) == 0; });
            printDialog.join();
        }
        ASSERT_TRUE(answered && pump([&] { return windowOver(0) == 0; })) << "a dialog is still open";
        Picture(std::string("tarlux_focus_after_") + (c.button == tarlux::ID_REVIEW_PRINT ? "print" : "preview") +
                "_cancelled_" + std::to_string(&c - cases));
        EXPECT_TRUE(pump([&] { return testkit::ActiveWindow() == m_xWindow; })) << "the review window has not the keyboard";
        EXPECT_TRUE(pump([&] { return ::GetFocus() == trend.m_hWnd; }))
            << "the focus is on " << ::GetFocus() << ", not on the trend page";
        const int before = trend.GetScrollPos(SB_HORZ);
        ASSERT_TRUE(testkit::PressKeys({ "Right" }));
        EXPECT_TRUE(pump([&] { return trend.GetScrollPos(SB_HORZ) == before + 1; })) << "Right did not reach the trend page";
    }
}

// The review station by the keys typed on the display: Enter on the patient's row opens her,
// Enter on her study opens it, and the trend page that Tab then brings the focus to moves by its
// keys: Right a record, Page Down a page, End to the last page, Home back to the first.
TEST_F(ReviewWindowOnDisplay, EnterOpensThePatientAndTheStudyAndTheTrendPageReachedByTabMovesByItsKeys)
{
    Settled();
    RecordingContents contents;
    contents.start = kStart;
    contents.records = ScriptedTrend(kRecords);
    WriteRecording(tarlux::StudyRecordingPath("P_1", StudyIdOf(kStart)), contents);
    tarlux::CTarluxIIView& view = *m_station->View();
    tarlux::CTrendViewCtrl& trend = view.GetStudyInfo().GetTrendPage().GetTrendView();
    const auto pump = [](const std::function<bool()>& done) { return testkit::PumpProgramOnDisplayUntil(done); };
    const auto field = [](CWnd& dialog, int id) {
        CString text;
        dialog.GetDlgItemText(id, text);
        return text;
    };
    const auto clickFirstRow = [&](CListCtrl& list) {
        CRect row;
        ASSERT_TRUE(list.GetItemRect(0, &row, LVIR_BOUNDS));
        list.ClientToScreen(&row);
        ASSERT_TRUE(testkit::ClickAt(CPoint(row.left + 10, row.CenterPoint().y)));
        ASSERT_TRUE(pump([&] { return ::GetFocus() == list.m_hWnd; }));
    };
    ASSERT_TRUE(pump([&] { return testkit::ActiveWindow() == m_xWindow; }));

    clickFirstRow(view.GetPatientList().GetList());
    ASSERT_TRUE(testkit::PressKeys({ "Return" }));
    ASSERT_TRUE(pump([&] { return field(view.GetPatientInfo(), tarlux::IDC_PINFO_ID) == "P_1"; }))
        << "Enter on the patient's row did not open her";
    clickFirstRow(view.GetPatientInfo().GetHistory());
    ASSERT_TRUE(testkit::PressKeys({ "Return" }));
    ASSERT_TRUE(pump([&] { return field(view.GetStudyInfo(), tarlux::IDC_STUDY_START) == "2024-03-05 08:00:00"; }))
        << "Enter on the study did not open it";

    for (int tabs = 0; tabs < 12 && ::GetFocus() != trend.m_hWnd; ++tabs) {
        const HWND before = ::GetFocus();
        ASSERT_TRUE(testkit::PressKeys({ "Tab" }));
        ASSERT_TRUE(pump([&] { return ::GetFocus() != before; })) << "Tab moved nothing";
    }
    ASSERT_EQ(::GetFocus(), trend.m_hWnd) << "Tab never reached the trend page";

    const int page = trend.GetPageRecords();
    const int last = kRecords - page + 1;
    const struct
    {
        const char* key;
        int to;
    } steps[] = { { "Right", 1 }, { "Next", std::min(1 + page, last) }, { "End", last }, { "Home", 0 } };
    const tarlux::CRecordReader& reader = tarlux::CReviewContext::GetInstance()->GetReader();
    for (const auto& step : steps) {
        ASSERT_TRUE(testkit::PressKeys({ step.key }));
        EXPECT_TRUE(pump([&] { return trend.GetScrollPos(SB_HORZ) == step.to && reader.GetShownFirst() == step.to; }))
            << step.key << " left the page at " << trend.GetScrollPos(SB_HORZ) << ", not " << step.to;
        EXPECT_EQ(::GetFocus(), trend.m_hWnd) << step.key;
        if (step.to == last)
            Picture("tarlux_ReviewWindowOnDisplay_TrendEndByKeys");
    }
}

// A study whose waves were never captured (the recording ended before the monitor's first ten
// seconds of waves: no snapshot time, the wave area left as the recorder reserves it, all zero)
// shows the paper without a trace, where a flat line would read as a flat maternal ECG, and
// says on the page that no waveform was recorded.
// Her studies listed and none chosen yet, the history reached by Tab from the patient list's ID
// field shows that it has the keyboard: its first row, where the arrow keys begin, is framed on
// the screen, across the row and not only along the list's border.
TEST_F(ReviewWindowOnDisplay, TheHistoryReachedByTabShowsTheKeyboardBeforeAStudyIsChosen)
{
    Settled();
    tarlux::CTarluxIIView& view = *m_station->View();
    CListCtrl& history = view.GetPatientInfo().GetHistory();
    const auto pump = [](const std::function<bool()>& done) { return testkit::PumpProgramOnDisplayUntil(done); };
    ASSERT_TRUE(pump([&] { return testkit::ActiveWindow() == m_xWindow; }));
    CListCtrl& patients = view.GetPatientList().GetList();
    CRect row;
    ASSERT_TRUE(patients.GetItemRect(0, &row, LVIR_BOUNDS));
    patients.ClientToScreen(&row);
    ASSERT_TRUE(testkit::ClickAt(CPoint(row.left + 10, row.CenterPoint().y)));
    ASSERT_TRUE(pump([&] { return ::GetFocus() == patients.m_hWnd; }));
    ASSERT_TRUE(testkit::PressKeys({ "Return" }));
    ASSERT_TRUE(pump([&] { return history.GetItemCount() > 0; })) << "Enter on the patient's row did not list her studies";
    ASSERT_EQ(history.GetSelectedCount(), 0u);

    CRect idField;
    view.GetPatientList().GetDlgItem(tarlux::IDC_PLIST_ID)->GetWindowRect(&idField);
    ASSERT_TRUE(testkit::ClickAt(idField.CenterPoint()));
    ASSERT_TRUE(pump([&] { return ::GetFocus() == view.GetPatientList().GetDlgItem(tarlux::IDC_PLIST_ID)->m_hWnd; }));
    for (int tabs = 0; tabs < 8 && ::GetFocus() != history.m_hWnd; ++tabs) {
        const HWND before = ::GetFocus();
        ASSERT_TRUE(testkit::PressKeys({ "Tab" }));
        ASSERT_TRUE(pump([&] { return ::GetFocus() != before; })) << "Tab moved nothing";
    }
    ASSERT_EQ(::GetFocus(), history.m_hWnd) << "Tab never reached the history";

    // The first row as the screen shows it (its part in sight), with the keyboard and once Tab
    // has taken it on.
    ASSERT_TRUE(history.GetItemRect(0, &row, LVIR_BOUNDS));
    history.ClientToScreen(&row);
    CRect client;
    history.GetClientRect(&client);
    history.ClientToScreen(&client);
    row &= client;
    const platform::Image withKeys = SteadyPart(row);
    Picture("tarlux_history_with_the_keyboard");
    ASSERT_TRUE(testkit::PressKeys({ "Tab" }));
    ASSERT_TRUE(pump([&] { return ::GetFocus() != history.m_hWnd; }));
    const platform::Image without = SteadyPart(row);
    ASSERT_FALSE(withKeys.IsNull());
    ASSERT_FALSE(without.IsNull());
    // A dotted frame changes every other pixel along each edge of the row.
    for (const int y : { 0, row.Height() - 1 }) {
        int changed = 0;
        for (int x = 0; x < row.Width(); ++x)
            changed += ((withKeys.Pixel(x, y) ^ without.Pixel(x, y)) & 0xFFFFFF) != 0 ? 1 : 0;
        EXPECT_GE(changed * 5, row.Width() * 2) << "of the first row's " << (y == 0 ? "top" : "bottom") << " edge, "
                                                << changed << " of " << row.Width() << " pixels show the keyboard";
    }
}

TEST_F(ReviewWindowOnDisplay, AStudyWithoutRecordedWavesShowsNoTraceAndSaysSo)
{
    Settled();
    RecordingContents contents;
    contents.records = ScriptedTrend(kRecords);
    OpenStudy(contents);
    ASSERT_NO_FATAL_FAILURE(ClickTheWaveformTab());
    tarlux::CWaveViewCtrl& view = WaveView();
    const platform::Image shown = SteadyClient(view);
    ASSERT_FALSE(shown.IsNull());
    testkit::SaveForReview(shown, "tarlux_wave_page_without_waves");
    Picture("tarlux_window_wave_page_without_waves");

    const NyraConfig& config = tarlux::ReviewConfig();
    const tarlux::WaveLayout& layout = view.GetLayout();
    const CRect paper(layout.offset + layout.OriginX(), layout.offset + layout.OriginY(), shown.Width(), shown.Height());
    for (const int trace : { config.GraphHR, config.GraphSpO2, config.GraphFECG, config.GraphFSpO2 })
        EXPECT_EQ(PixelsOf(shown, paper, trace), 0) << "a trace drawn in colour " << trace;

    // The notice stands on the page, where the screen shows it in the page's text colour.
    const CString notice = KTGF::GetString(tarlux::IDS_NO_WAVEFORM_RECORDED);
    ASSERT_FALSE(notice.IsEmpty());
    CRect box;
    {
        platform::TextRecorder recorder;
        view.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        for (const platform::DrawnText& text : recorder.Texts())
            if (text.text == notice.str())
                box = text.box;
    }
    ASSERT_FALSE(box.IsRectEmpty()) << "the page does not say \"" << notice.str() << "\"";
    CRect client;
    view.GetClientRect(&client);
    EXPECT_EQ(box & client, box) << "the notice is not wholly in the page";
    EXPECT_GT(PixelsOf(SteadyClient(view), box, config.GraphText), 20) << "the screen does not show the notice";
}

// The wave page reached by Tab and moved by the Right key: the paper with its traces and time
// marks moves left by the key's step inside the paper's own area, and the label column beside
// it (channel names, gains, calibration pulses) keeps its pixels: nothing moves over it.
TEST_F(ReviewWindowOnDisplay, TheRightKeyMovesTheWavesInsideThePaperAndLeavesTheLabels)
{
    Settled();
    RecordingContents contents;
    contents.records = ScriptedTrend(kRecords);
    contents.waves = ScriptedWaves();
    contents.hasWaveTime = true;
    contents.waveTime = COleDateTime(2024, 3, 5, 8, 12, 30);
    contents.ecgLead1 = 2;
    OpenStudy(contents);
    const auto pump = [](const std::function<bool()>& done) { return testkit::PumpProgramOnDisplayUntil(done); };
    ASSERT_TRUE(pump([&] { return testkit::ActiveWindow() == m_xWindow; }));
    ASSERT_NO_FATAL_FAILURE(ClickTheWaveformTab());
    tarlux::CWaveViewCtrl& view = WaveView();
    for (int tabs = 0; tabs < 12 && ::GetFocus() != view.m_hWnd; ++tabs) {
        const HWND before = ::GetFocus();
        ASSERT_TRUE(testkit::PressKeys({ "Tab" }));
        ASSERT_TRUE(pump([&] { return ::GetFocus() != before; })) << "Tab moved nothing";
    }
    ASSERT_EQ(::GetFocus(), view.m_hWnd) << "Tab never reached the wave page";
    ASSERT_EQ(view.GetScrollPos(SB_HORZ), 0);
    const platform::Image before = SteadyClient(view);

    ASSERT_TRUE(testkit::PressKeys({ "Right" }));
    const int step = tarlux::CWaveViewCtrl::kKeyStep;
    ASSERT_TRUE(pump([&] { return view.GetScrollPos(SB_HORZ) == step; })) << "Right did not move the page";
    const platform::Image after = SteadyClient(view);
    ASSERT_FALSE(before.IsNull() || after.IsNull());
    testkit::SaveForReview(before, "tarlux_wave_page_before_right");
    testkit::SaveForReview(after, "tarlux_wave_page_after_right");

    const tarlux::WaveLayout& layout = view.GetLayout();
    // The channel boundaries reach 2 mm out of the paper into the label column.
    const int paperLeft = layout.offset + layout.OriginX() - 2 * layout.mm;
    const int y0 = layout.offset + layout.OriginY();
    // Short of the focus frame along the page's edge, which stays.
    const int right = after.Width() - 3 - step;
    EXPECT_EQ(DifferingShifted(after, before, CRect(0, 0, paperLeft, after.Height()), 0), 0)
        << "the label column changed";
    // The time marks above the paper, and the maternal ECG below its name and lead: what stood a
    // step further right.
    const struct
    {
        const char* name;
        CRect band;
    } moved[] = {
        { "the time marks", CRect(paperLeft, layout.offset + layout.grid, right, y0) },
        { "the ECG channel", CRect(paperLeft, y0 + 3 * layout.grid, right, y0 + 10 * layout.grid) },
    };
    for (const auto& m : moved)
        EXPECT_EQ(DifferingShifted(after, before, m.band, step), 0) << m.name << " did not move with the paper";
    EXPECT_GT(DifferingShifted(after, before, moved[1].band, 0), 0) << "the ECG trace stood still";
}

// The wave page scrolled down by the wheel and right by the keys: its header (the sweep speed,
// the snapshot's start) and the time marks stay in view, the same pixels as before, while the
// paper below them moved up by the scroll. Then another study, opened by Enter on its row of the
// history, starts at its start, and the first study opened again shows what it showed when it
// was first opened.
TEST_F(ReviewWindowOnDisplay, TheWavePageKeepsItsHeaderInViewAndOpensEachStudyAtItsStart)
{
    Settled();
    const COleDateTime second(2024, 3, 6, 9, 30, 0);
    AddStudy(tarlux::ReviewDatabase(), "P_1", second, kRecords);
    RecordingContents contents;
    contents.records = ScriptedTrend(kRecords);
    contents.waves = ScriptedWaves();
    contents.hasWaveTime = true;
    contents.start = second;
    contents.waveTime = COleDateTime(2024, 3, 6, 9, 31, 10);
    WriteRecording(tarlux::StudyRecordingPath("P_1", StudyIdOf(second)), contents);
    contents.waveTime = COleDateTime(2024, 3, 5, 8, 12, 30);
    OpenStudy(contents);
    const auto pump = [](const std::function<bool()>& done) { return testkit::PumpProgramOnDisplayUntil(done); };
    ASSERT_TRUE(pump([&] { return testkit::ActiveWindow() == m_xWindow; }));
    ASSERT_NO_FATAL_FAILURE(ClickTheWaveformTab());
    tarlux::CWaveViewCtrl& view = WaveView();
    ASSERT_TRUE(view.GetScrollLimit(SB_VERT) > tarlux::CWaveViewCtrl::kScrollPage)
        << "the page is tall enough for the whole strip";
    const platform::Image fresh = SteadyClient(view);
    testkit::SaveForReview(fresh, "tarlux_wave_page_opened");

    // Down by two notches of the wheel over the page, right by two presses of the key.
    CRect page;
    view.GetWindowRect(&page);
    ASSERT_TRUE(testkit::ClickAt(page.CenterPoint()));
    ASSERT_TRUE(pump([&] { return ::GetFocus() == view.m_hWnd; }));
    for (int notch = 0; notch < 2; ++notch)
        ASSERT_EQ(testkit::RunTool({ "xdotool", "click", "5" }), 0);
    ASSERT_TRUE(testkit::PressKeys({ "Right", "Right" }));
    const int down = 2 * tarlux::CWaveViewCtrl::kScrollPage, right = 2 * tarlux::CWaveViewCtrl::kKeyStep;
    ASSERT_TRUE(pump([&] { return view.GetScrollPos(SB_VERT) == down && view.GetScrollPos(SB_HORZ) == right; }))
        << "the page stands at " << view.GetScrollPos(SB_HORZ) << "," << view.GetScrollPos(SB_VERT);
    const platform::Image scrolled = SteadyClient(view);
    testkit::SaveForReview(scrolled, "tarlux_wave_page_scrolled");

    // The header's texts and the time marks as the page draws them now.
    std::vector<platform::DrawnText> header, marks;
    {
        platform::TextRecorder recorder;
        view.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        for (const platform::DrawnText& text : recorder.Texts()) {
            if (text.text.rfind(KTGF::GetString(tarlux::IDS_SWEEP_SPEED).str(), 0) == 0 ||
                text.text.rfind(KTGF::GetString(tarlux::IDS_RECORD_START).str(), 0) == 0)
                header.push_back(text);
            else if (text.text.size() == 8 && text.text[2] == ':' && text.text[5] == ':')
                marks.push_back(text);
        }
    }
    const tarlux::WaveLayout& layout = view.GetLayout();
    const int band = layout.HeaderBottom();
    const int paperLeft = layout.PaperLeft();
    EXPECT_EQ(header.size(), 2u) << "the sweep speed and the snapshot's start";
    EXPECT_GE(marks.size(), 2u) << "the time marks";
    CRect client;
    view.GetClientRect(&client);
    // Each stands in view above the paper, the same pixels as before the scroll: the header where
    // it stood, a time mark where the paper took it sideways.
    for (const auto& [texts, dx] : { std::pair { &header, 0 }, std::pair { &marks, right } })
        for (const platform::DrawnText& text : *texts) {
            SCOPED_TRACE(text.text);
            EXPECT_GE(text.box.top, 0) << "out of view";
            EXPECT_LE(text.box.bottom, layout.offset + 2 * layout.grid) << "not above the paper";
            // Its part above the paper (a mark's box reaches into the strip's margin).
            CRect shown = text.box & client & CRect(0, 0, client.right, band);
            if (dx != 0)
                shown &= CRect(paperLeft, 0, client.right - 3 - dx, client.bottom);
            if (dx != 0 && shown.IsRectEmpty())
                continue; // a mark the paper took out of view sideways
            ASSERT_FALSE(shown.IsRectEmpty()) << "out of view";
            EXPECT_GT(PixelsOf(scrolled, shown, tarlux::ReviewConfig().GraphText), 0) << "the screen does not show it";
            EXPECT_EQ(DifferingShifted(scrolled, fresh, shown, dx), 0) << "not where it stood before the scroll";
        }
    // Below the band, the paper: what stood `down` pixels lower and `right` further right.
    int moved = 0;
    for (int y = band; y < scrolled.Height() - 3 && y + down < fresh.Height() - 3; ++y)
        for (int x = paperLeft; x < scrolled.Width() - 3 - right; ++x)
            moved += (scrolled.Pixel(x, y) & 0xFFFFFF) != (fresh.Pixel(x + right, y + down) & 0xFFFFFF) ? 1 : 0;
    EXPECT_EQ(moved, 0) << "the paper did not move with the scroll";

    // Another study, opened from the history by Enter on its row: it starts at its start.
    ASSERT_NO_FATAL_FAILURE(OpenFromHistory(second));
    EXPECT_TRUE(pump([&] { return view.GetScrollPos(SB_VERT) == 0 && view.GetScrollPos(SB_HORZ) == 0; }))
        << "the study opened at " << view.GetScrollPos(SB_HORZ) << "," << view.GetScrollPos(SB_VERT);
    testkit::SaveForReview(SteadyClient(view), "tarlux_wave_page_another_study");
    ASSERT_NO_FATAL_FAILURE(OpenFromHistory(kStart));
    const platform::Image again = SteadyClient(view);
    testkit::SaveForReview(again, "tarlux_wave_page_first_study_again");
    EXPECT_EQ(testkit::DifferingPixels(again, fresh), 0) << "the first study does not show as when it was opened";
}

// A study whose recording file is missing, and one whose file cannot be opened (a folder stands
// in its place), each opened from the history: a box over the review window says so and names
// the file, read from the box as the display shows it and answered with Enter typed there; the
// study's fields still show its row, and its trend page no trend.
TEST_F(ReviewWindowOnDisplay, AStudyWhoseRecordingFileIsMissingOrUnreadableSaysSoAndNamesIt)
{
    Settled();
    const COleDateTime blocked(2024, 3, 7, 10, 0, 0);
    AddStudy(tarlux::ReviewDatabase(), "P_1", blocked, kRecords);
    std::filesystem::create_directories(tarlux::StudyRecordingPath("P_1", StudyIdOf(blocked)).GetString());
    tarlux::CReviewContext::GetInstance()->SelectPatient("P_1");
    ReviewStation::Pump();
    ASSERT_TRUE(testkit::PumpProgramOnDisplayUntil([&] { return testkit::ActiveWindow() == m_xWindow; }));
    const struct
    {
        const char* what;
        COleDateTime start;
        const char* says;
    } cases[] = {
        { "no file", kStart, "The recording file of this study is missing: its trend and waveform cannot be shown." },
        { "a folder in its place", blocked,
          "The recording file of this study cannot be opened (access to it is denied): its trend and waveform "
          "cannot be shown." },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = tarlux::StudyRecordingPath("P_1", StudyIdOf(c.start)).GetString();
        // The user at the box, inside its loop: once the display shows it and it has the keyboard,
        // its text is read and Enter typed.
        std::string told;
        bool answered = false;
        testkit::RecordingWnd hand;
        ASSERT_TRUE(hand.CreateTop(CRect(0, 0, 10, 10), WS_POPUP));
        hand.onMessage = [&](UINT message, WPARAM, LPARAM, LRESULT&) {
            if (message != WM_TIMER)
                return false;
            const HWND box = ::GetActiveWindow();
            const XWindow shown = testkit::ShownOnDisplay(box);
            if (answered || testkit::MessageBoxText(box).empty() || shown == 0 || testkit::ActiveWindow() != shown ||
                !ShownAsDrawn(box, shown))
                return true;
            told = testkit::MessageBoxText(box);
            testkit::SaveForReview(testkit::ScreenShot(testkit::FrameOnScreen(shown), m_temp / "box.png"),
                                   std::string("tarlux_recording_file_box_") + (c.start == kStart ? "missing" : "folder"));
            answered = testkit::PressKeys({ "Return" });
            return true;
        };
        hand.SetTimer(1, 50, nullptr);
        ASSERT_NO_FATAL_FAILURE(OpenFromHistory(c.start));
        EXPECT_TRUE(testkit::PumpProgramOnDisplayUntil([&] { return answered && platform::msg::ModalLoopDepth() == 0; }))
            << "no box told of the recording file";
        hand.KillTimer(1);
        hand.DestroyWindow();
        EXPECT_NE(told.find(c.says), std::string::npos) << told;
        EXPECT_NE(told.find(path), std::string::npos) << "the box does not name the file\n" << told;
        EXPECT_EQ(tarlux::CReviewContext::GetInstance()->GetReader().GetRecordCount(), 0);
    }
}

// Patients named in Chinese, Japanese and Korean: the patient list and the patient's information
// show each name as written, no character drawn as a box of hex digits for want of a font; so
// does the cover page printed through the desktop's print dialog, whose file's text holds the
// name again.
TEST_F(ReviewWindowOnDisplay, NamesInChineseJapaneseAndKoreanShowAndPrintAsWritten)
{
    Settled();
    const struct
    {
        const char* id;
        const char* first;
        const char* last;
    } names[] = { { "P_ZH", "秀英", "王" }, { "P_JA", "さくら", "山田" }, { "P_KO", "민지", "김" } };
    for (const auto& name : names)
        AddPatient(tarlux::ReviewDatabase(), name.id, name.first, name.last);
    AddStudy(tarlux::ReviewDatabase(), "P_KO", kStart, kRecords);
    RecordingContents contents;
    contents.patientId = "P_KO";
    contents.records = ScriptedTrend(kRecords);
    WriteRecording(tarlux::StudyRecordingPath("P_KO", StudyIdOf(kStart)), contents);
    tarlux::CReviewContext& context = *tarlux::CReviewContext::GetInstance();
    context.RefreshPatientList();
    context.SelectPatient("P_KO");
    ReviewStation::Pump();
    context.SelectStudy(StudyIdOf(kStart));
    ReviewStation::Pump();

    // Each name's texts as the screen draws them now: how many of their characters no font has
    // (-1: the name is not drawn). The narrow patient list shows a name's start (the last name
    // first) and "..." where its column goes out of sight.
    const auto missingIn = [](const std::vector<platform::DrawnText>& texts, const char* name, bool printed) {
        int shown = 0, missing = 0;
        for (const platform::DrawnText& text : texts)
            if (text.printed == printed && text.text.find(name) != std::string::npos) {
                ++shown;
                missing += text.missingGlyphs;
            }
        return shown == 0 ? -1 : missing;
    };
    {
        platform::TextRecorder recorder;
        Frame()->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        for (const auto& name : names)
            EXPECT_EQ(missingIn(recorder.Texts(), name.last, false), 0)
                << name.id << ": characters of her name drawn as hex boxes, or her name not drawn";
    }
    Picture("tarlux_names_in_chinese_japanese_korean");

    // Her cover page, printed to a file through the desktop's print dialog.
    tarlux::SetReviewPrintChooser([](tarlux::TrendPrintChoice& choice) {
        choice.printCover = 1;
        choice.printTrend = 0;
        return true;
    });
    platform::TextRecorder recorder;
    ASSERT_TRUE(PrintToFileOnLetter()) << "the cover page could not be printed through the print dialog";
    EXPECT_EQ(missingIn(recorder.Texts(), "민지", true), 0) << "characters of her name printed as hex boxes, or not at all";
    const std::string pdf = m_temp / "output.pdf";
    const std::string text = testkit::ShellOutput("pdftotext -layout '" + pdf + "' - 2>/dev/null");
    EXPECT_NE(text.find("민지 김"), std::string::npos) << text;
    EXPECT_TRUE(testkit::SavePdfPageForReview(pdf, 1, "tarlux_name_in_korean_on_paper"));
}

// The review window on the ward's smaller screens, each a display of the test's own size (ctest
// runs each size in a program of its own).
class ReviewWindowOnASmallScreen : public ReviewWindowOnDisplay, public testing::WithParamInterface<CSize>
{
protected:
    static void SetUpTestSuite() {}
    void SetUp() override
    {
        m_screen = GetParam();
        s_display.Start(SIZE { m_screen.cx, m_screen.cy });
        s_display.Require(SIZE { m_screen.cx, m_screen.cy });
        if (IsSkipped() || HasFatalFailure())
            return;
        ReviewWindowOnDisplay::SetUp();
    }

    std::string Name() const { return std::to_string(m_screen.cx) + "x" + std::to_string(m_screen.cy); }
};

// The whole window as the window manager frames it (title bar, its buttons and the borders) lies
// on the screen, centred, at the smallest size: 1280 x 768, or the screen where that is smaller
// (openbox leaves the whole screen to windows). The manager is told that smallest size, frame
// included, so the user cannot drag it smaller; as its largest, the whole screen, which a
// maximised window fills with the manager's narrower frame, or where the smallest size fills the
// screen already, that one size.
TEST_P(ReviewWindowOnASmallScreen, TheWholeFrameIsOnTheScreenAtTheSmallestSize)
{
    const CRect screen(CPoint(0, 0), m_screen);
    const CSize smallest(std::min(1280, m_screen.cx), std::min(768, m_screen.cy));
    // The window fits itself once the manager has said how it frames it.
    PumpDisplayUntil([&] { return testkit::FrameOnScreen(m_xWindow).Size() == smallest; });
    Settled();
    Picture("tarlux_window_started_on_" + Name());
    const CRect content = testkit::WindowOnScreen(m_xWindow);
    const CRect outer = testkit::FrameOnScreen(m_xWindow);
    EXPECT_LT(outer.top, content.top) << "no title bar";
    EXPECT_TRUE((outer & screen) == outer)
        << "the frame is " << SizeText(outer.Size()) << " at " << outer.left << "," << outer.top;
    EXPECT_EQ(SizeText(outer.Size()), SizeText(smallest)) << "the whole window's size";
    EXPECT_NEAR(outer.CenterPoint().x, screen.CenterPoint().x, 1);
    EXPECT_NEAR(outer.CenterPoint().y, screen.CenterPoint().y, 1);

    const testkit::SizeHints hints = testkit::SizeHintsOf(m_xWindow);
    const CSize around = outer.Size() - content.Size();
    EXPECT_EQ(SizeText(hints.minimum + around), SizeText(smallest)) << "the smallest size the manager allows, frame included";
    const bool fixed = smallest == m_screen;
    EXPECT_EQ(SizeText(fixed ? hints.maximum + around : hints.maximum), SizeText(m_screen))
        << "the largest size the manager allows" << (fixed ? ", frame included" : "");
}

// Maximised on the ward's screens larger than its smallest size, by a double click on the title
// bar and by a task list's request: the window with the manager's frame covers the work area, and
// the work area's last pixels, right and bottom, are the review station's own picture there.
class ReviewWindowMaximised : public ReviewWindowOnASmallScreen
{
};

TEST_P(ReviewWindowMaximised, ItFillsTheWorkAreaWhoeverMaximisedIt)
{
    const CSize normal = Settled();
    const CRect workArea = testkit::WorkArea();
    ASSERT_FALSE(workArea.IsRectEmpty()) << "the window manager publishes no work area";
    const auto request = [&](bool on) {
        return testkit::RequestWindowState(m_xWindow, on, "_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ");
    };
    const struct
    {
        const char* by;
        std::function<bool(bool on)> maximise;
    } ways[] = {
        { "title_bar", [&](bool) { return testkit::DoubleClickTitleBar(m_xWindow); } },
        { "request", request },
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(std::string("maximised by ") + way.by);
        ASSERT_TRUE(way.maximise(true));
        ASSERT_TRUE(PumpDisplayUntil([&] { return Has(testkit::WindowStates(m_xWindow), "_NET_WM_STATE_MAXIMIZED_HORZ"); }))
            << testkit::StatesOf(m_xWindow);
        PumpDisplayUntil([&] { return testkit::FrameOnScreen(m_xWindow) == workArea; });
        Settled();
        const CRect frame = testkit::FrameOnScreen(m_xWindow);
        EXPECT_EQ(frame, workArea) << "the window with its frame is " << SizeText(frame.Size()) << " at " << frame.left
                                   << "," << frame.top << ", the work area " << SizeText(workArea.Size());
        // The view reaches the client area's corner (Settled).
        testkit::MoveMouseTo(POINT { m_screen.cx / 2, m_screen.cy / 2 });
        ASSERT_TRUE(PumpDisplayUntil([&] {
            testkit::PresentNow();
            return AllPainted();
        }));
        EXPECT_EQ(testkit::WorkAreaCornerNotDrawnBy(m_station->View()->GetSafeHwnd(), m_temp / "corner.png"), 0)
            << "pixels of the work area's corner that are not the review station's";
        Picture(std::string("tarlux_maximised_by_") + way.by + "_on_" + Name());
        ASSERT_TRUE(way.maximise(false));
        ASSERT_TRUE(PumpDisplayUntil([&] { return !Has(testkit::WindowStates(m_xWindow), "_NET_WM_STATE_MAXIMIZED_HORZ"); }));
        Settled(normal);
    }
}

INSTANTIATE_TEST_SUITE_P(WardScreens, ReviewWindowMaximised, testing::Values(CSize(1920, 1080), CSize(1280, 1024)),
                         [](const testing::TestParamInfo<CSize>& info) {
                             return std::to_string(info.param.cx) + "x" + std::to_string(info.param.cy);
                         });

INSTANTIATE_TEST_SUITE_P(WardScreens, ReviewWindowOnASmallScreen,
                         testing::Values(CSize(1280, 1024), CSize(1280, 768), CSize(1024, 768)),
                         [](const testing::TestParamInfo<CSize>& info) {
                             return std::to_string(info.param.cx) + "x" + std::to_string(info.param.cy);
                         });

} // namespace
