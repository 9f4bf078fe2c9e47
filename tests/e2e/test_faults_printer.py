"""The printer as it fails: not there, a FIFO that nobody reads, a link to nowhere; a spooler
that goes away in the middle of a report; a printer that runs out of room in the middle of one.
Each for both reports of both programs (VINDEL01's "Alles drucken" without a printer and with a
spooler going away is in test_printouts.py)."""

import fcntl
import os
import shutil
import signal
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(__file__))
import faults  # noqa: E402
import tui  # noqa: E402

REPORTS = (("Alles drucken", "A"), ("Spielstand drucken", "d"))


def printer_kinds():
    return {
        "missing": lambda path: None,
        "FIFO without reader": os.mkfifo,
        "link to nowhere": lambda path: os.symlink("/nonexistent/lp0", path),
    }


class Printer(unittest.TestCase):
    def workdir(self, program):
        workdir = tempfile.mkdtemp(prefix="pool-printer-")
        self.addCleanup(shutil.rmtree, workdir, ignore_errors=True)
        faults.prepare(workdir, program)
        return workdir

    def test_a_printer_not_switched_on_gives_the_notice_and_back_to_the_menu(self):
        for program in faults.PROGRAMS:
            for report, key in REPORTS:
                for kind, make in printer_kinds().items():
                    if (program, key, kind) == (faults.VINDEL01, "A", "missing"):
                        continue
                    with self.subTest(program=program.name, report=report, printer=kind):
                        workdir = self.workdir(program)
                        make(os.path.join(workdir, "LPT1"))
                        before = faults.snapshot(workdir)
                        with tui.Terminal(program.name, workdir=workdir) as term:
                            term.wait_for("Programm beenden")
                            term.send(key)
                            term.wait_for(program.not_ready)
                            term.send("x")
                            term.wait_until(lambda s: faults.menu_shown(s) and program.not_ready
                                            not in "".join(s), what="menu back")
                            term.send("P")
                            self.assertEqual(term.wait_exit(), 0)
                            self.assertEqual(term.stderr(), "")
                            faults.assert_restored(self, term)
                        # The printer entry is left as it was: nothing is created in its place.
                        self.assertEqual(faults.snapshot(workdir), before)

    def stalled_spooler(self, workdir):
        """LPT1 as a FIFO of one page that is nearly full: the first line of a report goes in,
        the rest has to wait for the spooler, which reads nothing. The spooler's end."""
        fifo = os.path.join(workdir, "LPT1")
        os.mkfifo(fifo)
        spooler = os.open(fifo, os.O_RDONLY | os.O_NONBLOCK)
        feeder = os.open(fifo, os.O_WRONLY | os.O_NONBLOCK)
        fcntl.fcntl(feeder, fcntl.F_SETPIPE_SZ, 4096)
        os.write(feeder, b"\0" * (4096 - 64))
        os.close(feeder)
        return spooler

    def test_a_program_waiting_for_the_printer_ends_on_sigterm_and_sighup(self):
        for program in faults.PROGRAMS:
            for sig in (signal.SIGTERM, signal.SIGHUP):
                with self.subTest(program=program.name, signal=sig.name):
                    workdir = self.workdir(program)
                    spooler = self.stalled_spooler(workdir)
                    self.addCleanup(os.close, spooler)
                    before = faults.snapshot(workdir)
                    with tui.Terminal(program.name, workdir=workdir) as term:
                        term.wait_for("Programm beenden")
                        term.send("A")
                        term.wait_for("Es wird gedruckt...")
                        os.kill(term.program_pid(), sig)
                        self.assertEqual(term.wait_exit(), 128 + sig)
                        faults.assert_restored(self, term)
                        self.assertEqual(term.stderr(), "")
                    self.assertEqual(faults.snapshot(workdir), before)

    def test_a_spooler_going_away_in_the_middle_of_a_report_ends_with_error_160(self):
        for program in faults.PROGRAMS:
            for report, key in REPORTS:
                if (program, key) == (faults.VINDEL01, "A"):
                    continue
                with self.subTest(program=program.name, report=report):
                    workdir = self.workdir(program)
                    spooler = self.stalled_spooler(workdir)
                    before = faults.snapshot(workdir)
                    try:
                        with tui.Terminal(program.name, workdir=workdir) as term:
                            term.wait_for("Programm beenden")
                            term.send(key)
                            term.wait_for("Es wird gedruckt...")
                            os.close(spooler)
                            spooler = None
                            self.assertEqual(term.wait_exit(), 160)
                            faults.assert_restored(self, term)
                            self.assertEqual(term.stderr(), faults.report(160, "LPT1"))
                    finally:
                        if spooler is not None:
                            os.close(spooler)
                    self.assertEqual(faults.snapshot(workdir), before)

    def test_a_printer_out_of_room_in_the_middle_of_a_report_ends_with_error_160(self):
        # LPT1 as a plain file on a full disk with one byte left: the report starts and fails.
        old = b"\x1b@" + b"x" * 4093
        for program in faults.PROGRAMS:
            for report, key in REPORTS:
                with self.subTest(program=program.name, report=report):
                    disk = faults.SmallDisk(self, program, fill="blocks")
                    faults.prepare(disk.seed, program)
                    faults.write(disk.seed, "LPT1", old)
                    with disk.terminal() as term:
                        term.wait_for("Programm beenden")
                        term.send(key)
                        self.assertEqual(term.wait_exit(), 160)
                        faults.assert_restored(self, term)
                        self.assertEqual(term.stderr(), faults.report(160, "LPT1"))
                    after = disk.files_after()
                    printed = after.pop("LPT1")
                    self.assertEqual(len(printed), 4096)
                    self.assertEqual(printed[:len(old)], old)
                    before = disk.files_before()
                    del before["LPT1"]
                    self.assertEqual(after, before)

    def test_a_printer_without_room_for_the_first_line_is_not_switched_on(self):
        old = b"x" * 4096
        for program in faults.PROGRAMS:
            with self.subTest(program=program.name):
                disk = faults.SmallDisk(self, program, fill="blocks")
                faults.prepare(disk.seed, program)
                faults.write(disk.seed, "LPT1", old)
                with disk.terminal() as term:
                    term.wait_for("Programm beenden")
                    term.send("d")
                    term.wait_for(program.not_ready)
                    term.send("x")
                    term.wait_until(lambda s: faults.menu_shown(s) and program.not_ready
                                    not in "".join(s), what="menu back")
                    term.send("P")
                    # VINDEL01 writes its colour file at the end, which the full disk refuses.
                    if program is faults.VINDEL01:
                        self.assertEqual(term.wait_exit(), 101)
                        self.assertEqual(term.stderr(), faults.report(101, "VINDEL01.COL"))
                    else:
                        self.assertEqual(term.wait_exit(), 0)
                        self.assertEqual(term.stderr(), "")
                    faults.assert_restored(self, term)
                self.assertEqual(disk.files_after(), disk.files_before())


if __name__ == "__main__":
    tui.main()
