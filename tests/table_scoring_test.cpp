/*
 * Checks the scoring on the global arrays directly, without screen or printer. In the first test a
 * case fills predicted_places and current_places, compute_points() turns them into tipper_points,
 * rank_tippers() sorts standings_order by these, and place_numbers() derives the places from both,
 * so the calls must stay in that order. The other two tests enter the chain elsewhere: one calls
 * club_points() for a single pair, the other writes tipper_points itself and starts with the
 * ranking.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "common/exchange_sort.h"
#include "tabletip/data.h"
#include "tabletip/scoring.h"

namespace {

using namespace tabletip;

void predict_for_all(const std::function<int(std::size_t)>& place_of_club) {
    for (std::size_t t = 1; t <= tipper_count; ++t) {
        for (std::size_t k = 1; k <= club_count; ++k) {
            predicted_places[t][k] = static_cast<std::uint8_t>(place_of_club(k));
        }
    }
}

void table_in_club_order() {
    for (std::size_t k = 1; k <= club_count; ++k) {
        current_places[k] = static_cast<std::uint8_t>(k);
    }
}

// The ranges begin with tipper 1, not with a slot 0: the expected lists have thirteen entries, and
// the first belongs to tipper 1.
std::vector<int> points() { return {tipper_points.begin(), tipper_points.end()}; }
std::vector<int> order() { return {standings_order.begin(), standings_order.end()}; }
std::vector<int> places() { return common::place_numbers(standings_order, tipper_points).items; }

TEST(TableScoring, PointsOrderAndPlaces) {
    struct Case {
        const char* what;
        std::function<void()> arrange;
        std::vector<int> points;
        std::vector<int> order;
        std::vector<int> places;  // 0: the line shows no place
    };
    // Turned round, club k is |19 - 2k| places off, which adds up to 2 * (1 + 3 + ... + 17) = 162.
    // With clubs 1 and 2 both on place 1, a tipper in club order loses 1 on club 2; tipper 3 loses
    // another 1 + 1 on clubs 3 and 4, so 3.
    const Case cases[] = {
        {"no table file: the built-in tips against every club on place 1",
         [] {
             build_season_data();
             for (auto& place : current_places) {
                 place = 1;
             }
         },
         std::vector<int>(13, 153),
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13},
         {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"reversed predictions, one exact hit of the whole table",
         [] {
             table_in_club_order();
             predict_for_all([](std::size_t k) { return 19 - static_cast<int>(k); });
             for (std::size_t k = 1; k <= club_count; ++k) {
                 predicted_places[9][k] = static_cast<std::uint8_t>(k);
             }
         },
         {162, 162, 162, 162, 162, 162, 162, 162, 0, 162, 162, 162, 162},
         {9, 2, 3, 4, 5, 6, 7, 8, 1, 10, 11, 12, 13},
         {1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"two clubs entered on the same place give odd points",
         [] {
             table_in_club_order();
             current_places[2] = 1;
             predict_for_all([](std::size_t k) { return static_cast<int>(k); });
             predicted_places[3][3] = 4;
             predicted_places[3][4] = 3;
         },
         {1, 1, 3, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
         {1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 3},
         {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 13}},
    };
    for (const auto& c : cases) {
        c.arrange();
        compute_points();
        rank_tippers();
        EXPECT_EQ(points(), c.points) << c.what;
        EXPECT_EQ(order(), c.order) << c.what;
        EXPECT_EQ(places(), c.places) << c.what;
    }
}

TEST(TableScoring, ClubPointsAreTheDistanceOfPredictedAndCurrentPlace) {
    struct Case {
        int current, predicted, points;
    };
    // The last two rows use the top of the 8-bit range: 255 against 1 must give 254 in both
    // directions, so the difference may neither wrap round nor turn negative.
    const Case cases[] = {{7, 7, 0},   {3, 10, 7},    {10, 3, 7},
                          {0, 18, 18}, {255, 1, 254}, {1, 255, 254}};
    for (const auto& c : cases) {
        current_places[4] = static_cast<std::uint8_t>(c.current);
        predicted_places[11][4] = static_cast<std::uint8_t>(c.predicted);
        EXPECT_EQ(club_points(11, 4), c.points) << c.current << " vs " << c.predicted;
    }
}

// The order of tied tippers is the one the exchange sort leaves, not tipper-number order.
TEST(TableScoring, FewestPointsFirstInTheExchangeSortsTieOrder) {
    struct Case {
        std::vector<int> leading_points;  // tippers 1, 2, ...; the rest have 200
        std::vector<int> order;
        std::vector<int> places;
    };
    // The orders fit a sort that swaps distant entries. With 7, 3, 7, 3 tipper 1 trades positions
    // with 2, then with 4, which leaves 2, 4, 3, 1; a stable sort would give 2, 4, 1, 3.
    const Case cases[] = {
        {{5, 5, 3},
         {3, 2, 1, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13},
         {1, 2, 0, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {{3, 5, 3},
         {1, 3, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13},
         {1, 0, 3, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {{7, 3, 7, 3},
         {2, 4, 3, 1, 5, 6, 7, 8, 9, 10, 11, 12, 13},
         {1, 0, 3, 0, 5, 0, 0, 0, 0, 0, 0, 0, 0}},
        {{153, 153, 160},
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13},
         {1, 0, 3, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        for (std::size_t t = 1; t <= tipper_count; ++t) {
            tipper_points[t] = t <= c.leading_points.size() ? c.leading_points[t - 1] : 200;
        }
        // The ranking has to start from number order each time: if the 3, 2, 1 of the first case
        // were kept, the second would come out as 3, 1, 2 instead of 1, 3, 2.
        rank_tippers();
        EXPECT_EQ(order(), c.order) << ::testing::PrintToString(c.leading_points);
        EXPECT_EQ(places(), c.places) << ::testing::PrintToString(c.leading_points);
    }
}

}  // namespace
