// End to end on a real display: the TarvicII program as its own process under the gtk host, on
// the test program's Xvfb with a window manager, full screen as on the ward, with a bedside
// monitor (the monitor simulator) on loopback. A user's mouse and keys come from xdotool through
// the X server; what the station did is looked at from outside: what the monitor received, the
// stored packets a viewing station gets, the ini file, the database, the recording files and the
// stacking of the windows as the window manager keeps it. Each flow leaves a picture of the
// screen in build/pictures/ for a person to look at. The alarm flows run the monitor simulator
// program and watch the bed's caption on the screen and the packets a viewing station receives.
// The admitted patient's flow runs it too, restarted with another patient, and looks at the
// recording files, the study rows, the captured pictures and a printout to a file.
//
// Where to click is worked out the way the station lays its windows out: dialog controls from
// their templates (dialog units of the template's font) at the dialog's place on the screen, the
// few points on the full-screen main window from its fixed layout on this 1024x768 screen.
#include "support/MonitorSimProcess.h"
#include "support/ScreenPlaces.h"
#include "support/StationProcess.h"
#include "support/ViewerTap.h"

#include "appcommon/CTrendPrintDlg.h"
#include "tarvic/app/StationGlobals.h"
#include "tarvic/res/BedDialogIds.h"
#include "tarvic/res/ConfigDialogIds.h"
#include "tarvic/res/UserDialogIds.h"

#include "ktutilex/KTAdo.h"
#include "nrdata/packet/PKAlarm_v110.h"
#include "nrdata/packet/PKPatient_v110.h"
#include "nrdata/table/TBLPatient.h"
#include "nrdata/table/TBLStudy.h"
#include "nrdata/table/TBLUser.h"
#include "nyraclient/broker/BrokerProtocol.h"
#include "tools/monitor-sim/MonitorSim.h"

#include "platform/gdi/CDC.h"
#include "platform/gdi/Image.h"
#include "platform/ui/dialogs/DialogTemplate.h"
#include "platform/ui/dialogs/MessageBoxDialog.h"
#include "testkit/Golden.h"
#include "testkit/PrintedTrend.h"
#include "testkit/RunProgram.h"
#include "testkit/ScreenSampler.h"
#include "testkit/Xvfb.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <thread>
#include <tuple>

#include <arpa/inet.h>
#include <poll.h>

using namespace stationtest;
using monitorsim::MonitorSim;
using testkit::XWindow;
using namespace tarvic::bed;
using namespace tarvic::config;
using namespace tarvic::records;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// ==== a bedside monitor on loopback ===============================================================

// The monitor simulator run as the simulator program runs it, on a thread of its own: it
// announces itself, sends a second of waves and parameters every second and acknowledges the
// settings the station sends; what the station sent is kept for the test.
class MonitorOnLoopback
{
public:
    explicit MonitorOnLoopback(UINT port) : m_thread([this, port] { Run(port); }) {}
    ~MonitorOnLoopback()
    {
        m_stop = true;
        m_thread.join();
    }

    // Waits until the station took the monitor's announcement: its connect notice, protocol
    // version, settings, patient and alarm limits, each acknowledged.
    bool WaitAnnounced() const
    {
        return WaitUntil([&] { return m_announced.load(); }, testkit::kWindowDeadline);
    }
    // Waits for a packet from the station that `match` takes; a copy of it, empty when none came.
    monitorsim::Bytes WaitForPacket(const std::function<bool(const monitorsim::Bytes&)>& match)
    {
        monitorsim::Bytes found;
        WaitUntil(
            [&] {
                std::lock_guard lock(m_lock);
                for (const auto& reply : m_received)
                    if (match(reply.packet)) {
                        found = reply.packet;
                        return true;
                    }
                return false;
            },
            testkit::kWindowDeadline);
        return found;
    }

private:
    // Keeps what the station sent; the number of acknowledgements among it.
    int Keep(std::vector<monitorsim::Reply> replies)
    {
        std::lock_guard lock(m_lock);
        int acknowledged = 0;
        for (auto& reply : replies) {
            acknowledged += reply.packet.size() == 4 && reply.IsAck(reply.packet[2]) ? 1 : 0;
            m_received.push_back(std::move(reply));
        }
        return acknowledged;
    }

    void Run(UINT port)
    {
        MonitorSim sim;
        sim.LoadTrace(monitorsim::SampleTracePath());
        const auto giveUp = Clock::now() + testkit::kWindowDeadline;
        while (!m_stop && !sim.ConnectTcp("127.0.0.1", int(port), "127.0.0.2")) {
            if (Clock::now() > giveUp)
                return;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        // The connect notice first; its acknowledgement carries the key of the other packets.
        sim.Send(sim.ConnectPacket());
        if (Keep(sim.WaitReplies(1, 30000)) != 1)
            return;
        sim.Send(sim.VersionPacket());
        sim.Send(sim.MonitorPacket());
        sim.Send(sim.PatientPacket());
        sim.Send(sim.AlarmPacket());
        m_announced = Keep(sim.WaitReplies(4, 30000)) == 4;
        auto next = Clock::now();
        while (!m_stop && sim.IsOpen() && !sim.PeerClosed()) {
            if (!sim.SendSecond())
                break;
            next += std::chrono::seconds(1);
            while (!m_stop && Clock::now() < next)
                Keep(sim.Poll(100));
        }
    }

    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_announced{false};
    std::mutex m_lock; // guards m_received
    std::vector<monitorsim::Reply> m_received;
    std::thread m_thread;
};

// ==== a viewing station ===========================================================================

// Connects to the station's viewer port as a viewing station and reads the stream until a data
// packet relays a monitor packet of `kind`; the data of that packet (the monitor packet, padded
// to the data packet's room), empty when none came. On connecting, a viewer is sent each bed's
// stored packets.
std::vector<BYTE> StoredPacketSeenByViewer(UINT viewerPort, BYTE kind)
{
    namespace broker = nyraclient::broker;
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(viewerPort));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::vector<BYTE> stream, found;
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
        const auto end = Clock::now() + std::chrono::seconds(30);
        while (found.empty() && Clock::now() < end) {
            pollfd p{fd, POLLIN, 0};
            if (poll(&p, 1, 200) <= 0)
                continue;
            BYTE buffer[4096];
            const ssize_t got = recv(fd, buffer, sizeof buffer, 0);
            if (got <= 0)
                break;
            stream.insert(stream.end(), buffer, buffer + got);
            // Client lists and data packets follow each other whole.
            size_t at = 0;
            while (at < stream.size()) {
                const size_t size = stream[at] == broker::kListStart   ? size_t(broker::kListPacketSize)
                                    : stream[at] == broker::kDataStart ? size_t(broker::kDataPacketSize)
                                                                       : 1;
                if (at + size > stream.size())
                    break;
                if (size == size_t(broker::kDataPacketSize) && stream[at + broker::kDataOffset] == kind) {
                    found.assign(stream.begin() + std::ptrdiff_t(at + broker::kDataOffset),
                                 stream.begin() + std::ptrdiff_t(at + size - 1));
                    break;
                }
                at += size;
            }
            stream.erase(stream.begin(), stream.begin() + std::ptrdiff_t(std::min(at, stream.size())));
        }
    }
    close(fd);
    return found;
}

// ==== the fixture =================================================================================

class StationOnDisplay : public testkit::XvfbWindowManagerTest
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
    }

    void TearDown() override
    {
        if (HasFailure())
            Picture(std::string("tarvic_StationOnDisplay_failed_") +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
        monitor.reset();
        if (pid > 0) {
            kill(pid, SIGTERM);
            StationProcess::WaitForEnd(pid, std::chrono::seconds(30));
        }
    }

    std::string DataFolder() { return station.program / "Data"; }

    // Starts the station on the display with its monitor; true once its main window shows and
    // the monitor's announcement was taken.
    bool StartStation()
    {
        if (!StartStationAlone())
            return false;
        monitor = std::make_unique<MonitorOnLoopback>(monitorPort);
        return monitor->WaitAnnounced();
    }

    // Starts the station on the display without a monitor; true once its main window shows.
    bool StartStationAlone()
    {
        pid = station.StartOnDisplay(monitorPort, viewerPort);
        if (pid <= 0)
            return false;
        // The main window, not the boxes transient for it ("Can't play alarm sound").
        mainWindow = testkit::WaitForMainWindowOf(pid);
        if (mainWindow == 0)
            return false;
        // The host passes a changed title on within a second.
        std::string title;
        WaitUntil(
            [&] {
                title.clear();
                testkit::RunTool({"xdotool", "getwindowname", std::to_string(mainWindow)}, title);
                return title == "Tarvic II\n";
            },
            testkit::kWindowDeadline);
        EXPECT_EQ(title, "Tarvic II\n") << "the window manager shows the program's name, and no document name";
        return true;
    }

    // The user raises the FHR1 upper limit from 160 to 230 by mouse and keys: the bed's
    // settings sheet, its alarm page, the FHR1 limit button, the high slider, Apply, and Yes to
    // the question.
    void RaiseFhr1UpperLimitByMouse()
    {
        // The bed's settings sheet, its alarm page, the FHR1 limit button.
        ASSERT_TRUE(testkit::ClickAt(kBedSettings));
        const CRect sheet = Dialog("Client Setting");
        ASSERT_FALSE(sheet.IsRectEmpty()) << "the bed settings sheet did not open";
        ASSERT_TRUE(testkit::ClickAt(TabCentre(IDD_CLIENT_SETTING, sheet,
                                      {"Display Information", "Patient Information", "Alarm Information"}, 2)));
        const CPoint page = PageOrigin(IDD_CLIENT_SETTING, sheet);
        ASSERT_TRUE(testkit::ClickAt(page + Centre(ControlRect(IDD_CLIENT_ALARM, 1527))));

        // The alarm limit dialog: the high slider's thumb dragged past its right end (the highest
        // limit the monitor allows), then ten steps back with the arrow key, and Apply.
        XWindow limitWindow = 0;
        const CRect limit = Dialog("Alarm Limit", &limitWindow);
        ASSERT_FALSE(limit.IsRectEmpty()) << "the alarm limit dialog did not open";
        const CRect slider = ControlRect(IDD_ALARM_LIMIT, 1524) + limit.TopLeft();
        // The thumb of the stored 160 on the range 50 to 240 (the simulated monitor's model),
        // the channel running 8 pixels in from either end.
        const int channel = slider.Width() - 16 - 1;
        const CPoint thumb(slider.left + 8 + channel * (160 - 50) / (240 - 50), slider.top + 10);
        ASSERT_TRUE(testkit::DragFromTo(thumb, CPoint(slider.right + 40, thumb.y)));
        ASSERT_TRUE(testkit::PressKeys(std::vector<std::string>(10, "Left")));
        Picture("tarvic_StationOnDisplay_AlarmLimit");
        ASSERT_TRUE(testkit::ClickAt(Centre(ControlRect(IDD_ALARM_LIMIT, IDOK) + limit.TopLeft())));
        ASSERT_TRUE(testkit::WaitForNoWindow("^Alarm Limit$"));

        // The page's Apply, and Yes to its question, which stands above the sheet.
        ASSERT_TRUE(testkit::ClickAt(page + Centre(ControlRect(IDD_CLIENT_ALARM, 1487))));
        XWindow question = 0;
        const CRect box = Dialog("Tarvic II", &question);
        ASSERT_FALSE(box.IsRectEmpty()) << "no question before applying";
        ASSERT_TRUE(testkit::ClickAt(YesOfQuestion(box)));
    }

    // Opens the bed's trend print dialog by mouse and takes its OK, with its cover page or (a
    // click on its check box) without: the desktop's print dialog that follows, in `print`.
    void OpenPrintDialog(XWindow& print, bool cover = true)
    {
        ASSERT_TRUE(testkit::ClickAt(kBedTrendPrint));
        XWindow rangeWindow = 0;
        const CRect range = Dialog("Print", &rangeWindow);
        ASSERT_FALSE(range.IsRectEmpty()) << "the trend print dialog did not open";
        const int dialogId = kCentralTrendPrintTemplate.dialogId;
        if (!cover) {
            ASSERT_TRUE(testkit::ClickAt(Centre(ControlRect(dialogId, CTrendPrintDlg::IDC_PRINT_COVER) + range.TopLeft())));
        }
        ASSERT_TRUE(testkit::ClickAt(Centre(ControlRect(dialogId, IDOK) + range.TopLeft())));
        ASSERT_TRUE(WaitUntil(
            [&] {
                print = testkit::WaitForWindow("^Print$", std::chrono::seconds(1));
                return print != 0 && print != rangeWindow;
            },
            testkit::kWindowDeadline))
            << "the print dialog did not show";
    }

    // Opens a database connection of the test's own on the station's database.
    bool OpenDatabase(KTAdo& database)
    {
        return database.ConnectDB((DataFolder() + "/TarvicII.mdb").c_str(), tarvic::kDatabasePassword) != 0;
    }

    StationProcess station;
    UINT monitorPort{0};
    UINT viewerPort{0};
    pid_t pid{-1};
    XWindow mainWindow{0};
    std::unique_ptr<MonitorOnLoopback> monitor;
};

using testkit::ClickAt;

// A click on a bed's settings button opens the bed's settings sheet, and the sheet's close box
// closes it: the station takes the user's clicks.
void BedSettingsOpenAndClose(CPoint button)
{
    ASSERT_TRUE(ClickAt(button));
    XWindow window = 0;
    const CRect sheet = Dialog("Client Setting", &window);
    ASSERT_FALSE(sheet.IsRectEmpty()) << "the station took no click on the bed's settings button";
    const CRect frame = testkit::FrameOnScreen(window);
    ASSERT_TRUE(ClickAt(CPoint(frame.right - 10, (frame.top + sheet.top) / 2)));
    ASSERT_TRUE(testkit::WaitForNoWindow("^Client Setting$"));
}

// ==== the flows ===================================================================================

TEST_F(StationOnDisplay, FhrAlarmLimitSetByMouseReachesTheMonitorAndTheStoredPacket)
{
    ASSERT_TRUE(StartStation());

    ASSERT_NO_FATAL_FAILURE(RaiseFhr1UpperLimitByMouse());

    // The monitor received the new limits and acknowledged them ...
    const monitorsim::Bytes sent = monitor->WaitForPacket(
        [](const monitorsim::Bytes& packet) { return packet.size() == PKAlarm_v110::kSize && packet[0] == PK_TYPE_ALARM; });
    ASSERT_EQ(sent.size(), size_t(PKAlarm_v110::kSize)) << "the monitor got no alarm settings";
    PKAlarm_v110 received;
    ASSERT_TRUE(received.SetPacket(sent.data(), int(sent.size()), FALSE));
    int lower = 0, upper = 0;
    received.GetFHR1Limit(lower, upper);
    EXPECT_EQ(lower, 110);
    EXPECT_EQ(upper, 230);
    // ... the wait box went without a failure message, and the station now holds them: a
    // viewing station that connects is sent the bed's stored alarm packet with them.
    ASSERT_TRUE(testkit::WaitForNoBox("^Tarvic II$"));
    Picture("tarvic_StationOnDisplay_AlarmApplied");
    const std::vector<BYTE> stored = StoredPacketSeenByViewer(viewerPort, PK_TYPE_ALARM);
    ASSERT_GE(stored.size(), size_t(PKAlarm_v110::kSize)) << "no stored alarm packet reached the viewer";
    PKAlarm_v110 relayed;
    ASSERT_TRUE(relayed.SetPacket(stored.data(), PKAlarm_v110::kSize, FALSE));
    relayed.GetFHR1Limit(lower, upper);
    EXPECT_EQ(lower, 110);
    EXPECT_EQ(upper, 230);
}

TEST_F(StationOnDisplay, RecordOnAdmitSwitchedOnByMouseIsSavedAndTheNextAdmissionRecords)
{
    {
        KTAdo database;
        ASSERT_TRUE(OpenDatabase(database));
        TBLPatient patient(&database);
        patient.P_ID = "P-4711";
        patient.P_FIRST_NAME = "Anna";
        patient.P_LAST_NAME = "Berg";
        patient.P_REG_DATE = COleDateTime::GetCurrentTime();
        patient.P_EDIT_DATE = patient.P_REG_DATE;
        patient.P_BIRTHDAY = COleDateTime(1990, 4, 12, 0, 0, 0);
        patient.P_LMP = COleDateTime(1000, 1, 1, 0, 0, 0);
        patient.P_EDC = COleDateTime(1000, 1, 1, 0, 0, 0);
        patient.P_GR = -1;
        patient.P_PA = -1;
        ASSERT_EQ(patient.Add(), 1);
        database.Disconnect();
    }
    ASSERT_TRUE(StartStation());

    // The configuration sheet's "Default" page: "Auto Recording on Admit" On, then Save.
    ASSERT_TRUE(ClickAt(kToolbarConfiguration));
    XWindow configuration = 0;
    const CRect sheet = Dialog("Configuration Setting", &configuration);
    ASSERT_FALSE(sheet.IsRectEmpty()) << "the configuration sheet did not open";
    ASSERT_TRUE(ClickAt(PageOrigin(IDD_CONFIGURATION, sheet) + Centre(ControlRect(IDD_INITIAL_DATA, 1430))));
    Picture("tarvic_StationOnDisplay_RecordOnAdmit");
    ASSERT_TRUE(ClickAt(Centre(ControlRect(IDD_CONFIGURATION, 1431) + sheet.TopLeft())));
    EXPECT_TRUE(WaitUntil(
        [&] {
            std::ifstream in(station.program / "TarvicII.ini");
            std::stringstream text;
            text << in.rdbuf();
            return text.str().find("Record On Admit=1") != std::string::npos;
        },
        std::chrono::seconds(30)))
        << "the ini file does not hold the switch";
    // Closed by its close box, the right-most button of the frame's title bar.
    const CRect frame = testkit::FrameOnScreen(configuration);
    ASSERT_TRUE(ClickAt(CPoint(frame.right - 10, (frame.top + sheet.top) / 2)));
    ASSERT_TRUE(testkit::WaitForNoWindow("^Configuration Setting$")) << "the close box did not close the sheet";

    // The next admission, by mouse: the bed's admit button, the patient's row, Admit, Yes.
    ASSERT_TRUE(ClickAt(kBedAdmit));
    const CRect admit = Dialog("Admit Patient");
    ASSERT_FALSE(admit.IsRectEmpty()) << "the admission dialog did not open";
    const CRect list = ControlRect(IDD_ADMIT_PATIENT, 1168) + admit.TopLeft();
    ASSERT_TRUE(ClickAt(CPoint(list.left + 30, list.top + 28))); // the first row, under the header
    ASSERT_TRUE(ClickAt(Centre(ControlRect(IDD_ADMIT_PATIENT, 1057) + admit.TopLeft())));
    const CRect box = Dialog("Tarvic II");
    ASSERT_FALSE(box.IsRectEmpty()) << "no question before admitting";
    ASSERT_TRUE(ClickAt(YesOfQuestion(box)));
    ASSERT_TRUE(testkit::WaitForNoWindow("^Admit Patient$"));

    // The recording runs: its working file in the records folder and its study row.
    const fs::path records = DataFolder() + "/Records";
    std::string recording;
    EXPECT_TRUE(WaitUntil(
        [&] {
            std::error_code error;
            for (const auto& entry : fs::directory_iterator(records, error))
                if (entry.path().filename().string().rfind("P-4711_", 0) == 0 && entry.path().extension() == ".TMP")
                    recording = entry.path().filename().string();
            return !recording.empty();
        },
        std::chrono::seconds(30)))
        << "no recording file appeared";
    Picture("tarvic_StationOnDisplay_Recording");
    // The study row is written with the recording's first ten seconds.
    KTAdo database;
    ASSERT_TRUE(OpenDatabase(database));
    TBLStudy study(&database);
    EXPECT_TRUE(WaitUntil([&] { return study.CursorOpenEx("WHERE S_ID='P-4711'") >= 1; }, testkit::kWindowDeadline))
        << "no study row for the admission";
}

TEST_F(StationOnDisplay, UserAddedThroughTheUserManagerByMouseIsInTheDatabase)
{
    ASSERT_TRUE(StartStation());

    // The configuration sheet's "System" page, its "User Manager" button, then "Add".
    ASSERT_TRUE(ClickAt(kToolbarConfiguration));
    const CRect sheet = Dialog("Configuration Setting");
    ASSERT_FALSE(sheet.IsRectEmpty()) << "the configuration sheet did not open";
    ASSERT_TRUE(ClickAt(TabCentre(IDD_CONFIGURATION, sheet, {"Default", "Color", "System"}, 2)));
    ASSERT_TRUE(ClickAt(PageOrigin(IDD_CONFIGURATION, sheet) + Centre(ControlRect(IDD_SYSTEM_SETTING, 1548))));
    const CRect manager = Dialog("User Manager");
    ASSERT_FALSE(manager.IsRectEmpty()) << "the user manager did not open";
    ASSERT_TRUE(ClickAt(Centre(ControlRect(IDD_USER_MANAGER, 1009) + manager.TopLeft())));
    XWindow addWindow = 0;
    const CRect add = Dialog("Add User", &addWindow);
    ASSERT_FALSE(add.IsRectEmpty()) << "the add user dialog did not open";

    // Id, name, level (Nurse is chosen), password twice, Save.
    const auto typeInto = [&](int control, const std::string& text) {
        return ClickAt(Centre(ControlRect(IDD_ADD_USER, control) + add.TopLeft())) && testkit::TypeText(text);
    };
    ASSERT_TRUE(typeInto(1000, "nurse7"));
    ASSERT_TRUE(typeInto(1001, "Maria Lund"));
    ASSERT_TRUE(typeInto(1553, "Pw-7x"));
    ASSERT_TRUE(typeInto(1556, "Pw-7x"));
    ASSERT_TRUE(ClickAt(Centre(ControlRect(IDD_ADD_USER, IDOK) + add.TopLeft())));

    // The question belongs to the add user dialog: it is modal to it and stays above it, also
    // when the user clicks the dialog meanwhile.
    XWindow question = 0;
    const CRect box = Dialog("Tarvic II", &question);
    ASSERT_FALSE(box.IsRectEmpty()) << "no question before adding";
    EXPECT_EQ(testkit::TransientFor(question), addWindow);
    const std::vector<std::string> states = testkit::WindowStates(question);
    EXPECT_NE(std::find(states.begin(), states.end(), "_NET_WM_STATE_MODAL"), states.end());
    ASSERT_TRUE(ClickAt(CPoint(add.left + 20, add.top + 20)));
    const auto questionOnTop = [&] {
        const std::vector<XWindow> stacking = testkit::StackingOrder();
        const auto at = [&](XWindow w) { return std::find(stacking.begin(), stacking.end(), w) - stacking.begin(); };
        return at(question) < std::ptrdiff_t(stacking.size()) && at(question) > at(addWindow);
    };
    EXPECT_FALSE(WaitUntil([&] { return !questionOnTop(); }, std::chrono::seconds(2)))
        << "the question fell behind the dialog it asks for";
    Picture("tarvic_StationOnDisplay_AddUserQuestion");
    ASSERT_TRUE(ClickAt(YesOfQuestion(box)));
    ASSERT_TRUE(testkit::WaitForNoWindow("^Add User$"));
    Picture("tarvic_StationOnDisplay_UserAdded");

    KTAdo database;
    ASSERT_TRUE(OpenDatabase(database));
    TBLUser user(&database);
    user.M_ID = "NURSE7"; // the id edit takes capitals
    ASSERT_EQ(user.Get(), 1) << "the user is not in the database";
    EXPECT_EQ(user.M_NAME, "MARIA LUND");
    EXPECT_TRUE(user.PasswordMatches("Pw-7x"));
    EXPECT_EQ(user.M_LEVEL, 1);
}

TEST_F(StationOnDisplay, PrintDialogOfTheFullScreenStationStaysAboveIt)
{
    ASSERT_TRUE(StartStation());
    const std::vector<std::string> mainStates = testkit::WindowStates(mainWindow);
    EXPECT_NE(std::find(mainStates.begin(), mainStates.end(), "_NET_WM_STATE_FULLSCREEN"), mainStates.end())
        << "the station is not full screen";

    // The bed's trend print dialog, OK: the desktop's print dialog follows.
    XWindow print = 0;
    ASSERT_NO_FATAL_FAILURE(OpenPrintDialog(print));

    // It stays above the station, also after a click on the station.
    const auto printAboveStation = [&] {
        const std::vector<XWindow> stacking = testkit::StackingOrder();
        const auto at = [&](XWindow w) { return std::find(stacking.begin(), stacking.end(), w) - stacking.begin(); };
        return at(print) < std::ptrdiff_t(stacking.size()) && at(print) > at(mainWindow);
    };
    EXPECT_TRUE(WaitUntil(printAboveStation, testkit::kWindowDeadline)) << "the print dialog is beneath the station";
    EXPECT_EQ(testkit::TransientFor(print), mainWindow);
    const std::vector<std::string> states = testkit::WindowStates(print);
    EXPECT_NE(std::find(states.begin(), states.end(), "_NET_WM_STATE_MODAL"), states.end());
    ASSERT_TRUE(ClickAt(CPoint(100, 300)));
    EXPECT_TRUE(WaitUntil(printAboveStation, std::chrono::seconds(2)));
    EXPECT_FALSE(WaitUntil([&] { return !printAboveStation(); }, std::chrono::seconds(2)))
        << "a click on the station raised it over its print dialog";
    Picture("tarvic_StationOnDisplay_PrintDialog");

    // Escape cancels it, and the station takes input again.
    ASSERT_TRUE(testkit::PressKeys({"Escape"}));
    ASSERT_TRUE(testkit::WaitForNoWindow("^Print$"));
    ASSERT_TRUE(ClickAt(kBedSettings));
    EXPECT_FALSE(Dialog("Client Setting").IsRectEmpty()) << "the station took no click after its print dialog";
}

// The desktop's print dialog opens on the paper a bed's trend is printed on, A4 landscape; a
// nurse who picks Letter there by mouse and arrow keys gets a Letter page, its trend paper at the
// scale it states (measured with a ruler on its grid).
TEST_F(StationOnDisplay, LetterPickedInThePrintDialogPrintsALetterPageAtTheStatedScale)
{
    // The station works in its home folder, where the desktop's print dialog puts its file.
    struct WorkingFolder
    {
        fs::path before = fs::current_path();
        explicit WorkingFolder(const std::string& folder) { fs::current_path(folder); }
        ~WorkingFolder() { fs::current_path(before); }
    } working(station.home.Dir());
    ASSERT_TRUE(StartStation());
    XWindow print = 0;
    ASSERT_NO_FATAL_FAILURE(OpenPrintDialog(print, false));
    ASSERT_TRUE(testkit::PrintToFileOnPaper(pid, print, "iso_a4", "na_letter",
                                            [&] { Picture("tarvic_StationOnDisplay_PrintDialogOnLetter"); }))
        << "Letter could not be picked in the print dialog and printed";
    const std::string pdf = station.home / "output.pdf";
    ASSERT_TRUE(WaitUntil([&] { return testkit::PdfPageCount(pdf) > 0; }, testkit::kWindowDeadline))
        << "nothing was printed to a file";
    const testkit::PrintedPaperCase letter{"letter", DMPAPER_LETTER, 0, 3};
    for (const std::string& problem :
         testkit::PrintedGridProblems(pdf, letter, station.home / "letter.png", "tarvic_StationOnDisplay_LetterPage"))
        ADD_FAILURE() << problem;
}

// ---- the admitted patient ----------------------------------------------------------------------

// The recordings of the records folder: their names without the ending, and the paths of their
// files (the committed copy when there is one, else the working file).
std::map<std::string, fs::path> Recordings(const fs::path& records)
{
    std::map<std::string, fs::path> found;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(records, error)) {
        const std::string ending = entry.path().extension().string();
        if (ending != ".TMP" && ending != ".FMF")
            continue;
        fs::path& kept = found[entry.path().stem().string()];
        if (kept.empty() || ending == ".FMF")
            kept = entry.path();
    }
    return found;
}

// The patient packet of a recording file's second header block; an empty packet when the file
// is too short.
PKPatient_v110 FiledPatient(const fs::path& file)
{
    PKPatient_v110 patient;
    std::ifstream in(file, std::ios::binary);
    std::vector<char> head(200);
    if (in.read(head.data(), std::streamsize(head.size())))
        patient.SetPacket(reinterpret_cast<const BYTE*>(head.data()) + 100, PKPatient_v110::kSize, FALSE);
    return patient;
}

// The JPEG files of a folder whose names start with `prefix`.
std::vector<fs::path> Captures(const fs::path& folder, const std::string& prefix)
{
    std::vector<fs::path> found;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error))
        if (entry.path().extension() == ".JPG" && entry.path().filename().string().rfind(prefix, 0) == 0)
            found.push_back(entry.path());
    return found;
}

class StationOnDisplayAdmitted : public StationOnDisplay
{
protected:
    void SetUp() override
    {
        StationOnDisplay::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        emr = fs::path(DataFolder()) / "EMR";
        fs::create_directories(emr);
        station.program.Write("TarvicII.ini", "[CENTRAL_DEMO]\nWindow Mode=0\nDemo Mode=0\n[CENTRAL_DEFAULT]\nData Path=" +
                                                  DataFolder() + "\nRecord On Admit=0\n[CENTRAL_SYSTEM]\nEMR Data Path=" +
                                                  emr.string() + "\nEMR Program Path=\n");
        KTAdo database;
        ASSERT_TRUE(OpenDatabase(database));
        for (const auto& [id, first, last] : {std::tuple{"P1001", "MARY", "LEE"}, std::tuple{"P1003", "ANN", "KIM"}}) {
            TBLPatient patient(&database);
            patient.P_ID = id;
            patient.P_FIRST_NAME = first;
            patient.P_LAST_NAME = last;
            patient.P_REG_DATE = COleDateTime::GetCurrentTime();
            patient.P_EDIT_DATE = patient.P_REG_DATE;
            patient.P_BIRTHDAY = COleDateTime(1988, 2, 9, 0, 0, 0);
            patient.P_LMP = COleDateTime(1000, 1, 1, 0, 0, 0);
            patient.P_EDC = COleDateTime(1000, 1, 1, 0, 0, 0);
            patient.P_HEIGHT = 158;
            patient.P_WEIGHT = 63;
            patient.P_GR = -1;
            patient.P_PA = -1;
            ASSERT_EQ(patient.Add(), 1);
        }
        database.Disconnect();
    }

    // A monitor from 127.0.0.2 that announces `patient` ("ID,LAST,FIRST").
    std::unique_ptr<MonitorSimProcess> StartMonitor(const std::string& patient)
    {
        auto sim = std::make_unique<MonitorSimProcess>();
        EXPECT_TRUE(sim->Start({"--tcp", "127.0.0.1:" + std::to_string(monitorPort), "--local", "127.0.0.2", "--fhr",
                                "140", "--patient", patient, "--seconds", "600"}));
        return sim;
    }

    // The monitor SIM-0001 from 127.0.0.2, its parameters seen by `viewer`, and P1001 admitted to
    // its bed by mouse; the monitor has taken her.
    std::unique_ptr<MonitorSimProcess> StartMonitorWithP1001Admitted(ViewerTap& viewer)
    {
        auto sim = StartMonitor("SIM-0001,Doe,Jane");
        EXPECT_GE(viewer.WaitFor(PK_TYPE_PARAM, 0, WithFhr1Cause(0), testkit::kWindowDeadline), 0)
            << "the monitor's parameters reached no viewer\n" << sim->Output();
        AdmitByMouse("P1001");
        EXPECT_TRUE(WaitUntil([&] { return sim->Output().find("patient: P1001 LEE MARY") != std::string::npos; },
                              testkit::kWindowDeadline))
            << sim->Output();
        return sim;
    }

    // The admission by mouse: the bed's admit button, the id searched, its row, Admit, Yes.
    void AdmitByMouse(const std::string& id)
    {
        ASSERT_TRUE(ClickAt(kBedAdmit));
        const CRect admit = Dialog("Admit Patient");
        ASSERT_FALSE(admit.IsRectEmpty()) << "the admission dialog did not open";
        ASSERT_TRUE(ClickAt(Centre(ControlRect(IDD_ADMIT_PATIENT, 1046) + admit.TopLeft())));
        ASSERT_TRUE(testkit::TypeText(id));
        ASSERT_TRUE(ClickAt(Centre(ControlRect(IDD_ADMIT_PATIENT, IDOK) + admit.TopLeft())));
        const CRect list = ControlRect(IDD_ADMIT_PATIENT, 1168) + admit.TopLeft();
        ASSERT_TRUE(ClickAt(CPoint(list.left + 30, list.top + 28))); // the one row found
        ASSERT_TRUE(ClickAt(Centre(ControlRect(IDD_ADMIT_PATIENT, 1057) + admit.TopLeft())));
        const CRect box = Dialog("Tarvic II");
        ASSERT_FALSE(box.IsRectEmpty()) << "no question before admitting " << id;
        ASSERT_TRUE(ClickAt(YesOfQuestion(box)));
        ASSERT_TRUE(testkit::WaitForNoWindow("^Admit Patient$")) << "the admission of " << id << " did not end";
    }

    // The discharge by mouse: the bed's admit button, Discharge, Yes.
    void DischargeByMouse()
    {
        ASSERT_TRUE(ClickAt(kBedAdmit));
        const CRect admit = Dialog("Admit Patient");
        ASSERT_FALSE(admit.IsRectEmpty()) << "the admission dialog did not open";
        ASSERT_TRUE(ClickAt(Centre(ControlRect(IDD_ADMIT_PATIENT, 1028) + admit.TopLeft())));
        const CRect box = Dialog("Tarvic II");
        ASSERT_FALSE(box.IsRectEmpty()) << "no question before discharging";
        ASSERT_TRUE(ClickAt(YesOfQuestion(box)));
        ASSERT_TRUE(testkit::WaitForNoWindow("^Admit Patient$"));
    }

    // The capture by mouse, its message answered; the one picture it saved under `prefix`,
    // kept for review under `name`.
    fs::path CaptureByMouse(const std::string& prefix, const std::string& name)
    {
        const size_t before = Captures(emr, prefix).size();
        EXPECT_TRUE(ClickAt(kBedCapture));
        const CRect box = Dialog("Tarvic II");
        EXPECT_FALSE(box.IsRectEmpty()) << "the capture said nothing";
        EXPECT_TRUE(testkit::PressKeys({"Return"}));
        EXPECT_TRUE(testkit::WaitForNoBox("^Tarvic II$"));
        std::vector<fs::path> found = Captures(emr, prefix);
        EXPECT_EQ(found.size(), before + 1) << "no picture named " << prefix << "...";
        if (found.size() != before + 1)
            return {};
        std::sort(found.begin(), found.end());
        platform::Image picture;
        EXPECT_TRUE(picture.LoadJpeg(found.back().c_str()));
        testkit::SaveForReview(picture, name);
        return found.back();
    }

    // Waits for the box that tells of an identity conflict and closes it by its OK button (the
    // one button, centred 11 pixels above the box's bottom edge); the box as it stood.
    CRect CloseConflictBox()
    {
        XWindow window = 0;
        const CRect box = Dialog("Tarvic II", &window);
        EXPECT_FALSE(box.IsRectEmpty()) << "no box told of the other patient";
        if (box.IsRectEmpty())
            return box;
        EXPECT_TRUE(ClickAt(CPoint(box.CenterPoint().x, box.bottom - 22)));
        EXPECT_TRUE(testkit::WaitForNoBox("^Tarvic II$")) << "the box's OK did not close it";
        return box;
    }

    // Waits until the records folder holds `count` recordings; its recordings then.
    std::map<std::string, fs::path> AwaitRecordings(size_t count)
    {
        std::map<std::string, fs::path> found;
        WaitUntil(
            [&] {
                found = Recordings(fs::path(DataFolder()) / "Records");
                return found.size() >= count;
            },
            std::chrono::seconds(60));
        return found;
    }

    fs::path emr;
};

TEST_F(StationOnDisplayAdmitted, EveryFileAndPageOfTheBedNamesTheAdmittedPatientAndOnlyHerData)
{
    // The station works in its home folder, where the desktop's print dialog puts its file.
    struct WorkingFolder
    {
        fs::path before = fs::current_path();
        explicit WorkingFolder(const std::string& folder) { fs::current_path(folder); }
        ~WorkingFolder() { fs::current_path(before); }
    } working(station.home.Dir());
    ASSERT_TRUE(StartStationAlone());
    ViewerTap viewer(viewerPort);

    // A is admitted and recorded; the monitor takes her.
    std::unique_ptr<MonitorSimProcess> sim;
    ASSERT_NO_FATAL_FAILURE(sim = StartMonitorWithP1001Admitted(viewer));
    ASSERT_TRUE(ClickAt(kBedRecord));
    // The committed copy comes with the tenth second.
    ASSERT_TRUE(WaitUntil(
        [&] {
            const auto found = Recordings(fs::path(DataFolder()) / "Records");
            return found.size() == 1 && found.begin()->second.extension() == ".FMF";
        },
        std::chrono::seconds(60)))
        << "the first recording was not committed";

    // The monitor is restarted from the same address and announces B: it is sent A again, and
    // the run log says so.
    sim.reset();
    sim = StartMonitor("SIM-0002,OTHER,BEA");
    EXPECT_TRUE(WaitUntil([&] { return sim->Output().find("patient: P1001 LEE MARY") != std::string::npos; },
                          testkit::kWindowDeadline))
        << "the restarted monitor was not sent the admitted patient\n" << sim->Output();
    EXPECT_TRUE(WaitUntil(
        [&] { return station.RunLogs().find("announced SIM-0002, admitted P1001") != std::string::npos; },
        testkit::kWindowDeadline))
        << station.RunLogs();
    // The nurse is told of the other patient, and closes the box.
    ASSERT_NO_FATAL_FAILURE(CloseConflictBox());
    // The monitor counts from 0 again: the recording ends there and the next one starts.
    ASSERT_EQ(AwaitRecordings(2).size(), 2u) << "no recording after the restart";

    // The capture, the patient page and a recording started by hand name A.
    const fs::path capture = CaptureByMouse("P1001_LEEMARY_", "tarvic_StationOnDisplay_CaptureAfterRestart");
    EXPECT_FALSE(capture.empty());
    EXPECT_TRUE(Captures(emr, "SIM-").empty());
    ASSERT_TRUE(ClickAt(kBedSettings));
    XWindow settings = 0;
    const CRect sheet = Dialog("Client Setting", &settings);
    ASSERT_FALSE(sheet.IsRectEmpty()) << "the bed settings sheet did not open";
    ASSERT_TRUE(ClickAt(TabCentre(IDD_CLIENT_SETTING, sheet,
                                  {"Display Information", "Patient Information", "Alarm Information"}, 1)));
    // The page shows the record: "P1001", "LEE", "MARY", born 1988-02-09, 158 cm, 63 kg.
    Picture("tarvic_StationOnDisplay_PatientPageAfterRestart");
    const CRect frame = testkit::FrameOnScreen(settings);
    ASSERT_TRUE(ClickAt(CPoint(frame.right - 10, (frame.top + sheet.top) / 2)));
    ASSERT_TRUE(testkit::WaitForNoWindow("^Client Setting$")) << "the close box did not close the sheet";

    ASSERT_TRUE(ClickAt(kBedRecord)); // stop
    ASSERT_TRUE(WaitUntil(
        [&] {
            for (const auto& [name, file] : Recordings(fs::path(DataFolder()) / "Records"))
                if (file.extension() == ".TMP" || fs::exists(fs::path(file).replace_extension(".TMP")))
                    return false;
            return true;
        },
        std::chrono::seconds(30)))
        << "the recording did not stop";
    // A second press on the same button within the double-click time of the first would be a
    // double click: the nurse's next click comes later. The first press was taken before the
    // recording was seen to stop, so the next comes a double-click time after that. xdotool's
    // synchronous move waits for a move, so the pointer leaves the button first.
    std::this_thread::sleep_until(Clock::now() + std::chrono::milliseconds(::GetDoubleClickTime() + 50));
    ASSERT_EQ(testkit::RunTool({"xdotool", "mousemove", "--sync", "500", "300"}), 0);
    ASSERT_TRUE(ClickAt(kBedRecord)); // start
    const auto recordings = AwaitRecordings(3);
    ASSERT_EQ(recordings.size(), 3u) << "the recording started by hand did not start";
    ASSERT_TRUE(WaitUntil(
        [&] {
            KTAdo database;
            TBLStudy study(&database);
            return OpenDatabase(database) && study.CursorOpenEx("") >= 3;
        },
        std::chrono::seconds(60)))
        << "not every recording has its study row";
    for (const auto& [name, file] : recordings) {
        SCOPED_TRACE(name);
        EXPECT_EQ(name.rfind("P1001_", 0), 0u);
        const PKPatient_v110 filed = FiledPatient(file);
        EXPECT_EQ(filed.GetPatientId(), "P1001");
        EXPECT_EQ(filed.GetLastName(), "LEE");
        EXPECT_EQ(filed.GetFirstName(), "MARY");
    }
    {
        KTAdo database;
        ASSERT_TRUE(OpenDatabase(database));
        TBLStudy study(&database);
        EXPECT_EQ(study.CursorOpenEx("WHERE S_ID<>'P1001'"), 0) << "a study row names another patient";
    }

    // A is discharged and C admitted without a recording: the monitor takes C, and the capture
    // names C and holds only what came after her admission.
    ASSERT_NO_FATAL_FAILURE(DischargeByMouse());
    ASSERT_NO_FATAL_FAILURE(AdmitByMouse("P1003"));
    EXPECT_TRUE(WaitUntil([&] { return sim->Output().find("patient: P1003 KIM ANN") != std::string::npos; },
                          testkit::kWindowDeadline))
        << sim->Output();
    Picture("tarvic_StationOnDisplay_NextPatientAdmitted");
    // The picture's header: C, "Record Start" her admission, and a trace of those seconds alone.
    EXPECT_FALSE(CaptureByMouse("P1003_KIMANN_", "tarvic_StationOnDisplay_CaptureOfTheNextPatient").empty());
    EXPECT_EQ(Recordings(fs::path(DataFolder()) / "Records").size(), 3u) << "C's admission recorded";

    // Printed to a file through the desktop's print dialog: the cover names C, and no record
    // start of A's recordings is on any page.
    XWindow print = 0;
    ASSERT_NO_FATAL_FAILURE(OpenPrintDialog(print));
    // Its one printer, "Print to File" (the first row of its list), chosen by a click and
    // printed with Enter; the file goes to the station's working folder.
    ASSERT_TRUE(ClickAt(testkit::WindowOnScreen(print).TopLeft() + CPoint(83, 87)));
    Picture("tarvic_StationOnDisplay_PrintTheNextPatient");
    ASSERT_TRUE(testkit::PressKeys({"Return"}));
    const std::string pdf = station.home / "output.pdf";
    ASSERT_TRUE(WaitUntil(
        [&] { return testkit::ShellOutput("pdfinfo '" + pdf + "' 2>/dev/null").find("Pages:") != std::string::npos; },
        testkit::kWindowDeadline))
        << "nothing was printed to a file";
    const std::string printed = testkit::ShellOutput("pdftotext -layout '" + pdf + "' - 2>/dev/null");
    EXPECT_NE(printed.find("P1003"), std::string::npos) << printed;
    EXPECT_NE(printed.find("ANN KIM"), std::string::npos) << printed;
    EXPECT_EQ(printed.find("P1001"), std::string::npos) << printed;
    for (const auto& [name, file] : recordings) {
        // The study id after the patient's is the recording's start, "%Y%m%d%H%M%S".
        const std::string id = name.substr(name.find('_') + 1);
        const std::string start = id.substr(0, 4) + "-" + id.substr(4, 2) + "-" + id.substr(6, 2) + ", " +
                                  id.substr(8, 2) + ":" + id.substr(10, 2) + ":" + id.substr(12, 2);
        EXPECT_EQ(printed.find(start), std::string::npos) << "A's record start " << start << " printed\n" << printed;
    }
}

// A second monitor from the admitted bed's address (two monitors behind one converter) takes the
// bed's link and announces another patient. The nurse is told in one box, clear of the bed's
// caption, which still names the admitted patient; the monitor is sent her again, and the run log
// says so. The same monitor coming once more with the same patient brings no second box.
TEST_F(StationOnDisplayAdmitted, ASecondMonitorOnTheBedsAddressIsToldOnceAndTheBedKeepsItsPatient)
{
    ASSERT_TRUE(StartStationAlone());
    ViewerTap viewer(viewerPort);
    std::unique_ptr<MonitorSimProcess> first;
    ASSERT_NO_FATAL_FAILURE(first = StartMonitorWithP1001Admitted(viewer));
    // The caption's text part, naming P1001 (the buttons at its right end light up under the
    // pointer).
    const CRect captionText(kBedCaption.left, kBedCaption.top, 600, kBedCaption.bottom);
    testkit::TempFolder temp;
    const platform::Image admitted = testkit::ScreenShot(captionText, temp / "admitted.png");

    // The second monitor, from the same address, while the first still sends.
    auto second = StartMonitor("SIM-0002,OTHER,BEA");
    XWindow boxWindow = 0;
    const CRect box = Dialog("Tarvic II", &boxWindow);
    ASSERT_FALSE(box.IsRectEmpty()) << "nobody was told of the other patient\n" << second->Output();
    Picture("tarvic_StationOnDisplay_IdentityConflict");
    // The box names the bed, both patients and what to do; clear of the caption and on the screen.
    const platform::Image told = testkit::PaintedShot(box, temp / "box.png");
    testkit::SaveForReview(told, "tarvic_StationOnDisplay_IdentityConflictBox");
    testkit::ExpectMatchesGolden(told, "tarvic/tests/golden/IdentityConflictBox.png", {48, 0.01});
    const CRect frame = testkit::FrameOnScreen(boxWindow);
    CRect overlap;
    EXPECT_FALSE(overlap.IntersectRect(&frame, &kBedCaption)) << "the box covers the bed's caption";
    EXPECT_TRUE(CRect(0, 0, 1024, 768).PtInRect(frame.TopLeft()) && CRect(0, 0, 1025, 769).PtInRect(frame.BottomRight()));
    EXPECT_TRUE(WaitUntil([&] { return second->Output().find("patient: P1001 LEE MARY") != std::string::npos; },
                          testkit::kWindowDeadline))
        << "the second monitor was not sent the admitted patient\n" << second->Output();
    EXPECT_TRUE(SamePixels(testkit::ScreenShot(captionText, temp / "after.png"), admitted))
        << "the caption no longer names the admitted patient";
    EXPECT_NE(station.RunLogs().find("announced SIM-0002, admitted P1001"), std::string::npos) << station.RunLogs();

    // The box does not keep the station from being used: the bed's settings open and close.
    ASSERT_NO_FATAL_FAILURE(BedSettingsOpenAndClose(kBedSettings));
    ASSERT_NO_FATAL_FAILURE(CloseConflictBox());

    // The same monitor comes again with the same patient: it is sent P1001 again, the run log
    // says so, and no box comes back.
    second.reset();
    second = StartMonitor("SIM-0002,OTHER,BEA");
    EXPECT_TRUE(WaitUntil([&] { return second->Output().find("patient: P1001 LEE MARY") != std::string::npos; },
                          testkit::kWindowDeadline))
        << second->Output();
    const auto resends = [&] {
        const std::string log = station.RunLogs(), line = "announced SIM-0002, admitted P1001";
        int count = 0;
        for (size_t at = log.find(line); at != std::string::npos; at = log.find(line, at + 1))
            ++count;
        return count;
    };
    EXPECT_TRUE(WaitUntil([&] { return resends() == 2; }, testkit::kWindowDeadline)) << station.RunLogs();
    EXPECT_FALSE(WaitUntil([] { return testkit::WaitForBox("^Tarvic II$", std::chrono::seconds(1)) != 0; },
                           std::chrono::seconds(4)))
        << "the same conflict was told again";
}

// ---- a station killed while it records ------------------------------------------------------------

// "1:02:03" for 3723 seconds.
std::string Duration(unsigned long long seconds)
{
    char text[32];
    std::snprintf(text, sizeof text, "%llu:%02llu:%02llu", seconds / 3600, seconds / 60 % 60, seconds % 60);
    return text;
}

// The station is killed (kill -9) while the admitted bed records. The next start completes the
// recording and its box names the patient at her bed and offers to admit her there again: on the
// screen, pixel for pixel the box with that text.
TEST_F(StationOnDisplayAdmitted, AfterAKillTheNextStartNamesThePatientAtHerBedAndOffersHerBack)
{
    ASSERT_TRUE(StartStationAlone());
    std::unique_ptr<MonitorSimProcess> sim;
    {
        ViewerTap viewer(viewerPort);
        ASSERT_NO_FATAL_FAILURE(sim = StartMonitorWithP1001Admitted(viewer));
    }
    ASSERT_TRUE(ClickAt(kBedRecord));
    std::map<std::string, fs::path> recordings;
    ASSERT_TRUE(WaitUntil(
        [&] {
            recordings = Recordings(fs::path(DataFolder()) / "Records");
            return recordings.size() == 1 && recordings.begin()->second.extension() == ".FMF";
        },
        std::chrono::seconds(60)))
        << "the recording was not committed";
    ASSERT_EQ(kill(pid, SIGKILL), 0);
    ASSERT_TRUE(WIFSIGNALED(StationProcess::WaitForEnd(pid, std::chrono::seconds(30))));
    sim.reset();

    ASSERT_TRUE(StartStationAlone());
    XWindow boxWindow = 0;
    const CRect box = Dialog("Tarvic II", &boxWindow, mainWindow);
    ASSERT_FALSE(box.IsRectEmpty()) << "the start said nothing of the recording\n" << station.RunLogs();
    Picture("tarvic_StationOnDisplay_StartAfterKill");
    testkit::TempFolder temp;
    const platform::Image shown = testkit::PaintedShot(box, temp / "box.png");
    ASSERT_TRUE(ClickAt(YesOfQuestion(box)));
    ASSERT_TRUE(testkit::WaitForNoBox("^Tarvic II$"));

    // The recording is whole by the time the box shows: its length is the committed copy's.
    const std::string stem = recordings.begin()->first;
    const std::string study = stem.substr(stem.size() - 14);
    const fs::path committed = fs::path(DataFolder()) / "Records" / (stem + ".FMF");
    const unsigned long long seconds = (fs::file_size(committed) - 14200) / 108;
    const std::string started = study.substr(0, 4) + "-" + study.substr(4, 2) + "-" + study.substr(6, 2) + " " +
                                study.substr(8, 2) + ":" + study.substr(10, 2) + ":" + study.substr(12, 2);
    const std::string told = "The central station did not end in order last time. The recordings it was writing "
                             "then have been completed:\n- MARY LEE (P1001): recording started " +
                             started + ", " + Duration(seconds) +
                             " long\n\nThese patients were admitted then:\n- MARY LEE (P1001) at bed 1, being "
                             "recorded\n\nAdmit them to these beds again? Each is admitted as soon as the monitor of "
                             "her bed is connected and names her, and a bed that was being recorded is recorded again.";
    const platform::Image expected = BoxShowing(told, MB_YESNO | MB_ICONQUESTION, shown);
    testkit::SaveForReview(expected, "tarvic_StationOnDisplay_StartAfterKillExpected");
    EXPECT_EQ(testkit::DifferingPixels(shown, expected), 0) << "the box does not say:\n" << told;
}

// ---- the keyboard after a dialog closes -------------------------------------------------------

// The first row of a report list of a dialog on the screen.
CPoint FirstRow(UINT dialogId, int listId, const CRect& dialog)
{
    const CRect list = ControlRect(dialogId, listId) + dialog.TopLeft();
    return CPoint(list.left + 40, list.top + 27);
}

// When what a button opened closes (a dialog by Save and Yes, Escape or Alt+F4, the desktop's
// folder picker by Escape), the keyboard is back on that button: Space opens it again.
TEST_F(StationOnDisplay, AfterADialogClosesTheKeyboardIsOnTheButtonThatOpenedIt)
{
    {
        KTAdo database;
        ASSERT_TRUE(OpenDatabase(database));
        TBLPatient patient(&database);
        patient.P_ID = "P-0001";
        patient.P_FIRST_NAME = "ANNA";
        patient.P_LAST_NAME = "BERG";
        patient.P_REG_DATE = COleDateTime::GetCurrentTime();
        patient.P_EDIT_DATE = patient.P_REG_DATE;
        patient.P_BIRTHDAY = patient.P_LMP = patient.P_EDC = COleDateTime(1000, 1, 1, 0, 0, 0);
        patient.P_GR = patient.P_PA = -1;
        ASSERT_EQ(patient.Add(), 1);
        TBLUser user(&database);
        user.M_ID = "NURSE3";
        user.M_NAME = "KIM";
        user.M_PASSWORD = "pw";
        user.M_LEVEL = 1;
        user.M_REG_DATE = user.M_EDIT_DATE = patient.P_REG_DATE;
        ASSERT_EQ(user.Add(), 1);
    }
    ASSERT_TRUE(StartStationAlone());
    // Once the window under the closed one has the keys again, Space opens it again.
    XWindow under = 0;
    const auto spaceOpensAgain = [&](const std::string& title) {
        return WaitUntil([&] { return testkit::ActiveWindow() == under; }, std::chrono::seconds(20)) &&
               testkit::PressKeys({"space"}) && !Dialog(title).IsRectEmpty();
    };

    // Patient Manager, the patient, Edit, Save and Yes.
    ASSERT_TRUE(ClickAt(kToolbarPatientManager));
    const CRect patients = Dialog("Patient Manager", &under);
    ASSERT_FALSE(patients.IsRectEmpty()) << "the patient manager did not open";
    ASSERT_TRUE(ClickAt(FirstRow(IDD_PATIENT_MANAGER, IDC_PATIENT_LIST, patients)));
    ASSERT_TRUE(ClickAt(Centre(ControlRect(IDD_PATIENT_MANAGER, IDC_EDIT) + patients.TopLeft())));
    const CRect patient = Dialog("Modify Patient Information");
    ASSERT_FALSE(patient.IsRectEmpty()) << "Edit did not open the patient";
    ASSERT_TRUE(ClickAt(Centre(ControlRect(IDD_ADD_PATIENT, IDOK) + patient.TopLeft())));
    ASSERT_TRUE(ClickAt(YesOfQuestion(Dialog("Tarvic II"))));
    ASSERT_TRUE(testkit::WaitForNoWindow("^Modify Patient Information$"));
    EXPECT_TRUE(spaceOpensAgain("Modify Patient Information")) << "after Save and Yes the keyboard is not on Edit";
    // Escape and Alt+F4 (no Alt left held after it).
    for (const char* close : {"Escape", "alt+F4"}) {
        ASSERT_TRUE(testkit::PressKeys({close}));
        ASSERT_TRUE(testkit::WaitForNoWindow("^Modify Patient Information$"));
        EXPECT_TRUE(spaceOpensAgain("Modify Patient Information")) << "after " << close << " the keyboard is not on Edit";
    }
    ASSERT_TRUE(testkit::PressKeys({"Escape"}));
    ASSERT_TRUE(testkit::WaitForNoWindow("^Modify Patient Information$"));
    ASSERT_TRUE(testkit::PressKeys({"Escape"}));
    ASSERT_TRUE(testkit::WaitForNoWindow("^Patient Manager$"));

    // Configuration, the System page, the EMR data folder's "...": Escape leaves the picker.
    ASSERT_TRUE(ClickAt(kToolbarConfiguration));
    const CRect sheet = Dialog("Configuration Setting", &under);
    ASSERT_FALSE(sheet.IsRectEmpty()) << "the configuration sheet did not open";
    ASSERT_TRUE(ClickAt(TabCentre(IDD_CONFIGURATION, sheet, {"Default", "Color", "System"}, 2)));
    const CPoint page = PageOrigin(IDD_CONFIGURATION, sheet);
    ASSERT_TRUE(ClickAt(page + Centre(ControlRect(IDD_SYSTEM_SETTING, 1478))));
    ASSERT_NE(testkit::WaitForWindow("^Select data directory$"), 0u) << "the folder picker did not open";
    ASSERT_TRUE(testkit::PressKeys({"Escape"}));
    ASSERT_TRUE(testkit::WaitForNoWindow("^Select data directory$"));
    EXPECT_TRUE(WaitUntil([&] { return testkit::ActiveWindow() == under; }, std::chrono::seconds(20)) &&
                testkit::PressKeys({"space"}) && testkit::WaitForWindow("^Select data directory$") != 0)
        << "after the folder picker the keyboard is not on its button";
    ASSERT_TRUE(testkit::PressKeys({"Escape"}));
    ASSERT_TRUE(testkit::WaitForNoWindow("^Select data directory$"));

    // The User Manager, the user, Edit, Save and Yes.
    ASSERT_TRUE(ClickAt(page + Centre(ControlRect(IDD_SYSTEM_SETTING, 1548))));
    const CRect users = Dialog("User Manager", &under);
    ASSERT_FALSE(users.IsRectEmpty()) << "the user manager did not open";
    ASSERT_TRUE(ClickAt(FirstRow(IDD_USER_MANAGER, IDC_USER_LIST, users)));
    ASSERT_TRUE(ClickAt(Centre(ControlRect(IDD_USER_MANAGER, IDC_EDIT) + users.TopLeft())));
    const CRect user = Dialog("Edit User");
    ASSERT_FALSE(user.IsRectEmpty()) << "Edit did not open the user";
    ASSERT_TRUE(ClickAt(Centre(ControlRect(IDD_ADD_USER, IDOK) + user.TopLeft())));
    ASSERT_TRUE(ClickAt(YesOfQuestion(Dialog("Tarvic II"))));
    ASSERT_TRUE(testkit::WaitForNoWindow("^Edit User$"));
    EXPECT_TRUE(spaceOpensAgain("Edit User")) << "after Save and Yes the keyboard is not on Edit";
    Picture("tarvic_StationOnDisplay_EditUserAgain");
}

// ---- alarms ------------------------------------------------------------------------------------

// How much of the bed's caption is filled with an alarm colour: the red of a high-level alarm
// and the orange of a low-level one; the share of its pixels of each.
struct CaptionColours
{
    double red{0};
    double orange{0};
};

CaptionColours CaptionInAlarm(const platform::Image& shot)
{
    CaptionColours colours;
    if (shot.IsNull())
        return colours;
    int red = 0, orange = 0;
    for (int y = 0; y < shot.Height(); ++y)
        for (int x = 0; x < shot.Width(); ++x) {
            const std::uint32_t rgb = shot.Pixel(x, y) & 0xFFFFFF;
            red += rgb == 0xFF0000;
            orange += rgb == 0xFF6600;
        }
    const double all = double(shot.Width()) * shot.Height();
    colours.red = red / all;
    colours.orange = orange / all;
    return colours;
}

// The caption straight from the X server: a few milliseconds, also on a busy machine, so that a
// blink's half second holds many grabs.
platform::Image CaptionShot()
{
    static testkit::ScreenSampler sampler;
    testkit::ScreenSampler::Sample sample;
    return sampler.Take(kBedCaption, sample) ? std::move(sample.picture) : platform::Image();
}

// The caption in red, as it stands once drawn: two grabs in a row the same, so a grab taken
// while the step still draws its text is not the one kept.
bool CaptionTurnsRed(std::chrono::milliseconds limit, platform::Image& shown)
{
    platform::Image last;
    return WaitUntil(
        [&] {
            shown = CaptionShot();
            const bool settled = CaptionInAlarm(shown).red > 0.5 && SamePixels(shown, last);
            last = shown;
            return settled;
        },
        limit);
}

// Whether the caption stays free of alarm colours for `span` (grabbed again and again).
bool CaptionStaysCalm(std::chrono::milliseconds span)
{
    return !WaitUntil(
        [&] {
            const CaptionColours colours = CaptionInAlarm(CaptionShot());
            return colours.red > 0 || colours.orange > 0;
        },
        span);
}

// Whether the caption comes to rest free of alarm colours within `limit`: calm for three seconds
// running, longer than a blink shows the bed's own caption.
bool CaptionTurnsCalm(std::chrono::milliseconds limit)
{
    return WaitUntil([] { return CaptionStaysCalm(std::chrono::seconds(3)); }, limit);
}

TEST_F(StationOnDisplay, TheBedCaptionShowsAnFhr1AlarmInRedAndThenClears)
{
    ASSERT_TRUE(StartStationAlone());
    ViewerTap viewer(viewerPort);
    // 140 bpm, then 175 (above the monitor's upper limit of 160) for eight seconds, then 140.
    MonitorSimProcess sim;
    ASSERT_TRUE(sim.Start({"--tcp", "127.0.0.1:" + std::to_string(monitorPort), "--local", "127.0.0.2", "--fhr", "140",
                           "--seconds", "60", "--fault", "fhr-high@10", "--fault", "fhr-back@18"}));

    const int normal = viewer.WaitFor(PK_TYPE_PARAM, 0, WithFhr1Cause(0), testkit::kWindowDeadline);
    ASSERT_GE(normal, 0) << "the monitor's parameters reached no viewer\n" << sim.Output();
    EXPECT_TRUE(CaptionStaysCalm(std::chrono::seconds(2))) << "an alarm colour while FHR1 is inside its limits";

    const int alarm = viewer.WaitFor(PK_TYPE_PARAM, size_t(normal), WithFhr1Cause(1), testkit::kWindowDeadline);
    ASSERT_GE(alarm, 0) << "the monitor raised no FHR1 alarm\n" << sim.Output();
    platform::Image caption;
    ASSERT_TRUE(CaptionTurnsRed(testkit::kWindowDeadline, caption)) << "the caption did not show the alarm in red";
    testkit::SaveForReview(caption, "tarvic_StationOnDisplay_CaptionInAlarm");
    Picture("tarvic_StationOnDisplay_BedInAlarm");
    // White "FHR1: Upper Limit" on the high level's red, over the whole caption.
    testkit::ExpectMatchesGolden(caption, "tarvic/tests/golden/BedCaptionFhr1Alarm.png", {48, 0.01});

    const int cleared = viewer.WaitFor(PK_TYPE_PARAM, size_t(alarm), WithFhr1Cause(0), testkit::kWindowDeadline);
    ASSERT_GE(cleared, 0) << "the monitor's FHR1 alarm did not clear\n" << sim.Output();
    // The text that was showing finishes its step; then the caption is the bed's again.
    EXPECT_TRUE(CaptionTurnsCalm(testkit::kWindowDeadline)) << "the caption still shows an alarm after it cleared";
}

TEST_F(StationOnDisplay, AnUpperLimitRaisedByMouseMovesWhereTheFhr1AlarmStarts)
{
    ASSERT_TRUE(StartStationAlone());
    ViewerTap viewer(viewerPort);
    // A steady 170 bpm: above the monitor's upper limit of 160 from the start.
    MonitorSimProcess sim;
    ASSERT_TRUE(sim.Start({"--tcp", "127.0.0.1:" + std::to_string(monitorPort), "--local", "127.0.0.2", "--fhr", "170",
                           "--seconds", "120"}));
    const int alarm = viewer.WaitFor(PK_TYPE_PARAM, 0, WithFhr1Cause(1), testkit::kWindowDeadline);
    ASSERT_GE(alarm, 0) << "the monitor raised no FHR1 alarm at 170 bpm\n" << sim.Output();
    platform::Image caption;
    ASSERT_TRUE(CaptionTurnsRed(testkit::kWindowDeadline, caption)) << "the caption did not show the alarm in red";

    // Raised to 230 through the bed's settings: the monitor takes the limit and 170 is normal.
    ASSERT_NO_FATAL_FAILURE(RaiseFhr1UpperLimitByMouse());
    ASSERT_TRUE(testkit::WaitForNoBox("^Tarvic II$"));
    const int normal = viewer.WaitFor(PK_TYPE_PARAM, size_t(alarm), WithFhr1Cause(0), testkit::kWindowDeadline);
    ASSERT_GE(normal, 0) << "the alarm went on after the limit was raised\n" << sim.Output();
    // From then on every second is normal (three more seconds looked at).
    ASSERT_GE(viewer.WaitFor(PK_TYPE_PARAM, size_t(normal) + 3, [](const auto&) { return true; },
                             testkit::kWindowDeadline),
              0);
    const auto relayed = viewer.Packets(PK_TYPE_PARAM);
    for (size_t i = size_t(normal); i < relayed.size(); ++i)
        EXPECT_EQ(Fhr1Cause(relayed[i]), 0) << "second " << i - size_t(normal) << " after the change";
    EXPECT_TRUE(CaptionTurnsCalm(testkit::kWindowDeadline)) << "the caption still shows an alarm";
    Picture("tarvic_StationOnDisplay_AlarmLimitRaised");
}

// ---- a station without sound ---------------------------------------------------------------------

// The toolbar's layout buttons: two beds and sixteen beds (the spacer after the page buttons
// gives way on this narrow screen).
constexpr POINT kToolbarTwoBeds{301, 32};
constexpr POINT kToolbarSixteenBeds{502, 32};

// The filled band of a caption in alarm on the screen: the rows with a run of 60 or more pixels
// of the high level's red (numbers drawn in red have no such runs), and the extent of those runs;
// empty when no caption shows red.
CRect RedCaptionBand()
{
    testkit::TempFolder temp;
    const platform::Image shot = testkit::ScreenShot(CRect(0, 0, 1024, 768), temp / "screen.png");
    CRect band;
    for (int y = 0; y < shot.Height(); ++y) {
        int run = 0;
        for (int x = 0; x <= shot.Width(); ++x) {
            if (x < shot.Width() && (shot.Pixel(x, y) & 0xFFFFFF) == 0xFF0000) {
                ++run;
                continue;
            }
            if (run >= 60) {
                const CRect row(x - run, y, x, y + 1);
                band = band.IsRectEmpty() ? row : CRect(std::min(band.left, row.left), std::min(band.top, row.top),
                                                        std::max(band.right, row.right), std::max(band.bottom, row.bottom));
            }
            run = 0;
        }
    }
    return band;
}

// Waits for a caption in alarm whose band `where` takes; the band, empty when none came.
CRect WaitForRedCaption(const std::function<bool(const CRect&)>& where)
{
    CRect band;
    WaitUntil(
        [&] {
            band = RedCaptionBand();
            return !band.IsRectEmpty() && where(band);
        },
        std::chrono::seconds(20));
    return band;
}

bool Overlap(const CRect& a, const CRect& b)
{
    CRect both;
    return both.IntersectRect(&a, &b) != FALSE;
}

// A ward PC without a sound device: the station says "Can't play alarm sound" as it starts,
// before any bed alarms. While the box is open the station takes the user's clicks (the layout
// buttons, a bed's settings button), the bed in alarm blinks its caption, and the box stands
// clear of that caption in each layout. While the bed's settings are open the box steps aside
// (it would cover them) and comes back when they close. Once closed, the box does not come back
// at the alarms.
TEST_F(StationOnDisplay, WithoutSoundTheStationSaysSoOnceAtStartUpAndStaysInUse)
{
    // ALSA's default device is a sound card the machine does not have.
    station.home.Write(".asoundrc", "pcm.!default { type hw card 31 }\n");
    ASSERT_TRUE(StartStationAlone());
    XWindow boxWindow = 0;
    const CRect box = Dialog("Tarvic II", &boxWindow);
    ASSERT_FALSE(box.IsRectEmpty()) << "no word at start-up that the station cannot sound";
    Picture("tarvic_StationOnDisplay_NoSoundAtStartUp");

    // Two monitors; the second (the lower bed in the grid of two) with FHR1 above its limit.
    MonitorSimProcess quiet, alarming;
    const std::string to = "127.0.0.1:" + std::to_string(monitorPort);
    ASSERT_TRUE(quiet.Start({"--tcp", to, "--local", "127.0.0.2", "--monitor", "1", "--fhr", "140", "--seconds", "120"}));
    ASSERT_TRUE(alarming.Start({"--tcp", to, "--local", "127.0.0.3", "--monitor", "2", "--fhr", "175", "--seconds", "120"}));

    // The grid of two, by its toolbar button: the lower bed blinks its alarm, and the box is not
    // over that caption.
    ASSERT_TRUE(ClickAt(kToolbarTwoBeds));
    const CRect lower = WaitForRedCaption([](const CRect& band) { return band.top > 384 && band.Width() > 500; });
    ASSERT_FALSE(lower.IsRectEmpty()) << "no red caption of the lower bed in the grid of two\n" << alarming.Output();
    Picture("tarvic_StationOnDisplay_NoSoundTwoBeds");
    EXPECT_FALSE(Overlap(testkit::FrameOnScreen(boxWindow), CRect(0, lower.top, 1024, lower.bottom)))
        << "the box covers the lower bed's caption";

    // The lower bed's settings button opens its settings, which the box does not cover; closed
    // by the sheet's close box, and the box is back.
    const auto boxShown = [&] {
        const std::vector<XWindow> shown = testkit::ShownWindowsOf(pid);
        return std::find(shown.begin(), shown.end(), boxWindow) != shown.end();
    };
    ASSERT_TRUE(ClickAt(CPoint(kBedSettings.x, lower.CenterPoint().y)));
    XWindow sheetWindow = 0;
    const CRect sheet = Dialog("Client Setting", &sheetWindow);
    ASSERT_FALSE(sheet.IsRectEmpty()) << "the station took no click on the bed's settings button";
    Picture("tarvic_StationOnDisplay_NoSoundBedSettings");
    EXPECT_FALSE(boxShown() && Overlap(testkit::FrameOnScreen(boxWindow), testkit::FrameOnScreen(sheetWindow)))
        << "the box covers the bed's settings";
    const CRect sheetFrame = testkit::FrameOnScreen(sheetWindow);
    ASSERT_TRUE(ClickAt(CPoint(sheetFrame.right - 10, (sheetFrame.top + sheet.top) / 2)));
    ASSERT_TRUE(testkit::WaitForNoWindow("^Client Setting$"));
    EXPECT_TRUE(WaitUntil(boxShown, testkit::kWindowDeadline)) << "the box did not come back";

    // The grid of sixteen: the bed in alarm is the second tile of the first row.
    ASSERT_TRUE(ClickAt(kToolbarSixteenBeds));
    const CRect tile = WaitForRedCaption([](const CRect& band) { return band.left >= 250 && band.right <= 520 && band.top < 120; });
    ASSERT_FALSE(tile.IsRectEmpty()) << "the grid of sixteen did not show the bed in alarm";
    Picture("tarvic_StationOnDisplay_NoSoundSixteenBeds");
    EXPECT_FALSE(Overlap(testkit::FrameOnScreen(boxWindow), tile)) << "the box covers the caption in alarm";

    // The box was open all along; closed by its OK button, it stays closed while the bed alarms
    // and its sounds fail.
    EXPECT_EQ(testkit::WaitForBox("^Tarvic II$", std::chrono::seconds(5)), boxWindow);
    const CRect open = testkit::WindowOnScreen(boxWindow);
    ASSERT_TRUE(ClickAt(CPoint(open.CenterPoint().x, open.bottom - 22)));
    ASSERT_TRUE(testkit::WaitForNoBox("^Tarvic II$"));
    EXPECT_FALSE(WaitUntil([] { return testkit::WaitForBox("^Tarvic II$", std::chrono::seconds(1)) != 0; },
                           std::chrono::seconds(8)))
        << "the station said it again at the alarm";
}

// How much of a title bar's picture is not its background: in each row, the pixels whose colour
// is not the row's most common one (the bar's shading runs from top to bottom). A title cut short
// ("Ta...") has less of it than the whole title beside the same buttons.
int TitleInk(const platform::Image& bar)
{
    int ink = 0;
    for (int y = 0; y < bar.Height(); ++y) {
        std::map<std::uint32_t, int> colours;
        for (int x = 0; x < bar.Width(); ++x)
            ++colours[bar.Pixel(x, y) & 0xFFFFFF];
        int background = 0;
        for (const auto& [colour, count] : colours)
            background = std::max(background, count);
        ink += bar.Width() - background;
    }
    return ink;
}

// The title bar the window manager draws over a window, as the screen shows it (its outer border
// left out).
platform::Image TitleBar(XWindow window, const std::string& path)
{
    const CRect frame = testkit::FrameOnScreen(window);
    const CRect content = testkit::WindowOnScreen(window);
    return testkit::ScreenShot(CRect(frame.left + 1, frame.top + 1, frame.right - 1, content.top - 1), path);
}

// Every box has the keyboard as it opens: the window manager makes it the active window (its
// title bar says so) and Return typed answers it. The box that a station without sound shows as
// it starts does, at every start (the answer to the main window's activation, asked a moment
// before, must not take the keyboard back), and so do the add patient dialog's question and its
// "Please, Input  ID." box, which also shows its whole title, as the start-up box with the same
// title does.
TEST_F(StationOnDisplay, EveryBoxHasTheKeyboardAsItOpensAndShowsItsWholeTitle)
{
    station.home.Write(".asoundrc", "pcm.!default { type hw card 31 }\n");
    testkit::TempFolder temp;
    platform::Image wholeTitle;
    for (int start = 1; start <= 4; ++start) {
        SCOPED_TRACE("start " + std::to_string(start));
        ASSERT_TRUE(StartStationAlone());
        XWindow box = 0;
        ASSERT_FALSE(Dialog("Tarvic II", &box).IsRectEmpty()) << "no word at start-up that the station cannot sound";
        const bool keyboard = WaitUntil([&] { return testkit::ActiveWindow() == box; }, testkit::kWindowDeadline);
        if (start == 1 || !keyboard)
            Picture("tarvic_StationOnDisplay_SoundBoxAtStart" + std::to_string(start));
        ASSERT_TRUE(keyboard) << "the box opened without the keyboard: the active window is " << testkit::ActiveWindow()
                              << ", the box " << box << ", the station " << mainWindow;
        if (wholeTitle.IsNull())
            wholeTitle = TitleBar(box, temp / "whole.png");
        ASSERT_TRUE(testkit::PressKeys({"Return"}));
        EXPECT_TRUE(testkit::WaitForNoBox("^Tarvic II$")) << "Return did not answer the box";
        EXPECT_TRUE(WaitUntil([&] { return testkit::ActiveWindow() == mainWindow; }, testkit::kWindowDeadline))
            << "the keyboard did not go back to the station";
        kill(pid, SIGTERM);
        ASSERT_EQ(StationProcess::WaitForEnd(std::exchange(pid, -1), std::chrono::seconds(30)), 0);
    }

    // The patient manager, its Add button, and OK with no id.
    ASSERT_TRUE(StartStationAlone());
    XWindow soundBox = 0;
    ASSERT_FALSE(Dialog("Tarvic II", &soundBox).IsRectEmpty());
    ASSERT_TRUE(ClickAt(CPoint(testkit::WindowOnScreen(soundBox).CenterPoint().x, testkit::WindowOnScreen(soundBox).bottom - 22)));
    ASSERT_TRUE(testkit::WaitForNoBox("^Tarvic II$"));
    ASSERT_TRUE(ClickAt(kToolbarPatientManager));
    const CRect patients = Dialog("Patient Manager");
    ASSERT_FALSE(patients.IsRectEmpty()) << "the patient manager did not open";
    ASSERT_TRUE(ClickAt(Centre(ControlRect(IDD_PATIENT_MANAGER, IDC_ADD) + patients.TopLeft())));
    const CRect add = Dialog("Add Patient Information");
    ASSERT_FALSE(add.IsRectEmpty()) << "Add did not open the add patient dialog";
    // Save asks first; Return answers Yes, and the missing id is told.
    ASSERT_TRUE(ClickAt(Centre(ControlRect(IDD_ADD_PATIENT, IDOK) + add.TopLeft())));
    XWindow question = 0;
    ASSERT_FALSE(Dialog("Tarvic II", &question).IsRectEmpty()) << "Save asked nothing";
    ASSERT_TRUE(WaitUntil([&] { return testkit::ActiveWindow() == question; }, testkit::kWindowDeadline))
        << "the question opened without the keyboard";
    ASSERT_TRUE(testkit::PressKeys({"Return"}));
    XWindow refusal = 0;
    ASSERT_FALSE(Dialog("Tarvic II", &refusal, question).IsRectEmpty()) << "no word that the id is missing";
    ASSERT_TRUE(WaitUntil([&] { return testkit::ActiveWindow() == refusal; }, testkit::kWindowDeadline))
        << "the box opened without the keyboard";
    Picture("tarvic_StationOnDisplay_InputIdBox");
    const platform::Image title = TitleBar(refusal, temp / "title.png");
    testkit::SaveForReview(title, "tarvic_StationOnDisplay_InputIdBoxTitle");
    testkit::SaveForReview(wholeTitle, "tarvic_StationOnDisplay_WholeTitle");
    const int whole = TitleInk(wholeTitle), shown = TitleInk(title);
    EXPECT_NEAR(shown, whole, whole / 20) << "the title is cut: its title bar shows " << shown
                                           << " pixels of title and buttons where the whole title shows " << whole
                                           << " (build/pictures/tarvic_StationOnDisplay_InputIdBoxTitle.png)";
    ASSERT_TRUE(testkit::PressKeys({"Return"}));
    EXPECT_TRUE(testkit::WaitForNoBox("^Tarvic II$")) << "Return did not answer the box";
}

// "Device Position Fix" on, the grid of sixteen, two monitors that both say they are number 5:
// the first sits at place 5, the second in the first empty place, on the same first page, and
// its FHR1 alarm blinks there, where the nurse looks.
TEST_F(StationOnDisplay, TwoMonitorsOfOneNumberAlarmOnTheFirstPageOfSixteen)
{
    std::string ini = testkit::ReadText(station.program / "TarvicII.ini");
    station.program.Write("TarvicII.ini", ini + "Device Position Fix=1\nDisplay Mode=4\n");
    ASSERT_TRUE(StartStationAlone());
    ViewerTap viewer(viewerPort);
    const std::string to = "127.0.0.1:" + std::to_string(monitorPort);
    MonitorSimProcess first, second;
    ASSERT_TRUE(first.Start({"--tcp", to, "--local", "127.0.0.2", "--monitor", "5", "--fhr", "140", "--seconds", "120"}));
    // Its parameters reach a viewer only once its number was taken, and the bed placed.
    ASSERT_GE(viewer.WaitFor(PK_TYPE_PARAM, 0, WithFhr1Cause(0), testkit::kWindowDeadline), 0) << first.Output();
    ASSERT_TRUE(second.Start({"--tcp", to, "--local", "127.0.0.3", "--monitor", "5", "--fhr", "175", "--seconds", "120"}));

    // The first place of the first row (the sixteen tiles are 252 pixels wide).
    const CRect band = WaitForRedCaption([](const CRect& b) { return b.right <= 256 && b.top < 120; });
    Picture("tarvic_StationOnDisplay_TwoMonitorsNumberFive");
    EXPECT_FALSE(band.IsRectEmpty()) << "the second monitor's alarm is not on the first page\n" << second.Output();
}


} // namespace
