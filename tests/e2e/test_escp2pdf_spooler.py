"""The spooler on LPT1: the real programs print into the FIFO it made, every report becomes a PDF
of its own, SIGTERM lets the job in progress finish, anything else in LPT1's place is refused,
and with --print the PDFs reach a real CUPS queue."""

import fcntl
import os
import pwd
import re
import shutil
import signal
import stat
import subprocess
import sys
import tempfile
import termios
import time
import unittest

sys.path.insert(0, os.path.dirname(__file__))
import escp_pages  # noqa: E402
import tui  # noqa: E402


def menu_shown(screen):
    return "Programm beenden" in screen[18]


class Spooling(unittest.TestCase):
    def workdir(self):
        workdir = tempfile.mkdtemp(prefix="spooler-")
        self.addCleanup(shutil.rmtree, workdir, ignore_errors=True)
        return workdir

    def test_both_programs_print_both_reports_into_the_fifo_each_report_one_pdf(self):
        workdir = self.workdir()
        with escp_pages.Spooler(workdir) as spooler:
            spooler.wait_until_reading()
            self.assertTrue(stat.S_ISFIFO(os.lstat(spooler.fifo).st_mode))
            # Nothing to do: it waits for the FIFO alone, with no timer, so takes no CPU.
            spooler.wait_until_idle()
            expected = []
            for program in ("VINDEL01", "marost01"):
                with tui.Terminal(program, workdir=workdir) as term:
                    term.wait_for("Programm beenden")
                    for key in ("A", "d"):
                        term.send(key)
                        term.wait_until(menu_shown, what="menu back after printing")
                        expected.append((program, key))
                        spooler.wait_for_pdfs(len(expected))
                    term.send("P")
                    self.assertEqual(term.wait_exit(), 0)
                    self.assertEqual(term.stderr(), "")
            # Once more with nothing going on: idle again after the programs closed LPT1.
            spooler.wait_until_idle()
            pdfs = spooler.pdfs()
            self.assertEqual(len(pdfs), 4)
            for name, (program, key) in zip(pdfs, expected):
                with self.subTest(program=program, report=key, pdf=name):
                    path = spooler.path(name)
                    self.assertEqual(escp_pages.pages(path), [escp_pages.A4])
                    # Exactly the words of that report, as it prints into a plain file.
                    report = escp_pages.print_report(program, key)
                    self.assertEqual(sorted(w[0] for w in escp_pages.words(path)),
                                     sorted(w[0] for w in escp_pages.expected_words(report)))
            self.assertEqual(spooler.entries(), sorted(pdfs))
            self.assertEqual(spooler.stop(), 0)
            # The log names each PDF.
            self.assertEqual(spooler.stderr(),
                             "".join(f"escp2pdf: Druck/{name} geschrieben\n" for name in pdfs))

    def test_two_reports_at_once_are_two_pdfs_with_names_and_titles_of_their_own(self):
        """The program ends each report by closing LPT1: the next report, printed at once, is a
        job of its own, and each PDF says what it is and which program printed it."""
        titles = {"A": "Spielstand Torschützen – alle Tips", "d": "Spielstand Torschützen"}
        workdir = self.workdir()
        with escp_pages.Spooler(workdir) as spooler:
            spooler.wait_until_reading()
            with tui.Terminal("VINDEL01", workdir=workdir) as term:
                term.wait_for("Programm beenden")
                started = time.monotonic()
                for key in ("A", "d"):
                    term.send(key)
                    term.wait_until(menu_shown, what="menu back after printing")
                both_sent = time.monotonic() - started
                pdfs = spooler.wait_for_pdfs(2)
                term.send("P")
                self.assertEqual(term.wait_exit(), 0)
            self.assertEqual(len(pdfs), 2, f"the two reports took {both_sent:.2f} s")
            self.assertEqual(len(set(pdfs)), 2)
            for name, key in zip(pdfs, ("A", "d")):
                with self.subTest(report=key, pdf=name):
                    self.assertTrue(name.endswith(
                        "-Spielstand-Torschuetzen-alle-Tips.pdf" if key == "A"
                        else "-Spielstand-Torschuetzen.pdf"), name)
                    info = subprocess.run(["pdfinfo", spooler.path(name)], capture_output=True,
                                          text=True, check=True).stdout
                    fields = dict(line.split(":", 1) for line in info.splitlines())
                    self.assertEqual(fields["Title"].strip(), titles[key])
                    self.assertEqual(fields["Author"].strip(), "VINDEL01")
                    self.assertRegex(fields["CreationDate"].strip(), r"\d{4}")
                    report = escp_pages.print_report("VINDEL01", key)
                    self.assertEqual(sorted(w[0] for w in escp_pages.words(spooler.path(name))),
                                     sorted(w[0] for w in escp_pages.expected_words(report)))
            self.assertEqual(spooler.stop(), 0)

    def assertReports(self, spooler, pdfs, reports):
        """Each PDF the report of its row: title, author and exactly its words."""
        self.assertEqual(len(pdfs), len(reports))
        for name, (program, key, title) in zip(pdfs, reports):
            with self.subTest(program=program, report=key, pdf=name):
                info = subprocess.run(["pdfinfo", spooler.path(name)], capture_output=True,
                                      text=True, check=True).stdout
                fields = dict(line.split(":", 1) for line in info.splitlines())
                self.assertEqual((fields["Title"].strip(), fields["Author"].strip()),
                                 (title, program))
                report = escp_pages.print_report(program, key)
                self.assertEqual(sorted(w[0] for w in escp_pages.words(spooler.path(name))),
                                 sorted(w[0] for w in escp_pages.expected_words(report)))

    def test_two_reports_printed_while_the_spooler_is_stopped_stay_two_pdfs(self):
        """Not scheduled between the two reports, the spooler finds both in the FIFO behind one
        close: each report's own first line still parts them."""
        workdir = self.workdir()
        with escp_pages.Spooler(workdir) as spooler:
            spooler.wait_until_reading()
            spooler.process.send_signal(signal.SIGSTOP)
            self.addCleanup(lambda: spooler.process.poll() is None
                            and spooler.process.send_signal(signal.SIGCONT))
            with tui.Terminal("VINDEL01", workdir=workdir) as term:
                term.wait_for("Programm beenden")
                for key in ("A", "d"):
                    term.send(key)
                    term.wait_until(menu_shown, what="menu back after printing")
                term.send("P")
                self.assertEqual(term.wait_exit(), 0)
            # Both reports are in the FIFO now, and both writers have closed it.
            self.assertEqual(spooler.pdfs(), [])
            spooler.process.send_signal(signal.SIGCONT)
            pdfs = spooler.wait_for_pdfs(2)
            self.assertEqual(spooler.stop(), 0)
            self.assertReports(spooler, spooler.pdfs(), [
                ("VINDEL01", "A", "Spielstand Torschützen – alle Tips"),
                ("VINDEL01", "d", "Spielstand Torschützen")])
            self.assertEqual(len(set(pdfs)), 2)

    def test_reports_that_one_writer_sends_are_parted_at_their_first_lines(self):
        """Every report as the programs print it begins with its first line; a stream that only
        has those bytes elsewhere (not as a line of their own) stays one job."""
        reports = [("VINDEL01", "d", "Spielstand Torschützen"),
                   ("marost01", "A", "Spielstand Tabellentip – alle Tips"),
                   ("VINDEL01", "A", "Spielstand Torschützen – alle Tips")]
        workdir = self.workdir()
        with escp_pages.Spooler(workdir) as spooler:
            spooler.wait_until_reading()
            spooler.send(b"".join(escp_pages.print_report(program, key)
                                  for program, key, _ in reports))
            spooler.wait_for_pdfs(3)
            spooler.send(b"Ein Auftrag\x1bU\x01 mit\r\n\x1bU\x00\x1bU\x01\x1b+7 Steuerzeichen\r\n")
            pdfs = spooler.wait_for_pdfs(4)
            self.assertEqual(spooler.stop(), 0)
            self.assertReports(spooler, pdfs[:3], reports)
            self.assertEqual([w[0] for w in escp_pages.words(spooler.path(pdfs[3]))],
                             ["Ein", "Auftrag", "mit", "Steuerzeichen"])

    def test_a_writer_that_keeps_the_fifo_open_ends_its_job_with_a_pause(self):
        """As cat does: the report's end is the pause after its last byte."""
        workdir = self.workdir()
        with escp_pages.Spooler(workdir) as spooler:
            spooler.wait_until_reading()
            with open(spooler.fifo, "wb") as fifo:
                writer = subprocess.Popen(["sh", "-c", "cat; sleep 30"], cwd=workdir,
                                          stdin=subprocess.PIPE, stdout=fifo)
            try:
                writer.stdin.write(b"Erster Auftrag\r\n")
                writer.stdin.flush()
                [first] = spooler.wait_for_pdfs(1)
                # Still open: the next bytes after the pause are the next job.
                writer.stdin.write(b"Zweiter Auftrag\r\n")
                writer.stdin.close()
                pdfs = spooler.wait_for_pdfs(2)
                self.assertIsNone(writer.poll())
            finally:
                writer.kill()
                writer.wait()
            self.assertEqual([w[0] for w in escp_pages.words(spooler.path(pdfs[0]))],
                             ["Erster", "Auftrag"])
            self.assertEqual([w[0] for w in escp_pages.words(spooler.path(pdfs[1]))],
                             ["Zweiter", "Auftrag"])
            self.assertEqual(first, pdfs[0])

    def test_sigterm_in_the_middle_of_a_job_finishes_it_then_ends(self):
        report = escp_pages.print_report("VINDEL01", "A", escp_pages.SCORER_GOALS)
        half = len(report) // 2
        workdir = self.workdir()
        with escp_pages.Spooler(workdir) as spooler:
            spooler.wait_until_reading()
            writer = os.open(spooler.fifo, os.O_WRONLY)
            try:
                os.write(writer, report[:half])
                # The job is in progress once the spooler has taken every byte of the FIFO.
                deadline = time.monotonic() + 10
                while fcntl.ioctl(writer, termios.FIONREAD, b"\0\0\0\0") != b"\0\0\0\0":
                    self.assertLess(time.monotonic(), deadline, "the spooler reads nothing")
                    time.sleep(0.01)
                spooler.process.send_signal(signal.SIGTERM)
                spooler.wait_until_signal_handled(signal.SIGTERM)
                self.assertIsNone(spooler.process.poll(), "ended in the middle of the job")
                # A spooler that had ended would leave the rest no reader (BrokenPipeError).
                os.write(writer, report[half:])
            finally:
                os.close(writer)
            self.assertEqual(spooler.process.wait(10), 0)
            [name] = spooler.pdfs()
            expected = escp_pages.expected_words(report)
            self.assertEqual(sorted(w[0] for w in escp_pages.words(spooler.path(name))),
                             sorted(w[0] for w in expected))
            self.assertEqual(spooler.stderr(), f"escp2pdf: Druck/{name} geschrieben\n")

    def test_two_started_at_once_in_a_new_pool_one_reads_and_the_other_takes_over(self):
        """Both programs launched side by side in a new pool: both spoolers find no LPT1, and
        whichever makes it, one reads and the other waits for it to end. The two only now and
        then meet in making the FIFO, hence several pairs."""
        waits = ("escp2pdf: LPT1 wird schon von einem anderen escp2pdf gelesen; dieser übernimmt, "
                 "wenn jener endet.\n")
        for pair in range(10):
            with self.subTest(pair=pair):
                workdir = self.workdir()
                with escp_pages.Spooler(workdir, stderr=".first") as first, \
                        escp_pages.Spooler(workdir, stderr=".second") as second:
                    deadline = time.monotonic() + 10
                    while waits not in first.stderr() + second.stderr():
                        ended = [spooler.stderr() for spooler in (first, second)
                                 if spooler.process.poll() is not None]
                        if ended or time.monotonic() > deadline:
                            self.fail(f"not one reader and one waiting: {ended}")
                        time.sleep(0.02)
                    reader, waiter = (second, first) if waits in first.stderr() else (first, second)
                    self.assertEqual(reader.stderr(), "")
                    if pair > 0:
                        continue
                    # The waiting one reads once the first has ended, the next report its own.
                    self.assertEqual(reader.stop(), 0)
                    self.assertIsNone(waiter.process.poll())
                    waiter.send(b"Probe\r\n\x0c")
                    [name] = waiter.wait_for_pdfs(1)
                    # Its log is whole once it has ended.
                    self.assertEqual(waiter.stop(), 0)
                    self.assertEqual(waiter.stderr(),
                                     f"{waits}escp2pdf: Druck/{name} geschrieben\n")

    def test_anything_but_a_fifo_in_the_place_of_lpt1_is_refused_and_left_alone(self):
        kinds = {
            "a plain file": lambda path: open(path, "wb").write(b"collected bytes"),
            "a directory": os.mkdir,
            "a link to a device": lambda path: os.symlink("/dev/null", path),
        }
        for kind, make in kinds.items():
            with self.subTest(kind=kind):
                workdir = self.workdir()
                path = os.path.join(workdir, "LPT1")
                make(path)
                before = os.lstat(path)
                run = subprocess.run([escp_pages.escp2pdf(), "--watch", "LPT1", "--to", "Druck"],
                                     cwd=workdir, capture_output=True, text=True, timeout=10)
                self.assertEqual(run.returncode, 3)
                self.assertRegex(run.stderr, r"^escp2pdf: LPT1 ist kein FIFO, sondern ")
                after = os.lstat(path)
                self.assertEqual((after.st_mode, after.st_ino, after.st_size, after.st_mtime_ns),
                                 (before.st_mode, before.st_ino, before.st_size,
                                  before.st_mtime_ns))
                self.assertFalse(os.path.exists(os.path.join(workdir, "Druck")))


class FifoOwner(unittest.TestCase):
    """The spooler's FIFO is private, and another user's is never read: it could hand his
    bytes over as the user's reports."""

    def test_a_new_fifo_is_private_and_another_users_is_refused(self):
        workdir = tempfile.mkdtemp(prefix="spooler-owner-")
        self.addCleanup(shutil.rmtree, workdir, ignore_errors=True)
        with escp_pages.Spooler(workdir) as spooler:
            spooler.wait_until_reading()
            self.assertEqual(stat.S_IMODE(os.lstat(spooler.fifo).st_mode), 0o600)
            self.assertEqual(spooler.stop(), 0)
        # One of the user's own that others could open (an older spooler's) is closed to them.
        os.chmod(os.path.join(workdir, "LPT1"), 0o666)
        with escp_pages.Spooler(workdir) as spooler:
            spooler.wait_until_reading()
            self.assertEqual(stat.S_IMODE(os.lstat(spooler.fifo).st_mode), 0o600)
            self.assertEqual(spooler.stop(), 0)
        if os.geteuid() != 0:
            self.skipTest("only root may make a FIFO of another user")
        os.chown(os.path.join(workdir, "LPT1"), 65534, 65534)
        run = subprocess.run([escp_pages.escp2pdf(), "--watch", "LPT1", "--to", "Druck"],
                             cwd=workdir, capture_output=True, text=True, timeout=10)
        self.assertEqual(run.returncode, 3)
        self.assertEqual(run.stderr, f"escp2pdf: LPT1 gehört {pwd.getpwuid(65534).pw_name}, "
                                     "nicht root; er wird nicht gelesen. Bitte entfernen.\n")


class PrivateCups:
    """A CUPS daemon of the test's own, on a socket in a temporary directory, with one PDF
    printer (cups-pdf). Its backend writes as root, so the daemon needs root."""

    def __init__(self, test):
        if os.geteuid() != 0:
            test.skipTest("the PDF printer of CUPS needs a daemon run as root")
        for program in ("cupsd", "lpadmin", "lp", "lpstat"):
            if shutil.which(program) is None and not os.path.exists(f"/usr/sbin/{program}"):
                test.skipTest(f"{program} is not installed")
        ppd = "/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd"
        if not os.path.exists(ppd) or not os.path.exists("/usr/lib/cups/backend/cups-pdf"):
            test.skipTest("printer-driver-cups-pdf is not installed")
        self.root = tempfile.mkdtemp(prefix="cups-")
        test.addCleanup(shutil.rmtree, self.root, ignore_errors=True)
        # The filters run as the daemon's user, lp: they must reach the spooled files.
        os.chmod(self.root, 0o755)
        for d in ("etc", "spool", "spool/tmp", "cache", "state", "log"):
            os.makedirs(os.path.join(self.root, d))
        os.chmod(os.path.join(self.root, "spool/tmp"), 0o1777)
        self.socket = os.path.join(self.root, "cups.sock")
        with open(os.path.join(self.root, "cupsd.conf"), "w") as f:
            f.write(f"Listen {self.socket}\nLogLevel warn\nWebInterface No\nBrowsing No\n"
                    "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                    "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n"
                    "</Policy>\n")
        with open(os.path.join(self.root, "cups-files.conf"), "w") as f:
            r = self.root
            f.write(f"ServerRoot {r}/etc\nRequestRoot {r}/spool\nTempDir {r}/spool/tmp\n"
                    f"CacheDir {r}/cache\nStateDir {r}/state\nAccessLog {r}/log/access_log\n"
                    f"ErrorLog {r}/log/error_log\nPageLog {r}/log/page_log\nSystemGroup root\n")
        self.env = dict(os.environ, CUPS_SERVER=self.socket)
        self.daemon = subprocess.Popen(
            [shutil.which("cupsd") or "/usr/sbin/cupsd", "-f", "-c",
             os.path.join(self.root, "cupsd.conf"), "-s", os.path.join(self.root, "cups-files.conf")],
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        test.addCleanup(self.stop)
        deadline = time.monotonic() + 10
        while self.run("lpstat", "-r").returncode != 0:
            if self.daemon.poll() is not None or time.monotonic() > deadline:
                test.skipTest("cupsd cannot start here: " + self.log())
            time.sleep(0.1)
        added = self.run("lpadmin", "-p", "tippool-pdf", "-v", "cups-pdf:/", "-E", "-P", ppd)
        if added.returncode != 0:
            test.skipTest("no PDF queue can be added: " + added.stderr)

    def run(self, *command):
        return subprocess.run(command, env=self.env, capture_output=True, text=True, timeout=30)

    def log(self):
        try:
            with open(os.path.join(self.root, "log", "error_log"), errors="replace") as f:
                return f.read()
        except OSError:
            return ""

    def stop(self):
        if self.daemon.poll() is None:
            self.daemon.terminate()
            self.daemon.wait(10)

    @staticmethod
    def output_directory():
        """Where cups-pdf puts the PDFs of the user running the test."""
        out = "${HOME}/PDF"
        with open("/etc/cups/cups-pdf.conf") as f:
            for line in f:
                m = re.match(r"\s*Out\s+(\S+)", line)
                if m:
                    out = m.group(1)
        return out.replace("${HOME}", pwd.getpwuid(os.geteuid()).pw_dir)


class PrintQueue(unittest.TestCase):
    def test_print_hands_every_pdf_to_the_queue_and_a_failed_hand_off_keeps_it(self):
        cups = PrivateCups(self)
        delivered_to = cups.output_directory()
        before = set(os.listdir(delivered_to)) if os.path.isdir(delivered_to) else set()
        self.addCleanup(self.remove_new_files, delivered_to, before)
        report = escp_pages.print_report("marost01", "d", escp_pages.TABLE_PLACES)
        for queue, delivered in (("tippool-pdf", True), ("kein-solcher-drucker", False)):
            with self.subTest(queue=queue):
                workdir = tempfile.mkdtemp(prefix="spooler-")
                self.addCleanup(shutil.rmtree, workdir, ignore_errors=True)
                # The job lines, for a program to read, beside the log.
                jobs = tempfile.TemporaryFile(dir=workdir)
                self.addCleanup(jobs.close)
                with escp_pages.Spooler(workdir, options=["--print", queue, "--jobs-fd",
                                                          str(jobs.fileno())],
                                        env=cups.env, pass_fds=(jobs.fileno(),)) as spooler:
                    spooler.wait_until_reading()
                    spooler.send(report)
                    [name] = spooler.wait_for_pdfs(1)
                    if delivered:
                        self.wait_until_delivered(cups, delivered_to, before)
                        self.assertEqual(spooler.stop(), 0)
                        # The log names the hand-over with the queue's own line.
                        self.assertRegex(spooler.stderr(),
                                         f"^escp2pdf: Druck/{re.escape(name)} geschrieben\n"
                                         f"escp2pdf: Druck/{re.escape(name)} an die "
                                         "Druckerwarteschlange tippool-pdf übergeben: "
                                         r"request id is tippool-pdf-\d+ .*\n$")
                        expected = (rf"pdf\tDruck/{re.escape(name)}\n"
                                    rf"gedruckt\tDruck/{re.escape(name)}\ttippool-pdf\t"
                                    r"request id is tippool-pdf-\d+ [^\t\n]*\n")
                    else:
                        deadline = time.monotonic() + 15
                        while "nicht gedruckt" not in spooler.stderr():
                            self.assertLess(time.monotonic(), deadline, spooler.stderr())
                            time.sleep(0.05)
                        self.assertEqual(spooler.stop(), 0)
                        # With lp's own reason.
                        self.assertIn(f"escp2pdf: Druck/{name}: nicht gedruckt: lp endete mit "
                                      "Status 1: lp: Error - The printer or class does not "
                                      "exist.\n", spooler.stderr())
                        expected = (rf"pdf\tDruck/{re.escape(name)}\n"
                                    rf"nicht-gedruckt\tDruck/{re.escape(name)}\tlp endete mit "
                                    r"Status 1: lp: Error - The printer or class does not "
                                    r"exist\.\n")
                    jobs.seek(0)
                    self.assertRegex(jobs.read().decode(), f"^{expected}$")
                    self.assertEqual(spooler.pdfs(), [name])

    def wait_until_delivered(self, cups, directory, before):
        """The job completed and its PDF, with the report's text, in cups-pdf's directory."""
        deadline = time.monotonic() + 60
        while True:
            completed = cups.run("lpstat", "-W", "completed", "-o", "tippool-pdf").stdout
            new = set(os.listdir(directory)) - before if os.path.isdir(directory) else set()
            if completed.strip() and new:
                break
            if time.monotonic() > deadline:
                self.fail(f"not delivered: lpstat {completed!r}, new files {new}\n" + cups.log())
            time.sleep(0.2)
        [pdf] = new
        # The printer's PDF is made anew from PostScript: its text is outlines, its page ours.
        path = os.path.join(directory, pdf)
        deadline = time.monotonic() + 10
        while True:  # cups-pdf may still be writing it
            try:
                pages = escp_pages.pages(path)
                break
            except subprocess.CalledProcessError:
                self.assertLess(time.monotonic(), deadline, "cups-pdf wrote no readable PDF")
                time.sleep(0.2)
        self.assertEqual(len(pages), 1)
        self.assertAlmostEqual(pages[0][0], escp_pages.A4[0], delta=1)
        self.assertAlmostEqual(pages[0][1], escp_pages.A4[1], delta=1)

    @staticmethod
    def remove_new_files(directory, before):
        if os.path.isdir(directory):
            for name in set(os.listdir(directory)) - before:
                os.remove(os.path.join(directory, name))
            if not before and not os.listdir(directory):
                os.rmdir(directory)


if __name__ == "__main__":
    tui.main()
