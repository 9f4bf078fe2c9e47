#!/usr/bin/env bash
# Sets up what is missing, builds, and runs every test: once on the normal build and once on a
# build with AddressSanitizer and UndefinedBehaviorSanitizer; then each fuzz target for a while.
set -euo pipefail
top="$(cd "$(dirname "$0")" && pwd)"
"$top/scripts/install-deps.sh" --tests
jobs="$(nproc)"

echo "== normal build"
"$top/scripts/build.sh" "$top/build"
(cd "$top/build" && ctest --output-on-failure -j "$jobs")

echo "== build with sanitizers"
"$top/scripts/build.sh" "$top/build-sanitize" -DSANITIZE=ON
(cd "$top/build-sanitize" && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 ctest --output-on-failure -j "$jobs")

echo "== short fuzz runs"
mkdir -p "$top/build-fuzz"
for source in "$top"/fuzz/*.cpp; do
    target="$(basename "$source" .cpp)"
    log="$top/build-fuzz/$target.log"
    if ! "$top/scripts/fuzz.sh" "$target" 20 >"$log" 2>&1; then
        tail -n 40 "$log"
        echo "fuzz target $target failed, see $log" >&2
        exit 1
    fi
    echo "$target: $(grep -m1 -o 'Done [0-9]* runs' "$log"), $(grep -o 'cov: [0-9]* ft: [0-9]*' "$log" | tail -n 1)"
done
