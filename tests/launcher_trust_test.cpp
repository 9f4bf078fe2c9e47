/*
 * Checks the complaints about files the launcher relies on: the printer entries LPT1 and Druck,
 * and a pool's publishing command. Each case plants files in a fresh working directory and
 * compares the German message returned, where an empty one means the entry is accepted. The cases
 * turn on file type, permission bits and owner, so the modes are set explicitly with chmod.
 */
#include "werkzeug/launcher_trust.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "support/working_directory.h"

namespace {

using testing_support::WorkingDirectory;

// plant is a plain function pointer, so the lambdas in the tables can't capture anything and work
// on the current directory alone.
struct Case {
    const char* what;
    void (*plant)();
    const char* why;  // with POOL for the pool's path
};

// The search starts from the front again after each replacement, so the pool's path must not
// itself contain POOL or the loop would not end.
std::string with_pool(std::string text, const std::string& pool) {
    for (std::size_t at = text.find("POOL"); at != std::string::npos; at = text.find("POOL")) {
        text.replace(at, 4, pool);
    }
    return text;
}

// The mode is octal text: "0755" read in base 8 is rwxr-xr-x. It is set by chmod after writing,
// because the umask limits the mode a new file gets.
void executable(const char* mode_text) {
    WorkingDirectory::write("veroeffentlichen", "#!/bin/sh\n");
    ::chmod("veroeffentlichen", static_cast<mode_t>(std::stoi(mode_text, nullptr, 8)));
}

TEST(LauncherTrust, ThePrintersEntries) {
    const Case cases[] = {
        {"nothing there yet", [] {}, ""},
        {"a link in LPT1's place is the program's to check", [] { ::symlink("/dev/null", "LPT1"); },
         ""},
        {"a plain file of the user's own is his printer",
         [] { WorkingDirectory::write("LPT1", ""); }, ""},
        {"a plain file others may change",
         [] {
             WorkingDirectory::write("LPT1", "");
             ::chmod("LPT1", 0666);
         },
         "LPT1 darf auch von anderen geändert werden (abhelfen: chmod go-w LPT1)"},
        {"a file in the print folder's place", [] { WorkingDirectory::write("Druck", ""); },
         "Druck ist kein Verzeichnis"},
        {"a print folder others may change",
         [] {
             ::mkdir("Druck", 0700);
             ::chmod("Druck", 0777);
         },
         "das Verzeichnis Druck darf auch von anderen geändert werden (abhelfen: chmod go-w "
         "Druck)"},
        {"a link in the log's place",
         [] {
             ::mkdir("Druck", 0700);
             ::symlink("/tmp/anderswo", "Druck/escp2pdf.log");
         },
         "Druck/escp2pdf.log ist ein Verweis"},
    };
    for (const Case& c : cases) {
        // Must stand before plant(), which creates its entries by relative name; a new directory
        // per case keeps one case's LPT1 or Druck out of the next.
        const WorkingDirectory here;
        c.plant();
        EXPECT_EQ(werkzeug::printer_distrust(), c.why) << c.what;
    }
}

// Unlike the plain file with mode 0666, which is refused, a FIFO is repaired by the call itself:
// 0622 before, 0600 after, and no complaint.
TEST(LauncherTrust, AnOpenFifoOfTheUsersOwnIsClosedToOthers) {
    const WorkingDirectory here;
    ASSERT_EQ(::mkfifo("LPT1", 0600), 0);
    ::chmod("LPT1", 0622);
    EXPECT_EQ(werkzeug::printer_distrust(), "");
    struct stat status {};
    ASSERT_EQ(::stat("LPT1", &status), 0);
    // st_mode also holds the file type, which the mask removes before the comparison.
    EXPECT_EQ(status.st_mode & 0777, 0600u);
}

TEST(LauncherTrust, ThePoolsPublishingCommand) {
    const Case cases[] = {
        {"a plain executable file in a private pool",
         [] {
             executable("0755");
             ::chmod(".", 0755);
         },
         ""},
        {"not there", [] {}, "veroeffentlichen ist keine gewöhnliche Datei"},
        {"a link", [] { ::symlink("/bin/true", "veroeffentlichen"); },
         "veroeffentlichen ist ein Verweis"},
        {"others may change it", [] { executable("0775"); },
         "veroeffentlichen darf auch von anderen geändert werden (abhelfen: chmod go-w "
         "veroeffentlichen)"},
        {"not executable", [] { executable("0644"); },
         "veroeffentlichen ist nicht ausführbar (abhelfen: chmod u+x POOL/veroeffentlichen)"},
        {"a pool others may change, sticky or not",
         [] {
             // The command itself is in order here, so the complaint can come only from the
             // directory. The leading 1 in 01777 is the sticky bit, which must not excuse write
             // permission for others.
             executable("0755");
             ::chmod(".", 01777);
         },
         "das Verzeichnis POOL darf auch von anderen geändert werden (abhelfen: chmod go-w "
         "POOL)"},
    };
    for (const Case& c : cases) {
        const WorkingDirectory here;
        c.plant();
        // The path differs from case to case and appears in some messages, so POOL can be filled
        // in only now.
        const std::string pool = here.path().string();
        EXPECT_EQ(werkzeug::publisher_distrust(pool), with_pool(c.why, pool)) << c.what;
    }
}

TEST(LauncherTrust, AnotherUsersEntriesAreNotTaken) {
    // Giving a file to another user normally takes root's rights, so other users skip the test.
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root to give a file away";
    }
    const WorkingDirectory here;
    ::mkdir("Druck", 0700);
    ASSERT_EQ(::chown("Druck", 65534, 65534), 0);
    // rfind with position 0 tests for a prefix; what follows "gehört " is left open.
    EXPECT_EQ(werkzeug::printer_distrust().rfind("das Verzeichnis Druck gehört ", 0), 0u);
    executable("0755");
    ::chmod(".", 0755);
    ASSERT_EQ(::chown("veroeffentlichen", 65534, 65534), 0);
    // The file is found in the working directory although the pool is given as "/p", and its owner
    // is reported before anything about that path.
    EXPECT_EQ(werkzeug::publisher_distrust("/p").rfind("veroeffentlichen gehört ", 0), 0u);
}

}  // namespace
