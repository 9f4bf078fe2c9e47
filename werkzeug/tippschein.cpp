#include <iostream>

#include "common/classic_page.h"
#include "werkzeug/help.h"
#include "werkzeug/pool_season.h"
#include "werkzeug/publishing.h"
#include "werkzeug/subcommands.h"

namespace werkzeug {

// tippschein: the tip form of the season file, also before any tipper is in it.
int tippschein(const common::Pool& pool, const Arguments& arguments) {
    if (!arguments.empty()) {
        return usage_error("tippschein");
    }
    read_season_for_tip_form(pool);
    const common::TipForm form = tip_form(pool);
    common::write_tip_form(form);
    std::cout << "Tippschein geschrieben: " << common::site_file(form.file) << '\n';
    mark_for_publishing(pool);
    return 0;
}

}  // namespace werkzeug
