#include "platform/graph/ImageHeaders.h"

#include <algorithm>
#include <cstring>

#include "platform/LittleEndian.h"

namespace {

uint32_t BE16(const uint8_t* p) { return uint32_t(p[0]) << 8 | p[1]; }

ImageCheck Refuse(const char* reason) { return ImageCheck{false, reason, 0, 0}; }

ImageCheck Sides(int64_t w, int64_t h) {
    if (w <= 0 || h <= 0) return Refuse("empty image");
    if (w > GRAPH_MAX_SIDE || h > GRAPH_MAX_SIDE) return Refuse("image too large");
    return ImageCheck{true, nullptr, int32_t(w), int32_t(h)};
}

}  // namespace

ImageCheck CheckBmp(const uint8_t* d, size_t n) {
    if (n < 26 || d[0] != 'B' || d[1] != 'M') return Refuse("not a BMP file");
    const uint32_t offBits = LE32(d + 10), headerSize = LE32(d + 14);
    int64_t w, h;
    uint32_t bpp, compression = 0;
    if (headerSize == 12) {
        w = LE16(d + 18);
        h = LE16(d + 20);
        bpp = LE16(d + 24);
    } else if (headerSize >= 16 && n >= 30) {
        w = int32_t(LE32(d + 18));
        h = int32_t(LE32(d + 22));
        bpp = LE16(d + 28);
        if (n >= 34) compression = LE32(d + 30);
        if (h < 0) h = -h;  // rows stored top-down
    } else {
        return Refuse("unknown BMP header");
    }
    const ImageCheck sides = Sides(w, h);
    if (!sides.ok) return sides;
    if (offBits >= n) return Refuse("truncated: no pixel data");
    // Uncompressed rows have a known length; RLE and bit-field data end where they end.
    if (compression == 0 && bpp > 0 && bpp <= 32) {
        const uint64_t rowBytes = ((uint64_t(w) * bpp + 31) / 32) * 4;
        if (uint64_t(offBits) + rowBytes * uint64_t(h) > n) return Refuse("truncated pixel data");
    }
    return sides;
}

ImageCheck CheckPcx(const uint8_t* d, size_t n) {
    if (n < 128 || d[0] != 0x0A || d[2] > 1) return Refuse("not a PCX file");
    const uint32_t bpp = d[3], planes = d[65], bytesPerLine = LE16(d + 66);
    if ((bpp != 1 && bpp != 2 && bpp != 4 && bpp != 8) || planes < 1 || planes > 4)
        return Refuse("unsupported PCX layout");
    const int64_t w = int64_t(LE16(d + 8)) - LE16(d + 4) + 1, h = int64_t(LE16(d + 10)) - LE16(d + 6) + 1;
    const ImageCheck sides = Sides(w, h);
    if (!sides.ok) return sides;
    if (uint64_t(bytesPerLine) * 8 < uint64_t(w) * bpp) return Refuse("PCX rows shorter than the image");
    // The decoder we hand the bytes to takes the line length as signed 16 bits.
    if (bytesPerLine > 0x7fff) return Refuse("PCX line length out of range");
    if (n == 128) return Refuse("truncated: no pixel data");
    return sides;
}

namespace {

// Runs the first image's LZW codes without producing pixels: every code must name an
// entry the table already has (or the one being built), and the minimum code size must
// name pixels of at most 8 bits, as palette indices are. Decoders have corrupted their
// heap on streams that break these rules.
bool LzwIsSound(const uint8_t* d, size_t n, size_t at, uint32_t minCodeSize) {
    if (minCodeSize < 2 || minCodeSize > 8) return false;
    const uint32_t clear = 1u << minCodeSize, end = clear + 1;
    uint32_t size = minCodeSize + 1, next = clear + 2, previous = 0x10000;
    uint32_t bits = 0, bitCount = 0;
    size_t blockLeft = 0;
    while (true) {
        while (bitCount < size) {
            if (blockLeft == 0) {
                if (at >= n) return false;
                blockLeft = d[at++];
                if (blockLeft == 0) return true;  // data ended without an end code: tolerated
            }
            if (at >= n) return false;
            bits |= uint32_t(d[at++]) << bitCount;
            bitCount += 8;
            --blockLeft;
        }
        const uint32_t code = bits & ((1u << size) - 1);
        bits >>= size;
        bitCount -= size;
        if (code == clear) {
            size = minCodeSize + 1;
            next = clear + 2;
            previous = 0x10000;
            continue;
        }
        if (code == end) return true;
        if (previous == 0x10000) {
            if (code >= clear) return false;  // the first code after a clear is a literal
        } else if (code > next || (code == next && next >= 4096)) {
            return false;
        } else if (next < 4096) {
            ++next;
            if (next == (1u << size) && size < 12) ++size;
        }
        previous = code;
    }
}

// Walks a GIF's blocks up to the end of its first image, which sizes what the decoder returns.
}  // namespace

ImageCheck CheckGif(const uint8_t* d, size_t n) {
    if (n < 13 || (std::memcmp(d, "GIF87a", 6) != 0 && std::memcmp(d, "GIF89a", 6) != 0))
        return Refuse("not a GIF file");
    // The logical screen may be empty, but never absurd: decoders size a canvas by it.
    if (LE16(d + 6) > GRAPH_MAX_SIDE || LE16(d + 8) > GRAPH_MAX_SIDE) return Refuse("image too large");
    size_t at = 13;
    if (d[10] & 0x80) at += 3u << ((d[10] & 7) + 1);
    auto skipSubBlocks = [&]() {
        while (at < n) {
            const size_t len = d[at++];
            if (len == 0) return true;
            at += len;
        }
        return false;
    };
    while (at < n) {
        const uint8_t block = d[at++];
        if (block == 0x21) {
            if (++at > n || !skipSubBlocks()) break;
        } else if (block == 0x2C) {
            if (at + 9 > n) break;
            const uint8_t* frameAt = d + at;
            const ImageCheck frame = Sides(LE16(d + at + 4), LE16(d + at + 6));
            if (!frame.ok) return frame;
            const uint8_t flags = d[at + 8];
            at += 9;
            if (flags & 0x80) at += 3u << ((flags & 7) + 1);
            if (at >= n) break;
            const uint32_t minCodeSize = d[at++];
            const size_t data = at;
            if (!skipSubBlocks()) break;
            if (!LzwIsSound(d, n, data, minCodeSize)) return Refuse("damaged GIF image data");
            // The image comes back on its logical screen, grown where the image reaches past it.
            return Sides(std::max<int64_t>(LE16(d + 6), int64_t(LE16(frameAt)) + frame.width),
                         std::max<int64_t>(LE16(d + 8), int64_t(LE16(frameAt + 2)) + frame.height));
        } else {
            return Refuse(block == 0x3B ? "GIF without an image" : "damaged GIF block");
        }
    }
    return Refuse("truncated GIF");
}

// Walks a JPEG's segments to its first scan; the scan must be followed by an end marker.
ImageCheck CheckJpg(const uint8_t* d, size_t n) {
    if (n < 4 || d[0] != 0xFF || d[1] != 0xD8) return Refuse("not a JPEG file");
    ImageCheck frame = Refuse("JPEG without a frame header");
    size_t at = 2;
    while (at + 4 <= n) {
        if (d[at] != 0xFF) {  // stray bytes between segments: the decoder skips them too
            ++at;
            continue;
        }
        const uint8_t marker = d[at + 1];
        if (marker == 0xFF) {
            ++at;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            at += 2;
            continue;
        }
        const size_t len = BE16(d + at + 2);
        if (len < 2) return Refuse("damaged JPEG segment");
        const bool sof = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (sof && !frame.ok) {
            if (at + 9 > n) break;
            frame = Sides(BE16(d + at + 7), BE16(d + at + 5));
            if (!frame.ok) return frame;
        }
        if (marker == 0xDA) {
            if (!frame.ok) return frame;
            // Any end marker past the scan's header will do, so look from the end.
            for (size_t i = n - 1; i > at + 2 + len; --i)
                if (d[i] == 0xD9 && d[i - 1] == 0xFF) return frame;
            return Refuse("truncated JPEG: no end marker");
        }
        at += 2 + len;
    }
    return Refuse("truncated JPEG");
}

std::vector<uint8_t> DibToBmp(const uint8_t* d, size_t n) {
    if (n >= 2 && d[0] == 'B' && d[1] == 'M') return std::vector<uint8_t>(d, d + n);
    if (n < 12) return {};
    const uint32_t headerSize = LE32(d);
    if (headerSize != 12 && (headerSize < 16 || headerSize > 256 || n < headerSize)) return {};
    uint64_t colors, entryBytes = 4, masks = 0;
    if (headerSize == 12) {
        const uint32_t bpp = LE16(d + 10);
        colors = bpp <= 8 ? 1u << bpp : 0;
        entryBytes = 3;
    } else {
        const uint32_t bpp = LE16(d + 14), compression = headerSize >= 20 ? LE32(d + 16) : 0;
        const uint32_t used = headerSize >= 36 ? LE32(d + 32) : 0;
        colors = used ? used : (bpp <= 8 ? 1u << bpp : 0);
        if (headerSize == 40 && (compression == 3 || compression == 6)) masks = compression == 3 ? 12 : 16;
    }
    const uint64_t offBits = 14 + uint64_t(headerSize) + masks + colors * entryBytes;
    if (offBits > 0xFFFFFFFFu || n + 14 > 0xFFFFFFFFu) return {};
    std::vector<uint8_t> bmp(14 + n);
    const uint32_t fileSize = uint32_t(14 + n);
    bmp[0] = 'B';
    bmp[1] = 'M';
    for (int i = 0; i < 4; ++i) {
        bmp[2 + i] = uint8_t(fileSize >> (8 * i));
        bmp[10 + i] = uint8_t(uint32_t(offBits) >> (8 * i));
    }
    std::memcpy(bmp.data() + 14, d, n);
    return bmp;
}
