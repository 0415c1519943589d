// The alarm-sound thread: it plays every 3 seconds of the tick clock while a bed is in alarm,
// finds out as it starts whether a sound can be played, asks for one "Can't play alarm sound"
// box per failing run without waiting for it, and ends quickly when its manager goes, even in
// the middle of its pause. The box leaves the station taking input and painting, clear of the
// beds' captions and numbers.
#include "support/BedWindowHarness.h"
#include "support/StationHarness.h"

#include "nyraclient/alarm/NyraAlarmManager.h"
#include "nyraclient/bedwindow/NyraControl.h"
#include "nyraclient/res/NyraClientSounds.h"
#include "nyraclient/res/NyraClientStrings.h"

#include "platform/core/Clock.h"
#include "platform/core/ResourceModule.h"
#include "platform/sys/Sound.h"
#include "platform/ui/dialogs/MessageBoxDialog.h"
#include "testkit/ControlParent.h"
#include "testkit/Golden.h"
#include "testkit/ScriptedDialogs.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <thread>

using namespace stationtest;

namespace {

// A sound output that notes the tick clock at every attempt, counts the stops and fails while
// told to.
class ScriptedSink : public platform::SoundSink
{
public:
    bool Play(const platform::Wave&) override
    {
        std::lock_guard guard(m_lock);
        m_attempts.push_back(platform::MonotonicMs());
        return !m_failing;
    }
    bool CanPlay(const platform::WaveFormat&) override
    {
        std::lock_guard guard(m_lock);
        ++m_questions;
        return !m_failing;
    }
    void Stop() override
    {
        std::lock_guard guard(m_lock);
        ++m_stops;
    }
    void WaitUntilDone() override {}

    void SetFailing(bool failing)
    {
        std::lock_guard guard(m_lock);
        m_failing = failing;
    }
    std::vector<std::uint64_t> Attempts() const
    {
        std::lock_guard guard(m_lock);
        return m_attempts;
    }
    int Stops() const
    {
        std::lock_guard guard(m_lock);
        return m_stops;
    }
    int Questions() const
    {
        std::lock_guard guard(m_lock);
        return m_questions;
    }

private:
    mutable std::mutex m_lock; // guards the fields below
    bool m_failing { true };
    std::vector<std::uint64_t> m_attempts;
    int m_stops { 0 };
    int m_questions { 0 };
};

class AlarmSound : public ::testing::Test
{
protected:
    // Under the test clock, unless a test needs real time.
    explicit AlarmSound(bool testClock = true)
        : m_clock(testClock ? std::make_unique<platform::ScopedTestClock>(0) : nullptr)
    {
        platform::SetSoundSink(m_sink);
    }
    ~AlarmSound() override { platform::SetSoundSink(nullptr); }

    // A connected monitor without alarms on a station whose alarm sound is `soundOn`.
    NyraClientInfo* AddBed(int soundOn)
    {
        NyraConfig config = m_station->manager.GetConfig();
        config.AllAlarmSound = soundOn;
        m_station->manager.SetConfig(config, FALSE);
        NyraClientSock* sock = nullptr;
        m_sim = m_station->ConnectMonitor(sock);
        NyraClientInfo* client = m_station->Attach(*m_sim, sock);
        if (client != nullptr)
            Exchange(*m_sim, m_sim->ConnectPacket(), 1);
        return client;
    }

    // A monitor in network alarm on a station whose alarm sound is on.
    void AddBedInAlarm()
    {
        NyraClientInfo* client = AddBed(1);
        ASSERT_NE(client, nullptr);
        client->GetAlarmManager().SetAlarm(ALARMTYPE_NETWORK, 1);
        ASSERT_EQ(client->CanPlayAlarmSound(), 1);
    }

    // Waits (real time) until the sink saw `count` attempts; the pause after each counts from
    // its attempt, so the test clock may move at once.
    bool WaitForAttempts(std::size_t count)
    {
        return PumpUntil([&] { return m_sink->Attempts().size() >= count; });
    }

    // The text of the open "Can't play alarm sound" box; empty while none is open.
    std::string BoxText()
    {
        CWnd* box = CWnd::FromHandle(m_station->manager.AlarmSoundBox());
        CString text;
        if (box != nullptr && box->GetDlgItem(CMessageBoxDialog::kTextId) != nullptr)
            box->GetDlgItem(CMessageBoxDialog::kTextId)->GetWindowText(text);
        return text.GetString();
    }
    // The user closes the box with its OK button.
    void CloseBox()
    {
        CWnd* box = CWnd::FromHandle(m_station->manager.AlarmSoundBox());
        ASSERT_NE(box, nullptr);
        CRect ok;
        box->GetDlgItem(IDOK)->GetWindowRect(&ok);
        testkit::ClickPumped(ok.CenterPoint());
        ASSERT_TRUE(PumpUntil([&] { return m_station->manager.AlarmSoundBox() == nullptr; }));
    }

    std::unique_ptr<platform::ScopedTestClock> m_clock;
    testkit::ScriptedDialogs m_dialogs;
    std::shared_ptr<ScriptedSink> m_sink { std::make_shared<ScriptedSink>() };
    RunLogFile m_log;
    std::unique_ptr<Station> m_station { std::make_unique<Station>() };
    std::unique_ptr<MonitorSim> m_sim;
};

TEST_F(AlarmSound, TheResourceIsAPlayableWave)
{
    const auto bytes = platform::FindResourceData(nullptr, "WAVE", nyraclient::IDR_ALARM_SOUND);
    platform::Wave wave;
    ASSERT_TRUE(platform::ParseWave(bytes.data(), bytes.size(), wave));
    EXPECT_EQ(wave.format.channels, 1u);
    EXPECT_EQ(wave.format.samplesPerSecond, 8000u);
    EXPECT_GT(wave.sampleBytes, 4000u); // half a second or more
}

TEST_F(AlarmSound, AFailingDeviceIsTriedEvery3sAndAsksForOneBoxPerFailingRun)
{
    AddBedInAlarm();
    m_station->manager.StartAlarm();
    m_station->manager.StartAlarm(); // one thread per manager
    ASSERT_TRUE(WaitForAttempts(1));

    m_clock->Advance(2999);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(m_sink->Attempts().size(), 1u) << "no sound before 3 s of the tick clock";
    m_clock->Advance(1);
    ASSERT_TRUE(WaitForAttempts(2));
    m_clock->Advance(3000);
    ASSERT_TRUE(WaitForAttempts(3));
    EXPECT_EQ(m_sink->Attempts(), (std::vector<std::uint64_t> { 0, 3000, 6000 }));

    // The box is shown on this thread, once for the start and the three failures.
    ASSERT_TRUE(PumpUntil([&] { return m_station->manager.AlarmSoundBox() != nullptr; }));
    testkit::Pump();
    EXPECT_EQ(m_station->manager.AlarmSoundBoxRequests(), 1);
    EXPECT_EQ(BoxText(), "Can't play alarm sound");
    ASSERT_NO_FATAL_FAILURE(CloseBox());

    // A sound that plays ends the failing run; the next failure asks again.
    m_sink->SetFailing(false);
    m_clock->Advance(3000);
    ASSERT_TRUE(WaitForAttempts(4));
    m_sink->SetFailing(true);
    m_clock->Advance(3000);
    ASSERT_TRUE(WaitForAttempts(5));
    ASSERT_TRUE(PumpUntil([&] { return m_station->manager.AlarmSoundBox() != nullptr; }));
    EXPECT_EQ(m_station->manager.AlarmSoundBoxRequests(), 2);
    EXPECT_EQ(BoxText(), "Can't play alarm sound");

    // The manager's end does not wait out the pause, which under the test clock would last until
    // the clock moved: the bound is far from that, not a speed.
    m_station->manager.ClearAll();
    const auto start = std::chrono::steady_clock::now();
    m_station.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
}

TEST_F(AlarmSound, AStationWithoutSoundIsToldOnceAtStartUp)
{
    // No bed yet: the thread asks as it starts, and the box is up before any alarm.
    m_station->manager.StartAlarm();
    ASSERT_TRUE(PumpUntil([&] { return m_station->manager.AlarmSoundBox() != nullptr; }));
    EXPECT_TRUE(m_sink->Attempts().empty());
    EXPECT_EQ(BoxText(), "Can't play alarm sound");
    ASSERT_NO_FATAL_FAILURE(CloseBox());

    // A bed then alarms and its sounds fail: nobody is told again, nor by a thread started anew.
    AddBedInAlarm();
    ASSERT_TRUE(WaitForAttempts(1));
    m_clock->Advance(3000);
    ASSERT_TRUE(WaitForAttempts(2));
    m_station->manager.StopAlarm();
    m_station->manager.GetSoundLock().Lock(); // the let-go thread has ended
    m_station->manager.GetSoundLock().Unlock();
    m_station->manager.StartAlarm();
    ASSERT_TRUE(PumpUntil([&] { return m_sink->Questions() >= 2; }));
    testkit::Pump();
    EXPECT_EQ(m_station->manager.AlarmSoundBoxRequests(), 1);
    EXPECT_EQ(m_station->manager.AlarmSoundBox(), nullptr);
}

TEST_F(AlarmSound, AStationWithSoundShowsNoBoxAtStartUp)
{
    m_sink->SetFailing(false);
    m_station->manager.StartAlarm();
    ASSERT_TRUE(PumpUntil([&] { return m_sink->Questions() >= 1; }));
    testkit::Pump();
    EXPECT_EQ(m_station->manager.AlarmSoundBoxRequests(), 0);
    EXPECT_EQ(m_station->manager.AlarmSoundBox(), nullptr);
}

// Real time: no move of a test clock wakes the thread, only the manager taking a bed does.
class AlarmSoundInRealTime : public AlarmSound
{
protected:
    AlarmSoundInRealTime() : AlarmSound(false) {}
};

TEST_F(AlarmSoundInRealTime, AThreadStartedWithoutBedsSoundsForTheFirstBedInAlarm)
{
    // No bed: the thread sleeps until the manager takes one (it does not look every 100 ms).
    m_sink->SetFailing(false);
    m_station->manager.StartAlarm();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_TRUE(m_sink->Attempts().empty());
    AddBedInAlarm();
    ASSERT_TRUE(WaitForAttempts(1));
}

TEST_F(AlarmSoundInRealTime, AQuietBedSoundsOnceItsAlarmsBeginAndItsSoundIsOn)
{
    // A bed with its sound off: the thread sleeps with a bed, and alarms alone do not sound.
    m_sink->SetFailing(false);
    NyraClientInfo* client = AddBed(0);
    ASSERT_NE(client, nullptr);
    m_station->manager.StartAlarm();
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    client->GetAlarmManager().SetAlarm(ALARMTYPE_NETWORK, 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    EXPECT_TRUE(m_sink->Attempts().empty());

    // Switching the bed's sound on wakes the thread.
    client->EnableAlarm(1);
    ASSERT_TRUE(WaitForAttempts(1));

    // A thread started anew (out of the pause after that sound) sleeps while the bed is quiet;
    // alarms that begin on it wake the thread.
    m_station->manager.StopAlarm();
    client->GetAlarmManager().RemoveAlarmAll();
    m_station->manager.StartAlarm();
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    EXPECT_EQ(m_sink->Attempts().size(), 1u);
    client->GetAlarmManager().SetAlarm(ALARMTYPE_NETWORK, 1);
    ASSERT_TRUE(WaitForAttempts(2));
}

TEST_F(AlarmSound, StopAlarmEndsTheThreadWithinItsPause)
{
    AddBedInAlarm();
    m_sink->SetFailing(false);
    m_station->manager.StartAlarm();
    ASSERT_TRUE(WaitForAttempts(1));
    const int stopsWhileSounding = m_sink->Stops();
    m_station->manager.StopAlarm();
    // The let-go thread still holds the sound lock until it has seen its stop flag.
    CCriticalSection& soundLock = m_station->manager.GetSoundLock();
    soundLock.Lock();
    soundLock.Unlock();
    // The sound it started is cut as it ends.
    EXPECT_EQ(m_sink->Stops(), stopsWhileSounding + 1);
    m_clock->Advance(3000);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_EQ(m_sink->Attempts().size(), 1u);
    // A new start after the stop plays again.
    m_station->manager.StartAlarm();
    ASSERT_TRUE(WaitForAttempts(2));
}

// Two beds in the grid of two, one in alarm, on a station without sound: while the box is up,
// a click on a bed's settings button reaches the station, the bed in alarm paints its caption
// red, and in every layout the box hides no bed's caption bar and no cell of its panel.
TEST_F(AlarmSoundInRealTime, TheBoxLeavesTheStationTakingInputAndHidesNoCaptionOrNumber)
{
    NyraClientManager& manager = m_station->manager;
    m_station->parent.ShowWindow(SW_SHOW);
    manager.SetDisplayMode(DISPMODE_2CH, TRUE);
    manager.ResetLayout(0, 0, 800, 600);
    std::vector<std::unique_ptr<MonitorSim>> sims;
    std::vector<NyraClientInfo*> beds;
    for (int i = 0; i < 2; ++i) {
        NyraClientSock* sock = nullptr;
        sims.push_back(m_station->ConnectMonitor(sock));
        beds.push_back(m_station->Attach(*sims.back(), sock));
        ASSERT_NE(beds.back(), nullptr);
        Exchange(*sims.back(), sims.back()->ConnectPacket(), 1);
    }
    manager.StartAlarm();
    ASSERT_TRUE(PumpUntil([&] { return manager.AlarmSoundBox() != nullptr; }));
    CWnd* box = CWnd::FromHandle(manager.AlarmSoundBox());
    EXPECT_TRUE(box->IsWindowVisible());
    EXPECT_TRUE(m_station->parent.IsWindowEnabled());

    const auto clearOfCaptions = [&](const char* layout) {
        SCOPED_TRACE(layout);
        CRect onScreen;
        box->GetWindowRect(&onScreen);
        for (const CRect& reading : ReadingsOnScreen(beds)) {
            CRect overlap;
            EXPECT_FALSE(overlap.IntersectRect(&onScreen, &reading))
                << "the box covers a caption or a value at " << reading.left << "," << reading.top;
        }
        CRect grid;
        m_station->parent.GetWindowRect(&grid);
        CRect inside;
        inside.IntersectRect(&onScreen, &grid);
        EXPECT_EQ(inside, onScreen) << "the box left the grid";
    };
    clearOfCaptions("two beds");

    // The lower bed's settings button, clicked through the host's input.
    NyraControl* lower = NyraControl::TileOf(beds[1]);
    CPoint settings = lower->GetCaptionLayout().buttons[10].rect.CenterPoint();
    lower->ClientToScreen(&settings);
    testkit::ClickPumped(settings);
    EXPECT_NE(std::find(m_station->parent.notices.begin(), m_station->parent.notices.end(),
                        Notice { beds[1], CLIENT_NOTIFY_COMMAND, NYRACMD_SETTING }),
              m_station->parent.notices.end())
        << "the click on the settings button did not reach the station";

    // The upper bed loses its link: its caption shows it in red while the box is up.
    beds[0]->GetAlarmManager().SetAlarm(ALARMTYPE_NETWORK, 1);
    NyraControl* upper = NyraControl::TileOf(beds[0]);
    EXPECT_TRUE(PumpUntil([&] {
        const platform::Image picture = testkit::Capture(upper->GetSafeHwnd());
        const CRect caption = upper->GetCaptionRect();
        int coloured = 0;
        for (int y = caption.top; y < caption.bottom; ++y)
            for (int x = caption.left; x < caption.right; ++x)
                coloured += picture.Pixel(x, y) == bedtest::ImagePixel(RGB(255, 0, 0)) ? 1 : 0;
        return coloured > caption.Width() * caption.Height() / 2;
    })) << "the bed did not paint its alarm while the box was up";

    // The grid laid out anew: the box moves clear of the new captions and numbers.
    for (const auto& [mode, name] : { std::pair { DISPMODE_16CH, "sixteen beds" }, std::pair { DISPMODE_8CH, "eight beds" },
                                      std::pair { DISPMODE_4CH, "four beds" }, std::pair { DISPMODE_1CH, "one bed enlarged" },
                                      std::pair { DISPMODE_2CH, "two beds" } }) {
        manager.SetDisplayMode(mode, TRUE);
        testkit::Pump();
        clearOfCaptions(name);
    }
    EXPECT_EQ(manager.AlarmSoundBoxRequests(), 1);
}

// The sound thread pauses 3 s between sounds; a manager that goes must not wait that pause out.
// The bound is the pause, not a speed: a loaded machine may take its time to end the thread.
TEST(AlarmSoundLifetime, StartAlarmThenImmediateDestructionDoesNotWaitOutThePause)
{
    for (int i = 0; i < 200; ++i) {
        auto manager = std::make_unique<NyraClientManager>();
        manager->StartAlarm();
        const auto start = std::chrono::steady_clock::now();
        manager.reset();
        ASSERT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(2500)) << "round " << i;
    }
}

} // namespace
