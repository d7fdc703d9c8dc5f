/*
 * Turns a resource name into a path, offset and size that a loader can open. CreateArchive either
 * records a base directory or builds an entry list from a package, and OpenResource then looks on
 * disk or in that list. Failed lookups put a copy of the name in one file-wide list shared by all
 * archives. When an archive is replaced, TakeOverNames must run before DestroyArchive on the old
 * one, because destruction empties that shared list.
 */
#include "archive/Archive.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <forward_list>
#include <limits>
#include <new>
#include <string>
#include <vector>

#include "archive/PackageFile.h"
#include "engine/Text.h"

namespace {

// Copies of names that were looked up and not found, so that a location's name stays
// valid for the loader's message. Nodes never move, so c_str() pointers stay put.
std::forward_list<std::string> missingNames;
int32_t missingCount = 0;

// Repeated misses of one name each add a copy, so the count is of failed lookups, not distinct
// names.
const char* KeepMissingName(const char* name) {
    missingNames.emplace_front(name);
    ++missingCount;
    return missingNames.front().c_str();
}

void MarkMissing(ResourceLocation* location, const char* name) {
    location->name = KeepMissingName(name);
}

void OpenFromDirectory(const Archive* archive, const char* name, ResourceLocation* location) {
    const char* rest = name[0] == '\\' ? name + 1 : name;
    // The base normally ends in a backslash, so a leading one in the name is dropped: "data\" and
    // "\a.bmp" give "data/a.bmp" after the loop below.
    std::string path = std::string(archive->address) + rest;
    // The location's path is what the graphics library opens; a cut path would open
    // some other file, so a path that does not fit counts as missing.
    if (path.size() >= sizeof location->path) return MarkMissing(location, name);
    for (char& c : path)
        if (c == '\\') c = '/';

    struct stat st;
    // fopen can succeed on a directory, hence the regular-file test; the size limit keeps the cast
    // to int32_t below exact.
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) ||
        st.st_size > std::numeric_limits<int32_t>::max())
        return MarkMissing(location, name);
    // stat succeeds without read permission, so a trial open decides whether the file counts as
    // found.
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return MarkMissing(location, name);
    std::fclose(f);

    std::memcpy(location->path, path.c_str(), path.size() + 1);
    location->offset = 0;
    location->size = int32_t(st.st_size);
    location->found = 1;
    location->imageType = ImageTypeOfName(name);
    location->reserved = 0;
    const size_t nameLength = std::strlen(name);
    // Points at the name's tail inside path, so it lives as long as the location: base "data\"
    // with "a\b.bmp" gives length 12 - 7 = 5, "a/b.bmp".
    location->name = location->path + (nameLength < path.size() ? path.size() - nameLength : 0);
}

void OpenFromPackage(const Archive* archive, const char* name, ResourceLocation* location) {
    std::string wanted(name);
    UpperCaseName(wanted.data());
    // The first match wins, and the list runs from the directory's last entry to its first.
    for (const PackageEntry* e = archive->entries; e; e = e->next) {
        if (e->name && wanted == e->name) {
            std::memcpy(location->path, e->path, sizeof e->path);
            location->offset = e->dataOffset;
            location->size = e->size;
            location->found = e->found;
            location->imageType = e->imageType;
            location->reserved = 0;
            location->name = e->name;
            return;
        }
    }
    MarkMissing(location, name);
}

bool ReadEntries(Archive* archive) {
    std::vector<PackageRecord> records;
    ReadPackageDirectory(archive->address, records);
    for (const PackageRecord& r : records) {
        PackageEntry* e = new (std::nothrow) PackageEntry{};
        char* name = new (std::nothrow) char[r.name.size() + 1];
        // Either allocation may have failed alone; deleting the null one does nothing.
        if (!e || !name) {
            delete e;
            delete[] name;
            return false;
        }
        std::memcpy(name, r.name.c_str(), r.name.size() + 1);
        UpperCaseName(name);
        std::memcpy(e->path, archive->address, sizeof e->path);
        e->dataOffset = r.dataOffset;
        e->size = r.size;
        e->found = 1;
        e->imageType = ImageTypeOfName(name);
        e->nameLength = 0;
        e->name = name;
        // Linked only once complete, so stopping early leaves a list that DestroyArchive can free.
        e->next = archive->entries;
        archive->entries = e;
    }
    return true;
}

}  // namespace

Archive* CreateArchive(int32_t mode, const char* address) {
    Archive* archive = new (std::nothrow) Archive{};
    if (!archive) return nullptr;
    archive->mode = mode;
    CopyText(archive->address, address ? address : "", 127);
    // An empty base gets no separator, so names are used as relative paths; the test also keeps n
    // - 1 below from wrapping.
    if (!archive->address[0]) return archive;
    if (mode == ARCHIVE_DIRECTORY) {
        const size_t n = std::strlen(archive->address);
        if (archive->address[n - 1] != '\\' && n < 127) {
            archive->address[n] = '\\';
            archive->address[n + 1] = 0;
        }
        return archive;
    }
    ReadEntries(archive);
    return archive;
}

void DestroyArchive(Archive* archive) {
    if (archive) {
        // After TakeOverNames both lists of the old archive are empty, so nothing handed over is
        // freed here.
        for (PackageEntry* list : {archive->entries, archive->retiredEntries}) {
            for (PackageEntry* e = list; e;) {
                PackageEntry* next = e->next;
                delete[] e->name;
                delete e;
                e = next;
            }
        }
        delete archive;
    }
    missingNames.clear();
    missingCount = 0;
}

void TakeOverNames(Archive* archive, Archive* old) {
    if (!archive) return;
    // tail keeps its place across both passes, so each list is joined to the end of the one before
    // without copying an entry.
    PackageEntry** tail = &archive->retiredEntries;
    if (old) {
        for (PackageEntry** from : {&old->entries, &old->retiredEntries}) {
            while (*tail) tail = &(*tail)->next;
            *tail = *from;
            *from = nullptr;
        }
        archive->retiredNames.splice_after(archive->retiredNames.before_begin(), old->retiredNames);
    }
    // Splicing moves nodes, not strings, so c_str() pointers already handed out stay valid.
    archive->retiredNames.splice_after(archive->retiredNames.before_begin(), missingNames);
}

// On a miss path, offset and size keep their earlier contents, so callers must test found first.
void OpenResource(const Archive* archive, const char* name, ResourceLocation* location) {
    location->found = 0;
    location->imageType = IMAGE_NONE;
    if (!archive) return MarkMissing(location, name);
    if (archive->mode == ARCHIVE_DIRECTORY) return OpenFromDirectory(archive, name, location);
    OpenFromPackage(archive, name, location);
}

int32_t MissingNameCount() { return missingCount; }
