// The check a person makes of a user's row read back from the database file: the password
// column, read with python3's sqlite3, holds an Argon2id password hash with the stations' work
// factor, and not the password; and the password it was made from verifies against it in another
// implementation of Argon2 (python3's argon2 module, over the reference library), not in the code
// under test.
#pragma once

#include "testkit/RunProgram.h"

#include <regex>
#include <string>
#include <unistd.h>

namespace nrdata_test {

// Debian's interpreter, where Debian's python3 packages are.
inline std::string Python()
{
    return access("/usr/bin/python3", X_OK) == 0 ? "/usr/bin/python3" : "python3";
}

// M_PASSWORD of the user `id` as the database file holds it; "<none>" without such a row.
inline std::string StoredPassword(const std::string& database, const std::string& id)
{
    static const char kRead[] = "import sqlite3, sys\n"
                                "row = sqlite3.connect(sys.argv[1]).execute(\n"
                                "    'SELECT M_PASSWORD FROM TBLUser WHERE M_ID=?', (sys.argv[2],)).fetchone()\n"
                                "sys.stdout.write('<none>' if row is None else (row[0] or ''))\n";
    const testkit::ProgramResult read = testkit::RunProgram({Python(), "-c", kRead, database, id});
    return read.exitCode == 0 ? read.output : "<unreadable>";
}

// The form libsodium's crypto_pwhash_str gives at its interactive limits: 16 bytes of salt and 32
// of hash in unpadded base64.
inline bool IsCurrentPasswordHashForm(const std::string& column)
{
    static const std::regex form(R"(\$argon2id\$v=19\$m=65536,t=2,p=1\$[A-Za-z0-9+/]{22}\$[A-Za-z0-9+/]{43})");
    return std::regex_match(column, form);
}

// Whether `column` is in the current form and `password` verifies against it.
inline bool IsStoredHashOf(const std::string& column, const std::string& password)
{
    static const char kVerify[] = "import sys, argon2\n"
                                  "try:\n"
                                  "    argon2.PasswordHasher().verify(sys.argv[1], sys.argv[2])\n"
                                  "except argon2.exceptions.VerifyMismatchError:\n"
                                  "    sys.exit(1)\n";
    return IsCurrentPasswordHashForm(column) &&
           testkit::RunProgram({Python(), "-c", kVerify, column, password}).exitCode == 0;
}

} // namespace nrdata_test
