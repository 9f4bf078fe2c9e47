"""One copy of a program per pool: a second copy started in the same directory is refused
before it touches the terminal, the first carries on unaffected, also when another user of a
shared pool starts the second; a copy killed outright blocks nothing; the two programs of the
pool run side by side."""

import os
import shutil
import signal
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(__file__))
import faults  # noqa: E402
import pool_users  # noqa: E402
import tui  # noqa: E402


def refusal(workdir):
    return ("Laufzeitfehler 32: Das Programm läuft in diesem Verzeichnis schon "
            f"({os.path.realpath(workdir)})\n")


class OneCopy(unittest.TestCase):
    def workdir(self, program):
        workdir = tempfile.mkdtemp(prefix="pool-copies-")
        self.addCleanup(shutil.rmtree, workdir, ignore_errors=True)
        faults.prepare(workdir, program)
        return workdir

    def shared_workdir(self, program):
        """A pool in a folder of its own that every user may enter."""
        base = tempfile.mkdtemp(prefix="pool-copies-")
        self.addCleanup(shutil.rmtree, base, ignore_errors=True)
        os.chmod(base, 0o755)
        workdir = os.path.join(base, "pool")
        faults.prepare(workdir, program)
        return workdir

    def test_a_second_copy_is_refused_and_the_first_carries_on(self):
        for program in faults.PROGRAMS:
            with self.subTest(program=program.name):
                workdir = self.workdir(program)
                self.second_is_refused(program, workdir, program.name, program.name)

    def second_is_refused(self, program, workdir, first_program, second_program):
        with tui.Terminal(first_program, workdir=workdir) as first:
            first.wait_for("Programm beenden")
            first.send("T")
            entry = first.wait_until(program.entry_shown, what="entry")
            before = faults.snapshot(workdir)
            with tui.Terminal(second_program, workdir=workdir) as second:
                self.assertEqual(second.wait_exit(), 32)
                self.assertEqual(second.stderr(), refusal(workdir))
                faults.assert_restored(self, second)
                # The terminal untouched: nothing but what the shell wrote after it.
                self.assertEqual([line.rstrip() for line in second.screen()],
                                 ["[program ended]"] + [""] * 24)
            self.assertEqual(faults.snapshot(workdir), before)
            # The first copy has not noticed and saves as ever.
            self.assertEqual(first.screen(), entry)
            first.send(program.field_key, "enter", "escape")
            first.wait_until(faults.menu_shown, what="menu after saving")
            first.send("P")
            self.assertEqual(first.wait_exit(), 0)
        self.assertNotEqual(faults.snapshot(workdir)[program.data_file],
                            before[program.data_file])

    def test_a_second_user_of_a_shared_pool_is_refused_whoever_made_the_lock_file(self):
        user = pool_users.made_user(self)
        nobody = pool_users.nobody(self)
        for program in faults.PROGRAMS:
            # (pool, who starts first, who second): a pool of a group, whose members may write
            # its files; a pool anyone may write to, whose files belong to the first.
            for folder, first, second in (("group-writable", None, user),
                                          ("sticky world-writable", user, nobody)):
                with self.subTest(program=program.name, folder=folder):
                    workdir = self.shared_workdir(program)
                    if first is None:
                        shutil.chown(workdir, group=user.gid)
                        os.chmod(workdir, 0o2770)
                        files = [os.path.join(workdir, n) for n in os.listdir(workdir)]
                        for path in files:
                            shutil.chown(path, group=user.gid)
                            os.chmod(path, 0o664)
                    else:
                        os.chmod(workdir, 0o1777)
                        for path in os.listdir(workdir):
                            os.chown(os.path.join(workdir, path), first.uid, first.gid)
                    first_program = (program.name if first is None
                                     else first.program(self, program.name))
                    self.second_is_refused(program, workdir, first_program,
                                           second.program(self, program.name))
                    lock = os.stat(os.path.join(workdir, f".{program.name}.lock"))
                    self.assertEqual(lock.st_uid, 0 if first is None else first.uid)
                    self.assertEqual(lock.st_mode & 0o7777, 0o644)

    def test_a_copy_killed_outright_leaves_nothing_that_blocks_the_next(self):
        for program in faults.PROGRAMS:
            with self.subTest(program=program.name):
                workdir = self.workdir(program)
                with tui.Terminal(program.name, workdir=workdir) as killed:
                    killed.wait_for("Programm beenden")
                    os.kill(killed.program_pid(), signal.SIGKILL)
                    self.assertEqual(killed.wait_exit(), 128 + signal.SIGKILL)
                # The lock file is still there, but no lock on it.
                self.assertTrue(os.path.isfile(os.path.join(workdir, f".{program.name}.lock")))
                with tui.Terminal(program.name, workdir=workdir) as next_copy:
                    next_copy.wait_for("Programm beenden")
                    next_copy.send("P")
                    self.assertEqual(next_copy.wait_exit(), 0)
                    self.assertEqual(next_copy.stderr(), "")

    def test_both_programs_of_the_pool_run_side_by_side(self):
        workdir = self.workdir(faults.VINDEL01)
        faults.prepare(workdir, faults.MAROST01)
        with tui.Terminal("VINDEL01", workdir=workdir) as scorer, \
                tui.Terminal("marost01", workdir=workdir) as table:
            for term in (scorer, table):
                term.wait_for("Programm beenden")
            for term in (scorer, table):
                term.send("P")
                self.assertEqual(term.wait_exit(), 0)
                self.assertEqual(term.stderr(), "")


if __name__ == "__main__":
    tui.main()
