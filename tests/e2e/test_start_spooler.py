"""The pool's default printer: the program run by the launcher as start.sh runs it, with escp2pdf
reading LPT1 and writing every report as a PDF into Druck/, and the organiser's own LPT1 left
alone."""

import os
import re
import shutil
import stat
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(__file__))
import tui  # noqa: E402

LAUNCHER = os.path.join(os.path.dirname(__file__), "..", "..", "scripts", "tippspiel")


def pool(workdir, program="VINDEL01", **environment):
    """The program in workdir as start.sh starts it (the launcher with the build's programs on
    the PATH), with settings from the environment."""
    settings = [f"{name}={value}" for name, value in environment.items()]
    return tui.Terminal("/usr/bin/env", workdir=workdir,
                        args=[f"PATH={tui.build_dir()}:{os.environ['PATH']}", *settings,
                              os.path.abspath(LAUNCHER), program, workdir])


def pdfs(workdir):
    folder = os.path.join(workdir, "Druck")
    if not os.path.isdir(folder):
        return []
    # In the order they were written: two reports of one second are named by the same second.
    names = [name for name in os.listdir(folder) if name.endswith(".pdf")]
    return sorted(names, key=lambda name: (os.stat(os.path.join(folder, name)).st_mtime_ns, name))


def wait_for_pdfs(workdir, count, timeout=10.0):
    deadline = time.monotonic() + timeout
    while len(pdfs(workdir)) < count:
        if time.monotonic() > deadline:
            raise AssertionError(f"{count} PDFs expected, found {pdfs(workdir)}")
        time.sleep(0.1)
    return pdfs(workdir)


def spoolers_in(workdir):
    """Running escp2pdf processes whose working directory is the pool."""
    found = []
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open(f"/proc/{pid}/comm") as f:
                if f.read().strip() != "escp2pdf":
                    continue
            if os.path.realpath(f"/proc/{pid}/cwd") == os.path.realpath(workdir):
                found.append(int(pid))
        except OSError:
            pass
    return found


def stat_is_fifo(path):
    return stat.S_ISFIFO(os.lstat(path).st_mode)


def pdf_text(path):
    return subprocess.run(["pdftotext", "-layout", path, "-"], capture_output=True, text=True,
                          check=True).stdout


class DefaultPrinter(unittest.TestCase):
    def setUp(self):
        self.workdir = tempfile.mkdtemp(prefix="pool-spooler-")
        self.addCleanup(shutil.rmtree, self.workdir, ignore_errors=True)

    def test_reports_become_pdfs_and_the_spooler_ends_with_the_program(self):
        for program, title in (("VINDEL01", "Spielstand Torschützen"),
                               ("marost01", "Spielstand Tabellentip")):
            with self.subTest(program=program), pool(self.workdir, program) as term:
                earlier = set(pdfs(self.workdir))
                before = len(earlier)
                term.wait_for("Programm beenden")
                self.assertTrue(os.path.exists(os.path.join(self.workdir, "LPT1")))
                self.assertTrue(stat_is_fifo(os.path.join(self.workdir, "LPT1")))
                term.send("A")
                wait_for_pdfs(self.workdir, before + 1)
                term.send("d")
                made = wait_for_pdfs(self.workdir, before + 2)
                term.send("P")
                self.assertEqual(term.wait_exit(), 0)
                # Named after the time and the report: its first line, and for the report of
                # all tips that it is that one.
                in_name = title.replace("ü", "ue").replace(" ", "-")
                new = [name for name in made if name not in earlier]
                self.assertEqual(len(new), 2)
                for kind in ("-alle-Tips", ""):
                    pattern = rf"^Druck-\d{{4}}-\d\d-\d\d-\d{{6}}-{in_name}{kind}(-\d+)?\.pdf$"
                    self.assertEqual(len([n for n in new if re.match(pattern, n)]), 1, new)
                for name in new:
                    self.assertIn(title, pdf_text(os.path.join(self.workdir, "Druck", name)))
                deadline = time.monotonic() + 5
                while spoolers_in(self.workdir) and time.monotonic() < deadline:
                    time.sleep(0.1)
                self.assertEqual(spoolers_in(self.workdir), [])
                # The FIFO stays for the next start, which takes it as the spooler's own.
                self.assertTrue(stat_is_fifo(os.path.join(self.workdir, "LPT1")))

    def test_both_programs_side_by_side_share_the_printer(self):
        """One spooler reads at a time; the second takes over when the first program ends."""
        with pool(self.workdir, "VINDEL01") as scorer, pool(self.workdir, "marost01") as table:
            scorer.wait_for("Programm beenden")
            table.wait_for("Programm beenden")
            scorer.send("A")
            wait_for_pdfs(self.workdir, 1)
            table.send("A")
            wait_for_pdfs(self.workdir, 2)
            scorer.send("P")
            self.assertEqual(scorer.wait_exit(), 0)
            table.send("d")
            made = wait_for_pdfs(self.workdir, 3)
            table.send("P")
            self.assertEqual(table.wait_exit(), 0)
        titles = [pdf_text(os.path.join(self.workdir, "Druck", name)) for name in made]
        self.assertEqual([("Spielstand Torschützen" in text, "Spielstand Tabellentip" in text)
                          for text in titles], [(True, False), (False, True), (False, True)])
        # Each of the two matrices is one whole report in a PDF of its own.
        self.assertEqual(titles[0].count("Spielstand"), 1)
        self.assertEqual(titles[1].count("Spielstand"), 1)

    def test_the_program_starts_once_the_spooler_reads_the_fifo_of_the_last_run(self):
        """LPT1 left by the last run is there at once, but not read before the spooler has
        started: a report sent as soon as the menu shows still goes to the spooler."""
        os.mkfifo(os.path.join(self.workdir, "LPT1"))
        slow = tempfile.mkdtemp(prefix="slow-converter-")
        self.addCleanup(shutil.rmtree, slow, ignore_errors=True)
        with open(os.path.join(slow, "escp2pdf"), "w") as f:
            f.write(f"#!/bin/sh\nsleep 0.5\nexec '{tui.build_dir()}/escp2pdf' \"$@\"\n")
        os.chmod(os.path.join(slow, "escp2pdf"), 0o755)
        with pool(self.workdir, PATH=f"{slow}:{tui.build_dir()}:{os.environ['PATH']}") as term:
            term.wait_for("Programm beenden")
            term.send("d")
            [name] = wait_for_pdfs(self.workdir, 1)
            term.send("P")
            self.assertEqual(term.wait_exit(), 0)
        self.assertIn("Spielstand Torschützen",
                      pdf_text(os.path.join(self.workdir, "Druck", name)))

    def test_the_organisers_own_lpt1_is_left_alone(self):
        target = os.path.join(self.workdir, "collected")
        cases = {
            "a plain file": lambda lpt1: open(lpt1, "wb").close(),
            "a link": lambda lpt1: (open(target, "wb").close(), os.symlink(target, lpt1)),
        }
        for shape, make in cases.items():
            with self.subTest(lpt1=shape):
                lpt1 = os.path.join(self.workdir, "LPT1")
                for name in (lpt1, target):
                    if os.path.lexists(name):
                        os.remove(name)
                make(lpt1)
                with pool(self.workdir) as term:
                    term.wait_for("Programm beenden")
                    term.send("d", "P")
                    self.assertEqual(term.wait_exit(), 0)
                self.assertEqual(pdfs(self.workdir), [])
                self.assertEqual(os.path.islink(lpt1), shape == "a link")
                with open(lpt1, "rb") as f:
                    self.assertIn(b"Spielstand Torsch\x81tzen", f.read())

    def test_a_fifo_of_the_organisers_own_is_not_read(self):
        os.mkfifo(os.path.join(self.workdir, "LPT1"))
        with pool(self.workdir, TIPPSPIEL_SPOOLER="aus") as term:
            term.wait_for("Programm beenden")
            self.assertEqual(spoolers_in(self.workdir), [])
            term.send("d")
            term.wait_for("Drucker ist nicht eingeschaltet.")
            term.send("enter", "P")
            self.assertEqual(term.wait_exit(), 0)
        self.assertEqual(pdfs(self.workdir), [])


if __name__ == "__main__":
    tui.main()
