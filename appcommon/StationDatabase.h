// The stations' database as both programs open it: every call of the user-interface thread waits
// only briefly for a lock another program holds (a backup, the other station's long write), a
// database that could not be opened is opened again when it is next needed, and the user is told
// the real cause in a few words: missing (the classic "Database is not Found" text), in use by
// another program, unreadable, damaged, or not writable because of a read-only file or folder,
// which is named.
#pragma once

#include "ktutilex/KTAdo.h"

#include "platform/core/CString.h"

namespace appcommon {

// The longest a database call of the user-interface thread waits for another program's lock
// (the central station's writer of the recordings' rows does not wait at all: its rows wait).
constexpr int kDatabaseWaitMs = 250;

struct DatabaseOpening
{
    // Whether the connection is open (it may still be unable to write, see `text`).
    bool connected{false};
    // What the user is told, empty when all is well.
    CString text;
    // The cause for the run log, on one line, empty when all is well.
    CString logText;
    // A write-ahead log the opening set aside because it was not written for the database file
    // (see ktutilex/ado/WriteAheadLog.h): what the user is told, and the run log's line; empty
    // when none was. Told however the opening ended.
    CString setAsideText;
    CString setAsideLogText;
};

// Connects `database` to the database file `path` with `password` unless it is connected
// already, waiting no longer than kDatabaseWaitMs; an opened database that cannot be written is
// told too. The file, its log and its shared-memory file are made their owner's alone first.
DatabaseOpening OpenStationDatabase(KTAdo& database, const CString& path, const char* password);

// The engine makes the database's log and shared-memory file with the database's rights: made while
// the database was read-only, they stay so after it is writable again, and keep every later
// opening from writing. While the database at `path` can be read and written, its log and
// shared-memory file get the owner's rights to read and write back (the station's own files).
void GiveWorkingFilesTheDatabasesRights(const CString& path);

// Why the database at `path` could not be opened, for the user: the cause of `fault` and the file
// (for ReadOnly, `path` is the file or folder in the way; for Damaged, what to do about it).
CString DatabaseProblemText(DatabaseFault fault, const CString& path);

// What a list tells the user when its rows could not be read from the database at `path`
// (rather than showing none, as if there were none): the list's failure and its cause.
CString ListNotReadText(DatabaseFault fault, const CString& path);

// A text on one line, for a run log: line breaks and tabs become blanks.
CString OneLine(CString text);

// What a dialog tells the user when its save was refused and what was entered stays in the
// dialog: another program's lock in its own words; empty for other faults.
CString SaveRefusedText(DatabaseFault fault);

} // namespace appcommon
