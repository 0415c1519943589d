// An admitted bed whose monitor announces another patient, or whose address brings a monitor
// with another number: the bed keeps its patient, and the nurse is told in a box once per
// conflict (not at every resend; again for a new patient, a new number, or after a discharge and
// admission), the number and the patient of one announcement in one box, one box at a time and
// none over the beds' captions or over the alarm-sound box. A number the station itself gave the
// monitor is no conflict. The box names the bed by the number the screen shows, and a number
// another bed has is a clash that names that bed.
#include "support/StationHarness.h"

#include "platform/sys/Sound.h"
#include "platform/ui/dialogs/MessageBoxDialog.h"
#include "testkit/ControlParent.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace stationtest;

namespace {

class IdentityConflicts : public ::testing::Test
{
protected:
    IdentityConflicts() { platform::SetSoundSink(m_sound); }
    ~IdentityConflicts() override
    {
        m_sims.clear();
        m_station.reset();
        platform::SetSoundSink(nullptr);
    }

    // A monitor (number `number`, patient SIM-0001) that became a bed and announced itself.
    NyraClientInfo* AddBed(int number)
    {
        NyraClientSock* sock = nullptr;
        m_sims.push_back(m_station->ConnectMonitor(sock));
        MonitorSim& sim = *m_sims.back();
        NyraClientInfo* bed = m_station->Attach(sim, sock);
        if (bed == nullptr)
            return nullptr;
        sim.SetMonitorNumber(number);
        Exchange(sim, sim.ConnectPacket(), 1);
        Settle(sim, Join({ sim.MonitorPacket(), sim.PatientPacket() }));
        return bed;
    }

    // Admits `id` (MARY LEE) to the bed; its monitor takes her.
    void Admit(NyraClientInfo* bed, MonitorSim& sim, const char* id)
    {
        TBLPatient patient;
        patient.P_ID = id;
        patient.P_FIRST_NAME = "MARY";
        patient.P_LAST_NAME = "LEE";
        patient.P_BIRTHDAY = COleDateTime(1990, 3, 4, 0, 0, 0);
        bed->Admit(patient);
        ASSERT_TRUE(PumpUntil([&] {
            sim.Poll(0);
            return bed->IsAdmitted() == 1;
        }));
    }

    // The monitor announces number `number` and the patient (id, first, last) in one burst; the
    // station has handled it, and the boxes it asked for are up.
    static void Announce(MonitorSim& sim, int number, const char* id, const char* first, const char* last)
    {
        sim.SetMonitorNumber(number);
        sim.SetPatient(id, first, last);
        Settle(sim, Join({ sim.MonitorPacket(), sim.PatientPacket() }));
        testkit::Pump();
    }

    NyraClientManager& Manager() { return m_station->manager; }
    CWnd* Box() { return CWnd::FromHandle(Manager().IdentityConflictBox()); }
    std::string BoxText()
    {
        CString text;
        if (CWnd* box = Box(); box != nullptr && box->GetDlgItem(CMessageBoxDialog::kTextId) != nullptr)
            box->GetDlgItem(CMessageBoxDialog::kTextId)->GetWindowText(text);
        return text.GetString();
    }
    // The nurse closes the box by its OK button.
    void CloseBox()
    {
        CWnd* box = Box();
        ASSERT_NE(box, nullptr);
        CRect ok;
        box->GetDlgItem(IDOK)->GetWindowRect(&ok);
        const HWND closed = box->GetSafeHwnd();
        testkit::ClickPumped(ok.CenterPoint());
        ASSERT_TRUE(PumpUntil([&] { return !::IsWindow(closed); }));
        testkit::Pump();
    }
    std::vector<std::string> RunLogWith(const std::string& what) const
    {
        std::vector<std::string> found;
        for (const std::string& line : m_log.Lines())
            if (line.find(what) != std::string::npos)
                found.push_back(line);
        return found;
    }

    std::shared_ptr<platform::FakeSoundSink> m_sound { std::make_shared<platform::FakeSoundSink>() };
    RunLogFile m_log;
    std::unique_ptr<Station> m_station { std::make_unique<Station>() };
    std::vector<std::unique_ptr<MonitorSim>> m_sims;
};

TEST_F(IdentityConflicts, AreToldOncePerConflictAndTheBedKeepsItsPatient)
{
    NyraClientInfo* bed = AddBed(1);
    ASSERT_NE(bed, nullptr);
    MonitorSim& sim = *m_sims.back();
    // A conflict before any admission is none: nothing is filed under a patient.
    Announce(sim, 1, "SIM-0009", "EVA", "NONE");
    ASSERT_NO_FATAL_FAILURE(Admit(bed, sim, "P1001"));

    struct Step
    {
        const char* what;
        int number;
        const char* id;
        const char* first;
        const char* last;
        int told;             // conflicts told so far
        const char* boxSays;  // the open box's text, or null for none
    };
    const Step steps[] = {
        { "the admitted patient again", 1, "P1001", "MARY", "LEE", 0, nullptr },
        { "another patient", 1, "SIM-0002", "BEA", "OTHER", 1,
          "The monitor of bed 1 announces the patient BEA OTHER (SIM-0002), but MARY LEE (P1001) is admitted to "
          "this bed.\n\nThe bed keeps MARY LEE (P1001): everything this monitor sends is shown and recorded under "
          "her name. The monitor has been sent her details again.\n\nIf the monitor now belongs to another mother, "
          "discharge MARY LEE (P1001) from this bed, then admit the new mother." },
        { "the same patient resent", 1, "SIM-0002", "BEA", "OTHER", 1, "announces the patient BEA OTHER (SIM-0002)" },
        { "and resent again", 1, "SIM-0002", "BEA", "OTHER", 1, "announces the patient BEA OTHER (SIM-0002)" },
        // A monitor with another number and a patient without name or id: one box says both,
        // in place of the one before.
        { "another number and no patient", 3, "", "", "", 2,
          "The monitor of the bed where MARY LEE (P1001) is admitted now sends the number 3; the bed had the "
          "number 1. The screen shows her bed as bed 3 now. It announces the patient (none entered).\n\nThe bed "
          "keeps MARY LEE (P1001): everything this monitor sends is shown and recorded under her name. The monitor "
          "has been sent her details again.\n\nIf the number was not changed on purpose, set this monitor's number "
          "back to 1 at the monitor. If the monitor now belongs to another mother, discharge MARY LEE (P1001) from "
          "this bed, then admit the new mother." },
        { "that monitor resends", 3, "", "", "", 2, "now sends the number 3" },
        { "the first patient again", 1, "SIM-0002", "BEA", "OTHER", 2, "now sends the number 3" },
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        Announce(sim, step.number, step.id, step.first, step.last);
        EXPECT_EQ(Manager().IdentityConflictsTold(), step.told);
        if (step.boxSays == nullptr)
            EXPECT_EQ(Box(), nullptr);
        else
            EXPECT_NE(BoxText().find(step.boxSays), std::string::npos) << BoxText();
        // The bed keeps its patient, and the monitor is sent her again.
        EXPECT_EQ(bed->GetAdmittedPatient().P_ID, CString("P1001"));
        EXPECT_EQ(bed->GetPatientPacket().GetPatientId(), CString("P1001"));
        EXPECT_EQ(sim.Patient().GetPatientId(), CString("P1001"));
    }
    EXPECT_EQ(RunLogWith("[ OTHER PATIENT ]").size(), 6u);
    EXPECT_EQ(RunLogWith("[ OTHER MONITOR ] - Monitor 3 from the address of bed 1").size(), 1u);

    // The nurse closes the box: a resend brings none, a new pair of number and patient does.
    ASSERT_NO_FATAL_FAILURE(CloseBox());
    Announce(sim, 1, "SIM-0002", "BEA", "OTHER");
    EXPECT_EQ(Box(), nullptr);
    Announce(sim, 3, "SIM-0002", "BEA", "OTHER");
    EXPECT_EQ(Manager().IdentityConflictsTold(), 3);
    EXPECT_NE(BoxText().find("where MARY LEE (P1001) is admitted now sends the number 3; the bed had the number 1. "
                             "The screen shows her bed as bed 3 now. It announces the patient BEA OTHER (SIM-0002)."),
              std::string::npos)
        << BoxText();
    ASSERT_NO_FATAL_FAILURE(CloseBox());

    // Discharged and admitted again: the same announcement is a conflict of the new admission.
    bed->Discharge();
    Announce(sim, 1, "SIM-0002", "BEA", "OTHER");
    EXPECT_EQ(Box(), nullptr) << "a bed without a patient has no conflict";
    ASSERT_NO_FATAL_FAILURE(Admit(bed, sim, "P1003"));
    Announce(sim, 1, "SIM-0002", "BEA", "OTHER");
    EXPECT_EQ(Manager().IdentityConflictsTold(), 4);
    EXPECT_NE(BoxText().find("but MARY LEE (P1003) is admitted"), std::string::npos) << BoxText();
}

TEST_F(IdentityConflicts, ANumberTheStationGaveTheMonitorIsNoConflict)
{
    NyraClientInfo* bed = AddBed(1);
    ASSERT_NE(bed, nullptr);
    MonitorSim& sim = *m_sims.back();
    ASSERT_NO_FATAL_FAILURE(Admit(bed, sim, "P1001"));

    // The device page sends number 4; the monitor takes it and announces it from then on.
    PKMonitor_v110 settings = bed->GetMonitorPacket();
    settings.SetMonitorNumber(4);
    bed->Send_Monitor(const_cast<BYTE*>(settings.GetPacket()), UINT(settings.GetPacketSize()));
    ASSERT_TRUE(PumpUntil([&] {
        sim.Poll(0);
        return bed->IsWaitingAck(NyraClientInfo::WAIT_ACK_MONITOR) == 0;
    }));
    bed->SetMonitorPacket(settings);
    Announce(sim, 4, "P1001", "MARY", "LEE");
    EXPECT_EQ(Manager().IdentityConflictsTold(), 0);
    EXPECT_EQ(Box(), nullptr);
}

// Another link takes the admitted bed (the monitor restarted, or another device from its
// address) and announces its number and its patient in separate passes: each box says only what
// this link announced, never the patient or the number of the link before it, and names the bed
// as the screen labels it at that moment.
TEST_F(IdentityConflicts, ASecondLinkIsJudgedByWhatItAnnouncedAlone)
{
    struct Announcement
    {
        bool settings; // its settings packet (the number), else its patient packet
        int number;
        const char* first;
        const char* says; // null: no box
    };
    const struct
    {
        const char* what;
        int firstLinkNumber;
        Announcement second[2];
    } cases[] = {
        { "its number first, then the admitted patient",
          1,
          { { true, 3, "MARY", "now sends the number 3; the bed had the number 1." },
            { false, 3, "MARY", "now sends the number 3; the bed had the number 1." } } },
        { "its number first, then another patient",
          1,
          { { true, 3, "MARY", "now sends the number 3; the bed had the number 1." },
            { false, 3, "GIA", "It announces the patient GIA ROSS (SIM-0008)." } } },
        // Its patient alone says nothing yet: the bed still shows the number of the link before.
        { "another patient first, then its number",
          3,
          { { false, 3, "GIA", nullptr },
            { true, 1, "GIA", "The monitor of bed 1 announces the patient GIA ROSS (SIM-0008)" } } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m_sims.clear();
        m_station = std::make_unique<Station>();
        NyraClientInfo* bed = AddBed(1);
        ASSERT_NE(bed, nullptr);
        ASSERT_NO_FATAL_FAILURE(Admit(bed, *m_sims.back(), "P1001"));
        // The first link announces FAY FOX; the nurse reads it and closes the box.
        Announce(*m_sims.back(), c.firstLinkNumber, "SIM-0007", "FAY", "FOX");
        EXPECT_NE(BoxText().find("FAY FOX (SIM-0007)"), std::string::npos) << BoxText();
        ASSERT_NO_FATAL_FAILURE(CloseBox());

        NyraClientSock* sock = nullptr;
        m_sims.push_back(m_station->ConnectMonitor(sock));
        MonitorSim& second = *m_sims.back();
        Manager().ReConnected(sock, Manager().FindClient(bed, 0));
        Exchange(second, second.ConnectPacket(), 1);
        for (const Announcement& step : c.second) {
            second.SetMonitorNumber(step.number);
            second.SetPatient(step.first == std::string("MARY") ? "P1001" : "SIM-0008", step.first,
                              step.first == std::string("MARY") ? "LEE" : "ROSS");
            Settle(second, step.settings ? second.MonitorPacket() : second.PatientPacket());
            testkit::Pump();
            const std::string text = BoxText();
            if (step.says == nullptr)
                EXPECT_EQ(Box(), nullptr) << text;
            else
                EXPECT_NE(text.find(step.says), std::string::npos) << text;
            EXPECT_EQ(text.find("FAY"), std::string::npos) << "the box says what the link before announced\n" << text;
        }
    }
}

// A number another bed carries: the box names that bed by its number and its patient, or says that
// none is admitted to it, and asks for the monitor's number to be set right; a number no bed can
// carry leaves her bed with the dash the screen shows for it. Both beds of a shared number are
// marked, and only while they share it.
TEST_F(IdentityConflicts, ANumberAnotherBedHasIsAClashThatNamesThatBed)
{
    NyraClientInfo* mary = AddBed(1);
    NyraClientInfo* other = AddBed(2);
    ASSERT_NE(mary, nullptr);
    ASSERT_NE(other, nullptr);
    MonitorSim& sim = *m_sims[0];
    ASSERT_NO_FATAL_FAILURE(Admit(mary, sim, "P1001"));

    struct Step
    {
        int number;
        const char* boxSays;
        bool shared;
    };
    const Step steps[] = {
        { 2,
          "The monitor of the bed where MARY LEE (P1001) is admitted now sends the number 2; the bed had the number 1. "
          "The screen shows her bed as bed 2 now. Bed 2, with no patient admitted, already has this number: two beds "
          "now show the number 2, both marked in red.\n\nThe bed keeps MARY LEE (P1001): everything this monitor "
          "sends is shown and recorded under her name.\n\nSet this monitor's number right at the monitor, back to 1 "
          "or to a number no other bed has: two beds must not share a number.",
          true },
        { 20,
          "The monitor of the bed where MARY LEE (P1001) is admitted now sends the number 20, which is no bed number; "
          "the bed had the number 1. The screen shows her bed with \"-\" for its number now.\n\nThe bed keeps MARY "
          "LEE (P1001): everything this monitor sends is shown and recorded under her name.\n\nIf the number was not "
          "changed on purpose, set this monitor's number back to 1 at the monitor.",
          false },
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.number);
        Announce(sim, step.number, "P1001", "MARY", "LEE");
        EXPECT_EQ(BoxText(), step.boxSays);
        EXPECT_EQ(mary->IsNumberShared(), step.shared);
        EXPECT_EQ(other->IsNumberShared(), step.shared);
        ASSERT_NO_FATAL_FAILURE(CloseBox());
    }
}

// Two beds in the grid of two on a station without sound: its box is up, and conflicts of both
// beds come. One conflict box at a time, the station still taking input, no box over the beds'
// caption bars and numbers nor over the other box; the second bed's conflict follows once the
// first is closed.
TEST_F(IdentityConflicts, BoxesComeOneAfterAnotherClearOfTheBedsReadingsAndOfTheSoundBox)
{
    m_station->parent.ShowWindow(SW_SHOW);
    Manager().SetDisplayMode(DISPMODE_2CH, TRUE);
    Manager().ResetLayout(0, 0, 800, 600);
    m_sound->SetFailing(true);
    Manager().StartAlarm();
    ASSERT_TRUE(PumpUntil([&] { return Manager().AlarmSoundBox() != nullptr; }));

    std::vector<NyraClientInfo*> beds;
    for (int number : { 1, 2 }) {
        beds.push_back(AddBed(number));
        ASSERT_NE(beds.back(), nullptr);
        ASSERT_NO_FATAL_FAILURE(Admit(beds.back(), *m_sims.back(), number == 1 ? "P1001" : "P1002"));
    }
    Announce(*m_sims[0], 1, "SIM-0002", "BEA", "OTHER");
    Announce(*m_sims[1], 2, "SIM-0003", "UTA", "THIRD");
    EXPECT_EQ(Manager().IdentityConflictsTold(), 2);
    ASSERT_NE(Box(), nullptr);
    EXPECT_NE(BoxText().find("The monitor of bed 1 announces"), std::string::npos) << BoxText();
    EXPECT_TRUE(Box()->IsWindowVisible());
    EXPECT_TRUE(m_station->parent.IsWindowEnabled()) << "the box does not leave the station in use";

    const auto clearOfCaptionsAndSoundBox = [&](const char* layout) {
        SCOPED_TRACE(layout);
        CRect box, sound;
        Box()->GetWindowRect(&box);
        ::GetWindowRect(Manager().AlarmSoundBox(), &sound);
        CRect overlap;
        EXPECT_FALSE(overlap.IntersectRect(&box, &sound)) << "the box hides the alarm-sound box";
        for (const CRect& reading : ReadingsOnScreen(beds)) {
            EXPECT_FALSE(overlap.IntersectRect(&box, &reading))
                << "the box covers a caption or a value at " << reading.left << "," << reading.top;
            EXPECT_FALSE(overlap.IntersectRect(&sound, &reading))
                << "the sound box covers a caption or a value at " << reading.left << "," << reading.top;
        }
    };
    clearOfCaptionsAndSoundBox("two beds");
    for (const auto& [mode, name] : { std::pair { DISPMODE_4CH, "four beds" }, std::pair { DISPMODE_8CH, "eight beds" },
                                      std::pair { DISPMODE_16CH, "sixteen beds" }, std::pair { DISPMODE_1CH, "one bed enlarged" } }) {
        Manager().SetDisplayMode(mode, TRUE);
        testkit::Pump();
        clearOfCaptionsAndSoundBox(name);
    }

    ASSERT_NO_FATAL_FAILURE(CloseBox());
    ASSERT_NE(Box(), nullptr) << "the second bed's conflict did not follow";
    EXPECT_NE(BoxText().find("The monitor of bed 2 announces the patient UTA THIRD (SIM-0003), but MARY LEE (P1002)"),
              std::string::npos)
        << BoxText();
    clearOfCaptionsAndSoundBox("the second box");
    ASSERT_NO_FATAL_FAILURE(CloseBox());
    EXPECT_EQ(Box(), nullptr);
    EXPECT_NE(Manager().AlarmSoundBox(), nullptr) << "the sound box went with the others";
}

} // namespace
