# Builds the programs as WebAssembly with Debian's emscripten. Node runs what the build
# itself runs and the tests. The libraries come from the prefix that tools/web/prefix.sh
# builds: pass it as -DWEB_PREFIX=DIR.
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)
# Node 20 fetches files itself unless told not to, and rejects the threads flag emcmake
# would pass.
set(CMAKE_CROSSCOMPILING_EMULATOR node --no-experimental-fetch)

set(WEB_PREFIX "$ENV{WEB_PREFIX}" CACHE PATH "Static WebAssembly libraries from tools/web/prefix.sh")
list(PREPEND CMAKE_FIND_ROOT_PATH ${WEB_PREFIX})
# The compiler checks read this file again without the prefix: keep its setting.
if(WEB_PREFIX)
  set(ENV{PKG_CONFIG_LIBDIR} "${WEB_PREFIX}/lib/pkgconfig")
  set(ENV{PKG_CONFIG_PATH} "")
endif()
# Static libraries need their own dependencies listed too.
set(PKG_CONFIG_ARGN --static)
# Not emscripten's own SDL 1.2 headers: the prefix's SDL2.
add_compile_options(-sUSE_SDL=0)
