#!/usr/bin/env bash
# Sets up what is missing, builds, and runs every test: once on the normal build and once on a
# build with AddressSanitizer and UndefinedBehaviorSanitizer. Then the optimised Release build
# with g++ and with clang++, each with its unit tests. Warnings are errors in all of them.
set -euo pipefail
top="$(cd "$(dirname "$0")" && pwd)"
"$top/scripts/install-deps.sh" --tests
jobs="$(nproc)"
strict=(-DWARNINGS_AS_ERRORS=ON)

echo "== normal build"
"$top/scripts/build.sh" "$top/build" "${strict[@]}"
(cd "$top/build" && ctest --output-on-failure -j "$jobs")

echo "== build with sanitizers"
"$top/scripts/build.sh" "$top/build-sanitize" "${strict[@]}" -DSANITIZE=ON
(cd "$top/build-sanitize" && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 ctest --output-on-failure -j "$jobs")

for compiler in g++ clang++; do
    echo "== Release build with $compiler"
    dir="$top/build-release-$compiler"
    CXX="$compiler" "$top/scripts/build.sh" "$dir" "${strict[@]}" -DCMAKE_BUILD_TYPE=Release
    (cd "$dir" && ctest --output-on-failure -j "$jobs" -LE e2e)
done
