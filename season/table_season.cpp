/*
 * Reads the season file of the table-tip pool into a TableSeason and gathers its faults in the
 * Document along the way. The clubs come first, because their index turns each name in a predicted
 * table into a club number. read_tipper_entries then hands every predicted table to read_table
 * through a callback. Reading goes on after a fault, so one pass can report several.
 */
#include "season/table_season.h"

#include "season/document.h"
#include "season/names.h"
#include "season/season_keys.h"
#include "season/tipper_entries.h"

namespace season {

namespace {

// Names padded with blanks to the width of their column, as the tables hold them.
std::string padded(std::string name) {
    // Only fills up and never cuts: a 5-character name gains 15 blanks, a longer one than the
    // column keeps its length. size() equals the width because CP437 has one byte per character.
    if (name.size() < table_name_length) {
        name.resize(table_name_length, ' ');
    }
    return name;
}

const toml::array* read_clubs(Document& document, const toml::table& root, TableSeason& season,
                              NameIndex& clubs) {
    const toml::array* names = document.texts(root, "vereine");
    if (names == nullptr) {
        return nullptr;
    }
    for (const toml::node& name : *names) {
        Document::Name written = document.name(name, "Vereinsname", table_name_length);
        // The number is taken before the name is appended, so the first club gets 1. The index has
        // to see the name before the next line moves it away.
        clubs.add(name, season.club_names.size() + 1, written.cp437);
        season.club_names.push_back(padded(std::move(written.cp437)));
        season.written_club_names.push_back(std::move(written.written));
    }
    document.check_count(*names, names->size(), table_season_clubs, "Vereine");
    return names;
}

// A predicted table names every club once; places[k] is the place it gives club k. A club
// whose name "vereine" gives twice is left out: that fault is reported where it stands.
void read_table(Document& document, const toml::array& table, const toml::array& club_names,
                const NameIndex& clubs, TableSeason::Tipper& tipper) {
    // 0 stands for no place and remains for a club the table does not name.
    tipper.predicted_places.assign(club_names.size(), 0);
    std::vector<bool> placed(club_names.size(), false);
    Repeats repeats;
    for (std::size_t place = 1; place <= table.size(); ++place) {
        const toml::node& club = *table.get(place - 1);
        // The string is used without a check, so the table must hold nothing but texts.
        const std::size_t k = clubs.find(club.as_string()->get());
        if (k == 0) {
            document.report(club, "unbekannter Verein " + quoted(club) + ", nicht in \"vereine\"" +
                                      hidden_characters(club.as_string()->get()));
        } else if (clubs.repeated(k)) {
            // The place is noted but placed stays false; the loop at the end skips such clubs by
            // the same test.
            tipper.predicted_places[k - 1] = place;
        } else if (repeats.note(k, club)) {
            placed[k - 1] = true;
            // With clubs A, B, C and the table C, A the places become 2, 0, 1, and B is reported
            // as missing.
            tipper.predicted_places[k - 1] = place;
        }
    }
    repeats.report(document, "dieser Tabelle");
    for (std::size_t k = 1; k <= club_names.size(); ++k) {
        if (!placed[k - 1] && !clubs.repeated(k)) {
            document.report(
                table, "Verein " + quoted(*club_names.get(k - 1)) + " fehlt in dieser Tabelle");
        }
    }
}

}  // namespace

TableSeason read_table_season(std::string_view text, Problems& problems, Tippers tippers) {
    Document document(text);
    TableSeason season;
    if (const toml::table* root = document.root()) {
        check_top_keys(document, *root, {"vereine", "tipper"});
        NameIndex clubs(document, "Verein");
        const toml::array* club_names = read_clubs(document, *root, season, clubs);
        read_tipper_entries(
            document, *root, table_name_length, "tabelle", table_season_tippers, season.tippers,
            [&](const toml::array& predicted, TableSeason::Tipper& tipper) {
                // Without a club list every name would count as unknown, so the tables are skipped
                // and predicted_places stays empty.
                if (club_names != nullptr) {
                    read_table(document, predicted, *club_names, clubs, tipper);
                }
            },
            tippers);
        season.keys = read_season_keys(document, *root);
        // Pads only name; written_name keeps its length.
        for (TableSeason::Tipper& tipper : season.tippers) {
            tipper.name = padded(tipper.name);
        }
    }
    // Replaces whatever the caller's list held. The season is returned even with faults, so look
    // at problems before using it.
    problems = document.problems();
    return season;
}

}  // namespace season
