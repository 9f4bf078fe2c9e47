#include "platform/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "platform/run_time_error.h"
#include "support/working_directory.h"

namespace {

namespace fs = std::filesystem;
using testing_support::WorkingDirectory;

constexpr const char* data_file = "VINDEL01.DAT";
constexpr int mode_mask = 07777;

bool running_as_root() { return ::geteuid() == 0; }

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
    try {
        call();
    } catch (const platform::RunTimeError& error) {
        return error.number();
    }
    return 0;
}

class Files : public ::testing::Test {
protected:
    WorkingDirectory directory_{"files"};
};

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
    fs::create_symlink("nowhere", data_file);
    EXPECT_EQ(platform::read_records(data_file, 45), std::nullopt);
    fs::remove(data_file);

    WorkingDirectory::write(data_file, std::string(46, '\7'));
    fs::permissions(data_file, fs::perms::owner_read);
    EXPECT_EQ(platform::read_records(data_file, 45), std::string(45, '\7'));
    if (!running_as_root()) {
        EXPECT_EQ(error_of([] { platform::replace_file(data_file, "new"); }),
                  platform::error_number::access_denied);
        EXPECT_EQ(WorkingDirectory::read(data_file), std::string(46, '\7'));
    }
}

TEST_F(Files, ASaveThroughALinkReplacesItsTargetAndKeepsTheLinkAndTheMode) {
    fs::create_directories("real/deeper");
    WorkingDirectory::write("real/deeper/goals", "old");
    ::chmod("real/deeper/goals", 0640);
    // A chain: a link in the working directory to a relative link beside the target.
    fs::create_symlink("deeper/goals", "real/goals");
    fs::create_symlink("real/goals", data_file);

    platform::replace_file(data_file, "new");
    EXPECT_EQ(fs::read_symlink(data_file), "real/goals");
    EXPECT_EQ(fs::read_symlink("real/goals"), "deeper/goals");
    EXPECT_EQ(WorkingDirectory::read("real/deeper/goals"), "new");
    EXPECT_EQ(mode_of("real/deeper/goals"), 0640);
    EXPECT_EQ(fs::directory_iterator("real/deeper")->path().filename(), "goals");
    EXPECT_EQ(std::distance(fs::directory_iterator("real/deeper"), fs::directory_iterator()), 1);

    // A link to a file not there yet makes the file.
    fs::create_symlink("real/page", "page");
    platform::replace_file("page", "page");
    EXPECT_TRUE(fs::is_symlink("page"));
    EXPECT_EQ(WorkingDirectory::read("real/page"), "page");
}

TEST_F(Files, ASavedFileKeepsTheModeOfTheOneItReplacesANewOneFollowsTheUmask) {
    for (const int mode : {0600, 0640, 0664, 0755}) {
        SCOPED_TRACE(mode);
        WorkingDirectory::write(data_file, "old");
        ::chmod(data_file, static_cast<mode_t>(mode));
        platform::replace_file(data_file, "new");
        EXPECT_EQ(mode_of(data_file), mode);
        EXPECT_EQ(WorkingDirectory::read(data_file), "new");
    }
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
    ASSERT_EQ(::chown(data_file, 65534, 65534), 0);
    platform::replace_file(data_file, "new");
    struct stat status {};
    ASSERT_EQ(::stat(data_file, &status), 0);
    EXPECT_EQ(status.st_uid, 65534u);
    EXPECT_EQ(status.st_gid, 65534u);
}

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

    auto expected = planted;
    expected[data_file] = "new goals";
    expected["VINDEL01.COL"] = "new colours";
    EXPECT_EQ(entries(), expected);
    EXPECT_EQ(WorkingDirectory::read("D/HTML/tortip.htm"), "new page");
    EXPECT_TRUE(fs::is_directory("D/HTML/tortip.htm.neu"));
}

TEST_F(Files, AFifoOrDeviceInTheFilesPlaceIsRefusedWithoutWaiting) {
    ASSERT_EQ(::mkfifo(data_file, 0644), 0);
    fs::create_symlink("/dev/null", "VINDEL01.COL");
    EXPECT_EQ(error_of([] { platform::replace_file(data_file, "new"); }),
              platform::error_number::access_denied);
    EXPECT_EQ(error_of([] { platform::replace_file("VINDEL01.COL", "new"); }),
              platform::error_number::access_denied);
    EXPECT_EQ(entries(), (std::map<std::string, std::string>{
                             {data_file, "other"}, {"VINDEL01.COL", "link to /dev/null"}}));
}

}  // namespace
