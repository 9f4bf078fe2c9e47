"""The main menu of VINDEL01 as the organiser meets it in a terminal."""

import os
import random
import signal
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(__file__))
import tui  # noqa: E402

ITEMS = [
    (5, "Tore eingeben"), (7, "Spielstand anzeigen"), (9, "Tips anzeigen"), (11, "Alles drucken"),
    (13, "Spielstand drucken"), (15, "HTML-Seiten erzeugen"), (17, "Farben einstellen"),
    (19, "Programm beenden"),
]


def highlighted_row(term):
    """The row whose text is drawn black on light grey."""
    cells = term.cells()
    for row, _ in ITEMS:
        text_cells = [c for c in cells[row - 1] if c.char.strip()]
        if text_cells and all(c.bg == 7 for c in text_cells):
            return row
    return None


class MainMenu(unittest.TestCase):
    def test_menu_as_drawn_arrows_and_quit(self):
        with tui.Terminal("VINDEL01") as term:
            screen = term.wait_for("Programm beenden")
            for row, text in ITEMS:
                start = 40 - len(text) // 2
                self.assertEqual(screen[row - 1][start - 1:start - 1 + len(text)], text)
            self.assertEqual(highlighted_row(term), 5)
            term.send("down", "down")
            term.wait_until(lambda s: highlighted_row(term) == 9, what="highlight on item 3")
            term.send("up", "up", "up")
            term.wait_until(lambda s: highlighted_row(term) == 19, what="wrap to the last item")
            term.send("enter")
            self.assertEqual(term.wait_exit(), 0)
            self.assertTrue(term.terminal_restored())
            self.assertEqual(term.stderr(), "")

    def test_hotkey_runs_its_item_and_the_menu_returns_with_it_highlighted(self):
        with tui.Terminal("VINDEL01") as term:
            term.wait_for("Programm beenden")
            term.send("s")  # "Spielstand anzeigen", left again with Escape
            term.send("escape")
            term.wait_until(lambda s: highlighted_row(term) == 7, what="item 2 highlighted")
            term.send("P")
            self.assertEqual(term.wait_exit(), 0)

    def test_a_paste_of_any_bytes_is_taken_key_by_key(self):
        # No hotkey letters, Enter or Escape in it, so the menu must simply stay; and none of the
        # terminal's signal keys (Ctrl-C, Ctrl-Z, Ctrl-\), which end or suspend on purpose.
        rng = random.Random(7)
        harmless = [b for b in range(1, 256)
                    if b not in (3, 10, 13, 26, 27, 28) and chr(b).lower() not in "tsiadhfp"]
        paste = bytes(rng.choice(harmless) for _ in range(3000)) + "€☃ä\x7f".encode()
        with tui.Terminal("VINDEL01") as term:
            term.wait_for("Programm beenden")
            term.paste(paste)
            term.send("down")
            term.wait_until(lambda s: highlighted_row(term) == 7, what="menu still answering")
            term.send("p")
            self.assertEqual(term.wait_exit(), 0)

    def test_signals_restore_the_terminal(self):
        for sig in (signal.SIGTERM, signal.SIGHUP, signal.SIGINT, signal.SIGQUIT):
            with self.subTest(signal=sig.name), tui.Terminal("VINDEL01") as term:
                term.wait_for("Programm beenden")
                pid = term.program_pid()
                self.assertIsNotNone(pid)
                os.kill(pid, sig)
                self.assertEqual(term.wait_exit(), 128 + sig)
                self.assertTrue(term.terminal_restored())

    def test_run_time_error_report_restores_the_terminal_and_names_the_error(self):
        term = tui.Terminal("VINDEL01")
        term.write_file("VINDEL01.DAT", bytes(44))
        with term:
            self.assertEqual(term.wait_exit(), 100)
            self.assertTrue(term.terminal_restored())
            self.assertEqual(term.stderr(),
                             "Laufzeitfehler 100: Datei kürzer als ihre Datensätze (VINDEL01.DAT)\n")

    def test_small_terminal_shows_a_notice_until_there_is_room(self):
        with tui.Terminal("VINDEL01", columns=60, rows=20) as term:
            term.wait_for("80 × 25")
            term.resize(80, 25)
            term.wait_for("Programm beenden")

    def test_larger_terminal_centres_the_screen(self):
        with tui.Terminal("VINDEL01", columns=100, rows=35) as term:
            screen = term.wait_for("Programm beenden")
            # 10 columns and 5 rows of margin: item 1 stands on row 5 + 5.
            self.assertEqual(screen[9][10 + 33:10 + 33 + 13], "Tore eingeben")


if __name__ == "__main__":
    tui.main()
