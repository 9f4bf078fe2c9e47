#pragma once

#include <string>

#include "season/document.h"

namespace season {

// The keys both season files may have besides their lists: the season's name as the pages show
// it (saison = "2026/27"), where the tip form sends the tips (tippschein_an = "mail@…") and the
// phone page's address (seite = "https://…/tortip.html"). Each empty when not given.
struct SeasonKeys {
    std::string name;
    std::string tip_form_address;
    std::string page_address;
    // The league whose open data give the results (liga = "bl1", liga_saison = 2026); empty and
    // 0 when not given. The [[zuordnung]] blocks that tie clubs and scorers to the league's ids
    // are checked here for their form only; the pool tool reads them.
    std::string league;
    long long league_season = 0;
};

inline constexpr std::size_t season_name_length = 20;

// Reads and checks the two keys of root.
SeasonKeys read_season_keys(Document& document, const toml::table& root);

// Whether a season file is read for the tip form, which is written before the tippers are
// there: then a file without [[tipper]] is sound.
enum class Tippers { required, optional };

}  // namespace season
