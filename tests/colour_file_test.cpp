/*
 * Checks how the colour slots are loaded from and saved to a file of 60 bytes, two for each of 30
 * slots, foreground first. Each test starts from the toolkit's own colours and a path in a working
 * directory, loads or saves, and compares the slots or the raw bytes. Absent files, wrong lengths
 * and saves that cannot be finished have tests of their own. The slots are global, which is why
 * they are set anew before each test.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "common/colour_settings.h"
#include "runtime/run_time_error.h"
#include "support/working_directory.h"
#include "terminal/screen_buffer.h"
#include "toolkit/screen.h"

namespace {

namespace fs = std::filesystem;
using toolkit::colour_slots;

class ColourFile : public ::testing::Test {
protected:
    void SetUp() override { toolkit::init_colours(); }

    void write_file(const std::string& bytes) const {
        testing_support::WorkingDirectory::write(path, bytes);
    }
    std::string file_bytes() const { return testing_support::WorkingDirectory::read(path); }
    static std::pair<int, int> slot_value(std::size_t slot) {
        return {colour_slots[slot].foreground, colour_slots[slot].background};
    }

    // 60 bytes a foreign program might have written: byte i is 200 - i.
    static std::string foreign_record() {
        // Slot n takes bytes 2n - 2 and 2n - 1, so slot 17 gets bytes 32 and 33, which are 168 and
        // 167. No two bytes are equal, so a shifted read is noticed.
        std::string bytes;
        for (int i = 0; i < 60; ++i) {
            bytes.push_back(static_cast<char>(200 - i));
        }
        return bytes;
    }

    testing_support::WorkingDirectory directory{"colour-file"};
    // Built from directory, so it has to be declared after it.
    std::string path = (directory.path() / "VINDEL01.COL").string();
};

// What a first start without a colour file leaves in the file: the first-start colours in
// slots 1 to 5 and the toolkit's 7 on 0 in all the others.
std::string first_start_record() {
    // Lists of characters, because a string literal would end at its first zero byte.
    std::string bytes = {7, 0, 14, 0, 0, 7, 4, 0, 4, 7};
    for (int slot = 6; slot <= 30; ++slot) {
        bytes += {7, 0};
    }
    return bytes;
}

TEST_F(ColourFile, AbsentFileSetsTheFirstStartColoursAndCreatesNothing) {
    // Slots the first start does not set keep their value.
    toolkit::define_colour(toolkit::slot::frame, 3, 9);
    toolkit::define_colour(6, 5, 1);
    common::load_colour_file(path);
    EXPECT_EQ(slot_value(1), std::pair(7, 0));
    EXPECT_EQ(slot_value(2), std::pair(9, 3));
    EXPECT_EQ(slot_value(3), std::pair(0, 7));
    EXPECT_EQ(slot_value(4), std::pair(4, 0));
    EXPECT_EQ(slot_value(5), std::pair(4, 7));
    EXPECT_EQ(slot_value(6), std::pair(1, 5));
    EXPECT_FALSE(fs::exists(path));
}

TEST_F(ColourFile, FirstStartThenSaveWritesSixtyBytes) {
    // Loading does not set slot 2 here; its 14 on 0 in the record comes from init_colours.
    common::load_colour_file(path);
    common::save_colour_file(path);
    EXPECT_EQ(file_bytes(), first_start_record());
}

TEST_F(ColourFile, ShortFilesAreARunTimeErrorLongerOnesGiveTheirFirstSixtyBytes) {
    for (const std::size_t size : {0u, 59u}) {
        write_file(foreign_record().substr(0, size));
        try {
            common::load_colour_file(path);
            ADD_FAILURE() << size << " bytes were accepted";
        } catch (const platform::RunTimeError& error) {
            EXPECT_EQ(error.number(), 100) << size;
        }
    }
    for (const std::string& stored : {foreign_record(), foreign_record() + "\x05"}) {
        // Without this the second file could pass on the values left by the first.
        toolkit::init_colours();
        write_file(stored);
        common::load_colour_file(path);
        // Taken without any range check, all 30 slots, also those not offered for editing.
        EXPECT_EQ(slot_value(1), std::pair(200, 199)) << stored.size();
        EXPECT_EQ(slot_value(2), std::pair(198, 197)) << stored.size();
        EXPECT_EQ(slot_value(17), std::pair(168, 167)) << stored.size();
        EXPECT_EQ(slot_value(30), std::pair(142, 141)) << stored.size();
        EXPECT_EQ(file_bytes(), stored) << "loading leaves the file alone";
    }
}

TEST_F(ColourFile, LoadedBytesTakeEffectWithTheNextUseOfTheSlot) {
    std::string stored = first_start_record();
    stored[0] = 30;  // slot 1: yellow, blinking
    stored[1] = 9;   // on blue
    write_file(stored);
    common::load_colour_file(path);
    toolkit::use_colour(toolkit::slot::normal);
    // 30 is 16 + 14: the 16 gives the blink bit, 0x80, and the 14 the low digit E. Background 9 &
    // 7 = 1 adds 0x10.
    EXPECT_EQ(platform::screen().attribute(), 0x9E);
}

TEST_F(ColourFile, SaveReplacesTheWholeFileWithTheSlots) {
    write_file(foreign_record() + "trailing bytes");
    common::load_colour_file(path);
    toolkit::define_colour(toolkit::slot::emphasis, 1, 13);
    common::save_colour_file(path);
    std::string expected = foreign_record();
    // Slot 4 starts at byte 2 * 4 - 2 = 6. Only these two bytes may differ from the loaded record,
    // and the trailing ones must be gone.
    expected[6] = 13;
    expected[7] = 1;
    EXPECT_EQ(file_bytes(), expected);
}

TEST_F(ColourFile, AFailedSaveIsARunTimeErrorAndLeavesTheOldFile) {
    write_file(first_start_record());
    toolkit::define_colour(toolkit::slot::normal, 4, 14);

    // Files may grow to 10 bytes only, so the new file cannot be written, not even by root.
    rlimit before{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
    // Writing past the limit raises SIGXFSZ, which by default ends the process; with the signal
    // ignored the write fails with an error instead.
    const auto previous_handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = before;
    // Only the soft limit is lowered, so it can be raised again afterwards without privileges.
    small.rlim_cur = 10;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    bool failed = false;
    try {
        common::save_colour_file(path);
    } catch (const platform::RunTimeError& error) {
        failed = true;
        EXPECT_NE(error.number(), 0);
    }
    ::setrlimit(RLIMIT_FSIZE, &before);
    // Limit and handler are put back before the checks, whose own output may go to a file.
    std::signal(SIGXFSZ, previous_handler);

    EXPECT_TRUE(failed);
    EXPECT_EQ(file_bytes(), first_start_record());
    EXPECT_EQ(std::distance(fs::directory_iterator(directory.path()), fs::directory_iterator()), 1)
        << "nothing left beside the colour file";
}

TEST_F(ColourFile, SaveIntoAMissingDirectoryIsARunTimeError) {
    EXPECT_THROW(common::save_colour_file((directory.path() / "missing" / "VINDEL01.COL").string()),
                 platform::RunTimeError);
}

}  // namespace
