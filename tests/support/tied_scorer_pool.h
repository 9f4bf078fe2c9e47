#pragma once

#include <cstddef>
#include <cstdint>

#include "scorertip/data.h"

namespace testing_support {

// A small scorer pool for the report and the page: four scorers with goals, one of them with
// three digits and picked by nobody, a stand-in scorer 45 that fills the lists' other ranks,
// tippers tied on 1343, 938 and 0 points, a tipper who put the same scorer on two ranks, a long
// tipper name and short name, and umlauts. Points and standings order hold stale values, which
// the commands must not rely on.
inline void arrange_tied_scorer_pool() {
    using namespace scorertip;
    const char* const names[][2] = {
        {"Anna Albers", "ANN"}, {"Bernhard von Hohenstein", "Bernhard"},
        {"Carla Czech", "CAR"}, {"D\x94rte D\x81ll", "D\x99R"},
        {"Emil Ernst", "EMI"},  {"Fritz Frey", "FF"},
        {"Gerd Gabler", "GER"}, {"Hanna Hahn", "HAN"},
        {"Ines Iltis", "INE"},  {"Jan Jung", "JAN"},
        {"Kai Kuhn", "KAI"},
    };
    for (std::size_t t = 1; t <= tipper_count; ++t) {
        tippers[t] = {names[t - 1][0], names[t - 1][1]};
        for (std::size_t r = 1; r <= ranks; ++r) {
            tip_lists[t][r] = 45;
        }
    }
    const std::uint8_t first_two[][2] = {{1, 2}, {3, 1}, {2, 1}, {1, 2}, {3, 1}, {1, 1}};
    for (std::size_t t = 1; t <= 6; ++t) {
        tip_lists[t][1] = first_two[t - 1][0];
        tip_lists[t][2] = first_two[t - 1][1];
    }
    for (std::size_t s = 1; s <= scorer_count; ++s) {
        scorers[s] = {"", 1, 0};
    }
    scorers[1] = {"Kurz", 1, 7};
    scorers[2] = {"Ein sehr langer Name", 2, 12};
    scorers[3] = {"M\x81ller", 3, 20};
    scorers[4] = {"Dreistellig", 4, 100};
    scorers[45] = {"Ersatz", 5, 0};
    for (std::size_t t = 1; t <= tipper_count; ++t) {
        tipper_points[t] = 5000;
        standings_order[t] = static_cast<std::uint8_t>(tipper_count + 1 - t);
    }
}

}  // namespace testing_support
