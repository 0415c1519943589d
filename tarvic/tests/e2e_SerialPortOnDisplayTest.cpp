// End to end on a display: the TarvicII program with its serial port COM1 mapped, in its ini file,
// to a device that does not exist. The station says so in one box over the running station (a
// picture of it is kept for review) and in one run-log line, naming the port, the device and
// why; its clock runs behind the box, and once the box is answered the station goes on trying the
// port every second without another box or line.
#include "support/RecordingFaults.h"
#include "support/ScreenPlaces.h"
#include "support/StationProcess.h"

#include "testkit/Xvfb.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace stationtest;

namespace {

class SerialPortOnDisplay : public testkit::XvfbWindowManagerTest
{
protected:
    void TearDown() override
    {
        if (HasFailure())
            Picture("tarvic_SerialPort_failed");
        if (pid > 0) {
            kill(pid, SIGTERM);
            StationProcess::WaitForEnd(pid, std::chrono::seconds(30));
        }
    }

    StationProcess station;
    pid_t pid{-1};
};

TEST_F(SerialPortOnDisplay, APortWhoseDeviceDoesNotExistIsToldOnceOverTheRunningStation)
{
    station.program.MakeDir("Data");
    station.program.Write("TarvicII.ini", "[CENTRAL_DEMO]\nWindow Mode=0\nDemo Mode=0\n[CENTRAL_DEFAULT]\nData Path=" +
                                              (station.program / "Data") +
                                              "\n[CENTRAL_SYSTEM]\nSerial Name1=1\n[SERIAL_DEVICES]\nCOM1=/dev/nonexistent\n");
    station.home.Write(".asoundrc", "pcm.!default { type null }\n");
    pid = station.Start(FreePortsArguments(), {std::string("DISPLAY=") + std::getenv("DISPLAY"), "PLATFORM_HOST=gtk",
                                               "GSETTINGS_BACKEND=memory", "NO_AT_BRIDGE=1"});
    const testkit::XWindow mainWindow = pid > 0 ? testkit::WaitForMainWindowOf(pid) : 0;
    ASSERT_NE(mainWindow, 0u);

    const CRect box = Dialog("Tarvic II", nullptr, mainWindow);
    ASSERT_FALSE(box.IsRectEmpty()) << "the station said nothing\n" << station.RunLogs();
    Picture("tarvic_SerialPortNotOpened");
    EXPECT_TRUE(ClockTicks()) << "the clock stood still behind the box";
    const std::string line = "[ SERIAL PORT ] COM1 - /dev/nonexistent cannot be opened: the device does not exist "
                             "(No such file or directory)";
    EXPECT_EQ(Count(station.RunLogs(), line), 1) << station.RunLogs();

    ASSERT_TRUE(testkit::ClickAt(CPoint(box.CenterPoint().x, box.bottom - 22)));
    ASSERT_TRUE(testkit::WaitForNoBox("^Tarvic II$"));
    // Seconds go by, the port is tried at each: nothing more is said.
    for (int second = 0; second < 4; ++second)
        EXPECT_TRUE(ClockTicks());
    EXPECT_EQ(testkit::ShownWindowsOf(pid), std::vector<testkit::XWindow>{mainWindow});
    EXPECT_EQ(Count(station.RunLogs(), "[ SERIAL PORT ]"), 1) << station.RunLogs();
}

} // namespace
