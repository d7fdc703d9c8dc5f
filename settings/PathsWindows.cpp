// Windows: the programs run from the folder they were unpacked to, which holds the
// package; every file lives in the current directory, so no install tree is looked for.
#include <filesystem>
#include <system_error>

#include "settings/Paths.h"

PathContext CurrentPathContext() {
    PathContext context;
    std::error_code error;
    context.packageInCurrentDir = std::filesystem::exists("bix2.pak", error);
    context.installedPackageDir = false;
    return context;
}

bool MakeFolders(const std::string& dir) {
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    return std::filesystem::is_directory(dir, error);
}
