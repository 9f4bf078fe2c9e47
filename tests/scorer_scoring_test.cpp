#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string>
#include <vector>

#include "common/exchange_sort.h"
#include "common/text_format.h"
#include "scorertip/data.h"
#include "scorertip/scoring.h"

namespace {

using namespace scorertip;

template <typename T, std::size_t N>
std::vector<int> as_vector(const platform::OneBased<T, N>& table) {
    return {table.begin(), table.end()};
}

TEST(TipperRanking, TiedTippersKeepTheExchangeSortsOrderAndShareAPlace) {
    struct Case {
        std::array<std::int32_t, 11> points;  // by tipper number, of the built-in season
        std::vector<int> order;               // standings_order
        std::vector<int> places;              // 0: blank label
    };
    const Case cases[] = {
        {{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11},
         {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {{100, 100, 120, 0, 0, 0, 0, 0, 0, 0, 0},
         {3, 2, 1, 4, 5, 6, 7, 8, 9, 10, 11},
         {1, 2, 0, 4, 0, 0, 0, 0, 0, 0, 0}},
        {{50, 60, 60, 60, 0, 0, 0, 0, 0, 0, 70},
         {11, 3, 4, 2, 1, 6, 7, 8, 9, 10, 5},
         {1, 2, 0, 0, 5, 6, 0, 0, 0, 0, 0}},
        {{5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 6},
         {11, 2, 3, 4, 5, 6, 7, 8, 9, 10, 1},
         {1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {{120, 100, 100, 90, 80, 70, 60, 50, 40, 30, 20},
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11},
         {1, 2, 0, 4, 5, 6, 7, 8, 9, 10, 11}},
        // Beyond 16 bits: a goal file may hold up to 255 goals a scorer.
        {{40000, 206550, 32767, 32768, 0, 0, 0, 0, 0, 0, 0},
         {2, 1, 4, 3, 5, 6, 7, 8, 9, 10, 11},
         {1, 2, 3, 4, 5, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.points));
        for (std::size_t t = 1; t <= tipper_count; ++t) {
            tipper_points[t] = c.points[t - 1];
        }
        rank_tippers();
        EXPECT_EQ(as_vector(standings_order), c.order);
        EXPECT_EQ(as_vector(common::place_numbers(standings_order, tipper_points)), c.places);
    }
}

TEST(ExchangeSort, AnExchangeCanMoveAnItemBehindItsEquals) {
    // Items 1 to 5 with values 1, 1, 1, 2, 1, larger first: item 4 takes entry 1 and item 1
    // goes to where item 4 stood, behind items 2 and 3 and ahead of item 5.
    const int value[] = {0, 1, 1, 1, 2, 1};
    platform::OneBased<std::uint8_t, 5> order;
    common::exchange_sort(order,
                          [&](std::uint8_t a, std::uint8_t b) { return value[a] > value[b]; });
    EXPECT_EQ(as_vector(order), (std::vector<int>{4, 2, 3, 1, 5}));
}

TEST(PlaceLabel, PlaceRightAlignedWithAPointOrFourBlanks) {
    EXPECT_EQ(common::place_label(1), " 1. ");
    EXPECT_EQ(common::place_label(11), "11. ");
    EXPECT_EQ(common::place_label(0), "    ");
}

class Scoring : public ::testing::Test {
protected:
    // Tipper t picks scorers t to t + 19, in that order; every scorer has 0 goals.
    void SetUp() override {
        for (std::size_t t = 1; t <= tipper_count; ++t) {
            for (std::size_t r = 1; r <= ranks; ++r) {
                tip_lists[t][r] = static_cast<std::uint8_t>(t + r - 1);
            }
        }
        for (Scorer& scorer : scorers) {
            scorer.goals = 0;
        }
    }
};

struct PickCase {
    std::vector<std::pair<std::size_t, std::uint8_t>> goals;  // scorer, goals
    std::vector<int> points;                                  // by tipper number
};

const std::vector<PickCase> pick_cases = {
    {{}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    // Rank 1 of tipper 1 only.
    {{{1, 10}}, {500, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    // Rank 20 of tipper 1, rank 19 of tipper 2, ... rank 10 of tipper 11.
    {{{20, 10}}, {310, 320, 330, 340, 350, 360, 370, 380, 390, 400, 410}},
    // Scorer 31 is picked by tippers 12 and beyond only: no one.
    {{{31, 40}, {45, 40}}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    // Scorer s stands at rank s - t + 1 of tipper t.
    {{{2, 3}, {5, 1}}, {3 * 49 + 46, 3 * 50 + 47, 48, 49, 50, 0, 0, 0, 0, 0, 0}},
};

void PrintTo(const PickCase& c, std::ostream* out) { *out << testing::PrintToString(c.goals); }

// Each case on the tip lists and goals of a fresh set-up.
class Picks : public Scoring, public ::testing::WithParamInterface<PickCase> {};

TEST_P(Picks, EachPickEarnsGoalsTimesFiftyOneLessItsRank) {
    const PickCase& c = GetParam();
    SCOPED_TRACE(testing::PrintToString(c.goals));
    for (const auto& [scorer, goals] : c.goals) {
        scorers[scorer].goals = goals;
    }
    compute_points();
    EXPECT_EQ(as_vector(tipper_points), c.points);
}

INSTANTIATE_TEST_SUITE_P(Scoring, Picks, ::testing::ValuesIn(pick_cases));

TEST_F(Scoring, TheHighestGoalCountsDoNotWrap) {
    for (Scorer& scorer : scorers) {
        scorer.goals = 255;
    }
    compute_points();
    // 255 x (50 + 49 + ... + 31) = 255 x 810
    for (std::size_t t = 1; t <= tipper_count; ++t) {
        EXPECT_EQ(tipper_points[t], 206550) << t;
    }
}

TEST_F(Scoring, ATipperCountedFromHisJoiningEarnsOnTheGoalsSince) {
    // Tipper 2 picks scorers 2 … 21: scorer 2 at rank 1, scorer 3 at rank 2, scorer 21 at 20.
    scorers[2].goals = 5;
    scorers[3].goals = 1;
    scorers[21].goals = 4;
    // At the snapshot before he joined: scorer 2 had 3, scorer 3 had 2 (one taken back since);
    // scorer 21 is beyond the snapshot's scorers (added later) and counts whole.
    tippers[2].goals_at_joining.assign(20, 0);
    tippers[2].goals_at_joining[1] = 3;
    tippers[2].goals_at_joining[2] = 2;
    compute_points();
    // 2 x 50 + 0 x 49 + 4 x 31; tipper 1 (scorers 1 … 20) as ever: 5 x 49 + 1 x 48.
    EXPECT_EQ(tipper_points[2], 224);
    EXPECT_EQ(tipper_points[1], 293);
    EXPECT_TRUE(counted_from_joining(2));
    EXPECT_FALSE(counted_from_joining(1));
    tippers[2].goals_at_joining.clear();
    compute_points();
    EXPECT_EQ(tipper_points[2], 5 * 50 + 1 * 49 + 4 * 31);
}

TEST_F(Scoring, ScorersByGoalsMostFirstInExchangeSortOrder) {
    scorers[10].goals = 5;
    scorers[20].goals = 5;
    scorers[30].goals = 1;
    rank_scorers_by_goals();
    const std::vector<int> expected = {
        10, 20, 30, 4,  5,  6,  7, 8,  9,  1,  11, 12, 13, 14, 15, 16, 17, 18, 19, 2,  21, 22, 23,
        24, 25, 26, 27, 28, 29, 3, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45,
    };
    EXPECT_EQ(as_vector(scorer_order), expected);
}

TEST_F(Scoring, ScorersForEntryByClubThenByNameCode) {
    // Everyone in the last club, named so that number order is name order, except a few.
    for (std::size_t s = 1; s <= scorer_count; ++s) {
        scorers[s].club = 18;
        scorers[s].name = (s < 10 ? "Z0" : "Z") + std::to_string(s);
    }
    const std::pair<std::size_t, std::pair<int, const char*>> special[] = {
        {3, {1, "Zander"}},   {5, {2, "Aal"}},    {7, {1, "M\x81ller"}},
        {8, {1, "Mz"}},       {9, {1, "Mu"}},     {10, {1, "MU"}},
        {11, {1, "Mueller"}}, {40, {10, "Abel"}}, {12, {2, "Zwick"}},
    };
    for (const auto& [s, club_and_name] : special) {
        scorers[s].club = static_cast<std::uint8_t>(club_and_name.first);
        scorers[s].name = club_and_name.second;
    }
    order_scorers_for_entry();
    // Club 1: capitals before small letters, a beginning before the longer name, the umlaut
    // after every plain letter; club 2 after all of club 1, club 10 after club 2.
    const std::vector<int> expected = {
        10, 9,  11, 8,  7,  3,  5,  12, 40, 1,  2,  4,  6,  13, 14, 15, 16, 17, 18, 19, 20, 21, 22,
        23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 41, 42, 43, 44, 45,
    };
    EXPECT_EQ(as_vector(scorer_order), expected);
}

}  // namespace
