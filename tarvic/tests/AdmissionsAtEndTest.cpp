// The beds' admissions across an end nobody at the station chose: the note the end leaves gives
// back every admission as it was, whatever its texts hold, and only once; an admission offered
// back is made when a monitor of its bed's number names its patient (its bed recording again when
// it was recorded), and dropped, with a run-log line and a box, when that monitor names another
// patient, when she is admitted to another bed or when the database has no such patient.
#include "support/RecordingFaults.h"
#include "support/StationFixture.h"

#include "tarvic/app/AdmissionsAtEnd.h"
#include "tarvic/dialogs/ApplyToMonitor.h"

#include "testkit/TempFolder.h"

#include <gtest/gtest.h>

using namespace stationtest;

namespace {

bool Same(const tarvic::KeptAdmission& a, const tarvic::KeptAdmission& b)
{
    return a.bed == b.bed && a.recording == b.recording && a.patient.P_ID == b.patient.P_ID &&
           a.patient.P_FIRST_NAME == b.patient.P_FIRST_NAME && a.patient.P_LAST_NAME == b.patient.P_LAST_NAME &&
           a.doctor == b.doctor && a.nurse == b.nurse;
}

tarvic::KeptAdmission Admission(int bed, const char* id, const char* first, const char* last, bool recording,
                                const char* doctor = "", const char* nurse = "")
{
    tarvic::KeptAdmission admission;
    admission.bed = bed;
    admission.patient.P_ID = id;
    admission.patient.P_FIRST_NAME = first;
    admission.patient.P_LAST_NAME = last;
    admission.doctor = doctor;
    admission.nurse = nurse;
    admission.recording = recording;
    return admission;
}

TEST(AdmissionsAtEnd, TheNoteGivesBackEveryAdmissionWhateverItsTextsHoldAndOnlyOnce)
{
    testkit::TempFolder data;
    const std::vector<tarvic::KeptAdmission> kept = {
        Admission(1, "P1001", "MARY", "LEE", true, "DR-1", "RN-2"),
        // Texts another program may have put into the database: a tab, a line break, a percent
        // sign, letters beyond ASCII.
        Admission(2, "A\tB%41\n7", "Zoë", "Ö'Neil\r", false),
        Admission(16, "../../x", "", "", false),
    };
    ASSERT_TRUE(tarvic::KeepAdmissions(kept, data.Root()));
    const std::vector<tarvic::KeptAdmission> taken = tarvic::TakeKeptAdmissions(data.Root());
    ASSERT_EQ(taken.size(), kept.size());
    for (size_t i = 0; i < kept.size(); ++i)
        EXPECT_TRUE(Same(taken[i], kept[i])) << "admission " << i << ": " << taken[i].patient.P_ID.GetString();
    EXPECT_TRUE(tarvic::TakeKeptAdmissions(data.Root()).empty()) << "told a second time";
}

class AdmittedAgain : public StationTest
{
protected:
    // A monitor from `address` with monitor number `number` that names `patient`; its bed.
    NyraClientInfo* MonitorNaming(const char* address, int number, const tarvic::KeptAdmission& patient)
    {
        MonitorSim* sim = Dial(address);
        sim->SetMonitorNumber(number);
        sim->SetPatient(patient.patient.P_ID.GetString(), patient.patient.P_FIRST_NAME.GetString(),
                        patient.patient.P_LAST_NAME.GetString());
        EXPECT_TRUE(sim->Send(sim->ConnectPacket()));
        Await(*sim, 1);
        EXPECT_TRUE(sim->Send(sim->VersionPacket()) && sim->Send(sim->MonitorPacket()) &&
                    sim->Send(sim->PatientPacket()) && sim->Send(sim->AlarmPacket()));
        Await(*sim, 4);
        return BedFrom(address);
    }
};

TEST_F(AdmittedAgain, WhenItsMonitorNamesItsPatientAndNeverWhenItNamesAnother)
{
    StartStation();
    const RunLogHere log(folder / "run.log");
    SetFreeMegabytes(5000);
    const tarvic::KeptAdmission mary = Admission(1, "P1001", "MARY", "LEE", true, "DR-1", "RN-2");
    const tarvic::KeptAdmission ann = Admission(2, "P1002", "ANN", "KIM", false);
    for (const tarvic::KeptAdmission& admission : {mary, ann}) {
        TBLPatient patient(&g_Database);
        static_cast<TBLPatientRow&>(patient) = admission.patient;
        ASSERT_EQ(patient.Add(), 1);
    }
    tarvic::AdmitAgainWhenTheirMonitorsCome({mary, ann}, Manager());

    // Bed 1's monitor still holds Mary; at bed 2 another patient is on the monitor now.
    NyraClientInfo* first = MonitorNaming("127.0.0.2", 1, mary);
    NyraClientInfo* second = MonitorNaming("127.0.0.3", 2, Admission(2, "P7777", "EVA", "ROSS", false));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // Each admission is made or dropped as its monitor names its patient.
    ASSERT_TRUE(PumpUntil([] { return tarvic::AdmitOfferedAgainNow() == 0; })) << "the offers still wait";

    EXPECT_TRUE(first->IsAdmitted());
    EXPECT_EQ(first->GetAdmittedPatient().P_ID, "P1001");
    EXPECT_EQ(first->m_strDoctorID, "DR-1");
    EXPECT_EQ(first->m_strNurseID, "RN-2");
    EXPECT_TRUE(first->IsRecording()) << "the bed recorded when the station ended";
    EXPECT_FALSE(second->IsAdmitted()) << "another patient's bed was given the patient before";
    const std::string text = log.Text();
    EXPECT_NE(text.find("[ ADMIT ] Bed 1: P1001 admitted again, as offered at start-up"), std::string::npos) << text;
    EXPECT_NE(text.find("[ ADMIT ] Bed 2 names P7777, not P1002: she is not admitted again (another patient is in "
                        "that bed)"),
              std::string::npos)
        << text;
}

// An admission the nurse accepted back that cannot be made is told on the screen, not only in
// the run log: the bed's monitor names another patient, she is admitted to another bed already,
// or the database has no patient of her id (another database was put in place meanwhile).
TEST_F(AdmittedAgain, ARefusedAdmissionIsToldOnTheScreen)
{
    const tarvic::KeptAdmission mary = Admission(1, "P1001", "MARY", "LEE", true);
    struct Case
    {
        const char* what;
        // The patient the monitor of bed 1 names, and whether Mary is in the database.
        tarvic::KeptAdmission named;
        bool inDatabase;
        // Mary is admitted by hand at bed 2 before bed 1's monitor names her.
        bool atAnotherBed;
        std::string told;
    };
    const std::string database = folder / "Data/TarvicII.mdb";
    const Case cases[] = {
        {"another patient", Admission(1, "P7777", "EVA", "ROSS", false), true, false,
         "MARY LEE (P1001) was not admitted to bed 1 again: the bed's monitor names another patient (P7777)."},
        {"at another bed", mary, true, true,
         "MARY LEE (P1001) was not admitted to bed 1 again: she is admitted to another bed."},
        {"not in the database", mary, false, false,
         "MARY LEE (P1001) was not admitted to bed 1 again: the database has no patient of her id:\n" + database},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StopStation();
        std::filesystem::remove_all(folder / "Data");
        StartStation();
        SetFreeMegabytes(5000);
        if (c.inDatabase) {
            TBLPatient patient(&g_Database);
            static_cast<TBLPatientRow&>(patient) = mary.patient;
            ASSERT_EQ(patient.Add(), 1);
        }
        if (c.atAnotherBed) {
            NyraClientInfo* other = MonitorNaming("127.0.0.3", 2, Admission(2, "P1001", "MARY", "LEE", false));
            ASSERT_NE(other, nullptr);
            TBLPatient patient(&g_Database);
            patient.P_ID = "P1001";
            ASSERT_EQ(patient.Get(), 1);
            other->Admit(patient);
            tarvic::bed::AcknowledgeLocally(*other, PK_TYPE_PATIENT);
            ASSERT_TRUE(other->IsAdmitted());
        }
        platform::msg::TakeShownMessageBoxes();
        tarvic::AdmitAgainWhenTheirMonitorsCome({mary}, Manager());
        NyraClientInfo* bed = MonitorNaming("127.0.0.2", 1, c.named);
        ASSERT_NE(bed, nullptr);
        ASSERT_TRUE(PumpUntil([] { return tarvic::AdmitOfferedAgainNow() == 0; })) << "the offer still waits";
        EXPECT_FALSE(bed->IsAdmitted());
        EXPECT_FALSE(bed->IsRecording());
        const auto shown = platform::msg::TakeShownMessageBoxes();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].text, (c.told + "\n\nA bed whose patient is not admitted is not recorded. Please admit the "
                                           "patient in each such bed by hand (Admit on the bed's caption).")
                                     .c_str());
        EXPECT_EQ(shown[0].Icon(), UINT(MB_ICONWARNING));
    }
}

} // namespace
