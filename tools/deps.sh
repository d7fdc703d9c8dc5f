# Installs the Debian packages a command needs, only when some are missing.
# Usage: . tools/deps.sh; ensure_packages pkg...
ensure_packages() {
    local missing=()
    for pkg in "$@"; do
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing missing packages: ${missing[*]}"
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# What building the programs needs.
BUILD_PACKAGES=(cmake ninja-build g++ pkg-config libsdl2-dev libsdl2-image-dev libinih-dev qt6-base-dev fonts-dejavu-core)
# What the test suite needs on top.
TEST_PACKAGES=(libgtest-dev libbenchmark-dev clang libclang-rt-14-dev imagemagick netpbm xvfb xauth xdotool x11-utils evilwm xfonts-base)
# The install test on top: the Debian package and the desktop files checked.
TEST_PACKAGES+=(dpkg-dev file lintian desktop-file-utils appstream)
# Image decoders, and the independent readers and real pictures the decoder tests compare against.
BUILD_PACKAGES+=(libjpeg62-turbo-dev libgif-dev)
TEST_PACKAGES+=(python3-pil python-matplotlib-data)
