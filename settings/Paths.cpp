/*
 * Turns the process's surroundings into paths for the package, the settings and the data files.
 * Each of the three public path functions takes a fresh CurrentPathContext and hands it to
 * ResolvePlaces, which works on the text alone and touches no disk. For settings and data,
 * InFolder then makes the chosen folder and adds the file's name.
 */
#include "settings/Paths.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace {

constexpr char kPackageName[] = "bix2.pak";
constexpr char kFolderName[] = "bix2";

// With xdg "/x" the result is "/x/bix2"; with "x" or an empty xdg, home "/home/u" and fallback
// ".config" it is "/home/u/.config/bix2".
std::string UserFolder(const std::string& xdg, const std::string& home, const char* fallback) {
    // Relative XDG paths are invalid and must be ignored.
    if (!xdg.empty() && xdg[0] == '/') return xdg + "/" + kFolderName;
    return home + "/" + fallback + "/" + kFolderName;
}

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::string InFolder(const std::string& dir, const char* name) {
    // A leading "/" on an empty folder would point at the root, so the bare name is returned.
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
    std::error_code error;
    // With an error_code a failed check gives false instead of throwing.
    context.packageInCurrentDir = std::filesystem::exists(kPackageName, error);
    context.programDir = ProgramFolder();
    context.installedPackageDir = !context.programDir.empty() &&
                                  std::filesystem::is_directory(context.programDir + "/" + PACKAGE_DIR_FROM_PROGRAMS, error);
    context.home = HomeFolder();
    context.xdgConfigHome = Env("XDG_CONFIG_HOME");
    context.xdgDataHome = Env("XDG_DATA_HOME");
    return context;
}

std::string PackageFilePath() { return ResolvePlaces(CurrentPathContext()).packageFile; }

std::string ConfigFilePath(const char* name) { return InFolder(ResolvePlaces(CurrentPathContext()).configDir, name); }

std::string DataFilePath(const char* name) { return InFolder(ResolvePlaces(CurrentPathContext()).dataDir, name); }
