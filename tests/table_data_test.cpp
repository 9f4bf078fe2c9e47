#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tabletip/data.h"
#include "tabletip/season_lists.h"
#include "toolkit/screen.h"

namespace {

using namespace tabletip;

bool is_letter(char c) {
    const auto b = static_cast<unsigned char>(c);
    // Plain letters and the CP437 umlauts and sharp s.
    return (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || b == 0x84 || b == 0x94 ||
           b == 0x81 || b == 0x8E || b == 0x99 || b == 0x9A || b == 0xE1;
}

bool is_capital(char c) { return c >= 'A' && c <= 'Z'; }

TEST(TableSeasonLists, NamesHaveTheirFixedWidths) {
    bool some_club_has_an_umlaut = false;
    for (const auto name : season::club_names) {
        EXPECT_EQ(name.size(), 20u) << '"' << name << '"';
        EXPECT_NE(name.front(), ' ') << '"' << name << '"';
        some_club_has_an_umlaut |= std::any_of(
            name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) >= 128; });
    }
    EXPECT_TRUE(some_club_has_an_umlaut);
    for (const auto name : season::tipper_names) {
        EXPECT_EQ(name.size(), 20u) << '"' << name << '"';
        EXPECT_NE(name.front(), ' ') << '"' << name << '"';
    }
    for (const auto short_name : season::tipper_short_names) {
        ASSERT_EQ(short_name.size(), 3u) << '"' << short_name << '"';
        const bool two_capitals =
            is_capital(short_name[0]) && is_capital(short_name[1]) && short_name[2] == ' ';
        const bool three_letters = std::all_of(short_name.begin(), short_name.end(), is_letter);
        EXPECT_TRUE(two_capitals || three_letters) << '"' << short_name << '"';
    }
}

TEST(TableSeasonLists, EveryTipRowPredictsEachPlaceOnce) {
    for (std::size_t t = 1; t <= tipper_count; ++t) {
        const std::string_view row = season::tip_rows[t - 1];
        ASSERT_EQ(row.size(), 53u) << "row " << t;
        std::vector<int> places;
        for (std::size_t k = 1; k <= club_count; ++k) {
            const char tens = row[3 * k - 3];
            const char units = row[3 * k - 2];
            ASSERT_TRUE(tens == ' ' || tens == '1') << "row " << t << " field " << k;
            ASSERT_TRUE(units >= '0' && units <= '9') << "row " << t << " field " << k;
            places.push_back((tens == '1' ? 10 : 0) + (units - '0'));
            if (k < club_count) {
                EXPECT_EQ(row[3 * k - 1], ',') << "row " << t << " after field " << k;
            }
        }
        std::sort(places.begin(), places.end());
        std::vector<int> one_to_eighteen(18);
        for (int p = 1; p <= 18; ++p) {
            one_to_eighteen[static_cast<std::size_t>(p - 1)] = p;
        }
        EXPECT_EQ(places, one_to_eighteen) << "row " << t;
    }
}

TEST(TableSeasonData, BuildFillsTheTablesInListOrderAndResetsTheToolkit) {
    toolkit::define_colour(4, 3, 3);
    toolkit::keep_value = false;
    build_season_data();

    EXPECT_EQ(toolkit::colour_slots[4].foreground, 15);
    EXPECT_EQ(toolkit::colour_slots[4].background, 0);
    EXPECT_TRUE(toolkit::keep_value);
    for (std::size_t k = 1; k <= club_count; ++k) {
        EXPECT_EQ(clubs[k].name, season::club_names[k - 1]);
    }
    for (std::size_t t = 1; t <= tipper_count; ++t) {
        EXPECT_EQ(tippers[t].name, season::tipper_names[t - 1]);
        EXPECT_EQ(tippers[t].short_name, season::tipper_short_names[t - 1]);
        // Row t of the lists belongs to tipper t.
        const std::string_view row = season::tip_rows[t - 1];
        EXPECT_EQ(predicted_places[t][1], std::stoi(std::string(row.substr(0, 2))));
        EXPECT_EQ(predicted_places[t][18], std::stoi(std::string(row.substr(51, 2))));
    }
}

TEST(TableTipRow, FieldsAreReadAsWholeNumbersWithoutRangeCheck) {
    struct Case {
        const char* row;
        std::vector<int> places;
    };
    const Case cases[] = {
        {" 1, 2, 3, 4, 5, 6, 7, 8, 9,10,11,12,13,14,15,16,17,18",
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18}},
        {"18,17,16,15,14,13,12,11,10, 9, 8, 7, 6, 5, 4, 3, 2, 1",
         {18, 17, 16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1}},
        // Blank fields, a zero and numbers beyond the table are stored as they read.
        {"  , 2, 0, 4,99, 6, 7, 8, 9,10,11,12,13,14,15,16,17,  ",
         {0, 2, 0, 4, 99, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 0}},
        // A field that is no whole number counts as 0.
        {" 1,x2, 3, 4, 5, 6, 7, 8, 9,10,11,12,13,14,15,16,17,1-",
         {1, 0, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 0}},
        // A row that ends early leaves the clubs after its end on 0.
        {" 3, 1", {3, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        for (auto& place : predicted_places[7]) {
            place = 55;
        }
        parse_tip_row(7, c.row);
        std::vector<int> got(predicted_places[7].begin(), predicted_places[7].end());
        EXPECT_EQ(got, c.places) << '"' << c.row << '"';
    }
}

}  // namespace
