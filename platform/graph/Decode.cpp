#include <algorithm>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "platform/System.h"
#include "platform/graph/Formats.h"

namespace {

const char* lastReason = nullptr;
int32_t decodedCount = 0;
int32_t readCount = 0;

bool ReadAt(FileAccess* file, void* buffer, int64_t size, int64_t offset) {
    ++readCount;
    return ReadFileAt(file, offset, buffer, size);
}

// Images come one after another from the same package, and every system call is dear
// at start-up: the last file read stays open, and is used again while the path still
// names that file. The path is compared too: some systems report no file identity.
struct OpenFile {
    FileAccess* file = nullptr;
    FileState state;
    std::string path;
};
OpenFile lastFile;

FileAccess* FileNamed(const char* path, const FileState& st) {
    if (lastFile.file && SameFile(lastFile.state, st) && lastFile.path == path) return lastFile.file;
    FileState opened;
    const char* reason = nullptr;
    FileAccess* file = OpenFileAccess(path, &opened, &reason);
    if (!file || !SameFile(opened, st)) {
        if (file) CloseFileAccess(file);
        return nullptr;
    }
    if (lastFile.file) CloseFileAccess(lastFile.file);
    lastFile = OpenFile{file, opened, path};
    return file;
}

// A read fetches a window of the file ahead, and the stretches that follow inside it,
// as a start's images do, come from memory while the file is unchanged: the same file
// with the same size and times. Only a settled file is trusted this way (a write in
// the step of the last change would not show in its times). Windows are aligned, so
// that a start that goes back and forth in the file reads each part once; a package as
// small as a window is read whole.
constexpr int64_t kWindowBytes = 512 * 1024;
constexpr int64_t kWindowAlign = 256 * 1024;

struct ReadWindow {
    std::unique_ptr<uint8_t[]> bytes;  // kWindowBytes, from the first read ahead on
    int64_t start = 0, length = 0;
    FileState file;
};
ReadWindow window;

// The stretch's bytes: inside the window, or in `owned` when the file is not settled or
// the stretch larger than a window. Null when the stretch lies outside the file or
// cannot be read.
const uint8_t* ReadStretch(const char* path, int32_t offset, int32_t size, std::unique_ptr<uint8_t[]>& owned) {
    const int64_t end = int64_t(offset) + size;
    const bool inWindow = window.length > 0 && offset >= window.start && end <= window.start + window.length;
    // The window's file watched and unchanged: not even a look-up of the path.
    if (inWindow && PathUnchanged(path)) return window.bytes.get() + (offset - window.start);
    FileState st;
    if (!LookUpFile(path, &st) || !st.regular || end > st.size) return nullptr;
    if (inWindow && SameFileState(window.file, st)) return window.bytes.get() + (offset - window.start);
    FileAccess* file = FileNamed(path, st);
    if (!file) return nullptr;
    if (size <= kWindowBytes && FileSettled(st)) {
        if (!window.bytes) window.bytes.reset(new (std::nothrow) uint8_t[size_t(kWindowBytes)]);
        if (window.bytes) {
            window.length = 0;
            // Watched from before the path is looked up again and the file read, so
            // that any change from here on shows.
            FileState again;
            if (WatchPath(path) && (!LookUpFile(path, &again) || !SameFileState(again, st))) EndPathWatch();
            int64_t start = offset / kWindowAlign * kWindowAlign;
            if (end > start + kWindowBytes) start = offset;
            const int64_t length = std::min<int64_t>(kWindowBytes, st.size - start);
            if (!ReadAt(file, window.bytes.get(), length, start)) return nullptr;
            window.start = start;
            window.length = length;
            window.file = st;
            return window.bytes.get() + (offset - start);
        }
    }
    owned.reset(new (std::nothrow) uint8_t[size_t(size)]);
    if (!owned || !ReadAt(file, owned.get(), size, offset)) return nullptr;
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
