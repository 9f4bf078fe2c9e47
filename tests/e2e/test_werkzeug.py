"""The tool behind the launcher's subcommands: how it is called."""

import os
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(__file__))
import tui  # noqa: E402

LAUNCHER = os.path.join(os.path.dirname(os.path.dirname(os.path.dirname(
    os.path.abspath(__file__)))), "scripts", "tippspiel")


def tool(*words, cwd=None):
    return subprocess.run([os.path.join(tui.build_dir(), "tippspiel-werkzeug"), *words],
                          capture_output=True, text=True, check=False, cwd=cwd,
                          stdin=subprocess.DEVNULL, timeout=30)


def subcommands():
    """The subcommands as the tool's help lists them ("Befehle: verlauf tippschein …")."""
    [line] = [line for line in tool("--help").stdout.splitlines() if line.startswith("Befehle:")]
    return line.split()[1:]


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
                done = tool(*words)
                self.assertEqual(done.returncode, status)
                self.assertIn(text, getattr(done, stream))

    def test_every_subcommand_answers_help_and_refuses_an_unknown_option(self):
        with tempfile.TemporaryDirectory(prefix="pool-help-") as pool:
            self.assertIn("neue-saison", subcommands())
            for command in subcommands():
                for words in ((command, "--help"), (command, "-h"),
                              (command, "marost01", "-C", pool, "--help")):
                    with self.subTest(words=words):
                        done = tool(*words)
                        self.assertEqual((done.returncode, done.stderr), (0, ""))
                        self.assertTrue(done.stdout.startswith(f"Aufruf: tippspiel {command} "),
                                        done.stdout)
                        self.assertGreater(len(done.stdout.splitlines()), 2, done.stdout)
                # Never a file, a season's name or a snapshot's: the usage, and nothing made.
                with self.subTest(command=command, option="--bla"):
                    done = tool(command, "-C", pool, "--bla")
                    self.assertEqual((done.returncode, done.stdout), (2, ""))
                    self.assertIn(f"unbekannte Option --bla\nAufruf: tippspiel {command} ",
                                  done.stderr)
                    self.assertEqual(os.listdir(pool), [])
            # tipps knows --ersetzen; after "--" a word is a file even when it begins with "-".
            done = tool("tipps", "-C", pool, "--ersetzen", "--", "--help")
            self.assertEqual(done.returncode, 2)
            self.assertIn("Laufzeitfehler 2: Datei nicht gefunden (--help)", done.stderr)

    def test_the_launchers_own_command_answers_help_too(self):
        env = {**os.environ, "PATH": f"{tui.build_dir()}:{os.environ['PATH']}"}
        for words, status, stream in ((("veroeffentlichen", "--help"), 0, "stdout"),
                                      (("veroeffentlichen", "-h"), 0, "stdout"),
                                      (("veroeffentlichen", "--bla"), 2, "stderr"),
                                      (("tipps", "--help"), 0, "stdout")):
            with self.subTest(words=words):
                done = subprocess.run([LAUNCHER, *words], capture_output=True, text=True,
                                      env=env, stdin=subprocess.DEVNULL, timeout=30)
                self.assertEqual(done.returncode, status, done.stderr)
                self.assertIn(f"tippspiel {words[0]}", getattr(done, stream))
                self.assertEqual(done.stdout.startswith(f"Aufruf: tippspiel {words[0]}"),
                                 status == 0)


if __name__ == "__main__":
    tui.main()
