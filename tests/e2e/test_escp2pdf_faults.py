"""escp2pdf on what goes wrong: streams cut in the middle of a command and bytes of any kind, a
command line that makes no sense, input that cannot be read and a PDF that cannot be written;
the spooler on a full disk goes on with the next job and makes its lost directory again."""

import os
import random
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(__file__))
import escp_pages  # noqa: E402
import tui  # noqa: E402

TITLE = b"\x1bU\x01\x1b+7\r\n\x1bP\x12\x1bw\x00\x1bW\x00\x1ba\x00\x1bP\x1b\x0f\x1bw\x01\x1bW\x01" \
        b"\x1ba\x01Spielstand Torsch\x81tzen\r\n"


def convert(data, *arguments, cwd=None):
    return subprocess.run([escp2pdf(), *arguments], input=data, capture_output=True, cwd=cwd,
                          timeout=60)


def escp2pdf():
    return escp_pages.escp2pdf()


def pdf_words(pdf_bytes, directory):
    path = os.path.join(directory, "read-back.pdf")
    with open(path, "wb") as f:
        f.write(pdf_bytes)
    return [w[0] for w in escp_pages.words(path)]


class TmpfsDirectory:
    """A tmpfs of the given size mounted on a fresh directory, for as long as the test runs.
    Only root can mount one that the test itself can see and change."""

    def __init__(self, test, size):
        if os.geteuid() != 0:
            test.skipTest("mounting a small disk that the test can see needs root")
        self.path = tempfile.mkdtemp(prefix="escp2pdf-disk-")
        test.addCleanup(shutil.rmtree, self.path, ignore_errors=True)
        run = subprocess.run(["mount", "-t", "tmpfs", "-o", f"size={size}", "tmpfs", self.path],
                             capture_output=True, text=True)
        if run.returncode != 0:
            test.skipTest(f"no tmpfs can be mounted here: {run.stderr.strip()}")
        test.addCleanup(subprocess.run, ["umount", "-l", self.path], capture_output=True)


class Faults(unittest.TestCase):
    def directory(self):
        directory = tempfile.mkdtemp(prefix="escp2pdf-")
        self.addCleanup(shutil.rmtree, directory, ignore_errors=True)
        return directory

    def test_streams_cut_in_the_middle_of_a_command_are_converted(self):
        directory = self.directory()
        cuts = {
            # (the cut, the command named)
            "after ESC": (b"\x1b", "ESC"),
            "before the value of ESC +": (b"\x1b+", "ESC +"),
            "in ESC S": (b"\x1bS", "ESC S"),
            "in a bit image header": (b"\x1b*\x27\x10", "ESC *"),
            "in bit image data": (b"\x1b*\x27\x10\x00\xff\xff", "ESC *"),
        }
        for what, (cut, command) in cuts.items():
            with self.subTest(cut=what):
                run = convert(TITLE + b"Mayer 12" + cut)
                self.assertEqual(run.returncode, 0, run.stderr)
                self.assertEqual(run.stderr.decode("utf-8"),
                                 f"escp2pdf: Standardeingabe: unvollständiger Befehl {command} "
                                 "am Ende verworfen\n")
                self.assertEqual(pdf_words(run.stdout, directory),
                                 ["Spielstand", "Torschützen", "Mayer", "12"])

    def test_bytes_of_any_kind_give_a_pdf_and_name_what_they_skip(self):
        directory = self.directory()
        data = random.Random(12).randbytes(256 * 1024)
        path = os.path.join(directory, "zufall")
        with open(path, "wb") as f:
            f.write(data)
        run = convert(None, path)
        self.assertEqual(run.returncode, 0, run.stderr[-2000:])
        self.assertGreater(len(escp_pages.pages(path + ".pdf")), 1)
        lines = run.stderr.decode("utf-8").splitlines()
        self.assertTrue(lines)
        for line in lines:
            self.assertTrue(line.startswith(f"escp2pdf: {path}: "), line)
        # Each unknown command is named once.
        self.assertEqual(len(lines), len(set(lines)))

    def test_command_line_input_and_output_errors(self):
        directory = self.directory()
        with open(os.path.join(directory, "LPT1"), "wb") as f:
            f.write(TITLE)
        os.mkdir(os.path.join(directory, "ein-verzeichnis"))
        usage = "Aufruf: escp2pdf [--paper a4|letter] [-o AUSGABE.pdf] [DATEI]\n"
        cases = [
            # (arguments, exit status, first line of the message)
            (["--paper", "a3", "LPT1"], 2, 'escp2pdf: unbekanntes Papierformat "a3" (a4 oder letter)'),
            (["--paper"], 2, "escp2pdf: zu --paper fehlt der Wert"),
            (["-x", "LPT1"], 2, "escp2pdf: unbekannte Option -x"),
            (["LPT1", "LPT2"], 2, "escp2pdf: nur eine Eingabedatei ist möglich"),
            (["--watch", "LPT1"], 2, "escp2pdf: --watch und --to gehören zusammen"),
            (["--print", "--to", "Druck"], 2, "escp2pdf: --watch und --to gehören zusammen"),
            (["--watch", "LPT1", "--to", "Druck", "--parent", "1x"], 2,
             'escp2pdf: --parent braucht die Nummer eines Prozesses, nicht "1x"'),
            (["--watch", "LPT1", "--to", "Druck", "LPT1"], 2,
             "escp2pdf: --watch nimmt weder DATEI noch -o"),
            (["fehlt"], 3, "escp2pdf: fehlt: nicht lesbar: Datei oder Verzeichnis nicht gefunden"),
            (["ein-verzeichnis"], 3, "escp2pdf: ein-verzeichnis: nicht lesbar: ist ein Verzeichnis"),
            (["-o", "fehlt/x.pdf", "LPT1"], 4,
             "escp2pdf: fehlt/x.pdf: Datei oder Verzeichnis nicht gefunden, kein PDF geschrieben"),
            (["-o", "ein-verzeichnis", "LPT1"], 4,
             "escp2pdf: ein-verzeichnis: ist ein Verzeichnis, kein PDF geschrieben"),
        ]
        for arguments, status, message in cases:
            with self.subTest(arguments=arguments):
                before = sorted(os.listdir(directory))
                run = convert(b"", *arguments, cwd=directory)
                self.assertEqual(run.returncode, status)
                lines = run.stderr.decode("utf-8").splitlines(keepends=True)
                self.assertEqual(lines[0], message + "\n")
                if status == 2:
                    self.assertEqual(lines[1], usage)
                self.assertEqual(sorted(os.listdir(directory)), before)
        # Standard output that nobody reads any more is an output error too.
        read_end, write_end = os.pipe()
        os.close(read_end)
        with open(os.path.join(directory, "LPT1"), "rb") as stream:
            reader_gone = subprocess.run([escp2pdf()], stdin=stream, stdout=write_end,
                                         stderr=subprocess.PIPE, text=True, timeout=60)
        os.close(write_end)
        self.assertEqual(reader_gone.returncode, 4)
        self.assertEqual(reader_gone.stderr, "escp2pdf: Standardausgabe: der Empfänger hat die "
                                             "Ausgabe geschlossen, kein PDF geschrieben\n")

    def test_a_full_disk_leaves_no_pdf_and_the_spooler_goes_on_with_the_next_job(self):
        disk = TmpfsDirectory(self, "48k")
        big = escp_pages.hundred_pages()

        run = convert(big, "-o", os.path.join(disk.path, "gross.pdf"))
        self.assertEqual(run.returncode, 4)
        self.assertEqual(run.stderr.decode("utf-8"),
                         f"escp2pdf: {disk.path}/gross.pdf: Datenträger voll, kein PDF geschrieben\n")
        self.assertEqual(os.listdir(disk.path), [])

        workdir = self.directory()
        with escp_pages.Spooler(workdir, directory=disk.path) as spooler:
            spooler.wait_until_reading()
            spooler.send(big)
            self.wait_for_message(spooler, "Datenträger voll, der Druckauftrag ist verloren\n")
            self.assertEqual(spooler.entries(), [])
            spooler.send(TITLE + b"Mayer 12\r\n")
            [name] = spooler.wait_for_pdfs(1)
            self.assertEqual([w[0] for w in escp_pages.words(spooler.path(name))],
                             ["Spielstand", "Torschützen", "Mayer", "12"])
            self.assertEqual(spooler.entries(), [name])
            self.assertEqual(spooler.stop(), 0)

    def test_the_spooler_makes_its_missing_directory_and_survives_losing_it(self):
        workdir = self.directory()
        with escp_pages.Spooler(workdir, directory="Druck/PDF") as spooler:
            # Only the last part of the path is made.
            spooler.process.wait(10)
            self.assertEqual(spooler.process.returncode, 4)
            self.assertEqual(spooler.stderr(), "escp2pdf: Druck/PDF: Verzeichnis lässt sich nicht "
                                               "anlegen: Datei oder Verzeichnis nicht gefunden\n")
        # Removed while the spooler runs, the directory is made again for the next job, and so
        # is the log in it.
        log = os.path.join(workdir, "Druck", "escp2pdf.log")
        with escp_pages.Spooler(workdir, options=["--log", "Druck/escp2pdf.log"]) as spooler:
            spooler.wait_until_reading()
            self.assertTrue(os.path.isdir(spooler.directory))
            shutil.rmtree(spooler.directory)
            spooler.send(TITLE + b"wieder da\r\n")
            deadline = time.monotonic() + 10
            while not os.path.isdir(spooler.directory):
                self.assertLess(time.monotonic(), deadline, spooler.stderr())
                time.sleep(0.05)
            [name] = spooler.wait_for_pdfs(1)
            self.assertEqual([w[0] for w in escp_pages.words(spooler.path(name))][-2:],
                             ["wieder", "da"])
            deadline = time.monotonic() + 10
            while not (os.path.exists(log) and "geschrieben" in open(log, encoding="utf-8").read()):
                self.assertLess(time.monotonic(), deadline)
                time.sleep(0.05)
            with open(log, encoding="utf-8") as f:
                self.assertEqual(f.read(), f"escp2pdf: Druck/{name} geschrieben\n")
            self.assertEqual(spooler.stop(), 0)
            self.assertEqual(spooler.stderr(), "")

    def wait_for_message(self, spooler, text, timeout=15):
        deadline = time.monotonic() + timeout
        while text not in spooler.stderr():
            self.assertLess(time.monotonic(), deadline, spooler.stderr())
            time.sleep(0.05)


if __name__ == "__main__":
    tui.main()
