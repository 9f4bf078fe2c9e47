#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "season/document.h"

namespace season {

// The keys both season files may have besides their own lists, each read and checked by one row
// of the table in season_keys.cpp: the season's name as the pages show
// it (saison = "2026/27"), where the tip form sends the tips (tippschein_an = "mail@…"), the
// phone page's address (seite = "https://…/tortip.html"), until when tips are taken
// (tippschluss = 2026-08-21T20:30:00+02:00), the tippers whose tips are awaited
// (erwartet = ["…"]) and how a tipper who joins late is counted (nachzuegler = "ab_eintritt").
// Each empty when not given.
struct SeasonKeys {
    std::string name;
    std::string tip_form_address;
    std::string page_address;
    // The league whose open data give the results (liga = "bl1", liga_saison = 2026); empty and
    // 0 when not given. The [[zuordnung]] blocks that tie clubs and scorers to the league's ids
    // are checked here for their form only; the pool tool reads them.
    std::string league;
    long long league_season = 0;
    // The deadline as seconds since 1970 (UTC), and as the file writes its local day and time:
    // "21.08.2026, 20:30 Uhr".
    std::optional<std::int64_t> deadline;
    std::string deadline_text;
    std::vector<std::string> expected;  // names as written, in normal form
    // A late tipper earns only what is scored after the snapshot before he joined.
    bool late_from_joining = false;
};

inline constexpr std::size_t season_name_length = 20;

// Reports every key of root that is neither one of the file's own (own, read by its program) nor
// one of the season's keys (SeasonKeys); the message names them all, the file's own first.
void check_top_keys(Document& document, const toml::table& root,
                    std::initializer_list<std::string_view> own);

// Reads and checks the season's keys in root; expected names are at most name_length characters.
SeasonKeys read_season_keys(Document& document, const toml::table& root,
                            std::size_t name_length = 20);

// The names of the season's keys, in the order the unknown-key message gives them.
std::vector<std::string_view> season_key_names();

// Whether a season file is read for the tip form, which is written before the tippers are
// there: then a file without [[tipper]] is sound.
enum class Tippers { required, optional };

}  // namespace season
