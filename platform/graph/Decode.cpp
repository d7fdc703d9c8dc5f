#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

#include "platform/graph/Decoders.h"
#include "platform/graph/ImageHeaders.h"

namespace {

const char* lastReason = nullptr;

bool ReadStretch(const char* path, int32_t offset, int32_t size, std::vector<uint8_t>& out) {
    const int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st;
    bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && int64_t(offset) + size <= int64_t(st.st_size);
    if (ok) {
        out.resize(size_t(size));
        ok = pread(fd, out.data(), out.size(), offset) == ssize_t(out.size());
    }
    close(fd);
    return ok;
}

int32_t Refuse(const char* reason) {
    lastReason = reason;
    return 0;
}

int32_t Load(const char* path, int32_t offset, int32_t size, Bitplane* bp, int32_t imageType, int32_t depth) {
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

    ImageSink sink{bp, depth, "out of memory", {}};
    bool ok = false;
    switch (imageType) {
        case 2: ok = DecodePcx(bytes.data(), bytes.size(), check, sink); break;
        case 3: ok = DecodeGif(bytes.data(), bytes.size(), check, sink); break;
        case 4: ok = DecodeJpeg(bytes.data(), bytes.size(), check, sink); break;
        default: ok = DecodeBmp(bytes.data(), bytes.size(), check, sink); break;
    }
    if (ok && (bp->width != check.width || bp->height != check.height)) {
        ok = false;
        sink.reason = "decoded size differs from the header";
    }
    if (ok) return 1;
    GRAPH_FreeBitplane(bp);
    return Refuse(sink.reason);
}

}  // namespace

const char* GRAPH_LastLoadFailure() { return lastReason; }

int32_t GRAPH_LoadBitplane(const char* path, int32_t offset, int32_t size, Bitplane* bp, int32_t imageType) {
    return Load(path, offset, size, bp, imageType, 0);
}

int32_t GRAPH_LoadDisplayBitplane(const char* path, int32_t offset, int32_t size, Bitplane* bp, int32_t imageType,
                                  int32_t depth) {
    return Load(path, offset, size, bp, imageType, depth == 16 || depth == 32 ? depth : 0);
}
