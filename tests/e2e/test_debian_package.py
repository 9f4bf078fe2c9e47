"""The Debian package as an administrator meets it: made by scripts/package.sh (Debian's build
flags, cpack), its programs read back as ELF files, checked with lintian --pedantic, installed
with apt-get into a system that leaves out /usr/share/doc (dpkg's path-exclude, as minimal and
container images do), the launcher started from the PATH in a fresh directory (the pool gets its
style sheet and season files, a report printed as a PDF, the page written), the German manual
page shown, removed again.
Needs dpkg-dev, lintian and readelf; installing needs root and apt-get. Skipped with a message
otherwise."""

import fcntl
import glob
import gzip
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(__file__))
import tui  # noqa: E402
from test_launcher import wait_for_no_spooler, write_page  # noqa: E402
from test_start_spooler import wait_for_pdfs  # noqa: E402

PACKAGE = "tippspiel"
SOURCE = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
PROGRAMS = ["VINDEL01", "marost01", "escp2pdf", "tippspiel"]
ELF_FILES = ["usr/bin/VINDEL01", "usr/bin/marost01", "usr/bin/escp2pdf",
             "usr/lib/tippspiel/tippspiel-werkzeug",
             "usr/lib/tippspiel/modules/tippspiel-unicode.so"]
FORTIFIED_CALLS = ["usr/bin/VINDEL01", "usr/bin/marost01",
                   "usr/lib/tippspiel/modules/tippspiel-unicode.so"]
TEMPLATES = {"VINDEL01.toml": "seasons", "marost01.toml": "seasons", "formate.css": "web",
             "butips.htm": "web"}
MANUAL_PAGES = ["man1/VINDEL01.1.gz", "man1/marost01.1.gz", "man1/escp2pdf.1.gz",
                "man1/tippspiel.1.gz", "man5/tippspiel-saison.5.gz"]
DOCUMENTATION = {"copyright", "changelog.gz", "README.md.gz"}
# What a minimal image leaves out; dpkg takes it on the command line as from dpkg.cfg.d.
WITHOUT_DOC = "DPkg::Options::=--path-exclude=/usr/share/doc/*"
# apt-get waits this long for the package lock that another installation may hold.
APT = ["apt-get", "-o", "DPkg::Lock::Timeout=300", "-y", "-q"]


def installed():
    status = subprocess.run(["dpkg-query", "-W", "-f=${Status}", PACKAGE],
                            capture_output=True, text=True).stdout
    return "install ok installed" in status


def run(*command, env=None):
    result = subprocess.run(command, capture_output=True, text=True,
                            env={**os.environ, "DEBIAN_FRONTEND": "noninteractive", **(env or {})})
    if result.returncode != 0:
        raise AssertionError(f"{' '.join(command)} failed:\n{result.stdout}{result.stderr}")
    return result.stdout


def source_file(name):
    with open(os.path.join(SOURCE, TEMPLATES[name], name), "rb") as f:
        return f.read()


class DebianPackage(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        missing = [tool for tool in ("cmake", "cpack", "dpkg-buildflags", "dpkg-deb", "lintian",
                                     "readelf") if shutil.which(tool) is None]
        if missing:
            raise unittest.SkipTest(f"{', '.join(missing)} not found: no package is made here")
        cls.output = tempfile.mkdtemp(prefix="package-")
        # The package's own build, as a packager makes it.
        options = []
        if shutil.which("ccache"):
            options.append("-DCMAKE_CXX_COMPILER_LAUNCHER=ccache")
        cls.build = os.path.join(cls.output, "build")
        run(os.path.join(SOURCE, "scripts", "package.sh"), cls.build, *options)
        debs = glob.glob(os.path.join(cls.build, "*.deb"))
        assert len(debs) == 1, debs
        cls.deb = debs[0]
        cls.tree = os.path.join(cls.output, "tree")
        run("dpkg-deb", "-x", cls.deb, cls.tree)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.output, ignore_errors=True)

    def in_tree(self, path):
        return os.path.join(self.tree, path)

    def test_control_fields(self):
        field = lambda name: run("dpkg-deb", "-f", self.deb, name).strip()  # noqa: E731
        self.assertEqual(field("Package"), PACKAGE)
        self.assertEqual(field("Version"), tui.project_version())
        self.assertTrue(field("Maintainer"))
        self.assertIn("prediction pool", field("Description"))
        depends = field("Depends")
        for library in ("libncursesw6", "libcairo2", "libsqlite3-0", "fonts-dejavu-core",
                        "libcurl4", "libsimdjson", "ca-certificates"):
            self.assertIn(library, depends)
        self.assertEqual(field("Recommends"), "cups-client")

    def test_built_with_debian_build_flags_and_stripped(self):
        # Every compilation of the package's build had the hardening flags.
        with open(os.path.join(self.build, "compile_commands.json")) as f:
            commands = json.load(f)
        self.assertTrue(commands)
        for entry in commands:
            for flag in ("-D_FORTIFY_SOURCE=", "-fstack-protector-strong"):
                self.assertIn(flag, entry["command"], entry["file"])
        for path in ELF_FILES:
            with self.subTest(path=path):
                elf = self.in_tree(path)
                dynamic = run("readelf", "-d", "-W", elf)
                self.assertRegex(dynamic, r"\(FLAGS\)\s+BIND_NOW")
                self.assertIn("GNU_RELRO", run("readelf", "-l", "-W", elf))
                symbols = run("readelf", "--dyn-syms", "-W", elf)
                self.assertIn("__stack_chk_fail", symbols)
                if not path.endswith(".so"):
                    self.assertRegex(dynamic, r"\(FLAGS_1\)\s+Flags:.* PIE")
                # The checked forms of the fortified calls whose bounds are known only at run
                # time. The converter's are all proven in bounds at compile time (see
                # package/lintian-overrides), and the tool makes no such call.
                if path in FORTIFIED_CALLS:
                    self.assertRegex(symbols, r"__\w+_chk\b")
                sections = re.findall(r"\]\s+(\.\S+)", run("readelf", "-S", "-W", elf))
                self.assertNotIn(".comment", sections)
                self.assertNotIn(".note", sections)
                self.assertNotIn(".debug_info", sections)
                self.assertNotIn(".symtab", sections)
        if shutil.which("hardening-check"):
            report = subprocess.run(["hardening-check", *map(self.in_tree, ELF_FILES)],
                                    capture_output=True, text=True).stdout
            for feature in ("Stack protected", "Read-only relocations", "Immediate binding"):
                self.assertEqual(report.count(f" {feature}: yes"), len(ELF_FILES), report)
            self.assertEqual(report.count(" Position Independent Executable: yes"),
                             len(ELF_FILES) - 1, report)

    def test_cpack_refuses_a_build_without_the_flags(self):
        """cpack on the test build (no Debian flags) makes no package."""
        result = subprocess.run(
            ["cpack", "-G", "DEB", "--config",
             os.path.join(tui.build_dir(), "CPackConfig.cmake"), "-B",
             os.path.join(self.output, "refused")], capture_output=True, text=True)
        self.assertNotEqual(result.returncode, 0)
        self.assertIn("-DDEBIAN_BUILD_FLAGS=ON", result.stdout + result.stderr)
        self.assertEqual(glob.glob(os.path.join(self.output, "refused", "*.deb")), [])

    def test_lintian_pedantic_finds_nothing(self):
        """Every tag lintian still has is overridden, each override under a comment that says
        why; an override that matches nothing would be a tag of its own."""
        result = subprocess.run(["lintian", "--pedantic", "--display-info", self.deb],
                                capture_output=True, text=True)
        tags = [line for line in result.stdout.splitlines() if re.match(r"[EWIPXO]: ", line)]
        self.assertEqual(tags, [], result.stdout + result.stderr)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        with open(self.in_tree(f"usr/share/lintian/overrides/{PACKAGE}")) as f:
            lines = f.read().splitlines()
        for number, line in enumerate(lines):
            if line.startswith(f"{PACKAGE}:"):
                self.assertTrue(lines[number - 1].startswith(("#", f"{PACKAGE}:")), line)

    def test_files_documentation_and_manual_pages(self):
        for program in PROGRAMS:
            self.assertTrue(os.access(self.in_tree(f"usr/bin/{program}"), os.X_OK), program)
        # What the launcher needs lies outside the documentation, which may be left out.
        with open(self.in_tree("usr/bin/tippspiel")) as launcher:
            self.assertNotIn("share/doc/tippspiel", launcher.read())
        for name in TEMPLATES:
            with open(self.in_tree(f"usr/share/tippspiel/templates/{name}"), "rb") as f:
                self.assertEqual(f.read(), source_file(name), name)
        self.assertEqual(set(os.listdir(self.in_tree(f"usr/share/doc/{PACKAGE}"))),
                         DOCUMENTATION)
        with gzip.open(self.in_tree(f"usr/share/doc/{PACKAGE}/README.md.gz"), "rb") as readme, \
                open(os.path.join(SOURCE, "README.md"), "rb") as f:
            self.assertEqual(readme.read(), f.read())
        # English the standard, German beside it; one footer with the version and the date.
        footers = set()
        for language in ("", "de/"):
            for page in MANUAL_PAGES:
                with self.subTest(page=language + page):
                    with gzip.open(self.in_tree(f"usr/share/man/{language}{page}"), "rt") as f:
                        heading = f.readline().split('"')
                    self.assertEqual(heading[0].split()[0], ".TH")
                    footers.add((heading[0].split()[3], heading[1]))
        self.assertEqual(len(footers), 1, footers)
        date, source = footers.pop()
        self.assertRegex(date, r"^\d{4}-\d\d-\d\d$")
        self.assertEqual(source, f"Tippspiel {tui.project_version()}")

    def test_installs_without_doc_runs_from_the_path_and_removes(self):
        missing = [tool for tool in ("dpkg", "apt-get", "man") if shutil.which(tool) is None]
        if missing:
            self.skipTest(f"{', '.join(missing)} not found: the package cannot be installed here")
        if os.geteuid() != 0:
            self.skipTest("installing a package needs root")
        # One installation of the package at a time on the machine, across test runs.
        lock = open(os.path.join(tempfile.gettempdir(), f"{PACKAGE}-package-test.lock"), "w")
        self.addCleanup(lock.close)
        fcntl.flock(lock, fcntl.LOCK_EX)
        if installed():
            self.skipTest(f"{PACKAGE} is installed on this machine already; not replacing it")
        self.addCleanup(lambda: installed() and run("dpkg", "-r", PACKAGE))
        run(*APT, "-o", WITHOUT_DOC, "install", self.deb)
        self.assertTrue(installed())
        self.assertFalse(os.path.exists(f"/usr/share/doc/{PACKAGE}/copyright"))
        self.assertFalse(glob.glob("/usr/share/doc/tippspiel/**/*.toml", recursive=True))
        for page in MANUAL_PAGES:
            self.assertTrue(os.path.isfile(f"/usr/share/man/de/{page}"), page)

        self.assertEqual(shutil.which("tippspiel"), "/usr/bin/tippspiel")
        workdir = tempfile.mkdtemp(prefix="pool-package-")
        self.addCleanup(shutil.rmtree, workdir, ignore_errors=True)
        pool = os.path.join(workdir, "tippspiel")
        with tui.Terminal(shutil.which("tippspiel"), workdir=workdir,
                          args=["--neu", pool]) as term:
            screen = term.wait_for("Programm beenden")
            self.assertIn("Tore eingeben", "\n".join(screen))
            term.send("d")
            wait_for_pdfs(pool, 1)
            write_page(term)
            term.send("P")
            self.assertEqual(term.wait_exit(), 0)
            self.assertEqual(term.stderr(), "")
        self.assertEqual(wait_for_no_spooler(pool), [])
        self.assertTrue(os.path.isfile(os.path.join(pool, "D", "HTML", "tortip.htm")))
        for name in TEMPLATES:
            installed_as = glob.glob(os.path.join(pool, "**", name), recursive=True)
            self.assertEqual(len(installed_as), 1, name)
            with open(installed_as[0], "rb") as copy:
                self.assertEqual(copy.read(), source_file(name), name)

        manual = {"MANWIDTH": "80", "LC_ALL": "C.UTF-8", "MAN_KEEP_FORMATTING": ""}
        german = run("man", "-L", "de", "-P", "cat", "tippspiel-saison", env=manual)
        self.assertIn("BEZEICHNUNG", german)
        self.assertIn("tippschein_an", german)
        english = run("man", "-L", "C", "-P", "cat", "5", "tippspiel-saison", env=manual)
        self.assertIn("NAME", english)
        self.assertNotIn("BEZEICHNUNG", english)

        run(*APT, "remove", PACKAGE)
        self.assertFalse(installed())
        for program in PROGRAMS:
            self.assertIsNone(shutil.which(program))
            self.assertFalse(os.path.exists(f"/usr/bin/{program}"))
        self.assertFalse(os.path.exists("/usr/share/tippspiel"))


if __name__ == "__main__":
    tui.main()
