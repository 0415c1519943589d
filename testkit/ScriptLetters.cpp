// Letters of the scripts names are written in.
#include "testkit/ScriptLetters.h"

namespace testkit {

const std::vector<Script>& Scripts()
{
    // Built on the first call and kept for the program's life, so every caller gets the same
    // vectors and the returned reference stays valid. Each letter is one whole UTF-8 sequence,
    // from one byte in ASCII to four for one Japanese letter.
    static const std::vector<Script> scripts {
        { "ASCII", { "A", "B", "C", "D", "E", "F", "G", "H", "I", "J" } },
        { "accented Latin", { "\xc3\x89", "\xc3\x96", "\xc3\x85", "\xc3\x9c", "\xc3\x87", "\xc3\x98", "\xc3\x91",
                              "\xc3\x80", "\xc3\x8a", "\xc3\x8e" } }, // ÉÖÅÜÇØÑÀÊÎ
        { "Korean", { "\xec\x84\x9c", "\xec\x97\xb0", "\xec\x95\x84", "\xeb\xa6\xb0", "\xed\x95\x98", "\xeb\x82\x98",
                      "\xeb\x91\x98", "\xec\x85\x8b", "\xeb\x84\xb7", "\xeb\x8b\xa4" } }, // 서연아린하나둘셋넷다
        { "Chinese", { "\xe7\x8e\x8b", "\xe5\xb0\x8f", "\xe6\x98\x8e", "\xe6\x9d\x8e", "\xe5\x8d\x8e", "\xe5\xbc\xa0",
                       "\xe4\xbc\x9f", "\xe5\x88\x98", "\xe6\xb4\x8b", "\xe9\x99\x88" } }, // 王小明李华张伟刘洋陈
        { "Japanese", { "\xe3\x81\x95", "\xe3\x81\x8f", "\xe3\x82\x89", "\xe3\x83\xa4", "\xe3\x83\x9e", "\xe3\x83\x80",
                        "\xe5\xb1\xb1", "\xe7\x94\xb0", "\xf0\xa0\xae\xb7", "\xe8\x8a\xb1" } }, // さくらヤマダ山田𠮷花
    };
    return scripts;
}

std::string LettersOf(const Script& script, int count, int first)
{
    std::string text;
    // The index wraps around the ten letters, so three ASCII letters from first 9 give "JAB".
    // Characters are counted, not bytes. A count of zero or less gives an empty string.
    for (int i = 0; i < count; ++i)
        text += script.letters[static_cast<std::size_t>(first + i) % script.letters.size()];
    return text;
}

} // namespace testkit
