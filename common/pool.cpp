#include "common/pool.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "common/colour_settings.h"
#include "common/organiser_log.h"
#include "printer/lpt1.h"
#include "runtime/run_time_error.h"
#include "terminal/terminal.h"
#include "toolkit/screen.h"

namespace common {

namespace {

// How a digit typed on a goal or place field is taken, as the launcher hands the pool's setting
// on (eingabe in tippspiel.toml, or the organiser's own environment): "ersetzen" starts a new
// value, "einfuegen" (and no setting) inserts it into the value shown.
void take_entry_setting(const Pool& pool) {
    const char* setting = std::getenv("TIPPSPIEL_EINGABE");
    const std::string_view mode = setting == nullptr ? "" : setting;
    toolkit::digit_starts_new_value = mode == "ersetzen";
    if (!mode.empty() && mode != "ersetzen" && mode != "einfuegen") {
        tell_organiser(pool,
                       "TIPPSPIEL_EINGABE ist weder \"einfuegen\" noch \"ersetzen\"; es "
                       "gilt \"einfuegen\"");
    }
}

}  // namespace

int run_program(const Pool& pool) {
    if (const int status = platform::run_before_terminal(pool.read_season_file); status != 0) {
        return status;
    }
    return platform::run_on_terminal(pool.files.lock, [&pool] { run_pool(pool); });
}

void run_pool(const Pool& pool) {
    platform::open_printer();
    pool.build_season_data();
    take_entry_setting(pool);
    pool.load_data_file();
    load_colour_file(pool.files.colour);
    // The highlighted item of the main menu, kept from one showing to the next.
    std::uint8_t choice = 1;
    run_main_menu(choice, pool.menu);
    if (pool.saves_colours_on_exit) {
        save_colour_file(pool.files.colour);
    }
}

}  // namespace common
