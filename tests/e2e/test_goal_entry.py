"""Goals typed on the entry grid of VINDEL01 reach the goal file, the next run, the standings and
the tips pages."""

import os
import shutil
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(__file__))
import tui  # noqa: E402

HELP = "Cursortasten: steuern, Zahlen: Eingeben, Escape: Hauptmenü."

# Club FCB heads the grid: Brandl (scorer 42), Brandtner, Kaltenbrunner, Rößler (scorer 1).
BRANDL_ROW, ROESSLER_ROW = 2, 5

# Rößler with 12 goals and Brandl with 7. Achim Wendt put Rößler first and Brandl fifth:
# 12 * 50 + 7 * 46 = 922. Everyone else picked only Rößler, at ranks 5, 1, 7, 8, 2, 2, 16, 1,
# 6 and 10: 12 times 46, 50, 44, 43, 49, 49, 35, 50, 45, 41.
POINTS = {
    "Heinz Kowalski": 552, "Renate Brügger": 600, "Uwe Stahlmann": 528, "Gisela Thöne": 516,
    "Klaus-Dieter Raab": 588, "Jürgen Pohl": 588, "Monika Weiß": 420, "Stefan Lorenz": 600,
    "Bernd Groß": 540, "Achim Wendt": 922, "Petra Sauerland": 492,
}


def standings(screen):
    """{name: points} from the standings lines below the heading."""
    lines = {}
    for line in screen[1:12]:
        lines[line[4:24].strip()] = int(line[24:29])
    return lines


class GoalEntry(unittest.TestCase):
    def setUp(self):
        self.workdir = tempfile.mkdtemp(prefix="pool-goals-")
        self.addCleanup(shutil.rmtree, self.workdir, ignore_errors=True)

    def open_grid(self, term):
        term.wait_for("Programm beenden")
        term.send("enter")  # "Tore eingeben" is highlighted on start
        return term.wait_for(HELP)

    def test_goals_typed_reach_the_file_the_next_run_and_the_standings(self):
        with tui.Terminal("VINDEL01", workdir=self.workdir) as term:
            screen = self.open_grid(term)
            self.assertEqual(screen[BRANDL_ROW - 1][:20], "Brandl        FCB  0")
            self.assertEqual(screen[ROESSLER_ROW - 1][:20], "Rößler        FCB  0")
            self.assertEqual(term.cursor(), (19, BRANDL_ROW))
            term.send("7", "enter")
            term.wait_until(lambda s: term.cursor() == (19, 3), what="cursor on the next scorer")
            term.send("down", "down", "1", "2", "enter")
            term.wait_until(lambda s: s[ROESSLER_ROW - 1][18:20] == "12" and
                            term.cursor() == (19, 6), what="12 goals for Rößler")
            term.send("escape")
            term.wait_for("Programm beenden")
            expected = bytearray(45)
            expected[0], expected[41] = 12, 7
            self.assertEqual(term.file("VINDEL01.DAT"), bytes(expected))
            term.send("P")
            self.assertEqual(term.wait_exit(), 0)

        with tui.Terminal("VINDEL01", workdir=self.workdir) as term:
            screen = self.open_grid(term)
            self.assertEqual(screen[BRANDL_ROW - 1][:20], "Brandl        FCB  7")
            self.assertEqual(screen[ROESSLER_ROW - 1][:20], "Rößler        FCB 12")
            term.send("escape")
            term.wait_for("Programm beenden")

            term.send("S")  # "Spielstand anzeigen"
            screen = term.wait_for("Achim Wendt")
            self.assertEqual(screen[1][:29], " 1. Achim Wendt           922")
            self.assertEqual(standings(screen), POINTS)
            term.send("escape")
            term.wait_for("Programm beenden")

            term.send("i")  # "Tips anzeigen": the leader's page first
            screen = term.wait_for("Achim Wendt")
            self.assertEqual(screen[0].rstrip(), "Achim Wendt")
            self.assertEqual(screen[2][:36], f"{1:>2}  {'Rößler':<13}{12:>4}{50:>7}{600:>8}")
            self.assertEqual(screen[6][:36], f"{5:>2}  {'Brandl':<13}{7:>4}{46:>7}{322:>8}")
            self.assertEqual(screen[22][30:36], "   922")
            term.send("escape")
            term.wait_for("Programm beenden")
            term.send("P")
            self.assertEqual(term.wait_exit(), 0)

    def test_escape_in_a_field_keeps_the_goals_and_leaving_rewrites_the_file(self):
        # 46 bytes: the first 45 are the goals, Brandl (scorer 42) has 41.
        goals = bytes(range(45))
        term = tui.Terminal("VINDEL01", workdir=self.workdir)
        term.write_file("VINDEL01.DAT", goals + b"\x63")
        with term:
            screen = self.open_grid(term)
            self.assertEqual(screen[BRANDL_ROW - 1][:20], "Brandl        FCB 41")
            term.send("9")
            term.wait_until(lambda s: s[BRANDL_ROW - 1][18:20] == "94", what="9 inserted")
            term.send("escape")
            term.wait_for("Programm beenden")
            self.assertEqual(term.file("VINDEL01.DAT"), goals)
            term.send("P")
            self.assertEqual(term.wait_exit(), 0)

if __name__ == "__main__":
    tui.main()
