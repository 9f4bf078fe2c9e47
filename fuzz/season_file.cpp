// Season files, as the organiser edits them, into the readers of both programs' forms: whatever
// the bytes, every problem names a line of the file, and a season without problems holds only
// what the tables, screens and data files of the program can take.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "season/scorer_season.h"
#include "season/table_season.h"

namespace {

// Aborts by itself instead of using assert, so the checks also hold in a build with NDEBUG.
void check(bool holds) {
    if (!holds) {
        std::abort();
    }
}

void check_problems(const season::Problems& problems, std::string_view text) {
    const std::size_t lines =
        static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
    for (const season::Problem& problem : problems) {
        check(problem.line >= 1 && problem.line <= lines && !problem.message.empty());
    }
    // The comparison is strict on the line alone, so several problems on one line pass in whatever
    // order they come.
    check(std::is_sorted(problems.begin(), problems.end(),
                         [](const auto& a, const auto& b) { return a.line < b.line; }));
}

bool within(std::size_t found, season::Count count) {
    return found >= count.least && found <= count.most;
}

// The length is counted in bytes, as std::string::size gives it.
bool fits(const std::string& name, std::size_t most) {
    return !name.empty() && name.size() <= most;
}

// Each number of 1 to count exactly once, the form of a list of tips or a predicted table.
bool distinct_numbers(const std::vector<std::size_t>& numbers, std::size_t count) {
    // One element more than count, so that the numbers from 1 index it directly; element 0 stays
    // unused.
    std::vector<bool> seen(count + 1, false);
    for (const std::size_t number : numbers) {
        if (number < 1 || number > count || seen[number]) {
            return false;
        }
        seen[number] = true;
    }
    // A list shorter than count passes too: {3, 1} with a count of 5 is accepted, {3, 3} and {0,
    // 1} are not. Callers therefore check the size themselves.
    return true;
}

void check_sound(const season::ScorerSeason& season) {
    check(within(season.club_codes.size(), season::scorer_season_clubs));
    check(within(season.scorers.size(), season::scorer_season_scorers));
    check(within(season.tippers.size(), season::scorer_season_tippers));
    for (const std::string& code : season.club_codes) {
        check(code.size() == 3);
    }
    for (const auto& scorer : season.scorers) {
        check(fits(scorer.name, season::scorer_name_length));
        // The club is a position in club_codes counted from 1, so 0 is out of range and the size
        // itself is still valid.
        check(scorer.club >= 1 && scorer.club <= season.club_codes.size());
    }
    for (const auto& tipper : season.tippers) {
        check(fits(tipper.name, season::tipper_name_length) && tipper.short_name.size() == 3);
        check(tipper.tips.size() == season::tips_per_tipper);
        check(distinct_numbers(tipper.tips, season.scorers.size()));
    }
}

void check_sound(const season::TableSeason& season) {
    check(within(season.club_names.size(), season::table_season_clubs));
    check(within(season.tippers.size(), season::table_season_tippers));
    for (const std::string& name : season.club_names) {
        // Names have exactly this length here, where the scorer season accepts any length from 1
        // up to its limit.
        check(name.size() == season::table_name_length);
    }
    for (const auto& tipper : season.tippers) {
        check(tipper.name.size() == season::table_name_length && tipper.short_name.size() == 3);
        // As many places as clubs, together with the distinctness below, makes the prediction a
        // full permutation of the places.
        check(tipper.predicted_places.size() == season.club_names.size());
        check(distinct_numbers(tipper.predicted_places, season.club_names.size()));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    season::Problems problems;
    const season::ScorerSeason scorer_season = season::read_scorer_season(text, problems);
    check_problems(problems, text);
    // A season is only held to the limits when no problem was reported; with problems, its
    // contents are left unchecked.
    if (problems.empty()) {
        check_sound(scorer_season);
    }
    const season::TableSeason table_season = season::read_table_season(text, problems);
    check_problems(problems, text);
    if (problems.empty()) {
        check_sound(table_season);
    }
    return 0;
}
