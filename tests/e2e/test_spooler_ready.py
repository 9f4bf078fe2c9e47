"""The spooler says when it reads LPT1: a line on the descriptor of --ready-fd, after which a
writer that does not wait finds LPT1's reader; a spooler that cannot read LPT1 closes the
descriptor without the line, so that who waits for it learns that at once."""

import errno
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(__file__))
import escp_pages  # noqa: E402
import tui  # noqa: E402


class Ready(unittest.TestCase):
    def start(self, workdir):
        """The spooler in workdir with --ready-fd; the first line it writes there ("" for none)."""
        read_end, write_end = os.pipe()
        spooler = subprocess.Popen(
            [escp_pages.escp2pdf(), "--watch", "LPT1", "--to", "Druck", "--ready-fd",
             str(write_end)], cwd=workdir, pass_fds=(write_end,), stdin=subprocess.DEVNULL,
            stderr=subprocess.PIPE, text=True)
        os.close(write_end)
        self.addCleanup(spooler.stderr.close)
        with os.fdopen(read_end) as ready:
            return spooler, ready.readline()

    def workdir(self):
        workdir = tempfile.mkdtemp(prefix="spooler-ready-")
        self.addCleanup(shutil.rmtree, workdir, ignore_errors=True)
        return workdir

    def test_the_line_comes_once_lpt1_has_its_reader(self):
        workdir = self.workdir()
        fifo = os.path.join(workdir, "LPT1")
        os.mkfifo(fifo, 0o600)  # as the spooler of an earlier run left it, unread
        with self.assertRaises(OSError) as unread:
            os.open(fifo, os.O_WRONLY | os.O_NONBLOCK)
        self.assertEqual(unread.exception.errno, errno.ENXIO)
        spooler, line = self.start(workdir)
        try:
            self.assertEqual(line, "bereit\n")
            os.close(os.open(fifo, os.O_WRONLY | os.O_NONBLOCK))
        finally:
            spooler.terminate()
            self.assertEqual(spooler.wait(timeout=10), 0)

    def test_a_spooler_that_cannot_read_lpt1_closes_the_descriptor_without_the_line(self):
        workdir = self.workdir()
        with open(os.path.join(workdir, "LPT1"), "w") as planted:
            planted.write("kein FIFO")
        spooler, line = self.start(workdir)
        self.assertEqual(line, "")
        self.assertNotEqual(spooler.wait(timeout=10), 0)
        self.assertIn("LPT1 ist kein FIFO", spooler.stderr.read())


if __name__ == "__main__":
    tui.main()
