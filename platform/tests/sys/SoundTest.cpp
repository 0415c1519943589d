// Whether a sound can be played: the answer comes from the output without playing anything and
// without cutting the sound that plays, and a wave that cannot be read is never playable.
#include "platform/sys/Sound.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

// A RIFF wave of `frames` 8-bit mono samples at 8000 per second.
std::vector<std::uint8_t> MonoWave(std::uint32_t frames)
{
    auto le32 = [](std::vector<std::uint8_t>& out, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out.push_back(std::uint8_t(v >> (8 * i)));
    };
    auto le16 = [](std::vector<std::uint8_t>& out, std::uint16_t v) {
        out.push_back(std::uint8_t(v));
        out.push_back(std::uint8_t(v >> 8));
    };
    std::vector<std::uint8_t> w { 'R', 'I', 'F', 'F' };
    le32(w, 36 + frames);
    w.insert(w.end(), { 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ' });
    le32(w, 16);
    le16(w, 1); // PCM
    le16(w, 1);
    le32(w, 8000);
    le32(w, 8000);
    le16(w, 1);
    le16(w, 8);
    w.insert(w.end(), { 'd', 'a', 't', 'a' });
    le32(w, frames);
    w.insert(w.end(), frames, 128);
    return w;
}

class Sound : public ::testing::Test
{
protected:
    Sound() { platform::SetSoundSink(m_sink); }
    ~Sound() override { platform::SetSoundSink(nullptr); }

    std::shared_ptr<platform::FakeSoundSink> m_sink { std::make_shared<platform::FakeSoundSink>() };
};

TEST_F(Sound, CanPlaySoundAsksTheOutputAndPlaysNothing)
{
    const std::vector<std::uint8_t> wave = MonoWave(800);
    const auto* bytes = reinterpret_cast<LPCSTR>(wave.data());
    ASSERT_TRUE(PlaySound(bytes, nullptr, SND_MEMORY | SND_ASYNC));
    const int stops = m_sink->StopCount();

    EXPECT_TRUE(CanPlaySound(bytes, nullptr, SND_MEMORY));
    EXPECT_EQ(m_sink->PlayCount(), 1) << "the question played a sound";
    EXPECT_EQ(m_sink->StopCount(), stops) << "the question cut the sound that plays";

    // An output that refuses sounds (no device): not playable, and PlaySound agrees.
    m_sink->SetFailing(true);
    EXPECT_FALSE(CanPlaySound(bytes, nullptr, SND_MEMORY));
    EXPECT_FALSE(PlaySound(bytes, nullptr, SND_MEMORY | SND_ASYNC));
    m_sink->SetFailing(false);
    EXPECT_TRUE(CanPlaySound(bytes, nullptr, SND_MEMORY));
}

TEST_F(Sound, AWaveThatCannotBeReadIsNeverPlayable)
{
    std::vector<std::uint8_t> damaged = MonoWave(800);
    damaged[20] = 3; // a format other than PCM
    EXPECT_FALSE(CanPlaySound(reinterpret_cast<LPCSTR>(damaged.data()), nullptr, SND_MEMORY));
    EXPECT_FALSE(CanPlaySound("/nonexistent/alarm.wav", nullptr, SND_FILENAME));
    EXPECT_FALSE(CanPlaySound(reinterpret_cast<LPCSTR>(std::uintptr_t(0xFFFF)), nullptr, SND_RESOURCE));
    EXPECT_FALSE(CanPlaySound(nullptr, nullptr, SND_MEMORY));
    EXPECT_EQ(m_sink->PlayCount(), 0);
}

} // namespace
