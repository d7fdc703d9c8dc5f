// pak: builds, lists and extracts the game's resource packages.
//   pak build DIR OUT.pak     pack every file under DIR, names sorted, no timestamps
//   pak list FILE             one line per entry: name, data offset, size
//   pak extract FILE DIR      write the entries back as files under DIR
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "archive/PackageFile.h"

namespace fs = std::filesystem;

namespace {

int Fail(const std::string& message) {
    std::fprintf(stderr, "pak: %s\n", message.c_str());
    return 1;
}

int Usage() {
    return Fail("usage: pak build DIR OUT.pak | pak list FILE | pak extract FILE DIR");
}

bool ReadWholeFile(const fs::path& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    out = bytes.str();
    return !in.bad();
}

int Build(const char* dir, const char* out) {
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return Fail(std::string(dir) + ": not a directory");
    std::vector<PackageInput> inputs;
    for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file()) continue;
        std::string name = fs::relative(it->path(), dir).generic_string();
        std::replace(name.begin(), name.end(), '/', '\\');
        PackageInput input{name, {}};
        if (!ReadWholeFile(it->path(), input.content)) return Fail(it->path().string() + ": cannot read");
        inputs.push_back(std::move(input));
    }
    if (ec) return Fail(std::string(dir) + ": " + ec.message());
    std::sort(inputs.begin(), inputs.end(),
              [](const PackageInput& a, const PackageInput& b) { return a.name < b.name; });
    std::string error;
    if (!WritePackage(out, inputs, &error)) return Fail(error);
    return 0;
}

// Reads the directory; a damaged package is reported but what is sound stays usable.
bool Open(const char* file, std::vector<PackageRecord>& records, bool& damaged) {
    std::string problem;
    const PackageStatus status = ReadPackageDirectory(file, records, &problem);
    damaged = status == PACKAGE_DAMAGED;
    if (status == PACKAGE_CANNOT_OPEN || status == PACKAGE_NOT_A_PACKAGE) {
        Fail(std::string(file) + ": " + problem);
        return false;
    }
    if (damaged) Fail(std::string(file) + ": damaged: " + problem);
    return true;
}

int List(const char* file) {
    std::vector<PackageRecord> records;
    bool damaged;
    if (!Open(file, records, damaged)) return 1;
    for (const PackageRecord& r : records) std::printf("%s %d %d\n", r.name.c_str(), r.dataOffset, r.size);
    return damaged ? 1 : 0;
}

// The path an entry is written to under `dir`, or empty when its name would leave it.
fs::path SafeTarget(const fs::path& dir, const std::string& name) {
    if (name.empty() || name[0] == '\\' || name[0] == '/') return {};
    fs::path target = dir;
    std::string part;
    std::istringstream parts(name);
    while (std::getline(parts, part, '\\')) {
        if (part.empty() || part == "." || part == ".." || part.find('/') != std::string::npos) return {};
        target /= part;
    }
    return target;
}

int Extract(const char* file, const char* dir) {
    std::vector<PackageRecord> records;
    bool damaged;
    if (!Open(file, records, damaged)) return 1;
    std::vector<fs::path> targets;
    for (const PackageRecord& r : records) {
        fs::path target = SafeTarget(dir, r.name);
        if (target.empty()) return Fail("refusing entry \"" + r.name + "\": it would be written outside " + dir);
        targets.push_back(std::move(target));
    }
    std::ifstream in(file, std::ios::binary);
    for (size_t i = 0; i < records.size(); ++i) {
        std::string bytes(size_t(records[i].size), '\0');
        in.seekg(records[i].dataOffset);
        if (!in.read(bytes.data(), std::streamsize(bytes.size()))) return Fail(std::string(file) + ": read failed");
        std::error_code ec;
        fs::create_directories(targets[i].parent_path(), ec);
        std::ofstream out(targets[i], std::ios::binary | std::ios::trunc);
        if (!out || !out.write(bytes.data(), std::streamsize(bytes.size())) || !out.flush())
            return Fail(targets[i].string() + ": cannot write");
    }
    return damaged ? 1 : 0;
}

int Command(int argc, char** argv) {
    if (argc != 4 && !(argc == 3 && std::strcmp(argv[1], "list") == 0)) return Usage();
    const std::string command = argv[1];
    if (command == "build" && argc == 4) return Build(argv[2], argv[3]);
    if (command == "list") return argc == 3 ? List(argv[2]) : Usage();
    if (command == "extract" && argc == 4) return Extract(argv[2], argv[3]);
    return Usage();
}

}  // namespace

// A file system or memory failure ends the tool with its one line, never an abort.
int main(int argc, char** argv) {
    try {
        return Command(argc, argv);
    } catch (const std::exception& failure) {
        return Fail(argc > 2 ? std::string(argv[2]) + ": " + failure.what() : failure.what());
    }
}
