# The one place that picks the operating system, and the targets each system builds.
# BIX2_SYSTEM defaults to the toolchain's system; everything that differs by system is
# read from the variables set here:
#   SYSTEM_SOURCES             platform/ files implementing platform/System.h
#   SYSTEM_PACKAGES            pkg-config modules those files need
#   SYSTEM_LIBRARIES           further libraries they need
#   SYSTEM_DEFINITIONS         definitions every file is compiled with
#   SYSTEM_PROGRAM_PROPERTIES  target properties of the windowed programs
#   SETUP_VIEW                 the setup dialog's toolkit: qt or win32
#   INSTALL_TREE               the launcher and the install tree (dist/) are built
#   POSIX_TESTS                the tests that need processes, pipes, X11 or Qt are built
#   BUNDLED_GTEST              GoogleTest is built from its packaged sources
if(CMAKE_SYSTEM_NAME STREQUAL "Windows")
  set(default_system windows)
else()
  set(default_system linux)
endif()
set(BIX2_SYSTEM ${default_system} CACHE STRING "The operating system built for: linux or windows")

if(BIX2_SYSTEM STREQUAL "linux")
  set(SYSTEM_SOURCES SystemLinux.cpp SystemPosix.cpp)
  set(SYSTEM_PACKAGES inih)
  set(SYSTEM_LIBRARIES)
  set(SYSTEM_DEFINITIONS)
  set(SYSTEM_PROGRAM_PROPERTIES)
  set(SETUP_VIEW qt)
  set(INSTALL_TREE ON)
  set(POSIX_TESTS ON)
  set(BUNDLED_GTEST OFF)
elseif(BIX2_SYSTEM STREQUAL "windows")
  set(SYSTEM_SOURCES SystemWindows.cpp)
  set(SYSTEM_PACKAGES)
  set(SYSTEM_LIBRARIES)
  # The programs keep their own main; the system headers keep their hands off min/max
  # and offer the POSIX thread-safe time functions.
  set(SYSTEM_DEFINITIONS SDL_MAIN_HANDLED NOMINMAX _POSIX_THREAD_SAFE_FUNCTIONS)
  set(SYSTEM_PROGRAM_PROPERTIES WIN32_EXECUTABLE ON)
  set(SETUP_VIEW win32)
  # Windows gets the zip that tools/windows builds.
  set(INSTALL_TREE OFF)
  set(POSIX_TESTS OFF)
  # No GoogleTest is packaged for MinGW.
  set(BUNDLED_GTEST ON)
else()
  message(FATAL_ERROR "BIX2_SYSTEM: no system \"${BIX2_SYSTEM}\" (linux, windows)")
endif()
