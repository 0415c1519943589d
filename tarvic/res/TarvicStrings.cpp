// The central station's English string table and its dialog templates. A command's string is
// its status-bar prompt, a line feed and its tool tip.
#include "tarvic/res/TarvicResourceIds.h"

#include "appcommon/StationStrings.h"

#include "platform/core/ResourceModule.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Static.h"
#include "platform/ui/dialogs/DialogTemplate.h"

namespace tarvic {
namespace {

// Each entry pairs a resource id with its English text. Placeholders must be kept as they are in
// any edit. %d takes one integer, the megabytes in IDS_RECORD_NO_SPACE and
// IDS_RECORD_ENDED_NO_SPACE. %1 to %3 are numbered and may stand in any order, as in
// IDS_DATABASE_TOO_LARGE_TO_KEEP, whose %2 and %3 come before %1. In IDR_MAINFRAME only the line
// feeds tell the fields apart, so an empty field is two line feeds in a row, and dropping one
// moves every later field. Lower-case entries without a full stop, such as IDS_CAUSE_DISK_FULL or
// IDS_FOREIGN_EMPTY_FILE, read as the end of a sentence.
constexpr platform::StringEntry kStrings[] = {
    // ---- the document template: title, document name, new-file name ----------------------------
    {IDR_MAINFRAME, "Tarvic II\n\nTarvicII\n\n\nTarvicII.Document\nTarvicII Document"},
    // The main window's title: the window manager shows it in the title bar, the window list and
    // the task bar, and screen readers name the window by it.
    {IDS_MAIN_TITLE, "Tarvic II"},
    // ---- messages --------------------------------------------------------------------------------
    {IDS_REVIEW_NOT_RUN, "Can not execute [Tarlux.exe].\nCheck [Tarlux.exe] is installed correctly."},
    {IDS_NO_MORE_CLIENTS, "No more clients are available!"},
    {IDS_LACK_OF_MEMORY, "Lack of Memory Space"},
    {IDS_CONNECTION_ERROR, "Connection error!"},
    {IDS_RECORD_NO_SPACE, "There is not enough free space (%d MB) available to run recording"},
    {IDS_MEMORY_INFORMATION, "Memory Information"},
    {IDS_STUDY_NOT_STORED, "Fail to insert study!"},
    {IDS_RECORD_ENDED_NO_SPACE, "Recording will be ended because there is not enough free space (%d MB) "
                                "available to complete recording"},
    {IDS_DISK_LOW, "Not enough Disk Space"},
    {IDS_DRIVE, "Drive"},
    {IDS_FREE_DISK, "Free Disk"},
    {IDS_EXIT_PROGRAM, "Exit Program?"},
    {IDS_RECORD_STOPPED,
     "Recording of bed %1 stopped: %2.\nPatient: %3\n\nWhat was recorded until then is kept."},
    {IDS_RECORD_NOT_STARTED, "The recording of bed %1 could not start: its file could not be made.\n%2\nPatient: %3"},
    {IDS_CAUSE_DISK_FULL, "the disk is full"},
    {IDS_CAUSE_WRITE_FAILED, "the recording file could not be written"},
    {IDS_DATABASE_UNWRITABLE, "The database could not be written for a minute. The recordings go on; their "
                              "study records are stored as soon as the database can be written again."},
    {IDS_RECOVERED_INTRO, "The central station did not end in order last time. The recordings it was writing "
                          "then have been completed:"},
    {IDS_RECOVERED_STUDY, "%1: recording started %2, %3 long"},
    {IDS_RECOVERED_ROWS_LATER,
     "Their study records are stored as soon as the database can be written again."},
    {IDS_RECOVERY_KEPT, "These working files could not be completed and were left in the Records folder (the "
                        "run log tells why):"},
    {IDS_STATION_CAPTION, "Tarvic II"},
    {IDS_NOT_AVAILABLE, "This function is not available in this version of the central station."},
    {IDS_RECOVERED_LEFT_IN_ORDER, "When the central station ended last time, the database could not be written. "
                                  "The study records of these recordings have now been completed:"},
    {IDS_DATABASE_UNWRITABLE_ENDED, "The database could not be written for a minute. The study records of the "
                                    "recordings that ended are stored as soon as the database can be written "
                                    "again."},
    {IDS_RECORDS_WITHOUT_DATABASE,
     "There was no database in the data folder, so a new, empty one has been made:\n%1\n\nThe recordings in "
     "this folder belong to the database before; their patients and studies are not listed until that database "
     "is back:\n%2\n\nPlease ask the IT staff to restore it from a copy (a backup) while the central station is "
     "closed."},
    {IDS_DATABASE_WAS_EMPTY,
     "The database file was empty (it held no bytes, so no patients or studies):\n%1\n\nIt has been set aside "
     "as\n%2\nand a new, empty database has been put in its place."},
    {IDS_RECORDS_OF_DATABASE_BEFORE,
     "The recordings in this folder belong to the database before; their patients and studies are not listed "
     "until that database is back:\n%1\n\nPlease ask the IT staff to restore it from a copy (a backup) while the "
     "central station is closed."},
    {IDS_RESTORE_IF_IT_HELD_PATIENTS, "If the ward's patients were in it, please ask the IT staff to restore the "
                                      "database from a copy (a backup) while the central station is closed."},
    {IDS_DATABASE_DAMAGED_RUNNING,
     "The database is damaged:\n%1\n\nThe recordings go on to their files, but patients and study records may "
     "not be read or stored until the database is restored. Please ask the IT staff to restore it from a copy (a "
     "backup)."},
    {IDS_DATABASE_MOVED, "The database %1 was moved to %2 while the central station was running."},
    {IDS_DATABASE_DELETED,
     "The database %1 was deleted (or moved to another disk) while the central station was running."},
    {IDS_DATABASE_PUT_BACK, "The station has put a copy of it back in its place, with everything written until "
                            "then. Study records are stored there from now on."},
    {IDS_DATABASE_NOT_PUT_BACK,
     "The station could not put a copy of it back in its place yet (the run log tells why), and tries again "
     "every few seconds. Until then study records go into the file it has open, which the station alone can "
     "still reach: please keep the central station running, and ask the IT staff to make the data folder %1 "
     "writable."},
    {IDS_DATABASE_REPLACED, "The database %1 was replaced by another file while the central station was running. "
                            "Study records are stored in the new file from now on."},
    {IDS_DATABASE_REPLACED_BY, "The database %1 was replaced by another file while the central station was "
                               "running, but that file is %2."},
    {IDS_DATABASE_KEPT, "The station has kept its database: it has set the file aside as\n%1\nand put a copy of "
                        "its database back in its place, with everything written until then. Study records are "
                        "stored there from now on."},
    {IDS_FOREIGN_EMPTY_FILE, "empty"},
    {IDS_FOREIGN_NOT_A_DATABASE, "not a database"},
    {IDS_FOREIGN_DAMAGED_DATABASE, "a damaged or incomplete database"},
    {IDS_FOREIGN_OTHER_DATABASE, "a database that the central station cannot open"},
    {IDS_DATABASE_PATIENTS_ADDED, "The patients admitted to the beds have been added to it."},
    {IDS_DATABASE_WRITTEN_OUT, "Everything the station's database held until then (patients, study records and "
                               "users) has been saved beside it as:\n%1"},
    {IDS_DATABASE_NOT_WRITTEN_OUT,
     "The database %1 was replaced by another file while the central station was running, but the station could "
     "not save what its own database holds yet (the run log tells why). So it has not taken the new file: study "
     "records go on into its own database, which the station alone can still reach, and it tries again every "
     "few seconds to save it beside the new file. Please keep the central station running, and ask the IT staff "
     "to make the data folder writable."},
    {IDS_DATABASE_COMPANION_REMOVED,
     "A working file of the database was deleted or replaced while the central station was running:\n%1"},
    {IDS_DATABASE_COMPANION_KEPT,
     "The station has put everything the database held into the database file itself and opened it again, so "
     "nothing that was saved is lost:\n%1\n\nPlease ask the IT staff to keep programs that clean up or move "
     "files away from the data folder."},
    {IDS_DATABASE_COMPANION_NOT_KEPT_YET,
     "The station could not yet put what the database holds into the database file (the run log tells why) and "
     "tries again every few seconds. Please keep the central station running until then."},
    {IDS_DATABASE_RIGHTS_TAKEN, "The rights of this file of the database were changed while the central station "
                                "was running, so that the station's user may no longer use it as before:\n%1"},
    {IDS_DATABASE_FOLDER_RIGHTS_TAKEN,
     "The rights of the data folder were changed while the central station was running, so that the station's "
     "user may no longer make files in it:\n%1\n\nThe database goes on, but the station cannot save a copy of "
     "it there should another file be put in its place, and the database cannot keep its working files there "
     "once the station is closed. Please ask the IT staff to give the folder its rights back."},
    {IDS_DATABASE_RIGHTS_KEPT_IN_FILE,
     "The station goes on with the database it has open and has put everything it holds into the database file. "
     "But the review station, and the central station's next start, cannot open it (or only for reading) until "
     "the rights are given back. Please ask the IT staff to give them back."},
    {IDS_DATABASE_RIGHTS_KEPT_IN_LOG,
     "The station goes on with the database it has open; what it holds is in the database's files. But the "
     "review station, and the central station's next start, cannot open it (or only for reading) until the "
     "rights are given back. Please ask the IT staff to give them back."},
    {IDS_DATABASE_TOO_LARGE_TO_KEEP,
     "The database is larger (%2 MB) than the central station keeps a copy of while it runs (%3 MB):\n%1\n\nShould "
     "another file be copied over it while the station runs, what it holds could not be saved. Please ask the IT "
     "staff to take copies (backups) of the database regularly, while both stations are closed."},
    {IDS_DATABASE_OVERWRITTEN_LOST,
     "Another file was copied over the database %1 while the central station was running. The station keeps a "
     "copy of its database only up to %2 MB, and this one was larger, so everything it held (patients, study "
     "records and users) is lost unless the IT staff restores it from a copy (a backup)."},
    {IDS_DATABASE_NEW_FILE_USED, "Study records are stored in the new file from now on."},
    {IDS_DATABASE_EMPTY_PUT_IN_PLACE, "The file copied over it is %1. It has been set aside as\n%2\nand an empty "
                                      "database put in its place: study records are stored there from now on."},
    {IDS_PATIENT_NOT_READ, "The patient's record could not be read from the database."},
    {IDS_RECOVERED_NOT_ADMITTED_BED,
     "%1 is no longer admitted to bed %2, and the bed is not being recorded until she is admitted again."},
    {IDS_RECOVERED_NOT_ADMITTED,
     "%1 is no longer admitted, and her bed is not being recorded until she is admitted again."},
    {IDS_ADMITTED_AT_UNCHOSEN_END, "The central station was not ended by \"Exit Program\" last time: the system "
                                   "ended it, or its desktop session ended. These patients were admitted then:"},
    {IDS_ADMITTED_THEN, "These patients were admitted then:"},
    {IDS_ADMITTED_AT_BED, "%1 at bed %2"},
    {IDS_ADMITTED_AT_BED_RECORDED, "%1 at bed %2, being recorded"},
    {IDS_ADMIT_AGAIN_QUESTION, "Admit them to these beds again? Each is admitted as soon as the monitor of her "
                               "bed is connected and names her, and a bed that was being recorded is recorded "
                               "again."},
    {IDS_NOT_ADMITTED_AGAIN_OTHER_PATIENT,
     "%1 was not admitted to bed %2 again: the bed's monitor names another patient (%3)."},
    {IDS_NOT_ADMITTED_AGAIN_OTHER_BED, "%1 was not admitted to bed %2 again: she is admitted to another bed."},
    {IDS_NOT_ADMITTED_AGAIN_NOT_IN_DATABASE,
     "%1 was not admitted to bed %2 again: the database has no patient of her id:\n%3"},
    {IDS_ADMIT_BY_HAND, "A bed whose patient is not admitted is not recorded. Please admit the patient in each "
                        "such bed by hand (Admit on the bed's caption)."},
    {IDS_SERIAL_PORT_NOT_OPENED, "Serial port %1 (%2) cannot be opened: %3. No monitor can connect on it."},
    {IDS_SERIAL_PORT_CHECK, "Check the port under Serial Setting in the Configuration, and its device in the "
                            "[SERIAL_DEVICES] section of TarvicII.ini."},
    {IDS_SERIAL_CAUSE_NO_DEVICE, "the device does not exist"},
    {IDS_SERIAL_CAUSE_ACCESS_DENIED,
     "the station's user may not open the device (on Debian the user belongs in the dialout group)"},
    {IDS_SERIAL_CAUSE_IN_USE, "the device is in use by another program or port"},
    {IDS_SERIAL_CAUSE_NOT_SERIAL, "the device is not a serial port"},
    {IDS_SERIAL_CAUSE_OTHER, "the system refuses it (%1)"},
    {IDS_DATA_DISK_READ_ONLY, "The data folder cannot be written: the disk it is on has become read-only (the "
                              "system does so after disk errors):\n%1"},
    {IDS_DATA_FOLDER_READ_ONLY, "The data folder cannot be written: this folder is read-only:\n%1"},
    {IDS_DATA_FILE_READ_ONLY, "A file of the data folder cannot be written: it is read-only:\n%1"},
    {IDS_DATA_KEPT_RECORDING, "The recordings go on. The station keeps what they record meanwhile, and the study "
                              "records, and writes them as soon as the data folder can be written again. Please "
                              "keep the central station running until then: what it keeps would be lost if it "
                              "were closed."},
    {IDS_DATA_KEPT_ROWS, "The station keeps the study records of the recordings that ended and writes them as "
                         "soon as the data folder can be written again."},
    {IDS_DATA_ASK_IT, "Please ask the IT staff to make it writable."},
    {IDS_DATA_WRITABLE_AGAIN, "The data folder can be written again:\n%1\n\nWhat the station kept meanwhile has "
                              "been written, and the recordings and study records go on into their files."},
    // ---- commands: prompt, line feed, tool tip -------------------------------------------------
    {ID_PAGE_PREV, "Show the previous page of beds\nPrevious"},
    {ID_PAGE_NEXT, "Show the next page of beds\nNext"},
    {ID_PATIENT_MANAGER, "Find, add and edit patients\nPatient Manager"},
    {ID_CONFIGURATION, "Change the station's settings\nConfiguration Setting"},
    {ID_REVIEW_PROGRAM, "Start the review station\nRun \"Review Program\""},
    {ID_DISPLAY_2CH, "Show two beds at a time\n2CH"},
    {ID_DISPLAY_4CH, "Show four beds at a time\n4CH"},
    {ID_DISPLAY_8CH, "Show eight beds at a time\n8CH"},
    {ID_DISPLAY_16CH, "Show sixteen beds at a time\n16CH"},
    {ID_DISPLAY_1CH, "Show one bed enlarged beside the others\n1CH"},
    {ID_DEMO_BED, "Add a demonstration bed\nDemo"},
    {ID_FULL_SCREEN, "Switch between full screen and a window\nFull Screen"},
    {ID_APP_ABOUT, "Show the program's version\nAbout"},
    {ID_APP_EXIT, "Close the central station\nExit Program"},
};

// ---- dialog templates ----------------------------------------------------------------------------
constexpr platform::DialogItem kAboutItems[] = {
    {"Static", "", IDC_STATIC, SS_ICON, 11, 17, 20, 20},
    {"Static", "TarvicII Version 1.0", IDC_STATIC, SS_LEFT | SS_NOPREFIX, 40, 20, 119, 8},
    {"Button", "Ok", IDOK, BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP, 178, 16, 50, 14},
};

// The only template here is the about box. It has its style flags, the caption "About TarvicII",
// the font "MS Sans Serif" at size 8, and kAboutItems as its controls. Those are an icon, the
// version line and a single button, which carries IDOK and is marked as the default push button.
constexpr platform::DialogTemplate kDialogs[] = {
    {IDD_ABOUTBOX, nullptr, DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 0, 0, 235, 55,
     "About TarvicII", "MS Sans Serif", 8, kAboutItems},
};
// kDialogs is wrapped in a table object because the registration is given the table's address.
// Being constexpr at namespace scope, the table exists before any dynamic initialization and lasts
// for the whole program. So the pointer the registration receives is never to something not yet
// made or already gone.
constexpr platform::DialogTemplateTable kDialogTable{kDialogs};

// Registers this file's strings and dialogs under the module name "TarvicII" while namespace-scope
// objects are initialized, before main runs. TrendDialogResources.cpp registers its own table
// under the same name, so an id given here is not to be reused there. IDD_ABOUTBOX and
// IDD_TREND_VISIBLE, and the IDS_ ids of the two files, are to stay distinct.
const platform::ResourceModuleRegistration s_strings("TarvicII",
                                                     {.strings = kStrings, .dialogs = &kDialogTable});

// The texts both stations share are in appcommon's table; this links it (and its registration)
// into the program.
const bool s_stationStrings = (appcommon::UseStationStrings(), true);

} // namespace
} // namespace tarvic
