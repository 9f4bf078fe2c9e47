#include "tabletip/data.h"
#include "tabletip/season_lists.h"
#include "toolkit/screen.h"

namespace tabletip {

namespace {

// A field of blanks followed by a whole number; anything else, also an all-blank field, is 0.
std::uint8_t field_value(std::string_view field) {
    const auto first = field.find_first_not_of(' ');
    if (first == std::string_view::npos) {
        return 0;
    }
    unsigned value = 0;
    for (const char c : field.substr(first)) {
        if (c < '0' || c > '9') {
            return 0;
        }
        value = value * 10 + static_cast<unsigned>(c - '0');
    }
    return static_cast<std::uint8_t>(value);
}

}  // namespace

void build_season_data() {
    toolkit::init_colours();
    toolkit::keep_value = true;
    for (std::size_t k = 1; k <= club_count; ++k) {
        clubs[k].name = season::club_names[k - 1];
    }
    for (std::size_t t = 1; t <= tipper_count; ++t) {
        tippers[t].short_name = season::tipper_short_names[t - 1];
    }
    for (std::size_t t = 1; t <= tipper_count; ++t) {
        tippers[t].name = season::tipper_names[t - 1];
    }
    for (std::size_t t = 1; t <= tipper_count; ++t) {
        parse_tip_row(t, season::tip_rows[t - 1]);
    }
}

void parse_tip_row(std::size_t tipper, std::string_view row) {
    for (std::size_t k = 1; k <= club_count; ++k) {
        const std::size_t start = 3 * k - 3;
        // Fields missing from a short row read as blanks.
        const std::string_view field =
            start < row.size() ? row.substr(start, 2) : std::string_view{};
        predicted_places[tipper][k] = field_value(field);
    }
}

}  // namespace tabletip
