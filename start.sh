#!/usr/bin/env bash
# Sets up what is missing, builds, and starts a program in the pool's working directory pool/:
#   ./start.sh            starts VINDEL01 (scorer tips)
#   ./start.sh marost01   starts marost01 (table tips)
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
"$top/scripts/install-deps.sh"
"$top/scripts/build.sh" "$top/build" >/dev/null
mkdir -p "$top/pool/D/HTML"
# The site's style sheet and third page, unless the organiser keeps other ones there.
for page in formate.css butips.htm; do
    [ -e "$top/pool/D/HTML/$page" ] || cp "$top/web/$page" "$top/pool/D/HTML/$page"
done
# The season files to edit for a new season; the organiser's own are never overwritten.
for season in VINDEL01.toml marost01.toml; do
    [ -e "$top/pool/$season" ] || cp "$top/seasons/$season" "$top/pool/$season"
done
# Reports become PDFs in pool/Druck/ unless LPT1 is bound to a printer of the organiser's own.
exec "$top/scripts/run-pool.sh" "$top/build" "$top/pool" "$program"
