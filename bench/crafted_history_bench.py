#!/usr/bin/env python3
"""Peak memory and time of "HTML-Seiten erzeugen" in VINDEL01 over a history that is damaged or
crafted: a stored place of 3,000,000, the largest and the smallest 32-bit integers, a label of
50 MB, and a sound history of 38 snapshots beside them. Two builds side by side, each under a
memory limit so that a build without checks cannot take the machine.

    python3 bench/crafted_history_bench.py --build-dir build [--before OLD_BUILD] [--limit-mb 4000]

Prints, per history and build: the exit status, seconds, peak resident memory (GNU time) and the
size of the phone page and the spreadsheet written."""

import argparse
import os
import re
import shutil
import sqlite3
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
import faults  # noqa: E402
import tui  # noqa: E402

CRAFTED = {
    "sound (38 snapshots)": None,
    "place 3,000,000": "UPDATE standing SET place = 3000000 WHERE line = 1",
    "points 2147483647": "UPDATE standing SET points = 2147483647",
    "place 2147483647": "UPDATE standing SET place = 2147483647 WHERE line = 1",
    "place -2147483648": "UPDATE standing SET place = -2147483648",
    "label of 50 MB": "UPDATE snapshot SET label = hex(zeroblob(25000000)) WHERE position = 1",
}


def write_pages(program, workdir, label):
    with tui.Terminal(program, workdir=workdir) as term:
        term.wait_for("Programm beenden")
        term.send("H", "backspace", label, "enter")
        term.wait_until(lambda s: faults.menu_shown(s) or "[program ended]" in s[0],
                        what="menu or the end", timeout=600)
        if faults.menu_shown(term.screen()):
            term.send("P")
        return term.wait_exit(timeout=600)


def history_of(build, directory):
    """A pool with a sound history of 38 matchdays, made by the build's VINDEL01."""
    faults.prepare(directory, faults.VINDEL01)
    for day in range(1, 39):
        write_pages(os.path.join(build, "VINDEL01"), directory, f"{day}. Spieltag")


def measure(build, pool, limit_kb, scratch):
    wrapper = os.path.join(scratch, "run-VINDEL01")
    times = os.path.join(scratch, "time.txt")
    with open(wrapper, "w") as f:
        f.write(f"#!/bin/sh\nulimit -v {limit_kb}\nexec /usr/bin/time -v -o '{times}' "
                f"'{os.path.join(build, 'VINDEL01')}' \"$@\"\n")
    os.chmod(wrapper, 0o755)
    status = write_pages(wrapper, pool, "39. Spieltag")
    with open(times) as f:
        report = f.read()
    elapsed = re.search(r"Elapsed \(wall clock\) time \(h:mm:ss or m:ss\): (\S+)", report)
    peak = re.search(r"Maximum resident set size \(kbytes\): (\d+)", report)
    seconds = 0.0
    for part in elapsed.group(1).split(":") if elapsed else []:
        seconds = seconds * 60 + float(part)

    def size(name):
        path = os.path.join(pool, "D", "HTML", name)
        return os.path.getsize(path) / 1e6 if os.path.exists(path) else 0

    return {"status": status, "seconds": seconds,
            "peak_mb": int(peak.group(1)) / 1024 if peak else 0,
            "page_mb": size("tortip.html"), "csv_mb": size("tortip-verlauf.csv")}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build-dir", default="build")
    parser.add_argument("--before", help="a build without the checks, measured beside it")
    parser.add_argument("--limit-mb", type=int, default=4000)
    args = parser.parse_args()
    builds = {"this build": os.path.abspath(args.build_dir)}
    if args.before:
        builds["before"] = os.path.abspath(args.before)
    scratch = tempfile.mkdtemp(prefix="crafted-history-")
    try:
        sound = os.path.join(scratch, "sound")
        history_of(builds["this build"], sound)
        print(f"{'history':24} {'build':11} {'status':>6} {'seconds':>8} {'peak MB':>8} "
              f"{'page MB':>8} {'CSV MB':>8}")
        for what, sql in CRAFTED.items():
            for name, build in builds.items():
                pool = os.path.join(scratch, "pool")
                shutil.rmtree(pool, ignore_errors=True)
                shutil.copytree(sound, pool)
                if sql is not None:
                    with sqlite3.connect(os.path.join(pool, "VINDEL01.sqlite")) as c:
                        c.execute(sql)
                result = measure(build, pool, args.limit_mb * 1024, scratch)
                print(f"{what:24} {name:11} {result['status']:6} {result['seconds']:8.2f} "
                      f"{result['peak_mb']:8.1f} {result['page_mb']:8.2f} "
                      f"{result['csv_mb']:8.2f}", flush=True)
    finally:
        shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    main()
