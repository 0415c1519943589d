// The identity-conflict box on a real display (the test program's own Xvfb with openbox), the
// station full screen with one admitted bed. The bed's monitor announces another patient; the
// nurse reads the box and closes it with a click. Then another link takes the bed from its
// address (the monitor restarted, or another device behind the same converter) and announces its
// number and its patient one after the other, as a monitor on a slow line does: the box it brings
// says what this link announced, read from the box's text as each packet comes, and never the
// patient the link before it announced. Pictures of each box go to build/pictures/.
#include "support/StationOnDisplay.h"

#include "testkit/Golden.h"
#include "testkit/TempFolder.h"
#include "testkit/Xvfb.h"

#include <gtest/gtest.h>

using namespace stationtest;
using testkit::XWindow;

namespace {

class ConflictBoxOnDisplay : public StationOnDisplayTest
{
protected:
    HWND Box() { return Manager().IdentityConflictBox(); }

    // The box's text as its window holds it, once the X server shows the box where the station
    // put it; empty when no box showed.
    std::string ShownBoxText()
    {
        std::string text;
        Pump([&] {
            testkit::PresentNow();
            if (testkit::ShownOnDisplay(Box()) == 0)
                return false;
            text = testkit::MessageBoxText(Box());
            return true;
        });
        return text;
    }

    // Waits until the open box's text holds `words`; the text it has then.
    std::string BoxTextOnceItSays(const std::string& words)
    {
        std::string text;
        Pump([&] {
            text = ShownBoxText();
            return text.find(words) != std::string::npos;
        });
        return text;
    }

    void PictureOfBox(const std::string& state)
    {
        testkit::PresentNow();
        const XWindow shown = testkit::ShownOnDisplay(Box());
        ASSERT_NE(shown, 0u);
        testkit::SaveForReview(testkit::ScreenShot(testkit::FrameOnScreen(shown), temp / "box.png"),
                               "tarvic_ConflictBox_" + state);
    }

    // The nurse closes the box with a click on its OK button on the screen.
    void CloseBox()
    {
        const HWND box = Box();
        ASSERT_NE(box, nullptr);
        CRect ok;
        ::GetWindowRect(::GetDlgItem(box, IDOK), &ok);
        ASSERT_TRUE(testkit::ClickAt(ok.CenterPoint()));
        ASSERT_TRUE(Pump([&] { return !::IsWindow(box); })) << "the click on OK did not close the box";
    }

    // The monitor announces one packet of its identity, and the station has answered it.
    void Announce(MonitorSim& sim, const monitorsim::Bytes& packet)
    {
        ASSERT_TRUE(sim.Send(packet));
        Await(sim, 1);
    }

    testkit::TempFolder temp;
};

TEST_F(ConflictBoxOnDisplay, TheBoxOfASecondLinkSaysWhatThatLinkAnnounced)
{
    StartStation({.windowMode = 0, .extraDefault = "Display Mode=1\n"});
    ASSERT_TRUE(Pump([&] {
        const XWindow main = testkit::WaitForMainWindowOf(getpid(), std::chrono::milliseconds(1));
        return main != 0 && frame->IsWindowVisible();
    })) << "the station did not show";
    MonitorSim* first = nullptr;
    NyraClientInfo* bed = ConnectMonitor("127.0.0.2", &first);
    ASSERT_NE(bed, nullptr);
    TBLPatient mary(&g_Database);
    mary.P_ID = "P1001";
    mary.P_FIRST_NAME = "MARY";
    mary.P_LAST_NAME = "LEE";
    AdmitPatient(bed, *first, mary);
    ASSERT_TRUE(bed->IsAdmitted());

    // The first link announces FAY FOX.
    first->SetPatient("SIM-0007", "FAY", "FOX");
    ASSERT_NO_FATAL_FAILURE(Announce(*first, first->PatientPacket()));
    std::string text = ShownBoxText();
    EXPECT_NE(text.find("announces the patient FAY FOX (SIM-0007)"), std::string::npos) << text;
    ASSERT_NO_FATAL_FAILURE(PictureOfBox("FirstLinkFayFox"));
    ASSERT_NO_FATAL_FAILURE(CloseBox());

    // Another link from the bed's address: its connect notice, then its number, then its patient.
    MonitorSim* second = Dial("127.0.0.2");
    ASSERT_NO_FATAL_FAILURE(Announce(*second, second->ConnectPacket()));
    ASSERT_EQ(BedFrom("127.0.0.2"), bed) << "the link did not take the bed";
    second->SetMonitorNumber(3);
    ASSERT_NO_FATAL_FAILURE(Announce(*second, second->MonitorPacket()));
    text = ShownBoxText();
    EXPECT_NE(text.find("now sends the number 3; the bed had the number 1."), std::string::npos) << text;
    EXPECT_EQ(text.find("FAY"), std::string::npos) << "the box tells what the link before announced\n" << text;
    ASSERT_NO_FATAL_FAILURE(PictureOfBox("SecondLinkNumber"));

    second->SetPatient("SIM-0008", "GIA", "ROSS");
    ASSERT_NO_FATAL_FAILURE(Announce(*second, second->PatientPacket()));
    text = BoxTextOnceItSays("GIA ROSS");
    EXPECT_NE(text.find("now sends the number 3; the bed had the number 1. The screen shows her bed as bed 3 now. "
                        "It announces the patient GIA ROSS (SIM-0008)."),
              std::string::npos)
        << text;
    EXPECT_EQ(text.find("FAY"), std::string::npos) << "the box tells what the link before announced\n" << text;
    ASSERT_NO_FATAL_FAILURE(PictureOfBox("SecondLinkNumberAndPatient"));
    ASSERT_NO_FATAL_FAILURE(CloseBox());
    EXPECT_EQ(bed->GetAdmittedPatient().P_ID, CString("P1001")) << "the bed let go of its patient";
}

} // namespace
