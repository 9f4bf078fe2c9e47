#!/usr/bin/env bash
# Runs a program in a pool's working directory with a PDF printer on LPT1:
#   scripts/run-pool.sh BUILD_DIR POOL_DIR PROGRAM
# While the program runs, escp2pdf reads LPT1 and writes every report as a PDF into Druck/,
# unless the organiser has bound LPT1 himself: a link (to a printer device) or a plain file is
# left alone, and so is a FIFO when TIPPSPIEL_SPOOLER=aus says it belongs to a spooler of his own.
# TIPPSPIEL_DRUCKER=QUEUE also hands every PDF to that print queue (standard: the default one).
set -uo pipefail
build="$1"
pool="$2"
program="$3"
cd "$pool" || exit 1

own_printer() {
    [ -L LPT1 ] && return 0
    [ -e LPT1 ] && [ ! -p LPT1 ] && return 0
    [ -p LPT1 ] && [ "${TIPPSPIEL_SPOOLER:-an}" = aus ] && return 0
    return 1
}

if own_printer; then
    exec "$build/$program"
fi

mkdir -p Druck
spooler=""
stop_spooler() {
    if [ -n "$spooler" ]; then
        # The spooler finishes the job in progress before it ends.
        kill -TERM "$spooler" 2>/dev/null
        wait "$spooler" 2>/dev/null
        spooler=""
    fi
}
trap stop_spooler EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM
# Its messages go to a log: on the terminal they would run through the program's screen. It
# ignores a hang-up, so that a closed terminal still lets it finish the report in progress.
print=()
case "${TIPPSPIEL_DRUCKER:-}" in
    "") ;;
    standard) print=(--print) ;;
    *) print=(--print "$TIPPSPIEL_DRUCKER") ;;
esac
(trap '' HUP && exec "$build/escp2pdf" --watch LPT1 --to Druck "${print[@]}" 2>>Druck/escp2pdf.log) &
spooler=$!
for _ in $(seq 100); do
    [ -p LPT1 ] && break
    sleep 0.02
done
"$build/$program"
exit $?
