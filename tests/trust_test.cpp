/*
 * Checks the rules on who may own and change a file, at two levels. The table test hands
 * platform::distrust invented stat values and compares reason and message, without touching the
 * disk. The directory test runs platform::open_trusted_directory on real directories and links,
 * where the outcome is an empty optional, a descriptor, a refusal with its reason, or a
 * RunTimeError for a link that must not be followed. Its last part gives links to another user and
 * so runs only as root.
 */
#include "files/trust.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <optional>
#include <string>

#include "files/descriptor.h"
#include "runtime/run_time_error.h"
#include "support/working_directory.h"

namespace {

using platform::Distrust;
using platform::EntryKind;
using platform::TrustRule;
using Reason = Distrust::Reason;

// Numbers that name nobody in the password file, so that messages show them as they are.
constexpr uid_t user = 4000001;
constexpr uid_t stranger = 4000002;

constexpr const char* others_change =
    "X darf auch von anderen geändert werden (abhelfen: chmod go-w X)";
constexpr const char* others_change_folder =
    "das Verzeichnis X darf auch von anderen geändert werden (abhelfen: chmod go-w X)";
constexpr const char* stranger_owns = "X gehört 4000002, nicht 4000001";

// After the kind, the first flag lets root own the entry too, and the second accepts a directory
// that others may write to if its sticky bit is set. The default is a regular file with neither
// allowance.
constexpr TrustRule file{};
constexpr TrustRule system_file{EntryKind::regular_file, true};
constexpr TrustRule fifo{EntryKind::fifo};
constexpr TrustRule folder{EntryKind::directory};
constexpr TrustRule shared_folder{EntryKind::directory, false, true};
constexpr TrustRule system_shared_folder{EntryKind::directory, true, true};
// Sets the sticky allowance on a regular file to show that it has no effect there.
constexpr TrustRule shared_file{EntryKind::regular_file, false, true};

// One row of the table. The rows also fix the order of the checks: a wrong kind is reported before
// the owner and the owner before the mode, so a stranger's file with mode 0666 is refused for its
// owner. Being readable by others is no reason to refuse: 0604 passes, while 0664 and 0646 fail
// for the write bit of group or others.
struct TrustCase {
    const char* what;
    mode_t mode;  // with the type bits
    uid_t owner;
    TrustRule rule;
    Reason reason;
    const char* message;
};

// clang-format off
const TrustCase trust_cases[] = {
    {"own file",                      S_IFREG | 0644,  user,     file,   Reason::none, ""},
    {"own file others may read",      S_IFREG | 0604,  user,     file,   Reason::none, ""},
    {"group may write",               S_IFREG | 0664,  user,     file,   Reason::others_may_change, others_change},
    {"anyone may write",              S_IFREG | 0646,  user,     file,   Reason::others_may_change, others_change},
    {"another user's",                S_IFREG | 0600,  stranger, file,   Reason::owner, stranger_owns},
    {"another's, named before mode",  S_IFREG | 0666,  stranger, file,   Reason::owner, stranger_owns},
    {"root's, not allowed",           S_IFREG | 0644,  0,        file,   Reason::owner, "X gehört root, nicht 4000001"},
    {"root's, allowed",               S_IFREG | 0644,  0,        system_file, Reason::none, ""},
    {"root's, others may write",      S_IFREG | 0666,  0,        system_file, Reason::others_may_change, others_change},
    {"a directory for a file",        S_IFDIR | 0700,  user,     file,   Reason::kind, "X ist keine gewöhnliche Datei"},
    {"a link for a file",             S_IFLNK | 0777,  user,     file,   Reason::kind, "X ist ein Verweis"},
    {"a file for a directory",        S_IFREG | 0600,  user,     folder, Reason::kind, "X ist kein Verzeichnis"},
    {"a file for a FIFO",             S_IFREG | 0600,  user,     fifo,   Reason::kind, "X ist kein FIFO"},
    {"own FIFO",                      S_IFIFO | 0600,  user,     fifo,   Reason::none, ""},
    {"own directory",                 S_IFDIR | 0755,  user,     folder, Reason::none, ""},
    {"directory the group may write", S_IFDIR | 02775, user,     folder, Reason::others_may_change, others_change_folder},
    {"another user's directory",      S_IFDIR | 0700,  stranger, folder, Reason::owner, "das Verzeichnis X gehört 4000002, nicht 4000001"},
    {"sticky, allowed",               S_IFDIR | 01777, user,     shared_folder, Reason::none, ""},
    {"sticky, not allowed",           S_IFDIR | 01777, user,     folder, Reason::others_may_change, others_change_folder},
    {"root's sticky /tmp",            S_IFDIR | 01777, 0,        system_shared_folder, Reason::none, ""},
    {"sticky file, no exception",     S_IFREG | 01666, user,     shared_file, Reason::others_may_change, others_change},
};
// clang-format on

TEST(Trust, EachCaseGivesItsReasonInTheOneMessageForm) {
    for (const TrustCase& row : trust_cases) {
        SCOPED_TRACE(row.what);
        // Starts as all zeros, so mode and owner are the only values a row brings in.
        struct stat status {};
        status.st_mode = row.mode;
        status.st_uid = row.owner;
        // The expected owner is passed in, so the result does not depend on who runs the tests.
        const Distrust why = platform::distrust(status, "X", row.rule, user);
        EXPECT_EQ(why.reason, row.reason);
        EXPECT_EQ(why.message, row.message);
        // As a condition, a Distrust is true when there is something to object to, so callers read
        // it as a refusal.
        EXPECT_EQ(static_cast<bool>(why), row.reason != Reason::none);
    }
}

using testing_support::WorkingDirectory;

// Gives the number of the error thrown, or 0 if none was. A missing directory, or one refused with
// a reason, also gives 0, so 0 alone does not mean that a directory was opened.
int error_of_opening(const std::string& path) {
    try {
        const std::optional<platform::CheckedDirectory> found =
            platform::open_trusted_directory(path);
        // A refused directory comes with -1 in place of a descriptor, and then there is nothing to
        // close.
        if (found && found->fd >= 0) {
            ::close(found->fd);
        }
    } catch (const platform::RunTimeError& error) {
        return error.number();
    }
    return 0;
}

TEST(Trust, ADirectoryIsTakenThroughTheOwnLinksAndRefusedThroughAPlantedOne) {
    const WorkingDirectory directory;
    ASSERT_EQ(::mkdir("own", 0700), 0);
    ASSERT_EQ(::mkdir("open", 0777), 0);
    // mkdir takes the umask off the mode: with 022 the directory would end up as 0755 and pass the
    // check. chmod sets the bits exactly.
    ASSERT_EQ(::chmod("open", 0777), 0);
    ASSERT_EQ(::symlink("own", "link"), 0);
    WorkingDirectory::write("file", "x");

    // Absence is neither a refusal nor an error: the optional is simply empty.
    EXPECT_FALSE(platform::open_trusted_directory("missing").has_value());
    // In the last path the link is not the final component, so links on the way are covered as
    // well as one at the end.
    for (const char* trusted : {"own", "link", "link/."}) {
        SCOPED_TRACE(trusted);
        const auto found = platform::open_trusted_directory(trusted);
        ASSERT_TRUE(found.has_value());
        const platform::Descriptor fd(found->fd);
        ASSERT_TRUE(fd.open());
        EXPECT_FALSE(found->why);
        // The descriptor holds the directory itself.
        struct stat held {};
        struct stat named {};
        ASSERT_EQ(::fstat(fd.get(), &held), 0);
        ASSERT_EQ(::stat("own", &named), 0);
        // Equal inode numbers show that all three paths lead to the same directory; both entries
        // lie in one working directory, so the number is enough.
        EXPECT_EQ(held.st_ino, named.st_ino);
    }
    const auto open = platform::open_trusted_directory("open");
    ASSERT_TRUE(open.has_value());
    // A refusal still fills the optional, so a caller has to look at the reason or the descriptor
    // and not just at whether a value came back.
    EXPECT_EQ(open->fd, -1);
    EXPECT_EQ(open->why.message,
              "das Verzeichnis open darf auch von anderen geändert werden (abhelfen: chmod go-w "
              "open)");
    const auto not_a_folder = platform::open_trusted_directory("file");
    ASSERT_TRUE(not_a_folder.has_value());
    EXPECT_EQ(not_a_folder->why.message, "file ist kein Verzeichnis");

    // Leaves the test at this point for ordinary users; the checks above have run by then.
    if (::geteuid() != 0) {
        GTEST_SKIP() << "a link of another user needs root to plant";
    }
    // Another user's link in the user's directory: not followed, whatever it leads to.
    ASSERT_EQ(::symlink("own", "planted"), 0);
    // lchown changes the link itself, whereas chown would follow it and give away the directory it
    // points to.
    ASSERT_EQ(::lchown("planted", 65534, 65534), 0);
    EXPECT_EQ(error_of_opening("planted"), platform::error_number::access_denied);
    // In a directory of his own the stranger's link is his directory's rule: followed.
    ASSERT_EQ(::mkdir("his", 0755), 0);
    // A relative target is resolved from the directory that holds the link, hence the two dots.
    ASSERT_EQ(::symlink("../own", "his/link"), 0);
    ASSERT_EQ(::lchown("his/link", 65534, 65534), 0);
    // The directory still belongs to root here while the link belongs to 65534, so the link is
    // refused.
    EXPECT_EQ(error_of_opening("his/link"), platform::error_number::access_denied);
    // Only the directory's owner changes between the two calls, so the match between link and
    // directory owner is what turns the refusal into success.
    ASSERT_EQ(::chown("his", 65534, 65534), 0);
    EXPECT_EQ(error_of_opening("his/link"), 0);
}

}  // namespace
