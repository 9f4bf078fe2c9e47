/*
 * Checks how the goal counts travel between the shared scorers array and the goal file, one byte
 * per scorer and 45 in all. The fixture gives each test its own directory and sets the counts to
 * 99 beforehand, so that a test can plant bytes, load or save, and then compare counts, file bytes
 * and the names left in the directory. A save that cannot finish has to raise a RunTimeError, and
 * where an old file exists it must keep its bytes with no stray file beside it.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "runtime/run_time_error.h"
#include "scorertip/data.h"
#include "support/working_directory.h"

namespace {

namespace fs = std::filesystem;
using namespace scorertip;

// Whose goals the goal file holds, written beside it by every save.
const std::string record_file = std::string(files.data) + ".saison";

// Each test runs in a fresh directory of its own, which the goal file's fixed name lives in.
class GoalFile : public ::testing::Test {
protected:
    void SetUp() override {
        // The built-in season's scorers, whose names the record beside the goal file holds.
        build_season_data();
        // 99 is a count none of the tests expects after a load, so a scorer the load skipped would
        // show. Scorers count from 1.
        for (std::size_t s = 1; s <= scorer_count; ++s) {
            scorers[s].goals = 99;
        }
    }

    static void write(const std::string& bytes) {
        testing_support::WorkingDirectory::write(files.data, bytes);
    }
    static std::string contents() { return testing_support::WorkingDirectory::read(files.data); }
    // The names in the directory, so that a stray temporary file shows.
    std::set<std::string> entries() const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(directory_.path())) {
            names.insert(entry.path().filename().string());
        }
        return names;
    }
    // Byte i holds first + i, so a shifted or missing byte is noticed: numbered_bytes(45, 201)
    // runs from 201 to 245.
    static std::string numbered_bytes(std::size_t count, int first) {
        std::string bytes;
        for (std::size_t i = 0; i < count; ++i) {
            bytes += static_cast<char>(first + static_cast<int>(i));
        }
        return bytes;
    }
    static bool running_as_root() { return ::geteuid() == 0; }

    testing_support::WorkingDirectory directory_{"goal-file"};
};

TEST_F(GoalFile, WithoutAFileEveryScorerHasNoGoalsAndNoFileIsMade) {
    // A missing file is no error: the load has to turn the 99s from SetUp into 0.
    load_goal_file();
    for (std::size_t s = 1; s <= scorer_count; ++s) {
        EXPECT_EQ(scorers[s].goals, 0) << s;
    }
    EXPECT_TRUE(entries().empty());
}

TEST_F(GoalFile, LoadsTheFirst45BytesInScorerOrder) {
    for (const std::size_t size : {45u, 46u, 200u}) {
        SCOPED_TRACE(size);
        // Byte 0 is 12, then 13, 14, ...; bytes past the 45th would give 57 and more.
        write(numbered_bytes(size, 12));
        load_goal_file();
        EXPECT_EQ(scorers[1].goals, 12);
        EXPECT_EQ(scorers[2].goals, 13);
        EXPECT_EQ(scorers[45].goals, 56);
    }
    // 255 and 200 do not fit a signed char and must still come back as those counts. The zero
    // bytes between them are counts too, not the end of a text.
    std::string high(45, '\0');
    high[0] = static_cast<char>(255);
    high[44] = static_cast<char>(200);
    write(high);
    load_goal_file();
    EXPECT_EQ(scorers[1].goals, 255);
    EXPECT_EQ(scorers[2].goals, 0);
    EXPECT_EQ(scorers[45].goals, 200);
}

TEST_F(GoalFile, SaveWritesExactly45BytesAndReplacesALongerFile) {
    // 60 bytes against 45: a save that wrote over the old file without shortening it would leave
    // 15 x's at the end.
    write(std::string(60, 'x'));
    for (std::size_t s = 1; s <= scorer_count; ++s) {
        scorers[s].goals = static_cast<std::uint8_t>(s + 200);
    }
    // A zero in the middle, at byte 2, must not end the writing early.
    scorers[3].goals = 0;
    save_goal_file();
    std::string expected = numbered_bytes(45, 201);
    expected[2] = '\0';
    EXPECT_EQ(contents(), expected);
    EXPECT_EQ(entries(), (std::set<std::string>{files.data, record_file}));

    // And what was saved comes back.
    for (std::size_t s = 1; s <= scorer_count; ++s) {
        scorers[s].goals = 7;
    }
    load_goal_file();
    EXPECT_EQ(scorers[1].goals, 201);
    EXPECT_EQ(scorers[3].goals, 0);
    EXPECT_EQ(scorers[45].goals, 245);
}

TEST_F(GoalFile, AFailedSaveIsARunTimeError) {
    // A directory where the file should be: no one, root included, may replace it.
    fs::create_directory(files.data);
    try {
        save_goal_file();
        ADD_FAILURE() << "no run-time error";
    } catch (const platform::RunTimeError& error) {
        EXPECT_EQ(error.number(), platform::error_number::access_denied);
    }
    EXPECT_TRUE(fs::is_directory(files.data));
    EXPECT_EQ(entries(), std::set<std::string>{files.data});
}

TEST_F(GoalFile, ASaveThatFailsPartWayKeepsTheOldFile) {
    const std::string old = numbered_bytes(45, 1);
    write(old);
    // A file size limit makes the write fail as a full disk would, for root as well.
    rlimit before{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
    // Writing past the limit raises SIGXFSZ, which by default ends the process. With the signal
    // ignored the write returns an error instead, which the save can report.
    const auto previous_handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = before;
    // 10 of the 45 bytes fit, so the write breaks off part way. The hard limit stays as it was,
    // which lets the soft one be raised again without root.
    small.rlim_cur = 10;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // Kept here and judged once the limit is lifted, since the limit holds for each file this
    // process writes to. 0 means that nothing was thrown.
    int number = 0;
    try {
        save_goal_file();
    } catch (const platform::RunTimeError& error) {
        number = error.number();
    }
    ::setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, previous_handler);
    EXPECT_EQ(number, platform::error_number::write_failed);
    EXPECT_EQ(contents(), old);
    EXPECT_EQ(entries(), std::set<std::string>{files.data});
}

TEST_F(GoalFile, ASaveIntoAVanishedDirectoryIsARunTimeError) {
    // Works because the directory is still empty; fs::remove refuses one with files in it.
    fs::remove(directory_.path());
    EXPECT_THROW(save_goal_file(), platform::RunTimeError);
}

TEST_F(GoalFile, AWriteProtectedFileIsReadAndIsNotReplaced) {
    if (running_as_root()) {
        GTEST_SKIP() << "permission bits do not stop root";
    }
    const std::string old = numbered_bytes(45, 1);
    write(old);
    // Renaming a file over another asks for write permission on the directory alone, so a save
    // working that way has to look at this file's own bits to refuse.
    fs::permissions(files.data, fs::perms::owner_read | fs::perms::group_read);
    load_goal_file();
    EXPECT_EQ(scorers[1].goals, 1);
    EXPECT_EQ(scorers[45].goals, 45);

    scorers[1].goals = 30;
    try {
        save_goal_file();
        ADD_FAILURE() << "no run-time error";
    } catch (const platform::RunTimeError& error) {
        EXPECT_EQ(error.number(), platform::error_number::access_denied);
    }
    EXPECT_EQ(contents(), old);
    EXPECT_EQ(entries(), std::set<std::string>{files.data});
}

TEST_F(GoalFile, ASaveIntoAWriteProtectedDirectoryKeepsTheOldFile) {
    if (running_as_root()) {
        GTEST_SKIP() << "permission bits do not stop root";
    }
    const std::string old = numbered_bytes(45, 1);
    write(old);
    // Names can still be looked up but none added or replaced, while the goal file itself stays
    // writable.
    fs::permissions(directory_.path(), fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_THROW(save_goal_file(), platform::RunTimeError);
    // Write permission must return, or the file could not be unlinked when the directory is
    // cleared away.
    fs::permissions(directory_.path(), fs::perms::owner_all);
    EXPECT_EQ(contents(), old);
    EXPECT_EQ(entries(), std::set<std::string>{files.data});
}

}  // namespace
