/*
 * Opens regular files through POSIX descriptors and reads at explicit offsets, so no file position
 * is shared between reads.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "archive/FileAccess.h"

struct FileAccess {
    int fd;
};

FileAccess* OpenFileAccess(const char* path, int64_t* size, const char** reason) {
    // O_NONBLOCK keeps the open from waiting on a FIFO without a writer, which the type check then
    // turns away.
    const int fd = open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    struct stat st;
    *reason = nullptr;
    // fstat asks about the opened descriptor, so a path swapped meanwhile cannot mislead the
    // check.
    if (fd < 0 || fstat(fd, &st) != 0)
        *reason = std::strerror(errno);
    else if (!S_ISREG(st.st_mode))
        *reason = S_ISDIR(st.st_mode) ? "it is a directory" : "it is not a regular file";
    if (*reason) {
        if (fd >= 0) close(fd);
        return nullptr;
    }
    *size = int64_t(st.st_size);
    return new FileAccess{fd};
}

bool ReadFileAt(FileAccess* file, int64_t offset, void* out, int64_t n) {
    auto* to = static_cast<uint8_t*>(out);
    while (n > 0) {
        const ssize_t got = pread(file->fd, to, size_t(n), off_t(offset));
        // A signal before any data arrived is retried; zero means end of file.
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        to += got;
        offset += got;
        n -= got;
    }
    return true;
}

void CloseFileAccess(FileAccess* file) {
    close(file->fd);
    delete file;
}
