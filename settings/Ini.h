// A small, readable INI file of the player's options. Read by inih's rules; written back
// line by line, so comments, blank lines, unknown sections and keys stay where the
// player left them and only the values the game sets change.
#pragma once
#include <string>
#include <vector>

// IniEntry and ReadIniFile: the system's reader.
#include "platform/System.h"

// The text with each value set: every line of that key in that section (names compare
// without case) gets the new value, keeping an inline comment; a missing key goes
// after its section's last entry, a missing section at the end.
std::string UpdateIniText(const std::string& text, const std::vector<IniEntry>& values);

// Updates the file (or writes `fresh`, updated, when there is none). False, with the
// file untouched, when it is read-only or cannot be written.
bool WriteIniFile(const std::string& path, const std::vector<IniEntry>& values, const std::string& fresh);
