#include "files/files.h"
#include "scorertip/data.h"
#include "season/season_record.h"

namespace scorertip {

std::vector<std::string> scorer_names_as_written() {
    std::vector<std::string> names;
    for (std::size_t s = 1; s <= scorer_count; ++s) {
        names.push_back(scorers[s].name_as_written);
    }
    return names;
}

void load_goal_file() {
    const std::size_t stored =
        season::records_of_season(files.data, files.season, scorer_names_as_written(), true);
    const auto bytes = platform::read_records(files.data, stored);
    for (std::size_t s = 1; s <= scorer_count; ++s) {
        scorers[s].goals = bytes && s <= stored ? static_cast<std::uint8_t>((*bytes)[s - 1]) : 0;
    }
}

void save_goal_file() {
    std::string bytes(scorer_count, '\0');
    for (std::size_t s = 1; s <= scorer_count; ++s) {
        bytes[s - 1] = static_cast<char>(scorers[s].goals);
    }
    platform::replace_file(files.data, bytes);
    // After the goals: a save cut short between the two leaves a record of the scorers that
    // are there in both.
    season::write_record(files.data, scorer_names_as_written());
}

}  // namespace scorertip
