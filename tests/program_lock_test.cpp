#include "files/program_lock.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

#include "runtime/run_time_error.h"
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

// Takes the lock as another user in a child process, with a umask that lets nobody else read
// what it makes: the exit status is the run-time error's number, 0 when the lock was taken.
int lock_as(uid_t user, const std::string& name) {
    const pid_t child = ::fork();
    if (child == 0) {
        ::umask(077);
        if (::setgroups(0, nullptr) != 0 || ::setresgid(user, user, user) != 0 ||
            ::setresuid(user, user, user) != 0) {
            ::_exit(99);
        }
        const auto refused = refusal(name);
        ::_exit(refused ? refused->first : 0);
    }
    int status = 0;
    EXPECT_EQ(::waitpid(child, &status, 0), child);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(ProgramLock, EveryUserOfASharedPoolTakesTheLockWhoeverMadeTheFile) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only root may act as two other users";
    }
    constexpr uid_t first_user = 4242;
    constexpr uid_t second_user = 4243;
    const testing_support::WorkingDirectory directory{"program-lock"};
    fs::permissions(directory.path(), fs::perms::all);
    // Made by one user whose umask keeps others out, it may still be opened by every user.
    EXPECT_EQ(lock_as(first_user, ".VINDEL01.lock"), 0);
    struct stat status {};
    ASSERT_EQ(::stat(".VINDEL01.lock", &status), 0);
    EXPECT_EQ(status.st_uid, first_user);
    EXPECT_EQ(status.st_mode & 07777, 0644u);
    {
        const ProgramLock held(".VINDEL01.lock");
        // The owner, who may write the file, and a user who may only read it.
        EXPECT_EQ(lock_as(first_user, ".VINDEL01.lock"), platform::error_number::already_running);
        EXPECT_EQ(lock_as(second_user, ".VINDEL01.lock"), platform::error_number::already_running);
    }
    EXPECT_EQ(lock_as(second_user, ".VINDEL01.lock"), 0);
}

TEST(ProgramLock, ALockFileThatMayOnlyBeReadStillLocks) {
    const testing_support::WorkingDirectory directory{"program-lock"};
    testing_support::WorkingDirectory::write(".VINDEL01.lock", "");
    fs::permissions(".VINDEL01.lock", fs::perms::owner_read);
    const ProgramLock first(".VINDEL01.lock");
    EXPECT_EQ(refusal(".VINDEL01.lock"),
              std::pair(platform::error_number::already_running, directory.path().string()));
}

}  // namespace
