"""The four reports of both programs, printed by the real programs and converted by escp2pdf:
every word where the ESC/P geometry puts it, the title double size and centred, the points in
subscript, one A4 page each, and the vertical lines of the matrices unbroken down the page."""

import collections
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(__file__))
import escp_pages  # noqa: E402
import tui  # noqa: E402

TOLERANCE = 0.3  # points

REPORTS = [
    # (program, menu key, data file contents, title, lines before the heading's name row)
    ("VINDEL01", "A", escp_pages.SCORER_GOALS, "Spielstand Torschützen", 4),
    ("VINDEL01", "d", escp_pages.SCORER_GOALS, "Spielstand Torschützen", None),
    ("marost01", "A", escp_pages.TABLE_PLACES, "Spielstand Tabellentip", 3),
    ("marost01", "d", escp_pages.TABLE_PLACES, "Spielstand Tabellentip", None),
]


def baseline(word):
    """Where a word's glyphs stand: the face's ascent down from the top of its box."""
    return word[2] + (word[4] - word[2]) * escp_pages.ASCENT_SHARE


Report = collections.namedtuple("Report", "program key stream title name_row pdf run")


class Reports(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.directory = tempfile.mkdtemp(prefix="escp2pdf-")
        cls.reports = []
        for program, key, data, title, name_row in REPORTS:
            stream = escp_pages.print_report(program, key, data)
            path = os.path.join(cls.directory, f"{program}-{key}")
            with open(path, "wb") as f:
                f.write(stream)
            run = subprocess.run([escp_pages.escp2pdf(), path], capture_output=True, text=True)
            cls.reports.append(Report(program, key, stream, title, name_row, path + ".pdf", run))

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.directory, ignore_errors=True)

    def converted(self, report):
        self.assertEqual((report.run.returncode, report.run.stderr), (0, ""))

    def test_every_word_stands_where_the_printer_puts_it(self):
        for report in self.reports:
            with self.subTest(program=report.program, report=report.key):
                self.converted(report)
                found = escp_pages.words(report.pdf)
                expected = escp_pages.expected_words(report.stream)
                self.assertEqual(sorted(w[0] for w in found), sorted(w[0] for w in expected))
                unmatched = list(found)
                for word in expected:
                    match = next((w for w in unmatched if w[0] == word[0] and
                                  all(abs(a - b) < TOLERANCE for a, b in zip(w[1:], word[1:]))),
                                 None)
                    self.assertIsNotNone(match, f"{word} not found; same text at: "
                                         f"{[w for w in unmatched if w[0] == word[0]][:3]}")
                    unmatched.remove(match)

    def test_title_double_size_and_centred_points_in_subscript_one_a4_page(self):
        for report in self.reports:
            with self.subTest(program=report.program, report=report.key):
                self.converted(report)
                self.assertEqual(escp_pages.pages(report.pdf), [escp_pages.A4])
                found = escp_pages.words(report.pdf)
                title = report.title.split()
                title_words = [w for w in found if w[0] in title]
                self.assertEqual([w[0] for w in title_words], title)
                normal_height = min(w[4] - w[2] for w in found if w not in title_words and
                                    w[4] - w[2] > 0.8 * escp_pages.CELL_HEIGHT)
                # Condensed from pica, twice as wide and high: 8.4 points a character.
                width = (title_words[-1][3] - title_words[0][1]) / len(report.title)
                self.assertAlmostEqual(width, 2 * 72 / (120 / 7), delta=0.05)
                for word in title_words:
                    self.assertAlmostEqual(word[4] - word[2], 2 * normal_height, delta=0.1)
                if report.name_row is not None:  # the standings set their title by blanks
                    middle = (title_words[0][1] + title_words[-1][3]) / 2
                    self.assertAlmostEqual(middle, (escp_pages.LEFT + escp_pages.RIGHT) / 2,
                                           delta=0.1)
                    self.check_subscript(found)

    def check_subscript(self, found):
        """Every matrix cell's points stand smaller and lower than the rank beside them."""
        full = 0.8 * escp_pages.CELL_HEIGHT
        ranks = [w for w in found if w[0].isdigit() and w[4] - w[2] > full]
        points = [w for w in found if w[0].isdigit() and w[4] - w[2] < full]
        self.assertGreater(len(points), 100, "no points in subscript")
        for p in points:
            # The rank of the cell: the nearest full-size number left of the points on the line.
            rank = max((r for r in ranks if r[3] <= p[1] + 0.01 and abs(r[4] - p[4]) < 2),
                       key=lambda r: r[3])
            self.assertLess(p[1] - rank[3], 2 * 3.6 + 0.1, (p, rank))
            self.assertAlmostEqual(p[4] - p[2], (rank[4] - rank[2]) * 2 / 3, delta=0.1)
            self.assertGreater(p[2], rank[2] + 1)
            self.assertGreater(baseline(p), baseline(rank) + 0.3)

    def test_vertical_lines_of_the_matrix_unbroken_from_heading_to_last_row(self):
        dpi = 360  # one pixel per 1/360 inch: a rule is two pixels wide
        scale = dpi / 72
        for report in self.reports:
            if report.name_row is None:
                continue
            with self.subTest(program=report.program, report=report.key):
                self.converted(report)
                lines = escp_pages.layout(report.stream)
                columns = escp_pages.rule_columns(report.stream, report.name_row)
                self.assertGreaterEqual(len(columns), 11)
                first = lines[report.name_row][0]
                last = max(top for top, cells in lines if any(c.byte == 0xB3 for c in cells))
                rows = escp_pages.grey_pixels(report.pdf, dpi)
                for x in columns:
                    px = round(x * scale)
                    broken = [y for y in range(round(first * scale) + 1,
                                               round((last + escp_pages.CELL_HEIGHT) * scale) - 1)
                              if min(rows[y][px - 2:px + 3]) > 96]
                    self.assertEqual(broken, [], f"the line at x={x:.1f} pt is broken")


if __name__ == "__main__":
    tui.main()
