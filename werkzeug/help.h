#pragma once

#include <initializer_list>
#include <ostream>
#include <string_view>

#include "werkzeug/subcommands.h"

// What each subcommand says of itself: its call, what it does and the options it knows.
namespace werkzeug {

struct CommandHelp {
    std::string_view name;
    std::string_view call;  // after "Aufruf: "
    std::string_view what;
    std::initializer_list<std::string_view> options;  // besides -C, --help and -h
};

// The help of the subcommand of that name, none for another.
const CommandHelp* help_of(std::string_view name);

// --help or -h: the call and what the command does.
void write_help(const CommandHelp& help, std::ostream& out);
// A call it does not take: its usage on standard error; the exit status 2.
int usage_error(std::string_view name);

// A word that would be taken as an option of the command (it begins with "-", but is not "-",
// standard input), or nothing; --help and -h are not looked for here. Words after "--" are no
// options.
const std::string* unknown_option(const CommandHelp& help, const Arguments& arguments);
// The arguments without a "--" that ends the options.
Arguments operands(const Arguments& arguments);
// Whether --help or -h comes before any "--".
bool asks_for_help(const Arguments& arguments);

}  // namespace werkzeug
