#include "runtime/run_time_error.h"
#include "tabletip/data.h"
#include "tabletip/shell.h"
#include "terminal/terminal.h"

int main() {
    if (const int status = platform::run_before_terminal(tabletip::read_season_file); status != 0) {
        return status;
    }
    return platform::run_on_terminal(tabletip::lock_file_name, tabletip::run);
}
