// JPEG through libjpeg-turbo, which writes the display format itself. CMYK and YCCK
// files are converted here, taking the ink values as Adobe's inverted ones, the way
// the common imaging libraries read them.
#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <jpeglib.h>

#include "platform/graph/Decoders.h"
#include "platform/graph/PixelLoops.h"
#include "platform/graph/Pixels.h"
#include "platform/graph/Simd.h"

namespace {

struct ErrorManager {
    jpeg_error_mgr pub;
    jmp_buf escape;
};

char failure[JMSG_LENGTH_MAX + 32];

[[noreturn]] void ErrorExit(j_common_ptr cinfo) {
    char message[JMSG_LENGTH_MAX];
    (*cinfo->err->format_message)(cinfo, message);
    std::snprintf(failure, sizeof failure, "undecodable: %s", message);
    std::longjmp(reinterpret_cast<ErrorManager*>(cinfo->err)->escape, 1);
}

// Warnings (a scan cut short, stray bytes) leave the decoded picture as it stands.
void Quiet(j_common_ptr) {}

// a * b / 255, rounded, for a and b in 0..255.
inline uint32_t MulDiv255(uint32_t a, uint32_t b) {
    const uint32_t t = a * b + 128;
    return ((t >> 8) + t) >> 8;
}

void CmykRow(const uint8_t* cmyk, uint8_t* row, int32_t width, int32_t depth) {
    for (int32_t x = 0; x < width; ++x, cmyk += 4) {
        const uint32_t k = cmyk[3];  // stored inverted: 255 is no ink
        const uint32_t r = k - MulDiv255(255u - cmyk[0], k);
        const uint32_t g = k - MulDiv255(255u - cmyk[1], k);
        const uint32_t b = k - MulDiv255(255u - cmyk[2], k);
        if (depth == 16)
            reinterpret_cast<uint16_t*>(row)[x] = Pack565(r, g, b);
        else
            reinterpret_cast<uint32_t*>(row)[x] = PackXrgb(r, g, b);
    }
}

// RGB565 from a row of XRGB, with the widest routine the processor has.
void NarrowRow(const uint32_t* xrgb, uint8_t* row, int32_t width) {
    static const NarrowRoutine narrow = NarrowAvx2() ? NarrowAvx2() : [](const uint32_t* in, uint16_t* out, int32_t n) {
        Narrow(in, out, n);
    };
    narrow(xrgb, reinterpret_cast<uint16_t*>(row), width);
}

}  // namespace

bool DecodeJpeg(const uint8_t* data, size_t size, const ImageCheck& check, ImageSink& sink) {
    jpeg_decompress_struct cinfo;
    ErrorManager errors;
    uint8_t* volatile rowBuffer = nullptr;
    cinfo.err = jpeg_std_error(&errors.pub);
    errors.pub.error_exit = ErrorExit;
    errors.pub.output_message = Quiet;
    if (setjmp(errors.escape)) {
        jpeg_destroy_decompress(&cinfo);
        std::free(rowBuffer);
        sink.reason = failure;
        return false;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
    jpeg_read_header(&cinfo, TRUE);
    const bool inks = cinfo.num_components == 4;
    // XRGB comes straight from the library's SIMD colour conversion; RGB565 is packed
    // here from a row of it, which is faster than the library's own RGB565 output and
    // gives the same, undithered, pixels.
    cinfo.out_color_space = inks ? JCS_CMYK : JCS_EXT_BGRX;
    cinfo.dither_mode = JDITHER_NONE;
    jpeg_start_decompress(&cinfo);
    bool ok = int64_t(cinfo.output_width) == check.width && int64_t(cinfo.output_height) == check.height;
    sink.reason = "decoded size differs from the header";
    const bool viaRow = inks || sink.depth == 16;
    if (ok && viaRow) {
        rowBuffer = static_cast<uint8_t*>(std::malloc(size_t(cinfo.output_width) * 4));
        ok = rowBuffer != nullptr;
        sink.reason = "out of memory";
    }
    if (ok && !BeginTrueColour(sink, check.width, check.height)) {
        ok = false;
        sink.reason = "out of memory";
    }
    while (ok && cinfo.output_scanline < cinfo.output_height) {
        const int32_t y = int32_t(cinfo.output_scanline);
        if (viaRow) {
            JSAMPROW row = rowBuffer;
            jpeg_read_scanlines(&cinfo, &row, 1);
            if (inks)
                CmykRow(rowBuffer, SinkRow(sink, y), check.width, sink.depth);
            else
                NarrowRow(reinterpret_cast<const uint32_t*>(rowBuffer), SinkRow(sink, y), check.width);
            continue;
        }
        JSAMPROW rows[8];
        const int32_t count = std::min<int32_t>(8, check.height - y);
        for (int32_t i = 0; i < count; ++i) rows[i] = SinkRow(sink, y + i);
        const int32_t got = int32_t(jpeg_read_scanlines(&cinfo, rows, JDIMENSION(count)));
        // The filler byte comes as 255; the display's XRGB keeps it 0.
        for (int32_t i = 0; i < got; ++i) {
            uint32_t* px = reinterpret_cast<uint32_t*>(rows[i]);
            for (int32_t x = 0; x < check.width; ++x) px[x] &= 0xFFFFFF;
        }
    }
    if (ok) jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    std::free(rowBuffer);
    return ok;
}
