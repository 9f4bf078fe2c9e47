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

    def test_two_matchdays_and_a_correction_in_the_history_and_the_view(self):
        for program in faults.PROGRAMS:
            with self.subTest(program=program.name):
                workdir = self.workdir(program)
                history, page, chat, csv, _ = program.view_files()
                with tui.Terminal(program.name, workdir=workdir) as term:
                    write_pages(term, "1. Spieltag")
                    write_pages(term, "2. Spieltag")
                    # Typed again with blanks around it: a correction of the first.
                    write_pages(term, "  1. Spieltag ")
                    term.send("P")
                    self.assertEqual(term.wait_exit(), 0)
                    self.assertEqual(term.stderr(), "")
                    faults.assert_restored(self, term)
                # The history as the sqlite3 command shows it, in the order of the matchdays.
                shown = subprocess.run(
                    ["sqlite3", os.path.join(workdir, history),
                     "select label from snapshot order by position"],
                    capture_output=True, text=True, check=True).stdout
                self.assertEqual(shown, "1. Spieltag\n2. Spieltag\n")
                with sqlite3.connect(os.path.join(workdir, history)) as db:
                    tippers = db.execute("select count(*) from standing group by snapshot").fetchall()
                    values = db.execute("select count(*) from value group by snapshot").fetchall()
                self.assertEqual(tippers, [(11,), (11,)] if program is faults.VINDEL01
                                 else [(13,), (13,)])
                self.assertEqual(values, [(45,), (45,)] if program is faults.VINDEL01
                                 else [(18,), (18,)])
                # The corrected snapshot is the page's; names in UTF-8 as the season writes them.
                with open(os.path.join(workdir, page), encoding="utf-8") as f:
                    text = f.read()
                self.assertIn('<p class="stand">Stand vom: 1. Spieltag</p>', text)
                with open(os.path.join(workdir, chat), encoding="utf-8") as f:
                    lines = f.read().split("\n")
                self.assertEqual(lines[1], "Stand vom: 1. Spieltag")
                self.assertEqual(len([line for line in lines if re.match(r"\d+\. .+: \d+ Punkte? ", line)]),
                                 11 if program is faults.VINDEL01 else 13)
                self.assertTrue(any(c in "".join(lines) for c in "äöüßÄÖÜ"), lines)
                with open(os.path.join(workdir, csv), "rb") as f:
                    spreadsheet = f.read()
                self.assertTrue(spreadsheet.startswith(b"\xef\xbb\xbfStand;Tipper;Punkte;Platz\r\n"))
                self.assertEqual(spreadsheet.count(b"\r\n"),
                                 1 + 2 * (11 if program is faults.VINDEL01 else 13))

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
