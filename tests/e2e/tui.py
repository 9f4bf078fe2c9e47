"""Drives the real programs in a real terminal: tmux at 80x25, keys typed with send-keys, the
screen read with capture-pane (text and colours). Standard library only."""

import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

BUILD_DIR = None

# ANSI colour number -> PC colour number.
ANSI_TO_PC = [0, 4, 2, 6, 1, 5, 3, 7]


def build_dir():
    return BUILD_DIR


def project_version():
    """The project's version as the build was configured with it."""
    with open(os.path.join(BUILD_DIR, "CMakeCache.txt")) as cache:
        for line in cache:
            if line.startswith("CMAKE_PROJECT_VERSION:"):
                return line.strip().split("=", 1)[1]
    raise AssertionError("no project version in CMakeCache.txt")


def cp437(text):
    """A str as the CP437 bytes the programs store."""
    return text.encode("cp437")


class Cell:
    __slots__ = ("char", "fg", "bg", "bold", "blink", "reverse", "underline")

    def __init__(self, char=" ", fg=None, bg=None, bold=False, blink=False, reverse=False,
                 underline=False):
        self.char, self.fg, self.bg = char, fg, bg
        self.bold, self.blink, self.reverse, self.underline = bold, blink, reverse, underline

    def colours(self):
        """(foreground, background) as PC colour numbers; None for the terminal's default."""
        return (self.fg, self.bg)

    def __repr__(self):
        return f"Cell({self.char!r}, fg={self.fg}, bg={self.bg}, bold={self.bold}, blink={self.blink})"


def _ansi_to_pc(n):
    return ANSI_TO_PC[n % 8] + (8 if n >= 8 else 0)


def parse_styled_line(line, state=None):
    """Cells of one line of `capture-pane -e` output. tmux carries colours over line ends, so
    pass the state the previous line left (it is updated in place)."""
    cells = []
    state = Cell() if state is None else state
    i = 0
    while i < len(line):
        m = re.match(r"\x1b\[([0-9;:]*)m", line[i:])
        if m:
            params = [int(p) if p else 0 for p in re.split(r"[;:]", m.group(1))] if m.group(1) else [0]
            k = 0
            while k < len(params):
                p = params[k]
                if p == 0:
                    state.__init__()
                elif p == 1:
                    state.bold = True
                elif p == 22:
                    state.bold = False
                elif p == 5:
                    state.blink = True
                elif p == 25:
                    state.blink = False
                elif p == 4:
                    state.underline = True
                elif p == 24:
                    state.underline = False
                elif p == 7:
                    state.reverse = True
                elif p == 27:
                    state.reverse = False
                elif 30 <= p <= 37:
                    state.fg = _ansi_to_pc(p - 30)
                elif 90 <= p <= 97:
                    state.fg = _ansi_to_pc(p - 90 + 8)
                elif p == 39:
                    state.fg = None
                elif 40 <= p <= 47:
                    state.bg = _ansi_to_pc(p - 40)
                elif 100 <= p <= 107:
                    state.bg = _ansi_to_pc(p - 100 + 8)
                elif p == 49:
                    state.bg = None
                elif p in (38, 48) and k + 2 < len(params) and params[k + 1] == 5:
                    value = _ansi_to_pc(params[k + 2]) if params[k + 2] < 16 else params[k + 2]
                    if p == 38:
                        state.fg = value
                    else:
                        state.bg = value
                    k += 2
                k += 1
            i += m.end()
            continue
        m = re.match(r"\x1b[^a-zA-Z]*[a-zA-Z]", line[i:])
        if m:  # other sequences carry no cell
            i += m.end()
            continue
        cells.append(Cell(line[i], state.fg, state.bg, state.bold, state.blink, state.reverse,
                          state.underline))
        i += 1
    return cells


class Terminal:
    """One program run in its own tmux server, 80x25, in a working directory of its own."""

    KEYS = {
        "up": "Up", "down": "Down", "left": "Left", "right": "Right", "enter": "Enter",
        "escape": "Escape", "page_down": "NPage", "page_up": "PPage", "home": "Home",
        "end": "End", "insert": "IC", "delete": "DC", "backspace": "BSpace", "tab": "Tab",
    }

    def __init__(self, program, workdir=None, columns=80, rows=25, term="tmux-256color", args=()):
        self.program = os.path.join(BUILD_DIR, program) if not os.path.isabs(program) else program
        self.args = "".join(f" '{arg}'" for arg in args)
        self.own_workdir = workdir is None
        self.workdir = workdir or tempfile.mkdtemp(prefix="pool-")
        os.makedirs(os.path.join(self.workdir, "D", "HTML"), exist_ok=True)
        self.socket = f"e2e-{os.getpid()}-{time.monotonic_ns()}"
        self.columns, self.rows, self.term = columns, rows, term
        # Named after the run, so that two programs may run side by side in one directory.
        self.status_file = os.path.join(self.workdir, f".exit-status-{self.socket}")
        self.stty_before = os.path.join(self.workdir, f".stty-before-{self.socket}")
        self.stty_after = os.path.join(self.workdir, f".stty-after-{self.socket}")
        self.stderr_file = os.path.join(self.workdir, f".stderr-{self.socket}")

    def tmux(self, *args, check=True):
        return subprocess.run(["tmux", "-L", self.socket, "-f", "/dev/null", *args],
                              check=check, capture_output=True, text=True)

    def start(self):
        for f in (self.status_file,):
            if os.path.exists(f):
                os.remove(f)
        script = (f"cd '{self.workdir}'; stty -g > '{self.stty_before}'; "
                  f"'{self.program}'{self.args} 2> '{self.stderr_file}'; "
                  f"echo $? > '{self.status_file}.tmp'; stty -g > '{self.stty_after}'; "
                  f"mv '{self.status_file}.tmp' '{self.status_file}'; echo '[program ended]'; "
                  f"sleep 600")
        self.tmux("start-server", ";", "set-option", "-g", "default-terminal", self.term, ";",
                  "new-session", "-d", "-x", str(self.columns), "-y", str(self.rows),
                  "sh", "-c", script)
        return self

    def __enter__(self):
        return self.start()

    def __exit__(self, *exc):
        self.stop()

    def stop(self):
        self.tmux("kill-server", check=False)
        if self.own_workdir:
            shutil.rmtree(self.workdir, ignore_errors=True)

    def pid(self):
        return int(self.tmux("display-message", "-p", "#{pane_pid}").stdout.strip())

    def program_pid(self):
        """The pid of the program itself (the child of the pane's shell)."""
        shell = self.pid()
        out = subprocess.run(["pgrep", "-P", str(shell)], capture_output=True, text=True).stdout.split()
        for pid in out:
            try:
                with open(f"/proc/{pid}/comm") as f:
                    if f.read().strip() == os.path.basename(self.program)[:15]:
                        return int(pid)
            except OSError:
                pass
        return None

    def send(self, *keys):
        """Named keys (see KEYS) or literal text."""
        for key in keys:
            if key in self.KEYS:
                self.tmux("send-keys", self.KEYS[key])
            else:
                self.tmux("send-keys", "-l", key)

    def paste(self, data):
        """Bytes as the terminal passes on a paste, unchanged."""
        path = os.path.join(self.workdir, ".paste")
        with open(path, "wb") as f:
            f.write(data)
        self.tmux("load-buffer", path)
        self.tmux("paste-buffer", "-d", "-r")

    def resize(self, columns, rows):
        self.tmux("resize-window", "-x", str(columns), "-y", str(rows))

    def screen(self):
        out = self.tmux("capture-pane", "-p").stdout.split("\n")
        lines = out[:self.rows] + [""] * max(0, self.rows - len(out))
        return [line.ljust(self.columns) for line in lines]

    def cells(self):
        out = self.tmux("capture-pane", "-p", "-e").stdout.split("\n")[:self.rows]
        grid = []
        state = Cell()
        for line in out:
            row = parse_styled_line(line, state)
            row += [Cell()] * (self.columns - len(row))
            grid.append(row)
        return grid

    def cursor(self):
        x, y = self.tmux("display-message", "-p", "#{cursor_x} #{cursor_y}").stdout.split()
        return int(x) + 1, int(y) + 1

    def text(self, column, row, length):
        """Screen text at 1-based (column, row)."""
        return self.screen()[row - 1][column - 1:column - 1 + length]

    def wait_for(self, text, timeout=10.0):
        deadline = time.monotonic() + timeout
        while True:
            screen = self.screen()
            if any(text in line for line in screen):
                return screen
            if time.monotonic() > deadline:
                raise AssertionError(f"{text!r} did not appear; screen:\n" + "\n".join(screen))
            time.sleep(0.05)

    def wait_until(self, predicate, timeout=10.0, what="condition"):
        deadline = time.monotonic() + timeout
        while True:
            screen = self.screen()
            if predicate(screen):
                return screen
            if time.monotonic() > deadline:
                raise AssertionError(f"{what} not met; screen:\n" + "\n".join(screen))
            time.sleep(0.05)

    def wait_exit(self, timeout=10.0):
        """The program's exit status, once it has ended."""
        deadline = time.monotonic() + timeout
        while not os.path.exists(self.status_file):
            if time.monotonic() > deadline:
                raise AssertionError("program did not end; screen:\n" + "\n".join(self.screen()))
            time.sleep(0.05)
        with open(self.status_file) as f:
            return int(f.read().strip())

    def stderr(self):
        """What the program wrote to its standard error (redirected to a file)."""
        with open(self.stderr_file, encoding="utf-8") as f:
            return f.read()

    def terminal_restored(self):
        with open(self.stty_before) as a, open(self.stty_after) as b:
            return a.read() == b.read()

    def file(self, name):
        with open(os.path.join(self.workdir, name), "rb") as f:
            return f.read()

    def write_file(self, name, data):
        with open(os.path.join(self.workdir, name), "wb") as f:
            f.write(data)

    def exists(self, name):
        return os.path.exists(os.path.join(self.workdir, name))


def main():
    """Entry point of every e2e script: python3 test_x.py --build-dir DIR."""
    global BUILD_DIR
    parser = argparse.ArgumentParser()
    parser.add_argument("--build-dir", required=True)
    args, rest = parser.parse_known_args()
    BUILD_DIR = os.path.abspath(args.build_dir)
    unittest.main(module="__main__", argv=[sys.argv[0], *rest], verbosity=2)
