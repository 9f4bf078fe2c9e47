"""Both programs writing their web pages through the menu into D/HTML of their working directory,
and the two pages as a browser shows them beside the site's style sheet and third page."""

import html
import html.parser
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest
import urllib.request

sys.path.insert(0, os.path.dirname(__file__))
import tui  # noqa: E402

WEB = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "web")

# Goals of the 45 scorers: ties among the tippers and scorers nobody picked are likely.
GOALS = bytes([(s * 7) % 13 for s in range(45)])
# Clubs 18 down to 1 on places 1 to 18, but clubs 9 and 10 share place 9.
TABLE = bytes([19 - k for k in range(1, 9)] + [9, 9] + [19 - k for k in range(11, 19)])


def menu_shown(screen):
    return "Programm beenden" in screen[18]


def date_prompt(screen):
    return screen[8].startswith("Aktuelles Datum:")


def page_lines(test, page):
    test.assertTrue(page.endswith(b"\r\n"), page[-40:])
    lines = page[:-2].split(b"\r\n")
    for line in lines:
        test.assertNotIn(b"\n", line)
        test.assertNotIn(b"\r", line)
    return lines


def make_site(workdir):
    """The ready working directory: the site's directory with the style sheet and third page."""
    site = os.path.join(workdir, "D", "HTML")
    os.makedirs(site, exist_ok=True)
    for name in ("formate.css", "butips.htm"):
        shutil.copy(os.path.join(WEB, name), site)
    return site


class Browser:
    """Debian's chromium, headless, each run with a fresh profile of its own."""

    def __init__(self):
        self.program = shutil.which("chromium")
        if self.program is None:
            raise AssertionError("chromium is not on PATH; scripts/install-deps.sh installs it")

    def dump_dom(self, path, *extra):
        profile = tempfile.mkdtemp(prefix="chromium-profile-")
        try:
            command = [self.program, "--headless", "--disable-gpu", "--disable-quic",
                       "--no-first-run", "--disable-background-networking",
                       "--disable-component-update", "--disable-sync",
                       f"--user-data-dir={profile}", *extra]
            if os.geteuid() == 0:
                command.append("--no-sandbox")
            command += ["--dump-dom", "file://" + urllib.request.pathname2url(path)]
            done = subprocess.run(command, capture_output=True, timeout=120)
            if done.returncode != 0:
                raise AssertionError(f"chromium failed ({done.returncode}): {done.stderr[-2000:]!r}")
            return done.stdout.decode("utf-8")
        finally:
            shutil.rmtree(profile, ignore_errors=True)


class Dom(html.parser.HTMLParser):
    """What a test needs of a page's DOM: title, headings, style sheets, links, table rows with
    their cells (tag, attributes and text pieces between the <br>s)."""

    def __init__(self, text):
        super().__init__()
        self.title, self.headings, self.stylesheets, self.links, self.rows = "", [], [], [], []
        self.paragraphs = []
        self._in = None
        self._cell = None
        self._link = None
        self.feed(text)

    def handle_starttag(self, tag, attrs):
        attrs = dict(attrs)
        if tag in ("title", "h2", "p"):
            self._in = tag
            if tag == "p":
                self.paragraphs.append("")
        elif tag == "link" and attrs.get("rel") == "stylesheet":
            self.stylesheets.append(attrs.get("href"))
        elif tag == "a":
            self._link = [attrs.get("href"), ""]
            self.links.append(self._link)
        elif tag == "tr":
            self.rows.append([])
        elif tag in ("td", "th"):
            self._cell = {"tag": tag, "attrs": attrs, "text": [""]}
            self.rows[-1].append(self._cell)
        elif tag == "br" and self._cell is not None:
            self._cell["text"].append("")

    def handle_endtag(self, tag):
        if tag in ("td", "th"):
            self._cell = None
        elif tag == "a":
            self._link = None
        elif tag == self._in:
            self._in = None

    def handle_data(self, data):
        if self._in == "title":
            self.title += data
        elif self._in == "h2":
            self.headings.append(data)
        elif self._in == "p":
            self.paragraphs[-1] += data
        if self._link is not None:
            self._link[1] += data
        if self._cell is not None:
            self._cell["text"][-1] += data


class WebPages(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        # Both programs share one working directory, as they share the site.
        cls.workdir = tempfile.mkdtemp(prefix="pool-web-")
        cls.site = make_site(cls.workdir)
        with open(os.path.join(cls.workdir, "VINDEL01.DAT"), "wb") as f:
            f.write(GOALS)
        with open(os.path.join(cls.workdir, "marost01.dat"), "wb") as f:
            f.write(TABLE)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.workdir, ignore_errors=True)

    def page(self, name):
        with open(os.path.join(self.site, name), "rb") as f:
            return f.read()

    def written_pages(self):
        """Both pages as the programs wrote them through their menus; written once."""
        if not hasattr(WebPages, "pages"):
            WebPages.pages = {"tortip.htm": self.vindel01_journey(),
                              "tabtip.htm": self.marost01_journey()}
        return WebPages.pages

    def vindel01_journey(self):
        with tui.Terminal("VINDEL01", workdir=self.workdir) as term:
            term.wait_for("Programm beenden")
            term.send("H")
            screen = term.wait_until(date_prompt, what="date prompt")
            # The hotkey letter is the field's first key.
            self.assertEqual(screen[8], "Aktuelles Datum:  H" + " " * 61)
            self.assertEqual(term.cursor(), (20, 9))
            self.assertEqual([c.colours() for c in term.cells()[8][18:38]], [(0, 7)] * 20)
            term.send("backspace", "3.5.2001", "enter")
            term.wait_until(menu_shown, what="menu back")
            written = self.page("tortip.htm")

            # Escape at the date leaves the page as it was.
            term.send("H")
            term.wait_until(date_prompt, what="date prompt")
            term.send("8.5.", "escape")
            term.wait_until(menu_shown, what="menu back")
            self.assertEqual(self.page("tortip.htm"), written)

            term.send("P")
            self.assertEqual(term.wait_exit(), 0)
            self.assertEqual(term.stderr(), "")
        return written

    def marost01_journey(self):
        with tui.Terminal("marost01", workdir=self.workdir) as term:
            term.wait_for("Programm beenden")
            term.send("down", "down", "down", "down", "down", "enter")
            screen = term.wait_until(date_prompt, what="date prompt")
            self.assertEqual(screen[8], "Aktuelles Datum:" + " " * 64)
            self.assertEqual(term.cursor(), (19, 9))
            term.send("10. März 2001", "enter")
            term.wait_until(menu_shown, what="menu back")
            term.send("P")
            self.assertEqual(term.wait_exit(), 0)
            self.assertEqual(term.stderr(), "")
        return self.page("tabtip.htm")

    def test_vindel01_writes_tortip_chosen_by_its_hotkey(self):
        lines = page_lines(self, self.written_pages()["tortip.htm"])
        self.assertEqual(len(lines), 613)
        self.assertEqual(lines[:12], [
            b"<html><head>",
            b"<title>Spielstand Torsch&uuml;tzentips</title>",
            b'<link rel=stylesheet type="text/css" href="formate.css">',
            b"</HEAD>",
            b"<BODY bgcolor=#000000 text=#FFFFFF link=#00D000 vlink=#00D000 alink=#00E000>",
            b"<div align=center><p>",
            b'<a href="butips.htm">Ergebnistip</a>',
            b' - <a href="tabtip.htm">Tabellentip</a></p>',
            b"<H2>Spielstand Torsch&uuml;tzentip</H2>",
            b"<p>Stand vom: 3.5.2001            </p></div>",
            b"<table>",
            b"<tr><td colspan=3></td>",
        ])
        points = []
        for line in lines[12:23]:
            m = re.fullmatch(rb"<th(?: align=center>\d+\.|>)<br>[^<]+<br>(-?\d+)</th>", line)
            self.assertIsNotNone(m, line)
            points.append(int(m.group(1)))
        self.assertTrue(lines[12].startswith(b"<th align=center>1.<br>"), lines[12])
        self.assertEqual(points, sorted(points, reverse=True))
        self.assertEqual(lines[23], b"</tr>")

        goals = []
        for i in range(45):
            block = lines[24 + 13 * i:24 + 13 * (i + 1)]
            m = re.fullmatch(rb"<tr><td>([^<]*)</td><td>[^<]*</td><td>(\d+)</td>", block[0])
            self.assertIsNotNone(m, block[0])
            # Names carry their German letters as entities, never as raw bytes.
            self.assertTrue(all(b < 0x80 for b in m.group(1)), m.group(1))
            goals.append(int(m.group(2)))
            for cell in block[1:12]:
                pick = re.fullmatch(rb"<td><b>(\d+)</b> \((\d+)\)</td>", cell)
                self.assertTrue(cell == b"<td></td>" or pick, cell)
                if pick:
                    self.assertEqual(int(pick.group(2)), goals[-1] * (51 - int(pick.group(1))))
            self.assertEqual(block[12], b"</tr>")
        self.assertEqual(goals, sorted(goals, reverse=True))
        self.assertEqual(lines[609:], [
            b"</table>",
            b"<div align=center><p>",
            b'<a href="butips.htm">Ergebnistip</a>',
            b' - <a href="tabtip.htm">Tabellentip</a></p></div>',
        ])

    def test_marost01_writes_tabtip_chosen_by_enter(self):
        lines = page_lines(self, self.written_pages()["tabtip.htm"])
        self.assertEqual(len(lines), 48)
        self.assertEqual(lines[:12], [
            b"<html><head>",
            b"<title>Spielstand Tabellentips</title>",
            b'<link rel=stylesheet type="text/css" href="formate.css">',
            b"</HEAD>",
            b"<BODY bgcolor=#000000 text=#FFFFFF link=#00D000 vlink=#00D000 alink=#00E000>",
            b"<div align=center><p>",
            b'<a href="butips.htm">Ergebnistip</a>',
            b' - <a href="tortip.htm">Torsch&uuml;tzentip</a></p>',
            b"<H2>Spielstand Tabellentip</H2>",
            # The typed umlaut reaches the page as its entity.
            b"<p>Stand vom: 10. M&auml;rz 2001       </p></div>",
            b"<table>",
            b"<tr><td colspan=2></td>",
        ])
        points = []
        for line in lines[12:25]:
            m = re.fullmatch(rb"<th align=center>(?:\d+\.)?<br>[^<]+<br>(\d+)</th>", line)
            self.assertIsNotNone(m, line)
            points.append(int(m.group(1)))
        self.assertTrue(lines[12].startswith(b"<th align=center>1.<br>"), lines[12])
        self.assertEqual(points, sorted(points))
        self.assertEqual(lines[25], b"</tr>")

        numbers = []
        for line in lines[26:44]:
            m = re.fullmatch(rb"<tr><td>([^<]*)</td><td>([^<]*)</td>"
                             rb"(?:<td><b>\d+</b> \(\d+\)</td>){13}</tr>", line)
            self.assertIsNotNone(m, line)
            self.assertTrue(all(b < 0x80 for b in m.group(2)), m.group(2))
            numbers.append(m.group(1))
        # The second club on place 9 shows no row number; the rows count on.
        self.assertEqual(numbers, [b" 1.", b" 2.", b" 3.", b" 4.", b" 5.", b" 6.", b" 7.",
                                   b" 8.", b" 9.", b"", b"11.", b"12.", b"13.", b"14.", b"15.",
                                   b"16.", b"17.", b"18."])
        self.assertEqual(lines[44:], [
            b"</table>",
            b"<div align=center><p>",
            b'<a href="butips.htm">Ergebnistip</a>',
            b' - <a href="tortip.htm">Torsch&uuml;tzentip</a></p></div>',
        ])

    def test_the_browser_shows_both_pages_as_tables_that_link_to_each_other(self):
        written_pages = self.written_pages()
        browser = Browser()
        pages = {
            "tortip.htm": ("Spielstand Torschützentips", "Spielstand Torschützentip", 3, 11, 45,
                           "Tabellentip"),
            "tabtip.htm": ("Spielstand Tabellentips", "Spielstand Tabellentip", 2, 13, 18,
                           "Torschützentip"),
        }
        for name, (title, heading, columns, tippers, rows, other_text) in pages.items():
            with self.subTest(page=name):
                dom = Dom(browser.dump_dom(os.path.join(self.site, name)))
                self.assertEqual(dom.title, title)
                self.assertEqual(dom.headings, [heading])
                self.assertEqual(dom.stylesheets, ["formate.css"])
                other = "tabtip.htm" if name == "tortip.htm" else "tortip.htm"
                self.assertEqual(dom.links, [["butips.htm", "Ergebnistip"], [other, other_text]] * 2)
                self.assertTrue(any(p.startswith("Stand vom: ") for p in dom.paragraphs))

                header, *body = dom.rows
                self.assertEqual(len(body), rows)
                self.assertEqual(header[0]["tag"], "td")
                self.assertEqual(header[0]["attrs"].get("colspan"), str(columns))
                self.assertEqual([c["tag"] for c in header[1:]], ["th"] * tippers)
                # Place (or nothing), short name and points, one above the other.
                self.assertEqual(header[1]["text"][0], "1.")
                for cell in header[1:]:
                    self.assertEqual(len(cell["text"]), 3, cell)
                    self.assertRegex(cell["text"][0], r"^(\d+\.)?$")
                    self.assertRegex(cell["text"][2], r"^-?\d+$")
                for row in body:
                    self.assertEqual([c["tag"] for c in row], ["td"] * (columns + tippers))

                # The browser turns the entities of the names back into German letters.
                file_rows = [line for line in written_pages[name].split(b"\r\n")
                             if line.startswith(b"<tr><td>")]
                name_cell = 0 if name == "tortip.htm" else 1
                shown = [row[name_cell]["text"][0] for row in body]
                written = [html.unescape(re.findall(rb"<td>([^<]*)</td>", line)[name_cell]
                                         .decode("ascii")) for line in file_rows]
                self.assertEqual(shown, written)
                self.assertTrue(any(ch in "äöüÄÖÜß" for s in shown for ch in s))

    def test_the_style_sheet_applies_and_the_links_lead_from_page_to_page(self):
        self.written_pages()
        # A probe page beside the pages opens tortip.htm in a frame and follows its links by
        # clicking them, as a visitor would.
        probe = os.path.join(self.site, "probe.htm")
        with open(probe, "w", encoding="ascii") as f:
            f.write("""<html><body><pre id=out></pre><iframe id=page src="tortip.htm"></iframe>
<script>
var clicks = ["tabtip.htm", "tortip.htm", "butips.htm"], seen = [];
document.getElementById("page").onload = function () {
  var d = this.contentDocument;
  var table = d.querySelector("table");
  seen.push({file: d.location.pathname.split("/").pop(), title: d.title,
             sheets: d.styleSheets.length,
             collapse: table ? getComputedStyle(table).borderCollapse : null,
             cellFont: table ? getComputedStyle(d.querySelector("td")).fontSize : null,
             bodyFont: getComputedStyle(d.body).fontSize});
  var next = clicks.shift();
  if (next) {
    var link = d.querySelector('a[href="' + next + '"]');
    if (link) { link.click(); return; }
  }
  document.getElementById("out").textContent = JSON.stringify(seen);
};
</script></body></html>
""")
        self.addCleanup(os.remove, probe)
        dom = Browser().dump_dom(probe, "--allow-file-access-from-files",
                                 "--virtual-time-budget=10000")
        m = re.search(r'<pre id="out">(.*?)</pre>', dom, re.S)
        self.assertIsNotNone(m, dom[:2000])
        seen = json.loads(html.unescape(m.group(1)))
        # The table's text is as large as the text around it (10pt), also in quirks mode.
        font = {"cellFont": "13.3333px", "bodyFont": "13.3333px"}
        self.assertEqual(seen, [
            {"file": "tortip.htm", "title": "Spielstand Torschützentips", "sheets": 1,
             "collapse": "collapse", **font},
            {"file": "tabtip.htm", "title": "Spielstand Tabellentips", "sheets": 1,
             "collapse": "collapse", **font},
            {"file": "tortip.htm", "title": "Spielstand Torschützentips", "sheets": 1,
             "collapse": "collapse", **font},
            {"file": "butips.htm", "title": "Ergebnistip", "sheets": 1, "collapse": None,
             "cellFont": None, "bodyFont": "13.3333px"},
        ])

    def test_a_date_with_markup_and_letters_above_127_is_text_on_the_page(self):
        # A comment opener would blank the table, <i> italicise the rest; a and e acute are
        # CP437 bytes that a page without a charset would show wrongly.
        date = '<i>Mär "é" &<!--'
        workdir = tempfile.mkdtemp(prefix="pool-web-date-")
        self.addCleanup(shutil.rmtree, workdir, ignore_errors=True)
        site = make_site(workdir)
        with tui.Terminal("VINDEL01", workdir=workdir) as term:
            term.wait_for("Programm beenden")
            term.send("H")
            term.wait_until(date_prompt, what="date prompt")
            term.send("backspace", date, "enter")
            term.wait_until(menu_shown, what="menu back")
            term.send("P")
            self.assertEqual(term.wait_exit(), 0)
        path = os.path.join(site, "tortip.htm")
        with open(path, "rb") as f:
            written = f.read()
        self.assertEqual(page_lines(self, written)[9],
                         b"<p>Stand vom: &lt;i&gt;M&auml;r &quot;&#233;&quot; &amp;&lt;!--    "
                         b"</p></div>")
        self.assertTrue(all(b < 0x80 for b in written))

        dump = Browser().dump_dom(path)
        dom = Dom(dump)
        self.assertIn("Stand vom: " + date + "    ", dom.paragraphs)
        self.assertNotIn("<i>", dump)
        self.assertEqual(len(dom.rows), 46)

    def test_a_missing_site_directory_ends_the_program_with_a_run_time_error(self):
        term = tui.Terminal("VINDEL01")
        shutil.rmtree(os.path.join(term.workdir, "D"))
        with term:
            term.wait_for("Programm beenden")
            term.send("H")
            term.wait_until(date_prompt, what="date prompt")
            term.send("enter")
            self.assertEqual(term.wait_exit(), 3)
            self.assertTrue(term.terminal_restored())
            self.assertEqual(term.stderr(),
                             "Laufzeitfehler 3: Verzeichnis nicht gefunden (D/HTML/tortip.htm)\n")
            self.assertFalse(term.exists("D"))


if __name__ == "__main__":
    tui.main()
