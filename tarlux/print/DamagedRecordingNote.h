// What a printout says of a study whose recording file could be read only in part: the cover's
// note, so that a paper's short or empty trend is never taken for the whole recording.
#pragma once

#include "platform/core/CString.h"

namespace tarlux {

class CRecordReader;

// The note for the loaded recording: empty for a whole file; for a damaged one, how much of it the
// printout holds (and, for a file cut short, of how much its study record names).
CString DamagedRecordingNote(const CRecordReader& reader);

} // namespace tarlux
