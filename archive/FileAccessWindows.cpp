/*
 * Does the same job with C streams: the type is checked by path first, then the stream is opened,
 * measured and kept for later reads.
 */
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "archive/FileAccess.h"

struct FileAccess {
    std::FILE* stream;
};

FileAccess* OpenFileAccess(const char* path, int64_t* size, const char** reason) {
    namespace fs = std::filesystem;
    // With an error code passed in, status reports failure without throwing.
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (ec || !fs::exists(status)) {
        *reason = std::strerror(ENOENT);
        return nullptr;
    }
    if (!fs::is_regular_file(status)) {
        *reason = fs::is_directory(status) ? "it is a directory" : "it is not a regular file";
        return nullptr;
    }
    std::FILE* stream = std::fopen(path, "rb");
    if (!stream) {
        *reason = std::strerror(errno);
        return nullptr;
    }
    // The 64-bit calls matter because long has 32 bits on Windows, which would limit sizes to 2
    // GiB.
    if (_fseeki64(stream, 0, SEEK_END) != 0 || (*size = _ftelli64(stream)) < 0) {
        *reason = std::strerror(errno);
        std::fclose(stream);
        return nullptr;
    }
    *reason = nullptr;
    return new FileAccess{stream};
}

// Each read moves the stream's single position, so two threads must not read through one
// FileAccess at once.
bool ReadFileAt(FileAccess* file, int64_t offset, void* out, int64_t n) {
    if (_fseeki64(file->stream, offset, SEEK_SET) != 0) return false;
    return std::fread(out, 1, size_t(n), file->stream) == size_t(n);
}

void CloseFileAccess(FileAccess* file) {
    std::fclose(file->stream);
    delete file;
}
