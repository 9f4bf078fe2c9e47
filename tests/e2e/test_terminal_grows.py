"""A terminal smaller than 80x25 is first asked to grow (the window operation CSI 8 ; rows ;
columns t): one that does shows the program at once, one that does not gets the notice with the
size it has. Each program runs in a pseudo terminal of the test's own, which plays the terminal
and resizes itself, or not, when asked."""

import fcntl
import os
import pty
import select
import shutil
import struct
import sys
import tempfile
import termios
import time
import unittest

sys.path.insert(0, os.path.dirname(__file__))
import tui  # noqa: E402

MENU = b"beenden"  # "Programm beenden", its hotkey letter drawn in a colour of its own
NOTICE = "Bitte das Fenster auf mindestens 80 × 25 Zeichen vergrößern.".encode()


def set_size(fd, columns, rows):
    fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", rows, columns, 0, 0))


class PseudoTerminal:
    """The program on a pseudo terminal of columns x rows; what it writes is kept as it comes."""

    def __init__(self, program, workdir, columns, rows):
        pid, fd = pty.fork()
        if pid == 0:  # the program, with the pseudo terminal as its controlling terminal
            try:
                set_size(0, columns, rows)
                os.chdir(workdir)
                os.environ["TERM"] = "xterm-256color"
                os.execv(program, [program])
            finally:
                os._exit(127)
        self.pid, self.fd, self.output = pid, fd, b""

    def read_until(self, predicate, what, timeout=10.0):
        """Reads the program's output until predicate holds for all of it so far."""
        deadline = time.monotonic() + timeout
        while not predicate(self.output):
            left = deadline - time.monotonic()
            if left <= 0:
                raise AssertionError(f"{what} not seen; output: {self.output[-2000:]!r}")
            if select.select([self.fd], [], [], left)[0]:
                try:
                    chunk = os.read(self.fd, 65536)
                except OSError:  # the program has ended and closed the terminal
                    chunk = b""
                if not chunk:
                    raise AssertionError(f"{what} not seen before the end: {self.output[-2000:]!r}")
                self.output += chunk
        return self.output

    def quit(self):
        """"Programm beenden" from the menu; the exit status."""
        os.write(self.fd, b"P")
        try:
            while os.read(self.fd, 65536):
                pass
        except OSError:
            pass
        _, status = os.waitpid(self.pid, 0)
        os.close(self.fd)
        return os.waitstatus_to_exitcode(status)


class TerminalGrows(unittest.TestCase):
    def start(self, program, columns, rows):
        workdir = tempfile.mkdtemp(prefix="pool-grows-")
        self.addCleanup(shutil.rmtree, workdir, ignore_errors=True)
        os.makedirs(os.path.join(workdir, "D", "HTML"))
        return PseudoTerminal(os.path.join(tui.build_dir(), program), workdir, columns, rows)

    def test_asked_to_grow_first(self):
        cases = [
            # (columns, rows, the request, the terminal grows to)
            (80, 24, b"\x1b[8;25;80t", (80, 25)),
            (100, 20, b"\x1b[8;25;100t", (100, 25)),
            (40, 30, b"\x1b[8;30;80t", (80, 30)),
        ]
        for program in ("VINDEL01", "marost01"):
            for columns, rows, request, grown in cases:
                with self.subTest(program=program, size=(columns, rows)):
                    term = self.start(program, columns, rows)
                    term.read_until(lambda out: request in out, "the request to grow")
                    set_size(term.fd, *grown)
                    output = term.read_until(lambda out: MENU in out, "the menu")
                    self.assertNotIn(NOTICE, output)
                    self.assertEqual(output.count(b"\x1b[8;"), 1)
                    self.assertEqual(term.quit(), 0)

    def test_a_terminal_that_stays_small_gets_the_notice_with_its_size(self):
        for program in ("VINDEL01", "marost01"):
            with self.subTest(program=program):
                term = self.start(program, 80, 24)
                found = "Das Fenster hat 80 × 24 Zeichen.".encode()
                output = term.read_until(lambda out: found in out, "the notice")
                self.assertLess(output.index(b"\x1b[8;25;80t"), output.index(NOTICE))
                self.assertLess(output.index(NOTICE), output.index(found))
                self.assertNotIn(MENU, output)
                # Made larger by hand: the program, and no second request.
                set_size(term.fd, 80, 25)
                output = term.read_until(lambda out: MENU in out, "the menu")
                self.assertEqual(output.count(b"\x1b[8;"), 1)
                self.assertEqual(term.quit(), 0)

    def test_a_terminal_large_enough_is_asked_nothing(self):
        for program in ("VINDEL01", "marost01"):
            with self.subTest(program=program):
                term = self.start(program, 80, 25)
                output = term.read_until(lambda out: MENU in out, "the menu")
                self.assertNotIn(b"\x1b[8;", output)
                self.assertEqual(term.quit(), 0)


if __name__ == "__main__":
    tui.main()
