// What a nurse does at the one bed of the full-screen station (1024x768) with the mouse, through
// the X server: admitting a patient of the database (put there first by AddPatient) and starting
// and stopping the recording.
// Each step waits for what the station shows (a dialog, the record button's other state, the
// recording's files) and says what did not come; the end-to-end tests and the benchmarks that
// watch the station meanwhile share them.
#pragma once

#include "support/ScreenPlaces.h"

#include "tarvic/app/StationGlobals.h"
#include "tarvic/res/BedDialogIds.h"

#include "ktutilex/KTAdo.h"
#include "nrdata/record/RecordFileFormat.h"
#include "nrdata/table/TBLPatient.h"

#include "testkit/Xvfb.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace stationtest {

// A patient registered today in the station's database file `database` (with no dates of her
// pregnancy), for a nurse to admit; false when she could not be added.
inline bool AddPatient(const std::string& database, const char* id, const char* first, const char* last)
{
    KTAdo connection;
    if (connection.ConnectDB(database.c_str(), tarvic::kDatabasePassword) != 1)
        return false;
    TBLPatient patient(&connection);
    patient.P_ID = id;
    patient.P_FIRST_NAME = first;
    patient.P_LAST_NAME = last;
    patient.P_REG_DATE = COleDateTime::GetCurrentTime();
    patient.P_EDIT_DATE = patient.P_REG_DATE;
    patient.P_BIRTHDAY = COleDateTime(1990, 7, 1, 0, 0, 0);
    patient.P_LMP = COleDateTime(1000, 1, 1, 0, 0, 0);
    patient.P_EDC = COleDateTime(1000, 1, 1, 0, 0, 0);
    patient.P_GR = -1;
    patient.P_PA = -1;
    return patient.Add() == 1;
}

// The admission by mouse: the bed's admit button, the id searched, its row, Admit, Yes. Empty
// when it went through, else what did not come.
inline std::string AdmitByMouse(const std::string& id)
{
    using tarvic::bed::IDD_ADMIT_PATIENT;
    if (!testkit::ClickAt(kBedAdmit))
        return "the admit button could not be clicked";
    const CRect admit = Dialog("Admit Patient");
    if (admit.IsRectEmpty())
        return "the admission dialog did not open";
    const CRect list = ControlRect(IDD_ADMIT_PATIENT, 1168) + admit.TopLeft();
    if (!testkit::ClickAt(Centre(ControlRect(IDD_ADMIT_PATIENT, 1046) + admit.TopLeft())) ||
        !testkit::TypeText(id) || !testkit::ClickAt(Centre(ControlRect(IDD_ADMIT_PATIENT, IDOK) + admit.TopLeft())) ||
        !testkit::ClickAt(CPoint(list.left + 30, list.top + 28)) || // the one row found
        !testkit::ClickAt(Centre(ControlRect(IDD_ADMIT_PATIENT, 1057) + admit.TopLeft())))
        return "the admission dialog could not be used";
    const CRect box = Dialog("Tarvic II");
    if (box.IsRectEmpty())
        return "no question before admitting " + id;
    if (!testkit::ClickAt(YesOfQuestion(box)) || !testkit::WaitForNoWindow("^Admit Patient$"))
        return "the admission of " + id + " did not end";
    return {};
}

// The bed's record button as the screen shows it.
inline platform::Image RecordButtonPicture()
{
    testkit::TempFolder temp;
    return testkit::ScreenShot(CRect(kBedRecord.x - 8, kBedRecord.y - 8, kBedRecord.x + 9, kBedRecord.y + 9),
                               temp / "button.png");
}

// A click on the bed's record button, which starts the recording or stops the one that runs,
// and the wait until the button shows the other state. `off` is its picture while the bed does
// not record. The click lands a few pixels left or right of the middle in turn, as a hand's
// does: two clicks on one spot within the double-click time would be a double click.
inline bool ClickRecordButton(const platform::Image& off)
{
    static bool left = false;
    left = !left;
    const bool starting = SamePixels(RecordButtonPicture(), off);
    return testkit::ClickAt(CPoint(kBedRecord.x + (left ? -3 : 3), kBedRecord.y)) &&
           WaitUntil([&] { return SamePixels(RecordButtonPicture(), off) != starting; }, testkit::kWindowDeadline);
}

// The recording files of a "Records" folder with this ending, sorted.
inline std::vector<std::filesystem::path> RecordingFiles(const std::filesystem::path& records, const std::string& ending)
{
    std::vector<std::filesystem::path> found;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(records, error))
        if (entry.path().string().ends_with(ending))
            found.push_back(entry.path());
    std::sort(found.begin(), found.end());
    return found;
}

// The whole records a recording file holds now (0 for none).
inline size_t RecordsIn(const std::filesystem::path& file)
{
    std::error_code error;
    const auto size = std::filesystem::file_size(file, error);
    return error || size < nrdata::record::kHeadSize ? 0 : size_t(nrdata::record::RecordCountOf(size));
}

// One more recording by mouse into `records` (the data folder's "Records"), stopped once it
// holds `count` records and its committed file holds them too. `off` as for ClickRecordButton.
// Empty when it went so, else what did not come.
inline std::string RecordByMouse(const std::filesystem::path& records, const platform::Image& off, size_t count)
{
    const size_t workingBefore = RecordingFiles(records, ".TMP").size();
    if (!ClickRecordButton(off))
        return "the record button did not start a recording";
    if (!WaitUntil([&] { return RecordingFiles(records, ".TMP").size() > workingBefore; }, testkit::kWindowDeadline))
        return "no working file of a new recording came";
    // Names hold the start time: the last one is the new recording's.
    const std::filesystem::path working = RecordingFiles(records, ".TMP").back();
    const std::filesystem::path committed = std::filesystem::path(working).replace_extension(".FMF");
    if (!WaitUntil([&] { return RecordsIn(working) >= count; }, testkit::kWindowDeadline))
        return "the recording did not grow to " + std::to_string(count) + " records";
    if (!ClickRecordButton(off))
        return "the record button did not stop the recording";
    if (!WaitUntil([&] { return RecordsIn(committed) >= count; }, testkit::kWindowDeadline))
        return "the stopped recording's committed file did not hold its records";
    return {};
}

} // namespace stationtest
