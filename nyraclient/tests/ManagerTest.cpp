// The client manager: the two-bed limit and its refusals, the limit of beds listed by another
// station, monitor numbers, keys, log lines, removing beds on the user's request and when the
// monitor goes, serial beds on ports no longer configured, and the notifications to the
// station's window.
#include "support/StationHarness.h"

#include "nyraclient/link/CUSerialEx.h"
#include "nyraclient/res/NyraClientStrings.h"

#include "platform/core/Clock.h"
#include "platform/gdi/TextRecorder.h"
#include "platform/host/null/NullHost.h"
#include "platform/msg/MessageBoxService.h"
#include "platform/msg/WindowApi.h"
#include "platform/ui/dialogs/MessageBoxDialog.h"
#include "testkit/Golden.h"
#include "testkit/ModalDriver.h"
#include "testkit/ScriptedDialogs.h"

#include <gtest/gtest.h>

using namespace stationtest;

namespace {

// Fixture for the client manager tests: a station of its own for each test, the run log it writes
// to, and the monitor simulators, kept in `m_sims` so each stays alive as long as its bed.
class Manager : public ::testing::Test
{
protected:
    // Connects a simulated monitor, attaches it as a bed and completes the connect exchange, so
    // the returned bed holds a key and has logged its connection.
    NyraClientInfo* AddMonitor()
    {
        NyraClientSock* sock = nullptr;
        m_sims.push_back(m_station.ConnectMonitor(sock));
        NyraClientInfo* client = m_station.Attach(*m_sims.back(), sock);
        Exchange(*m_sims.back(), m_sims.back()->ConnectPacket(), 1);
        return client;
    }

    // Declared before the station, so the log is built first and destroyed last, and it covers the
    // station's whole life.
    RunLogFile m_log;
    Station m_station;
    std::vector<std::unique_ptr<MonitorSim>> m_sims;
};

// The manager takes two beds: keys are handed out 1 and 2, a third `Connected` returns -1, and the
// refused socket is left unregistered, unlogged and without a notify window.
TEST_F(Manager, AThirdMonitorIsRefusedAndItsSocketStaysWithTheCaller)
{
    NyraClientInfo* first = AddMonitor();
    NyraClientInfo* second = AddMonitor();
    EXPECT_EQ(first->GetKey(), 1);
    EXPECT_EQ(second->GetKey(), 2);

    NyraClientSock* sock = nullptr;
    auto third = m_station.ConnectMonitor(sock);
    const auto linesBefore = m_log.Lines().size();
    EXPECT_EQ(m_station.manager.Connected(sock), -1);
    EXPECT_EQ(m_station.manager.GetClientCount(), 2);
    EXPECT_EQ(m_station.manager.FindClient(sock, 0), -1);
    EXPECT_EQ(m_log.Lines().size(), linesBefore) << "a refusal is not logged";
    EXPECT_EQ(sock->GetNotifyWnd(), nullptr);
    // The manager never took the refused socket, so the test frees it itself.
    delete sock; // the caller's to close

    // The key of a removed bed is given to the next monitor.
    m_station.manager.RemoveClient(first, TRUE);
    // Runs the deletions that the removal deferred before the next key is handed out; the freed
    // key 1 then goes to the new monitor, ahead of key 3.
    nyraclient::FlushDeferredDeletes();
    EXPECT_EQ(AddMonitor()->GetKey(), 1);
}

// `Disconnected` on a live bed writes the same three-line block as `Connected`, with the header
// changed, and the key stays the same.
TEST_F(Manager, ConnectedAndDisconnectedWriteTheirLogLines)
{
    NyraClientInfo* client = AddMonitor();
    m_station.manager.Disconnected(client);
    nyraclient::FlushDeferredDeletes();
    EXPECT_EQ(m_log.Lines(), (std::vector<std::string> { "[ CONNECTED ]", "IP   : 127:0:0:1", "KEY  : 1",
                                                         "[ DISCONNECTED ]", "IP   : 127:0:0:1", "KEY  : 1" }));
}

// The bed limit depends on `DevicePositionFix`: 2 beds without it and 4 with it. LAN and serial
// beds count toward the same limit, and each successful connect returns the id it was given.
TEST_F(Manager, BedsListedByAnotherStationAreLimitedByTheBedsPresent)
{
    struct Case
    {
        int positionFix;
        int limit;
    };
    // Each case sets its own config and ends with `ClearAll`, so the second case starts with no
    // beds left over from the first.
    for (const Case c : { Case { 0, 2 }, Case { 1, 4 } }) {
        SCOPED_TRACE(c.positionFix);
        NyraConfig config = m_station.manager.GetConfig();
        config.DevicePositionFix = c.positionFix;
        m_station.manager.SetConfig(config, FALSE);
        for (int i = 0; i < c.limit; ++i)
            EXPECT_EQ(m_station.manager.ConnectedAsLan(10, 0, 0, BYTE(i + 1), 40 + i), 40 + i);
        // Past the limit, both a LAN bed and a serial bed are refused with -1.
        EXPECT_EQ(m_station.manager.ConnectedAsLan(10, 0, 0, 99, 50), -1);
        EXPECT_EQ(m_station.manager.ConnectedAsSerial(3, 51), -1);
        // A removed bed makes room again.
        m_station.manager.RemoveClient(m_station.manager.GetClient(0), TRUE);
        // Worked example for the `PeerCheck` check below: with 2 beds and no fixed positions the
        // result is 0+2-1 = 1; with fixed positions and 4 beds it is 16+4-1 = 19.
        EXPECT_EQ(m_station.manager.ConnectedAsSerial(3, 51), 51);
        // With fixed positions, beds without a monitor number come after the 16 places.
        EXPECT_EQ(m_station.manager.PeerCheck(3u), (c.positionFix ? 16 : 0) + c.limit - 1);
        m_station.manager.ClearAll();
    }
}

// Without fixed positions every number is accepted, including 0, 17 and 255. With fixed positions
// only 1 to 16 are accepted, so 0 and 17 are rejected.
TEST_F(Manager, MonitorNumbersAreCheckedOnlyWithFixedPositions)
{
    struct Case
    {
        int positionFix;
        int number;
        int enabled;
    };
    const Case cases[] = {
        { 0, 0, 1 }, { 0, 17, 1 }, { 0, 255, 1 }, { 1, 0, 0 }, { 1, 1, 1 }, { 1, 16, 1 }, { 1, 17, 0 },
    };
    for (const Case& c : cases) {
        NyraConfig config = m_station.manager.GetConfig();
        config.DevicePositionFix = c.positionFix;
        m_station.manager.SetConfig(config, FALSE);
        EXPECT_EQ(m_station.manager.IsEnableMonitor(c.number), c.enabled) << c.positionFix << "/" << c.number;
    }
}

// A user removal (`FALSE`) of a bed whose monitor is still connected only shows one OK box, and
// the bed stays.
TEST_F(Manager, RemovingABedWhoseMonitorIsConnectedOnlyExplains)
{
    testkit::ScriptedDialogs dialogs;
    NyraClientInfo* client = AddMonitor();
    m_station.manager.RemoveClient(client, FALSE);
    auto shown = dialogs.Boxes();
    ASSERT_EQ(shown.size(), 1u);
    CString text;
    text.LoadString(nyraclient::IDS_CLIENT_CANT_DISCONNECT);
    // Makes sure the string resource actually loaded, so the comparison below cannot pass on two
    // empty texts.
    EXPECT_FALSE(text.IsEmpty());
    EXPECT_EQ(shown[0].text, text);
    EXPECT_EQ(shown[0].Buttons(), UINT(MB_OK));
    EXPECT_EQ(m_station.manager.GetClientCount(), 1);
}

// The two texts about removing a bed, as the box draws them: the sentence and the advice or the
// question below it on lines of their own, no backslash anywhere.
TEST_F(Manager, TheRemovalTextsAreDrawnOnLinesOfTheirOwn)
{
    platform::ui::InstallDrawnMessageBoxes();
    // A fixed clock, so `TimeOut` and the timed-out state do not depend on real time.
    platform::ScopedTestClock clock(1000);
    NyraClientInfo* client = AddMonitor();
    const struct
    {
        bool timedOut;
        const char* first;
        const char* second;
        // Return closes the OK-only box and Escape cancels the OK/Cancel box, so in both cases the
        // bed remains and the count stays 1.
        int closeKey; // leaves the bed where it is
    } cases[] = {
        { false, "Client can't be disconnected.", "Please disconnect the device first and proceed.", VK_RETURN },
        { true, "Client will be disconnected.", "Do you want to disconnect client?", VK_ESCAPE },
    };
    // The cases run in order: the first sees a connected bed, and only the second times the bed
    // out.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        if (c.timedOut)
            client->TimeOut();
        platform::TextRecorder recorder;
        std::vector<platform::DrawnText> drawn;
        testkit::ModalDriver driver;
        // Runs while the box is modal: it forces a full repaint so the recorder captures every
        // line, saves a picture for review, then closes the box with the case's key.
        driver.Start([&](int) {
            ::RedrawWindow(::GetActiveWindow(), nullptr, nullptr,
                           RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
            drawn = recorder.Texts();
            testkit::SaveForReview(testkit::Capture(::GetActiveWindow()),
                                   c.timedOut ? "nyraclient_remove_timed_out_bed" : "nyraclient_remove_connected_bed");
            platform::host::NullHost::PressKey(c.closeKey);
            return false;
        });
        m_station.manager.RemoveClient(client, FALSE);
        EXPECT_EQ(m_station.manager.GetClientCount(), 1);

        const platform::DrawnText* first = nullptr;
        const platform::DrawnText* second = nullptr;
        for (const platform::DrawnText& text : drawn) {
            EXPECT_EQ(text.text.find('\\'), std::string::npos) << text.text;
            CString line(text.text.c_str());
            line.Trim();
            if (line == c.first)
                first = &text;
            if (line == c.second)
                second = &text;
        }
        ASSERT_NE(first, nullptr) << "no line holds the first sentence alone";
        ASSERT_NE(second, nullptr) << "no line holds the second sentence alone";
        // Box coordinates grow downward, so a gap between the first line's bottom and the second's
        // top means they are separate lines.
        EXPECT_GT(second->box.top, first->box.bottom) << "a blank line stands between them";
    }
    platform::msg::SetMessageBoxService(nullptr);
}

// For a timed-out bed the removal asks first: Cancel keeps the bed and OK removes it, each time
// through an OK/Cancel box.
TEST_F(Manager, RemovingATimedOutBedAsksAndRemovesOnlyOnOk)
{
    platform::ScopedTestClock clock(1000);
    testkit::ScriptedDialogs dialogs;
    NyraClientInfo* client = AddMonitor();
    client->TimeOut();
    ASSERT_EQ(client->IsNetworkAlarm(), 1);

    dialogs.AnswerBoxes({ IDCANCEL });
    m_station.manager.RemoveClient(client, FALSE);
    EXPECT_EQ(m_station.manager.GetClientCount(), 1);

    dialogs.AnswerBoxes({ IDOK });
    m_station.manager.RemoveClient(client, FALSE);
    EXPECT_EQ(m_station.manager.GetClientCount(), 0);
    auto shown = dialogs.Boxes();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].Buttons(), UINT(MB_OKCANCEL));
    // The user's removal neither notifies the station nor logs.
    EXPECT_TRUE(m_station.parent.notices.empty());
    const auto lines = m_log.Lines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "[ DISCONNECTED ]"), 0);
}

// When the monitor goes, an admitted, expanded bed is collapsed, its tile and key are freed, its
// patient is released, and one disconnect notice is sent.
TEST_F(Manager, AGoneMonitorsAdmittedExpandedBedIsCollapsedDischargedAndFreed)
{
    NyraClientInfo* client = AddMonitor();
    TBLPatient patient;
    patient.P_ID = "P-9";
    m_station.manager.Admit(client, patient);
    ASSERT_TRUE(PumpUntil([&] {
        m_sims[0]->Poll(0);
        return client->IsAdmitted() == 1;
    }));
    ASSERT_EQ(m_station.manager.ExpandClient(client), 1);
    ASSERT_NE(client->GetEnlargedControl(), nullptr);
    const int tile = client->GetTileID();
    ASSERT_GE(tile, 0);
    EXPECT_EQ(m_station.manager.IsTileIdUsed(tile), 1);

    m_station.manager.Disconnected(client);
    EXPECT_EQ(m_station.manager.GetExpandedClient(), nullptr);
    EXPECT_EQ(m_station.manager.IsTileIdUsed(tile), 0);
    EXPECT_EQ(m_station.manager.GetKeyPool().GetUsedCount(), 0);
    EXPECT_EQ(m_station.manager.CheckAdmitInfoInUse("P-9"), 0);
    EXPECT_EQ(m_station.parent.notices, (std::vector<Notice> { { client, CLIENT_NOTIFY_DISCONNECTED, 0 } }));
    // The bed's deletion is deferred, so it is flushed here, after every check on `client` is
    // done.
    nyraclient::FlushDeferredDeletes();
}

// ---- notifications --------------------------------------------------------------------------------------------

TEST_F(Manager, NotificationsReachOnlyAParentWithAWindow)
{
    // A manager with no parent window passes on no notice (it returns 0) but still removes its
    // bed.
    NyraClientManager lonely;
    EXPECT_EQ(lonely.SendMsgToParent(nullptr, CLIENT_NOTIFY_COMMAND, NYRACMD_EXPAND), 0);
    // A bed of a manager without a parent is still removed, without code 9.
    EXPECT_EQ(lonely.ConnectedAsLan(10, 1, 1, 1, 1), 1);
    lonely.Disconnected(lonely.GetClient(0));
    EXPECT_EQ(lonely.GetClientCount(), 0);

    NyraClientInfo* client = AddMonitor();
    EXPECT_EQ(client->SendMsgToParent(CLIENT_NOTIFY_COMMAND, NYRACMD_EXPAND), 1);
    EXPECT_EQ(client->SendMsgToParent(CLIENT_NOTIFY_TREND_SETTING, 0), 1);
    EXPECT_EQ(m_station.parent.notices,
              (std::vector<Notice> { { client, CLIENT_NOTIFY_COMMAND, NYRACMD_EXPAND }, { client, CLIENT_NOTIFY_TREND_SETTING, 0 } }));

    // A parent whose window has already been destroyed gets nothing, and the send returns 0.
    StationParent gone;
    ASSERT_TRUE(gone.CreateEx(0, nullptr, "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    gone.DestroyWindow();
    m_station.manager.SetParent(&gone);
    EXPECT_EQ(client->SendMsgToParent(CLIENT_NOTIFY_COMMAND, NYRACMD_CLOSE), 0);
    EXPECT_TRUE(gone.notices.empty());
    // Puts the station's own parent back before the fixture is torn down.
    m_station.manager.SetParent(&m_station.parent);
}

// With no recording running, a recording-progress message reaches the station as no notice.
TEST_F(Manager, ARecordingProgressAfterTheRecordingStoppedIsNotPassedOn)
{
    NyraClientInfo* client = AddMonitor();
    client->SendMessage(WM_RECORD_UPDATE);
    EXPECT_TRUE(m_station.parent.notices.empty());
}

// ---- serial beds ------------------------------------------------------------------------------------------------

TEST_F(Manager, SerialBedsOnAPortNoLongerConfiguredAreRemoved)
{
    // A serial far end on port 6 lets the serial link really connect, so the bed comes from a
    // working port.
    testkit::SerialFarEnd far(6);
    ASSERT_TRUE(far.Ok());
    auto* link = new CUSerialEx(&m_station.parent);
    link->Connect(6, 115200, 8, 0, 0);
    ASSERT_TRUE(PumpUntil([&] { return link->IsConnected() == TRUE; }));
    NyraConfig config = m_station.manager.GetConfig();
    config.SerialName = { 6, 0, 0, 0, 0, 0, 0, 0 };
    m_station.manager.SetConfig(config, FALSE);
    // The port is listed in `SerialName`, so the manager accepts the link as a bed.
    ASSERT_EQ(m_station.manager.Connected(link), 1);
    NyraClientInfo* client = m_station.manager.GetClient(0);
    // A network bed is added beside it, to show that dropping the port removes only the serial
    // bed.
    AddMonitor();

    // With port 6 no longer configured, `SetConfig` removes the serial bed and reports it to the
    // station as disconnected.
    config.SerialName = { 0, 0, 0, 0, 0, 0, 0, 0 };
    m_station.manager.SetConfig(config, FALSE);
    EXPECT_EQ(m_station.manager.GetClientCount(), 1);
    EXPECT_EQ(m_station.manager.FindClient(client, 0), -1);
    EXPECT_EQ(m_station.parent.notices, (std::vector<Notice> { { client, CLIENT_NOTIFY_DISCONNECTED, 0 } }));
    nyraclient::FlushDeferredDeletes();
}

} // namespace
