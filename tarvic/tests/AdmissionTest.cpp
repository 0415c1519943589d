// Admission: the search condition for every combination of texts and dates, the list's cells
// (no-date values and unset numbers blank, units), an admitted bed opened read-only, a patient
// already admitted elsewhere refused (by the whole id, longer than the monitor's 20 bytes), an
// admission that records when "Record On Admit" is set, a demo bed admitted by the station
// itself, and a bed without a link refused. An admitted bed files and shows its admitted patient
// whatever its monitor announces, and an admission or a discharge starts the bed's trend afresh. A
// name longer than the monitor's fields reaches it cut between letters and stays whole at the
// station.
// Also the pictures of the per-bed dialogs, and the patient list's scroll bar when more patients
// are registered than fit.
#include "support/StationFixture.h"

#include "tarvic/dialogs/BedDialogOpeners.h"
#include "tarvic/dialogs/CAdmitPatientDlg.h"
#include "tarvic/dialogs/CAddPatientDlg.h"
#include "tarvic/dialogs/CAlarmLimitDlg.h"
#include "tarvic/dialogs/CClientPatientPage.h"
#include "tarvic/dialogs/CClientSettingDlg.h"
#include "tarvic/res/BedDialogIds.h"
#include "tarvic/res/UserDialogIds.h"

#include "nrdata/record/RecordFileFormat.h"
#include "nyraclient/client/ClientMessages.h"

#include "platform/host/null/NullHost.h"
#include "platform/ui/controls/ComboBox.h"
#include "testkit/ControlParent.h"
#include "testkit/Golden.h"
#include "testkit/Pump.h"
#include "testkit/ScriptLetters.h"
#include "testkit/ScriptedDialogs.h"
#include "testkit/TestWindow.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>

using namespace stationtest;
using namespace tarvic::bed;
using platform::host::NullHost;

namespace {

class Admission : public StationTest
{
protected:
    NyraClientInfo* StartWithBed(const StationSettings& settings = {})
    {
        StartStation(settings);
        NyraClientInfo* bed = ConnectMonitor("127.0.0.2", &sim);
        EXPECT_NE(bed, nullptr);
        boxes.Reset();
        return bed;
    }

    static void AddPatient(const char* id, const char* first, const char* last, COleDateTime registered)
    {
        TBLPatient patient(&g_Database);
        patient.P_ID = id;
        patient.P_FIRST_NAME = first;
        patient.P_LAST_NAME = last;
        patient.P_REG_DATE = registered;
        patient.P_BIRTHDAY = COleDateTime(1990, 4, 12, 0, 0, 0);
        patient.P_LMP = COleDateTime(1000, 1, 1, 0, 0, 0);
        patient.P_EDC = COleDateTime(1000, 1, 1, 0, 0, 0);
        patient.P_EDIT_DATE = registered;
        patient.P_GR = -1;
        patient.P_PA = 2;
        patient.P_HEIGHT = 160;
        patient.P_WEIGHT = 60;
        ASSERT_EQ(patient.Add(), 1);
    }

    // The admission dialog of `bed`, open (not modal).
    std::unique_ptr<CAdmitPatientDlg> Open(NyraClientInfo* bed)
    {
        auto dialog = std::make_unique<CAdmitPatientDlg>(bed, &Manager(), view);
        EXPECT_TRUE(dialog->Create(IDD_ADMIT_PATIENT, view));
        return dialog;
    }

    static bool Enabled(CWnd& dialog, int id) { return dialog.GetDlgItem(id)->IsWindowEnabled() != FALSE; }

    // Records the admitted bed a moment and reads the patient block of its recording file.
    static void RecordAndReadPatientBlock(NyraClientInfo* bed, PKPatient_v110& filed)
    {
        bed->SendMsgToParent(CLIENT_NOTIFY_COMMAND, NYRACMD_RECORD_START);
        ASSERT_TRUE(bed->IsRecording());
        const std::string path(bed->GetRecordPath().GetString());
        bed->RecordStop();
        std::ifstream file(path.substr(0, path.size() - 4) + ".FMF", std::ios::binary);
        std::vector<char> head(nrdata::record::kHeadSize);
        ASSERT_TRUE(file.read(head.data(), std::streamsize(head.size()))) << path;
        ASSERT_NE(filed.SetPacket(reinterpret_cast<const BYTE*>(head.data()) + nrdata::record::kHeaderBlockSize +
                                      nrdata::record::kOffPatientPacket,
                                  PKPatient_v110::kSize, FALSE),
                  0);
    }

    testkit::ScriptedDialogs boxes;
    MonitorSim* sim{nullptr};
};

TEST(AdmissionSearch, TheConditionTakesEachPartThatApplies)
{
    const COleDateTime from(2026, 3, 1, 0, 0, 0);
    const COleDateTime to(2026, 3, 31, 0, 0, 0);
    struct Case
    {
        const char* id;
        const char* first;
        const char* last;
        const COleDateTime* from;
        const COleDateTime* to;
        const char* clause;
    } cases[] = {
        {"", "  ", "", nullptr, nullptr, ""},
        {"", "", "", &from, nullptr, "WHERE P_REG_DATE>=#2026-03-01#"},
        {"", "", "", nullptr, &to, "WHERE P_REG_DATE<#2026-04-01#"},
        {"", "", "", &from, &to, "WHERE P_REG_DATE>=#2026-03-01# AND P_REG_DATE<#2026-04-01#"},
        {" P-1 ", "", "O'Hara", nullptr, nullptr, "WHERE P_ID LIKE '%P-1%' AND P_LAST_NAME LIKE '%O''Hara%'"},
        {"", "Ann", "", nullptr, nullptr, "WHERE P_FIRST_NAME LIKE '%Ann%'"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CAdmitPatientDlg::BuildSearchClause(c.id, c.first, c.last, c.from, c.to), c.clause);
}

TEST(AdmissionSearch, RowsShowBlankCellsForNoDatesAndConvertUnits)
{
    TBLPatientRow row;
    row.P_ID = "P-7";
    row.P_FIRST_NAME = "Anna";
    row.P_LAST_NAME = "Berg";
    row.P_REG_DATE = COleDateTime(2026, 12, 1, 9, 30, 0);
    row.P_BIRTHDAY = COleDateTime(1000, 1, 1, 0, 0, 0);
    row.P_EDC = COleDateTime(1000, 1, 1, 0, 0, 0);
    row.P_LMP = COleDateTime(2026, 3, 2, 0, 0, 0);
    row.P_GR = -1;
    row.P_PA = 0;
    row.P_HEIGHT = 160;
    row.P_WEIGHT = 60;
    const auto metric = CAdmitPatientDlg::FormatRow(row, 1, 1);
    EXPECT_EQ(metric[1], "Berg Anna");
    EXPECT_EQ(metric[2], "2026-12-01");
    EXPECT_EQ(metric[3], "");
    EXPECT_EQ(metric[4], "");
    EXPECT_EQ(metric[6], "2026-03-02");
    EXPECT_EQ(metric[7], "");
    EXPECT_EQ(metric[8], "0");
    EXPECT_EQ(metric[9], "160.0 cm");
    EXPECT_EQ(metric[10], "60.0 kg");
    const auto imperial = CAdmitPatientDlg::FormatRow(row, 2, 2);
    EXPECT_EQ(imperial[9], "63.0 inch");
    EXPECT_EQ(imperial[10], "132.3 lbs");
}

TEST_F(Admission, SearchFindsRegistrationsOfTheWholeLastDay)
{
    StartWithBed();
    AddPatient("P-0001", "Anna", "Berg", COleDateTime(2026, 3, 31, 18, 45, 0));
    AddPatient("P-0002", "Eva", "O'Hara", COleDateTime(2026, 4, 1, 8, 0, 0));
    NyraClientInfo* bed = BedFrom("127.0.0.2");
    auto dialog = Open(bed);
    EXPECT_EQ(dialog->List().GetItemCount(), 2);
    const COleDateTime lastDay(2026, 3, 31, 0, 0, 0);
    const CString upTo31 = CAdmitPatientDlg::BuildSearchClause("", "", "", nullptr, &lastDay);
    EXPECT_EQ(dialog->FillList(upTo31), 1);
    EXPECT_EQ(dialog->FillList(CAdmitPatientDlg::BuildSearchClause("", "", "O'Hara", nullptr, nullptr)), 1);
    EXPECT_EQ(dialog->List().GetItemText(0, 0), "P-0002");
    dialog->DestroyWindow();
}

TEST_F(Admission, AnAdmittedBedOpensReadOnly)
{
    NyraClientInfo* bed = StartWithBed();
    AdmitPatient(bed, *sim, "P-0009");
    auto dialog = Open(bed);
    CString id;
    dialog->GetDlgItemText(CAdmitPatientDlg::IDC_PATIENT_ID, id);
    EXPECT_EQ(id, "P-0009");
    EXPECT_EQ(dialog->List().GetItemCount(), 0);
    EXPECT_FALSE(Enabled(*dialog, IDOK));
    EXPECT_FALSE(Enabled(*dialog, CAdmitPatientDlg::IDC_CLEAR));
    EXPECT_FALSE(Enabled(*dialog, CAdmitPatientDlg::IDC_ADMIT));
    EXPECT_TRUE(Enabled(*dialog, CAdmitPatientDlg::IDC_DISCHARGE));
    EXPECT_FALSE(Enabled(*dialog, CAdmitPatientDlg::IDC_DATE_FROM));
    CString status;
    dialog->GetDlgItemText(1065, status);
    EXPECT_EQ(status, "Admitted");
    dialog->DestroyWindow();
}

TEST_F(Admission, APatientAdmittedElsewhereIsRefusedByTheWholeId)
{
    NyraClientInfo* first = StartWithBed();
    MonitorSim* other = nullptr;
    NyraClientInfo* second = ConnectMonitor("127.0.0.3", &other);
    ASSERT_NE(second, nullptr);
    // 25 characters: the patient packet keeps only the first 20.
    const char* longId = "ABCDEFGHIJKLMNOPQRSTUVWXY";
    AdmitPatient(first, *sim, longId);
    EXPECT_EQ(Manager().CheckAdmitInfoInUse(longId), 1);
    EXPECT_EQ(Manager().CheckAdmitInfoInUse("ABCDEFGHIJKLMNOPQRSTZZZZZ"), 0);

    AddPatient("P-0003", "Anna", "Berg", COleDateTime(2026, 1, 5, 0, 0, 0));
    AdmitPatient(first, *sim, "P-0003");
    auto dialog = Open(second);
    dialog->SelectRow(0);
    ASSERT_TRUE(Enabled(*dialog, CAdmitPatientDlg::IDC_ADMIT));
    boxes.Reset();
    dialog->OnAdmit();
    const auto shown = boxes.Boxes();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "Patient info is already being used. Select another patient.");
    EXPECT_EQ(shown[0].Icon(), UINT(MB_ICONSTOP));
    EXPECT_FALSE(second->IsAdmitted());
    EXPECT_TRUE(::IsWindow(dialog->GetSafeHwnd()));
    dialog->DestroyWindow();
}

TEST_F(Admission, AdmittingWithRecordOnAdmitStartsARecording)
{
    NyraClientInfo* bed = StartWithBed({.recordOnAdmit = 1});
    SetFreeMegabytes(5000);
    AddPatient("P-0004", "Anna", "Berg", COleDateTime(2026, 1, 5, 0, 0, 0));
    AddPatient("P-0005", "Eva", "Lind", COleDateTime(2026, 1, 6, 0, 0, 0));
    const char* chosen = nullptr;
    view->Dialogs().admitPatient = [&](CTarvicIIView& station, NyraClientInfo& client) -> INT_PTR {
        CAdmitPatientDlg dialog(&client, &station.GetClientManager(), &station);
        // Inside the modal loop: pick the patient's row, then Admit (Yes).
        boxes.AnswerBoxes({IDYES});
        testkit::RecordingWnd helper;
        helper.CreateTop(CRect(0, 0, 1, 1), WS_POPUP);
        helper.onMessage = [&](UINT message, WPARAM, LPARAM, LRESULT&) {
            if (message != WM_USER + 5)
                return false;
            for (int row = 0; row < dialog.List().GetItemCount(); ++row)
                if (dialog.List().GetItemText(row, 0) == chosen)
                    dialog.SelectRow(row);
            dialog.OnAdmit();
            return true;
        };
        helper.PostMessage(WM_USER + 5);
        const INT_PTR result = station.RunBedDialog(dialog, &client);
        helper.DestroyWindow();
        return result;
    };
    chosen = "P-0004";
    bed->SendMsgToParent(CLIENT_NOTIFY_COMMAND, NYRACMD_ADMIT);
    EXPECT_TRUE(bed->IsAdmitted());
    EXPECT_EQ(bed->GetAdmittedPatient().P_ID, "P-0004");
    EXPECT_TRUE(bed->IsRecording());

    // A demo bed: the station acknowledges the admission itself and the recording starts alike.
    ASSERT_EQ(Manager().AddDemoClient(), 1);
    NyraClientInfo* demo = nullptr;
    for (int i = 0; i < Manager().GetClientCount(); ++i) {
        NyraClientInfo* client = Manager().GetClient(i);
        if (client != nullptr && client->IsDemo())
            demo = client;
    }
    ASSERT_NE(demo, nullptr);
    chosen = "P-0005";
    demo->SendMsgToParent(CLIENT_NOTIFY_COMMAND, NYRACMD_ADMIT);
    EXPECT_TRUE(demo->IsAdmitted());
    EXPECT_EQ(demo->GetAdmittedPatient().P_ID, "P-0005");
    EXPECT_TRUE(demo->IsRecording());
}

TEST_F(Admission, ADemoBedIsAdmittedByTheStationAndALostLinkIsRefused)
{
    StartWithBed();
    AddPatient("P-0005", "Anna", "Berg", COleDateTime(2026, 1, 5, 0, 0, 0));
    NyraClientInfo demo(nullptr, 1, 0);
    demo.SetKey(6);
    auto dialog = Open(&demo);
    dialog->SelectRow(0);
    boxes.AnswerBoxes({IDYES});
    dialog->OnAdmit();
    EXPECT_TRUE(demo.IsAdmitted());
    EXPECT_EQ(demo.GetAdmittedPatient().P_ID, "P-0005");
    dialog->DestroyWindow();

    NyraClientInfo* bed = BedFrom("127.0.0.2");
    bed->TimeOut(); // the link is lost
    auto refused = Open(bed);
    refused->SelectRow(0);
    boxes.Reset();
    boxes.AnswerBoxes({IDYES});
    refused->OnAdmit();
    const auto texts = boxes.BoxTexts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[1], "Admit is failed!!");
    EXPECT_FALSE(bed->IsAdmitted());
    EXPECT_EQ(bed->IsWaitingAck(NyraClientInfo::WAIT_ACK_ADMIT), 0);
    refused->DestroyWindow();
    demo.DestroyWindow();
}

TEST_F(Admission, ABirthdayNeverEnteredGoesOutAsNoData)
{
    NyraClientInfo* bed = StartWithBed();
    TBLPatient patient(&g_Database);
    patient.P_ID = "P-0006";
    patient.P_BIRTHDAY = COleDateTime(1000, 1, 1, 0, 0, 0);
    bed->Admit(patient);
    EXPECT_EQ(bed->GetPatientPacket().GetYear(), 0xFFFF);
    EXPECT_EQ(bed->GetPatientPacket().GetAge(), 255);
    bed->CancelWaitAdmit();
}

// ---- the admitted patient is the bed's patient --------------------------------------------------

// While a bed is admitted, the station names the admitted patient in everything it files or
// shows: a monitor that announces another patient (restarted, swapped) is sent the admitted one
// again, and what the monitor reports of her own measures does not replace the record's.
TEST_F(Admission, AnAdmittedBedFilesAndShowsItsAdmittedPatientWhateverItsMonitorAnnounces)
{
    NyraClientInfo* bed = StartWithBed();
    SetFreeMegabytes(5000);
    TBLPatient patient(&g_Database);
    patient.P_ID = "P1001";
    patient.P_FIRST_NAME = "MARY";
    patient.P_LAST_NAME = "LEE";
    patient.P_BIRTHDAY = COleDateTime(1988, 2, 9, 0, 0, 0);
    patient.P_HEIGHT = 158;
    patient.P_WEIGHT = 63;
    bed->Admit(patient);
    ASSERT_TRUE(PumpUntil([&] {
        sim->Poll(0);
        return bed->IsAdmitted() != 0;
    }));

    // The monitor announces its own patient: the station answers, then sends the admitted one,
    // which the monitor takes.
    sim->SetPatient("SIM-0002", "Bea", "Other");
    ASSERT_TRUE(sim->Send(sim->PatientPacket()));
    ASSERT_TRUE(PumpUntil([&] {
        sim->Poll(0);
        return sim->Patient().GetPatientId() == "P1001";
    })) << "the monitor was not sent the admitted patient";
    EXPECT_EQ(sim->Patient().GetLastName(), "LEE");
    EXPECT_EQ(bed->GetPatientPacket().GetPatientId(), "P1001");
    EXPECT_EQ(bed->GetAdmittedPatient().P_ID, "P1001");

    // The monitor's own measures of her (edited at the bedside) are the monitor's; the station
    // files and shows the record's.
    {
        PKPatient_v110& stored = bed->PatientPacket();
        stored.SetYear(1999);
        stored.SetHeight(190);
    }
    EXPECT_EQ(CTarvicIIView::CaptureFileName(*bed, COleDateTime(2026, 5, 1, 10, 0, 0)), "P1001_LEEMARY_20260501100000.JPG");
    {
        CClientPatientPage page(bed, {});
        ASSERT_TRUE(page.Create(view));
        page.ShowWindow(SW_SHOW);
        CString text;
        page.GetDlgItemText(1046, text);
        EXPECT_EQ(text, "P1001");
        const auto index = int(page.SendDlgItemMessage(CClientPatientPage::IDC_YEAR, CB_GETCURSEL));
        EXPECT_EQ(page.SendDlgItemMessage(CClientPatientPage::IDC_YEAR, CB_GETITEMDATA, WPARAM(index)), 1988);
        page.GetDlgItemText(CClientPatientPage::IDC_HEIGHT, text);
        EXPECT_NEAR(std::stod(text.GetString()), 158.0, 0.01);
        page.DestroyWindow();
    }
    PKPatient_v110 filed;
    ASSERT_NO_FATAL_FAILURE(RecordAndReadPatientBlock(bed, filed));
    EXPECT_EQ(filed.GetPatientId(), "P1001");
    EXPECT_EQ(filed.GetLastName(), "LEE");
    EXPECT_EQ(filed.GetYear(), 1988);
    EXPECT_NEAR(filed.GetHeight(), 158.0, 0.01);
}

// A name of ten Korean letters (30 bytes), typed into the add patient dialog, is kept whole by the
// station: in its row, its admitted record and its patient page. The monitor, whose
// name fields hold 20 bytes, is sent the first six letters whole (18 bytes, then zeros), and when
// it names its patient so, that is the admitted patient and no other: nothing is sent again and
// no conflict is told. The recording's patient block and the capture's name hold the letters the
// monitor has, whole.
TEST_F(Admission, ANameLongerThanTheMonitorsFieldsReachesItCutBetweenLettersAndStaysWholeAtTheStation)
{
    NyraClientInfo* bed = StartWithBed();
    SetFreeMegabytes(5000);
    const testkit::Script& korean = testkit::Scripts()[2];
    ASSERT_EQ(std::string(korean.name), "Korean");
    const std::string first = testkit::LettersOf(korean, 10, 0), last = testkit::LettersOf(korean, 10, 4);
    const std::string firstSent = testkit::LettersOf(korean, 6, 0), lastSent = testkit::LettersOf(korean, 6, 4);

    // Typed as a nurse types them.
    {
        tarvic::records::CAddPatientDlg add(view);
        ASSERT_TRUE(add.Create(tarvic::records::IDD_ADD_PATIENT, view));
        add.ShowWindow(SW_SHOW);
        for (const auto& [edit, text] : {std::pair{tarvic::records::IDC_ID, std::string("K-006")},
                                         std::pair{tarvic::records::IDC_FIRST_NAME, first},
                                         std::pair{tarvic::records::IDC_LAST_NAME, last}}) {
            CRect rect;
            add.GetDlgItem(edit)->GetWindowRect(&rect);
            testkit::ClickPumped(rect.CenterPoint());
            NullHost::TypeText(text);
            testkit::Pump();
        }
        boxes.AnswerBoxes({IDYES});
        add.OnOK();
        add.DestroyWindow();
    }
    TBLPatient patient(&g_Database);
    patient.P_ID = "K-006";
    ASSERT_EQ(patient.Get(), 1);
    EXPECT_EQ(patient.P_FIRST_NAME.str(), first);
    EXPECT_EQ(patient.P_LAST_NAME.str(), last);

    // The monitor is sent whole letters.
    AdmitPatient(bed, *sim, patient);
    ASSERT_TRUE(bed->IsAdmitted());
    const monitorsim::Bytes sent = sim->PatientPacket();
    ASSERT_EQ(sent.size(), size_t(PKPatient_v110::kSize));
    const auto field = [&](int offset) {
        return std::string(sent.begin() + offset, sent.begin() + offset + PKPatient_v110::kTextWidth);
    };
    EXPECT_EQ(field(PKPatient_v110::kOffFirstName), firstSent + std::string(2, '\0'));
    EXPECT_EQ(field(PKPatient_v110::kOffLastName), lastSent + std::string(2, '\0'));

    // The monitor names its patient as it has her; an alarm packet after it, answered, shows that
    // every answer to the patient packet has come.
    std::vector<monitorsim::Reply> replies;
    ASSERT_TRUE(sim->Send(sent));
    ASSERT_TRUE(sim->Send(sim->AlarmPacket()));
    ASSERT_TRUE(PumpUntil([&] {
        for (auto& reply : sim->Poll(0))
            replies.push_back(std::move(reply));
        return !replies.empty() && replies.back().IsAck(PK_TYPE_ALARM);
    }));
    ASSERT_EQ(replies.size(), 2u) << "the patient was sent again";
    EXPECT_TRUE(replies[0].IsAck(PK_TYPE_PATIENT));
    EXPECT_EQ(Manager().IdentityConflictsTold(), 0);
    EXPECT_EQ(bed->GetAdmittedPatient().P_FIRST_NAME.str(), first);
    EXPECT_EQ(bed->GetAdmittedPatient().P_LAST_NAME.str(), last);

    // Shown whole on the bed's patient page.
    {
        CClientPatientPage page(bed, {});
        ASSERT_TRUE(page.Create(view));
        page.ShowWindow(SW_SHOW);
        CString text;
        page.GetDlgItemText(1048, text);
        EXPECT_EQ(text.str(), first);
        page.GetDlgItemText(1039, text);
        EXPECT_EQ(text.str(), last);
        page.DestroyWindow();
    }

    // Filed as the monitor has her: the recording's patient block and the capture's name.
    EXPECT_EQ(CTarvicIIView::CaptureFileName(*bed, COleDateTime(2026, 5, 1, 10, 0, 0)).str(),
              "K-006_" + lastSent + firstSent + "_20260501100000.JPG");
    PKPatient_v110 filed;
    ASSERT_NO_FATAL_FAILURE(RecordAndReadPatientBlock(bed, filed));
    EXPECT_EQ(filed.GetFirstName().str(), firstSent);
    EXPECT_EQ(filed.GetLastName().str(), lastSent);
}

// An admission starts the bed's trend afresh and a discharge ends it: what the bed shows, prints
// and captures after either holds nothing of the patient before.
TEST_F(Admission, AnAdmissionAndADischargeStartTheBedsTrendAfresh)
{
    NyraClientInfo* bed = StartWithBed();
    SetFreeMegabytes(5000);
    Seconds(*sim, 5);
    ASSERT_EQ(bed->GetCountsOfTrendData(), 5u);
    const auto admit = [&](const char* id) {
        TBLPatient patient(&g_Database);
        patient.P_ID = id;
        bed->Admit(patient);
        ASSERT_TRUE(PumpUntil([&] {
            sim->Poll(0);
            return bed->IsAdmitted() != 0;
        }));
    };
    // Patient A records; the recording's start is the trend's start.
    ASSERT_NO_FATAL_FAILURE(admit("P-A"));
    EXPECT_EQ(bed->GetCountsOfTrendData(), 0u) << "the trend before the admission is still shown";
    bed->SendMsgToParent(CLIENT_NOTIFY_COMMAND, NYRACMD_RECORD_START);
    ASSERT_TRUE(bed->IsRecording());
    Seconds(*sim, 4);
    EXPECT_EQ(bed->GetCountsOfTrendData(), 4u);

    // Discharged: A's trend goes at once, and the next second starts the bed's trend anew.
    const COleDateTime discharged = COleDateTime::GetCurrentTime();
    bed->Discharge();
    EXPECT_FALSE(bed->IsRecording());
    EXPECT_EQ(bed->GetCountsOfTrendData(), 0u);
    Seconds(*sim, 2);
    EXPECT_EQ(bed->GetCountsOfTrendData(), 2u);
    EXPECT_GE(bed->GetStartTimeOfTrend(), discharged - COleDateTimeSpan(0, 0, 0, 1));

    // C is admitted without a recording: her trend starts with her admission.
    const COleDateTime admitted = COleDateTime::GetCurrentTime();
    ASSERT_NO_FATAL_FAILURE(admit("P-C"));
    EXPECT_EQ(bed->GetCountsOfTrendData(), 0u);
    Seconds(*sim, 3);
    EXPECT_EQ(bed->GetCountsOfTrendData(), 3u);
    EXPECT_EQ(bed->GetStartStampOfTrend(), sim->Sequence() - 3) << "the trend does not start at C's first second";
    EXPECT_GE(bed->GetStartTimeOfTrend(), admitted - COleDateTimeSpan(0, 0, 0, 1));
}

// The viewing stations' thread copies the stored patient packet while admissions are sent and
// withdrawn: every copy is one of the two whole packets, never one half written.
TEST_F(Admission, TheBrokerCopiesThePatientPacketWholeWhileAnAdmissionIsSentAndWithdrawn)
{
    NyraClientInfo* bed = StartWithBed();
    TBLPatient patient(&g_Database);
    patient.P_ID = "P-0010";
    patient.P_FIRST_NAME = "Anna";
    patient.P_LAST_NAME = "Berg";
    patient.P_BIRTHDAY = COleDateTime(1990, 4, 12, 0, 0, 0);
    patient.P_HEIGHT = 165;
    patient.P_WEIGHT = 70;
    const PKPatient_v110 before(bed->GetPatientPacket());
    bed->Admit(patient);
    const PKPatient_v110 admitted(bed->GetPatientPacket());
    bed->CancelWaitAdmit();
    ASSERT_NE(0, std::memcmp(before.GetPacket(), admitted.GetPacket(), PKPatient_v110::kSize));

    std::atomic<bool> stop{false};
    std::atomic<int> copies{0};
    std::atomic<int> torn{0};
    std::thread broker([&] {
        BYTE copy[PKPatient_v110::kSize];
        while (!stop.load()) {
            const int size = bed->CopyStoredPacket(PK_TYPE_PATIENT, copy, int(sizeof copy));
            ++copies;
            if (size != PKPatient_v110::kSize
                || (std::memcmp(copy, before.GetPacket(), sizeof copy) != 0
                    && std::memcmp(copy, admitted.GetPacket(), sizeof copy) != 0))
                ++torn;
        }
    });
    // The copies must overlap the admissions: start them once the thread is copying.
    while (copies.load() == 0)
        std::this_thread::yield();
    for (int i = 0; i < 2000; ++i) {
        bed->Admit(patient);
        bed->CancelWaitAdmit();
    }
    stop = true;
    broker.join();
    EXPECT_GT(copies.load(), 0);
    EXPECT_EQ(torn.load(), 0);
}

// The per-bed dialogs as a nurse sees them, saved for review.
TEST_F(Admission, PicturesOfTheBedDialogs)
{
    NyraClientInfo* bed = StartWithBed();
    AddPatient("P-0001", "Anna", "Berg", COleDateTime(2026, 3, 31, 18, 45, 0));
    AddPatient("P-0002", "Eva", "Lind", COleDateTime(2026, 4, 1, 8, 0, 0));
    auto admit = Open(bed);
    admit->ShowWindow(SW_SHOW);
    testkit::Pump();
    testkit::SaveForReview(testkit::Capture(admit->GetSafeHwnd()), "tarvic_admit");
    admit->DestroyWindow();

    CClientSettingDlg sheet(bed, view);
    ASSERT_TRUE(sheet.Create(IDD_CLIENT_SETTING, view));
    sheet.ShowWindow(SW_SHOW);
    const char* names[] = {"display", "patient", "alarm", "device"};
    for (int tab = 0; tab < CClientSettingDlg::kPageCount; ++tab) {
        sheet.SelectTab(tab);
        testkit::Pump();
        const platform::Image picture = testkit::Capture(sheet.GetSafeHwnd());
        testkit::SaveForReview(picture, std::string("tarvic_setting_") + names[tab]);
        if (tab == 2)
            testkit::ExpectMatchesGolden(picture, "tarvic/tests/golden/BedAlarmPage.png", {48, 0.01});
    }
    sheet.DestroyWindow();

    CAlarmLimitDlg limits(view);
    limits.SetLimitInfo(1, 365, 385, 150, 450, 0, 0);
    ASSERT_TRUE(limits.Create(IDD_ALARM_LIMIT, view));
    limits.ShowWindow(SW_SHOW);
    testkit::Pump();
    testkit::SaveForReview(testkit::Capture(limits.GetSafeHwnd()), "tarvic_alarm_limit");
    limits.DestroyWindow();
}

// More patients than the list shows: its vertical bar is there to reach the rest, and its
// horizontal one to reach the columns right of the list's width.
TEST_F(Admission, TheListOfManyPatientsShowsItsScrollBars)
{
    NyraClientInfo* bed = StartWithBed();
    for (int i = 0; i < 40; ++i) {
        CString id;
        id.Format("P-%04d", i + 1);
        AddPatient(id, "Anna", "Berg", COleDateTime(2026, 3, 1 + i % 28, 9, 30, 0));
    }
    auto admit = Open(bed);
    admit->ShowWindow(SW_SHOW);
    testkit::Pump();
    CListCtrl& list = admit->List();
    ASSERT_EQ(list.GetItemCount(), 40);
    EXPECT_TRUE(list.GetStyle() & WS_VSCROLL);
    EXPECT_LT(list.GetCountPerPage(), 40);
    // The list alone: the dialog's date boxes show today.
    testkit::ExpectMatchesGolden(testkit::Capture(list.GetSafeHwnd()), "tarvic/tests/golden/AdmitManyPatients.png", {48, 0.01});
    admit->DestroyWindow();
}

} // namespace
