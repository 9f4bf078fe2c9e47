"""./start.sh on a fresh copy of the checkout, as a new organiser meets it: the build shown while it
runs, only the three programs built (optimised, no tests), then the menu in the pool pool/."""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(__file__))
import tui  # noqa: E402

SOURCE = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def fresh_checkout(into):
    """The tracked files as they are in the working tree, without anything built."""
    names = subprocess.run(["git", "-C", SOURCE, "ls-files", "-z"], capture_output=True,
                           check=True).stdout.decode().split("\0")
    for name in filter(None, names):
        source = os.path.join(SOURCE, name)
        if not os.path.lexists(source):
            continue
        target = os.path.join(into, name)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        shutil.copy2(source, target, follow_symlinks=False)


class StartScript(unittest.TestCase):
    def setUp(self):
        if shutil.which("git") is None or not os.path.exists(os.path.join(SOURCE, ".git")):
            self.skipTest("not a git checkout: nothing to copy as a fresh one")
        self.checkout = tempfile.mkdtemp(prefix="start-")
        self.addCleanup(shutil.rmtree, self.checkout, ignore_errors=True)
        fresh_checkout(self.checkout)

    def test_a_fresh_checkout_shows_its_build_and_builds_only_the_programs(self):
        seen = set()
        with tui.Terminal(os.path.join(self.checkout, "start.sh"), workdir=self.checkout) as term:
            deadline = time.monotonic() + 170
            while True:
                text = "\n".join(term.screen())
                if "Baue VINDEL01, marost01 und escp2pdf" in text:
                    seen.add("Baue")
                if re.search(r"\[\s*\d+(/\d+|%)\]", text):
                    seen.add("progress")
                if "Programm beenden" in text:
                    break
                self.assertLess(time.monotonic(), deadline, f"no menu; screen:\n{text}")
                time.sleep(0.05)
            term.send("P")
            self.assertEqual(term.wait_exit(), 0)
        self.assertEqual(seen, {"Baue", "progress"})

        build = os.path.join(self.checkout, "build-start")
        for program in ("VINDEL01", "marost01", "escp2pdf"):
            self.assertTrue(os.access(os.path.join(build, program), os.X_OK), program)
        with open(os.path.join(build, "CMakeCache.txt")) as f:
            cache = f.read()
        self.assertIn("CMAKE_BUILD_TYPE:STRING=Release", cache)
        self.assertIn("BUILD_TESTING:BOOL=OFF", cache)
        # Nothing else was built: no unit tests, no other build directory, no compressed pages.
        built = {name for folder, _, files in os.walk(build) for name in files}
        self.assertNotIn("unit_tests", built)
        self.assertFalse(any(name.endswith(".1.gz") for name in built))
        self.assertEqual(sorted(name for name in os.listdir(self.checkout)
                                if name.startswith("build")), ["build-start"])
        self.assertTrue(os.path.isfile(os.path.join(self.checkout, "pool", "D", "HTML",
                                                    "formate.css")))


if __name__ == "__main__":
    tui.main()
