// The box that tells a serial port cannot be opened, on a real display (the test program's own
// Xvfb with openbox), the station full screen with COM1 mapped in its ini file to a device that
// does not exist. The ward's IT person then edits the ini file while the box is open: first to
// another device that does not exist either, then to a device that works (a pseudo-terminal).
// The box says what is so now: it names the device of the latest attempt, read from the box's
// text as the X server shows it, and it goes once the port opens; the run log names each device
// once. Pictures of each state go to build/pictures/.
#include "support/RecordingFaults.h"
#include "support/StationOnDisplay.h"

#include "tarvic/serial/CSerialPortManager.h"

#include "testkit/Golden.h"
#include "testkit/SerialFarEnd.h"
#include "testkit/TempFolder.h"
#include "testkit/Xvfb.h"

#include <gtest/gtest.h>

using namespace stationtest;
using testkit::XWindow;

namespace {

class SerialPortBoxOnDisplay : public StationOnDisplayTest
{
protected:
    HWND Box() { return view->GetSerialPortManager()->GetFaults().GetBox(); }

    // The text of the box the X server shows, once it holds `words`; the text it has then
    // (empty when no box showed).
    std::string ShownTextOnceItSays(const std::string& words)
    {
        std::string text;
        Pump([&] {
            testkit::PresentNow();
            text = testkit::ShownOnDisplay(Box()) != 0 ? testkit::MessageBoxText(Box()) : std::string();
            return text.find(words) != std::string::npos;
        });
        return text;
    }

    void Picture(const std::string& state)
    {
        testkit::PresentNow();
        testkit::SaveForReview(testkit::ScreenShot(CRect(CPoint(0, 0), CSize(kScreen)), temp / "screen.png"),
                               "tarvic_SerialPortBox_" + state);
    }

    testkit::TempFolder temp;
};

TEST_F(SerialPortBoxOnDisplay, TheBoxNamesTheDeviceOfNowAndGoesOnceThePortWorks)
{
    const RunLogHere log(folder / "run.log");
    const std::string gone = folder / "ttyUSB-gone", moved = folder / "ttyUSB-moved";
    // The ward's IT person maps COM1 in the station's ini file.
    const SerialDevicesInIni devices(folder / "TarvicII.ini");
    StartStation({.windowMode = 0, .serialPort = 1, .extraSections = "[SERIAL_DEVICES]\nCOM1=" + gone + "\n"});

    const std::string says = ") cannot be opened: the device does not exist. No monitor can connect on it.";
    std::string text = ShownTextOnceItSays("Serial port COM1 (" + gone + says);
    ASSERT_NE(text.find(gone), std::string::npos) << "no box named the device\n" << text;
    Picture("Gone");

    // Mapped to another device that is missing as well: the open box names that one.
    ASSERT_TRUE(devices.Map(1, moved));
    text = ShownTextOnceItSays("Serial port COM1 (" + moved + says);
    EXPECT_NE(text.find(moved), std::string::npos) << "the box names the device the port no longer has\n" << text;
    EXPECT_EQ(text.find(gone), std::string::npos) << text;
    Picture("Moved");
    const XWindow shown = testkit::ShownOnDisplay(Box());

    // Mapped to a device that works: the port opens and the box goes.
    testkit::SerialFarEnd line(1, false);
    ASSERT_TRUE(line.Ok());
    ASSERT_TRUE(devices.Map(1, line.SlavePath()));
    EXPECT_TRUE(Pump([&] {
        testkit::PresentNow();
        return Box() == nullptr && testkit::WindowOnScreen(shown).IsRectEmpty();
    })) << "the box stayed after the port opened: " << testkit::MessageBoxText(Box());
    Picture("Works");

    const std::string logged = log.Text();
    for (const std::string& device : {gone, moved})
        EXPECT_EQ(Count(logged, "[ SERIAL PORT ] COM1 - " + device + " cannot be opened: the device does not exist"), 1)
            << logged;
}

} // namespace
