// Letters of the scripts a ward's patients and staff write their names in, for tests that type
// texts of every kind: ASCII, accented Latin, Korean, Chinese and Japanese (among them a letter of
// four bytes in UTF-8). Letters of scripts with cases are capitals, as the id and name edits keep
// what is typed.
#pragma once

#include <string>
#include <vector>

namespace testkit {

struct Script
{
    const char* name;
    std::vector<std::string> letters;
};

// The five scripts, each with ten letters.
const std::vector<Script>& Scripts();

// `count` characters of `script`: its letters in turn, starting at letter `first`.
std::string LettersOf(const Script& script, int count, int first = 0);

} // namespace testkit
