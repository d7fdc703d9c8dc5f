#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef _WIN32
#include <io.h>
#endif

#include <algorithm>
#include <ctime>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "platform/graph/Formats.h"
#include "platform/graph/PathWatch.h"

namespace {

const char* lastReason = nullptr;
int32_t decodedCount = 0;
int32_t readCount = 0;

#ifdef _WIN32
// Windows has no pread and no close-on-exec; its descriptors must be asked for binary.
constexpr int kReadFlags = O_RDONLY | O_BINARY | O_NOINHERIT;
ssize_t ReadAt(int fd, void* buffer, size_t size, int64_t offset) {
    ++readCount;
    if (_lseeki64(fd, offset, SEEK_SET) < 0) return -1;
    return _read(fd, buffer, unsigned(size));
}
// Its fstat reports no drive and no inode: the size and the last change stand in.
bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_size == b.st_size && a.st_mtime == b.st_mtime;
}
#else
constexpr int kReadFlags = O_RDONLY | O_CLOEXEC;
ssize_t ReadAt(int fd, void* buffer, size_t size, int64_t offset) {
    ++readCount;
    return pread(fd, buffer, size, offset);
}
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

// A read fetches a window of the file ahead, and the stretches that follow inside it,
// as a start's images do, come from memory while the file is unchanged: the same file
// (device and inode) with the same size and times. Times have coarse steps, so a write
// in the step of the last change would not show in them: only a file whose last change
// lies well before the window was read is trusted this way. Windows are aligned, so
// that a start that goes back and forth in the file reads each part once; a package as
// small as a window is read whole.
constexpr int64_t kWindowBytes = 512 * 1024;
constexpr int64_t kWindowAlign = 256 * 1024;

struct ReadWindow {
    std::unique_ptr<uint8_t[]> bytes;  // kWindowBytes, from the first read ahead on
    int64_t start = 0, length = 0;
    struct stat file {};
};
ReadWindow window;

#ifdef _WIN32
// The change time there is whole seconds and not a change of the file's status.
bool Settled(const struct stat&) { return false; }
bool SameState(const struct stat&, const struct stat&) { return false; }
#else
constexpr int64_t kSettledNanoseconds = 2'000'000'000;
int64_t Nanoseconds(const timespec& t) { return int64_t(t.tv_sec) * 1'000'000'000 + t.tv_nsec; }
bool Settled(const struct stat& st) {
    timespec now{};
    return clock_gettime(CLOCK_REALTIME, &now) == 0 &&
           Nanoseconds(st.st_ctim) + kSettledNanoseconds < Nanoseconds(now);
}
bool SameState(const struct stat& a, const struct stat& b) {
    return SameFile(a, b) && a.st_size == b.st_size && Nanoseconds(a.st_mtim) == Nanoseconds(b.st_mtim) &&
           Nanoseconds(a.st_ctim) == Nanoseconds(b.st_ctim);
}
#endif

// The stretch's bytes: inside the window, or in `owned` when the file is not settled or
// the stretch larger than a window. Null when the stretch lies outside the file or
// cannot be read.
const uint8_t* ReadStretch(const char* path, int32_t offset, int32_t size, std::unique_ptr<uint8_t[]>& owned) {
    const int64_t end = int64_t(offset) + size;
    const bool inWindow = window.length > 0 && offset >= window.start && end <= window.start + window.length;
    // The window's file watched and unchanged: not even a look-up of the path.
    if (inWindow && PathUnchanged(path)) return window.bytes.get() + (offset - window.start);
    struct stat st;
    if (stat(path, &st) != 0 || !S_ISREG(st.st_mode) || end > int64_t(st.st_size)) return nullptr;
    if (inWindow && SameState(window.file, st)) return window.bytes.get() + (offset - window.start);
    const int fd = FileNamed(path, st);
    if (fd < 0) return nullptr;
    if (size <= kWindowBytes && Settled(st)) {
        if (!window.bytes) window.bytes.reset(new (std::nothrow) uint8_t[size_t(kWindowBytes)]);
        if (window.bytes) {
            window.length = 0;
            // Watched from before the path is looked up again and the file read, so
            // that any change from here on shows.
            struct stat again;
            if (WatchPath(path) && (stat(path, &again) != 0 || !SameState(again, st))) EndPathWatch();
            int64_t start = offset / kWindowAlign * kWindowAlign;
            if (end > start + kWindowBytes) start = offset;
            const int64_t length = std::min<int64_t>(kWindowBytes, int64_t(st.st_size) - start);
            const ssize_t got = ReadAt(fd, window.bytes.get(), size_t(length), start);
            if (got < end - start) return nullptr;
            window.start = start;
            window.length = got;
            window.file = st;
            return window.bytes.get() + (offset - start);
        }
    }
    owned.reset(new (std::nothrow) uint8_t[size_t(size)]);
    if (!owned || ReadAt(fd, owned.get(), size_t(size), offset) != ssize_t(size)) return nullptr;
    return owned.get();
}

int32_t Refuse(const char* reason) {
    lastReason = reason;
    return 0;
}

int32_t Load(const char* path, int32_t offset, int32_t size, Bitplane* bp, int32_t imageType, int32_t depth) {
    GRAPH_FreeBitplane(bp);
    const ImageFormat* format = FindImageFormat(imageType);
    if (!format) return Refuse("unknown image type");
    if (size <= 0 || offset < 0) return Refuse("empty stretch");
    std::unique_ptr<uint8_t[]> owned;
    const uint8_t* data = path ? ReadStretch(path, offset, size, owned) : nullptr;
    if (!data) return Refuse("stretch outside the file");
    size_t length = size_t(size);
    std::vector<uint8_t> prepared;
    if (format->prepare) {
        prepared = format->prepare(data, length);
        if (prepared.empty()) return Refuse(format->unprepared);
        data = prepared.data();
        length = prepared.size();
    }
    const ImageCheck check = format->check(data, length);
    if (!check.ok) return Refuse(check.reason);

    ImageSink sink{bp, depth, "out of memory", {}};
    bool ok = format->decode(data, length, check, sink);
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

int32_t GRAPH_FileReadCount() { return readCount; }

int32_t GRAPH_LoadBitplane(const char* path, int32_t offset, int32_t size, Bitplane* bp, int32_t imageType) {
    return Load(path, offset, size, bp, imageType, 0);
}

int32_t GRAPH_LoadDisplayBitplane(const char* path, int32_t offset, int32_t size, Bitplane* bp, int32_t imageType,
                                  int32_t depth) {
    return Load(path, offset, size, bp, imageType, depth == 16 || depth == 32 ? depth : 0);
}
