#!/usr/bin/env python3
"""Time from a report's last byte to its complete PDF in the spooler's directory, for the
spooler of this build and, side by side, of an earlier build (--before-build DIR):

    python3 bench/spooler_latency_bench.py --build-dir build [--before-build DIR] [--runs 5]

A writer as the programs are now (LPT1 closed after the report) and one that keeps the FIFO open
(cat), with the scorer matrix and the standings of VINDEL01, printed by the real program."""

import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
import escp_pages  # noqa: E402
import tui  # noqa: E402


def pdfs(directory):
    return [n for n in os.listdir(directory) if n.endswith(".pdf") and not n.startswith(".")]


def latency(escp2pdf, report, keep_open, runs):
    seconds = []
    workdir = tempfile.mkdtemp(prefix="spooler-bench-")
    try:
        spooler = subprocess.Popen([escp2pdf, "--watch", "LPT1", "--to", "Druck"], cwd=workdir,
                                   stdin=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        fifo = os.path.join(workdir, "LPT1")
        directory = os.path.join(workdir, "Druck")
        deadline = time.monotonic() + 10
        while not os.path.exists(fifo) or not os.path.isdir(directory):
            if time.monotonic() > deadline:
                raise SystemExit("the spooler did not start")
            time.sleep(0.01)
        time.sleep(0.2)
        held = os.open(fifo, os.O_WRONLY) if keep_open else None
        try:
            for _ in range(runs):
                before = len(pdfs(directory))
                fd = held if keep_open else os.open(fifo, os.O_WRONLY)
                view = memoryview(report)
                while view:
                    view = view[os.write(fd, view):]
                if not keep_open:
                    os.close(fd)
                last_byte = time.perf_counter()
                while len(pdfs(directory)) == before:
                    time.sleep(0.001)
                seconds.append(time.perf_counter() - last_byte)
                time.sleep(0.3)
        finally:
            if held is not None:
                os.close(held)
            spooler.terminate()
            spooler.wait(10)
    finally:
        shutil.rmtree(workdir, ignore_errors=True)
    return seconds


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build-dir", required=True)
    parser.add_argument("--before-build")
    parser.add_argument("--runs", type=int, default=5)
    args = parser.parse_args()
    tui.BUILD_DIR = os.path.abspath(args.build_dir)
    builds = {"this build": os.path.join(tui.BUILD_DIR, "escp2pdf")}
    if args.before_build:
        builds = {"before": os.path.join(os.path.abspath(args.before_build), "escp2pdf"),
                  **builds}
    reports = {"scorer matrix": escp_pages.print_report("VINDEL01", "A", escp_pages.SCORER_GOALS),
               "standings": escp_pages.print_report("VINDEL01", "d", escp_pages.SCORER_GOALS)}
    print(f"{'spooler':11} {'report':14} {'writer':22} {'median ms':>10} {'worst ms':>9}")
    for build, escp2pdf in builds.items():
        for name, report in reports.items():
            for keep_open, writer in ((False, "closes LPT1 (programs)"), (True, "keeps it open (cat)")):
                seconds = latency(escp2pdf, report, keep_open, args.runs)
                print(f"{build:11} {name:14} {writer:22} {statistics.median(seconds) * 1000:10.1f} "
                      f"{max(seconds) * 1000:9.1f}")


if __name__ == "__main__":
    main()
