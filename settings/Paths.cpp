#include "settings/Paths.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace {

constexpr char kPackageName[] = "bix2.pak";
constexpr char kFolderName[] = "bix2";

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
    const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) return "";
    const std::string exe(buffer, size_t(n));
    const size_t slash = exe.rfind('/');
    return slash == std::string::npos ? "" : exe.substr(0, slash == 0 ? 1 : slash);
}

std::string UserFolder(const std::string& xdg, const std::string& home, const char* fallback) {
    // Relative XDG paths are invalid and must be ignored.
    if (!xdg.empty() && xdg[0] == '/') return xdg + "/" + kFolderName;
    return home + "/" + fallback + "/" + kFolderName;
}

std::string InFolder(const std::string& dir, const char* name) {
    if (dir.empty()) return name;
    MakeFolders(dir);
    return dir + "/" + name;
}

}  // namespace

Places ResolvePlaces(const PathContext& context) {
    if (context.packageInCurrentDir || context.programDir.empty() || !context.installedPackageDir)
        return Places{kPackageName, "", ""};
    // The program's folder comes resolved from the kernel, so ".." can be folded away
    // for messages without following links.
    const std::filesystem::path package =
        std::filesystem::path(context.programDir) / PACKAGE_DIR_FROM_PROGRAMS / kPackageName;
    return Places{package.lexically_normal().string(), UserFolder(context.xdgConfigHome, context.home, ".config"),
                  UserFolder(context.xdgDataHome, context.home, ".local/share")};
}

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
    for (size_t at = dir.find('/', 1); at != std::string::npos; at = dir.find('/', at + 1))
        mkdir(dir.substr(0, at).c_str(), 0700);
    mkdir(dir.c_str(), 0700);
    return IsFolder(dir);
}

std::string PackageFilePath() { return ResolvePlaces(CurrentPathContext()).packageFile; }

std::string ConfigFilePath(const char* name) { return InFolder(ResolvePlaces(CurrentPathContext()).configDir, name); }

std::string DataFilePath(const char* name) { return InFolder(ResolvePlaces(CurrentPathContext()).dataDir, name); }
