#!/usr/bin/env python3
"""Time from ./start.sh to the main menu on a fresh clone (which builds the programs first) and on
the second start (which finds them built), in an 80x25 pseudo terminal.

    python3 bench/start_bench.py [--repository .] [--second-runs 5]
    python3 bench/start_bench.py --second-only CHECKOUT... [--second-runs 5]

Clones the committed state of the repository into a temporary directory, so that nothing of the
checkout's own build is reused; the Debian packages must be present already (otherwise the first
start also installs them). Prints both times, their ratio, what the terminal showed while
building, and the load average before and after, since other builds on the machine slow it down.
With --second-only, only the second start of checkouts started once before (their build-start/
built), in turns, side by side: a tree before a change beside one after it."""

import argparse
import fcntl
import os
import pty
import re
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

sys.path.insert(0, os.path.dirname(__file__))
from menu_bench import full_menu  # noqa: E402

TOP = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def start(checkout, limit):
    """Seconds from ./start.sh to the full menu, and everything the terminal showed before it."""
    started = time.perf_counter()
    pid, fd = pty.fork()
    if pid == 0:
        fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
        os.chdir(checkout)
        os.environ["TERM"] = "xterm-256color"
        os.environ.setdefault("LANG", "C.UTF-8")
        os.execv("./start.sh", ["./start.sh"])
    data, deadline = b"", started + limit
    try:
        while not full_menu(data):
            if time.perf_counter() > deadline:
                raise SystemExit(f"no menu after {limit} s: {data[-400:]!r}")
            ready, _, _ = select.select([fd], [], [], 0.05)
            if ready:
                try:
                    chunk = os.read(fd, 65536)
                except OSError:
                    chunk = b""
                if not chunk:
                    raise SystemExit(f"start.sh ended before the menu: {data[-400:]!r}")
                data += chunk
        shown = time.perf_counter() - started
        os.write(fd, b"P")
        end = time.perf_counter() + 10
        while time.perf_counter() < end:
            done, _ = os.waitpid(pid, os.WNOHANG)
            if done:
                break
            if select.select([fd], [], [], 0.05)[0]:
                try:
                    os.read(fd, 65536)
                except OSError:
                    pass
        else:
            os.kill(pid, signal.SIGTERM)
            os.waitpid(pid, 0)
    finally:
        os.close(fd)
    return shown, data.decode("utf-8", "replace")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--repository", default=TOP)
    parser.add_argument("--second-runs", type=int, default=5)
    parser.add_argument("--limit", type=float, default=600.0)
    parser.add_argument("--second-only", nargs="+", metavar="CHECKOUT")
    args = parser.parse_args()

    if args.second_only:
        seconds = {checkout: [] for checkout in args.second_only}
        for _ in range(args.second_runs):
            for checkout in args.second_only:
                seconds[checkout].append(start(os.path.abspath(checkout), args.limit)[0])
        print(f"load average {os.getloadavg()[0]:.1f}; second start to menu, median of "
              f"{args.second_runs} (s):")
        for checkout, times in seconds.items():
            print(f"{statistics.median(times):8.3f}  {checkout}")
        return

    load_before = os.getloadavg()
    with tempfile.TemporaryDirectory(prefix="start-bench-") as tmp:
        checkout = os.path.join(tmp, "clone")
        subprocess.run(["git", "clone", "-q", args.repository, checkout], check=True)
        first, shown = start(checkout, args.limit)
        load_after = os.getloadavg()
        seconds = [start(checkout, args.limit)[0] for _ in range(args.second_runs)]
        built = sorted(name for name in os.listdir(os.path.join(checkout, "build-start"))
                       if os.access(os.path.join(checkout, "build-start", name), os.X_OK)
                       and os.path.isfile(os.path.join(checkout, "build-start", name)))
        shutil.rmtree(checkout, ignore_errors=True)

    text = re.sub(r"\x1b(\[[0-9;?]*[A-Za-z]|[()][0-9A-Z]|[=>])", "", shown)
    # Ninja counts steps ([12/80]), make percentages ([ 15%]).
    progress = re.findall(r"\[\s*\d+(?:%|/\d+)\]", text)
    second = statistics.median(seconds)
    print(f"cores: {os.cpu_count()}, load average before {load_before[0]:.1f}, "
          f"after the first start {load_after[0]:.1f}")
    print(f"{'fresh clone to menu (s)':32}{first:10.2f}")
    print(f"{'second start to menu (s)':32}{second:10.2f}   (median of {len(seconds)})")
    print(f"{'ratio first / second':32}{first / second:10.1f}")
    print(f"programs built: {', '.join(built)}")
    print(f"shown while building: {'Baue' in text and 'a Baue line' or 'no Baue line'}, "
          f"{len(progress)} progress lines, last {progress[-1] if progress else 'none'}")


if __name__ == "__main__":
    main()
