"""The programs' command lines as a user types them: --help and --version answer in German with
exit status 0 and the build's version; any other argument is the usage on stderr with exit
status 2, and nothing in the directory is touched. Run without a terminal: neither answer
needs one."""

import os
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(__file__))
import tui  # noqa: E402


# program, arguments, exit status, a text on stdout, a text on stderr ("" for none expected).
CASES = [
    ("VINDEL01", ["--help"], 0, "Aufruf: VINDEL01 [--help | --version]\n", ""),
    ("VINDEL01", ["--help", "--bla"], 0, "Torschützen-Tippspiel", ""),
    ("VINDEL01", ["--bla"], 2, "",
     "VINDEL01: unbekannte Option --bla\nAufruf: VINDEL01 [--help | --version]\n"),
    ("VINDEL01", ["-h"], 2, "", "VINDEL01: unbekannte Option -h\n"),
    ("VINDEL01", ["pool"], 2, "",
     "VINDEL01: unerwartetes Argument pool (das Programm arbeitet im aktuellen Verzeichnis)\n"
     "Aufruf: VINDEL01 [--help | --version]\n"),
    ("marost01", ["--help"], 0, "Aufruf: marost01 [--help | --version]\n", ""),
    ("marost01", ["--Version"], 2, "",
     "marost01: unbekannte Option --Version\nAufruf: marost01 [--help | --version]\n"),
    ("marost01", ["", "x"], 2, "", "marost01: unerwartetes Argument  (das Programm"),
    ("escp2pdf", ["--help"], 0, "  --version                die Version zeigen\n", ""),
    ("escp2pdf", ["--watch", "LPT1", "--help"], 0, "Aufruf: escp2pdf", ""),
    ("escp2pdf", ["--bla"], 2, "",
     "escp2pdf: unbekannte Option --bla\nAufruf: escp2pdf [--paper a4|letter]"),
    ("escp2pdf", ["-V"], 2, "", "escp2pdf: unbekannte Option -V\n"),
]


class CommandLine(unittest.TestCase):
    def run_program(self, program, arguments, workdir):
        return subprocess.run([os.path.join(tui.build_dir(), program), *arguments],
                              cwd=workdir, stdin=subprocess.DEVNULL, capture_output=True,
                              text=True, timeout=30, env={**os.environ, "TERM": "dumb"})

    def test_help_and_other_arguments(self):
        for program, arguments, status, out, err in CASES:
            with self.subTest(program=program, arguments=arguments), \
                    tempfile.TemporaryDirectory(prefix="pool-") as workdir:
                result = self.run_program(program, arguments, workdir)
                self.assertEqual(result.returncode, status, result.stderr)
                if out:
                    self.assertIn(out, result.stdout)
                else:
                    self.assertEqual(result.stdout, "")
                if err:
                    self.assertIn(err, result.stderr)
                else:
                    self.assertEqual(result.stderr, "")
                # No lock file, no data file, no PDF: an answer or a refusal touches nothing.
                self.assertEqual(os.listdir(workdir), [])

    def test_version_is_the_build_s(self):
        for program in ("VINDEL01", "marost01", "escp2pdf"):
            with self.subTest(program=program), \
                    tempfile.TemporaryDirectory(prefix="pool-") as workdir:
                result = self.run_program(program, ["--version"], workdir)
                self.assertEqual((result.returncode, result.stderr), (0, ""))
                self.assertEqual(result.stdout, f"{program} (Tippspiel) {tui.project_version()}\n")

    def test_without_arguments_the_program_still_starts(self):
        """No argument is no usage error: without a terminal the start goes on to error 162."""
        for program in ("VINDEL01", "marost01"):
            with self.subTest(program=program), \
                    tempfile.TemporaryDirectory(prefix="pool-") as workdir:
                result = self.run_program(program, [], workdir)
                self.assertEqual(result.returncode, 162, result.stderr)
                self.assertIn("Laufzeitfehler 162: Kein Terminal", result.stderr)


if __name__ == "__main__":
    tui.main()
