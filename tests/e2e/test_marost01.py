"""marost01 as the organiser meets it: its menu, the table entry kept between runs, the standings
and tips computed from it, and the files it writes (and does not write)."""

import os
import shutil
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(__file__))
import tui  # noqa: E402

ITEMS = [
    (5, "Tabelle eingeben"), (7, "Spielstand anzeigen"), (9, "Tips anzeigen"), (11, "Alles drucken"),
    (13, "Spielstand drucken"), (15, "HTML-Seiten drucken"), (17, "Farben einstellen"),
    (19, "Programm beenden"),
]

FIRST_START_COLOURS = bytes([7, 0, 14, 0, 0, 7, 4, 0, 4, 7] + [7, 0] * 25)


def highlighted_row(term):
    cells = term.cells()
    for row, _ in ITEMS:
        text_cells = [c for c in cells[row - 1] if c.char.strip()]
        if text_cells and all(c.bg == 7 for c in text_cells):
            return row
    return None


def in_menu(screen):
    return "Programm beenden" in screen[18]


def in_table_entry(screen):
    # No title: 18 clubs with their places in columns 22-23, rows 3 to 20.
    return not in_menu(screen) and all(line[21:23].strip().isdigit() for line in screen[2:20])


class Marost01(unittest.TestCase):
    def setUp(self):
        self.workdir = tempfile.mkdtemp(prefix="pool-table-")
        self.addCleanup(shutil.rmtree, self.workdir, ignore_errors=True)

    def start(self):
        return tui.Terminal("marost01", workdir=self.workdir)

    def test_menu_and_quit_writes_no_file(self):
        with self.start() as term:
            screen = term.wait_for("Programm beenden")
            for row, text in ITEMS:
                start = 40 - len(text) // 2
                self.assertEqual(screen[row - 1][start - 1:start - 1 + len(text)], text)
            self.assertEqual(highlighted_row(term), 5)
            term.send("S")
            term.wait_for("Escape: Zurück")
            term.send("escape")
            term.wait_until(in_menu, what="menu back")
            term.wait_until(lambda s: highlighted_row(term) == 7, what="item 2 highlighted")
            term.send("P")
            self.assertEqual(term.wait_exit(), 0)
        self.assertEqual(sorted(f for f in os.listdir(self.workdir) if not f.startswith(".")),
                         ["D"])

    def test_entered_places_are_kept_for_the_next_start(self):
        with self.start() as term:
            term.wait_for("Programm beenden")
            term.send("T")
            term.wait_until(in_table_entry, what="table entry screen")
            self.assertEqual(term.cursor(), (22, 3))
            term.send("5", "enter")   # club 1: place 5
            term.wait_until(lambda s: term.cursor() == (22, 4), what="cursor on club 2")
            term.send("1", "2", "enter")  # club 2: place 12
            term.wait_until(lambda s: term.cursor() == (22, 5), what="cursor on club 3")
            term.send("escape")
            term.wait_until(in_menu, what="menu back")
            term.send("P")
            self.assertEqual(term.wait_exit(), 0)
        self.assertEqual(term.file("marost01.dat"), bytes([5, 12] + [1] * 16))
        self.assertFalse(os.path.exists(os.path.join(self.workdir, "marost01.COL")))

        with self.start() as term:
            term.wait_for("Programm beenden")
            term.send("T")
            screen = term.wait_until(in_table_entry, what="table entry screen")
            self.assertEqual([line[21:23] for line in screen[2:5]], [" 5", "12", " 1"])
            term.send("escape")
            term.wait_until(in_menu, what="menu back")

            term.send("S")
            screen = term.wait_for("Escape: Zurück")
            self.assertEqual(screen[0][:29], "Pl. Name               Punkte")
            points = [int(line[24:29]) for line in screen[1:14]]
            self.assertEqual(points, sorted(points))
            self.assertNotEqual(points, [153] * 13)  # the default table would give everyone 153
            self.assertEqual(screen[1][:4], " 1. ")
            term.send("escape")
            term.wait_until(in_menu, what="menu back")

            term.send("i")
            screen = term.wait_for("Bild unten")
            self.assertEqual(screen[1][:35], "Tip Verein               Pl. Punkte")
            rows = screen[2:20]
            self.assertEqual([int(line[:2]) for line in rows], list(range(1, 19)))
            current = [int(line[24:27]) for line in rows]
            self.assertEqual(sorted(current), [1] * 16 + [5, 12])
            club_points = [int(line[27:32]) for line in rows]
            self.assertEqual(club_points, [abs(p - c) for p, c in zip(range(1, 19), current)])
            self.assertEqual(int(screen[20][26:32]), sum(club_points))
            self.assertEqual(int(screen[20][26:32]), points[0])  # the leader's page comes first
            term.send("escape")
            term.wait_until(in_menu, what="menu back")
            term.send("P")
            self.assertEqual(term.wait_exit(), 0)
        self.assertFalse(os.path.exists(os.path.join(self.workdir, "marost01.COL")))

    def test_colour_file_is_written_after_the_colour_settings_only(self):
        with self.start() as term:
            term.wait_for("Programm beenden")
            term.send("F")
            term.wait_for("Hervorgehoben")
            self.assertFalse(term.exists("marost01.COL"))
            term.send("Z")
            term.wait_until(in_menu, what="main menu back")
            self.assertEqual(term.file("marost01.COL"), FIRST_START_COLOURS)
            term.send("P")
            self.assertEqual(term.wait_exit(), 0)

    def test_a_short_table_file_ends_the_start_with_a_run_time_error(self):
        with open(os.path.join(self.workdir, "marost01.dat"), "wb") as f:
            f.write(bytes([3] * 17))
        with self.start() as term:
            self.assertEqual(term.wait_exit(), 100)
            self.assertTrue(term.terminal_restored())


if __name__ == "__main__":
    tui.main()
