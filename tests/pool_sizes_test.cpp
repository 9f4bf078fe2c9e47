// Both programs over the smallest and the largest pool they take, where the two behave alike;
// the pools are instantiated in tests/scorer_pool_sizes_test.cpp and table_pool_sizes_test.cpp.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "runtime/run_time_error.h"
#include "support/program_pools.h"
#include "support/screen_rows.h"
#include "support/working_directory.h"
#include "terminal/screen_buffer.h"

namespace testing_support {

TEST_P(PoolSizes, TheSeasonGivesTheCountsAndTheDataFileItsLength) {
    const ProgramPool& pool = GetParam();
    EXPECT_EQ(pool.counts(), pool.expected_counts);
    const std::size_t length = pool.data_length;
    WorkingDirectory directory;
    pool.save();
    EXPECT_EQ(WorkingDirectory::read(pool.data_file).size(), length);
    WorkingDirectory::write(pool.data_file, std::string(length - 1, '\x07'));
    EXPECT_THROW(pool.load(), platform::RunTimeError);
    // A longer file is read as far as its record names its bytes; beyond, a byte whose entry
    // the record does not know stops the start, and the file stays as it is. Without a record
    // the first bytes are read.
    const std::string longer(length + 1, '\x07');
    WorkingDirectory::write(pool.data_file, longer);
    EXPECT_THROW(pool.load(), platform::RunTimeError);
    EXPECT_EQ(WorkingDirectory::read(pool.data_file), longer);
    std::filesystem::remove(pool.data_file + ".saison");
    pool.load();
    EXPECT_EQ(pool.last_value(), 7);
    std::filesystem::remove(pool.data_file);
    pool.load();
    EXPECT_EQ(pool.last_value(), pool.without_file);
}

TEST_P(PoolSizes, StandingsHaveARowPerTipperAndTheHelpLineAfterTheLast) {
    console_.type(keys::escape);
    GetParam().show_standings();
    expect_standings_list(console_.frames().back(), GetParam().standings, emphasis(), normal());
}

}  // namespace testing_support
