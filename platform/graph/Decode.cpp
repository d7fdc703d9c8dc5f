#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef _WIN32
#include <io.h>
#endif

#include <memory>
#include <new>
#include <string>
#include <vector>

#include "platform/graph/Decoders.h"
#include "platform/graph/ImageHeaders.h"

namespace {

const char* lastReason = nullptr;
int32_t decodedCount = 0;

#ifdef _WIN32
// Windows has no pread and no close-on-exec; its descriptors must be asked for binary.
constexpr int kReadFlags = O_RDONLY | O_BINARY | O_NOINHERIT;
ssize_t ReadAt(int fd, void* buffer, size_t size, int32_t offset) {
    if (_lseeki64(fd, offset, SEEK_SET) < 0) return -1;
    return _read(fd, buffer, unsigned(size));
}
// Its fstat reports no drive and no inode: the size and the last change stand in.
bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_size == b.st_size && a.st_mtime == b.st_mtime;
}
#else
constexpr int kReadFlags = O_RDONLY | O_CLOEXEC;
ssize_t ReadAt(int fd, void* buffer, size_t size, int32_t offset) { return pread(fd, buffer, size, offset); }
bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }
#endif

// Images come one after another from the same package, and every system call is dear
// at start-up: the last file read stays open, and is used again while the path still
// names that file. The path is compared too: Windows reports no inode numbers.
struct OpenFile {
    int fd = -1;
    dev_t device = 0;
    ino_t inode = 0;
    std::string path;
};
OpenFile lastFile;

int FileNamed(const char* path, const struct stat& st) {
    if (lastFile.fd >= 0 && lastFile.device == st.st_dev && lastFile.inode == st.st_ino && lastFile.path == path)
        return lastFile.fd;
    const int fd = open(path, kReadFlags);
    struct stat opened;
    if (fd < 0 || fstat(fd, &opened) != 0 || !SameFile(opened, st)) {
        if (fd >= 0) close(fd);
        return -1;
    }
    if (lastFile.fd >= 0) close(lastFile.fd);
    lastFile = OpenFile{fd, st.st_dev, st.st_ino, path};
    return fd;
}

// The bytes come uninitialised: every one is read from the file.
std::unique_ptr<uint8_t[]> ReadStretch(const char* path, int32_t offset, int32_t size) {
    struct stat st;
    if (stat(path, &st) != 0 || !S_ISREG(st.st_mode) || int64_t(offset) + size > int64_t(st.st_size)) return nullptr;
    const int fd = FileNamed(path, st);
    if (fd < 0) return nullptr;
    std::unique_ptr<uint8_t[]> out(new (std::nothrow) uint8_t[size_t(size)]);
    if (out && ReadAt(fd, out.get(), size_t(size), offset) != ssize_t(size)) out.reset();
    return out;
}

int32_t Refuse(const char* reason) {
    lastReason = reason;
    return 0;
}

int32_t Load(const char* path, int32_t offset, int32_t size, Bitplane* bp, int32_t imageType, int32_t depth) {
    GRAPH_FreeBitplane(bp);
    if (imageType < 0 || imageType > 4) return Refuse("unknown image type");
    if (size <= 0 || offset < 0) return Refuse("empty stretch");
    const std::unique_ptr<uint8_t[]> stretch = path ? ReadStretch(path, offset, size) : nullptr;
    if (!stretch) return Refuse("stretch outside the file");
    const uint8_t* data = stretch.get();
    size_t length = size_t(size);
    std::vector<uint8_t> bmp;
    if (imageType == 1) {
        bmp = DibToBmp(data, length);
        if (bmp.empty()) return Refuse("not a DIB");
        data = bmp.data();
        length = bmp.size();
    }
    const ImageCheck check = CheckImageBytes(data, length, imageType == 1 ? 0 : imageType);
    if (!check.ok) return Refuse(check.reason);

    ImageSink sink{bp, depth, "out of memory", {}};
    bool ok = false;
    switch (imageType) {
        case 2: ok = DecodePcx(data, length, check, sink); break;
        case 3: ok = DecodeGif(data, length, check, sink); break;
        case 4: ok = DecodeJpeg(data, length, check, sink); break;
        default: ok = DecodeBmp(data, length, check, sink); break;
    }
    if (ok && (bp->width != check.width || bp->height != check.height)) {
        ok = false;
        sink.reason = "decoded size differs from the header";
    }
    if (ok) {
        ++decodedCount;
        return 1;
    }
    GRAPH_FreeBitplane(bp);
    return Refuse(sink.reason);
}

}  // namespace

const char* GRAPH_LastLoadFailure() { return lastReason; }

int32_t GRAPH_DecodedImageCount() { return decodedCount; }

int32_t GRAPH_LoadBitplane(const char* path, int32_t offset, int32_t size, Bitplane* bp, int32_t imageType) {
    return Load(path, offset, size, bp, imageType, 0);
}

int32_t GRAPH_LoadDisplayBitplane(const char* path, int32_t offset, int32_t size, Bitplane* bp, int32_t imageType,
                                  int32_t depth) {
    return Load(path, offset, size, bp, imageType, depth == 16 || depth == 32 ? depth : 0);
}
