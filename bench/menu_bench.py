#!/usr/bin/env python3
"""Start-up time, terminal bytes per highlight move and idle CPU of the VINDEL01 main menu,
side by side with a `dialog --menu` of the same eight items in the same 80x25 pseudo terminal.

    python3 bench/menu_bench.py --build-dir build [--runs 20]

Installs Debian's dialog when it is missing. Prints the medians and their ratios from one run."""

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


def measure(argv, cwd, runs):
    startup, down_bytes = [], []
    for _ in range(runs):
        run = Run(argv, cwd)
        shown, last = run.read_until_quiet(full_menu)
        if not full_menu(shown):
            raise SystemExit(f"{argv[0]} showed no menu: {shown[-300:]!r}")
        startup.append(last - run.started)
        os.write(run.fd, down_key(shown))
        moved, _ = run.read_until_quiet(lambda d: len(d) > 0)
        down_bytes.append(len(moved))
        run.close()
    return statistics.median(startup), statistics.median(down_bytes)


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
    args = parser.parse_args()

    if shutil.which("dialog") is None:
        sudo = [] if os.geteuid() == 0 else ["sudo"]
        subprocess.run(sudo + ["apt-get", "install", "-y", "-qq", "dialog"], check=True)

    ours = [os.path.join(os.path.abspath(args.build_dir), "VINDEL01")]
    theirs = ["dialog", "--menu", "Hauptmen\u00fc", "25", "80", "8"]
    for number, item in enumerate(ITEMS, 1):
        theirs += [str(number), item]

    with tempfile.TemporaryDirectory() as cwd:
        our_start, our_bytes = measure(ours, cwd, args.runs)
        their_start, their_bytes = measure(theirs, cwd, args.runs)
        our_idle = idle_cpu(ours, cwd, args.idle_seconds)
        their_idle = idle_cpu(theirs, cwd, args.idle_seconds)

    print(f"runs: {args.runs}, terminal 80x25, TERM=xterm-256color")
    print(f"{'':34}{'VINDEL01':>12}{'dialog':>12}{'ratio':>10}")
    print(f"{'start to full menu frame (ms)':34}{our_start * 1000:12.1f}{their_start * 1000:12.1f}"
          f"{our_start / their_start:10.2f}")
    print(f"{'terminal bytes for one Down':34}{our_bytes:12.0f}{their_bytes:12.0f}"
          f"{our_bytes / their_bytes:10.2f}")
    print(f"{'CPU while waiting ' + str(int(args.idle_seconds)) + ' s (ms)':34}{our_idle:12.1f}"
          f"{their_idle:12.1f}")


if __name__ == "__main__":
    sys.exit(main())
