// What both programs' data files do alike; each program's own file is in goal_file_test.cpp and
// table_file_test.cpp.

#include <gtest/gtest.h>

#include <cstddef>
#include <ostream>
#include <string>

#include "runtime/run_time_error.h"
#include "scorertip/data.h"
#include "support/working_directory.h"
#include "tabletip/data.h"

namespace {

using testing_support::WorkingDirectory;

// The function pointers and the file set let one test body run against both programs.
struct Program {
    const char* name;
    void (*build_season_data)();
    const common::PoolFiles* files;
    std::size_t length;  // of the data file, for the built-in season
    void (*load)();
};

void PrintTo(const Program& program, std::ostream* out) { *out << program.name; }

// The lengths are the sizes load() needs: with 45, the test tries 44, 1 and 0 bytes.
const Program programs[] = {
    {"Scorer", scorertip::build_season_data, &scorertip::files, 45, scorertip::load_goal_file},
    {"Table", tabletip::build_season_data, &tabletip::files, 18, tabletip::load_table_file},
};

class DataFile : public ::testing::TestWithParam<Program> {
protected:
    // The built-in season, whose names the record beside the data file holds.
    void SetUp() override { GetParam().build_season_data(); }

    // As a member it is constructed before SetUp runs, so the season is built with the directory
    // already in place.
    WorkingDirectory directory_{"data-file"};
};

TEST_P(DataFile, AShortFileIsARunTimeErrorAndStaysAsItIs) {
    const Program& program = GetParam();
    const std::string file = program.files->data;
    for (const std::size_t size : {program.length - 1, std::size_t{1}, std::size_t{0}}) {
        SCOPED_TRACE(size);
        std::string bytes;
        for (std::size_t i = 0; i < size; ++i) {
            // The bytes count up from 1, so a file that was padded, cut or rewritten would differ
            // from them.
            bytes += static_cast<char>(i + 1);
        }
        WorkingDirectory::write(file, bytes);
        try {
            program.load();
            // A non-fatal failure: the remaining sizes are still tried.
            ADD_FAILURE() << "a data file of " << size << " bytes was accepted";
        } catch (const platform::RunTimeError& error) {
            EXPECT_EQ(error.number(), platform::error_number::file_too_short);
        }
        // Read after the failed load, so a loader that created or extended the file on its way to
        // the error is caught.
        EXPECT_EQ(WorkingDirectory::read(file), bytes);
    }
}

// The suffix function names each instance after its program, so it may hold only characters
// allowed in a test name.
INSTANTIATE_TEST_SUITE_P(BothPrograms, DataFile, ::testing::ValuesIn(programs),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
