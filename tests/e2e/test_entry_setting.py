"""The goal and the place field as the organiser types into them, started by the launcher: a
digit typed on a kept value goes into it, as the number field's rules say, unless the pool's
eingabe = "ersetzen" (or the environment) makes it start a new value."""

import collections
import os
import shutil
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(__file__))
import tui  # noqa: E402
from test_launcher import launcher  # noqa: E402
from test_launcher_told import ended  # noqa: E402

ON_ENTRY = 12

# Typed on the first seven fields from the top, each on 12: the keys, and the value stored when
# a digit goes into the value and when it starts a new one. Ins switches to overwriting for the
# fields after it, until the next Ins; Escape in the last field keeps its 12 and ends the screen.
FIELDS = [
    (["7", "enter"], 71, 7),
    (["7", "3", "enter"], 73, 73),
    (["-", "5", "enter"], 251, 251),
    (["x", "insert", "7", "enter"], 72, 72),
    (["7", "enter"], 72, 7),
    (["x", "insert", "enter"], 12, 12),
    (["7", "escape"], 12, 12),
]


class Screen:
    def __init__(self, program, data_file, size, column, first_row, key):
        self.program, self.data_file, self.size = program, data_file, size
        self.column, self.first_row, self.key = column, first_row, key

    def cells(self, screen):
        return [screen[self.first_row - 1 + k][self.column - 1:self.column + 2]
                for k in range(len(FIELDS))]

    def drawn(self, screen):
        """Whether the screen shows the entry grid's first fields (the screen and the cursor are
        read one after the other, so the cursor alone may be ahead of the screen read)."""
        return all(cell.strip().isdigit() for cell in self.cells(screen))

    def values(self, screen):
        """The first fields' values as the screen shows them (251 takes a third column)."""
        return [int(cell) for cell in self.cells(screen)]


VINDEL01 = Screen("VINDEL01", "VINDEL01.DAT", 45, 19, 2, "T")
MAROST01 = Screen("marost01", "marost01.dat", 18, 22, 3, "T")

SETTINGS = [
    # (what, tippspiel.toml, the environment, a digit starts a new value, the program's note)
    ("no setting", None, {}, False, None),
    ("einfuegen", 'eingabe = "einfuegen"\n', {}, False, None),
    ("ersetzen", 'eingabe = "ersetzen"\n', {}, True, None),
    ("the environment wins", 'eingabe = "ersetzen"\n', {"TIPPSPIEL_EINGABE": "einfuegen"},
     False, None),
    ("ersetzen in the environment", None, {"TIPPSPIEL_EINGABE": "ersetzen"}, True, None),
    ("a value of no kind", None, {"TIPPSPIEL_EINGABE": "ueberschreiben"}, False,
     'TIPPSPIEL_EINGABE ist weder "einfuegen" noch "ersetzen"; es gilt "einfuegen"'),
]


class EntrySetting(unittest.TestCase):
    def pool(self, program, settings):
        pool = tempfile.mkdtemp(prefix="pool-entry-")
        self.addCleanup(shutil.rmtree, pool, ignore_errors=True)
        with open(os.path.join(pool, program.data_file), "wb") as f:
            f.write(bytes([ON_ENTRY] * program.size))
        if settings is not None:
            with open(os.path.join(pool, "tippspiel.toml"), "w") as f:
                f.write(settings)
        return pool

    def field(self, term, program, k):
        return term.text(program.column, program.first_row + k, 2)

    def test_the_worked_fields_with_each_setting(self):
        for program in (VINDEL01, MAROST01):
            for what, settings, environment, replacing, note in SETTINGS:
                with self.subTest(program=program.program, setting=what):
                    pool = self.pool(program, settings)
                    expected = [stored[replacing] for _, *stored in FIELDS]
                    with launcher(pool, program.program, **environment) as term:
                        term.wait_for("Programm beenden")
                        term.send(program.key)
                        term.wait_until(lambda s: term.cursor() == (program.column,
                                                                    program.first_row),
                                        what="the first field")
                        # The first digit typed on 12: into it, or a new value.
                        term.send("7")
                        shown = "7 " if replacing else "71"
                        term.wait_until(lambda s: self.field(term, program, 0) == shown,
                                        what=f"{shown!r} in the open field")
                        term.send("enter")
                        for k, (keys, *_) in enumerate(FIELDS[1:], start=1):
                            term.wait_until(lambda s, k=k: term.cursor() == (
                                program.column, program.first_row + k), what=f"field {k + 1}")
                            term.send(*keys)
                        term.wait_for("Programm beenden")
                        # Shown again as the screen reads them back.
                        term.send(program.key)
                        screen = term.wait_until(
                            lambda s: program.drawn(s) and
                            term.cursor() == (program.column, program.first_row),
                            what="the entry screen again")
                        self.assertEqual(program.values(screen), expected)
                        term.send("escape")
                        term.wait_for("Programm beenden")
                        term.send("P")
                        status, text = ended(term)
                    self.assertEqual(status, 0)
                    if note is None:
                        self.assertNotIn("TIPPSPIEL_EINGABE", text)
                    else:
                        self.assertIn(note, text.splitlines())
                    with open(os.path.join(pool, program.data_file), "rb") as f:
                        stored = f.read()
                    untouched = [ON_ENTRY] * (program.size - len(FIELDS))
                    if program is MAROST01:
                        self.assertEqual(stored, bytes(expected + untouched))
                    else:  # the goal file goes by scorer number, the grid by club and name
                        self.assertEqual(collections.Counter(stored),
                                         collections.Counter(expected + untouched))


if __name__ == "__main__":
    tui.main()
