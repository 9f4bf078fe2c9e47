#pragma once

#include <string>
#include <string_view>

#include "common/pool.h"
#include "common/tip_form.h"
#include "season/tip_blocks.h"

// What the subcommands of the season's cycle need of the program beyond the pool frame.
namespace werkzeug {

// The form of the pool's season file, and its built-in season.
season::SeasonForm season_form(const common::Pool& pool);
std::string_view built_in_season(const common::Pool& pool);

// Reads the season file as the tip form does (tippers optional, the data file not looked at)
// and builds the tables from it.
void read_season_for_tip_form(const common::Pool& pool);
// The phone page's address the season read gives (seite), "" for none.
std::string season_page_address(const common::Pool& pool);
// The tip form of the tables built, and its season's name.
common::TipForm tip_form(const common::Pool& pool);

}  // namespace werkzeug
