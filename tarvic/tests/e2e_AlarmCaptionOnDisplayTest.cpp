// The alarm texts in a bed's caption on a real display: the test program's own Xvfb with openbox at
// one of the ward's four screens, the station full screen or windowed, with two live beds (the
// monitor simulator on loopback). One bed alarms on every parameter at once, each with the longest
// cause text of its table, and it is admitted, so its caption has the least room the buttons leave.
// In every layout (one bed enlarged, 2, 4, 8 and 16 beds), on each of its windows (its tile, and
// the enlarged window beside its side tile), every alarm text must be drawn whole, or shortened at
// its end with an ellipsis: the parameter's name whole, never cut at its start, inside the
// caption's place, in a legible size. On the narrowest screen the network alarm's text, which
// names no parameter, is looked at too. Pictures of each layout's caption go to build/pictures/.
#include "support/StationFixture.h"
#include "support/StationOnDisplay.h"

#include "nyraclient/alarm/NyraAlarmManager.h"
#include "tarvic/res/TarvicResourceIds.h"

#include "platform/gdi/TextRecorder.h"
#include "testkit/Golden.h"
#include "testkit/TempFolder.h"
#include "testkit/Xvfb.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <map>
#include <string>
#include <vector>

using namespace stationtest;
using testkit::XWindow;

namespace {

using Clock = std::chrono::steady_clock;

// The bound of a wait for a layout's captions to show every alarm text: eleven texts at a second
// each, on a loaded machine.
constexpr auto kCaptionsDeadline = std::chrono::seconds(90);

struct CaptionCase
{
    SIZE screen;
    bool fullScreen;
};

void PrintTo(const CaptionCase& c, std::ostream* out)
{
    *out << c.screen.cx << "x" << c.screen.cy << (c.fullScreen ? " full screen" : " windowed");
}

struct Layout
{
    const char* name;
    int mode;
    UINT command;
};
constexpr Layout kLayouts[] = {
    {"1CH", DISPMODE_1CH, tarvic::ID_DISPLAY_1CH},    {"2CH", DISPMODE_2CH, tarvic::ID_DISPLAY_2CH},
    {"4CH", DISPMODE_4CH, tarvic::ID_DISPLAY_4CH},    {"8CH", DISPMODE_8CH, tarvic::ID_DISPLAY_8CH},
    {"16CH", DISPMODE_16CH, tarvic::ID_DISPLAY_16CH},
};

// One alarm as the caption must show it: its whole text and the name it starts with.
struct ExpectedAlarm
{
    std::string text;
    std::string name;
};

// Per parameter, the cause whose text is the longest of its table (its alarm byte).
std::array<BYTE, ALARMTYPE_PARAM_COUNT> LongestCauses()
{
    std::array<BYTE, ALARMTYPE_PARAM_COUNT> causes{};
    for (int type = 0; type < ALARMTYPE_PARAM_COUNT; ++type) {
        int longest = 0;
        for (int cause = 1; cause < 256; ++cause) {
            CString text;
            int level = ALARM_LEVEL_RED;
            AlarmText(ALARMTYPE(type), BYTE(cause), text, level);
            if (text.GetLength() > longest) {
                longest = text.GetLength();
                causes[size_t(type)] = BYTE(cause);
            }
        }
    }
    return causes;
}

// A parameter's alarm text starts with its name and a colon ("FHR1: Upper Limit").
ExpectedAlarm Expected(ALARMTYPE type, BYTE cause)
{
    CString text;
    int level = ALARM_LEVEL_RED;
    AlarmText(type, cause, text, level);
    const std::string whole = text.GetString();
    return {whole, whole.substr(0, whole.find(':') + 1)};
}

// The parameter packet with every alarm byte set to `causes` (in the order of ALARMTYPE).
monitorsim::Bytes WithCauses(const monitorsim::Bytes& bytes,
                             const std::array<BYTE, ALARMTYPE_PARAM_COUNT>& causes)
{
    PKParam_v110 packet;
    packet.SetPacket(bytes.data(), int(bytes.size()), FALSE);
    packet.SetECGAlarm(causes[ALARMTYPE_ECG]);
    packet.SetSpO2Alarm(causes[ALARMTYPE_MSPO2]);
    packet.SetFHR1Alarm(causes[ALARMTYPE_FHR1]);
    packet.SetFHR2Alarm(causes[ALARMTYPE_FHR2]);
    packet.SetFECGAlarm(causes[ALARMTYPE_FECG]);
    packet.SetFSpO2Alarm(causes[ALARMTYPE_FSPO2]);
    packet.SetUCAlarm(causes[ALARMTYPE_UC]);
    packet.SetIUPAlarm(causes[ALARMTYPE_IUP]);
    packet.SetNIBPAlarm(causes[ALARMTYPE_NIBP]);
    packet.SetTempAlarm(causes[ALARMTYPE_TEMP]);
    const BYTE* data = packet.GetPacket();
    return monitorsim::Bytes(data, data + packet.GetPacketSize());
}

// Every parameter's alarm switched on at the high level.
PKAlarm_v110 EveryAlarmOn(PKAlarm_v110 settings)
{
    using Setter = void (PKAlarm_v110::*)(BYTE);
    const std::pair<Setter, Setter> switches[] = {
        {&PKAlarm_v110::SetECGAlarmEnable, &PKAlarm_v110::SetECGLevel},
        {&PKAlarm_v110::SetSpO2AlarmEnable, &PKAlarm_v110::SetSpO2Level},
        {&PKAlarm_v110::SetFHR1AlarmEnable, &PKAlarm_v110::SetFHR1Level},
        {&PKAlarm_v110::SetFHR2AlarmEnable, &PKAlarm_v110::SetFHR2Level},
        {&PKAlarm_v110::SetFECGAlarmEnable, &PKAlarm_v110::SetFECGLevel},
        {&PKAlarm_v110::SetFSpO2AlarmEnable, &PKAlarm_v110::SetFSpO2Level},
        {&PKAlarm_v110::SetUCAlarmEnable, &PKAlarm_v110::SetUCLevel},
        {&PKAlarm_v110::SetIUPAlarmEnable, &PKAlarm_v110::SetIUPLevel},
        {&PKAlarm_v110::SetNIBPAlarmEnable, &PKAlarm_v110::SetNIBPLevel},
        {&PKAlarm_v110::SetTempAlarmEnable, &PKAlarm_v110::SetTempLevel},
    };
    for (const auto& [enable, level] : switches) {
        (settings.*enable)(1);
        (settings.*level)(ALARM_LEVEL_RED);
    }
    return settings;
}

bool EndsWith(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Whether `drawn` is `alarm` as a caption may show it: whole, or its start (the name whole)
// followed by an ellipsis.
bool Shows(const std::string& drawn, const ExpectedAlarm& alarm)
{
    if (drawn == alarm.text)
        return true;
    const std::string ellipsis = "...";
    if (!EndsWith(drawn, ellipsis))
        return false;
    const std::string start = drawn.substr(0, drawn.size() - ellipsis.size());
    return start.size() >= alarm.name.size() && alarm.text.compare(0, start.size(), start) == 0;
}

class AlarmCaptionOnDisplay : public StationTest, public ::testing::WithParamInterface<CaptionCase>
{
protected:
    void SetUp() override
    {
        // ctest runs each case in a program of its own, whose display takes the case's screen.
        s_display.Start(GetParam().screen);
        s_display.Require();
        if (IsSkipped() || HasFatalFailure())
            return;
        const SIZE running = testkit::XvfbScreenSize();
        if (running.cx != GetParam().screen.cx || running.cy != GetParam().screen.cy)
            GTEST_SKIP() << "this program's display has another screen; run the case on its own";
    }
    void TearDown() override
    {
        if (HasFailure())
            Picture("failed");
        StationTest::TearDown();
    }

    std::string CaseName() const
    {
        return std::to_string(GetParam().screen.cx) + "x" + std::to_string(GetParam().screen.cy) +
               (GetParam().fullScreen ? "_full" : "_windowed");
    }

    // Pumps the station and keeps both monitors sending a second of data every second (the
    // alarming one with its causes, unless it fell silent) until `done` or `limit`.
    bool Run(const std::function<bool()>& done, Clock::duration limit = std::chrono::seconds(20))
    {
        const auto end = Clock::now() + limit;
        bool held = false;
        while (!held && Clock::now() < end)
            held = PumpStationUntil(*app,
                                    [&] {
                                        Feed();
                                        return done() || Clock::now() >= end;
                                    }) &&
                   done();
        return held;
    }

    void Feed()
    {
        if (Clock::now() < nextSecond)
            return;
        nextSecond = Clock::now() + std::chrono::seconds(1);
        for (MonitorSim* sim : {steady, alarming}) {
            if (sim == nullptr || (sim == alarming && silent))
                continue;
            for (int i = 0; i < MonitorSim::kWavesPerSecond; ++i)
                sim->Send(sim->WavePacket());
            sim->Send(sim == alarming ? WithCauses(sim->ParamPacket(), causes) : sim->ParamPacket());
            sim->Poll(0);
        }
    }

    // A monitor from `address` with `number`, announced and become a bed.
    MonitorSim* Announced(const char* address, int number)
    {
        MonitorSim* sim = Dial(address);
        sim->SetMonitorNumber(number);
        size_t answers = 0;
        const auto answered = [&](size_t count) {
            return Run([&] {
                answers += sim->Poll(0).size();
                return answers >= count;
            });
        };
        EXPECT_TRUE(sim->Send(sim->ConnectPacket()));
        EXPECT_TRUE(answered(1)) << "no answer to the connect notice";
        EXPECT_TRUE(sim->Send(sim->VersionPacket()) && sim->Send(sim->MonitorPacket()) &&
                    sim->Send(sim->PatientPacket()) && sim->Send(sim->AlarmPacket()));
        EXPECT_TRUE(answered(5)) << "the announcement was not answered";
        return sim;
    }

    void StartWithBeds()
    {
        StartStation({.windowMode = GetParam().fullScreen ? 0 : 1, .extraDefault = "Display Mode=4\n"});
        xWindow = testkit::WaitForWindowOf(getpid());
        ASSERT_NE(xWindow, 0u) << "the station's window did not show";
        ASSERT_TRUE(Run([&] {
            return Has(testkit::WindowStates(xWindow), "_NET_WM_STATE_FULLSCREEN") == GetParam().fullScreen;
        }));
        // The alarming bed has number 1: the one-bed layout enlarges it beside its side tile.
        alarming = Announced("127.0.0.2", 1);
        steady = Announced("127.0.0.3", 2);
        alarmingBed = BedFrom("127.0.0.2");
        ASSERT_NE(alarmingBed, nullptr);
        ASSERT_NE(BedFrom("127.0.0.3"), nullptr);

        // Admitted: the record button joins the others, and the caption's place is at its least.
        TBLPatient patient(&g_Database);
        patient.P_ID = "P-20417";
        patient.P_FIRST_NAME = "Anna";
        patient.P_LAST_NAME = "Berg";
        patient.P_BIRTHDAY = COleDateTime(1990, 4, 12, 0, 0, 0);
        alarmingBed->Admit(patient);
        ASSERT_TRUE(Run([&] { return alarmingBed->IsAdmitted() != 0; }));

        // Every alarm on at its monitor, then every parameter in alarm with its longest text.
        ASSERT_TRUE(alarming->ChangeAlarmSettings(EveryAlarmOn(alarming->AlarmSettings())));
        causes = LongestCauses();
        for (int type = 0; type < ALARMTYPE_PARAM_COUNT; ++type)
            expected.push_back(Expected(ALARMTYPE(type), causes[size_t(type)]));
        ASSERT_TRUE(Run([&] {
            return alarmingBed->GetAlarmManager().GetAlarmCount() == ALARMTYPE_PARAM_COUNT;
        })) << "the bed did not take the monitor's alarms";
    }

    static bool Has(const std::vector<std::string>& states, const char* state)
    {
        return std::find(states.begin(), states.end(), state) != states.end();
    }

    // The alarming bed's windows on the screen.
    std::vector<NyraControl*> AlarmingWindows()
    {
        std::vector<NyraControl*> windows;
        for (NyraControl* window : ShownBedWindows(Manager()))
            if (window->GetClient() == alarmingBed)
                windows.push_back(window);
        return windows;
    }

    // The alarm texts drawn into the caption of `window` (white, in its caption's place).
    std::vector<platform::DrawnText> AlarmTextsOf(NyraControl* window, const platform::TextRecorder& recorder)
    {
        std::vector<platform::DrawnText> found;
        const CRect caption = window->GetCaptionRect();
        for (const platform::DrawnText& drawn : recorder.Texts())
            if (drawn.color == RGB(255, 255, 255) && drawn.cell == caption)
                found.push_back(drawn);
        return found;
    }

    // Waits until each window of the alarming bed has shown each of `wanted`; then checks every
    // alarm text drawn: one of `allowed`, whole or shortened at its end only, inside its place.
    void CheckCaptions(const std::string& layout, const std::vector<ExpectedAlarm>& wanted,
                       const std::vector<ExpectedAlarm>& allowed, const platform::TextRecorder& recorder)
    {
        const std::vector<NyraControl*> windows = AlarmingWindows();
        ASSERT_FALSE(windows.empty()) << layout << ": the alarming bed is not on the screen";
        const auto showsAny = [](const std::vector<platform::DrawnText>& drawn, const ExpectedAlarm& alarm) {
            return std::any_of(drawn.begin(), drawn.end(),
                               [&](const platform::DrawnText& d) { return Shows(d.text, alarm); });
        };
        const auto shownAll = [&](NyraControl* window) {
            const auto drawn = AlarmTextsOf(window, recorder);
            return std::all_of(wanted.begin(), wanted.end(),
                               [&](const ExpectedAlarm& a) { return showsAny(drawn, a); });
        };
        Run([&] { return std::all_of(windows.begin(), windows.end(), shownAll); }, kCaptionsDeadline);
        for (NyraControl* window : windows) {
            const CRect caption = window->GetCaptionRect();
            const std::string where = CaseName() + " " + layout +
                                      (window->GetEnlargeMode() ? " enlarged" : " tile") + ", caption " +
                                      std::to_string(caption.Width()) + " wide: ";
            const auto drawn = AlarmTextsOf(window, recorder);
            for (const ExpectedAlarm& alarm : wanted)
                EXPECT_TRUE(showsAny(drawn, alarm)) << where << "\"" << alarm.text << "\" was never shown";
            for (const platform::DrawnText& d : drawn) {
                const bool known = std::any_of(allowed.begin(), allowed.end(),
                                               [&](const ExpectedAlarm& a) { return Shows(d.text, a); });
                EXPECT_TRUE(known) << where << "\"" << d.text << "\" is cut at its start or in its name";
                EXPECT_TRUE(d.box.left >= caption.left && d.box.right <= caption.right)
                    << where << "\"" << d.text << "\" runs out of its place (" << d.box.left << " to "
                    << d.box.right << " in " << caption.left << " to " << caption.right << ")";
                EXPECT_GE(d.capitalHeight, 9) << where << "\"" << d.text << "\" is too small to read";
                shortened += EndsWith(d.text, "...") ? 1 : 0;
            }
        }
    }

    // The alarming bed's caption bars as the screen shows them while `alarm` is drawn in them.
    void CaptionPictures(const std::string& layout, const ExpectedAlarm& alarm,
                         const platform::TextRecorder& recorder)
    {
        for (NyraControl* window : AlarmingWindows()) {
            const size_t before = recorder.Texts().size();
            const bool showing = Run(
                [&] {
                    const auto texts = recorder.Texts();
                    return std::any_of(texts.begin() + std::ptrdiff_t(std::min(before, texts.size())),
                                       texts.end(), [&](const platform::DrawnText& d) {
                                           return d.color == RGB(255, 255, 255) &&
                                                  d.cell == window->GetCaptionRect() && Shows(d.text, alarm);
                                       });
                },
                std::chrono::seconds(30));
            if (!showing)
                continue;
            testkit::PresentNow();
            CRect bar;
            window->GetClientRect(&bar);
            bar.bottom = bar.top + NyraControl::kCaptionHeight + 2;
            window->ClientToScreen(&bar);
            testkit::SaveForReview(testkit::ScreenShot(bar, temp / "caption.png"),
                                   "tarvic_AlarmCaption_" + CaseName() + "_" + layout +
                                       (window->GetEnlargeMode() ? "_enlarged" : "_tile"));
        }
    }

    void Picture(const std::string& state)
    {
        testkit::PresentNow();
        testkit::SaveForReview(
            testkit::ScreenShot(CRect(CPoint(0, 0), CSize(GetParam().screen)), temp / "screen.png"),
            "tarvic_AlarmCaption_" + CaseName() + "_" + state);
    }

    XWindow xWindow{0};
    MonitorSim* alarming{nullptr};
    MonitorSim* steady{nullptr};
    NyraClientInfo* alarmingBed{nullptr};
    bool silent{false};
    Clock::time_point nextSecond{};
    std::array<BYTE, ALARMTYPE_PARAM_COUNT> causes{};
    std::vector<ExpectedAlarm> expected;
    int shortened{0};
    testkit::TempFolder temp;
    static inline testkit::ManagedDisplay s_display;
};

TEST_P(AlarmCaptionOnDisplay, EveryAlarmTextKeepsItsStartAndItsParameterNameInEveryLayout)
{
    ASSERT_NO_FATAL_FAILURE(StartWithBeds());
    for (const Layout& layout : kLayouts) {
        SCOPED_TRACE(layout.name);
        frame->PostMessage(WM_COMMAND, layout.command);
        ASSERT_TRUE(Run([&] {
            const std::vector<NyraControl*> windows = AlarmingWindows();
            return Manager().GetDisplayMode() == layout.mode && !windows.empty() &&
                   std::all_of(windows.begin(), windows.end(),
                               [](NyraControl* w) { return w->IsPainterRunning() != 0; });
        })) << "the layout did not show the alarming bed";
        platform::TextRecorder recorder;
        ASSERT_NO_FATAL_FAILURE(CheckCaptions(layout.name, expected, expected, recorder));
        CaptionPictures(layout.name, expected[ALARMTYPE_FHR1], recorder);
        Picture(layout.name);
    }
    EXPECT_GT(shortened, 0) << "no text needed shortening: the case shows nothing of it";

    // The network alarm's text names no parameter; the narrowest screen shortens it at its end.
    if (GetParam().screen.cx > 1024)
        return;
    silent = true;
    platform::TextRecorder recorder;
    CString network;
    int level = ALARM_LEVEL_RED;
    AlarmText(ALARMTYPE_NETWORK, 1, network, level);
    ASSERT_TRUE(Run([&] { return alarmingBed->GetAlarmManager().GetAlarm(ALARMTYPE_NETWORK) != 0; },
                    std::chrono::seconds(60)))
        << "the silent monitor's link did not time out";
    std::vector<ExpectedAlarm> allowed = expected;
    allowed.push_back({network.GetString(), ""});
    ASSERT_NO_FATAL_FAILURE(CheckCaptions("16CH network", {allowed.back()}, allowed, recorder));
}

INSTANTIATE_TEST_SUITE_P(Screens, AlarmCaptionOnDisplay,
                         ::testing::Values(CaptionCase{{1920, 1080}, true}, CaptionCase{{1920, 1080}, false},
                                           CaptionCase{{1280, 1024}, true}, CaptionCase{{1280, 1024}, false},
                                           CaptionCase{{1280, 768}, true}, CaptionCase{{1280, 768}, false},
                                           CaptionCase{{1024, 768}, true}, CaptionCase{{1024, 768}, false}),
                         [](const auto& info) {
                             return std::to_string(info.param.screen.cx) + "x" +
                                    std::to_string(info.param.screen.cy) +
                                    (info.param.fullScreen ? "FullScreen" : "Windowed");
                         });

} // namespace
