// PCX, read here: no maintained library decodes it. Every layout the header check lets
// through is either decoded or refused by name; every read is bounded by the file.
#include <cstring>
#include <vector>

#include "platform/LittleEndian.h"
#include "platform/graph/Decoders.h"
#include "platform/graph/Pixels.h"

namespace {

// The run-length stream, which may carry a run from one row into the next.
struct PcxStream {
    const uint8_t* at;
    const uint8_t* end;
    bool encoded;
    uint32_t runLeft = 0;
    uint8_t runByte = 0;

    // Fills `count` bytes; false when the data ends first.
    bool Read(uint8_t* out, size_t count) {
        if (!encoded) {
            if (size_t(end - at) < count) return false;
            std::memcpy(out, at, count);
            at += count;
            return true;
        }
        while (count > 0) {
            if (runLeft == 0) {
                if (at == end) return false;
                const uint8_t b = *at++;
                if ((b & 0xC0) != 0xC0) {
                    *out++ = b;
                    --count;
                    continue;
                }
                if (at == end) return false;
                runLeft = b & 0x3F;
                runByte = *at++;
                continue;
            }
            const size_t n = runLeft < count ? runLeft : count;
            std::memset(out, runByte, n);
            out += n;
            count -= n;
            runLeft -= uint32_t(n);
        }
        return true;
    }

    // The next run of equal bytes, at most `most` long (a literal is a run of 1); 0 when
    // the data ends.
    uint32_t Take(uint32_t most, uint8_t& value) {
        while (!encoded || runLeft == 0) {
            if (at == end) return 0;
            const uint8_t b = *at++;
            if (!encoded || (b & 0xC0) != 0xC0) {
                value = b;
                return 1;
            }
            if (at == end) return 0;
            runLeft = b & 0x3F;  // a run of 0 is skipped
            runByte = *at++;
        }
        const uint32_t n = runLeft < most ? runLeft : most;
        value = runByte;
        runLeft -= n;
        return n;
    }
};

// 8-bit single-plane images straight from the runs into the output rows: one palette
// look-up a run, which in drawn art is most of a row.
template <class P>
bool PutRuns(PcxStream& stream, ImageSink& sink, uint32_t bytesPerLine) {
    const uint32_t width = uint32_t(sink.bitplane->width);
    for (int32_t y = 0; y < sink.bitplane->height; ++y) {
        P* out = reinterpret_cast<P*>(SinkRow(sink, y));
        for (uint32_t x = 0; x < bytesPerLine;) {
            uint8_t value = 0;
            const uint32_t n = stream.Take(bytesPerLine - x, value);
            if (n == 0) return false;
            const uint32_t stop = x + n < width ? x + n : width;
            const P colour = sizeof(P) == 1 ? P(value) : P(sink.lut[value]);
            for (uint32_t i = x; i < stop; ++i) out[i] = colour;
            x += n;
        }
    }
    return true;
}

}  // namespace

bool DecodePcx(const uint8_t* d, size_t n, const ImageCheck& check, ImageSink& sink) {
    const uint32_t bits = d[3], planes = d[65], bytesPerLine = LE16(d + 66);
    const int32_t w = check.width, h = check.height;
    const bool trueColour = bits == 8 && (planes == 3 || planes == 4);
    const bool indexed = (bits == 1 && planes <= 4) || ((bits == 2 || bits == 4 || bits == 8) && planes == 1);
    if (!trueColour && !indexed) {
        sink.reason = "unsupported PCX layout";
        return false;
    }
    uint8_t bgr[768] = {};
    auto setEntry = [&](int i, const uint8_t* rgb) {
        bgr[3 * i] = rgb[2];
        bgr[3 * i + 1] = rgb[1];
        bgr[3 * i + 2] = rgb[0];
    };
    size_t dataEnd = n;
    if (bits == 1 && planes == 1) {
        // Black and white, whatever the header's palette says: writers fill it with anything.
        std::memset(bgr + 3, 255, 3);
    } else if (bits == 8 && planes == 1) {
        if (n >= 128 + 769 && d[n - 769] == 0x0C) {
            for (int i = 0; i < 256; ++i) setEntry(i, d + n - 768 + 3 * i);
            dataEnd = n - 769;
        } else {
            for (int i = 0; i < 256; ++i) std::memset(bgr + 3 * i, i, 3);
        }
    } else if (indexed) {
        for (int i = 0; i < 16; ++i) setEntry(i, d + 16 + 3 * i);
    }
    if (!(indexed ? BeginIndexed(sink, w, h, bgr) : BeginTrueColour(sink, w, h))) return false;

    PcxStream stream{d + 128, d + dataEnd, d[2] == 1};
    if (bits == 8 && planes == 1) {
        const bool ok = sink.depth == 0    ? PutRuns<uint8_t>(stream, sink, bytesPerLine)
                        : sink.depth == 16 ? PutRuns<uint16_t>(stream, sink, bytesPerLine)
                                           : PutRuns<uint32_t>(stream, sink, bytesPerLine);
        if (!ok) sink.reason = "truncated PCX data";
        return ok;
    }
    const size_t lineBytes = size_t(bytesPerLine) * planes;
    std::vector<uint8_t> line(lineBytes), indices(indexed ? size_t(w) : 0);
    for (int32_t y = 0; y < h; ++y) {
        if (!stream.Read(line.data(), lineBytes)) {
            sink.reason = "truncated PCX data";
            return false;
        }
        const uint8_t* l = line.data();
        if (trueColour) {
            const uint8_t *r = l, *g = l + bytesPerLine, *b = l + 2 * bytesPerLine;
            uint8_t* row = SinkRow(sink, y);
            if (sink.depth == 16) {
                uint16_t* out = reinterpret_cast<uint16_t*>(row);
                for (int32_t x = 0; x < w; ++x) out[x] = Pack565(r[x], g[x], b[x]);
            } else {
                uint32_t* out = reinterpret_cast<uint32_t*>(row);
                for (int32_t x = 0; x < w; ++x) out[x] = PackXrgb(r[x], g[x], b[x]);
            }
            continue;
        }
        uint8_t* idx = indices.data();
        if (bits == 1) {
            // Bit x of each plane, plane p giving bit p of the index; the last byte of a
            // row may hold fewer than eight pixels.
            for (int32_t x = 0; x < w; ++x) {
                const uint32_t byte = uint32_t(x) >> 3, shift = 7 - (uint32_t(x) & 7);
                uint32_t v = 0;
                for (uint32_t p = 0; p < planes; ++p) v |= ((l[p * bytesPerLine + byte] >> shift) & 1u) << p;
                idx[x] = uint8_t(v);
            }
        } else {
            const uint32_t perByte = 8 / bits, mask = (1u << bits) - 1;
            for (int32_t x = 0; x < w; ++x) {
                const uint32_t shift = 8 - bits * (uint32_t(x) % perByte + 1);
                idx[x] = uint8_t((l[uint32_t(x) / perByte] >> shift) & mask);
            }
        }
        PutIndexRow(sink, y, idx);
    }
    return true;
}
