// The central station's resource ids: strings, dialogs, toolbars, bitmaps, the icon, the
// registration script and the commands of the main window. A language module carries the same
// ids.
#pragma once

#include "appcommon/StationStrings.h"

#include "platform/ui/framework/FrameworkIds.h"

namespace tarvic {

// ---- dialogs, toolbars, pictures -------------------------------------------------------------
constexpr UINT IDD_ABOUTBOX = 100;
constexpr UINT IDR_REGISTRY_SCRIPT = 108; // "REGISTRY": the application id's registry entries
constexpr UINT IDR_MAINFRAME = 128;       // the document string, the icon, toolbar layout 128
constexpr UINT IDR_MAINFRAME_DEMO = 129;  // toolbar layout 129: one more button, the demo bed
constexpr UINT IDB_TOOLBAR_NORMAL = 149;
constexpr UINT IDB_TOOLBAR_HOT = 151;
constexpr UINT IDB_TOOLBAR_DISABLED = 156;
constexpr UINT IDB_TOOLBAR_BAND = 218;

// The toolbar's pictures: 60 x 50 pixels each, on magenta, one per button in layout order.
constexpr int kToolBarImageWidth = 60;
constexpr int kToolBarImageHeight = 50;
constexpr int kToolBarImageCount = 17;

// ---- commands ----------------------------------------------------------------------------------
constexpr UINT ID_PAGE_PREV = 32774;
constexpr UINT ID_PAGE_NEXT = 32775;
constexpr UINT ID_PATIENT_MANAGER = 32776;
constexpr UINT ID_CONFIGURATION = 32777;
constexpr UINT ID_REVIEW_PROGRAM = 32778;
constexpr UINT ID_DISPLAY_2CH = 32782;
constexpr UINT ID_DISPLAY_4CH = 32783;
constexpr UINT ID_DISPLAY_8CH = 32784;
constexpr UINT ID_DISPLAY_16CH = 32785;
constexpr UINT ID_DISPLAY_1CH = 32786;
constexpr UINT ID_DEMO_BED = 32787;
constexpr UINT ID_FULL_SCREEN = 32797;
// Picture buttons: no handler, so they show their disabled picture and do nothing.
constexpr UINT ID_PICTURE_LOGO = 32818;
constexpr UINT ID_PICTURE_PAGES = 32805;
constexpr UINT ID_PICTURE_LAYOUTS = 32806;
constexpr UINT ID_PICTURE_RECORDS = 32807;
constexpr UINT ID_PICTURE_REVIEW = 32808;
constexpr UINT ID_PICTURE_LOGO_DEMO = 32819;
constexpr UINT ID_PICTURE_PAGES_DEMO = 32810;
constexpr UINT ID_PICTURE_LAYOUTS_DEMO = 32811;
constexpr UINT ID_PICTURE_RECORDS_DEMO = 32812;
constexpr UINT ID_PICTURE_REVIEW_DEMO = 32813;

// ---- strings -----------------------------------------------------------------------------------
// The main window's title: the program's name, as the window manager shows it.
constexpr UINT IDS_MAIN_TITLE = 57344;
using appcommon::IDS_DATABASE_NOT_FOUND;
constexpr UINT IDS_REVIEW_NOT_RUN = 12072;
constexpr UINT IDS_NO_MORE_CLIENTS = 12073;
constexpr UINT IDS_LACK_OF_MEMORY = 12074;
constexpr UINT IDS_CONNECTION_ERROR = 12075;
constexpr UINT IDS_RECORD_NO_SPACE = 12076;
constexpr UINT IDS_MEMORY_INFORMATION = 12077;
constexpr UINT IDS_STUDY_NOT_STORED = 12078;
constexpr UINT IDS_RECORD_ENDED_NO_SPACE = 12079;
constexpr UINT IDS_DISK_LOW = 12080;
constexpr UINT IDS_DRIVE = 12081;
constexpr UINT IDS_FREE_DISK = 12082;
constexpr UINT IDS_EXIT_PROGRAM = 12083;
// A recording that a write error ended: the bed, why, the patient.
constexpr UINT IDS_RECORD_STOPPED = 12400;
constexpr UINT IDS_CAUSE_DISK_FULL = 12401;
constexpr UINT IDS_CAUSE_WRITE_FAILED = 12402;
// A recording whose file could not be made: the bed, the file layer's words (naming the file),
// the patient.
constexpr UINT IDS_RECORD_NOT_STARTED = 12495;
// Follows IDS_STUDY_NOT_STORED when study rows have not been stored for a minute.
constexpr UINT IDS_DATABASE_UNWRITABLE = 12403;
// The recordings completed at start-up, one line each, and those left as they were.
constexpr UINT IDS_RECOVERED_INTRO = 12404;
constexpr UINT IDS_RECOVERED_STUDY = 12405;
constexpr UINT IDS_RECOVERED_ROWS_LATER = 12406;
constexpr UINT IDS_RECOVERY_KEPT = 12407;
// The recordings an orderly end left because the database could not store their rows.
constexpr UINT IDS_RECOVERED_LEFT_IN_ORDER = 12430;
// IDS_DATABASE_UNWRITABLE when no recording runs any more.
constexpr UINT IDS_DATABASE_UNWRITABLE_ENDED = 12431;
// A database made anew beside the recordings of the one before.
constexpr UINT IDS_RECORDS_WITHOUT_DATABASE = 12432;
// An empty file found in the database's place at start-up, set aside, and then either the
// recordings of the database before or what to do should it have held the ward's patients.
constexpr UINT IDS_DATABASE_WAS_EMPTY = 12492;
constexpr UINT IDS_RECORDS_OF_DATABASE_BEFORE = 12493;
constexpr UINT IDS_RESTORE_IF_IT_HELD_PATIENTS = 12494;
// A damaged database, found at start-up or by a later answer of the database.
constexpr UINT IDS_DATABASE_DAMAGED_RUNNING = 12433;
// The database moved, deleted or replaced while the station runs, and what the station did.
constexpr UINT IDS_DATABASE_MOVED = 12434;
constexpr UINT IDS_DATABASE_DELETED = 12435;
constexpr UINT IDS_DATABASE_PUT_BACK = 12436;
constexpr UINT IDS_DATABASE_NOT_PUT_BACK = 12437;
constexpr UINT IDS_DATABASE_REPLACED = 12438;
// A patient chosen in a list whose record the database does not give.
constexpr UINT IDS_PATIENT_NOT_READ = 12439;
// After a recording a killed station left whose patient cannot be offered back: she is no longer
// admitted (to the bed of that number, or to a bed the recording does not name).
constexpr UINT IDS_RECOVERED_NOT_ADMITTED_BED = 12440;
constexpr UINT IDS_RECOVERED_NOT_ADMITTED = 12441;
// The patients the last end left admitted, offered back: the introduction after an end nobody at
// the station chose, or after a kill; a line for each (the patient, her bed), and the question.
constexpr UINT IDS_ADMITTED_AT_UNCHOSEN_END = 12470;
constexpr UINT IDS_ADMITTED_THEN = 12471;
constexpr UINT IDS_ADMITTED_AT_BED = 12472;
constexpr UINT IDS_ADMITTED_AT_BED_RECORDED = 12473;
constexpr UINT IDS_ADMIT_AGAIN_QUESTION = 12474;
// An admission offered back and accepted that could not be made (%1 the patient, %2 the bed):
// the bed's monitor names another patient (%3), she is admitted to another bed, or the database
// (%3) has no such patient; then what the nurse does.
constexpr UINT IDS_NOT_ADMITTED_AGAIN_OTHER_PATIENT = 12475;
constexpr UINT IDS_NOT_ADMITTED_AGAIN_OTHER_BED = 12476;
constexpr UINT IDS_NOT_ADMITTED_AGAIN_NOT_IN_DATABASE = 12477;
constexpr UINT IDS_ADMIT_BY_HAND = 12478;
// A file put in the database's place while the station runs: what it is (when it is not a
// database the station can take, then what the station did), or the patients added to it.
constexpr UINT IDS_DATABASE_REPLACED_BY = 12450;
constexpr UINT IDS_DATABASE_KEPT = 12451;
constexpr UINT IDS_FOREIGN_EMPTY_FILE = 12452;
constexpr UINT IDS_FOREIGN_NOT_A_DATABASE = 12453;
constexpr UINT IDS_FOREIGN_DAMAGED_DATABASE = 12454;
constexpr UINT IDS_FOREIGN_OTHER_DATABASE = 12455;
constexpr UINT IDS_DATABASE_PATIENTS_ADDED = 12456;
// A sound database taken in place of the open one: where the open one was written out first, or
// that it could not be and the new file was not taken.
constexpr UINT IDS_DATABASE_WRITTEN_OUT = 12490;
constexpr UINT IDS_DATABASE_NOT_WRITTEN_OUT = 12491;
// The database's log or shared-memory file deleted or replaced under the running station (%1 the
// file), and what the station did (%1 the database).
constexpr UINT IDS_DATABASE_COMPANION_REMOVED = 12496;
constexpr UINT IDS_DATABASE_COMPANION_KEPT = 12497;
constexpr UINT IDS_DATABASE_COMPANION_NOT_KEPT_YET = 12498;
// The rights of a file of the database (%1) or of its folder taken away under the running
// station, and where what the station holds is now.
constexpr UINT IDS_DATABASE_RIGHTS_TAKEN = 12499;
constexpr UINT IDS_DATABASE_FOLDER_RIGHTS_TAKEN = 12500;
constexpr UINT IDS_DATABASE_RIGHTS_KEPT_IN_FILE = 12501;
constexpr UINT IDS_DATABASE_RIGHTS_KEPT_IN_LOG = 12502;
// A database larger than the station keeps an image of (%1 the file, %2 its size, %3 the limit in
// MB); another file copied over it, what was lost (%1 the file, %2 the limit), and what the
// station does now: the new file is used, or (%1 what it is, %2 where it was set aside) the
// empty database is put there.
constexpr UINT IDS_DATABASE_TOO_LARGE_TO_KEEP = 12503;
constexpr UINT IDS_DATABASE_OVERWRITTEN_LOST = 12504;
constexpr UINT IDS_DATABASE_NEW_FILE_USED = 12505;
constexpr UINT IDS_DATABASE_EMPTY_PUT_IN_PLACE = 12506;
// A configured serial port that cannot be opened: the port, its device and why (one of the
// causes), then what to check.
constexpr UINT IDS_SERIAL_PORT_NOT_OPENED = 12460;
constexpr UINT IDS_SERIAL_PORT_CHECK = 12461;
constexpr UINT IDS_SERIAL_CAUSE_NO_DEVICE = 12462;
constexpr UINT IDS_SERIAL_CAUSE_ACCESS_DENIED = 12463;
constexpr UINT IDS_SERIAL_CAUSE_IN_USE = 12464;
constexpr UINT IDS_SERIAL_CAUSE_NOT_SERIAL = 12465;
constexpr UINT IDS_SERIAL_CAUSE_OTHER = 12466; // %1: the system's own words
// The data folder refuses the station's writes: the cause (the disk, a folder, a file; %1 the
// place), then what the station does meanwhile (recordings still run, or only rows wait), then
// what to do.
constexpr UINT IDS_DATA_DISK_READ_ONLY = 12480;
constexpr UINT IDS_DATA_FOLDER_READ_ONLY = 12481;
constexpr UINT IDS_DATA_FILE_READ_ONLY = 12482;
constexpr UINT IDS_DATA_KEPT_RECORDING = 12483;
constexpr UINT IDS_DATA_KEPT_ROWS = 12484;
constexpr UINT IDS_DATA_ASK_IT = 12485;
// What was told read-only takes the station's writes again (%1 the places).
constexpr UINT IDS_DATA_WRITABLE_AGAIN = 12486;
// The caption of the station's message boxes.
constexpr UINT IDS_STATION_CAPTION = 12408;
// What a command whose dialog is not in this version answers.
constexpr UINT IDS_NOT_AVAILABLE = 12409;

} // namespace tarvic
