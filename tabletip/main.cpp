/*
 * Lets the command line answer first and starts the pool's program only when it gave no answer.
 */
#include "runtime/command_line.h"
#include "tabletip/help.h"
#include "tabletip/pool.h"

int main(int argc, char** argv) {
    if (const auto answered =
            platform::answer_command_line(tabletip::pool.program, argc, argv, tabletip::help)) {
        return *answered;
    }
    return common::run_program(tabletip::pool);
}
