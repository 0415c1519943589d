// The in-process station on a real display: its messages pumped as its own loop pumps them, and
// the windows of its beds.
#pragma once

#include "support/StationFixture.h"

#include "tarvic/frame/CMainFrame.h"

#include "nyraclient/bedwindow/NyraControl.h"
#include "nyraclient/client/NyraClientInfo.h"
#include "nyraclient/manager/NyraClientManager.h"

#include "platform/ui/framework/WinApp.h"
#include "testkit/Xvfb.h"

#include <chrono>
#include <functional>
#include <vector>

namespace stationtest {

// Pumps the station's messages as its own loop does (the window tree's pre-translation, where
// the view sees F11 and F12, included) until `done` or the display's deadline.
inline bool PumpStationUntil(CWinApp& app, const std::function<bool()>& done)
{
    const UINT_PTR heartbeat = ::SetTimer(nullptr, 0, 25, nullptr);
    const auto end = std::chrono::steady_clock::now() + testkit::kDisplayDeadline;
    bool ok = false;
    for (;;) {
        MSG msg;
        while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
            if (msg.message != WM_QUIT && !app.PreTranslateMessage(&msg)) {
                ::TranslateMessage(&msg);
                ::DispatchMessage(&msg);
            }
        if (done()) {
            ok = true;
            break;
        }
        if (std::chrono::steady_clock::now() > end)
            break;
        ::WaitMessage();
    }
    ::KillTimer(nullptr, heartbeat);
    return ok;
}

// A station in the test's process on the program's display (1280x1024) with the window manager,
// its messages pumped as its own loop pumps them.
class StationOnDisplayTest : public StationTest
{
protected:
    static constexpr SIZE kScreen{1280, 1024};
    static void SetUpTestSuite() { s_display.Start(kScreen); }
    void SetUp() override { s_display.Require(kScreen); }

    bool Pump(const std::function<bool()>& done) { return PumpStationUntil(*app, done); }

    static inline testkit::ManagedDisplay s_display;
};

// Every bed window that stands on the screen: the tiles and the enlarged window of each bed.
inline std::vector<NyraControl*> ShownBedWindows(NyraClientManager& manager)
{
    std::vector<NyraControl*> windows;
    for (int i = 0; i < manager.GetClientCount(); ++i) {
        const NyraClientInfo* client = manager.GetClient(i);
        if (client == nullptr)
            continue;
        for (NyraControl* window : {NyraControl::TileOf(client), NyraControl::EnlargedOf(client)}) {
            CRect rect;
            if (window == nullptr || !::IsWindow(window->GetSafeHwnd()) || !window->IsWindowVisible())
                continue;
            window->GetClientRect(&rect);
            if (!rect.IsRectEmpty())
                windows.push_back(window);
        }
    }
    return windows;
}

// Whether the bed's FHR1 reads `text` in its tile.
inline bool FHR1Reads(const NyraClientInfo* bed, const char* text)
{
    const NyraControl* tile = NyraControl::TileOf(bed);
    CString value;
    int alarm = 0;
    if (tile != nullptr)
        tile->GetParamData(PARAM_FHR1_VALUE, value, alarm);
    return value == text;
}

// The middle of a button of the station's toolbar, on the screen.
inline CPoint ToolbarButtonOnScreen(CMainFrame& frame, UINT id)
{
    CRect button;
    frame.GetToolBar().GetItemRect(frame.GetToolBar().CommandToIndex(id), &button);
    frame.GetToolBar().ClientToScreen(&button);
    return button.CenterPoint();
}

} // namespace stationtest
