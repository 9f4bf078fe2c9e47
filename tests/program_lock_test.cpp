#include "platform/program_lock.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

#include "platform/run_time_error.h"
#include "support/working_directory.h"

namespace {

namespace fs = std::filesystem;
using platform::ProgramLock;

// The number of the run-time error taking the lock ends with, and the file it names.
std::optional<std::pair<int, std::string>> refusal(const std::string& name) {
    try {
        const ProgramLock lock(name);
    } catch (const platform::RunTimeError& error) {
        return std::pair{error.number(), error.file()};
    }
    return std::nullopt;
}

// Each lock is an open file description of its own, so a second lock in this process meets
// the first as a second copy of the program would.
TEST(ProgramLock, ASecondCopyIsRefusedUntilTheFirstEnds) {
    const testing_support::WorkingDirectory directory{"program-lock"};
    {
        const ProgramLock first(".VINDEL01.lock");
        EXPECT_EQ(refusal(".VINDEL01.lock"),
                  std::pair(platform::error_number::already_running, directory.path().string()));
        // The other program of the pool has a lock of its own.
        EXPECT_EQ(refusal(".marost01.lock"), std::nullopt);
    }
    // The file stays behind and blocks nobody.
    EXPECT_TRUE(fs::is_regular_file(".VINDEL01.lock"));
    EXPECT_EQ(refusal(".VINDEL01.lock"), std::nullopt);
}

TEST(ProgramLock, SomethingElseInThePlaceOfTheLockFileIsRefusedWithoutWaiting) {
    const testing_support::WorkingDirectory directory{"program-lock"};
    fs::create_directory("directory");
    ASSERT_EQ(::mkfifo("fifo", 0644), 0);
    fs::create_symlink("elsewhere", "link");
    for (const char* name : {"directory", "fifo", "link"}) {
        EXPECT_EQ(refusal(name),
                  std::pair(platform::error_number::access_denied, std::string(name)))
            << name;
    }
    EXPECT_FALSE(fs::exists("elsewhere"));
}

TEST(ProgramLock, AFolderThatMayNotBeWrittenRunsWithoutTheLock) {
    if (::geteuid() == 0) {
        GTEST_SKIP() << "permission bits do not stop root";
    }
    const testing_support::WorkingDirectory directory{"program-lock"};
    fs::permissions(directory.path(), fs::perms::owner_read | fs::perms::owner_exec);
    const ProgramLock first(".VINDEL01.lock");
    EXPECT_EQ(refusal(".VINDEL01.lock"), std::nullopt);
    EXPECT_FALSE(fs::exists(".VINDEL01.lock"));
}

}  // namespace
