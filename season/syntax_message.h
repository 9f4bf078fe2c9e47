#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace season {

// The TOML reader's description of a syntax error (English, "Error while parsing SCOPE:
// REASON") as a German line for the organiser: what is wrong at that column and what to write
// instead. text is the whole file, line and column where the reader stopped (from 1).
std::string syntax_message(std::string_view description, std::string_view text, std::size_t line,
                           std::size_t column);

}  // namespace season
