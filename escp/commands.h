#pragma once

#include <cstddef>
#include <span>
#include <string_view>

#include "escp/command_length.h"

// The command set of the printer: one row per control code and ESC command, with the bytes that
// name it, its length rule, its handler and its name. What a command takes from the stream and
// what it does both come from its row; so do the warnings for commands left out.
namespace escp {

struct State;

// A handler is given the whole command, as its length rule measured it.
using Handler = void (*)(State& state, std::string_view command);

struct Command {
    std::string_view code;  // "\x0d" for CR, "\x1bl" for ESC "l", "\x1b(-" for ESC "(" "-"
    LengthRule length;
    Handler handler;  // nullptr: a command this printer does not carry out, skipped with a warning
    std::string_view name;
    // What a length rule that finds a parameter it does not know names in the warning.
    std::string_view unknown_parameter = {};
};

// Every row, control codes first.
std::span<const Command> command_set();

// The row of the command at the start of bytes, nullptr for a command the set does not have or
// while bytes end before the command is named.
const Command* find_command(std::string_view bytes);

// Carries out what the stream holds at its start: a character, a control code, or ESC with its
// parameters and data. Returns how many bytes that took, 0 when the stream ends inside it.
std::size_t run_next(State& state, std::string_view bytes);

}  // namespace escp
