/*
 * Exercises reading and replacing data files against a real POSIX file system, then the ownership
 * rules of the descriptor wrapper. The file tests work on relative names inside a scratch
 * directory: they plant files, links, FIFOs or devices, call the platform functions, and compare
 * the error number and directory contents with what is expected. Snapshots taken before a call are
 * compared with ones taken after it, so a stray temporary file or a damaged neighbour fails the
 * test as well. Permission checks do not bind root while ownership can only be given away by root,
 * so some checks run just for ordinary users and others just for root.
 */
#include "files/files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "files/descriptor.h"
#include "files/links.h"
#include "files/text_file.h"
#include "runtime/run_time_error.h"
#include "support/working_directory.h"

namespace {

namespace fs = std::filesystem;
using testing_support::WorkingDirectory;

constexpr const char* data_file = "VINDEL01.DAT";
// Keeps the permission bits with setuid, setgid and sticky, and drops the file type: a regular
// file's st_mode of 0100640 becomes 0640.
constexpr int mode_mask = 07777;

bool running_as_root() { return ::geteuid() == 0; }

// Uses stat, not lstat, so for a link this is the mode of the file it leads to.
int mode_of(const std::string& path) {
    struct stat status {};
    EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
    return static_cast<int>(status.st_mode) & mode_mask;
}

// Every entry of the working directory: a file's bytes, the kind of anything else.
std::map<std::string, std::string> entries() {
    std::map<std::string, std::string> found;
    for (const auto& entry : fs::directory_iterator(".")) {
        const std::string name = entry.path().filename().string();
        // The link test has to come first, because is_regular_file and is_directory follow links
        // and would record the target instead. Contents are read for regular files alone, since
        // opening a FIFO that has no writer would hang the test.
        if (entry.is_symlink()) {
            found[name] = "link to " + fs::read_symlink(entry.path()).string();
        } else if (entry.is_regular_file()) {
            found[name] = WorkingDirectory::read(name);
        } else {
            found[name] = entry.is_directory() ? "directory" : "other";
        }
    }
    return found;
}

// The number of the run-time error a call ends with; 0 when it returns.
int error_of(const std::function<void()>& call) {
    // Only a RunTimeError becomes a number; any other exception passes through to GoogleTest and
    // fails the test.
    try {
        call();
    } catch (const platform::RunTimeError& error) {
        return error.number();
    }
    return 0;
}

class Files : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture object for each test, so every test starts in a directory of
    // its own.
    WorkingDirectory directory_{"files"};
};

// A reader that opened the FIFO in the ordinary blocking way would wait for a writer, and one that
// read the device to its end would never finish, so returning at all is part of what is tested
// here.
TEST_F(Files, ADataFileThatIsThereIsReadOrRefusedNeverTakenAsAbsent) {
    const struct {
        const char* kind;
        std::function<void()> make;
        bool needs_a_user;  // root reads through missing permissions
    } cases[] = {
        {"a directory", [] { fs::create_directory(data_file); }, false},
        {"a FIFO without a writer", [] { ASSERT_EQ(::mkfifo(data_file, 0644), 0); }, false},
        {"a device", [] { fs::create_symlink("/dev/zero", data_file); }, false},
        {"without read permission",
         [] {
             // The file has exactly the 45 bytes asked for, so its missing read permission, not
             // its length, must be the reason for the refusal.
             WorkingDirectory::write(data_file, std::string(45, '\1'));
             fs::permissions(data_file, fs::perms::owner_write);
         },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        if (c.needs_a_user && running_as_root()) {
            continue;
        }
        // A directory for each case, since the cases use the same name: mkfifo, for one, would
        // fail on the directory left by the case before.
        const WorkingDirectory directory{"files"};
        c.make();
        const auto before = entries();
        EXPECT_EQ(error_of([] { platform::read_records(data_file, 45); }),
                  platform::error_number::access_denied);
        // A file whose loss costs nothing takes it as absent.
        EXPECT_EQ(platform::read_records_if_readable(data_file, 45), std::nullopt);
        EXPECT_EQ(entries(), before);
    }
}

TEST_F(Files, OnlyAMissingFileIsAbsentAndAWriteProtectedOneIsRead) {
    EXPECT_EQ(platform::read_records(data_file, 45), std::nullopt);
    // A link whose target does not exist counts as a missing file, not as a refused one.
    fs::create_symlink("nowhere", data_file);
    EXPECT_EQ(platform::read_records(data_file, 45), std::nullopt);
    // Removes the link itself; otherwise the write below would go through it and create "nowhere".
    fs::remove(data_file);

    // One byte more than is asked for: of the 46 bytes the read returns the first 45 and ignores
    // the rest.
    WorkingDirectory::write(data_file, std::string(46, '\7'));
    fs::permissions(data_file, fs::perms::owner_read);
    EXPECT_EQ(platform::read_records(data_file, 45), std::string(45, '\7'));
    if (!running_as_root()) {
        EXPECT_EQ(error_of([] { platform::replace_file(data_file, "new"); }),
                  platform::error_number::access_denied);
        // The refused save must leave the old contents whole, all 46 bytes, not an emptied or
        // half-written file.
        EXPECT_EQ(WorkingDirectory::read(data_file), std::string(46, '\7'));
    }
}

TEST_F(Files, ASaveThroughALinkReplacesItsTargetAndKeepsTheLinkAndTheMode) {
    fs::create_directories("real/deeper");
    WorkingDirectory::write("real/deeper/goals", "old");
    ::chmod("real/deeper/goals", 0640);
    // A chain: a link in the working directory to a relative link beside the target.
    fs::create_symlink("deeper/goals", "real/goals");
    // Relative targets are resolved from the folder holding the link: VINDEL01.DAT leads to
    // real/goals, whose "deeper/goals" then means real/deeper/goals, not deeper/goals in the
    // working directory.
    fs::create_symlink("real/goals", data_file);

    platform::replace_file(data_file, "new");
    EXPECT_EQ(fs::read_symlink(data_file), "real/goals");
    EXPECT_EQ(fs::read_symlink("real/goals"), "deeper/goals");
    EXPECT_EQ(WorkingDirectory::read("real/deeper/goals"), "new");
    EXPECT_EQ(mode_of("real/deeper/goals"), 0640);
    // Together with the count below this shows that "goals" is the sole entry beside the target,
    // so no temporary file was left there.
    EXPECT_EQ(fs::directory_iterator("real/deeper")->path().filename(), "goals");
    EXPECT_EQ(std::distance(fs::directory_iterator("real/deeper"), fs::directory_iterator()), 1);

    // A link to a file not there yet makes the file.
    fs::create_symlink("real/page", "page");
    platform::replace_file("page", "page");
    EXPECT_TRUE(fs::is_symlink("page"));
    EXPECT_EQ(WorkingDirectory::read("real/page"), "page");
}

TEST_F(Files, ASavedFileKeepsTheModeOfTheOneItReplacesANewOneFollowsTheUmask) {
    // Modes such as 0664 show that the old mode is really carried over: a file newly created under
    // a common umask of 022 would end up as 0644.
    for (const int mode : {0600, 0640, 0664, 0755}) {
        SCOPED_TRACE(mode);
        WorkingDirectory::write(data_file, "old");
        ::chmod(data_file, static_cast<mode_t>(mode));
        platform::replace_file(data_file, "new");
        EXPECT_EQ(mode_of(data_file), mode);
        EXPECT_EQ(WorkingDirectory::read(data_file), "new");
    }
    // The umask belongs to the whole process, so the old one is put back before the check. With
    // 027 a new file asked for as 0666 gets 0640.
    const mode_t umask = ::umask(027);
    platform::replace_file("fresh", "new");
    ::umask(umask);
    EXPECT_EQ(mode_of("fresh"), 0640);
}

TEST_F(Files, ASavedFileKeepsOwnerAndGroupWhereTheProcessMaySetThem) {
    if (!running_as_root()) {
        GTEST_SKIP() << "only root may give a file to another owner";
    }
    WorkingDirectory::write(data_file, "old");
    // Root's new files would normally belong to uid 0, so finding 65534 afterwards means that the
    // owner was set on the replacement.
    ASSERT_EQ(::chown(data_file, 65534, 65534), 0);
    platform::replace_file(data_file, "new");
    struct stat status {};
    ASSERT_EQ(::stat(data_file, &status), 0);
    EXPECT_EQ(status.st_uid, 65534u);
    EXPECT_EQ(status.st_gid, 65534u);
}

// Each planted entry would spoil a save that simply opened the name with ".neu" added: the link
// would send the data into "victim", the FIFO would wait for a reader, and the directory could not
// be opened for writing.
TEST_F(Files, EntriesPlantedUnderTheOldTemporaryNameNeitherRedirectBlockNorBreakASave) {
    WorkingDirectory::write("victim", "victim");
    WorkingDirectory::write(data_file, "old");
    fs::create_symlink("victim", "VINDEL01.DAT.neu");
    ASSERT_EQ(::mkfifo("VINDEL01.COL.neu", 0644), 0);
    WorkingDirectory::write("VINDEL01.COL", "old");
    fs::create_directories("D/HTML/tortip.htm.neu");
    const auto planted = entries();

    platform::replace_file(data_file, "new goals");
    platform::replace_file("VINDEL01.COL", "new colours");
    platform::replace_file("D/HTML/tortip.htm", "new page");

    // Starting from the planted snapshot means that the victim, the link and the FIFO must be
    // unchanged and no further entry may appear. The snapshot covers the top level only, where D
    // is just "directory", hence the separate checks of the page and its neighbour below.
    auto expected = planted;
    expected[data_file] = "new goals";
    expected["VINDEL01.COL"] = "new colours";
    EXPECT_EQ(entries(), expected);
    EXPECT_EQ(WorkingDirectory::read("D/HTML/tortip.htm"), "new page");
    EXPECT_TRUE(fs::is_directory("D/HTML/tortip.htm.neu"));
}

TEST_F(Files, AFifoOrDeviceInTheFilesPlaceIsRefusedWithoutWaiting) {
    // Opening a FIFO for writing normally blocks until a reader appears, and there is none here.
    ASSERT_EQ(::mkfifo(data_file, 0644), 0);
    fs::create_symlink("/dev/null", "VINDEL01.COL");
    EXPECT_EQ(error_of([] { platform::replace_file(data_file, "new"); }),
              platform::error_number::access_denied);
    EXPECT_EQ(error_of([] { platform::replace_file("VINDEL01.COL", "new"); }),
              platform::error_number::access_denied);
    EXPECT_EQ(entries(), (std::map<std::string, std::string>{
                             {data_file, "other"}, {"VINDEL01.COL", "link to /dev/null"}}));
}

// Every entry under the working directory, links not followed.
std::map<std::string, std::string> tree() {
    std::map<std::string, std::string> found;
    // By default the iterator lists a link to a directory without descending into it, so files
    // behind the link appear once, under their real path.
    for (const auto& entry : fs::recursive_directory_iterator(".")) {
        const std::string name = entry.path().lexically_relative(".").string();
        if (entry.is_symlink()) {
            found[name] = "link to " + fs::read_symlink(entry.path()).string();
        } else if (entry.is_regular_file()) {
            found[name] = WorkingDirectory::read(name);
        } else {
            found[name] = entry.is_directory() ? "directory" : "other";
        }
    }
    return found;
}

// A link made by another user: root makes it and gives it away.
constexpr uid_t other_user = 4242;

void link_of(uid_t owner, const std::string& target, const std::string& name) {
    fs::create_symlink(target, name);
    // lchown changes the link itself; chown would follow it and change the target's owner, or fail
    // where the target is missing. A failed ASSERT leaves this helper only, not the test that
    // called it.
    ASSERT_EQ(::lchown(name.c_str(), owner, owner), 0) << name;
}

void folder_of(uid_t owner, const std::string& name, mode_t mode) {
    fs::create_directories(name);
    ASSERT_EQ(::chown(name.c_str(), owner, owner), 0) << name;
    // Set by chmod after creation because the umask would otherwise cut the mode: 0777 under 022
    // would become 0755.
    ASSERT_EQ(::chmod(name.c_str(), mode), 0) << name;
}

// The run-time error a call ends with and the file it names; 0 and "" when it returns.
std::pair<int, std::string> refusal_of(const std::function<void()>& call) {
    try {
        call();
    } catch (const platform::RunTimeError& error) {
        return {error.number(), error.file()};
    }
    return {0, ""};
}

TEST_F(Files, ALinkIsFollowedOnlyWhenItIsTheUsersOwnOrThatOfItsFoldersOwner) {
    if (!running_as_root()) {
        GTEST_SKIP() << "only root may make a link that belongs to another user";
    }
    // Static, so that the table's lambdas can use it without a capture.
    static const uid_t self = ::geteuid();
    const struct {
        const char* kind;
        std::function<void()> plant;
        const char* path;  // the file the program opens
        bool followed;
    } cases[] = {
        {"another user's link in the working directory",
         [] { link_of(other_user, "outside/goals", "VINDEL01.DAT"); }, "VINDEL01.DAT", false},
        {"another user's link to a file not there yet",
         [] { link_of(other_user, "outside/new", "VINDEL01.DAT"); }, "VINDEL01.DAT", false},
        {"another user's link in a sticky folder anyone may write",
         [] {
             folder_of(0, "pool", 01777);
             link_of(other_user, "../outside/goals", "pool/VINDEL01.DAT");
         },
         "pool/VINDEL01.DAT", false},
        {"another user's link to a folder on the way",
         [] {
             folder_of(0, "D", 0777);
             link_of(other_user, "../outside", "D/HTML");
         },
         "D/HTML/goals", false},
        {"another user's link in a chain of the user's own",
         [] {
             folder_of(0, "pool", 0777);
             link_of(self, "pool/next", "VINDEL01.DAT");
             link_of(other_user, "../outside/goals", "pool/next");
         },
         "VINDEL01.DAT", false},
        {"another user's link in the target of the user's own",
         [] {
             folder_of(0, "pool", 0777);
             link_of(other_user, "../outside", "pool/elsewhere");
             link_of(self, "pool/elsewhere/goals", "VINDEL01.DAT");
         },
         "VINDEL01.DAT", false},
        {"a link of the folder's owner",
         [] {
             folder_of(other_user, "pool", 0777);
             link_of(other_user, "../outside/goals", "pool/VINDEL01.DAT");
         },
         "pool/VINDEL01.DAT", true},
        {"the user's own link in another user's sticky folder",
         [] {
             folder_of(other_user, "pool", 01777);
             link_of(self, "../outside/goals", "pool/VINDEL01.DAT");
         },
         "pool/VINDEL01.DAT", true},
        {"the user's own absolute link",
         [] { link_of(self, (fs::current_path() / "outside/goals").string(), "VINDEL01.DAT"); },
         "VINDEL01.DAT", true},
    };
    const std::string goals(45, '\7');
    const struct {
        const char* name;
        std::function<void(const std::string&)> call;
        const char* outcome;  // what outside/goals holds after a call that was followed
    } calls[] = {
        {"read_records",
         [&](const std::string& path) { EXPECT_EQ(platform::read_records(path, 45), goals); },
         "old"},
        {"read_records_if_readable",
         [&](const std::string& path) {
             // Expected to throw like the others when a link is refused, although it returns no
             // value for a file that merely cannot be read.
             EXPECT_EQ(platform::read_records_if_readable(path, 45), goals);
         },
         "old"},
        {"open_followed",
         [&](const std::string& path) {
             // The limit of 100 exceeds the file's 45 bytes, so the comparison also shows that
             // reading stops at the end of the file.
             const platform::Descriptor file(platform::open_followed(path, O_RDONLY | O_CLOEXEC));
             EXPECT_EQ(platform::read_up_to(file.get(), 100, path), goals);
         },
         "old"},
        {"replace_file", [](const std::string& path) { platform::replace_file(path, "new"); },
         "new"},
    };
    for (const auto& c : cases) {
        for (const auto& call : calls) {
            SCOPED_TRACE(std::string(c.kind) + ", " + call.name);
            // Every pairing of case and call gets its own directory, because replace_file alters
            // the target that the next call expects to find untouched.
            const WorkingDirectory directory{"files"};
            fs::create_directory("outside");
            WorkingDirectory::write("outside/goals", goals);
            // Planting happens after the directory has been made, so the absolute link is built
            // from the current path of this very run.
            c.plant();
            const auto before = tree();
            const auto [number, file] = refusal_of([&] { call.call(c.path); });
            // For a refused call the tree must stay exactly as planted. That includes the link to
            // outside/new, where a save must not create the file.
            auto expected = before;
            if (c.followed) {
                EXPECT_EQ(number, 0) << file;
                if (std::string(call.outcome) == "new") {
                    expected["outside/goals"] = "new";
                }
            } else {
                EXPECT_EQ(number, platform::error_number::access_denied);
                // The error names the path the caller passed, not the link at fault: in the chain
                // case it is VINDEL01.DAT, though pool/next is the one refused.
                EXPECT_EQ(file, c.path);
            }
            EXPECT_EQ(tree(), expected);
        }
    }
}

TEST_F(Files, AChainOfLinksLongerThanTheKernelFollowsIsRefused) {
    WorkingDirectory::write("goals", std::string(45, '\1'));
    std::string target = "goals";
    // link1 points to goals and each later link to the one before, so opening linkN follows N
    // links. 40 is the most Linux follows in one lookup: link40 must still be read and link41
    // refused.
    for (int link = 1; link <= 41; ++link) {
        const std::string name = "link" + std::to_string(link);
        fs::create_symlink(target, name);
        target = name;
    }
    EXPECT_EQ(platform::read_records("link40", 45), std::string(45, '\1'));
    EXPECT_EQ(refusal_of([] { platform::read_records("link41", 45); }),
              std::pair(platform::error_number::access_denied, std::string("link41")));
    // A link to itself never reaches a file, so the limit on links must end the save too.
    fs::create_symlink("loop", "loop");
    EXPECT_EQ(refusal_of([] { platform::replace_file("loop", "new"); }),
              std::pair(platform::error_number::access_denied, std::string("loop")));
}

}  // namespace

// A descriptor is closed once, by its last owner: not by one it was moved away from, not after it
// was released, and the one it held before an assignment at once.
TEST(Descriptor, IsClosedOnceByItsLastOwnerAndNeverAfterItWasReleased) {
    // F_GETFD changes nothing and fails with EBADF on a number that is not open, which makes it a
    // plain probe.
    const auto is_open = [](int fd) { return ::fcntl(fd, F_GETFD) != -1; };
    int pipe_ends[2];
    ASSERT_EQ(::pipe(pipe_ends), 0);
    const int reader = pipe_ends[0];
    const int writer = pipe_ends[1];
    {
        platform::Descriptor first(reader);
        platform::Descriptor moved(std::move(first));
        EXPECT_FALSE(first.open());  // NOLINT(bugprone-use-after-move): what a move leaves
        platform::Descriptor other(writer);
        // The target already owns the writer, which must be closed here and not at the end of the
        // block, while the reader changes hands and stays open.
        other = std::move(moved);
        EXPECT_FALSE(is_open(writer)) << "the descriptor replaced by the assignment";
        EXPECT_TRUE(is_open(reader));
        EXPECT_EQ(other.get(), reader);
        // After the release no object in this block owns the reader, so their destructors must
        // leave it open.
        const int released = other.release();
        EXPECT_EQ(released, reader);
        EXPECT_FALSE(other.open());
    }
    EXPECT_TRUE(is_open(reader)) << "a released descriptor is the new owner's";
    platform::Descriptor last(reader);
    EXPECT_EQ(last.close(), 0);
    EXPECT_FALSE(is_open(reader));
    // A second close system call on the same number would fail, or hit an unrelated file that had
    // since been given it; the 0 shows that the wrapper forgets the number after the first close.
    EXPECT_EQ(last.close(), 0) << "closing twice is closing once";
}
