/*
 * Reads the TOML text of a scorer season into a ScorerSeason. Clubs come first, then scorers, then
 * the tippers' tips, since scorers refer to clubs and tips to scorers by their place in the list,
 * counted from 1, with 0 for a name not found. Two NameIndex objects carry the names from one step
 * to the next, and one Document gathers the problems. A faulty entry is reported but still keeps
 * its place, so the season returned may be incomplete when there are problems.
 */
#include "season/scorer_season.h"

#include "season/document.h"
#include "season/names.h"
#include "season/season_keys.h"
#include "season/tipper_entries.h"

namespace season {

namespace {

void read_clubs(Document& document, const toml::table& root, ScorerSeason& season,
                NameIndex& clubs) {
    const toml::array* codes = document.texts(root, "vereine");
    if (codes == nullptr) {
        return;
    }
    for (const toml::node& code : *codes) {
        season.club_codes.push_back(document.code(code, "Vereinskürzel"));
        // The size after push_back is the code's place: the first gets 1, which leaves 0 free for
        // "not found".
        clubs.add(code, season.club_codes.size(), season.club_codes.back());
    }
    document.check_count(*codes, codes->size(), scorer_season_clubs, "Vereine");
}

void read_scorers(Document& document, const toml::table& root, ScorerSeason& season,
                  const NameIndex& clubs, bool clubs_read, NameIndex& scorers) {
    const toml::array* entries = document.tables(root, "torschuetzen");
    if (entries == nullptr) {
        return;
    }
    for (const toml::node& entry : *entries) {
        const toml::table& table = *entry.as_table();
        document.check_keys(table, {"name", "verein"});
        ScorerSeason::Scorer scorer;
        if (const toml::node* name = document.text(table, "name")) {
            Document::Name written = document.name(*name, "Name", scorer_name_length);
            // The scorer is appended only at the end of the loop, hence + 1. This must come before
            // the move below, which empties written.cp437.
            scorers.add(*name, season.scorers.size() + 1, written.cp437);
            scorer.name = std::move(written.cp437);
            scorer.written_name = std::move(written.written);
        }
        if (const toml::node* club = document.text(table, "verein")) {
            scorer.club = clubs.find(club->as_string()->get());
            // Without any club read, every scorer's club would be unknown, so that fault is not
            // repeated here; club stays 0.
            if (scorer.club == 0 && clubs_read) {
                document.report(*club, "unbekannter Verein " + quoted(*club) +
                                           ", nicht in \"vereine\"" +
                                           hidden_characters(club->as_string()->get()));
            }
        }
        season.scorers.push_back(scorer);
    }
    document.check_count(*entries, entries->size(), scorer_season_scorers, "Torschützen");
}

void read_tips(Document& document, const toml::array& tips, const NameIndex& scorers,
               ScorerSeason::Tipper& tipper) {
    Repeats repeats;
    for (const toml::node& tip : tips) {
        const std::size_t scorer = scorers.find(tip.as_string()->get());
        if (scorer == 0) {
            document.report(tip, "unbekannter Torschütze " + quoted(tip) +
                                     ", nicht unter [[torschuetzen]]" +
                                     hidden_characters(tip.as_string()->get()));
        } else {
            // Unknown names stay out of this: as number 0, two different ones would count as a
            // repeat.
            repeats.note(scorer, tip);
        }
        // An unknown scorer is kept as 0, so tips on scorer 1, an unknown one and scorer 2 give 1,
        // 0, 2.
        tipper.tips.push_back(scorer);
    }
    repeats.report(document, "dieser Tipliste");
    document.check_count(tips, tips.size(), {tips_per_tipper, tips_per_tipper}, "Tips");
}

}  // namespace

ScorerSeason read_scorer_season(std::string_view text, Problems& problems, Tippers tippers) {
    Document document(text);
    ScorerSeason season;
    if (const toml::table* root = document.root()) {
        check_top_keys(document, *root, {"vereine", "torschuetzen", "tipper"});
        NameIndex clubs(document, "Verein");
        NameIndex scorers(document, "Torschütze");
        read_clubs(document, *root, season, clubs);
        read_scorers(document, *root, season, clubs, !season.club_codes.empty(), scorers);
        const bool scorers_read = !season.scorers.empty();
        read_tipper_entries(
            document, *root, tipper_name_length, "tips", scorer_season_tippers, season.tippers,
            [&](const toml::array& tips, ScorerSeason::Tipper& tipper) {
                // With no scorers read, each tip would be reported as unknown; the tips then stay
                // empty and uncounted.
                if (scorers_read) {
                    read_tips(document, tips, scorers, tipper);
                }
            },
            tippers);
        season.keys = read_season_keys(document, *root);
    }
    // Taken last, as each step above may report; it replaces what the caller had in problems.
    problems = document.problems();
    return season;
}

}  // namespace season
