/*
 * Checks how the current table is loaded from and saved to its data file, one byte per club in
 * club order. Each test works in its own directory, fills the global current_places or the file
 * with known values, calls the load or save under test and compares the other side.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "support/working_directory.h"
#include "tabletip/data.h"

namespace {

using namespace tabletip;
namespace fs = std::filesystem;

// Runs each test in a fresh directory of its own, as the program runs in its working directory.
class TableFile : public ::testing::Test {
protected:
    // The built-in season's clubs, whose names the record beside the table file holds.
    void SetUp() override { build_season_data(); }
    static void write_file(const std::string& bytes) {
        testing_support::WorkingDirectory::write(files.data, bytes);
    }
    static std::string file_bytes() { return testing_support::WorkingDirectory::read(files.data); }
    // Iterating current_places yields the 18 clubs from club 1 on, although it is indexed from 1,
    // so the result compares directly with a plain list.
    static std::vector<int> places() { return {current_places.begin(), current_places.end()}; }

    // As a member it is constructed before SetUp runs, so the season is already built inside the
    // fresh directory.
    testing_support::WorkingDirectory directory_{"table-file"};
};

TEST_F(TableFile, LoadTakesTheFirstEighteenBytesOrDefaultsToPlaceOne) {
    struct Case {
        const char* what;
        std::optional<std::string> file;
        std::vector<int> places;
    };
    const Case cases[] = {
        {"no file", std::nullopt, std::vector<int>(18, 1)},
        {"18 bytes",
         std::string("\x03\x01\x02\x04\x05\x06\x07\x08\x09\x0A\x0B\x0C\x0D\x0E\x0F\x10\x11\x12",
                     18),
         {3, 1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18}},
        {"longer file, bytes taken as unsigned",
         std::string(
             "\xFF\x00\x12\x12\x05\x06\x07\x08\x09\x0A\x0B\x0C\x0D\x0E\x0F\x10\x11\x01\x63\x64",
             20),
         {255, 0, 18, 18, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 1}},
    };
    for (const auto& c : cases) {
        fs::remove(files.data);
        if (c.file) {
            write_file(*c.file);
        }
        // A stale value that each case must overwrite; without a file it has to become 1 like the
        // rest.
        current_places[5] = 99;
        load_table_file();
        EXPECT_EQ(places(), c.places) << c.what;
        EXPECT_EQ(fs::exists(files.data), c.file.has_value()) << c.what;
    }
}

TEST_F(TableFile, SaveWritesExactlyTheEighteenPlacesInClubOrder) {
    // Longer than the 18 bytes to come, so a save that left the old tail standing would show.
    write_file(std::string(25, '\x07'));
    for (std::size_t k = 1; k <= club_count; ++k) {
        // Club 3 gets 16 and club 18 gets 1; clubs 1 and 2 are then overwritten with the ends of
        // the byte range.
        current_places[k] = static_cast<std::uint8_t>(19 - k);
    }
    current_places[1] = 0;
    current_places[2] = 255;
    save_table_file();
    EXPECT_EQ(file_bytes(), std::string("\x00\xFF\x10\x0F\x0E\x0D\x0C\x0B\x0A\x09\x08\x07\x06\x05"
                                        "\x04\x03\x02\x01",
                                        18));

    // Wipes the table so that the values compared below can have come from the file alone.
    for (auto& place : current_places) {
        place = 1;
    }
    load_table_file();
    EXPECT_EQ(places(),
              (std::vector<int>{0, 255, 16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1}));
}

TEST_F(TableFile, SaveCreatesTheFileWhenThereIsNone) {
    for (auto& place : current_places) {
        place = 1;
    }
    save_table_file();
    EXPECT_EQ(file_bytes(), std::string(18, '\x01'));
}

}  // namespace
