"""The phone pages as a tipper's browser meets them. Both programs write their pages through the
menu on several matchdays, the goals or the table changed in between, so that the pages carry a
history; then the pages are served on 127.0.0.1 and looked at by Debian's chromium (Lighthouse on
the mobile profile, axe-core, the layout at phone and desktop widths, the print on A4) and by the
Nu HTML checker.

With PHONE_PAGE_SHOTS=DIR set, the pages are also photographed into DIR: the scorer page at 390,
320 and 1280 pixels, in the dark scheme and printed to A4 as a PDF, its top at 390 pixels as the
README shows it (phone-page.png), the table page at 390 and the largest pool at 320."""

import functools
import html
import http.server
import json
import os
import re
import shutil
import sqlite3
import subprocess
import sys
import tempfile
import threading
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
TOP = os.path.normpath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, os.path.join(TOP, "tests", "e2e"))
import tui  # noqa: E402

VNU_JAR = os.path.join(HERE, "node_modules", "vnu-jar", "build", "dist", "vnu.jar")
DEBIAN_PYTHON = "/usr/bin/python3"
# Run by Debian's Python: the feed as a feed reader parses it, the chat text as a CommonMark
# renderer turns it into HTML, for both pages of the built-in pool.
READ_BACK = """
import html, json, re, sys
import feedparser
from markdown_it import MarkdownIt
root = sys.argv[1]
found = {}
for page in ("tortip", "tabtip"):
    feed = feedparser.parse(f"{root}/built-in/D/HTML/{page}.xml")
    with open(f"{root}/built-in/D/HTML/{page}.txt", encoding="utf-8") as f:
        rendered = MarkdownIt("commonmark").render(f.read())
    found[page] = {
        "feed": {"bozo": bool(feed.bozo), "version": feed.version,
                 "entries": [{"title": e.title, "updated": e.updated, "id": e.id,
                              "summary": e.summary} for e in feed.entries],
                 "links": [e.link for e in feed.entries]},
        "chat": {"html": rendered, "lists": len(re.findall("<[ou]l", rendered)),
                 "text": html.unescape(re.sub("<[^>]+>", "", rendered))},
    }
print(json.dumps(found))
"""

# Matchdays as the organiser types their dates, and what he entered before each.
MATCHDAYS = ["9.8.2026", "16.8.2026", "23.8.2026", "30.8.2026", "6.9.2026", "13.9.2026"]


def goals_on(matchday):
    """The 45 scorers' goals after matchday k (from 1): each scorer scores at his own pace, so
    the tippers overtake one another over the season."""
    return bytes([((s * 7 % 5) * matchday + matchday * matchday * (s % 4) // 3) // 2
                  for s in range(45)])


def table_on(matchday):
    """The 18 clubs' places after matchday k: the clubs' order rotated by five places a day."""
    return bytes([(k + 5 * matchday) % 18 + 1 for k in range(18)])


def menu_shown(screen):
    return "Programm beenden" in screen[18]


def date_prompt(screen):
    return screen[8].startswith("Aktuelles Datum:")


def write_pages(workdir, program, date):
    """One run of the program: "HTML-Seiten erzeugen" with the date typed, then the end."""
    with tui.Terminal(program, workdir=workdir) as term:
        term.wait_for("Programm beenden")
        term.send("down", "down", "down", "down", "down", "enter")
        term.wait_until(date_prompt, what="date prompt")
        term.send(date, "enter")
        term.wait_until(menu_shown, what="menu back")
        term.send("P")
        if term.wait_exit() != 0:
            raise AssertionError(f"{program} ended with {term.wait_exit()}: {term.stderr()}")


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


class Server:
    """The site's directory served on 127.0.0.1 at a free port, for as long as the tests run."""

    def __init__(self, directory):
        handler = functools.partial(QuietHandler, directory=directory)
        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        self.base = f"http://127.0.0.1:{self.httpd.server_address[1]}/"
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)
        self.thread.start()

    def stop(self):
        self.httpd.shutdown()
        self.httpd.server_close()
        self.thread.join()


def check_pages(base, *args):
    """check-pages.mjs run on the served pages; its findings as a dict."""
    done = subprocess.run(["node", os.path.join(HERE, "check-pages.mjs"), "--base", base, *args],
                          capture_output=True, text=True, timeout=600)
    if done.returncode != 0:
        raise AssertionError(f"check-pages.mjs failed ({done.returncode}): {done.stderr[-3000:]}")
    return json.loads(done.stdout)


def make_history(workdir):
    """Both programs' pages written on every matchday: goals and table entered before each."""
    os.makedirs(os.path.join(workdir, "D", "HTML"), exist_ok=True)
    for k, date in enumerate(MATCHDAYS, 1):
        with open(os.path.join(workdir, "VINDEL01.DAT"), "wb") as f:
            f.write(goals_on(k))
        with open(os.path.join(workdir, "marost01.dat"), "wb") as f:
            f.write(table_on(k))
        write_pages(workdir, "VINDEL01", date)
        write_pages(workdir, "marost01", date)


# The largest scorer pool: 20 tippers with names of the full 20 characters (one a single word
# that has no place to break), 66 scorers, a whole season of 38 matchdays.
def close_a_season(workdir):
    """A season of one matchday for both programs, closed with "neue-saison", so that the pages
    written after it have an Ehrentafel."""
    os.makedirs(os.path.join(workdir, "D", "HTML"), exist_ok=True)
    with open(os.path.join(workdir, "VINDEL01.DAT"), "wb") as f:
        f.write(goals_on(2))
    with open(os.path.join(workdir, "marost01.dat"), "wb") as f:
        f.write(table_on(2))
    for program in ("VINDEL01", "marost01"):
        write_pages(workdir, program, "Vorsaison")
        subprocess.run([os.path.join(tui.build_dir(), "tippspiel-werkzeug"), "neue-saison",
                        program, "2025-26"], cwd=workdir, check=True, capture_output=True)


LARGEST_TIPPERS = [
    "Annemarie Oberländer", "Fußballweltmeisterin", "Hans-Joachim Wörner",
    "Maximilian Schäfer-K", "Friederike Großmann", "Karl-Heinz Dörnbach", "Wilhelmine Überall",
    "Bartholomäus Kern", "Gottfried Hüttenrau", "Konstantin Ährenfeld", "Rosemarie Lößberger",
    "Christoph Bäumlerhof", "Walburga Schnäbele", "Ferdinand Öhlschläg", "Jacqueline Mußmann",
    "Sebastian Kühnemund", "Adelheid Grünewald", "Leopold Ziegenbälg", "Dorothea Fröhlinger",
    "Alexander Spätzlein",
]
# The one name too wide for the standings at phone widths even with its words whole.
UNBREAKABLE = {"Fußballweltmeisterin"}
LARGEST_SCORERS = 66
LARGEST_MATCHDAYS = [f"{k}. Spieltag" for k in range(1, 39)]


def largest_scorer_season():
    clubs = ["FCB", "BVB", "B04", "RBL", "SGE", "VFB", "BMG", "WOB", "SCF", "TSG", "M05", "FCA",
             "SVW", "KOE", "BOC", "FCU", "HSV", "SC"]
    text = "vereine = [" + ", ".join(f'"{c}"' for c in clubs) + "]\n"
    for s in range(1, LARGEST_SCORERS + 1):
        text += f'[[torschuetzen]]\nname = "Stürmer {s:02d}"\nverein = "{clubs[(s - 1) % 18]}"\n'
    for t, name in enumerate(LARGEST_TIPPERS, 1):
        tips = ", ".join(f'"Stürmer {(3 * t + r) % LARGEST_SCORERS + 1:02d}"' for r in range(20))
        text += f'[[tipper]]\nname = "{name}"\nkurz = "T{t:02d}"\ntips = [{tips}]\n'
    return text


def make_largest_history(workdir, labels=LARGEST_MATCHDAYS):
    os.makedirs(os.path.join(workdir, "D", "HTML"), exist_ok=True)
    with open(os.path.join(workdir, "VINDEL01.toml"), "w", encoding="utf-8") as f:
        f.write(largest_scorer_season())
    for k, label in enumerate(labels, 1):
        goals = bytes([(s * 7 % 5) * k // 4 + k // (s % 5 + 2) for s in range(66)])
        with open(os.path.join(workdir, "VINDEL01.DAT"), "wb") as f:
            f.write(goals)
        write_pages(workdir, "VINDEL01", label)


# The pages looked at: (pool directory, page) with the pool's tippers and matchday labels. The
# built-in pools of both programs; the largest scorer pool; its 20-character names on the first
# six matchdays; a scorer pool on its first matchday, whose chart shows points only.
LONG_NAMES_MATCHDAYS = LARGEST_MATCHDAYS[:6]
PAGES = {
    ("built-in", "tortip.html"): (11, MATCHDAYS),
    ("built-in", "tabtip.html"): (13, MATCHDAYS),
    ("largest", "tortip.html"): (20, LARGEST_MATCHDAYS),
    ("long-names", "tortip.html"): (20, LONG_NAMES_MATCHDAYS),
    ("first", "tortip.html"): (11, MATCHDAYS[:1]),
}
# The pools whose chart stands whole on every phone: a season's first matchdays.
FITTING_CHARTS = {"built-in", "long-names", "first"}


TIP_FORMS = [("built-in", "tortip-tippschein.html"), ("built-in", "tabtip-tippschein.html"),
             ("largest", "tortip-tippschein.html"), ("first", "tortip-tippschein.html")]
# Pages with what a season's deadline and a late tipper add, checked as markup and for access:
# the tippers still missing before the deadline, a tipper counted from his joining.
MARKED = [("late", "tortip.html")]


def make_late_history(workdir):
    """A scorer pool whose tips are awaited until a deadline still to come, with a tipper taken
    after the first matchday and counted from his joining."""
    os.makedirs(os.path.join(workdir, "D", "HTML"), exist_ok=True)
    with open(os.path.join(TOP, "seasons", "VINDEL01.toml"), encoding="utf-8") as f:
        season = f.read()
    scorers = re.findall(r'\[\[torschuetzen\]\]\s*name = "([^"]+)"', season)
    with open(os.path.join(workdir, "VINDEL01.toml"), "w", encoding="utf-8") as f:
        f.write('tippschluss = 2099-08-21T20:30:00+02:00\nerwartet = ["Jan Neumann", '
                '"Paul Weber"]\nnachzuegler = "ab_eintritt"\n' + season)
    for k in (1, 2):
        with open(os.path.join(workdir, "VINDEL01.DAT"), "wb") as f:
            f.write(goals_on(k))
        write_pages(workdir, "VINDEL01", MATCHDAYS[k - 1])
        if k == 1:
            block = ('[[tipper]]\nname = "Jan Neumann"\nkurz = "JN"\ntips = [' +
                     ", ".join(f'"{s}"' for s in scorers[5:25]) + "]\n")
            subprocess.run([os.path.join(tui.build_dir(), "tippspiel-werkzeug"), "tipps", "-"],
                           cwd=workdir, input=block, text=True, check=True, capture_output=True)


def standings_names(path):
    """The tippers' names in the page's standings, as written."""
    with open(path, encoding="utf-8") as f:
        page = f.read()
    standings = page[page.index('id="rangliste"'):]
    standings = standings[:standings.index("</table>")]
    return [html.unescape(re.sub(r"<[^>]*>", "", name))
            for name in re.findall(r'<th scope="row">(.*?)</th>', standings)]


def chart_names(path):
    """The names at the ends of the chart's lines, as drawn."""
    with open(path, encoding="utf-8") as f:
        page = f.read()
    chart = page[page.index("<svg"):page.index("</svg>")]
    drawn = re.findall(r'<text x="[\d.]+" y="[\d.]+">(.*?)</text></g>', chart)
    # On paper the "…" stands for the rest of a long name.
    return [html.unescape(re.sub(r"<[^>]*>", "", re.sub(r'<tspan class="rest">.*?</tspan>', "",
                                                           name))) for name in drawn]


def url(pool, page):
    return f"{pool}/D/HTML/{page}"


class PhonePages(unittest.TestCase):
    blocks = {}

    @classmethod
    def setUpClass(cls):
        subprocess.run([os.path.join(TOP, "scripts", "web-tools.sh")], check=True)
        cls.root = tempfile.mkdtemp(prefix="pool-phone-")
        close_a_season(os.path.join(cls.root, "built-in"))
        make_history(os.path.join(cls.root, "built-in"))
        make_largest_history(os.path.join(cls.root, "largest"))
        make_largest_history(os.path.join(cls.root, "long-names"), LONG_NAMES_MATCHDAYS)
        first = os.path.join(cls.root, "first")
        os.makedirs(os.path.join(first, "D", "HTML"))
        write_pages(first, "VINDEL01", MATCHDAYS[0])
        # Its tip form says until when tips are taken.
        with open(os.path.join(TOP, "seasons", "VINDEL01.toml"), encoding="utf-8") as f:
            season = f.read()
        with open(os.path.join(first, "VINDEL01.toml"), "w", encoding="utf-8") as f:
            f.write("tippschluss = 2099-08-21T20:30:00+02:00\n" + season)
        subprocess.run([os.path.join(tui.build_dir(), "tippspiel-werkzeug"), "tippschein"],
                       cwd=first, check=True, capture_output=True)
        make_late_history(os.path.join(cls.root, "late"))
        cls.server = Server(cls.root)

    @classmethod
    def tearDownClass(cls):
        cls.server.stop()
        shutil.rmtree(cls.root, ignore_errors=True)

    def test_html_checker_finds_no_error(self):
        pages = [os.path.join(self.root, url(*key)) for key in [*PAGES, *TIP_FORMS, *MARKED]]
        done = subprocess.run(["java", "-jar", VNU_JAR, "--format", "json", "--errors-only",
                               *pages], capture_output=True, text=True, timeout=300)
        messages = json.loads(done.stderr)["messages"]
        self.assertEqual([(m.get("url", ""), m.get("lastLine"), m["message"]) for m in messages],
                         [])
        self.assertEqual(done.returncode, 0, done.stderr[-2000:])

    def test_axe_finds_no_violation(self):
        checked = [*PAGES, *TIP_FORMS, *MARKED]
        found = check_pages(self.server.base, "--axe", *[url(*key) for key in checked])
        for key in checked:
            with self.subTest(page=key):
                self.assertEqual(found["pages"][url(*key)]["axe"]["violations"], [])

    def test_lighthouse_mobile_scores(self):
        scores = {}
        for page in ("tortip.html", "tabtip.html", "tortip-tippschein.html",
                     "tabtip-tippschein.html"):
            with self.subTest(page=page):
                # Timings on a shared machine vary from run to run: the performance score is the
                # best of up to three runs. The other categories do not depend on timing and must
                # be full in every run.
                for attempt in range(3):
                    found = check_pages(self.server.base, "--lighthouse", url("built-in", page))
                    result = found["pages"][url("built-in", page)]["lighthouse"]
                    self.assertNotIn("error", result)
                    self.assertEqual(result["formFactor"], "mobile")
                    self.assertEqual(result["scores"]["accessibility"], 100, result["failed"])
                    self.assertEqual(result["scores"]["best-practices"], 100, result["failed"])
                    # Every SEO audit passes but the one that noindex fails on purpose.
                    self.assertEqual([a["id"] for a in result["failed"]["seo"]], ["is-crawlable"],
                                     result["failed"]["seo"])
                    if result["scores"]["performance"] == 100:
                        break
                scores[page] = dict(result["scores"], runs=attempt + 1)
                self.assertEqual(result["scores"]["performance"], 100, result["failed"])
        sys.stderr.write(f"Lighthouse {result['version']} (mobile): {json.dumps(scores)}\n")

    def test_layout_at_phone_and_desktop_widths(self):
        found = check_pages(self.server.base, "--layout", *[url(*key) for key in PAGES])
        for key, (tippers, labels) in PAGES.items():
            for view in found["pages"][url(*key)]["layout"]:
                with self.subTest(page=key, width=view["width"]):
                    # A phone widens its layout viewport to content that does not fit: the
                    # window must keep the device's width, and nothing may reach beyond it.
                    self.assertEqual(view["innerWidth"], view["width"])
                    self.assertLessEqual(view["scrollWidth"], view["innerWidth"])
                    self.assertLessEqual(view["scrollWidthOpen"], view["innerWidth"])
                    self.assertTrue(view["standingsFit"])
                    # The links at the top on one line from 390 px on; on a desktop the content
                    # keeps a readable measure.
                    if view["width"] >= 390:
                        self.assertEqual(view["navLines"], 1)
                    self.assertLessEqual(view["mainWidth"], 45 * view["rootFontSize"] + 1)
                    # A name breaks inside a word only where one word is wider than the column.
                    self.assertLessEqual(set(view["brokenNames"]), UNBREAKABLE, view["brokenNames"])
                    self.assertEqual(len(view["charts"]), 1)
                    chart = view["charts"][0]
                    self.assertGreater(chart["width"], 0)
                    self.assertGreater(chart["height"], 0)
                    self.assertTrue(chart["title"])
                    self.assertTrue(chart["desc"])
                    # A chart of a few matchdays is seen whole from 320 px on, long names
                    # shortened; a season's scrolls in its own region and opens at its latest
                    # matchdays. No name is cut off at the chart's edge.
                    self.assertTrue(chart["namesInside"], chart)
                    if key[0] in FITTING_CHARTS:
                        self.assertTrue(chart["fits"], chart["width"])
                        self.assertFalse(chart["regionScrolls"], chart["width"])
                    if key[0] == "largest" and view["width"] < 1280:
                        self.assertFalse(chart["fits"], chart["width"])
                    self.assertTrue(chart["latestInView"], chart["width"])
                    # The matchday table reads whole at every width, from the second snapshot.
                    self.assertTrue(view["matchdaysFit"])
                    self.assertEqual(view["hasMatchdays"], len(labels) > 1)
                    self.assertEqual(chart["labels"], labels)
                    # One line through every matchday and a point on each, per tipper; a single
                    # matchday gives points only.
                    series = chart["series"]
                    self.assertEqual(len(series), tippers, series)
                    self.assertEqual(len({s["title"] or s["name"] for s in series}), tippers,
                                     series)
                    lines = (0, []) if len(labels) == 1 else (1, [len(labels)])
                    for line in series:
                        self.assertTrue(line["name"].strip(), line)
                        # A long name is shortened with "…" on the narrowest phone and whole in
                        # its line's title; where the screen has room for the whole names (a
                        # few matchdays from 390 px on) it is whole.
                        if line["title"] is not None:
                            if key[0] in FITTING_CHARTS and view["width"] >= 390:
                                self.assertEqual(line["name"], line["title"])
                            elif view["width"] == 320:
                                self.assertTrue(line["name"].endswith("…"), line)
                                self.assertTrue(line["title"].startswith(line["name"][:-1]), line)
                        self.assertEqual((line["lines"], line["linePoints"]), lines, line)
                        self.assertEqual(line["points"], len(labels), line)
                        self.assertTrue(line["drawn"], line)
                    # The places table keeps every name whole.
                    self.assertEqual(view["brokenPlaceNames"], [])
                    # A tipper's own address: his row in view and marked, his tips open, his
                    # line drawn thick and every other faint.
                    own = view["ownView"]
                    self.assertEqual(own["ownLink"], "#" + own["anchor"], own)
                    self.assertTrue(own["rowInView"], own)
                    self.assertTrue(own["rowMarked"], own)
                    self.assertTrue(own["tipsShown"], own)
                    # His own figures under his row, nobody else's.
                    self.assertEqual(own["figures"], tippers, own)
                    self.assertEqual(own["figuresShown"], [own["anchor"]], own)
                    self.assertIn("Spieltagssiege", own["figuresText"][0], own)
                    self.assertEqual(len(own["ownLine"]), 1, own)
                    self.assertEqual(own["ownLine"][0]["opacity"], 1, own)
                    self.assertGreaterEqual(own["ownLine"][0]["width"], 5, own)
                    self.assertEqual(len(own["otherLines"]), tippers - 1, own)
                    for line in own["otherLines"]:
                        self.assertLessEqual(line["opacity"], 0.3, own)
                    # Each tipper's tips fold out on a tap, as do the chart's figures and the
                    # table of who picked whom.
                    names = sorted(s["title"] or s["name"] for s in series)
                    tips = [d for d in view["details"] if d["section"] == "Die Tips"]
                    self.assertEqual(sorted(d["summary"].rsplit(" ", 2)[0] for d in tips), names)
                    # The chart's figures and the table of who picked whom.
                    self.assertEqual(len(view["details"]), tippers + 2)
                    for details in view["details"]:
                        self.assertFalse(details["openBefore"], details)
                        self.assertTrue(details["open"], details)
                        self.assertTrue(details["contentShown"], details)

    def test_the_ehrentafel_names_last_seasons_champions(self):
        for page in ("tortip.html", "tabtip.html"):
            with self.subTest(page=page):
                with open(os.path.join(self.root, url("built-in", page)), encoding="utf-8") as f:
                    text = f.read()
                honours = text[text.index('<h2 id="ehrentafel">Ehrentafel</h2>'):]
                self.assertRegex(honours, f'<a href="saison-2025-26/{page}">Saison 2025-26</a>: '
                                 # One snapshot is the start of a season, no matchday won yet.
                                 r"[^<]+ \(0 Spieltagssiege\), \d+ Punkte")
                self.assertTrue(os.path.isfile(
                    os.path.join(self.root, "built-in", "D", "HTML", "saison-2025-26", page)))

    def test_the_marked_pages_carry_what_they_mark(self):
        with open(os.path.join(self.root, url("late", "tortip.html")), encoding="utf-8") as f:
            page = f.read()
        self.assertIn('<p class="missing">Noch keine Tips von: Paul Weber (Tippschluss '
                      '21.08.2099, 20:30 Uhr)</p>', page)
        self.assertIn('>Jan Neumann</a> <span aria-hidden="true">*</span>', page)
        with open(os.path.join(self.root, url("first", "tortip-tippschein.html")),
                  encoding="utf-8") as f:
            self.assertIn(">Tippschluss: 21.08.2099, 20:30 Uhr.</p>", f.read())

    def test_tip_forms_fit_every_width(self):
        found = check_pages(self.server.base, "--layout", *[url(*key) for key in TIP_FORMS])
        for key in TIP_FORMS:
            for view in found["pages"][url(*key)]["layout"]:
                with self.subTest(page=key, width=view["width"]):
                    self.assertEqual(view["innerWidth"], view["width"])
                    self.assertLessEqual(view["scrollWidth"], view["innerWidth"])
                    self.assertEqual(view["charts"], [])

    def test_the_tip_form_refuses_names_the_season_cannot_take(self):
        cases = [
            ("Raab" + "\u0301" * 128, "Höchstens 20 Zeichen, der Name hat 132."),
            ("Klaus\u202eDieter", "Der Name enthält ein Richtungszeichen."),
            ("Anna\u2066B", "Der Name enthält ein Richtungszeichen."),
            ("Anna\u001b]0;x", "Der Name enthält ein Steuerzeichen."),
            ("Anna\u009b", "Der Name enthält ein Steuerzeichen."),
            ("Anna\ud800", "Der Name enthält ein ungültiges Zeichen."),
            ("Jan Neumann", ""),
        ]
        page = url("built-in", "tortip-tippschein.html")
        found = check_pages(self.server.base, "--name-problems",
                            json.dumps([name for name, _ in cases]), page)
        self.assertEqual(found["pages"][page]["nameProblems"], [said for _, said in cases])

    def test_a_tipper_fills_the_tip_form_by_taps_and_finds_his_draft_after_a_reload(self):
        for page, tipper, kurz, taps in (("tortip-tippschein.html", "Jan Neumann", "JN", 20),
                                          ("tabtip-tippschein.html", "Ute Lämmle", "UL", 18)):
            with self.subTest(page=page):
                found = check_pages(self.server.base, "--tip-form", tipper, url("built-in", page))
                journey = found["pages"][url("built-in", page)]["tipForm"]
                self.assertEqual(journey["errors"], [])
                self.assertEqual(journey["empty"]["block"], "")
                self.assertFalse(journey["empty"]["copyEnabled"])
                self.assertIn("Es fehlen noch", journey["empty"]["stand"])
                filled = journey["filled"]
                self.assertEqual(journey["taps"], taps)
                self.assertEqual(filled["kurz"], kurz)
                self.assertTrue(filled["copyEnabled"] and filled["sendEnabled"])
                self.assertLessEqual(filled["scrollWidth"], filled["innerWidth"])
                picks = filled["picks"]
                self.assertEqual(len(picks), taps)
                key = "tips" if page.startswith("tortip") else "tabelle"
                self.assertEqual(
                    filled["block"],
                    f'[[tipper]]\nname = "{tipper}"\nkurz = "{kurz}"\n{key} = [\n'
                    + "".join(f'  "{p}",\n' for p in picks) + "]\n")
                self.assertEqual(filled["handedOver"]["copied"], filled["block"])
                self.assertEqual(filled["handedOver"]["shared"]["text"], filled["block"])
                self.assertTrue(filled["handedOver"]["shared"]["title"].startswith("Tippschein "))
                reloaded = journey["reloaded"]
                self.assertEqual((reloaded["name"], reloaded["picks"], reloaded["block"]),
                                 (tipper, picks, filled["block"]))
                self.assertEqual((journey["cleared"]["name"], journey["cleared"]["picks"]),
                                 ("", []))
                keyboard = journey["keyboard"]
                self.assertTrue(keyboard["focused"].startswith("BUTTON:"), keyboard)
                self.assertEqual(keyboard["picks"], [keyboard["focused"][len("BUTTON:"):]])
                # No tap moves the choice the next tap aims at.
                self.assertGreaterEqual(len(journey["moved"]), taps - 1)
                self.assertLess(max(abs(m) for m in journey["moved"]), 0.5, journey["moved"])
                searched = journey["searched"]
                if page.startswith("tortip"):
                    self.assertLess(searched["shownBefore"], 45, searched)
                    self.assertEqual((searched["search"], searched["focused"],
                                      searched["shownAfter"], searched["picks"]),
                                     ("", "suche", 45, [searched["wanted"]]))
                plain = journey["withoutScript"]
                self.assertIn("Ohne JavaScript lässt sich hier nichts antippen", plain["text"])
                # The message it asks for, in the form the organiser's tool reads.
                self.assertRegex(plain["text"], r"Name: Heinz Kowalski\nKürzel: HK\n1\. \S")
                self.assertTrue(plain["hiddenParts"])
                self.assertEqual(plain["choices"], 45 if page.startswith("tortip") else 18)
                if page.startswith("tortip"):
                    self.take_in_and_start(filled["block"], tipper)

    def take_in_and_start(self, block, tipper):
        """The block as a phone sends it (typographic quotes, a quote marker on each line, CRLF,
        text around it) through "tippspiel tipps", then VINDEL01 started on the pool."""
        pool = tempfile.mkdtemp(prefix="pool-tips-")
        self.addCleanup(shutil.rmtree, pool, True)
        shutil.copy(os.path.join(TOP, "seasons", "VINDEL01.toml"), pool)
        with open(os.path.join(pool, "VINDEL01.toml"), "rb") as f:
            before = f.read()
        phone = re.sub(r'"([^"]*)"', "\u201e\\1\u201c", block)
        message = "Hallo,\r\nhier meine Tips:\r\n" + "".join(
            f"> {line}\r\n" for line in phone.splitlines()) + "\r\nGru\u00df\r\n"
        done = subprocess.run([os.path.join(tui.build_dir(), "tippspiel-werkzeug"), "tipps", "-C",
                               pool, "-"], input=message.encode(), capture_output=True, timeout=60)
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertEqual(done.stdout.decode(), f"übernommen: {tipper} (JN)\n")
        with open(os.path.join(pool, "VINDEL01.toml"), "rb") as f:
            after = f.read()
        self.assertEqual(after[:len(before)], before)
        self.assertEqual(after[len(before):].decode(), "\n" + block)
        with tui.Terminal("VINDEL01", workdir=pool) as term:
            term.wait_until(menu_shown, what="main menu")
            term.send("S")
            screen = term.wait_until(lambda s: any(tipper in line for line in s),
                                     what="the new tipper in the standings")
            self.assertTrue(any(tipper in line for line in screen))

    def test_the_tip_form_prints_as_a_paper_form(self):
        out = tempfile.mkdtemp(prefix="tip-form-print-")
        self.addCleanup(shutil.rmtree, out, True)
        pdf = os.path.join(out, "tippschein.pdf")
        check_pages(self.server.base, "--screenshot",
                    f"{url('built-in', 'tortip-tippschein.html')}:390:print:{pdf}")
        text = subprocess.run(["pdftotext", "-layout", pdf, "-"], capture_output=True, text=True,
                              check=True).stdout
        self.assertIn("Tippschein Torschützentip", text)
        self.assertIn("20.", text)
        self.assertIn("Rößler", text)
        self.assertNotIn("Kopieren", text)

    def test_print_puts_standings_and_chart_on_the_first_page(self):
        out = tempfile.mkdtemp(prefix="phone-print-")
        self.addCleanup(shutil.rmtree, out, True)
        printed = {key: os.path.join(out, f"{key[0]}-{key[1]}.pdf") for key in PAGES}
        shots = [f"{url(*key)}:390:print:{pdf}" for key, pdf in printed.items()]
        check_pages(self.server.base, *[arg for shot in shots for arg in ("--screenshot", shot)])
        for key, pdf in printed.items():
            with self.subTest(page=key):
                first = subprocess.run(["pdftotext", "-f", "1", "-l", "1", "-layout", pdf, "-"],
                                       capture_output=True, text=True, check=True).stdout
                self.assertIn("Rangliste", first)
                self.assertIn("Platz im Verlauf", first)
                self.assertNotIn("Die Tips", first)
                # Each name in the standings, and at the end of its line in the chart as drawn
                # there (shortened where it is long).
                for name in standings_names(os.path.join(self.root, url(*key))):
                    self.assertIn(name, first)
                for name in chart_names(os.path.join(self.root, url(*key))):
                    self.assertIn(name, first)
                # Printed, every tipper's tips are open: each table's caption is on paper.
                whole = subprocess.run(["pdftotext", "-layout", pdf, "-"],
                                       capture_output=True, text=True, check=True).stdout
                for name in standings_names(os.path.join(self.root, url(*key))):
                    self.assertIn(f"Tips von {name}", whole.replace("\n", " "))

    def test_feed_and_chat_text_as_readers_and_chats_take_them(self):
        # Debian's feed parser and CommonMark renderer are packages of Debian's own Python.
        read = subprocess.run([DEBIAN_PYTHON, "-c", READ_BACK, self.root],
                              capture_output=True, text=True, timeout=120)
        self.assertEqual(read.returncode, 0, read.stderr)
        found = json.loads(read.stdout)
        for program, page, tippers in (("VINDEL01", "tortip", 11), ("marost01", "tabtip", 13)):
            with self.subTest(page=page):
                feed = found[page]["feed"]
                self.assertFalse(feed["bozo"], feed)
                self.assertEqual(feed["version"], "atom10")
                # One entry per snapshot, newest first, each with its time and its standings.
                self.assertEqual([e["title"] for e in feed["entries"]],
                                 [f"Stand vom {d}" for d in reversed(MATCHDAYS)])
                with sqlite3.connect(os.path.join(self.root, "built-in", f"{program}.sqlite")) as db:
                    taken = [row[0] for row in db.execute(
                        "select taken from snapshot order by position desc")]
                self.assertEqual([e["updated"] for e in feed["entries"]], taken)
                self.assertEqual(len({e["id"] for e in feed["entries"]}), len(MATCHDAYS))
                self.assertIn("Spieltagssieger: ", feed["entries"][0]["summary"])
                self.assertIn("Platz 1: ", feed["entries"][0]["summary"])
                self.assertEqual(feed["links"], [f"{page}.html"] * len(MATCHDAYS))
                # The page points a reader at its feed.
                with open(os.path.join(self.root, url("built-in", page + ".html")),
                          encoding="utf-8") as f:
                    self.assertIn(f'<link rel="alternate" type="application/atom+xml" '
                                  f'title="Spielstand ', f.read())
                # The chat text rendered as a chat that knows Markdown renders it: every place
                # number as written, shared ones too, and no list.
                chat = found[page]["chat"]
                self.assertEqual(chat["lists"], 0, chat["html"])
                with open(os.path.join(self.root, url("built-in", page + ".txt")),
                          encoding="utf-8") as f:
                    places = re.findall(r"^Platz (\d+): ", f.read(), re.M)
                self.assertEqual(len(places), tippers)
                self.assertEqual(re.findall(r"Platz (\d+): ", chat["text"]), places)

    @unittest.skipUnless(os.environ.get("PHONE_PAGE_SHOTS"), "PHONE_PAGE_SHOTS not set")
    def test_screenshots(self):
        out = os.path.abspath(os.environ["PHONE_PAGE_SHOTS"])
        os.makedirs(out, exist_ok=True)
        scorer, table, largest = url("built-in", "tortip.html"), url("built-in", "tabtip.html"), \
            url("largest", "tortip.html")
        shots = [f"{scorer}:390:0-1400:{out}/phone-page.png", f"{scorer}:390:{out}/tortip-390.png",
                 f"{scorer}:320:{out}/tortip-320.png",
                 f"{scorer}:1280:{out}/tortip-1280.png",
                 f"{scorer}:390:dark:{out}/tortip-390-dark.png",
                 f"{table}:390:{out}/tabtip-390.png", f"{largest}:320:{out}/largest-320.png",
                 f"{scorer}:390:print:{out}/tortip-print.pdf"]
        found = check_pages(self.server.base,
                            *[arg for shot in shots for arg in ("--screenshot", shot)])
        for shot in found["screenshots"]:
            with open(shot["file"], "rb") as f:
                magic = f.read(4)
            self.assertIn(magic, (b"\x89PNG", b"%PDF"), shot)


if __name__ == "__main__":
    tui.main()
