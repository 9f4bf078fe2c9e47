"""The launcher tells the organiser what happened: where a new pool was made (and that a typo
makes none), what became of the reports and the print queue, what the program noted, how the
publishing went, which it tries again next time; and it takes no printer that is not his own."""

import os
import pwd
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(__file__))
import tui  # noqa: E402
from test_launcher import LAUNCHER, RECORDING, launcher, read, write_page  # noqa: E402
from test_escp2pdf_spooler import PrivateCups  # noqa: E402
from test_start_spooler import spoolers_in, wait_for_pdfs  # noqa: E402

# A publishing command that hangs, as ssh waiting for a password does; it notes its process.
HANGING = """#!/bin/sh
echo $$ > "$(dirname "$0")/haengt"
exec sleep 600
"""


def ended(term, timeout=20.0):
    """The exit status and the screen after the launcher has ended, its lines as written (those
    wider than the terminal joined again)."""
    status = term.wait_exit(timeout)
    rows = [row.rstrip() for row in term.wait_for("[program ended]")]
    text = "".join(row + ("" if len(row) == term.columns else "\n") for row in rows)
    return status, text.rstrip("\n")


def with_tool():
    """The environment with the pool tool of the build on the PATH, as the package installs it
    beside the launcher: the launcher asks it whether veroeffentlichen may be run."""
    return {**os.environ, "PATH": f"{tui.build_dir()}:{os.environ['PATH']}"}


def launcher_process(term):
    """The launcher's own process, the child of the terminal's shell."""
    [pid] = subprocess.run(["pgrep", "-P", str(term.pid())], capture_output=True,
                           text=True).stdout.split()
    return int(pid)


def alive(pid):
    try:
        os.kill(pid, 0)
    except ProcessLookupError:
        return False
    with open(f"/proc/{pid}/stat") as f:
        return f.read().rsplit(")", 1)[1].split()[0] != "Z"


def wait_until_gone(pid, timeout=10.0):
    deadline = time.monotonic() + timeout
    while alive(pid) and time.monotonic() < deadline:
        time.sleep(0.05)
    return not alive(pid)


class Case(unittest.TestCase):
    def setUp(self):
        self.workdir = tempfile.mkdtemp(prefix="pool-told-")
        self.addCleanup(shutil.rmtree, self.workdir, ignore_errors=True)

    def pool(self, name="pool"):
        pool = os.path.join(self.workdir, name)
        os.makedirs(os.path.join(pool, "D", "HTML"), exist_ok=True)
        return pool

    @staticmethod
    def write(path, text, mode=0o644):
        with open(path, "w") as f:
            f.write(text)
        os.chmod(path, mode)


class Starting(Case):
    def test_a_program_name_in_any_case_and_a_new_directory_after_a_yes(self):
        for name, program in (("vindel01", "VINDEL01"), ("MAROST01", "marost01")):
            with self.subTest(name=name):
                pool = os.path.join(self.workdir, f"neu-{name}")
                with launcher(self.workdir, name, pool) as term:
                    screen = " ".join(" ".join(term.wait_for("anlegen? [j/N]")).split())
                    self.assertIn(f"Neues Tippspiel in {pool} anlegen? [j/N]", screen)
                    self.assertFalse(os.path.exists(pool))
                    term.send("j", "enter")
                    term.wait_for("Programm beenden")
                    self.assertTrue(os.path.exists(os.path.join(pool, f".{program}.lock")))
                    term.send("P")
                    status, screen = ended(term)
                self.assertEqual(status, 0)
                self.assertIn(f"Neues Tippspiel in {pool} angelegt", screen.splitlines())
                self.assertIn("Saisondateien: VINDEL01.toml (Beispielsaison), marost01.toml "
                              "(Beispielsaison); für die eigene Saison bearbeiten (man "
                              "tippspiel-saison)", " ".join(screen.split()))
                self.assertTrue(os.path.isfile(os.path.join(pool, "D", "HTML", "formate.css")))
        # No, or just Enter, makes nothing.
        pool = os.path.join(self.workdir, "lieber-nicht")
        with launcher(self.workdir, pool) as term:
            term.wait_for("anlegen? [j/N]")
            term.send("enter")
            status, screen = ended(term)
        self.assertEqual(status, 1)
        self.assertIn("Nichts angelegt.", screen)
        self.assertFalse(os.path.exists(pool))

    def test_a_typo_of_a_command_or_a_program_makes_no_pool(self):
        for word, meant in (("tipschein", "tippschein"), ("VINDEL1", "VINDEL01"),
                            ("veroefentlichen", "veroeffentlichen")):
            with self.subTest(word=word), launcher(self.workdir, word) as term:
                self.assertEqual(term.wait_exit(), 2)
                self.assertIn(f'Meinten Sie "{meant}"?', term.stderr())
                self.assertFalse(os.path.exists(os.path.join(self.workdir, word)))
        # With --neu the organiser means it.
        with launcher(self.workdir, "--neu", "tipps2") as term:
            term.wait_for("Programm beenden")
            term.send("P")
            status, screen = ended(term)
        self.assertEqual(status, 0)
        self.assertIn("Neues Tippspiel in", screen)
        self.assertTrue(os.path.isdir(os.path.join(self.workdir, "tipps2", "D", "HTML")))

    def test_a_missing_parent_an_option_or_no_terminal_make_nothing(self):
        missing = os.path.join(self.workdir, "tippspeil", "pool")
        cases = [
            ("a missing parent", ["vindel01", missing], 1,
             f"das Verzeichnis {os.path.dirname(missing)} gibt es nicht"),
            ("an option after the program", ["marost01", "--neuu"], 2, "Aufruf: tippspiel"),
            ("an option for a directory", ["-C"], 2, "Aufruf: tippspiel"),
        ]
        for what, args, status, said in cases:
            with self.subTest(what):
                before = sorted(os.listdir(self.workdir))
                with launcher(self.workdir, *args) as term:
                    self.assertEqual(term.wait_exit(), status)
                    self.assertIn(said, term.stderr())
                # (D/ is the test terminal's own.)
                after = [n for n in sorted(os.listdir(self.workdir)) if n[0] != "." and n != "D"]
                self.assertEqual(after, [n for n in before if n[0] != "." and n != "D"])
        # --help anywhere is the help, never a directory of that name.
        with launcher(self.workdir, "marost01", "--help") as term:
            status, screen = ended(term)
        self.assertEqual(status, 0)
        self.assertIn("Aufruf: tippspiel", screen)
        self.assertFalse(os.path.exists(os.path.join(self.workdir, "--help")))
        # Without a terminal nobody can say yes; with --neu the check for a terminal comes
        # before anything is made.
        new = os.path.join(self.workdir, "ohne-terminal")
        for words, status, said in ((["VINDEL01", new], 2, "tippspiel --neu"),
                                    (["VINDEL01", "--neu", new], 162, "kein Terminal"),
                                    (["tipschein"], 2, 'Meinten Sie "tippschein"?')):
            with self.subTest(words=words):
                run = subprocess.run(
                    [LAUNCHER, *words], capture_output=True, text=True, start_new_session=True,
                    stdin=subprocess.DEVNULL, timeout=30, cwd=self.workdir,
                    env={**os.environ, "PATH": f"{tui.build_dir()}:{os.environ['PATH']}"})
                self.assertEqual(run.returncode, status, run.stderr)
                self.assertIn(said, run.stderr)
                self.assertFalse(os.path.exists(new))
                self.assertFalse(os.path.exists(os.path.join(self.workdir, "tipschein")))

    def test_a_directory_of_other_files_becomes_a_pool_only_with_a_line(self):
        folder = os.path.join(self.workdir, "Dokumente")
        os.mkdir(folder)
        self.write(os.path.join(folder, "brief.txt"), "Hallo\n")
        with launcher(self.workdir, folder) as term:
            term.wait_for("Programm beenden")
            term.send("P")
            status, screen = ended(term)
        self.assertEqual(status, 0)
        self.assertIn(f"Neues Tippspiel in {folder} angelegt, zwischen den Dateien, die dort "
                      "schon waren", " ".join(screen.split()))
        # A pool once set up is one: the next start says nothing of it.
        with launcher(self.workdir, folder) as term:
            term.wait_for("Programm beenden")
            term.send("P")
            status, screen = ended(term)
        self.assertNotIn("Neues Tippspiel", screen)

    def test_the_subcommands_and_the_version_are_the_pool_tools(self):
        pool = self.pool()
        self.write(os.path.join(pool, "tippspiel.toml"), 'drucker = "Laser"\n')
        env = {**os.environ, "PATH": f"{tui.build_dir()}:{os.environ['PATH']}"}
        run = subprocess.run([LAUNCHER, "einstellungen", "-C", pool], capture_output=True,
                             text=True, env=env, timeout=30)
        self.assertEqual((run.returncode, run.stdout, run.stderr),
                         (0, "drucker=Laser\nveroeffentlichen_zeitlimit=300\neingabe=einfuegen\n",
                          ""))
        run = subprocess.run([LAUNCHER, "--version"], capture_output=True, text=True, env=env,
                             timeout=30)
        self.assertEqual(run.returncode, 0)
        self.assertRegex(run.stdout, r"^tippspiel \(Tippspiel\) \d+\.\d+\.\d+\n$")


class Settings(Case):
    def test_the_settings_file_read_checked_and_standing_back_for_the_standard(self):
        """tippspiel einstellungen as the launcher reads it: KEY=VALUE lines, and for a file
        that does not count one line and the standard values."""
        standard = "drucker=\nveroeffentlichen_zeitlimit=300\neingabe=einfuegen\n"
        stranger = pwd.getpwuid(65534).pw_name
        cases = [
            # (what, text, mode, owner, stdout, the line on stderr)
            ("none", None, 0o644, None, standard, ""),
            ("all", 'drucker = "standard"\nveroeffentlichen_zeitlimit = 20\neingabe = "ersetzen"\n',
             0o644, None, "drucker=standard\nveroeffentlichen_zeitlimit=20\neingabe=ersetzen\n", ""),
            ("the standard entry", 'eingabe = "einfuegen"\n', 0o644, None, standard, ""),
            ("unknown key", 'drucker = "a"\nfarbe = 3\n', 0o644, None, standard,
             'tippspiel.toml Zeile 2, Spalte 9: unbekannte Einstellung "farbe"'),
            # A key may hold anything a TOML string can; none of it reaches the terminal.
            ("unknown key with control characters", '"a\\u001b]0;x\\u0007\\u001b[2Jb" = 1\n',
             0o644, None, standard, 'tippspiel.toml Zeile 1, Spalte 33: unbekannte Einstellung '
             '"aU+001B]0;xU+0007U+001B[2Jb"'),
            ("an entry of no kind", 'eingabe = "ueberschreiben"\n', 0o644, None, standard,
             'tippspiel.toml Zeile 1, Spalte 11: eingabe ist "einfuegen" oder "ersetzen"'),
            ("an entry as a number", "eingabe = 1\n", 0o644, None, standard,
             'tippspiel.toml Zeile 1, Spalte 11: eingabe ist "einfuegen" oder "ersetzen"'),
            ("a number as queue", "drucker = 3\n", 0o644, None, standard,
             "tippspiel.toml Zeile 1, Spalte 11: drucker ist der Name"),
            ("a queue like an option", 'drucker = "-d x"\n', 0o644, None, standard,
             "tippspiel.toml Zeile 1, Spalte 11: drucker ist der Name"),
            ("no time", "veroeffentlichen_zeitlimit = 0\n", 0o644, None, standard,
             "tippspiel.toml Zeile 1, Spalte 30: veroeffentlichen_zeitlimit ist eine Zahl"),
            ("not TOML", "drucker = \"a\n", 0o644, None, standard,
             "tippspiel.toml Zeile 1, Spalte "),
            ("writable by others", 'drucker = "a"\n', 0o664, None, standard,
             "tippspiel.toml darf auch von anderen geändert werden (abhelfen: chmod go-w "
             "tippspiel.toml)"),
            ("another user's", 'drucker = "a"\n', 0o644, 65534, standard,
             f"tippspiel.toml gehört {stranger}, nicht root"),
        ]
        tool = os.path.join(tui.build_dir(), "tippspiel-werkzeug")
        for what, text, mode, owner, stdout, said in cases:
            with self.subTest(what):
                if owner is not None and os.geteuid() != 0:
                    continue
                pool = tempfile.mkdtemp(dir=self.workdir)
                if text is not None:
                    self.write(os.path.join(pool, "tippspiel.toml"), text, mode)
                    if owner is not None:
                        os.chown(os.path.join(pool, "tippspiel.toml"), owner, owner)
                run = subprocess.run([tool, "einstellungen", "-C", pool], capture_output=True,
                                     text=True, timeout=30)
                self.assertEqual((run.returncode, run.stdout), (0, stdout))
                if said:
                    self.assertTrue(run.stderr.startswith(said), run.stderr)
                    self.assertTrue(run.stderr.endswith("; es gelten die Standardwerte\n"))
                    self.assertEqual(run.stderr.count("\n"), 1)
                else:
                    self.assertEqual(run.stderr, "")


class ClosingLines(Case):
    def test_the_pdfs_the_refusing_queue_and_the_programs_notes_after_the_run(self):
        pool = self.pool()
        # A queue that is not there, set in the pool's settings.
        self.write(os.path.join(pool, "tippspiel.toml"), 'drucker = "kein-solcher-drucker"\n')
        environment = {"CUPS_SERVER": os.path.join(self.workdir, "kein-cups.sock")}
        with launcher(pool, **environment) as term:
            term.wait_for("Programm beenden")
            for key in ("A", "d"):
                term.send(key)
                term.wait_for("Programm beenden")
            made = wait_for_pdfs(pool, 2)
            # A note a program leaves for the organiser while it runs.
            with open(os.path.join(pool, "VINDEL01.log"), "a") as log:
                log.write("2027-01-02 18:00:00 Hinweis für den Organisator\n")
            term.send("P")
            status, screen = ended(term)
        self.assertEqual(status, 0)
        self.assertIn(f"2 Berichte als PDF in {pool}/Druck:", screen)
        lines = screen.splitlines()
        flat = " ".join(screen.split())
        for name in made:
            self.assertIn(f"  {name}", lines)
            self.assertIn(f"Nicht gedruckt: {name}, lp endete mit Status", flat)
        self.assertIn("Hinweis für den Organisator", lines)
        self.assertNotIn("2027-01-02 18:00:00", screen)
        # The log names the hand-overs with lp's own line.
        log = read(os.path.join(pool, "Druck", "escp2pdf.log")).decode()
        self.assertEqual(log.count(": nicht gedruckt: lp endete mit Status 1: lp: "), 2, log)

    def test_a_pdf_the_queue_took_is_named_with_the_queues_own_line(self):
        cups = PrivateCups(self)
        # The queue takes the job and holds it: nothing reaches the PDF printer's folder, which
        # the converter's own queue test watches.
        self.assertEqual(cups.run("cupsdisable", "tippool-pdf").returncode, 0)
        pool = self.pool()
        self.write(os.path.join(pool, "tippspiel.toml"), 'drucker = "tippool-pdf"\n')
        with launcher(pool, CUPS_SERVER=cups.socket) as term:
            term.wait_for("Programm beenden")
            term.send("d")
            [name] = wait_for_pdfs(pool, 1)
            term.send("P")
            status, screen = ended(term)
        self.assertEqual(status, 0)
        self.assertIn("tippool-pdf-", cups.run("lpstat", "-o", "tippool-pdf").stdout)
        flat = " ".join(screen.split())
        self.assertRegex(flat, rf"Gedruckt: {re.escape(name)} an die Druckerwarteschlange "
                               r"tippool-pdf übergeben: request id is tippool-pdf-\d+")
        self.assertIn(f"1 Bericht als PDF in {pool}/Druck: {name}", flat)
        # Broken between words to fit the 80 columns, the file's name whole on its line.
        lines = screen.splitlines()
        self.assertEqual([line for line in lines if len(line) >= term.columns], [], screen)
        self.assertTrue(any(name in line for line in lines
                            if not line.startswith("Gedruckt")), screen)

    def test_a_faulty_settings_file_is_one_line_and_the_environment_wins(self):
        pool = self.pool()
        self.write(os.path.join(pool, "tippspiel.toml"), "drucker = Laser\n")
        with launcher(pool) as term:
            term.wait_for("Programm beenden")
            term.send("d")
            wait_for_pdfs(pool, 1)
            term.send("P")
            status, screen = ended(term)
        self.assertEqual(status, 0)
        self.assertIn("tippspiel.toml Zeile 1, Spalte 11:", screen)
        self.assertIn("es gelten die Standardwerte", screen)
        self.assertNotIn("Nicht gedruckt", screen)
        # A good file's queue, overridden by the environment: nothing goes to a queue.
        self.write(os.path.join(pool, "tippspiel.toml"), 'drucker = "kein-solcher-drucker"\n')
        with launcher(pool, TIPPSPIEL_DRUCKER="") as term:
            term.wait_for("Programm beenden")
            term.send("d")
            wait_for_pdfs(pool, 2)
            term.send("P")
            status, screen = ended(term)
        self.assertIn("1 Bericht als PDF in", screen)
        self.assertNotIn("Nicht gedruckt", screen)
        self.assertNotIn("tippspiel.toml", screen)


class Publishing(Case):
    def test_a_hanging_publish_is_shown_ended_at_the_limit_and_tried_again_next_time(self):
        pool = self.pool()
        self.write(os.path.join(pool, "tippspiel.toml"), "veroeffentlichen_zeitlimit = 2\n")
        self.write(os.path.join(pool, "veroeffentlichen"), HANGING, 0o755)
        with launcher(pool) as term:
            term.wait_for("Programm beenden")
            write_page(term)
            term.send("P")
            term.wait_for("Seiten werden veröffentlicht … (Strg-C bricht ab)")
            status, screen = ended(term)
            stderr = term.stderr()
        self.assertEqual(status, 0)
        self.assertIn("Veröffentlichen nach 2 s abgebrochen (Zeitlimit)", stderr)
        self.assertTrue(wait_until_gone(int(read(os.path.join(pool, "haengt")))))
        self.assertTrue(os.path.exists(os.path.join(pool, "veroeffentlichen.ausstehend")))
        # The cause mended: the next run publishes though no page changed.
        self.write(os.path.join(pool, "veroeffentlichen"), RECORDING.format(status=0), 0o755)
        for attempt in ("retried", "nothing to do"):
            with self.subTest(attempt), launcher(pool) as term:
                term.wait_for("Programm beenden")
                term.send("P")
                status, screen = ended(term)
            self.assertEqual(status, 0)
            calls = read(os.path.join(pool, "aufrufe")).decode().splitlines()
            self.assertEqual(calls, [os.path.join(pool, "D", "HTML")])
            if attempt == "retried":
                self.assertIn("Das letzte Veröffentlichen ist nicht gelungen; es wird wiederholt",
                              screen)
                self.assertIn("Seiten veröffentlicht", screen)
            else:
                self.assertNotIn("veröffentlicht", screen)
            self.assertFalse(os.path.exists(os.path.join(pool, "veroeffentlichen.ausstehend")))

    def test_ctrl_c_breaks_publishing_off_and_it_can_be_done_by_hand(self):
        pool = self.pool()
        self.write(os.path.join(pool, "veroeffentlichen"), HANGING, 0o755)
        with launcher(pool) as term:
            term.wait_for("Programm beenden")
            write_page(term)
            term.send("P")
            term.wait_for("Seiten werden veröffentlicht … (Strg-C bricht ab)")
            # Ctrl-C, as the terminal sends it to the launcher's process group; the test's
            # shell, which an organiser's shell is not, stays out of it.
            os.kill(launcher_process(term), signal.SIGINT)
            status, screen = ended(term)
            stderr = term.stderr()
        self.assertEqual(status, 0)
        self.assertIn("Veröffentlichen abgebrochen; es wird nach dem nächsten Lauf wiederholt",
                      stderr)
        self.assertTrue(wait_until_gone(int(read(os.path.join(pool, "haengt")))))
        self.write(os.path.join(pool, "veroeffentlichen"), RECORDING.format(status=0), 0o755)
        run = subprocess.run([LAUNCHER, "veroeffentlichen", "-C", pool], capture_output=True,
                             text=True, timeout=30, stdin=subprocess.DEVNULL, env=with_tool())
        self.assertEqual(run.returncode, 0, run.stderr)
        self.assertIn("Seiten veröffentlicht", run.stdout)
        self.assertEqual(read(os.path.join(pool, "aufrufe")).decode().splitlines(),
                         [os.path.join(pool, "D", "HTML")])
        self.assertFalse(os.path.exists(os.path.join(pool, "veroeffentlichen.ausstehend")))

    def test_a_time_limit_from_the_environment_is_the_number_written(self):
        """Leading zeros make no other number: 02 is 2 s, 00 is 0, which is no limit but is
        refused for the standard 300, like any value that is no number of seconds."""
        refused = ("TIPPSPIEL_VEROEFFENTLICHEN_ZEITLIMIT={} ist keine Zahl von Sekunden von 1 "
                   "bis 86400; es gelten 300\n")
        cases = [
            # (the value, it is refused as shown, the publishing command hangs)
            ("00", "00", False),
            ("000", "000", False),
            ("86401", "86401", False),
            ("-5", "-5", False),
            ("\x1b]0;Titel\x07", "]0;Titel", False),
            ("02", None, True),
        ]
        for value, shown, hangs in cases:
            with self.subTest(repr(value)):
                pool = tempfile.mkdtemp(dir=self.workdir)
                command = HANGING if hangs else RECORDING.format(status=0)
                self.write(os.path.join(pool, "veroeffentlichen"), command, 0o755)
                run = subprocess.run(
                    [LAUNCHER, "veroeffentlichen", "-C", pool], capture_output=True, text=True,
                    timeout=60, stdin=subprocess.DEVNULL,
                    env={**os.environ, "PATH": f"{tui.build_dir()}:{os.environ['PATH']}",
                         "TIPPSPIEL_VEROEFFENTLICHEN_ZEITLIMIT": value})
                if hangs:
                    self.assertEqual(run.returncode, 124)
                    self.assertIn("Veröffentlichen nach 2 s abgebrochen (Zeitlimit)", run.stderr)
                    self.assertTrue(wait_until_gone(int(read(os.path.join(pool, "haengt")))))
                else:
                    self.assertEqual(run.returncode, 0, run.stderr)
                    self.assertEqual(run.stderr, refused.format(shown))
                    self.assertIn("Seiten veröffentlicht", run.stdout)

    def test_the_refusal_of_a_pool_others_may_change_names_the_fix(self):
        pool = self.pool()
        self.write(os.path.join(pool, "veroeffentlichen"), RECORDING.format(status=0), 0o775)
        run = subprocess.run([LAUNCHER, "veroeffentlichen", "-C", pool], capture_output=True,
                             text=True, timeout=30, env=with_tool())
        self.assertEqual(run.returncode, 1)
        self.assertIn("(abhelfen: chmod go-w veroeffentlichen)", run.stderr)
        os.chmod(os.path.join(pool, "veroeffentlichen"), 0o755)
        os.chmod(pool, 0o2775)
        run = subprocess.run([LAUNCHER, "veroeffentlichen", "-C", pool], capture_output=True,
                             text=True, timeout=30, env=with_tool())
        # Broken for the terminal as every closing line is.
        self.assertIn(f"(abhelfen: chmod go-w {pool})", " ".join(run.stderr.split()))
        self.assertFalse(os.path.exists(os.path.join(pool, "aufrufe")))


class ReadmeExample(Case):
    def test_the_git_example_publishes_from_a_fresh_account(self):
        """The README's git example, as it stands there, on an account without any git
        settings: the pages reach the repository the host publishes."""
        if shutil.which("git") is None:
            self.skipTest("needs git")
        with open(os.path.join(os.path.dirname(LAUNCHER), "..", "README.md")) as f:
            readme = f.read()
        [example] = [block for block in readme.split("```sh\n")[1:]
                     if "git push" in block.split("```")[0]]
        example = example.split("```")[0]
        home = os.path.join(self.workdir, "home")
        os.mkdir(home)
        env = {"HOME": home, "PATH": with_tool()["PATH"], "GIT_CONFIG_NOSYSTEM": "1",
               "LC_ALL": "C.UTF-8"}
        remote = os.path.join(self.workdir, "seite.git")
        subprocess.run(["git", "init", "-q", "--bare", remote], check=True, env=env)
        subprocess.run(["git", "clone", "-q", remote, os.path.join(home, "tippspiel-seite")],
                       check=True, env=env, capture_output=True)
        pool = self.pool()
        self.write(os.path.join(pool, "D", "HTML", "tortip.htm"), "<html>Spielstand</html>\n")
        os.makedirs(os.path.join(pool, "D", "HTML", "Saisons", "2025-26"))
        self.write(os.path.join(pool, "D", "HTML", "Saisons", "2025-26", "tortip.htm"), "alt\n")
        self.write(os.path.join(pool, "veroeffentlichen"), example, 0o755)
        run = subprocess.run([LAUNCHER, "veroeffentlichen", "-C", pool], capture_output=True,
                             text=True, timeout=60, env=env)
        self.assertEqual(run.returncode, 0, read(os.path.join(pool, "veroeffentlichen.log")))
        published = subprocess.run(["git", "-C", remote, "ls-tree", "-r", "--name-only", "HEAD"],
                                   capture_output=True, text=True, check=True, env=env).stdout
        self.assertEqual(published.split(), ["Saisons/2025-26/tortip.htm", "tortip.htm"])


class TheLauncherGone(Case):
    def test_a_killed_launcher_leaves_no_spooler(self):
        pool = self.pool()
        with launcher(pool) as term:
            term.wait_for("Programm beenden")
            [spooler] = spoolers_in(pool)
            shell = term.pid()
            launchers = subprocess.run(["pgrep", "-P", str(shell)], capture_output=True,
                                       text=True).stdout.split()
            for pid in launchers:
                os.kill(int(pid), signal.SIGKILL)
            self.assertTrue(wait_until_gone(spooler, timeout=3), "the spooler ran on")


class OthersPrinter(unittest.TestCase):
    """A shared pool (group-writable and sticky) where another user planted the printer: the
    organiser's reports neither reach him nor become his PDFs, and the program runs with the
    printer switched off."""

    def setUp(self):
        if os.geteuid() != 0 or shutil.which("useradd") is None or shutil.which("setpriv") is None:
            self.skipTest("needs root, useradd and setpriv to act as two users")
        self.workdir = tempfile.mkdtemp(prefix="pool-printer-users-")
        os.chmod(self.workdir, 0o755)
        self.addCleanup(shutil.rmtree, self.workdir, ignore_errors=True)
        self.users = []
        for role in ("org", "frm"):
            name = f"tp{role}{os.getpid() % 100000}"
            subprocess.run(["useradd", "--no-create-home", "--shell", "/usr/sbin/nologin", name],
                           check=True, capture_output=True)
            self.addCleanup(subprocess.run, ["userdel", name], capture_output=True)
            self.users.append(pwd.getpwnam(name))

    def as_stranger(self, *argv, cwd, background=False):
        stranger = self.users[1]
        command = ["setpriv", f"--reuid={stranger.pw_uid}", f"--regid={stranger.pw_gid}",
                   "--clear-groups", *argv]
        if background:
            return subprocess.Popen(command, cwd=cwd)
        subprocess.run(command, cwd=cwd, check=True, capture_output=True)
        return None

    def test_a_planted_fifo_or_print_folder_is_not_used(self):
        organiser, stranger = self.users

        def fifo(pool):
            self.as_stranger("mkfifo", "-m", "666", "LPT1", cwd=pool)
            # He reads what would come.
            return self.as_stranger("sh", "-c", "exec cat LPT1 > /tmp/.gestohlen-$$", cwd=pool,
                                    background=True)

        def folder(pool):
            self.as_stranger("mkdir", "-m", "777", "Druck", cwd=pool)

        def log(pool):
            # The organiser's folder, with a log of the other user's in it (left there while
            # the folder was open to him).
            druck = os.path.join(pool, "Druck")
            os.mkdir(druck, 0o755)
            os.chown(druck, organiser.pw_uid, organiser.pw_gid)
            open(os.path.join(druck, "escp2pdf.log"), "w").close()
            os.chown(os.path.join(druck, "escp2pdf.log"), stranger.pw_uid, stranger.pw_gid)

        plantings = [(fifo, "LPT1"), (folder, "Druck"), (log, "Druck/escp2pdf.log")]
        for mode in (0o2775, 0o3775):
            for plant, entry in plantings:
                with self.subTest(mode=oct(mode), planted=entry):
                    pool = tempfile.mkdtemp(dir=self.workdir)
                    os.chown(pool, organiser.pw_uid, stranger.pw_gid)
                    os.chmod(pool, mode)
                    os.makedirs(os.path.join(pool, "D", "HTML"))
                    for name in ("D", "D/HTML"):
                        os.chown(os.path.join(pool, name), organiser.pw_uid, organiser.pw_gid)
                    reader = plant(pool)
                    try:
                        with launcher(pool, user=organiser.pw_name) as term:
                            term.wait_for("Programm beenden")
                            term.send("d")
                            term.wait_for("Drucker ist nicht eingeschaltet.")
                            term.send("enter")
                            term.wait_for("Programm beenden")
                            self.assertEqual(spoolers_in(pool), [])
                            term.send("P")
                            status, screen = ended(term)
                            stderr = term.stderr()
                    finally:
                        if reader is not None:
                            reader.kill()
                            reader.wait()
                    self.assertEqual(status, 0)
                    self.assertIn(f"{entry} gehört {stranger.pw_name}, nicht "
                                  f"{organiser.pw_name}; es wird ohne Drucker gearbeitet", stderr)
                    druck = os.path.join(pool, "Druck")
                    self.assertEqual([n for n in (os.listdir(druck) if os.path.isdir(druck)
                                                  else []) if n != "escp2pdf.log"], [])
                    if os.path.exists(os.path.join(druck, "escp2pdf.log")):
                        self.assertEqual(os.path.getsize(os.path.join(druck, "escp2pdf.log")), 0)
                    stolen = [n for n in os.listdir("/tmp") if n.startswith(".gestohlen-")]
                    for name in stolen:
                        self.assertEqual(os.path.getsize(os.path.join("/tmp", name)), 0)
                        os.remove(os.path.join("/tmp", name))


if __name__ == "__main__":
    tui.main()
