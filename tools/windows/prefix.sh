#!/usr/bin/env bash
# Builds the libraries the Windows programs link, as static MinGW libraries: SDL2,
# SDL2_image, the JPEG and GIF decoders, and the PNG writer screenshots use, from the very source versions the Linux
# build uses, so that both builds decode alike. The prefix is cached outside the
# clone, keyed by those versions and this script, so a machine builds it once.
# Usage: tools/windows/prefix.sh    (prints the prefix's path as its last line)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../deps.sh"
. "$here/packages.sh"
. "$here/../debsources.sh"
ensure_packages "${WINDOWS_BUILD_PACKAGES[@]}" libsdl2-dev libsdl2-image-dev libjpeg62-turbo-dev libgif-dev

host=x86_64-w64-mingw32
# The PNG library and zlib come with SDL2_image's own runtime on every machine.
mapfile -t sources < <(installed_sources libsdl2-dev libsdl2-image-dev libjpeg62-turbo-dev libgif-dev libpng16-16 zlib1g)
# Raised whenever the way the libraries are built changes, so that cached prefixes
# built the old way are not reused.
recipe=3
key=$( (printf '%s\n' "${sources[@]}"; echo "recipe $recipe") | sha256sum | cut -c1-16)
cache=${BIX2_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/bix2-windows}
prefix=$cache/prefix-$key
if [ -f "$prefix/.complete" ]; then
    echo "$prefix"
    exit 0
fi

mkdir -p "$cache"
work=$(mktemp -d "$cache/work.XXXXXX")
trap 'rm -rf "$work"' EXIT
jobs=$(nproc)

debian_sources "$work" "${sources[@]}"

# Installed in place, so the libraries' own .pc files name the right folder. Each
# library marks its own completion, so an interrupted build resumes where it stopped;
# only a finished prefix carries the mark that makes it reusable.
stage=$prefix
mkdir -p "$stage/include" "$stage/lib/pkgconfig"
cross=(-Wno-dev --no-warn-unused-cli -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_SYSTEM_NAME=Windows -DCMAKE_SYSTEM_PROCESSOR=AMD64
       -DCMAKE_C_COMPILER=$host-gcc-posix -DCMAKE_CXX_COMPILER=$host-g++-posix -DCMAKE_RC_COMPILER=$host-windres
       -DCMAKE_FIND_ROOT_PATH="$stage" -DCMAKE_FIND_ROOT_PATH_MODE_PROGRAM=NEVER
       -DCMAKE_FIND_ROOT_PATH_MODE_LIBRARY=ONLY -DCMAKE_FIND_ROOT_PATH_MODE_INCLUDE=ONLY
       -DCMAKE_FIND_ROOT_PATH_MODE_PACKAGE=ONLY -DCMAKE_INSTALL_PREFIX="$stage" -DCMAKE_PREFIX_PATH="$stage")
built() { [ -f "$stage/.built-$1" ]; }
mark() { touch "$stage/.built-$1"; }
srcdir() { source_folder "$work" "$1"; }

if ! built giflib; then
echo "Building giflib"
gif=$(srcdir giflib)
objs=()
for c in dgif_lib egif_lib gifalloc gif_err gif_font gif_hash openbsd-reallocarray quantize; do
    [ -f "$gif/$c.c" ] || continue
    $host-gcc-posix -O2 -c "$gif/$c.c" -o "$work/$c.o"
    objs+=("$work/$c.o")
done
$host-ar rcs "$stage/lib/libgif.a" "${objs[@]}"
cp "$gif/gif_lib.h" "$stage/include/"
mark giflib
fi

# zlib and libpng are plain C with no configuration step worth running: the sources
# compile as they are (libpng with its prebuilt default options).
if ! built zlib; then
echo "Building zlib"
zlib=$(srcdir zlib)
objs=()
for c in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast inflate inftrees trees uncompr zutil; do
    $host-gcc-posix -O2 -c "$zlib/$c.c" -o "$work/z-$c.o"
    objs+=("$work/z-$c.o")
done
$host-ar rcs "$stage/lib/libz.a" "${objs[@]}"
cp "$zlib/zlib.h" "$zlib/zconf.h" "$stage/include/"
version=$(sed -n 's/^#define ZLIB_VERSION "\([0-9.]*\)".*/\1/p' "$zlib/zlib.h")
printf 'prefix=%s\nName: zlib\nDescription: zlib compression library\nVersion: %s\nLibs: -L%s/lib -lz\nCflags: -I%s/include\n' \
    "$stage" "$version" "$stage" "$stage" >"$stage/lib/pkgconfig/zlib.pc"
mark zlib
fi

if ! built libpng; then
echo "Building libpng"
png=$(srcdir libpng1.6)
cp "$png/scripts/pnglibconf.h.prebuilt" "$stage/include/pnglibconf.h"
cp "$png/png.h" "$png/pngconf.h" "$stage/include/"
objs=()
for c in png pngerror pngget pngmem pngpread pngread pngrio pngrtran pngrutil pngset pngtrans pngwio pngwrite \
         pngwtran pngwutil; do
    $host-gcc-posix -O2 -I"$stage/include" -c "$png/$c.c" -o "$work/png-$c.o"
    objs+=("$work/png-$c.o")
done
$host-ar rcs "$stage/lib/libpng16.a" "${objs[@]}"
version=$(sed -n 's/^#define PNG_LIBPNG_VER_STRING "\([0-9.]*\)".*/\1/p' "$png/png.h")
printf 'prefix=%s\nName: libpng\nDescription: PNG library\nVersion: %s\nRequires.private: zlib\nLibs: -L%s/lib -lpng16\nCflags: -I%s/include\n' \
    "$stage" "$version" "$stage" "$stage" >"$stage/lib/pkgconfig/libpng.pc"
mark libpng
fi

if ! built libjpeg-turbo; then
echo "Building libjpeg-turbo"
jpeg=$(srcdir libjpeg-turbo)
cmake -S "$jpeg" -B "$work/build-jpeg" "${cross[@]}" -DENABLE_SHARED=OFF -DENABLE_STATIC=ON \
    -DWITH_TURBOJPEG=OFF -DWITH_JAVA=OFF >/dev/null
cmake --build "$work/build-jpeg" -j "$jobs" --target jpeg-static >/dev/null
# Only the library and its headers; its install rules would also place tools and
# documents, some outside the prefix.
cp "$work/build-jpeg/libjpeg.a" "$stage/lib/"
cp "$jpeg/jpeglib.h" "$jpeg/jerror.h" "$jpeg/jmorecfg.h" "$work/build-jpeg/jconfig.h" "$stage/include/"
version=$(sed -n 's/^set(VERSION \([0-9.]*\)).*/\1/p' "$jpeg/CMakeLists.txt")
sed -e "s|@CMAKE_INSTALL_PREFIX@|$stage|;s|@CMAKE_INSTALL_FULL_LIBDIR@|$stage/lib|" \
    -e "s|@CMAKE_INSTALL_FULL_INCLUDEDIR@|$stage/include|;s|@VERSION@|$version|" \
    "$jpeg/release/libjpeg.pc.in" >"$stage/lib/pkgconfig/libjpeg.pc"
mark libjpeg-turbo
fi

if ! built libsdl2; then
echo "Building SDL2"
sdl=$(srcdir libsdl2)
# Only what the programs use: a window, events, timers, audio, the pad and the
# software renderer, which shows the frames the programs compose pixel for pixel. The
# pad is read through XInput and the system's joystick APIs (raw input, DirectInput)
# and mapped by SDL's own game controller table, as on Linux. SDL builds its virtual
# joystick, which the tests drive the pad with, only beside its HID layer: that layer
# is built, but none of its own pad drivers.
cmake -S "$sdl" -B "$work/build-sdl" "${cross[@]}" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
    -DSDL_STATIC_PIC=OFF -DCMAKE_INSTALL_LIBDIR=lib -DSDL_JOYSTICK=ON -DSDL_XINPUT=ON -DSDL_HIDAPI=ON \
    -DSDL_HIDAPI_JOYSTICK=OFF -DSDL_HIDAPI_LIBUSB=OFF -DSDL_VIRTUAL_JOYSTICK=ON -DSDL_HAPTIC=OFF \
    -DSDL_SENSOR=OFF -DSDL_POWER=OFF -DSDL_VULKAN=OFF -DSDL_OPENGL=OFF -DSDL_OPENGLES=OFF \
    -DSDL_RENDER_D3D=OFF >/dev/null
cmake --build "$work/build-sdl" -j "$jobs" --target install >/dev/null
mark libsdl2
fi

# Linux's SDL2_image decodes JPEG with libjpeg-turbo and writes PNG with libpng; so
# does this one.
if ! built libsdl2-image; then
echo "Building SDL2_image"
img=$(srcdir libsdl2-image)
cmake -S "$img" -B "$work/build-img" "${cross[@]}" -DBUILD_SHARED_LIBS=OFF -DSDL2IMAGE_SAMPLES=OFF \
    -DSDL2IMAGE_TESTS=OFF -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_BACKEND_STB=OFF \
    -DSDL2IMAGE_BACKEND_WIC=OFF -DSDL2IMAGE_JPG=ON -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_GIF=ON -DSDL2IMAGE_BMP=ON \
    -DSDL2IMAGE_PCX=ON -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF \
    -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_TGA=OFF \
    -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF -DCMAKE_INSTALL_LIBDIR=lib >/dev/null
cmake --build "$work/build-img" -j "$jobs" --target install >/dev/null
# Its build writes no .pc file for Windows.
cat >"$stage/lib/pkgconfig/SDL2_image.pc" <<PC
prefix=$stage
libdir=\${prefix}/lib
includedir=\${prefix}/include

Name: SDL2_image
Description: image loading library for Simple DirectMedia Layer
Version: $(echo "${sources[1]#*=}" | sed "s/+.*//")
Requires: sdl2
Requires.private: libjpeg libpng
Libs: -L\${libdir} -lSDL2_image
Cflags: -I\${includedir}/SDL2
PC
mark libsdl2-image
fi

# The programs provide their own main and pick their subsystem themselves.
sed -i -e 's/-Dmain=SDL_main//g' -e 's/-lSDL2main//g' -e 's/-mwindows//g' "$stage"/lib/pkgconfig/*.pc
(cd "$work/src" && ls -- *.dsc) >"$stage/SOURCES"
touch "$stage/.complete"
echo "$prefix"
