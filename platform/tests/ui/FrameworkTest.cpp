// The application framework as a small single-document program: start-up through "file new",
// command routing from the toolbar to the view, document, frame and application, command UI at
// idle (a command without a handler shows disabled), the bars, printing two landscape pages to a
// PDF that pdftoppm rasterises, and a print preview that pages forward and back.
#include "platform/core/ResourceModule.h"
#include "platform/gdi/SysColors.h"
#include "platform/gdi/WindowDCs.h"
#include "platform/msg/MessageQueue.h"
#include "platform/host/null/NullHost.h"
#include "platform/ui/dialogs/Dialog.h"
#include "platform/ui/dialogs/DialogTemplate.h"
#include "platform/ui/framework/DocTemplate.h"
#include "platform/ui/framework/Document.h"
#include "platform/ui/framework/FrameWnd.h"
#include "platform/ui/printing/PrintInfo.h"
#include "platform/ui/printing/PrintPreview.h"
#include "platform/ui/framework/ReBar.h"
#include "platform/ui/framework/StatusBar.h"
#include "platform/ui/framework/ToolBar.h"
#include "platform/ui/controls/ToolTipCtrl.h"
#include "platform/ui/framework/View.h"
#include "platform/ui/framework/WinApp.h"
#include "testkit/TempFolder.h"
#include "testkit/ControlParent.h"
#include "testkit/PrintedTrend.h"
#include "testkit/ReadOnlyMount.h"
#include "testkit/ScriptedDialogs.h"
#include "testkit/SmallFileSystem.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <fstream>

using platform::host::NullHost;
using testkit::Pump;
using platform::host::NullHost;

namespace {

// ---- the program's resources ----

constexpr UINT IDR_MAINFRAME = 128;
// Each of these four commands has a handler in just one of the view, document, frame and
// application message maps below. The journal's record of a click therefore shows which object the
// routed command reached.
constexpr UINT ID_VIEW_COMMAND = 32774;
constexpr UINT ID_DOC_COMMAND = 32775;
constexpr UINT ID_FRAME_COMMAND = 32776;
constexpr UINT ID_APP_COMMAND = 32777;
// No message map below names this id and kStrings has no entry for it. Idle command UI therefore
// shows its button disabled, and its tooltip comes out empty.
constexpr UINT ID_PICTURE = 32818; // a picture without a handler
// Both its command handler and its command UI handler sit in the view's map. Clicking toggles the
// journal's mode, and the next idle pass sets the check from that mode.
constexpr UINT ID_MODE = 32782;    // checked by its command UI

// Each command string is a prompt, a line feed and a short text. The tooltip tests expect the part
// after the line feed, so "Previous" is the tip for the view command.
const platform::StringEntry kStrings[] = {
    { IDR_MAINFRAME, "Ward Test\n\nWard Test\n\n\nWardTest.Document\nWardTest Document" },
    { ID_VIEW_COMMAND, "Goes to the view\nPrevious" },
    { ID_DOC_COMMAND, "Goes to the document\nDocument" },
    { ID_FRAME_COMMAND, "Goes to the frame\nFrame" },
    { ID_APP_COMMAND, "Goes to the application\nApplication" },
    { ID_MODE, "Two channels\n2CH" },
};

// Version 1, 16 x 15 pictures, 7 buttons: view, doc, separator, frame, app, picture, mode.
const BYTE kToolBar[] = { 1, 0, 16, 0, 15, 0, 7, 0, 0x06, 0x80, 0x07, 0x80, 0, 0, 0x08, 0x80, 0x09, 0x80, 0x32, 0x80, 0x0E, 0x80 };
// Registers the toolbar bytes as a TOOLBAR resource under IDR_MAINFRAME, the id the frame's
// OnCreate passes to LoadToolBar.
const platform::ResourceData kData[] = { { "TOOLBAR", IDR_MAINFRAME, nullptr, kToolBar } };

// A namespace-scope object, so it is constructed during static initialisation, before any test
// runs. It ties kStrings and kData to the module name.
platform::ResourceModuleRegistration s_module("UiFrameworkTest", { .strings = kStrings, .data = kData });

// What the program's objects did, for the tests to read.
struct Journal
{
    // Names of the objects whose command handlers ran, in the order they ran: "view", "document",
    // "frame" or "application".
    std::vector<std::string> commands;
    // Counts view OnInitialUpdate calls; the file-new start-up alone should make it 1.
    int initialUpdates { 0 };
    int beginPrinting { 0 };
    int endPrinting { 0 };
    // printedPages and previewFlags grow together, one entry per OnPrint call. Index i of both
    // describes the same page.
    std::vector<UINT> printedPages;
    std::vector<BOOL> previewFlags;
    // The m_rectDraw of the most recent OnPrint call, in the printer's units.
    CRect lastDrawRect;
    // Starts at 1, so the first idle pass shows the mode button checked. OnMode toggles it between
    // 1 and 2.
    int mode { 1 };
    // Passed to SetMaxPage in OnBeginPrinting. A value of 0 gives a job with no page, and 3 lets
    // the page-range test name a page past the default two.
    UINT pagesToPrint { 2 };
    // Run by the view command after it records itself. A test can use it to act while the command
    // is still in progress, such as disabling the frame as a dialog would.
    std::function<void()> duringViewCommand;
};
// The document template creates the document, frame and view from runtime classes, so they cannot
// be handed the journal directly. The fixture sets this pointer before InitInstance and clears it
// after the application is destroyed. A handler running outside that window would dereference
// null.
Journal* g_journal = nullptr;

// ---- the program ----

class CWardDoc : public CDocument
{
public:
    // The map names CDocument's map getter next to its own entries, so an id not listed here is
    // looked up in the base map.
    static const platform::MessageMap* GetThisMessageMap()
    {
        using namespace platform::msgmap;
        static constexpr platform::MessageMapEntry kEntries[] = { Command<&CWardDoc::OnDocCommand>(ID_DOC_COMMAND) };
        static constexpr platform::MessageMap kMap { &CDocument::GetThisMessageMap, kEntries };
        return &kMap;
    }
    // Dispatch asks through the virtual, so this override is what makes the static map above
    // reachable from a base pointer.
    const platform::MessageMap* GetMessageMap() const override { return GetThisMessageMap(); }
    void OnDocCommand() { g_journal->commands.push_back("document"); }
};

// The view handles the view and mode commands and binds the framework's print and preview
// commands. It also records every printing callback in the journal so tests can check order and
// counts.
class CWardView : public CView
{
public:
    static const platform::MessageMap* GetThisMessageMap()
    {
        using namespace platform::msgmap;
        // OnFilePrint serves both ID_FILE_PRINT and ID_FILE_PRINT_DIRECT. ID_MODE has a command
        // entry and an UpdateUI entry, and only UpdateUI entries take part in idle command UI.
        static constexpr platform::MessageMapEntry kEntries[] = {
            Command<&CWardView::OnViewCommand>(ID_VIEW_COMMAND),
            Command<&CWardView::OnMode>(ID_MODE),
            UpdateUI<&CWardView::OnUpdateMode>(ID_MODE),
            Command<&CView::OnFilePrint>(ID_FILE_PRINT),
            Command<&CView::OnFilePrint>(ID_FILE_PRINT_DIRECT),
            Command<&CView::OnFilePrintPreview>(ID_FILE_PRINT_PREVIEW),
        };
        static constexpr platform::MessageMap kMap { &CView::GetThisMessageMap, kEntries };
        return &kMap;
    }
    const platform::MessageMap* GetMessageMap() const override { return GetThisMessageMap(); }

    void OnViewCommand()
    {
        // Recording comes before the hook, so the journal lists the view even when the hook pumps
        // messages that run other commands.
        g_journal->commands.push_back("view");
        if (g_journal->duringViewCommand)
            g_journal->duringViewCommand();
    }
    void OnMode() { g_journal->mode = g_journal->mode == 1 ? 2 : 1; }
    // The button is checked only while mode is 1. After one click mode is 2, and the next OnIdle
    // clears the check.
    void OnUpdateMode(CCmdUI* pCmdUI) { pCmdUI->SetCheck(g_journal->mode == 1); }
    void OnInitialUpdate() override
    {
        // Counted before the base call, so the count holds even if the base call fails.
        ++g_journal->initialUpdates;
        CView::OnInitialUpdate();
    }
    void OnDraw(CDC* pDC) override
    {
        CRect r;
        GetClientRect(&r);
        // Fills the whole client area with white on every paint.
        pDC->FillSolidRect(&r, RGB(255, 255, 255));
    }

    void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) override
    {
        ++g_journal->beginPrinting;
        // The orientation is changed only on a device context that reports printing. ResetDC
        // applies the changed DEVMODE before any page is laid out, which is why m_rectDraw is
        // wider than it is high.
        if (pDC->IsPrinting()) {
            DEVMODE* mode = pInfo->m_pPD->GetDevMode();
            mode->dmOrientation = DMORIENT_LANDSCAPE;
            pDC->ResetDC(mode);
        }
        // Sets the last page of the job from the journal. With 0 there is no page, and the no-page
        // test expects no file to be written.
        pInfo->SetMaxPage(g_journal->pagesToPrint);
    }
    // Page 1 is black in its left half, page 2 in its right half.
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override
    {
        // Records the page number, the preview flag and the drawing rectangle before drawing. The
        // preview tests read the last entries after each page change.
        g_journal->printedPages.push_back(pInfo->m_nCurPage);
        g_journal->previewFlags.push_back(pInfo->m_bPreview);
        g_journal->lastDrawRect = pInfo->m_rectDraw;
        // Splits the drawing rectangle at its centre. For (0, 0, 3358, 2330) the centre x is 1679,
        // so page 1 fills x 0 to 1679 black and page 2 fills x 1679 to 3358.
        CRect half = pInfo->m_rectDraw;
        if (pInfo->m_nCurPage == 1)
            half.right = half.CenterPoint().x;
        else
            half.left = half.CenterPoint().x;
        pDC->FillSolidRect(&half, RGB(0, 0, 0));
    }
    // Counted once per job. The preview test expects 1 only after the preview closes, not after
    // each page.
    void OnEndPrinting(CDC*, CPrintInfo*) override { ++g_journal->endPrinting; }
};

// The indices match images[0], images[1] and images[2], which the frame installs as the normal,
// hot and disabled image lists.
constexpr COLORREF kPictureColours[3] = { RGB(0, 0, 200), RGB(0, 200, 0), RGB(128, 128, 128) }; // normal, hot, disabled
// The rebar band's background colour. The pixel test samples it right of the last button to see
// that the toolbar draws transparently.
constexpr COLORREF kBandColour = RGB(240, 220, 160);

// Fills `rect` of `bitmap` with `colour`; makes the bitmap (width x height) first when it has none.
void Fill(CBitmap& bitmap, int width, int height, COLORREF colour, CRect rect = CRect())
{
    // Only a bitmap without a handle is created, compatible with the screen. On an existing
    // bitmap, width and height matter only when `rect` is empty. A call with 0, 0 and an empty
    // rect fills nothing.
    if (!bitmap.GetSafeHandle()) {
        // The screen DC is borrowed just to make a compatible bitmap and is released right after.
        CDC* screen = CDC::FromHandle(::GetDC(nullptr));
        bitmap.CreateCompatibleBitmap(screen, width, height);
        ::ReleaseDC(nullptr, screen->m_hDC);
    }
    // An empty rect, the default, means the whole width x height area.
    if (rect.IsRectEmpty())
        rect = CRect(0, 0, width, height);
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    // The old bitmap is selected back before `dc` goes away, so the filled bitmap is no longer
    // held by a memory DC when it is used elsewhere.
    CBitmap* old = dc.SelectObject(&bitmap);
    dc.FillSolidRect(&rect, colour);
    dc.SelectObject(old);
}

// The frame builds the toolbar, the rebar band that holds it, and a hidden status bar in OnCreate.
// It also handles the frame command.
class CWardFrame : public CFrameWnd
{
public:
    static const platform::MessageMap* GetThisMessageMap()
    {
        using namespace platform::msgmap;
        // WM_CREATE is mapped here so the bars exist before the framework lays out the view.
        static constexpr platform::MessageMapEntry kEntries[] = {
            Message<WM_CREATE, &CWardFrame::OnCreate>(),
            Command<&CWardFrame::OnFrameCommand>(ID_FRAME_COMMAND),
        };
        static constexpr platform::MessageMap kMap { &CFrameWnd::GetThisMessageMap, kEntries };
        return &kMap;
    }
    const platform::MessageMap* GetMessageMap() const override { return GetThisMessageMap(); }

    int OnCreate(LPCREATESTRUCT lpcs)
    {
        // The base frame creation must succeed first. Returning -1 from here makes the window's
        // creation fail.
        if (CFrameWnd::OnCreate(lpcs) == -1)
            return -1;
        // LoadToolBar reads the TOOLBAR resource registered under IDR_MAINFRAME. Any failure while
        // building a bar returns -1 and aborts the frame.
        if (!toolBar.CreateEx(this, TBSTYLE_FLAT | TBSTYLE_TRANSPARENT,
                              WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP | CBRS_TOOLTIPS, CRect(0, 2, 0, 2))
            || !toolBar.LoadToolBar(IDR_MAINFRAME))
            return -1;
        // Pictures of any size: 40 x 30, one image per button, a coloured block on magenta.
        for (int i = 0; i < 3; ++i) {
            // Each list holds 40 x 30 24-bit images with a mask. The 240-pixel strip holds six of
            // them.
            images[i].Create(40, 30, ILC_COLOR24 | ILC_MASK, 1, 1);
            CBitmap strip;
            // A magenta strip 240 x 30. Each block is 30 x 20, inset 5 pixels; for k = 1 it spans
            // x 45 to 75 and y 5 to 25. Adding with magenta as the mask colour leaves only the
            // blocks opaque.
            Fill(strip, 40 * 6, 30, RGB(255, 0, 255));
            for (int k = 0; k < 6; ++k)
                Fill(strip, 0, 0, kPictureColours[i], CRect(k * 40 + 5, 5, k * 40 + 35, 25));
            images[i].Add(&strip, RGB(255, 0, 255));
        }
        // Normal, hot and disabled lists come in the same order as kPictureColours, so a sampled
        // pixel tells which state a button is drawn in.
        toolBar.GetToolBarCtrl().SetImageList(&images[0]);
        toolBar.GetToolBarCtrl().SetHotImageList(&images[1]);
        toolBar.GetToolBarCtrl().SetDisabledImageList(&images[2]);
        // The layout test expects CalcFixedLayout to report this height of 56.
        toolBar.SetHeight(56);
        CBitmap background;
        Fill(background, 32, 32, kBandColour);
        // The toolbar becomes the band's child, as the layout test checks through GetParent. The
        // fixed-size band without a gripper keeps the bar where the tests compute button
        // positions.
        if (!reBar.Create(this, 0, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_BORDER_BOTTOM)
            || !reBar.AddBar(&toolBar, nullptr, &background, RBBS_NOGRIPPER | RBBS_FIXEDSIZE))
            return -1;
        const UINT indicators[] = { ID_SEPARATOR, ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL };
        // The count passed must equal the four entries of `indicators`, and the layout test
        // expects GetCount to be 4.
        if (!statusBar.Create(this) || !statusBar.SetIndicators(indicators, 4))
            return -1;
        // Hidden, so the view reaches the frame's client bottom. The preview test expects it to
        // stay hidden after the preview closes.
        statusBar.ShowWindow(SW_HIDE);
        return 0;
    }
    void OnFrameCommand() { g_journal->commands.push_back("frame"); }

    CToolBar toolBar;
    CReBar reBar;
    CStatusBar statusBar;
    CImageList images[3];
};

class CWardApp : public CWinApp
{
public:
    // The application name passed here is "Ward Test", which is also the prefix the tests expect
    // in the frame's title.
    CWardApp() : CWinApp("Ward Test") {}

    static const platform::MessageMap* GetThisMessageMap()
    {
        using namespace platform::msgmap;
        static constexpr platform::MessageMapEntry kEntries[] = { Command<&CWardApp::OnAppCommand>(ID_APP_COMMAND) };
        static constexpr platform::MessageMap kMap { &CWinApp::GetThisMessageMap, kEntries };
        return &kMap;
    }
    const platform::MessageMap* GetMessageMap() const override { return GetThisMessageMap(); }

    BOOL InitInstance() override
    {
        // A single-document template. Later file commands reuse the one document, as the file-open
        // test checks.
        AddDocTemplate(new CSingleDocTemplate(IDR_MAINFRAME, RuntimeClass<CWardDoc>(), RuntimeClass<CWardFrame>(),
                                              RuntimeClass<CWardView>()));
        CCommandLineInfo info;
        // With an empty argument list, ParseCommandLine yields FileNew, as ClassicSwitches checks.
        // ProcessShellCommand then creates the document, frame and view.
        ParseCommandLine(info);
        if (!ProcessShellCommand(info))
            return FALSE;
        // A fixed size before showing gives the layout and pixel tests a known frame client area.
        m_pMainWnd->MoveWindow(0, 0, 800, 600);
        m_pMainWnd->ShowWindow(SW_SHOW);
        return TRUE;
    }
    void OnAppCommand() { g_journal->commands.push_back("application"); }
};

// ---- the fixture ----

class UiFramework : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Set before the application exists, because InitInstance already reaches the view's
        // OnInitialUpdate, which writes to the journal.
        g_journal = &journal;
        app = std::make_unique<CWardApp>();
        ASSERT_TRUE(app->InitInstance());
        // The casts check that the template really made the test's own frame and view classes.
        // Each ASSERT stops SetUp there when it fails.
        frame = dynamic_cast<CWardFrame*>(app->m_pMainWnd);
        ASSERT_NE(frame, nullptr);
        view = dynamic_cast<CWardView*>(frame->GetActiveView());
        ASSERT_NE(view, nullptr);
        // Handles the messages queued during creation, so each test starts from a settled window.
        Pump();
    }

    void TearDown() override
    {
        // Tests that exit or close the program leave m_pMainWnd null, so the window is destroyed
        // only when it still exists.
        if (app->m_pMainWnd)
            app->m_pMainWnd->DestroyWindow();
        // Closing the main window posted the quit message that ends a program's loop; the next
        // test starts with an empty queue.
        testkit::DispatchPending();
        // The application goes before the journal pointer is cleared, so handlers that run during
        // its destruction still find the journal.
        app.reset();
        g_journal = nullptr;
    }

    CToolBar& Bar() { return frame->toolBar; }

    // Maps the command to its button index, takes that button's rect in toolbar client
    // coordinates, and clicks its centre converted to screen coordinates with pumping.
    void ClickButton(UINT id)
    {
        CRect r;
        Bar().GetItemRect(Bar().CommandToIndex(id), &r);
        testkit::ClickPumped(testkit::ScreenPoint(Bar(), r.CenterPoint().x, r.CenterPoint().y));
    }

    testkit::ScriptedDialogs dialogs; // outlives the application
    // Declared before `app`, so the journal is destroyed after the application even if TearDown
    // does not run.
    Journal journal;
    std::unique_ptr<CWardApp> app;
    CWardFrame* frame { nullptr };
    CWardView* view { nullptr };
};

TEST_F(UiFramework, FileNewMakesDocumentFrameAndViewWithTheTemplatesTitle)
{
    // File new at start-up makes exactly one view, so OnInitialUpdate ran once.
    EXPECT_EQ(journal.initialUpdates, 1);
    ASSERT_NE(view->GetDocument(), nullptr);
    EXPECT_NE(dynamic_cast<CWardDoc*>(view->GetDocument()), nullptr);
    EXPECT_EQ(frame->GetActiveDocument(), view->GetDocument());
    CString title;
    frame->GetWindowText(title);
    EXPECT_EQ(title, "Ward Test - Untitled");
    EXPECT_EQ(AfxGetApp(), app.get());
    EXPECT_EQ(AfxGetMainWnd(), frame);

    // The bars along the top, the view below them; the hidden status bar takes no room.
    CRect bar;
    CRect client;
    frame->reBar.GetWindowRect(&bar);
    frame->ScreenToClient(&bar);
    view->GetWindowRect(&client);
    frame->ScreenToClient(&client);
    // The rebar starts at the frame's client top, and the view starts at the rebar's bottom.
    EXPECT_EQ(bar.top, 0);
    EXPECT_EQ(client.top, bar.bottom);
    CRect frameClient;
    frame->GetClientRect(&frameClient);
    EXPECT_EQ(client.bottom, frameClient.bottom);
    EXPECT_FALSE(frame->statusBar.IsWindowVisible());
    EXPECT_EQ(frame->statusBar.GetCount(), 4);
    EXPECT_EQ(frame->reBar.GetBandCount(), 1);
    EXPECT_EQ(frame->toolBar.GetParent(), &frame->reBar);
    // The toolbar's height as set, buttons as big as their pictures.
    EXPECT_EQ(frame->toolBar.CalcFixedLayout(FALSE, TRUE).cy, 56);
    CRect button;
    Bar().GetItemRect(0, &button);
    // Each button is 7 pixels wider and 6 pixels higher than its 40 x 30 picture.
    EXPECT_EQ(button.Width(), 47);
    EXPECT_EQ(button.Height(), 36);
}

TEST_F(UiFramework, ToolbarCommandsRouteViewDocumentFrameApplication)
{
    // Each click goes through the toolbar. Each command is handled in only one object's map, so
    // the journal's order shows which target each one reached.
    ClickButton(ID_VIEW_COMMAND);
    ClickButton(ID_DOC_COMMAND);
    ClickButton(ID_FRAME_COMMAND);
    ClickButton(ID_APP_COMMAND);
    EXPECT_EQ(journal.commands, (std::vector<std::string> { "view", "document", "frame", "application" }));
}

TEST_F(UiFramework, IdleShowsCommandsWithoutHandlerDisabledAndAppliesChecks)
{
    // A single idle pass runs command UI for the toolbar buttons. Without it no button's enabled
    // or checked state reflects the handlers.
    app->OnIdle(0);
    CToolBarCtrl& ctrl = Bar().GetToolBarCtrl();
    EXPECT_TRUE(ctrl.IsButtonEnabled(ID_VIEW_COMMAND));
    EXPECT_TRUE(ctrl.IsButtonEnabled(ID_APP_COMMAND));
    EXPECT_FALSE(ctrl.IsButtonEnabled(ID_PICTURE));
    EXPECT_TRUE(ctrl.IsButtonChecked(ID_MODE));

    // A click on the disabled picture does nothing; the mode command unchecks its button.
    ClickButton(ID_PICTURE);
    // OnMode writes nothing to the journal, so the journal stays empty after both clicks. The
    // second OnIdle applies the new mode 2 as unchecked.
    ClickButton(ID_MODE);
    app->OnIdle(0);
    EXPECT_TRUE(journal.commands.empty());
    EXPECT_FALSE(ctrl.IsButtonChecked(ID_MODE));
    // A command the command UI disabled is refused also when it arrives as a message.
    frame->SendMessage(WM_COMMAND, ID_PICTURE);
    EXPECT_TRUE(journal.commands.empty());
}

TEST_F(UiFramework, TransparentToolbarShowsItsPicturesOverTheBandBackground)
{
    app->OnIdle(0);
    Pump();
    CClientDC dc(&Bar());
    // Button centres in toolbar client coordinates, the same coordinates the client DC samples in.
    auto centre = [&](UINT id) {
        CRect r;
        Bar().GetItemRect(Bar().CommandToIndex(id), &r);
        return r.CenterPoint();
    };
    EXPECT_EQ(dc.GetPixel(centre(ID_VIEW_COMMAND)), kPictureColours[0]);
    EXPECT_EQ(dc.GetPixel(centre(ID_PICTURE)), kPictureColours[2]); // no handler: the disabled picture
    CRect last;
    Bar().GetItemRect(Bar().GetCount() - 1, &last);
    // 40 pixels past the last button lies inside the band but outside every button, where the
    // band's background shows through.
    EXPECT_EQ(dc.GetPixel(last.right + 40, last.CenterPoint().y), kBandColour);
}

// A command that runs a dialog: the frame is disabled while the pointer goes to the dialog and
// back elsewhere. After it the button is lit only when the pointer is on it.
TEST_F(UiFramework, AButtonIsNotLeftLitAfterItsCommandsDialog)
{
    app->OnIdle(0);
    Pump();
    CRect button;
    Bar().GetItemRect(Bar().CommandToIndex(ID_VIEW_COMMAND), &button);
    CRect viewArea;
    view->GetWindowRect(&viewArea);
    // Runs inside the click's command. The pointer leaves the button while the frame is disabled,
    // so the bar does not see the leaving as it happens.
    journal.duringViewCommand = [&] {
        frame->EnableWindow(FALSE);
        NullHost::MoveMouse(viewArea.CenterPoint().x, viewArea.CenterPoint().y);
        Pump();
        frame->EnableWindow(TRUE);
    };
    ClickButton(ID_VIEW_COMMAND);
    Pump();
    CClientDC dc(&Bar());
    // The normal colour, not the hot one, shows the button was not left lit after its command
    // returned.
    EXPECT_EQ(dc.GetPixel(button.CenterPoint()), kPictureColours[0]) << "the button stays lit";

    // The pointer back on the button lights it; its leaving puts it out.
    journal.duringViewCommand = {};
    const CPoint on = testkit::ScreenPoint(Bar(), button.CenterPoint().x, button.CenterPoint().y);
    // The pointer comes back on the button in screen coordinates. The hot image then shows, and
    // moving to the view shows the normal one again.
    NullHost::MoveMouse(on.x, on.y);
    Pump();
    EXPECT_EQ(dc.GetPixel(button.CenterPoint()), kPictureColours[1]);
    NullHost::MoveMouse(viewArea.CenterPoint().x, viewArea.CenterPoint().y);
    Pump();
    EXPECT_EQ(dc.GetPixel(button.CenterPoint()), kPictureColours[0]);
}

TEST_F(UiFramework, ToolTipsAreTheTextAfterTheLineFeed)
{
    // Index 0 is the view command, whose string's text after the line feed is "Previous".
    EXPECT_EQ(Bar().GetButtonTip(0), "Previous");
    EXPECT_EQ(Bar().GetButtonTip(Bar().CommandToIndex(ID_MODE)), "2CH");
    EXPECT_EQ(Bar().GetButtonTip(2), ""); // the separator
    EXPECT_EQ(Bar().GetButtonTip(Bar().CommandToIndex(ID_PICTURE)), ""); // no string
    ASSERT_NE(Bar().GetToolTips(), nullptr);
    CString tip;
    // Asks the tooltip control directly for the tool the toolbar registered under the command id.
    Bar().GetToolTips()->GetText(tip, &Bar(), ID_DOC_COMMAND);
    EXPECT_EQ(tip, "Document");
}

// ---- printing ----

// Width and height of a PNG file (from its header), or 0 x 0.
CSize PngSize(const std::string& path)
{
    // A PNG starts with an 8-byte signature, a 4-byte length and the IHDR tag. Width and height
    // follow as big-endian 32-bit values at offsets 16 and 20. A missing or shorter file fails the
    // read and gives 0 x 0.
    std::ifstream in(path, std::ios::binary);
    unsigned char header[24] {};
    if (!in.read(reinterpret_cast<char*>(header), sizeof header))
        return CSize(0, 0);
    // Bytes 00 00 01 2C at `at` give 300.
    auto be = [&](int at) { return (header[at] << 24) | (header[at + 1] << 16) | (header[at + 2] << 8) | header[at + 3]; };
    return CSize(be(16), be(20));
}

TEST_F(UiFramework, PrintsTwoLandscapePagesToAPdfThatRasterises)
{
    testkit::TempFolder folder;
    std::string pdf = folder / "ward.pdf";
    platform::msg::CommonDialogAnswer answer;
    answer.accepted = true;
    answer.outputFile = pdf.c_str();
    // The next print dialog is to be accepted, with its output going to the PDF in the temporary
    // folder.
    dialogs.AnswerDialog(answer);

    // SendMessage runs the dialog and the whole print job before it returns, so the journal can be
    // read right after.
    frame->SendMessage(WM_COMMAND, ID_FILE_PRINT);
    auto shown = dialogs.Dialogs();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].kind, platform::msg::CommonDialogKind::Print);
    EXPECT_EQ(journal.beginPrinting, 1);
    EXPECT_EQ(journal.endPrinting, 1);
    EXPECT_EQ(journal.printedPages, (std::vector<UINT> { 1, 2 }));
    EXPECT_EQ(journal.previewFlags, (std::vector<BOOL> { FALSE, FALSE }));
    // A4 landscape at 300 dpi inside a quarter inch (75 dots) from every edge: the printable
    // area of a printer that reports no margins.
    EXPECT_EQ(journal.lastDrawRect, CRect(0, 0, 3508 - 150, 2480 - 150));

    std::string prefix = folder / "page";
    // At 20 dots per inch the pages become small PNGs named prefix-1.png, prefix-2.png and so on.
    // The paths are single-quoted for the shell.
    ASSERT_EQ(std::system(("pdftoppm -r 20 -png '" + pdf + "' '" + prefix + "'").c_str()), 0);
    CSize first = PngSize(prefix + "-1.png");
    CSize second = PngSize(prefix + "-2.png");
    EXPECT_GT(first.cx, first.cy); // landscape
    EXPECT_EQ(first, second);
    // A third page image that does not exist reads as 0 x 0, which shows the PDF has exactly two
    // pages.
    EXPECT_EQ(PngSize(prefix + "-3.png"), CSize(0, 0));
}

// The pages named in the print dialog are the pages printed; pages past the job's last are not
// there to print.
TEST_F(UiFramework, ThePagesNamedInThePrintDialogAreThePagesPrinted)
{
    testkit::TempFolder folder;
    // Three pages, so the ranges below can reach past the job's last page.
    journal.pagesToPrint = 3;
    for (const auto& [ranges, printed] :
         { std::pair { std::vector<platform::msg::PrintPageRange> { { 2, 2 } }, std::vector<UINT> { 2 } },
           std::pair { std::vector<platform::msg::PrintPageRange> { { 1, 1 }, { 3, 9 } }, std::vector<UINT> { 1, 3 } },
           std::pair { std::vector<platform::msg::PrintPageRange> { { 4, 5 } }, std::vector<UINT> {} } }) {
        // Each PDF is named by its first range's start (pages-2, pages-1, pages-4), so no case
        // overwrites another.
        const std::string pdf = folder / ("pages-" + std::to_string(ranges.front().first) + ".pdf");
        platform::msg::CommonDialogAnswer answer;
        answer.accepted = true;
        answer.outputFile = pdf.c_str();
        // {3, 9} runs past page 3 and still prints only page 3. {4, 5} lies wholly past the job
        // and prints no page.
        answer.pageRanges = ranges;
        dialogs.AnswerDialog(answer);
        journal.printedPages.clear();
        frame->SendMessage(WM_COMMAND, ID_FILE_PRINT);
        EXPECT_EQ(journal.printedPages, printed);
        // The written page count must match the printed list, including 0 for the range past the
        // end.
        EXPECT_EQ(testkit::PdfPageCount(pdf), static_cast<int>(printed.size()));
    }
}

// Printed to a file the disk does not take: the job is told in a box naming the file and the
// cause, and nothing half written is left under the file's name.
TEST_F(UiFramework, AFileThatCannotBeWrittenIsToldByNameAndCause)
{
    testkit::TempFolder folder;
    folder.MakeDir("readonly");
    folder.MakeDir("small");
    folder.MakeDir("taken.pdf");
    testkit::ReadOnlyMount readOnly(folder / "readonly");
    // A filesystem of 64 << 10, that is 65536 bytes, filled to the brim before any job writes to
    // it.
    testkit::SmallFileSystem small(folder / "small", 64 << 10);
    // Both mounts are needed, so the test is skipped with both reasons when either is missing.
    if (!readOnly.Mounted() || !small.Mounted())
        GTEST_SKIP() << readOnly.Why() << small.Why();
    ASSERT_TRUE(small.Fill());
    journal.pagesToPrint = 3;
    const struct
    {
        std::string pdf;
        const char* cause;
    } cases[] = {
        { folder / "readonly/ward.pdf", "the disk is read-only" },
        { folder / "small/ward.pdf", "the disk is full" },
        { folder / "missing/ward.pdf", "its folder does not exist" },
        { folder / "taken.pdf", "the system refuses it (Is a directory)" },
    };
    // Each case is a separate print job with its own scripted answer. Each must show one box whose
    // text names the file and the cause.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pdf);
        platform::msg::CommonDialogAnswer answer;
        answer.accepted = true;
        answer.outputFile = c.pdf.c_str();
        dialogs.AnswerDialog(answer);
        frame->SendMessage(WM_COMMAND, ID_FILE_PRINT);
        const std::vector<std::string> told = dialogs.BoxTexts();
        ASSERT_EQ(told.size(), 1u) << "the failed job was not told";
        EXPECT_EQ(told[0], "The pages could not be printed to this file:\n" + c.pdf + "\n\nThe file cannot be written: " +
                               c.cause + ".");
        EXPECT_FALSE(std::filesystem::is_regular_file(c.pdf)) << "a half-written file was left";
    }
}

TEST_F(UiFramework, AJobWithNoPageToPrintStartsNoDocument)
{
    testkit::TempFolder folder;
    const std::string pdf = folder / "nothing.pdf";
    platform::msg::CommonDialogAnswer answer;
    answer.accepted = true;
    answer.outputFile = pdf.c_str();
    dialogs.AnswerDialog(answer);
    // No page at all: OnBeginPrinting and OnEndPrinting still run once each, but the expected
    // outcome is no PDF file.
    journal.pagesToPrint = 0;

    frame->SendMessage(WM_COMMAND, ID_FILE_PRINT);
    EXPECT_EQ(journal.beginPrinting, 1);
    EXPECT_EQ(journal.endPrinting, 1);
    EXPECT_TRUE(journal.printedPages.empty());
    EXPECT_FALSE(std::filesystem::exists(pdf));
}

TEST_F(UiFramework, FileOpenReusesTheDocumentUnderTheChosenFilesName)
{
    CDocument* doc = view->GetDocument();
    platform::msg::CommonDialogAnswer answer;
    answer.accepted = true;
    // The OpenFile dialog is scripted to return this one path.
    answer.paths = { "/data/studies/kim-0412.fmf" };
    dialogs.AnswerDialog(answer);
    frame->SendMessage(WM_COMMAND, ID_FILE_OPEN);
    auto shown = dialogs.Dialogs();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].kind, platform::msg::CommonDialogKind::OpenFile);
    EXPECT_EQ(view->GetDocument(), doc); // one document: reused
    EXPECT_EQ(doc->GetPathName(), "/data/studies/kim-0412.fmf");
    // The test expects the title with the new file name only after an idle pass.
    app->OnIdle(0);
    CString title;
    frame->GetWindowText(title);
    EXPECT_EQ(title, "Ward Test - kim-0412.fmf");
}

TEST_F(UiFramework, CancelledPrintDialogPrintsNothing)
{
    // The dialog is shown and counted, but OnBeginPrinting is never reached.
    frame->SendMessage(WM_COMMAND, ID_FILE_PRINT); // nothing scripted: cancelled
    EXPECT_EQ(dialogs.Dialogs().size(), 1u);
    EXPECT_EQ(journal.beginPrinting, 0);
    EXPECT_TRUE(journal.printedPages.empty());
}

// ---- print preview ----

COLORREF PagePixel(CPrintPreview& preview, double fx, double fy)
{
    // A preview without a page bitmap gives CLR_INVALID, which no colour in the tests equals.
    CBitmap* page = preview.GetPageBitmap();
    if (!page)
        return CLR_INVALID;
    BITMAP info {};
    page->GetBitmap(&info);
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap* old = dc.SelectObject(page);
    // Fractions of the bitmap's size, truncated. On an 800 x 600 bitmap, fx 0.25 and fy 0.5 sample
    // x 200, y 300.
    COLORREF pixel = dc.GetPixel(static_cast<int>(info.bmWidth * fx), static_cast<int>(info.bmHeight * fy));
    dc.SelectObject(old);
    return pixel;
}

TEST_F(UiFramework, PreviewPagesForwardAndBackAndCloses)
{
    // The preview, unlike the print command, is expected to show no dialog.
    frame->SendMessage(WM_COMMAND, ID_FILE_PRINT_PREVIEW);
    EXPECT_TRUE(dialogs.Dialogs().empty()); // the default printer, no dialog
    CPrintPreview* preview = view->GetPrintPreview();
    ASSERT_NE(preview, nullptr);
    Pump();
    EXPECT_TRUE(preview->IsWindowVisible());
    EXPECT_FALSE(view->IsWindowVisible());
    EXPECT_EQ(preview->GetPageCount(), 2u);
    EXPECT_EQ(preview->GetCurrentPage(), 1u);
    ASSERT_FALSE(journal.printedPages.empty());
    EXPECT_EQ(journal.printedPages.back(), 1u);
    EXPECT_TRUE(journal.previewFlags.back());
    // The preview lays pages out in printer units, so its drawing rectangle matches the one from
    // real printing.
    EXPECT_EQ(journal.lastDrawRect, CRect(0, 0, 3508 - 150, 2480 - 150)); // printer units, landscape
    CRect page = preview->GetPageRect();
    EXPECT_GT(page.Width(), page.Height());
    EXPECT_EQ(PagePixel(*preview, 0.25, 0.5), RGB(0, 0, 0));
    EXPECT_EQ(PagePixel(*preview, 0.75, 0.5), RGB(255, 255, 255));
    // The paper's margin, where the printer does not print, stays white as on paper.
    EXPECT_EQ(PagePixel(*preview, 0.005, 0.5), RGB(255, 255, 255));

    auto click = [&](UINT id) {
        CWnd* button = preview->GetDlgItem(static_cast<int>(id));
        // A failed ASSERT inside the lambda returns only from the lambda. The test goes on, and
        // the next check on the current page fails instead.
        ASSERT_NE(button, nullptr);
        CRect r;
        button->GetClientRect(&r);
        testkit::ClickPumped(testkit::ScreenPoint(*button, r.CenterPoint().x, r.CenterPoint().y));
    };
    click(AFX_ID_PREVIEW_NEXT);
    EXPECT_EQ(preview->GetCurrentPage(), 2u);
    EXPECT_EQ(journal.printedPages.back(), 2u);
    EXPECT_EQ(PagePixel(*preview, 0.25, 0.5), RGB(255, 255, 255));
    EXPECT_EQ(PagePixel(*preview, 0.75, 0.5), RGB(0, 0, 0));
    // Next Page is disabled on the last page, so the second click below leaves the preview on page
    // 2.
    EXPECT_FALSE(preview->GetDlgItem(AFX_ID_PREVIEW_NEXT)->IsWindowEnabled()); // the last page
    click(AFX_ID_PREVIEW_NEXT);
    EXPECT_EQ(preview->GetCurrentPage(), 2u);

    click(AFX_ID_PREVIEW_PREV);
    EXPECT_EQ(preview->GetCurrentPage(), 1u);
    EXPECT_EQ(PagePixel(*preview, 0.25, 0.5), RGB(0, 0, 0));

    click(AFX_ID_PREVIEW_CLOSE);
    EXPECT_EQ(view->GetPrintPreview(), nullptr);
    // OnEndPrinting runs once when the preview closes, not once for each page shown.
    EXPECT_EQ(journal.endPrinting, 1);
    EXPECT_TRUE(view->IsWindowVisible());
    // Closing the preview restores the bars that were visible before it and keeps the hidden
    // status bar hidden.
    EXPECT_TRUE(frame->reBar.IsWindowVisible());
    EXPECT_FALSE(frame->statusBar.IsWindowVisible()); // hidden before, hidden after
}

// The preview's buttons by keys: Tab reaches each enabled one from the page, Shift+Tab goes
// back, Alt and an underlined letter press its button, and Escape closes the preview.
TEST_F(UiFramework, PreviewButtonsByTabAndByTheirLetters)
{
    frame->SendMessage(WM_COMMAND, ID_FILE_PRINT_PREVIEW);
    CPrintPreview* preview = view->GetPrintPreview();
    ASSERT_NE(preview, nullptr);
    Pump();
    // The preview itself holds the focus, and the Tab presses start from it.
    ASSERT_EQ(::GetFocus(), preview->m_hWnd);
    auto press = [](int key, std::initializer_list<int> with = {}) {
        NullHost::PressKeyWith(key, with);
        Pump();
    };
    std::vector<int> order;
    for (int i = 0; i < 3; ++i) {
        press(VK_TAB);
        order.push_back(::GetDlgCtrlID(::GetFocus()));
    }
    // On the first page Prev Page is disabled: Print, Next Page, Close and round again.
    EXPECT_EQ(order, (std::vector<int> { AFX_ID_PREVIEW_PRINT, AFX_ID_PREVIEW_NEXT, AFX_ID_PREVIEW_CLOSE }));
    // Shift+Tab from Close goes back to Next Page.
    press(VK_TAB, { VK_SHIFT });
    EXPECT_EQ(::GetDlgCtrlID(::GetFocus()), AFX_ID_PREVIEW_NEXT);

    // Alt+N moves to page 2. From there Alt+V must bring page 1 back.
    press('N', { VK_MENU });
    EXPECT_EQ(preview->GetCurrentPage(), 2u) << "Alt+N does not press Next Page";
    press('V', { VK_MENU });
    EXPECT_EQ(preview->GetCurrentPage(), 1u) << "Alt+V does not press Prev Page";
    press(VK_ESCAPE);
    EXPECT_EQ(view->GetPrintPreview(), nullptr) << "Escape does not close the preview";
    EXPECT_TRUE(view->IsWindowVisible());
}

// Escape closes the preview, and so does its Close button: either way the keys go back to the
// view that had them.
TEST_F(UiFramework, PreviewClosedByEscapeOrItsButtonGivesTheKeysBackToTheView)
{
    for (bool escape : { true, false }) {
        // The view takes the focus before each preview, so the focus returned at close can be
        // checked against it.
        view->SetFocus();
        frame->SendMessage(WM_COMMAND, ID_FILE_PRINT_PREVIEW);
        CPrintPreview* preview = view->GetPrintPreview();
        ASSERT_NE(preview, nullptr);
        Pump();
        EXPECT_EQ(::GetFocus(), preview->m_hWnd);
        if (escape) {
            platform::host::NullHost::PressKey(VK_ESCAPE);
            Pump();
        } else {
            CWnd* close = preview->GetDlgItem(AFX_ID_PREVIEW_CLOSE);
            ASSERT_NE(close, nullptr);
            CRect r;
            close->GetClientRect(&r);
            testkit::ClickPumped(testkit::ScreenPoint(*close, r.CenterPoint().x, r.CenterPoint().y));
        }
        EXPECT_EQ(view->GetPrintPreview(), nullptr);
        EXPECT_EQ(::GetFocus(), view->m_hWnd) << (escape ? "Escape" : "Close");
    }
}

// ---- command line and closing ----

TEST(UiCommandLine, ClassicSwitches)
{
    // Each case gives the argument list, the shell command it should parse to, and the file name
    // it should carry.
    struct Case
    {
        std::vector<std::string> args;
        int command;
        const char* file;
    };
    const Case cases[] = {
        { {}, CCommandLineInfo::FileNew, "" },
        { { "study.fmf" }, CCommandLineInfo::FileOpen, "study.fmf" },
        { { "/p", "study.fmf" }, CCommandLineInfo::FilePrint, "study.fmf" },
        { { "-pt", "study.fmf", "Ward", "drv", "port" }, CCommandLineInfo::FilePrintTo, "study.fmf" },
        { { "/dde" }, CCommandLineInfo::FileDDE, "" },
        { { "/Unregserver" }, CCommandLineInfo::AppUnregister, "" },
    };
    for (const Case& c : cases) {
        // A fresh CWinApp for every case, so no parsed state carries over to the next.
        CWinApp app;
        app.SetCommandLineArguments(c.args);
        CCommandLineInfo info;
        app.ParseCommandLine(info);
        EXPECT_EQ(info.m_nShellCommand, c.command) << (c.args.empty() ? "" : c.args[0]);
        EXPECT_EQ(info.m_strFileName, c.file);
    }
    CWinApp app;
    // After -pt come the file, the printer name, the driver and the port. "Ward" and "port" must
    // land in the printer and port fields.
    app.SetCommandLineArguments({ "-pt", "a.fmf", "Ward", "drv", "port" });
    CCommandLineInfo info;
    app.ParseCommandLine(info);
    EXPECT_EQ(info.m_strPrinterName, "Ward");
    EXPECT_EQ(info.m_strPortName, "port");
}

TEST_F(UiFramework, ExitClosesTheMainWindowAndEndsTheLoop)
{
    HWND main = frame->m_hWnd;
    // Exit closes the main window before SendMessage returns and clears m_pMainWnd.
    frame->SendMessage(WM_COMMAND, ID_APP_EXIT);
    EXPECT_FALSE(::IsWindow(main));
    EXPECT_EQ(app->m_pMainWnd, nullptr);
    MSG msg;
    bool quit = false;
    // The whole queue is drained and WM_QUIT is searched anywhere in it, not only at its head.
    while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
        quit = quit || msg.message == WM_QUIT;
    EXPECT_TRUE(quit);
}

// A question over the main window that does `onShow` once it shows (posted, as a user's action
// would come).
constexpr UINT IDD_QUESTION = 300;
// A message in the application range, used only between this dialog and itself.
constexpr UINT WM_SHOWN = WM_APP + 7;
// A single default OK button, so the dialog ends only by cancelling or by its OK.
const platform::DialogItem kQuestionItems[] = {
    { "Button", "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 4, 4, 50, 14 },
};
const platform::DialogTemplate kQuestion { IDD_QUESTION, nullptr, DS_MODALFRAME | WS_POPUP | WS_CAPTION, 0, 0, 0, 80, 30,
                                           "Question", nullptr, 0, kQuestionItems };

class CQuestionDlg : public CDialog
{
public:
    CQuestionDlg(CWnd* parent, std::function<void()> onShow) : m_onShow(std::move(onShow))
    {
        // The dialog is built from kQuestion in memory, with `parent` as its owner, when DoModal
        // runs.
        InitModalIndirect(kQuestion, parent);
    }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // The handler is posted rather than called, so it runs from the modal loop after
        // WM_INITDIALOG finishes. WM_INITDIALOG still goes on to the base class.
        if (message == WM_INITDIALOG)
            PostMessage(WM_SHOWN);
        // WM_SHOWN stops here. The base never sees it.
        if (message == WM_SHOWN) {
            m_onShow();
            return 0;
        }
        return CDialog::WindowProc(message, wParam, lParam);
    }

private:
    std::function<void()> m_onShow;
};

// A termination request posts WM_CLOSE to the main window; one that comes while questions are
// open must not pull the windows from under them and the code that asked them.
TEST_F(UiFramework, ACloseWhileQuestionsAreOpenCancelsThemFirstThenCloses)
{
    HWND main = frame->m_hWnd;
    INT_PTR innerResult = 0;
    bool mainAfterInner = false;
    // Once shown, the inner question posts WM_CLOSE to the main window. The request then arrives
    // while two modal loops are running.
    CQuestionDlg inner(frame, [&] { frame->PostMessage(WM_CLOSE); });
    // Once shown, the outer question runs the inner one modally, so the inner loop is nested in
    // the outer one. It then records whether the main window survived the inner one.
    CQuestionDlg outer(frame, [&] {
        innerResult = inner.DoModal();
        mainAfterInner = ::IsWindow(main) != FALSE;
    });
    // Both questions are expected to end as cancelled, inner first, and to leave no modal loop
    // running.
    EXPECT_EQ(outer.DoModal(), IDCANCEL);
    EXPECT_EQ(innerResult, IDCANCEL);
    EXPECT_TRUE(mainAfterInner) << "closed under its questions";
    EXPECT_TRUE(::IsWindow(main)) << "closed under its questions";
    EXPECT_EQ(platform::msg::ModalLoopDepth(), 0);

    // Once they have returned, the request comes again and the program ends as usual.
    EXPECT_EQ(app->Run(), 0);
    // Run handled the close request again once the questions had returned, and so destroyed the
    // main window.
    EXPECT_FALSE(::IsWindow(main));
    EXPECT_EQ(app->m_pMainWnd, nullptr);
}

TEST_F(UiFramework, RunEndsWhenTheMainWindowCloses)
{
    HWND main = frame->m_hWnd;
    // Posted, not sent, so the close is handled only inside Run's message loop.
    frame->PostMessage(WM_CLOSE);
    EXPECT_EQ(app->Run(), 0); // ExitInstance's code
    EXPECT_FALSE(::IsWindow(main));
    EXPECT_EQ(app->m_pMainWnd, nullptr);
}

} // namespace
