// The run log's refusal lines, at most one a minute for the same refusal from one address.
#include "nyraclient/startup/RefusalLog.h"

#include "nyraclient/startup/NyraRunLog.h"

#include "platform/core/Clock.h"

namespace nyraclient::runlog {

void RefusalLog::Refused(const char* line, const BYTE peer[4])
{
    CString text;
    text.Format(line, peer[0], peer[1], peer[2], peer[3]);
    Refused(Key(text.GetString()));
}

void RefusalLog::RefusedOnPort(const char* line, int port)
{
    CString text;
    text.Format(line, port);
    Refused(Key(text.GetString()));
}

void RefusalLog::Refused(Key key)
{
    const std::uint64_t now = platform::MonotonicMs();
    const auto [it, first] = m_held.try_emplace(std::move(key), Held { now, 0 });
    if (first) {
        Write(it->first, 1);
    } else if (++it->second.count; now - it->second.lastLineMs >= kRepeatAfterMs) {
        Write(it->first, it->second.count);
        it->second = Held { now, 0 };
    }
    WriteDue(now);
}

void RefusalLog::WriteDue(std::uint64_t nowMs)
{
    for (auto it = m_held.begin(); it != m_held.end();) {
        Held& held = it->second;
        if (nowMs - held.lastLineMs < kRepeatAfterMs) {
            ++it;
        } else if (held.count > 0) {
            Write(it->first, held.count);
            held = Held { nowMs, 0 };
            ++it;
        } else {
            // Quiet for a minute: its next refusal is written at once, as a first one.
            it = m_held.erase(it);
        }
    }
}

void RefusalLog::Flush()
{
    for (auto& [key, held] : m_held)
        if (held.count > 0) {
            Write(key, held.count);
            held.count = 0;
        }
}

void RefusalLog::Write(const Key& key, int count)
{
    CString text(key.c_str());
    if (count > 1) {
        CString times;
        times.Format(kRefusedTimes, count);
        text += times;
    }
    m_log.Log("%s", static_cast<LPCTSTR>(text));
}

} // namespace nyraclient::runlog
