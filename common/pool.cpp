#include "common/pool.h"

#include <cstdint>

#include "common/colour_settings.h"
#include "printer/lpt1.h"
#include "runtime/run_time_error.h"
#include "terminal/terminal.h"

namespace common {

int run_program(const Pool& pool) {
    if (const int status = platform::run_before_terminal(pool.read_season_file); status != 0) {
        return status;
    }
    return platform::run_on_terminal(pool.files.lock, [&pool] { run_pool(pool); });
}

void run_pool(const Pool& pool) {
    platform::open_printer();
    pool.build_season_data();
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
