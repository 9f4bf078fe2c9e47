"""The standings and tips screens of VINDEL01 over a goal file the organiser left, and what the
program does with goal files that are too short or too long."""

import os
import sys
import time
import tempfile
import shutil
import unittest

sys.path.insert(0, os.path.dirname(__file__))
import tui  # noqa: E402

# Scorer 1 (Rößler) with 10 goals; a 46th byte that must be passed over.
GOALS = bytes([10] + [0] * 44 + [99])

STANDINGS = [
    "Pl. Name               Punkte",
    " 1. Renate Brügger        500",
    "    Stefan Lorenz         500",
    "    Achim Wendt           500",
    " 4. Klaus-Dieter Raab     490",
    "    Jürgen Pohl           490",
    " 6. Heinz Kowalski        460",
    " 7. Bernd Groß            450",
    " 8. Uwe Stahlmann         440",
    " 9. Gisela Thöne          430",
    "10. Petra Sauerland       410",
    "11. Monika Weiß           350",
    "Escape: Zurück",
]


# Colour slots 1 to 30 (foreground, background): slot 1 light cyan on blue, slot 4 yellow on red.
SLOTS = [(7, 0)] * 30
SLOTS[0], SLOTS[3] = (11, 1), (14, 4)
COLOURS = bytes(value for slot in SLOTS for value in slot)


def menu_shown(screen):
    return "Programm beenden" in screen[18]


class ScorerStandings(unittest.TestCase):
    def setUp(self):
        self.workdir = tempfile.mkdtemp(prefix="pool-")
        self.addCleanup(shutil.rmtree, self.workdir, True)

    def start(self, goal_file):
        term = tui.Terminal("VINDEL01", workdir=self.workdir)
        term.write_file("VINDEL01.DAT", goal_file)
        term.write_file("VINDEL01.COL", COLOURS)
        term.start()
        self.addCleanup(term.stop)
        return term

    def test_standings_and_tips_from_the_goal_file(self):
        term = self.start(GOALS)
        term.wait_until(menu_shown, what="main menu")
        term.send("S")
        # Under load the terminal may still be drawing when the last line's text is there.
        screen = term.wait_until(lambda s: "Escape: Zur" in s[12] and s[13:] == [" " * 80] * 12,
                                 what="the standings")
        self.assertEqual([line.rstrip() for line in screen[:13]], STANDINGS)
        expected = [(row, column, colours)
                    for row, first, last, colours in [(1, 1, 29, (14, 4)), (2, 1, 29, (11, 1)),
                                                      (12, 1, 29, (11, 1)), (13, 1, 14, (14, 4))]
                    for column in range(first, last + 1)]
        deadline = time.monotonic() + 5
        while True:
            cells = term.cells()
            wrong = [(column, row, cells[row - 1][column - 1].colours(), colours)
                     for row, column, colours in expected
                     if cells[row - 1][column - 1].colours() != colours]
            if not wrong or time.monotonic() > deadline:
                break
            time.sleep(0.05)
        self.assertEqual(wrong, [])

        term.send("x")
        term.send("escape")
        term.wait_until(menu_shown, what="main menu after the standings")
        term.send("i")
        screen = term.wait_for("Bild unten")
        self.assertEqual(screen[0].rstrip(), "Renate Brügger")
        self.assertEqual(screen[1].rstrip(), "Po. Name          Tore  Mult.  Punkte")
        self.assertEqual(screen[2].rstrip(), " 1  Rößler         10     50     500")
        self.assertEqual(screen[21].rstrip(), "20  Fuchs           0     31       0")
        self.assertEqual(screen[22].rstrip(), " " * 30 + "   500")
        self.assertTrue(screen[24].startswith(
            "Bild unten: Nächster Tipper, Bild oben: Vorheriger Tipper, Escape: Zurück."))
        term.send("page_down")
        term.wait_until(lambda s: s[0].rstrip() == "Stefan Lorenz", what="second in the standings")
        term.send("page_up", "page_up")
        term.wait_until(lambda s: s[0].rstrip() == "Monika Weiß", what="last in the standings")

        term.send("escape")
        term.wait_until(menu_shown, what="main menu after the tips")
        term.send("P")
        self.assertEqual(term.wait_exit(), 0)
        # Looking at the standings writes no goal file.
        self.assertEqual(term.file("VINDEL01.DAT"), GOALS)

    def test_a_short_goal_file_stops_the_program_before_the_menu(self):
        term = self.start(bytes(44))
        self.assertEqual(term.wait_exit(), 100)
        self.assertTrue(term.stderr().startswith("Laufzeitfehler 100"), term.stderr())
        self.assertFalse(any("Programm beenden" in line for line in term.screen()))
        self.assertEqual(term.file("VINDEL01.DAT"), bytes(44))

    def test_leaving_the_goal_entry_rewrites_the_file_with_45_bytes(self):
        term = self.start(GOALS)
        term.wait_until(menu_shown, what="main menu")
        path = os.path.join(self.workdir, "VINDEL01.DAT")

        def saved(_screen=None):
            return os.path.getsize(path) == 45

        term.send("T")
        screen = term.wait_until(lambda s: "Cursortasten" in s[24] or saved(),
                                 what="goal entry or its save")
        if "Cursortasten" in screen[24]:
            term.send("escape")
        term.wait_until(lambda s: menu_shown(s) and saved(), what="menu after the save")
        term.send("P")
        self.assertEqual(term.wait_exit(), 0)
        self.assertEqual(term.file("VINDEL01.DAT"), GOALS[:45])


if __name__ == "__main__":
    tui.main()
