/*
 * Answers the command line first and runs the pool's program only when that gave no exit status.
 */
#include "runtime/command_line.h"
#include "scorertip/help.h"
#include "scorertip/pool.h"

int main(int argc, char** argv) {
    if (const auto answered =
            platform::answer_command_line(scorertip::pool.program, argc, argv, scorertip::help)) {
        return *answered;
    }
    return common::run_program(scorertip::pool);
}
