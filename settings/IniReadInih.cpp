/*
 * Appends INI entries to the caller's vector through inih's callback, whose return of 1 lets
 * parsing go on.
 */
#include <ini.h>

#include "settings/Ini.h"

namespace {

int OnEntry(void* user, const char* section, const char* key, const char* value) {
    static_cast<std::vector<IniEntry>*>(user)->push_back({section, key, value});
    return 1;
}

}  // namespace

int ReadIniFile(const std::string& path, std::vector<IniEntry>* entries) {
    return ini_parse(path.c_str(), OnEntry, entries);
}
