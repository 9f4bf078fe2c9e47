#!/usr/bin/env python3
"""Start-up time, terminal bytes per highlight move and idle CPU of the VINDEL01 main menu,
side by side with a `dialog --menu` of the same eight items in the same 80x25 pseudo terminal.

    python3 bench/menu_bench.py --build-dir build [--runs 20] [--baseline-build-dir OTHER]

Installs Debian's dialog when it is missing. Prints the medians and their ratios from one run;
with --baseline-build-dir also those of that build's VINDEL01 (one from before a change, say)."""

import argparse
import fcntl
import os
import re
import pty
import select
import shutil
import signal
import statistics
import struct
import subprocess
import sys
import tempfile
import termios
import time

ITEMS = ["Tore eingeben", "Spielstand anzeigen", "Tips anzeigen", "Alles drucken",
         "Spielstand drucken", "HTML-Seiten erzeugen", "Farben einstellen", "Programm beenden"]
QUIET = 0.25  # seconds without output that end a frame


class Run:
    def __init__(self, argv, cwd):
        self.started = time.perf_counter()
        pid, fd = pty.fork()
        if pid == 0:
            os.chdir(cwd)
            os.environ["TERM"] = "xterm-256color"
            os.environ.setdefault("LANG", "C.UTF-8")
            os.execvp(argv[0], argv)
        self.pid, self.fd = pid, fd
        fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
        os.kill(pid, signal.SIGWINCH)

    def read_until_quiet(self, done=lambda data: True, limit=10.0):
        """Output until `done` holds and the terminal has been quiet for a while; returns the
        bytes and the time the last of them arrived."""
        data, last = b"", time.perf_counter()
        deadline = time.perf_counter() + limit
        while time.perf_counter() < deadline:
            ready, _, _ = select.select([self.fd], [], [], QUIET)
            if not ready:
                if done(data):
                    break
                continue
            try:
                chunk = os.read(self.fd, 65536)
            except OSError:
                break
            if not chunk:
                break
            data += chunk
            last = time.perf_counter()
        return data, last

    def cpu_ticks(self):
        with open(f"/proc/{self.pid}/stat") as f:
            fields = f.read().rsplit(")", 1)[1].split()
        return int(fields[11]) + int(fields[12])  # utime + stime

    def close(self):
        try:
            os.kill(self.pid, signal.SIGTERM)
        except ProcessLookupError:
            pass
        os.waitpid(self.pid, 0)
        os.close(self.fd)


def full_menu(data):
    text = re.sub(r"\x1b(\[[0-9;?]*[A-Za-z]|[()][0-9A-Z]|[=>])", "", data.decode("utf-8", "replace"))
    return all(item in text for item in ITEMS)


def down_key(output):
    """Down as the terminal sends it: in application cursor mode when the program switched to it."""
    application = output.rfind(b"\x1b[?1h") > output.rfind(b"\x1b[?1l")
    return b"\x1bOB" if application else b"\x1b[B"


def measure_one(argv, cwd):
    run = Run(argv, cwd)
    shown, last = run.read_until_quiet(full_menu)
    if not full_menu(shown):
        raise SystemExit(f"{argv[0]} showed no menu: {shown[-300:]!r}")
    startup = last - run.started
    os.write(run.fd, down_key(shown))
    moved, _ = run.read_until_quiet(lambda d: len(d) > 0)
    run.close()
    return startup, len(moved)


def measure(programs, cwd, runs):
    """Medians of start-up and bytes per Down of each program; the programs take turns, so that
    a change in the machine's load falls on all of them alike."""
    startup = [[] for _ in programs]
    down_bytes = [[] for _ in programs]
    for _ in range(runs):
        for i, argv in enumerate(programs):
            start, moved = measure_one(argv, cwd)
            startup[i].append(start)
            down_bytes[i].append(moved)
    return ([statistics.median(times) for times in startup],
            [statistics.median(counts) for counts in down_bytes])


def idle_cpu(argv, cwd, seconds):
    run = Run(argv, cwd)
    run.read_until_quiet(full_menu)
    before = run.cpu_ticks()
    time.sleep(seconds)
    used = run.cpu_ticks() - before
    run.close()
    return used * 1000.0 / os.sysconf("SC_CLK_TCK")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build-dir", required=True)
    parser.add_argument("--runs", type=int, default=20)
    parser.add_argument("--idle-seconds", type=float, default=10.0)
    parser.add_argument("--baseline-build-dir",
                        help="a second build whose VINDEL01 is measured in the same run")
    args = parser.parse_args()

    if shutil.which("dialog") is None:
        sudo = [] if os.geteuid() == 0 else ["sudo"]
        subprocess.run(sudo + ["apt-get", "install", "-y", "-qq", "dialog"], check=True)

    ours = [os.path.join(os.path.abspath(args.build_dir), "VINDEL01")]
    theirs = ["dialog", "--menu", "Hauptmen\u00fc", "25", "80", "8"]
    for number, item in enumerate(ITEMS, 1):
        theirs += [str(number), item]

    programs = [("VINDEL01", ours)]
    if args.baseline_build_dir:
        baseline = os.path.join(os.path.abspath(args.baseline_build_dir), "VINDEL01")
        programs.append(("baseline", [baseline]))
    programs.append(("dialog", theirs))

    with tempfile.TemporaryDirectory() as cwd:
        starts, downs = measure([argv for _, argv in programs], cwd, args.runs)
        idle = [idle_cpu(argv, cwd, args.idle_seconds) for _, argv in programs]

    # Each program's figures, then each of ours over dialog's.
    names = [name for name, _ in programs]
    ratios = ["ratio" if len(names) == 2 else f"{name} ratio" for name in names[:-1]]

    def row(label, values, ratio=True):
        print(f"{label:32}" + "".join(f"{value:10.1f}" for value in values) +
              ("".join(f"{value / values[-1]:16.2f}" for value in values[:-1]) if ratio else ""))

    print(f"runs: {args.runs}, terminal 80x25, TERM=xterm-256color")
    print(f"{'':32}" + "".join(f"{name:>10}" for name in names) +
          "".join(f"{ratio:>16}" for ratio in ratios))
    row("start to full menu frame (ms)", [start * 1000 for start in starts])
    row("terminal bytes for one Down", downs)
    row(f"CPU while waiting {int(args.idle_seconds)} s (ms)", idle, ratio=False)


if __name__ == "__main__":
    sys.exit(main())
