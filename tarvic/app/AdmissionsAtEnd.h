// The beds' admissions across an end of the station that nobody at the station chose (SIGTERM, a
// logout, the desktop session gone; StationEnd.h). Such an end is orderly, so every recording is
// completed and its row stored as at Exit, and the beds go; but the patients are still in their
// beds, and their monitors still hold them. So the end leaves a note of who was admitted to
// which bed ("Records/AdmittedAtEnd.txt" of the data folder, beside the recordings), as a killed
// station's working files tell of theirs, and the next start names them in the one box of what
// the last end left, and offers them back (RecordingRecovery.h).
//
// An admission offered back and accepted is made again by the station, once, when a bed of its
// number has a monitor that names its patient (as the monitor does that kept her since the
// admission); a monitor of that number that names another patient drops it: another patient is
// in that bed now, and the nurse admits her by hand.
#pragma once

#include "nrdata/table/TBLPatient.h"

#include "platform/core/CString.h"

#include <vector>

class NyraClientManager;

namespace tarvic {

struct KeptAdmission
{
    int bed{0};            // the monitor number the screen labels the bed with
    TBLPatientRow patient; // her id and names (the rest is read from the database again)
    CString doctor, nurse; // the bed's doctor and nurse ids
    bool recording{false}; // the bed was being recorded
};

// "bed 1: P1001 (recording), bed 2: P1002", as the run log names them.
CString AdmissionsText(const std::vector<KeptAdmission>& admissions);

// The admissions of the station's beds now (demo beds have none to keep: they do not come back).
std::vector<KeptAdmission> AdmissionsOf(NyraClientManager& manager);

// Leaves the note of `admissions` for the next start in the data folder's "Records" (nothing
// when there are none) and says so in the run log. False when it could not be written.
bool KeepAdmissions(const std::vector<KeptAdmission>& admissions, LPCTSTR dataFolder);

// The admissions the last end noted, and the note is gone: they are told once.
std::vector<KeptAdmission> TakeKeptAdmissions(LPCTSTR dataFolder);

// The admissions the user chose to have made again: each is made when a bed of its number has a
// monitor that names its patient, or dropped when that monitor names another. They are looked
// for every second on the calling (user-interface) thread until each is made or dropped.
void AdmitAgainWhenTheirMonitorsCome(std::vector<KeptAdmission> admissions, NyraClientManager& manager);
// Looks once (what the timer does); the admissions still waiting.
std::size_t AdmitOfferedAgainNow();
// Drops every admission that still waits.
void ForgetOfferedAdmissions();

// At the end of the station, before its beds go: when nobody at the station chose the end
// (StationEnd.h), the beds' admissions, and those offered back that still wait for their
// monitors, are kept for the next start; the offered ones are dropped either way.
void KeepAdmissionsAtTheEnd(NyraClientManager& manager, LPCTSTR dataFolder);

} // namespace tarvic
