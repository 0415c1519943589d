// The rows of a database file as the sqlite3 program reads them, not through the stations' own
// database layer: what a test checks of what a program stored. The program opens the file
// read-only (with what its write-ahead log holds) while another program may have it open.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace testkit {

// The rows `sql` gives on the database file `path`, one text per row with its columns joined by
// '|'; nothing when the program could not read the file (what it said is on standard error).
std::optional<std::vector<std::string>> DatabaseRows(const std::string& path, const std::string& sql);
// The same for the file `path` alone, as it lies on the disk: read as an unchanging file, without
// the write-ahead log and the shared-memory file beside it and without taking locks.
std::optional<std::vector<std::string>> DatabaseRowsAsItLies(const std::string& path, const std::string& sql);

} // namespace testkit
