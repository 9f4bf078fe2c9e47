/*
 * Derives the penalty points from predicted and current places, then orders tippers by points and
 * clubs by place, all in the shared tables.
 */
#include "tabletip/scoring.h"

#include <cstdlib>

#include "common/exchange_sort.h"
#include "tabletip/data.h"

namespace tabletip {

// Symmetric: predicted 3 and now 7 costs 4, as does the reverse.
int club_points(std::size_t tipper, std::size_t club) {
    return std::abs(int{current_places[club]} - int{predicted_places[tipper][club]});
}

void compute_points() {
    for (std::size_t t = 1; t <= tipper_count; ++t) {
        tipper_points[t] = 0;
        for (std::size_t k = 1; k <= club_count; ++k) {
            tipper_points[t] += club_points(t, k);
        }
    }
}

void rank_tippers() {
    common::exchange_sort(standings_order, [](std::uint8_t a, std::uint8_t b) {
        return tipper_points[a] < tipper_points[b];
    });
}

void rank_clubs() {
    common::exchange_sort(table_order, [](std::uint8_t a, std::uint8_t b) {
        return current_places[a] < current_places[b];
    });
}

// Points come before rank_tippers, which sorts by them; rank_clubs needs only current_places.
void refresh_standings() {
    compute_points();
    rank_clubs();
    rank_tippers();
}

}  // namespace tabletip
