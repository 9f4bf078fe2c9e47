#!/usr/bin/env bash
# Sets up what is missing, builds the programs, and starts one in the pool directory pool/:
#   ./start.sh            starts VINDEL01 (scorer tips)
#   ./start.sh marost01   starts marost01 (table tips)
# Only the programs are built, optimised, in build-start/; ./test.sh builds everything else.
set -euo pipefail
top="$(cd "$(dirname "$0")" && pwd)"
program="${1:-VINDEL01}"
case "$program" in
    VINDEL01 | marost01) ;;
    *)
        echo "usage: $0 [VINDEL01|marost01]" >&2
        exit 2
        ;;
esac
"$top/scripts/install-deps.sh" --run
build="$top/build-start"
echo "Baue VINDEL01, marost01 und escp2pdf in build-start/ …"
if [ ! -f "$build/CMakeCache.txt" ]; then
    mkdir -p "$build"
    # Ninja finds a built tree up to date at once, where make takes a second to look.
    if ! cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
        >"$build/configure.log" 2>&1; then
        cat "$build/configure.log" >&2
        rm -f "$build/CMakeCache.txt"
        exit 1
    fi
fi
# With the pool tool, which the launcher asks for the pool's settings and its rules.
cmake --build "$build" -j "$(nproc)" --target VINDEL01 marost01 escp2pdf tippspiel-werkzeug
# The launcher makes pool/ a pool (the checkout's own, so without asking), runs the PDF printer on
# LPT1 and publishes changed pages.
PATH="$build:$PATH" exec "$top/scripts/tippspiel" "$program" --neu "$top/pool"
