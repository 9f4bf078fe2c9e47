"""The tool behind the launcher's subcommands: how it is called."""

import os
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.dirname(__file__))
import tui  # noqa: E402


class Calls(unittest.TestCase):
    def test_help_version_and_unknown_words(self):
        cases = [
            (("--help",), 0, "stdout", "Aufruf: tippspiel BEFEHL"),
            (("--version",), 0, "stdout", "tippspiel (Tippspiel) 1."),
            (("gibtsnicht",), 2, "stderr", "Aufruf: tippspiel BEFEHL"),
            ((), 2, "stderr", "Aufruf: tippspiel BEFEHL"),
        ]
        for words, status, stream, text in cases:
            with self.subTest(words=words):
                done = subprocess.run([os.path.join(tui.build_dir(), "tippspiel-werkzeug"), *words],
                                      capture_output=True, text=True, check=False)
                self.assertEqual(done.returncode, status)
                self.assertIn(text, getattr(done, stream))


if __name__ == "__main__":
    tui.main()
