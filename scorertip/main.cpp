#include "platform/command_line.h"
#include "platform/run_time_error.h"
#include "platform/terminal.h"
#include "scorertip/data.h"
#include "scorertip/help.h"
#include "scorertip/shell.h"

int main(int argc, char** argv) {
    if (const auto answered = platform::answer_command_line("VINDEL01", argc, argv, scorertip::help)) {
        return *answered;
    }
    if (const int status = platform::run_before_terminal(scorertip::read_season_file);
        status != 0) {
        return status;
    }
    return platform::run_on_terminal(scorertip::lock_file_name, scorertip::run);
}
