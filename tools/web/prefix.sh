#!/usr/bin/env bash
# Builds the libraries the browser version links, as static WebAssembly libraries:
# SDL2, SDL2_image (BMP and PNG), the JPEG and GIF decoders, libpng and zlib, from the
# very source versions the Linux build uses, so that both builds decode alike. The
# prefix is cached outside the clone, keyed by those versions and the recipe, so a
# machine builds it once.
# Usage: tools/web/prefix.sh    (prints the prefix's path as its last line)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../deps.sh"
. "$here/../debsources.sh"
. "$here/packages.sh"
. "$here/env.sh"
ensure_packages "${WEB_BUILD_PACKAGES[@]}" libsdl2-dev libsdl2-image-dev libjpeg62-turbo-dev libgif-dev

mapfile -t sources < <(installed_sources libsdl2-dev libsdl2-image-dev libjpeg62-turbo-dev libgif-dev libpng16-16 zlib1g)
# Raised whenever the way the libraries are built changes, so that cached prefixes
# built the old way are not reused.
recipe=2
key=$( (printf '%s\n' "${sources[@]}"; echo "emscripten $(emcc -dumpversion)"; echo "recipe $recipe") |
    sha256sum | cut -c1-16)
prefix=$web_cache/prefix-$key
if [ -f "$prefix/.complete" ]; then
    echo "$prefix"
    exit 0
fi

mkdir -p "$web_cache"
work=$(mktemp -d "$web_cache/work.XXXXXX")
trap 'rm -rf "$work"' EXIT
jobs=$(nproc)
debian_sources "$work" "${sources[@]}"

stage=$prefix
mkdir -p "$stage/include" "$stage/lib/pkgconfig"
built() { [ -f "$stage/.built-$1" ]; }
mark() { touch "$stage/.built-$1"; }
cflags=(-O2 -fexceptions)

# Compiles C files in parallel into one static library.
# Usage: archive LIB OBJDIR FLAGS... -- FILE.c...
archive() {
    local lib=$1 objdir=$2
    shift 2
    local flags=()
    while [ "$1" != "--" ]; do flags+=("$1"); shift; done
    shift
    mkdir -p "$objdir"
    printf '%s\n' "$@" | xargs -P "$jobs" -I{} sh -c \
        'src=$0 out=$1; shift; emcc "$@" -c "$src" -o "$out/$(echo "$src" | md5sum | cut -c1-12).o"' \
        {} "$objdir" "${cflags[@]}" "${flags[@]}"
    emar rcs "$stage/lib/$lib" "$objdir"/*.o
}
pc() {  # NAME VERSION LIBS [REQUIRES]
    printf 'prefix=%s\nName: %s\nDescription: %s\nVersion: %s\nRequires.private: %s\nLibs: -L%s/lib %s\nCflags: -I%s/include\n' \
        "$stage" "$1" "$1" "$2" "${4:-}" "$stage" "$3" "$stage" >"$stage/lib/pkgconfig/$1.pc"
}

if ! built giflib; then
echo "Building giflib"
gif=$(source_folder "$work" giflib)
files=()
for c in dgif_lib egif_lib gifalloc gif_err gif_font gif_hash openbsd-reallocarray quantize; do
    [ -f "$gif/$c.c" ] && files+=("$gif/$c.c")
done
archive libgif.a "$work/o-gif" -- "${files[@]}"
cp "$gif/gif_lib.h" "$stage/include/"
mark giflib
fi

if ! built zlib; then
echo "Building zlib"
zlib=$(source_folder "$work" zlib)
files=()
for c in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast inflate inftrees trees uncompr zutil; do
    files+=("$zlib/$c.c")
done
archive libz.a "$work/o-zlib" -DHAVE_UNISTD_H -- "${files[@]}"
cp "$zlib/zlib.h" "$zlib/zconf.h" "$stage/include/"
pc zlib "$(sed -n 's/^#define ZLIB_VERSION "\([0-9.]*\)".*/\1/p' "$zlib/zlib.h")" -lz
mark zlib
fi

if ! built libpng; then
echo "Building libpng"
png=$(source_folder "$work" libpng1.6)
cp "$png/scripts/pnglibconf.h.prebuilt" "$stage/include/pnglibconf.h"
cp "$png/png.h" "$png/pngconf.h" "$stage/include/"
files=()
for c in png pngerror pngget pngmem pngpread pngread pngrio pngrtran pngrutil pngset pngtrans pngwio pngwrite \
         pngwtran pngwutil; do
    files+=("$png/$c.c")
done
archive libpng16.a "$work/o-png" -I"$stage/include" -- "${files[@]}"
pc libpng "$(sed -n 's/^#define PNG_LIBPNG_VER_STRING "\([0-9.]*\)".*/\1/p' "$png/png.h")" -lpng16 zlib
mark libpng
fi

if ! built libjpeg-turbo; then
echo "Building libjpeg-turbo"
jpeg=$(source_folder "$work" libjpeg-turbo)
# Its size_t check reads a wrong answer under emscripten; wasm32's is 4 bytes.
emcmake cmake -S "$jpeg" -B "$work/build-jpeg" -Wno-dev -G Ninja -DCMAKE_BUILD_TYPE=Release -DENABLE_SHARED=OFF \
    -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF -DWITH_JAVA=OFF -DWITH_SIMD=OFF -DSIZE_T=4 -DCMAKE_C_FLAGS="-fexceptions" \
    >/dev/null
cmake --build "$work/build-jpeg" -j "$jobs" --target jpeg-static >/dev/null
cp "$work/build-jpeg/libjpeg.a" "$stage/lib/"
cp "$jpeg/jpeglib.h" "$jpeg/jerror.h" "$jpeg/jmorecfg.h" "$work/build-jpeg/jconfig.h" "$stage/include/"
pc libjpeg "$(sed -n 's/^set(VERSION \([0-9.]*\)).*/\1/p' "$jpeg/CMakeLists.txt")" -ljpeg
mark libjpeg-turbo
fi

if ! built libsdl2; then
echo "Building SDL2"
sdl=$(source_folder "$work" libsdl2)
# Compiled directly with SDL's own configuration for emscripten: its configure step
# would spend minutes on checks whose answers that header already holds.
# Frames are drawn on a 2D canvas, exactly as composed and with no WebGL needed:
# the OpenGL renderer and contexts are left out.
sed -e '/#define SDL_VIDEO_RENDER_OGL_ES2/d' -e '/#define SDL_VIDEO_OPENGL_ES2/d' -e '/#define SDL_VIDEO_OPENGL_EGL/d' \
    "$sdl/include/SDL_config_emscripten.h" >"$work/SDL_config.h"
mkdir -p "$stage/include/SDL2"
cp "$sdl"/include/*.h "$stage/include/SDL2/"
cp "$work/SDL_config.h" "$stage/include/SDL2/SDL_config.h"
files=()
for dir in . atomic audio audio/disk audio/dummy audio/emscripten cpuinfo dynapi events file filesystem/emscripten \
           haptic haptic/dummy joystick joystick/emscripten hidapi libm locale locale/emscripten misc misc/emscripten \
           power power/emscripten render render/software sensor sensor/dummy stdlib thread thread/generic timer \
           timer/unix video video/emscripten video/yuv2rgb loadso/dlopen main/dummy; do
    [ -d "$sdl/src/$dir" ] || continue
    for c in "$sdl/src/$dir"/*.c; do [ -f "$c" ] && files+=("$c"); done
done
archive libSDL2.a "$work/o-sdl" -I"$stage/include/SDL2" -I"$sdl/src" -DUSING_GENERATED_CONFIG_H -- "${files[@]}"
version=$(echo "${sources[0]#*=}" | sed 's/+.*//')
cat >"$stage/lib/pkgconfig/sdl2.pc" <<PC
prefix=$stage
Name: sdl2
Description: Simple DirectMedia Layer
Version: $version
Libs: -L$stage/lib -lSDL2
Cflags: -I$stage/include/SDL2 -D_REENTRANT
PC
mark libsdl2
fi

# The game reads BMP and PNG through SDL2_image and writes PNG with it; JPEG and GIF it
# decodes itself.
if ! built libsdl2-image; then
echo "Building SDL2_image"
img=$(source_folder "$work" libsdl2-image)
cp "$img/SDL_image.h" "$stage/include/SDL2/" 2>/dev/null || cp "$img/include/SDL_image.h" "$stage/include/SDL2/"
files=()
for c in IMG IMG_bmp IMG_png IMG_gif IMG_jpg IMG_avif IMG_jxl IMG_lbm IMG_pcx IMG_pnm IMG_qoi IMG_svg IMG_tga IMG_tif \
         IMG_webp IMG_xcf IMG_xpm IMG_xv IMG_xxx IMG_stb IMG_WIC; do
    for d in "$img" "$img/src"; do [ -f "$d/$c.c" ] && files+=("$d/$c.c"); done
done
archive libSDL2_image.a "$work/o-img" -I"$stage/include" -I"$stage/include/SDL2" -DLOAD_BMP -DLOAD_PNG \
    -DSDL_IMAGE_SAVE_PNG=1 -DSDL_IMAGE_USE_COMMON_BACKEND -- "${files[@]}"
cat >"$stage/lib/pkgconfig/SDL2_image.pc" <<PC
prefix=$stage
Name: SDL2_image
Description: image loading library for Simple DirectMedia Layer
Version: $(echo "${sources[1]#*=}" | sed "s/+.*//")
Requires: sdl2
Requires.private: libpng
Libs: -L$stage/lib -lSDL2_image
Cflags: -I$stage/include/SDL2
PC
mark libsdl2-image
fi

(cd "$work/src" && ls -- *.dsc) >"$stage/SOURCES"
touch "$stage/.complete"
echo "$prefix"
