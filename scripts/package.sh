#!/usr/bin/env bash
# Builds the Debian package with Debian's build flags: scripts/package.sh [DIR [cmake options...]]
# configures and builds the programs in DIR (standard: build-package/ of the checkout) and makes
# tippspiel_<version>_<arch>.deb there.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
dir="${1:-$top/build-package}"
shift || true
cmake -S "$top" -B "$dir" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DDEBIAN_BUILD_FLAGS=ON \
    "$@" >/dev/null
cmake --build "$dir" -j "$(nproc)"
cd "$dir"
cpack -G DEB
