"""The tippers' view as the organiser makes it: the page command of both programs in a real
terminal takes a snapshot into the history and writes the phone page, the chat text and the
spreadsheet beside the classic page; a history that cannot be written stops the program with
run-time error 110 after the classic page, and nothing else changes."""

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
import tui  # noqa: E402


def write_pages(term, date):
    """From the main menu: the page command chosen with Enter on its item, then the date."""
    term.wait_for("Programm beenden")
    term.send("H", "backspace", date, "enter")
    term.wait_until(faults.menu_shown, what="menu after the pages")


class TippersView(unittest.TestCase):
    def workdir(self, program):
        workdir = tempfile.mkdtemp(prefix="pool-view-")
        self.addCleanup(shutil.rmtree, workdir, ignore_errors=True)
        faults.prepare(workdir, program)
        return workdir

    def session(self, program, workdir, *dates):
        """One evening: the program started, the pages written under each date, the end."""
        with tui.Terminal(program.name, workdir=workdir) as term:
            for date in dates:
                write_pages(term, date)
            term.send("P")
            self.assertEqual(term.wait_exit(), 0)
            self.assertEqual(term.stderr(), "")
            faults.assert_restored(self, term)

    def labels(self, workdir, program):
        with sqlite3.connect(os.path.join(workdir, program.view_files()[0])) as db:
            return [row[0] for row in db.execute("select label from snapshot order by position")]

    def view(self, workdir, program):
        """The tippers' files as bytes, by name."""
        found = {}
        for name in program.view_files()[1:]:
            with open(os.path.join(workdir, name), "rb") as f:
                found[name] = f.read()
        return found

    def told(self, workdir, program):
        """The lines the organiser was told, without their times."""
        log = os.path.join(workdir, program.name + ".log")
        if not os.path.exists(log):
            return []
        with open(log, encoding="utf-8") as f:
            return [line.rstrip("\n")[20:] for line in f]

    def verlauf(self, workdir, program, *words):
        return subprocess.run(
            [os.path.join(tui.build_dir(), "tippspiel-werkzeug"), "verlauf", program.name,
             "-C", workdir, *words], capture_output=True, text=True, timeout=60)

    def test_a_season_an_earlier_label_the_last_one_and_the_mends(self):
        for program in faults.PROGRAMS:
            with self.subTest(program=program.name):
                workdir = self.workdir(program)
                history, page, chat, csv, feed, _ = program.view_files()
                tippers = 11 if program is faults.VINDEL01 else 13
                # The entered values change from evening to evening (the table rotated by one
                # place), so that the matchdays differ.
                def enter(matchday):
                    data = bytearray(program.stored_data)
                    if program is faults.VINDEL01:
                        data = bytes((g * matchday) % 50 for g in data)
                    else:
                        data = bytes((p - 1 + matchday) % 18 + 1 for p in data)
                    faults.write(workdir, program.data_file, data)
                self.session(program, workdir, "1. Spieltag")
                enter(2)
                self.session(program, workdir, "2. Spieltag", "5. Spieltag, 82.09.")
                self.assertEqual(self.labels(workdir, program),
                                 ["1. Spieltag", "2. Spieltag", "5. Spieltag, 82.09."])
                written = self.view(workdir, program)
                with sqlite3.connect(os.path.join(workdir, history)) as db:
                    first = db.execute("select tipper, points from standing join snapshot "
                                       "on snapshot = id where position = 1").fetchall()

                # A later evening: the first matchday's date typed again changes nothing of
                # the history and the files; the organiser is told.
                enter(3)
                self.session(program, workdir, " 1. Spieltag")
                self.assertEqual(self.view(workdir, program), written)
                with sqlite3.connect(os.path.join(workdir, history)) as db:
                    self.assertEqual(db.execute("select tipper, points from standing join "
                                                "snapshot on snapshot = id where position = 1")
                                     .fetchall(), first)
                self.assertEqual(self.told(workdir, program),
                                 ['Stand "1. Spieltag" gibt es schon (Nr. 1): Verlauf nicht '
                                  'geändert'])
                # The last one's date corrects it.
                self.session(program, workdir, "5. Spieltag, 82.09.")
                self.assertEqual(len(self.told(workdir, program)), 1)
                self.assertNotEqual(self.view(workdir, program)[csv], written[csv])

                # The typo mended: the files follow at once.
                listed = self.verlauf(workdir, program)
                self.assertEqual(listed.returncode, 0, listed.stderr)
                lines = listed.stdout.splitlines()
                self.assertEqual(lines[0].split(), ["Nr.", "Zeit", "Stand"])
                self.assertEqual([re.sub(r"^\s*(\d+)\s+\S+ \S+\s+", r"\1 ", line)
                                  for line in lines[1:]],
                                 ["1 1. Spieltag", "2 2. Spieltag", "3 5. Spieltag, 82.09."])
                renamed = self.verlauf(workdir, program, "umbenennen", "3", "3. Spieltag")
                self.assertEqual(renamed.returncode, 0, renamed.stderr)
                with open(os.path.join(workdir, page), encoding="utf-8") as f:
                    text = f.read()
                self.assertIn('<p class="stand">Stand vom 3. Spieltag.</p>', text)
                self.assertNotIn("82.09.", text)
                with open(os.path.join(workdir, chat), encoding="utf-8") as f:
                    self.assertEqual(f.read().split("\n")[1], "Stand vom: 3. Spieltag")
                with open(os.path.join(workdir, feed), encoding="utf-8") as f:
                    self.assertIn("<title>Stand vom 3. Spieltag</title>", f.read())
                self.assertEqual(self.verlauf(workdir, program, "umbenennen", "3",
                                              "2. Spieltag").returncode, 1)
                self.assertEqual(self.verlauf(workdir, program, "loeschen", "9").returncode, 1)

                removed = self.verlauf(workdir, program, "loeschen", "2")
                self.assertEqual(removed.returncode, 0, removed.stderr)
                self.assertEqual(self.labels(workdir, program), ["1. Spieltag", "3. Spieltag"])
                with open(os.path.join(workdir, csv), "rb") as f:
                    spreadsheet = f.read()
                self.assertTrue(spreadsheet.startswith(
                    b"\xef\xbb\xbfNr;Stand;Tipper;Punkte;Platz;Gewinn;Zeit;Sieger\r\n"))
                self.assertEqual(spreadsheet.count(b"\r\n"), 1 + 2 * tippers)
                self.assertNotIn(b"2. Spieltag", spreadsheet)

                # Undone step by step: the removal, then the renaming.
                for expected in (["1. Spieltag", "2. Spieltag", "3. Spieltag"],
                                 ["1. Spieltag", "2. Spieltag", "5. Spieltag, 82.09."]):
                    undone = self.verlauf(workdir, program, "rueckgaengig")
                    self.assertEqual(undone.returncode, 0, undone.stderr)
                    self.assertEqual(self.labels(workdir, program), expected)
                with open(os.path.join(workdir, page), encoding="utf-8") as f:
                    self.assertIn('<p class="stand">Stand vom 5. Spieltag, 82.09.</p>', f.read())

                # While the program runs in the pool the history is not touched.
                with tui.Terminal(program.name, workdir=workdir) as term:
                    term.wait_for("Programm beenden")
                    refused = self.verlauf(workdir, program, "loeschen", "1")
                    term.send("P")
                    self.assertEqual(term.wait_exit(), 0)
                self.assertEqual(refused.returncode, 32)
                self.assertEqual(refused.stderr, "Laufzeitfehler 32: Das Programm läuft in diesem "
                                                 f"Verzeichnis schon ({workdir})\n")
                self.assertEqual(len(self.labels(workdir, program)), 3)

    def test_the_last_snapshot_removed_or_undone_takes_the_phone_files_with_it(self):
        cases = [(faults.VINDEL01, ("loeschen", "1")), (faults.MAROST01, ("rueckgaengig",))]
        for program, words in cases:
            with self.subTest(program=program.name, words=words):
                workdir = self.workdir(program)
                self.session(program, workdir, "1. Spieltag")
                history, page, chat, csv, feed, form = program.view_files()
                kept = {}
                for name in (program.page, form):
                    with open(os.path.join(workdir, name), "rb") as f:
                        kept[name] = f.read()
                done = self.verlauf(workdir, program, *words)
                self.assertEqual((done.returncode, done.stderr), (0, ""))
                self.assertEqual(done.stdout.splitlines()[-1], "Der Verlauf ist leer: "
                                 "Handyseite, Chat-Text, CSV und Feed entfernt.")
                for name in (page, chat, csv, feed):
                    self.assertFalse(os.path.lexists(os.path.join(workdir, name)), name)
                for name, content in kept.items():
                    with open(os.path.join(workdir, name), "rb") as f:
                        self.assertEqual(f.read(), content, name)
                # As before the first snapshot: the history belongs to no season yet.
                with sqlite3.connect(os.path.join(workdir, history)) as db:
                    self.assertEqual([db.execute(f"select count(*) from {table}").fetchone()[0]
                                      for table in ("snapshot", "season", "season_entry")],
                                     [0, 0, 0])
                self.session(program, workdir, "2. Spieltag")
                self.assertEqual(self.labels(workdir, program), ["2. Spieltag"])

    def test_a_label_the_history_cannot_hold_is_refused_and_nothing_changes(self):
        program = faults.VINDEL01
        workdir = self.workdir(program)
        self.session(program, workdir, "1. Spieltag")
        view = self.view(workdir, program)
        length = "Der neue Name muss 1 bis 20 Zeichen haben, keine Steuer- oder Richtungszeichen.\n"
        cases = [
            ("Latin-1 bytes", b"M\xe4rz", "Der neue Name ist kein UTF-8; ihn als UTF-8 eingeben "
             "(das Terminal auf UTF-8 stellen).\n"),
            ("a title and a screen clear", "\x1b]0;weg\x07\x1b[2J", length),
            ("a C1 control", "M\u009brz", length),
            ("a bidi override", "3.\u202eSpieltag", length),
            ("21 characters", "1" * 21, length),
            ("21 combining marks, one composed with the letter", "e" + "\u0301" * 21, length),
        ]
        for what, label, said in cases:
            with self.subTest(what=what):
                done = self.verlauf(workdir, program, "umbenennen", "1", label)
                self.assertEqual((done.returncode, done.stderr), (2, said))
                self.assertEqual(self.labels(workdir, program), ["1. Spieltag"])
                self.assertEqual(self.view(workdir, program), view)
        # A decomposed umlaut is taken as the composed one.
        done = self.verlauf(workdir, program, "umbenennen", "1", "Ma\u0308rz")
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertEqual(self.labels(workdir, program), ["M\u00e4rz"])

    def test_a_table_with_a_place_twice_takes_no_snapshot(self):
        program = faults.MAROST01
        workdir = self.workdir(program)
        with tui.Terminal(program.name, workdir=workdir) as term:
            write_pages(term, "1. Spieltag")
            written = self.view(workdir, program)
            # The first club (on place 18) typed onto place 5, where the 14th club stands: 0 and
            # 5 fill the field's two places.
            term.send("T")
            term.wait_until(program.entry_shown, what="table entry")
            term.send("0", "5", "enter", "escape")
            write_pages(term, "2. Spieltag")
            term.send("P")
            self.assertEqual(term.wait_exit(), 0)
        self.assertEqual(self.labels(workdir, program), ["1. Spieltag"])
        self.assertEqual(self.view(workdir, program), written)
        [line] = self.told(workdir, program)
        self.assertRegex(line, r"^Tabelle nicht stimmig \(Platz 5 mehrfach: .+ und .+\): "
                               r"Verlauf nicht geändert$")
        with open(os.path.join(workdir, program.page), "rb") as f:
            self.assertIn(b"2. Spieltag", f.read())

    def run_into_error_110(self, program, workdir, executable):
        history = program.view_files()[0]
        before = faults.snapshot(workdir)
        with tui.Terminal(executable, workdir=workdir) as term:
            term.wait_for("Programm beenden")
            term.send("H", "backspace", "3. Spieltag", "enter")
            self.assertEqual(term.wait_exit(), 110)
            self.assertEqual(term.stderr(), faults.report(110, history))
            faults.assert_restored(self, term)
        after = faults.snapshot(workdir)
        # The classic page is written first, and is the only change.
        self.assertNotEqual(after.pop(program.page), before.pop(program.page))
        self.assertEqual(after, before)

    def test_a_history_that_is_a_directory_is_error_110_after_the_classic_page(self):
        for program in faults.PROGRAMS:
            with self.subTest(program=program.name):
                workdir = self.workdir(program)
                os.mkdir(os.path.join(workdir, program.view_files()[0]))
                for name in program.view_files()[1:]:
                    faults.write(workdir, name, b"last week")
                self.run_into_error_110(program, workdir,
                                        os.path.join(tui.build_dir(), program.name))

    def test_a_write_protected_history_is_error_110_after_the_classic_page(self):
        for program in faults.PROGRAMS:
            with self.subTest(program=program.name):
                workdir = self.workdir(program)
                with tui.Terminal(program.name, workdir=workdir) as term:
                    write_pages(term, "1. Spieltag")
                    term.send("P")
                    self.assertEqual(term.wait_exit(), 0)
                executable = faults.as_ordinary_user(self, workdir, program)
                history = os.path.join(workdir, program.view_files()[0])
                os.chmod(history, 0o444)
                self.run_into_error_110(program, workdir, executable)

    def test_a_full_disk_at_the_snapshot_is_error_110_and_the_history_stays_as_it_was(self):
        for program in faults.PROGRAMS:
            with self.subTest(program=program.name):
                history, *view = program.view_files()
                # Room for the classic page, not for the snapshot after it.
                disk = faults.SmallDisk(self, program, fill="blocks", free_bytes=13000)
                faults.prepare(disk.seed, program)
                with tui.Terminal(program.name, workdir=disk.seed) as term:
                    write_pages(term, "1. Spieltag")
                    term.send("P")
                    self.assertEqual(term.wait_exit(), 0)
                faults.write(disk.seed, program.page, faults.OLD_PAGE)
                before = disk.files_before()
                with disk.terminal() as term:
                    term.wait_for("Programm beenden")
                    term.send("H", "backspace", "2. Spieltag", "enter")
                    self.assertEqual(term.wait_exit(), 110)
                    self.assertEqual(term.stderr(), faults.report(110, history))
                    faults.assert_restored(self, term)
                after = disk.files_after()
                self.assertNotEqual(after.pop(program.page), before.pop(program.page))
                with sqlite3.connect(os.path.join(disk.after, history)) as db:
                    labels = db.execute("select label from snapshot order by position").fetchall()
                    lines = db.execute("select count(*) from standing").fetchall()
                self.assertEqual(labels, [("1. Spieltag",)])
                self.assertEqual(lines, [(11 if program is faults.VINDEL01 else 13,)])
                # No journal left behind, the rest as it was.
                after.pop(history)
                before.pop(history)
                self.assertEqual(after, before)


if __name__ == "__main__":
    tui.main()
