/*
 * Gathers what ResolvePlaces decides from on a POSIX system, and makes folders. CurrentPathContext
 * combines stat checks, the /proc/self/exe link and the environment; a lookup that fails leaves
 * false or an empty string.
 */
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "settings/Paths.h"

namespace {

constexpr char kPackageName[] = "bix2.pak";

bool Exists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

bool IsFolder(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::string ProgramDir() {
    char buffer[4096];
    // readlink adds no terminating zero, so the text is built from the returned length.
    const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) return "";
    const std::string exe(buffer, size_t(n));
    const size_t slash = exe.rfind('/');
    // A program directly in the root keeps "/" as its folder.
    return slash == std::string::npos ? "" : exe.substr(0, slash == 0 ? 1 : slash);
}

}  // namespace

PathContext CurrentPathContext() {
    PathContext context;
    context.packageInCurrentDir = Exists(kPackageName);
    context.programDir = ProgramDir();
    context.installedPackageDir =
        !context.programDir.empty() && IsFolder(context.programDir + "/" + PACKAGE_DIR_FROM_PROGRAMS);
    context.home = Env("HOME");
    if (context.home.empty()) {
        const passwd* account = getpwuid(getuid());
        if (account && account->pw_dir) context.home = account->pw_dir;
    }
    context.xdgConfigHome = Env("XDG_CONFIG_HOME");
    context.xdgDataHome = Env("XDG_DATA_HOME");
    return context;
}

bool MakeFolders(const std::string& dir) {
    // For "/a/b/c" this makes "/a", then "/a/b". Results are ignored because mkdir also fails on
    // an existing folder; IsFolder gives the answer.
    for (size_t at = dir.find('/', 1); at != std::string::npos; at = dir.find('/', at + 1))
        mkdir(dir.substr(0, at).c_str(), 0700);
    mkdir(dir.c_str(), 0700);
    return IsFolder(dir);
}
