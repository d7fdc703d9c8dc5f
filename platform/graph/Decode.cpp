#include <SDL.h>
#include <SDL_image.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef _WIN32
#include <io.h>
#endif

#include <cstring>
#include <string>
#include <vector>

#include "platform/graph/Bitplane.h"
#include "platform/graph/ImageHeaders.h"

namespace {

const char* const kTypeNames[] = {"BMP", "BMP", "PCX", "GIF", "JPG"};

const char* lastReason = nullptr;
std::string decoderError;

#ifdef _WIN32
// Windows has no pread and no close-on-exec; its descriptors must be asked for binary.
constexpr int kReadFlags = O_RDONLY | O_BINARY | O_NOINHERIT;
ssize_t ReadAt(int fd, void* buffer, size_t size, int32_t offset) {
    if (_lseeki64(fd, offset, SEEK_SET) < 0) return -1;
    return _read(fd, buffer, unsigned(size));
}
#else
constexpr int kReadFlags = O_RDONLY | O_CLOEXEC;
ssize_t ReadAt(int fd, void* buffer, size_t size, int32_t offset) { return pread(fd, buffer, size, offset); }
#endif

bool ReadStretch(const char* path, int32_t offset, int32_t size, std::vector<uint8_t>& out) {
    const int fd = open(path, kReadFlags);
    if (fd < 0) return false;
    struct stat st;
    bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && int64_t(offset) + size <= int64_t(st.st_size);
    if (ok) {
        out.resize(size_t(size));
        ok = ReadAt(fd, out.data(), out.size(), offset) == ssize_t(out.size());
    }
    close(fd);
    return ok;
}

// Index of pixel x in a row of a 1-, 4- or 8-bit SDL surface.
uint8_t SurfaceIndex(const SDL_Surface* s, const uint8_t* row, int32_t x) {
    switch (s->format->format) {
        case SDL_PIXELFORMAT_INDEX1MSB: return (row[x >> 3] >> (7 - (x & 7))) & 1;
        case SDL_PIXELFORMAT_INDEX1LSB: return (row[x >> 3] >> (x & 7)) & 1;
        case SDL_PIXELFORMAT_INDEX4MSB: return (x & 1) ? row[x >> 1] & 15 : row[x >> 1] >> 4;
        case SDL_PIXELFORMAT_INDEX4LSB: return (x & 1) ? row[x >> 1] >> 4 : row[x >> 1] & 15;
        default: return row[x];
    }
}

bool FromIndexed(SDL_Surface* s, Bitplane* bp) {
    if (!AllocateBitplane(bp, s->w, s->h, 8, true, false)) return false;
    const SDL_Palette* pal = s->format->palette;
    for (int i = 0; pal && i < pal->ncolors && i < 256; ++i) {
        bp->palette[3 * i] = pal->colors[i].b;
        bp->palette[3 * i + 1] = pal->colors[i].g;
        bp->palette[3 * i + 2] = pal->colors[i].r;
    }
    for (int32_t y = 0; y < s->h; ++y) {
        const uint8_t* row = static_cast<const uint8_t*>(s->pixels) + size_t(y) * size_t(s->pitch);
        uint8_t* out = bp->pixels + size_t(y) * size_t(bp->pitch);
        if (s->format->format == SDL_PIXELFORMAT_INDEX8) {
            std::memcpy(out, row, size_t(s->w));
            continue;
        }
        for (int32_t x = 0; x < s->w; ++x) out[x] = SurfaceIndex(s, row, x);
    }
    return true;
}

bool FromTrueColour(SDL_Surface* s, Bitplane* bp) {
    // Straight into the bitplane, without an intermediate surface.
    return AllocateBitplane(bp, s->w, s->h, 32, false, false) &&
           SDL_ConvertPixels(s->w, s->h, s->format->format, s->pixels, s->pitch, SDL_PIXELFORMAT_RGB888, bp->pixels,
                             bp->pitch) == 0;
}

int32_t Refuse(const char* reason) {
    lastReason = reason;
    return 0;
}

}  // namespace

const char* GRAPH_LastLoadFailure() { return lastReason; }

int32_t GRAPH_LoadBitplane(const char* path, int32_t offset, int32_t size, Bitplane* bp, int32_t imageType) {
    GRAPH_FreeBitplane(bp);
    if (imageType < 0 || imageType > 4) return Refuse("unknown image type");
    if (size <= 0 || offset < 0) return Refuse("empty stretch");
    std::vector<uint8_t> bytes;
    if (!path || !ReadStretch(path, offset, size, bytes)) return Refuse("stretch outside the file");
    if (imageType == 1) {
        bytes = DibToBmp(bytes.data(), bytes.size());
        if (bytes.empty()) return Refuse("not a DIB");
    }
    const ImageCheck check = CheckImageBytes(bytes.data(), bytes.size(), imageType == 1 ? 0 : imageType);
    if (!check.ok) return Refuse(check.reason);

    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    SDL_Surface* s = rw ? IMG_LoadTyped_RW(rw, 1, kTypeNames[imageType]) : nullptr;
    if (!s) {
        decoderError = std::string("undecodable: ") + SDL_GetError();
        return Refuse(decoderError.c_str());
    }
    bool ok = s->w == check.width && s->h == check.height;
    if (!ok) lastReason = "decoded size differs from the header";
    if (ok && SDL_LockSurface(s) == 0) {
        ok = SDL_ISPIXELFORMAT_INDEXED(s->format->format) ? FromIndexed(s, bp) : FromTrueColour(s, bp);
        SDL_UnlockSurface(s);
        if (!ok) lastReason = "out of memory";
    } else if (ok) {
        ok = false;
        lastReason = "undecodable";
    }
    SDL_FreeSurface(s);
    if (!ok) GRAPH_FreeBitplane(bp);
    return ok ? 1 : 0;
}
