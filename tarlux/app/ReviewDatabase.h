// The database step of the review station's start-up: the stations' database file in the data
// folder of the settings, copied there from the empty template beside the program when it is
// missing, and the process's connection opened on it. A database that cannot be connected is
// reported with its cause (missing: "Database is not Found !! ..."; in use by another program;
// unreadable) and the program goes on; a search opens it again when it is next needed.
#pragma once

#include "appcommon/StationDatabase.h"

#include "platform/core/Types.h"

namespace tarlux {

// The stations' database file name, in the data folder and (as the template) beside the program.
constexpr char kDatabaseFileName[] = "TarvicII.mdb";
// The stations' database password.
constexpr char kDatabasePassword[] = "vam38216";

// The database file in the data folder of the settings.
CString ReviewDatabasePath();

// Copies the template when needed and connects ReviewDatabase() unless it is connected,
// waiting no longer than a moment for another program's lock; says nothing but that a
// write-ahead log not written for the database file was set aside, should the opening do so.
appcommon::DatabaseOpening OpenReviewDatabase();

// OpenReviewDatabase at start-up: 1 when connected, else 0 after the message that names the
// cause. An opened database that cannot be written is told too.
int ConnectReviewDatabase();

} // namespace tarlux
