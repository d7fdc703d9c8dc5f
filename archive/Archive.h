// Where each resource lies: inside one package file, or as a separate file under a
// base directory. The archive never reads resource data; loaders hand the location
// to the graphics library, which reads and decodes that stretch of that file.
#pragma once
#include <cstdint>
#include <forward_list>
#include <string>

// Decided by the last four characters of a name after upper-casing.
enum ImageType : int32_t {
    IMAGE_NONE = -1,
    IMAGE_BMP = 0,
    IMAGE_DIB = 1,
    IMAGE_PCX = 2,
    IMAGE_GIF = 3,
    IMAGE_JPG = 4,
};

enum {
    ARCHIVE_DIRECTORY = 0,
    ARCHIVE_PACKAGE = 1,  // any nonzero mode reads a package file
};

constexpr char PACKAGE_FILE_NAME[] = "bix2.pak";

// What OpenResource fills for one image an element loads.
struct ResourceLocation {
    char path[129];    // the package file, or the full path of a separate file
    int32_t offset;    // where the resource's bytes start in that file
    int32_t size;
    int32_t found;
    int32_t imageType; // ImageType; IMAGE_NONE when not found
    int32_t reserved;
    const char* name;  // for messages; owned by the archive (or missingNames)
};

// One directory entry of a package file.
struct PackageEntry {
    char path[128];     // the package file
    int32_t dataOffset;
    int32_t size;
    int32_t found;
    int32_t imageType;
    int32_t nameLength; // 0 once the name is read
    char* name;         // upper-cased
    PackageEntry* next;
};

struct Archive {
    PackageEntry* entries; // front = the directory's last entry, so later duplicates win
    int32_t mode;
    char address[128];
    // Entries and kept missing names of the archives this one replaced, which locations
    // filled before the replacement still point into; freed with this archive.
    PackageEntry* retiredEntries;
    std::forward_list<std::string> retiredNames;
};

// Upper-cases one byte by the archive's rule: 97..202 are lowered by 32, all else stays.
uint8_t UpperCaseByte(uint8_t c);

// Upper-cases a zero-terminated name in place.
void UpperCaseName(char* name);

// ImageType of a name from its last four characters; IMAGE_NONE for other endings
// and for names of three characters or fewer.
int32_t ImageTypeOfName(const char* name);

// Reads a package's directory (nonzero mode) or records the base directory (mode 0).
// A null address counts as empty.
// A missing, unreadable or foreign package gives an archive without entries; a damaged
// one keeps every entry that lies wholly inside the file. Null only when out of memory.
Archive* CreateArchive(int32_t mode, const char* address);

// Frees every entry and empties missingNames, so names handed out die here.
void DestroyArchive(Archive* archive);

// Before `old` is destroyed in favour of `archive`: every name handed out so far (by
// `old`, by the archives it replaced, and for failed lookups) moves to `archive` and
// stays valid until `archive` is destroyed.
void TakeOverNames(Archive* archive, Archive* old);

// Fills the location for `name`. Not found leaves found 0, IMAGE_NONE, and a name
// that stays valid until the archive is destroyed.
void OpenResource(const Archive* archive, const char* name, ResourceLocation* location);

// How many names OpenResource has kept for lookups that failed.
int32_t MissingNameCount();
