// GIF through giflib: the first image, placed on its logical screen.
#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/graph/Decoders.h"

namespace {

struct Input {
    // Borrowed from the caller, so it must outlive the giflib handle that reads through it.
    const uint8_t* data;
    size_t size, at;
};

int ReadInput(GifFileType* gif, GifByteType* out, int count) {
    Input* in = static_cast<Input*>(gif->UserData);
    // Clamped to what is left, so `at` never passes `size` and the subtraction cannot wrap. With 2
    // bytes left, a request for 5 returns 2, and giflib sees the short count as a read error.
    const size_t n = std::min(size_t(count < 0 ? 0 : count), in->size - in->at);
    std::memcpy(out, in->data + in->at, n);
    in->at += n;
    return int(n);
}

// Closes the handle on every return from DecodeGif. The frame and colour map used there belong to
// the handle, so they stay valid until then.
struct GifCloser {
    GifFileType* gif;
    ~GifCloser() {
        if (gif) DGifCloseFile(gif, nullptr);
    }
};

// Reads the records before the first image; false when the stream breaks first.
bool SkipToImage(GifFileType* gif, int32_t& transparent) {
    while (true) {
        GifRecordType type;
        if (DGifGetRecordType(gif, &type) == GIF_ERROR) return false;
        if (type == IMAGE_DESC_RECORD_TYPE) return true;
        // The terminator record also ends here, so a file without an image counts as broken.
        if (type != EXTENSION_RECORD_TYPE) return false;
        int code = 0;
        GifByteType* block = nullptr;
        if (DGifGetExtension(gif, &code, &block) == GIF_ERROR) return false;
        if (code == GRAPHICS_EXT_FUNC_CODE && block) {
            GraphicsControlBlock gcb;
            // giflib puts the block's length in its first byte and the data after it. A later
            // control block replaces the index found earlier.
            if (DGifExtensionToGCB(block[0], block + 1, &gcb) == GIF_OK) transparent = gcb.TransparentColor;
        }
        // The remaining sub-blocks must be read until giflib returns null, or the next record type
        // would be taken from the middle of this extension.
        while (block)
            if (DGifGetExtensionNext(gif, &block) == GIF_ERROR) return false;
    }
}

// The image's rows in picture order; interlaced files store them in four passes.
bool ReadFrame(GifFileType* gif, uint8_t* pixels) {
    const int32_t width = gif->Image.Width, height = gif->Image.Height;
    static const int32_t interlacedStart[4] = {0, 4, 2, 1}, interlacedStep[4] = {8, 8, 4, 2};
    static const int32_t plainStart[1] = {0}, plainStep[1] = {1};
    const bool interlaced = gif->Image.Interlace;
    const int32_t* start = interlaced ? interlacedStart : plainStart;
    const int32_t* step = interlaced ? interlacedStep : plainStep;
    // For an interlaced height of 10 the passes fill rows 0, 8; then 4; then 2, 6; then 1, 3, 5,
    // 7, 9. Rows are packed with no padding, so the buffer needs width * height bytes.
    for (int pass = 0; pass < (interlaced ? 4 : 1); ++pass)
        for (int32_t y = start[pass]; y < height; y += step[pass])
            if (DGifGetLine(gif, pixels + size_t(y) * size_t(width), width) == GIF_ERROR) return false;
    return true;
}

}  // namespace

bool DecodeGif(const uint8_t* data, size_t size, const ImageCheck& check, ImageSink& sink) {
    Input input{data, size, 0};
    int error = 0;
    GifCloser closer{DGifOpen(&input, ReadInput, &error)};
    GifFileType* gif = closer.gif;
    // Stands for the early returns below; later failures replace it with their own reason.
    sink.reason = "damaged GIF file";
    int32_t transparent = NO_TRANSPARENT_COLOR;
    if (!gif || !SkipToImage(gif, transparent) || DGifGetImageDesc(gif) == GIF_ERROR) return false;
    const GifImageDesc& frame = gif->Image;
    // The canvas grows when the image sticks out of the logical screen: a screen 100 wide with an
    // image 20 wide at 90 gives 110. This also guarantees that Left + Width fits in the row buffer
    // filled below.
    const int32_t width = std::max<int32_t>(gif->SWidth, frame.Left + frame.Width);
    const int32_t height = std::max<int32_t>(gif->SHeight, frame.Top + frame.Height);
    if (width != check.width || height != check.height || frame.Width <= 0 || frame.Height <= 0) return false;

    // The image's own colour table takes precedence over the global one.
    const ColorMapObject* map = frame.ColorMap ? frame.ColorMap : gif->SColorMap;
    uint8_t bgr[768] = {};
    if (map) {
        for (int i = 0; i < map->ColorCount && i < 256; ++i) {
            bgr[3 * i] = map->Colors[i].Blue;
            bgr[3 * i + 1] = map->Colors[i].Green;
            bgr[3 * i + 2] = map->Colors[i].Red;
        }
    } else {
        for (int i = 0; i < 256; ++i) std::memset(bgr + 3 * i, i, 3);  // no colour table: grey levels
    }
    // Around the image: the transparent index when there is one, else the background.
    const uint8_t background =
        uint8_t(transparent >= 0 ? transparent : gif->SColorMap ? gif->SBackGroundColor : 0);

    // The whole image is decoded before the sink is begun, because interlaced rows arrive out of
    // order and damaged data should fail before any output is made.
    std::vector<uint8_t> pixels(size_t(frame.Width) * size_t(frame.Height));
    if (!ReadFrame(gif, pixels.data())) {
        sink.reason = "damaged GIF image data";
        return false;
    }
    if (!BeginIndexed(sink, width, height, bgr)) {
        sink.reason = "out of memory";
        return false;
    }
    std::vector<uint8_t> row(size_t(width), background);
    // An image spanning the full width can hand its rows to the sink directly, without the copy
    // into `row`.
    const bool wholeRows = frame.Left == 0 && frame.Width == width;
    for (int32_t y = 0; y < height; ++y) {
        // Row within the image; negative above it and at least its height below it, where the
        // canvas row is all background.
        const int32_t fy = y - frame.Top;
        if (fy < 0 || fy >= frame.Height) {
            std::fill(row.begin(), row.end(), background);
            PutIndexRow(sink, y, row.data());
            continue;
        }
        const uint8_t* src = pixels.data() + size_t(fy) * size_t(frame.Width);
        if (wholeRows) {
            PutIndexRow(sink, y, src);
            continue;
        }
        std::fill(row.begin(), row.end(), background);
        std::memcpy(row.data() + frame.Left, src, size_t(frame.Width));
        PutIndexRow(sink, y, row.data());
    }
    return true;
}
