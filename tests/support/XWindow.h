// Top-level windows on an X display, found through xdotool. One answer is never trusted:
// a window listed by a search may be gone when it is asked about, and a busy machine
// maps windows late, so every look-up retries until a deadline.
#pragma once
#include <chrono>
#include <functional>
#include <sstream>
#include <string>
#include <thread>

#include "support/Shell.h"

// Calls `done` every 100 ms until it answers true or `seconds` pass; its last answer.
// The limit only ends a hung test: a sanitizer build on a busy machine is slow.
inline bool PollUntil(const std::function<bool()>& done, int seconds = 120) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    for (;;) {
        if (done()) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

inline bool WindowExists(const std::string& id) {
    return !id.empty() && Shell("xdotool getwindowname " + id + " >/dev/null && echo yes") == "yes\n";
}

// A visible top-level window whose title is exactly `title`, which exists and is still
// there a moment later; empty when none appears within the deadline.
inline std::string FindWindow(const std::string& title, int seconds = 120) {
    std::string found;
    PollUntil(
        [&] {
            std::istringstream ids(Shell("xdotool search --onlyvisible --name '^" + title + "$'"));
            for (std::string id; ids >> id;) {
                if (!WindowExists(id)) continue;
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                if (!WindowExists(id)) continue;
                found = id;
                return true;
            }
            return false;
        },
        seconds);
    return found;
}

// How many pixels two pictures differ in (ImageMagick's count); -1 when they cannot be
// compared, as when one is missing or still being written.
inline long DifferingPixels(const std::string& a, const std::string& b) {
    const std::string out = Shell("compare -metric AE " + a + " " + b + " null: 2>&1; true");
    char* end = nullptr;
    const long n = std::strtol(out.c_str(), &end, 10);
    return end != out.c_str() && (*end == '\0' || *end == '\n') ? n : -1;
}
