"""The terminal as it may be: made smaller than 80x25 and larger again on every screen, and
without colours (vt100, xterm-mono)."""

import fcntl
import os
import shutil
import struct
import sys
import tempfile
import termios
import time
import unittest

sys.path.insert(0, os.path.dirname(__file__))
import faults  # noqa: E402
import tui  # noqa: E402

NOTICE = "Bitte das Fenster auf mindestens 80 × 25 Zeichen vergrößern."
# The notice in windows too small, broken between words to fit.
NOTICES = {
    (79, 25): [NOTICE],
    (80, 24): [NOTICE],
    (30, 10): ["Bitte das Fenster auf", "mindestens 80 × 25 Zeichen", "vergrößern."],
    (12, 2): ["80 × 25"],
}


def notice_shown(screen, columns, rows):
    lines = NOTICES[columns, rows]
    return [line.rstrip() for line in screen[:len(lines) + 1]] == lines + [""]


def bytes_read(pid):
    """Every byte the process has read so far, from any descriptor."""
    with open(f"/proc/{pid}/io") as f:
        return int(dict(line.split(": ") for line in f.read().splitlines())["rchar"])


def unread(term):
    """The bytes typed into the terminal that the program has not read yet."""
    tty = term.tmux("display-message", "-p", "#{pane_tty}").stdout.strip()
    fd = os.open(tty, os.O_RDONLY | os.O_NOCTTY | os.O_NONBLOCK)
    try:
        return struct.unpack("i", fcntl.ioctl(fd, termios.FIONREAD, b"\0" * 4))[0]
    finally:
        os.close(fd)


def reversed_cells(row):
    return [cell.reverse for cell in row]


class Terminal(unittest.TestCase):
    def start(self, program, term="tmux-256color", colours=True):
        workdir = tempfile.mkdtemp(prefix="pool-terminal-")
        self.addCleanup(shutil.rmtree, workdir, ignore_errors=True)
        faults.prepare(workdir, program, colours=colours)
        return tui.Terminal(program.name, workdir=workdir, term=term)

    def test_every_screen_survives_a_terminal_too_small_and_comes_back_whole(self):
        for program in faults.PROGRAMS:
            for screen, keys, shown in program.screens():
                with self.subTest(program=program.name, screen=screen), \
                        self.start(program) as term:
                    before = faults.go_to(term, program, keys, shown, screen)
                    cursor = term.cursor(), faults.terminal_state(term)[1]
                    for columns, rows in NOTICES:
                        term.resize(columns, rows)
                        term.wait_until(lambda s: notice_shown(s, columns, rows),
                                        what=f"notice at {columns}x{rows}")
                    # Larger: the same screen in the middle (20 columns and 5 rows aside).
                    term.resize(120, 35)
                    term.columns, term.rows = 120, 35
                    term.wait_until(lambda s: [line[20:100] for line in s[5:30]] == before,
                                    what="the screen centred")
                    term.resize(80, 25)
                    term.columns, term.rows = 80, 25
                    term.wait_until(lambda s: s == before, what="the screen as it was")
                    # A hidden cursor may be anywhere; a visible one where it was.
                    self.assertEqual(faults.terminal_state(term)[1], cursor[1])
                    if cursor[1]:
                        self.assertEqual(term.cursor(), cursor[0])
                    if screen == "main menu":
                        # The program still answers, and ends as usual.
                        term.send("P")
                        self.assertEqual(term.wait_exit(), 0)
                        faults.assert_restored(self, term)

    def test_keys_typed_while_the_notice_shows_are_dropped(self):
        for program in faults.PROGRAMS:
            with self.subTest(program=program.name), self.start(program) as term:
                before_files = faults.snapshot(term.workdir)
                before = faults.go_to(term, program, ["T"], program.entry_shown, "entry")
                term.resize(60, 20)
                term.wait_until(lambda s: s[0].startswith("Bitte das Fenster"), what="notice")
                # Typed blind, this would change the first value and leave for the menu.
                program_pid = term.program_pid()
                read_before = bytes_read(program_pid)
                term.send("7", "enter", "down", "3", "enter", "escape")
                # The program has read them, all while the notice still shows: 7, CR, the three
                # bytes of the arrow, 3, CR, ESC, and the terminal holds none of them any more.
                deadline = time.monotonic() + 10
                while bytes_read(program_pid) - read_before < 8 or unread(term):
                    self.assertLess(time.monotonic(), deadline, "the keys were not read")
                    time.sleep(0.01)
                term.resize(80, 25)
                term.wait_until(lambda s: s == before, what="the entry screen as it was")
                self.assertEqual(faults.snapshot(term.workdir), before_files)
                term.send("escape")
                term.wait_until(faults.menu_shown, what="menu")
                self.assertEqual(term.file(program.data_file), program.stored_data)

    def screens_on(self, program, term_name):
        """Each screen's text and cells on the given terminal."""
        seen = {}
        for screen, keys, shown in program.screens():
            # The first-start colours, as on a monochrome screen: light on black.
            with self.start(program, term_name, colours=False) as term:
                text = faults.go_to(term, program, keys, shown, screen)
                seen[screen] = text, term.cells()
        return seen

    def test_terminals_without_colours_show_the_same_screens_in_light_and_reverse(self):
        for program in faults.PROGRAMS:
            in_colour = self.screens_on(program, "tmux-256color")
            for term_name in ("vt100", "xterm-mono"):
                with self.subTest(program=program.name, terminal=term_name):
                    seen = self.screens_on(program, term_name)
                    for screen, (text, cells) in seen.items():
                        self.assertEqual(text, in_colour[screen][0], screen)
                        coloured = {(c.fg, c.bg) for row in cells for c in row} - {(None, None)}
                        self.assertEqual(coloured, set(), screen)
                    # The highlighted menu item and the open field stand out in reverse video.
                    menu = seen["main menu"][1]
                    item = program.first_item
                    start = 40 - len(item) // 2 - 1
                    self.assertEqual(reversed_cells(menu[4][start:start + len(item)]),
                                     [True] * len(item))
                    self.assertFalse(any(reversed_cells(menu[6])))
                    field_row, field_column = (1, 18) if program is faults.VINDEL01 else (2, 21)
                    field = seen["entry with a field open"][1][field_row]
                    self.assertEqual(reversed_cells(field[field_column:field_column + 2]),
                                     [True] * 2)

    def test_a_terminal_without_colours_is_restored_at_the_end(self):
        for program in faults.PROGRAMS:
            for term_name in ("vt100", "xterm-mono"):
                with self.subTest(program=program.name, terminal=term_name), \
                        self.start(program, term_name) as term:
                    term.wait_for("Programm beenden")
                    term.send("P")
                    self.assertEqual(term.wait_exit(), 0)
                    faults.assert_restored(self, term)

    def test_a_terminal_that_cannot_place_the_cursor_is_refused(self):
        # "dumb" has no cursor addressing: the screens would run together into one line.
        for program in faults.PROGRAMS:
            for term_name in ("dumb", "no-such-terminal"):
                with self.subTest(program=program.name, terminal=term_name):
                    term = self.start(program, term_name)
                    before = faults.snapshot(term.workdir)
                    with term:
                        self.assertEqual(term.wait_exit(), 162)
                        faults.assert_restored(self, term)
                        self.assertEqual(term.stderr(),
                                         "Laufzeitfehler 162: Kein Terminal (/dev/tty)\n")
                    self.assertEqual(faults.snapshot(term.workdir), before)


if __name__ == "__main__":
    tui.main()
