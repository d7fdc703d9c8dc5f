#!/usr/bin/env bash
# Draws the game's art with artgen and converts it into the formats the game names.
# The results are committed under content/art, so a normal build needs none of this.
# Needs ImageMagick (Debian's imagemagick).
set -euo pipefail
cd "$(dirname "$0")/../.."
cmake -S . -B build/art -G Ninja -DBUILD_TESTS=OFF >/dev/null
cmake --build build/art --target artgen >/dev/null
work=build/art/drawn
rm -rf "$work"
build/art/tools/artgen/artgen "$work"
dest=content/art
rm -rf "$dest"
mkdir -p "$dest"
cp "$work/font1.dib" "$dest/"
cd "$work"
find . -name '*.ppm' -o -name '*.ycc' | sort | while read -r drawn; do
    name=${drawn#./}
    target="../../../$dest/${name%.*}"
    mkdir -p "$(dirname "$target")"
    case "$name" in
        *.ycc)
            # Keyed JPEGs are written from YCbCr samples, so the key decodes exactly.
            convert "$name" -set colorspace YCbCr -quality 100 -sampling-factor 1x1 "JPG:$target" ;;
        *.jpg.ppm) convert "$name" -quality 90 -sampling-factor 1x1 "JPG:$target" ;;
        *.gif.ppm) convert "$name" +dither -colors 255 "GIF:$target" ;;
        *.pcx.ppm) convert "$name" +dither -colors 256 -type palette "PCX:$target" ;;
    esac
done
echo "art written to $dest"
# The setup dialog's banner: the opening screen's title band.
cd ../../..
convert content/art/opening.jpg -crop 640x158+0+60 -resize '393x97!' setup/banner.png
# The desktop icon, one PNG per size for the hicolor theme.
mkdir -p dist/icons
for icon in build/art/drawn/desktop-icons/*.pam; do
    convert "$icon" -strip "PNG32:dist/icons/$(basename "${icon%.pam}").png"
done
