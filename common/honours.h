#pragma once

#include <string>
#include <vector>

#include "common/phone_page.h"

// The roll of honour: the seasons closed with "tippspiel neue-saison", each kept in
// Saisons/NAME/ of the pool directory with its history, and published in D/HTML/saison-NAME/.
namespace common {

// Where closed seasons are kept, and the published copy of one season's pages.
inline constexpr const char* seasons_directory = "Saisons";
std::string archived_pages_directory(const std::string& name);  // "saison-NAME"

// The pool's history file in a closed season's directory.
std::string archived_history_file(const PhonePool& pool);

// The section "Ehrentafel" of the phone page: per closed season (newest first) its name, the
// champion(s) with points and matchday wins, and a link to its archived page; "" when there is
// no closed season. Saisons/ and each Saisons/NAME/ are taken only when they are the organiser's
// own and writable by nobody else, and so is the history in it; a season that cannot be trusted
// or read is left out, with a line for the organiser in left_out, and never stops the page.
struct Honours {
    std::string section;
    std::vector<std::string> left_out;
};
Honours honours_of(const PhonePool& pool);

}  // namespace common
