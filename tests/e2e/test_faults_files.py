"""Data, colour and page files as they may be found: of every length, a directory or write-
protected in their place, on a read-only disk, on a full disk. No file is ever cut short or
lost, every failure is a run-time error report, and the terminal comes back as it was."""

import os
import shutil
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(__file__))
import faults  # noqa: E402
import tui  # noqa: E402

MIB = 1 << 20


def shown_values(program, screen):
    """The goals (VINDEL01) or current places (marost01) on the first tips page."""
    if program is faults.VINDEL01:
        return [line.split()[-3] for line in screen[2:22]]
    return [line.split()[-2] for line in screen[2:20]]


def saving_keys(program, target):
    """Keys from the main menu that save the target file."""
    if target == "data":
        return ["T", program.field_key, "enter", "escape"]
    if target == "colours":
        return ["F", "Z"]
    return program.page_keys()


def target_file(program, target):
    return {"data": program.data_file, "colours": program.colour_file,
            "page": program.page}[target]


class Files(unittest.TestCase):
    def workdir(self):
        workdir = tempfile.mkdtemp(prefix="pool-files-")
        self.addCleanup(shutil.rmtree, workdir, ignore_errors=True)
        return workdir

    def test_data_and_colour_files_of_every_length(self):
        for program in faults.PROGRAMS:
            stored = {"data": bytes([7] * program.data_size), "colours": faults.STORED_COLOURS}
            for target in ("data", "colours"):
                name = target_file(program, target)
                size = len(stored[target])
                shapes = {
                    "empty": b"",
                    "one byte short": stored[target][:-1],
                    "exactly right": stored[target],
                    "1 MiB": stored[target] + b"\xff" * (MIB - size),
                    # No plain file: a data file is refused, a colour file counts as absent.
                    # Neither a FIFO without a writer nor a device holds up the start.
                    "a directory": os.mkdir,
                    "a FIFO": os.mkfifo,
                    "a device": lambda path: os.symlink("/dev/zero", path),
                }
                for shape, content in shapes.items():
                    with self.subTest(program=program.name, file=name, shape=shape):
                        workdir = self.workdir()
                        faults.prepare(workdir, program, data=False, colours=False)
                        if callable(content):
                            content(os.path.join(workdir, name))
                            content = None
                        else:
                            faults.write(workdir, name, content)
                        before = faults.snapshot(workdir)
                        self.start_and_quit(program, workdir, target, shape, content, size)
                        after = faults.snapshot(workdir)
                        started = (target == "colours" if content is None
                                   else len(content) >= size)
                        if (program, target, started) == (faults.VINDEL01, "data", True):
                            # Without a colour file VINDEL01 writes the first-start colours.
                            self.assertEqual(after.pop(program.colour_file),
                                             faults.FIRST_START_COLOURS)
                        if (program, target, shape) == (faults.VINDEL01, "colours", "1 MiB"):
                            # Written anew at the end, from the 60 bytes it was read from.
                            self.assertEqual(after.pop(name), content[:60])
                            before.pop(name)
                        self.assertEqual(after, before)

    def start_and_quit(self, program, workdir, target, shape, content, size):
        name = target_file(program, target)
        with tui.Terminal(program.name, workdir=workdir) as term:
            if content is not None and len(content) < size:
                self.assertEqual(term.wait_exit(), 100)
                self.assertEqual(term.stderr(), faults.report(100, name))
                faults.assert_restored(self, term)
                return
            if content is None and target == "data":
                self.assertEqual(term.wait_exit(), 5)
                self.assertEqual(term.stderr(), faults.report(5, name))
                faults.assert_restored(self, term)
                return
            term.wait_for("Programm beenden")
            read = content is not None
            if target == "colours":
                # Grey on blue from the file, else the first-start grey on black.
                # (A blank cell carries no colours in a capture; the text of item 2 does.)
                item = "Spielstand anzeigen"
                cell = term.cells()[6][40 - len(item) // 2]
                self.assertEqual((cell.char, cell.bg), ("p", 1 if read else 0))
            else:
                # The tips page shows the values without writing anything.
                term.send("i")
                screen = term.wait_until(lambda s: s[24].startswith("Bild unten"), what="tips")
                default = "0" if program is faults.VINDEL01 else "1"
                rows = 20 if program is faults.VINDEL01 else 18
                self.assertEqual(shown_values(program, screen), ["7" if read else default] * rows)
                term.send("escape")
                term.wait_for("Programm beenden")
            term.send("P")
            if (program, target, read) == (faults.VINDEL01, "colours", False):
                # The colour file written at the end has a directory in its place.
                self.assertEqual(term.wait_exit(), 5)
                self.assertEqual(term.stderr(), faults.report(5, name))
            else:
                self.assertEqual(term.wait_exit(), 0)
                self.assertEqual(term.stderr(), "")
            faults.assert_restored(self, term)

    def saving_fails(self, term, program, target, number):
        """Runs the command that saves the target; it must end the program with number."""
        term.wait_for("Programm beenden")
        term.send(*saving_keys(program, target))
        self.assertEqual(term.wait_exit(), number)
        self.assertEqual(term.stderr(), faults.report(number, target_file(program, target)))
        faults.assert_restored(self, term)

    def test_a_file_that_cannot_be_written_is_a_run_time_error_and_stays_as_it_was(self):
        for program in faults.PROGRAMS:
            for target in ("data", "colours", "page"):
                for kind in ("a directory", "write-protected", "on a read-only disk"):
                    with self.subTest(program=program.name, file=target, kind=kind):
                        name = target_file(program, target)
                        if kind == "on a read-only disk":
                            disk = faults.SmallDisk(self, program, read_only=True)
                            faults.prepare(disk.seed, program)
                            with disk.terminal() as term:
                                self.saving_fails(term, program, target, 5)
                            self.assertEqual(disk.files_after(), disk.files_before())
                            continue
                        workdir = self.workdir()
                        faults.prepare(workdir, program)
                        path = os.path.join(workdir, name)
                        if kind == "a directory":
                            os.remove(path)
                            os.mkdir(path)
                        else:
                            faults.write_protect(self, path)
                        before = faults.snapshot(workdir)
                        with tui.Terminal(program.name, workdir=workdir) as term:
                            if (target, kind) == ("data", "a directory"):
                                # Refused at the start already: no data can be read from it.
                                self.assertEqual(term.wait_exit(), 5)
                                self.assertEqual(term.stderr(), faults.report(5, name))
                                faults.assert_restored(self, term)
                            else:
                                self.saving_fails(term, program, target, 5)
                        self.assertEqual(faults.snapshot(workdir), before)

    def test_a_full_disk_is_a_run_time_error_and_the_old_file_stays_whole(self):
        cases = [
            # (file, how the disk is full, bytes left)
            ("data", "blocks", 0),
            ("data", "inodes", 0),
            ("colours", "blocks", 0),
            ("page", "blocks", 0),
            # Room for a part of the page: the writing stops in the middle.
            ("page", "blocks", 4096),
        ]
        for program in faults.PROGRAMS:
            for target, fill, free in cases:
                with self.subTest(program=program.name, file=target, full=fill, left=free):
                    disk = faults.SmallDisk(self, program, fill=fill, free_bytes=free,
                                            inodes=64 if fill == "inodes" else None)
                    faults.prepare(disk.seed, program)
                    with disk.terminal() as term:
                        self.saving_fails(term, program, target, 101)
                    self.assertEqual(disk.files_after(), disk.files_before())

    def test_a_full_disk_at_the_end_of_vindel01_keeps_the_colour_file(self):
        disk = faults.SmallDisk(self, faults.VINDEL01, fill="blocks")
        faults.prepare(disk.seed, faults.VINDEL01)
        with disk.terminal() as term:
            term.wait_for("Programm beenden")
            term.send("P")
            self.assertEqual(term.wait_exit(), 101)
            self.assertEqual(term.stderr(), faults.report(101, "VINDEL01.COL"))
            faults.assert_restored(self, term)
        self.assertEqual(disk.files_after(), disk.files_before())

    def test_a_small_disk_with_room_takes_every_file(self):
        # The same small disk, not full: each save goes through.
        for program in faults.PROGRAMS:
            with self.subTest(program=program.name):
                disk = faults.SmallDisk(self, program)
                faults.prepare(disk.seed, program)
                with disk.terminal() as term:
                    # The page first: 9 typed on club 1's place 18 makes it 91, no place of the
                    # table, which then writes the classic page only.
                    for target in ("page", "data", "colours"):
                        term.wait_for("Programm beenden")
                        term.send(*saving_keys(program, target))
                        term.wait_until(faults.menu_shown, what=f"menu after saving {target}")
                    term.send("P")
                    self.assertEqual(term.wait_exit(), 0)
                    self.assertEqual(term.stderr(), "")
                after = disk.files_after()
                data = after[program.data_file]
                self.assertEqual(len(data), program.data_size)
                self.assertNotEqual(data, program.stored_data)
                self.assertEqual(after[program.colour_file], faults.STORED_COLOURS)
                self.assertTrue(after[program.page].endswith(b"\r\n"))
                self.assertNotEqual(after[program.page], faults.OLD_PAGE)
                # The data file's save writes the record of its names beside it.
                record = after.pop(program.data_file + ".saison")
                self.assertEqual(len(record.decode("utf-8").splitlines()), program.data_size)
                self.assertEqual(sorted(after),
                                 sorted(set(disk.files_before()) | set(program.view_files())))

    def screens_and_page(self, program, executable, workdir, protected):
        """The standings and the first tips page as shown and the page as written; then the
        data file is saved, which fails with error 5 when it is protected."""
        with tui.Terminal(executable, workdir=workdir) as term:
            term.wait_for("Programm beenden")
            term.send("S")
            standings = term.wait_until(lambda s: s[0].startswith("Pl. Name"), what="standings")
            term.send("escape", "i")
            tips = term.wait_until(lambda s: s[24].startswith("Bild unten"), what="tips")
            term.send("escape")
            term.wait_for("Programm beenden")
            term.send(*program.page_keys())
            # The menu stands until the keys are read, so last week's page must be gone too.
            term.wait_until(lambda s: faults.menu_shown(s) and
                            faults.snapshot(workdir).get(program.page) != faults.OLD_PAGE,
                            what="menu after the page")
            page = faults.snapshot(workdir)[program.page]
            term.send("T")
            term.wait_until(program.entry_shown, what="entry")
            term.send(program.field_key, "enter", "escape")
            if protected:
                self.assertEqual(term.wait_exit(), 5)
                self.assertEqual(term.stderr(), faults.report(5, program.data_file))
            else:
                term.wait_until(faults.menu_shown, what="menu after saving")
                term.send("P")
                self.assertEqual(term.wait_exit(), 0)
            faults.assert_restored(self, term)
            return standings, tips, page

    def test_a_write_protected_data_file_is_shown_and_published_as_it_stands(self):
        for program in faults.PROGRAMS:
            with self.subTest(program=program.name):
                # What the same data show from a file that may be written.
                workdir = self.workdir()
                faults.prepare(workdir, program)
                writable = self.screens_and_page(
                    program, os.path.join(tui.build_dir(), program.name), workdir, False)

                workdir = self.workdir()
                faults.prepare(workdir, program)
                executable = faults.as_ordinary_user(self, workdir, program)
                os.chmod(os.path.join(workdir, program.data_file), 0o444)
                before = faults.snapshot(workdir)
                protected = self.screens_and_page(program, executable, workdir, True)
                self.assertEqual(protected, writable)
                # Not the values of a fresh start.
                fresh = "0" if program is faults.VINDEL01 else "1"
                self.assertNotEqual(set(shown_values(program, protected[1])), {fresh})
                after = faults.snapshot(workdir)
                self.assertEqual(after.pop(program.page), protected[2])
                before.pop(program.page)
                for name in program.view_files():
                    self.assertIn(name, after)
                    after.pop(name)
                self.assertEqual(after, before)

    def test_a_data_file_without_read_permission_ends_the_start_with_error_5(self):
        for program in faults.PROGRAMS:
            with self.subTest(program=program.name):
                workdir = self.workdir()
                faults.prepare(workdir, program)
                executable = faults.as_ordinary_user(self, workdir, program)
                os.chmod(os.path.join(workdir, program.data_file), 0o200)
                before = faults.snapshot(workdir)
                with tui.Terminal(executable, workdir=workdir) as term:
                    self.assertEqual(term.wait_exit(), 5)
                    self.assertEqual(term.stderr(), faults.report(5, program.data_file))
                    faults.assert_restored(self, term)
                self.assertEqual(faults.snapshot(workdir), before)

    def test_linked_files_are_saved_into_their_targets_with_their_modes(self):
        for program in faults.PROGRAMS:
            with self.subTest(program=program.name):
                workdir = self.workdir()
                faults.prepare(workdir, program, data=False, colours=False, page=False)
                # The organiser keeps the real files elsewhere, readable only by chosen people.
                real = os.path.join(workdir, "real")
                os.mkdir(real)
                targets = {program.data_file: ("real/data", program.stored_data, 0o600),
                           program.colour_file: ("real/colours", faults.STORED_COLOURS, 0o640),
                           program.page: ("../../real/page.htm", faults.OLD_PAGE, 0o604)}
                for name, (target, content, mode) in targets.items():
                    path = os.path.join(workdir, name)
                    os.symlink(target, path)
                    faults.write(workdir, os.path.normpath(os.path.join(os.path.dirname(name),
                                                                        target)), content)
                    os.chmod(path, mode)
                inodes = {os.path.join("real", name): os.stat(os.path.join(real, name)).st_ino
                          for name in os.listdir(real)}
                # Held open, the old files keep their inodes: a later save cannot be given one.
                held = [open(os.path.join(real, name), "rb") for name in os.listdir(real)]
                for old_file in held:
                    self.addCleanup(old_file.close)
                with tui.Terminal(program.name, workdir=workdir) as term:
                    for target in ("data", "colours", "page"):
                        term.wait_for("Programm beenden")
                        term.send(*saving_keys(program, target))
                        term.wait_until(faults.menu_shown, what=f"menu after saving {target}")
                    term.send("P")
                    self.assertEqual(term.wait_exit(), 0)
                after = faults.snapshot(workdir)
                for name, (target, content, mode) in targets.items():
                    real_name = os.path.normpath(os.path.join(os.path.dirname(name), target))
                    self.assertEqual(os.readlink(os.path.join(workdir, name)), target)
                    self.assertEqual(after[name], "l")
                    # Replaced by a new file; the colours are saved as they were.
                    replaced = os.stat(os.path.join(workdir, real_name))
                    self.assertNotEqual(replaced.st_ino, inodes[real_name], real_name)
                    if name != program.colour_file:
                        self.assertNotEqual(after[real_name], content, real_name)
                    self.assertEqual(replaced.st_mode & 0o7777, mode, real_name)
                self.assertEqual(len(after["real/data"]), program.data_size)
                self.assertEqual(sorted(os.listdir(real)), ["colours", "data", "page.htm"])

    def test_entries_planted_under_the_old_temporary_names_change_nothing(self):
        for program in faults.PROGRAMS:
            with self.subTest(program=program.name):
                workdir = self.workdir()
                faults.prepare(workdir, program)
                faults.write(workdir, "victim", b"not to be touched")
                os.symlink("victim", os.path.join(workdir, program.data_file + ".neu"))
                os.mkfifo(os.path.join(workdir, program.colour_file + ".neu"))
                os.mkdir(os.path.join(workdir, program.page + ".neu"))
                # What a crash during a save leaves behind: neither read nor in the way.
                faults.write(workdir, program.data_file + ".x1Y2z3.neu", b"\xff" * 3)
                before = faults.snapshot(workdir)
                # Held open, the old files keep their inodes, which no save can then be given
                # (a file saved twice may otherwise get its first inode back).
                held = {}
                for target in ("data", "colours", "page"):
                    name = target_file(program, target)
                    held[name] = open(os.path.join(workdir, name), "rb")
                    self.addCleanup(held[name].close)
                with tui.Terminal(program.name, workdir=workdir) as term:
                    # The page first: 9 typed on club 1's place 18 makes it 91, no place of the
                    # table, which then writes the classic page only.
                    for target in ("page", "data", "colours"):
                        term.wait_for("Programm beenden")
                        term.send(*saving_keys(program, target))
                        term.wait_until(faults.menu_shown, what=f"menu after saving {target}")
                    term.send("P")
                    self.assertEqual(term.wait_exit(), 0)
                    self.assertEqual(term.stderr(), "")
                after = faults.snapshot(workdir)
                for target in ("data", "colours", "page"):
                    name = target_file(program, target)
                    # Replaced by a new file: the old one has left the directory unwritten.
                    old = os.fstat(held[name].fileno())
                    self.assertNotEqual(os.stat(os.path.join(workdir, name)).st_ino, old.st_ino,
                                        name)
                    self.assertEqual(old.st_nlink, 0, name)
                    self.assertEqual(held[name].read(), before[name], name)
                    saved = after.pop(name)
                    if target != "colours":
                        self.assertNotEqual(saved, before.pop(name), name)
                    else:
                        self.assertEqual(saved, before.pop(name))
                record = after.pop(program.data_file + ".saison")
                self.assertEqual(len(record.decode("utf-8").splitlines()), program.data_size)
                for name in program.view_files():
                    self.assertIn(name, after)
                    after.pop(name)
                self.assertEqual(after, before)


if __name__ == "__main__":
    tui.main()
