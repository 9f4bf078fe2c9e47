#include "tabletip/tip_form.h"

#include <cstddef>

#include "common/phone_page.h"
#include "tabletip/data.h"

namespace tabletip {

common::TipForm tip_form() {
    common::TipForm form;
    form.scorer_pool = false;
    form.pool_name = std::string(common::table_phone_pool.name);
    form.season_name = season_name;
    form.address = tip_form_address;
    form.file = "tabtip-tippschein.html";
    form.phone_page = std::string(common::table_phone_pool.page_file);
    for (std::size_t k = 1; k <= club_count; ++k) {
        form.clubs.push_back(club_name(k));
        form.choices.push_back({club_name(k), ""});
    }
    for (std::size_t t = 1; t <= tipper_count; ++t) {
        std::string code = platform::cp437_to_utf8(tippers[t].short_name);
        code.erase(code.find_last_not_of(' ') + 1);
        form.tippers.push_back({tipper_name(t), code});
    }
    return form;
}

void write_tip_form() { common::write_tip_form(tip_form()); }

}  // namespace tabletip
