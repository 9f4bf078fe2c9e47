#!/usr/bin/env bash
# Sets up what is missing, builds, and runs every test: once on the normal build and once on a
# build with AddressSanitizer and UndefinedBehaviorSanitizer. Then the optimised Release build
# with g++ and with clang++, each with its unit tests. Warnings are errors in all of them. Then
# each fuzz target for a while, and last the lint step, which fails on any finding. The phone
# pages' browser checks (label web) run in the normal build only: the pages are the same in all.
set -euo pipefail
top="$(cd "$(dirname "$0")" && pwd)"
"$top/scripts/install-deps.sh" --tests
"$top/scripts/web-tools.sh"
jobs="$(nproc)"
strict=(-DWARNINGS_AS_ERRORS=ON)

echo "== normal build"
"$top/scripts/build.sh" "$top/build" "${strict[@]}"
(cd "$top/build" && ctest --output-on-failure -j "$jobs")

echo "== build with sanitizers"
"$top/scripts/build.sh" "$top/build-sanitize" "${strict[@]}" -DSANITIZE=ON
(cd "$top/build-sanitize" && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 ctest --output-on-failure -j "$jobs" -LE web)

for compiler in g++ clang++; do
    echo "== Release build with $compiler"
    dir="$top/build-release-$compiler"
    CXX="$compiler" "$top/scripts/build.sh" "$dir" "${strict[@]}" -DCMAKE_BUILD_TYPE=Release
    (cd "$dir" && ctest --output-on-failure -j "$jobs" -LE 'e2e|web')
done

echo "== short fuzz runs"
mkdir -p "$top/build-fuzz"
# The targets fuzz/CMakeLists.txt declares (other sources there are parts of a target).
while read -r target; do
    log="$top/build-fuzz/$target.log"
    if ! "$top/scripts/fuzz.sh" "$target" 20 >"$log" 2>&1; then
        tail -n 40 "$log"
        echo "fuzz target $target failed, see $log" >&2
        exit 1
    fi
    echo "$target: $(grep -m1 -o 'Done [0-9]* runs' "$log"), $(grep -o 'cov: [0-9]* ft: [0-9]*' "$log" | tail -n 1)"
done < <(sed -n 's/^add_fuzz_target(\([a-z0-9_]*\) .*/\1/p' "$top/fuzz/CMakeLists.txt")

echo "== lint"
"$top/scripts/lint.sh"
