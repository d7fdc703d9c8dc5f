// The options file, read by inih's rules as the Linux build configures them, where the
// system has no inih (Windows, the browser).
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "platform/System.h"

// inih's rules, as the Linux build's inih (release 55) has them: lines of at most 199
// bytes (the rest of a longer line is read as a line of its own), ';' and '#' start a
// comment line, " ;" an inline one, a UTF-8 byte order mark is skipped, an indented
// line continues the previous key, whole, inline comment and all; section names, and
// the key a continuation names, are cut at 49 bytes; the first line that is none of
// these is reported while reading goes on.
namespace {
constexpr int kMaxLine = 200;
constexpr size_t kMaxName = 50;

bool Space(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

char* SkipSpace(char* s) {
    while (*s && Space(*s)) ++s;
    return s;
}

char* CutSpace(char* s) {
    char* end = s + std::strlen(s);
    while (end > s && Space(end[-1])) *--end = '\0';
    return s;
}

// The first of `chars` (any when null) or of an inline comment, else the end.
char* FindOrComment(char* s, const char* chars) {
    bool afterSpace = false;
    while (*s && !(chars && std::strchr(chars, *s)) && !(afterSpace && *s == ';')) {
        afterSpace = Space(*s);
        ++s;
    }
    return s;
}

std::string Name(const char* s) { return std::string(s, std::min(std::strlen(s), kMaxName - 1)); }

}  // namespace

int ReadIniFile(const std::string& path, std::vector<IniEntry>* entries) {
    std::FILE* file = std::fopen(path.c_str(), "r");
    if (!file) return -1;
    char line[kMaxLine];
    std::string section, previous;
    int number = 0, error = 0;
    while (std::fgets(line, kMaxLine, file)) {
        ++number;
        char* start = line;
        if (number == 1 && std::strncmp(start, "\xEF\xBB\xBF", 3) == 0) start += 3;
        start = SkipSpace(CutSpace(start));
        if (*start == '\0' || *start == ';' || *start == '#') continue;
        if (!previous.empty() && start > line) {
            entries->push_back({section, previous, start});
        } else if (*start == '[') {
            char* end = FindOrComment(start + 1, "]");
            if (*end == ']') {
                *end = '\0';
                section = Name(start + 1);
                previous.clear();
            } else if (!error) {
                error = number;
            }
        } else {
            char* end = FindOrComment(start, "=:");
            if (*end != '=' && *end != ':') {
                if (!error) error = number;
                continue;
            }
            *end = '\0';
            const char* key = CutSpace(start);
            char* value = end + 1;
            *FindOrComment(value, nullptr) = '\0';
            value = CutSpace(SkipSpace(value));
            previous = Name(key);
            entries->push_back({section, key, value});
        }
    }
    std::fclose(file);
    return error;
}
