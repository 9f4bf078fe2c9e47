/*
 * Checks how one line of a pasted ranking is taken apart into name, club and number, whether tabs,
 * semicolons, brackets or blanks separate them, and which lines count as no entry.
 */
#include "werkzeug/pasted_list.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

struct LineCase {
    std::string text;
    std::optional<std::string> name;  // none: the line is no entry
    std::string club;
    std::optional<long long> number;
};

TEST(PastedList, LinesAsSitesWriteThem) {
    // A leading number is taken as the rank, so "1. FC Seestadt" alone loses its "1.". After a
    // rank in a column of its own, as in the line with 4 and 30, the name keeps it.
    const std::vector<LineCase> cases{
        {"1. Harry Kane (FC Bayern) 14", "Harry Kane", "FC Bayern", 14},
        {"Kane 14", "Kane", "", 14},
        {"Kane", "Kane", "", std::nullopt},
        {"3.\tWiesinger\tBV Borstel\t7", "Wiesinger", "BV Borstel", 7},
        {"1\tHarry Kane\tFC Bayern\t14\r", "Harry Kane", "FC Bayern", 14},
        {"12) Lindqvist 9", "Lindqvist", "", 9},
        // A club whose name begins with a number keeps it.
        {"1. FC Seestadt", "FC Seestadt", "", std::nullopt},
        {"4\t1. FC Seestadt\t30", "1. FC Seestadt", "", 30},
        {"  Müller;Bayern;5  ", "Müller", "Bayern", 5},
        {"", std::nullopt, "", std::nullopt},
        {"# Torjäger", std::nullopt, "", std::nullopt},
        {"1\t2\t3", std::nullopt, "", std::nullopt},
    };
    for (const LineCase& c : cases) {
        const std::optional<werkzeug::PastedLine> line = werkzeug::pasted_line(c.text);
        // Stops the test on a mismatch, because the lines below read both optionals.
        ASSERT_EQ(line.has_value(), c.name.has_value()) << c.text;
        if (!line) {
            continue;
        }
        EXPECT_EQ(line->name, *c.name) << c.text;
        EXPECT_EQ(line->club, c.club) << c.text;
        EXPECT_EQ(line->number, c.number) << c.text;
    }
}

}  // namespace
