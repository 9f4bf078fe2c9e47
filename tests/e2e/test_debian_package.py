"""The Debian package as an administrator meets it: made with cpack from the build directory,
installed with apt-get, VINDEL01 started from the PATH in a fresh pool directory, removed again.
Needs root, dpkg and apt-get; skipped with a message otherwise."""

import fcntl
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(__file__))
import tui  # noqa: E402

PACKAGE = "tippspiel"
SOURCE = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
PROGRAMS = ["VINDEL01", "marost01", "escp2pdf"]
EXAMPLES = {"VINDEL01.toml": "seasons", "marost01.toml": "seasons", "formate.css": "web",
            "butips.htm": "web"}
# apt-get waits this long for the package lock that another installation may hold.
APT = ["apt-get", "-o", "DPkg::Lock::Timeout=300", "-y", "-q"]


def installed():
    status = subprocess.run(["dpkg-query", "-W", "-f=${Status}", PACKAGE],
                            capture_output=True, text=True).stdout
    return "install ok installed" in status


def run(*command):
    result = subprocess.run(command, capture_output=True, text=True,
                            env={**os.environ, "DEBIAN_FRONTEND": "noninteractive"})
    if result.returncode != 0:
        raise AssertionError(f"{' '.join(command)} failed:\n{result.stdout}{result.stderr}")
    return result.stdout


def project_version():
    with open(os.path.join(tui.build_dir(), "CMakeCache.txt")) as cache:
        for line in cache:
            if line.startswith("CMAKE_PROJECT_VERSION:"):
                return line.strip().split("=", 1)[1]
    raise AssertionError("no project version in CMakeCache.txt")


class DebianPackage(unittest.TestCase):
    def setUp(self):
        missing = [tool for tool in ("cpack", "dpkg", "dpkg-deb", "apt-get")
                   if shutil.which(tool) is None]
        if missing:
            self.skipTest(f"{', '.join(missing)} not found: the package cannot be installed here")
        if os.geteuid() != 0:
            self.skipTest("installing a package needs root")
        # One installation of the package at a time on the machine, across test runs.
        self.lock = open(os.path.join(tempfile.gettempdir(), f"{PACKAGE}-package-test.lock"), "w")
        self.addCleanup(self.lock.close)
        fcntl.flock(self.lock, fcntl.LOCK_EX)
        if installed():
            self.skipTest(f"{PACKAGE} is installed on this machine already; not replacing it")
        self.output = tempfile.mkdtemp(prefix="package-")
        self.addCleanup(shutil.rmtree, self.output, ignore_errors=True)

    def make_package(self):
        run("cpack", "-G", "DEB", "--config", os.path.join(tui.build_dir(), "CPackConfig.cmake"),
            "-B", self.output)
        debs = [name for name in os.listdir(self.output) if name.endswith(".deb")]
        self.assertEqual(len(debs), 1, debs)
        return os.path.join(self.output, debs[0])

    def check_control(self, deb):
        field = lambda name: run("dpkg-deb", "-f", deb, name).strip()  # noqa: E731
        self.assertEqual(field("Package"), PACKAGE)
        self.assertEqual(field("Version"), project_version())
        self.assertTrue(field("Maintainer"))
        self.assertIn("prediction pool", field("Description"))
        depends = field("Depends")
        for library in ("libncursesw6", "libcairo2", "libsqlite3-0", "fonts-dejavu-core"):
            self.assertIn(library, depends)
        self.assertEqual(field("Recommends"), "cups-client")

    def check_files(self):
        files = set(run("dpkg", "-L", PACKAGE).split())
        for program in PROGRAMS:
            self.assertIn(f"/usr/bin/{program}", files)
            self.assertIn(f"/usr/share/man/man1/{program}.1", files)
        for name, directory in EXAMPLES.items():
            path = f"/usr/share/doc/{PACKAGE}/examples/{name}"
            self.assertIn(path, files)
            with open(path, "rb") as shipped, open(os.path.join(SOURCE, directory, name), "rb") as f:
                self.assertEqual(shipped.read(), f.read(), path)

    def test_installs_runs_from_the_path_and_removes(self):
        deb = self.make_package()
        self.check_control(deb)
        self.addCleanup(lambda: installed() and run("dpkg", "-r", PACKAGE))
        run(*APT, "install", deb)
        self.assertTrue(installed())
        self.check_files()

        self.assertEqual(shutil.which("VINDEL01"), "/usr/bin/VINDEL01")
        with tui.Terminal(shutil.which("VINDEL01")) as term:
            screen = term.wait_for("Programm beenden")
            self.assertIn("Tore eingeben", "\n".join(screen))
            term.send("P")
            self.assertEqual(term.wait_exit(), 0)
            self.assertEqual(term.stderr(), "")

        run(*APT, "remove", PACKAGE)
        self.assertFalse(installed())
        for program in PROGRAMS:
            self.assertIsNone(shutil.which(program))
            self.assertFalse(os.path.exists(f"/usr/bin/{program}"))


if __name__ == "__main__":
    tui.main()
