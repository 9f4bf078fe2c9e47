"""What the converter journeys share: the reports made by the real programs, escp2pdf run on
them, and the PDF read back with poppler (pdftotext -bbox, pdfinfo, pdftoppm); and where the ESC/P
geometry puts each word of a report, worked out from its bytes."""

import os
import platform
import re
import signal
import subprocess
import time
import unittest
import xml.etree.ElementTree as ElementTree

import tui

# Lengths in points. Single sheets leave 3 mm at the sides and 4.2 mm at the top; the line is at
# most 8 inches wide, and a character cell is 24 pins of 1/180 inch high.
POINTS_PER_UNIT = 72 / 360
LEFT = 3 / 25.4 * 72
TOP = 4.2 / 25.4 * 72
RIGHT = LEFT + 8 * 72
CELL_HEIGHT = 48 * POINTS_PER_UNIT
# Characters stand on a baseline 20/180 inch below the top of their cell, 5/6 of its height. The
# face's ascent fills the cell above it, its descent goes below: DejaVu Sans Mono has an ascent of
# 928 and a descent of 235 per 1000 of the em, so its glyph box is this share of the cell height.
BASELINE = 40 * POINTS_PER_UNIT
ASCENT_SHARE = 928 / (928 + 235)
GLYPH_BOX = 5 / 6 / ASCENT_SHARE
A4 = (595.276, 841.89)

BOX_CHARACTERS = {0xB3, 0xC4, 0xC5}

# Goals (VINDEL01) and current places (marost01) that give points of one to three digits (a
# fourth digit would shift the rest of its row, by design of the report).
SCORER_GOALS = bytes((i * 7) % 19 for i in range(45))
TABLE_PLACES = bytes([3, 1, 2, 5, 4, 7, 6, 9, 8, 11, 10, 13, 12, 15, 14, 18, 16, 17])


def escp2pdf():
    return os.path.join(tui.build_dir(), "escp2pdf")


def print_report(program, key, data=None):
    """The bytes one report sends into a plain LPT1 file, printed by the real program from the
    data file given (or none)."""
    term = tui.Terminal(program)
    term.write_file("LPT1", b"")
    if data is not None:
        term.write_file("VINDEL01.DAT" if program == "VINDEL01" else "marost01.dat", data)
    with term:
        term.wait_for("Programm beenden")
        term.send(key, "P")
        status = term.wait_exit()
        if status != 0:
            raise AssertionError(f"{program} ended with {status}: {term.stderr()}")
        return term.file("LPT1")


def words(pdf, page=1):
    """(text, x_min, y_min, x_max, y_max) of every word on a page, in points."""
    out = subprocess.run(["pdftotext", "-bbox", "-f", str(page), "-l", str(page), pdf, "-"],
                         check=True, capture_output=True).stdout
    root = ElementTree.fromstring(re.sub(rb'xmlns="[^"]*"', b"", out))
    return [(w.text, float(w.get("xMin")), float(w.get("yMin")), float(w.get("xMax")),
             float(w.get("yMax"))) for w in root.iter("word")]


def pages(pdf):
    """The page sizes (width, height) of a PDF in points."""
    out = subprocess.run(["pdfinfo", "-f", "1", "-l", "9999", pdf], check=True,
                         capture_output=True, text=True).stdout
    return [(float(w), float(h)) for w, h in re.findall(r"Page +\d+ size: +([\d.]+) x ([\d.]+)", out)]


def grey_pixels(pdf, dpi):
    """The first page as rows of grey levels (bytes, 0 black)."""
    pgm = subprocess.run(["pdftoppm", "-gray", "-r", str(dpi), "-f", "1", "-l", "1", pdf],
                         check=True, capture_output=True).stdout
    m = re.match(rb"P5\s+(\d+)\s+(\d+)\s+(\d+)\s", pgm)
    width, height = int(m.group(1)), int(m.group(2))
    data = pgm[m.end():]
    return [data[y * width:(y + 1) * width] for y in range(height)]


class Cell:
    __slots__ = ("byte", "x", "top", "width", "height", "script")

    def __init__(self, byte, x, top, width, height, script):
        self.byte, self.x, self.top, self.width, self.height = byte, x, top, width, height
        self.script = script


def layout(stream):
    """Lines of character cells, as the commands the reports send place them: [(top of the
    line, [Cell...])] in points. A small model of the printer for exactly these commands."""
    pica, condensed, double_width, double_height = True, False, False, False
    centred, script, spacing = False, None, 60
    lines = []
    top = TOP
    cells = []
    i = 0

    def end_line():
        if centred and cells:
            start, end = cells[0].x, cells[-1].x + cells[-1].width
            shift = LEFT + (RIGHT - LEFT - (end - start)) / 2 - start
            for cell in cells:
                cell.x += shift
        lines.append((top, list(cells)))
        cells.clear()

    x = LEFT
    while i < len(stream):
        b = stream[i]
        i += 1
        if b == 0x1B:
            command = stream[i:i + 1]
            i += 1
            if command in (b"U", b"w", b"W", b"a", b"S", b"+"):
                n = stream[i]
                i += 1
                if command == b"w":
                    double_height = n == 1
                elif command == b"W":
                    double_width = n == 1
                elif command == b"a":
                    centred = n == 1
                elif command == b"S":
                    script = "sub" if n == 1 else "super"
                elif command == b"+":
                    spacing = n
            elif command == b"P":
                pica = True
            elif command == b"M":
                pica = False
            elif command == b"\x0f":
                condensed = True
            elif command == b"T":
                script = None
            elif command == b"2":
                spacing = 60
            else:
                raise ValueError(f"command ESC {command!r} not in the model")
        elif b == 0x12:
            condensed = False
        elif b == 0x0D:
            x = LEFT
        elif b == 0x0A:
            end_line()
            top += spacing * POINTS_PER_UNIT
        else:
            # Pica 36/360 inch, elite 30; condensed 17.14 and 20 characters per inch.
            width = (21 if condensed else 36) if pica else (18 if condensed else 30)
            width *= (2 if double_width else 1) * POINTS_PER_UNIT
            height, cell_top = CELL_HEIGHT, top
            if double_height:
                # Twice as high on the same baseline.
                height, cell_top = 2 * CELL_HEIGHT, top - BASELINE
            elif script:
                height = CELL_HEIGHT * 2 / 3
                cell_top = top + (CELL_HEIGHT - height if script == "sub" else 0)
            cells.append(Cell(b, x, cell_top, width, height, script))
            x += width
    if cells:
        end_line()
    return lines


def expected_words(stream):
    """(text, x_min, y_min, x_max, y_max) of every word, as pdftotext -bbox gives them: printed
    characters between blanks and rules, split where the script changes."""
    found = []
    for _, cells in layout(stream):
        word = []
        for cell in cells + [None]:
            ends = (cell is None or cell.byte == 0x20 or cell.byte in BOX_CHARACTERS or
                    (word and cell.script != word[-1].script))
            if ends and word:
                text = bytes(c.byte for c in word).decode("cp437")
                found.append((text, word[0].x, word[0].top, word[-1].x + word[-1].width,
                              word[0].top + word[0].height * GLYPH_BOX))
                word = []
            if cell is not None and cell.byte != 0x20 and cell.byte not in BOX_CHARACTERS:
                word.append(cell)
    return found


def rule_columns(stream, line_number):
    """The x of the middle of every vertical line (0xB3) on a line of the report, in points."""
    _, cells = layout(stream)[line_number]
    return [cell.x + cell.width / 2 for cell in cells if cell.byte == 0xB3]


class Spooler:
    """escp2pdf --watch LPT1 --to DIR running in a working directory, its standard error in a
    file there."""

    # The time of the job, its first line of text (when it has one) and a number for a second
    # job of the same name.
    NAME = re.compile(r"Druck-\d{4}-\d\d-\d\d-\d{6}(-[A-Za-z0-9]+)*\.pdf")

    def __init__(self, workdir, directory="Druck", options=(), env=None, stderr=".spooler-stderr",
                 pass_fds=()):
        self.workdir = workdir
        self.fifo = os.path.join(workdir, "LPT1")
        self.directory = os.path.join(workdir, directory)
        self.stderr_file = os.path.join(workdir, stderr)
        with open(self.stderr_file, "wb") as stderr:
            self.process = subprocess.Popen(
                [escp2pdf(), "--watch", "LPT1", "--to", directory, *options], cwd=workdir,
                stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=stderr, env=env,
                pass_fds=pass_fds)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()

    def wait_until_reading(self, timeout=10):
        """Until the FIFO is there and read: a writer that opens without blocking gets in."""
        deadline = time.monotonic() + timeout
        while True:
            try:
                os.close(os.open(self.fifo, os.O_WRONLY | os.O_NONBLOCK))
                return
            except OSError:
                if time.monotonic() > deadline or self.process.poll() is not None:
                    raise AssertionError("the spooler does not read LPT1: " + self.stderr())
                time.sleep(0.02)

    def send(self, data):
        """Bytes into LPT1, as a program writes them."""
        fd = os.open(self.fifo, os.O_WRONLY)
        try:
            view = memoryview(data)
            while view:
                view = view[os.write(fd, view):]
        finally:
            os.close(fd)

    def entries(self):
        return sorted(os.listdir(self.directory))

    def pdfs(self):
        """The finished PDFs in the directory, oldest first (a PDF being written has a
        temporary name beginning with a dot) beside the spooler's log; anything else there
        fails."""
        names = [n for n in os.listdir(self.directory)
                 if not n.startswith(".") and n != "escp2pdf.log"]
        others = [n for n in names if not self.NAME.fullmatch(n)]
        if others:
            raise AssertionError(f"not a PDF of a print job in {self.directory}: {others}")
        return sorted(names, key=lambda n: (os.stat(self.path(n)).st_mtime_ns, n))

    def wait_for_pdfs(self, count, timeout=15):
        deadline = time.monotonic() + timeout
        while len(self.pdfs()) < count:
            if time.monotonic() > deadline:
                raise AssertionError(f"{count} PDFs expected, {self.pdfs()} there; "
                                     + self.stderr())
            time.sleep(0.05)
        return self.pdfs()

    def path(self, name):
        return os.path.join(self.directory, name)

    def stop(self, timeout=10):
        """SIGTERM; the exit status."""
        self.process.send_signal(signal.SIGTERM)
        return self.process.wait(timeout)

    # The system calls that wait for descriptors, by machine, and whether the one seen in
    # /proc/PID/syscall (its number and arguments) waits with no time limit.
    WAITS_FOREVER = {
        "x86_64": {7: lambda args: int(args[2], 16) & 0xffffffff == 0xffffffff,  # poll, -1
                   271: lambda args: int(args[2], 16) == 0},  # ppoll, no timeout
        "aarch64": {73: lambda args: int(args[2], 16) == 0},  # ppoll, no timeout
    }

    def waits_forever(self):
        """Whether the spooler is blocked waiting for its descriptors with no time limit, so
        that it takes no CPU until something comes."""
        waits = self.WAITS_FOREVER.get(platform.machine())
        if waits is None:
            raise unittest.SkipTest(f"no system call table for {platform.machine()}")
        with open(f"/proc/{self.process.pid}/syscall") as f:
            fields = f.read().split()
        if not fields or not fields[0].isdigit():
            return False  # running
        wait = waits.get(int(fields[0]))
        return wait is not None and wait(fields[1:])

    def wait_until_idle(self, timeout=10):
        """Until the spooler waits for the FIFO and nothing else: a spooler that wakes up on a
        timer, or spins, never gets there."""
        deadline = time.monotonic() + timeout
        while not self.waits_forever():
            if time.monotonic() > deadline or self.process.poll() is not None:
                raise AssertionError("the spooler does not wait idle: " + self.stderr())
            time.sleep(0.02)

    def wait_until_signal_handled(self, number, timeout=10):
        """Until the signal sent is no longer pending: its handler has run."""
        mask = 1 << (number - 1)
        deadline = time.monotonic() + timeout
        while True:
            with open(f"/proc/{self.process.pid}/status") as f:
                fields = dict(line.split(":", 1) for line in f.read().splitlines())
            if not any(int(fields[name], 16) & mask for name in ("SigPnd", "ShdPnd")):
                return
            if time.monotonic() > deadline:
                raise AssertionError(f"signal {number} still pending")
            time.sleep(0.01)

    def stderr(self):
        with open(self.stderr_file, encoding="utf-8") as f:
            return f.read()


def hundred_pages():
    """A stream of 100 pages of 60 numbered lines each, every page ended by a form feed."""
    lines = []
    for page in range(1, 101):
        for line in range(1, 61):
            lines.append(f"Seite {page:3} Zeile {line:2}: Torschützen und Tabellentip, "
                         f"{page * line:5} Punkte\r\n".encode("cp437"))
        lines.append(b"\x0c")
    return b"".join(lines)
