"""The week's results from the league's open data, as the organiser takes them with
"tippspiel ergebnisse": the goals and places that reach the data files, the lines shown
before, the question, the pages, and every bad answer leaving both files as they were. The
league is a local server serving a recorded season in the service's shape."""

import os
import re
import shutil
import socket
import sqlite3
import subprocess
import tempfile
import unittest

import league_server as ls
import tui

TOP = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))


def built_in(name):
    with open(os.path.join(TOP, "seasons", name), encoding="utf-8") as f:
        return f.read()


SCORER_SEASON = built_in("VINDEL01.toml")
TABLE_SEASON = built_in("marost01.toml")
SCORERS = re.findall(r'\[\[torschuetzen\]\]\s*name = "([^"]+)"', SCORER_SEASON)
TABLE_CLUBS = re.findall(r'^    "([^"]+)",$', TABLE_SEASON.split("[[tipper]]")[0], re.M)

FCB = ls.team(1, "FC Brauweiler", "Brauweiler")
BVB = ls.team(2, "BV Borstel", "Borstel")
B04 = ls.team(3, "Blau-Weiß 04", "Blau-Weiß")

# Four matchdays of three clubs. Rößler scores twice in match 1 (once from the spot), Dörfler
# puts one into his own net there; match 6 is still being played.
MATCHES = [
    ls.match(1, 1, FCB, BVB, (3, 1), [
        ls.goal(101, "R. Rößler", 1, 0), ls.goal(101, "R. Rößler", 2, 0, penalty=True),
        ls.goal(201, "Wiesinger", 2, 1), ls.goal(202, "Dörfler", 3, 1, own=True)]),
    ls.match(2, 2, BVB, B04, (2, 2), [
        ls.goal(202, "Dörfler", 1, 0), ls.goal(301, "Lindqvist", 1, 1),
        ls.goal(301, "Lindqvist", 1, 2, penalty=True), ls.goal(201, "Wiesinger", 2, 2)]),
    ls.match(5, 2, FCB, B04, (1, 0), [ls.goal(109, "T. Kaltenbrunner", 1, 0)]),
    ls.match(3, 3, B04, FCB, (1, 0), [ls.goal(301, "Lindqvist", 1, 0)]),
    ls.match(6, 4, FCB, BVB, (1, 0), [ls.goal(101, "R. Rößler", 1, 0)], finished=False),
]

SCORER_MAPPING = """
[[zuordnung]]
vereine."FCB" = 1
vereine."BVB" = 2
vereine."B04" = 3
torschuetzen."Rößler" = 101
torschuetzen."Brandtner" = 102
torschuetzen."Wiesinger" = 201
torschuetzen."Dörfler" = 202
torschuetzen."Lindqvist" = 301
"""

# The league's table, best first: the pool's club number of each place (1-based).
TABLE_ORDER = [6, 1, 18, 2, 3, 4, 5, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17]


def table_answer():
    rows = []
    for place, club in enumerate(TABLE_ORDER, 1):
        rows.append({"teamInfoId": 500 + club, "teamName": TABLE_CLUBS[club - 1],
                     "shortName": TABLE_CLUBS[club - 1][:8], "teamIconUrl": None,
                     "points": 40 - place, "opponentGoals": 10, "goals": 30 - place,
                     "matches": 10, "won": 5, "lost": 2, "draw": 3, "goalDiff": 20 - place})
    return rows


def goal_bytes(goals):
    data = bytearray(len(SCORERS))
    for name, count in goals.items():
        data[SCORERS.index(name)] = count
    return bytes(data)


class Pool:
    def __init__(self, test, program, season):
        self.program = program
        self.dir = tempfile.mkdtemp(prefix="pool-league-")
        test.addCleanup(shutil.rmtree, self.dir, True)
        os.makedirs(self.path("D", "HTML"))
        self.write(program + ".toml", season.encode("utf-8"))

    def path(self, *parts):
        return os.path.join(self.dir, *parts)

    def write(self, name, data):
        with open(self.path(name), "wb") as f:
            f.write(data)

    def read(self, name):
        with open(self.path(name), "rb") as f:
            return f.read()

    def settings(self, address, seconds=20):
        self.write("tippspiel.toml",
                   ('ligadaten_adresse = "%s"\nligadaten_zeitlimit = %d\n'
                    % (address, seconds)).encode())
        os.chmod(self.path("tippspiel.toml"), 0o644)

    def tool(self, *args, stdin=subprocess.DEVNULL):
        return subprocess.run([os.path.join(tui.build_dir(), "tippspiel-werkzeug"), "ergebnisse",
                               self.program, *args], cwd=self.dir, stdin=stdin,
                              capture_output=True, text=True, timeout=120)


def scorer_season(league="bl1", year=2026, mapping=SCORER_MAPPING):
    return 'liga = "%s"\nliga_saison = %d\n' % (league, year) + SCORER_SEASON + mapping


def table_season():
    mapping = "\n[[zuordnung]]\n" + "".join(
        'vereine."%s" = %d\n' % (name, 501 + k) for k, name in enumerate(TABLE_CLUBS))
    return 'liga = "bl1"\nliga_saison = 2026\n' + TABLE_SEASON + mapping


class Goals(unittest.TestCase):
    def test_goals_of_finished_matches_in_either_key_case(self):
        # Worked out by hand from MATCHES: penalties count, own goals and the match still
        # being played do not; --spieltag 2 leaves out Lindqvist's goal of matchday 3.
        all_days = {"Rößler": 2, "Wiesinger": 2, "Dörfler": 1, "Lindqvist": 3}
        two_days = {"Rößler": 2, "Wiesinger": 2, "Dörfler": 1, "Lindqvist": 2}
        for keys in ("camelCase", "PascalCase"):
            for matchday, goals in ((None, all_days), ("2", two_days)):
                with self.subTest(keys=keys, matchday=matchday), ls.LeagueServer() as server:
                    answer = MATCHES if keys == "camelCase" else ls.pascal(MATCHES)
                    server.serve("/getmatchdata/bl1/2026", "json", answer)
                    pool = Pool(self, "VINDEL01", scorer_season())
                    pool.settings(server.address)
                    args = ["--ja"] + (["--spieltag", matchday] if matchday else [])
                    done = pool.tool(*args)
                    self.assertEqual(done.returncode, 0, done.stderr)
                    self.assertEqual(pool.read("VINDEL01.DAT"), goal_bytes(goals))
                    for name, count in goals.items():
                        self.assertIn("%s: 0 → %d Tore\n" % (name, count)
                                      if count != 1 else "%s: 0 → 1 Tor\n" % name, done.stdout)
                    self.assertNotIn("Brandtner:", done.stdout)
                    self.assertIn('nicht zugeordnet: "T. Kaltenbrunner" (FC Brauweiler), 1 Tor',
                                  done.stdout)
                    self.assertIn("ohne Nummer in [[zuordnung]], unverändert: Kaltenbrunner "
                                  "(FCB), Ostrowski (BVB)", done.stdout)
                    self.assertEqual(pool.read("Ligadaten/spiele.json").decode("utf-8"),
                                     ls.json.dumps(answer))

    def test_without_terminal_nothing_is_written_unless_yes(self):
        with ls.LeagueServer() as server:
            server.serve("/getmatchdata/bl1/2026", "json", MATCHES)
            pool = Pool(self, "VINDEL01", scorer_season())
            pool.settings(server.address)
            done = pool.tool()
            self.assertEqual(done.returncode, 3, done.stderr)
            self.assertIn("Rößler: 0 → 2 Tore", done.stdout)
            self.assertIn("Nichts geschrieben: ohne Terminal nur mit --ja.", done.stdout)
            self.assertFalse(os.path.exists(pool.path("VINDEL01.DAT")))

    def test_question_on_a_terminal(self):
        for answer, written in (("j\n", True), ("\n", False)):
            with self.subTest(answer=answer), ls.LeagueServer() as server:
                server.serve("/getmatchdata/bl1/2026", "json", MATCHES)
                pool = Pool(self, "VINDEL01", scorer_season())
                pool.settings(server.address)
                leader, follower = os.openpty()
                try:
                    os.write(leader, answer.encode())
                    done = pool.tool(stdin=follower)
                finally:
                    os.close(follower)
                    os.close(leader)
                self.assertIn("Übernehmen? [j/N]", done.stdout)
                self.assertEqual(done.returncode, 0 if written else 3, done.stderr)
                self.assertEqual(os.path.exists(pool.path("VINDEL01.DAT")), written)

    def test_pages_written_with_the_label_and_marked_for_publishing(self):
        with ls.LeagueServer() as server:
            server.serve("/getmatchdata/bl1/2026", "json", MATCHES)
            pool = Pool(self, "VINDEL01", scorer_season())
            pool.settings(server.address)
            done = pool.tool("--ja", "--seiten", "4. Spieltag")
            self.assertEqual(done.returncode, 0, done.stderr)
            page = pool.read("D/HTML/tortip.htm").decode("ascii")
            self.assertIn("4. Spieltag", page)
            self.assertIn("<tr><td>Lindqvist</td><td>B04</td><td>3</td>", page)
            with sqlite3.connect(pool.path("VINDEL01.sqlite")) as db:
                labels = [row[0] for row in db.execute("SELECT label FROM snapshot")]
            self.assertEqual(labels, ["4. Spieltag"])
            self.assertTrue(os.path.exists(pool.path("veroeffentlichen.ausstehend")))

    def test_refused_while_the_program_runs(self):
        pool = Pool(self, "VINDEL01", scorer_season())
        pool.write("spiele.json", ls.json.dumps(MATCHES).encode())
        with tui.Terminal("VINDEL01", workdir=pool.dir) as term:
            term.wait_for("Programm beenden")
            done = pool.tool("--datei", "spiele.json", "--ja")
            self.assertEqual(done.returncode, 32)
            self.assertIn("Laufzeitfehler 32", done.stderr)
            self.assertFalse(os.path.exists(pool.path("VINDEL01.DAT")))

    def test_pasted_list_from_any_site(self):
        pool = Pool(self, "VINDEL01", scorer_season())
        pool.write("liste.txt", "Torjäger\n1. R. Rößler (FC Brauweiler) 14\nLindqvist\t9\n"
                   "3.\tWiesinger\tBV Borstel\t7\nJ. Unbekannt 5\n".encode("utf-8"))
        done = pool.tool("--datei", "liste.txt", "--ja")
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertEqual(pool.read("VINDEL01.DAT"),
                         goal_bytes({"Rößler": 14, "Lindqvist": 9, "Wiesinger": 7}))
        self.assertIn('nicht zugeordnet: "J. Unbekannt", 5 Tore', done.stdout)


class Mapping(unittest.TestCase):
    def test_proposed_mapping_then_the_goals(self):
        teams = [FCB, BVB, ls.team(3, "Blau-Weiß 04 Elmsdorf", "Elmsdorf"),
                 ls.team(7, "SV Sonnenau", "Sonnenau")]
        matches = [
            # Lindqvist scored for Borstel first and then moved to Elmsdorf; the other
            # Wiesinger plays for Elmsdorf, the right one for Borstel.
            ls.match(1, 1, FCB, BVB, (2, 2), [
                ls.goal(101, "R. Rößler", 1, 0), ls.goal(202, "Doerfler", 1, 1),
                ls.goal(301, "Lindqvist", 1, 2), ls.goal(109, "T. Kaltenbrunner", 2, 2,
                                                           own=False)]),
            ls.match(2, 2, teams[2], BVB, (2, 1), [
                ls.goal(301, "Lindqvist", 1, 0), ls.goal(305, "Jan Wiesinger", 2, 0),
                ls.goal(201, "Wiesinger", 2, 1)]),
            ls.match(3, 3, FCB, teams[3], (2, 0), [
                ls.goal(119, "Tobias Kaltenbrunner", 1, 0), ls.goal(102, "Brandtner", 2, 0)]),
        ]
        getters = [{"goalGetterId": i, "goalGetterName": n, "goalCount": 1}
                   for i, n in ((101, "R. Rößler"), (102, "Brandtner"), (109, "T. Kaltenbrunner"),
                                (119, "Tobias Kaltenbrunner"), (201, "Wiesinger"),
                                (202, "Doerfler"), (301, "Lindqvist"), (305, "Jan Wiesinger"))]
        with ls.LeagueServer() as server:
            server.serve("/getmatchdata/bl1/2026", "json", matches)
            server.serve("/getavailableteams/bl1/2026", "json", ls.pascal(teams))
            server.serve("/getgoalgetters/bl1/2026", "json", getters)
            pool = Pool(self, "VINDEL01", scorer_season(mapping=""))
            pool.settings(server.address)
            before = pool.read("VINDEL01.toml")
            done = pool.tool("--zuordnen", "--ja")
            self.assertEqual(done.returncode, 0, done.stderr)
            proposed = ['Verein FCB → "FC Brauweiler" (1)', 'Verein BVB → "BV Borstel" (2)',
                        'Verein B04 → "Blau-Weiß 04 Elmsdorf" (3)',
                        'Rößler (FCB) → "R. Rößler" (101)', 'Brandtner (FCB) → "Brandtner" (102)',
                        'Wiesinger (BVB) → "Wiesinger" (201)',
                        'Dörfler (BVB) → "Doerfler" (202)', 'Lindqvist (B04) → "Lindqvist" (301)']
            self.assertEqual(done.stdout.splitlines()[:len(proposed)], proposed)
            self.assertIn('unsicher: Kaltenbrunner (FCB) → "T. Kaltenbrunner"?', done.stdout)
            self.assertIn("kein Treffer: Ostrowski (BVB)", done.stdout)
            after = pool.read("VINDEL01.toml")
            self.assertTrue(after.startswith(before))
            block = after[len(before):].decode("utf-8")
            self.assertIn('[[zuordnung]]\nvereine."FCB" = 1  # FC Brauweiler\n', block)
            self.assertIn('torschuetzen."Lindqvist" = 301  # Lindqvist\n', block)
            self.assertNotIn("Kaltenbrunner", block)

            done = pool.tool("--ja")
            self.assertEqual(done.returncode, 0, done.stderr)
            self.assertEqual(pool.read("VINDEL01.DAT"),
                             goal_bytes({"Rößler": 1, "Brandtner": 1, "Wiesinger": 1,
                                         "Dörfler": 1, "Lindqvist": 2}))


    def test_clubs_of_the_table_pool_by_name(self):
        # The league writes some names otherwise: without prefixes, with a year, umlauts
        # spelt out, or only the place.
        spelt = {"1. FC Seestadt": "FC Seestadt 1912", "SV Mühlheide": "Muehlheide",
                 "VfB Rotenfels": "Rotenfels", "Germania Flußdorf": "Germania Flussdorf"}
        teams = [ls.team(501 + k, spelt.get(name, name), name[:5])
                 for k, name in enumerate(TABLE_CLUBS)]
        with ls.LeagueServer() as server:
            server.serve("/getmatchdata/bl1/2026", "json", [])
            server.serve("/getavailableteams/bl1/2026", "json", teams)
            # The clubs are mapped before the tippers are in the season file.
            clubs, tippers = TABLE_SEASON.split("[[tipper]]", 1)
            pool = Pool(self, "marost01", 'liga = "bl1"\nliga_saison = 2026\n' + clubs)
            pool.settings(server.address)
            done = pool.tool("--zuordnen", "--ja")
            self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
            self.assertIn('Verein 1. FC Seestadt → "FC Seestadt 1912" (506)', done.stdout)
            self.assertIn('Verein SV Mühlheide → "Muehlheide" (502)', done.stdout)
            self.assertIn("18 Vereine, 0 Torschützen", done.stdout)
            with open(pool.path("marost01.toml"), "a", encoding="utf-8") as f:
                f.write("\n[[tipper]]" + tippers)
            server.serve("/getbltable/bl1/2026", "json", table_answer())
            done = pool.tool("--ja")
            self.assertEqual(done.returncode, 0, done.stderr)
            places = [0] * 18
            for place, club in enumerate(TABLE_ORDER, 1):
                places[club - 1] = place
            self.assertEqual(list(pool.read("marost01.dat")), places)


class Table(unittest.TestCase):
    def test_places_from_the_league_table(self):
        with ls.LeagueServer() as server:
            server.serve("/getmatchdata/bl1/2026", "json", [])
            server.serve("/getbltable/bl1/2026", "json", ls.pascal(table_answer()))
            pool = Pool(self, "marost01", table_season())
            pool.settings(server.address)
            done = pool.tool("--ja", "--seiten", "3. Spieltag")
            self.assertEqual(done.returncode, 0, done.stderr)
            self.assertIn("3. Spieltag", pool.read("D/HTML/tabtip.htm").decode("ascii"))
            places = [0] * 18
            for place, club in enumerate(TABLE_ORDER, 1):
                places[club - 1] = place
            self.assertEqual(list(pool.read("marost01.dat")), places)
            # Every club starts on place 1: the leader keeps it, the others are lines in the
            # table's order.
            self.assertTrue(done.stdout.startswith("Platz 2: FC Lindenau (war 1)\n"
                                                   "Platz 3: SG Öhringsfeld (war 1)\n"),
                            done.stdout)
            self.assertNotIn("Seestadt", done.stdout)
        # The program shows the places taken on its entry screen, a row per club.
        with tui.Terminal("marost01", workdir=pool.dir) as term:
            term.wait_for("Programm beenden")
            term.send("enter")
            screen = term.wait_until(
                lambda s: "Programm beenden" not in s[18] and s[2][21:23].strip().isdigit(),
                what="table entry")
            self.assertEqual([int(line[21:23]) for line in screen[2:20]], places)

    def test_table_computed_from_saved_matches(self):
        clubs = [ls.team(501 + k, name, name[:6]) for k, name in enumerate(TABLE_CLUBS)]
        matches = [
            # Matchday 1: Lindenau and Seestadt win big, Mühlheide narrowly, two draws.
            ls.match(11, 1, clubs[0], clubs[1], (3, 0), []),
            ls.match(12, 1, clubs[5], clubs[2], (4, 1), []),
            ls.match(13, 1, clubs[3], clubs[4], (1, 1), []),
            ls.match(14, 1, clubs[6], clubs[7], (0, 0), []),
            # Matchday 2 is left out by --spieltag 1; its other matches are still to come.
            ls.match(15, 2, clubs[1], clubs[0], (5, 0), []),
        ] + [ls.match(20 + k, 2, clubs[k], clubs[k + 1], None, [], finished=False)
             for k in range(8, 18, 2)]
        pool = Pool(self, "marost01", table_season())
        pool.write("spiele.json", ls.json.dumps(matches).encode())
        done = pool.tool("--datei", "spiele.json", "--spieltag", "1", "--ja")
        self.assertEqual(done.returncode, 0, done.stderr)
        # By points, goal difference, goals: Seestadt (3, +3, 4), Lindenau (3, +3, 3), then the
        # draws by goals, TuS Oberwald and VfB Rotenfels (1, 0, 1) by name, Borussia Hagenau and
        # SC Grünwiesen (1, 0, 0); the losers at the bottom: Mühlheide (-3), Kärnberg (-3, 1
        # goal) above it. The clubs without a match between, by name.
        expected = {"1. FC Seestadt": 1, "FC Lindenau": 2, "TuS Oberwald": 3,
                    "VfB Rotenfels": 4, "Borussia Hagenau": 5, "SC Grünwiesen": 6,
                    "Alemannia Wasserau": 7, "Arminia Nordhafen": 8, "FSV Weidenbrunn": 9,
                    "Fortuna Altmark": 10, "Germania Flußdorf": 11, "Rot-Weiß Talheim": 12,
                    "SG Öhringsfeld": 13, "SpVgg Bärenthal": 14, "Union Heidefeld": 15,
                    "VfL Steinbrück": 16, "Eintracht Kärnberg": 17, "SV Mühlheide": 18}
        self.assertEqual(list(pool.read("marost01.dat")),
                         [expected[name] for name in TABLE_CLUBS])


class NextSeason(unittest.TestCase):
    def test_season_file_from_the_league(self):
        names = ["FC Brauweiler", "BV Borstel", "Blau-Weiß 04", "Borussia Brauweiler",
                 "SV Sonnenau", "TuS Elmsdorf"]
        teams = [ls.team(10 + k, name, name.split()[-1]) for k, name in enumerate(names)]
        relegated = ls.team(99, "SC Absteiger", "Absteiger")
        # Last season: player 200 + n scored 30 - n goals; 203 played for the relegated club,
        # 205 moved from Sonnenau to Borstel on matchday 3.
        matches = []
        getters = []
        for n in range(24):
            club = relegated if n == 3 else teams[n % 6]
            other = teams[(n + 1) % 6]
            getters.append({"goalGetterId": 200 + n, "goalGetterName": "Spieler %s" % chr(65 + n),
                            "goalCount": 30 - n})
            matches.append(ls.match(n + 1, 1 + n % 2, club, other, (1, 0),
                                    [ls.goal(200 + n, "Spieler %s" % chr(65 + n), 1, 0)],
                                    season=2026))
        matches.append(ls.match(90, 3, other, teams[1], (0, 1),
                                [ls.goal(205, "Spieler F", 0, 1)], season=2026))
        with ls.LeagueServer() as server:
            server.serve("/getavailableteams/bl1/2027", "json", teams)
            server.serve("/getgoalgetters/bl1/2026", "json", getters)
            server.serve("/getmatchdata/bl1/2026", "json", matches)
            pool = Pool(self, "VINDEL01", SCORER_SEASON)
            pool.settings(server.address)
            pool.write("VINDEL01.DAT", bytes(45))
            tool = [os.path.join(tui.build_dir(), "tippspiel-werkzeug")]
            league = ["--liga", "bl1", "--jahr", "2027", "--torschuetzen", "20", "--ja"]
            # While the season runs its file stays.
            done = subprocess.run(tool + ["saisondatei"] + league, cwd=pool.dir,
                                  capture_output=True, text=True, timeout=60)
            self.assertEqual(done.returncode, 1)
            self.assertIn("Die Saison in diesem Tippspiel läuft noch", done.stderr)
            self.assertEqual(pool.read("VINDEL01.toml").decode("utf-8"), SCORER_SEASON)
            # Closed, and the next one written from the league in the same step.
            done = subprocess.run(tool + ["neue-saison", "2026-27"] + league, cwd=pool.dir,
                                  capture_output=True, text=True, timeout=60)
            self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
            self.assertTrue(os.path.exists(pool.path("Saisons", "2026-27", "VINDEL01.DAT")))
            text = pool.read("VINDEL01.toml").decode("utf-8")
        # Codes from the short names, unique: Brauweiler twice.
        self.assertIn('vereine = [\n    "BRA",  # FC Brauweiler\n    "BOR",  # BV Borstel\n'
                      '    "BLA",  # Blau-Weiß 04\n    "BRU",  # Borussia Brauweiler\n', text)
        scorers = re.findall(r'name = "([^"]+)"\nverein = "([^"]+)"', text)
        # The best 20 of those still in the league, D (relegated club) left out, F at Borstel.
        expected = [chr(65 + n) for n in range(24) if n != 3][:20]
        self.assertEqual([name for name, _ in scorers], ["Spieler " + c for c in expected])
        self.assertEqual(dict(scorers)["Spieler F"], "BOR")
        self.assertIn('liga = "bl1"\nliga_saison = 2027\n', text)
        self.assertIn('torschuetzen."Spieler A" = 200\n', text)
        self.assertIn('vereine."BOR" = 11\n', text)
        # The programs take it as a season without tippers: the tip form can be written.
        form = subprocess.run([os.path.join(tui.build_dir(), "tippspiel-werkzeug"), "tippschein"],
                              cwd=pool.dir, capture_output=True, text=True, timeout=60)
        self.assertEqual(form.returncode, 0, form.stderr)


class BadAnswers(unittest.TestCase):
    def test_bad_answers_leave_both_files_as_they_were(self):
        other_league = [dict(m, leagueShortcut="bl2") for m in MATCHES]
        negative = [dict(MATCHES[0], group={"groupName": "x", "groupOrderID": -1,
                                            "groupID": 1})]
        cases = [
            ("hang", 10, "keine vollständige Antwort in 2 s"),
            ("cut", MATCHES, "die Verbindung brach mitten in der Antwort ab"),
            ("huge", 50 * 1024 * 1024, "Antwort größer als 16 MiB"),
            ("redirect", None, "mehr als drei Weiterleitungen"),
            ("html", b"<!DOCTYPE html><html><body>Wartung</body></html>",
             'kein JSON (beginnt mit "<!DOCTYPE html>'),
            ("json", MATCHES + [MATCHES[1]], "Spiel 2 steht zweimal darin (Einträge 2 und 6)"),
            ("json", other_league, 'ist aus der Liga "bl2", die Saisondatei nennt liga = "bl1"'),
            ("json", negative, 'Eintrag 1: "groupOrderID" -1 ist negativ'),
            ("json", {"matches": []}, "keine Liste"),
            ("json", [{"id": 1}], "Eintrag 1: \"matchID\" fehlt"),
        ]
        for kind, body, line in cases:
            with self.subTest(kind=kind, line=line), ls.LeagueServer() as server:
                pool = Pool(self, "VINDEL01", scorer_season())
                pool.settings(server.address, seconds=2)
                server.serve("/getmatchdata/bl1/2026", "json", MATCHES[:1])
                self.assertEqual(pool.tool("--ja").returncode, 0)
                data, season = pool.read("VINDEL01.DAT"), pool.read("VINDEL01.toml")
                kept = pool.read("Ligadaten/spiele.json")
                server.serve("/getmatchdata/bl1/2026", kind, body)
                done = pool.tool("--ja")
                self.assertEqual(done.returncode, 1, done.stdout)
                self.assertIn(line, done.stderr)
                self.assertIn("Nichts geschrieben.", done.stderr)
                self.assertEqual(pool.read("VINDEL01.DAT"), data)
                self.assertEqual(pool.read("VINDEL01.toml"), season)
                self.assertEqual(pool.read("Ligadaten/spiele.json"), kept)

    def test_certificate_not_trusted(self):
        with tempfile.TemporaryDirectory() as certificates, \
                ls.LeagueServer(certificate_dir=certificates) as server:
            server.serve("/getmatchdata/bl1/2026", "json", MATCHES)
            pool = Pool(self, "VINDEL01", scorer_season())
            pool.settings(server.address)
            season = pool.read("VINDEL01.toml")
            done = pool.tool("--ja")
            self.assertEqual(done.returncode, 1)
            self.assertIn("Zertifikat des Servers nicht anerkannt", done.stderr)
            self.assertFalse(os.path.exists(pool.path("VINDEL01.DAT")))
            self.assertEqual(pool.read("VINDEL01.toml"), season)

    def test_addresses_not_reached(self):
        with socket.socket() as unused:
            unused.bind(("127.0.0.1", 0))
            closed = "http://127.0.0.1:%d" % unused.getsockname()[1]
        cases = [
            ("http://example.org", "nur https-Adressen (http nur zu diesem Rechner)"),
            (closed, "keine Verbindung zum Server"),
        ]
        for address, line in cases:
            with self.subTest(address=address):
                pool = Pool(self, "VINDEL01", scorer_season())
                pool.settings(address)
                done = pool.tool("--ja")
                self.assertEqual(done.returncode, 1)
                self.assertIn(line, done.stderr)
                self.assertFalse(os.path.exists(pool.path("VINDEL01.DAT")))

    def test_matchdays_in_files_of_their_own(self):
        pool = Pool(self, "VINDEL01", scorer_season())
        for day in (1, 2, 3):
            pool.write("tag%d.json" % day, ls.json.dumps(
                [m for m in MATCHES if m["group"]["groupOrderID"] == day]).encode())
        done = pool.tool("--datei", "tag1.json", "tag2.json", "tag3.json", "--ja")
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertEqual(pool.read("VINDEL01.DAT"), goal_bytes(
            {"Rößler": 2, "Wiesinger": 2, "Dörfler": 1, "Lindqvist": 3}))
        # The same matchday twice would count its goals twice.
        done = pool.tool("--datei", "tag1.json", "tag2.json", "tag2.json", "--ja")
        self.assertEqual(done.returncode, 1)
        self.assertIn("Ligadaten tag2.json: Spiel 2 steht auch in tag2.json", done.stderr)

    def test_without_a_mapping_nothing_is_taken(self):
        pool = Pool(self, "VINDEL01", scorer_season(mapping=""))
        pool.write("spiele.json", ls.json.dumps(MATCHES).encode())
        done = pool.tool("--datei", "spiele.json", "--ja")
        self.assertEqual(done.returncode, 1)
        self.assertIn("fehlt die Zuordnung zu den Ligadaten: tippspiel ergebnisse --zuordnen",
                      done.stderr)
        self.assertFalse(os.path.exists(pool.path("VINDEL01.DAT")))

    def test_goals_above_255_refused(self):
        goals = [ls.goal(301, "Lindqvist", 0, n) for n in range(1, 65)]
        matches = [ls.match(100 + m, 1 + m % 30, FCB, B04, (0, 64), goals) for m in range(4)]
        pool = Pool(self, "VINDEL01", scorer_season())
        pool.write("spiele.json", ls.json.dumps(matches).encode())
        done = pool.tool("--datei", "spiele.json", "--ja")
        self.assertEqual(done.returncode, 1)
        self.assertIn("Lindqvist: 0 → 256 Tore: mehr als 255", done.stderr)
        self.assertFalse(os.path.exists(pool.path("VINDEL01.DAT")))


if __name__ == "__main__":
    tui.main()
