#include "archive/PackageFile.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>
#include <limits>
#include <new>

#include "platform/LittleEndian.h"
#include "platform/System.h"

namespace {

// One reader over a file or over memory, so the fuzzer sees the same checks.
struct Source {
    FileAccess* file = nullptr;
    const uint8_t* bytes = nullptr;
    int64_t size = 0;
};

bool ReadAt(const Source& src, int64_t offset, void* out, int64_t n) {
    if (offset < 0 || n < 0 || offset > src.size || n > src.size - offset) return false;
    if (src.bytes) {
        if (n > 0) std::memcpy(out, src.bytes + offset, size_t(n));
        return true;
    }
    return ReadFileAt(src.file, offset, out, n);
}

void PutLE32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(char(uint8_t(v >> (8 * i))));
}

// Only the first problem is worded, so a directory of garbage costs no text per entry.
template <class Say>
void Note(std::string* problem, PackageStatus& status, Say say) {
    if (status == PACKAGE_OK && problem) *problem = say();
    status = PACKAGE_DAMAGED;
}

std::string Entry(int64_t i) { return "entry " + std::to_string(i) + ": "; }

// Keeps directory entry `i` (its 12 bytes at `d`, name length already checked) when its
// name and data are sound.
void ReadEntry(const Source& src, int64_t i, const uint8_t* d, std::vector<PackageRecord>& out, PackageStatus& status,
               std::string* problem) {
    const int64_t recordOffset = SignedLE32(d), size = SignedLE32(d + 4), nameLength = SignedLE32(d + 8);
    if (size < 0) {
        Note(problem, status, [&] { return Entry(i) + "negative size"; });
        return;
    }
    if (recordOffset < PACKAGE_HEADER_SIZE) {
        Note(problem, status, [&] { return Entry(i) + "record inside the header"; });
        return;
    }
    // All three are below 2^31, so the sum cannot overflow 64 bits.
    if (recordOffset + nameLength + size > src.size ||
        recordOffset + nameLength > std::numeric_limits<int32_t>::max()) {
        Note(problem, status, [&] { return Entry(i) + "data past the end of the file"; });
        return;
    }
    std::string name(size_t(nameLength), '\0');
    if (!ReadAt(src, recordOffset, name.data(), nameLength)) {
        Note(problem, status, [&] { return Entry(i) + "name unreadable"; });
        return;
    }
    for (char& c : name) c = char(~uint8_t(c));
    if (name.find('\0') != std::string::npos) {
        Note(problem, status, [&] { return Entry(i) + "name holds a zero byte"; });
        return;
    }
    out.push_back({std::move(name), int32_t(recordOffset + nameLength), int32_t(size)});
}

constexpr int64_t kEntriesPerGroup = 64;

bool NameLengthIsSound(const uint8_t* entry) {
    return LE32(entry + 8) - 1u < uint32_t(PACKAGE_MAX_NAME_LENGTH);
}

uint64_t LE64Word(const uint8_t* p) {
    uint64_t word;
    std::memcpy(&word, p, 8);
    if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
    return word;
}

// Whether any of a group of entries may have a sound name length (below 2048). Garbage
// almost never passes, and this pass is most of the time spent on it, so it is kept to
// a few word operations per entry.
bool AnyNameLengthMayBeSound(const uint8_t* entries) {
    // Two entries fill three words; their name lengths are the low half of the second
    // word and the high half of the third. A length below 2048 borrows on subtraction.
    uint64_t borrow = 0;
    for (int64_t pair = 0; pair < kEntriesPerGroup / 2; ++pair) {
        const uint8_t* p = entries + pair * 2 * PACKAGE_DIRECTORY_ENTRY_SIZE;
        borrow |= (LE64Word(p + 8) & 0xFFFFFFFFu) - 2048u;
        borrow |= (LE64Word(p + 16) >> 32) - 2048u;
    }
    return borrow >> 63 != 0;
}

// The directory is read in large blocks, so a header claiming millions of entries costs
// one pass over the bytes that hold them and no allocation beyond the entries kept.
constexpr int64_t kEntriesPerBlock = 1 << 16;

PackageStatus Parse(const Source& src, std::vector<PackageRecord>& out, std::string* problem) {
    out.clear();
    uint8_t header[PACKAGE_HEADER_SIZE];
    if (!ReadAt(src, 0, header, sizeof header) || std::memcmp(header, "QV21", 4) != 0) {
        if (problem) *problem = "not a package (no QV21 header)";
        return PACKAGE_NOT_A_PACKAGE;
    }
    PackageStatus status = PACKAGE_OK;
    const int64_t count = SignedLE32(header + 4);
    const int64_t fits = (src.size - PACKAGE_HEADER_SIZE) / PACKAGE_DIRECTORY_ENTRY_SIZE;
    int64_t entries = count < 0 ? 0 : count;
    if (entries > fits) {
        Note(problem, status, [&] {
            return "directory of " + std::to_string(count) + " entries is cut short after " + std::to_string(fits);
        });
        entries = fits;
    }
    try {
        std::vector<uint8_t> block;
        for (int64_t first = 0; first < entries; first += kEntriesPerBlock) {
            const int64_t n = std::min(kEntriesPerBlock, entries - first);
            const int64_t at = PACKAGE_HEADER_SIZE + first * PACKAGE_DIRECTORY_ENTRY_SIZE;
            const uint8_t* d = src.bytes ? src.bytes + at : nullptr;
            if (!d) {
                block.resize(size_t(n * PACKAGE_DIRECTORY_ENTRY_SIZE));
                if (!ReadAt(src, at, block.data(), n * PACKAGE_DIRECTORY_ENTRY_SIZE)) {
                    Note(problem, status, [&] { return "directory unreadable at entry " + std::to_string(first); });
                    break;
                }
                d = block.data();
            }
            for (int64_t j = 0; j < n; j += kEntriesPerGroup) {
                const int64_t m = std::min(kEntriesPerGroup, n - j);
                const uint8_t* group = d + j * PACKAGE_DIRECTORY_ENTRY_SIZE;
                // Garbage fails the name length almost always, so whole groups are
                // passed over by this test alone, without a branch per entry.
                const bool anyName = m < kEntriesPerGroup || AnyNameLengthMayBeSound(group);
                for (int64_t k = 0; k < m && (anyName || status == PACKAGE_OK); ++k) {
                    const uint8_t* entry = group + k * PACKAGE_DIRECTORY_ENTRY_SIZE;
                    if (NameLengthIsSound(entry)) {
                        ReadEntry(src, first + j + k, entry, out, status, problem);
                    } else {
                        Note(problem, status, [&] {
                            return Entry(first + j + k) + "bad name length " + std::to_string(SignedLE32(entry + 8));
                        });
                    }
                }
            }
        }
    } catch (const std::bad_alloc&) {
        // So many entries look sound that their names do not fit in memory: nothing is trusted.
        std::vector<PackageRecord>().swap(out);
        if (problem) *problem = "directory too large to hold in memory";
        return PACKAGE_DAMAGED;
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
    Source src;
    const char* reason = nullptr;
    FileState state;
    src.file = OpenFileAccess(path, &state, &reason);
    src.size = state.size;
    if (!src.file) {
        if (problem) *problem = std::string("cannot open ") + path + ": " + reason;
        return PACKAGE_CANNOT_OPEN;
    }
    const PackageStatus status = Parse(src, out, problem);
    CloseFileAccess(src.file);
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
