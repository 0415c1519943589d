// The check a person makes of a user's row read back from the database file: the password
// column holds "sha256$<salt>$<hash>" and not the password, and the hash is the SHA-256 of the
// salt and the password (the scheme the database keeps its own password by), worked out here
// on its own rather than by the code under test.
#pragma once

#include "ktutilex/ado/Sha256.h"

#include <regex>
#include <string>

namespace nrdata_test {

inline bool IsStoredHashOf(const std::string& column, const std::string& password)
{
    static const std::regex form("sha256\\$([0-9a-f]{32})\\$([0-9a-f]{64})");
    std::smatch parts;
    return std::regex_match(column, parts, form) &&
           ktado::Sha256Hex(parts[1].str() + password) == parts[2].str();
}

} // namespace nrdata_test
