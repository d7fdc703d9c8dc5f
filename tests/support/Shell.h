// Runs a shell command and answers what it printed (standard error dropped).
#pragma once
#include <cstdio>
#include <string>

inline std::string Shell(const std::string& command) {
    FILE* p = popen((command + " 2>/dev/null").c_str(), "r");
    std::string out;
    char buf[256];
    while (size_t n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    pclose(p);
    return out;
}
