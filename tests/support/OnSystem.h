// The one place a test learns what it runs on, for the few tests whose shape depends on
// it: a test asks these, never the compiler's macros.
#pragma once

#ifdef _WIN32
constexpr bool kOnWindows = true;
// A folder's modes do not stop the account there: only POSIX has them.
inline bool ReadOnlyFoldersBind() { return false; }
#else
#include <unistd.h>
constexpr bool kOnWindows = false;
// A folder without write permission stops every account but the superuser's.
inline bool ReadOnlyFoldersBind() { return geteuid() != 0; }
#endif

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kUnderAddressSanitizer = true;
#else
constexpr bool kUnderAddressSanitizer = false;
#endif

// The program's memory has a ceiling a test can reach: the browser's WebAssembly memory,
// grown up to its fixed maximum. Its build has no threads either.
#ifdef __EMSCRIPTEN__
constexpr bool kMemoryHasACeiling = true;
constexpr bool kThreadsRun = false;
#else
constexpr bool kMemoryHasACeiling = false;
constexpr bool kThreadsRun = true;
#endif
