/*
 * Turns goals and picks into points, and points into orders for the screens and pages. Each pick
 * earns the scorer's counted goals times the multiplier of its rank; the sums land in
 * tipper_points, by which the tipper numbers in standings_order are then sorted. The scorer
 * numbers in scorer_order have two rival orders, by goals and by club and name, and the sort that
 * ran last holds.
 */
#include "scorertip/scoring.h"

#include <algorithm>
#include <string>

#include "common/exchange_sort.h"
#include "scorertip/data.h"
#include "text/cp437.h"

namespace scorertip {

namespace {

// The club number as one leading character, then the name: sorts by club, then by name.
std::string entry_key(std::size_t scorer) {
    const Scorer& s = scorers[scorer];
    return static_cast<char>(s.club) + s.name;
}

// Character by character by code, umlauts after all plain letters; a key that begins a longer
// one is the smaller.
bool key_before(const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
    });
}

}  // namespace

std::size_t pick_rank(std::size_t tipper, std::size_t scorer) {
    // The loop runs on after a match, so the last matching rank wins: a scorer at ranks 3 and 8
    // gives 8. Ranks start at 1, which leaves 0 free for no pick.
    std::size_t rank = 0;
    for (std::size_t r = 1; r <= ranks; ++r) {
        if (tip_lists[tipper][r] == scorer) {
            rank = r;
        }
    }
    return rank;
}

int counted_goals(std::size_t tipper, std::size_t scorer) {
    const std::vector<std::uint8_t>& before = tippers[tipper].goals_at_joining;
    const int goals = scorers[scorer].goals;
    // Scorer numbers start at 1, the vector at 0. An empty vector fails the comparison, so all
    // goals count. With 3 goals at joining, 7 now count as 4, and 2 now as 0 rather than -1.
    return scorer <= before.size() ? std::max(0, goals - before[scorer - 1]) : goals;
}

bool counted_from_joining(std::size_t tipper) { return !tippers[tipper].goals_at_joining.empty(); }

std::string late_note(std::size_t width) {
    std::string label;
    std::size_t late = 0;
    for (std::size_t t = 1; t <= tipper_count; ++t) {
        if (counted_from_joining(t)) {
            ++late;
            // Keeps the label while all late tippers share it; one that differs empties it for
            // good, and the general note is used.
            label = late == 1 || label == tippers[t].joined_after ? tippers[t].joined_after : "";
        }
    }
    if (late == 0) {
        return {};
    }
    const std::string general =
        platform::utf8_to_cp437("* Punkte ab Eintritt: nur Tore nach dem Stand vor dem Eintritt");
    const std::string named =
        platform::utf8_to_cp437("* Punkte ab Eintritt: nur Tore nach dem Stand vom " + label);
    const std::string& note = !label.empty() && named.size() <= width ? named : general;
    return note.substr(0, width);
}

void compute_points() {
    for (std::size_t t = 1; t <= tipper_count; ++t) {
        std::int32_t total = 0;
        for (std::size_t r = 1; r <= ranks; ++r) {
            total += counted_goals(t, tip_lists[t][r]) * multiplier(r);
        }
        tipper_points[t] = total;
    }
}

void rank_tippers() {
    common::exchange_sort(standings_order, [](std::uint8_t a, std::uint8_t b) {
        return tipper_points[a] > tipper_points[b];
    });
}

void rank_scorers_by_goals() {
    common::exchange_sort(scorer_order, [](std::uint8_t a, std::uint8_t b) {
        return scorers[a].goals > scorers[b].goals;
    });
}

void refresh_standings() {
    // The points come first, since rank_tippers reads them.
    compute_points();
    rank_tippers();
    rank_scorers_by_goals();
}

void order_scorers_for_entry() {
    common::exchange_sort(scorer_order, [](std::uint8_t a, std::uint8_t b) {
        return key_before(entry_key(a), entry_key(b));
    });
}

}  // namespace scorertip
