// What the central station watches of its database file while it runs.
//
// - Soundness: start-up runs SQLite's quick check, bounded in time. While the station runs, each
//   write reads the pages it needs from the file, not from what the connection remembers of
//   them, so that damage done to the file under the station is met by the next write rather
//   than by the next start. A damaged database ("database disk image is malformed", or a file
//   the open connection can no longer read as a database and that the quick check finds
//   damaged) is told once in a run, by the check or by the first answer that says so, naming
//   the file and what to do; the run log gets a line, and the recordings go on to their files.
// - Place: SQLite goes on with the file it opened wherever that file goes, so a database moved
//   or deleted while the station runs would take the station's rows with it, out of reach of
//   the next start and of the review station. Before a write the station makes sure that the
//   database's path still names the file it has open; when it does not, a copy of the open
//   database is put back in its place. A file put there meanwhile is looked at as it lies first:
//   a sound database of the station is taken (the patients admitted to the beds are added to
//   it, so that the rows of their recordings have their patients), anything else (not a
//   database, an empty file, a damaged or cut-off database, another program's database) is set
//   aside under a name that says what it is, and the copy takes its place. The run log gets a
//   line and the user is told once what happened and where the rows go now.
#pragma once

#include "ktutilex/KTAdo.h"
#include "nrdata/table/TBLPatient.h"

#include "platform/core/CString.h"

#include <vector>

namespace tarvic {

// The longest start-up's quick check runs (and the look at a file put in the database's place);
// a database too large for it is checked as far as it gets, and nothing is told.
constexpr int kQuickCheckMs = 2000;

// Start-up, once the database is connected: SQLite's quick check. Writes a run log line when it
// finds damage or cannot finish; returns what the user is told (empty when there is nothing to
// tell).
CString CheckDatabaseSoundness(KTAdo& database);

// A read or write of `database` failed with `error` (its last fault tells the kind): when the
// database is damaged, the text that tells the user, the first time in this run of the station
// (the start-up check counts), and a run-log line; empty otherwise.
CString DamageToTell(KTAdo& database, const CString& error);
// Whether the user has been told in this run that the database is damaged.
bool DatabaseDamageTold();

// Before a write on `database`: its pages are read from the file again, not taken from what the
// connection remembers of them.
void ReadFromTheFile(KTAdo& database);

// Before a write on `database`: when its path no longer names the file it has open, puts the
// database back in its place (a copy of the open file, with what its log holds, when nothing
// usable is at the path; the file at the path when it is a sound database of the station, to
// which the rows of the `admitted` patients are added) and connects to it. Returns what the user
// is told about it, once for each thing that happened; empty when all is in place.
CString KeepDatabaseInPlace(KTAdo& database, const std::vector<TBLPatientRow>& admitted);

// Forgets what was told (a new start of the station in a test).
void ResetDatabaseWatch();

} // namespace tarvic
