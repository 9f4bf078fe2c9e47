"""Both programs printing: into a plain LPT1 file in their working directory, with no printer
switched on, and with a spooler that goes away in the middle of a report."""

import fcntl
import os
import select
import sys
import unittest

sys.path.insert(0, os.path.dirname(__file__))
import tui  # noqa: E402

MODE_RESET = b"\x1bP\x12\x1bw\x00\x1bW\x00\x1ba\x00"
TITLE_START = MODE_RESET + b"\x1bP\x1b\x0f\x1bw\x01\x1bW\x01"


def menu_shown(screen):
    return "Programm beenden" in screen[18]


def lines(report):
    """The CR LF lines of a report and what follows the last line end."""
    *complete, rest = report.split(b"\r\n")
    return complete, rest


class Printouts(unittest.TestCase):
    def print_both(self, program):
        """Runs "Alles drucken" and "Spielstand drucken" into a plain LPT1 file; its bytes."""
        term = tui.Terminal(program)
        term.write_file("LPT1", b"")
        with term:
            term.wait_for("Programm beenden")
            term.send("A", "d", "P")
            self.assertEqual(term.wait_exit(), 0)
            self.assertEqual(term.stderr(), "")
            return term.file("LPT1")

    def test_vindel01_prints_the_matrix_and_the_standings(self):
        printed = self.print_both("VINDEL01")
        matrix, standings = printed.split(b"\x1b2")
        title = b"Spielstand Torsch\x81tzen"

        matrix_lines, after_matrix = lines(matrix)
        self.assertEqual(matrix_lines[0], b"\x1bU\x01\x1b+7")
        self.assertEqual(matrix_lines[1], TITLE_START + b"\x1ba\x01" + title)
        self.assertEqual(matrix_lines[2], MODE_RESET + b"\x1bM\x1b\x0f\x1ba\x00")
        # Place, short-name and points rows, the rule, then one row per scorer.
        self.assertEqual(len(matrix_lines), 3 + 3 + 1 + 45)
        self.assertEqual(matrix_lines[6], b" " * 8 + b"\xc4" * 16 + b"\xc5\xc4\xc4\xc4\xc4\xc4" * 11)
        place_row, name_row, points_row = matrix_lines[3:6]
        self.assertTrue(place_row.startswith(b" " * 24 + b"\xb3 1.  "), place_row)
        self.assertEqual(len(place_row), 24 + 11 * 6)
        self.assertEqual(len(name_row), 24 + 11 * 6)
        self.assertEqual(name_row.count(b"\xb3"), 11)
        self.assertEqual(points_row.count(b"\xb3"), 11)
        for row in matrix_lines[7:]:
            self.assertTrue(row.startswith(b" " * 8), row)
            self.assertEqual(row.count(b"\xb3"), 11, row)
        self.assertEqual(after_matrix, b"")

        standings_lines, after_standings = lines(standings)
        self.assertEqual(standings_lines[0], b"\x1bU\x01")
        self.assertEqual(standings_lines[1], TITLE_START + b"\x1ba\x00" + b" " * 40 + title)
        self.assertEqual(len(standings_lines), 2 + 11)
        self.assertTrue(standings_lines[2].startswith(MODE_RESET + b" " * 45 + b" 1. "))
        for line in standings_lines[3:]:
            self.assertTrue(line.startswith(b" " * 45), line)
            self.assertEqual(len(line), 45 + 4 + 20 + 5, line)
        # The standings end with the line end of their last line.
        self.assertEqual(after_standings, b"")

    def test_marost01_prints_the_matrix_and_the_standings(self):
        printed = self.print_both("marost01")
        first_line = b"\x1bU\x01\r\n"
        self.assertTrue(printed.startswith(first_line))
        matrix, standings = printed[len(first_line):].split(first_line)
        title = b"Spielstand Tabellentip"

        matrix_lines, after_matrix = lines(matrix)
        self.assertEqual(matrix_lines[0], TITLE_START + b"\x1ba\x01" + title)
        # No empty line under the title: the place row follows the mode sequence directly.
        self.assertTrue(matrix_lines[1].startswith(MODE_RESET + b"\x1bM\x1b\x0f\x1ba\x00" + b" " * 36 + b"\xb3 1.  "))
        self.assertEqual(len(matrix_lines), 1 + 3 + 1 + 18)
        self.assertEqual(matrix_lines[4], b" " * 8 + b"\xc4" * 28 + b"\xc5\xc4\xc4\xc4\xc4\xc4" * 13)
        for row in matrix_lines[5:]:
            self.assertTrue(row.startswith(b" " * 8), row)
            self.assertEqual(row.count(b"\xb3"), 13, row)
            self.assertEqual(row.count(b"\x1bS\x01"), 13, row)
        # Without a table file only the first club row shows a place.
        self.assertEqual(matrix_lines[5][8:12], b" 1. ")
        self.assertEqual({row[8:12] for row in matrix_lines[6:]}, {b"    "})
        self.assertEqual(after_matrix, b"")

        standings_lines, after_standings = lines(standings)
        self.assertEqual(standings_lines[0], TITLE_START + b"\x1ba\x00" + b"         " + title)
        self.assertEqual(len(standings_lines), 1 + 13)
        self.assertTrue(standings_lines[1].startswith(MODE_RESET + b"         1. "))
        for line in standings_lines[2:]:
            self.assertEqual(len(line), 12 + 20 + 4, line)
        self.assertEqual(after_standings, b"")

    def test_printer_not_switched_on_and_switched_on_later(self):
        with tui.Terminal("VINDEL01") as term:
            term.wait_for("Programm beenden")
            term.send("A")
            screen = term.wait_for("Drucker ist nicht eingeschaltet.")
            self.assertEqual(screen[0].rstrip(), "Drucker ist nicht eingeschaltet.")
            self.assertTrue(all(not line.strip() for line in screen[1:]))
            self.assertFalse(term.exists("LPT1"))
            term.send("x")
            term.wait_until(menu_shown, what="menu back")

            # Switched on while the program runs: the next report reaches it.
            term.write_file("LPT1", b"")
            term.send("d", "P")
            self.assertEqual(term.wait_exit(), 0)
            printed = term.file("LPT1")
            self.assertTrue(printed.startswith(b"\x1bU\x01\r\n" + TITLE_START), printed[:40])
            self.assertTrue(printed.endswith(b"\r\n"))

    def test_spooler_going_away_mid_report_is_a_run_time_error(self):
        term = tui.Terminal("VINDEL01")
        os.mkfifo(os.path.join(term.workdir, "LPT1"))
        with term:
            term.wait_for("Programm beenden")
            spooler = os.open(os.path.join(term.workdir, "LPT1"), os.O_RDONLY | os.O_NONBLOCK)
            try:
                # A small pipe, so that the report cannot all be waiting in it.
                fcntl.fcntl(spooler, fcntl.F_SETPIPE_SZ, 4096)
                term.send("A")
                ready, _, _ = select.select([spooler], [], [], 10)
                self.assertTrue(ready, "nothing was printed")
                self.assertEqual(os.read(spooler, 5), b"\x1bU\x01\x1b+")
            finally:
                os.close(spooler)
            self.assertEqual(term.wait_exit(), 160)
            self.assertTrue(term.terminal_restored())
            self.assertEqual(term.stderr(),
                             "Laufzeitfehler 160: Drucker während des Drucks ausgefallen (LPT1)\n")


if __name__ == "__main__":
    tui.main()
