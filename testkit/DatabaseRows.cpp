#include "testkit/DatabaseRows.h"

#include "testkit/RunProgram.h"

#include <cstdio>
#include <sstream>

namespace testkit {

std::optional<std::vector<std::string>> DatabaseRowsAsItLies(const std::string& path, const std::string& sql)
{
    // An immutable file is read without the log, the shared-memory file and locks.
    std::string uri = "file:";
    for (const char c : path) {
        if (c == '%' || c == '?' || c == '#') {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", unsigned(static_cast<unsigned char>(c)));
            uri += escaped;
        } else {
            uri += c;
        }
    }
    return DatabaseRows(uri + "?immutable=1", sql);
}

std::optional<std::vector<std::string>> DatabaseRows(const std::string& path, const std::string& sql)
{
    const ProgramResult result =
        RunProgram({"sqlite3", "-readonly", "-batch", "-noheader", "-list", "-separator", "|", path, sql});
    if (result.exitCode != 0)
        return std::nullopt;
    std::vector<std::string> rows;
    std::istringstream lines(result.output);
    for (std::string line; std::getline(lines, line);)
        rows.push_back(line);
    return rows;
}

} // namespace testkit
