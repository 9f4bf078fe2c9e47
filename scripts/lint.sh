#!/usr/bin/env bash
# Checks the C++ sources: clang-format (the repo's .clang-format), clang-tidy (the repo's
# .clang-tidy, on the compile commands of build/) and cppcheck; and the shell scripts (scripts/*,
# the launcher among them, test.sh, start.sh) with shellcheck. Fails on any finding.
# scripts/lint.sh [FILE...] checks only those files; by default every tracked one.
set -uo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
cd "$top" || exit 1
"$top/scripts/install-deps.sh" --tests || exit 1
jobs="$(nproc)"
if [ ! -f build/compile_commands.json ]; then
    cmake -S "$top" -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null || exit 1
fi

if (($# > 0)); then
    files=()
    scripts=()
    for file in "$@"; do
        case "$file" in
            *.cpp | *.h) files+=("$file") ;;
            *) scripts+=("$file") ;;
        esac
    done
else
    mapfile -t files < <(git ls-files '*.cpp' '*.h')
    mapfile -t scripts < <(git ls-files 'scripts/*' test.sh start.sh)
fi
# clang-tidy and cppcheck need a file's compile command: the sources the build compiles.
compiled=()
for file in "${files[@]}"; do
    if [[ "$file" == *.cpp ]] && grep -q "\"file\": \"$top/$file\"" build/compile_commands.json; then
        compiled+=("$file")
    fi
done
failed=()

echo "== clang-format"
if ((${#files[@]} > 0)); then
    clang-format --dry-run --Werror "${files[@]}" || failed+=(clang-format)
fi

echo "== clang-tidy"
if ((${#compiled[@]} > 0)); then
    printf '%s\n' "${compiled[@]}" |
        xargs -P "$jobs" -n 1 clang-tidy -p build --quiet --warnings-as-errors='*' \
            --extra-arg=-Wno-unknown-warning-option 2>/dev/null ||
        failed+=(clang-tidy)
fi

echo "== cppcheck"
if ((${#compiled[@]} > 0)); then
    filters=()
    for file in "${compiled[@]}"; do
        filters+=("--file-filter=$file")
    done
    cppcheck --project=build/compile_commands.json "${filters[@]}" --library=googletest \
        --enable=warning,performance,portability --inline-suppr --error-exitcode=1 -q \
        -j "$jobs" --std=c++20 || failed+=(cppcheck)
fi

echo "== shellcheck"
if ((${#scripts[@]} > 0)); then
    shellcheck "${scripts[@]}" || failed+=(shellcheck)
fi

if ((${#failed[@]} > 0)); then
    echo "lint findings from: ${failed[*]}" >&2
    exit 1
fi
echo "lint: no findings"
