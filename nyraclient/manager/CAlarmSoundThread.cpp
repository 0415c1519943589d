#include "nyraclient/manager/CAlarmSoundThread.h"

#include "nyraclient/manager/NyraClientManager.h"
#include "nyraclient/res/NyraClientSounds.h"

#include "platform/core/Clock.h"
#include "platform/sys/Sound.h"

int CAlarmSoundThread::Run()
{
    NyraClientManager* owner = GetOwner();
    if (owner == nullptr)
        return kExitCode;
    CCriticalSection& soundLock = owner->GetSoundLock();
    soundLock.Lock();
    const auto sound = reinterpret_cast<LPCSTR>(std::uintptr_t(nyraclient::IDR_ALARM_SOUND));
    // Whether the station can sound at all is found out as it starts, so that the user hears of
    // a missing sound device then, not at the first alarm.
    owner->AlarmSoundPlayed(CanPlaySound(sound, nullptr, SND_RESOURCE) != FALSE);
    while (IsRunning()) {
        if (!owner->CanPalyAlarmSound()) {
            // Nothing to sound: it sleeps until a bed comes, a bed's alarms begin or its sound
            // is switched on (each wakes it).
            WaitForWork(INFINITE);
            continue;
        }
        // The interval counts from the sound's start, not from whenever its report was done.
        const std::uint64_t soundAt = platform::MonotonicMs();
        const BOOL played = PlaySound(sound, nullptr, SND_RESOURCE | SND_ASYNC | SND_NODEFAULT);
        owner->AlarmSoundPlayed(played != FALSE);
        Pause(soundAt, kSoundIntervalMs);
    }
    // The station is closing: the alarm it sounded stops with it, and the player is done with.
    PlaySound(nullptr, nullptr, 0);
    soundLock.Unlock();
    return kExitCode;
}

void CAlarmSoundThread::Pause(std::uint64_t since, DWORD ms)
{
    // The stop wakes the wait at once; so does every move of a test clock.
    for (std::uint64_t spent = platform::MonotonicMs() - since; IsRunning() && spent < ms;
         spent = platform::MonotonicMs() - since)
        WaitForWork(static_cast<DWORD>(ms - spent));
}
