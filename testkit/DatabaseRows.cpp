/*
 * Reads rows by running the sqlite3 program read-only on a file, one output line per row, and
 * gives nullopt on a nonzero exit. The as-it-lies variant passes a "file:" URI instead, escaping
 * characters a URI treats specially, with immutable=1 appended.
 */
#include "testkit/DatabaseRows.h"

#include "testkit/RunProgram.h"

#include <sstream>

namespace testkit {

namespace {

std::optional<std::vector<std::string>> RowsOf(const std::string& database, const std::string& sql)
{
    const ProgramResult result =
        RunProgram({"sqlite3", "-readonly", "-batch", "-noheader", "-list", "-separator", "|", database, sql});
    if (result.exitCode != 0)
        return std::nullopt;
    std::vector<std::string> rows;
    std::istringstream lines(result.output);
    for (std::string line; std::getline(lines, line);)
        rows.push_back(line);
    return rows;
}

} // namespace

std::optional<std::vector<std::string>> DatabaseRows(const std::string& path, const std::string& sql)
{
    return RowsOf(path, sql);
}

std::optional<std::vector<std::string>> DatabaseRowsAsItLies(const std::string& path, const std::string& sql)
{
    // The program takes the file's name as a URI with the file's own parameters.
    std::string uri = "file:";
    for (const char c : path) {
        // '%', '?' and '#' would start an escape, the query or the fragment; each becomes '%' and
        // two hex digits, so '?' (0x3F) gives "%3F".
        if (c == '%' || c == '?' || c == '#') {
            static constexpr char kHex[] = "0123456789ABCDEF";
            uri += '%';
            uri += kHex[static_cast<unsigned char>(c) >> 4];
            uri += kHex[static_cast<unsigned char>(c) & 0xF];
        } else {
            uri += c;
        }
    }
    return RowsOf(uri + "?immutable=1", sql);
}

} // namespace testkit
