"""SIGTERM and SIGHUP on every screen of both programs, also while a field is open: the program
ends at once with 128 + the signal, the terminal is as it was, and no file is touched."""

import os
import signal
import sys
import tempfile
import shutil
import unittest

sys.path.insert(0, os.path.dirname(__file__))
import faults  # noqa: E402
import tui  # noqa: E402


class Signals(unittest.TestCase):
    def test_every_screen_ends_cleanly_on_sigterm_and_sighup(self):
        for program in faults.PROGRAMS:
            for screen, keys, shown in program.screens():
                for sig in (signal.SIGTERM, signal.SIGHUP):
                    with self.subTest(program=program.name, screen=screen, signal=sig.name):
                        self.run_and_signal(program, keys, shown, screen, sig)

    def run_and_signal(self, program, keys, shown, screen, sig):
        workdir = tempfile.mkdtemp(prefix="pool-signal-")
        self.addCleanup(shutil.rmtree, workdir, ignore_errors=True)
        faults.prepare(workdir, program)
        before = faults.snapshot(workdir)
        with tui.Terminal(program.name, workdir=workdir) as term:
            faults.go_to(term, program, keys, shown, screen)
            pid = term.program_pid()
            self.assertIsNotNone(pid)
            os.kill(pid, sig)
            self.assertEqual(term.wait_exit(), 128 + sig)
            faults.assert_restored(self, term)
            self.assertEqual(term.stderr(), "")
        self.assertEqual(faults.snapshot(workdir), before)


if __name__ == "__main__":
    tui.main()
