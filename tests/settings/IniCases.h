// The options files every system's reader must read alike, with what each yields: the
// Linux reader (inih) and the one Windows and the browser use (platform/IniRules.cpp)
// run the same cases.
#pragma once
#include <string>
#include <vector>

#include "platform/System.h"
#include "support/TempDir.h"

// One options text and what a reader must make of it. The result and the entries are checked
// separately, because a bad line does not stop the reading: entries after it still count.
struct IniCase {
    const char* name;
    std::string text;
    // 0 when each line could be read, else the number of the first bad line, counted from 1.
    int result;
    // Entries stand in file order, and a repeated key is listed again. A key above the first
    // section has an empty section name, as in "/k=v".
    std::string entries;  // "section/key=value", joined by "|"
};

using IniReader = int (*)(const std::string& path, std::vector<IniEntry>* entries);

// What the reader makes of `text` written as a file: its result, then its entries as
// IniCase::entries spells them.
inline std::string ReadIniText(IniReader read, const std::string& text, int* result) {
    // Stays alive until the return, so the file exists for the whole read.
    TempDir dir;
    WriteFile("t.ini", text);
    std::vector<IniEntry> entries;
    *result = read("t.ini", &entries);
    std::string seen;
    // The bar goes before each entry but the first. Even an entry with empty names adds "/" and
    // "=", so seen is empty only before the first one. Bars inside a value are not escaped, so no
    // case should contain one.
    for (const IniEntry& e : entries) seen += (seen.empty() ? "" : "|") + e.section + "/" + e.key + "=" + e.value;
    return seen;
}

// Names keep 49 bytes, lines 199: what lies past a line's 199th byte is read as a line
// of its own.
inline std::vector<IniCase> IniCases() {
    // The lengths sit on the limits: "k=" and 197 bytes make a line of exactly 199, and so do "; "
    // and 197 bytes of comment.
    const std::string s49(49, 's'), k49(49, 'k'), k60(60, 'k'), v197(197, 'v');
    return {
        {"byte order mark, comment lines and an inline comment",
         "\xEF\xBB\xBF; mine\n# also\n[window]\nmode = fit ; or stretch\n", 0, "window/mode=fit"},
        {"a byte order mark past the first line is part of the key", "\nk=v\n\xEF\xBB\xBFj=w\n", 0,
         "/k=v|/\xEF\xBB\xBFj=w"},
        {"a colon separates too; inner spaces stay", "[a]\nkey : two words  \n", 0, "a/key=two words"},
        {"only the first separator counts", "[a]\nk:=v\n", 0, "a/k==v"},
        {"';' without a space before it and '#' after a value are part of it", "[a]\nk=v;x\nj=w #x\n", 0,
         "a/k=v;x|a/j=w #x"},
        {"an inline comment after a section header", "[a] ; note\nk=v\n", 0, "a/k=v"},
        {"text after a header's bracket is ignored", "[a]]x\nk=v\n", 0, "a/k=v"},
        {"an indented line continues the key, inline comment and all", "[a]\nk = one ; x\n  two ; y\n", 0,
         "a/k=one|a/k=two ; y"},
        {"a new section ends the continuation", "[a]\nk=v\n[b]\n  x\n", 4, "a/k=v"},
        {"an empty key is read but not continued", "[a]\n=v\n  c\n", 3, "a/=v"},
        {"names are kept as written", "[ Sect ]\nKey=V\n", 0, " Sect /Key=V"},
        {"keys above the first section, empty values", "k=\nj=1\n[a]\ni=2\n", 0, "/k=|/j=1|a/i=2"},
        {"empty sections yield nothing", "[a]\n[b]\nk=v\n[c]\n", 0, "b/k=v"},
        {"a section name of 49 bytes stays whole", "[" + s49 + "]\nk=v\n", 0, s49 + "/k=v"},
        {"a section name of 50 bytes loses its last", "[" + s49 + "t]\nk=v\n", 0, s49 + "/k=v"},
        {"a section name of 60 bytes keeps 49", "[" + s49 + std::string(11, 't') + "]\nk=v\n", 0, s49 + "/k=v"},
        {"a long key stays whole, its continuation keeps 49 bytes", "[a]\n" + k60 + "=v\n  more\n", 0,
         "a/" + k60 + "=v|a/" + k49 + "=more"},
        {"a line of 199 bytes is whole", "[a]\nk=" + v197 + "\nx=y\n", 0, "a/k=" + v197 + "|a/x=y"},
        {"a longer line is cut and its rest read as a line", "[a]\nk=" + v197 + "rest\nx=y\n", 3,
         "a/k=" + v197 + "|a/x=y"},
        {"the rest of a cut line that starts with spaces continues the key", "[a]\nk=" + v197 + "   tail\n", 0,
         "a/k=" + v197 + "|a/k=tail"},
        {"the rest of a long comment is read as an entry", "; " + std::string(197, 'c') + "k=v\n", 0, "/k=v"},
        {"a header cut by the line's end is a bad line", "[" + std::string(250, 's') + "]\nk=v\n", 1, "/k=v"},
        {"Windows line ends", "[a]\r\nk=v\r\n\r\nj = w \r\n", 0, "a/k=v|a/j=w"},
        {"lone carriage returns end no line", "[a]\rk=v\r", 0, ""},
        {"the last line needs no line end", "[a]\nk=v", 0, "a/k=v"},
        {"a zero byte ends the line's text", std::string("[a]\nk=v") + '\0' + "x\nj=w\n", 0, "a/k=v|a/j=w"},
        {"the first bad line is reported, the rest still read", "[a\nk=v\nnope\n", 1, "/k=v"},
    };
}
