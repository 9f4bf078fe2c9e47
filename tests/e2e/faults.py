"""What the fault journeys share: both programs' files and screens, the check that the terminal
came back as it was and that nothing on disk changed, and a small disk of its own that can be
filled or made read-only."""

import os
import shutil
import stat
import subprocess
import tempfile

import tui

FIRST_START_COLOURS = bytes([7, 0, 14, 0, 0, 7, 4, 0, 4, 7] + [7, 0] * 25)
# Grey on blue for normal text, so that a loaded colour file shows on every screen.
STORED_COLOURS = bytes([7, 1]) + FIRST_START_COLOURS[2:]


def menu_shown(screen):
    return "Programm beenden" in screen[18]


class Program:
    def __init__(self, name, data_file, data_size, stored_data, page, first_item, not_ready,
                 entry_shown, field_shown, field_key):
        self.name, self.data_file, self.data_size = name, data_file, data_size
        self.stored_data = stored_data
        self.colour_file = name + ".COL"
        self.page = page
        self.first_item, self.not_ready = first_item, not_ready
        self.entry_shown, self.field_shown, self.field_key = entry_shown, field_shown, field_key

    def screens(self):
        """(name, keys from the main menu, test that the screen is there), one per screen."""
        return [
            ("main menu", [], menu_shown),
            ("entry", ["T"], self.entry_shown),
            ("entry with a field open", ["T", self.field_key], self.field_shown),
            ("standings", ["S"], lambda s: s[0].startswith("Pl. Name")),
            ("tips", ["i"], lambda s: s[24].startswith("Bild unten")),
            ("printer not switched on", ["A"], lambda s: any(self.not_ready in line for line in s)),
            ("date of the page, field open", ["H"], lambda s: s[8].startswith("Aktuelles Datum:")),
            ("colour settings", ["F"], lambda s: s[12].strip() == "Zurück"),
            ("colour editor", ["F", "N"], lambda s: s[2][50:52] == "╔═"),
        ]

    def view_files(self):
        """What the page command writes beside the classic page: the history and the tippers'
        view with the tip form."""
        stem = self.page[:-len(".htm")]
        return (self.name + ".sqlite", stem + ".html", stem + ".txt", stem + "-verlauf.csv",
                stem + "-tippschein.html")

    def page_keys(self):
        """Keys that write the web page from the main menu: the date field opens with the
        hotkey as its first character."""
        return ["H", "1.1.", "enter"]


VINDEL01 = Program(
    "VINDEL01", "VINDEL01.DAT", 45, bytes(range(1, 46)), "D/HTML/tortip.htm", "Tore eingeben",
    "Drucker ist nicht eingeschaltet.",
    entry_shown=lambda s: s[24].startswith("Cursortasten: steuern"),
    # The first grid cell: name, club code, then the goals field at columns 19-20.
    field_shown=lambda s: s[24].startswith("Cursortasten") and s[1][18] == "9",
    field_key="9")

MAROST01 = Program(
    "marost01", "marost01.dat", 18, bytes(range(18, 0, -1)), "D/HTML/tabtip.htm",
    "Tabelle eingeben", "Der Drucker ist nicht eingeschaltet.",
    entry_shown=lambda s: not menu_shown(s) and all(line[21:23].strip().isdigit()
                                                     for line in s[2:20]),
    field_shown=lambda s: s[2][21] == "9",
    field_key="9")

PROGRAMS = (VINDEL01, MAROST01)

OLD_PAGE = b"<html>the page of last week</html>\r\n"


def prepare(directory, program, colours=True, data=True, page=True):
    """A working directory as the organiser has it: data file, colour file and last week's
    page; no printer."""
    os.makedirs(os.path.join(directory, "D", "HTML"), exist_ok=True)
    if data:
        write(directory, program.data_file, program.stored_data)
    if colours:
        write(directory, program.colour_file, STORED_COLOURS)
    if page:
        write(directory, program.page, OLD_PAGE)


def write(directory, name, data):
    with open(os.path.join(directory, name), "wb") as f:
        f.write(data)


def snapshot(directory):
    """Every entry under directory but the driver's own dot files: bytes for files, the kind
    for anything else."""
    found = {}
    for root, dirs, files in os.walk(directory):
        relative_root = os.path.relpath(root, directory)
        for name in dirs + files:
            if relative_root == "." and name.startswith("."):
                continue
            path = os.path.join(root, name)
            relative = os.path.normpath(os.path.join(relative_root, name))
            mode = os.lstat(path).st_mode
            if stat.S_ISREG(mode):
                with open(path, "rb") as f:
                    found[relative] = f.read()
            else:
                found[relative] = stat.filemode(mode)[0]
    return found


def terminal_state(term):
    """Whether the alternate screen is still in use, and whether the cursor is visible."""
    out = term.tmux("display-message", "-p", "#{alternate_on} #{cursor_flag}").stdout.split()
    return out[0] == "1", out[1] == "1"


def assert_restored(test, term):
    """The terminal modes as before the start, the normal screen back and the cursor shown."""
    test.assertTrue(term.terminal_restored(), "terminal modes differ from before the start")
    test.assertEqual(terminal_state(term), (False, True), "(alternate screen, cursor shown)")


def go_to(term, program, keys, shown, what):
    term.wait_for("Programm beenden")
    if keys:
        term.send(*keys)
    return term.wait_until(shown, what=f"{program.name}: {what}")


def report(number, file):
    text = {2: "Datei nicht gefunden", 3: "Verzeichnis nicht gefunden", 5: "Zugriff verweigert",
            100: "Datei kürzer als ihre Datensätze",
            101: "Schreibfehler (Datenträger voll oder E/A-Fehler)",
            110: "Verlaufsdatei nicht les- oder schreibbar",
            160: "Drucker während des Drucks ausgefallen"}[number]
    return f"Laufzeitfehler {number}: {text} ({file})\n"


class SmallDisk:
    """A tmpfs of its own in a private mount namespace, filled to the last block or made
    read-only, for one run of a program. The program runs in the disk's root; what is on the
    disk when it ends is copied out for the test to read. Works as root and, through a user
    namespace, as an ordinary user."""

    SIZE = "2m"
    _how = None

    @classmethod
    def how_to_mount(cls):
        """The unshare options that allow a mount here, or None."""
        if cls._how is None:
            cls._how = ""
            probe = tempfile.mkdtemp(prefix="pool-probe-")
            try:
                for options in (["-r", "-m"], ["-m"]):
                    run = subprocess.run(["unshare", *options, "mount", "-t", "tmpfs", "-o",
                                          "size=64k", "tmpfs", probe], capture_output=True)
                    if run.returncode == 0:
                        cls._how = options
                        break
            except OSError:
                pass
            finally:
                os.rmdir(probe)
        return cls._how or None

    def __init__(self, test, program, fill=None, free_bytes=0, read_only=False, inodes=None):
        """fill: None, "blocks" (the disk full but free_bytes) or "inodes" (no file can be
        created)."""
        options = self.how_to_mount()
        if options is None:
            test.skipTest("no tmpfs can be mounted here, neither as root nor in a user namespace")
        self.workdir = tempfile.mkdtemp(prefix="pool-disk-")
        test.addCleanup(shutil.rmtree, self.workdir, ignore_errors=True)
        self.seed = os.path.join(self.workdir, "seed")
        self.after = os.path.join(self.workdir, "after")
        disk = os.path.join(self.workdir, "disk")
        for d in (self.seed, self.after, disk):
            os.mkdir(d)
        program_path = os.path.join(tui.build_dir(), program.name)
        size = f"size={self.SIZE}" + (f",nr_inodes={inodes}" if inodes else "")
        fill_blocks = ""
        if fill == "blocks":
            fill_blocks = "dd if=/dev/zero of=.filler bs=4096 2>/dev/null || true\n"
            if free_bytes:
                fill_blocks += f"truncate -s -{free_bytes} .filler\n"
        elif fill == "inodes":
            fill_blocks = "i=0; while touch .inode$i 2>/dev/null; do i=$((i + 1)); done\n"
        inner = os.path.join(self.workdir, "on-small-disk.sh")
        with open(inner, "w") as f:
            f.write(f"""set -e
mount -t tmpfs -o {size} tmpfs '{disk}'
cp -a '{self.seed}/.' '{disk}/'
cd '{disk}'
{fill_blocks}{"mount -o remount,ro," + size + " tmpfs '" + disk + "'" if read_only else ""}
set +e
'{program_path}'
status=$?
cp -a '{disk}/.' '{self.after}/'
rm -f '{self.after}/.filler' '{self.after}'/.inode*
exit $status
""")
        self.wrapper = os.path.join(self.workdir, program.name)
        with open(self.wrapper, "w") as f:
            f.write(f"#!/bin/sh\nexec unshare {' '.join(options)} /bin/sh '{inner}'\n")
        os.chmod(self.wrapper, 0o755)

    def terminal(self):
        return tui.Terminal(self.wrapper, workdir=self.workdir)

    def files_after(self):
        return snapshot(self.after)

    def files_before(self):
        return snapshot(self.seed)


def write_protect(test, path):
    """Makes a file or directory unwritable for the program: by its mode for an ordinary user,
    by the immutable attribute for root, who ignores modes."""
    if os.geteuid() != 0:
        os.chmod(path, 0o555 if os.path.isdir(path) else 0o444)
        test.addCleanup(os.chmod, path, 0o755 if os.path.isdir(path) else 0o644)
        return
    try:
        run = subprocess.run(["chattr", "+i", path], capture_output=True, text=True)
    except OSError as error:
        test.skipTest(f"root cannot write-protect a file here: {error}")
    if run.returncode != 0:
        test.skipTest(f"root cannot write-protect a file here: {run.stderr.strip()}")
    test.addCleanup(subprocess.run, ["chattr", "-i", path], capture_output=True)


ORDINARY_USER = 65534  # nobody


def as_ordinary_user(test, workdir, program):
    """The program's path, or when the tests run as root a wrapper that runs it as nobody, for
    whom permission bits count; the working directory is then given to nobody."""
    path = os.path.join(tui.build_dir(), program.name)
    if os.geteuid() != 0:
        return path
    if shutil.which("setpriv") is None:
        test.skipTest("setpriv is needed to run the program as an ordinary user")
    for root, dirs, files in os.walk(workdir):
        for name in [root] + [os.path.join(root, n) for n in dirs + files]:
            os.lchown(name, ORDINARY_USER, ORDINARY_USER)
    wrapper_dir = tempfile.mkdtemp(prefix="pool-user-")
    test.addCleanup(shutil.rmtree, wrapper_dir, ignore_errors=True)
    wrapper = os.path.join(wrapper_dir, program.name)
    with open(wrapper, "w") as f:
        f.write(f"#!/bin/sh\nexec setpriv --reuid={ORDINARY_USER} --regid={ORDINARY_USER} "
                f"--clear-groups '{path}'\n")
    os.chmod(wrapper, 0o755)
    return wrapper
