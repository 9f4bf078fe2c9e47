#!/usr/bin/env bash
# Runs one libFuzzer target of fuzz/ for a number of seconds: scripts/fuzz.sh TARGET SECONDS
# [libFuzzer options...], e.g. scripts/fuzz.sh key_decoder 1200 -jobs=4 -workers=4.
# Builds it with clang++ into build-fuzz/; starts from the seeds in fuzz/corpus/TARGET/ and
# keeps what adds coverage in build-fuzz/corpus/TARGET/ for the next run; a crashing input is
# written to build-fuzz/ and fails the run.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
if [ $# -lt 2 ]; then
    echo "usage: $0 TARGET SECONDS [libFuzzer options...]" >&2
    exit 2
fi
target="$1"
seconds="$2"
shift 2
dir="$top/build-fuzz"
cmake -S "$top" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
    -DFUZZ=ON -DWARNINGS_AS_ERRORS=ON -DBUILD_TESTING=OFF >/dev/null
cmake --build "$dir" --target "fuzz_$target" -j "$(nproc)"
corpus="$dir/corpus/$target"
mkdir -p "$corpus"
# A target whose input has words of its own (the keys of a file, say) lists them in fuzz/TARGET.dict.
dictionary=()
if [ -f "$top/fuzz/$target.dict" ]; then
    dictionary=(-dict="$top/fuzz/$target.dict")
fi
cd "$dir"
"$dir/fuzz/fuzz_$target" -max_total_time="$seconds" -print_final_stats=1 \
    -artifact_prefix="$dir/$target-" "${dictionary[@]}" "$@" "$corpus" "$top/fuzz/corpus/$target"
# Parallel jobs keep every input they found: only those that add coverage stay for the next run.
rm -rf "$corpus.merged"
mkdir "$corpus.merged"
"$dir/fuzz/fuzz_$target" -merge=1 "$corpus.merged" "$corpus" >/dev/null 2>&1
rm -rf "$corpus"
mv "$corpus.merged" "$corpus"
