"""The season's cycle as the organiser goes through it: the tippers' blocks taken into the
season file, a season closed with "neue-saison" and a new one started clean, the roll of honour,
and the history refusing another season's snapshot."""

import os
import pwd
import re
import shutil
import sqlite3
import stat
import subprocess
import tempfile
import unittest

import pool_users
import tui

TOP = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
with open(os.path.join(TOP, "seasons", "VINDEL01.toml"), encoding="utf-8") as f:
    BUILT_IN = f.read()
SCORERS = re.findall(r'\[\[torschuetzen\]\]\s*name = "([^"]+)"', BUILT_IN)


def menu_shown(screen):
    return "Programm beenden" in screen[18]


def date_prompt(screen):
    return screen[8].startswith("Aktuelles Datum:")


def block(name, kurz, tips):
    return (f'[[tipper]]\nname = "{name}"\nkurz = "{kurz}"\ntips = [\n'
            + "".join(f'  "{t}",\n' for t in tips) + "]\n")


class Pool(unittest.TestCase):
    """A pool directory of the test's own with the built-in season as 2026/27."""

    def setUp(self):
        self.pool = tempfile.mkdtemp(prefix="pool-cycle-")
        self.addCleanup(shutil.rmtree, self.pool, True)
        os.makedirs(os.path.join(self.pool, "D", "HTML"))
        self.season("2026/27")

    def season(self, name, address=None):
        with open(self.path("VINDEL01.toml"), "w", encoding="utf-8") as f:
            f.write(f'# Die Kneipenrunde\nsaison = "{name}"\n'
                    + (f'seite = "{address}"\n' if address else "") + BUILT_IN)

    def path(self, *parts):
        return os.path.join(self.pool, *parts)

    def read(self, *parts, mode="r"):
        with open(self.path(*parts), mode, **({} if "b" in mode else {"encoding": "utf-8"})) as f:
            return f.read()

    def tool(self, *args, text=None, user=None):
        command = [os.path.join(tui.build_dir(), "tippspiel-werkzeug"), *args]
        if user is not None:
            command = user.command(*command)
        return subprocess.run(command, cwd=self.pool, input=text, capture_output=True, text=True,
                              timeout=60)

    def write_pages(self, date, goals, status=0, program="VINDEL01"):
        with open(self.path("VINDEL01.DAT" if program == "VINDEL01" else "marost01.dat"),
                  "wb") as f:
            f.write(bytes(goals))
        with tui.Terminal(program, workdir=self.pool) as term:
            term.wait_for("Programm beenden")
            term.send("down", "down", "down", "down", "down", "enter")
            term.wait_until(date_prompt, what="date prompt")
            term.send(date, "enter")
            if status == 0:
                term.wait_until(menu_shown, what="menu back")
                term.send("P")
            self.assertEqual(term.wait_exit(), status, term.stderr())
            return term.stderr()


class SeasonCycle(Pool):
    def test_the_tip_form_is_written_before_any_tipper_is_in_the_season(self):
        without_tippers = self.read("VINDEL01.toml").split("[[tipper]]")[0]
        with open(self.path("VINDEL01.toml"), "w", encoding="utf-8") as f:
            f.write(without_tippers)
        done = self.tool("tippschein")
        self.assertEqual((done.returncode, done.stdout),
                         (0, "Tippschein geschrieben: D/HTML/tortip-tippschein.html\n"))
        form = self.read("D", "HTML", "tortip-tippschein.html")
        self.assertIn("<title>Tippschein Torschützentip 2026/27</title>", form)
        self.assertIn('"vergeben":[]', form)
        # For the programs such a season file is still one without tippers.
        with tui.Terminal("VINDEL01", workdir=self.pool) as term:
            self.assertEqual(term.wait_exit(), 106)
            self.assertIn('"tipper" fehlt', term.stderr())

    def test_the_seasons_name_comes_from_its_years_or_is_asked_for(self):
        with open(self.path("VINDEL01.toml"), "w", encoding="utf-8") as f:
            f.write(BUILT_IN)
        self.write_pages("1. Spieltag", [1] * 45)
        history = sqlite3.connect(self.path("VINDEL01.sqlite"))
        year = history.execute("select substr(taken, 1, 4) from snapshot").fetchone()[0]
        history.close()
        done = self.tool("neue-saison")
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertTrue(os.path.isfile(self.path("Saisons", year, "VINDEL01.sqlite")))
        # Neither a name nor a snapshot: asked for.
        with open(self.path("VINDEL01.DAT"), "wb") as f:
            f.write(bytes(45))
        done = self.tool("neue-saison", text="Vorrunde 2026\n")
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertTrue(done.stdout.startswith("Name der Saison (etwa 2026-27): "))
        self.assertTrue(os.path.isfile(self.path("Saisons", "Vorrunde-2026", "VINDEL01.DAT")))
        # A name that would lead out of Saisons/ is refused.
        with open(self.path("VINDEL01.DAT"), "wb") as f:
            f.write(bytes(45))
        done = self.tool("neue-saison", "../weg")
        self.assertEqual(done.returncode, 2)
        self.assertTrue(os.path.isfile(self.path("VINDEL01.DAT")))

    def test_faulty_blocks_are_refused_and_the_season_file_stays_as_it_was(self):
        before = self.read("VINDEL01.toml", mode="rb")
        message = "\n\n".join([
            block("Jan Neumann", "JN", SCORERS[:19]),
            block("Jan Neumann", "JN", SCORERS[:19] + [SCORERS[0]]),
            block("Jan Neumann", "JN", SCORERS[:19] + ["Ferriera"]),
            block("Jan Neumann", "HK", SCORERS[:20]),
        ])
        done = self.tool("tipps", "-", text=message)
        self.assertEqual(done.returncode, 2, done.stderr)
        self.assertEqual(done.stdout.splitlines(), [
            "abgelehnt: Jan Neumann: Zeile 4 des Blocks: 20 Tips nötig, 19 angegeben",
            "abgelehnt: Jan Neumann: Zeile 24 des Blocks: \"Rößler\" steht zweimal in dieser "
            "Tipliste (schon in Zeile 5 des Blocks)",
            "abgelehnt: Jan Neumann: Zeile 24 des Blocks: unbekannter Torschütze \"Ferriera\", "
            "nicht unter [[torschuetzen]]",
            "abgelehnt: Jan Neumann: Kürzel \"HK\" hat schon Heinz Kowalski; ein anderes wählen",
        ])
        self.assertEqual(self.read("VINDEL01.toml", mode="rb"), before)

    def test_what_a_tipper_or_a_careless_organiser_sends_changes_nothing(self):
        tips = SCORERS[:20]
        comments = "".join(f"# {'x' * 1000}\n" for _ in range(1100))
        elsewhere = tempfile.mkdtemp(prefix="called-from-")
        self.addCleanup(shutil.rmtree, elsewhere, True)
        fifo = os.path.join(elsewhere, "fifo")
        os.mkfifo(fifo)
        with open(os.path.join(elsewhere, "gross.txt"), "wb") as f:
            f.write(block("Jan Neumann", "JN", tips).encode() + b"x" * (16 * 1024 * 1024))
        cases = [
            ("combining marks beyond the history's bytes", block("Jan" + "\u0301" * 128, "JN", tips),
             None, 2, [r'abgelehnt: J\S+: Zeile 2 des Blocks: Name "J\S+…" hat als UTF-8 258 '
                       r"Bytes, höchstens 255 erlaubt \(Akzente und unsichtbare Zeichen zählen "
                       r"mit\)"], ""),
            ("Cyrillic letters that look like a tipper's name",
             block("\u041d\u0435inz Kowalski", "NK", tips), None, 2,
             [r"abgelehnt: \S+ Kowalski: Zeile 2 des Blocks: Tipper \"\S+ Kowalski\" sieht aus "
              r"wie Heinz Kowalski \(Zeile \d+\) und ist doch ein anderer Name \(darin „Н“ "
              r"\(U\+041D CYRILLIC CAPITAL LETTER EN\), „е“ \(U\+0435 CYRILLIC SMALL LETTER "
              r"IE\)\); einen Namen wählen, der anders aussieht"], ""),
            ("a bidi override", block("Jan\u202enamueN", "JN", tips), None, 2,
             [r"abgelehnt: JanU\+202EnamueN: Zeile 2 des Blocks: Name enthält ein "
              r"Richtungszeichen \(U\+202E\)"], ""),
            ("one scorer 20 times", block("Jan Neumann", "JN", [tips[0]] * 20), None, 2,
             [r'abgelehnt: Jan Neumann: Zeile 6 des Blocks: "Rößler" steht 20-mal in dieser '
              r"Tipliste \(schon in Zeile 5 des Blocks\)"], ""),
            ("comments that push the season file past 1 MiB",
             block("Jan Neumann", "JN", tips).replace("tips = [", comments + "tips = ["), None,
             2, [r"abgelehnt: Jan Neumann: die Saisondatei hätte damit \d{7} Bytes, höchstens "
                 r"1 MiB \(1048576\) erlaubt; den Block ohne die vielen Kommentarzeilen "
                 r"schicken"], ""),
            ("a message file over the cap", None, "gross.txt", 2, [],
             "gross.txt: größer als 16 MiB, also keine Nachricht mit Tips; nur die Nachrichten "
             "mit den Tips speichern und diese Datei angeben\n"),
            ("a device", None, "/dev/zero", 2, [],
             "/dev/zero: ist eine Gerätedatei, keine Textdatei; die Nachricht als Datei "
             "speichern oder mit - über die Standardeingabe geben\n"),
            ("a FIFO, which is never opened for a wait", None, "fifo", 2, [],
             "fifo: ist eine benannte Pipe (FIFO), keine Textdatei; die Nachricht als Datei "
             "speichern oder mit - über die Standardeingabe geben\n"),
        ]
        before = self.read("VINDEL01.toml", mode="rb")
        for what, message, name, status, lines, error in cases:
            with self.subTest(what=what):
                if message is not None:
                    done = self.tool("tipps", "-", text=message)
                else:
                    # Called from elsewhere: the file's name is taken from there.
                    done = subprocess.run(
                        [os.path.join(tui.build_dir(), "tippspiel-werkzeug"), "tipps", "-C",
                         self.pool, name], cwd=elsewhere, capture_output=True, text=True,
                        timeout=60)
                self.assertEqual(done.returncode, status, done.stderr)
                self.assertEqual(len(done.stdout.splitlines()), len(lines), done.stdout)
                for line, pattern in zip(done.stdout.splitlines(), lines):
                    self.assertRegex(line, "^" + pattern + "$")
                self.assertEqual(done.stderr, error)
                self.assertEqual(self.read("VINDEL01.toml", mode="rb"), before)
        # Standard input is capped too: nothing is read past the cap.
        with open("/dev/zero", "rb") as zero:
            done = subprocess.run([os.path.join(tui.build_dir(), "tippspiel-werkzeug"), "tipps",
                                   "-"], cwd=self.pool, stdin=zero, capture_output=True,
                                  timeout=60)
        self.assertEqual((done.returncode, done.stderr.decode()), (2, (
            "Standardeingabe: größer als 16 MiB, also keine Nachricht mit Tips; nur die "
            "Nachrichten mit den Tips speichern und diese Datei angeben\n")))
        # A good block given through the launcher by a name relative to where it was called.
        with open(os.path.join(elsewhere, "tips.txt"), "w", encoding="utf-8") as f:
            f.write(block("Jan Neumann", "JN", tips))
        done = subprocess.run([os.path.join(TOP, "scripts", "tippspiel"), "tipps", "-C", self.pool,
                               "tips.txt"], cwd=elsewhere, capture_output=True, text=True,
                              timeout=60,
                              env={**os.environ,
                                   "PATH": f"{tui.build_dir()}:{os.environ['PATH']}"})
        self.assertEqual((done.returncode, done.stdout), (0, "übernommen: Jan Neumann (JN)\n"),
                         done.stderr)

    def test_tips_are_refused_while_the_program_runs_and_late_ones_are_marked(self):
        with tui.Terminal("VINDEL01", workdir=self.pool) as term:
            term.wait_for("Programm beenden")
            done = self.tool("tipps", "-", text=block("Jan Neumann", "JN", SCORERS[:20]))
            self.assertEqual(done.returncode, 32)
            self.assertIn("Laufzeitfehler 32", done.stderr)
            term.send("P")
            term.wait_exit()
        self.write_pages("1. Spieltag", [1] * 45)
        done = self.tool("tipps", "-", text=block("Jan Neumann", "JN", SCORERS[:20]))
        # The published tip form is written again: his name is taken now.
        self.assertEqual((done.returncode, done.stdout.splitlines()[:2]),
                         (0, ["nachgereicht: Jan Neumann (JN)",
                              "Tippschein neu geschrieben: D/HTML/tortip-tippschein.html"]))
        self.assertIn("Jan Neumann", self.read("D", "HTML", "tortip-tippschein.html"))

    def keys(self, text):
        season = self.read("VINDEL01.toml")
        season = re.sub(r"(?m)^(tippschluss|erwartet) = .*\n", "", season)
        with open(self.path("VINDEL01.toml"), "w", encoding="utf-8") as f:
            f.write(season.replace("vereine = [", text + "vereine = [", 1))

    def test_a_chat_export_is_taken_until_the_deadline_and_late_tips_only_when_asked(self):
        self.keys('tippschluss = 2026-01-04T20:20:00+01:00\n')
        before = self.read("VINDEL01.toml", mode="rb")
        plain = "".join(f"{r}. {t}\n" for r, t in enumerate(SCORERS[:20], 1))
        chat = ("04.01.26, 20:14 - Achim Wendt: Schickt eure Tips bis 20:20!\n"
                "04.01.26, 20:15 - Jan: der Neue \U0001F37A: Name: Jan Neumann\nKürzel: JN\n"
                + plain +
                "04.01.26, 20:16 - Achim Wendt: > Name: Jan Neumann\n> Kürzel: JN\n> 1. X\n"
                "Ist drin.\n"
                "04.01.26, 20:25 - Olga: " + block("Olga Brandt", "OB", SCORERS[1:21]))
        with open(self.path("chat.txt"), "w", encoding="utf-8") as f:
            f.write(chat)
        zone = {**os.environ, "TZ": "CET-1CEST,M3.5.0,M10.5.0/3"}

        def tipps(*words):
            return subprocess.run(
                [os.path.join(tui.build_dir(), "tippspiel-werkzeug"), "tipps", *words,
                 "chat.txt"], cwd=self.pool, capture_output=True, text=True, timeout=60,
                env=zone)

        done = tipps()
        self.assertEqual((done.returncode, done.stdout.splitlines()), (1, [
            "übernommen: Jan Neumann (JN)",
            "abgelehnt: Olga Brandt: nach dem Tippschluss (04.01.2026, 20:20 Uhr) geschickt, am "
            "04.01.2026, 20:25 Uhr; mit --nachreichen doch übernehmen"]), done.stderr)
        after = self.read("VINDEL01.toml", mode="rb")
        self.assertEqual(after[:len(before)], before)
        self.assertEqual(after.count(b'name = "Jan Neumann"'), 1)
        done = tipps("--nachreichen")
        self.assertEqual(done.stdout.splitlines()[1], "nachgereicht: Olga Brandt (OB)")
        self.assertEqual(self.read("VINDEL01.toml", mode="rb")[:len(after)], after)
        # A message without a chat's times is as late as its file, standard input as now.
        with open(self.path("mail.txt"), "w", encoding="utf-8") as f:
            f.write(block("Uta Sand", "US", SCORERS[2:22]))
        for changed, verdict in ((1767554100, "übernommen"), (1767554700, "abgelehnt")):
            os.utime(self.path("mail.txt"), (changed, changed))
            done = subprocess.run(
                [os.path.join(tui.build_dir(), "tippspiel-werkzeug"), "tipps", "mail.txt"],
                cwd=self.pool, capture_output=True, text=True, timeout=60, env=zone)
            self.assertTrue(done.stdout.startswith(verdict + ": Uta Sand"), done.stdout)
        done = self.tool("tipps", "-", text=block("Paul Weber", "PW", SCORERS[3:23]))
        self.assertTrue(done.stdout.startswith("abgelehnt: Paul Weber: nach dem Tippschluss"),
                        done.stdout)

        # The form says the deadline has passed; one still to come it names.
        self.assertEqual(self.tool("tippschein").returncode, 0)
        self.assertIn(">Der Tippschluss war am 04.01.2026, 20:20 Uhr; Tips sind jetzt "
                      "nachgereicht.</p>", self.read("D", "HTML", "tortip-tippschein.html"))
        self.keys('tippschluss = 2099-08-21T20:30:00+02:00\n'
                  'erwartet = ["Jan Neumann", "Paul Weber", "Heinz Kowalski", "Ina Roth"]\n')
        self.assertEqual(self.tool("tippschein").returncode, 0)
        form = self.read("D", "HTML", "tortip-tippschein.html")
        self.assertIn(">Tippschluss: 21.08.2099, 20:30 Uhr.</p>\n<p class=\"missing\">Noch keine "
                      "Tips von: Paul Weber und Ina Roth</p>", form)

        # Before the deadline page and chat name who is missing, after it nothing.
        self.write_pages("1. Spieltag", [1] * 45)
        missing = "Noch keine Tips von: Paul Weber und Ina Roth (Tippschluss 21.08.2099, 20:30 Uhr)"
        self.assertIn(f'<p class="missing">{missing}</p>', self.read("D", "HTML", "tortip.html"))
        self.assertIn(f"\n\n{missing}\n\n", self.read("D", "HTML", "tortip.txt"))
        self.keys('tippschluss = 2026-08-21T20:30:00+02:00\nerwartet = ["Paul Weber"]\n')
        self.write_pages("2. Spieltag", [2] * 45)
        self.assertNotIn("Noch keine Tips", self.read("D", "HTML", "tortip.html"))
        self.assertNotIn("Noch keine Tips", self.read("D", "HTML", "tortip.txt"))

    def test_a_late_tipper_earns_only_on_goals_after_he_joined_when_the_season_says_so(self):
        self.keys('nachzuegler = "ab_eintritt"\n')
        self.write_pages("1. Spieltag", [1] * 45)
        done = self.tool("tipps", "-", text=block("Jan Neumann", "JN", SCORERS[:20]))
        # The tip form the pages brought is written again with his name taken.
        self.assertEqual(done.stdout, "nachgereicht: Jan Neumann (JN)\n"
                         "Tippschein neu geschrieben: D/HTML/tortip-tippschein.html\n")
        self.assertTrue(self.read("VINDEL01.toml").endswith(
            block("Jan Neumann", "JN", SCORERS[:20]) + 'eintritt = "1. Spieltag"\n'))
        # Since then: scorer 1 two goals more, scorer 2 one, scorer 3's goal taken back. By hand:
        # 2 x 50 + 1 x 49 = 149 (with every goal: 3 x 50 + 2 x 49 + 31 + ... + 47 = 911).
        self.write_pages("2. Spieltag", [3, 2, 0] + [1] * 42)
        note = "* Punkte ab Eintritt: nur Tore nach dem Stand vom 1. Spieltag"
        with tui.Terminal("VINDEL01", workdir=self.pool) as term:
            term.write_file("LPT1", b"")
            term.wait_for("Programm beenden")
            term.send("S")
            term.wait_for("Escape")
            screen = [line.rstrip() for line in term.screen()]
            self.assertIn("12. Jan Neumann           149*", screen)
            self.assertEqual(screen[13:16], ["", note, "Escape: Zurück"])
            self.assertEqual(sum(line.endswith("*") for line in screen), 1)
            term.send("escape")
            term.wait_for("Programm beenden")
            # His tips page, the last in standings order: one Page Up from the leader's.
            term.send("i")
            term.wait_for("Bild unten")
            term.send("page_up")
            term.wait_until(lambda screen: screen[0].startswith("Jan Neumann"), what="his tips")
            screen = [line.rstrip() for line in term.screen()]
            self.assertEqual(screen[2], " 1  Rößler          2     50     100")
            self.assertEqual(screen[22][30:], "   149*")
            self.assertEqual(screen[23], note)
            term.send("escape")
            term.wait_for("Programm beenden")
            term.send("A", "d", "P")
            self.assertEqual(term.wait_exit(), 0)
            printed = term.file("LPT1")
        self.assertIn(b"Jan Neumann           149*\r\n", printed)
        self.assertEqual(printed.count(tui.cp437(note)), 2)
        page = self.read("D", "HTML", "tortip.html")
        for shown in ('>Jan Neumann</a> <span aria-hidden="true">*</span><span class="sr">'
                      '(Punkte ab Eintritt)</span></th><td class="n">149</td>',
                      "* Punkte ab Eintritt: Jan Neumann kam nach dem Stand vom 1. Spieltag "
                      "dazu; seine Punkte zählen nur die Tore seitdem.",
                      '<span class="pts">149 Punkte</span>'):
            self.assertTrue(shown in page, shown)
        self.assertIn("149*</th>", self.read("D", "HTML", "tortip.htm", mode="rb").decode("ascii"))
        chat = self.read("D", "HTML", "tortip.txt")
        self.assertIn(": Jan Neumann *, 149 Punkte (neu)\n", chat)
        history = sqlite3.connect(self.path("VINDEL01.sqlite"))
        self.assertEqual(history.execute(
            "select points from standing where tipper = 'Jan Neumann'").fetchall(), [(149,)])
        history.close()

        # The snapshot he joined after renamed: he still counts from the one before his first.
        done = self.tool("verlauf", "umbenennen", "1", "9.8.2026")
        self.assertEqual(done.returncode, 0, done.stderr)
        self.write_pages("3. Spieltag", [3, 2, 0] + [1] * 42)
        chat = self.read("D", "HTML", "tortip.txt")
        self.assertIn(": Jan Neumann *, 149 Punkte (0)\n", chat)
        self.assertIn("Jan Neumann kam nach dem Stand vom 9.8.2026 dazu", chat)

        # Without the key, every goal counts and nothing is marked.
        self.keys("")
        season = self.read("VINDEL01.toml").replace('nachzuegler = "ab_eintritt"\n', "")
        with open(self.path("VINDEL01.toml"), "w", encoding="utf-8") as f:
            f.write(season)
        self.write_pages("4. Spieltag", [3, 2, 0] + [1] * 42)
        chat = self.read("D", "HTML", "tortip.txt")
        self.assertIn(": Jan Neumann, 911 Punkte (+762", chat)
        self.assertNotIn("*", chat)
        self.assertFalse("Eintritt" in self.read("D", "HTML", "tortip.html"))

    def test_a_new_season_starts_clean_and_the_roll_of_honour_keeps_the_champion(self):
        self.write_pages("1. Spieltag", [s % 3 for s in range(45)])
        self.write_pages("2. Spieltag", [s % 5 for s in range(45)])
        history = sqlite3.connect(self.path("VINDEL01.sqlite"))
        champion = history.execute(
            "select tipper, points from standing where snapshot = (select id from snapshot "
            "where label = '2. Spieltag') order by line").fetchone()
        history.close()

        done = self.tool("neue-saison")
        self.assertEqual(done.returncode, 0, done.stderr)
        archive = self.path("Saisons", "2026-27")
        self.assertEqual(stat.S_IMODE(os.stat(archive).st_mode), 0o700)
        self.assertEqual(sorted(os.listdir(archive)), sorted([
            "VINDEL01.DAT", "VINDEL01.sqlite", "VINDEL01.toml", "tortip.html", "tortip.txt",
            "tortip-verlauf.csv", "tortip.xml", "tortip-tippschein.html"]))
        self.assertTrue(os.path.isfile(self.path("D", "HTML", "saison-2026-27", "tortip.html")))
        self.assertTrue(os.path.isfile(self.path("D", "HTML", "saison-2026-27", "tortip.xml")))
        for gone in ("VINDEL01.DAT", "VINDEL01.sqlite", "D/HTML/tortip.html", "D/HTML/tortip.txt",
                     "D/HTML/tortip-verlauf.csv", "D/HTML/tortip.xml"):
            self.assertFalse(os.path.exists(self.path(gone)), gone)
        self.assertTrue(os.path.exists(self.path("VINDEL01.toml")))
        # Closed once: the same name again is refused; the other program of the pool closes
        # its season beside it.
        again = self.tool("neue-saison", "2026/27")
        self.assertEqual(again.returncode, 1)
        self.assertEqual(again.stderr, "Saisons/2026-27 hat schon eine Saison von VINDEL01; die "
                         "Saison unter einem anderen Namen abschließen: tippspiel neue-saison "
                         "NAME\n")
        self.write_pages("1. Spieltag", list(range(1, 19)), program="marost01")
        done = self.tool("neue-saison", "marost01", "2026-27")
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertTrue(os.path.isfile(os.path.join(archive, "marost01.sqlite")))
        self.assertTrue(os.path.isfile(self.path("D", "HTML", "saison-2026-27", "tabtip.html")))
        self.assertTrue(os.path.isfile(os.path.join(archive, "VINDEL01.sqlite")))

        self.season("2027/28")
        self.write_pages("1. Spieltag", [s % 2 for s in range(45)])
        history = sqlite3.connect(self.path("VINDEL01.sqlite"))
        self.assertEqual(history.execute("select label from snapshot").fetchall(),
                         [("1. Spieltag",)])
        self.assertEqual(history.execute("select name from season").fetchall(), [("2027/28",)])
        history.close()
        page = self.read("D", "HTML", "tortip.html")
        chat = self.read("D", "HTML", "tortip.txt")
        csv = self.read("D", "HTML", "tortip-verlauf.csv")
        feed = self.read("D", "HTML", "tortip.xml")
        self.assertNotIn("2. Spieltag", page + chat + csv + feed)
        self.assertIn("<title>Spielstand Torschützentip 2027/28</title>", feed)
        self.assertNotIn("▲", page + chat)
        self.assertNotIn("▼", page + chat)
        self.assertIn("<title>Spielstand Torschützentip 2027/28 – 1. Spieltag</title>",
                      page)
        self.assertTrue(chat.startswith("Spielstand Torschützentip 2027/28\n"))
        honours = page[page.index('id="ehrentafel"'):]
        self.assertIn('<a href="saison-2026-27/tortip.html">Saison 2026/27</a>: '
                      f"{champion[0]} (", honours)
        self.assertIn(f", {champion[1]} Punkte</li>", honours)

    def test_the_next_season_starts_without_last_seasons_tippers(self):
        self.write_pages("1. Spieltag", [1] * 45)
        before = self.read("VINDEL01.toml")
        done = self.tool("neue-saison")
        self.assertEqual(done.returncode, 0, done.stderr)
        said = " ".join(done.stdout.split())
        self.assertIn("VINDEL01.toml ist jetzt ohne Tipper; die der alten Saison stehen in "
                      "Saisons/2026-27/VINDEL01.toml.", said)
        self.assertIn("Als Nächstes in VINDEL01.toml die neue Saison eintragen (saison, vereine "
                      "und torschuetzen)", said)
        self.assertEqual(self.read("Saisons", "2026-27", "VINDEL01.toml"), before)
        after = self.read("VINDEL01.toml")
        self.assertNotIn("[[tipper]]", after)
        self.assertEqual(after, before[:before.index("[[tipper]]")].rstrip("\n") + "\n")
        # The pages moved are published after the next run.
        self.assertEqual(self.read("veroeffentlichen.ausstehend"), "neu geschrieben\n")
        # A new scorer for the new season, and a returning tipper's tips taken as they come.
        club = re.search(r'verein = "([^"]+)"', after).group(1)
        with open(self.path("VINDEL01.toml"), "w", encoding="utf-8") as f:
            f.write(after.replace('saison = "2026/27"', 'saison = "2027/28"') +
                    f'[[torschuetzen]]\nname = "Neuzugang"\nverein = "{club}"\n')
        done = self.tool("tipps", "-", text=block("Heinz Kowalski", "HK", SCORERS[20:40]))
        self.assertEqual((done.returncode, done.stdout), (0, "übernommen: Heinz Kowalski (HK)\n"),
                         done.stderr)
        with tui.Terminal("VINDEL01", workdir=self.pool) as term:
            term.wait_for("Programm beenden")
            term.send("P")
            self.assertEqual(term.wait_exit(), 0, term.stderr())

    def test_a_failure_after_the_tippers_were_taken_out_puts_them_back(self):
        self.write_pages("1. Spieltag", [1] * 45)
        before = self.read("VINDEL01.toml")
        # A page of that name in the archive already: its move, one of the last steps, fails.
        os.makedirs(self.path("Saisons", "2026-27"))
        with open(self.path("Saisons", "2026-27", "tortip.txt"), "w") as f:
            f.write("alt\n")
        done = self.tool("neue-saison")
        self.assertNotEqual(done.returncode, 0)
        self.assertIn("Laufzeitfehler", done.stderr)
        self.assertEqual(self.read("VINDEL01.toml"), before)
        self.assertTrue(os.path.isfile(self.path("VINDEL01.sqlite")))
        self.assertFalse(os.path.exists(self.path("veroeffentlichen.ausstehend")))

    def test_the_archived_feed_is_its_own_and_no_feed_id_repeats_across_seasons(self):
        address = "https://tipp.example.org/runde/tortip.html"
        ids = re.compile(r"<id>([^<]*)</id>")
        self.season("2026/27", address)
        self.write_pages("1. Spieltag", [s % 3 for s in range(45)])
        self.write_pages("2. Spieltag", [s % 5 for s in range(45)])
        live = self.read("D", "HTML", "tortip.xml")
        self.assertIn('<link rel="self" type="application/atom+xml" '
                      'href="https://tipp.example.org/runde/tortip.xml"/>', live)
        done = self.tool("neue-saison")
        self.assertEqual(done.returncode, 0, done.stderr)
        # The archive's copy names its own address and links the archived page; its entries
        # keep their identifiers.
        archived = self.read("D", "HTML", "saison-2026-27", "tortip.xml")
        self.assertIn('<link rel="self" type="application/atom+xml" '
                      'href="https://tipp.example.org/runde/saison-2026-27/tortip.xml"/>', archived)
        self.assertIn('<link rel="alternate" type="text/html" '
                      'href="https://tipp.example.org/runde/saison-2026-27/tortip.html"/>', archived)
        self.assertNotIn('href="https://tipp.example.org/runde/tortip', archived)
        self.assertEqual(ids.findall(archived)[1:], ids.findall(live)[1:])
        # The private archive keeps the live feed as it was published.
        self.assertEqual(self.read("Saisons", "2026-27", "tortip.xml"), live)

        # The next season's matchdays have the same labels, and new identifiers.
        self.season("2027/28", address)
        self.write_pages("1. Spieltag", [s % 2 for s in range(45)])
        self.write_pages("2. Spieltag", [s % 4 for s in range(45)])
        new = ids.findall(self.read("D", "HTML", "tortip.xml"))
        self.assertEqual(len(new), 3)
        self.assertEqual(set(new) & set(ids.findall(archived)), set())

    def test_a_failure_midway_leaves_every_file_where_it_was(self):
        self.write_pages("1. Spieltag", [s % 3 for s in range(45)])
        os.mkdir(self.path("Saisons"))
        user = None
        if os.geteuid() == 0:
            user = pool_users.made_user(self)
            for root, dirs, files in os.walk(self.pool):
                for name in [root, *[os.path.join(root, n) for n in dirs + files]]:
                    os.chown(name, user.uid, user.gid)
        os.chmod(self.path("Saisons"), 0o500)
        self.addCleanup(os.chmod, self.path("Saisons"), 0o700)
        before = {name: self.read(name, mode="rb") for name in (
            "VINDEL01.DAT", "VINDEL01.sqlite", "VINDEL01.toml", "D/HTML/tortip.html",
            "D/HTML/tortip.txt", "D/HTML/tortip-verlauf.csv")}
        done = self.tool("neue-saison", "2026-27", user=user)
        self.assertEqual(done.returncode, 5, done.stderr)
        self.assertIn("Laufzeitfehler 5: Zugriff verweigert (Saisons/2026-27)", done.stderr)
        self.assertEqual({name: self.read(name, mode="rb") for name in before}, before)
        self.assertEqual(os.listdir(self.path("Saisons")), [])
        self.assertNotIn("saison-2026-27", os.listdir(self.path("D", "HTML")))
        self.assertEqual([n for n in os.listdir(self.path("D", "HTML")) if n.startswith(".")], [])

    def test_another_seasons_history_is_refused_after_the_classic_page(self):
        self.write_pages("1. Spieltag", [1] * 45)
        page_before = self.read("D", "HTML", "tortip.html")
        self.season("2027/28")
        stderr = self.write_pages("1. Spieltag 27", [2] * 45, status=111)
        self.assertEqual(stderr.strip().splitlines()[-2:], [
            "VINDEL01.sqlite gehört zu einer anderen Saison: im Verlauf steht die Saison "
            "\"2026/27\", in der Saisondatei \"2027/28\". Für eine neue Saison zuerst die alte "
            "abschließen: tippspiel neue-saison; wer mitten in der Saison hinzukommt, gehört "
            "ans Ende der Liste.",
            "Laufzeitfehler 111: Verlauf gehört zu einer anderen Saison (VINDEL01.sqlite)"])
        self.assertIn("1. Spieltag 27", self.read("D", "HTML", "tortip.htm", mode="rb").decode(
            "latin-1"))
        self.assertEqual(self.read("D", "HTML", "tortip.html"), page_before)


STRANGER = 65534


class ArchiveTrust(Pool):
    """The archive under the pool's rules: a closed season goes only into directories of the
    organiser's own, and the roll of honour takes only the seasons it can trust and read."""

    def setUp(self):
        if os.geteuid() != 0:
            self.skipTest("another user's folder or link needs root to plant")
        super().setUp()
        self.elsewhere = tempfile.mkdtemp(prefix="elsewhere-")
        self.addCleanup(shutil.rmtree, self.elsewhere, True)

    def files(self):
        found = {}
        for top in (self.pool, self.elsewhere):
            for root, dirs, names in os.walk(top):
                for name in dirs + names:
                    path = os.path.join(root, name)
                    status = os.lstat(path)
                    content = None
                    if os.path.islink(path):
                        content = os.readlink(path)
                    elif stat.S_ISREG(status.st_mode):
                        with open(path, "rb") as f:
                            content = f.read()
                    found[path] = (status.st_mode, status.st_uid, content)
        return found

    def test_a_directory_or_link_that_is_not_the_organisers_own_is_refused(self):
        def theirs(path, mode=0o755):
            os.makedirs(path)
            os.chmod(path, mode)
            os.chown(path, STRANGER, STRANGER)

        def planted_link(path, target):
            os.symlink(target, path)
            os.lchown(path, STRANGER, STRANGER)

        cases = [
            # (what, planting, the directory named)
            ("a folder of another user",
             lambda: theirs(self.path("Saisons"), 0o777), "Saisons"),
            ("a folder the group may change", lambda: (os.mkdir(self.path("Saisons")),
                                                      os.chmod(self.path("Saisons"), 0o770)),
             "Saisons"),
            ("another user's link", lambda: planted_link(self.path("Saisons"), self.elsewhere),
             "Saisons"),
            ("another user's season folder", lambda: (
                os.mkdir(self.path("Saisons"), 0o700),
                theirs(self.path("Saisons", "2026-27"), 0o777)), "Saisons/2026-27"),
            ("another user's page folder",
             lambda: theirs(self.path("D", "HTML", "saison-2026-27"), 0o777),
             "D/HTML/saison-2026-27"),
            ("another user's link to the page folder", lambda: planted_link(
                self.path("D", "HTML", "saison-2026-27"), self.elsewhere),
             "D/HTML/saison-2026-27"),
        ]
        self.write_pages("1. Spieltag", [s % 3 for s in range(45)])
        pristine = self.files()
        for what, plant, named in cases:
            with self.subTest(what):
                plant()
                before = self.files()
                done = self.tool("neue-saison", "2026-27")
                self.assertEqual(done.returncode, 5, done.stderr)
                self.assertTrue(done.stderr.endswith(
                    f"Laufzeitfehler 5: Zugriff verweigert ({named})\n"), done.stderr)
                self.assertIn(named, done.stderr.splitlines()[0])
                self.assertEqual(self.files(), before)
                for path in sorted(set(before) - set(pristine)):
                    if not os.path.lexists(path):
                        continue  # inside a folder removed before
                    if os.path.islink(path) or not os.path.isdir(path):
                        os.remove(path)
                    else:
                        shutil.rmtree(path)
                self.assertEqual(self.files(), pristine)

    def test_the_organisers_own_link_is_followed(self):
        self.write_pages("1. Spieltag", [s % 3 for s in range(45)])
        os.chmod(self.elsewhere, 0o700)
        os.symlink(self.elsewhere, self.path("Saisons"))
        done = self.tool("neue-saison", "2026-27")
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertTrue(os.path.isfile(os.path.join(self.elsewhere, "2026-27",
                                                    "VINDEL01.sqlite")))
        self.assertFalse(os.path.exists(self.path("VINDEL01.sqlite")))

    def test_a_season_the_roll_cannot_trust_or_read_is_left_out_with_a_line(self):
        # Four closed seasons, the same champion in each.
        for name in ("2022-23", "2023-24", "2024-25", "2025-26"):
            self.season(name.replace("-", "/"))
            self.write_pages("1. Spieltag", [s % 3 for s in range(45)])
            done = self.tool("neue-saison", name)
            self.assertEqual(done.returncode, 0, done.stderr)
        archive = self.path("Saisons")
        os.chown(os.path.join(archive, "2022-23"), STRANGER, STRANGER)
        history = sqlite3.connect(os.path.join(archive, "2023-24", "VINDEL01.sqlite"))
        history.execute("create table planted (x)")
        history.commit()
        history.close()
        history = sqlite3.connect(os.path.join(archive, "2024-25", "VINDEL01.sqlite"))
        history.execute("update standing set tipper = '\x1b]0;Titel\x07' || tipper")
        history.commit()
        history.close()
        with open(os.path.join(archive, "notizen.txt"), "w", encoding="utf-8") as f:
            f.write("kein Archiv\n")

        self.season("2026/27")
        self.write_pages("1. Spieltag", [s % 5 for s in range(45)])
        page = self.read("D", "HTML", "tortip.html")
        self.assertIn("<title>Spielstand Torschützentip 2026/27 – 1. Spieltag</title>", page)
        self.assertTrue(os.path.isfile(self.path("D", "HTML", "tortip.txt")))
        honours = page[page.index('id="ehrentafel"'):]
        self.assertEqual(re.findall(r'<a href="saison-([^/]+)/', honours), ["2025-26"])
        self.assertNotIn("\x1b", page)
        log = [line.split(" ", 2)[2] for line in self.read("VINDEL01.log").splitlines()]
        self.assertEqual(len(log), 3, log)
        # The history itself refuses the name, as it is read, with the snapshot and the code.
        self.assertTrue(log[0].startswith("Ehrentafel ohne die Saison 2024-25: Saisons/2024-25/"
                                          "VINDEL01.sqlite ist beschädigt: Stand \"1. Spieltag\": "
                                          "ein Name mit dem Steuerzeichen U+001B;"), log[0])
        self.assertNotIn("\x1b", log[0])
        self.assertTrue(log[1].startswith("Ehrentafel ohne die Saison 2023-24: Saisons/2023-24/"
                                          "VINDEL01.sqlite: der Verlauf enthält eine Tabelle "
                                          "\"planted\""), log[1])
        self.assertIn("Laufzeitfehler 110", log[1])
        self.assertEqual(log[2], "Ehrentafel ohne die Saison 2022-23: das Verzeichnis "
                         f"Saisons/2022-23 gehört {pwd.getpwuid(STRANGER).pw_name}, nicht root")

        # Saisons/ itself open to others: no roll at all, one line, the page still written.
        os.chmod(archive, 0o777)
        os.remove(self.path("VINDEL01.log"))
        self.write_pages("2. Spieltag", [s % 4 for s in range(45)])
        page = self.read("D", "HTML", "tortip.html")
        self.assertIn("– 2. Spieltag</title>", page)
        self.assertNotIn("ehrentafel", page)
        self.assertEqual([line.split(" ", 2)[2] for line in self.read("VINDEL01.log").splitlines()],
                         ["Ehrentafel nicht geschrieben: das Verzeichnis Saisons darf auch von "
                          "anderen geändert werden (abhelfen: chmod go-w Saisons)"])


if __name__ == "__main__":
    tui.main()
