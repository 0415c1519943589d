// What the central station watches of its database file while it runs.
//
// - Soundness: SQLite's quick check runs at each start and then every few minutes, on a thread of
//   its own with a connection of its own and a time limit, so that the screen never waits for it.
//   While the station runs, each write reads the pages it needs from the file, not from what the
//   connection remembers of them, so that damage done to the file under the station is met by the
//   next write; the scheduled check meets damage in pages that no write reads. A damaged database
//   ("database disk image is malformed", or a file the open connection can no longer read as a
//   database and that the quick check finds damaged) is told once in a run, by the check or by the
//   first answer that says so, naming the file and what to do; the run log gets a line, and the
//   recordings go on to their files.
// - Place: SQLite goes on with the file it opened wherever that file goes, so a database moved or
//   deleted while the station runs would take the station's rows with it, out of reach of the
//   next start and of the review station. Before a write, every few seconds and when the station
//   ends, the station makes sure that the database's path still names the file it has open and
//   that the file still holds its database (a file copied over it in place keeps its name and
//   inode). When it does not, a copy of the open database is put back in its place. A file put
//   there meanwhile is looked at as it lies first: a sound database of the station is taken, but
//   only once everything the station's own database held is written out beside it as one whole
//   copy ("<name>.replaced-<time>"; the patients admitted to the beds are added to the new file,
//   so that the rows of their recordings have their patients); anything else (not a database, an
//   empty file, a damaged or cut-off database, another program's database) is set aside under a
//   name that says what it is, and the copy takes its place. The station's write-ahead log is
//   never put into another file and never left beside one. The run log gets a line and the user
//   is told once what happened, where the rows go now and where the copy is. What the folder does
//   not let the station do now (no copy can be written there) is tried again at every look until
//   it is done, and then told. A database larger than the image the station keeps is told at
//   start: a file copied over it could not be undone, and when one is, the loss is told truly.
// - Companions and rights: a write-ahead log or shared-memory file that no longer stands at its
//   path (deleted or replaced) has what the log holds put into the database file, and the
//   database is opened again; rights taken from the database, its companions or its folder are
//   told once while they last. A connection the engine opened for reading only (the folder
//   read-only at start) is opened again once everything can be written.
#pragma once

#include "ktutilex/KTAdo.h"
#include "nrdata/table/TBLPatient.h"

#include "platform/core/CString.h"

#include <functional>
#include <vector>

namespace tarvic {

// The longest a look at a file put in the database's place (and at a copy written out) checks it
// on the user-interface thread; a database too large for it is checked as far as it gets.
constexpr int kQuickCheckMs = 2000;
// How often the quick check runs after the one at the start, and how long it may take.
constexpr ULONGLONG kScheduledCheckPeriodMs = 5 * 60 * 1000;
constexpr int kScheduledCheckLimitMs = 60 * 1000;
// How often the station looks whether its database is still in its place while nothing is written,
// and how much later the look may come: it waits for the next time the user-interface thread
// wakes anyway (the clock ticks every second), so that an idle station wakes once a second.
constexpr UINT kPlaceWatchMs = 2000;
constexpr ULONG kPlaceWatchLateMs = 1000;

// The patients admitted to the beds now.
using AdmittedPatients = std::function<std::vector<TBLPatientRow>()>;

// At the end of start-up (its own boxes answered): the first quick check of `database` starts now,
// the next ones every kScheduledCheckPeriodMs; a timer of the user-interface thread tells what
// they find, and every kPlaceWatchMs keeps the database in its place.
void StartDatabaseWatch(KTAdo& database, AdmittedPatients admitted);
// Stops the timer and the check that runs (it gives up at once); nothing more is told.
void StopDatabaseWatch();

// A read or write of `database` failed with `error` (its last fault tells the kind): when the
// database is damaged, the text that tells the user, the first time in this run of the station
// (the scheduled check counts), and a run-log line; empty otherwise.
CString DamageToTell(KTAdo& database, const CString& error);
// The database is larger than the station keeps an image of (AdoConnection::kFileImageLimit), so
// that another file copied over it in place could not be undone: the text that tells the user
// and a run-log line, the first time in this run (at start, or once it has grown so); empty
// otherwise.
CString TooLargeToKeepToTell(KTAdo& database);

// Whether the user has been told in this run that the database is damaged.
bool DatabaseDamageTold();

// Before a write on `database`: its pages are read from the file again, not taken from what the
// connection remembers of them.
void ReadFromTheFile(KTAdo& database);

// Before a write on `database`: when its path no longer names the file it has open, or the file no
// longer holds the database, puts the database back in its place (a copy of the open database,
// with what its log holds, when nothing usable is at the path; the file at the path when it is a
// sound database of the station, once the open database is written out beside it, with the rows
// of the `admitted` patients added) and connects to it; what cannot be done now is tried again at
// the next call. Also keeps the log and shared-memory file beside it, watches its rights, and
// opens a connection made for reading only again once it can write. Returns what the user is
// told about it, once for each thing that happened and once when what waited is done; empty when
// all is in place.
CString KeepDatabaseInPlace(KTAdo& database, const std::vector<TBLPatientRow>& admitted);

// The station ends: the watch stops, and a database that left its place meanwhile is put back or
// written out as KeepDatabaseInPlace does (also when the user was told of it before and the
// station could not act then), with run-log lines and no box. The connection stays open.
void LetGoOfDatabase(KTAdo& database);

// Forgets what was told (a new start of the station in a test).
void ResetDatabaseWatch();

} // namespace tarvic
