// What differs from one operating system to another, one line of promise each. Each
// system implements the whole list in one file (SystemPosix.cpp, SystemWindows.cpp);
// nothing outside platform/ asks which system it runs on.
#pragma once

// The log's session date and time: the system clock in UTC, written in the user's
// locale, as "Monday, December 14 2026" and "05:08"; an empty text where it fails.
void FormatSessionTime(char date[81], char clock[81]);
