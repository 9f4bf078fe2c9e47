"""The season file as the organiser edits it: other names and tips show on every screen, in the
printout and on the page, the standings follow the new tips, and a faulty file is refused with
its lines before the terminal or any file is touched."""

import os
import shutil
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(__file__))
import faults  # noqa: E402
import tui  # noqa: E402

SEASONS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "seasons")


def built_in(name):
    with open(os.path.join(SEASONS, name), encoding="utf-8") as f:
        return f.read()


def replace(text, old, new, count=-1):
    assert old in text, old
    return text.replace(old, new, count)


def line_of(text, marker):
    return text[:text.index(marker)].count("\n") + 1


def menu_shown(screen):
    return "Programm beenden" in screen[18]


class SeasonFile(unittest.TestCase):
    def setUp(self):
        self.workdir = tempfile.mkdtemp(prefix="pool-season-")
        self.addCleanup(shutil.rmtree, self.workdir, True)
        os.makedirs(os.path.join(self.workdir, "D", "HTML"))

    def write(self, name, data):
        with open(os.path.join(self.workdir, name), "wb") as f:
            f.write(data)

    def read(self, name):
        with open(os.path.join(self.workdir, name), "rb") as f:
            return f.read()

    def test_vindel01_shows_prints_and_writes_the_edited_season(self):
        season = built_in("VINDEL01.toml")
        season = replace(season, '"Rößler"', '"Größlein"')
        season = replace(season, 'name = "Renate Brügger"\nkurz = "RB"',
                         'name = "Jörg Häußler"\nkurz = "JH"')
        # Petra Sauerland now ranks him first (he was her tenth): 50 points a goal.
        petra = season.index('name = "Petra Sauerland"')
        tips = season[petra:]
        tips = replace(tips, '    "Thielemann",', '    "@",', 1)
        tips = replace(tips, '    "Größlein",', '    "Thielemann",', 1)
        tips = replace(tips, '    "@",', '    "Größlein",', 1)
        self.write("VINDEL01.toml", (season[:petra] + tips).encode("utf-8"))
        self.write("VINDEL01.DAT", bytes([10] + [0] * 44))  # Größlein: 10 goals
        self.write("LPT1", b"")

        with tui.Terminal("VINDEL01", workdir=self.workdir) as term:
            term.wait_until(menu_shown, what="main menu")
            term.send("S")
            screen = term.wait_for("Escape: Zur")
            self.assertEqual([line.rstrip() for line in screen[:5]], [
                "Pl. Name               Punkte",
                " 1. Jörg Häußler          500",
                "    Stefan Lorenz         500",
                "    Achim Wendt           500",
                "    Petra Sauerland       500",
            ])
            self.assertEqual(screen[5][:4] + screen[5][24:29], " 5.   490")
            term.send("escape")
            term.wait_until(menu_shown, what="menu after the standings")
            term.send("i")
            screen = term.wait_for("Bild unten")
            self.assertEqual(screen[0].rstrip(), "Jörg Häußler")
            self.assertEqual(screen[2].rstrip(), " 1  Größlein       10     50     500")
            term.send("page_up")
            screen = term.wait_until(lambda s: s[0].rstrip() == "Monika Weiß", what="last tipper")
            self.assertEqual(screen[17].rstrip(), "16  Größlein       10     35     350")
            term.send("escape")
            term.wait_until(menu_shown, what="menu after the tips")
            term.send("A", "d", "H", "1.1.", "enter")
            term.wait_until(menu_shown, what="menu after the page")
            term.send("P")
            self.assertEqual(term.wait_exit(), 0)
            self.assertEqual(term.stderr(), "")

        printed = self.read("LPT1")
        self.assertIn("Größlein".encode("cp437"), printed)
        self.assertIn(b"\xb3JH   ", printed)  # his short name heads his column
        self.assertIn("Jörg Häußler".encode("cp437"), printed)  # and his name the standings
        self.assertNotIn("Rößler".encode("cp437"), printed)
        page = self.read("D/HTML/tortip.htm").decode("ascii")
        self.assertIn("<th align=center>1.<br>JH <br>500</th>", page)
        self.assertIn("Gr&ouml;&szlig;lein", page)
        self.assertNotIn("R&ouml;&szlig;ler", page)

    def test_marost01_shows_prints_and_writes_the_edited_season(self):
        season = built_in("marost01.toml")
        season = replace(season, '"FC Lindenau"', '"FC Öschingen"')
        season = replace(season, 'name = "Heinz Albrecht"', 'name = "Heinz Bäumler"')
        clubs = season[season.index("vereine = ["):season.index("]") + 1]
        # Heinz Bäumler now predicts the table exactly as it stands: 0 points.
        start = season.index("tabelle = [")
        end = season.index("]", start) + 1
        season = season[:start] + clubs.replace("vereine", "tabelle") + season[end:]
        self.write("marost01.toml", season.encode("utf-8"))
        self.write("marost01.dat", bytes(range(1, 19)))
        self.write("LPT1", b"")

        with tui.Terminal("marost01", workdir=self.workdir) as term:
            term.wait_until(menu_shown, what="main menu")
            term.send("S")
            screen = term.wait_for("Escape: Zur")
            self.assertEqual(screen[1].rstrip(), " 1. Heinz Bäumler           0")
            term.send("escape")
            term.wait_until(menu_shown, what="menu after the standings")
            term.send("i")
            screen = term.wait_for("Bild unten")
            self.assertEqual(screen[0].rstrip(), "Heinz Bäumler")
            self.assertEqual(screen[2][:32].rstrip(), " 1  FC Öschingen          1    0")
            self.assertEqual(screen[20][26:32], "     0")
            term.send("escape")
            term.wait_until(menu_shown, what="menu after the tips")
            term.send("A", "d", "H", "1.1.", "enter")
            term.wait_until(menu_shown, what="menu after the page")
            term.send("P")
            self.assertEqual(term.wait_exit(), 0)
            self.assertEqual(term.stderr(), "")

        printed = self.read("LPT1")
        self.assertIn("FC Öschingen".encode("cp437"), printed)
        self.assertIn("Heinz Bäumler".encode("cp437"), printed)
        page = self.read("D/HTML/tabtip.htm").decode("ascii")
        self.assertIn("FC &Ouml;schingen", page)
        self.assertIn("<th align=center>1.<br>HA <br>0</th>", page)

    def test_names_beyond_code_page_437_on_screen_on_paper_and_on_the_page(self):
        season = built_in("VINDEL01.toml")
        season = replace(season, '"Rößler"', '"Σωκράτης"')
        season = replace(season, '"Brandtner"', '"Kovačić"')
        season = replace(season, 'name = "Renate Brügger"', 'name = "Kaja Søndergaard"')
        self.write("VINDEL01.toml", season.encode("utf-8"))
        self.write("VINDEL01.DAT", bytes([10, 3] + [0] * 43))
        self.write("LPT1", b"")

        with tui.Terminal("VINDEL01", workdir=self.workdir) as term:
            term.wait_until(menu_shown, what="main menu")
            term.send("enter")
            screen = "\n".join(term.wait_for("Cursortasten"))
            self.assertIn("Sokrates      FCB 10", screen)
            self.assertIn("Kovacic       FCB  3", screen)
            term.send("escape")
            term.wait_until(menu_shown, what="menu after the goals")
            term.send("S")
            screen = "\n".join(term.wait_for("Escape: Zur"))
            self.assertIn("Kaja Sondergaard", screen)
            term.send("escape")
            term.wait_until(menu_shown, what="menu after the standings")
            term.send("A", "d", "H", "1.1.", "enter")
            term.wait_until(menu_shown, what="menu after the page")
            term.send("P")
            self.assertEqual(term.wait_exit(), 0)
            self.assertEqual(term.stderr(), "")

        printed = self.read("LPT1")
        for name in (b"Sokrates", b"Kovacic", b"Kaja Sondergaard"):
            self.assertIn(name, printed)
        page = self.read("D/HTML/tortip.htm").decode("ascii")
        self.assertIn("<td>Sokrates</td>", page)
        self.assertIn("<td>Kovacic</td>", page)

    def test_a_faulty_file_is_refused_before_the_terminal_or_a_file_is_touched(self):
        for program, faulty in [
            ("VINDEL01", lambda s: replace(replace(s, 'kurz = "Uwe"', 'kurz = "U"'),
                                           '    "Ferreira",', '    "Ferriera",')),
            ("marost01", lambda s: replace(s, "tabelle = [", "tabele = [", 1)),
        ]:
            with self.subTest(program=program):
                workdir = tempfile.mkdtemp(prefix="pool-season-")
                self.addCleanup(shutil.rmtree, workdir, True)
                faults.prepare(workdir, faults.VINDEL01 if program == "VINDEL01" else faults.MAROST01)
                text = faulty(built_in(program + ".toml"))
                faults.write(workdir, program + ".toml", text.encode("utf-8"))
                before = faults.snapshot(workdir)
                with tui.Terminal(program, workdir=workdir) as term:
                    self.assertEqual(term.wait_exit(), 106)
                    name = program + ".toml"
                    if program == "VINDEL01":
                        short_name = 'kurz = "U"'
                        expected = [
                            f'{name}:{line_of(text, "Ferriera")}: unbekannter Torschütze '
                            '"Ferriera", nicht unter [[torschuetzen]]',
                            f'{name}:{line_of(text, short_name)}: Kürzel "U" muss aus 2 oder '
                            '3 Buchstaben oder Ziffern bestehen',
                        ]
                    else:
                        expected = [
                            f'{name}:{line_of(text, "[[tipper]]")}: "tabelle" fehlt',
                            f'{name}:{line_of(text, "tabele")}: unbekannter Schlüssel "tabele" '
                            '(bekannt: name, kurz, tabelle, eintritt)',
                        ]
                    expected.append(f"Laufzeitfehler 106: Saisondatei fehlerhaft ({name})")
                    self.assertEqual(term.stderr(), "\n".join(expected) + "\n")
                    faults.assert_restored(self, term)
                    # Nothing on the screen but the driver's note that the program ended.
                    self.assertEqual([line.strip() for line in term.screen()],
                                     ["[program ended]"] + [""] * 24)
                self.assertEqual(faults.snapshot(workdir), before)


def not_a_file(kind):
    """Puts what is no season file under the name path."""
    def make(path):
        if kind == "link to /dev/zero":
            os.symlink("/dev/zero", path)
        elif kind == "FIFO":
            os.mkfifo(path)
        elif kind == "directory":
            os.mkdir(path)
        else:  # a file one byte over the limit: a comment and blank lines
            with open(path, "wb") as f:
                f.write(b"#" + b"\n" * (1024 * 1024))
    return make


class SeasonFileRefusedAtStart(unittest.TestCase):
    """What cannot be the season file is refused with run-time error 106 and a line naming it,
    at once: before the terminal or any file is touched, never blocking and never aborting."""

    def refused(self, program, make, expected_stderr, status=106, prepare=None):
        workdir = tempfile.mkdtemp(prefix="pool-season-")
        self.addCleanup(shutil.rmtree, workdir, True)
        faults.prepare(workdir, faults.VINDEL01 if program == "VINDEL01" else faults.MAROST01)
        make(workdir)
        before = faults.snapshot(workdir)
        with tui.Terminal(program, workdir=workdir) as term:
            self.assertEqual(term.wait_exit(), status)
            self.assertEqual(term.stderr(), expected_stderr)
            faults.assert_restored(self, term)
            self.assertEqual([line.strip() for line in term.screen()],
                             ["[program ended]"] + [""] * 24)
        self.assertEqual(faults.snapshot(workdir), before)

    def test_a_season_file_that_is_no_regular_file_or_too_large(self):
        remedy = ", keine Textdatei; die Saisondatei als gewöhnliche Datei hierher legen"
        for program, kind, reason in [
            ("VINDEL01", "link to /dev/zero", "ist eine Gerätedatei" + remedy),
            ("VINDEL01", "FIFO", "ist eine benannte Pipe (FIFO)" + remedy),
            ("marost01", "directory", "ist ein Verzeichnis" + remedy),
            ("VINDEL01", "over 1 MiB", "größer als 1 MiB, also keine Saisondatei; die "
                                       "Saisondatei (wenige KiB) unter dem Namen VINDEL01.toml "
                                       "hierher legen"),
        ]:
            with self.subTest(program=program, kind=kind):
                name = program + ".toml"
                self.refused(program, lambda d: not_a_file(kind)(os.path.join(d, name)),
                             f"{name}: {reason}\n"
                             f"Laufzeitfehler 106: Saisondatei fehlerhaft ({name})\n")

    def test_a_season_file_named_in_another_case(self):
        for program, found in [("VINDEL01", "vindel01.toml"), ("marost01", "Marost01.TOML")]:
            with self.subTest(found=found):
                def make(directory):
                    faults.write(directory, found, built_in(program + ".toml").encode("utf-8"))
                self.refused(program, make,
                             f"{found}: die Saisondatei muss {program}.toml heißen (Groß- und "
                             f"Kleinschreibung zählen); die Datei umbenennen: mv {found} "
                             f"{program}.toml\n"
                             f"Laufzeitfehler 106: Saisondatei fehlerhaft ({found})\n")

    def test_a_data_file_of_another_season(self):
        def make(directory):
            faults.write(directory, "VINDEL01.DAT.saison", "Hansen\nJensen\n".encode("utf-8"))
        self.refused("VINDEL01", make,
                     "VINDEL01.DAT gehört zu einer anderen Saison: an Stelle 1 steht in "
                     'VINDEL01.DAT.saison "Hansen", in VINDEL01.toml "Rößler". Für eine neue '
                     "Saison VINDEL01.DAT und VINDEL01.DAT.saison der letzten umbenennen oder "
                     "löschen; wer mitten in der Saison hinzukommt, gehört ans Ende der Liste.\n"
                     "Laufzeitfehler 107: Datendatei gehört zu einer anderen Saison "
                     "(VINDEL01.DAT)\n", status=107)

    def test_a_club_given_twice_is_one_line(self):
        vindel01 = built_in("VINDEL01.toml")
        start = vindel01.index("vereine = [")
        end = vindel01.index("]", start)
        one_line = vindel01[start:end].replace("\n    ", "").replace("\n", "")
        vindel01 = vindel01[:start] + one_line.replace('"SVW"', '"FCB"') + vindel01[end:]
        vindel01 = vindel01.replace('verein = "SVW"', 'verein = "FCB"')
        marost01 = built_in("marost01.toml").replace('"SG Öhringsfeld"', '"FC Lindenau"')
        for program, text, line in [
            ("VINDEL01", vindel01, 'Verein "FCB" an Stelle 13 steht schon an Stelle 1'),
            ("marost01", marost01, 'Verein "FC Lindenau" steht schon in Zeile 7'),
        ]:
            with self.subTest(program=program):
                name = program + ".toml"
                marker = "vereine = [" if program == "VINDEL01" else '"FC Lindenau",\n]'
                self.refused(program, lambda d: faults.write(d, name, text.encode("utf-8")),
                             f"{name}:{line_of(text, marker)}: {line}\n"
                             f"Laufzeitfehler 106: Saisondatei fehlerhaft ({name})\n")

    def test_control_characters_and_bidi_controls_reach_the_terminal_inert(self):
        season = replace(built_in("VINDEL01.toml"), '    "Ferreira",',
                         '    "\\u001b]0;owned\\u0007\u202eFerreira",', 1)
        line = line_of(season, "owned")

        def make(directory):
            faults.write(directory, "VINDEL01.toml", season.encode("utf-8"))
        self.refused("VINDEL01", make,
                     f'VINDEL01.toml:{line}: unbekannter Torschütze "U+001B]0;ownedU+0007U+202E'
                     'Ferreira", nicht unter [[torschuetzen]]\n'
                     "Laufzeitfehler 106: Saisondatei fehlerhaft (VINDEL01.toml)\n")


class MidSeason(unittest.TestCase):
    def test_a_scorer_added_at_the_end_starts_at_0_and_the_next_save_keeps_him(self):
        workdir = tempfile.mkdtemp(prefix="pool-season-")
        self.addCleanup(shutil.rmtree, workdir, True)
        os.makedirs(os.path.join(workdir, "D", "HTML"))
        goals = bytes(range(1, 46))
        faults.write(workdir, "VINDEL01.DAT", goals)
        # The first save of the season writes the record of its 45 scorers.
        with tui.Terminal("VINDEL01", workdir=workdir) as term:
            term.wait_until(menu_shown, what="main menu")
            term.send("enter")
            term.wait_for("Cursortasten")
            term.send("escape")
            term.wait_until(menu_shown, what="menu after the goals")
            term.send("P")
            self.assertEqual(term.wait_exit(), 0)
        with open(os.path.join(workdir, "VINDEL01.DAT.saison"), encoding="utf-8") as f:
            names = f.read().splitlines()
        self.assertEqual(len(names), 45)
        self.assertEqual(names[0], "Rößler")

        # A winter transfer whose name code page 437 writes without its stroke.
        season = replace(built_in("VINDEL01.toml"), "# Die Tipper",
                         '[[torschuetzen]]\nname = "Ødegaard"\nverein = "FCB"\n\n# Die Tipper', 1)
        faults.write(workdir, "VINDEL01.toml", season.encode("utf-8"))
        with tui.Terminal("VINDEL01", workdir=workdir) as term:
            term.wait_until(menu_shown, what="main menu")
            term.send("enter")
            screen = term.wait_for("Cursortasten")
            rows = [line for line in screen if line.startswith("Odegaard")]
            self.assertEqual([row[:20] for row in rows], ["Odegaard      FCB  0"])
            self.assertIn("Rößler        FCB  1", "\n".join(screen))
            term.send("escape")
            term.wait_until(menu_shown, what="menu after the goals")
            term.send("H", "1.1.", "enter")
            term.wait_until(menu_shown, what="menu after the page")
            term.send("P")
            self.assertEqual(term.wait_exit(), 0)
            self.assertEqual(term.stderr(), "")
        with open(os.path.join(workdir, "VINDEL01.DAT"), "rb") as f:
            self.assertEqual(f.read(), goals + b"\0")
        with open(os.path.join(workdir, "VINDEL01.DAT.saison"), encoding="utf-8") as f:
            self.assertEqual(f.read().splitlines(), names + ["Ødegaard"])
        with open(os.path.join(workdir, "D", "HTML", "tortip.htm"), "rb") as f:
            self.assertIn(b"<td>Odegaard</td>", f.read())


if __name__ == "__main__":
    tui.main()
