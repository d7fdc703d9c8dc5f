# The one place that picks the operating system, and the targets each system builds.
# BIX2_SYSTEM defaults to the toolchain's system; everything that differs by system is
# read from the variables set here:
#   SYSTEM_SOURCES             platform/ files implementing platform/System.h
#   SYSTEM_PACKAGES            pkg-config modules those files need
#   SYSTEM_LIBRARIES           further libraries they need
#   SYSTEM_DEFINITIONS         definitions every file is compiled with
#   SYSTEM_COMPILE_OPTIONS     options every file is compiled and linked with
#   SYSTEM_PROGRAM_PROPERTIES  target properties of the windowed programs
#   SYSTEM_GAME_LINK_OPTIONS   further link options of the game (after its package)
#   SYSTEM_TEST_LINK_OPTIONS   further link options of the test programs
#   GAME_AUDIO                 the game's audio backend: audio_sdl or audio_null
#   GAME_SPEECH                the game's voice (platform/System.h's speech): speech_null, or the system's
#   PACKER                     what packs bix2.pak: the pak target, or a host-built pak
#   SETUP_VIEW                 the setup dialog's toolkit: qt, win32, or none (the page's form)
#   INSTALL_TREE               the launcher and the install tree (dist/) are built
#   POSIX_TESTS                the tests that need processes, pipes, X11 or Qt are built
#   BUNDLED_GTEST              GoogleTest is built from its packaged sources
if(CMAKE_SYSTEM_NAME STREQUAL "Windows")
  set(default_system windows)
elseif(CMAKE_SYSTEM_NAME STREQUAL "Emscripten")
  set(default_system web)
else()
  set(default_system linux)
endif()
set(BIX2_SYSTEM ${default_system} CACHE STRING "The operating system built for: linux, windows or web")
set(SYSTEM_COMPILE_OPTIONS)
set(SYSTEM_GAME_LINK_OPTIONS)
set(SYSTEM_TEST_LINK_OPTIONS)
set(GAME_AUDIO audio_sdl)
set(GAME_SPEECH speech_null)
set(PACKER pak)

if(BIX2_SYSTEM STREQUAL "linux")
  set(SYSTEM_SOURCES SystemLinux.cpp SystemPosix.cpp)
  set(SYSTEM_PACKAGES inih)
  set(SYSTEM_LIBRARIES)
  set(SYSTEM_DEFINITIONS)
  set(SYSTEM_PROGRAM_PROPERTIES)
  set(GAME_SPEECH speech_linux)
  set(SETUP_VIEW qt)
  set(INSTALL_TREE ON)
  set(POSIX_TESTS ON)
  set(BUNDLED_GTEST OFF)
elseif(BIX2_SYSTEM STREQUAL "windows")
  set(SYSTEM_SOURCES SystemWindows.cpp IniRules.cpp)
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
  # The system's own voice: SAPI 5 (platform/SpeechSapi.cpp).
  set(GAME_SPEECH speech_sapi)
elseif(BIX2_SYSTEM STREQUAL "web")
  # WebAssembly in a page, from tools/web/build.sh; the libraries come from the prefix
  # tools/web/prefix.sh builds.
  set(SYSTEM_SOURCES SystemWeb.cpp SystemPosix.cpp IniRules.cpp)
  set(SYSTEM_PACKAGES)
  set(SYSTEM_LIBRARIES)
  set(SYSTEM_DEFINITIONS)
  # Out of memory takes the logged paths: allocations fail instead of aborting, and
  # operator new throws.
  set(SYSTEM_COMPILE_OPTIONS -fexceptions)
  add_link_options(-fexceptions -sALLOW_MEMORY_GROWTH=1 -sABORTING_MALLOC=0 -sINITIAL_MEMORY=32MB
    -sMAXIMUM_MEMORY=512MB)
  set(SYSTEM_PROGRAM_PROPERTIES SUFFIX .js)
  # The game's loop blocks as on the desktop: ASYNCIFY lets it yield to the browser in
  # each present and wait. It also returns from main the first time the game yields, so
  # the page calls main itself and learns of the game's end when the call settles. The
  # package is preloaded where an install tree of dist/Layout.cmake's default layout
  # keeps it (SystemWeb.cpp's ProgramFolder agrees), and the player's folders live in
  # IndexedDB, which the page's storage.js loads and commits to (a whole write waits for
  # the commit, SystemWeb.cpp). The page calls the game when it is hidden, and asks it
  # whether a brought save would be listed as ready.
  set(WEB_INSTALL_ROOT /bix2)
  set(SYSTEM_GAME_LINK_OPTIONS -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536 -sENVIRONMENT=web -sEXIT_RUNTIME=1
    -sINVOKE_RUN=0 -sFORCE_FILESYSTEM=1
    "-sEXPORTED_FUNCTIONS=['_main','_malloc','_free','_bix2_page_hidden','_bix2_slot_listing']"
    "-sEXPORTED_RUNTIME_METHODS=['FS','ccall','allocateUTF8','UTF8ToString']"
    "SHELL:--preload-file ${CMAKE_BINARY_DIR}/run/bix2.pak@${WEB_INSTALL_ROOT}/share/games/bix2/bix2.pak")
  # The tests read and write the machine's real files under node.
  set(SYSTEM_TEST_LINK_OPTIONS -sNODERAWFS=1 -sENVIRONMENT=node -sEXIT_RUNTIME=1)
  set(GAME_AUDIO audio_null)
  set(GAME_SPEECH speech_web)
  # The package is packed by the host's pak: HOST_PAK names it.
  set(HOST_PAK "" CACHE FILEPATH "pak built for the machine that builds")
  set(PACKER ${HOST_PAK})
  set(SETUP_VIEW none)
  set(INSTALL_TREE OFF)
  set(POSIX_TESTS OFF)
  set(BUNDLED_GTEST ON)
else()
  message(FATAL_ERROR "BIX2_SYSTEM: no system \"${BIX2_SYSTEM}\" (linux, windows, web)")
endif()
