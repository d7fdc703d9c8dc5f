// Arbitrary bytes as a package: the directory reader must stay inside the bytes, and
// every entry it keeps must lie wholly inside them.
#include <cstdlib>

#include "archive/PackageFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<PackageRecord> records;
    ParsePackageDirectory(data, size, records);
    for (const PackageRecord& r : records) {
        if (r.dataOffset < PACKAGE_HEADER_SIZE || r.size < 0 || int64_t(r.dataOffset) + r.size > int64_t(size) ||
            r.name.empty())
            std::abort();
    }
    return 0;
}
