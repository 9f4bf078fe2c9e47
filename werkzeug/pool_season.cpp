/*
 * Sends each request about a pool's season to scorertip or tabletip, with scorer_pool as the one
 * place where the choice is made. A program name other than VINDEL01 is handled as a table pool.
 * read_season_for_tip_form comes before season_page_address and tip_form, which give back what was
 * read and built.
 */
#include "werkzeug/pool_season.h"

#include "scorertip/data.h"
#include "scorertip/tip_form.h"
#include "tabletip/data.h"
#include "tabletip/tip_form.h"

namespace werkzeug {

namespace {

bool scorer_pool(const common::Pool& pool) { return pool.program == "VINDEL01"; }

}  // namespace

season::SeasonForm season_form(const common::Pool& pool) {
    return scorer_pool(pool) ? season::SeasonForm::scorer : season::SeasonForm::table;
}

std::string_view built_in_season(const common::Pool& pool) {
    return scorer_pool(pool) ? scorertip::built_in_season : tabletip::built_in_season;
}

void read_season_for_tip_form(const common::Pool& pool) {
    if (scorer_pool(pool)) {
        scorertip::read_season_file_for_tip_form();
    } else {
        tabletip::read_season_file_for_tip_form();
    }
    // Has to follow the reading, since the tables are built from the season just read.
    pool.build_season_data();
}

std::string season_page_address(const common::Pool& pool) {
    return (scorer_pool(pool) ? scorertip::season_keys() : tabletip::season_keys()).page_address;
}

common::TipForm tip_form(const common::Pool& pool) {
    return scorer_pool(pool) ? scorertip::tip_form() : tabletip::tip_form();
}

}  // namespace werkzeug
