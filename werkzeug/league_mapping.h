#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

// The season file's tie to the league: liga, liga_saison and the [[zuordnung]] blocks, each
//   [[zuordnung]]
//   vereine."FCB" = 40
//   torschuetzen."Rößler" = 1234
// A later block counts over an earlier one, so that a mapping is appended, never rewritten.
namespace werkzeug {

struct LeagueMapping {
    std::string league;
    long long season = 0;
    std::map<std::string, long long> clubs;    // a club's code or name as written -> team id
    std::map<std::string, long long> scorers;  // a scorer's name as written -> goal-getter id
};

// The mapping of a season file's text, which the pool's reader found sound.
LeagueMapping read_league_mapping(std::string_view season_text);

// One entry of a new [[zuordnung]] block, and what the league calls it (for a comment).
struct MappingEntry {
    std::string name;
    long long id = 0;
    std::string league_name;
};

// The block's text, to be appended to the season file: a comment, the clubs, the scorers.
std::string mapping_block(const std::vector<MappingEntry>& clubs,
                          const std::vector<MappingEntry>& scorers);

}  // namespace werkzeug
