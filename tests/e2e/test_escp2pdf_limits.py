"""escp2pdf against streams without end: hostile pages convert within a small memory limit, cut
where the limits say and with a message; the spooler cuts an endless writer into jobs, ends on
SIGTERM while it writes, is not held up by an lp that hangs, and clears what a killed spooler
left behind."""

import fcntl
import os
import resource
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time
import unittest

sys.path.insert(0, os.path.dirname(__file__))
import escp_pages  # noqa: E402
import tui  # noqa: E402

# Far below what a page of these took before its marks were capped (3.7 GB and 490 MB).
MEMORY_LIMIT = 256 * 1024 * 1024
# A sanitizer build reserves terabytes of address space for its shadow memory, so there the
# limit is on the memory the converter really took (its peak resident set), with room for the
# sanitizers' own overhead and still far below the old peaks.
SANITIZED_PEAK_LIMIT = 1024 * 1024 * 1024


def sanitized_build():
    with open(os.path.join(tui.build_dir(), "CMakeCache.txt"), encoding="utf-8") as cache:
        return "SANITIZE:BOOL=ON" in cache.read()


def run_within_memory(test, command):
    """Runs command under the memory limit; returns (status, standard error)."""
    sanitized = sanitized_build()
    process = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                               preexec_fn=None if sanitized else limited_memory)
    stderr = process.stderr.read().decode()
    _, status, usage = os.wait4(process.pid, 0)
    process.returncode = os.waitstatus_to_exitcode(status)
    if sanitized:
        test.assertLess(usage.ru_maxrss * 1024, SANITIZED_PEAK_LIMIT)
    return process.returncode, stderr


def page_count(pdf):
    info = subprocess.run(["pdfinfo", pdf], check=True, capture_output=True, text=True).stdout
    return int(info.split("Pages:")[1].split()[0])


def limited_memory():
    resource.setrlimit(resource.RLIMIT_AS, (MEMORY_LIMIT, MEMORY_LIMIT))


def bit_image_page():
    """1.9 MB of 24-pin bit-image lines overprinted on one page."""
    line = b"\x1b*\x27\xe0\x01" + bytes((c * 37) % 251 for c in range(480 * 3)) + b"\r\x1bJ\x01"
    return b"\x1b3\x00" + line * (1_900_000 // len(line))


def zero_spacing_page():
    return b"\x1b3\x00" + b"".join(b"Zeile %6d: Spielstand Torschuetzen\r\n" % i
                                    for i in range(120_000))


def form_feeds():
    return b"Seite\r\n" + b"\x0c" * 3_000_000


class Converter(unittest.TestCase):
    def test_hostile_streams_give_their_pdf_cut_where_the_limits_say(self):
        directory = tempfile.mkdtemp(prefix="escp2pdf-limits-")
        self.addCleanup(shutil.rmtree, directory, ignore_errors=True)
        cases = [
            # (stream, pages of the PDF, the message)
            (bit_image_page, 1, "mehr als 250000 Zeichen und Flächen auf einer Seite: der Rest "
                                "von 1 Seite nicht gedruckt"),
            (zero_spacing_page, 1, "mehr als 250000 Zeichen und Flächen auf einer Seite: der Rest "
                                   "von 1 Seite nicht gedruckt"),
            (form_feeds, 10000, "mehr als 10000 Seiten in einem Druckauftrag: 2990000 Seiten "
                                "nicht gedruckt"),
        ]
        for make, pages, message in cases:
            with self.subTest(stream=make.__name__):
                path = os.path.join(directory, make.__name__)
                with open(path, "wb") as f:
                    f.write(make())
                status, stderr = run_within_memory(self, [escp_pages.escp2pdf(), path])
                self.assertEqual(status, 0, stderr)
                self.assertEqual(stderr, f"escp2pdf: {path}: {message}\n")
                self.assertEqual(page_count(path + ".pdf"), pages)
                self.assertEqual(sorted(os.listdir(directory)),
                                 sorted(n for n in os.listdir(directory) if not n.startswith(".")))


class EndlessWriter:
    """Writes the same bytes into the FIFO until stopped."""

    def __init__(self, fifo, data):
        self.fd = os.open(fifo, os.O_WRONLY)
        self.data = data
        self.running = True
        self.thread = threading.Thread(target=self.write, daemon=True)
        self.thread.start()

    def write(self):
        try:
            while self.running:
                os.write(self.fd, self.data)
        except OSError:
            pass

    def stop(self):
        self.running = False
        self.thread.join(10)
        os.close(self.fd)


class Spooler(unittest.TestCase):
    def workdir(self):
        workdir = tempfile.mkdtemp(prefix="spooler-limits-")
        self.addCleanup(shutil.rmtree, workdir, ignore_errors=True)
        return workdir

    def test_an_endless_writer_gives_pdfs_at_the_cap_and_sigterm_ends_the_spooler(self):
        cases = [
            # (what the writer repeats, pages of a PDF, the cut)
            (b"Seite\r\n\x0c" * 4096, 5000, "nach 5000 Seiten"),
            # One line printed over and over: the bytes cut the job.
            (b"Zeile\r" + b"\r" * 65530, 1, "nach 16 MiB"),
        ]
        for data, pages, cut in cases:
            with self.subTest(cut=cut), escp_pages.Spooler(self.workdir()) as spooler:
                spooler.wait_until_reading()
                writer = EndlessWriter(spooler.fifo, data)
                try:
                    names = spooler.wait_for_pdfs(2, timeout=60)
                    self.assertEqual(page_count(spooler.path(names[0])), pages)
                    # Ended while the writer goes on: the job in progress is cut and written.
                    spooler.process.send_signal(signal.SIGTERM)
                    self.assertEqual(spooler.process.wait(15), 0)
                finally:
                    writer.stop()
                log = spooler.stderr().splitlines()
                self.assertIn(f"escp2pdf: LPT1: Druckauftrag {cut} abgeschnitten, der Rest wird "
                              "ein neuer Druckauftrag", log)
                # The last job ended by a cut: at SIGTERM, or at the cap while the spooler
                # still had time for the job in progress.
                self.assertTrue(log[-1].endswith(" geschrieben"), log[-3:])
                self.assertIn(log[-2], [
                    "escp2pdf: LPT1: der Druckauftrag in Arbeit endet hier, weil der Spooler "
                    "beendet wird",
                    f"escp2pdf: LPT1: Druckauftrag {cut} abgeschnitten, der Rest wird ein neuer "
                    "Druckauftrag"])
                written = [line for line in log if line.endswith(" geschrieben")]
                self.assertEqual(written, [f"escp2pdf: Druck/{name} geschrieben"
                                           for name in spooler.pdfs()])
                self.assertEqual([n for n in spooler.entries() if n.startswith(".")], [])

    def test_a_hanging_lp_holds_nothing_up(self):
        workdir = self.workdir()
        stubs = os.path.join(workdir, "stubs")
        os.mkdir(stubs)
        with open(os.path.join(stubs, "lp"), "w") as f:
            f.write("#!/bin/sh\necho \"$$\" >> \"$(dirname \"$0\")/pids\"\nexec sleep 600\n")
        os.chmod(os.path.join(stubs, "lp"), 0o755)
        env = dict(os.environ, PATH=stubs + os.pathsep + os.environ["PATH"])
        title = b"\x1bW\x01Spielstand Torsch\x81tzen\x1bW\x00\r\n"
        with escp_pages.Spooler(workdir, options=["--print"], env=env) as spooler:
            spooler.wait_until_reading()
            spooler.send(title + b"Mayer 12\r\n")
            spooler.wait_for_pdfs(1)
            spooler.send(title + b"Huber 7\r\n")
            first, second = spooler.wait_for_pdfs(2)
            self.assertIn("Huber", [w[0] for w in escp_pages.words(spooler.path(second))])
            self.assertEqual(spooler.stop(timeout=15), 0)
            stopped = spooler.stderr()
        for name in (first, second):
            self.assertIn(f"escp2pdf: Druck/{name}: nicht gedruckt: lp lief beim Ende des "
                          "Spoolers noch und wurde abgebrochen\n", stopped)
        with open(os.path.join(stubs, "pids")) as f:
            pids = [int(line) for line in f]
        self.assertEqual(len(pids), 2)
        for pid in pids:
            with self.assertRaises(ProcessLookupError):
                os.kill(pid, 0)

    def test_a_spooler_killed_while_it_writes_leaves_a_file_the_next_one_removes(self):
        workdir = self.workdir()
        with escp_pages.Spooler(workdir) as spooler:
            spooler.wait_until_reading()
            writer = EndlessWriter(spooler.fifo, escp_pages.hundred_pages())
            try:
                deadline = time.monotonic() + 30
                while not [n for n in os.listdir(spooler.directory) if n.startswith(".")]:
                    self.assertLess(time.monotonic(), deadline, spooler.stderr())
                    time.sleep(0.01)
                spooler.process.kill()
                spooler.process.wait(10)
            finally:
                writer.stop()
            [leftover] = spooler.entries()
            self.assertRegex(leftover, r"^\.Druck-[-\w]+\.\w{6}\.tmp$")
        with escp_pages.Spooler(workdir) as spooler:
            spooler.wait_until_reading()
            self.assertEqual(spooler.entries(), [])
            self.assertEqual(spooler.stop(), 0)
            self.assertEqual(spooler.stderr(), "escp2pdf: Druck: 1 unfertige Datei eines "
                                               "abgebrochenen Druckauftrags entfernt\n")

    def test_leftovers_of_a_killed_spooler_are_removed_and_work_in_progress_kept(self):
        workdir = self.workdir()
        directory = os.path.join(workdir, "Druck")
        os.mkdir(directory)
        names = {
            "abandoned": ".Druck-2026-12-24-233322-Spielstand.x3Fq9a.tmp",
            "still written": ".Druck-2026-12-24-233323.Zk81Lm.tmp",
            "not a leftover of ours": ".andere-Datei.tmp",
            "a PDF": "Druck-2026-12-24-233320.pdf",
        }
        for name in names.values():
            with open(os.path.join(directory, name), "wb") as f:
                f.write(b"%PDF-1.5 ...")
        held = open(os.path.join(directory, names["still written"]), "rb")
        self.addCleanup(held.close)
        fcntl.flock(held, fcntl.LOCK_EX)
        with escp_pages.Spooler(workdir) as spooler:
            spooler.wait_until_reading()
            self.assertEqual(spooler.stderr(), "escp2pdf: Druck: 1 unfertige Datei eines "
                                               "abgebrochenen Druckauftrags entfernt\n")
            self.assertEqual(spooler.entries(), sorted(
                name for what, name in names.items() if what != "abandoned"))
            self.assertEqual(spooler.stop(), 0)


if __name__ == "__main__":
    tui.main()
