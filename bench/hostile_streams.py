#!/usr/bin/env python3
"""Time and peak memory of escp2pdf on printer streams that no report sends but a faulty or
hostile writer might: a page overprinted with bit-image lines, a page of lines at line spacing 0,
a flood of form feeds, and a page of dots that merge into nothing. Two builds side by side, each
under a memory limit so that a build without caps cannot take the machine.

    python3 bench/hostile_streams.py --build-dir build [--before OLD/escp2pdf] [--limit-mb 12000]

Prints, per stream and build: the exit status, seconds, peak resident memory, PDF size and pages."""

import argparse
import os
import re
import subprocess
import sys
import tempfile


def bit_image_page(size=1_900_000):
    """ESC * 39 (24 pins, 180 dpi) lines of 480 columns, all on one page: each line returns to
    its start (CR) and moves down 1/180 inch, overprinting the last."""
    line = b"\x1b*\x27\xe0\x01" + bytes(((c * 37) % 251) for c in range(480 * 3)) + b"\r\x1bJ\x01"
    count = size // len(line)
    return b"\x1b3\x00" + line * count


def zero_spacing_page(lines=120_000):
    """Lines of text at line spacing 0: all on the first line of one page."""
    return b"\x1b3\x00" + b"".join(b"Zeile %6d: Spielstand Torschuetzen und Tabellentip\r\n" % i
                                    for i in range(lines))


def form_feeds(count=3_000_000):
    return b"Seite\r\n" + b"\x0c" * count


def checkerboard_page(size=8_000_000):
    """The worst for merged dots: ESC * 72 (48 pins, 360 dpi), alternate dots set, every line
    back at its start: no two dots touch."""
    line = b"\x1b*\x48\x40\x0b" + (bytes([0xAA] * 6 + [0x55] * 6) * 1440) + b"\r"
    return b"\x1b3\x00" + line * (size // len(line))


STREAMS = {
    "bit-image page (1.9 MB)": bit_image_page,
    "120000 lines at spacing 0": zero_spacing_page,
    "3 million form feeds": form_feeds,
    "checkerboard dots (8 MB)": checkerboard_page,
}


def measure(binary, stream_path, limit_kb, directory):
    out = os.path.join(directory, "out.pdf")
    if os.path.exists(out):
        os.unlink(out)
    command = f"ulimit -v {limit_kb}; exec /usr/bin/time -v {binary} -o {out} {stream_path}"
    run = subprocess.run(["bash", "-c", command], capture_output=True, text=True, timeout=900)
    elapsed = re.search(r"Elapsed \(wall clock\) time \(h:mm:ss or m:ss\): (\S+)", run.stderr)
    peak = re.search(r"Maximum resident set size \(kbytes\): (\d+)", run.stderr)
    seconds = 0.0
    if elapsed:
        for part in elapsed.group(1).split(":"):
            seconds = seconds * 60 + float(part)
    pages = "-"
    if run.returncode == 0 and os.path.exists(out):
        info = subprocess.run(["pdfinfo", out], capture_output=True, text=True).stdout
        found = re.search(r"Pages:\s+(\d+)", info)
        pages = found.group(1) if found else "?"
    messages = [line for line in run.stderr.splitlines() if line.startswith("escp2pdf:")]
    return {
        "status": run.returncode,
        "seconds": seconds,
        "peak_mb": int(peak.group(1)) / 1024 if peak else 0,
        "pdf_mb": os.path.getsize(out) / 1e6 if os.path.exists(out) else 0,
        "pages": pages,
        "messages": messages,
    }


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build-dir", default="build")
    parser.add_argument("--before", help="an escp2pdf to compare with")
    parser.add_argument("--limit-mb", type=int, default=12000)
    parser.add_argument("--only", help="a word of the stream names")
    arguments = parser.parse_args()
    builds = [("after", os.path.join(arguments.build_dir, "escp2pdf"))]
    if arguments.before:
        builds.insert(0, ("before", arguments.before))
    with tempfile.TemporaryDirectory(prefix="hostile-") as directory:
        for name, make in STREAMS.items():
            if arguments.only and arguments.only not in name:
                continue
            path = os.path.join(directory, "stream.prn")
            with open(path, "wb") as f:
                f.write(make())
            print(f"{name}: {os.path.getsize(path) / 1e6:.1f} MB of stream")
            for label, binary in builds:
                r = measure(binary, path, arguments.limit_mb * 1024, directory)
                print(f"  {label:6} status {r['status']:3}  {r['seconds']:7.2f} s  "
                      f"peak {r['peak_mb']:8.1f} MB  PDF {r['pdf_mb']:8.2f} MB  pages {r['pages']}")
                for message in r["messages"][:3]:
                    print(f"         {message}")
            sys.stdout.flush()


if __name__ == "__main__":
    main()
