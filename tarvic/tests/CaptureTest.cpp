// Capturing a bed's trend for the medical record: a 1344 x 1900 JPEG named from the monitor's
// patient texts and the time, saved in the "EMR Data Path" folder with the message that says
// where; a missing folder says so and the medical-record program still starts; a folder named as
// the program starts nothing; texts with "/" and ".." never lead the file out of the folder.
#include "support/StationFixture.h"

#include "nyraclient/client/ClientMessages.h"

#include "platform/gdi/Image.h"
#include "platform/gdi/TextRecorder.h"
#include "testkit/Golden.h"
#include "testkit/PrintedTrend.h"
#include "testkit/ScriptedDialogs.h"
#include "testkit/TextLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sys/stat.h>

using namespace stationtest;
namespace fs = std::filesystem;

namespace {

class Capture : public StationTest
{
protected:
    NyraClientInfo* StartWithBed()
    {
        StartStation();
        NyraClientInfo* bed = ConnectMonitor("127.0.0.2", &sim);
        EXPECT_NE(bed, nullptr);
        Seconds(*sim, 120);
        boxes.Reset();
        return bed;
    }

    void SetPatient(NyraClientInfo* bed, const char* id, const char* first, const char* last)
    {
        sim->SetPatient(id, first, last);
        ASSERT_TRUE(sim->Send(sim->PatientPacket()));
        Await(*sim, 1);
        ASSERT_EQ(bed->GetPatientPacket().GetPatientId(), CString(id));
    }

    // Captures `bed` into the folder `emr`, which holds no other picture: the picture, kept for a
    // person to look at as `review`.
    platform::Image CaptureInto(NyraClientInfo* bed, const std::string& emr, const std::string& review)
    {
        for (const auto& file : Jpegs(emr))
            fs::remove(file);
        bed->SendMsgToParent(CLIENT_NOTIFY_COMMAND, NYRACMD_CAPTURE);
        const auto files = Jpegs(emr);
        platform::Image image;
        EXPECT_EQ(files.size(), 1u);
        if (files.size() == 1 && image.Load(files[0].c_str()))
            testkit::SaveForReview(image, review);
        return image;
    }

    // A program that leaves a file behind when it runs.
    std::string MarkerScript()
    {
        const std::string script = folder / "emr.sh";
        std::ofstream(script) << "#!/bin/sh\ntouch '" << (folder / "emr-ran") << "'\n";
        ::chmod(script.c_str(), 0755);
        return script;
    }

    std::vector<fs::path> Jpegs(const std::string& where)
    {
        std::vector<fs::path> found;
        if (fs::is_directory(where)) {
            for (const auto& entry : fs::directory_iterator(where))
                if (entry.path().extension() == ".JPG")
                    found.push_back(entry.path());
        }
        return found;
    }

    MonitorSim* sim { nullptr };
    testkit::ScriptedDialogs boxes;
};

TEST_F(Capture, SavesTheReportPageAsAJpegAndSaysWhere)
{
    NyraClientInfo* bed = StartWithBed();
    SetPatient(bed, "P-7", "Anna", "Berg");
    const std::string emr(folder.MakeDir("EMR"));
    g_Config.EMRDataPath = emr.c_str();
    g_Config.EMRProgramPath = "";
    bed->SendMsgToParent(CLIENT_NOTIFY_COMMAND, NYRACMD_CAPTURE);

    const auto files = Jpegs(emr);
    ASSERT_EQ(files.size(), 1u);
    EXPECT_TRUE(std::regex_match(files[0].filename().string(), std::regex(R"(P-7_BergAnna_\d{14}\.JPG)")))
        << files[0];
    platform::Image image;
    ASSERT_TRUE(image.Load(files[0].c_str()));
    EXPECT_EQ(image.Width(), 1344);
    EXPECT_EQ(image.Height(), 1900);
    testkit::SaveForReview(image, "tarvic_capture");

    const auto shown = boxes.BoxTexts();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], "File saved in following directory...\n(" + files[0].string() + ")");
    EXPECT_EQ(bed->GetTrendStore().IsLockTrendDelete(), 0);
}

TEST_F(Capture, AMissingFolderSaysSoAndTheProgramStillStarts)
{
    NyraClientInfo* bed = StartWithBed();
    g_Config.EMRDataPath = (folder / "no-such-folder").c_str();
    g_Config.EMRProgramPath = MarkerScript().c_str();
    bed->SendMsgToParent(CLIENT_NOTIFY_COMMAND, NYRACMD_CAPTURE);
    const auto shown = platform::msg::TakeShownMessageBoxes();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text.Find("JPG image cannot be created!\nImage save path not correct!\n("), 0);
    // The cause the disk gave, after the classic words.
    EXPECT_NE(shown[0].text.Find("\n\nThe file cannot be written: its folder does not exist."), -1) << shown[0].text;
    EXPECT_EQ(shown[0].Icon(), UINT(MB_ICONERROR));
    EXPECT_EQ(shown[0].caption, "Tarvic II");
    EXPECT_TRUE(PumpUntil([&] { return fs::exists(folder / "emr-ran"); }));
    EXPECT_EQ(bed->GetTrendStore().IsLockTrendDelete(), 0);
}

TEST_F(Capture, AFolderAsTheProgramStartsNothingAndSaysNothing)
{
    NyraClientInfo* bed = StartWithBed();
    const std::string emr(folder.MakeDir("EMR"));
    g_Config.EMRDataPath = emr.c_str();
    g_Config.EMRProgramPath = emr.c_str();
    bed->SendMsgToParent(CLIENT_NOTIFY_COMMAND, NYRACMD_CAPTURE);
    const auto shown = platform::msg::TakeShownMessageBoxes();
    ASSERT_EQ(shown.size(), 1u); // the saved picture's message alone
    EXPECT_EQ(shown[0].Icon(), 0u);
}

TEST_F(Capture, PatientTextsNeverLeadTheFileOutOfTheFolder)
{
    NyraClientInfo* bed = StartWithBed();
    SetPatient(bed, "../../up", "a/b", "..");
    const std::string emr(folder.MakeDir("EMR"));
    g_Config.EMRDataPath = emr.c_str();
    g_Config.EMRProgramPath = "";
    bed->SendMsgToParent(CLIENT_NOTIFY_COMMAND, NYRACMD_CAPTURE);
    const auto files = Jpegs(emr);
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].parent_path(), fs::path(emr));
    const std::string name = files[0].filename().string();
    EXPECT_EQ(name.find(".."), std::string::npos) << name;
    EXPECT_EQ(name.rfind("____up__a_b_", 0), 0u) << name;
    EXPECT_TRUE(Jpegs(std::string(folder.Root())).empty());
}

} // namespace

// ---- what the picture says --------------------------------------------------------------------------

namespace {

// The texts drawn on the surface that `marker` was drawn on (the capture's picture, not the
// station's windows).
std::vector<platform::DrawnText> TextsBeside(const platform::TextRecorder& recorder, const std::string& marker)
{
    const std::vector<platform::DrawnText> all = recorder.Texts();
    const void* target = nullptr;
    for (const platform::DrawnText& text : all)
        if (text.text == marker)
            target = text.target;
    std::vector<platform::DrawnText> texts;
    for (const platform::DrawnText& text : all)
        if (target != nullptr && text.target == target)
            texts.push_back(text);
    return texts;
}

bool Holds(const std::vector<platform::DrawnText>& texts, const std::string& text)
{
    return std::any_of(texts.begin(), texts.end(), [&](const platform::DrawnText& t) { return t.text == text; });
}

// An admitted patient's capture names her as both stations' pages do (first name first) and
// the trend speed as both stations' pictures label it; each curve of the strips is named with
// the caption of its scale under it, in the curve's colour.
TEST_F(Capture, ThePictureNamesThePatientTheSpeedAndEveryCurveAsTheReviewStationDoes)
{
    NyraClientInfo* bed = StartWithBed();
    TBLPatient patient(&g_Database);
    patient.P_ID = "P-8";
    patient.P_FIRST_NAME = "BETH";
    patient.P_LAST_NAME = "JONES";
    AdmitPatient(bed, *sim, patient);
    for (int second = 0; second < 300; ++second) {
        PKParam_v110 entry;
        entry.SetNullData();
        entry.SetTimeStamp(second);
        for (int i = 0; i < PKParam_v110::kSamples; ++i) {
            entry.SetFHR1(i, 140);
            entry.SetUC(i, 20);
            entry.SetSpO2(i, 98);
        }
        entry.SetTemp(36.8f);
        bed->AddTrendData(entry.GetPacket());
    }
    const std::string emr(folder.MakeDir("EMR"));
    g_Config.EMRDataPath = emr.c_str();
    g_Config.EMRProgramPath = "";
    platform::TextRecorder recorder;
    ASSERT_FALSE(CaptureInto(bed, emr, "tarvic_capture_names").IsNull());

    const std::vector<platform::DrawnText> texts = TextsBeside(recorder, "Name : BETH JONES");
    EXPECT_TRUE(Holds(texts, "Name : BETH JONES"));
    EXPECT_TRUE(Holds(texts, "Trend Speed : 30mm/min"));
    EXPECT_TRUE(Holds(texts, "Trend Start : " + std::string(bed->GetStartTimeOfTrend().Format("%Y-%m-%d %H:%M:%S"))));
    for (const char* entry : { "FHR1", "MSpO2", "TEMP", "UC", "(BPM)", "(%)", "(\u00B0C)", "(mmHg)" })
        EXPECT_TRUE(Holds(texts, entry)) << entry;
    // MSpO2 is drawn in its curve's colour, beside the UC grid.
    bool coloured = false;
    for (const platform::DrawnText& text : texts)
        coloured = coloured || (text.text == "MSpO2" && text.color == COLORREF(bed->GetConfig().GraphSpO2));
    EXPECT_TRUE(coloured);
}

} // namespace

namespace {

// Patients with the longest names the admission takes, of the widest letters, in Korean, in
// Japanese and with accents: every line of the picture's header is drawn whole, inside the
// picture, and no text of the picture stands over another or runs into one beside it.
TEST_F(Capture, EveryLineOfThePictureStandsWholeAndClearOfTheOthersWhateverTheNames)
{
    NyraClientInfo* bed = StartWithBed();
    const std::string emr(folder.MakeDir("EMR"));
    g_Config.EMRDataPath = emr.c_str();
    g_Config.EMRProgramPath = "";
    for (const testkit::NamedPatient& named : testkit::NamedPatients()) {
        SCOPED_TRACE(named.id);
        if (bed->IsAdmitted())
            bed->Discharge();
        TBLPatient patient(&g_Database);
        patient.P_ID = named.id;
        patient.P_FIRST_NAME = named.firstName;
        patient.P_LAST_NAME = named.lastName;
        AdmitPatient(bed, *sim, patient);
        platform::TextRecorder recorder;
        const platform::Image image = CaptureInto(
            bed, emr, std::string("tarvic_capture_names_") + (std::string(named.id) == "MMMMMMMMMM" ? "widest" : named.id));
        ASSERT_FALSE(image.IsNull());

        const std::string name = std::string("Name : ") + named.firstName + " " + named.lastName;
        const std::vector<platform::DrawnText> texts = TextsBeside(recorder, name);
        for (const std::string& line : { std::string("ID : ") + named.id, name, std::string("Trend Speed : 30mm/min") })
            EXPECT_TRUE(Holds(texts, line)) << line;
        testkit::TextRules rules;
        rules.bounds = CRect(0, 0, image.Width(), image.Height());
        for (const std::string& problem : testkit::TextProblems(testkit::DistinctTexts(texts), rules))
            ADD_FAILURE() << problem;
    }
}

} // namespace
