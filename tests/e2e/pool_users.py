"""Other users of a shared pool for the journeys that run as root: a user made for the tests
(useradd) and nobody, each acting through setpriv with no groups but its own."""

import os
import pwd
import shutil
import subprocess
import tempfile

import tui

TEST_USER = "tippspiel-test"
NOBODY = (65534, 65534)


class User:
    def __init__(self, uid, gid):
        self.uid, self.gid = uid, gid

    def command(self, *argv):
        return ["setpriv", f"--reuid={self.uid}", f"--regid={self.gid}", "--clear-groups", *argv]

    def run(self, *argv, cwd=None):
        """Runs a command as this user; it must succeed."""
        subprocess.run(self.command(*argv), cwd=cwd, check=True, capture_output=True)

    def program(self, test, name):
        """A wrapper that starts the program as this user."""
        wrapper_dir = tempfile.mkdtemp(prefix="pool-user-")
        test.addCleanup(shutil.rmtree, wrapper_dir, ignore_errors=True)
        os.chmod(wrapper_dir, 0o755)
        wrapper = os.path.join(wrapper_dir, name)
        path = os.path.join(tui.build_dir(), name)
        with open(wrapper, "w") as f:
            f.write("#!/bin/sh\nexec " + " ".join(self.command(f"'{path}'")) + "\n")
        os.chmod(wrapper, 0o755)
        return wrapper


def _needs_root(test):
    if os.geteuid() != 0:
        test.skipTest("only root may act as other users")
    for tool in ("setpriv", "useradd"):
        if shutil.which(tool) is None:
            test.skipTest(f"{tool} is needed to act as another user")


def made_user(test):
    """The user made for the tests, made on first use and kept for later runs."""
    _needs_root(test)
    try:
        entry = pwd.getpwnam(TEST_USER)
    except KeyError:
        run = subprocess.run(["useradd", "--system", "--user-group", "--no-create-home",
                              "--home-dir", "/nonexistent", "--shell", "/usr/sbin/nologin",
                              TEST_USER], capture_output=True, text=True)
        try:
            # Also when a test running beside this one has just made it.
            entry = pwd.getpwnam(TEST_USER)
        except KeyError:
            test.skipTest(f"no user could be made for the test: {run.stderr.strip()}")
    return User(entry.pw_uid, entry.pw_gid)


def nobody(test):
    _needs_root(test)
    return User(*NOBODY)
