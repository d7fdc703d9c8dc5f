// What every POSIX system shares: descriptors, stat, modes, the account database and
// locale objects.
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <locale.h>
#include <utility>

#include "platform/PosixWrite.h"
#include "platform/System.h"

namespace {

int64_t Nanoseconds(const timespec& t) { return int64_t(t.tv_sec) * 1'000'000'000 + t.tv_nsec; }

FileState StateOf(const struct stat& st) {
    FileState state;
    state.regular = S_ISREG(st.st_mode);
    state.folder = S_ISDIR(st.st_mode);
    state.size = int64_t(st.st_size);
    state.device = uint64_t(st.st_dev);
    state.inode = uint64_t(st.st_ino);
    state.modified = Nanoseconds(st.st_mtim);
    state.changed = Nanoseconds(st.st_ctim);
    return state;
}

// Times have coarse steps, so a write in the step of the last change would not show.
constexpr int64_t kSettledNanoseconds = 2'000'000'000;

int64_t readLimit = 0;
bool failWrites = false;
std::function<void(const std::string&)> writeRecorder;

// Costs a test of an empty function when no test records.
void Step(const char* step, const std::string& name = "") {
    if (writeRecorder) writeRecorder(name.empty() ? std::string(step) : std::string(step) + " " + name);
}

}  // namespace

struct FileAccess {
    int fd;
};

bool LookUpFile(const char* path, FileState* state) {
    struct stat st;
    if (stat(path, &st) != 0) return false;
    *state = StateOf(st);
    return true;
}

bool SameFile(const FileState& a, const FileState& b) { return a.device == b.device && a.inode == b.inode; }

bool SameFileState(const FileState& a, const FileState& b) {
    return SameFile(a, b) && a.size == b.size && a.modified == b.modified && a.changed == b.changed;
}

bool FileSettled(const FileState& state) {
    timespec now{};
    return clock_gettime(CLOCK_REALTIME, &now) == 0 && state.changed + kSettledNanoseconds < Nanoseconds(now);
}

FileAccess* OpenFileAccess(const char* path, FileState* state, const char** reason) {
    // Non-blocking, so that a FIFO in the file's place is refused, not waited on.
    const int fd = open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    struct stat st;
    *reason = nullptr;
    if (fd < 0 || fstat(fd, &st) != 0)
        *reason = std::strerror(errno);
    else if (!S_ISREG(st.st_mode))
        *reason = S_ISDIR(st.st_mode) ? "it is a directory" : "it is not a regular file";
    if (*reason) {
        if (fd >= 0) close(fd);
        return nullptr;
    }
    *state = StateOf(st);
    return new FileAccess{fd};
}

bool ReadFileAt(FileAccess* file, int64_t offset, void* out, int64_t n) {
    auto* to = static_cast<uint8_t*>(out);
    while (n > 0) {
        const int64_t ask = readLimit > 0 ? std::min(n, readLimit) : n;
        const ssize_t got = pread(file->fd, to, size_t(ask), off_t(offset));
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

void LimitReadsForTesting(int64_t bytes) { readLimit = bytes; }

namespace {

WriteFailure FailureOf(int error) {
    switch (error) {
        case ENOSPC:
        case EDQUOT:
            return WRITE_DISK_FULL;
        case EROFS:
        case EACCES:
        case EPERM:
            return WRITE_READ_ONLY;
        case EBUSY:
        case ETXTBSY:
            return WRITE_IN_USE;
        default:
            return WRITE_FAILED;
    }
}

bool Failed(int error, std::string* why, WriteFailure* failure) {
    *why = std::string(std::strerror(error)) + " (error " + std::to_string(error) + ")";
    if (failure) *failure = FailureOf(error);
    return false;
}

// Created only where no file is: the process id keeps two programs apart, the count
// two writes of one program; a name left by a crashed program is passed over.
int CreateTemporary(const std::string& path, std::string* temporary) {
    static std::atomic<uint32_t> count{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        *temporary = path + "." + std::to_string(getpid()) + "-" + std::to_string(++count) + ".tmp";
        const int fd = open(temporary->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

// The rename is an entry of the folder: until the folder is flushed, a power cut may
// bring the old file back. Systems that cannot flush a folder, or open one, have
// nothing to flush.
int FlushFolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return 0;
    Step("flush folder");
    const int error = fsync(fd) != 0 && errno != EINVAL && errno != ENOTSUP ? errno : 0;
    close(fd);
    return error;
}

// Each step is told to the recorder by the call that takes it, so that a step left out
// is missing from the record too.
int FlushFile(int fd) {
    Step("flush file");
    return fsync(fd);
}

int RenameOver(const std::string& from, const std::string& to) {
    Step("rename");
    return rename(from.c_str(), to.c_str());
}

}  // namespace

bool WritePosixFileWhole(const std::string& path, const std::vector<uint8_t>& bytes, std::string* why,
                         WriteFailure* failure) {
    // By the file's own mode, not access(): the superuser may write anything.
    struct stat st;
    if (stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && !(st.st_mode & S_IWUSR))
        return Failed(EACCES, why, failure);
    std::string temporary;
    const int fd = CreateTemporary(path, &temporary);
    if (fd < 0) return Failed(errno, why, failure);
    size_t done = 0;
    int error = 0;
    while (done < bytes.size() && !error) {
        const size_t ask = failWrites ? std::min<size_t>(bytes.size() - done, bytes.size() / 2 + 1) : bytes.size() - done;
        const ssize_t wrote = write(fd, bytes.data() + done, ask);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) error = wrote < 0 ? errno : EIO;
        else done += size_t(wrote);
        if (failWrites && !error) error = ENOSPC;
    }
    if (!error) Step("write", temporary);
    if (!error && FlushFile(fd) != 0) error = errno;
    if (close(fd) != 0 && !error) error = errno;
    if (!error && RenameOver(temporary, path) != 0) error = errno;
    if (error) {
        unlink(temporary.c_str());
        return Failed(error, why, failure);
    }
    error = FlushFolderOf(path);
    return error ? Failed(error, why, failure) : true;
}

void FailWritesForTesting(bool fail) { failWrites = fail; }

void RecordWritesForTesting(std::function<void(const std::string& step)> recorder) {
    writeRecorder = std::move(recorder);
}

std::string HomeFolder() {
    const char* home = std::getenv("HOME");
    if (home && *home) return home;
    const passwd* account = getpwuid(getuid());
    return account && account->pw_dir ? account->pw_dir : "";
}

bool MakeFolders(const std::string& dir) {
    // Most calls find the folder made: one look instead of a refused mkdir per parent,
    // each a thrown error in the browser's file system.
    struct stat st;
    if (stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return true;
    for (size_t at = dir.find('/', 1); at != std::string::npos; at = dir.find('/', at + 1))
        mkdir(dir.substr(0, at).c_str(), 0700);
    mkdir(dir.c_str(), 0700);
    return stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

void FormatSessionTime(char date[81], char clock[81]) {
    locale_t loc = newlocale(LC_TIME_MASK, "", locale_t(0));
    if (!loc) loc = newlocale(LC_TIME_MASK, "C", locale_t(0));
    const time_t now = std::time(nullptr);
    struct tm utc;
    gmtime_r(&now, &utc);
    if (!strftime_l(date, 81, "%A, %B %d %Y", &utc, loc)) date[0] = 0;
    if (!strftime_l(clock, 81, "%H:%M", &utc, loc)) clock[0] = 0;
    freelocale(loc);
}
