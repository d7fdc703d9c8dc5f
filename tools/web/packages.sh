# What building the browser version needs on top of the Linux build.
WEB_BUILD_PACKAGES=(emscripten binaryen nodejs dpkg-dev zip)
# What testing it in a real browser needs on top.
WEB_TEST_PACKAGES=(chromium imagemagick)
