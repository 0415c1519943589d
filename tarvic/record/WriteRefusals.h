// WriteRefusals: telling the user, within a moment and once per cause, that the data folder no
// longer takes the station's writes.
//
// A write that the data folder refuses the way a read-only disk, folder or file refuses it (a
// recording's working file, its committed copy, a study row) does not end what it was for: the
// recording goes on, and what it records, its commits and the rows wait in the station and are
// written as soon as the folder takes them again (nyraclient/record/CFileThread.h,
// StudyRowWriter.h). Nobody may wait a minute to learn of it, though: the station must stay
// open until then, and someone has to make the folder writable. So each refusal is reported
// here with the path it met; the cause is looked up on the file system (platform::WhyNotWritable)
// and each cause (the disk with the data folder, a folder, a file) is told once, in one box with
// what else is told at that moment, and written into the run log. Once writes go through again
// the user who was told is told that too (what the station kept is written now), and the causes
// are forgotten, so that one that comes back is told again.
//
// Used on the user-interface thread only. The box runs a nested message loop: what is reported
// meanwhile is told in one box after it, never in a box over it.
#pragma once

#include "platform/core/CString.h"
#include "platform/core/FileSystem.h"

#include <functional>
#include <utility>
#include <vector>

namespace tarvic {

class WriteRefusals
{
public:
    // `recording`, when given, says whether a recording runs now (the box says what goes on).
    explicit WriteRefusals(std::function<bool()> recording = {}) : m_recording(std::move(recording)) {}

    // A write of `source` (a recording, by its working file; empty for the study rows) to `path`
    // (the file written, or the file that was to be made) was refused as by a read-only disk,
    // folder or file. The cause is told at the next TellWhenDue unless it was told already.
    void Refused(const CString& source, const CString& path);
    // The writes of `source` go through again. Once no source's writes are refused any more,
    // the run log says so, the user is told at the next TellWhenDue (when a cause was shown) and
    // the causes told are forgotten.
    void GoesThrough(const CString& source);
    // Shows what is due in one box, unless a box of this object is open already (it shows what
    // came meanwhile when it closes).
    void TellWhenDue();

private:
    struct Cause
    {
        platform::WriteRefusal kind;
        CString place;
        bool operator==(const Cause&) const = default;
    };

    std::function<bool()> m_recording;
    // The sources whose writes are refused now.
    std::vector<CString> m_refused;
    std::vector<Cause> m_told;
    std::vector<Cause> m_toTell;
    // The places of the causes shown, to be told that they take writes again.
    std::vector<CString> m_writableToTell;
    bool m_telling{false};
};

} // namespace tarvic
