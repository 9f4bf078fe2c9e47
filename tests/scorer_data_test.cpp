#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <tuple>

#include "scorertip/data.h"
#include "scorertip/season_lists.h"
#include "toolkit/screen.h"

namespace {

using namespace scorertip;

// Letters as names are written: plain letters, blank, hyphen, apostrophe, and the CP437 umlauts
// and sharp s. A name typed in another encoding fails here.
bool name_character(char c) {
    const auto u = static_cast<unsigned char>(c);
    return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || u == ' ' || u == '-' || u == '\'' ||
           u == '.' ||
           std::string_view("\x84\x94\x81\x8E\x99\x9A\xE1").find(c) != std::string_view::npos;
}

bool upper(char c) { return c >= 'A' && c <= 'Z'; }
bool letter(char c) { return upper(c) || (c >= 'a' && c <= 'z'); }
bool digit(char c) { return c >= '0' && c <= '9'; }

TEST(SeasonLists, NamesHaveTheirWidthsAndCharacters) {
    for (std::size_t s = 0; s < scorer_count; ++s) {
        const std::string_view name = season::scorer_names[s];
        SCOPED_TRACE("scorer " + std::to_string(s + 1) + " " + std::string(name));
        // 13 characters: the widest the goal entry grid and the tips page show whole.
        EXPECT_GE(name.size(), 1u);
        EXPECT_LE(name.size(), 13u);
        EXPECT_NE(name.front(), ' ');
        EXPECT_NE(name.back(), ' ');
        EXPECT_TRUE(std::all_of(name.begin(), name.end(), name_character));
        EXPECT_GE(season::scorer_clubs[s], 1);
        EXPECT_LE(season::scorer_clubs[s], club_count);
    }
    for (std::size_t t = 0; t < tipper_count; ++t) {
        const std::string_view name = season::tipper_names[t];
        const std::string_view short_name = season::tipper_short_names[t];
        SCOPED_TRACE("tipper " + std::to_string(t + 1) + " " + std::string(name));
        EXPECT_GE(name.size(), 1u);
        EXPECT_LE(name.size(), 20u);
        EXPECT_NE(name.back(), ' ');
        EXPECT_TRUE(std::all_of(name.begin(), name.end(), name_character));
        ASSERT_EQ(short_name.size(), 3u);
        const bool two_capitals =
            upper(short_name[0]) && upper(short_name[1]) && short_name[2] == ' ';
        const bool three_letters = std::all_of(short_name.begin(), short_name.end(), letter);
        EXPECT_TRUE(two_capitals || three_letters) << short_name;
    }
    std::set<std::string_view> codes;
    for (const std::string_view code : season::club_codes) {
        ASSERT_EQ(code.size(), 3u) << code;
        const bool padded = code[2] == ' ';
        for (std::size_t i = 0; i < (padded ? 2u : 3u); ++i) {
            EXPECT_TRUE(letter(code[i]) || digit(code[i])) << code;
        }
        EXPECT_TRUE(codes.insert(code).second) << "two clubs share " << code;
    }
}

TEST(SeasonLists, EveryTipperColumnHoldsEachRankOnce) {
    std::array<std::array<int, ranks + 1>, tipper_count> claimed{};
    for (std::size_t s = 0; s < scorer_count; ++s) {
        const std::string_view row = season::tip_rows[s];
        SCOPED_TRACE("tip row " + std::to_string(s + 1) + " \"" + std::string(row) + "\"");
        ASSERT_EQ(row.size(), 32u);
        for (std::size_t t = 0; t < tipper_count; ++t) {
            const std::string_view field = row.substr(3 * t, 2);
            if (t < tipper_count - 1) {
                EXPECT_EQ(row[3 * t + 2], ',');
            }
            if (field == "  ") {
                continue;
            }
            // Right-aligned: " 1" to " 9", "10" to "20".
            ASSERT_TRUE(digit(field[1]) && (field[0] == ' ' || digit(field[0]))) << field;
            const int rank = (field[0] == ' ' ? 0 : field[0] - '0') * 10 + (field[1] - '0');
            ASSERT_GE(rank, 1) << field;
            ASSERT_LE(rank, static_cast<int>(ranks)) << field;
            ++claimed[t][static_cast<std::size_t>(rank)];
        }
    }
    for (std::size_t t = 0; t < tipper_count; ++t) {
        for (std::size_t r = 1; r <= ranks; ++r) {
            EXPECT_EQ(claimed[t][r], 1) << "tipper " << t + 1 << " rank " << r;
        }
    }
}

class SeasonData : public ::testing::Test {
protected:
    void SetUp() override {
        for (auto& tips : tip_lists) {
            tips = {};
        }
    }
};

TEST_F(SeasonData, BuildFillsTheTablesInListOrderAndLeavesTheGoals) {
    for (std::size_t s = 1; s <= scorer_count; ++s) {
        scorers[s].goals = static_cast<std::uint8_t>(s);
    }
    toolkit::keep_value = false;
    build_season_data();
    EXPECT_TRUE(toolkit::keep_value);
    for (std::size_t s = 1; s <= scorer_count; ++s) {
        EXPECT_EQ(scorers[s].name, season::scorer_names[s - 1]);
        EXPECT_EQ(scorers[s].club, season::scorer_clubs[s - 1]);
        EXPECT_EQ(scorers[s].goals, s);
    }
    for (std::size_t c = 1; c <= club_count; ++c) {
        EXPECT_EQ(clubs[c].code, season::club_codes[c - 1]);
    }
    for (std::size_t t = 1; t <= tipper_count; ++t) {
        EXPECT_EQ(tippers[t].name, season::tipper_names[t - 1]);
        EXPECT_EQ(tippers[t].short_name, season::tipper_short_names[t - 1]);
        // Each tip list is twenty distinct scorers, each of which was given that rank.
        std::set<int> picked;
        for (std::size_t r = 1; r <= ranks; ++r) {
            const std::size_t s = tip_lists[t][r];
            ASSERT_GE(s, 1u);
            ASSERT_LE(s, scorer_count);
            picked.insert(static_cast<int>(s));
            const std::string_view field = season::tip_rows[s - 1].substr(3 * t - 3, 2);
            EXPECT_EQ(std::stoi(std::string(field)), static_cast<int>(r));
        }
        EXPECT_EQ(picked.size(), ranks);
    }
}

// Every entry of tip_lists that is not 0 after parsing, as (tipper, rank, scorer).
std::set<std::tuple<int, int, int>> stored() {
    std::set<std::tuple<int, int, int>> entries;
    for (std::size_t t = 1; t <= tipper_count; ++t) {
        for (std::size_t r = 1; r <= ranks; ++r) {
            if (tip_lists[t][r] != 0) {
                entries.insert({static_cast<int>(t), static_cast<int>(r), tip_lists[t][r]});
            }
        }
    }
    return entries;
}

struct TipRowField {
    const char* field;  // of tipper 2, all other fields blank
    int rank;           // 0: nothing stored
};

void PrintTo(const TipRowField& c, std::ostream* out) { *out << '"' << c.field << '"'; }

// Each case on empty tip lists.
class TipRowFields : public SeasonData, public ::testing::WithParamInterface<TipRowField> {};

TEST_P(TipRowFields, GiveARankOrNone) {
    const TipRowField& c = GetParam();
    SCOPED_TRACE(std::string("field \"") + c.field + "\"");
    std::string row = "  ,  ,  ,  ,  ,  ,  ,  ,  ,  ,  ";
    row.replace(3, 2, c.field);
    parse_tip_row(17, row);
    const auto expected = c.rank == 0 ? std::set<std::tuple<int, int, int>>{}
                                      : std::set<std::tuple<int, int, int>>{{2, c.rank, 17}};
    EXPECT_EQ(stored(), expected);
}

INSTANTIATE_TEST_SUITE_P(SeasonData, TipRowFields,
                         ::testing::Values(TipRowField{" 7", 7}, TipRowField{"7 ", 0},
                                           TipRowField{"  ", 0}, TipRowField{" 1", 1},
                                           TipRowField{"10", 10}, TipRowField{"20", 20},
                                           TipRowField{" 0", 0}, TipRowField{"00", 0},
                                           TipRowField{"21", 0}, TipRowField{"99", 0},
                                           TipRowField{"x1", 0}, TipRowField{"1x", 0},
                                           TipRowField{" -", 0}));

TEST_F(SeasonData, ARowGivesEachTipperHisOwnField) {
    parse_tip_row(4, " 5, 1,  ,12,20,  , 9,  ,  , 3,17");
    const std::set<std::tuple<int, int, int>> expected = {
        {1, 5, 4}, {2, 1, 4}, {4, 12, 4}, {5, 20, 4}, {7, 9, 4}, {10, 3, 4}, {11, 17, 4},
    };
    EXPECT_EQ(stored(), expected);
}

TEST_F(SeasonData, ALaterRowClaimingTheSameRankReplacesTheEarlier) {
    parse_tip_row(3, "  , 5,  ,  ,  ,  ,  ,  ,  ,  ,  ");
    parse_tip_row(9, "  , 5,  ,  ,  ,  ,  ,  ,  ,  ,  ");
    EXPECT_EQ(stored(), (std::set<std::tuple<int, int, int>>{{2, 5, 9}}));
}

}  // namespace
