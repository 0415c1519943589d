// The review station's English string table: its template string and title, the tool tips of
// its toolbar, and its messages. A language module replaces any of them under the same id.
#include "tarlux/res/TarluxResources.h"

#include "appcommon/StationStrings.h"

#include "platform/core/ResourceModule.h"

namespace tarlux {
namespace {

const platform::StringEntry kStrings[] = {
    // The document template: the frame's title is its first field.
    { IDR_MAINFRAME, "Tarlux II\n\nTarlux II\n\n\nTarlux II.Document\nTarlux II Document" },
    { IDS_RECORD_FILE_NOT_OPENED, "The recording file of this study cannot be opened (%s): its trend and waveform "
                                  "cannot be shown.\n\n%s" },
    { IDS_RECORD_FILE_MISSING, "The recording file of this study is missing: its trend and waveform cannot be "
                               "shown.\n\n%s" },
    { IDS_FILE_ACCESS_DENIED, "access to it is denied" },
    { IDS_FILE_HELD_BY_ANOTHER, "another program holds it" },
    { IDS_FILE_DISK_ERROR, "the disk reported an error" },
    { IDS_FILE_REFUSED, "the system refused it" },
    { IDS_PATIENT_LIST, "Patient List" },
    { IDS_HISTORY, "History" },
    { IDS_STUDY_ID, "Study ID" },
    { IDS_MEMBRANE_STATUS, "Membrane Status" },
    { IDS_DELETE_STUDIES, "Do you want to delete selected History Files(counts: %d)?" },
    { IDS_COLOR_HEADING, "Set up \"Color Info.\" Of Review Program." },
    { IDS_DISPLAY_HEADING, "Set up \"Default Info.\" Of Review Program." },
    { IDS_TAB_TREND, "Trend" },
    { IDS_TAB_WAVEFORM, "Waveform" },
    { IDS_SYSTEM_HEADING, "Set up \"System Info.\" Of Review Program." },
    { IDS_STUDY_IN_USE, "Cannot Delete!\nStudy File(File Name: %s) is being Used." },
    { IDS_COVER_PRODUCT, "Tarvic II" },
    { IDS_COVER_VERSION, "1.1.2 Lite" },
    { IDS_COVER_FOOTER, "ORLISK ver.1.0." },
    { IDS_RECORD_FILE_DAMAGED, "The recording file is damaged. Its first %s (hours:minutes:seconds) are shown; "
                               "the rest of it cannot be read.\n\n%s" },
    { IDS_RECORD_FILE_DAMAGED_EMPTY, "The recording file is damaged: none of its trend can be read.\n\n%s" },
    { IDS_COVER_RECORDING_DAMAGED, "The recording file is damaged: this printout holds the first %s "
                                   "(hours:minutes:seconds) of it that could be read." },
    { IDS_COVER_RECORDING_CUT_SHORT, "The recording file is damaged (cut short): this printout holds %s "
                                     "(hours:minutes:seconds) of the %s its study record names." },
    { IDS_SETTINGS_NOT_SAVED, "The settings could not be written to the settings file:\n%1\n\n%2\n\nThey apply "
                              "until the review station is closed." },
    { IDS_RECORD_FILE_CUT_SHORT, "The recording file is damaged: it was cut short. It holds %s (hours:minutes:seconds) "
                                 "of the %s its study record names; the rest of it is lost.\n\n%s" },
    { IDS_NOTHING_SAVED, "Nothing was saved. What you entered is kept." },
    { IDS_STUDIES_NOT_DELETED, "The studies left in the list were not deleted; their recordings are kept." },
    { IDS_NO_WAVEFORM_RECORDED, "No waveform was recorded for this study." },
    // Toolbar commands: no status text, the tool tip after "\n".
    { ID_REVIEW_IMAGE, "\nExport Image" },
    { ID_REVIEW_EXIT, "\nExit Program" },
    { ID_REVIEW_SETTING, "\nConfiguration" },
    { ID_REVIEW_PRINT, "\nPrint" },
    { ID_REVIEW_PREVIEW, "\nPreview" },
};

const platform::ResourceModuleRegistration s_strings("TarluxII", { .strings = kStrings });

// The texts both stations share are in appcommon's table; this links it (and its registration)
// into the program.
const bool s_stationStrings = (appcommon::UseStationStrings(), true);

} // namespace
} // namespace tarlux
