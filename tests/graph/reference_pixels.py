"""Writes what an independent reader (Pillow) sees in an image, for the decoder tests.

Usage: reference_pixels.py IMAGE OUT
OUT gets a line "P width height" followed by 768 palette bytes (red, green, blue) and one
index a pixel, or "RGB width height" followed by three bytes a pixel. A GIF's first image
comes on its logical screen; outside it stands the transparent index, else the
background colour's.
"""
import sys

from PIL import Image


def main(source, target):
    im = Image.open(source)
    frame = im.tile[0][1] if im.format == "GIF" and im.tile else None
    im.load()
    if im.mode == "1":
        indices = bytes(1 if v else 0 for v in im.convert("L").tobytes())
        write_palette(target, im.size, bytes([0, 0, 0, 255, 255, 255]).ljust(768, b"\0"), indices)
        return
    if im.mode == "L":
        grey = bytes(v for i in range(256) for v in (i, i, i))
        write_palette(target, im.size, grey, im.tobytes())
        return
    if im.mode == "P":
        indices = bytearray(im.tobytes())
        if frame and "transparency" not in im.info:
            # Pillow leaves the screen around the first image at index 0; the background
            # colour's index belongs there.
            width, height = im.size
            x0, y0, x1, y1 = frame
            background = im.info.get("background", 0)
            for y in range(height):
                for x in range(width):
                    if not (x0 <= x < x1 and y0 <= y < y1):
                        indices[y * width + x] = background
        palette = bytes(im.getpalette("RGB") or [])
        write_palette(target, im.size, palette.ljust(768, b"\0")[:768], bytes(indices))
        return
    rgb = im.convert("RGB")
    with open(target, "wb") as out:
        out.write(b"RGB %d %d\n" % rgb.size)
        out.write(rgb.tobytes())


def write_palette(target, size, palette, indices):
    with open(target, "wb") as out:
        out.write(b"P %d %d\n" % size)
        out.write(palette)
        out.write(indices)


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
