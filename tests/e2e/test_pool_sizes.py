"""Pools of other sizes as the organiser meets them: a season file with 17 tippers and 30 scorers
for VINDEL01 and one with 6 tippers and 20 clubs for marost01, entered, shown, printed and
written as pages, with data files of the season's length."""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(__file__))
import tui  # noqa: E402


def scorer_pool(tippers, scorers, clubs):
    """Clubs V01...; scorers "Spieler 01"... of clubs V01, V02... in turn; tipper t ("Tipper 01",
    T01) ranks scorers t to t + 19, wrapping round."""
    text = "vereine = [" + ", ".join(f'"V{c:02d}"' for c in range(1, clubs + 1)) + "]\n"
    for s in range(1, scorers + 1):
        text += f'[[torschuetzen]]\nname = "Spieler {s:02d}"\nverein = "V{(s - 1) % clubs + 1:02d}"\n'
    for t in range(1, tippers + 1):
        tips = ", ".join(f'"Spieler {(t + r - 2) % scorers + 1:02d}"' for r in range(1, 21))
        text += f'[[tipper]]\nname = "Tipper {t:02d}"\nkurz = "T{t:02d}"\ntips = [{tips}]\n'
    return text


def table_pool(tippers, clubs):
    """Clubs "Verein 01"...; tipper t predicts club t on place 1, then the clubs after it."""
    text = "vereine = [" + ", ".join(f'"Verein {k:02d}"' for k in range(1, clubs + 1)) + "]\n"
    for t in range(1, tippers + 1):
        table = ", ".join(f'"Verein {(t + p - 2) % clubs + 1:02d}"' for p in range(1, clubs + 1))
        text += f'[[tipper]]\nname = "Tipper {t:02d}"\nkurz = "T{t:02d}"\ntabelle = [{table}]\n'
    return text


def menu_shown(screen):
    return "Programm beenden" in screen[18]


class PoolSizes(unittest.TestCase):
    def setUp(self):
        self.workdir = tempfile.mkdtemp(prefix="pool-sizes-")
        self.addCleanup(shutil.rmtree, self.workdir, True)
        os.makedirs(os.path.join(self.workdir, "D", "HTML"))
        with open(os.path.join(self.workdir, "LPT1"), "wb"):
            pass

    def write(self, name, text):
        with open(os.path.join(self.workdir, name), "w", encoding="utf-8") as f:
            f.write(text)

    def read(self, name):
        with open(os.path.join(self.workdir, name), "rb") as f:
            return f.read()

    def converted(self):
        """LPT1 with both reports through escp2pdf: the words of each page with their right edge
        in points, and the page width."""
        subprocess.run([os.path.join(tui.build_dir(), "escp2pdf"), "-o", "pool.pdf", "LPT1"],
                       cwd=self.workdir, check=True, capture_output=True)
        html = subprocess.run(["pdftotext", "-bbox", "pool.pdf", "-"], cwd=self.workdir,
                              check=True, capture_output=True, text=True).stdout
        width = float(re.search(r'<page width="([\d.]+)"', html).group(1))
        pages = [[(word, float(right)) for right, word in
                  re.findall(r'<word xMin="[\d.]+" yMin="[\d.]+" xMax="([\d.]+)" yMax="[\d.]+">'
                             r'([^<]*)</word>', page)]
                 for page in html.split("<page ")[1:]]
        return pages, width

    def assert_converted(self, tippers, row_word, rows):
        """Every short name, matrix row and standings line on the pages, inside the sheet."""
        pages, width = self.converted()
        words = [word for page in pages for word, _ in page]
        self.assertEqual([f"T{t:02d}" for t in range(1, tippers + 1)],
                         sorted(word for word in words if re.fullmatch(r"T\d\d", word)))
        self.assertEqual(words.count("Tipper"), tippers)
        self.assertEqual(words.count(row_word), rows)
        self.assertLess(max(right for page in pages for _, right in page), width)

    def test_vindel01_with_17_tippers_and_30_scorers(self):
        self.write("VINDEL01.toml", scorer_pool(17, 30, 10))
        with tui.Terminal("VINDEL01", workdir=self.workdir) as term:
            term.wait_until(menu_shown, what="main menu")
            term.send("T")
            screen = term.wait_for("Cursortasten")
            # Club V01 first: Spieler 01, 11, 21, then V02's; 30 scorers fill one column and 8
            # rows of the next (rows 2 to 23, then 2 to 9).
            self.assertEqual(screen[1][:20], "Spieler 01    V01  0")
            self.assertEqual(screen[22][:20], "Spieler 08    V08  0")
            self.assertEqual(screen[8][26:46], "Spieler 30    V10  0")
            self.assertEqual(screen[9][26:46].strip(), "")
            term.send("5", "enter", "3", "enter", "escape")
            term.wait_until(menu_shown, what="menu after the goals")
            self.assertEqual(self.read("VINDEL01.DAT"), bytes([5] + [0] * 9 + [3] + [0] * 19))

            term.send("S")
            screen = term.wait_for("Escape: Zur")
            # Tipper 1 ranked Spieler 01 first and Spieler 11 eleventh; tippers 2 to 11 ranked
            # Spieler 11 on 12 - t, tippers 12 to 17 Spieler 01 on 32 - t.
            self.assertEqual([line.rstrip() for line in screen[:19]], [
                "Pl. Name               Punkte",
                " 1. Tipper 01             370",
                " 2. Tipper 17             180",
                " 3. Tipper 16             175",
                " 4. Tipper 15             170",
                " 5. Tipper 14             165",
                " 6. Tipper 13             160",
                " 7. Tipper 12             155",
                " 8. Tipper 11             150",
                " 9. Tipper 10             147",
                "10. Tipper 09             144",
                "11. Tipper 08             141",
                "12. Tipper 07             138",
                "13. Tipper 06             135",
                "14. Tipper 05             132",
                "15. Tipper 04             129",
                "16. Tipper 03             126",
                "17. Tipper 02             123",
                "Escape: Zurück",
            ])
            term.send("escape")
            term.wait_until(menu_shown, what="menu after the standings")
            term.send("i")
            screen = term.wait_for("Bild unten")
            self.assertEqual(screen[0].rstrip(), "Tipper 01")
            self.assertEqual(screen[2].rstrip(), " 1  Spieler 01      5     50     250")
            self.assertEqual(screen[12].rstrip(), "11  Spieler 11      3     40     120")
            self.assertEqual(screen[22].rstrip(), " " * 33 + "370")
            term.send("page_up")
            term.wait_until(lambda s: s[0].rstrip() == "Tipper 02", what="the last tipper")
            term.send("page_down")
            term.wait_until(lambda s: s[0].rstrip() == "Tipper 01", what="the first again")
            term.send("escape")
            term.wait_until(menu_shown, what="menu after the tips")
            term.send("A", "d", "H", "1.1.", "enter")
            term.wait_until(menu_shown, what="menu after printing and the page")
            term.send("P")
            self.assertEqual(term.wait_exit(), 0)
            self.assertEqual(term.stderr(), "")

        matrix, standings = self.read("LPT1").split(b"\x1b2")
        lines = matrix.split(b"\r\n")
        names = b"".join(b"\xb3T%02d  " % t for t in [1] + list(range(17, 1, -1)))
        self.assertEqual(lines[4], b" " * 24 + names)
        self.assertEqual(lines[6], b" " * 8 + b"\xc4" * 16 + b"\xc5\xc4\xc4\xc4\xc4\xc4" * 17)
        self.assertEqual(len(lines), 3 + 4 + 30 + 1)
        self.assertTrue(lines[7].startswith(b" " * 8 + b"Spieler 01     5\xb3 1\x1bS\x01250\x1bT"))
        self.assertEqual(standings.count(b"\r\n"), 2 + 17)
        self.assertIn(b" " * 45 + b"17. Tipper 02             123\r\n", standings)
        page = self.read("D/HTML/tortip.htm").decode("ascii").split("\r\n")
        self.assertEqual(sum(line.startswith("<th") for line in page), 17)
        self.assertEqual(sum(line.startswith("<tr><td>Spieler") for line in page), 30)
        self.assertEqual(page[page.index("<tr><td>Spieler 01</td><td>V01</td><td>5</td>") + 1],
                         "<td><b>1</b> (250)</td>")
        self.assert_converted(17, "Spieler", 30)

    def test_marost01_with_6_tippers_and_20_clubs(self):
        self.write("marost01.toml", table_pool(6, 20))
        with tui.Terminal("marost01", workdir=self.workdir) as term:
            term.wait_until(menu_shown, what="main menu")
            term.send("T")
            screen = term.wait_until(lambda s: s[21][:9] == "Verein 20", what="entry screen")
            self.assertEqual([line[21:23] for line in screen[2:22]], [" 1"] * 20)
            self.assertEqual(screen[22].strip(), "")
            for k in range(1, 21):
                term.send(str(k), "enter")
            term.wait_until(lambda s: s[21][21:23] == "20", what="every club on its place")
            term.send("escape")
            term.wait_until(menu_shown, what="menu after the table")
            self.assertEqual(self.read("marost01.dat"), bytes(range(1, 21)))

            term.send("S")
            screen = term.wait_for("Escape: Zur")
            # Tipper t is t - 1 places off for the clubs from t on, 21 - t for the others.
            self.assertEqual([line.rstrip() for line in screen[:8]], [
                "Pl. Name               Punkte",
                " 1. Tipper 01               0",
                " 2. Tipper 02              38",
                " 3. Tipper 03              72",
                " 4. Tipper 04             102",
                " 5. Tipper 05             128",
                " 6. Tipper 06             150",
                "Escape: Zurück",
            ])
            term.send("escape")
            term.wait_until(menu_shown, what="menu after the standings")
            term.send("i", "page_up")
            screen = term.wait_until(lambda s: s[0].rstrip() == "Tipper 06", what="the last tipper")
            self.assertEqual(screen[2][:32], " 1  Verein 06             6    5")
            self.assertEqual(screen[21][:32], "20  Verein 05             5   15")
            self.assertEqual(screen[22][26:32], "   150")
            term.send("page_down")
            term.wait_until(lambda s: s[0].rstrip() == "Tipper 01", what="the first again")
            term.send("escape")
            term.wait_until(menu_shown, what="menu after the tips")
            term.send("A", "d", "H", "1.1.", "enter")
            term.wait_until(menu_shown, what="menu after printing and the page")
            term.send("P")
            self.assertEqual(term.wait_exit(), 0)
            self.assertEqual(term.stderr(), "")

        printed = self.read("LPT1")
        matrix_end = printed.index(b"\x1bU\x01", 1)
        lines = printed[:matrix_end].split(b"\r\n")
        self.assertEqual(lines[3], b" " * 36 + b"".join(b"\xb3T%02d  " % t for t in range(1, 7)))
        self.assertEqual(len(lines), 2 + 4 + 20 + 1)
        self.assertTrue(lines[6].startswith(b" " * 8 + b" 1. Verein 01"))
        self.assertIn(b"         6. Tipper 06            150\r\n", printed[matrix_end:])
        page = self.read("D/HTML/tabtip.htm").decode("ascii").split("\r\n")
        self.assertEqual(sum(line.startswith("<th") for line in page), 6)
        self.assertEqual(sum(line.startswith("<tr><td>") for line in page), 20)
        self.assert_converted(6, "Verein", 20)


if __name__ == "__main__":
    tui.main()
