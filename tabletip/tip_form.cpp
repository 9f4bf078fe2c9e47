/*
 * Builds the tip form from the season's keys and the club and tipper tables, which must be filled
 * first, and hands it to the shared writer.
 */
#include "tabletip/tip_form.h"

#include <cstddef>
#include <string>
#include <vector>

#include "common/phone_page.h"
#include "season/tip_blocks.h"
#include "tabletip/data.h"

namespace tabletip {

common::TipForm tip_form() {
    common::TipForm form =
        common::tip_form_of(common::table_phone_pool, false, season_keys(), tippers, tipper_name);
    for (std::size_t k = 1; k <= club_count; ++k) {
        form.clubs.push_back(club_name(k));
        form.choices.push_back({club_name(k), ""});
    }
    // Taken once, so that the form's time and the list of missing tippers rest on the same moment.
    form.written = common::seconds_now();
    std::vector<std::string> names;
    for (const common::TipForm::Taken& taken : form.tippers) {
        names.push_back(taken.name);
    }
    form.missing = season::missing_tippers(season_keys().expected, names, season_keys().deadline,
                                           form.written);
    return form;
}

void write_tip_form() { common::write_tip_form(tip_form()); }

}  // namespace tabletip
