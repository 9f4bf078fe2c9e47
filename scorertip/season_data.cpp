#include <cctype>

#include "scorertip/data.h"
#include "scorertip/season_lists.h"
#include "toolkit/screen.h"

namespace scorertip {

namespace {

// A field of a tip row: blanks, then digits up to its end. Anything else, two blanks
// included, is no rank.
unsigned field_value(std::string_view field) {
    std::size_t i = 0;
    while (i < field.size() && field[i] == ' ') {
        ++i;
    }
    if (i == field.size()) {
        return 0;
    }
    unsigned value = 0;
    for (; i < field.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(field[i]))) {
            return 0;
        }
        value = value * 10 + static_cast<unsigned>(field[i] - '0');
    }
    return value;
}

}  // namespace

void build_season_data() {
    toolkit::init_colours();
    toolkit::keep_value = true;
    for (std::size_t s = 1; s <= scorer_count; ++s) {
        scorers[s].name = season::scorer_names[s - 1];
    }
    for (std::size_t s = 1; s <= scorer_count; ++s) {
        scorers[s].club = season::scorer_clubs[s - 1];
    }
    for (std::size_t t = 1; t <= tipper_count; ++t) {
        tippers[t].short_name = season::tipper_short_names[t - 1];
    }
    for (std::size_t c = 1; c <= club_count; ++c) {
        clubs[c].code = season::club_codes[c - 1];
    }
    for (std::size_t t = 1; t <= tipper_count; ++t) {
        tippers[t].name = season::tipper_names[t - 1];
    }
    for (std::size_t s = 1; s <= scorer_count; ++s) {
        parse_tip_row(s, season::tip_rows[s - 1]);
    }
}

void parse_tip_row(std::size_t scorer, std::string_view row) {
    for (std::size_t t = 1; t <= tipper_count; ++t) {
        const std::size_t start = 3 * t - 3;
        const unsigned rank = start < row.size() ? field_value(row.substr(start, 2)) : 0;
        // A later row claiming the same rank replaces the earlier one. A number beyond the
        // last rank names no place in the list and is passed over like a blank.
        if (rank >= 1 && rank <= ranks) {
            tip_lists[t][rank] = static_cast<std::uint8_t>(scorer);
        }
    }
}

}  // namespace scorertip
