#pragma once

#include <optional>
#include <string>
#include <string_view>

// What the names need of the Unicode tables, done with ICU: the Unicode module's work, which
// season/names.cpp does itself for the common names.
namespace unicode_module {

std::string normal_form(std::string_view utf8);

struct Cp437Name {
    std::string cp437;
    std::optional<char32_t> missing;
};
Cp437Name cp437_name(std::string_view normal_utf8);

std::string character_description(char32_t c);
std::string hidden_characters(std::string_view utf8);
// The confusable skeleton of a name: two names with the same one look alike, such as a Latin
// name and one with Cyrillic letters of the same shapes.
std::string skeleton(std::string_view utf8);

}  // namespace unicode_module
