// The package file format: a 16-byte header ('Q','V','2','1', entry count, 8 unused
// bytes), a directory of 12-byte entries (record offset, data size, name length), and
// records made of the complemented name followed by the resource's bytes.
// Shared by the archive and the pak tool, so that both trust a package equally.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

constexpr int64_t PACKAGE_HEADER_SIZE = 16;
constexpr int64_t PACKAGE_DIRECTORY_ENTRY_SIZE = 12;
// Resource names are short relative paths; anything longer is damage, not a name.
constexpr int32_t PACKAGE_MAX_NAME_LENGTH = 1024;

struct PackageRecord {
    std::string name;     // as stored (complement undone), not upper-cased
    int32_t dataOffset;   // record offset + name length
    int32_t size;
};

enum PackageStatus {
    PACKAGE_OK,
    PACKAGE_CANNOT_OPEN,
    PACKAGE_NOT_A_PACKAGE,  // too short for a header, or the wrong magic
    PACKAGE_DAMAGED,        // some entries were dropped; `problem` says which first
};

// Reads the directory and every name, in directory order. An entry is kept only when
// its name and data lie wholly inside the file past the header; a directory longer
// than the file keeps the entries that fit.
PackageStatus ReadPackageDirectory(const char* path, std::vector<PackageRecord>& out,
                                   std::string* problem = nullptr);

// The same over bytes in memory.
PackageStatus ParsePackageDirectory(const uint8_t* bytes, size_t size, std::vector<PackageRecord>& out,
                                    std::string* problem = nullptr);

struct PackageInput {
    std::string name;     // stored as given ("scenes\office\bkg.jpg")
    std::string content;  // the resource's bytes
};

// Writes a package of the inputs in the order given. False with a reason on failure.
bool WritePackage(const char* path, const std::vector<PackageInput>& inputs, std::string* error);
