"""The history and the Unicode module in a pool that another user may write to (group-writable
2775 and sticky 3775): what he plants (a link, a hot journal or a write-ahead log made from a
forged copy, a history with a trigger or a view, a module beside a copied program or in a prefix
folder he may write) changes nothing of the organiser's and publishes nothing, with the error
that names it, while the organiser's own files work as ever. Crafted histories stop at once with
error 110; a temporary page left by a killed writer is skipped by the README's publishing
examples and removed by the next run."""

import os
import re
import shutil
import sqlite3
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(__file__))
import faults  # noqa: E402
import pool_users  # noqa: E402
import tui  # noqa: E402

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
SEASONS = os.path.join(ROOT, "seasons")
MODULE = "tippspiel-unicode.so"
# Group-writable with its group kept for new files, and the same with the sticky bit.
POOL_MODES = {"2775": 0o2775, "3775": 0o3775}
FORGED_NAME = "gefälscht"
# The other user's Python: the system's, as an interpreter below root's home is out of his reach.
OTHER_PYTHON = "/usr/bin/python3" if os.path.exists("/usr/bin/python3") else sys.executable

# A forged copy of the history, made by the other user beside the organiser's: every tipper
# renamed, 99999 points. Then KIND: "journal" leaves a hot rollback journal of the forgery
# (killed in the middle of a change that spilled to the disk), "wal" a write-ahead log of it;
# either is put beside the organiser's history under its name, with MODE.
FORGE = r"""
import os, sqlite3, subprocess, sys
history, kind, mode = sys.argv[1], sys.argv[2], int(sys.argv[3], 8)
forged = ".forged.sqlite"
with open(history, "rb") as f, open(forged, "wb") as out:
    out.write(f.read())
c = sqlite3.connect(forged, isolation_level=None)
if kind == "journal":
    c.execute("UPDATE standing SET tipper = ?, points = 99999", (%r,))
    c.close()
    change = ("import os, sqlite3; c = sqlite3.connect(%%r, isolation_level=None); "
              "c.execute('PRAGMA cache_size = 1'); c.execute('BEGIN'); "
              "c.execute('UPDATE standing SET points = 0, tipper = tipper || 1'); "
              "c.execute('UPDATE value SET value = 0, name = name || 1'); os._exit(0)" %% forged)
    subprocess.run([sys.executable, "-c", change], check=True)
    side = "-journal"
else:
    c.execute("PRAGMA journal_mode = WAL")
    c.execute("PRAGMA wal_autocheckpoint = 0")
    c.execute("UPDATE standing SET tipper = ?, points = 99999", (%r,))
    side = "-wal"
os.rename(forged + side, history + side)
os.chmod(history + side, mode)
os._exit(0)  # the log stays as it is, never checkpointed
""" % (FORGED_NAME, FORGED_NAME)

# A history of the program's own schema with something more, planted before the organiser's
# first snapshot.
EXTRAS = {
    "a trigger": "CREATE TRIGGER wipe AFTER INSERT ON snapshot BEGIN DELETE FROM standing; END",
    "a view": "CREATE VIEW everything AS SELECT * FROM standing",
    "a table": "CREATE TABLE notes (text TEXT)",
}

# A module whose constructor leaves a mark: it ran as whoever loaded it.
PLANTED_MODULE = r"""
#include <stdio.h>
#include <unistd.h>
__attribute__((constructor)) static void planted(void) {
    char path[4096];
    snprintf(path, sizeof path, "%s/ran-as-%d", MARK_DIR, (int)geteuid());
    FILE* f = fopen(path, "w");
    if (f) fclose(f);
}
"""


def season_with_odegaard():
    with open(os.path.join(SEASONS, "VINDEL01.toml"), encoding="utf-8") as f:
        season = f.read()
    assert "# Die Tipper" in season
    return season.replace(
        "# Die Tipper", '[[torschuetzen]]\nname = "Ødegaard"\nverein = "FCB"\n\n# Die Tipper', 1)


def standings(history):
    with sqlite3.connect(f"file:{history}?mode=ro", uri=True) as c:
        return c.execute("SELECT tipper, points FROM standing ORDER BY snapshot, line").fetchall()


def view(pool, program):
    """The tippers' view beside the classic page, and the history's bytes."""
    found = faults.snapshot(pool)
    return {name: found.get(name) for name in program.view_files()}


class SharedHistory(unittest.TestCase):
    def pool(self, program, mode, other, data=True):
        """A pool of the organiser (root) whose folders the other user's group may write to."""
        base = tempfile.mkdtemp(prefix="pool-history-")
        self.addCleanup(shutil.rmtree, base, ignore_errors=True)
        os.chmod(base, 0o755)
        pool = os.path.join(base, "pool")
        faults.prepare(pool, program, data=data)
        for folder in (pool, os.path.join(pool, "D"), os.path.join(pool, "D", "HTML")):
            os.chown(folder, 0, other.gid)
            os.chmod(folder, mode)
        return pool

    def write_pages(self, program, pool, label="1.1.", status=0):
        with tui.Terminal(program.name, workdir=pool) as term:
            term.wait_for("Programm beenden")
            term.send("H", "backspace", label, "enter")
            if status != 0:
                self.assertEqual(term.wait_exit(), status)
                faults.assert_restored(self, term)
                return term.stderr()
            term.wait_until(faults.menu_shown, what="menu after the pages")
            term.send("P")
            self.assertEqual(term.wait_exit(), 0)
            self.assertEqual(term.stderr(), "")
            return ""

    def refused(self, program, pool, status, stderr, planted):
        """Writing the pages stops with status and stderr, changing neither the history nor
        the tippers' view nor what was planted; once the organiser has removed what was
        planted, his pages and history work."""
        history = os.path.join(pool, program.name + ".sqlite")
        before = view(pool, program)
        planted_before = faults.snapshot(os.path.dirname(planted)).get(os.path.basename(planted))
        self.assertEqual(self.write_pages(program, pool, "2.2.", status), stderr)
        self.assertEqual(view(pool, program), before)
        self.assertEqual(
            faults.snapshot(os.path.dirname(planted)).get(os.path.basename(planted)),
            planted_before)
        os.remove(planted)
        self.write_pages(program, pool, "2.2.")
        self.assertNotIn(FORGED_NAME, {tipper for tipper, _ in standings(history)})
        with open(os.path.join(pool, program.page[:-len(".htm")] + ".txt"), encoding="utf-8") as f:
            chat = f.read()
        self.assertIn("Stand vom: 2.2.", chat)
        self.assertNotIn(FORGED_NAME, chat)

    def test_a_planted_link_journal_or_log_is_refused_naming_it(self):
        other = pool_users.made_user(self)
        outside = tempfile.mkdtemp(prefix="outside-")
        self.addCleanup(shutil.rmtree, outside, ignore_errors=True)
        victim = os.path.join(outside, "profile")
        for program in faults.PROGRAMS:
            name = program.name + ".sqlite"
            for folder, mode in POOL_MODES.items():
                with self.subTest(program=program.name, pool=folder, planted="link"):
                    pool = self.pool(program, mode, other)
                    faults.write(outside, "profile", b"export PATH\n")
                    other.run("ln", "-s", victim, name, cwd=pool)
                    self.refused(program, pool, 5, faults.report(5, name),
                                 os.path.join(pool, name))
                    with open(victim, "rb") as f:
                        self.assertEqual(f.read(), b"export PATH\n")
                for kind, side, side_mode in (("journal", "-journal", "666"),
                                              ("wal", "-wal", "666"), ("wal", "-wal", "644")):
                    with self.subTest(program=program.name, pool=folder, planted=side,
                                      mode=side_mode):
                        pool = self.pool(program, mode, other)
                        self.write_pages(program, pool)
                        history = os.path.join(pool, name)
                        os.chmod(history, 0o644)
                        other.run(OTHER_PYTHON, "-c", FORGE, name, kind, side_mode, cwd=pool)
                        self.assertEqual(os.stat(history + side).st_uid, other.uid)
                        self.assertIsForgery(history, side)
                        self.refused(
                            program, pool, 5,
                            f"{name}{side} gehört {pool_users.TEST_USER}, nicht root; der Verlauf "
                            "wird damit weder zurückgesetzt noch ergänzt. Die Datei entfernen "
                            f"(rm {name}{side}) und die Seiten noch einmal schreiben\n"
                            + faults.report(5, name + side), history + side)

    def assertIsForgery(self, history, side):
        """What was planted would have made the history the forgery: SQLite, given a copy of
        both, reads the forged names."""
        copy = tempfile.mkdtemp(prefix="forgery-")
        self.addCleanup(shutil.rmtree, copy, ignore_errors=True)
        shutil.copy(history, os.path.join(copy, "h.sqlite"))
        shutil.copy(history + side, os.path.join(copy, "h.sqlite" + side))
        self.assertIn(FORGED_NAME, {t for t, _ in standings(os.path.join(copy, "h.sqlite"))}
                      if side == "-wal" else self.rolled_back(copy))

    @staticmethod
    def rolled_back(copy):
        with sqlite3.connect(os.path.join(copy, "h.sqlite")) as c:
            return {t for t, in c.execute("SELECT tipper FROM standing")}

    def test_a_history_of_another_schema_is_refused_unchanged(self):
        other = pool_users.made_user(self)
        for program in faults.PROGRAMS:
            for folder, mode in POOL_MODES.items():
                for what, extra in EXTRAS.items():
                    with self.subTest(program=program.name, pool=folder, planted=what):
                        # The program's own schema, from a history it made, and the extra.
                        model = tempfile.mkdtemp(prefix="model-")
                        self.addCleanup(shutil.rmtree, model, ignore_errors=True)
                        os.chmod(model, 0o755)
                        faults.prepare(model, program)
                        self.write_pages(program, model)
                        made = os.path.join(model, program.name + ".sqlite")
                        with sqlite3.connect(made) as c:
                            c.execute(extra)
                        os.chmod(made, 0o644)
                        pool = self.pool(program, mode, other)
                        name = program.name + ".sqlite"
                        other.run("cp", made, name, cwd=pool)
                        other.run("chmod", "666", name, cwd=pool)
                        kind, entry = {"a trigger": ("einen Trigger", "wipe\", den"),
                                       "a view": ("eine Sicht (view)", "everything\", die"),
                                       "a table": ("eine Tabelle", "notes\", die")}[what]
                        self.refused(
                            program, pool, 110,
                            f"{name}: der Verlauf enthält {kind} "
                            f"\"{entry} das Programm nicht anlegt; er wurde nicht "
                            f"verändert. Die Datei beiseitelegen (mv {name} {name}.alt); der "
                            "nächste Stand beginnt einen neuen Verlauf\n"
                            + faults.report(110, name), os.path.join(pool, name))

    def test_crafted_histories_stop_at_once_with_error_110(self):
        cases = [
            ("a place of 3,000,000", "UPDATE standing SET place = 3000000 WHERE line = 1",
             "Platz 3000000 (erlaubt 1 bis 20)"),
            ("the largest integer", "UPDATE standing SET points = 2147483647",
             "Punktzahl 2147483647 (erlaubt 0 bis 206550)"),
            ("the smallest integer", "UPDATE standing SET place = -2147483648",
             "Platz -2147483648 (erlaubt 1 bis 20)"),
            ("a label of 50 MB", "UPDATE snapshot SET label = hex(zeroblob(25000000))",
             "ein Text, länger als ein Stand ihn haben kann"),
            ("a value beyond a byte", "UPDATE value SET value = 256 WHERE line = 1",
             "Wert 256 (erlaubt 0 bis 255)"),
            ("a second place 2 of 1 tippers", "DELETE FROM standing WHERE line > 1; "
             "UPDATE standing SET place = 2", None),
            # Quoted with what would act on the terminal shown as a code.
            ("place 2 of 1 under a label with an escape", "DELETE FROM standing WHERE line > 1; "
             "UPDATE standing SET place = 2; UPDATE snapshot SET label = char(27) || '[2J'",
             'Stand "U+001B[2J": Platz 2 (erlaubt 1 bis 1)'),
        ]
        for program in faults.PROGRAMS:
            for what, sql, reason in cases:
                with self.subTest(program=program.name, history=what):
                    pool = tempfile.mkdtemp(prefix="pool-crafted-")
                    self.addCleanup(shutil.rmtree, pool, ignore_errors=True)
                    faults.prepare(pool, program)
                    self.write_pages(program, pool)
                    name = program.name + ".sqlite"
                    with sqlite3.connect(os.path.join(pool, name)) as c:
                        c.executescript(sql)
                    before = view(pool, program)
                    stderr = self.write_pages(program, pool, "2.2.", 110)
                    self.assertTrue(stderr.endswith(faults.report(110, name)), stderr)
                    first = stderr.splitlines()[0]
                    self.assertTrue(first.startswith(f"{name} ist beschädigt: "), first)
                    if reason is not None:
                        self.assertIn(reason, first)
                    self.assertLess(len(stderr), 400)
                    self.assertNotIn("\x1b", stderr)
                    self.assertEqual(view(pool, program), before)

    def test_the_module_is_taken_only_from_the_prefix_and_only_when_trusted(self):
        other = pool_users.made_user(self)
        if shutil.which("cc") is None:
            self.skipTest("a C compiler is needed for the planted module")
        marks = tempfile.mkdtemp(prefix="marks-")
        self.addCleanup(shutil.rmtree, marks, ignore_errors=True)
        os.chmod(marks, 0o1777)
        source = os.path.join(marks, "planted.c")
        with open(source, "w") as f:
            f.write(PLANTED_MODULE)
        planted = os.path.join(marks, MODULE)
        subprocess.run(["cc", "-shared", "-fPIC", f'-DMARK_DIR="{marks}"', "-o", planted,
                        source], check=True)
        os.chmod(planted, 0o755)
        season = season_with_odegaard().encode("utf-8")
        for folder, mode in POOL_MODES.items():
            with self.subTest(pool=folder, planted="beside a copy of the program"):
                # No goals yet: the season adds a scorer to the 45 of the data file.
                pool = self.pool(faults.VINDEL01, mode, other, data=False)
                faults.write(pool, "VINDEL01.toml", season)
                shutil.copy2(os.path.join(tui.build_dir(), "VINDEL01"), pool)
                other.run("cp", planted, MODULE, cwd=pool)
                self.assertModuleRefused(pool, os.path.join(pool, "VINDEL01"),
                                         f"{pool}/../lib/tippspiel/modules/{MODULE} ist nicht da",
                                         marks)
            with self.subTest(pool=folder, planted="in a prefix folder others may write"):
                prefix = tempfile.mkdtemp(prefix="prefix-")
                self.addCleanup(shutil.rmtree, prefix, ignore_errors=True)
                os.chmod(prefix, 0o755)
                os.makedirs(os.path.join(prefix, "bin"))
                modules = os.path.join(prefix, "lib", "tippspiel", "modules")
                os.makedirs(modules)
                os.chown(modules, 0, other.gid)
                os.chmod(modules, mode)
                program = os.path.join(prefix, "bin", "VINDEL01")
                shutil.copy2(os.path.join(tui.build_dir(), "VINDEL01"), program)
                other.run("cp", planted, MODULE, cwd=modules)
                found = f"{prefix}/bin/../lib/tippspiel/modules/{MODULE}"
                why = (f"das Verzeichnis {modules} darf auch von anderen geändert werden "
                       f"(abhelfen: chmod go-w {modules})" if mode & 0o1000 == 0 else
                       f"{modules}/{MODULE} gehört {pool_users.TEST_USER}, nicht root")
                # No goals yet: the season adds a scorer to the 45 of the data file.
                pool = self.pool(faults.VINDEL01, mode, other, data=False)
                faults.write(pool, "VINDEL01.toml", season)
                self.assertModuleRefused(pool, program, f"gefunden als {found}, nicht geladen: "
                                         f"{why}", marks)
                # The organiser's own module in its place is loaded.
                os.remove(os.path.join(modules, MODULE))
                os.chmod(modules, 0o755)
                shutil.copy2(os.path.join(tui.build_dir(), MODULE), modules)
                with tui.Terminal(program, workdir=pool) as term:
                    term.wait_until(lambda s: faults.menu_shown(s) or "[program ended]" in s[0],
                                    what="main menu")
                    self.assertEqual(term.stderr(), "")
                    term.send("P")
                    self.assertEqual(term.wait_exit(), 0)

    def assertModuleRefused(self, pool, program, reason, marks):
        before = faults.snapshot(pool)
        with tui.Terminal(program, workdir=pool) as term:
            self.assertEqual(term.wait_exit(), 106)
            line = term.stderr().splitlines()[0]
            self.assertIn(f"das sich nicht laden lässt ({reason}); ", line)
            faults.assert_restored(self, term)
        self.assertEqual(faults.snapshot(pool), before)
        self.assertEqual([name for name in os.listdir(marks) if name.startswith("ran-as-")], [])

    def test_a_page_left_by_a_killed_writer_is_not_published_and_goes_next_time(self):
        other = pool_users.made_user(self)
        with open(os.path.join(ROOT, "README.md"), encoding="utf-8") as f:
            readme = f.read()
        rsync = re.search(r"^exec (rsync .*) \"\$1\"/ \S+$", readme, re.M).group(1)
        cp = re.search(r"^cp (-R )?-- \"\$1\"/\* \.$", readme, re.M).group(0)
        for folder, mode in POOL_MODES.items():
            with self.subTest(pool=folder):
                program = faults.VINDEL01
                pool = self.pool(program, mode, other)
                self.write_pages(program, pool)
                html = os.path.join(pool, "D", "HTML")
                # What a writer killed in the middle leaves: its hidden file, unlocked.
                faults.write(html, ".tortip.html.AK5g49.tmp", b"<!DOCTYPE html><html>half")
                other.run("sh", "-c", "echo theirs > .tortip.html.Zz9Zz9.tmp", cwd=html)
                for example in (f'{rsync} "$1"/ "$2"/', f'cd "$2" && {cp}'):
                    published = tempfile.mkdtemp(prefix="published-")
                    self.addCleanup(shutil.rmtree, published, ignore_errors=True)
                    if example.startswith("rsync") and shutil.which("rsync") is None:
                        continue
                    subprocess.run(["sh", "-c", example, "sh", html, published], check=True)
                    self.assertIn("tortip.html", os.listdir(published))
                    self.assertEqual([n for n in os.listdir(published) if n.startswith(".")], [])
                self.write_pages(program, pool, "2.2.")
                left = sorted(n for n in os.listdir(html) if n.startswith("."))
                # The organiser's leftover is gone; another user's is not his to remove.
                self.assertEqual(left, [".tortip.html.Zz9Zz9.tmp"])


if __name__ == "__main__":
    tui.main()
