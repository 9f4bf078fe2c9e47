/*
 * Gathers the season's clubs, scorers and tippers into the tip form and writes it out. The names
 * already in the form are set against the expected ones to find who is missing.
 */
#include "scorertip/tip_form.h"

#include <cstddef>
#include <string>
#include <vector>

#include "common/phone_page.h"
#include "scorertip/data.h"
#include "season/tip_blocks.h"

namespace scorertip {

common::TipForm tip_form() {
    common::TipForm form =
        common::tip_form_of(common::scorer_phone_pool, true, season_keys(), tippers, tipper_name);
    // Clubs and scorers go in by number, so their order in the form follows the tables.
    for (std::size_t c = 1; c <= club_count; ++c) {
        form.clubs.push_back(club_code(c));
    }
    for (std::size_t s = 1; s <= scorer_count; ++s) {
        form.choices.push_back({scorer_name(s), club_code(scorers[s].club)});
    }
    form.written = common::seconds_now();
    std::vector<std::string> names;
    for (const common::TipForm::Taken& taken : form.tippers) {
        names.push_back(taken.name);
    }
    // Uses form.written instead of reading the clock again, so the deadline is judged by the same
    // moment the form carries.
    form.missing = season::missing_tippers(season_keys().expected, names, season_keys().deadline,
                                           form.written);
    return form;
}

void write_tip_form() { common::write_tip_form(tip_form()); }

}  // namespace scorertip
