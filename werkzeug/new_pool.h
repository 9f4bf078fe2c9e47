#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// What makes a pool of a directory that is not there yet: never a mistyped command, and only
// when the organiser says so.
namespace werkzeug {

// How many letters two words are apart, in any case: letters put in, left out, changed, or two
// neighbours swapped, each one.
std::size_t letters_apart(std::string_view a, std::string_view b);

// The command or program a word that names no directory was most likely meant to be: one of
// names at most two letters apart, the closest first; none for a path (a word with "/").
std::optional<std::string_view> meant(std::string_view word,
                                      std::span<const std::string_view> names);

// The launcher's question before it makes DIRECTORY a new pool (tippspiel [PROGRAM] --neu
// DIRECTORY skips it): 0 to make it, otherwise the exit status, each with its line.
//   tippspiel-werkzeug neues-tippspiel [--neu] DIRECTORY
int new_pool(std::span<const std::string_view> commands, const std::string& directory,
             bool asked_for);

}  // namespace werkzeug
