#include "platform/command_line.h"
#include "platform/run_time_error.h"
#include "platform/terminal.h"
#include "tabletip/data.h"
#include "tabletip/help.h"
#include "tabletip/shell.h"

int main(int argc, char** argv) {
    if (const auto answered = platform::answer_command_line("marost01", argc, argv, tabletip::help)) {
        return *answered;
    }
    if (const int status = platform::run_before_terminal(tabletip::read_season_file); status != 0) {
        return status;
    }
    return platform::run_on_terminal(tabletip::lock_file_name, tabletip::run);
}
