// The options reader of Windows and the browser (platform/IniRules.cpp), built here
// beside the Linux one: a player who moves an options file between systems gets the
// same entries, byte for byte.
#include <gtest/gtest.h>

#include "settings/IniCases.h"

// platform/IniRules.cpp's ReadIniFile, compiled for this test under this name.
int ReadIniFileByRules(const std::string& path, std::vector<IniEntry>* entries);

TEST(IniRules, ReadsEveryCaseAsTheLinuxReaderDoes) {
    for (const IniCase& c : IniCases()) {
        int byRules = 0, byLinux = 0;
        const std::string rules = ReadIniText(ReadIniFileByRules, c.text, &byRules);
        EXPECT_EQ(rules, c.entries) << c.name;
        EXPECT_EQ(byRules, c.result) << c.name;
        EXPECT_EQ(rules, ReadIniText(ReadIniFile, c.text, &byLinux)) << c.name;
        EXPECT_EQ(byRules, byLinux) << c.name;
    }
}

// Every limit crossed a byte at a time: names around 49 bytes and lines around 199, in
// each kind of line, with either line end.
TEST(IniRules, AgreesWithTheLinuxReaderAcrossEveryLimit) {
    struct Text {
        std::string what, text;
    };
    std::vector<Text> texts;
    for (size_t n = 45; n <= 55; ++n) {
        const std::string name(n, 'n'), size = std::to_string(n);
        texts.push_back({"section name of " + size, "[" + name + "]\nk=v\n"});
        texts.push_back({"key of " + size + ", continued", "[a]\n" + name + "=v\n  more\n"});
        texts.push_back({"key of " + size + " with spaces", "[a]\n" + name + " = v\n\tmore\n"});
    }
    for (size_t n = 193; n <= 206; ++n) {
        const std::string fill(n, 'f'), size = std::to_string(n);
        const std::string spaced = std::string(n - 8, 'f') + "   t ; k=v";
        for (const char* end : {"\n", "\r\n"}) {
            const std::string lineEnd = end[1] ? " CRLF" : " LF";
            texts.push_back({"value line of " + size + lineEnd, "[a]\nk=" + fill + end + "x=y" + end});
            texts.push_back({"spaced value line of " + size + lineEnd, "[a]\nk=" + spaced + end + "x=y" + end});
            texts.push_back({"comment line of " + size + lineEnd, "; " + fill + "k=v" + end + "x=y" + end});
            texts.push_back({"header of " + size + lineEnd, "[" + fill + "]" + end + "x=y" + end});
            texts.push_back({"continuation of " + size + lineEnd, "[a]\nk=v\n  " + spaced + end + "x=y" + end});
        }
    }
    for (const Text& t : texts) {
        int byRules = 0, byLinux = 0;
        EXPECT_EQ(ReadIniText(ReadIniFileByRules, t.text, &byRules), ReadIniText(ReadIniFile, t.text, &byLinux))
            << t.what;
        EXPECT_EQ(byRules, byLinux) << t.what;
    }
}
