#!/usr/bin/env bash
# Runs the suites that start an X server or Wine RUNS times in a row (default 5), plain
# and under the sanitizers, beside LOOPS CPU-bound loops at normal priority (default 2;
# 3 keeps a 2-core machine busier than its cores): the proof that they pass on a busy
# machine. Needs build/plain and build/sanitize built, and the Windows build for the
# Wine tests. Prints one line per suite and run, with its time.
#   tools/ci/under-load.sh [RUNS [LOOPS]]
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
runs=${1:-5}
loops=${2:-2}
windows='RealWindow|PlayWindow|RealGame'
busy=()
for _ in $(seq "$loops"); do
    sh -c 'while :; do :; done' &
    busy+=($!)
done
trap '[ ${#busy[@]} -eq 0 ] || kill "${busy[@]}" 2>/dev/null' EXIT
echo "$loops busy loops beside $runs runs"
failed=0
step() {
    local name=$1 started=$SECONDS
    shift
    if "$@" >"$root/build/under-load-$name.log" 2>&1; then
        echo "run $run: $name passed in $((SECONDS - started)) s (load $(cut -d' ' -f1 /proc/loadavg))"
    else
        echo "run $run: $name FAILED in $((SECONDS - started)) s; see build/under-load-$name.log"
        cp "$root/build/under-load-$name.log" "$root/build/under-load-$name-$run-failed.log"
        failed=$((failed + 1))
    fi
}
for run in $(seq "$runs"); do
    step plain bash -c "cd '$root/build/plain' && ctest -R '$windows' --output-on-failure --timeout 600"
    step sanitize bash -c "cd '$root/build/sanitize' && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:max_allocation_size_mb=512 \
        UBSAN_OPTIONS=print_stacktrace=1 ctest -R '$windows' --output-on-failure --timeout 600"
    step install "$root/tools/ci/install-test.sh" "$root/build/plain"
    step wine "$root/tools/windows/ci.sh"
done
echo "$failed failed"
[ "$failed" -eq 0 ]
