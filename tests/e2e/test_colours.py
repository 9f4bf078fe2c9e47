"""The colour settings of VINDEL01 and the colour file that keeps them between runs."""

import os
import shutil
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(__file__))
import tui  # noqa: E402

FIRST_START = bytes([7, 0, 14, 0, 0, 7, 4, 0, 4, 7] + [7, 0] * 25)

# Main menu items that are not highlighted on start: (row, column of the hotkey letter).
HOTKEYS = [(7, 31), (9, 35), (11, 34), (13, 42), (15, 30), (17, 32), (19, 32)]


def colours(cell):
    """(foreground, background); tmux reports a black background as the terminal's default."""
    return (cell.fg, 0 if cell.bg is None else cell.bg)


def hotkey_colours(term):
    cells = term.cells()
    return {(row, column, cells[row - 1][column - 1].char): colours(cells[row - 1][column - 1])
            for row, column in HOTKEYS}


class Colours(unittest.TestCase):
    def setUp(self):
        self.workdir = tempfile.mkdtemp(prefix="pool-colours-")
        self.addCleanup(shutil.rmtree, self.workdir, ignore_errors=True)

    def test_first_start_writes_the_first_start_colours_at_the_end(self):
        with tui.Terminal("VINDEL01", workdir=self.workdir) as term:
            term.wait_for("Programm beenden")
            # Without a colour file the hotkey letters are red on black.
            hotkeys = hotkey_colours(term)
            self.assertEqual([key[2] for key in hotkeys], list("SiAdHFP"))
            self.assertEqual(set(hotkeys.values()), {(4, 0)}, hotkeys)
            self.assertFalse(term.exists("VINDEL01.COL"))
            term.send("P")
            self.assertEqual(term.wait_exit(), 0)
            self.assertEqual(term.file("VINDEL01.COL"), FIRST_START)

    def test_a_changed_colour_is_kept_for_the_next_start(self):
        with tui.Terminal("VINDEL01", workdir=self.workdir) as term:
            term.wait_for("Programm beenden")
            term.send("F")
            term.wait_for("Hervorgehoben")
            term.send("H")
            term.wait_until(lambda s: s[7][52:65] == "Hervorgehoben", what="editor box at (50, 7)")
            # The marker stands on red on black: column 50 + 3 + 4, row 7 + 2 + 0.
            marker = term.cells()[8][56]
            self.assertEqual((marker.char, colours(marker), marker.blink), ("*", (4, 0), True))
            self.assertEqual(term.cursor(), (57, 9))
            term.send("right")
            term.wait_until(lambda s: term.cells()[8][57].blink, what="marker on magenta")
            term.send("enter")
            # Back in the colour menu, already in the new colour.
            term.wait_until(lambda s: "Hervorgehoben" in s[8] and s[7].strip() == "",
                            what="colour menu again")
            normal = term.cells()[4][33]
            self.assertEqual((normal.char, colours(normal)), ("N", (5, 0)))
            term.send("Z")
            term.wait_for("Programm beenden")
            self.assertEqual(term.file("VINDEL01.COL")[6:8], bytes([5, 0]))
            term.send("P")
            self.assertEqual(term.wait_exit(), 0)

        with tui.Terminal("VINDEL01", workdir=self.workdir) as term:
            term.wait_for("Programm beenden")
            self.assertEqual(set(hotkey_colours(term).values()), {(5, 0)})
            term.send("P")
            self.assertEqual(term.wait_exit(), 0)

    def test_short_colour_file_stops_the_start_with_a_run_time_error(self):
        with open(os.path.join(self.workdir, "VINDEL01.COL"), "wb") as f:
            f.write(FIRST_START[:59])
        with tui.Terminal("VINDEL01", workdir=self.workdir) as term:
            self.assertEqual(term.wait_exit(), 100)
            self.assertEqual(term.file("VINDEL01.COL"), FIRST_START[:59])

    def test_monochrome_terminals_show_where_the_marker_stands(self):
        # A terminal that can blink shows the marker blinking, one that cannot underlines it;
        # on any terminal the cursor stands on it.
        for terminal, can_blink in (("vt100", True), ("xterm-mono", False)):
            with self.subTest(terminal=terminal), \
                    tui.Terminal("VINDEL01", workdir=self.workdir, term=terminal) as term:
                term.wait_for("Programm beenden")
                term.send("F", "L")
                term.wait_until(lambda s: s[9][52:61] == "Leuchtend", what="editor box at (50, 9)")
                # Slot 5 starts at red on light grey: column 50 + 3 + 4, row 9 + 2 + 7.
                self.assertEqual(term.cursor(), (57, 18))
                # Where the terminal cannot blink, the marker is underlined instead.
                grid_row = term.cells()[17][52:68]
                marked = [i for i, c in enumerate(grid_row) if (c.blink if can_blink else c.underline)]
                self.assertEqual(marked, [4])
                term.send("escape", "Z", "P")
                self.assertEqual(term.wait_exit(), 0)

if __name__ == "__main__":
    tui.main()
