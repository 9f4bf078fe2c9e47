#pragma once

#include <string>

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
// no closed season.
std::string honours_section(const PhonePool& pool);

}  // namespace common
