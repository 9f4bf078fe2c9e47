/*
 * Checks the bounds of tables whose first index is 1. The first test runs accesses outside a table
 * through platform::run_before_terminal and compares the status it returns and the line printed to
 * stderr; the second walks the valid indexes of a table sized at run time and of one sized by its
 * type.
 */
#include "runtime/one_based.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <string>

#include "runtime/run_time_error.h"
#include "scorertip/data.h"
#include "tabletip/data.h"
#include "toolkit/screen.h"

namespace {

// The access is wrapped in a function so that it happens inside run_before_terminal and not while
// the list of cases is built.
struct Case {
    const char* what;
    std::function<void()> index;
    std::string report;  // the run-time error's line
};

// Read through a volatile, so that the compiler must make the read the check guards.
template <typename T>
void read(const T& entry) {
    [[maybe_unused]] const volatile T copy = entry;
}

// An index outside a table ends the program with run-time error 255 naming the table and the
// index, in every build: the Release build runs this too, where assert does nothing.
TEST(OneBased, AnIndexOutsideATableIsRunTimeError255NamingTheTable) {
    // For a table of tables the report gives only the index that failed: tip_lists[1][21] is
    // reported as tip_lists[21].
    const Case cases[] = {
        {"past the end of a season's table",
         [] { read(scorertip::tipper_points[scorertip::tipper_count + 1]); },
         "Laufzeitfehler 255: Interner Fehler (tipper_points[" +
             std::to_string(scorertip::tipper_count + 1) + "])"},
        {"index 0", [] { read(scorertip::standings_order[0]); },
         "Laufzeitfehler 255: Interner Fehler (standings_order[0])"},
        {"the rank past a tipper's 20 tips", [] { read(scorertip::tip_lists[1][21]); },
         "Laufzeitfehler 255: Interner Fehler (tip_lists[21])"},
        {"the tipper past the last one",
         [] { read(scorertip::tip_lists[scorertip::tipper_count + 1][1]); },
         "Laufzeitfehler 255: Interner Fehler (tip_lists[" +
             std::to_string(scorertip::tipper_count + 1) + "])"},
        {"a fixed table written to", [] { toolkit::colour_slots[31].foreground = 1; },
         "Laufzeitfehler 255: Interner Fehler (colour_slots[31])"},
        {"an inner table made longer, past its new end",
         [] {
             // Starts with two inner tables of three entries. The outer one grows to three, then
             // the third inner one to four, so index 4 must be readable and 5 is the first
             // outside; a failure at 4 would print another index than the report expects.
             platform::OneBased<platform::OneBased<int>> places(
                 "predicted_places", 2, platform::OneBased<int>("predicted_places", 3));
             places.resize(3);
             places[3].resize(4);
             read(places[3][4]);
             read(places[3][5]);
         },
         "Laufzeitfehler 255: Interner Fehler (predicted_places[5])"},
        {"a table of the other program",
         [] { read(tabletip::current_places[tabletip::club_count + 1]); },
         "Laufzeitfehler 255: Interner Fehler (current_places[" +
             std::to_string(tabletip::club_count + 1) + "])"},
    };
    for (const Case& one : cases) {
        SCOPED_TRACE(one.what);
        // The capture has to start before the access and is read back before any check, so that it
        // holds just what the run printed.
        testing::internal::CaptureStderr();
        const int status = platform::run_before_terminal(one.index);
        const std::string printed = testing::internal::GetCapturedStderr();
        EXPECT_EQ(status, platform::error_number::internal_error);
        // The whole output is compared, so a second line or a missing line end fails too.
        EXPECT_EQ(printed, one.report + "\n");
    }
}

TEST(OneBased, EveryIndexFromOneToTheLengthIsInside) {
    // The length 3 and the fill value 7 are passed at run time here, while the next table carries
    // its length and name in its type.
    const platform::OneBased<int> season_table("table", 3, 7);
    platform::OneBased<int, 3, "fixed"> fixed_table;
    for (std::size_t i = 1; i <= 3; ++i) {
        fixed_table[i] = static_cast<int>(i);
        EXPECT_EQ(season_table[i], 7);
    }
    EXPECT_EQ(fixed_table[3], 3);
    EXPECT_EQ(fixed_table.table_name(), std::string("fixed"));
}

}  // namespace
