/*
 * Keeps the current places in a file of one byte per club, in club order, with a season record
 * beside it that names the clubs.
 */
#include <algorithm>
#include <string>

#include "files/files.h"
#include "season/season_record.h"
#include "tabletip/data.h"

namespace tabletip {

std::vector<std::string> club_names_as_written() {
    std::vector<std::string> names;
    for (std::size_t k = 1; k <= club_count; ++k) {
        names.push_back(clubs[k].name_as_written);
    }
    return names;
}

void load_table_file() {
    // Checked before reading, because the bytes carry no names: in another club order they would
    // land on the wrong clubs.
    season::records_of_season(files.data, files.season, club_names_as_written(), false);
    const auto bytes = platform::read_records(files.data, club_count);
    if (!bytes) {
        // No table yet: every club starts on place 1.
        std::fill(current_places.begin(), current_places.end(), std::uint8_t{1});
        return;
    }
    for (std::size_t k = 1; k <= club_count; ++k) {
        current_places[k] = static_cast<std::uint8_t>((*bytes)[k - 1]);
    }
}

void save_table_file() {
    const std::string bytes(current_places.begin(), current_places.end());
    platform::replace_file(files.data, bytes);
    // Written after the data it describes.
    season::write_record(files.data, club_names_as_written());
}

}  // namespace tabletip
