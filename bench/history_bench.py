#!/usr/bin/env python3
"""Reading the history: "HTML-Seiten erzeugen" in VINDEL01's largest pool (20 tippers, 66
scorers) over histories of 34, 340 and 3,400 snapshots, and `tippspiel verlauf` listing them
beside sqlite3's own listing of the same file, for one build or two side by side in one run.

    python3 bench/history_bench.py --build-dir build [--before OLD_BUILD] [--runs 10]

A build needs history_pages_bench (bench/history_pages_bench.cpp; for an older tree, add the
file and its target there). Each history is made once, by the first build's program for its
first snapshot and then copied row by row up to its size, and each build works on a copy of it.
Prints per size and build: the median milliseconds of the pages, the peak resident memory of
the process before the first command and at the end, the syncs (fsync, fdatasync) of one
command, and the median milliseconds of the listing against sqlite3's, with their ratio; with
two builds, whether the phone files they write from the same history are the same bytes."""

import argparse
import os
import shutil
import sqlite3
import statistics
import subprocess
import tempfile
import time

SIZES = (34, 340, 3400)


def make_history(build, directory, size):
    """The pool with `size` snapshots: the first one written by the program, the others copies
    of it under their own labels, with every tipper's points a little higher each time."""
    subprocess.run([os.path.join(build, "history_pages_bench"), "prepare", directory], check=True)
    with sqlite3.connect(os.path.join(directory, "VINDEL01.sqlite")) as db:
        (first,) = db.execute("SELECT id FROM snapshot").fetchone()
        for n in range(2, size + 1):
            cursor = db.execute(
                "INSERT INTO snapshot (position, label, taken) VALUES (?, ?, "
                "strftime('%Y-%m-%dT%H:%M:%SZ', '2026-08-01', ? || ' days'))",
                (n, f"{n}. Spieltag", str(n)))
            row = cursor.lastrowid
            db.execute("INSERT INTO value (snapshot, line, name, value) "
                       "SELECT ?, line, name, value FROM value WHERE snapshot = ?", (row, first))
            db.execute("INSERT INTO standing (snapshot, line, tipper, points, place) "
                       "SELECT ?, line, tipper, points + ?, place FROM standing "
                       "WHERE snapshot = ?", (row, n, first))


def median_ms(command, runs):
    times = []
    for _ in range(runs):
        started = time.perf_counter()
        subprocess.run(command, check=True, stdout=subprocess.DEVNULL)
        times.append((time.perf_counter() - started) * 1000)
    return statistics.median(times)


def syncs(build, pool, label, scratch):
    trace = os.path.join(scratch, "trace")
    subprocess.run(["strace", "-f", "-qq", "-e", "trace=fsync,fdatasync", "-o", trace,
                    os.path.join(build, "history_pages_bench"), "pages", pool, label, "1"],
                   check=True, stdout=subprocess.DEVNULL)
    with open(trace) as f:
        return sum(1 for line in f if "sync(" in line)


def measure(build, template, size, runs, scratch):
    pool = os.path.join(scratch, "pool")
    shutil.rmtree(pool, ignore_errors=True)
    shutil.copytree(template, pool, symlinks=True)
    label = f"{size}. Spieltag"
    out = subprocess.run([os.path.join(build, "history_pages_bench"), "pages", pool, label,
                          str(runs)], check=True, capture_output=True, text=True).stdout.split()
    pages_ms, before_kib, peak_kib = float(out[0]), int(out[1]), int(out[2])
    synced = syncs(build, pool, label, scratch) if shutil.which("strace") else -1
    tool = os.path.join(build, "tippspiel-werkzeug")
    listing = median_ms([tool, "verlauf", "-C", pool], runs)
    return pages_ms, before_kib / 1024, peak_kib / 1024, synced, listing


PHONE_FILES = ("tortip.html", "tortip.txt", "tortip-verlauf.csv", "tortip.xml")


def mended_pages(build, template, scratch):
    """The phone files a build writes from the history after `verlauf umbenennen 1`: made from
    the history alone, so two builds must write them byte for byte alike."""
    pool = os.path.join(scratch, "mended")
    shutil.rmtree(pool, ignore_errors=True)
    shutil.copytree(template, pool, symlinks=True)
    subprocess.run([os.path.join(build, "tippspiel-werkzeug"), "verlauf", "-C", pool,
                    "umbenennen", "1", "Erster"], check=True, stdout=subprocess.DEVNULL)
    files = {}
    for name in PHONE_FILES:
        with open(os.path.join(pool, "D", "HTML", name), "rb") as f:
            files[name] = f.read()
    return files


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build-dir", default="build")
    parser.add_argument("--before", help="an older build, measured beside it")
    parser.add_argument("--runs", type=int, default=10)
    args = parser.parse_args()
    builds = [("after", os.path.abspath(args.build_dir))]
    if args.before:
        builds.insert(0, ("before", os.path.abspath(args.before)))
    scratch = tempfile.mkdtemp(prefix="history-bench-")
    try:
        print(f"Medians of {args.runs} runs; memory in MiB; ratio: the tool's listing against "
              "sqlite3's\n")
        print(f"{'snapshots':>9} {'build':>7} {'pages ms':>9} {'mem before':>11} {'peak':>7} "
              f"{'syncs':>6} {'verlauf ms':>11} {'sqlite3 ms':>11} {'ratio':>6}")
        for size in SIZES:
            template = os.path.join(scratch, f"template-{size}")
            os.mkdir(template)
            make_history(builds[-1][1], template, size)
            database = os.path.join(template, "VINDEL01.sqlite")
            plain = median_ms(["sqlite3", database, "SELECT position, taken, label FROM snapshot "
                               "ORDER BY position"], args.runs)
            for name, build in builds:
                pages, before, peak, synced, listing = measure(build, template, size, args.runs,
                                                               scratch)
                print(f"{size:>9} {name:>7} {pages:>9.2f} {before:>11.1f} {peak:>7.1f} "
                      f"{synced:>6} {listing:>11.2f} {plain:>11.2f} {listing / plain:>6.1f}")
            if len(builds) == 2:
                same = mended_pages(builds[0][1], template, scratch) == \
                    mended_pages(builds[1][1], template, scratch)
                print(f"{'':>9} the phone files the two builds write from this history: "
                      f"{'byte for byte the same' if same else 'DIFFERENT'}")
    finally:
        shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    main()
