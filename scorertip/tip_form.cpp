#include "scorertip/tip_form.h"

#include <cstddef>

#include "common/phone_page.h"
#include "scorertip/data.h"

namespace scorertip {

common::TipForm tip_form() {
    common::TipForm form;
    form.scorer_pool = true;
    form.pool_name = std::string(common::scorer_phone_pool.name);
    form.season_name = season_name;
    form.address = tip_form_address;
    form.file = "tortip-tippschein.html";
    form.phone_page = std::string(common::scorer_phone_pool.page_file);
    for (std::size_t c = 1; c <= club_count; ++c) {
        form.clubs.push_back(club_code(c));
    }
    for (std::size_t s = 1; s <= scorer_count; ++s) {
        form.choices.push_back({scorer_name(s), club_code(scorers[s].club)});
    }
    for (std::size_t t = 1; t <= tipper_count; ++t) {
        std::string code = platform::cp437_to_utf8(tippers[t].short_name);
        code.erase(code.find_last_not_of(' ') + 1);
        form.tippers.push_back({tipper_name(t), code});
    }
    return form;
}

void write_tip_form() { common::write_tip_form(tip_form()); }

}  // namespace scorertip
