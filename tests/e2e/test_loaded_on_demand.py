"""What the programs load and when: the menu comes up without the Unicode tables and without
SQLite; a season whose names need the tables loads the Unicode module, found beside the program
in its build directory or in lib/tippspiel/modules/ of its prefix (a copy elsewhere looks only
there), and is refused with its line when the module is missing; the pages load SQLite, and without it stop with run-time error 110 naming it."""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(__file__))
import faults  # noqa: E402
import tui  # noqa: E402

SEASONS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "seasons")
MODULE = "tippspiel-unicode.so"
LOADED_ON_DEMAND = (MODULE, "libicu", "libsqlite3")


def built_in(name):
    with open(os.path.join(SEASONS, name), encoding="utf-8") as f:
        return f.read()


# A winter transfer whose name code page 437 lacks (Ø, U+00D8), added at the end.
WITH_ODEGAARD = built_in("VINDEL01.toml").replace(
    "# Die Tipper", '[[torschuetzen]]\nname = "Ødegaard"\nverein = "FCB"\n\n# Die Tipper', 1)
ODEGAARD_LINE = WITH_ODEGAARD[:WITH_ODEGAARD.index('"Ødegaard"')].count("\n") + 1


def loaded(term, program):
    """Which of LOADED_ON_DEMAND the running program has mapped."""
    pid = term.program_pid()
    if pid is None:
        raise AssertionError(f"no {program} process")
    with open(f"/proc/{pid}/maps") as f:
        maps = f.read()
    return {name for name in LOADED_ON_DEMAND if name in maps}


def write_pages(term):
    term.send("H", "backspace", "1. Spieltag", "enter")
    term.wait_until(faults.menu_shown, what="menu after the pages")


class LoadedOnDemand(unittest.TestCase):
    def workdir(self, program, season=None):
        """A pool directory; with season, that season file and no data file yet."""
        workdir = tempfile.mkdtemp(prefix="pool-load-")
        self.addCleanup(shutil.rmtree, workdir, ignore_errors=True)
        faults.prepare(workdir, program, data=season is None)
        if season is not None:
            faults.write(workdir, program.name + ".toml", season.encode("utf-8"))
        return workdir

    def installed(self, with_module):
        """VINDEL01 copied into bin/ of a prefix of its own, with or without the module in its
        lib/tippspiel/modules/; the program's path."""
        prefix = tempfile.mkdtemp(prefix="prefix-")
        self.addCleanup(shutil.rmtree, prefix, ignore_errors=True)
        os.makedirs(os.path.join(prefix, "bin"))
        program = os.path.join(prefix, "bin", "VINDEL01")
        shutil.copy2(os.path.join(tui.build_dir(), "VINDEL01"), program)
        if with_module:
            modules = os.path.join(prefix, "lib", "tippspiel", "modules")
            os.makedirs(modules)
            shutil.copy2(os.path.join(tui.build_dir(), MODULE), modules)
        return program

    def test_the_menu_needs_neither_the_unicode_tables_nor_sqlite(self):
        for program in faults.PROGRAMS:
            with self.subTest(program=program.name):
                with tui.Terminal(program.name, workdir=self.workdir(program)) as term:
                    term.wait_until(faults.menu_shown, what="main menu")
                    self.assertEqual(loaded(term, program.name), set())
                    write_pages(term)
                    self.assertEqual(loaded(term, program.name), {"libsqlite3"})
                    term.send("P")
                    self.assertEqual(term.wait_exit(), 0)
                    self.assertEqual(term.stderr(), "")

    def test_a_name_beyond_code_page_437_loads_the_module_beside_the_program(self):
        workdir = self.workdir(faults.VINDEL01, WITH_ODEGAARD)
        with tui.Terminal("VINDEL01", workdir=workdir) as term:
            term.wait_until(faults.menu_shown, what="main menu")
            self.assertEqual(loaded(term, "VINDEL01"), {MODULE, "libicu"})
            term.send("P")
            self.assertEqual(term.wait_exit(), 0)

    def test_installed_under_a_prefix_the_module_is_found_in_its_lib(self):
        program = self.installed(with_module=True)
        workdir = self.workdir(faults.VINDEL01, WITH_ODEGAARD)
        with tui.Terminal(program, workdir=workdir) as term:
            term.wait_until(faults.menu_shown, what="main menu")
            term.send("enter")
            screen = term.wait_for("Cursortasten")
            self.assertIn("Odegaard      FCB  0", "\n".join(screen))
            term.send("escape")
            term.wait_until(faults.menu_shown, what="menu after the goals")
            term.send("P")
            self.assertEqual(term.wait_exit(), 0)
            self.assertEqual(term.stderr(), "")

    def test_the_tool_installed_in_lib_tippspiel_finds_the_module_below_it(self):
        prefix = tempfile.mkdtemp(prefix="prefix-")
        self.addCleanup(shutil.rmtree, prefix, ignore_errors=True)
        tool_dir = os.path.join(prefix, "lib", "tippspiel")
        os.makedirs(os.path.join(tool_dir, "modules"))
        tool = os.path.join(tool_dir, "tippspiel-werkzeug")
        shutil.copy2(os.path.join(tui.build_dir(), "tippspiel-werkzeug"), tool)
        workdir = self.workdir(faults.VINDEL01, WITH_ODEGAARD)
        run = subprocess.run([tool, "tippschein", "VINDEL01"], cwd=workdir, capture_output=True,
                             text=True, stdin=subprocess.DEVNULL)
        self.assertEqual(run.returncode, 106)
        self.assertIn(f"({tool_dir}/modules/{MODULE} ist nicht da)", run.stderr)
        shutil.copy2(os.path.join(tui.build_dir(), MODULE), os.path.join(tool_dir, "modules"))
        run = subprocess.run([tool, "tippschein", "VINDEL01"], cwd=workdir, capture_output=True,
                             text=True, stdin=subprocess.DEVNULL)
        self.assertEqual((run.returncode, run.stderr), (0, ""))
        self.assertTrue(os.path.exists(os.path.join(workdir, "D", "HTML",
                                                    "tortip-tippschein.html")))

    def test_without_the_module_only_a_name_that_needs_it_is_refused_with_its_line(self):
        program = self.installed(with_module=False)
        bin_dir = os.path.dirname(program)
        # The built-in season's names are all letters of code page 437.
        with tui.Terminal(program, workdir=self.workdir(faults.VINDEL01)) as term:
            term.wait_until(faults.menu_shown, what="main menu")
            term.send("P")
            self.assertEqual(term.wait_exit(), 0)
        workdir = self.workdir(faults.VINDEL01, WITH_ODEGAARD)
        before = faults.snapshot(workdir)
        with tui.Terminal(program, workdir=workdir) as term:
            self.assertEqual(term.wait_exit(), 106)
            self.assertEqual(
                term.stderr(),
                f'VINDEL01.toml:{ODEGAARD_LINE}: "Ødegaard": für Zeichen wie U+00D8 wird das '
                f"Modul {MODULE} gebraucht, das sich nicht laden lässt "
                f"({bin_dir}/../lib/tippspiel/modules/{MODULE} ist nicht da); das Programm "
                "vollständig installieren\n"
                "Laufzeitfehler 106: Saisondatei fehlerhaft (VINDEL01.toml)\n")
            faults.assert_restored(self, term)
        self.assertEqual(faults.snapshot(workdir), before)

    def test_without_sqlite_the_pages_stop_with_error_110_naming_it(self):
        # A library of that name the dynamic linker finds first, and cannot load.
        libraries = tempfile.mkdtemp(prefix="libraries-")
        self.addCleanup(shutil.rmtree, libraries, ignore_errors=True)
        faults.write(libraries, "libsqlite3.so.0", b"")
        for program in faults.PROGRAMS:
            with self.subTest(program=program.name):
                workdir = self.workdir(program)
                wrapper = os.path.join(libraries, "run-" + program.name)
                with open(wrapper, "w") as f:
                    f.write(f"#!/bin/sh\nLD_LIBRARY_PATH='{libraries}' exec "
                            f"'{os.path.join(tui.build_dir(), program.name)}' \"$@\"\n")
                os.chmod(wrapper, 0o755)
                with tui.Terminal(wrapper, workdir=workdir) as term:
                    term.wait_until(faults.menu_shown, what="main menu")
                    term.send("H", "backspace", "1. Spieltag", "enter")
                    self.assertEqual(term.wait_exit(), 110)
                    self.assertEqual(term.stderr(), faults.report(110, "libsqlite3.so.0"))
                    faults.assert_restored(self, term)
                self.assertFalse(os.path.exists(os.path.join(workdir, program.view_files()[0])))


if __name__ == "__main__":
    tui.main()
