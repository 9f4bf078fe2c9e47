"""The manual pages as man shows them at 80 columns in the C locale of a fresh account, in C.UTF-8
and in German UTF-8 and Latin-1: no troff warning in any, the letters beyond ASCII shown in UTF-8
and spelt out in C (never dropped), and the sources plain ASCII with groff's escapes."""

import glob
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(__file__))
import tui  # noqa: E402

SOURCE = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
GERMAN = "de_DE.UTF-8"


def german_locale(test, charmap):
    """An environment in which de_DE in that character set works: the system's, or one made for
    the test."""
    name = f"de_DE.{charmap}"
    env = {**os.environ, "LC_ALL": name}
    if subprocess.run(["locale", "charmap"], env=env, capture_output=True,
                      text=True).stdout.strip() == charmap:
        return env
    made = tempfile.mkdtemp(prefix="locale-")
    test.addClassCleanup(shutil.rmtree, made, True)
    done = subprocess.run(["localedef", "-i", "de_DE", "-f", charmap, os.path.join(made, name)],
                          capture_output=True, text=True)
    if not os.path.isdir(os.path.join(made, name)):
        raise unittest.SkipTest(f"{name} cannot be made: {done.stderr}")
    return {**env, "LOCPATH": made}


class ManualPages(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.pages = sorted(glob.glob(os.path.join(tui.build_dir(), "man", "*.in")) +
                           glob.glob(os.path.join(tui.build_dir(), "man", "de", "*.in")))
        cls.locales = {"C": {**os.environ, "LC_ALL": "C"},
                       "C.UTF-8": {**os.environ, "LC_ALL": "C.UTF-8"},
                       GERMAN: german_locale(cls, "UTF-8"),
                       "de_DE.ISO-8859-1": german_locale(cls, "ISO-8859-1")}

    def show(self, page, locale):
        done = subprocess.run(["man", "-l", page], capture_output=True,
                              encoding="latin-1" if locale.endswith("ISO-8859-1") else "utf-8",
                              env={**self.locales[locale], "MANWIDTH": "80"},
                              timeout=60)
        self.assertEqual(done.returncode, 0, done.stderr)
        return done

    def test_every_page_shows_without_a_warning_in_every_locale(self):
        self.assertEqual(len(self.pages), 10)
        for page in self.pages:
            for locale in self.locales:
                with self.subTest(page=os.path.relpath(page, tui.build_dir()), locale=locale):
                    done = self.show(page, locale)
                    self.assertEqual(done.stderr, "")
                    self.assertGreater(len(done.stdout.splitlines()), 20)

    def test_letters_beyond_ascii_are_kept_or_spelt_out(self):
        cases = [
            # page, in UTF-8, in C
            ("tippspiel-saison.5.in", ['("Kovačić"', "… after them"],
             ['("Kovacic"', "... after them"]),
            ("de/tippspiel-saison.5.in", ['("Kovačić"', 'name = "Rößler"'],
             ['("Kovacic"', 'name = "Roessler"']),
            ("de/tippspiel.1.in", ["ÜBERSICHT", "Rückgabewert", "Schließt die Saison"],
             ["UeBERSICHT", "Rueckgabewert", "Schliesst die Saison"]),
            ("de/VINDEL01.1.in", ["80 × 25 Zeichen vergrößern"], ["80 x 25 Zeichen vergroessern"]),
        ]
        for page, in_utf8, in_c in cases:
            path = os.path.join(tui.build_dir(), "man", page)
            for locale, texts in ((GERMAN, in_utf8), ("C", in_c)):
                with self.subTest(page=page, locale=locale):
                    shown = " ".join(self.show(path, locale).stdout.split())
                    for text in texts:
                        self.assertTrue(text in shown, text)
                    if locale == "C":
                        self.assertNotRegex(shown, r"[^\x00-\x7f]")

    def test_the_sources_are_ascii_and_punctuation_follows_without_a_blank(self):
        for page in sorted(glob.glob(os.path.join(SOURCE, "man", "*.?")) +
                           glob.glob(os.path.join(SOURCE, "man", "de", "*.?"))):
            with self.subTest(page=os.path.relpath(page, SOURCE)), open(page, "rb") as f:
                lines = f.read().decode("ascii").splitlines()
                self.assertEqual([line for line in lines
                                  if re.fullmatch(r"\.[BI] [^\" ]+ [,.;:)]+", line)], [])


if __name__ == "__main__":
    tui.main()
