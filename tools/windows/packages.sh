# What cross-building and testing the Windows programs needs on top of the Linux build.
WINDOWS_BUILD_PACKAGES=(cmake ninja-build pkg-config g++-mingw-w64-x86-64-posix dpkg-dev nasm wine wine64 zip)
# What testing them under Wine on a virtual display needs on top.
WINDOWS_TEST_PACKAGES=(imagemagick xvfb xdotool)
