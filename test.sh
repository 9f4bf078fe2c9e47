#!/usr/bin/env bash
# Sets up what is missing, builds, and runs every test: once on the normal build and once on a
# build with AddressSanitizer and UndefinedBehaviorSanitizer.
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
