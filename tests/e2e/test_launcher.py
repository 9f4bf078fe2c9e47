"""The launcher tippspiel as the organiser meets it: a fresh directory made a pool, the PDF printer
on LPT1 for as long as the program runs, however it ends, and the pool's own publishing command
run after a run that changed the pages, and only when it is the organiser's own."""

import os
import pwd
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(__file__))
import tui  # noqa: E402
from test_start_spooler import spoolers_in, wait_for_pdfs  # noqa: E402

SOURCE = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
LAUNCHER = os.path.join(SOURCE, "scripts", "tippspiel")
TEMPLATES = {"D/HTML/formate.css": "web/formate.css", "D/HTML/butips.htm": "web/butips.htm",
             "VINDEL01.toml": "seasons/VINDEL01.toml", "marost01.toml": "seasons/marost01.toml"}

# A publishing command that notes each call and its argument, and says something for the log.
RECORDING = """#!/bin/sh
echo "$1" >> "$(dirname "$0")/aufrufe"
echo "kopiere $1"
exit {status}
"""


def launcher(workdir, *args, user=None, **environment):
    """tippspiel ARGS started in workdir with the build's programs on the PATH (as start.sh
    starts it), as root or, with user, as that user."""
    path = f"PATH={tui.build_dir()}:{os.environ['PATH']}"
    settings = [f"{name}={value}" for name, value in environment.items()]
    command = ["/usr/bin/env", path, *settings, LAUNCHER, *args]
    if user is not None:
        command = ["/usr/bin/setpriv", "--reuid", user, "--regid", user, "--clear-groups",
                   *command]
    return tui.Terminal(command[0], workdir=workdir, args=command[1:])


def read(path):
    with open(path, "rb") as f:
        return f.read()


def write_page(term):
    """"HTML-Seiten erzeugen" with a date, back to the menu."""
    term.send("H")
    term.wait_for("Aktuelles Datum:")
    term.send("backspace", "25.12.2026", "enter")
    term.wait_for("Programm beenden")


def wait_for_no_spooler(pool, timeout=5.0):
    deadline = time.monotonic() + timeout
    while spoolers_in(pool) and time.monotonic() < deadline:
        time.sleep(0.1)
    return spoolers_in(pool)


def processes_in(pool, name):
    """Running processes of that name whose working directory is the pool (the machine's others,
    which may end while they are looked at, left out)."""
    found = []
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open(f"/proc/{pid}/comm") as f:
                if f.read().strip() != name:
                    continue
            if os.path.realpath(f"/proc/{pid}/cwd", strict=True) == os.path.realpath(pool):
                found.append(int(pid))
        except OSError:
            pass
    return found


def process_alive(pid):
    try:
        with open(f"/proc/{pid}/stat") as f:
            return f.read().rsplit(") ", 1)[1][0] != "Z"
    except OSError:
        return False


class Pool(unittest.TestCase):
    def setUp(self):
        self.workdir = tempfile.mkdtemp(prefix="pool-launcher-")
        self.addCleanup(shutil.rmtree, self.workdir, ignore_errors=True)

    def publisher(self, pool, status=0, mode=0o755):
        path = os.path.join(pool, "veroeffentlichen")
        with open(path, "w") as f:
            f.write(RECORDING.format(status=status))
        os.chmod(path, mode)
        return path

    def calls(self, pool):
        path = os.path.join(pool, "aufrufe")
        return read(path).decode().splitlines() if os.path.exists(path) else []

    def test_a_fresh_directory_becomes_a_pool_that_prints_writes_and_publishes(self):
        pool = os.path.join(self.workdir, "neu")
        os.mkdir(pool)
        self.publisher(pool)
        with launcher(self.workdir, "VINDEL01", pool) as term:
            term.wait_for("Programm beenden")
            for name, template in TEMPLATES.items():
                self.assertEqual(read(os.path.join(pool, name)),
                                 read(os.path.join(SOURCE, template)), name)
            self.assertEqual(len(spoolers_in(pool)), 1)
            term.send("d")
            made = wait_for_pdfs(pool, 1)
            write_page(term)
            term.send("P")
            self.assertEqual(term.wait_exit(), 0)
            self.assertEqual(wait_for_no_spooler(pool), [])
            screen = "\n".join(term.wait_for("[program ended]"))
            self.assertIn("Seiten veröffentlicht", screen)
            self.assertEqual(term.stderr(), "")
        self.assertEqual(self.calls(pool), [os.path.join(pool, "D", "HTML")])
        self.assertIn(b"Spielstand", subprocess.run(
            ["pdftotext", os.path.join(pool, "Druck", made[0]), "-"], capture_output=True,
            check=True).stdout)
        self.assertIn(b"formate.css", read(os.path.join(pool, "D", "HTML", "tortip.htm")))
        log = read(os.path.join(pool, "veroeffentlichen.log")).decode()
        self.assertIn(f"kopiere {pool}/D/HTML", log)
        self.assertIn("== Status 0", log)

    def test_the_current_directory_and_the_organisers_own_files(self):
        """Without a directory the current one; what is there already stays as it is."""
        own = {"D/HTML/formate.css": b"body { color: red }\n", "VINDEL01.toml": b"# own\n"}
        for name, data in own.items():
            os.makedirs(os.path.dirname(os.path.join(self.workdir, name)), exist_ok=True)
            with open(os.path.join(self.workdir, name), "wb") as f:
                f.write(data)
        # A link to nowhere in place of a file is the organiser's too, not to be followed.
        os.symlink(os.path.join(self.workdir, "elsewhere.htm"),
                   os.path.join(self.workdir, "D", "HTML", "butips.htm"))
        with launcher(self.workdir, "marost01") as term:
            term.wait_for("Programm beenden")
            term.send("P")
            self.assertEqual(term.wait_exit(), 0)
        for name, data in own.items():
            self.assertEqual(read(os.path.join(self.workdir, name)), data)
        self.assertFalse(os.path.lexists(os.path.join(self.workdir, "elsewhere.htm")))
        self.assertEqual(read(os.path.join(self.workdir, "marost01.toml")),
                         read(os.path.join(SOURCE, "seasons", "marost01.toml")))

    def test_publishing_runs_only_after_a_changed_page_and_reports_how_it_went(self):
        cases = [
            # (the run writes a page, the command's status, the line expected, stream)
            ("no page changed", False, 0, None, None),
            ("published", True, 0, "Seiten veröffentlicht", "screen"),
            ("failed", True, 3,
             "Veröffentlichen fehlgeschlagen (Status 3), siehe veroeffentlichen.log", "stderr"),
        ]
        for what, writes, status, line, stream in cases:
            with self.subTest(what):
                pool = tempfile.mkdtemp(dir=self.workdir)
                self.publisher(pool, status)
                with launcher(pool) as term:
                    term.wait_for("Programm beenden")
                    if writes:
                        write_page(term)
                    term.send("P")
                    self.assertEqual(term.wait_exit(), 0)
                    screen = "\n".join(term.wait_for("[program ended]"))
                    stderr = term.stderr()
                self.assertEqual(self.calls(pool), [os.path.join(pool, "D", "HTML")] if writes
                                 else [])
                if line is None:
                    self.assertNotIn("veröffentlich", screen + stderr)
                    self.assertFalse(os.path.exists(os.path.join(pool, "veroeffentlichen.log")))
                else:
                    self.assertIn(line, screen if stream == "screen" else stderr)
                    log = read(os.path.join(pool, "veroeffentlichen.log")).decode()
                    self.assertIn(f"== Status {status}", log)

    def test_a_page_folder_that_is_the_organisers_own_link_is_published(self):
        """D/HTML a link to a folder elsewhere (a share, say): a changed page there is
        published as it is from a folder."""
        pool = tempfile.mkdtemp(dir=self.workdir)
        share = tempfile.mkdtemp(dir=self.workdir)
        os.mkdir(os.path.join(pool, "D"))
        os.symlink(share, os.path.join(pool, "D", "HTML"))
        self.publisher(pool)
        with launcher(pool) as term:
            term.wait_for("Programm beenden")
            write_page(term)
            term.send("P")
            self.assertEqual(term.wait_exit(), 0)
            screen = "\n".join(term.wait_for("[program ended]"))
            self.assertEqual(term.stderr(), "")
        self.assertIn("Seiten veröffentlicht", screen)
        self.assertEqual(self.calls(pool), [os.path.join(pool, "D", "HTML")])
        self.assertTrue(os.path.isfile(os.path.join(share, "tortip.html")))
        self.assertTrue(os.path.islink(os.path.join(pool, "D", "HTML")))

    def test_a_mend_between_runs_is_published_once_by_the_next_run(self):
        pool = os.path.join(self.workdir, "pool")
        os.makedirs(os.path.join(pool, "D", "HTML"))
        self.publisher(pool)
        with launcher(pool) as term:
            term.wait_for("Programm beenden")
            write_page(term)
            term.send("P")
            self.assertEqual(term.wait_exit(), 0)
        pages = os.path.join(pool, "D", "HTML")
        self.assertEqual(self.calls(pool), [pages])
        # The mend, from elsewhere: the pages change, nothing is published yet.
        env = {**os.environ, "PATH": f"{tui.build_dir()}:{os.environ['PATH']}",
               "PWD": self.workdir}
        done = subprocess.run([LAUNCHER, "verlauf", "-C", pool, "umbenennen", "1", "Hinrunde"],
                              cwd=self.workdir, env=env, capture_output=True, text=True,
                              timeout=60)
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertIn("Die Seiten werden nach dem nächsten Lauf von tippspiel veröffentlicht, "
                      f"oder gleich mit: tippspiel veroeffentlichen -C {pool}",
                      " ".join(done.stdout.split()))
        self.assertIn("Hinrunde", read(os.path.join(pages, "tortip.txt")).decode())
        self.assertEqual(self.calls(pool), [pages])
        # The next run changes no page itself and publishes the mend; the one after that has
        # nothing to publish.
        for run, said in ((1, "Seiten seit dem letzten Lauf neu geschrieben; sie werden "
                              "veröffentlicht"), (2, None)):
            with self.subTest(run=run), launcher(pool) as term:
                term.wait_for("Programm beenden")
                term.send("P")
                self.assertEqual(term.wait_exit(), 0)
                screen = "\n".join(term.wait_for("[program ended]"))
                if said:
                    self.assertIn(said, screen)
                    self.assertIn("Seiten veröffentlicht", screen)
                else:
                    self.assertNotIn("veröffentlich", screen)
                self.assertEqual(self.calls(pool), [pages, pages])
                self.assertFalse(os.path.exists(os.path.join(pool, "veroeffentlichen.ausstehend")))

    def test_a_command_that_is_not_the_organisers_own_is_not_run(self):
        def writable_by_others(pool, command):
            os.chmod(command, 0o775)

        def a_link(pool, command):
            os.rename(command, os.path.join(pool, "echt"))
            os.symlink("echt", command)

        def a_writable_pool(pool, command):
            os.chmod(pool, 0o777)

        cases = [
            (writable_by_others, "veroeffentlichen darf auch von anderen geändert werden"),
            (a_link, "veroeffentlichen ist ein Verweis"),
            (a_writable_pool, "das Verzeichnis {pool} darf auch von anderen geändert werden"),
        ]
        for spoil, why in cases:
            with self.subTest(spoil.__name__):
                pool = tempfile.mkdtemp(dir=self.workdir)
                spoil(pool, self.publisher(pool))
                with launcher(pool) as term:
                    term.wait_for("Programm beenden")
                    write_page(term)
                    term.send("P")
                    self.assertEqual(term.wait_exit(), 0)
                    term.wait_for("[program ended]")
                    # (The line is broken to fit the terminal.)
                    self.assertIn(f"Nicht veröffentlicht: {why.format(pool=pool)}",
                                  " ".join(term.stderr().split()))
                self.assertEqual(self.calls(pool), [])

    def test_the_program_ends_the_printer_on_every_way_out(self):
        """The program's status becomes the launcher's; a signal to the launcher ends the
        program first; a closed terminal still publishes what was written."""
        cases = [("the program killed", "program", signal.SIGKILL, 128 + signal.SIGKILL),
                 ("the launcher terminated", "launcher", signal.SIGTERM, 128 + signal.SIGTERM),
                 ("the terminal closed", "terminal", None, None)]
        for what, target, sig, status in cases:
            with self.subTest(what):
                pool = tempfile.mkdtemp(dir=self.workdir)
                self.publisher(pool)
                term = launcher(pool).start()
                try:
                    term.wait_for("Programm beenden")
                    write_page(term)
                    (program,) = processes_in(pool, "VINDEL01")
                    if target == "program":
                        os.kill(program, sig)
                    elif target == "launcher":
                        (launcher_pid,) = processes_in(pool, "tippspiel")
                        os.kill(launcher_pid, sig)
                    else:
                        term.tmux("kill-server")
                    if status is not None:
                        self.assertEqual(term.wait_exit(), status)
                    deadline = time.monotonic() + 5
                    while process_alive(program) and time.monotonic() < deadline:
                        time.sleep(0.05)
                    self.assertFalse(process_alive(program))
                    self.assertEqual(wait_for_no_spooler(pool), [])
                    if target == "terminal":
                        deadline = time.monotonic() + 5
                        while not self.calls(pool) and time.monotonic() < deadline:
                            time.sleep(0.05)
                        self.assertEqual(self.calls(pool), [os.path.join(pool, "D", "HTML")])
                finally:
                    term.stop()


class OtherUsers(unittest.TestCase):
    """A shared pool: the command of another user is not run, one's own is."""

    def setUp(self):
        if os.geteuid() != 0 or shutil.which("useradd") is None or shutil.which("setpriv") is None:
            self.skipTest("needs root, useradd and setpriv to act as two users")
        self.workdir = tempfile.mkdtemp(prefix="pool-users-")
        os.chmod(self.workdir, 0o755)
        self.addCleanup(shutil.rmtree, self.workdir, ignore_errors=True)
        self.users = []
        for role in ("org", "fremd"):
            name = f"tipp{role}{os.getpid() % 100000}"
            subprocess.run(["useradd", "--no-create-home", "--shell", "/usr/sbin/nologin", name],
                           check=True, capture_output=True)
            self.addCleanup(subprocess.run, ["userdel", name], capture_output=True)
            self.users.append(name)

    def test_only_the_organisers_own_command_runs(self):
        organiser, stranger = self.users
        for owner, runs in ((organiser, True), (stranger, False), ("root", True)):
            with self.subTest(owner=owner):
                pool = tempfile.mkdtemp(dir=self.workdir)
                entry = pwd.getpwnam(organiser)
                os.chown(pool, entry.pw_uid, entry.pw_gid)
                command = os.path.join(pool, "veroeffentlichen")
                with open(command, "w") as f:
                    f.write(RECORDING.format(status=0))
                os.chmod(command, 0o755)
                owner_entry = pwd.getpwnam(owner)
                os.chown(command, owner_entry.pw_uid, owner_entry.pw_gid)
                # The record of calls is the organiser's to write.
                open(os.path.join(pool, "aufrufe"), "w").close()
                for name in ("aufrufe", "D", "D/HTML"):
                    os.makedirs(os.path.join(pool, "D", "HTML"), exist_ok=True)
                    os.chown(os.path.join(pool, name), entry.pw_uid, entry.pw_gid)
                with launcher(pool, user=organiser) as term:
                    term.wait_for("Programm beenden")
                    write_page(term)
                    term.send("P")
                    self.assertEqual(term.wait_exit(), 0)
                    screen = "\n".join(term.wait_for("[program ended]"))
                    stderr = term.stderr()
                calls = read(os.path.join(pool, "aufrufe")).decode().splitlines()
                self.assertEqual(calls, [os.path.join(pool, "D", "HTML")] if runs else [])
                if runs:
                    self.assertIn("Seiten veröffentlicht", screen)
                else:
                    self.assertIn(f"Nicht veröffentlicht: veroeffentlichen gehört {stranger}, "
                                  f"nicht {organiser}", " ".join(stderr.split()))


if __name__ == "__main__":
    tui.main()
