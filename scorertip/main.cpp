#include "runtime/run_time_error.h"
#include "scorertip/data.h"
#include "scorertip/shell.h"
#include "terminal/terminal.h"

int main() {
    if (const int status = platform::run_before_terminal(scorertip::read_season_file);
        status != 0) {
        return status;
    }
    return platform::run_on_terminal(scorertip::lock_file_name, scorertip::run);
}
