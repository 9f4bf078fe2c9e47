"""Links in a pool directory that others may write to: one that another user planted (a data,
colour, season, lock or page file, the page folder, the printer) leads nowhere (run-time error 5
naming the file, nothing outside the pool read or changed), while the organiser's own links,
and those of the pool directory's owner, are followed as ever."""

import os
import shutil
import stat
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(__file__))
import faults  # noqa: E402
import pool_users  # noqa: E402
import tui  # noqa: E402

SEASONS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "seasons")
# A folder that the other users may write to, plain and with the sticky bit.
SHARED_MODES = {"world-writable": 0o777, "sticky": 0o1777}


def outside_files(program):
    """What the organiser keeps outside the pool, readable and writable by him alone."""
    with open(os.path.join(SEASONS, program.name + ".toml"), "rb") as f:
        season = f.read()
    page = os.path.basename(program.page)
    return {"goals": bytes([3] * program.data_size), "colours": faults.STORED_COLOURS,
            "season.toml": season, "page.htm": b"<html>not the pool's page</html>\r\n",
            os.path.join("html", page): b"<html>a page in another folder</html>\r\n"}


def planted_links(program):
    """(what, link in the pool, its target outside, refused at the start or when the page is
    written)."""
    return [
        ("data file", program.data_file, "goals", "start"),
        ("colour file", program.colour_file, "colours", "start"),
        ("season file", program.name + ".toml", "season.toml", "start"),
        ("lock file to a file not there", f".{program.name}.lock", "lock", "start"),
        ("lock file to a file", f".{program.name}.lock", "goals", "start"),
        ("printer", "LPT1", "goals", "start"),
        ("page", program.page, "page.htm", "page"),
        ("page folder", os.path.dirname(program.page), "html", "page"),
    ]


class PlantedLinks(unittest.TestCase):
    def shared_pool(self, program, mode, owner=None):
        """A pool whose folders (the pool, D/, D/HTML/) anyone may write to, beside a folder
        outside it; returns both."""
        base = tempfile.mkdtemp(prefix="pool-links-")
        self.addCleanup(shutil.rmtree, base, ignore_errors=True)
        os.chmod(base, 0o755)
        outside = os.path.join(base, "outside")
        for name, content in outside_files(program).items():
            os.makedirs(os.path.dirname(os.path.join(outside, name)), exist_ok=True)
            faults.write(outside, name, content)
            os.chmod(os.path.join(outside, name), 0o600)
        pool = os.path.join(base, "pool")
        faults.prepare(pool, program)
        for folder in (pool, os.path.join(pool, "D"), os.path.join(pool, "D", "HTML")):
            os.chmod(folder, mode)
            if owner is not None:
                os.chown(folder, owner.uid, owner.gid)
        return pool, outside

    @staticmethod
    def clear_the_place(pool, name):
        path = os.path.join(pool, name)
        if os.path.isdir(path) and not os.path.islink(path):
            shutil.rmtree(path)
        elif os.path.lexists(path):
            os.remove(path)

    def test_a_link_planted_by_another_user_is_refused_and_leads_nowhere(self):
        other = pool_users.made_user(self)
        for program in faults.PROGRAMS:
            for folder, mode in SHARED_MODES.items():
                for what, name, target, when in planted_links(program):
                    with self.subTest(program=program.name, folder=folder, link=what):
                        pool, outside = self.shared_pool(program, mode)
                        self.clear_the_place(pool, name)
                        other.run("ln", "-s", os.path.join(outside, target), name, cwd=pool)
                        self.assertEqual(os.lstat(os.path.join(pool, name)).st_uid, other.uid)
                        pool_before, outside_before = (faults.snapshot(pool),
                                                       faults.snapshot(outside))
                        with tui.Terminal(program.name, workdir=pool) as term:
                            if when == "page":
                                term.wait_for("Programm beenden")
                                term.send(*program.page_keys())
                            self.assertEqual(term.wait_exit(), 5)
                            named = program.page if when == "page" else name
                            self.assertEqual(term.stderr(), faults.report(5, named))
                            faults.assert_restored(self, term)
                        self.assertEqual(faults.snapshot(outside), outside_before)
                        self.assertEqual(faults.snapshot(pool), pool_before)
                        self.assertTrue(os.path.islink(os.path.join(pool, name)))

    def saved_through_links(self, program, pool, outside):
        """Starts the program, saves the data, the colours and the page, and checks that each
        went through its link into the file outside."""
        before = faults.snapshot(outside)
        with tui.Terminal(program.name, workdir=pool) as term:
            term.wait_for("Programm beenden")
            # The goals or places read through the link: 3 everywhere.
            term.send("i")
            tips = term.wait_until(lambda s: s[24].startswith("Bild unten"), what="tips")
            column = -3 if program is faults.VINDEL01 else -2
            rows = tips[2:22] if program is faults.VINDEL01 else tips[2:20]
            self.assertEqual({line.split()[column] for line in rows}, {"3"})
            term.send("escape")
            for keys in (["T", program.field_key, "enter", "escape"], ["F", "Z"],
                         program.page_keys()):
                term.wait_for("Programm beenden")
                term.send(*keys)
                term.wait_until(faults.menu_shown, what=f"menu after {keys[0]}")
            term.send("P")
            self.assertEqual(term.wait_exit(), 0)
            self.assertEqual(term.stderr(), "")
        after = faults.snapshot(outside)
        self.assertEqual(len(after["goals"]), program.data_size)
        self.assertNotEqual(after["goals"], before["goals"])
        page = os.path.join("html", os.path.basename(program.page))
        self.assertNotEqual(after[page], before[page])
        self.assertTrue(after[page].endswith(b"\r\n"))
        self.assertEqual(after["colours"], before["colours"])
        # Beside the classic page, through the same link, the tippers' view; a table with every
        # club on place 3 is no table and writes the classic page and the tip form only.
        view = {os.path.join("html", os.path.basename(name)) for name in program.view_files()
                if not name.endswith(".sqlite")
                and (program is faults.VINDEL01 or name.endswith("-tippschein.html"))}
        self.assertEqual(sorted(after), sorted(set(before) | view))

    def test_the_organisers_own_links_are_followed_in_a_shared_pool(self):
        for program in faults.PROGRAMS:
            for folder, mode in SHARED_MODES.items():
                with self.subTest(program=program.name, folder=folder):
                    pool, outside = self.shared_pool(program, mode)
                    for name, target in ((program.data_file, "goals"),
                                         (program.colour_file, "colours"),
                                         (os.path.dirname(program.page), "html")):
                        self.clear_the_place(pool, name)
                        os.symlink(os.path.join(outside, target), os.path.join(pool, name))
                    self.saved_through_links(program, pool, outside)

    def test_a_link_of_the_pool_directorys_owner_is_followed_for_another_user(self):
        owner = pool_users.made_user(self)
        for program in faults.PROGRAMS:
            with self.subTest(program=program.name):
                # The pool belongs to the made user; root works in it as a second organiser.
                pool, outside = self.shared_pool(program, stat.S_IRWXU | 0o055, owner=owner)
                for name, target in ((program.data_file, "goals"),
                                     (program.colour_file, "colours"),
                                     (os.path.dirname(program.page), "html")):
                    self.clear_the_place(pool, name)
                    owner.run("ln", "-s", os.path.join(outside, target), name, cwd=pool)
                self.saved_through_links(program, pool, outside)


if __name__ == "__main__":
    tui.main()
