// RefusalLog: the run log's lines for links the station refuses or closes unused. A refused
// monitor retries, every few seconds and for hours (fourteen of them wrote 5,369 lines in 13
// minutes, one per refusal): the first refusal from an address (or a serial port) is written at
// once, the same refusal from there again at most once a minute, with the number of refusals the
// line stands for. The minute runs on the station's tick clock (platform/core/Clock.h), which tests
// replace. Lines held back are written when they are due, as later refusals pass, and by Flush.
//
// One per client manager, on the user-interface thread.
#pragma once

#include "ktutil/KTLogFile.h"
#include "platform/core/Types.h"

#include <cstdint>
#include <map>
#include <string>

namespace nyraclient::runlog {

class RefusalLog
{
public:
    static constexpr std::uint64_t kRepeatAfterMs = 60'000;

    explicit RefusalLog(KTLogFile& log) : m_log(log) {}
    ~RefusalLog() { Flush(); }
    RefusalLog(const RefusalLog&) = delete;
    RefusalLog& operator=(const RefusalLog&) = delete;

    // A link from `peer` was refused; `line` is the refusal's line of NyraRunLog.h, with the
    // four bytes of the address as its "%d" fields.
    void Refused(const char* line, const BYTE peer[4]);
    // A serial link on COM `port` was refused; `line` has the port as its one "%d" field.
    void RefusedOnPort(const char* line, int port);
    // Writes every line held back.
    void Flush();

private:
    // The refusal's line as written, which names the refusal and where it came from.
    using Key = std::string;
    struct Held
    {
        std::uint64_t lastLineMs { 0 };
        int count { 0 }; // refusals since the last line
    };

    void Refused(Key line);
    void Write(const Key& key, int count);
    // Writes the lines due by `nowMs` and forgets addresses quiet for a minute.
    void WriteDue(std::uint64_t nowMs);

    KTLogFile& m_log;
    std::map<Key, Held> m_held;
};

} // namespace nyraclient::runlog
