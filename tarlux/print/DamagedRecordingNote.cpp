// The printed cover's note on a damaged recording file.
#include "tarlux/print/DamagedRecordingNote.h"

#include "tarlux/print/ReviewExportName.h"
#include "tarlux/record/CRecordReader.h"
#include "tarlux/res/TarluxResources.h"

#include "ktutil/KTGF.h"

namespace tarlux {

CString DamagedRecordingNote(const CRecordReader& reader)
{
    // When nothing is loaded, or the file is whole, the note is empty and the cover adds nothing.
    if (!reader.IsLoaded() || !reader.IsDamaged())
        return CString();
    CString note;
    // The cut-short wording needs at least one record. A file cut short to zero records gets the
    // damaged note, with the duration of 0 records.
    if (reader.IsCutShort() && reader.GetRecordCount() > 0)
        note.Format(KTGF::GetString(IDS_COVER_RECORDING_CUT_SHORT),
                    static_cast<LPCTSTR>(DurationText(reader.GetRecordCount())),
                    static_cast<LPCTSTR>(DurationText(reader.GetStudyRecordCount())));
    else
        note.Format(KTGF::GetString(IDS_COVER_RECORDING_DAMAGED),
                    static_cast<LPCTSTR>(DurationText(reader.GetRecordCount())));
    return note;
}

} // namespace tarlux
