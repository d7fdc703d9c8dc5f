// Linux: the program's folder from the kernel, inih for the options file, SDL's message
// box, inotify for watching paths and glibc's allocator settings. The rest is shared
// with every POSIX system (SystemPosix.cpp).
#include <SDL.h>
#include <ini.h>
#include <malloc.h>
#include <sys/inotify.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include "platform/PosixWrite.h"
#include "platform/System.h"
#include "platform/win/Win.h"

std::string ProgramFolder() {
    char buffer[4096];
    const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) return "";
    const std::string exe(buffer, size_t(n));
    const size_t slash = exe.rfind('/');
    return slash == std::string::npos ? "" : exe.substr(0, slash == 0 ? 1 : slash);
}

namespace {

int OnEntry(void* user, const char* section, const char* key, const char* value) {
    static_cast<std::vector<IniEntry>*>(user)->push_back({section, key, value});
    return 1;
}

}  // namespace

int ReadIniFile(const std::string& path, std::vector<IniEntry>* entries) {
    return ini_parse(path.c_str(), OnEntry, entries);
}

void ShowMessageBox(void* nativeWindow, const char* text, const char* caption, int32_t icon) {
    const Uint32 flags = icon == WIN_ICON_STOP ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_INFORMATION;
    if (SDL_ShowSimpleMessageBox(flags, caption, text, static_cast<SDL_Window*>(nativeWindow)) != 0)
        std::fprintf(stderr, "%s: %s\n", caption, text);
}

void KeepFreedPages() {
    static const bool kept = mallopt(M_MMAP_THRESHOLD, 32 << 20) != 0 && mallopt(M_TRIM_THRESHOLD, 256 << 20) != 0;
    (void)kept;
}


namespace {

struct Watch {
    int fd = -1;
    std::string path;
};
Watch watch;

// What may change the file's bytes or status, or what a folder's names lead to.
constexpr uint32_t kFileEvents = IN_MODIFY | IN_ATTRIB | IN_CLOSE_WRITE | IN_MOVE_SELF | IN_DELETE_SELF;
constexpr uint32_t kFolderEvents =
    IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_ATTRIB | IN_MOVE_SELF | IN_DELETE_SELF;

// Changes made by other machines to a file shared over the network, or by a user-space
// file system, raise no events here: such paths are looked up every time.
bool ChangesShowHere(const char* path) {
    struct statfs fs;
    if (statfs(path, &fs) != 0) return false;
    switch (static_cast<uint32_t>(fs.f_type)) {
        case 0x6969u:      // NFS
        case 0x517Bu:      // SMB
        case 0xFF534D42u:  // CIFS
        case 0xFE534D42u:  // SMB2
        case 0x65735546u:  // FUSE
        case 0x00C36400u:  // Ceph
        case 0x01021997u:  // 9P
        case 0x6B414653u:  // AFS
            return false;
        default:
            return true;
    }
}

}  // namespace

void EndPathWatch() {
    if (watch.fd >= 0) close(watch.fd);
    watch = Watch{};
}

bool WatchPath(const char* path) {
    EndPathWatch();
    // A link on the way could be changed where no folder watched here sees it.
    char resolved[PATH_MAX];
    if (!path || path[0] != '/' || !realpath(path, resolved) || std::string(resolved) != path || !ChangesShowHere(path))
        return false;
    watch.fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (watch.fd < 0) return false;
    bool ok = inotify_add_watch(watch.fd, path, kFileEvents) >= 0;
    for (std::string folder = path; ok && folder != "/";) {
        const size_t slash = folder.rfind('/');
        folder.resize(slash == 0 ? 1 : slash);
        ok = inotify_add_watch(watch.fd, folder.c_str(), kFolderEvents) >= 0;
    }
    if (!ok) {
        EndPathWatch();
        return false;
    }
    watch.path = path;
    return true;
}

bool PathUnchanged(const char* path) {
    if (watch.fd < 0 || watch.path != path) return false;
    alignas(inotify_event) char events[4096];
    if (read(watch.fd, events, sizeof events) < 0 && errno == EAGAIN) return true;
    EndPathWatch();
    return false;
}

// The window tells of every loss of activation and close.
void OnProgramHidden(void (*)()) {}

bool WriteFileWhole(const std::string& path, const std::vector<uint8_t>& bytes, std::string* why,
                    WriteFailure* failure) {
    return WritePosixFileWhole(path, bytes, why, failure);
}
