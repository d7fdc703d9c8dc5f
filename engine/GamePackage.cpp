#include "engine/GamePackage.h"

#include <string>
#include <vector>

#include "archive/Archive.h"
#include "archive/PackageFile.h"
#include "engine/Config.h"
#include "engine/DebugLog.h"

bool OpenGamePackage(Engine* e, const char* path) {
    InitArchive(e, ARCHIVE_PACKAGE, path);
    if (e->archive && e->archive->entries) return true;
    // Read again only to word the reason: a game without resources shows nothing but black.
    std::vector<PackageRecord> records;
    std::string problem;
    const PackageStatus status = ReadPackageDirectory(path, records, &problem);
    // "cannot open" already names the path; the other reasons do not.
    if (status != PACKAGE_CANNOT_OPEN)
        problem = std::string(path) + ": " + (status == PACKAGE_OK ? "the package holds no resources" : problem);
    Logf(e->log, Error, "Could not use the game's package: %s", problem.c_str());
    const std::string text = "Could not use the game's package.\n" + problem;
    ShowError(e, text.c_str());
    return false;
}
