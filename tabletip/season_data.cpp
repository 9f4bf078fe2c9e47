/*
 * Holds the season in use and spreads it over the shared tables the other code works on. One of
 * the two readers takes a season from the file; build_season_data then sizes and fills the tables
 * from it. It must run before anything indexes them.
 */
#include <utility>

#include "season/season_file.h"
#include "season/season_record.h"
#include "season/table_season.h"
#include "tabletip/data.h"
#include "toolkit/screen.h"

namespace tabletip {

namespace {

constinit season::SeasonOfStart<season::TableSeason> season_of_start{
    "seasons/marost01.toml", built_in_season, season::read_table_season};

}  // namespace

const season::SeasonKeys& season_keys() { return season_of_start.in_use().keys; }

void read_season_file() {
    season::TableSeason read =
        season::read_season(files.season, built_in_season, season::read_table_season);
    // A table file of another season stops the start here, before the terminal is touched.
    season::records_of_season(files.data, files.season, read.written_club_names, false);
    season_of_start.take(std::move(read));
}

// Accepts a season without tippers and leaves the table file unchecked, unlike read_season_file.
void read_season_file_for_tip_form() {
    season_of_start.take(season::read_season(files.season, built_in_season,
                                             season::read_table_season, season::Tippers::optional));
}

// Sets names and predictions only; the current places come from load_table_file, which needs the
// sizes set here.
void build_season_data() {
    toolkit::init_colours();
    toolkit::keep_value = true;
    const season::TableSeason& season = season_of_start.in_use();
    club_count = season.club_names.size();
    tipper_count = season.tippers.size();
    clubs.resize(club_count);
    tippers.resize(tipper_count);
    predicted_places.resize(tipper_count);
    current_places.resize(club_count);
    tipper_points.resize(tipper_count);
    standings_order.resize(tipper_count);
    table_order.resize(club_count);
    // The season's lists count from 0, the tables from 1: club 1 takes its name from entry 0.
    for (std::size_t k = 1; k <= club_count; ++k) {
        clubs[k].name = season.club_names[k - 1];
        clubs[k].name_as_written = season.written_club_names[k - 1];
    }
    for (std::size_t t = 1; t <= tipper_count; ++t) {
        tippers[t].name = season.tippers[t - 1].name;
        tippers[t].name_as_written = season.tippers[t - 1].written_name;
        tippers[t].short_name = season.tippers[t - 1].short_name;
        predicted_places[t].resize(club_count);
        for (std::size_t k = 1; k <= club_count; ++k) {
            // Predictions are listed by club, so entry k - 1 is the place predicted for club k.
            predicted_places[t][k] =
                static_cast<std::uint8_t>(season.tippers[t - 1].predicted_places[k - 1]);
        }
    }
}

}  // namespace tabletip
