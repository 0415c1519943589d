#include "testkit/DatabaseRows.h"

#include "testkit/RunProgram.h"

#include <sstream>

namespace testkit {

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
