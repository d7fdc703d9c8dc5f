// Reading the directory of a 600 MB package of garbage whose header claims 2^31-1
// entries, against reading the same file once from start to end. The file is made in
// a temporary folder at start; the ratio of the two is printed at the end.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "archive/PackageFile.h"

namespace {

// This is 629,145,600 bytes, exactly 150 of the 4 MiB blocks that MakeGarbagePackage writes. A
// size that is not a whole number of blocks would be overshot by the last write, and the equality
// check in BM_ReadFileOnce would fail.
constexpr int64_t kPackageBytes = 600ll << 20;
std::string packagePath;

void MakeGarbagePackage(const std::string& path) {
    FILE* f = std::fopen(path.c_str(), "wb");
    std::vector<uint64_t> block(1 << 19);
    uint64_t x = 0x9e3779b97f4a7c15ull;
    for (int64_t written = 0; written < kPackageBytes; written += int64_t(block.size() * 8)) {
        for (uint64_t& word : block) {
            // A xorshift step maps zero to zero, so the seed must not be zero. As the seed is
            // fixed, each run gets the same garbage.
            x ^= x << 13;
            x ^= x >> 7;
            x ^= x << 17;
            word = x;
        }
        // Patched in after the block is filled, or the generator would overwrite it. Later blocks
        // are garbage throughout.
        if (written == 0) std::memcpy(block.data(), "QV21\xff\xff\xff\x7f", 8);
        std::fwrite(block.data(), 8, block.size(), f);
    }
    std::fclose(f);
}

void BM_ReadFileOnce(benchmark::State& state) {
    std::vector<uint8_t> buffer(1 << 20);
    for (auto _ : state) {
        const int fd = open(packagePath.c_str(), O_RDONLY);
        int64_t total = 0;
        // Both end of file (0) and an error (-1) end the loop; the comparison with kPackageBytes
        // tells them apart.
        for (ssize_t n; (n = read(fd, buffer.data(), buffer.size())) > 0;) total += n;
        close(fd);
        benchmark::DoNotOptimize(total);
        if (total != kPackageBytes) state.SkipWithError("short read");
    }
}

void BM_ReadPackageDirectory(benchmark::State& state) {
    std::vector<PackageRecord> records;
    std::string problem;
    for (auto _ : state) {
        const PackageStatus status = ReadPackageDirectory(packagePath.c_str(), records, &problem);
        if (status != PACKAGE_DAMAGED) state.SkipWithError("garbage was not reported as damaged");
    }
    state.counters["kept"] = double(records.size());
}

// Keeps each benchmark's mean wall time per iteration, for the ratio.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> seconds;
    void ReportRuns(const std::vector<Run>& runs) override {
        // The accumulated time covers all iterations of a run, so it is divided by their number; a
        // run with none is passed over.
        for (const Run& run : runs)
            if (run.iterations > 0) seconds[run.benchmark_name()] = run.real_accumulated_time / double(run.iterations);
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

// UseRealTime appends "/real_time" to the benchmark's name, and main looks the times up under that
// full name.
BENCHMARK(BM_ReadFileOnce)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReadPackageDirectory)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // mkdtemp replaces the six X characters in place, so the path has to be a writable string.
    std::string pattern = (std::filesystem::temp_directory_path() / "package-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return 1;
    packagePath = pattern + "/garbage.pak";
    MakeGarbagePackage(packagePath);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::filesystem::remove_all(pattern);
    // A benchmark left out by a command line filter has no entry; operator[] then gives 0 and no
    // ratio is printed.
    const double file = reporter.seconds["BM_ReadFileOnce/real_time"];
    const double directory = reporter.seconds["BM_ReadPackageDirectory/real_time"];
    if (file > 0 && directory > 0) std::printf("directory / file read time: %.2f (at most 2)\n", directory / file);
    benchmark::Shutdown();
    return 0;
}
