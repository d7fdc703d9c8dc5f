#!/usr/bin/env bash
# Builds and runs the whole test suite: plain, then under AddressSanitizer and
# UndefinedBehaviorSanitizer, then each fuzzer for a bounded time (FUZZ_SECONDS).
set -euo pipefail
cd "$(dirname "$0")"
. tools/deps.sh
. tools/windows/packages.sh
. tools/web/packages.sh
ensure_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}" "${WINDOWS_BUILD_PACKAGES[@]}" "${WINDOWS_TEST_PACKAGES[@]}" \
    "${WEB_BUILD_PACKAGES[@]}" "${WEB_TEST_PACKAGES[@]}"

# The Windows and browser builds (their libraries, the programs and their tests) share
# nothing with the Linux suites: they run beside them at low priority, in the time they
# leave idle, and are tested under Wine and in Chromium at the end.
mkdir -p build
setsid -w nice -n 10 env BUILD_TESTS=ON BUILD_TARGETS="" tools/windows/build.sh build/windows \
    >build/windows-build.log 2>&1 </dev/null &
windows=$!
setsid -w nice -n 10 env BUILD_TESTS=ON BUILD_TARGETS="" tools/web/build.sh build/web \
    >build/web-build.log 2>&1 </dev/null &
web=$!
trap 'kill -- -"$windows" 2>/dev/null || true; kill -- -"$web" 2>/dev/null || true' EXIT

jobs=$(nproc)
fuzz_seconds=${FUZZ_SECONDS:-60}

suite() {
    local name=$1
    shift
    echo "=== $name build ==="
    cmake -S . -B "build/$name" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DWERROR=ON "$@" >/dev/null
    cmake --build "build/$name" -j "$jobs"
    echo "=== $name tests ==="
    (cd "build/$name" && ctest -j "$jobs" --output-on-failure --timeout 600)
}

python3 tools/ci/cycles.py
suite plain
tools/ci/install-test.sh build/plain
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:max_allocation_size_mb=512 UBSAN_OPTIONS=print_stacktrace=1 suite sanitize -DSANITIZE=ON

echo "=== fuzz build ==="
cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFUZZ=ON -DBUILD_TESTS=OFF \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build build/fuzz -j "$jobs"
# Fuzzers run in a folder of their own: what a fuzzed command writes (a saved game)
# stays out of the clone.
mkdir -p build/fuzz/work
root=$(pwd)
for fuzzer in build/fuzz/tests/fuzz/fuzz_*; do
    [ -x "$fuzzer" ] || continue
    name=$(basename "$fuzzer")
    echo "=== $name for ${fuzz_seconds}s ==="
    # The committed corpus is copied first, so fuzzing never changes tracked files.
    mkdir -p "build/fuzz/corpus/$name"
    if [ -d "tests/fuzz/corpus/$name" ]; then cp -r "tests/fuzz/corpus/$name/." "build/fuzz/corpus/$name/"; fi
    if ! (cd build/fuzz/work && "$root/$fuzzer" -max_total_time="$fuzz_seconds" "$root/build/fuzz/corpus/$name") \
        >"build/fuzz/$name.log" 2>&1; then
        tail -n 60 "build/fuzz/$name.log"
        echo "$name found a failure"
        exit 1
    fi
    tail -n 3 "build/fuzz/$name.log"
done
if ! wait "$windows"; then
    tail -n 60 build/windows-build.log
    echo "The Windows build failed"
    exit 1
fi
tools/windows/ci.sh
if ! wait "$web"; then
    tail -n 60 build/web-build.log
    echo "The browser build failed"
    exit 1
fi
tools/web/ci.sh
echo "All suites passed."
