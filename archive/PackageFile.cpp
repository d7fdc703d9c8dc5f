#include "archive/PackageFile.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>

namespace {

// One reader over a file or over memory, so the fuzzer sees the same checks.
struct Source {
    FILE* file = nullptr;
    const uint8_t* bytes = nullptr;
    int64_t size = 0;
};

bool ReadAt(const Source& src, int64_t offset, void* out, int64_t n) {
    if (offset < 0 || n < 0 || offset > src.size || n > src.size - offset) return false;
    if (src.bytes) {
        if (n > 0) std::memcpy(out, src.bytes + offset, size_t(n));
        return true;
    }
    if (std::fseek(src.file, long(offset), SEEK_SET) != 0) return false;
    return std::fread(out, 1, size_t(n), src.file) == size_t(n);
}

int32_t LE32(const uint8_t* p) {
    return int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
}

void PutLE32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(char(uint8_t(v >> (8 * i))));
}

void Note(std::string* problem, PackageStatus& status, const std::string& what) {
    if (status == PACKAGE_OK && problem) *problem = what;
    status = PACKAGE_DAMAGED;
}

PackageStatus Parse(const Source& src, std::vector<PackageRecord>& out, std::string* problem) {
    out.clear();
    uint8_t header[PACKAGE_HEADER_SIZE];
    if (!ReadAt(src, 0, header, sizeof header) || std::memcmp(header, "QV21", 4) != 0) {
        if (problem) *problem = "not a package (no QV21 header)";
        return PACKAGE_NOT_A_PACKAGE;
    }
    PackageStatus status = PACKAGE_OK;
    const int64_t count = LE32(header + 4);
    const int64_t fits = (src.size - PACKAGE_HEADER_SIZE) / PACKAGE_DIRECTORY_ENTRY_SIZE;
    int64_t entries = count < 0 ? 0 : count;
    if (entries > fits) {
        Note(problem, status, "directory of " + std::to_string(count) + " entries is cut short after " +
                                  std::to_string(fits));
        entries = fits;
    }
    out.reserve(size_t(entries));
    for (int64_t i = 0; i < entries; ++i) {
        uint8_t d[PACKAGE_DIRECTORY_ENTRY_SIZE];
        if (!ReadAt(src, PACKAGE_HEADER_SIZE + i * PACKAGE_DIRECTORY_ENTRY_SIZE, d, sizeof d)) {
            Note(problem, status, "directory unreadable at entry " + std::to_string(i));
            break;
        }
        const int64_t recordOffset = LE32(d), size = LE32(d + 4), nameLength = LE32(d + 8);
        const std::string which = "entry " + std::to_string(i) + ": ";
        if (nameLength < 1 || nameLength > PACKAGE_MAX_NAME_LENGTH) {
            Note(problem, status, which + "bad name length " + std::to_string(nameLength));
            continue;
        }
        if (size < 0) {
            Note(problem, status, which + "negative size");
            continue;
        }
        if (recordOffset < PACKAGE_HEADER_SIZE) {
            Note(problem, status, which + "record inside the header");
            continue;
        }
        // All three are below 2^31, so the sum cannot overflow 64 bits.
        if (recordOffset + nameLength + size > src.size ||
            recordOffset + nameLength > std::numeric_limits<int32_t>::max()) {
            Note(problem, status, which + "data past the end of the file");
            continue;
        }
        std::string name(size_t(nameLength), '\0');
        if (!ReadAt(src, recordOffset, name.data(), nameLength)) {
            Note(problem, status, which + "name unreadable");
            continue;
        }
        for (char& c : name) c = char(~uint8_t(c));
        if (name.find('\0') != std::string::npos) {
            Note(problem, status, which + "name holds a zero byte");
            continue;
        }
        out.push_back({std::move(name), int32_t(recordOffset + nameLength), int32_t(size)});
    }
    return status;
}

}  // namespace

PackageStatus ParsePackageDirectory(const uint8_t* bytes, size_t size, std::vector<PackageRecord>& out,
                                    std::string* problem) {
    Source src;
    src.bytes = bytes;
    src.size = int64_t(size);
    return Parse(src, out, problem);
}

PackageStatus ReadPackageDirectory(const char* path, std::vector<PackageRecord>& out, std::string* problem) {
    out.clear();
    FILE* f = std::fopen(path, "rb");
    struct stat st;
    if (!f || fstat(fileno(f), &st) != 0 || !S_ISREG(st.st_mode)) {
        if (problem) *problem = std::string("cannot open ") + path;
        if (f) std::fclose(f);
        return PACKAGE_CANNOT_OPEN;
    }
    Source src;
    src.file = f;
    src.size = int64_t(st.st_size);
    const PackageStatus status = Parse(src, out, problem);
    std::fclose(f);
    return status;
}

bool WritePackage(const char* path, const std::vector<PackageInput>& inputs, std::string* error) {
    std::string header("QV21", 4), directory, records;
    int64_t offset = PACKAGE_HEADER_SIZE + int64_t(inputs.size()) * PACKAGE_DIRECTORY_ENTRY_SIZE;
    for (const PackageInput& in : inputs) {
        if (in.name.empty() || in.name.size() > size_t(PACKAGE_MAX_NAME_LENGTH)) {
            if (error) *error = "bad resource name \"" + in.name + "\"";
            return false;
        }
        if (offset + int64_t(in.name.size()) + int64_t(in.content.size()) > std::numeric_limits<int32_t>::max()) {
            if (error) *error = "package would exceed 2 GiB";
            return false;
        }
        PutLE32(directory, uint32_t(offset));
        PutLE32(directory, uint32_t(in.content.size()));
        PutLE32(directory, uint32_t(in.name.size()));
        for (char c : in.name) records.push_back(char(~uint8_t(c)));
        records += in.content;
        offset += int64_t(in.name.size() + in.content.size());
    }
    PutLE32(header, uint32_t(inputs.size()));
    header.append(8, '\0');

    FILE* f = std::fopen(path, "wb");
    if (!f) {
        if (error) *error = std::string(path) + ": " + std::strerror(errno);
        return false;
    }
    bool ok = true;
    for (const std::string* part : {&header, &directory, &records})
        ok = ok && std::fwrite(part->data(), 1, part->size(), f) == part->size();
    ok = (std::fclose(f) == 0) && ok;
    if (!ok && error) *error = std::string(path) + ": write failed";
    return ok;
}
