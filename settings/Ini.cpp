#include "settings/Ini.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// White space as inih skips it.
constexpr char kSpace[] = " \t\r\n\f\v";

std::string Trim(const std::string& s) {
    const size_t first = s.find_first_not_of(kSpace);
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(kSpace) - first + 1);
}

bool SameName(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

struct Line {
    std::string text, end;  // the line and its terminator ("\n", "\r\n" or none)
};

std::vector<Line> SplitLines(const std::string& text) {
    std::vector<Line> lines;
    size_t at = 0;
    while (at < text.size()) {
        const size_t nl = text.find('\n', at);
        std::string line = text.substr(at, nl == std::string::npos ? std::string::npos : nl - at);
        std::string end = nl == std::string::npos ? "" : "\n";
        // A carriage return ends a line only before a line feed.
        if (!end.empty() && !line.empty() && line.back() == '\r') {
            line.pop_back();
            end = "\r\n";
        }
        lines.push_back({line, end});
        at = nl == std::string::npos ? text.size() : nl + 1;
    }
    return lines;
}

bool IsComment(const std::string& trimmed) { return trimmed.empty() || trimmed[0] == ';' || trimmed[0] == '#'; }

// "[name]" gives name; anything else is not a section line.
bool SectionName(const std::string& trimmed, std::string* name) {
    if (trimmed.empty() || trimmed[0] != '[') return false;
    const size_t close = trimmed.find(']');
    if (close == std::string::npos) return false;
    *name = Trim(trimmed.substr(1, close - 1));
    return true;
}

// Where the key ends and the value starts: the first '=' or ':', as inih reads it.
size_t Separator(const std::string& line) { return line.find_first_of("=:"); }

}  // namespace

std::string UpdateIniText(const std::string& text, const std::vector<IniEntry>& values) {
    std::vector<Line> lines = SplitLines(text);
    const std::string newline = !lines.empty() && lines.front().end == "\r\n" ? "\r\n" : "\n";
    std::vector<bool> found(values.size(), false);
    std::string section;
    for (Line& line : lines) {
        const std::string trimmed = Trim(line.text);
        if (IsComment(trimmed) || SectionName(trimmed, &section)) continue;
        const size_t sep = Separator(line.text);
        if (sep == std::string::npos) continue;
        const std::string key = Trim(line.text.substr(0, sep));
        for (size_t i = 0; i < values.size(); ++i) {
            if (!SameName(values[i].section, section) || !SameName(values[i].key, key)) continue;
            found[i] = true;
            // An inline comment (" ;" after the value) stays, as inih would skip it.
            const size_t comment = line.text.find(" ;", sep);
            const std::string tail = comment == std::string::npos ? "" : line.text.substr(comment);
            line.text = line.text.substr(0, sep + 1) + " " + values[i].value + tail;
        }
    }
    // Whatever follows the last line starts on a line of its own.
    if (!lines.empty() && lines.back().end.empty()) lines.back().end = newline;
    for (size_t i = 0; i < values.size(); ++i) {
        if (found[i]) continue;
        const std::string entry = values[i].key + " = " + values[i].value;
        // After the last entry of the section, or a new section at the end.
        std::string current;
        ptrdiff_t insertAt = -1;
        for (size_t n = 0; n < lines.size(); ++n) {
            const std::string trimmed = Trim(lines[n].text);
            if (SectionName(trimmed, &current)) {
                if (SameName(current, values[i].section)) insertAt = ptrdiff_t(n) + 1;
                continue;
            }
            if (!trimmed.empty() && !IsComment(trimmed) && SameName(current, values[i].section))
                insertAt = ptrdiff_t(n) + 1;
        }
        if (insertAt >= 0) {
            lines.insert(lines.begin() + insertAt, Line{entry, newline});
        } else {
            if (!lines.empty() && !Trim(lines.back().text).empty()) lines.push_back({"", newline});
            lines.push_back({"[" + values[i].section + "]", newline});
            lines.push_back({entry, newline});
        }
        found[i] = true;
    }
    std::string out;
    for (const Line& line : lines) out += line.text + line.end;
    return out;
}

bool WriteIniFile(const std::string& path, const std::vector<IniEntry>& values, const std::string& fresh) {
    namespace fs = std::filesystem;
    std::error_code ec;
    std::string text = fresh;
    if (fs::exists(path, ec)) {
        // The player's choice counts even for an administrator, who could write anyway.
        const fs::perms p = fs::status(path, ec).permissions();
        if (ec || (p & fs::perms::owner_write) == fs::perms::none) return false;
        std::ifstream in(path, std::ios::binary);
        if (!in) return false;
        std::ostringstream all;
        all << in.rdbuf();
        text = all.str();
    }
    const std::string updated = UpdateIniText(text, values);
    // A new file beside the old one, then put in its place: a failed write leaves the
    // old file whole.
    const std::string temporary = path + ".new";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out << updated;
        out.flush();
        if (!out) {
            out.close();
            fs::remove(temporary, ec);
            return false;
        }
    }
    fs::rename(temporary, path, ec);
    if (ec) {
        fs::remove(temporary, ec);
        return false;
    }
    return true;
}
