#!/usr/bin/env python3
"""Time to convert the scorer matrix report ("Alles drucken" of VINDEL01, printed by the real
program) and a stream of 100 pages with escp2pdf, and the size of each PDF, side by side.

    python3 bench/escp2pdf_bench.py --build-dir build [--runs 10] [--baseline-build-dir DIR]

Prints the median and the fastest of the runs and the PDF sizes from one run; with a baseline (a
build of another commit) the same for its escp2pdf on the same streams, and the ratios of the
PDF sizes, side by side."""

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


def timed(escp2pdf, stream, pdf, runs):
    seconds = []
    for _ in range(runs):
        started = time.perf_counter()
        subprocess.run([escp2pdf, "-o", pdf, stream], check=True)
        seconds.append(time.perf_counter() - started)
    return seconds


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build-dir", required=True)
    parser.add_argument("--runs", type=int, default=10)
    parser.add_argument("--baseline-build-dir")
    args = parser.parse_args()
    tui.BUILD_DIR = os.path.abspath(args.build_dir)
    converters = {"": escp_pages.escp2pdf()}
    if args.baseline_build_dir:
        converters = {"baseline": os.path.join(os.path.abspath(args.baseline_build_dir),
                                               "escp2pdf"),
                      "this build": converters[""]}

    directory = tempfile.mkdtemp(prefix="escp2pdf-bench-")
    try:
        streams = {
            "scorer matrix": escp_pages.print_report("VINDEL01", "A", escp_pages.SCORER_GOALS),
            "100 pages": escp_pages.hundred_pages(),
        }
        print(f"{'stream':15} {'converter':11} {'bytes in':>10} {'pages':>6} {'median ms':>10} "
              f"{'best ms':>8} {'PDF bytes':>10} {'PDF bytes/page':>15} {'size ratio':>10}")
        for name, data in streams.items():
            stream = os.path.join(directory, name.replace(" ", "-"))
            with open(stream, "wb") as f:
                f.write(data)
            first_size = None
            for converter, escp2pdf in converters.items():
                pdf = stream + ".pdf"
                seconds = timed(escp2pdf, stream, pdf, args.runs)
                pages = len(escp_pages.pages(pdf))
                size = os.path.getsize(pdf)
                first_size = first_size or size
                print(f"{name:15} {converter:11} {len(data):10} {pages:6} "
                      f"{statistics.median(seconds) * 1000:10.1f} {min(seconds) * 1000:8.1f} "
                      f"{size:10} {size / pages:15.0f} {size / first_size:10.2f}")
    finally:
        shutil.rmtree(directory, ignore_errors=True)


if __name__ == "__main__":
    main()
