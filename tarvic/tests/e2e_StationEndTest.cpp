// How the central station ends, end to end: the TarvicII program itself on a real display (the
// test program's own Xvfb with openbox, 1024x768, full screen as on the ward).
//
// Its run log's last line says how it ended, one end kind a row: Exit Program (the toolbar's
// button and Yes, by mouse and keyboard), SIGTERM, SIGINT, a logout's SIGHUP, a logout's end of
// the X server under it (its own Xvfb, ended), and a fault. The orderly ends end with status 0.
//
// An end nobody at the station chose keeps what it held: a station whose two beds are admitted
// (two monitor simulator programs, one bed recording) is ended with SIGTERM; its recording is
// completed with its study row, its run log ends with SIGTERM's line, and the next start names
// both patients at their beds in one box that offers them back (read off the screen, pixel for
// pixel the box with that text), which has the keyboard: Return takes the offer, and each bed is
// admitted again once its monitor is back (the monitor receives its patient from the station),
// the recorded one recording again. The station that is ended runs in a child process of this
// test program (the station's own start-up, with the test's hands to admit, which a headless
// program offers nobody); it ends as the program does, its libraries' end included. Pictures go
// to build/pictures/.
#include "support/MonitorSimProcess.h"
#include "support/RecordingFaults.h"
#include "support/ScreenPlaces.h"
#include "support/StationFixture.h"
#include "support/StationProcess.h"

#include "nrdata/record/RecordFileFormat.h"
#include "nrdata/table/RecordFileStem.h"
#include "nyraclient/client/ClientMessages.h"
#include "nyraclient/startup/NyraRunLog.h"

#include "testkit/ChildProcess.h"
#include "testkit/Golden.h"
#include "testkit/TempFolder.h"
#include "testkit/Xvfb.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <vector>
#include <string>
#include <iterator>
#include <fstream>
#include <sstream>

using namespace stationtest;
using testkit::XWindow;

namespace {

namespace fs = std::filesystem;
constexpr auto kLimit = std::chrono::seconds(60);

// The crash reports in a program's report folder, each with its path and what it says (the
// fault's address and backtrace), to show with a failure; the folder goes, so that the next end
// is judged alone.
std::string TakeCrashReports(const fs::path& folder, std::vector<std::string>* paths = nullptr)
{
    std::string reports;
    std::error_code error;
    for (const auto& report : fs::directory_iterator(folder, error)) {
        if (paths != nullptr)
            paths->push_back(report.path().string());
        std::ifstream in(report.path());
        reports += "\ncrash report " + report.path().string() + ":\n" +
                   std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    fs::remove_all(folder);
    return reports;
}

// ---- the station ended with its beds admitted (a child process) -----------------------------------

// The patients of the two beds: monitor number, id, last and first name.
struct BedPatient
{
    int bed;
    const char* id;
    const char* last;
    const char* first;
};
constexpr BedPatient kBeds[] = {{1, "P1001", "LEE", "MARY"}, {2, "P1002", "KIM", "ANN"}};

// The station's start-up in a folder of its own, headless; it names the folder and its monitor
// port in <parent>/station. Once both monitors have announced themselves it admits their
// patients (the first bed recording) and says so in <parent>/admitted, then runs until a
// termination request closes it, and ends as the program does.
class AdmittingStation : public StationTest
{
public:
    void TestBody() override {}

    int RunUntilEnded(const std::string& parent)
    {
        StartStation();
        if (view == nullptr)
            return 2;
        SetFreeMegabytes(5000);
        // The run log where the program's own is, in the station's folder.
        folder.MakeDir("Log");
        RunLog.SetLogFile((folder / "Log/run.log").c_str());
        RunLog.Log("*");
        testkit::WriteText(parent + "/station", folder.Dir() + "\n" + std::to_string(view->GetMonitorPort()) + "\n");
        for (const BedPatient& patient : kBeds) {
            NyraClientInfo* bed = nullptr;
            const bool announced = PumpUntil(
                [&] {
                    bed = BedWithNumber(patient.bed);
                    return bed != nullptr && !bed->GetPatientPacket().GetPatientId().IsEmpty();
                },
                kLimit);
            if (!announced)
                return 3;
            TBLPatient record(&g_Database);
            record.P_ID = patient.id;
            record.P_FIRST_NAME = patient.first;
            record.P_LAST_NAME = patient.last;
            record.P_BIRTHDAY = COleDateTime(1990, 4, 12, 0, 0, 0);
            if (record.Add() != 1)
                return 4;
            bed->Admit(record);
            if (!PumpUntil([&] { return bed->IsAdmitted() != 0; }, kLimit))
                return 5;
            if (patient.bed == 1) {
                bed->SendMsgToParent(CLIENT_NOTIFY_COMMAND, NYRACMD_RECORD_START);
                if (!bed->IsRecording())
                    return 6;
                testkit::WriteText(parent + "/recording", std::string(bed->GetStudy().S_STUDY_ID));
            }
        }
        // Ten seconds recorded: the first commits have their study row.
        if (!PumpUntil([&] { return BedWithNumber(1)->GetFileLength() >= 10; }, kLimit))
            return 7;
        testkit::WriteText(parent + "/admitted", "1");
        PumpUntil([&] { return !MainWindowAlive(); }, std::chrono::hours(1));
        Drain();
        app->ExitInstance();
        // As the program ends: every library's end runs, the run log's end among them.
        std::exit(0);
    }

private:
    NyraClientInfo* BedWithNumber(int number)
    {
        for (int i = 0; i < Manager().GetClientCount(); ++i)
            if (NyraClientInfo* client = Manager().GetClient(i);
                client != nullptr && client->GetMonitorPacket().GetMonitorNumber() == number)
                return client;
        return nullptr;
    }
};

const bool s_station = testkit::RunChildRoleAtStart("admitting-station", [](const std::string& parent) {
    // Headless, whatever display the test program has.
    ::setenv("PLATFORM_HOST", "null", 1);
    AdmittingStation station;
    return station.RunUntilEnded(parent);
});

// Removes a folder at the end of the test (the child's own is left to its parent).
struct RemovedAtEnd
{
    std::string path;
    ~RemovedAtEnd()
    {
        if (!path.empty())
            fs::remove_all(path);
    }
};

// The monitor simulator program of bed `patient` connected to the station's `port`.
std::unique_ptr<MonitorSimProcess> StartMonitor(UINT port, const BedPatient& patient)
{
    auto sim = std::make_unique<MonitorSimProcess>();
    const std::string address = "127.0.0." + std::to_string(patient.bed + 1);
    EXPECT_TRUE(sim->Start({"--tcp", "127.0.0.1:" + std::to_string(port), "--local", address, "--monitor",
                            std::to_string(patient.bed), "--patient",
                            std::string(patient.id) + "," + patient.last + "," + patient.first, "--fhr", "140"}));
    return sim;
}

// ---- the station program on the display ----------------------------------------------------------

class StationEnd : public testkit::XvfbWindowManagerTest
{
protected:
    void SetUp() override
    {
        testkit::XvfbWindowManagerTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The machine may have no sound device: the alarm tones go to ALSA's null device.
        station.home.Write(".asoundrc", "pcm.!default { type null }\n");
    }
    void TearDown() override
    {
        if (HasFailure())
            Picture(std::string("tarvic_StationEnd_failed_") +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
    }

    // The station full screen with the data folder `data` on `display`; its main window shown.
    pid_t StartOn(const std::string& display, const std::string& data, UINT monitorPort = 0)
    {
        station.program.Write("TarvicII.ini", "[CENTRAL_DEMO]\nWindow Mode=0\nDemo Mode=0\n[CENTRAL_DEFAULT]\nData Path=" +
                                                  data + "\nRecord On Admit=0\n");
        const pid_t pid = station.Start({"--ports", std::to_string(monitorPort != 0 ? monitorPort : FreePort()) + "," +
                                                        std::to_string(FreePort())},
                                        OnDisplay(display));
        EXPECT_GT(pid, 0);
        return pid;
    }

    // Whether a window of the station `pid` shows on `display` within the limit.
    static bool WindowShows(const std::string& display, pid_t pid)
    {
        return WaitUntil(
            [&] {
                std::string out;
                testkit::RunTool({"env", "DISPLAY=" + display, "xdotool", "search", "--onlyvisible", "--pid",
                                  std::to_string(pid)},
                                 out);
                return !out.empty();
            },
            kLimit);
    }

    StationProcess station;
};

// What ends the station, and the last line its run log then has (after the time).
struct EndCase
{
    const char* name;
    // Ends the running station `pid`; its display is the test program's unless the case ends a
    // display of its own.
    std::function<void(pid_t pid, testkit::OwnXvfb& own)> end;
    bool ownDisplay;
    bool orderly; // status 0; else the fault's signal ends it
    std::string line;
};

TEST_F(StationEnd, TheRunLogsLastLineSaysHowTheStationEnded)
{
    const EndCase cases[] = {
        {"Exit Program answered Yes",
         [](pid_t, testkit::OwnXvfb&) {
             ASSERT_TRUE(testkit::ClickAt(kToolbarExit));
             XWindow question = 0;
             ASSERT_FALSE(Dialog("Tarvic II", &question).IsRectEmpty()) << "Exit asked nothing";
             // The question has the keyboard: Return is its default answer, Yes.
             ASSERT_TRUE(WaitUntil([&] { return testkit::ActiveWindow() == question; }, std::chrono::seconds(20)));
             ASSERT_TRUE(testkit::PressKeys({"Return"}));
         },
         false, true, "[ END ] Exit Program answered Yes at the station"},
        {"SIGTERM", [](pid_t pid, testkit::OwnXvfb&) { kill(pid, SIGTERM); }, false, true,
         "[ END ] Ended by SIGTERM (a shutdown, a logout or a service manager)"},
        {"SIGINT", [](pid_t pid, testkit::OwnXvfb&) { kill(pid, SIGINT); }, false, true,
         "[ END ] Ended by SIGINT (Ctrl+C in the terminal that started it)"},
        {"a logout's SIGHUP", [](pid_t pid, testkit::OwnXvfb&) { kill(pid, SIGHUP); }, false, true,
         "[ END ] Ended by SIGHUP (the session that started it ended: a logout)"},
        {"a logout's end of the X server", [](pid_t, testkit::OwnXvfb& own) { own.End(); }, true, true,
         "[ END ] Ended as the display went away (the desktop session ended: a logout)"},
        {"a fault", [](pid_t pid, testkit::OwnXvfb&) { kill(pid, SIGSEGV); }, false, false,
         "[ END ] Fault: SIGSEGV (segmentation fault); crash report "},
    };
    for (const EndCase& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(station.program / "Log"); // every row reads its own run log
        testkit::OwnXvfb own;
        bool missing = false;
        if (c.ownDisplay) {
            ASSERT_TRUE(own.Start(SIZE{1024, 768}, missing)) << "the test's own Xvfb did not start";
        }
        const std::string display = c.ownDisplay ? own.Display() : std::getenv("DISPLAY");
        const UINT port = FreePort();
        const pid_t pid = StartOn(display, station.program / "Data", port);
        ASSERT_GT(pid, 0);
        // Started: it serves a monitor (a bed of no patient), and its window shows.
        MonitorSim monitor;
        ASSERT_TRUE(MonitorIsServed(monitor, port, kLimit)) << "the station did not finish its start-up";
        ASSERT_TRUE(WindowShows(display, pid)) << "the station's window did not show";
        // On the program's display the screen shows the station: its clock ticks.
        if (!c.ownDisplay) {
            ASSERT_TRUE(WaitUntil([] { return ClockTicks(); }, kLimit)) << "the station's clock does not tick";
        }
        c.end(pid, own);
        if (HasFatalFailure())
            return;
        const int status = StationProcess::WaitForEnd(pid, kLimit);
        ASSERT_NE(status, -1) << "still running at the deadline\n" << station.RunLogs();
        std::vector<std::string> paths;
        const std::string reports = TakeCrashReports(station.program / "MemoryDump", &paths);
        if (c.orderly)
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status << reports;
        else
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGSEGV) << "status " << status;
        std::string expected = c.line;
        if (!c.orderly)
            for (const std::string& path : paths)
                expected += path;
        EXPECT_EQ(station.LastRunLogLine(), expected) << station.RunLogs();
    }
}

// The X server ends while the station paints two live beds (two monitor simulator programs):
// whatever the station was drawing or waiting for at that moment, it ends in order and its run
// log says the display went away. Ten times, each a fresh start on a server of its own, so that
// the end comes at many moments of its painting.
TEST_F(StationEnd, EndsInOrderWheneverTheXServerEndsUnderItsLiveBeds)
{
    constexpr int kEnds = 10;
    for (int end = 1; end <= kEnds; ++end) {
        SCOPED_TRACE("end " + std::to_string(end));
        fs::remove_all(station.program / "Log");
        testkit::OwnXvfb own;
        bool missing = false;
        ASSERT_TRUE(own.Start(SIZE{1024, 768}, missing)) << "the test's own Xvfb did not start";
        const UINT port = FreePort();
        const pid_t pid = StartOn(own.Display(), station.program / "Data", port);
        ASSERT_GT(pid, 0);
        ASSERT_TRUE(testkit::WaitForListener(port, kLimit, pid)) << station.StandardError();
        std::vector<std::unique_ptr<MonitorSimProcess>> monitors;
        for (const BedPatient& patient : kBeds)
            monitors.push_back(StartMonitor(port, patient));
        // Its window shows, both beds are taken, and each has had its numbers answered since: the
        // beds paint.
        ASSERT_TRUE(WindowShows(own.Display(), pid)) << "the station's window did not show";
        for (auto& monitor : monitors) {
            ASSERT_TRUE(monitor->WaitTaken(kLimit)) << monitor->Output();
            ASSERT_TRUE(WaitUntil([&] { return monitor->Output().find("station: A0 F1 C1") != std::string::npos; },
                                  kLimit))
                << monitor->Output();
        }

        own.End();
        const int status = StationProcess::WaitForEnd(pid, kLimit);
        ASSERT_NE(status, -1) << "still running at the deadline\n" << station.RunLogs();
        const std::string reports = TakeCrashReports(station.program / "MemoryDump");
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status << reports;
        EXPECT_EQ(station.LastRunLogLine(), "[ END ] Ended as the display went away (the desktop session ended: a logout)")
            << station.RunLogs();
        if (HasFailure())
            return;
    }
}

TEST_F(StationEnd, ASigtermKeepsTheAdmissionsAndTheNextStartOffersThemBackInOneBox)
{
    // The station with both beds admitted, bed 1 recording.
    testkit::TempFolder parent;
    const pid_t child = testkit::StartChild("admitting-station", parent.Dir());
    ASSERT_GT(child, 0);
    testkit::KilledAtEnd stopChild{child};
    ASSERT_TRUE(WaitUntil([&] { return parent.Exists("station"); }, kLimit));
    RemovedAtEnd first;
    UINT port = 0;
    {
        std::istringstream named(parent.Read("station"));
        named >> first.path >> port;
    }
    std::vector<std::unique_ptr<MonitorSimProcess>> monitors;
    for (const BedPatient& patient : kBeds)
        monitors.push_back(StartMonitor(port, patient));
    ASSERT_TRUE(WaitUntil([&] { return parent.Exists("admitted") || waitpid(child, nullptr, WNOHANG) != 0; }, kLimit))
        << monitors[0]->Output() << monitors[1]->Output();
    ASSERT_TRUE(parent.Exists("admitted")) << "the station ended before both beds were admitted";
    const std::string study = parent.Read("recording");

    ASSERT_EQ(kill(child, SIGTERM), 0);
    const int status = testkit::WaitForChild(child);
    stopChild.pid = -1;
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    EXPECT_EQ(StationProcess::LastLineOfNewestLog(first.path + "/Log"),
              "[ END ] Ended by SIGTERM (a shutdown, a logout or a service manager)");
    // The orderly end completed the recording and its row, as Exit would have.
    const std::string stem = first.path + "/Data/Records/" + std::string(MakeRecordFileStem("P1001", study.c_str()));
    EXPECT_FALSE(fs::exists(stem + ".TMP"));
    ASSERT_TRUE(fs::exists(stem + ".FMF"));
    const LONG recorded = LONG(nrdata::record::RecordCountOf(fs::file_size(stem + ".FMF")));
    EXPECT_GE(recorded, 10);
    {
        KTAdo db;
        ASSERT_EQ(db.ConnectDB((first.path + "/Data/TarvicII.mdb").c_str(), tarvic::kDatabasePassword), 1);
        TBLStudy row(&db);
        row.S_ID = "P1001";
        row.S_STUDY_ID = study.c_str();
        ASSERT_EQ(row.Get(), 1);
        EXPECT_EQ(row.S_LENGTH, recorded);
        db.Disconnect();
    }
    for (auto& monitor : monitors)
        monitor->WaitForEnd(kLimit); // the station said goodbye

    // The next start names both patients at their beds and offers them back, in one box that has
    // the keyboard.
    const UINT nextPort = FreePort();
    const pid_t pid = StartOn(std::getenv("DISPLAY"), first.path + "/Data", nextPort);
    ASSERT_GT(pid, 0);
    XWindow boxWindow = 0;
    const CRect box = Dialog("Tarvic II", &boxWindow);
    ASSERT_FALSE(box.IsRectEmpty()) << "the start said nothing of the admissions\n"
                                    << station.RunLogs() << station.StandardError()
                                    << testkit::ReadText(first.path + "/Log/run.log");
    ASSERT_TRUE(WaitUntil([&] { return testkit::ActiveWindow() == boxWindow; }, std::chrono::seconds(20)))
        << "the box does not have the keyboard";
    Picture("tarvic_StationEnd_StartAfterSigterm");
    testkit::TempFolder temp;
    const platform::Image shown = testkit::PaintedShot(box, temp / "box.png");
    const std::string told =
        "The central station was not ended by \"Exit Program\" last time: the system ended it, or its desktop "
        "session ended. These patients were admitted then:\n"
        "- MARY LEE (P1001) at bed 1, being recorded\n"
        "- ANN KIM (P1002) at bed 2\n\n"
        "Admit them to these beds again? Each is admitted as soon as the monitor of her bed is connected and names "
        "her, and a bed that was being recorded is recorded again.";
    // Yes, by the keyboard (the box on the screen is compared with the text once it is answered:
    // a box the test shows would take the keyboard).
    ASSERT_TRUE(testkit::PressKeys({"Return"}));
    ASSERT_TRUE(testkit::WaitForNoBox("^Tarvic II$"));
    const platform::Image expected = BoxShowing(told, MB_YESNO | MB_ICONQUESTION, shown);
    testkit::SaveForReview(expected, "tarvic_StationEnd_StartAfterSigtermExpected");
    EXPECT_EQ(testkit::DifferingPixels(shown, expected), 0) << "the box does not say:\n" << told;

    // The monitors come back, still holding their patients.
    monitors.clear();
    for (const BedPatient& patient : kBeds)
        monitors.push_back(StartMonitor(nextPort, patient));
    for (size_t i = 0; i < monitors.size(); ++i) {
        const std::string taken = std::string("patient: ") + kBeds[i].id + " " + kBeds[i].last + " " + kBeds[i].first;
        EXPECT_TRUE(WaitUntil([&] { return monitors[i]->Output().find(taken) != std::string::npos; }, kLimit))
            << "bed " << kBeds[i].bed << " was not admitted again\n"
            << monitors[i]->Output() << station.RunLogs();
    }
    // Bed 1 records again, a study of its own.
    EXPECT_TRUE(WaitUntil(
        [&] {
            std::error_code error;
            for (const auto& entry : fs::directory_iterator(first.path + "/Data/Records", error))
                if (entry.path().extension() == ".TMP" && entry.path().filename().string().rfind("P1001_", 0) == 0)
                    return true;
            return false;
        },
        kLimit))
        << "bed 1 is not recorded again\n"
        << station.RunLogs();
    Picture("tarvic_StationEnd_AdmittedAgain");
    kill(pid, SIGTERM);
    EXPECT_NE(StationProcess::WaitForEnd(pid, kLimit), -1);
}

} // namespace
