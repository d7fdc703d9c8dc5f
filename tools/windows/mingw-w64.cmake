# Cross-builds the programs for 64-bit Windows with MinGW-w64. Wine runs what the build
# itself runs (the packer) and the tests. The libraries come from the prefix that
# tools/windows/prefix.sh builds: pass it as -DWINDOWS_PREFIX=DIR.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR AMD64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/wine-run.sh ${CMAKE_BINARY_DIR})

set(WINDOWS_PREFIX "$ENV{WINDOWS_PREFIX}" CACHE PATH "Static MinGW libraries from tools/windows/prefix.sh")
set(CMAKE_FIND_ROOT_PATH ${WINDOWS_PREFIX} /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# The compiler checks read this file again without the prefix: keep its setting.
if(WINDOWS_PREFIX)
  set(ENV{PKG_CONFIG_LIBDIR} "${WINDOWS_PREFIX}/lib/pkgconfig")
  set(ENV{PKG_CONFIG_PATH} "")
endif()
# Static libraries need their own dependencies listed too.
set(PKG_CONFIG_ARGN --static)

# Everything linked in, so the programs need only the system's own DLLs.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
